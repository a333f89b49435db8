// The charter revenue-limit report printed from a stored row with the program's own layout: the
// cease answer from the row's OptionDay, the resident and non-resident totals, the supplemental
// hours total and the track columns, in a report run straight to a PDF file.

#include <QRegularExpression>

#include "PrintFixture.h"
#include "app/print/DataReports.h"
#include "app/print/EntryPrint.h"
#include "app/print/modMain.h"

namespace printtest {
namespace {

// Stores one charter row, prints it through app::mPrintForm as a report run and compares the text
// of the resulting PDF. The fixture sets the row and the screen's parameters, and printRun()
// returns the text the test searches. The county office test at the end takes a shorter path on
// the plain PrintTest fixture: it builds the record source itself, hands the rows to the report
// and exports it without the print engine.
class CharterRevenueLimitPrint : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        // The figures differ from one another, so a total printed from the wrong column shows up:
        // 2345.67 and 345.5 for the A-23 line, 54.75 for A-48, 640 for B-8.
        sql("INSERT INTO ATT_CS_RL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, ELEM_REGSCHL_KINDER, ELEM_ADA_TOT, HIGH_ADA_TOT, ClassTotElem, "
            "NRES_ELEM_ADA_TOT, ELEM_SUPPL_INS_HR_TOT, NumberOfSchDayST, CHECKSBEAppWa, "
            "ANumberOfSchDayMT, AAdaKto12Res, OptionDay) VALUES (2004, 2, 98, 98765, 9801001, "
            "1234.5, 2345.67, 345.5, 111.25, 54.75, 640, 180, 1, 175, 98.5, 1)");
        for (app::clsGlobalParam* r : {&app::globalParam(), &gp}) {
            r->SchoolId = 9801001;
            r->formname = "ATT_CS_RL";
            r->FormNo = 41;
            r->FormDisplayName = "Charter Revenue Limit";
            r->FormDisplayTitle = "Charter School Revenue Limit";
        }
    }

    QString printRun() {
        // This must be set before the print: no answer to a message or preview is prepared here.
        app::printState().PrintRunActive = -1;
        std::string table = "ATT_CS_RL";
        app::mPrintForm(gp, table, false);
        EXPECT_TRUE(errors.empty()) << errors.front();
        const QStringList files =
            QDir(temp.filePath("Printouts")).entryList({"*.pdf"}, QDir::Files);
        // An ASSERT macro cannot be used in a function that returns a value. The failure is
        // recorded by hand and empty text returned, which also keeps files[0] from being read when
        // there is no file.
        if (files.size() != 1) {
            ADD_FAILURE() << files.join(", ").toStdString();
            return {};
        }
        return pdfText(QDir(temp.filePath("Printouts")).filePath(files[0]));
    }
};

TEST_F(CharterRevenueLimitPrint, TheStoredRowPrintsItsAnswerTotalsAndTracks) {
    const QString text = printRun();
    // ADA and hours figures are expected with grouping and two decimals, 1234.5 as 1,234.50, but
    // the count of school days as a plain 180.
    for (const char* expected : {
             "A-1 Total Kindergarten 1,234.50",
             "A-23 ADA Totals (Sum of A-1 through A-21 excluding classroom-based ADA lines) "
             "2,345.67 345.50",
             "A-48 ADA Totals (Sum of A-26 through A-46 excluding classroom-based ADA lines) 54.75",
             "B-8 Total Supplemental Instructional Hours (Sum of B-1 through B-7) 640.00",
             "C-1 Number of school days from July 1 through June 30 180",
         }) {
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    }
    // The cease question is asked outside the Annual period and answered from OptionDay.
    EXPECT_TRUE(text.contains(QRegularExpression("cease operation.*Yes"))) << text.toStdString();
    // The 175 is the row's ANumberOfSchDayMT, and the 98.50 of the next check its AAdaKto12Res of
    // 98.5.
    EXPECT_TRUE(text.contains(QRegularExpression("C-2 Number of school days per track 175")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("C-3 Regular ADA K - 12 98.50")))
        << text.toStdString();
}

}  // namespace
}  // namespace printtest

namespace printtest {
namespace {

// The stored figures show the crossing: 600 + 320 + 180 = 1100 are the Elementary lines, yet 1100
// is stored in the ...High total; 2400 + 1150 + 400 = 3950 are the High lines, stored in
// ...Elementary.
TEST_F(PrintTest, TheCountyOfficeBlockGrantPrintsEachHoursTotalUnderItsOwnColumn) {
    // The stored total columns carry each other's names: ...High holds the Elementary total.
    sql("INSERT INTO AttCsBgCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, GradesK12CoreInstructionElementary, Grades7to12RemedialInstructionElementary, "
        "Grades7to9PupilsRetainedElementary, GradesK12CoreInstructionHigh, "
        "Grades7to12RemedialInstructionHigh, Grades7to9PupilsRetainedHigh, "
        "TotalSupplementalInstructionalHoursHigh, TotalSupplementalInstructionalHoursElementary) "
        "VALUES (2004, 2, 98, 10980, 9801003, 600, 320, 180, 2400, 1150, 400, 1100, 3950)");
    std::string form = "AttCsBgCoe", table = "AttCsBgCoe";
    // The county (98) comes before the period (2) in this call, the reverse of the column order in
    // the INSERT above.
    auto rs = app::OpenRows(
        app::BuildReportRecordSource(form, table, 2004, 98, 2, 10980, 9801003, false, 1, 0));
    ASSERT_EQ(rs->RecordCount(), 1);
    auto report = report::New<app::rptAttCsBgCoe>();
    report->setDataSource(rs);
    const QString pdf = temp.filePath("coe.pdf");
    ASSERT_TRUE(report->ExportPdf(pdf));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("B-1 Grades K - 12 Core Instruction 600.00 2,400.00")) << text.toStdString();
    // Elementary prints first, so 1,100.00 must precede 3,950.00. Binding each total by its
    // column's name would swap them.
    EXPECT_TRUE(text.contains("(Sum of B-1 through B-5) 1,100.00 3,950.00")) << text.toStdString();
}

}  // namespace
}  // namespace printtest
