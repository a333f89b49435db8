// The demo database walked as its users would: every window of the opener's table opened for its
// demo contact (or, for the categories no logon reaches, with the logon group and LEA the window
// needs) through the main window's entry-screen grid, a value typed, saved, checked and printed;
// then the three batch runs over the demo county. Every failure names its window or run.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "WindowsFixture.h"
#include "app/batch/BatchScreen.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/data/modValidationCalculation.h"
#include "app/navigation/ScreenWindows.h"
#include "app/navigation/frmNewRec.h"
#include "app/print/PrintServices.h"
#include "app/print/frmCharterBlockGrantPrint.h"
#include "app/print/frmInfantFundingPrintChoice.h"
#include "app/screens/class_size/frmBRL_SD_CSP_NEW.h"
#include "app/screens/common/EntryScreen.h"
#include "app/screens/common/MultiRowScreen.h"
#include "app/screens/common/ScreenPrint.h"
#include "app/screens/programs/ctlGate_1.h"
#include "app/screens/programs/frmGate.h"
#include "app/screens/small_school_funding/frmFEFHFundingModel.h"
#include "app/screens/small_schools/frmBRL_SD_NSES_ADA_NewRec.h"
#include "app/screens/sped_placements/frmProviderChoice.h"
#include "app/shell/frmMain.h"
#include "app/status/ctlTabCombo.h"
#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/DataCombo.h"
#include "forms/DataGrid.h"
#include "forms/ListBox.h"
#include "forms/MaskedBox.h"
#include "forms/NumBox.h"
#include "forms/ScriptedPresenter.h"
#include "forms/TabStrip.h"
#include "forms/TextBox.h"
#include "forms/entry/EntryPage.h"
#include "report/DataReport.h"
#include "report/PreviewWindow.h"
#include "support/PdfText.h"
#include "vb/Conversion.h"

namespace demotest {
namespace {

using app::frmMain;

// Answers every message box as a user who goes on would (Yes, OK), records what was shown, and
// hands each modal window to its handler: the next one's, else the one of its name; a print's
// preview is printed while a print runs; any other window is closed.
class WalkPresenter : public forms::ScriptedPresenter {
  public:
    // A failure noted by the scripted presenter becomes a test failure, but the walk goes on.
    WalkPresenter() {
        onFailure = [](const QString& message) { ADD_FAILURE() << message.toStdString(); };
    }

    // The list keeps growing, so its size at some moment serves as a mark: what is shown later
    // lies from that index on.
    std::vector<QString> boxes;
    // Errors are collected here and turned into failures after the window or the batch runs are
    // done.
    std::vector<QString> exceptions;
    std::vector<QString> unhandled;
    // A handler stays registered after use and answers each later window of its name.
    std::map<QString, std::function<void(forms::Form&)>> windows;
    // Serves a single window and goes before the handlers registered by name.
    std::function<void(forms::Form&)> next;
    bool printing = false;

