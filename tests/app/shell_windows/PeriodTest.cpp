// The Period menu: each command makes its period current, stores it, redraws the window and
// resolves the components again; the two Corrected commands are the prior-year correction.

#include "WindowsFixture.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/shell/frmMain.h"
#include "forms/Menu.h"
#include "forms/StatusBar.h"
#include "win/Settings.h"

namespace shelltest {
namespace {

using app::appState;
using app::frmMain;
using app::globalParam;

// These five act as one choice: after a command exactly one of them is checked, and the loop in
// the first test goes through all five to prove it.
constexpr const char* kPeriodItems[] = {"mnuPeriod_P1", "mnuPeriod_P2", "mnuPeriod_Annual",
                                        "mnu_PY_P2", "mnu_PY_Annual"};

// Unlike the menu tests, most of these go through the logon window, and the components are
// registered because a period command resolves them again.
class PeriodTest : public WindowsTest {
  protected:
    void SetUp() override {
        // The base SetUp comes first: it opens the demo database and sets the program's state that
        // the rest builds on.
        WindowsTest::SetUp();
        registerComponents();
    }
    frmMain& logOn() {
        logOnAs("Dana Whitfield");
        return frmMain::Instance();
    }
    QString storedPeriod() const {
        // The fallback "(none)" is no value that a command stores, so a setting never written
        // cannot pass for a stored period.
        return win::GetSetting("OSB-QVN", "Setting", "Period", "(none)");
    }
};

// Plain and corrected commands follow each other on the same period number, so ReportPeriod stays
// 2 from the first case to the second while the check mark, the stored text and the caption must
// change.
TEST_F(PeriodTest, EachCommandSwitchesAndStoresItsPeriod) {
    frmMain& main = logOn();
    struct Case {
        // A pointer to the command's member function, called below on the one main window, so that
        // the cases share a single run of checks.
        void (frmMain::*command)();
        const char* checked;
        int period;
        const char* text;
        // The stored text tells a correction from the plain period where the number cannot: both
        // P-2 commands give period 2, but one stores "2" and the other "PY_P2".
        const char* stored;
        bool correction;
    };
    const Case cases[] = {
        {&frmMain::mnuPeriod_P2_Click, "mnuPeriod_P2", 2, "P-2", "2", false},
        {&frmMain::mnu_PY_P2_Click, "mnu_PY_P2", 2, "P-2", "PY_P2", true},
        {&frmMain::mnuPeriod_Annual_Click, "mnuPeriod_Annual", 3, "Annual", "3", false},
        {&frmMain::mnu_PY_Annual_Click, "mnu_PY_Annual", 3, "Annual", "PY_ANNUAL", true},
        {&frmMain::mnuPeriod_P1_Click, "mnuPeriod_P1", 1, "P-1", "1", false},
        // The item already checked runs the whole command again.
        {&frmMain::mnuPeriod_P1_Click, "mnuPeriod_P1", 1, "P-1", "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checked);
        (main.*c.command)();
        for (const char* item : kPeriodItems) {
            // True for the item of this case and false for the other four, so a check mark left
            // over from the previous case fails here.
            EXPECT_EQ(main.mnu(item).Checked(), std::string(item) == c.checked) << item;
        }
        const app::clsGlobalParam& g = globalParam();
        EXPECT_EQ(g.ReportPeriod, c.period);
        EXPECT_EQ(g.PeriodText, c.text);
        EXPECT_EQ(main.GParam.ReportPeriod, c.period);
        EXPECT_EQ(main.GParam.PeriodText, c.text);
        // The year stays 2004 for the corrections too; only the period part of the state tells
        // them apart.
        EXPECT_EQ(g.ReportYear, 2004);
        EXPECT_EQ(appState().gstrPeriod, c.stored);
        EXPECT_EQ(storedPeriod(), c.stored);
        EXPECT_EQ(main.priorYearCorrection(), c.correction);
        // The leading space is part of the suffix: P-2 becomes "P-2 Correction", and a plain
        // period gets nothing added.
        const QString suffix = c.correction ? " Correction" : "";
        EXPECT_EQ(main.Caption(),
                  QString("Rollwerk MAIN MENU \\ FY 2004-05 \\ %1%2").arg(c.text, suffix));
        EXPECT_EQ(main.StBarMain->PanelText(3), QString("FY 2004-05  %1%2").arg(c.text, suffix));
        EXPECT_TRUE(main.isEnabled());
        EXPECT_FALSE(main.mnu("mnuSelpaReports").Visible());
        EXPECT_FALSE(main.mnu("mnuSELPACalc").Visible());
        // The components of the new period are the ones in force.
        EXPECT_EQ(appState().gstrCalculateProgID, "OSBCalculate2004P2.clsCalculate");
    }
    // None of the six switches asks or tells the user anything.
    EXPECT_TRUE(presenter_.calls().empty());
}

TEST_F(PeriodTest, CorrectedP2IsRefusedUnderSelpaAndTaxes) {
    frmMain& main = logOn();
    for (const char* category : {"mnuSELPA", "mnuTAX_SD"}) {
        SCOPED_TRACE(category);
        // The category is chosen by its check mark alone, without running its own command.
        main.mnu(category).setChecked(true);
        // Read before the command, so the comparison below holds whatever was stored until then.
        const QString stored = storedPeriod();
        presenter_.answerMsgBox(forms::vbOK);
        main.mnu_PY_P2_Click();
        EXPECT_EQ(presenter_.last().text, "Corrections not applicable for this Period");
        EXPECT_EQ(presenter_.last().buttons, forms::vbInformation);
        EXPECT_EQ(presenter_.last().title, "Rollwerk");
        // A refusal leaves everything at P-1: the check mark, the period number and the stored
        // setting.
        EXPECT_TRUE(main.mnu("mnuPeriod_P1").Checked());
        EXPECT_FALSE(main.mnu("mnu_PY_P2").Checked());
        EXPECT_EQ(globalParam().ReportPeriod, 1);
        EXPECT_EQ(storedPeriod(), stored);
        // Corrected Annual is accepted all the same.
        main.mnu_PY_Annual_Click();
        EXPECT_TRUE(main.mnu("mnu_PY_Annual").Checked());
        // Back to P-1 with the category unchecked, so that the second category starts from the
        // same state as the first.
        main.mnuPeriod_P1_Click();
        main.mnu(category).setChecked(false);
    }
}

TEST_F(PeriodTest, TheStoredCorrectionIsCheckedAtLoad) {
    // The text is what marks the correction; ReportPeriod 2 alone would fit the plain P-2 as well.
    // Both are set before the logon because the main window reads them while loading.
    appState().gstrPeriod = "PY_P2";
    globalParam().ReportPeriod = 2;
    frmMain& main = logOn();
    EXPECT_TRUE(main.mnu("mnu_PY_P2").Checked());
    EXPECT_FALSE(main.mnu("mnuPeriod_P2").Checked());
    EXPECT_EQ(main.Caption(), "Rollwerk MAIN MENU \\ FY 2004-05 \\ P-2 Correction");
    EXPECT_EQ(main.StBarMain->PanelText(3), "FY 2004-05  P-2 Correction");
}

TEST_F(PeriodTest, CountyOfficeCostPoolItemsFollowThePlainCommands) {
    app::clsGlobalParam& g = globalParam();
    // The group is set by hand and the window shown directly, without the logon window, to get a
    // county office's menus.
    g.LogonUserGroup = g.UserGroup = 2;
    g.CountyID = 98;
    g.ReportPeriod = 1;
    frmMain& main = frmMain::Instance();
    main.Show();
    main.mnuPeriod_Annual_Click();
    EXPECT_TRUE(main.mnu("mnuECPrep").Visible());
    EXPECT_TRUE(main.mnu("mnuECPCalc").Visible());
    main.mnu_PY_P2_Click();  // the correction commands leave them as they are
    EXPECT_TRUE(main.mnu("mnuECPrep").Visible());
    // The plain command for the same period 2 hides what the correction left visible, so it is the
    // command and not the number that decides.
    main.mnuPeriod_P2_Click();
    EXPECT_FALSE(main.mnu("mnuECPrep").Visible());
    EXPECT_FALSE(main.mnu("mnuECPCalc").Visible());
}

}  // namespace
}  // namespace shelltest
