// The main window's transfer, reconciliation, funding model and forecasting parameter commands
// after a district logon, each raised by its menu item: it opens its window, shows its notice,
// or (outside forecasting mode) does nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/FullFolder.h"
#include "WindowsFixture.h"
#include "app/exchange/AsciiCommands.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/import/frmReconciliation.h"
#include "app/shell/frmMain.h"
#include "app/shell/frmStatus.h"
#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/LogView.h"
#include "forms/Menu.h"
#include "forms/Screen.h"
#include "support/StatusWindow.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"
#include "win/Settings.h"

namespace {

using app::frmMain;
using Kind = forms::ScriptedPresenter::Kind;

class TransferCommands : public shelltest::WindowsTest {
  protected:
    // A district logon with an attendance row of its report year and period, and the district
    // attendance screen marked in the entry-screen list for the ASCII export.
    frmMain& attendanceMarkedForExport() {
        logOnAs("Dana Whitfield");
        frmMain& main = frmMain::Instance();
        const app::clsGlobalParam& g = app::globalParam();
        exec("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
             "SCHOOL_ID, ELEM_REGSCHL_KINDER) VALUES (" +
             std::to_string(g.ReportYear) + ", " + std::to_string(g.ReportPeriod) +
             ", 98, 98765, 0, 12.5)");
        for (main.rsForm->MoveFirst(); !main.rsForm->IsEOF(); main.rsForm->MoveNext())
            if (vb::CStr(main.rsForm->Value("FORM_NAME")) == "ATT_SD")
                main.rsForm->setValue("SELECTED", vb::Variant(std::string("Yes")));
        return main;
    }
};

TEST_F(TransferCommands, EachCommandOpensItsWindowOrShowsItsNotice) {
    logOnAs("Dana Whitfield");
    frmMain& main = frmMain::Instance();
    const int logonCounty = app::globalParam().CountyID;
    // A district without preloaded figures, for the forecasting command's notice.
    exec("DELETE FROM Preload WHERE SCHOOL_DISTRICT_ID = 98765");
    enum class Shows { Window, Notice, Nothing };
    struct Case {
        const char* item;
        bool forecasting;
        int highlightedCounty;  // 0: the logon county
        Shows shows;
        std::string what;  // the window's name, or the notice
        int icon = forms::vbInformation;
    };
    const Case cases[] = {
        {"mnuNew_ExportCertified", false, 0, Shows::Window, "frmExport"},
        {"mnuNew_ExportASCII", false, 0, Shows::Notice, "Select a program and try again"},
        {"mnuNew_ImportASCII", false, 0, Shows::Window, "frmImportAscii"},
        {"mnuNew_ImportASCII", false, 97, Shows::Notice,
         "Keep your Highlighted County to Logon County and try again.", forms::vbCritical},
        {"mnuNew_ImportCertified", false, 97, Shows::Window, "frmImport"},
        {"mnuUploadCertifiedData", false, 0, Shows::Window, "frmTransfer"},
        {"mnuReconciliation", false, 0, Shows::Window, "frmReconciliation"},
        {"mnuSchoolFundingModel", false, 0, Shows::Window, "frmFEFHFundingModel"},
        {"mnuSelpaParams", true, 0, Shows::Window, "frmLeaSelpaParams"},
        {"mnuSelpaParams", false, 0, Shows::Nothing, ""},
        {"mnuPreload", true, 0, Shows::Notice,
         "Preloads are not available for the selected Lea type."},
        {"mnuPreload", false, 0, Shows::Nothing, ""},
        {"mnuParam", true, 0, Shows::Nothing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.forecasting ? " (forecasting)" : "") +
                     (c.highlightedCounty ? " (another county highlighted)" : ""));
        presenter_.clear();
        app::clsGlobalParam& g = app::globalParam();
        g.ForecastingMode = c.forecasting;
        g.CountyID = c.highlightedCounty ? c.highlightedCounty : logonCounty;
        if (c.shows == Shows::Window) {
            presenter_.answerModal([](forms::Form& window) {
                // Cancelling the reconciliation choice keeps the user logged on.
                if (auto* recon = dynamic_cast<app::frmReconciliation*>(&window))
                    recon->cmdCancel->click();
                else
                    window.Unload();
            });
        } else if (c.shows == Shows::Notice) {
            presenter_.answerMsgBox(forms::vbOK);
        }
        // The menu logic offers an item only where it applies; the command is what is tested.
        emit main.mnu(c.item).Click();
        EXPECT_EQ(presenter_.pending(), 0u) << "the scripted answer was not used";
        const auto windows = presenter_.of(Kind::ModalForm);
        const auto boxes = presenter_.of(Kind::MsgBox);
        switch (c.shows) {
            case Shows::Window:
                ASSERT_EQ(windows.size(), 1u);
                EXPECT_EQ(windows[0].title.toStdString(), c.what);
                EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
                break;
            case Shows::Notice:
                EXPECT_TRUE(windows.empty());
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].text.toStdString(), c.what);
                EXPECT_EQ(boxes[0].buttons, c.icon);
                break;
            case Shows::Nothing:
                EXPECT_TRUE(presenter_.calls().empty()) << presenter_.last().text.toStdString();
                break;
        }
        EXPECT_TRUE(main.isVisible()) << "no logout";
        EXPECT_TRUE(main.isEnabled());
    }
    app::globalParam().ForecastingMode = false;
    EXPECT_TRUE(trappedErrors_.empty()) << trappedErrors_.front();
}

