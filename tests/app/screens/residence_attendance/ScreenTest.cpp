// The basic aid choice and the supplemental attendance screens over the demo database, each test
// run against both configurations: the record list, Add New, Cancel, the grade span of the row
// on view, Save with its row totals, Check/Save, Delete and the print gates.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/data/DataFixture.h"
#include "app/data/modValidationCalculation.h"
#include "app/navigation/NavigationState.h"
#include "app/navigation/ScreenWindows.h"
#include "app/screens/common/RecordNavigator.h"
#include "app/screens/residence_attendance/ResidenceAttendanceScreen.h"
#include "app/screens/residence_attendance/ResidencePages.h"
#include "app/status/ctlTabCombo.h"
#include "forms/ComboBox.h"
#include "forms/Menu.h"
#include "support/StagedComponents.h"
#include "vb/Conversion.h"

namespace {

// One parameter set of the suite. GoogleTest runs each TEST_P once per Config, and the fixture
// derives the table, the SQL filters, the screen context and the screen's spec from it. district
// and formNo are used both in the context and in the queries, so they must agree with the demo
// data.
struct Config {
    const char* table;
    int formNo;
    long district;  // the reporting district of the demo data
    const char* districtType;
    const char* districtName;
    // Held as a function and called in open(), so the spec is built for each screen and not during
    // static initialisation.
    app::EntryScreenSpec (*spec)();
};

// Brackenridge (grades K to 8) chooses basic aid; Larchmere (unified, K to 12) reports under the
// supplemental attendance exception.
const Config kBs{"ATT_SD_BS",
                 22,
                 98711,
                 "ELEMENTARY",
                 "Brackenridge Elementary School District",
                 &app::ResidenceAttendanceScreen::frmATT_SD_BS};
// Together with kBs this makes the tests branch on districtType: "UNIFIED" expects the high school
// boxes for a residence of grades 9 to 12, "ELEMENTARY" the elementary ones.
const Config kSupp{"ATT_SD_SUPP",
                   25,
                   98765,
                   "UNIFIED",
                   "Larchmere Unified School District",
                   &app::ResidenceAttendanceScreen::frmATT_SD_SUPP};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of Config. Without it a failure would show the raw bytes of the struct.
void PrintTo(const Config& c, std::ostream* os) {
    *os << c.table;
}

// Drives one screen per test. Rows are stored with addStoredRow() and message box answers queued
// on presenter_ before open(), because opening already reads the list and may put up a box.
// Residences for Add New are placed in choices_ before the click. Results are then read both from
// the widgets and straight from the database.
class ResidenceScreen : public apptest::DataTest, public ::testing::WithParamInterface<Config> {
  protected:
    // A fatal failure here keeps the test body from running, so no test starts without the
    // component status of year 2004, period 1. TearDown() runs all the same.
    void SetUp() override {
        DataTest::SetUp();
        rwtest::registerStagedComponents();
        ASSERT_TRUE(app::ComponentStatus(2004, 1));
    }
    // The screen goes first, while the base fixture it was opened over is still up, and the
    // navigation state is reset before the next test opens its own screen.
    void TearDown() override {
        screen_.reset();
        app::resetNavigationState();
        DataTest::TearDown();
    }
    const Config& cfg() const { return GetParam(); }
    // The key filter for the reporter's rows in the attendance table. It names the reporting
    // district, not the residence, so it matches the rows of all its residences at once.
    std::string lea() const {
        return "FISCAL_YEAR = 2004 AND PERIOD_ID = 1 AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = " +
               std::to_string(cfg().district) + " AND SCHOOL_ID = 0";
    }
    // The status table holds rows for several forms of one LEA, so the form number is needed to
    // pick this screen's row.
    std::string statusWhere() const {
        return lea() + " AND FORM_NO = " + std::to_string(cfg().formNo);
    }

