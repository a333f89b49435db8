/*
 * Builds the main window's menus from one design table, narrows them by the logon user's group,
 * and handles three commands of the Tools menu. buildMainMenus adds the items and ends in
 * applyMainMenuDesign, which puts visibility, enabling and marks back to the table's values. The
 * group rules of frmMain then change those properties in place, so an item's state is the sum of
 * the calls made since the last reset, and the later call wins. Items are reached by name through
 * menuItem, which throws for a name the form lacks. The Tools commands share countyCheck, and two
 * of them open frmNewUser modally.
 */
#include "app/shell/MainMenus.h"

#include <QKeySequence>

#include "app/data/AppState.h"
#include "app/data/RecordKey.h"
#include "app/data/clsDataAccess.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/shell/Main.h"
#include "app/shell/frmMain.h"
#include "app/shell/frmNewUser.h"
#include "forms/DataGrid.h"
#include "forms/Form.h"
#include "forms/Menu.h"
#include "forms/Presenter.h"
#include "forms/StatusBar.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {

constexpr const char* kModule = "frmMain";
constexpr bool H = true;  // hidden (or disabled) at design

}  // namespace

// A parent's row must stand above its children's rows, because buildMainMenus looks the parent up
// among the items already added. The flags after the parent go by position: hidden, disabled, F1.
// So "false, H" on mnuTools_Forecasting_Param means visible but disabled. The names are also the
// keys of the rules further down, so a name changed here must be changed there too.
const std::vector<MenuDesign>& mainMenuDesign() {
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static const std::vector<MenuDesign> kDesign = {
        {"mnuFile", "&File", nullptr},
        {"mnuNew_Import", "&Import", "mnuFile"},
        {"mnuNew_ImportASCII", "&ASCII File", "mnuNew_Import"},
        {"mnuNew_ImportCertified", "&Certified Data", "mnuNew_Import"},
        {"mnuNew_Export", "&Export", "mnuFile"},
        {"mnuNew_ExportASCII", "&ASCII File", "mnuNew_Export"},
        {"mnuNew_ExportCertified", "&Certified Data", "mnuNew_Export"},
        {"mnuNew_Sep1", "-", "mnuFile", H},
        {"mnuNew_Print", "&Print", "mnuFile"},
        {"mnuNew_Reports", "&Reports", "mnuNew_Print"},
        {"mnuNew_BlankReports", "&Blank Reports", "mnuNew_Print"},
        {"mnuNew_Certification", "&Certification", "mnuNew_Print"},
        {"mnunew_BlankCert", "Blan&k Certification", "mnuNew_Print"},
        {"mnu_Coe_Certification", "COE C&ertification", "mnuNew_Print"},
        {"mnuNew_SummaryPrint", "&Summary", "mnuNew_Print"},
        {"mnuPrintCertException", "Certification E&xception", "mnuNew_Print"},
        {"mnuCertCounty", "&County", "mnuPrintCertException"},
        {"mnuCertDistrict", "&District", "mnuPrintCertException"},
        {"mnuCertCharter", "C&harter", "mnuPrintCertException"},
        {"mnuCertTax", "&Auditor", "mnuPrintCertException"},
        {"mnuCertSELPA", "&SELPA", "mnuPrintCertException"},
        {"mnuNew_Sep1s", "-", "mnuNew_Print", H},
        {"mnu_CtyLimits", "C&ounty Revenue Limits", "mnuNew_Print", H},
        {"mnu_DstLimits", "&District Revenue Limits", "mnuNew_Print", H},
        {"mnu_CharterLmt", "Ch&arter Revenue Limits", "mnuNew_Print", H},
        {"mnu_ROCP", "&ROCP", "mnuNew_Print", H},
        {"mnuSelpaReports", "SEL&PA", "mnuNew_Print"},
        {"mnuAB602Report", "&AB 602 Estimate", "mnuSelpaReports", H},
        {"mnuInfantEntitlementReport", "&Infant Entitlement", "mnuSelpaReports"},
        {"mnuECPrep", "&Extraordinary Cost Pool", "mnuSelpaReports", H},
        {"mnuFilePrintSelpaMental", "&Mental Health Estimate", "mnuSelpaReports", H},
        {"mnuFilePrintSelpaHome", "&Out Of Home Care Estimate", "mnuSelpaReports", H},
        {"mnuSepStatus", "-", "mnuNew_Print", H},
        {"mnuStatus", "&LEA Status  Report", "mnuNew_Print", H},
        {"mnuAttendanceStatus", "&Attendance", "mnuStatus"},
        {"mnuRevenueStatus", "&Revenue", "mnuStatus"},
        {"mnuSelpaStatus", "&SELPA", "mnuStatus"},
        {"mnuNew_PrinterSetup", "Printer Set&up", "mnuFile"},
        {"mnuNew_Sep2", "-", "mnuFile"},
        {"mnuNew_Logout", "&Logout", "mnuFile"},
        {"mnuNew_Exit", "E&xit", "mnuFile"},
        {"mnuPeriod", "&Period", nullptr},
        {"mnuPeriod_P1", "P-&1", "mnuPeriod"},
        {"mnuPeriod_P2", "P-&2", "mnuPeriod"},
        {"mnuPeriod_Annual", "&Annual", "mnuPeriod"},
        {"mnu_PY_sep", "-", "mnuPeriod"},
        {"mnu_PY_Corrected", "&Corrected", "mnuPeriod"},
        {"mnu_PY_P2", "&P-2", "mnu_PY_Corrected"},
        {"mnu_PY_Annual", "&Annual", "mnu_PY_Corrected"},
        {"mnuLEA", "&LEA", nullptr},
        {"mnuLEA_COE", "&COE", "mnuLEA"},
        {"mnuLEA_COE_Attendance", "&Attendance", "mnuLEA_COE"},
        {"mnuLEA_COE_Revenue", "&Revenue Limit", "mnuLEA_COE"},
        {"mnuLEA_SD", "&School District", "mnuLEA"},
        {"mnuLEA_SD_Attendance", "&Attendance", "mnuLEA_SD"},
        {"mnuLEA_SD_Revenue", "&Revenue Limit", "mnuLEA_SD"},
        {"mnuLEA_Charter", "C&harter School", "mnuLEA"},
        {"mnuLEA_Charter_Attendance", "&Attendance", "mnuLEA_Charter"},
        {"mnuLEA_COE_Auditor", "County &Auditor", "mnuLEA"},
        {"mnuTAX_SD", "&Taxes", "mnuLEA_COE_Auditor"},
        {"mnuSELPA", "SEL&PA", "mnuLEA"},
        {"mnuTool", "&Tools", nullptr},
        {"mnuTools_Sep1", "-", "mnuTool", H},
        {"mnuTools_UserInfo", "&User Information", "mnuTool"},
        {"mnuTools_ContactInfo", "Contact &Information", "mnuTool"},
        {"mnuTools_Sep2", "-", "mnuTool", H},
        {"mnuSchoolFundingModel", "Small School Funding &Model", "mnuTool"},
        {"mnuCountyNSS", "&Necessary Small School Certification Selection", "mnuTool", H},
        {"mnuBatchProcess", "&Calculate Revenue Limit", "mnuTool", H},
        {"mnuSELPACalc", "Calculate &SELPA", "mnuTool"},
        {"AB602", "&AB 602 Estimate", "mnuSELPACalc", H},
        {"mnu_InfantEntitlement", "&Infant Entitlement", "mnuSELPACalc"},
        {"mnuECPCalc", "&Extraordinary Cost Pool", "mnuSELPACalc", H},
        {"mnuToolsSelpaMental", "&Mental Health Estimate", "mnuSELPACalc", H},
        {"mnuToolsSelpaHome", "&Out of Home Care Estimate", "mnuSELPACalc", H},
        {"mnusepRecon", "-", "mnuTool"},
        {"mnuReconciliation", "&Reconciliation", "mnuTool"},
        {"mnusepForeca", "-", "mnuTool"},
        {"mnuTools_Forecasting", "&Forecasting", "mnuTool"},
        {"mnuFY0", "FY 2004-0&5", "mnuTools_Forecasting"},
        {"mnuFY1", "FY 2005-0&6", "mnuTools_Forecasting"},
        {"mnuFY2", "FY 2006-0&7", "mnuTools_Forecasting"},
        {"mnuFY3", "FY 2007-0&8", "mnuTools_Forecasting"},
        {"mnuTools_Forecasting_Param", "Forecasting &Parameters", "mnuTool", false, H},
        {"mnuParam", "&State Parameters", "mnuTools_Forecasting_Param"},
        {"mnuPreload", "&Preload data", "mnuTools_Forecasting_Param"},
        {"mnuSelpaParams", "&SELPA Parameters", "mnuTools_Forecasting_Param"},
        {"mnuUploadCertifiedData", "&Upload Certified Data", "mnuTool"},
        {"mnuHelp", "&Help", nullptr},
        {"mnuHelp_Help", "&Help", "mnuHelp", false, false, true},
        {"mnuHelp_About", "&About", "mnuHelp"},
    };
    return kDesign;
}