    // The low three bits of buttons hold the set of buttons; icon and default button lie in higher
    // bits. Yes/No (4) with a question icon (32) arrives as 36, and 36 & 7 is 4 again, which is
    // answered Yes.
    int msgBox(const QString& prompt, int buttons, const QString&) override {
        boxes.push_back(prompt);
        switch (buttons & 7) {
            case forms::vbYesNo:
            case forms::vbYesNoCancel:
                return forms::vbYes;
            case forms::vbRetryCancel:
                return forms::vbCancel;
            case forms::vbAbortRetryIgnore:
                return forms::vbIgnore;
            default:
                return forms::vbOK;
        }
    }
    // The detail is recorded below its prompt, so it appears in the failure texts too.
    int msgBoxWithDetail(const QString& prompt, int buttons, const QString& title,
                         const QString& detail) override {
        return msgBox(prompt + "\n" + detail, buttons, title);
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    forms::FileDialogResult fileDialog(const forms::FileDialogRequest&) override { return {}; }
    bool printerDialog(QPrinter&, const forms::PrintDialogGuard&) override { return false; }
    // Ignore lets the program carry on after an error, so one error does not end the walk before
    // the remaining steps have run.
    int errorDialog(const forms::ErrorReport& report) override {
        exceptions.push_back(forms::exceptionText(report));
        return forms::vbIgnore;
    }
    // Picks the handler first and then lets the base class show the form with it. The order of the
    // branches matters: the one-time handler, then the name, then a preview, and last the plain
    // closing of the window.
    void showModal(forms::Form& form) override {
        std::function<void(forms::Form&)> handler = [](forms::Form& f) { f.Unload(); };
        if (next) {
            // The handler is taken out and cleared before the form is shown. Left in place, it
            // would also be given the dialogs that open while it is still running.
            handler = std::move(next);
            next = nullptr;
        } else if (auto named = windows.find(form.Name()); named != windows.end()) {
            handler = named->second;
        } else if (auto* preview = dynamic_cast<report::PreviewWindow*>(&form)) {
            // The edit check's report is only looked at.
            const bool print = printing;
            // The handler gets the flag's value as it was when the preview came up, not a
            // reference to it.
            handler = [preview, print](forms::Form&) {
                if (print) preview->Print();
                preview->Unload();
            };
        } else {
            // The default handler still closes the window so that the test does not hang; its name
            // is turned into a failure at the end of the walk.
            unhandled.push_back(form.Name());
        }
        answerModal(handler);
        ScriptedPresenter::showModal(form);
    }
    // With from equal to the number of boxes the result is empty, as when nothing has been shown
    // since the mark.
    std::string boxesSince(size_t from) const {
        std::string out;
        for (size_t i = from; i < boxes.size(); ++i) out += boxes[i].toStdString() + "\n";
        return out;
    }
};

// How a window is reached: by its demo contact, or with a logon group that no contact has (the
// county office and SELPA categories). `revenue` opens the district's revenue-limit category,
// whose menu item the program keeps hidden.
struct Logon {
    // With nullptr there is nobody to log on as, and logOn fills the program-wide record itself.
    const char* contact;
    // Used only when there is no contact; with a contact the logon itself settles the group.
    int group;
    // District and school also find the LEA's row in the main window and the status row after the
    // save, so they must be right for a contact as well.
    int district;
    int school;
    bool revenue = false;
};

// These are the districts' logons, with school 0; the charter logons further down carry a school
// number.
const Logon kDana{"Dana Whitfield", 3, 98765, 0};
const Logon kDanaRevenue{"Dana Whitfield", 3, 98765, 0, true};
const Logon kElena{"Elena Marchetti", 3, 98711, 0};
const Logon kTomas{"Tomas Ferreira", 3, 98722, 0};
const Logon kTomasRevenue{"Tomas Ferreira", 3, 98722, 0, true};
const Logon kRobin{"Robin Ostrander", 4, 98765, 9801001};
const Logon kMarcus{"Marcus Delaney", 4, 98711, 9801002};
const Logon kHelen{"Helen Vasquez", 4, 10980, 9801003};
const Logon kCountyOffice{nullptr, 2, 10980, 0};
const Logon kSelpa{nullptr, 5, 10980, 9809001};

// Window's callbacks take a Walk, which is defined after it.
class Walk;

// One row of the walk's table. A row has either enter, for an entry screen that walk then
// recalculates, checks, prints and closes, or drive, which does everything itself, closing
// included. When drive is set, enter is not called.
struct Window {
    // Matched against the opener's table to show that each window is covered, and named in the
    // failures; the window itself is found by formNo.
    const char* code;  // the catalogue's form code
    int formNo;
    Logon logon;
    // What the clerk does before Save: adds a row, answers, types (Walk's helpers).
    std::function<void(Walk&)> enter;
    // The typed value as the window's report prints it; nullptr: the window has no report.
    const char* printed;
    // Windows that are no entry screen are driven whole here (and checked by `enter`'s walk).
    std::function<void(forms::Form&, Walk&)> drive = nullptr;
    // When false, no saved and checked status row is asked for after the walk.
    bool statusChecked = true;  // the window's own status row records an edit check
};

// One window's walk: the open window and what the clerk does on it.
class Walk {
  public:
    // shown is the number of boxes already recorded, so messages from before this walk stay out of
    // its texts.
    Walk(WalkPresenter& presenter, size_t shown) : presenter_(presenter), shown_(shown) {}

    // Stays null for a window that has its own drive, so the helpers that look through the pages
    // are for entry screens only.
    app::EntryScreen* screen = nullptr;