    // Year, period, county, district and school must match lea() and addStoredRow(). With other
    // keys the screen would read and write rows that the test's own queries do not find.
    app::ScreenContext context() {
        app::ScreenContext c;
        app::clsGlobalParam& gp = c.param;
        gp.ReportYear = 2004;
        gp.ReportPeriod = 1;
        gp.CountyID = 98;
        gp.DistrictID = static_cast<int32_t>(cfg().district);
        gp.SchoolId = 0;
        gp.FormNo = cfg().formNo;
        gp.formname = cfg().table;
        gp.FormDisplayName = "Attendance by District of Residence";
        gp.FiscalYearText = "2004-05";
        gp.PeriodText = "P-1";
        gp.CountyName = "Larchmere County";
        gp.DistrictName = cfg().districtName;
        gp.DistrictType = cfg().districtType;
        gp.GradeEditLow = 0;
        gp.GradeEditHigh = 12;
        return c;
    }

    // Replaces the Add New dialog before Show(), then waits until the window is active, because
    // focus and typed keys depend on it. The reference returned is good until screen_ is replaced
    // or reset.
    app::ResidenceAttendanceScreen& open() {
        screen_ = std::make_unique<app::ResidenceAttendanceScreen>(cfg().spec(), context());
        // Stands in for the dialog. Each call takes one residence from the front of choices_: with
        // {98722} the first Add New gets county 98, district 98722, and a second one gets the
        // result as constructed, with nothing chosen.
        screen_->addRecordDialog = [this](const app::NewRecordRequest& request) {
            EXPECT_EQ(request.Table, cfg().table);
            app::NewRecordResult r;
            if (choices_.empty()) return r;
            r.Added = true;
            r.ResCountyId = 98;
            r.ResDistrictId = static_cast<int32_t>(choices_.front());
            choices_.erase(choices_.begin());
            return r;
        };
        screen_->Show();
        screen_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
        QApplication::processEvents();
        return *screen_;
    }
    app::ResidencePage& regular() { return *screen_->regularPage(); }
    app::ResidencePage& other() { return *screen_->otherPage(); }
    QString counter() { return screen_->navigator().Text2->Text(); }
    // Types through the focused widget, so an edit takes the path of a user's keys and not that of
    // a value set by code. The ASSERT leaves only this helper; the calling test goes on after a
    // failure.
    void type(app::ResidencePage& page, const char* column, const char* text) {
        forms::NumBox* box = page.Box(column);
        ASSERT_TRUE(box && box->isEnabled()) << column;
        box->SetFocus();
        QTest::keyClicks(box, text);
    }
    // Tells whether a box accepts input, which is how the tests see the grade span. The column
    // must be one the page has, since the box is used without a check.
    bool open(app::ResidencePage& page, const char* column) {
        return page.Box(column)->isEnabled();
    }
    // Counts in the database and not in the navigator, so a record added on screen but not yet
    // saved is not included.
    long rows() { return count(cfg().table, lea()); }
    // Writes a row past the screen, with no certificate key and no status row. The name 'Stored'
    // differs from the directory's name, so a test can tell which of the two the screen shows.
    void addStoredRow(long residence, double kinder) {
        execute(
            "INSERT INTO " + std::string(cfg().table) +
            " (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
            "RES_SCHOOL_DISTRICT_ID, RES_SCHOOL_DISTRICT_NAME, ELEM_REGSCHL_KINDER) VALUES (2004, "
            "1, 98, " +
            std::to_string(cfg().district) + ", 0, 98, " + std::to_string(residence) +
            ", 'Stored', " + std::to_string(kinder) + ")");
    }