// Works in two passes: first the whole tree is added, then the design state is set, so a fresh
// menu and a reset one go through the same code.
void buildMainMenus(forms::Form& form) {
    forms::MenuBar* bar = form.Menus();
    for (const MenuDesign& d : mainMenuDesign()) {
        // A row with no parent becomes a top-level menu on the bar. Otherwise the item goes under
        // its parent: mnuFile is added to the bar, mnuNew_Import under mnuFile, then
        // mnuNew_ImportASCII under mnuNew_Import.
        forms::MenuItem* item = d.parent ? menuItem(form, d.parent).AddItem(d.name, d.caption)
                                         : bar->AddMenu(d.name, d.caption);
        // The shortcut is set at building only; applyMainMenuDesign leaves it alone, so it
        // outlasts a reset.
        if (d.f1) item->action()->setShortcut(QKeySequence(Qt::Key_F1));
    }
    applyMainMenuDesign(form);
}

// Also undoes what the group rules did, which matters before the rules of another group are
// applied. After group 3, mnuLEA_COE is hidden and disabled; group 2's rule is kEnabled, which
// would enable it but leave it hidden.
void applyMainMenuDesign(forms::Form& form) {
    for (const MenuDesign& d : mainMenuDesign()) {
        forms::MenuItem& item = menuItem(form, d.name);
        item.setVisible(!d.hidden);
        item.setEnabled(!d.disabled);
        // Only items that carry a mark get one taken off: the others stay plain.
        if (item.Checked()) item.setChecked(false);
    }
}

