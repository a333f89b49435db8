// The infant funding prints of a SELPA: the allocation report's cells computed from the
// allocation row, the SELPA rates and the year's parameters, the transfers in order, and the
// justification text that counts as none when blank.

#include "PrintFixture.h"
#include "app/print/EntryPrint.h"
#include "app/print/EntryReports.h"
#include "app/print/modMain.h"
#include "vb/Conversion.h"

namespace printtest {
namespace {

class InfantPrint : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        // A SELPA's allocation for district 98765 at P-2 of 2004.
        sql("INSERT INTO InfantFundingAllocation (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
            "SCHOOL_DISTRICT_ID, SCHOOL_ID, SelpaAUDist, SelpaAUDistSchoolId, P1AllocSDC1Se, "
            "P2AllocSDC1Se, P1AllocSDC1SeOp, P2AllocSDC1SeOp, P1AllocSDC2Se, P2AllocSDC2Se, "
            "P1AllocSDC2SeOp, P2AllocSDC2SeOp, P1AllocDIS, P2AllocDIS, InDTSCert, InDTSClass) "
            "VALUES (2004, 2, 98, 10980, 9809001, 98765, 0, 2, 4, 3, 2, 1, 1, 2, 2, 2, 2, 1, 4)");
        // The SELPA's rates are this fixture's own, not the demo database's.
        sql("DELETE FROM LeaSelpaParams");
        sql("INSERT INTO LeaSelpaParams (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
            "Au_County, SchoolDistrictName, SDCrate, RSPrate, DISrate, Aiderate, SSR, NSSSR, SSSR) "
            "VALUES (2004, 98, 98765, 0, 98, 'Larchmere Unified School District', 100, 50, 41.5, "
            "10, 0.1, 0.25, 0.5)");
        // So are the year's cost-of-living figures.
        sql("DELETE FROM Param");
        sql("INSERT INTO Param (FISCAL_YEAR, COLASDC, COLARSP, COLADIS, COLAAides) VALUES "
            "(2004, 4, 2, 0.5, 0.5)");
        args.countyId = 98;
        args.countyName = "Larchmere County";
        args.districtId = 10980;
        args.districtName = "Larchmere County Office of Education";
        args.schoolId = 9809001;
        args.reportYear = 2004;
        args.fiscalYearCaption = "Fiscal Year: 2004-05";
        args.periodId = 2;
        args.periodText = "P-2";
        args.formNo = 102;
        args.printIt = false;
    }
    ado::RecordsetPtr allocation() {
        std::string form = "INFANTFUNDINGALLOCATIONDATA", table = form;
        return app::OpenRows(
            app::BuildReportRecordSource(form, table, 2004, 98, 2, 10980, 9809001, false, 0, 0));
    }
    app::ScreenReportArgs args;
};

TEST_F(InfantPrint, TheAllocationCellsFollowFromTheRowRatesAndParameters) {
    // A second year of the rates and the directory must not change the row or double it.
    sql("INSERT INTO LeaSelpaParams (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "Au_County, SDCrate, DISrate, Aiderate, SSSR) VALUES (2005, 98, 98765, 0, 98, 900, 900, "
        "900, 9)");
    sql("INSERT INTO Param (FISCAL_YEAR, COLASDC) VALUES (2005, 77)");
    addDirectoryYear(2005);
    ado::RecordsetPtr rs = allocation();
    ASSERT_EQ(rs->RecordCount(), 1);
    // By hand: B-6 = 4 + 100, B-10 = 0.5 + 41.5, B-12 = 0.5 + 10, B-13 = 21.
    // A-13 = (2 + 4) / 2 = 3 allocated, (3 + 2) / 2 = 2.5 operated; A-14 1 and 2.
    // A-19 = 1 + 4 * 10.5 / 42 = 2; A-18 = (2 + 2) / 2 = 2.
    // C-1 = 2.5 * (104 + 10.5) = 286.25, C-2 = 1 * (104 + 21) = 125, C-3 = 411.25,
    // C-4 = 411.25 * 0.5 = 205.625, C-5 = 616.875; C-14 = 2 * 42 = 84, C-15 = 21, C-16 = 105;
    // C-17 = 616.875 + 105 = 721.875.
    const std::pair<const char*, double> cells[] = {
        {"P1P2AllocSDC1Se", 3},   {"P1P2AllocSDC1SeOp", 2.5}, {"P1P2AllocDISOp", 2},
        {"P1P2TotalAlloc", 6},    {"P1P2TotalOp", 6.5},       {"CYSDCrate", 104},
        {"CYDISrate", 42},        {"CY1AideRate", 10.5},      {"CY2AideRate", 21},
        {"C1", 286.25},           {"C2", 125},                {"C3", 411.25},
        {"C4", 205.625},          {"C5", 616.875},            {"C10", 0},
        {"C13", 0},               {"C14", 84},                {"C15", 21},
        {"C16", 105},             {"C17", 721.875},           {"SSSR", 0.5},
    };
    for (const auto& [column, expected] : cells)
        EXPECT_DOUBLE_EQ(vb::CDbl(rs->Value(column)), expected) << column;
    EXPECT_EQ(vb::CStr(rs->Value("SchoolDistrictName")), "Larchmere Unified School District");
}