    // Residence districts for the coming Add New clicks, used from the front.
    std::vector<long> choices_;
    std::unique_ptr<app::ResidenceAttendanceScreen> screen_;
};

TEST_P(ResidenceScreen, AddNewSaveCheckCancelAndDelete) {
    // Queued before open(), since an empty list puts up its prompt while the screen opens.
    presenter_.answerMsgBox(forms::vbOK);
    app::ResidenceAttendanceScreen& screen = open();
    EXPECT_EQ(presenter_.messages(), std::vector<std::string>{"Click Add New to add a new record"});
    EXPECT_EQ(counter(), " 0 of 0 ");
    EXPECT_FALSE(regular().isEnabled());
    EXPECT_FALSE(other().isEnabled());
    EXPECT_FALSE(screen.ctlTabCombo1->cboCtl->isEnabled());
    EXPECT_FALSE(screen.cmdRecalculate->isEnabled());

    // A residence that spans grades 9 to 12 (North Larchmere): a unified reporter opens the
    // high school boxes, an elementary reporter keeps its own elementary ones.
    const bool unified = std::string(cfg().districtType) == "UNIFIED";
    choices_ = {98722};
    screen.navigator().cmdAddNew->click();
    EXPECT_EQ(counter(), "1 of 1");
    EXPECT_TRUE(regular().isEnabled());
    EXPECT_TRUE(screen.ctlTabCombo1->cboCtl->isEnabled());
    EXPECT_EQ(regular().header()->countyIdText(), "98");
    EXPECT_EQ(regular().header()->districtNameText(), "North Larchmere Union High School District");
    EXPECT_EQ(open(regular(), "HIGH_REGSCHL_GRADE9TO12"), unified);
    EXPECT_EQ(open(regular(), "ELEM_REGSCHL_KINDER"), !unified);
    EXPECT_EQ(open(other(), "HIGH_REG_OCCU_ADA"), unified);
    EXPECT_EQ(screen.GParam().ReschdistId, 98722);

    const char* column = unified ? "HIGH_REGSCHL_GRADE9TO12" : "ELEM_REGSCHL_KINDER";
    type(regular(), column, "10.25");
    type(regular(), unified ? "SpEdSNF56836High" : "SpEdSNF56836Elem", "2");
    screen.cmdRecalculate->click();
    ASSERT_EQ(rows(), 1);
    auto stored = query("SELECT * FROM " + std::string(cfg().table) + " WHERE " + lea());
    EXPECT_EQ(vb::CLng(stored->Value("RES_SCHOOL_DISTRICT_ID")), 98722);
    EXPECT_EQ(vb::CStr(stored->Value("RES_COUNTY_NAME")), "Larchmere County");
    EXPECT_EQ(vb::CStr(stored->Value("RES_SCHOOL_DISTRICT_NAME")),
              "North Larchmere Union High School District");
    EXPECT_DOUBLE_EQ(vb::CDbl(stored->Value(column)), 10.25);
    EXPECT_FALSE(stored->Value("CERT_KEY").isNull());
    // The row totals come back onto the second page.
    const char* total = unified ? "HIGH_ADA_TOT" : "ELEM_ADA_TOT";
    // The two figures typed above, 10.25 and 2, give the total 12.25. It is checked in the stored
    // row and again on the second page, so a save that wrote the total without refreshing the
    // screen would fail.
    EXPECT_DOUBLE_EQ(vb::CDbl(stored->Value(total)), 12.25);
    EXPECT_DOUBLE_EQ(other().ColumnValue(total), 12.25);
    EXPECT_FALSE(screen.Changed());
    auto status = query("SELECT * FROM LEA_FORMS_STATUS WHERE " + statusWhere());
    ASSERT_FALSE(status->IsEOF());
    EXPECT_EQ(vb::CLng(status->Value("NUM_RECORD")), 1);
    EXPECT_FALSE(status->Value("CERTIFICATE_NUMBER").isNull());
    // A plain save counts the record and sets the certificate number but must not pass for a
    // check, so the check date is still null here.
    EXPECT_TRUE(status->Value("LAST_EDIT_CHECK_DATE").isNull());

    // Check/Save records its check in the same status row.
    // The high school figures typed here lack their cumulative enrollment: the check lists its
    // findings; the elementary ones pass.
    std::string findings;
    if (unified) {
        // The handler runs inside the click on cmdEditCheck below. It keeps the caption of the
        // findings window and unloads it, which lets the modal call return. findings stays empty
        // when no such window came up.
        presenter_.answerModal([&](forms::Form& f) {
            findings = f.Caption().toStdString();
            f.Unload();
        });
    } else {
        presenter_.answerMsgBox(forms::vbOK);
    }
    screen.cmdEditCheck->click();
    EXPECT_EQ(findings.empty(), !unified);
    status = query("SELECT * FROM LEA_FORMS_STATUS WHERE " + statusWhere());
    EXPECT_FALSE(status->Value("LAST_EDIT_CHECK_DATE").isNull());
    EXPECT_FALSE(status->Value("NUM_ERROR").isNull());

    // Add New for Quillon (K to 8) and Cancel: the stored row and its span come back.
    choices_ = {98733};
    screen.navigator().cmdAddNew->click();
    EXPECT_EQ(counter(), "2 of 2");
    EXPECT_TRUE(open(regular(), "ELEM_REGSCHL_KINDER"));
    // The 10.25 of the row on view before must not carry over to the new one.
    EXPECT_EQ(regular().ColumnValue(column), 0);
    screen.cmdCancel->click();
    EXPECT_EQ(counter(), "1 of 1");
    EXPECT_EQ(regular().header()->districtIdText(), "98722");
    EXPECT_EQ(open(regular(), "HIGH_REGSCHL_GRADE9TO12"), unified);
    EXPECT_EQ(open(regular(), "ELEM_REGSCHL_KINDER"), !unified);
    EXPECT_DOUBLE_EQ(regular().ColumnValue(column), 10.25);
    // A save after Cancel must not bring the dropped residence back as a second row.
    screen.cmdRecalculate->click();
    EXPECT_EQ(rows(), 1);

    // A second row, then moves between the two change the span with the residence.
    choices_ = {98733};
    screen.navigator().cmdAddNew->click();
    type(regular(), "ELEM_REGSCHL_OPP", "1");
    screen.cmdRecalculate->click();
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(counter(), "2 of 2");
    screen.navigator().cmdMoveFirst->click();
    EXPECT_EQ(counter(), "1 of 2");
    EXPECT_EQ(regular().header()->districtIdText(), "98722");
    EXPECT_EQ(open(regular(), "ELEM_REGSCHL_OPP"), !unified);
    screen.navigator().cmdMoveNext->click();
    EXPECT_TRUE(open(regular(), "ELEM_REGSCHL_OPP"));

    // Delete with a row left: the first row shown, the status row counts it.
    presenter_.answerMsgBox(forms::vbYes);
    screen.cmdDelete->click();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(counter(), "1 of 1");
    EXPECT_EQ(regular().header()->districtIdText(), "98722");
    status = query("SELECT * FROM LEA_FORMS_STATUS WHERE " + statusWhere());
    EXPECT_EQ(vb::CLng(status->Value("NUM_RECORD")), 1);

    // Delete of the last row: the status row reset, the notes gone, an empty list.
    execute(
        "INSERT INTO VEMO_FORM_NOTES (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, FORM_NAME, FORM_NOTE) VALUES (2004, 1, 98, " +
        std::to_string(cfg().district) + ", 0, '" + cfg().table + "', 'a note')");
    // Two answers this time: Yes to the delete, then OK to the prompt that an empty list puts up.
    // The delete before left a row and needed only the Yes.
    presenter_.answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    screen.cmdDelete->click();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(counter(), " 0 of 0 ");
    EXPECT_FALSE(regular().isEnabled());
    EXPECT_FALSE(screen.ctlTabCombo1->cboCtl->isEnabled());
    EXPECT_EQ(presenter_.messages().back(), "Click Add New to add a new record");
    status = query("SELECT * FROM LEA_FORMS_STATUS WHERE " + statusWhere());
    EXPECT_TRUE(status->Value("LAST_MODIFIED_DATE").isNull());
    EXPECT_EQ(count("VEMO_FORM_NOTES", "FORM_NAME = '" + std::string(cfg().table) + "'"), 0);
}

// The rows go in with 98733 first, so finding 98722 on view shows that the list is ordered by key
// and not by insertion. The kindergarten figures 4 and 3 tell the two rows apart.
TEST_P(ResidenceScreen, StoredRowsOpenInKeyOrderWithTheirSpan) {
    addStoredRow(98733, 4);
    addStoredRow(98722, 3);
    app::ResidenceAttendanceScreen& screen = open();
    EXPECT_TRUE(presenter_.messages().empty());
    EXPECT_EQ(counter(), "1 of 2");
    EXPECT_EQ(regular().header()->districtIdText(), "98722");
    // The name comes from the stored row; the directory would give North Larchmere's own name.
    EXPECT_EQ(screen.GParam().ResDistName, "Stored");
    const bool unified = std::string(cfg().districtType) == "UNIFIED";
    EXPECT_EQ(open(regular(), "HIGH_REGSCHL_OPP"), unified);
    // A stored figure in a closed box shows all the same.
    EXPECT_DOUBLE_EQ(regular().ColumnValue("ELEM_REGSCHL_KINDER"), 3);
    EXPECT_FALSE(screen.Changed());
    EXPECT_TRUE(screen.navigator().cmdMoveNext->isEnabled());
    EXPECT_FALSE(screen.navigator().cmdMovePrevious->isEnabled());

    // Add New with the second page in front brings the first forward.
    screen.ctlTabCombo1->NextControl();
    EXPECT_TRUE(regular().isHidden());
    choices_ = {98711};
    screen.navigator().cmdAddNew->click();
    EXPECT_EQ(counter(), "3 of 3");
    EXPECT_FALSE(regular().isHidden());
    // An added row counts as a change before anything is typed into it.
    EXPECT_TRUE(screen.Changed());
}

TEST_P(ResidenceScreen, PrintGates) {
    addStoredRow(98722, 3);
    app::ResidenceAttendanceScreen& screen = open();
    // One row is on view, but it was inserted by SQL and not saved through the screen, and
    // printing is still refused for want of records.
    presenter_.answerMsgBox(forms::vbOK);
    screen.mnuFile_Print_Click();
    EXPECT_EQ(presenter_.messages().back(), "No records to print");
    // Residence 98722 opens the high school box for the unified reporter and the elementary one
    // for the other. The test takes whichever is enabled, as a closed box would take no keys.
    forms::NumBox* box = regular().Box(
        regular().Box("HIGH_REGSCHL_OPP")->isEnabled() ? "HIGH_REGSCHL_OPP" : "ELEM_REGSCHL_OPP");
    box->SetFocus();
    QTest::keyClicks(box, "5");
    presenter_.answerMsgBox(forms::vbOK);
    // Nothing was saved in between, so the reason for the first refusal still stands. The new
    // message shows that the test for unsaved edits comes first.
    screen.mnuFile_Print_Click();
    EXPECT_EQ(presenter_.messages().back(), "Current record not saved and cannot be printed");
}

TEST_P(ResidenceScreen, RegisteredWithItsMenus) {
    // The table name doubles as the name under which the window is registered, and as the screen's
    // own name below.
    EXPECT_NE(app::findScreenWindow(cfg().table), nullptr);
    presenter_.answerMsgBox(forms::vbOK);
    app::ResidenceAttendanceScreen& screen = open();
    // The basic aid choice screen keeps two hidden ASCII entries; the supplemental screen has none.
    const bool bs = std::string(cfg().table) == "ATT_SD_BS";
    EXPECT_EQ(screen.Menu("mnuFile_ImportAscii") != nullptr, bs);
    EXPECT_EQ(screen.Name().toStdString(), cfg().table);
}

// The table name becomes the suffix of each test name, as in
// Configurations/ResidenceScreen.PrintGates/ATT_SD_BS. GoogleTest accepts only unique suffixes of
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Configurations, ResidenceScreen, ::testing::Values(kBs, kSupp),
                         [](const auto& info) { return std::string(info.param.table); });

}  // namespace

