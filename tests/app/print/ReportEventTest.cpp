// The event code of the data reports: the printer-error event, the cease-operation question
// that prints only outside the Annual period, and the charter summaries that print landscape.

#include "PrintFixture.h"
#include "app/print/DataReports.h"

namespace printtest {
namespace {

// Makes reports from small layouts, triggers their event code and reads back what it did to
// message boxes, control visibility and orientation. The layouts must be in the fixture's folder
// before report::New is called, which SetUp sees to. The period in app::globalParam() is
// program-wide and steers the cease controls, either when a report is made or, for
// rptATT_CS_BG_U_33, at Init. This fragment gives the layouts those three controls.
const char* const kCeaseLine = R"({"type": "label", "name": "Lbl200", "width": 900,
                                   "height": 240},
                                  {"type": "textbox", "name": "Txt200", "dataField": "CEASE",
                                   "width": 900, "height": 240},
                                  {"type": "line", "name": "Ln200", "width": 900})";

class ReportEvents : public PrintTest {
  protected:
    void SetUp() override {
        // The base goes first, as it creates the layout folder that the loop writes into.
        PrintTest::SetUp();
        for (const char* name : {"rptATT_CS_RL", "rptAttCsBgCoe", "rptATT_CS_BG_U_33", "rptGATE",
                                 "rptBRL_SD_NSES_ADASUMMARY_11", "rptCS_BASUMMARY_11"})
            writeFrameLayout(name, kCeaseLine);
    }

    // Writing into a folder that does not exist fails: the runtime raises the error event.
    void failExport(report::DataReport& r) {
        // An empty recordset with the CEASE column the text box is bound to, so that the missing
        // folder is what stops the export.
        auto rows = std::make_shared<ado::Recordset>();
        rows->Fields().Append("CEASE", ado::adVarChar, 3, ado::adFldIsNullable);
        rows->Open();
        r.setDataSource(rows);
        EXPECT_FALSE(r.ExportPdf(temp.filePath("missing/folder/out.pdf")));
    }
};

TEST_F(ReportEvents, APdfThatCannotBeWrittenSaysWhyOnceAndNeverAsAPrinterProblem) {
    EXPECT_EQ(app::PrinterSetupMessage().size(), 235);
    // One report of each form of the printer-error event: the full, the compact, none.
    std::vector<std::unique_ptr<report::DataReport>> reports;
    reports.push_back(report::New<app::rptGATE>());
    reports.push_back(report::New<app::rptBRL_SD_NSES_ADASUMMARY_11>());
    reports.push_back(report::New<app::rptCS_BASUMMARY_11>());
    const QString folder = QDir::toNativeSeparators(temp.filePath("missing/folder"));
    for (auto& r : reports) {
        SCOPED_TRACE(r->Name().toStdString());
        // Cleared per report, so that the count of one below stands for this report's message
        // alone.
        presenter.clear();
        presenter.answerMsgBox(forms::vbOK);
        failExport(*r);
        ASSERT_EQ(presenter.calls().size(), 1u);
        EXPECT_EQ(presenter.last().text,
                  "The PDF could not be written: the folder " + folder + " does not exist (" +
                      QDir::toNativeSeparators(temp.filePath("missing/folder/out.pdf")) + ")");
        EXPECT_EQ(presenter.last().buttons, forms::vbExclamation);
    }
    // The failure reaches the user as a message box and not the error handler.
    EXPECT_TRUE(errors.empty());
}

TEST_F(ReportEvents, TheCeaseQuestionPrintsOnlyOutsideTheAnnualPeriod) {
    for (int period : {1, 2, 3}) {
        SCOPED_TRACE(period);
        app::globalParam().ReportPeriod = period;
        const bool shown = period != 3;
        std::vector<std::unique_ptr<report::DataReport>> reports;
        reports.push_back(report::New<app::rptATT_CS_RL>());
        reports.push_back(report::New<app::rptAttCsBgCoe>());
        // The two reports above have set their controls by the time New returns; this one needs
        // Init.
        auto hours = report::New<app::rptATT_CS_BG_U_33>();
        hours->Init();
        reports.push_back(std::move(hours));
        for (auto& r : reports) {
            for (const char* name : {"lbl200", "txt200", "ln200"})
                EXPECT_EQ(r->Sections("Section3").Controls(name).Visible(), shown)
                    << r->Name().toStdString() << " " << name;
        }
    }
}

TEST_F(ReportEvents, InitFollowsThePeriodOnEveryPrintOfTheSameReport) {
    app::globalParam().ReportPeriod = 2;
    auto hours = report::New<app::rptATT_CS_BG_U_33>();
    // Made in period 2, then printed in 3 and in 1: Init has to read the period anew and set
    // visibility both ways, since code that merely hid the controls would leave them hidden at the
    // end.
    app::globalParam().ReportPeriod = 3;
    hours->Init();
    EXPECT_FALSE(hours->Sections("Section3").Controls("txt200").Visible());
    app::globalParam().ReportPeriod = 1;
    hours->Init();
    EXPECT_TRUE(hours->Sections("Section3").Controls("txt200").Visible());
}

TEST_F(ReportEvents, TheChartersSummariesPrintLandscapeWhateverThePrinter) {
    win::SetPrinterOrientation(win::vbPRORPortrait);
    EXPECT_EQ(report::New<app::rptCS_BASUMMARY_11>()->Orientation(), report::rptOrientLandscape);
    // Under the same printer setting this report comes out portrait, so the landscape above
    // belongs to the summary itself.
    EXPECT_EQ(report::New<app::rptATT_SD>()->Orientation(), report::rptOrientPortrait);
}

}  // namespace
}  // namespace printtest
