// COUNTYADULTED of the Larchmere County Office of Education (10980). The worked example:
// fundable 8 with growth RV2(8 * 0.25) = 2: cap 10; AeCoe 4 + 7.5 = 11.5, funded 10; 26 * 10 = 260,
// RV2(260 * 0.95) = 247; at Annual approved 0.3, actual 0.9, above the cap 1.5: 0.3 funded,
// RV2(0.3 * 26) = 7.8, total 254.8. RV2 is RoundValue to 2 decimals.

#include <string>

#include "ProgramsFixture.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/programs/Programs.h"

namespace {

using namespace programstest;

class CountyAdultEd : public ProgramWorksheets {
  protected:
    // An adult education line's district of residence, in county 98.
    static Values residence(long district) {
        return {{"RES_COUNTY_ID", "98"}, {"RES_SCHOOL_DISTRICT_ID", std::to_string(district)}};
    }
    void SetUp() override {
        ProgramWorksheets::SetUp();
        add("Param", {{"FISCAL_YEAR", "2004"},
                      {"AdultEdRate", "26"},
                      {"CountyAdultEdGrowthFactor", "0.25"},
                      {"CountyAdultEdProrationFactor", "0.95"}});
        add("Preload", leaKey(10980) + Values{{"ROP", "0"},
                                              {"LEA_TYPE", "2"},
                                              {"AdaStatutoryAdultCapAda", "3"},
                                              {"AdaFundableAdultCapAdaPy", "8"}});
        for (int period : {2, 3}) {
            add("AeCoe", leaKey(10980, 0, period) + residence(98765) + Values{{"ADA", "4"}});
            add("AeCoe", leaKey(10980, 0, period) + residence(98711) + Values{{"ADA", "7.5"}});
        }
        add("CountyRevenueLimitFormO", leaKey(10980, 0, 3) + Values{{"AdaAdultEdOrvWorksApproved", "0.3"}});
        add("AttCoe", leaKey(10980, 0, 3) + Values{{"ADAIncludedAdultsHigh", "0.9"}});
    }
    std::shared_ptr<ado::Recordset> run(int period, bool expected = true) {
        execute({"DELETE FROM COUNTYADULTED"});
        add("COUNTYADULTED", leaKey(10980, 0, period));
        auto rs = worksheet("COUNTYADULTED");
        EXPECT_EQ(calc::DispatchCalculation("CountyAdultEd", rs, nullptr).isTrue(), expected);
        return rs;
    }
};

// The worked example at Annual; at P-2 no welfare-to-work values.
TEST_F(CountyAdultEd, WorkedExampleAtAnnualAndAtP2) {
    expectRow(*run(3), {{"AdaAdultCap", 3},          {"AdaGrowthAllowed", 2},
                        {"AdaGrowthApproved", 0},    {"AdaTotalCap", 10},
                        {"AdultEdADA", 11.5},        {"FundedAdltAda", 10},
                        {"AdultEdRev", 260},         {"AdultEdRevAdjusted", 247},
                        {"AdaOrvworksApproved", 0.3}, {"AdaOrvworksActual", 0.9},
                        {"AdaOrvworksMax", 1.5},     {"AdaOrvworksFunded", 0.3},
                        {"RevenueOrvworks", 7.8},    {"AdultEdEntitlementTotal", 254.8}});
    expectRow(*run(2), {{"FundedAdltAda", 10},       {"AdaOrvworksApproved", 0},
                        {"AdaOrvworksActual", 0},    {"AdaOrvworksMax", 0},
                        {"AdaOrvworksFunded", 0},    {"RevenueOrvworks", 0},
                        {"AdultEdEntitlementTotal", 247}});
}

// The least of approved, actual and above-the-cap ADA (here 5: reported ADA 15 over the cap 10).
TEST_F(CountyAdultEd, WelfareToWorkAdaIsTheLeastOfThree) {
    struct Case {
        const char *name, *approved, *actual;
        double funded;
    };
    const Case cases[] = {
        {"ApprovedLeast", "4", "6", 4},
        {"AboveTheCapLeast", "6", "6", 5},
        {"Empty", "NULL", "NULL", 0},
        {"NegativeNotClamped", "-1", "6", -1},
    };
    execute({"UPDATE AeCoe SET ADA = 7.5"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execute({std::string("UPDATE CountyRevenueLimitFormO SET AdaAdultEdOrvWorksApproved = ") +
                     c.approved,
                 std::string("UPDATE AttCoe SET ADAIncludedAdultsHigh = ") + c.actual});
        expectRow(*run(3), {{"AdaOrvworksMax", 5}, {"AdaOrvworksFunded", c.funded},
                            {"RevenueOrvworks", c.funded * 26}});
    }
}

// Without AeCoe rows and form O the office has no adult ADA and no approved welfare-to-work ADA;
// a cap above the reported ADA funds the reported ADA. A missing Preload or Param row fails.
TEST_F(CountyAdultEd, MissingInputsAndSources) {
    execute({"DELETE FROM AeCoe", "DELETE FROM CountyRevenueLimitFormO"});
    expectRow(*run(3), {{"AdultEdADA", 0}, {"FundedAdltAda", 0}, {"AdultEdRevAdjusted", 0},
                        {"AdaOrvworksApproved", 0}, {"AdaOrvworksFunded", 0}});
    add("AeCoe", leaKey(10980, 0, 3) + residence(98765) + Values{{"ADA", "10"}});
    execute({"UPDATE Preload SET AdaFundableAdultCapAdaPy = 8.004"});
    // Cap 8.004 + RV2(2.001) = 10.004 over 10.
    expectRow(*run(3), {{"AdaTotalCap", 10.004}, {"FundedAdltAda", 10}});
    EXPECT_TRUE(calc::CalcCOUNTYADULTED(worksheet("COUNTYADULTED WHERE 0"), nullptr));
    execute({"DELETE FROM Param"});
    run(3, false);
    add("Param", {{"FISCAL_YEAR", "2004"}});
    execute({"DELETE FROM Preload"});
    run(3, false);
}

}  // namespace
