// The main window's import and reconciliation commands after a logon.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>

#include "WindowsFixture.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/import/frmImport.h"
#include "app/import/frmReconciliation.h"
#include "app/shell/frmMain.h"
#include "forms/Buttons.h"
#include "forms/DataGrid.h"
#include "forms/Menu.h"

namespace {

using app::frmMain;

class ImportCommands : public shelltest::WindowsTest {};

TEST_F(ImportCommands, TheImportWindowGetsTheSelectedLeaAndItsCloseRefreshesTheMainWindow) {
    logOnAs("Dana Whitfield");
    frmMain& main = frmMain::Instance();
    bool shown = false;
    presenter_.answerModal([&](forms::Form& form) {
        auto& window = dynamic_cast<app::frmImport&>(form);
        shown = true;
        EXPECT_EQ(window.Caption(), "Importing Certified Data");
        EXPECT_FALSE(main.isEnabled()) << "the main window waits for the import window";
        window.cmdClose->click();
    });
    main.mnu("mnuNew_ImportCertified").trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(main.cmdSelection[0]->isEnabled());
    EXPECT_FALSE(main.cmdSelection[1]->isEnabled());
    EXPECT_FALSE(main.dgForms->isEnabled());
    for (const char* item : {"mnuSelpaReports", "mnuCertSELPA", "mnuSELPACalc", "mnuBatchProcess"})
        EXPECT_FALSE(main.mnu(item).Visible()) << item;
    EXPECT_TRUE(trappedErrors_.empty()) << trappedErrors_.front();
}

// With an LEA current (its row chosen by its record selector) the entry-screen list stays active
// after the import window, as its row still shows: a click on a screen's selector opens that
// screen, not the one that was current before.
TEST_F(ImportCommands, AfterTheImportWindowTheEntryScreenListIsActiveForTheCurrentLea) {
    logOnAs("Dana Whitfield");
    frmMain& main = frmMain::Instance();
    QHeaderView* strip = main.dgLEA->verticalHeader();
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {},
                      QPoint(strip->width() / 2, strip->sectionViewportPosition(0) +
                                                     strip->sectionSize(0) / 2));
    ASSERT_TRUE(main.dgForms->isEnabled());
    presenter_.answerModal(
        [&](forms::Form& form) { dynamic_cast<app::frmImport&>(form).cmdClose->click(); });
    main.mnu("mnuNew_ImportCertified").trigger();
    EXPECT_TRUE(main.dgForms->isEnabled()) << "the list says to select an LEA while one is current";
    EXPECT_TRUE(main.cmdSelection[0]->isEnabled());
    EXPECT_TRUE(main.cmdSelection[1]->isEnabled());
    EXPECT_TRUE(trappedErrors_.empty()) << trappedErrors_.front();
}

// The command's menu entry stays hidden, as the main window sets it up: its handler is what the
// entry runs.
TEST_F(ImportCommands, ReconciliationCancelledChangesNothing) {
    logOnAs("Dana Whitfield");
    frmMain& main = frmMain::Instance();
    presenter_.answerModal([&](forms::Form& form) {
        dynamic_cast<app::frmReconciliation&>(form).cmdCancel->click();
    });
    app::mnuReconciliation_Click(main);
    EXPECT_EQ(presenter_.pending(), 0u) << "the window was shown";
    EXPECT_FALSE(main.mnu("mnuReconciliation").Checked());
    EXPECT_FALSE(app::globalParam().ReconciliationMode);
    EXPECT_TRUE(main.isVisible()) << "no logout";
    EXPECT_TRUE(trappedErrors_.empty()) << trappedErrors_.front();
}

}  // namespace