    // Asks the pages in their order and gives the first that holds the control. If there is none
    // it adds the failure itself and returns nullptr, so a caller just has to leave off its step.
    forms::entry::EntryPage* pageWith(const QString& name,
                                      const std::function<bool(forms::entry::EntryPage&)>& has) {
        for (forms::entry::EntryPage* page : screen->pages())
            if (has(*page)) return page;
        ADD_FAILURE() << "no page holds " << name.toStdString();
        return nullptr;
    }
    // Types into the box of the column as a clerk types.
    void type(const char* column, const char* value) {
        const QString c = QString::fromLatin1(column);
        forms::entry::EntryPage* page =
            pageWith(c, [&](forms::entry::EntryPage& p) { return p.Box(c) != nullptr; });
        if (!page) return;
        forms::NumBox* box = page->Box(c);
        // A fatal check leaves only this function: the steps that follow in the window's entry
        // still run, and may fail in their turn.
        ASSERT_TRUE(box->isEnabled()) << column << " is closed";
        // The keys go through the box's own key handling, unlike date and text below, which set
        // the content in one go.
        box->SetFocus();
        QTest::keyClicks(box, QString::fromLatin1(value));
    }
    void click(const char* option) {
        const QString o = QString::fromLatin1(option);
        forms::entry::EntryPage* page =
            pageWith(o, [&](forms::entry::EntryPage& p) { return p.Option(o) != nullptr; });
        if (page) page->Option(o)->click();
    }
    void date(const char* column, const char* text) {
        const QString c = QString::fromLatin1(column);
        forms::entry::EntryPage* page =
            pageWith(c, [&](forms::entry::EntryPage& p) { return p.DateBox(c) != nullptr; });
        if (page) page->DateBox(c)->setText(QString::fromLatin1(text));
    }
    void text(const char* column, const char* value) {
        const QString c = QString::fromLatin1(column);
        forms::entry::EntryPage* page =
            pageWith(c, [&](forms::entry::EntryPage& p) { return p.TextField(c) != nullptr; });
        if (page) page->TextField(c)->setText(QString::fromLatin1(value));
    }
    // The index counts from 0, so 0 chooses the first entry.
    void list(const char* name, int index) {
        const QString n = QString::fromLatin1(name);
        forms::entry::EntryPage* page =
            pageWith(n, [&](forms::entry::EntryPage& p) { return p.List(n) != nullptr; });
        if (page) page->List(n)->setListIndex(index);
    }
    // A dialog the next steps open, played by `play`.
    void onDialog(const char* name, std::function<void(forms::Form&)> play) {
        // Must be called before the step that opens the dialog, because that step does not return
        // until the dialog is closed. A second call for the same name replaces the first handler.
        presenter_.windows[QString::fromLatin1(name)] = std::move(play);
    }
    // Add New through the add-record dialog: its lists chosen (nullptr: left as offered).
    void addRow(const char* upper, const char* lower, const char* school = nullptr,
                const char* type = nullptr) {
        // The texts are captured as pointers and read when the dialog opens. They have to outlive
        // this call, as the string literals in the table do.
        onDialog("frmNewRec", [=, this](forms::Form& f) {
            auto& d = dynamic_cast<app::frmNewRec&>(f);
            // Generic because the dialog's lists are of different types. A list that the dialog
            // has disabled is left alone even when a text was given for it.
            auto choose = [](auto* combo, const char* text) {
                if (text && combo->isEnabled()) combo->setText(QString::fromLatin1(text));
            };
            choose(d.dcoRES_COUNTY_ID, upper);
            choose(d.dcoRES_SCHOOL_DISTRICT_ID, lower);
            choose(d.dcoSCHOOL, school);
            choose(d.Combo1, type);
            d.cmdAddNew->click();
            // A dialog that accepts the choice has closed itself by now.
            refusedIfOpen(d);
        });
        addNew();
    }
    void addNew() {
        // Only screens with several rows have Add New; for another screen, or with no screen set,
        // the cast gives nullptr and the step fails.
        auto* rows = dynamic_cast<app::MultiRowScreen*>(screen);
        ASSERT_NE(rows, nullptr) << "no Add New";
        rows->cmdAddNew_Click();
    }
    // A dialog still open after its OK refused the choice; it is cancelled.
    void refusedIfOpen(forms::Form& dialog) {
        if (!dialog.isVisible()) return;
        // The refusal's reason was shown in a message box, so the boxes recorded since the walk
        // began go into the failure.
        ADD_FAILURE() << dialog.Name().toStdString()
                      << " refused the choice: " << presenter_.boxesSince(shown_);
        // Without this the modal dialog would stay open and the walk could not go on.
        dialog.Unload();
    }
    std::string shown() const { return presenter_.boxesSince(shown_); }
    WalkPresenter& presenter() { return presenter_; }

  private:
    WalkPresenter& presenter_;
    size_t shown_;
};

// Runs the program's main window with its print services, and sends the prints to a folder of the
// test's own, where each walk looks for the file it made.
class DemoWalk : public shelltest::WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        registerComponents();
        report::setLayoutFolder(QStringLiteral(RW_SOURCE_DIR "/app/print/reports"));
        // Lies in the test's temporary folder, so no earlier printout is counted.
        printouts_ = QString::fromStdString((temp() / "Printouts").string());
        report::setPrintoutFolder(printouts_);
        // The program's prints and edit-check report, as its start installs them.
        app::InstallPrintServices();
    }
    void TearDown() override {
        // The presenter, the print handler and the two folders hold for the whole process, so they
        // are reset here; a later test would otherwise print with this one's settings.
        app::setErrorLogReportPresenter({});
        app::setScreenPrintHandler({});
        report::setPrintoutFolder(QString());
        report::setLayoutFolder(QString());
        WindowsTest::TearDown();
    }

