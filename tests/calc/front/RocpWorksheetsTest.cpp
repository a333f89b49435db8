// The four ROC/P worksheets on a small fixture of Larchmere Unified (county 98, district 98765)
// and the Larchmere Valley ROP (98901), fiscal year 2004. Expected figures are derived by hand
// from the worksheet formulas; RV(x, d) is RoundValue of x to d decimals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures.h"
#include "calc/front/FrontCalculations.h"
#include "calc/front/GeneralRoutines.h"
#include "com/ModuleState.h"
#include "support/TestDatabase.h"

namespace {

using calctest::Expected;
using calctest::expectRow;
using calctest::kNull;
using vb::Variant;

class RocpWorksheets : public ::testing::Test {
  protected:
    void SetUp() override {
        com::StoreConnectionString(db_.connectionString());
        calctest::clearDemoFigures(db_.connectionString());
    }
    void TearDown() override { com::StoreConnectionString(""); }

    void execute(const std::vector<std::string>& sqls) {
        calctest::execute(db_.connectionString(), sqls);
    }
    std::shared_ptr<ado::Recordset> rows(const std::string& sql) {
        return calctest::openRows(db_.connectionString(), sql);
    }

    rwtest::TestDatabase db_;
};

const char* const kParam2004 =
    "INSERT INTO Param (FISCAL_YEAR, StatewideAverageRevenueLimitGrowth, ROCPRevLtFactor, "
    "EstStateRocp, GMinGrthADARocp, FundedGrowthROCPFactor, ProFactor) "
    "VALUES (2004, 2500, 85.5, 3000, 2.5, 0.025, 0.9)";

// ROCPALL, period 3 (Annual). Inputs:
//   Param: statewide growth 2500, COLA 85.50, estimated state rate 3000, guaranteed minimum
//   growth 2.50, funded growth factor 0.025, proration factor 0.9.
//   Preload of ROP 98901, period 3: base ADA 100.10, growth funding 5000, excess growth funding
//   1250, revenue received 290000, P-2 grades 9-12 served 400, actual funded ADA 103.80, rate per
//   excess ADA 1500, reserve 1000, excess taxes 200, excess local income per ADA 1.50. A period 1
//   row with other figures comes first by key; the row's own period is the one used.
//   ROCPLOCAL of the LEA, period 3: estimated ADA 60.10 + 50.20, OrvWORKS ADA 3.50 + 2.50.
//   ROCPLOCALADA: approved OrvWORKS ADA 4.00 for ROP 98901 (9.90 for ROP 98800, first by key).
// Derivation:
//    4 = 5000 + 1250 = 6250;  6 = RV(6250 / 2500, 2) = 2.50;  7 = 100.10 + 2.50 = 102.60
//    9 = RV(290000 / 102.60, 2) = RV(2826.5107.., 2) = 2826.51;  11 = RV(2826.51 + 85.50, 2)
//      = 2912.01;  13 = 60.10 + 50.20 = 110.30;  14 = lesser(102.60, 110.30) = 102.60
//   15 = 110.30 - 102.60 = 7.70;  19 = RV(400 * 0.025, 0) = 10;  20 = RV(10 / 3000, 2) = 0.00
//   21 = 2.50 > 0.00, so RV(2.50, 2) = 2.50;  23 = 103.80 - 102.60 = 1.20 (not below 0)
//   24 = 2.50 + 1.20 = 3.70;  25 = lesser(7.70, 3.70) = 3.70;  26 = 7.70 - 3.70 = 4.00
//   27 = RV(2912.01 * 102.60, 0) = RV(298772.226, 0) = 298772;  28 = RV(3000 * 3.70, 0) = 11100
//   30 = RV(11100 * 0.9, 0) = 9990;  31 = 298772 + 9990 = 308762
//   period 3: 32 = 4.00;  33 = 3.50 + 2.50 = 6.00;  34 = least(4.00, 4.00, 6.00) = 4.00
//     35 = RV(2912.01 * 4.00, 0) = 11648;  36 = 4.00 - 4.00 = 0;  38 = 0 * 1500 = 0
//     39 = 308762 + 11648 + 0 = 320410
//   period 2: 32 = 0;  34 = 0;  35 = 0;  36 = 4.00;  38 = 4.00 * 1500 = 6000
//     39 = 308762 + 0 + 6000 = 314762
//   43 = (102.60 + 3.70) * 1.50 = 159.45;  44 = 39 + 1000 + 200 + 159.45
//   45 = RV(44 / 110.30, 10): 321769.45 / 110.30 = 2917.2207615594 (period 3),
//        316121.45 / 110.30 = 2866.0149592022 (period 2)
// In binary doubles 60.10 + 50.20 - 102.60 - 3.70 is 4.000000000000014, which leaves a
// EligExcessADA of 1.4E-14 where the figures give exactly 0.
TEST_F(RocpWorksheets, RevenueLimitOfAnRocp) {
    const std::string preload =
        "INSERT INTO Preload (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "ROP, PriorYearBaseADA, PriorYearGrowthFunding, PriorYearExcessGrowthFunding, "
        "TotalROCPRevenueReceivedOrvWORKSRevenue, PriorYearP2Grades9to12ServedByROCP, "
        "ROCPActFundedADA, ROCPrevLtExcessGrowthADA, ROCPExcessPYROCPReserve, ROCPExcessTaxes, "
        "ROCPExcessLocalIncomeperADA) VALUES ";
    const std::string local =
        "INSERT INTO ROCPLOCAL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "ROP, ROP_DISTRICT, EstAnnADA, OrvWorksADAActual) VALUES ";
    execute({
        kParam2004,
        preload + "(2004, 1, 98, 98901, 0, 98901, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)",
        preload + "(2004, 3, 98, 98901, 0, 98901, 100.1, 5000, 1250, 290000, 400, 103.8, 1500, "
                  "1000, 200, 1.5)",
        local + "(2004, 3, 98, 98765, 0, 98901, 98765, 60.1, 3.5)",
        local + "(2004, 3, 98, 98765, 0, 98901, 98711, 50.2, 2.5)",
        "INSERT INTO ROCPLOCALADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, ROP, OrvWORKSADA) VALUES (2004, 3, 98, 98765, 0, 98800, 9.9), "
        "(2004, 3, 98, 98765, 0, 98901, 4)",
        "INSERT INTO ROCPALL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "School_Name, ROP) VALUES (2004, 2, 98, 98765, 0, 'Larchmere Unified', 98901), "
        "(2004, 3, 98, 98765, 0, 'Larchmere Unified', 98901)",
    });
    const std::vector<Expected> common = {
        {"PriorYearBaseADA", 100.1},
        {"PriorYearGrowthFunding", 5000},
        {"PriorYearExcessGrowthFunding", 1250},
        {"TotalPriorYearGrowthFunding", 6250},
        {"StatewideAverageRevenueLimitGrowth", 2500},
        {"PriorYearFundedGrowthADA", 2.5},
        {"PriorYearFundedADA", 102.6},
        {"TotalROCPRevenueReceivedOrvWORKSRevenue", 290000},
        {"PriorYearWeightedAverageBaseRevenueLimitPerADA", 2826.51},
        {"COLAPerADA", 85.5},
        {"BaseRevenueLimit1", 2912.01},
        {"EstimatedStatewideAverageRevenueLimitGrowthPerADA", 3000},
        {"EstimatedAnnualADA", 110.3},
        {"BaseRocpAda", 102.6},
        {"ROCPGrowthADA", 7.7},
        {"GuaranteedMinimumGrowthADA", 2.5},
        {"PriorYearP2Grades9to12ServedByROCP", 400},
        {"FundedGrowthROCPFactor", 0.025},
        {"TotalPriorYearP2Grades9to12ServedByROCP", 10},
        {"FundedGrowthAllocation", 0},
        {"FundDiff", 2.5},
        {"ActualFundedADA", 103.8},
        {"ActualFundedADALessThePriorYearFundedADA", 1.2},
        {"TotGrowthADA", 3.7},
        {"AllowedGrowthADA", 3.7},
        {"ExcessGrowthADA", 4},
        {"BaseRevenueLimit2", 298772},
        {"FundedGrowthRevenueLimit", 11100},
        {"ProFactor", 0.9},
        {"ProRevLt", 9990},
        {"TotalROCPRevenueLimit1", 308762},
        {"EstiOrvWorks", 6},
        {"RevLtperExcessADA", 1500},
        {"GreaterOfSmallROCPOrTotalROCPRevenueLimit", 1000},
        {"ExcessLocalIncome", 200},
        {"EstimatedAmountOfExcessLocalIncomePerADA", 1.5},
        {"EntitlementOfExcessLocalIncome", 159.45},
    };

    auto rs = rows("SELECT * FROM ROCPALL ORDER BY PERIOD_ID");
    rs->MoveLast();  // the Annual row's keys select the inputs
    ASSERT_TRUE(calc::DispatchCalculation("RocpAll", rs, nullptr).isTrue());
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    expectRow(*rs, common);
    expectRow(*rs, {{"ApprovedOrvWORKSADA", 4},
                    {"OrvWORKSAllocation", 4},
                    {"RevLtOrvWorkADA", 11648},
                    {"EligExcessADA", 0},
                    {"ExcessGrowthRL", 0},
                    {"ROCPRevLt", 320410},
                    {"ROCPRevenueLimit", 321769.45},
                    {"AmountPerADA", 2917.2207615594}});
    rs->MoveFirst();  // period 2: no OrvWORKS ADA, all excess growth at the excess rate
    expectRow(*rs, common);
    expectRow(*rs, {{"ApprovedOrvWORKSADA", 0},
                    {"OrvWORKSAllocation", 0},
                    {"RevLtOrvWorkADA", 0},
                    {"EligExcessADA", 4},
                    {"ExcessGrowthRL", 6000},
                    {"ROCPRevLt", 314762},
                    {"ROCPRevenueLimit", 316121.45},
                    {"AmountPerADA", 2866.0149592022}});

    // Without the year's parameters the first read of them (step 5) fails; steps 1 to 4 stay.
    execute({"DELETE FROM Param"});
    rs = rows("SELECT * FROM ROCPALL ORDER BY PERIOD_ID");
    rs->MoveLast();
    EXPECT_FALSE(calc::CalcROCPALL(rs, nullptr));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->MoveFirst();
    expectRow(*rs, {{"TotalPriorYearGrowthFunding", 6250},
                    {"StatewideAverageRevenueLimitGrowth", kNull}});
}

