// Logout and exit: the selection flags of the logon scope are cleared, a logout returns to a new
// logon window on the same connection, and an exit frees the instance lock and ends the process.

#include "WindowsFixture.h"
#include "ado/Connection.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/shell/Utilities.h"
#include "app/shell/frmLogon.h"
#include "app/shell/frmMain.h"
#include "forms/Buttons.h"
#include "forms/DataGrid.h"
#include "vb/Conversion.h"
#include "win/SingleInstance.h"

namespace shelltest {
namespace {

using app::appState;
using app::frmMain;
using app::globalParam;

class ClosingTest : public WindowsTest {
  protected:
    void selectEverything() {
        exec("UPDATE QVN_LEAS SET SELECTED = 'Yes'");
        exec("UPDATE OSB_VEMO_FORMS SET SELECTED = 'Yes'");
    }
    long selected(const char* table) {
        return vb::CLng(
            value(std::string("SELECT COUNT(*) FROM ") + table + " WHERE SELECTED = 'Yes'"));
    }
};

TEST_F(ClosingTest, LogoutClearsTheSelectionOfTheLogonScope) {
    const long leas = vb::CLng(value("SELECT COUNT(*) FROM QVN_LEAS"));
    struct Case {
        const char* contact;  // nullptr: a SELPA logon, shown directly
        long cleared;         // QVN_LEAS rows of the scope
    };
    const Case cases[] = {
        {"Dana Whitfield", 4},   // every row of district 98765
        {"Robin Ostrander", 1},  // the charter school's own row
        {nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contact ? c.contact : "SELPA");
        selectEverything();
        if (c.contact) {
            logOnAs(c.contact);
        } else {
            app::clsGlobalParam& g = globalParam();
            g.LogonUserGroup = g.UserGroup = 5;
            frmMain::Instance().Show();
        }
        // The grid's current LEA is not what the reset goes by.
        globalParam().DistrictID = 98711;
        logOut();
        EXPECT_EQ(selected("QVN_LEAS"), leas - c.cleared);
        EXPECT_EQ(selected("OSB_VEMO_FORMS"), 0);
        EXPECT_EQ(appState().gstrLogOut, "");
        EXPECT_FALSE(frmMain::Instance().isVisible());
        EXPECT_NE(shownLogon(), nullptr);
        closeLogons();
    }
    EXPECT_TRUE(exitCodes_.empty());
}

TEST_F(ClosingTest, LogoutCommandReturnsToANewLogonOnTheSameConnection) {
    logOnAs("Dana Whitfield");
    ado::ConnectionPtr before = app::adoUtils().Conn();
    frmMain::Instance().mnuNew_Logout_Click();
    EXPECT_FALSE(frmMain::Instance().isVisible());
    EXPECT_EQ(app::adoUtils().Conn(), before);
    EXPECT_EQ(before->State(), ado::adStateOpen);

    logOnAs("Robin Ostrander");
    EXPECT_EQ(frmMain::Instance().GParam.Username, "Robin Ostrander");
    EXPECT_EQ(frmMain::Instance().GParam.SchoolId, 9801001);
    EXPECT_TRUE(exitCodes_.empty());
}

TEST_F(ClosingTest, ExitFreesTheLockClosesTheDatabaseAndEnds) {
    ASSERT_FALSE(app::IsAppInstance());  // this copy holds the lock now
    logOnAs("Dana Whitfield");
    selectEverything();
    frmMain& main = frmMain::Instance();
    main.mnuNew_Exit_Click();
    EXPECT_EQ(exitCodes_, std::vector<int>{0});
    EXPECT_FALSE(win::SingleInstance::isHeld());
    EXPECT_FALSE(appState().gAdoUtils);
    EXPECT_FALSE(main.dgLEA->DataSource());
    // The next start is not refused.
    EXPECT_FALSE(app::IsAppInstance());
}

TEST_F(ClosingTest, ExitFromTheLogonWindow) {
    ASSERT_FALSE(app::IsAppInstance());
    app::frmLogon* logon = openLogon();
    logon->cmdExit->click();
    EXPECT_EQ(exitCodes_, std::vector<int>{0});
    EXPECT_FALSE(win::SingleInstance::isHeld());
    EXPECT_EQ(shownLogon(), nullptr);
}

}  // namespace
}  // namespace shelltest