    // Closes the previous logon's windows, logs on in one of two ways, and then chooses the period
    // and, where needed, the category, so that both kinds of logon end at the same point.
    frmMain& logOn(const Logon& l) {
        closeWindows();
        if (l.contact) {
            logOnAs(QString::fromLatin1(l.contact));
        } else {
            app::clsGlobalParam& g = app::globalParam();
            g.Username = "Demo Walk";
            // The record holds the group and the area twice, once as logged on and once as
            // current, and both must agree as they stand right after a logon.
            g.LogonUserGroup = g.UserGroup = l.group;
            g.CountyID = g.lnglogonCounty = 98;
            g.DistrictID = g.lnglogonDistrict = l.district;
            g.SchoolId = g.lnglogonSchool = l.school;
            g.CountyName = "Larchmere County";
            if (l.group == 5) g.AURegion = "SR98";
            frmMain::Instance().Show();
        }
        frmMain& main = frmMain::Instance();
        // The second period is the one that the status row is looked for under after the save.
        main.mnuPeriod_P2_Click();
        // Calls the menu's handler directly, since a hidden item cannot be clicked.
        if (l.revenue) main.mnuLEA_SD_Revenue_Click();
        return main;
    }

    // The row selector is the grid's vertical header, and the click goes to the middle of the
    // row's section. A section that starts at 40 and is 20 high is clicked at y = 50. The position
    // is measured in the viewport, so scrolling is already taken into account.
    static void pressSelector(forms::DataGrid* grid, int row) {
        QHeaderView* strip = grid->verticalHeader();
        const int y = strip->sectionViewportPosition(row) + strip->sectionSize(row) / 2;
        QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, QPoint(strip->width() / 2, y));
    }
    // The grid row whose columns hold the values (joined by "/"), or -1.
    static int rowOf(const ado::RecordsetPtr& rs, std::vector<const char*> columns,
                     const std::string& value) {
        // A list that was never filled, or is closed, counts as one without the row, and the
        // caller's check then names what is missing.
        if (!rs || rs->State() != ado::adStateOpen) return -1;
        // Reading through a clone leaves the grid's own current row where it is.
        ado::RecordsetPtr rows = rs->Clone();
        int row = 0;
        for (rows->MoveFirst(); !rows->IsEOF(); rows->MoveNext(), ++row) {
            // For a district without a school the two columns give, for example, 98765/0, the same
            // form in which walk builds the LEA. A Null counts as empty text.
            std::string text;
            for (const char* column : columns) {
                const vb::Variant v = rows->Value(column);
                text += (text.empty() ? "" : "/") + (v.isNull() ? std::string() : vb::CStr(v));
            }
            if (text == value) return row;
        }
        return -1;
    }
    // Lists the folder afresh at each call, so two calls around a print show what the print added.
    QStringList printouts() const {
        return QDir(printouts_).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    }

    void walk(const Window& w);

    QString printouts_;
};