TEST_F(InfantPrint, ThePreviewShowsTheAllocationUnderItsTitle) {
    const QString pdf = answerPreviewWithPdf();
    app::PrintInfantFundingAllocationData(args);
    const QString text = printtest::pdfText(pdf);
    EXPECT_TRUE(text.contains("SELPA Infant Funding Ages 0-2 Program Allocation Report"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("286.25"));
    EXPECT_TRUE(text.contains("Fiscal Year: 2004-05"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(InfantPrint, TransfersInComeFirstWithTheirStoredNamesAndAJustificationWithoutTextIsNone) {
    sql("INSERT INTO InfantFundingTransfer (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, SelpaAU, SelpaAUSchoolId, SelpaDist, SelpaDistSchoolId, TrType, TrSDC1, "
        "SelpaAUName, SelpaDistrictName) VALUES "
        "(2004, 2, 98, 10980, 9809001, 10980, 9809001, 98711, 0, 2, 1, 'Larchmere SELPA AU', "
        "'Willow Creek District'), "
        "(2004, 2, 98, 10980, 9809001, 10980, 9809001, 98765, 0, 1, 2, 'Larchmere SELPA AU', "
        "'Fernhill Elementary District')");
    const QString pdf = answerPreviewWithPdf();
    app::PrintInfantFundingTransfer(args);
    const QString text = printtest::pdfText(pdf);
    const qsizetype in = text.indexOf("Transferring in SELPA District");
    const qsizetype out = text.indexOf("Transferring out SELPA District");
    EXPECT_GE(in, 0) << text.toStdString();
    EXPECT_GT(out, in);
    // The partners' names as the rows keep them, whatever the directory calls them now.
    EXPECT_TRUE(text.contains("98765 Fernhill Elementary District")) << text.toStdString();
    EXPECT_TRUE(text.contains("10980 Larchmere SELPA AU")) << text.toStdString();

    struct Case {
        const char* name;
        const char* justification;  // nullptr: Null
        bool prints;
    };
    const Case cases[] = {{"blanks", "'   '", false}, {"null", nullptr, false}, {"text", "'Needed'", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql("DELETE FROM InfantFunding");
        sql(std::string("INSERT INTO InfantFunding (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                        "SCHOOL_DISTRICT_ID, SCHOOL_ID, Justification) VALUES (2004, 2, 98, 10980, "
                        "9809001, ") + (c.justification ? c.justification : "NULL") + ")");
        app::printState().PrintRunLog.clear();
        app::ScreenReportArgs run = args;
        run.printIt = true;
        app::PrintInfantFundingJustification(run);
        const std::string log = app::printState().PrintRunLog;
        // A justification without text ends its line; only a table without rows goes on.
        if (c.prints)
            EXPECT_EQ(log.find("No Records to Print"), std::string::npos) << log;
        else
            EXPECT_EQ(log, "\t - No Records to Print\r\n");
    }
    sql("DELETE FROM InfantFunding");
    app::printState().PrintRunLog.clear();
    app::ScreenReportArgs run = args;
    run.printIt = true;
    app::PrintInfantFundingJustification(run);
    EXPECT_EQ(app::printState().PrintRunLog, "\t - No Records to Print");
}

}  // namespace
}  // namespace printtest
