// From the program's start to the main window: a staged program folder, the settings and lock of
// the test's own, the logon window answered like a user would, the main window with the menus
// of the contact's group, and the exit.

#include "WindowsFixture.h"
#include "app/data/AppState.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/shell/Main.h"
#include "app/shell/frmLogon.h"
#include "app/shell/frmMain.h"
#include "forms/Buttons.h"
#include "forms/DataCombo.h"
#include "forms/DataGrid.h"
#include "forms/Label.h"
#include "forms/Menu.h"
#include "forms/StatusBar.h"
#include "support/ProjectVersion.h"
#include "win/Settings.h"
#include "win/SingleInstance.h"

namespace shelltest {
namespace {

using WindowsEndToEnd = WindowsTest;

TEST_F(WindowsEndToEnd, StartLogOnAsACharterContactAndExit) {
    // Main makes the program's state itself, on the staged folder's database.
    app::appState().gAdoUtils->CloseConn();
    app::appState() = app::AppState{};
    rwtest::TestDatabase folder(rwtest::TestDatabase::ProgramFolder);
    app::setProgramFolder(QString::fromStdString(folder.folder().string()));
    win::SaveSetting("OSB-QVN", "Setting", "Database",
                     QString::fromStdString(folder.databasePath().string()));
    registerComponents();

    QStringList offered;
    presenter_.answerModal([&](forms::Form& form) {
        auto& logon = dynamic_cast<app::frmLogon&>(form);
        for (int i = 0; i < logon.dcmUser->ListCount(); ++i) offered << logon.dcmUser->itemText(i);
        logon.dcmUser->setText("Robin Ostrander");
        logon.cmdLogon->click();
    });
    app::StartOptions options;
    options.showLogon = [] {
        auto* logon = new app::frmLogon;
        logon->Show(forms::vbModal);
    };
    options.endProcess = [this](int code) { exitCodes_.push_back(code); };
    ASSERT_EQ(app::Main(options), app::StartResult::Ran);
    // The demo contacts of every district and charter school, by name.
    EXPECT_EQ(offered, (QStringList{"Dana Whitfield", "Elena Marchetti", "Felix Amundsen",
                                    "Helen Vasquez", "June Okafor", "Lena Sorensen",
                                    "Marcus Delaney", "Owen Pritchard", "Robin Ostrander",
                                    "Tomas Ferreira"}));

    app::frmMain& main = app::frmMain::Instance();
    ASSERT_TRUE(main.isVisible());
    EXPECT_EQ(main.Caption(), "Rollwerk MAIN MENU \\ FY 2004-05 \\ P-1");
    EXPECT_EQ(main.StBarMain->PanelText(1),
              QString::fromStdString("Rollwerk  -  Version  " + rwtest::windowsVersion()));
    EXPECT_EQ(main.StBarMain->PanelText(2), "Robin Ostrander");
    EXPECT_EQ(main.lblLeaList->Caption(), "Charter School(s)");
    EXPECT_EQ(main.dgLEA->Columns("SCHOOL_NAME")->Text(), "Sycamore Ridge Charter Academy");
    // A charter school's menus.
    EXPECT_TRUE(main.mnu("mnuLEA_Charter_Attendance").Checked());
    EXPECT_FALSE(main.mnu("mnuLEA_SD").Visible());
    EXPECT_FALSE(main.mnu("mnuLEA_SD").Enabled());
    EXPECT_FALSE(main.mnu("mnuCertDistrict").Visible());
    EXPECT_TRUE(main.mnu("mnuCertCharter").Visible());
    EXPECT_FALSE(main.mnu("mnuUploadCertifiedData").Visible());
    EXPECT_FALSE(main.mnu("mnu_Coe_Certification").Visible());
    EXPECT_TRUE(main.mnu("mnuTools_ContactInfo").Visible());

    main.mnuNew_Exit_Click();
    EXPECT_EQ(exitCodes_, std::vector<int>{0});
    EXPECT_FALSE(win::SingleInstance::isHeld());
    EXPECT_TRUE(presenter_.pending() == 0);
}

}  // namespace
}  // namespace shelltest