// Logs on, presses the LEA's row and then the form's, and plays the whole window inside the
// handler that the modal window is given to. The results are checked after the window has closed:
// messages, status row, printed text.
void DemoWalk::walk(const Window& w) {
    WalkPresenter presenter;
    // Declared after the presenter, the scope ends before it, so the program does not keep a
    // presenter that is gone.
    forms::PresenterScope scope(presenter);
    frmMain& main = logOn(w.logon);
    const std::string lea = std::to_string(w.logon.district) + "/" + std::to_string(w.logon.school);
    const int leaRow = rowOf(main.rsDist, {"DISTRICT_ID", "SCHOOL_ID"}, lea);
    ASSERT_GE(leaRow, 0) << "the LEA " << lea << " is not listed";
    // The form's row is looked up after this press, with the LEA already chosen.
    pressSelector(main.dgLEA, leaRow);
    const int formRow = rowOf(main.rsForm, {"FORM_NO"}, std::to_string(w.formNo));
    ASSERT_GE(formRow, 0) << "form " << w.formNo << " is not listed";

    // Prints of earlier windows are already in the folder, so the new file is found by difference.
    const QStringList before = printouts();
    Walk walk(presenter, presenter.boxes.size());
    // Stays false when pressing the form's row opens nothing; without it such a walk would pass
    // over the window unnoticed.
    bool opened = false;
    // The record selector opens the window modally.
    presenter.next = [&](forms::Form& form) {
        opened = true;
        form.activateWindow();
        // Typed keys need an active window, and the events still waiting are then worked off
        // before the first step.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        QApplication::processEvents();
        if (w.drive) {
            w.drive(form, walk);
        } else {
            walk.screen = dynamic_cast<app::EntryScreen*>(&form);
            ASSERT_NE(walk.screen, nullptr) << form.Name().toStdString() << " is no entry screen";
            w.enter(walk);
            // Recalculating also saves, so it has to come after the entries and before the edit
            // check and the print, which work on what was saved.
            walk.screen->cmdRecalculate->click();
            // A disabled edit check is passed over here, but a row with statusChecked set then
            // fails for want of a check date.
            if (walk.screen->cmdEditCheck->isEnabled()) walk.screen->cmdEditCheck->click();
            // Set around the print alone, so the preview that the edit check opens is closed
            // without adding a PDF.
            presenter.printing = true;
            walk.screen->mnuFile_Print_Click();
            presenter.printing = false;
            walk.screen->cmdClose_Click();
        }
        EXPECT_FALSE(form.isVisible()) << "the window stays open: " << walk.shown();
        // A window that refused to close is hidden after the failure, so that the modal call can
        // return and the next window gets its turn.
        if (form.isVisible()) form.hide();
    };
    // This press returns after the window has been played and closed, so the checks below see the
    // finished result.
    pressSelector(main.dgForms, formRow);

    EXPECT_TRUE(opened) << walk.shown();
    for (const QString& e : presenter.exceptions) ADD_FAILURE() << e.toStdString();
    for (const QString& name : presenter.unhandled)
        ADD_FAILURE() << "unexpected window " << name.toStdString();
    // A message that speaks of the calculation counts as a failure, even when the window otherwise
    // closed as it should.
    EXPECT_EQ(walk.shown().find("calculation"), std::string::npos) << walk.shown();
    if (w.statusChecked) {
        // Saved (the calculation answered True) and edit checked.
        EXPECT_EQ(count("LEA_FORMS_STATUS WHERE FISCAL_YEAR = 2004 AND PERIOD_ID = 2 AND "
                        "COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = " +
                        std::to_string(w.logon.district) +
                        " AND SCHOOL_ID = " + std::to_string(w.logon.school) +
                        " AND FORM_NO = " + std::to_string(w.formNo) +
                        " AND NUM_RECORD > 0 AND LAST_EDIT_CHECK_DATE IS NOT NULL"),
                  1)
            << walk.shown();
    }
    // No print system of the machine's (the test main's): the print is a PDF file on every
    // machine, whose text is checked.
    if (!w.printed) return;
    QStringList made = printouts();
    // With the earlier files taken out, just this window's print may be left; none means that
    // nothing was printed, two that it was printed twice.
    for (const QString& f : before) made.removeAll(f);
    ASSERT_EQ(made.size(), 1) << walk.shown();
    // The PDF's text is read back as lines, so the expected value has to stand within a single
    // line.
    const QString text =
        rwtest::lines(rwtest::pdfText(QDir(printouts_).filePath(made.front()))).join('\n');
    EXPECT_TRUE(text.contains(QString::fromLatin1(w.printed))) << text.toStdString();
}

// The first-year and ceased-operation questions of the county office charter screens: neither.
void neitherFirstYearNorCeased(Walk& w) {
    w.click("OpDayNo");
    w.click("Opt2");
}

// The necessary small school screens: the school chosen in the picker, its teachers and ADA.
std::function<void(Walk&)> smallSchool(const char* school, const char* ada, const char* value) {
    // Returns the steps instead of running them, so the table can hold them until its window is
    // open. The texts are captured as pointers to literals.
    return [=](Walk& w) {
        // The walk is captured by reference: it outlives the dialog, which opens and closes within
        // addNew below.
        w.onDialog("frmBRL_SD_NSES_ADA_NewRec", [school, &w](forms::Form& f) {
            auto& d = dynamic_cast<app::frmBRL_SD_NSES_ADA_NewRec&>(f);
            d.dcoSCHOOL->setText(QString::fromLatin1(school));
            d.cmdAddNew->click();
            w.refusedIfOpen(d);
        });
        w.addNew();
        w.type("NumberOfTeacher", "2");
        w.type(ada, value);
    };
}