TEST_F(TransferCommands, TheAsciiExportSavesAsTextSoThatTheImportListsIt) {
    frmMain& main = attendanceMarkedForExport();
    // The name typed without an extension.
    const std::string typed = (temp() / "attendance").string();
    presenter_.answerFile(QString::fromStdString(typed));
    std::string log;
    rwtest::answerStatusWindow(presenter_, log);

    emit main.mnu("mnuNew_ExportASCII").Click();

    const auto dialogs = presenter_.of(Kind::FileDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].file.save);
    EXPECT_EQ(dialogs[0].file.filter, "Text (*.txt)|*.txt");
    EXPECT_TRUE(std::filesystem::is_regular_file(typed + ".txt"));
    EXPECT_FALSE(std::filesystem::exists(typed));
    EXPECT_NE(log.find(typed + ".txt"), std::string::npos) << log;
    EXPECT_TRUE(trappedErrors_.empty()) << trappedErrors_.front();
}

// On a full disk the box names the folder and says why; the window is ready for the next command.
TEST_F(TransferCommands, AnAsciiExportToAFullDiskSaysWhichFolderAndWhy) {
    frmMain& main = attendanceMarkedForExport();
    rwtest::FullFolder full(temp() / "full");
    if (!full.ready()) GTEST_SKIP() << full.why;
    full.fill();
    presenter_.answerFile(QString::fromStdString((full.path() / "attendance.txt").string()))
        .answerMsgBox(forms::vbOK);

    emit main.mnu("mnuNew_ExportASCII").Click();

    const auto boxes = presenter_.of(Kind::MsgBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.toStdString(),
              "The file \"attendance.txt\" could not be written in the folder " +
                  full.path().string() + ": the disk is full. Nothing was exported.");
    EXPECT_EQ(boxes[0].buttons, forms::vbCritical);
    EXPECT_TRUE(presenter_.of(Kind::ModalForm).empty()) << "no log of a file not written";
    EXPECT_FALSE(std::filesystem::exists(full.path() / "attendance.txt"));
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(trappedErrors_.empty()) << trappedErrors_.front();
}

// An error that leaves a command half way (here the central handler's Abort, which carries it out
// of the command as any error the command does not handle would) leaves the main window enabled
// and the default pointer: the clerk can go on with the next command.
TEST_F(TransferCommands, AnErrorLeavingACommandLeavesTheMainWindowReady) {
    frmMain& main = attendanceMarkedForExport();
    struct Case {
        const char* name;
        std::function<void()> provoke;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"the export's own connection cannot be opened",
         [&] {
             presenter_.answerFile(QString::fromStdString((temp() / "attendance.txt").string()));
             win::SaveSetting("OSB-QVN", "Setting", "Database",
                              QString::fromStdString((temp() / "gone" / "RADUZU.mdb").string()));
         },
         [&] { app::mnuNew_ExportASCII_Click(main); }},
        {"the funding model window fails",
         [&] {
             presenter_.answerModal(
                 [](forms::Form&) { throw vb::Err(vb::errnum::InternalError, "the window failed"); });
         },
         [&] { app::mnuSchoolFundingModel_Click(main); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter_.clear();
        c.provoke();
        std::vector<std::string> reported;
        {
            vb::ScopedErrorHandler abort([&](const vb::Err& e, std::string_view, std::string_view) {
                reported.push_back(e.Description);
                return vb::ErrAction::Abort;
            });
            EXPECT_THROW(c.run(), vb::Abort);
        }
        EXPECT_EQ(reported.size(), 1u);
        EXPECT_TRUE(main.isEnabled());
        EXPECT_EQ(forms::screenMousePointer(), forms::vbDefault);
    }
}

}  // namespace