// SCHA, period 3, rows in key order (ROP, ROP_DISTRICT), called on the third:
//   c  ROP 74872 / 98765: always small, so ROCPSCHOOLREVLOCAL (20.25) although ROCPLOCAL has 77;
//      ROCPALLSMALL: limit 250000, ADA 81: RV(RV(250000 / 81, 10) * 20.25, 0)
//      = RV(3086.4197530864 * 20.25, 0) = RV(62499.9999999996, 0) = 62500
//   b  ROP 98901 / 98711: ROCPLOCAL 12.50; ROCPALL: limit 100000, ADA 300:
//      RV(RV(100000 / 300, 10) * 12.50, 0) = RV(333.3333333333 * 12.5, 0) = RV(4166.67, 0) = 4167
//   a  ROP 98901 / 98765: ROCPLOCAL 60.10 (its ROCPSCHOOLREVLOCAL row of 99 is not used):
//      RV(333.3333333333 * 60.1, 0) = RV(20033.33, 0) = 20033
//   d  ROP 98902 / 98733: no local row at all: the row keeps its ADA of 5 and gets RevLt 0, not
//      the 1667 that the rate of the row before (333.3333333333 * 5) would give
//   e  ROP 98903 / 98765: ROCPLOCAL 10; its ROCPALL row has estimated ADA 0: RevLt 0
//   f  ROP 98904 / 98733: no local row and an empty ADA: ADA 0 and RevLt 0
TEST_F(RocpWorksheets, AllocationToParticipatingDistricts) {
    const std::string local =
        "INSERT INTO ROCPLOCAL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "ROP, ROP_DISTRICT, EstAnnADA) VALUES ";
    const std::string schoolLocal =
        "INSERT INTO ROCPSCHOOLREVLOCAL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, ROP, ROP_DISTRICT, SDAllocatedROCPADA) VALUES ";
    const std::string scha =
        "INSERT INTO SCHA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "ROP, ROP_DISTRICT, ADA, RevLt) VALUES ";
    execute({
        local + "(2004, 3, 98, 98765, 0, 98901, 98765, 60.1)",
        local + "(2004, 3, 98, 98765, 0, 98901, 98711, 12.5)",
        local + "(2004, 3, 98, 98765, 0, 74872, 98765, 77)",
        local + "(2004, 3, 98, 98765, 0, 98903, 98765, 10)",
        schoolLocal + "(2004, 3, 98, 98765, 9802004, 98901, 98765, 99)",
        schoolLocal + "(2004, 3, 98, 98765, 9802004, 74872, 98765, 20.25)",
        "INSERT INTO ROCPALL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "ROP, EstimatedAnnualADA, ROCPRevenueLimit) VALUES (2004, 3, 98, 98765, 0, 98901, 300, "
        "100000), (2004, 3, 98, 98765, 0, 98903, 0, 5000)",
        "INSERT INTO ROCPALLSMALL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, ROP, EstAnnADA, ROCPRevenueLimit) VALUES (2004, 3, 98, 98765, 0, 74872, 81, "
        "250000)",
        scha + "(2004, 3, 98, 98765, 0, 74872, 98765, NULL, NULL)",
        scha + "(2004, 3, 98, 98765, 0, 98901, 98711, NULL, NULL)",
        scha + "(2004, 3, 98, 98765, 0, 98901, 98765, NULL, NULL)",
        scha + "(2004, 3, 98, 98765, 0, 98902, 98733, 5, 999)",
        scha + "(2004, 3, 98, 98765, 0, 98903, 98765, NULL, NULL)",
        scha + "(2004, 3, 98, 98765, 0, 98904, 98733, NULL, 999)",
    });
    const std::string sql = "SELECT * FROM SCHA ORDER BY ROP, ROP_DISTRICT";
    auto rs = rows(sql);
    rs->setAbsolutePosition(3);
    ASSERT_TRUE(calc::DispatchCalculation("SchA", rs, nullptr).isTrue());
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    const double expected[][2] = {{20.25, 62500}, {12.5, 4167}, {60.1, 20033},
                                  {5, 0},         {10, 0},      {0, 0}};
    rs->MoveFirst();
    for (const auto& [ada, revLt] : expected) {
        SCOPED_TRACE(rs->AbsolutePosition());
        expectRow(*rs, {{"ADA", ada}, {"RevLt", revLt}});
        rs->MoveNext();
    }

    // Without the ROC/P's ROCPALL row the second row fails; the first keeps its figures.
    execute({"DELETE FROM ROCPALL WHERE ROP = 98901"});
    rs = rows(sql);
    rs->setAbsolutePosition(3);
    EXPECT_FALSE(calc::CalcSCHA(rs, nullptr));
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    rs->MoveFirst();
    expectRow(*rs, {{"RevLt", 62500}});
    rs->MoveNext();
    expectRow(*rs, {{"ADA", 12.5}, {"RevLt", kNull}});
}

