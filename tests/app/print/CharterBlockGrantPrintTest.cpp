// The charter block grant screen prints its resident and supplemental-hours rows on their own
// reports, straight to the printer (here: PDF files, no printer being installed), headed from
// their own rows; a report run logs the rows of all types.

#include "PrintFixture.h"
#include "app/print/modMain.h"

namespace printtest {
namespace {

// Prints the block grant screen from two stored rows of one school, TYPE 1 with a kindergarten
// figure and TYPE 2 with supplemental hours, and reads back the PDFs. The fixture stores the rows
// and writes small stand-alone layouts; print() resets the state shared between runs and calls
// app::mPrintForm. The test makes both kinds of run over the same rows, so what differs between
// them comes from PrintRunActive: a report run answers in PrintRunLog, the Print command in a
// message.
class CharterBlockGrantPrint : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        // The name is compared without regard to case, and the table is created just when the
        // lookup finds none, since a second CREATE TABLE would fail.
        if (rows("select name from sqlite_master where name = 'ATT_CS_BG_U' collate nocase")
                .empty()) {
            std::string ddl =
                "CREATE TABLE ATT_CS_BG_U (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, "
                "SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG, TYPE LONG, OptionDay LONG, Dater "
                "DATETIME, Kinder1 DOUBLE";
            // Each name adds ", NAME DOUBLE" to a column list still open; the closing bracket
            // comes with the call that runs it.
            for (const char* c :
                 {"ELEM_SUMMERSCHL_GRADEK12_CORE", "ELEM_SUMMERSCHL_GRADE7TO12",
                  "ELEM_SUMMERSCHL_RET_2TO6", "ELEM_SUMMERSCHL_RET_7TO9",
                  "ELEM_SUMMERSCHL_PLOM_2TO6", "ELEM_SUMMERSCHL_7TO8_INT_PGM",
                  "HIGH_SUMMERSCHL_GRADEK12_CORE", "HIGH_SUMMERSCHL_GRADE7TO12",
                  "HIGH_SUMMERSCHL_RET_7TO9", "ELEM_SUPPL_INS_HR_TOT", "HIGH_SUPPL_INS_HR_TOT"})
                ddl += std::string(", ") + c + " DOUBLE";
            sql(ddl + ")");
        }
        // Kinder1 12.5 goes through the "#,##0.00" of the 11 layout and is looked for as 12.50,
        // which the unformatted 22 layout would not give.
        sql("INSERT INTO ATT_CS_BG_U (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, TYPE, OptionDay, Kinder1) VALUES (2004, 2, 98, 98765, 9801001, 1, 0, "
            "12.5)");
        // The table as created here has no CEASE column, though the 33 layout binds txt200 to it.
        // For this row, with OptionDay 1, the test expects Yes in that place.
        sql("INSERT INTO ATT_CS_BG_U (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, TYPE, OptionDay, ELEM_SUPPL_INS_HR_TOT) VALUES (2004, 2, 98, 98765, "
            "9801001, 2, 1, 640)");
        addDirectoryYear(2005);
        writeFrameLayout("rptATT_CS_BG_U_11", R"({"type": "textbox", "name": "TKinder1",
            "dataField": "Kinder1", "dataFormat": "#,##0.00", "width": 2000, "height": 240})");
        writeFrameLayout("rptATT_CS_BG_U_22", R"({"type": "textbox", "name": "TKinder1",
            "dataField": "Kinder1", "width": 2000, "height": 240})");
        // The label ends at 6000 and the answer starts at 6100 on the same top, so question and
        // answer are read back as one line, "year? Yes".
        writeFrameLayout("rptATT_CS_BG_U_33", R"({"type": "label", "name": "lbl200",
              "caption": "Did the charter school cease operation during the current fiscal year?",
              "width": 6000, "height": 240},
            {"type": "textbox", "name": "txt200", "dataField": "CEASE", "left": 6100,
             "width": 900, "height": 240},
            {"type": "line", "name": "ln200", "left": 6100, "top": 240, "width": 900},
            {"type": "textbox", "name": "TTotal", "dataField": "ELEM_SUPPL_INS_HR_TOT",
             "left": 7100, "width": 2000, "height": 240})");
        // Both parameter objects get the same school and titles, so the print finds the same
        // values whichever of the two it reads.
        for (app::clsGlobalParam* r : {&app::globalParam(), &gp}) {
            r->SchoolId = 9801001;
            r->formname = "ATT_CS_BG_U";
            r->FormDisplayName = "Charter Block Grant";
            r->FormDisplayTitle = "Charter School Block Grant ADA";
        }
    }
    // The screen printed in a report run or from its Print command, whose one message is
    // answered; the printouts of an earlier print gone.
    void print(bool reportRun) {
        presenter.clear();
        QDir(temp.filePath("Printouts")).removeRecursively();
        // A fresh state also empties PrintRunLog; the log of the report run would otherwise fail
        // the empty-log check of the Print command that follows it.
        app::printState() = app::PrintEngineState{};
        app::printState().PrintRunActive = reportRun ? -1 : 0;
        // The answer has to be waiting before the print starts. A report run gets none, as it must
        // show no message.
        if (!reportRun) presenter.answerMsgBox(forms::vbOK);
        std::string table = "ATT_CS_BG_U";
        app::mPrintForm(gp, table, false);
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
};

TEST_F(CharterBlockGrantPrint, EachTypeWithRowsGoesToThePrinterHeadedFromItsRows) {
    for (const bool reportRun : {true, false}) {
        SCOPED_TRACE(reportRun ? "report run" : "Print command");
        print(reportRun);

        QDir out(temp.filePath("Printouts"));
        // Sorting by name fixes the order the checks rely on: files[0] is the resident report,
        // files[1] the hours report.
        const QStringList files = out.entryList({"*.pdf"}, QDir::Files, QDir::Name);
        ASSERT_EQ(files.size(), 2) << files.join(", ").toStdString();
        const std::string log = app::printState().PrintRunLog;
        if (reportRun) {
            EXPECT_TRUE(presenter.calls().empty());
            // rfind with position 0 is a prefix test, so the log may go on after its count line.
            EXPECT_EQ(log.rfind("\t- Number of Record(s) Saved as PDF = 2\r\n", 0), 0u) << log;
        } else {
            // No preview: one message says where both reports went.
            ASSERT_EQ(presenter.calls().size(), 1u);
            EXPECT_TRUE(presenter.last().text.startsWith("The reports were saved as\r\n"));
            EXPECT_TRUE(
                presenter.last().text.endsWith(".pdf\r\n(the print system cannot be reached)"))
                << presenter.last().text.toStdString();
            EXPECT_TRUE(log.empty()) << log;
        }
        const QString resident = pdfText(out.filePath(files[0]));
        EXPECT_TRUE(resident.contains("12.50")) << resident.toStdString();
        const QString hours = pdfText(out.filePath(files[1]));
        for (const char* expected :
             {"Charter School Block Grant ADA", "Direct Funded Charter School -- Yes",
              "District: Larchmere Unified School District : Sycamore Ridge Charter Academy",
              "9801001 0901",
              "Did the charter school cease operation during the current fiscal "
              "year? Yes",
              "640"}) {
            EXPECT_TRUE(hours.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                     << hours.toStdString();
        }
    }
}

}  // namespace
}  // namespace printtest