// Returns a reference, so callers need no null check: a name with no item behind it ends in error
// 730 instead.
forms::MenuItem& menuItem(const forms::Form& form, const char* name) {
    forms::MenuItem* item = form.Menu(QString::fromLatin1(name));
    if (!item) {
        throw vb::Err(730, std::string("Control '") + name + "' not found");
    }
    return *item;
}

// ---- Rules by user group -------------------------------------------------------------------

namespace {

// What a rule does to one item: -1 leaves a property as it is.
struct Change {
    // In all three fields 0 turns the property off and 1 turns it on. The defaults make an empty
    // Change alter nothing, which is what kNone is.
    int8_t visible = -1;
    int8_t enabled = -1;
    int8_t mark = -1;
};
constexpr Change kNone{};
constexpr Change kShown{1, -1, -1};
// The item stays enabled here; kDisabledHidden turns off both properties. The values stand in the
// order visible, enabled, mark.
constexpr Change kHidden{0, -1, -1};
constexpr Change kEnabled{-1, 1, -1};
constexpr Change kDisabled{-1, 0, -1};
constexpr Change kDisabledHidden{0, 0, -1};
constexpr Change kDisabledHiddenMarkOff{0, 0, 0};
constexpr Change kHiddenMarkOff{0, -1, 0};
constexpr Change kMarkOn{-1, -1, 1};
constexpr Change kShownMarkOn{1, -1, 1};

// One row of a rule table: the change for the groups 2, 3, 4, 5, 7 and any other group.
struct GroupRule {
    const char* item;
    // The order must match groupColumn. A row with fewer than six entries still compiles, and the
    // groups left out get no change.
    Change byGroup[6];
};

// Groups 2 to 5 take columns 0 to 3 and group 7 takes column 4. Any other number, 6 and 0
// included, shares column 5, so the result is always a valid index into byGroup.
int groupColumn(int32_t group) {
    switch (group) {
        case 2:
            return 0;
        case 3:
            return 1;
        case 4:
            return 2;
        case 5:
            return 3;
        case 7:
            return 4;
        default:
            return 5;
    }
}

void apply(forms::MenuItem& item, const Change& c) {
    if (c.visible >= 0) item.setVisible(c.visible == 1);
    if (c.enabled >= 0) item.setEnabled(c.enabled == 1);
    if (c.mark >= 0) item.setChecked(c.mark == 1);
}

// Each row's item is looked up even where its change is kNone, so a wrong name in a table throws
// for all groups, not just the one it concerns. The rows before it have been applied by then.
void applyTable(const forms::Form& form, const std::vector<GroupRule>& table, int32_t group) {
    const int column = groupColumn(group);
    for (const GroupRule& rule : table) apply(menuItem(form, rule.item), rule.byGroup[column]);
}

// Sets visibility alone; enabling and marks stay as they were.
void showItems(const forms::Form& form, std::initializer_list<const char*> items, bool on) {
    for (const char* item : items) menuItem(form, item).setVisible(on);
}

}  // namespace