// The macro above covers this test too, though it is defined later, because GoogleTest expands the
// parameters when it registers the tests and not where the macro stands.
TEST_P(ResidenceScreen, AfterAddRecordTheFocusIsInTheNewRowsFirstOpenBoxAtTheTopOfItsPage) {
    addStoredRow(98722, 1);
    app::ResidenceAttendanceScreen& reopened = open();
    // The last walk left the page scrolled down.
    forms::VScrollBar* bar = regular().picParent()->VScroll1();
    bar->setValue(bar->maximum());
    // If the page did not scroll, the check for 0 at the end would prove nothing.
    ASSERT_GT(bar->value(), 0);
    // Add New is pressed from the keyboard, so the focus starts on the button and has to be moved
    // to the box by the screen.
    reopened.navigator().cmdAddNew->SetFocus();
    // The dialog takes the activation; the screen gets it back after the dialog has closed.
    forms::Form dialog;
    reopened.addRecordDialog = [&](const app::NewRecordRequest&) {
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.hide();
        app::NewRecordResult r;
        r.Added = true;
        r.ResCountyId = 98;
        r.ResDistrictId = 98733;
        return r;
    };
    QTest::keyClick(reopened.navigator().cmdAddNew, Qt::Key_Space);
    reopened.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&reopened));
    QApplication::processEvents();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName().toStdString(), "txtELEM_REGSCHL_KINDER");
    EXPECT_EQ(bar->value(), 0);
    // The keys go to whatever widget has the focus, so the 3 arriving in the column shows that a
    // user could type at once.
    QTest::keyClicks(focused, "3");
    EXPECT_EQ(regular().ColumnValue("ELEM_REGSCHL_KINDER"), 3);
}

