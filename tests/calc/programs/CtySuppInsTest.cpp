// CTYSUPPINS of the Larchmere County Office of Education (10980), period 2; its charter school
// 9801006 is not funded directly, 9801003 has no funding type and counts for nothing. Factors:
// F1a 0.1, F2 100, F3 2000, F4 800, F5 3.5, F6 4, F7 3000, F8 9000, F8a 1000; proration core
// 0.75, reading 0.8, remedial 0.7. RV(x) is RoundValue of x to 0 decimals.

#include <string>

#include "ProgramsFixture.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/programs/Programs.h"

namespace {

using namespace programstest;

const Values kParam = {
    {"FISCAL_YEAR", "2004"},
    {"SuppInsFactor1", "0.05"},
    {"SuppInsFactor1a", "0.1"},
    {"SuppInsFactor2", "100"},
    {"SuppInsFactor3", "2000"},
    {"SuppInsFactor4", "800"},
    {"SuppInsFactor5", "3.5"},
    {"SuppInsFactor6", "4"},
    {"SuppInsFactor7", "3000"},
    {"SuppInsFactor8", "9000"},
    {"SuppInsFactor8a", "1000"},
    {"CoreSuppInsStateProrationFactor", "0.75"},
    {"ElemIntensiveSuppInsStateProrationFactor", "0.8"},
    {"RemedialSuppInsStateProrationFactor", "0.7"},
};

class CtySuppIns : public ProgramWorksheets {
  protected:
    void SetUp() override {
        ProgramWorksheets::SetUp();
        add("Param", kParam);
        add("Param", {{"FISCAL_YEAR", "2005"}, {"SuppInsFactor5", "99"}});
    }
    void preload(const std::string& k4, const std::string& k122 = "900") {
        execute({"DELETE FROM Preload"});
        add("Preload", leaKey(10980) + Values{{"ROP", "0"},
                                              {"LEA_TYPE", "2"},
                                              {"PYTRESKK4", k4},
                                              {"PYTRESKK122", k122}});
        // The district's row of the same county is not the office's.
        add("Preload", leaKey(98765) + Values{{"ROP", "0"}, {"LEA_TYPE", "3"}, {"PYTRESKK4", "1"}});
    }
    void formO(const std::string& enrolment, const std::string& laCourt) {
        execute({"DELETE FROM CountyRevenueLimitFormO"});
        add("CountyRevenueLimitFormO",
            leaKey(10980) + Values{{"TRESKCOE", enrolment}, {"LATRESKCOE", laCourt}});
    }
    // The office's own hours: core, LaCourt 2000 + 200, reading 1500 + 0, remedial 400 + 100.
    void attendance(const std::string& coreElem, const std::string& coreHigh) {
        execute({"DELETE FROM AttCoe"});
        add("AttCoe", leaKey(10980) + Values{{"GradesKto12CoreInstructionElementary", coreElem},
                                             {"GradesKto12CoreInstructionHigh", coreHigh},
                                             {"Grades7to12CoreInstructionElementaryLaCourt", "2000"},
                                             {"Grades7to12CoreInstructionHighLaCourt", "200"},
                                             {"GradesK4ElemIntensiveElementary", "1500"},
                                             {"GradesK4ElemIntensiveHigh", "0"},
                                             {"Grades712RemedialInstructionElementary", "400"},
                                             {"Grades712RemedialInstructionHigh", "100"}});
    }
    // Charter hours: 9801006 core 600, remedial 50; 9801003's are not counted.
    void charters() {
        const auto sciCs = [](long school, const char* core, const char* remedial) {
            return leaKey(10980, school) + Values{{"GradesKto12CoreInstructionElementary", core},
                                                  {"GradesKto12CoreInstructionHigh", "0"},
                                                  {"Grades712RemedialInstructionElementary", remedial},
                                                  {"Grades712RemedialInstructionHigh", "0"}};
        };
        add("SciCs", sciCs(9801006, "600", "50"));
        add("SciCs", sciCs(9801003, "999", "999"));
        add("AttCsBgCoe", leaKey(10980, 9801003) +
                              Values{{"GradesK12CoreInstructionElementary", "999"},
                                     {"GradesK12CoreInstructionHigh", "0"},
                                     {"Grades7to12RemedialInstructionElementary", "0"},
                                     {"Grades7to12RemedialInstructionHigh", "0"}});
    }
    std::shared_ptr<ado::Recordset> run(bool expected = true, long school = 0) {
        execute({"DELETE FROM CTYSUPPINS"});
        add("CTYSUPPINS", leaKey(10980, school));
        auto rs = worksheet("CTYSUPPINS");
        EXPECT_EQ(calc::DispatchCalculation("CtySuppIns", rs, nullptr).isTrue(), expected);
        return rs;
    }
};

// Core: cap RV(400 * 0.1 * 100) = 4000 of 600 + 3000 + 500 = 4100 hours; enrolment 1000 at the
// rate RV(4000 * 3.5) = 14000, prorated 10500 unrounded. LaCourt: cap RV(300 * 0.1 * 100) = 3000,
// all 2200 hours funded; enrolment 300 below 800 and 2200 in the flat tier 9000, RV(9000 * 0.75).
// Reading: hour limit the lesser of 4000 and F3 2000; 1500 hours at 3.5 = 5250, times 0.8 = 4200.
// Remedial: 50 + 400 + 100 = 550 hours, RV(550 * 3.5) = 1925, RV(1347.5) = 1348.
// Total 10500 + 4200 + 1348, without LaCourt. A second row gets the same.
TEST_F(CtySuppIns, CountyOfficeFundsItsOwnAndItsCharterHours) {
    preload("400");
    formO("1000", "300");
    attendance("3000", "500");
    charters();
    execute({"DELETE FROM CTYSUPPINS"});
    add("CTYSUPPINS", leaKey(10980));
    add("CTYSUPPINS", leaKey(10980, 1));
    auto rs = worksheet("CTYSUPPINS");
    ASSERT_TRUE(calc::DispatchCalculation("CTYSUPPINS", rs, nullptr).isTrue());
    const std::vector<calctest::Expected> expected = {
        {"PYTRESKK1", 1000},          {"PYTRESKKLaCourt", 300},
        {"PYTRESKK2", 900},           {"PYTRESKK4", 400},
        {"NumPupHrs", 4100},          {"NumPupHrsLaCourt", 2200},
        {"NumPupHrsC", 1500},         {"NumPupHrsE1", 550},
        {"MaxFundHrs", 4000},         {"FundHrs", 4000},
        {"TotCoreFund", 14000},       {"ActualHourCORE", 4000},
        {"TotCoreFundAdj1", 0},       {"TotCoreFundAdj2", 0},
        {"TotCoreFundAdj3", 0},       {"BAdj", 14000},
        {"StateProrationFactor", 0.75}, {"TotCoreFundAdj", 10500},
        {"MaxFundHrsLaCourt", 3000},  {"FundHrsLaCourt", 2200},
        {"TotCoreFundLaCourt", 0},    {"TotCoreFundAdj2LaCourt", 9000},
        {"BAdjLaCourt", 9000},        {"TotCoreFundAdjLaCourt", 6750},
        {"ActualHourIntensiveReading", 2000}, {"MaxFundHrsC", 0},
        {"FundHrsC", 1500},           {"TotCoreFundC", 5250},
        {"BAdjC", 5250},              {"TotCoreFundAdjC", 4200},
        {"BAdjTotRetn", 1925},        {"TotRetnFund", 1348},
        {"TotSupp", 16048}};
    expectRow(*rs, expected);
    rs->MoveNext();
    expectRow(*rs, expected);
}

// Without form O and AttCoe rows: enrolments 0, the LaCourt cap raised to 1500, the charter's
// 600 core hours in the first tier RV(600 * 4) = 2400, prorated 1800; remedial RV(50 * 3.5) =
// 175, RV(122.5) = 123. MaxFundHrsC: 10 * 0.1 * 100 = 100 below F3 shows F3.
TEST_F(CtySuppIns, WithoutAttendanceAndFormOTheChartersAloneInTheTiers) {
    preload("10");
    charters();
    auto rs = run();
    expectRow(*rs, {{"PYTRESKK1", 0},          {"PYTRESKKLaCourt", 0},
                    {"NumPupHrs", 600},        {"NumPupHrsLaCourt", 0},
                    {"NumPupHrsC", 0},         {"NumPupHrsE1", 50},
                    {"MaxFundHrs", 1500},      {"MaxFundHrsLaCourt", 1500},
                    {"TotCoreFundAdj1", 2400}, {"BAdj", 2400},
                    {"TotCoreFundAdj", 1800},  {"BAdjLaCourt", 0},
                    {"MaxFundHrsC", 2000},     {"BAdjC", 0},
                    {"TotRetnFund", 123},      {"TotSupp", 1923}});
}

// The core cap (at least 1500), the rate at the enrolment threshold and the three tiers below
// it, each edge once. The office's core hours alone, no LaCourt enrolment.
TEST_F(CtySuppIns, CoreCapAndTiersEachEdgeOnce) {
    struct Case {
        const char* name;
        const char *k4, *enrolment, *hours;
        double cap, funded, rate, tier1, tier2, tier3, basis;
    };
    const Case cases[] = {
        // RV(1499.4) = 1499, raised to 1500; RV(1500 * 3.5) = 5250.
        {"CapRaisedTo1500", "149.94", "1000", "5000", 1500, 1500, 5250, 0, 0, 0, 5250},
        // RV(2400.5) = 2401; RV(8403.5) = 8404.
        {"CapHalfGoesUp", "240.05", "1000", "5000", 2401, 2401, 8404, 0, 0, 0, 8404},
        {"HoursEqualToTheCap", "400", "1000", "4000", 4000, 4000, 14000, 0, 0, 0, 14000},
        {"AtThresholdTheRateEvenAt0", "400", "800", "0", 4000, 0, 0, 0, 0, 0, 0},
        {"FirstTierBound", "400", "799", "1000", 4000, 1000, 0, 4000, 0, 0, 4000},
        {"AboveFirstTierBound", "400", "799", "1001", 4000, 1001, 0, 0, 9000, 0, 9000},
        {"SecondTierBound", "400", "799", "3000", 4000, 3000, 0, 0, 9000, 0, 9000},
        // RV(3001 * 3.5 = 10503.5) = 10504.
        {"AboveSecondTierBound", "400", "799", "3001", 4000, 3001, 0, 0, 0, 10504, 10504},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preload(c.k4);
        formO(c.enrolment, "0");
        attendance(c.hours, "0");
        auto rs = run();
        expectRow(*rs, {{"MaxFundHrs", c.cap},
                        {"FundHrs", c.funded},
                        {"TotCoreFund", c.rate},
                        {"TotCoreFundAdj1", c.tier1},
                        {"TotCoreFundAdj2", c.tier2},
                        {"TotCoreFundAdj3", c.tier3},
                        {"BAdj", c.basis}});
    }
}

// Reading: the largest of the rate and the tiers.
// 1000 hours in the first tier RV(1000 * 4) = 4000 with enrolment 799; at 800 the rate
// RV(1000 * 3.5) = 3500.
TEST_F(CtySuppIns, ReadingTakesTheLargestAmount) {
    formO("1000", "0");
    attendance("0", "0");
    execute({"UPDATE AttCoe SET GradesK4ElemIntensiveElementary = 1000"});
    preload("400", "799");
    expectRow(*run(), {{"TotCoreFundC", 0}, {"TotCoreFundAdjc1", 4000}, {"BAdjC", 4000},
                       {"TotCoreFundAdjC", 3200}});
    preload("400", "800");
    expectRow(*run(), {{"TotCoreFundC", 3500}, {"TotCoreFundAdjc1", 0}, {"BAdjC", 3500}});
}

TEST_F(CtySuppIns, FailuresAndTheEmptyRecordset) {
    auto rs = worksheet("CTYSUPPINS");
    EXPECT_TRUE(calc::CalcCTYSUPPINS(rs, nullptr));

    preload("400");
    formO("1000", "0");
    // Not the county office's own row: nothing is computed.
    auto school = run(false, 9801006);
    EXPECT_TRUE(school->Value("TotSupp").isNull());
    // A Null factor of the cap.
    execute({"UPDATE Param SET SuppInsFactor2 = NULL WHERE FISCAL_YEAR = 2004"});
    run(false);
    // No Preload row of the office.
    execute({"UPDATE Param SET SuppInsFactor2 = 100", "DELETE FROM Preload"});
    run(false);
}

}  // namespace