const std::vector<Window>& windows() {
    // Built once and walked from top to bottom on one database, so the order is part of the data:
    // a row may need what an earlier one saved. The small school checks need the attendance near
    // the top, and the funding model needs the small school saved just before it.
    static const std::vector<Window> table = {
        {"ATT_SD", 21, kDana, [](Walk& w) { w.type("ELEM_REGSCHL_KINDER", "412.35"); }, "412.35"},
        // North Larchmere's attendance, which its small schools' checks need first.
        {"ATT_SD", 21, kTomas,
         [](Walk& w) {
             // The report prints two decimals and a thousands separator, which is why the 2815.4
             // typed here is looked for as 2,815.40.
             w.type("HIGH_REGSCHL_GRADE9TO12", "2815.4");
             w.type("HIGH_REGSCHL_CONT", "62.5");
             w.type("HIGH_CUM_ADA_TOT", "3140");
         },
         "2,815.40"},
        {"ATT_SD_BS", 22, kElena,
         [](Walk& w) {
             w.addRow("Larchmere County", "Larchmere Unified School District");
             w.type("ELEM_REGSCHL_KINDER", "12.35");
         },
         "12.35"},
        {"ATT_SD_SUPP", 25, kDana,
         [](Walk& w) {
             w.addRow("Larchmere County", "North Larchmere Union High School District");
             w.type("HIGH_REGSCHL_GRADE9TO12", "8.65");
         },
         "8.65"},
        {"ATT_CS_RL", 41, kMarcus, [](Walk& w) { w.type("ELEM_REGSCHL_KINDER", "16.45"); },
         "16.45"},
        // A non-resident row, which the basic aid supplement's check needs.
        {"ATT_CS_BG_U", 45, kRobin,
         [](Walk& w) {
             w.addRow("Larchmere County", "Brackenridge Elementary School District", nullptr,
                      "Average Daily Attendance and Days of Operation - Non Resident");
             w.type("Kinder1", "21.75");
         },
         "21.75"},
        {"EDS_CS", 48, kRobin, [](Walk& w) { w.type("PUPIL_FREE_MEAL", "137"); }, "137"},
        {"CS_BA", 50, kRobin,
         [](Walk& w) {
             w.addRow("Larchmere County", "Brackenridge Elementary School District");
             w.type("ADA_TOT", "14.85");
         },
         "14.85"},
        {"ATTCOECHCCSE", 47, kHelen,
         [](Walk& w) {
             w.addRow("Larchmere County", "Quillon Elementary School District");
             w.type("CountyCommunitySchoolsElemantary", "6.35");
         },
         "6.35"},
        {"ATTCSBGCOE", 49, kHelen,
         [](Walk& w) {
             // These questions are answered before the first number is typed, as on the other
             // screen that asks them.
             neitherFirstYearNorCeased(w);
             w.type("KindergartenElementary", "9.15");
             // The print asks which of the screen's two reports.
             w.onDialog("frmCharterBlockGrantPrint", [](forms::Form& f) {
                 auto& d = dynamic_cast<app::frmCharterBlockGrantPrint&>(f);
                 // Choosing the report explicitly keeps the printed value from depending on which
                 // one the dialog offers first.
                 d.optReportOne->setValue(true);
                 d.cmdPrint->click();
                 // The dialog may stay open after its print, and it must be closed for the walk to
                 // reach the screen again.
                 if (d.isVisible()) d.cmdClose->click();
             });
         },
         "9.15"},
        {"SCICS", 55, kHelen,
         [](Walk& w) {
             neitherFirstYearNorCeased(w);
             w.type("CountySchoolTuitionFundElementary", "11.65");
         },
         "11.65"},
        {"ATTCOECCSE", 88, kCountyOffice,
         [](Walk& w) {
             w.addRow("Larchmere County", "North Larchmere Union High School District");
             w.type("CountyCommunitySchoolsHigh", "18.55");
         },
         "18.55"},
        {"SECOSTPOOL", 100, kSelpa,
         [](Walk& w) {
             w.onDialog("frmProviderChoice", [&w](forms::Form& f) {
                 auto& d = dynamic_cast<app::frmProviderChoice&>(f);
                 // Index 1 is the second entry of the list.
                 d.cboProvider->setListIndex(1);
                 d.txtAddress->setText("14 Alder Way");
                 d.txtCity->setText("Larchmere");
                 d.txtState->setText("CA");
                 d.txtZip->setText("99801");
                 d.cmdOK->click();
                 w.refusedIfOpen(d);
             });
             // The provider dialog opens within this call, so its handler had to be registered
             // first; the student's fields are filled afterwards.
             w.addNew();
             w.date("StudentBirthDate", "03/04/1995");
             w.date("StudentPlacementDate", "09/01/2003");
             w.text("VELDRISStudentID", "D-1001");
             w.type("TotalNonPubSinglePlace", "48250");
         },
         nullptr},
        {"INFANTFUNDING", 102, kSelpa,
         [](Walk& w) {
             // The units operated against none allocated: saved, then justified on page 4.
             w.type("InOpRs", "7.5");
             w.list("txtInPmtType", 0);
             // A save in the middle of the entry: the justification is written after it, and
             // walk's own recalculation then saves that too.
             w.screen->cmdRecalculate->click();
             // The tabs count from 0, so index 3 is page 4.
             w.screen->ctlTabCombo1->tabCtl->setCurrentIndex(3);
             w.text("Justification", "Resource specialist units moved to the county program.");
             // The print asks which of the screen's reports.
             w.onDialog("frmInfantFundingPrintChoice", [](forms::Form& f) {
                 auto& d = dynamic_cast<app::frmInfantFundingPrintChoice&>(f);
                 d.optJustification->setValue(true);
                 d.cmdView->click();
                 if (d.isVisible()) d.cmdClose->click();
             });
         },
         "Resource specialist units"},
        {"ROCPSCHOOL", 95, kDanaRevenue,
         [](Walk& w) {
             w.addRow(nullptr, nullptr, "Larchmere Valley High School");
             w.type("TotalGrades9to12ADASmallHighSchool", "88.45");
         },
         "88.45"},
        {"SE_SDCOE_ROCPH", 130, kDanaRevenue,
         [](Walk& w) { w.type("ADA_HADICAPPED_PERSONS", "4.25"); }, "4.25"},
        {"GATE", 131, kDanaRevenue,
         [](Walk& w) {
             auto& gate = dynamic_cast<app::frmGate&>(*w.screen);
             // The answer is given by clicking on the field, not by typing, and the report then
             // shows it as YES.
             QTest::mouseClick(gate.ctlGate_11()->txtGateParticipation(), Qt::LeftButton);
         },
         "YES"},
        {"HIGHRISKYOUTH", 132, kTomasRevenue, [](Walk& w) { w.type("NumberOfSchDaysFT", "175"); },
         "175"},
        {"BRL_SD_CSP_NEW", 24, kDanaRevenue, nullptr, "31",
         [](forms::Form& f, Walk& w) {
             // This window is no entry screen, so saving, printing and closing, which walk does
             // for the others, are done here.
             auto& s = dynamic_cast<app::frmBRL_SD_CSP_NEW&>(f);
             s.cboGrade->setListIndex(0);
             s.cboFullPeriod->setListIndex(0);
             s.cmdAddNew->click();
             for (auto [box, text] : {std::pair{s.txtAVG_CLASS_ENROLL_SIZE, "31"},
                                      std::pair{s.txt_NO_CLASSES_SIZE, "4"}}) {
                 box->SetFocus();
                 // The old content is selected first so that the typed digits replace it. In a box
                 // that shows 0 they would otherwise be added to the 0.
                 box->setSelStart(0);
                 box->setSelLength(box->Text().size());
                 QTest::keyClicks(box, QString::fromLatin1(text));
             }
             s.cmdSave->click();
             // walk sets this flag only for entry screens; without it the preview would close with
             // nothing printed, and the check for one new PDF would fail.
             w.presenter().printing = true;
             s.mnuFile_Print_Click();
             w.presenter().printing = false;
             s.cmdClose->click();
         }},
        {"BRL_SD_NSES_ADA", 111, kDanaRevenue,
         smallSchool("Larchmere Elementary School", "ELEM_ADA_GRADEK8", "41.5"), "41.50"},
        {"BRL_SD_NSHS_ADA", 112, kTomasRevenue,
         smallSchool("Granite Flat High School", "HIGH_ADA_GRADE9TO12", "83.25"), "83.25"},
        {"BRL_SD_NSCHS_ADA", 110, kTomasRevenue,
         [](Walk& w) {
             // Builds the shared steps and runs them at once on this walk; the approval date is
             // then entered on the row they added.
             smallSchool("Millrace Continuation High School", "HIGH_ADA", "62.5")(w);
             w.date("DaterApproved", "09/01/2004");
         },
         "62.50"},
        // The model of the district's small school saved above: funded as revenue limit.
        {"SMALL SCHOOL FUNDING MODEL", 140, kDanaRevenue, nullptr, nullptr,
         [](forms::Form& f, Walk& w) {
             // A new school row is funded through the revenue limit; the model takes it over.
             auto& d = dynamic_cast<app::frmFEFHFundingModel&>(f);
             // The one school is the row saved by the small school window above. If that walk
             // failed, this count fails as well.
             EXPECT_EQ(d.lstRevSchools->ListCount(), 1);
             d.cmdLeftAll->click();
             d.cmdAddNew_Click();
             // The window has no status check and no report, so its message is the proof that the
             // model was saved.
             EXPECT_NE(w.shown().find("Record(s) saved"), std::string::npos) << w.shown();
             if (d.isVisible()) d.cmdCancel_Click();
         },
         false},
    };
    return table;
}

