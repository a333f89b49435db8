// The main window's menus, caption and status bar by the logged-on contact's user group, and
// the Tools commands that open the contact window.

#include <QDate>

#include "WindowsFixture.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/shell/frmMain.h"
#include "app/shell/frmNewUser.h"
#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/Containers.h"
#include "forms/DataGrid.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/MaskedBox.h"
#include "forms/Menu.h"
#include "forms/StatusBar.h"

namespace shelltest {
namespace {

using app::appState;
using app::frmMain;
using app::globalParam;

// The groups of a logon, "9" standing for a group outside 2, 3, 4, 5 and 7.
constexpr const char* kGroups = "234579";

// A group set is written as a string of digits, and an empty string stands for no group. The
// defaults say "enabled for all groups, checked for none", so a row spells out only what departs
// from that.
struct MenuRow {
    const char* item;
    const char* visibleFor;  // the groups that see the item
    const char* enabledFor = kGroups;
    const char* checkedFor = "";
};

// Read {"mnuSELPA", "5", kGroups, "5"} as: seen by group 5 alone, enabled whenever it is seen, and
// checked at load for group 5 and no other. An item that should behave differently for some group
// needs its digit added or taken out here; the test loop itself knows nothing about single items.
const MenuRow kMenus[] = {
    {"mnu_Coe_Certification", "2"},
    {"mnuStatus", "23"},
    {"mnuSepStatus", "23"},
    {"mnuAttendanceStatus", kGroups},
    {"mnuRevenueStatus", "24579"},
    {"mnuSelpaStatus", "24579"},
    {"mnuLEA_COE", "", "27"},
    {"mnuLEA_SD", "239", "2379"},
    {"mnuLEA_Charter", "2349"},
    {"mnuLEA_COE_Auditor", "27"},
    // The LEA list of the county auditor view checks its Taxes category.
    {"mnuTAX_SD", kGroups, kGroups, "7"},
    {"mnuLEA_SD_Attendance", kGroups, kGroups, "39"},
    {"mnuLEA_SD_Revenue", ""},
    {"mnuLEA_Charter_Attendance", kGroups, kGroups, "4"},
    {"mnuSELPA", "5", kGroups, "5"},
    {"mnuTools_Sep1", ""},
    {"mnuTools_UserInfo", kGroups},
    {"mnuTools_ContactInfo", "23459"},
    {"mnuUploadCertifiedData", "259"},
    {"mnusepRecon", "259"},
    {"mnuCertCharter", "2349"},
    {"mnuCertCounty", "29"},
    {"mnuCertDistrict", "239"},
    {"mnuCertTax", "279"},
    // Never seen by anyone.
    {"mnuCertSELPA", ""},
    {"mnuSelpaReports", ""},
    {"mnuSELPACalc", ""},
    {"mnuBatchProcess", ""},
    {"mnuReconciliation", ""},
    {"mnuTools_Forecasting", ""},
    {"mnuTools_Forecasting_Param", ""},
    {"mnusepForeca", ""},
    {"mnuSchoolFundingModel", ""},
    {"mnuNew_Sep1", ""},
    {"mnuCountyNSS", ""},
    // Everyone's.
    {"mnuPeriod", kGroups},
    {"mnuNew_Logout", kGroups},
    {"mnuHelp_About", kGroups},
};

// An empty set finds nothing, so the answer is false for any group; that is how the rows with ""
// come to expect a hidden or unchecked item.
bool listed(const char* groups, char group) {
    return std::string(groups).find(group) != std::string::npos;
}

class MainMenusTest : public WindowsTest {
  protected:
    // Shows the main window as a logon of the group would.
    frmMain& showFor(int group) {
        // The record is filled before the window is shown, because loading takes the menus,
        // caption and status bar from it.
        app::clsGlobalParam& g = globalParam();
        // Both group fields get the same number, so the contact is looking at the data of the
        // group it logged on with.
        g.LogonUserGroup = group;
        g.UserGroup = group;
        g.ReportPeriod = 1;
        // County 98 and district 98765 are the keys that the LEA list and the contact row of the
        // later tests rely on; another pair here would break them.
        g.CountyID = 98;
        g.DistrictID = 98765;
        g.Username = "Dana Whitfield";
        frmMain& main = frmMain::Instance();
        main.Show();
        return main;
    }
};

// Walks six groups through one window instance: show, compare each row of kMenus, log out, and
// show again. Starting with 7 and then going on to 2 puts the narrow menus before the wide ones,
// so an item left hidden by one loading would be noticed in the next.
TEST_F(MainMenusTest, EachGroupSeesItsMenus) {
    // One window for all: every loading starts again from the design.
    for (char group : std::string("723459")) {
        SCOPED_TRACE(std::string("group ") + group);
        // The character becomes its number by distance from '0': '7' - '0' is 7.
        frmMain& main = showFor(group - '0');
        for (const MenuRow& row : kMenus) {
            SCOPED_TRACE(row.item);
            const forms::MenuItem& item = main.mnu(row.item);
            EXPECT_EQ(item.Visible(), listed(row.visibleFor, group));
            // The enabled state is compared for visible items only. For group 7 mnuLEA_SD is
            // hidden, so the 7 in its enabled set is not looked at.
            if (item.Visible()) {
                EXPECT_EQ(item.Enabled(), listed(row.enabledFor, group));
            }
            // The check mark is compared even on a hidden item, since code may read it as the
            // chosen category whether or not the item shows.
            EXPECT_EQ(item.Checked(), listed(row.checkedFor, group));
        }
        // The unload makes the next showFor load the window afresh, and closing the logon windows
        // keeps them from piling up over the passes.
        logOut();
        closeLogons();
    }
}

// The same expression serves both passes: at period 1 it expects the two items hidden, at period 3
// it expects them shown.
TEST_F(MainMenusTest, CountyOfficeSeesTheCostPoolItemsInAnnualOnly) {
    for (int period : {1, 3}) {
        globalParam().ReportPeriod = period;
        app::clsGlobalParam& g = globalParam();
        g.LogonUserGroup = g.UserGroup = 2;
        frmMain& main = frmMain::Instance();
        main.Show();
        EXPECT_EQ(main.mnu("mnuECPrep").Visible(), period == 3);
        EXPECT_EQ(main.mnu("mnuECPCalc").Visible(), period == 3);
        logOut();
    }
}

TEST_F(MainMenusTest, CaptionAndStatusBarAfterLoading) {
    frmMain& main = showFor(3);
    // The doubled backslashes are C++ escapes, so the caption holds a single one between its
    // parts. Period 1 from showFor appears as "P-1".
    EXPECT_EQ(main.Caption(), "Rollwerk MAIN MENU \\ FY 2004-05 \\ P-1");
    // The number is the gstrVersion that the fixture's SetUp puts in the program's state, and the
    // double spaces belong to the text.
    EXPECT_EQ(main.StBarMain->PanelText(1), "Rollwerk  -  Version  4.05");
    EXPECT_EQ(main.StBarMain->PanelText(2), "Dana Whitfield");
    EXPECT_EQ(main.StBarMain->PanelText(3), "FY 2004-05  P-1");
    EXPECT_EQ(main.StBarMain->PanelText(4), "Certification");
    // The pattern writes month and day without leading zeros, as in 3/7/2005.
    EXPECT_EQ(main.StBarMain->PanelText(5), QDate::currentDate().toString("M/d/yyyy"));
    EXPECT_EQ(main.mnu("mnuStatus").Caption(), "&LEA Status  Report");
    EXPECT_EQ(appState().CurrentFormCaption, "frmMain");
    // GParam is the window's own record, checked here to hold the district that showFor put in the
    // global one.
    EXPECT_EQ(main.GParam.DistrictID, 98765);
    EXPECT_FALSE(main.dgForms->Enabled());
    // The entry screens wait for an LEA; the LEA list of one row hides its selection buttons.
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(main.cmdSelection[i]->Enabled());
    // isVisible is false also for a child of a hidden window; since the main window is shown here,
    // false means the button itself is hidden.
    for (int i = 2; i < 4; ++i) EXPECT_FALSE(main.cmdSelection[i]->isVisible());
    // The LEA list of a district logon is the district itself; the entry-screen list of its
    // district names the heading.
    EXPECT_EQ(main.lblLeaList->Caption(), "District(s)");
    // Stops the test here when there is no recordset, as the next line would follow a null
    // pointer.
    ASSERT_TRUE(main.rsDist);
    EXPECT_EQ(main.rsDist->RecordCount(), 1);
    EXPECT_EQ(main.dgLEA->Columns("district_id")->Value().asLong(), 98765);
}

TEST_F(MainMenusTest, GridsFollowTheWindowsSizeAndAboutShowsModally) {
    frmMain& main = showFor(3);
    main.resize(1000, 700);
    // The grid keeps the same margin right and left: with a Left of 10 in a window 1000 wide it
    // would be 980 wide.
    EXPECT_EQ(main.dgLEA->Width(), main.Width() - 2 * main.dgLEA->Left());
    EXPECT_EQ(main.dgForms->Width(), main.Width() - 2 * main.dgForms->Left());
    EXPECT_EQ(main.dgForms->Height(),
              main.ScaleHeight() - main.dgForms->Top() - main.StBarMain->Height() - 20);

    // The answer is queued before the command, because the modal window opens and is answered
    // inside the click. Unloading the form is what lets the command return.
    presenter_.answerModal([](forms::Form& about) {
        EXPECT_EQ(about.Name(), "frmAbout");
        about.Unload();
    });
    main.mnuHelp_About_Click();
    // An empty queue proves that the window was opened; otherwise the checks inside the answer
    // would be skipped unnoticed.
    EXPECT_EQ(presenter_.pending(), 0u);
}

// Three loadings in turn: forecasting with a year, forecasting without one, and reconciliation.
// The mode flags are set before each showing, since the menus are settled at load.
TEST_F(MainMenusTest, ModesDisableTheirItems) {
    globalParam().ForecastingMode = true;
    // The offset counts from fiscal year 2004: 2004 + 2 gives "2006-2007" in the status bar and
    // checks mnuFY2.
    frmMain::Instance().mintForecastFY = 2;
    frmMain& main = showFor(4);
    EXPECT_EQ(main.StBarMain->PanelText(4), "Forecasting 2006-2007");
    EXPECT_TRUE(main.mnu("mnuFY2").Checked());
    EXPECT_FALSE(main.mnu("mnuSelpaParams").Enabled());
    for (const char* item :
         {"mnuNew_Import", "mnuNew_Export", "mnuUploadCertifiedData", "mnuNew_Certification",
          "mnuPrintCertException", "mnuStatus", "mnuNew_BlankReports", "mnunew_BlankCert",
          "mnu_Coe_Certification", "mnuReconciliation"}) {
        EXPECT_FALSE(main.mnu(item).Enabled()) << item;
    }
    logOut();
    closeLogons();

    // Without a year the status text stays and no year is checked.
    frmMain::Instance().mintForecastFY = -1;
    // ForecastingMode is still on from the first part, so the import item stays disabled although
    // no year is chosen.
    frmMain& again = showFor(3);
    EXPECT_FALSE(again.mnu("mnuFY0").Checked());
    EXPECT_FALSE(again.mnu("mnuNew_Import").Enabled());
    logOut();
    closeLogons();

    // Forecasting is switched off first, so that the panel text and the disabled items below can
    // come from reconciliation alone.
    globalParam().ForecastingMode = false;
    globalParam().ReconciliationMode = true;
    appState().gstrModeCaption = "Reconciliation Mode";
    frmMain& recon = showFor(3);
    EXPECT_EQ(recon.StBarMain->PanelText(4), "Reconciliation");
    EXPECT_TRUE(recon.mnu("mnuReconciliation").Checked());
    EXPECT_FALSE(recon.mnu("mnuTools_Forecasting").Enabled());
    EXPECT_EQ(appState().gstrModeCaption, "Reconciliation Mode");
}

// For group 2 the table above has the certification, status and LEA items of this list visible
// after loading, so finding them hidden shows the effect of the call. mnuCertTax is the
// counterpart that must survive it.
TEST_F(MainMenusTest, CountyTaxOnlyMenuHidesWithoutEnabling) {
    frmMain& main = showFor(2);
    main.CountyTaxOnlyMenu();
    for (const char* item : {"mnuCertDistrict", "mnuCertCharter", "mnuStatus", "mnuLEA_SD",
                             "mnuLEA_Charter", "mnuNew_Sep1s"}) {
        EXPECT_FALSE(main.mnu(item).Visible()) << item;
    }
    EXPECT_TRUE(main.mnu("mnuCertTax").Visible());
}

TEST_F(MainMenusTest, ToolsCommandsKeepToTheLogonCounty) {
    frmMain& main = showFor(3);
    // Changed after the window was loaded for county 98, so the highlighted county and the logon
    // county now differ.
    globalParam().CountyID = 97;  // another county highlighted
    presenter_.answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
    main.mnuTools_UserInfo_Click();
    main.mnuTools_ContactInfo_Click();
    // One message for each command, and nothing else shown: neither went on to the contact window.
    ASSERT_EQ(presenter_.calls().size(), 2u);
    for (const auto& call : presenter_.calls()) {
        EXPECT_EQ(call.text, "Keep your Highlighted County to Logon County and try again.");
        EXPECT_EQ(call.buttons, forms::vbCritical);
    }
}

// The same command runs twice: first without a contact row, which gives the message, then with
// one, which opens the window.
TEST_F(MainMenusTest, ContactInformationOfTheHighlightedLea) {
    frmMain& main = showFor(3);
    presenter_.answerMsgBox(forms::vbOK);
    main.mnuTools_ContactInfo_Click();
    EXPECT_EQ(presenter_.last().text, "Contact Information is not available for the selected LEA.");
    EXPECT_EQ(presenter_.last().buttons, forms::vbInformation);

    // The keys match the logon made by showFor: county 98, district 98765, fiscal year 2004 and
    // period 1.
    exec(
        "INSERT INTO ImportContactInfo (county_id, school_district_id, SCHOOL_DISTRICT_NAME, "
        "SCHOOL_NAME, school_id, FISCAL_YEAR, PERIOD_ID, CONTACT, PHONE, FAX, EMAIL) VALUES "
        "(98, 98765, 'Larchmere Unified School District', 'Larchmere Unified', 0, 2004, 1, "
        "'Pat Certifier', '(916) 555-0111', '9165550112', 'pat@example.org')");
    // Set inside the answer, so that a window that fails to open cannot pass by leaving the checks
    // unrun.
    bool shown = false;
    presenter_.answerModal([&](forms::Form& form) {
        // The cast to a reference throws std::bad_cast if some other form was opened.
        auto& w = dynamic_cast<app::frmNewUser&>(form);
        shown = true;
        EXPECT_EQ(w.Caption(), "Contact Information");
        EXPECT_EQ(w.txtContact->Text(), "Pat Certifier");
        EXPECT_EQ(w.cboUserGroup->Text(), "School District");
        EXPECT_FALSE(w.cboUserGroup->Enabled());
        EXPECT_EQ(w.Combo1->Text(), "Larchmere County");
        EXPECT_EQ(w.Combo2->Text(), "Larchmere Unified School District");
        // The stored '(916) 555-0111' comes back as bare digits.
        EXPECT_EQ(w.phoneText(), "9165550111");
        EXPECT_FALSE(w.Frame1->isEnabled());
        // isVisibleTo asks whether the button would show once its window does, so the result does
        // not hang on the window being on the screen at this moment.
        EXPECT_TRUE(w.cmdOK->isVisibleTo(&w));
        EXPECT_FALSE(w.cmdSave->isVisibleTo(&w));
        w.cmdOK_Click();
    });
    main.mnuTools_ContactInfo_Click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(main.isEnabled());
}

}  // namespace
}  // namespace shelltest
