/*
 * Builds the single main window, loads it for each logon, keeps its caption and status bar in step
 * with the working mode, and decides what closing it means. The constructor makes the controls,
 * menus and connections once; Form_Load then fills them from the program-wide parameter record
 * each time the window is loaded. RefreshTitle turns that record and the menu check marks into
 * visible text, so both must be set before it runs. Form_Unload clears selection marks, unloads
 * the other windows and then reads gstrLogOut in the shared AppState: "LogOut" leads back to a
 * logon window, anything else ends the process.
 */
#include "app/shell/frmMain.h"

#include <QApplication>
#include <QDate>
#include <QHideEvent>
#include <QPointer>
#include <QTimer>

#include "ado/Connection.h"
#include "app/certify/CertificationCommands.h"
#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/data/WinHelp.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/data/frmWait.h"
#include "app/exchange/AsciiCommands.h"
#include "app/export/ExportCommands.h"
#include "app/import/frmImport.h"
#include "app/print/PrintCommands.h"
#include "app/shell/Main.h"
#include "app/shell/MainMenus.h"
#include "app/shell/Settings.h"
#include "app/shell/Utilities.h"
#include "app/shell/frmAbout.h"
#include "app/shell/frmLogon.h"
#include "app/status/FormOpenClose.h"
#include "app/status/MainWindowLink.h"
#include "forms/Buttons.h"
#include "forms/Captions.h"
#include "forms/DataGrid.h"
#include "forms/Label.h"
#include "forms/Menu.h"
#include "forms/Notice.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "forms/StatusBar.h"
#include "vb/Conversion.h"
#include "vb/Err.h"
#include "vb/Procedure.h"
#include "win/Help.h"
#include "win/Process.h"