// ROCPALLSMALLSCHL of Larchmere Valley High School (9802004), period 3. The school's local row
// of ROP 98901 carries the figures under test; a row of ROP 98800 (first by key, x 10, 5
// employees) is not the worksheet row's ROC/P. Per case: x = grades 9-12 ADA, the employees at
// the school; required and allocation from the bands; proration 1 when the employees reach the
// required number, else RV(at school / required, 4); prorated = RV(allocation * proration, 0).
//   51 with 0.5: RV(0.5 / 0.83, 4) = 0.6024; RV(49837 * 0.6024, 0) = RV(30021.81, 0) = 30022
//   175 with 1: RV(1 / 1.17, 4) = 0.8547; RV(70251 * 0.8547, 0) = RV(60043.53, 0) = 60044
TEST_F(RocpWorksheets, SmallSchoolServiceAllocation) {
    execute({
        "INSERT INTO ROCPSCHOOLREVLOCAL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, ROP, ROP_DISTRICT, PriorYearConcurrentlyEnrolledAnnualROCP, "
        "TotalGrades9to12ADASmallHighSchool, ConcurrentlyEnrolledAnnualROCPADASmallHighSchool, "
        "NumberROCPCertifiedEmployeesSmallHighSchool) VALUES "
        "(2004, 3, 98, 98765, 9802004, 98800, 98765, 1, 10, 1, 5), "
        "(2004, 3, 98, 98765, 9802004, 98901, 98765, 12.4, 175, 14.6, 1)",
        "INSERT INTO ROCPALLSMALLSCHL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, ROP, ROP_DISTRICT) VALUES (2004, 3, 98, 98765, 9802004, 98901, 98765)",
    });
    struct Case {
        const char* x;
        const char* employees;
        double required, proration, allocation, prorated;
    } cases[] = {
        {"50.99", "1", 0.5, 1, 30022, 30022},
        {"51", "0.5", 0.83, 0.6024, 49837, 30022},
        {"120", "0.5", 1.0, 0.5, 60044, 30022},
        {"60", "0.83", 0.83, 1, 49837, 49837},
        {"175", "1", 1.17, 0.8547, 70251, 60044},
        {"350.5", "2", 1.67, 1, 100273, 100273},
        {"351", "0", 0, 1, 100273, 100273},  // no required number, the allocation's band
        {"351.01", "1", 0, 1, 0, 0},
        {"-1", "1", 0, 1, 0, 0},
        {"120", "NULL", 1.0, kNull, 60044, kNull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " with " + c.employees);
        execute(
            {std::string("UPDATE ROCPSCHOOLREVLOCAL SET TotalGrades9to12ADASmallHighSchool = ") +
             c.x + ", NumberROCPCertifiedEmployeesSmallHighSchool = " + c.employees +
             " WHERE ROP = 98901"});
        auto rs = rows("SELECT * FROM ROCPALLSMALLSCHL");
        ASSERT_TRUE(calc::DispatchCalculation("ROCPALLSMALLSCHL", rs, nullptr).isTrue());
        expectRow(*rs, {{"ConcurrentlyEnrolledAnnualROPADAInTheSmallSchool", 12.4},
                        {"ActualEstimatedADAGrades9to12InTheSchool", std::stod(c.x)},
                        {"EstimatedAnnualConcurrentlyEnrolledROPADAInTheSchool", 14.6},
                        {"FullTimeEquivalentCertifiedROPEmployeesRequiredForFullFund", c.required},
                        {"EmployeeProration", c.proration},
                        {"SmallSchoolROPServiceAllocation", c.allocation},
                        {"ProratedSmallROPServiceAllocation", c.prorated}});
    }

    // An empty ADA is no number; a negative number of employees outside the bands divides by 0.
    for (const char* update : {"TotalGrades9to12ADASmallHighSchool = NULL",
                               "TotalGrades9to12ADASmallHighSchool = 400, "
                               "NumberROCPCertifiedEmployeesSmallHighSchool = -1"}) {
        SCOPED_TRACE(update);
        execute({std::string("UPDATE ROCPSCHOOLREVLOCAL SET ") + update + " WHERE ROP = 98901"});
        auto rs = rows("SELECT * FROM ROCPALLSMALLSCHL");
        EXPECT_FALSE(calc::CalcROCPALLSMALLSCHL(rs, nullptr));
        EXPECT_EQ(rs->AbsolutePosition(), 1);
    }
}