// The batch runs of the county office over the demo county, in the order they build on each
// other; each run's log, which ends "Operation Completed." when no step failed.
std::vector<std::pair<std::string, std::string>> runAll() {
    // The runs have a presenter of their own, so their messages are not mixed with those of the
    // windows.
    WalkPresenter presenter;
    forms::PresenterScope scope(presenter);
    // A record of the runs' own, set up as the county office's logon for the second period; the
    // program-wide one is left as it is.
    app::clsGlobalParam gp;
    gp.LogonUserGroup = gp.UserGroup = 2;
    gp.CountyID = gp.lnglogonCounty = 98;
    gp.DistrictID = gp.lnglogonDistrict = 10980;
    gp.SchoolId = gp.lnglogonSchool = 0;
    gp.ReportYear = 2004;
    gp.ReportPeriod = 2;
    std::vector<std::pair<std::string, std::string>> logs;
    app::batch::BatchScreenServices services;
    services.conn = app::adoUtils().Conn();
    // A log goes into the last entry of logs, so the entry must be there before the run starts.
    services.showLog = [&](const std::string& log) { logs.back().second = log; };
    app::batch::BatchScreen screen(gp, services);
    screen.load();
    for (const char* type :
         {app::batch::kCharterType, app::batch::kDistrictType, app::batch::kCountyType}) {
        const auto& types = screen.state().types;
        // The screen takes a run by its position in the list it offers, so the type's name is
        // first looked up there.
        const auto at = std::find(types.begin(), types.end(), type);
        EXPECT_NE(at, types.end()) << type;
        // The missing type has already been noted as a failure, and the other runs still take
        // place.
        if (at == types.end()) continue;
        // A placeholder that a run's log replaces; no box is counted in it yet, as the run has not
        // started.
        logs.push_back({type, "(no log: " + presenter.boxesSince(presenter.boxes.size()) + ")"});
        const size_t shown = presenter.boxes.size();
        screen.chooseType(static_cast<int>(at - types.begin()));
        screen.start();
        // rfind from position 0 asks whether the text begins with the placeholder. If it still
        // does, the run gave no log, and the messages shown since its start are kept in its place
        // to explain the failure.
        if (logs.back().second.rfind("(no log", 0) == 0)
            logs.back().second = "(no log) " + presenter.boxesSince(shown);
    }
    for (const QString& e : presenter.exceptions) ADD_FAILURE() << e.toStdString();
    return logs;
}

