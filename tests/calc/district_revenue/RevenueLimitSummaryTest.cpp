// The district revenue limit (DISTREVLT) of Larchmere Unified, period 2, gathered from the stored
// rows of the other worksheets. RV(x, d) is RoundValue of x to d decimals.
//   Param: deficit factors 0.98 and 0.995.  REVCALC: base revenue limit per ADA 4951.10.
//   BRLSDRLADA: the 13 lines 1000.1, 2.2, 0.3, 1, 0.2, 4.4, 1.1, 3.3, 0.5, 0.6, 0.2, 0.7 and an
//   empty one: 1014.6 (1014.6000000000001 in binary doubles).
//   BRLSDNSHS: prior-year allowances 380000.4 + 260000.6, current 400000.5 + 250000.25.
//   BRLSDNSCHS: two continuation schools with revenue 62223 and 10000.5, each row repeating the
//   district's add-ons 3000 and increase 820.
//   DISTMEALS 1234.56; REVLTADJ 40100; DISTRICTLIMITK12: other adjustment 500, gain or loss
//   -250, longer day 300, excess ROC/P 200; DISTBTS 15000; CHARTERREVENUEADJ 20000; penalties
//   1000.25 (grades 1-3), 500 (grades 4-8), 250.5 (kindergarten), none of the other;
//   REVUNEMPLOYMENT 3000; PERSSFTY 4000 and 1000; DISTLOREV 953684.25; WSCSBG 300000 + 150000.5.
// Derivation:
//   TotBaseRevLt = RV(4951.10 x 1014.6, 0) = RV(5023386.06, 0) = 5023386
//   allowances: RV(640001, 0) = 640001 against RV(650000.75, 2): AllNSSS 650000.75
//   TotBaseRevLtNss = 5673386.75;  ClassSizePen = 1750.75
//   RevLtSubtoDeficit = 5673386.75 + 40100 - 250 + 1234.56 + 0 + 500 - 20000 + 15000 - 1750.75
//     = 5708220.56;  RevLtafterDeficit = RV(5708220.56 x 0.98, 0) = RV(5594056.1488, 0) = 5594056
//   RevLt = RV(5594056 x 0.995, 0) = RV(5566085.72, 0) = 5566086
//   NSCHSRev = 62223 + 10000.5 + 3000 + 820 = 76043.5
//   TotRevLt = 5566086 + 3000 + 76043.5 - 300 - 200 - 4000 + 1000 = 5641629.5
//   StPortRevLt = 5641629.5 - 953684.25 - 450000.5 = 4237944.75

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "RevenueFixture.h"
#include "calc/district/Revenue.h"
#include "calc/front/GeneralRoutines.h"