TEST_P(ResidenceScreen, EveryButtonOfTheBottomRowHasAKey) {
    addStoredRow(98722, 1);
    addStoredRow(98733, 2);
    app::ResidenceAttendanceScreen& screen = open();
    QWidget* box = QApplication::focusWidget();
    ASSERT_NE(box, nullptr);
    // Looks up the focused widget anew for every key, since a move to another record may shift the
    // focus.
    auto press = [&](Qt::Key k, Qt::KeyboardModifiers mods) {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
        QApplication::processEvents();
    };
    struct Move {
        const char* name;
        Qt::Key key;
        const char* counter;
    };
    // Starting from "1 of 2", each key must change the counter, so a key that does nothing fails
    // at its own step.
    const Move moves[] = {{"last", Qt::Key_End, "2 of 2"},
                          {"previous", Qt::Key_PageUp, "1 of 2"},
                          {"next", Qt::Key_PageDown, "2 of 2"},
                          {"first", Qt::Key_Home, "1 of 2"}};
    for (const Move& m : moves) {
        press(m.key, Qt::AltModifier);
        EXPECT_EQ(counter(), m.counter) << m.name;
    }
    // The moves' keys are shown in the File menu and in the buttons' tool tips.
    EXPECT_EQ(screen.Menu("mnuRecord_First")->action()->shortcut(), QKeySequence("Alt+Home"));
    EXPECT_TRUE(screen.navigator().cmdMoveLast->ToolTipText().contains("Alt+End"));

    // Delete and Add New by their access keys.
    presenter_.answerMsgBox(forms::vbNo);
    press(Qt::Key_D, Qt::AltModifier);
    // The button need not have acted by the time press() returns, so the test waits until the
    // queued No has been used. The row count after it then shows a refused delete.
    EXPECT_TRUE(QTest::qWaitFor([&] { return presenter_.pending() == 0; }));
    EXPECT_EQ(rows(), 2);
    choices_ = {98765};
    press(Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter() == "3 of 3"; }));
}