TEST_F(DemoWalk, EveryWindowWorksForItsDemoLogonAndTheRunsCompleteAfterwards) {
    // The walk covers every window the opener can show.
    for (const app::ScreenWindow& opened : app::screenWindows()) {
        // The codes are compared as strings; comparing the two pointers would ask whether they are
        // the same literal.
        EXPECT_TRUE(
            std::any_of(windows().begin(), windows().end(),
                        [&](const Window& w) { return w.code == std::string(opened.code); }))
            << opened.code << " is not walked";
    }
    // Must answer True before the first window is opened; if not, the test stops here.
    ASSERT_TRUE(app::ComponentStatus(2004, 2));
    for (const Window& w : windows()) {
        SCOPED_TRACE(std::string("window ") + w.code + " of " +
                     (w.logon.contact ? w.logon.contact : "the hidden logon group"));
        // A fatal failure inside ends this window's walk and not the loop, so one broken window
        // does not hide the state of the others.
        walk(w);
    }
    closeWindows();
    // The last window's logon has left its own state in the program-wide record, so the period is
    // set again before the runs.
    app::globalParam().ReportPeriod = 2;
    ASSERT_TRUE(app::ComponentStatus(2004, 2));
    // The runs come after the windows because they work on the demo county's forms, which the
    // walks have just saved and checked.
    for (const auto& [run, log] : runAll()) {
        SCOPED_TRACE(run);
        // Both checks are needed: the closing line shows that the run reached its end, and the
        // second that no line of the log speaks of a failed step.
        EXPECT_NE(log.find("Operation Completed.\r\n"), std::string::npos) << log;
        EXPECT_EQ(log.find("FAILED"), std::string::npos) << log;
    }
}

}  // namespace
}  // namespace demotest