namespace revenuetest {
namespace {

using calctest::expectRow;
using calctest::kNull;

class RevenueLimitSummary : public RevenueWorksheet {
  protected:
    void SetUp() override {
        RevenueWorksheet::SetUp();
        insert("Param", {{"FISCAL_YEAR", "2004"},
                         {"DistRevLtDeficitFactor1", "0.98"},
                         {"DistRevLtDeficitFactor2", "0.995"}});
        insert("DISTMEALS", key(2) + Values{{"MealsNedy", "1234.56"}});
        insert("DISTREVLT", key(2) + Values{{"School_Name", "'Larchmere Unified'"}});
    }
    // Every gathered worksheet of the fixture above, besides meals and parameters.
    void gathered() {
        insert("REVCALC", key(2) + Values{{"TotBaseRevLt", "4951.1"}});
        insert("BRLSDRLADA", key(2) + Values{{"RegChartADA", "1000.1"},
                                             {"AnnNonPubADA", "2.2"},
                                             {"ExtAnnNonPubADA", "0.3"},
                                             {"NpsLciAda", "1"},
                                             {"NpsLciExYrAda", "0.2"},
                                             {"AnnCommADA", "4.4"},
                                             {"P2CtyCommADA", "1.1"},
                                             {"P2CtySpEdADA", "3.3"},
                                             {"CountyOfficeSplClass", "0.5"},
                                             {"AnnCtyNpsLci", "0.6"},
                                             {"AnnCtyNpsLciExt", "0.2"},
                                             {"SpEdNpNs56366", "0.7"}});
        allowances("380000.4", "400000.5", "260000.6", "250000.25");
        for (const auto& [school, revenue] :
             {std::pair{9802006L, "62223"}, std::pair{9802007L, "10000.5"}}) {
            insert("BRLSDNSCHS", key(2, 98765, school) + Values{{"TotNSCHSRev", revenue},
                                                                {"PriorYearAddOns", "3000"},
                                                                {"CurrentYearIncrease", "820"},
                                                                {"NSCHSRev", "0"}});
        }
        insert("REVLTADJ", key(2) + Values{{"Total", "40100"}});
        insert("DISTRICTLIMITK12",
               key(2) + Values{{"OtherRevenueLimitAdjustment", "500"},
                               {"InterdistrictAttendanceAgreementsGainOrLoss", "-250"},
                               {"RevenueLimitAdjustmentpursuantLongerDay", "300"},
                               {"RevenueLimitAdjustmentpursuantExcessRocp", "200"}});
        insert("DISTBTS", key(2) + Values{{"TotBTS", "15000"}});
        insert("CHARTERREVENUEADJ", key(2) + Values{{"TotrevLtAdj", "20000"}});
        insert("G13PENALTY", key(2) + Values{{"Penalty", "1000.25"}});
        insert("G48CLSPENALTY", key(2) + Values{{"Penalty", "500"}});
        insert("GKPENALTY", key(2) + Values{{"Penalty", "250.5"}});
        insert("REVUNEMPLOYMENT", key(2) + Values{{"TotUnEmpRev", "3000"}});
        insert("PERSSFTY", key(2) + Values{{"PersTotPersAdj", "4000"}, {"SftyTotPersAdj", "1000"}});
        insert("DISTLOREV", key(2) + Values{{"TotLocRev", "953684.25"}});
        insert("WSCSBG", key(2, 98765, 9801001) + Values{{"TotBGR", "300000"}});
        insert("WSCSBG", key(2, 98765, 9801007) + Values{{"TotBGR", "150000.5"}});
    }
    void allowances(const char* highPrior, const char* high, const char* elemPrior,
                    const char* elem) {
        execute({"DELETE FROM BRLSDNSHS"});
        insert("BRLSDNSHS",
               key(2, 98765, 9802004) +
                   Values{{"Type", "1"}, {"SsHighAllow1", highPrior}, {"SsHighAllow", high}});
        insert("BRLSDNSHS",
               key(2, 98765, 9802005) +
                   Values{{"Type", "2"}, {"SsHighAllow1", elemPrior}, {"SsHighAllow", elem}});
    }
    std::shared_ptr<ado::Recordset> calculated() {
        auto rs = rows("SELECT * FROM DISTREVLT");
        EXPECT_TRUE(calc::DispatchCalculation("DistRevLt", rs, nullptr).isTrue());
        return rs;
    }
};

TEST_F(RevenueLimitSummary, RevenueLimitOfADistrict) {
    gathered();
    expectRow(*calculated(), {{"AllCharterDistRevLtAdj", 20000},
                              {"UnEmpRev", 3000},
                              {"NSCHSRev", 76043.5},
                              {"BaseRevLt", 4951.1},
                              {"ClassSizePen", 1750.75},
                              {"RevLtADA", 1014.6},
                              {"TotBaseRevLt", 5023386},
                              {"AllNSSS", 650000.75},
                              {"TotBaseRevLtNss", 5673386.75},
                              {"Meals", 1234.56},
                              {"OneTimeRevAdj", 0},
                              {"SplAdjustment", 40100},
                              {"RevLtAdj", 500},
                              {"GainLoss", -250},
                              {"BTSIncFund", 15000},
                              {"RevLtSubtoDeficit", 5708220.56},
                              {"DistRevLtDeficitFactor1", 0.98},
                              {"RevLtafterDeficit", 5594056},
                              {"DistRevLtDeficitFactor2", 0.995},
                              {"RevLt", 5566086},
                              {"LongDayYrPen", 300},
                              {"ExcROCPRes", 200},
                              {"PERSAdj", 4000},
                              {"PERSSchlSaf", 1000},
                              {"TotRevLt", 5641629.5},
                              {"LocRev", 953684.25},
                              {"TotChartBGFund", 450000.5},
                              {"StPortRevLt", 4237944.75},
                              {"ExcessTaxAmount", 0}});
}

// With its meals and parameters alone every gathered figure is 0: RevLtSubtoDeficit = 1234.56,
// RevLtafterDeficit = RV(1209.8688, 0) = 1210, RevLt = RV(1203.95, 0) = 1204.
TEST_F(RevenueLimitSummary, NothingGatheredButMeals) {
    expectRow(*calculated(), {{"AllCharterDistRevLtAdj", 0},
                              {"UnEmpRev", 0},
                              {"NSCHSRev", 0},
                              {"BaseRevLt", 0},
                              {"ClassSizePen", 0},
                              {"RevLtADA", 0},
                              {"TotBaseRevLt", 0},
                              {"AllNSSS", 0},
                              {"SplAdjustment", 0},
                              {"RevLtAdj", 0},
                              {"GainLoss", 0},
                              {"BTSIncFund", 0},
                              {"RevLtSubtoDeficit", 1234.56},
                              {"RevLtafterDeficit", 1210},
                              {"RevLt", 1204},
                              {"LongDayYrPen", 0},
                              {"ExcROCPRes", 0},
                              {"PERSAdj", 0},
                              {"PERSSchlSaf", 0},
                              {"TotRevLt", 1204},
                              {"LocRev", 0},
                              {"TotChartBGFund", 0},
                              {"StPortRevLt", 1204},
                              {"ExcessTaxAmount", 0}});
}

// Local revenue above the total revenue limit: the state's portion is 0 and the difference is
// excess tax, 5641629.5 - 6000000 - 450000.5 = -808371.
TEST_F(RevenueLimitSummary, LocalRevenueAboveTheLimitIsExcessTax) {
    gathered();
    execute({"UPDATE DISTLOREV SET TotLocRev = 6000000"});
    expectRow(*calculated(), {{"StPortRevLt", 0}, {"ExcessTaxAmount", -808371}});
}

// The prior-year allowances are rounded to whole dollars and the current ones to cents before
// they are compared; on a tie the prior-year sum is taken. 325000.3 + 325000.3 = 650000.6 gives
// 650001, above 650000.75. An empty allowance counts as 0 in its sum.
TEST_F(RevenueLimitSummary, GreaterAllowanceSumAfterRounding) {
    gathered();
    struct Case {
        const char* highPrior;
        const char* high;
        const char* elemPrior;
        const char* elem;
        double expected;
    } cases[] = {
        {"325000.3", "400000.5", "325000.3", "250000.25", 650001},
        {"400000", "400000", "250000", "250000", 650000},
        {"NULL", "400000.5", "NULL", "NULL", 400000.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        allowances(c.highPrior, c.high, c.elemPrior, c.elem);
        expectRow(*calculated(), {{"AllNSSS", c.expected}});
    }
}

// One continuation high school: its own revenue (its NSCHSRev); an empty school revenue makes
// the district's empty.
TEST_F(RevenueLimitSummary, ContinuationRevenueOfEverySchool) {
    gathered();
    execute({"DELETE FROM BRLSDNSCHS WHERE SCHOOL_ID = 9802007"});
    expectRow(*calculated(), {{"NSCHSRev", 66043}});
    execute({"UPDATE BRLSDNSCHS SET TotNSCHSRev = NULL"});
    expectRow(*calculated(), {{"NSCHSRev", kNull}, {"TotRevLt", kNull}, {"StPortRevLt", kNull}});
}

// An empty penalty is no number, and a district without its meals row has no revenue limit:
// both fail; the columns before the meals stay written.
TEST_F(RevenueLimitSummary, EmptyPenaltyOrMissingMealsFail) {
    gathered();
    execute({"UPDATE GKPENALTY SET Penalty = NULL"});
    EXPECT_FALSE(calc::CalcDISTREVLT(rows("SELECT * FROM DISTREVLT"), nullptr));
    execute({"UPDATE GKPENALTY SET Penalty = 250.5", "DELETE FROM DISTMEALS"});
    auto rs = rows("SELECT * FROM DISTREVLT");
    EXPECT_FALSE(calc::CalcDISTREVLT(rs, nullptr));
    expectRow(*rs, {{"TotBaseRevLtNss", 5673386.75}, {"Meals", kNull}});
}

}  // namespace
}  // namespace revenuetest