namespace app {

namespace {

constexpr const char* kModule = "frmMain";

// A weak pointer, so it turns null by itself when the window is deleted by whatever route;
// Instance then makes a new window and Existing returns nullptr instead of a dangling address.
QPointer<frmMain>& instanceSlot() {
    static QPointer<frmMain> slot;
    return slot;
}

std::function<void(int)>& endOwnProcessSlot() {
    static std::function<void(int)> slot;
    return slot;
}

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// Serves both as the first caption and as the hint for a closed list, so closing a list that is
// already closed compares equal and changes nothing.
constexpr const char* kSelectAnLea = "You must select an LEA to activate the Entry Screens";

// Runs `onChange` whenever the watched control is enabled or disabled.
class EnabledWatch : public QObject {
  public:
    // The watched widget becomes the parent and deletes this object with itself; nobody has to
    // keep the pointer that new returns.
    EnabledWatch(QWidget* watched, std::function<void()> onChange)
        : QObject(watched), onChange_(std::move(onChange)) {
        watched->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt sends this event after the enabled state has changed, so the callback can query the
        // widget and see the new state. The event is then passed on and not swallowed.
        if (event->type() == QEvent::EnabledChange) onChange_();
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> onChange_;
};

// The name the LEA grid's current row shows for its LEA: the school's for a school, else the
// district's (or the SELPA's).
QString currentLeaName(const forms::DataGrid& grid) {
    // A column missing from the grid's present layout raises vb::Err; it is read as empty text,
    // which lets the choice below fall through to the next name.
    auto text = [&](const char* column) {
        try {
            return grid.Columns(QString::fromLatin1(column))->Text().trimmed();
        } catch (const vb::Err&) {
            return QString();
        }
    };
    const QString school = text("SCHOOL_ID");
    // A school needs both a nonzero numeric id and a name. An id of "0000000" converts to 0 and so
    // gives the district's name, and an id that is not a number also converts to 0.
    if (!school.isEmpty() && school.toLongLong() != 0 && !text("SCHOOL_NAME").isEmpty())
        return text("SCHOOL_NAME");
    return !text("DISTRICT_NAME").isEmpty() ? text("DISTRICT_NAME") : text("SELPA_NAME");
}

// Twips of the design.
constexpr int kGridLeft = 120;
// The vertical positions depend on each other: the LEA grid ends at 840 + 3000 = 3840, its
// neighbour label starts at 3960, the lower buttons span 4140 to 4470, and the entry-screen grid
// starts at 4560. Changing one height means moving what lies below it.
constexpr int kLeaGridTop = 840;
constexpr int kLeaGridHeight = 3000;
constexpr int kFormsGridTop = 4560;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 330;

}  // namespace

void EndOwnProcess(int exitCode) {
    // An empty slot means the real ending. With a replacement installed this function returns, so
    // callers must stay correct when execution continues after it.
    if (endOwnProcessSlot()) {
        endOwnProcessSlot()(exitCode);
        return;
    }
    win::EndProcess(exitCode);
}

// Hands back the earlier function so that a test can restore it afterwards; passing an empty
// function brings the real process ending back.
std::function<void(int)> setEndOwnProcess(std::function<void(int)> replacement) {
    std::function<void(int)> previous = std::move(endOwnProcessSlot());
    endOwnProcessSlot() = std::move(replacement);
    return previous;
}

frmMain& frmMain::Instance() {
    QPointer<frmMain>& slot = instanceSlot();
    // The slot is filled only after the constructor has returned. Code run by the constructor must
    // therefore not call Instance(), which would still see null and start a second window.
    if (!slot) slot = new frmMain;
    return *slot;
}

frmMain* frmMain::Existing() {
    return instanceSlot().data();
}

void frmMain::DestroyInstance() {
    delete instanceSlot().data();
    instanceSlot() = nullptr;
}

frmMain::frmMain() {
    // An ordinary window of the desktop (its task bar lists it), not a dialog of the program.
    setWindowFlags(Qt::Window);
    setName("frmMain");
    setCaption(qs(kAppTitle));
    // Has to precede connectMenus, which finds the items by name and gets error 730 for one that
    // does not exist.
    buildMainMenus(*this);
    QWidget* area = client();
    // The selection buttons of a list of one row are hidden: no copies a reader finds.
    forms::readShownChildrenOnly(area);

    auto label = [&](const char* name, const char* caption, int left, int top, int width) {
        auto* l = new forms::Label(area);
        l->setName(name);
        l->setCaption(caption);
        l->Move(left, top, width, 255);
        return l;
    };
    lblLeaList = label("lblLeaList", "LEA List", kGridLeft, 120, 6000);
    lblTopCaption =
        label("lblTopCaption", "Click on the first column of any row to toggle the SELECTION",
              kGridLeft, 480, 6000);
    lblEntryScreens = label("lblEntryScreens", "Entry Screens", kGridLeft, 3960, 3000);
    lblEntryScreens->setToolTipText(
        "Double click on the Screens names listed below to make changes");
    lblBottomCaption = label("lblBottomCaption", kSelectAnLea, kGridLeft, 4260, 6000);
    forms::markAsNotice(lblBottomCaption);

    static const char* const kSelectionCaptions[] = {"Select All", "Deselect All", "Select All",
                                                     "Deselect All"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new forms::CommandButton(area);
        b->setName("cmdSelection");
        b->setIndex(i);
        b->setCaption(kSelectionCaptions[i]);
        // 2 and 3 above the LEA grid, 0 and 1 above the entry-screen grid.
        const int top = i >= 2 ? 420 : 4140;
        // The parity of the index picks the column and its half picks the row: index 2 lands at
        // left 7200, top 420, and index 3 at left 7200 + 1335 = 8535 on the same row. Even indexes
        // select and odd ones deselect.
        b->Move(7200 + (i % 2) * (kButtonWidth + 120), top, kButtonWidth, kButtonHeight);
        cmdSelection[i] = b;
    }

    dgLEA = new forms::DataGrid(area);
    dgLEA->setName("dgLEA");
    dgLEA->Move(kGridLeft, kLeaGridTop, 11500, kLeaGridHeight);
    dgForms = new forms::DataGrid(area);
    dgForms->setName("dgForms");
    dgForms->Move(kGridLeft, kFormsGridTop, 11500, 3000);
    dgLEA->setAccessibleName(QStringLiteral("LEA List"));
    dgForms->setAccessibleName(QStringLiteral("Entry Screens"));
    lblLeaList->setLabelFor(dgLEA);
    lblEntryScreens->setLabelFor(dgForms);
    // The hint between the grids says what is true of the entry-screen list: while the list waits
    // for an LEA it asks for one; once an LEA is made current (the list opened for it) it names
    // that LEA, said to a screen reader once the command is over.
    new EnabledWatch(dgForms, [this] {
        // Asks for the state relative to this window, so disabling the whole window during long
        // work does not count as closing the list and leaves the hint alone.
        const bool open = dgForms->isEnabledTo(this);
        const QString hint = open ? QStringLiteral("Entry Screens of ") + currentLeaName(*dgLEA)
                                  : QString::fromLatin1(kSelectAnLea);
        // Stops a repeated enable for the same LEA from rewriting the caption and announcing it
        // again.
        if (hint == lblBottomCaption->Caption()) return;
        lblBottomCaption->setCaption(hint);
        if (open) {
            // Not for a list opened only for a moment (a category command's first row).
            QTimer::singleShot(0, lblBottomCaption, [this] {
                // Checked again because the list may have been closed, or the window hidden,
                // between the enabling and this deferred call. The label is the timer's context,
                // so nothing runs once the label is deleted.
                if (lblBottomCaption->isVisible() && dgForms->isEnabledTo(this))
                    forms::announceNotice(lblBottomCaption);
            });
        }
    });

    StBarMain = new forms::StatusBar(area);
    StBarMain->setName("StBarMain");
    // setPanelText counts these from 1: program and version, contact name, fiscal year and period,
    // working mode, and date.
    StBarMain->AddPanel({}, 3600);
    StBarMain->AddPanel({}, 2600);
    StBarMain->AddPanel({}, 2600);
    StBarMain->AddPanel({}, 2400);
    StBarMain->AddPanel({}, 0);

    connectMenus();
    connectNavigation();
    resize(900, 640);
}

frmMain::~frmMain() {
    // A token of 0 means no handler was registered. Removing it here keeps a later move of the
    // recordset from calling into a deleted window.
    if (rsDist && moveToken_) rsDist->removeHandler(moveToken_);
    // The link is cleared only if it is still this window's own, so that a link installed by
    // someone else stays in place.
    if (mainWindowLink() == link_.get()) setMainWindowLink(nullptr);
}

forms::MenuItem& frmMain::mnu(const char* name) const {
    return menuItem(*this, name);
}

void frmMain::connectMenuCommands(std::initializer_list<MenuCommand> commands) {
    for (const MenuCommand& c : commands) {
        // Copied out because c refers to an element of the initializer list, which no longer
        // exists when the menu item is clicked.
        auto handler = c.handler;
        QObject::connect(&mnu(c.item), &forms::MenuItem::Click, this,
                         [this, handler] { (this->*handler)(); });
    }
}

void frmMain::connectMenus() {
    ConnectCertificationCommands(*this);
    exporting::ConnectExportCommands(*this);
    ConnectAsciiCommands(*this);
    ConnectImportCommands(*this);
    ConnectPrintCommands(*this);
    connectMenuCommands({
        {"mnuNew_PrinterSetup", &frmMain::mnuNew_PrinterSetup_Click},
        {"mnuNew_Logout", &frmMain::mnuNew_Logout_Click},
        {"mnuNew_Exit", &frmMain::mnuNew_Exit_Click},
        {"mnuPeriod_P1", &frmMain::mnuPeriod_P1_Click},
        {"mnuPeriod_P2", &frmMain::mnuPeriod_P2_Click},
        {"mnuPeriod_Annual", &frmMain::mnuPeriod_Annual_Click},
        {"mnu_PY_P2", &frmMain::mnu_PY_P2_Click},
        {"mnu_PY_Annual", &frmMain::mnu_PY_Annual_Click},
        {"mnuTools_UserInfo", &frmMain::mnuTools_UserInfo_Click},
        {"mnuTools_ContactInfo", &frmMain::mnuTools_ContactInfo_Click},
        {"AB602", &frmMain::AB602_Click},
        {"mnuHelp_Help", &frmMain::mnuHelp_Help_Click},
        {"mnuHelp_About", &frmMain::mnuHelp_About_Click},
    });
    static const char* const kYears[] = {"mnuFY0", "mnuFY1", "mnuFY2", "mnuFY3"};
    for (int16_t year = 0; year < 4; ++year) {
        QObject::connect(&mnu(kYears[year]), &forms::MenuItem::Click, this, [this, year] {
            // The year is stored first because the switching function reads it from this member.
            // While no such function is installed, a click only stores the year.
            mintForecastFY = year;
            ToggleForecastingMode(false);
        });
    }
}

std::function<void(frmMain&, bool)>& frmMain::forecastingSwitch() {
    static std::function<void(frmMain&, bool)> slot;
    return slot;
}

void frmMain::ToggleForecastingMode(bool force) {
    if (forecastingSwitch()) forecastingSwitch()(*this, force);
}

// ---- Loading -------------------------------------------------------------------------------

void frmMain::Form_Load() {
    vb::Procedure proc(kModule, "Form_Load");
    AppState& st = appState();
    proc.step([&] {
        // Each loading starts from the design of the window.
        applyMainMenuDesign(*this);
        // The window is reused after a logout, and an earlier loading may have hidden or disabled
        // these buttons.
        for (forms::CommandButton* b : cmdSelection) {
            b->setVisible(true);
            b->setEnabled(true);
        }
        lblLeaList->setCaption("LEA List");
        StBarMain->setPanelText(5, QDate::currentDate().toString("M/d/yyyy"));
    });
    proc.step([&] {
        StBarMain->setPanelText(1, qs(std::string(kAppTitle) + "  -  Version  " + st.gstrVersion));
    });
    proc.step([&] { applyLoadTimeMenuRules(); });
    proc.step([&] { mblnLEABathMode = false; });
    proc.step([&] {
        // Reset first, then copied, so the record starts fresh for each logon. Form_Unload relies
        // on this copy for the logon's group and keys, even if the program-wide record has changed
        // meanwhile.
        GParam = clsGlobalParam();
        globalParam().CopyTo(GParam);
    });
    proc.step([&] { st.CurrentFormCaption = "frmMain"; });
    // Reads the window's status values and arranges the main window through its link: the COE
    // and revenue items and the LEA selection buttons go, the entry-screen grid waits for an LEA.
    proc.step([&] { OnFormOpen(GParam); });
    proc.step([&] {
        // Writes PeriodText to the program-wide record, after GParam was copied; this step does
        // not update the copy. It must run before RefreshTitle, which needs the text and the check
        // mark. With ReportPeriod 2 and gstrPeriod "PY_P2", mnu_PY_P2 is checked, the text becomes
        // "P-2", and the title ends in "P-2 Correction".
        clsGlobalParam& g = globalParam();
        if (g.ReportPeriod == 1) {
            mnu("mnuPeriod_P1").setChecked(true);
            g.PeriodText = "P-1";
        } else if (g.ReportPeriod == 2) {
            mnu(st.gstrPeriod == "PY_P2" ? "mnu_PY_P2" : "mnuPeriod_P2").setChecked(true);
            g.PeriodText = "P-2";
        } else {
            mnu(st.gstrPeriod == "PY_ANNUAL" ? "mnu_PY_Annual" : "mnuPeriod_Annual")
                .setChecked(true);
            g.PeriodText = "Annual";
        }
    });
    proc.step([&] { RefreshLEAs(); });
    proc.step([&] { RefreshTitle(); });
    proc.step([&] { ToggleMenu(); });
}

void frmMain::setVisible(bool visible) {
    // Acts only on the change from hidden to shown, so a call on a visible window does not move
    // it. Before the first hiding hiddenAt_ is empty and the default placement applies; the
    // present size is kept either way.
    if (visible && !isVisible() && hiddenAt_) setGeometry(QRect(*hiddenAt_, size()));
    QDialog::setVisible(visible);
}

void frmMain::hideEvent(QHideEvent* event) {
    // Minimised by the user, the window keeps its place of its own.
    if (!event->spontaneous()) hiddenAt_ = geometry().topLeft();
    Form::hideEvent(event);
}

void frmMain::Form_Resize() {
    // A statement that fails (a window smaller than the grids' margins) is passed over.
    if (!StBarMain) return;
    const int barHeight = StBarMain->Height();
    // The top is held at 0 or more, so a client area lower than the bar still gets it at a valid
    // place.
    StBarMain->Move(0, std::max(0, ScaleHeight() - barHeight), ScaleWidth(), barHeight);
    // The left margin is repeated on the right: a width of 12000 with a left of 120 gives 11760. A
    // negative result is skipped and the grid keeps its last width.
    const int leaWidth = Width() - 2 * dgLEA->Left();
    if (leaWidth >= 0) dgLEA->setWidth(leaWidth);
    const int formsWidth = Width() - 2 * dgForms->Left();
    if (formsWidth >= 0) dgForms->setWidth(formsWidth);
    // Only the entry-screen grid grows with the window's height. With 9600 of client height and a
    // bar of 300 it gets 9600 - 4560 - 300 - 20 = 4720.
    const int formsHeight = ScaleHeight() - dgForms->Top() - barHeight - 20;
    if (formsHeight >= 0) dgForms->setHeight(formsHeight);
    // The grids are for display and choice only: they let the user size no rows.
    update();
}

// ---- Caption and status bar ----------------------------------------------------------------

void frmMain::RefreshTitle() {
    vb::Procedure proc(kModule, "RefreshTitle");
    AppState& st = appState();
    proc.step([&] {
        const clsGlobalParam& g = globalParam();
        std::string caption =
            std::string(kAppTitle) + " MAIN MENU \\ " + g.FiscalYearText + " \\ " + g.PeriodText;
        if (priorYearCorrection()) caption += " Correction";
        setCaption(qs(caption));
    });
    proc.step([&] {
        const clsGlobalParam& g = globalParam();
        // Forecasting is tested first, so it wins if both mode flags are set.
        if (g.ForecastingMode) {
            static const char* const kYears[] = {"mnuFY0", "mnuFY1", "mnuFY2", "mnuFY3"};
            // A value of -1 leaves the panel and the year check marks untouched and also protects
            // the array index. A value of 2 shows "Forecasting 2006-2007" and checks mnuFY2.
            if (mintForecastFY >= 0 && mintForecastFY <= 3) {
                StBarMain->setPanelText(4, QStringLiteral("Forecasting %1-%2")
                                               .arg(2004 + mintForecastFY)
                                               .arg(2005 + mintForecastFY));
                mnu(kYears[mintForecastFY]).setChecked(true);
            }
        } else if (g.ReconciliationMode) {
            StBarMain->setPanelText(4, "Reconciliation");
            mnu("mnuTools_Forecasting").setEnabled(false);
        } else {
            StBarMain->setPanelText(4, "Certification");
            st.gstrModeCaption.clear();
            // Leaves only this step's lambda, not RefreshTitle: the menu changes below are
            // skipped, while the steps for panels 3 and 2 still follow. Nothing is enabled again
            // on this path; Form_Load does that by applying the menu design.
            return;
        }
        for (const char* item :
             {"mnuNew_Import", "mnuNew_Export", "mnuUploadCertifiedData", "mnuNew_Certification",
              "mnuPrintCertException", "mnuStatus", "mnuNew_BlankReports", "mnunew_BlankCert",
              "mnu_Coe_Certification"}) {
            mnu(item).setEnabled(false);
        }
        if (g.ForecastingMode) {
            mnu("mnuTools_Forecasting_Param").setEnabled(true);
            // The two tests overlap on purpose of the group numbers: group 4 loses only
            // mnuSelpaParams, group 5 only mnuPreload, and group 7 both.
            if (g.LogonUserGroup == 4 || g.LogonUserGroup == 7) {
                mnu("mnuSelpaParams").setEnabled(false);
            }
            if (g.LogonUserGroup == 5 || g.LogonUserGroup == 7) {
                mnu("mnuPreload").setEnabled(false);
            }
            mnu("mnuReconciliation").setEnabled(false);
        } else {
            mnu("mnuReconciliation").setChecked(true);
        }
    });
    proc.step([&] {
        const clsGlobalParam& g = globalParam();
        std::string text = g.FiscalYearText + "  " + g.PeriodText;
        if (priorYearCorrection()) text += " Correction";
        StBarMain->setPanelText(3, qs(text));
    });
    proc.step([&] { StBarMain->setPanelText(2, qs(globalParam().Username)); });
}

// ---- File and Help commands ----------------------------------------------------------------

void frmMain::mnuNew_Exit_Click() {
    // gstrLogOut is left as it is, so unless a logout was requested Form_Unload takes the path
    // that ends the program.
    Unload();
}

void frmMain::mnuNew_Logout_Click() {
    vb::Procedure proc(kModule, "mnuNew_Logout_Click");
    proc.step([&] { ShowWaitMsg("Logging Out..."); });
    proc.step([&] { Time_Process(); });
    proc.step([&] { ShowWaitMsg(""); });
    // Must be set before Unload, because Form_Unload reads it at its very start to choose between
    // a new logon and the end of the program.
    proc.step([&] { appState().gstrLogOut = "LogOut"; });
    proc.step([&] { Unload(); });
}

void frmMain::mnuNew_PrinterSetup_Click() {
    vb::Procedure proc(kModule, "mnuNew_PrinterSetup_Click");
    proc.step([&] { ShowPrinterSetup(); });
    proc.step([&] { SetFocus(); });
}

void frmMain::mnuHelp_About_Click() {
    vb::Procedure proc(kModule, "mnuHelp_About_Click");
    proc.step([&] {
        // A local object is enough, since the modal Show returns only when the window has been
        // closed.
        frmAbout about;
        about.Show(forms::vbModal);
    });
}

void frmMain::mnuHelp_Help_Click() {
    vb::Procedure proc(kModule, "mnuHelp_Help_Click");
    proc.step([&] { ShowHelpKeyword(1, win::kMainHelpKeyword); });
}

// ---- Closing -------------------------------------------------------------------------------

void UnloadOtherWindows(const forms::Form* except) {
    // Unloading one window may delete others (its popups, windows it owns): hold them weakly.
    QList<QPointer<forms::Form>> windows;
    // The windows are collected before the first is unloaded, because unloading changes the set of
    // top-level widgets. Widgets that are not forms are left out.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* form = dynamic_cast<forms::Form*>(w);
        if (form && form != except) windows << form;
    }
    for (const QPointer<forms::Form>& form : windows) {
        // Skips windows deleted by an earlier unload as well as those made but not loaded. Each
        // window is asked once, and one that stays loaded does not hold up the rest.
        if (!form || !form->Loaded()) continue;
        form->Unload();
        forms::DoEvents();
    }
}

void frmMain::closeOtherWindows() {
    UnloadOtherWindows(this);
}

void frmMain::Form_Unload(int& Cancel) {
    (void)Cancel;
    vb::Procedure proc(kModule, "Form_Unload");
    AppState& st = appState();
    // Without a logout the program ends here, from the first step on.
    const ProgramEnding end(st.gstrLogOut != "LogOut");
    proc.step([&] {
        // The logon's own LEAs: its district, its school or its county.
        unsigned scope = 0;
        // Uses the group from the copy taken at load. Group 3 clears the marks of its district's
        // LEAs, group 4 those of its school and group 2 those of its county; for other groups the
        // scope stays 0 and no LEA mark is changed.
        switch (GParam.LogonUserGroup) {
            case 3:
                scope = key::District;
                break;
            case 4:
                scope = key::School;
                break;
            case 2:
                scope = key::County;
                break;
            default:
                break;
        }
        if (scope) {
            paramquery::execute(
                RecordKey::of(GParam, scope).where("update QVN_LEAS set SELECTED='No'"));
        }
    });
    proc.step([&] { forms::DoEvents(); });
    proc.step([&] {
        // Has no condition, so the marks of all entry screens in the table are cleared, whatever
        // the group.
        adoUtils().Conn()->Execute("update OSB_VEMO_FORMS set SELECTED='No'", nullptr,
                                   ado::adExecuteNoRecords);
    });
    proc.step([&] { forms::DoEvents(); });
    // Comes before the new logon window is made, which would otherwise be unloaded as well, and
    // before the connection is closed, so that the windows' own unload code still runs with it
    // open.
    proc.step([&] { closeOtherWindows(); });

    if (st.gstrLogOut == "LogOut") {
        // Cleared at once: if the text stayed, the next Exit would be taken for a logout and open
        // another logon window.
        proc.step([&] { st.gstrLogOut.clear(); });
        proc.step([&] {
            // Shown without the modal argument, so this handler can finish unloading while the
            // logon window waits for the user. The return below keeps the shared database
            // connection open for it.
            auto* logon = new frmLogon;
            logon->Show();
        });
        return;
    }
    proc.step([&] { forms::DoEvents(); });
    proc.step([&] { EndApp(); });
    proc.step([&] { forms::DoEvents(); });
    proc.step([&] {
        // The grids let go of their recordsets before the connection underneath is closed.
        dgLEA->setDataSource(nullptr);
        dgForms->setDataSource(nullptr);
    });
    proc.step([&] {
        // Closed explicitly before the shared object is released; the test covers an ending in
        // which it was never made.
        if (st.gAdoUtils) st.gAdoUtils->CloseConn();
        st.gAdoUtils.reset();
    });
    // Ending the process is the last thing; its own failure is of no interest.
    try {
        EndOwnProcess(0);
    } catch (...) {
    }
}

}  // namespace app