// Changes only the items it names and relies on the design state for the rest.
void frmMain::applyLoadTimeMenuRules() {
    const clsGlobalParam& g = globalParam();
    const int32_t group = g.LogonUserGroup;
    if (group != 2) showItems(*this, {"mnu_Coe_Certification"}, false);
    // Group 3 gets the status submenu with two of its three entries hidden, which leaves
    // mnuAttendanceStatus.
    if (group == 3) {
        showItems(*this, {"mnuStatus", "mnuSepStatus"}, true);
        showItems(*this, {"mnuRevenueStatus", "mnuSelpaStatus"}, false);
    }
    // Applies to all groups. mnuSelpaReports and mnuSELPACalc are submenus, so hiding them puts
    // the entries beneath out of reach too, whatever those entries' own visibility.
    showItems(*this, {"mnuSelpaReports", "mnuCertSELPA", "mnuSELPACalc", "mnuBatchProcess"}, false);
    if (group == 2) {
        showItems(*this, {"mnuStatus", "mnuSepStatus"}, true);
        // The comparison is passed as the on value, so this hides as well as shows: ReportPeriod 3
        // makes both items visible, 2 hides both.
        showItems(*this, {"mnuECPrep", "mnuECPCalc"}, g.ReportPeriod == 3);
    }
    if (group == 5) {
        showItems(*this,
                  {"mnuAB602Report", "mnuFilePrintSelpaHome", "mnuFilePrintSelpaMental", "AB602"},
                  true);
        showItems(*this, {"mnu_DstLimits", "mnu_CharterLmt", "mnuNew_Sep1s"}, false);
        showItems(*this, {"mnuToolsSelpaHome", "mnuToolsSelpaMental"}, true);
    }
}

