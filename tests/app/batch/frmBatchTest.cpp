// The batch window mirrors the screen's state and forwards its clicks.

#include <gtest/gtest.h>

#include "BatchFixture.h"
#include "app/batch/frmBatch.h"
#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/Containers.h"
#include "forms/Label.h"
#include "forms/NumBox.h"
#include "forms/Presenter.h"
#include "support/TestPresenter.h"

namespace batchtest {
namespace {

// Builds the window on the fixture's connection and in-process calculation for a district logon,
// then works its controls and compares them with the screen state behind them. The tax button
// follows the chosen batch type: enabled for the district run listed first, disabled for the
// second entry.
TEST_F(BatchTest, TheWindowShowsTheScreenAndForwardsItsCommands) {
    rwtest::TestPresenter presenter;
    app::clsGlobalParam gp;
    gp.LogonUserGroup = 3;
    gp.ReportYear = 2004;
    gp.ReportPeriod = 2;
    gp.CountyID = 98;
    gp.DistrictID = 98765;
    app::batch::BatchScreenServices services;
    services.conn = conn();
    services.calculate = inProcess;
    app::frmBatch w(gp, services);
    w.Load();
    EXPECT_EQ(w.Caption(), QStringLiteral("Calculate Revenue Limit "));
    ASSERT_EQ(w.cboBatch->ListCount(), 2);
    EXPECT_EQ(w.cboBatch->Text(), QStringLiteral("District Revenue Limit"));
    EXPECT_TRUE(w.cmdTax->isEnabled());
    EXPECT_FALSE(w.cmdAbort->isEnabled());

    // Start with the empty tax box: the check's message, nothing run.
    presenter.answerMsgBox(forms::vbOK);
    // The box opens during the click, so its answer has to be queued beforehand or the click would
    // find none.
    w.cmdStart->click();
    EXPECT_EQ(presenter.messages(),
              (std::vector<std::string>{"Local Property Taxes is required!"}));
    EXPECT_TRUE(w.cmdStart->isEnabled());

    // The choice has to reach the screen's own state as well as the button.
    w.cboBatch->setListIndex(1);
    EXPECT_FALSE(w.cmdTax->isEnabled());
    EXPECT_EQ(w.screen().state().selected, 1);
}

}  // namespace
}  // namespace batchtest
