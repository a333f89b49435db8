// AESD of Larchmere Unified (98765). The worked example: PYAdltBaseRevLt 25, maximum 26, estimated
// COLA 0.5: FullColaPerAda 1, AdultBaseRevLt 26, CyAdultBrlPerAda 26.5; caps 10, 0, 0 give 10,
// growth RV2(10 * 0.1) = 1, approved 1: TotalCapAda 12. Annual ATT_SD lines 5 + 6 + 2.345 =
// 13.345, funded 12; RV(26.5 * 12) = 318, RV(318 * 0.9) = RV(286.2) = 286. AdltPgADA 0.504 gives
// 0.5 approved, 0.6 actual, 13.345 - 12 = 1.345 above the cap: 0.5 allowed, RV(13.25) = 13;
// total 299. RV/RV2 are RoundValue to 0 and 2 decimals.

#include <cmath>
#include <string>

#include "ProgramsFixture.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/programs/Programs.h"

namespace {

using namespace programstest;

class Aesd : public ProgramWorksheets {
  protected:
    void SetUp() override {
        ProgramWorksheets::SetUp();
        add("Param", {{"FISCAL_YEAR", "2004"},
                      {"MaxAdltRevLtFactor", "26"},
                      {"COLAPerADA", "3"},
                      {"EstAddColaAmtPerAda", "0.5"},
                      {"AllowGthFactor", "0.1"},
                      {"OSBApproveGthADA", "1"},
                      {"AeSdStateProrationFactor", "0.9"}});
        add("Param", {{"FISCAL_YEAR", "2005"}, {"MaxAdltRevLtFactor", "99"}});
        preload("10", "0", "0");
        for (int period : {1, 2, 3}) {
            add("ATT_SD", leaKey(98765, 0, period) + Values{{"HIGH_ADULT_EDU_CONCURR", "5"},
                                                           {"HIGH_ADULT_EDU_NOT_CONCURR", "6"},
                                                           {"HIGH_ADULT_STU_18TH_FULL_STUDY", "2.345"},
                                                           {"HIGH_ADA_ORVWORK2", "0.6"}});
            add("DISTRICTLIMITK12", leaKey(98765, 0, period) + Values{{"AdltPgADA", "0.504"}});
        }
    }
    void preload(const std::string& cap1, const std::string& cap2, const std::string& cap3) {
        execute({"DELETE FROM Preload"});
        add("Preload", leaKey(98765) + Values{{"ROP", "0"},
                                              {"LEA_TYPE", "3"},
                                              {"PYAdltBaseRevLt", "25"},
                                              {"StatutoryAdultCapAda", cap1},
                                              {"StatutoryAdultCapAda2", cap2},
                                              {"StatutoryAdultCapAda3", cap3},
                                              {"PYAdultADA", "11.5"}});
    }
    std::shared_ptr<ado::Recordset> run(int period, bool expected = true) {
        execute({"DELETE FROM AESD"});
        add("AESD", leaKey(98765, 0, period));
        auto rs = worksheet("AESD");
        EXPECT_EQ(calc::DispatchCalculation("aesd", rs, nullptr).isTrue(), expected);
        return rs;
    }
};

// A P-1 row beside the Annual call row takes the call row's sources and its own period's rules.
TEST_F(Aesd, AnnualWorkedExample) {
    add("AESD", leaKey(98765, 0, 1));
    add("AESD", leaKey(98765, 0, 3));
    auto rs = worksheet("AESD");
    rs->MoveNext();
    ASSERT_TRUE(calc::CalcAESD(rs, nullptr));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    expectRow(*rs, {{"FullColaPerAda", 1},       {"AdultBaseRevLt", 26},
                        {"CyAdultBrlPerAda", 26.5},  {"PYAdultCapADA", 10},
                        {"AllowGthADA", 1},          {"TotalCapAda", 12},
                        {"ActAnnAdultPgmADA", 13.345}, {"AdultEdBlkEntit", 12},
                        {"AdjAdultBlkEntit1", 318},  {"AdjAdultBlkEntit", 286},
                        {"ApproveOrvWORKS", 0.5},    {"ActualOrvWORKSADA", 0.6},
                        {"MaxOrvWORKSADA", 1.345},   {"AllowedOrvWORKSADA", 0.5},
                        {"OrvWORKSEntitlement", 13}, {"TotalAdEdBlkEntit", 299}});
    rs->MoveFirst();
    expectRow(*rs, {{"ActAnnAdultPgmADA", 11.5}, {"ApproveOrvWORKS", 0}, {"MaxOrvWORKSADA", 0}});
}

// P-1 takes the prior-year adult ADA 11.5 (below the cap: funded 11.5, RV(304.75) = 305); P-2
// the attendance lines; neither has welfare-to-work ADA.
TEST_F(Aesd, PeriodsOneAndTwoFundNoWelfareToWork) {
    expectRow(*run(1), {{"ActAnnAdultPgmADA", 11.5}, {"AdultEdBlkEntit", 11.5},
                        {"AdjAdultBlkEntit1", 305}, {"ApproveOrvWORKS", 0},
                        {"ActualOrvWORKSADA", 0}, {"MaxOrvWORKSADA", 0},
                        {"AllowedOrvWORKSADA", 0}, {"OrvWORKSEntitlement", 0}});
    expectRow(*run(2), {{"ActAnnAdultPgmADA", 13.345}, {"AdultEdBlkEntit", 12},
                        {"AllowedOrvWORKSADA", 0}, {"TotalAdEdBlkEntit", 286}});
    // Without its attendance row a P-2 district has no adult ADA.
    execute({"DELETE FROM ATT_SD WHERE PERIOD_ID = 2"});
    expectRow(*run(2), {{"ActAnnAdultPgmADA", 0}, {"AdultEdBlkEntit", 0}});
}

// The cap choice: cap 2 above 0 is taken; cap 2 at 0 takes cap 1 unless cap 3 is below 0;
// cap 2 below 0 gives 0; an empty cap 2, or an empty cap 3 beside cap 2 at 0, fails.
TEST_F(Aesd, PriorYearCapChoice) {
    struct Case {
        const char *name, *cap1, *cap2, *cap3;
        double cap;  // kNull: fails
    };
    const Case cases[] = {
        {"SecondCap", "10", "8", "7", 8},       {"ThirdCapAbove0", "10", "0", "7", 10},
        {"BothZero", "10", "0", "0", 10},       {"ThirdCapBelow0", "10", "0", "-1", 0},
        {"SecondCapBelow0", "10", "-1", "0", 0}, {"EmptySecondCap", "10", "NULL", "0", kNull},
        {"EmptyThirdCap", "10", "0", "NULL", kNull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preload(c.cap1, c.cap2, c.cap3);
        const bool fails = std::isnan(c.cap);
        auto rs = run(3, !fails);
        if (!fails) expectRow(*rs, {{"PYAdultCapADA", c.cap}});
    }
}

// The least of approved, actual and above-the-cap welfare-to-work ADA at Annual; each case
// sets ATT_SD lines so that the actual adult ADA is 12 + the given excess over the cap.
TEST_F(Aesd, WelfareToWorkAdaIsTheLeastOfThree) {
    struct Case {
        const char *name, *approved, *actual, *excess;
        double allowed, entitlement;
    };
    // The entitlement is RV(26.5 * allowed): a half goes up.
    const Case cases[] = {
        {"AllZero", "0", "0", "0", 0, 0},
        {"ActualLeast", "5", "3", "5", 3, 80},
        {"ApprovedLeast", "2", "3", "5", 2, 53},
        {"AboveTheCapLeast", "5", "4", "1", 1, 27},
        {"NoExcessAtTheCap", "5", "4", "0", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execute({std::string("UPDATE DISTRICTLIMITK12 SET AdltPgADA = ") + c.approved,
                 std::string("UPDATE ATT_SD SET HIGH_ADA_ORVWORK2 = ") + c.actual +
                     ", HIGH_ADULT_EDU_CONCURR = 12 + " + c.excess +
                     ", HIGH_ADULT_EDU_NOT_CONCURR = 0, HIGH_ADULT_STU_18TH_FULL_STUDY = 0"});
        expectRow(*run(3), {{"AllowedOrvWORKSADA", c.allowed},
                            {"OrvWORKSEntitlement", c.entitlement}});
    }
}

// A negative proration leaves the entitlement negative; a negative rate makes the welfare-to-work
// entitlement 0. Without a Preload or Param row the calculation fails.
TEST_F(Aesd, NegativeAmountsAndMissingSources) {
    execute({"UPDATE Param SET AeSdStateProrationFactor = -1, EstAddColaAmtPerAda = -30"});
    expectRow(*run(3), {{"CyAdultBrlPerAda", -4}, {"AdjAdultBlkEntit", 48},
                        {"OrvWORKSEntitlement", 0}});
    execute({"UPDATE Param SET EstAddColaAmtPerAda = 0.5"});
    expectRow(*run(3), {{"AdjAdultBlkEntit", -318}, {"TotalAdEdBlkEntit", -305}});
    execute({"DELETE FROM Preload"});
    run(3, false);
    preload("10", "0", "0");
    execute({"DELETE FROM Param WHERE FISCAL_YEAR = 2004"});
    run(3, false);
}

}  // namespace