// The order of the steps counts: the first hides a common set for all groups, and the table then
// gives some of it back by group.
void frmMain::ToggleMenu() {
    vb::Procedure proc(kModule, "ToggleMenu");
    const int32_t group = globalParam().LogonUserGroup;
    proc.step([&] {
        // mnuSELPA is hidden here and shown again, with a mark, by the table's group 5 column. Run
        // after the table, this step would take it away from group 5 as well.
        showItems(*this,
                  {"mnuReconciliation", "mnuTools_Forecasting", "mnuTools_Forecasting_Param",
                   "mnusepForeca", "mnuLEA_COE_Revenue", "mnuLEA_SD_Revenue", "mnuSELPA",
                   "mnuSchoolFundingModel"},
                  false);
    });
    proc.step([&] {
        // Columns: the groups 2, 3, 4, 5, 7 and any other group.
        static const std::vector<GroupRule> kByGroup = {
            {"mnuLEA_COE",
             {kEnabled, kDisabledHidden, kDisabledHidden, kDisabledHidden, kHidden, kDisabled}},
            {"mnuLEA_SD",
             {kEnabled, kEnabled, kDisabledHidden, kDisabledHiddenMarkOff, kHidden, kEnabled}},
            {"mnuLEA_Charter", {kEnabled, kEnabled, kEnabled, kHiddenMarkOff, kHidden, kEnabled}},
            {"mnuLEA_COE_Auditor", {kShown, kHidden, kHidden, kHidden, kShown, kNone}},
            {"mnuLEA_SD_Attendance", {kNone, kMarkOn, kNone, kNone, kNone, kMarkOn}},
            {"mnuLEA_Charter_Attendance", {kNone, kNone, kMarkOn, kNone, kNone, kNone}},
            {"mnuSELPA", {kNone, kNone, kNone, kShownMarkOn, kNone, kNone}},
            {"mnu_InfantEntitlement", {kNone, kNone, kNone, kShown, kNone, kNone}},
            {"mnuInfantEntitlementReport", {kNone, kNone, kNone, kShown, kNone, kNone}},
            {"mnuToolsSelpaHome", {kNone, kNone, kNone, kShown, kNone, kNone}},
            {"mnuToolsSelpaMental", {kNone, kNone, kNone, kShown, kNone, kNone}},
            {"mnuTools_Sep1", {kNone, kHidden, kHidden, kNone, kHidden, kNone}},
            {"mnuTools_Sep2", {kNone, kHidden, kHidden, kNone, kNone, kNone}},
            {"mnuUploadCertifiedData", {kNone, kHidden, kHidden, kNone, kHidden, kNone}},
            {"mnusepRecon", {kNone, kHidden, kHidden, kNone, kHidden, kNone}},
            {"mnuTools_ContactInfo", {kNone, kNone, kNone, kNone, kHidden, kNone}},
            // The certification exception items.
            {"mnuCertCharter", {kShown, kShown, kShown, kHidden, kHidden, kNone}},
            {"mnuCertCounty", {kShown, kHidden, kHidden, kHidden, kHidden, kNone}},
            {"mnuCertDistrict", {kShown, kShown, kHidden, kHidden, kHidden, kNone}},
            {"mnuCertTax", {kShown, kHidden, kHidden, kHidden, kShown, kNone}},
        };
        // Group 4, for example, reads column 2: mnuLEA_COE and mnuLEA_SD are disabled and hidden,
        // mnuLEA_Charter is enabled, and mnuLEA_Charter_Attendance gets the mark.
        applyTable(*this, kByGroup, group);
    });
    // The table names none of these four, so they end hidden for all groups even if something had
    // shown them since applyLoadTimeMenuRules.
    proc.step([&] {
        showItems(*this, {"mnuSelpaReports", "mnuCertSELPA", "mnuSELPACalc", "mnuBatchProcess"},
                  false);
    });
}

// Hides without showing anything, and leaves mnuLEA_COE_Auditor, mnuCertCounty and mnuCertTax as
// they stand. A later ToggleMenu would partly undo it: for groups 2 and 3 the table shows
// mnuCertDistrict again.
void frmMain::CountyTaxOnlyMenu() {
    showItems(
        *this,
        {"mnuCertDistrict", "mnuCertCharter", "mnuCertSELPA", "mnuStatus", "mnu_CtyLimits",
         "mnu_DstLimits", "mnu_CharterLmt", "mnu_ROCP", "mnuLEA_COE", "mnuLEA_SD", "mnuLEA_Charter",
         "mnuSELPA", "mnuSELPACalc", "mnuSelpaReports", "mnuNew_Sep1s", "mnuNew_Sep1"},
        false);
}

// ---- Tools commands ------------------------------------------------------------------------