// ROCPALLSMALL of ROP 98901 for Larchmere Unified, period 2. Inputs:
//   ROCPSCHOOLREVLOCAL of the LEA: concurrently enrolled ADA 10.10 + 20.20 = 30.30 (A), prior
//   year 9.00 + 11.00 = 20.00 (B), over both its ROC/Ps.
//   ROCPALLSMALLSCHL of the LEA: prorated allocations 60044 + 30022 = 90066.
//   ROCPSCHOOLREVLOCALADA: estimated annual ADA 150.50 for ROP 98901 (999 for ROP 98800).
//   Preload of ROP 98901, period 2: funded ADA 100.30, PY funded ADA 98.00, revenue 280000 and
//   290000, excess rate 1500, reserve 1000, taxes 200, excess local income per ADA 1.50.
// Derivation:
//    3 = 150.50 - 30.30 = 120.20;  6 = lesser(120.20, 100.30 - 20.00 = 80.30) = 80.30
//    7 = 120.20 - 80.30 = 39.90;  15 = 100.30 > 0: RV(280000 / 100.30, 2) = 2791.63
//   16 = 85.50 + 2791.63 = 2877.13;  17 = greater(3000, 2877.13) = 3000
//   18 = RV(80.30 * 3000, 0) = 240900;  20 = RV(39.90 * 1500, 0) = 59850
//   21 = 240900 + 59850 = 300750;  23 = 300750 + 90066 = 390816
//   27 = 80.30 > 120.20 fails: RV(120.20 * 1.50, 0) = RV(180.3, 0) = 180
//   28 = 390816 + 1000 + 200 + 180 = 392196;  29 = RV(392196 / 150.50, 10) = 2605.9534883721
// With a funded ADA of 0 and no allocations: 5, 6, 7 become 0; 15 = 98 > 0:
//   RV(290000 / 98, 2) = 2959.18;  16 = 3044.68;  17 = 3044.68;  18 = 120.20 > 0:
//   RV(120.20 * 3044.68, 0) = RV(365970.536, 0) = 365971;  20 = 0;  21 = 365971;  22 and all
//   that add it are Null;  27 = RV(120.20 * 1.50, 0) = 180.
TEST_F(RocpWorksheets, SmallRocpRevenueLimit) {
    const std::string schoolLocal =
        "INSERT INTO ROCPSCHOOLREVLOCAL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, ROP, ROP_DISTRICT, ConcurrentlyEnrolledAnnualROCPADASmallHighSchool, "
        "PriorYearConcurrentlyEnrolledAnnualROCP) VALUES ";
    const std::string allocation =
        "INSERT INTO ROCPALLSMALLSCHL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, ROP, ROP_DISTRICT, ProratedSmallROPServiceAllocation) VALUES ";
    execute({
        kParam2004,
        schoolLocal + "(2004, 2, 98, 98765, 9802004, 98901, 98765, 10.1, 9)",
        schoolLocal + "(2004, 2, 98, 98765, 9802005, 98800, 98765, 20.2, 11)",
        allocation + "(2004, 2, 98, 98765, 9802004, 98901, 98765, 60044)",
        allocation + "(2004, 2, 98, 98765, 9802005, 98800, 98765, 30022)",
        "INSERT INTO ROCPSCHOOLREVLOCALADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
        "SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP, EstAnnualROCPADA) VALUES "
        "(2004, 2, 98, 98765, 0, 98800, 999), (2004, 2, 98, 98765, 0, 98901, 150.5)",
        "INSERT INTO Preload (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "ROP, ROCPSmallFundedROCPADA, SmallROCPFundedADA, "
        "SmallROCPRevOrvWORKSRevenueIyrApplicant, TotalROCPRevenueReceivedOrvWORKSRevenue, "
        "ROCPrevLtExcessGrowthADA, ROCPExcessPYROCPReserve, ROCPExcessTaxes, "
        "ROCPExcessLocalIncomeperADA) VALUES "
        "(2004, 2, 98, 98901, 0, 98901, 100.3, 98, 280000, 290000, 1500, 1000, 200, 1.5)",
        "INSERT INTO ROCPALLSMALL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, ROP) VALUES (2004, 2, 98, 98765, 0, 98901)",
    });
    auto rs = rows("SELECT * FROM ROCPALLSMALL");
    ASSERT_TRUE(calc::DispatchCalculation("RocpAllSmall", rs, nullptr).isTrue());
    expectRow(*rs, {{"EstAnnADA", 150.5},
                    {"CYROCPADASS", 30.3},
                    {"BaseADA", 120.2},
                    {"FundedROCPADA", 100.3},
                    {"TotAnnROCPADA", 20},
                    {"CYBaseADA", 80.3},
                    {"ExcessADA", 39.9},
                    {"PYFundedADA", 98},
                    {"PYBeforeExcess", 120.2},
                    {"StateAvgRLADA", 3000},
                    {"COLA", 85.5},
                    {"ROCPRL1", 280000},
                    {"ROCPRL2", 290000},
                    {"PyWeightedBrl", 2791.63},
                    {"RlPerAda", 2877.13},
                    {"RLperBaseADA", 3000},
                    {"RLforBaseADA", 240900},
                    {"RLperExcessADA", 1500},
                    {"RLforExcessADA", 59850},
                    {"ROCPRL", 300750},
                    {"TotSmallHighSchlAll", 90066},
                    {"SmallROCPRL", 390816},
                    {"GreaterOfSmallROCPOrTotalROCPRevenueLimit", 1000},
                    {"ExcessLocalIncome", 200},
                    {"EstimatedAmountOfExcessLocalIncomePerADA", 1.5},
                    {"EntitlementOfExcessLocalIncome", 180},
                    {"ROCPRevenueLimit", 392196},
                    {"AmountPerADA", 2605.9534883721}});

    execute({"UPDATE Preload SET ROCPSmallFundedROCPADA = 0", "DELETE FROM ROCPALLSMALLSCHL"});
    rs = rows("SELECT * FROM ROCPALLSMALL");
    ASSERT_TRUE(calc::CalcROCPALLSMALL(rs, nullptr));
    expectRow(*rs, {{"TotAnnROCPADA", 0},
                    {"CYBaseADA", 0},
                    {"ExcessADA", 0},
                    {"PyWeightedBrl", 2959.18},
                    {"RLperBaseADA", 3044.68},
                    {"RLforBaseADA", 365971},
                    {"RLforExcessADA", 0},
                    {"ROCPRL", 365971},
                    {"TotSmallHighSchlAll", kNull},
                    {"SmallROCPRL", kNull},
                    {"EntitlementOfExcessLocalIncome", 180},
                    {"ROCPRevenueLimit", kNull},
                    {"AmountPerADA", kNull}});

    // Neither funded ADA can be tested against 0 when the prior year's is empty.
    execute({"UPDATE Preload SET SmallROCPFundedADA = NULL"});
    rs = rows("SELECT * FROM ROCPALLSMALL");
    EXPECT_FALSE(calc::CalcROCPALLSMALL(rs, nullptr));
}

// An empty worksheet answers True at once: with no connection string, opening one would fail,
// as it does for a worksheet with rows.
TEST_F(RocpWorksheets, EmptyWorksheetsOpenNoConnection) {
    com::StoreConnectionString("");
    for (const char* table : {"ROCPALL", "SCHA", "ROCPALLSMALLSCHL", "ROCPALLSMALL"}) {
        SCOPED_TRACE(table);
        auto empty = calctest::fabricate({"FISCAL_YEAR"}, 0);
        EXPECT_TRUE(calc::DispatchCalculation(table, empty, nullptr).isTrue());
        auto rs = rows(std::string("SELECT * FROM ") + table);
        rs->AddNew();
        for (const char* key : {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID",
                                "SCHOOL_ID", "ROP", "ROP_DISTRICT"}) {
            if (rs->Fields().Contains(key)) rs->setValue(key, Variant::Long(1));
        }
        rs->Update();
        EXPECT_TRUE(calc::DispatchCalculation(table, rs, nullptr).isFalse());
    }
}

}  // namespace
