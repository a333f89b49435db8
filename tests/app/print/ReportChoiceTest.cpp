// The report-choice dialog of the two screens with two reports: "&Print" takes the option
// chosen and refuses without one; "&Close" prints nothing, even after an option was chosen, and
// a report run says so.

#include "PrintFixture.h"
#include "app/print/PrintState.h"
#include "app/print/frmCharterBlockGrantPrint.h"
#include "app/print/modMain.h"
#include "forms/Buttons.h"

namespace printtest {
namespace {

using ReportChoice = PrintTest;

app::frmCharterBlockGrantPrint& dialogOf(forms::Form& form) {
    return dynamic_cast<app::frmCharterBlockGrantPrint&>(form);
}

TEST_F(ReportChoice, PrintTakesTheOptionChosenAndAsksForOneWhenNoneIs) {
    struct Case {
        const char* form;
        const char* second;
        int16_t choice;
    };
    for (const Case& c :
         {Case{"AttCsBgCoe", "ADA Allocation", 2},
          Case{"DISTRICTLIMITK12", "Certified District Revenue Limit Data Collection Fields", 3}}) {
        SCOPED_TRACE(c.form);
        presenter.clear();
        presenter.answerModal([&](forms::Form& form) {
            auto& dialog = dialogOf(form);
            EXPECT_EQ(dialog.Caption(), "Reports");
            EXPECT_EQ(dialog.optReportTwo->Caption(), c.second);
            dialog.cmdPrint->setValue(true);
            EXPECT_TRUE(dialog.isVisible());
            dialog.optReportTwo->setValue(true);
            dialog.cmdPrint->setValue(true);
        });
        presenter.answerMsgBox(forms::vbOK);
        EXPECT_EQ(app::ChooseReportType(c.form), c.choice);
        EXPECT_EQ(app::printState().ReportTypeChoice, c.choice);
        ASSERT_EQ(presenter.calls().size(), 2u);
        EXPECT_EQ(presenter.last().text, "Please make a selection");
        EXPECT_EQ(presenter.last().buttons, forms::vbInformation);
    }
}

TEST_F(ReportChoice, CloseAfterChoosingPrintsNothing) {
    // The dialog asks only where a report can come of the answer.
    writeFrameLayout("rptAttCsBgCoe");
    writeFrameLayout("rptAttCoeBgADA");
    gp.formname = "ATTCSBGCOE";
    presenter.answerModal([](forms::Form& form) {
        auto& dialog = dialogOf(form);
        dialog.optReportOne->setValue(true);
        dialog.cmdClose->setValue(true);
    });
    std::string table = "AttCsBgCoe";
    app::mPrintForm(gp, table, false);
    EXPECT_EQ(presenter.calls().size(), 1u);
    EXPECT_EQ(app::printState().ReportTypeChoice, app::kNoReportChoice);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(app::printState().PrintRunLog.empty());
}

// Closed without a report chosen in a report run: the LEA's line says that its report was not
// printed and why, and the run, counting it, does not end "Completed". A print of its own says
// nothing (the clerk closed the choice).
TEST_F(ReportChoice, ClosedWithoutAChoiceInARunIsSaidNotPrintedAndTheRunEndsEnded) {
    writeFrameLayout("rptAttCsBgCoe");
    writeFrameLayout("rptAttCoeBgADA");
    gp.formname = "ATTCSBGCOE";
    struct Case {
        const char* name;
        bool reportRun;
        std::string line;  // what the print adds to the LEA's line of the run's log
        std::string last;  // the run's last line
    };
    const Case cases[] = {
        {"a print of its own", false, "", " Print Operation Completed."},
        {"a report run", true,
         "\t- not printed: the window \"Reports\" was closed without a report chosen\r\n",
         " Print Operation Ended: 1 report(s) not printed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::PrintRunScope run;
        presenter.clear();
        presenter.answerModal([](forms::Form& form) { dialogOf(form).cmdClose->setValue(true); });
        app::printState().PrintRunActive = c.reportRun ? -1 : 0;
        std::string table = "AttCsBgCoe";
        app::mPrintForm(gp, table, false);
        app::printState().PrintRunActive = 0;
        EXPECT_EQ(presenter.calls().size(), 1u);
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_EQ(app::printState().PrintRunLog, c.line);
        const std::string log = app::FinishRunLog("");
        EXPECT_TRUE(log.ends_with(c.last)) << log;
    }
}

}  // namespace
}  // namespace printtest