bool frmMain::countyCheck() {
    // On a mismatch the message is shown here, so a caller that gets false can simply return.
    if (globalParam().CountyID == GParam.CountyID) return true;
    forms::MsgBox("Keep your Highlighted County to Logon County and try again.", forms::vbCritical,
                  QString::fromLatin1(kAppTitle));
    return false;
}

void frmMain::mnuTools_UserInfo_Click() {
    vb::Procedure proc(kModule, "mnuTools_UserInfo_Click");
    // Starts as false, so a check that ends before giving its answer counts as refused.
    bool pass = false;
    proc.step([&] { pass = countyCheck(); });
    if (!pass) return;
    // Both commands that open frmNewUser set this mode first: "Edit" here, "ImportContact" for the
    // contact of an LEA.
    proc.step([&] { appState().ContactWindowMode = "Edit"; });
    proc.step([&] {
        frmNewUser& window = frmNewUser::Shared();
        window.Show(forms::vbModal);
        // The window is modal over this one; it has written the new name into the record.
        if (window.Saved()) {
            StBarMain->setPanelText(2, QString::fromStdString(vb::Trim(globalParam().Username)));
        }
        // Runs whether or not the user saved.
        setEnabled(true);
    });
}

void frmMain::mnuTools_ContactInfo_Click() {
    vb::Procedure proc(kModule, "mnuTools_ContactInfo_Click");
    auto data = std::make_unique<clsDataAccess>();
    // With no row highlighted there is no LEA to look up, and the command ends without a message.
    if (dgLEA->Row() < 0) return;
    // This command owns its window, which is destroyed on every way out; mnuTools_UserInfo_Click
    // uses the shared one instead.
    auto window = std::make_unique<frmNewUser>();
    bool pass = false;
    proc.step([&] { pass = countyCheck(); });
    if (!pass) return;
    proc.step([&] { appState().ContactWindowMode = "ImportContact"; });
    ado::RecordsetPtr rs;
    proc.step([&] {
        // The LEA of the highlighted row, in the program's year and period.
        auto id = [&](const char* column) {
            return vb::CLng(dgLEA->Columns(QString::fromLatin1(column))->Value());
        };
        // Year and period come from the program-wide record, the three ids from the grid, so the
        // query finds the contact of that one LEA for the current period.
        const RecordKey lea = RecordKey::of(globalParam(), key::Year | key::Period)
                                  .county(id("county_id"))
                                  .district(id("district_id"))
                                  .school(id("school_id"));
        rs = data->GetRecordset(lea.where("Select * from ImportContactInfo"), adoUtils().Conn());
    });
    // Still null if the step above did not get as far as the assignment.
    if (!rs) return;
    // The return after the message leaves only the lambda, not the handler, so this flag carries
    // the outcome out of the step.
    bool found = false;
    proc.step([&] {
        if (rs->IsEOF() || rs->RecordCount() < 1) {
            forms::MsgBox("Contact Information is not available for the selected LEA.",
                          forms::vbInformation, QString::fromLatin1(kAppTitle));
            return;
        }
        found = true;
    });
    if (!found) return;
    proc.step([&] {
        // The fields are filled before Show, which does not return until the window closes. Most
        // come from the current row of the recordset; the county name is taken from the grid and
        // the user group from the program-wide record.
        window->setContactName(rs->Value("CONTACT"));
        window->setUserGroup(vb::Variant(globalParam().UserGroup));
        window->setCounty(dgLEA->Columns(QStringLiteral("county_name"))->Value());
        window->setSDist(rs->Value("SCHOOL_DISTRICT_NAME"));
        window->setSchool(rs->Value("SCHOOL_NAME"));
        window->setPhone(rs->Value("PHONE"));
        window->setFax(rs->Value("FAX"));
        window->setEmail(rs->Value("EMAIL"));
        window->Show(forms::vbModal);
        setEnabled(true);
    });
}

// The answer of countyCheck is not used, but its message still appears when the counties differ.
void frmMain::AB602_Click() {
    // No window of the program serves an AB 602 estimate; the item is never visible.
    countyCheck();
}

}  // namespace app
