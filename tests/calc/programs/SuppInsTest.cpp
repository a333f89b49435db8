// SUPPINS of Brackenridge Elementary (98711, whose charter school 9801002 is not funded directly)
// and of Sycamore Ridge Charter Academy (9801001 of Larchmere Unified, funded directly), period 2.
// Figures derived by hand; RV(x) is RoundValue of x to 0 decimals. Factors: F1 0.05, F1a 0.1,
// F1b 0.2, F1c 0.05, F2 100, F3 2000, F4 800, F4a 400, F5 3.5, F6 4, F7 3000, F8 9000, F8a 1000,
// F6/F7/F8 of reading 4/3000/5000, of algebra 4/3000/8000.

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "ProgramsFixture.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/programs/Programs.h"

namespace {

using namespace programstest;

const Values kParam = {
    {"FISCAL_YEAR", "2004"},
    {"SuppInsFactor1", "0.05"},
    {"SuppInsFactor1a", "0.1"},
    {"SuppInsFactor1b", "0.2"},
    {"SuppInsFactor1c", "0.05"},
    {"SuppInsFactor2", "100"},
    {"SuppInsFactor3", "2000"},
    {"SuppInsFactor4", "800"},
    {"SuppInsFactor4a", "400"},
    {"SuppInsFactor5", "3.5"},
    {"SuppInsFactor6", "4"},
    {"SuppInsFactor7", "3000"},
    {"SuppInsFactor8", "9000"},
    {"SuppInsFactor6Reading", "4"},
    {"SuppInsFactor7Reading", "3000"},
    {"SuppInsFactor8Reading", "5000"},
    {"SuppInsFactor6Intensive", "4"},
    {"SuppInsFactor7Intensive", "3000"},
    {"SuppInsFactor8Intensive", "8000"},
    {"SuppInsFactor8a", "1000"},
    {"CoreSuppInsStateProrationFactor", "0.9"},
    {"ElemIntensiveSuppInsStateProrationFactor", "0.8"},
    {"IntensiveAlgebraStateProrationFactor", "0.9"},
    {"PupilPromoStateProrationFactor", "0.9"},
    {"PupilPromoStateProrationFactor1", "0.8"},
    {"RemedialSuppInsStateProrationFactor", "0.7"},
};

Values preload(long district, long school, int leaType, const std::string& k12, int period = 2) {
    return leaKey(district, school, period) +
           Values{{"ROP", "0"},
                  {"LEA_TYPE", std::to_string(leaType)},
                  {"PYTRESKK12", k12},
                  {"PYTRESKK12L", "1000"},
                  {"PYTRESKK4", "400"},
                  {"PYTRESK78", "300"},
                  {"PYTRESK26", "2000"}};
}

// A charter attendance row with every hour column read at 0 (a Null would make its sum Null),
// then the given hours.
Values charterRow(const std::string& table, long district, long school, const Values& hours,
                  int period = 2) {
    static const std::map<std::string, std::vector<std::string>> kColumns = {
        {"ATT_CS_BG_U",
         {"ELEM_SUMMERSCHL_GRADEK12_CORE", "HIGH_SUMMERSCHL_GRADEK12_CORE",
          "ELEM_SUMMERSCHL_GRADE7TO12", "HIGH_SUMMERSCHL_GRADE7TO12", "ELEM_SUMMERSCHL_RET_7TO9",
          "HIGH_SUMMERSCHL_RET_7TO9", "ELEM_SUMMERSCHL_RET_2TO6", "ELEM_SUMMERSCHL_PLOM_2TO6",
          "ELEM_SUMMERSCHL_7TO8_INT_PGM"}},
        {"ATT_CS_RL",
         {"ELEM_SUMMERSCHL_GRADEK12_CORE", "HIGH_SUMMERSCHL_GRADEK12_CORE",
          "ELEM_SUMMERSCHL_GRADE7TO12", "HIGH_SUMMERSCHL_GRADE7TO12", "ELEM_SUMMERSCHL_RET_7TO9",
          "HIGH_SUMMERSCHL_RET_7TO9", "ELEM_SUMMERSCHL_RET_2TO6", "ELEM_SUMMERSCHL_PLOM_2TO6",
          "ELEM_SUMMERSCHL_7TO8_INT_PGM", "ELEM_SUMMERSCHL_INT_K4"}},
        {"SciCs",
         {"GradesKto12CoreInstructionElementary", "GradesKto12CoreInstructionHigh",
          "Grades712RemedialInstructionElementary", "Grades712RemedialInstructionHigh",
          "ELEM_SUMMERSCHL_RET_7TO9", "HIGH_SUMMERSCHL_RET_7TO9", "ELEM_SUMMERSCHL_RET_2TO6",
          "ELEM_SUMMERSCHL_PLOM_2TO6", "ELEM_SUMMERSCHL_7TO8_INT_PGM",
          "GradesK4IntensiveReadingElementary"}},
    };
    Values row = leaKey(district, school, period);
    for (const std::string& column : kColumns.at(table)) {
        std::string value = "0";
        for (const auto& [c, v] : hours)
            if (c == column) value = v;
        row.emplace_back(column, value);
    }
    return row;
}

class SuppIns : public ProgramWorksheets {
  protected:
    void SetUp() override {
        ProgramWorksheets::SetUp();
        add("Param", kParam);
        // A second year with other factors changes nothing.
        add("Param", {{"FISCAL_YEAR", "2005"}, {"SuppInsFactor5", "99"}});
    }
    // The district's attendance: core 3000 + 500, reading 1500, algebra 3500, retained 600,
    // at risk 400, low score 200, remedial 1000 + Null.
    void districtAttendance(const std::string& coreElem = "3000",
                            const std::string& coreHigh = "500") {
        add("ATT_SD", leaKey(98711) + Values{{"ELEM_SUMMERSCHL_GRADEK12_CORE", coreElem},
                                             {"HIGH_SUMMERSCHL_GRADEK12_CORE", coreHigh},
                                             {"ELEM_SUMMERSCHL_INT_K4", "1500"},
                                             {"HIGH_SUMMERSCHL_INT_K4", "0"},
                                             {"ELEM_SUMMERSCHL_RISK_7TO9", "600"},
                                             {"HIGH_SUMMERSCHL_RISK_7TO9", "0"},
                                             {"ELEM_SUMMERSCHL_RISK_2TO6", "400"},
                                             {"HIGH_SUMMERSCHL_RISK_2TO6", "0"},
                                             {"ELEM_SUMMERSCHL_PLOM_2TO6", "200"},
                                             {"ELEM_SUMMERSCHL_GRADE7TO8_INT", "3500"},
                                             {"HIGH_SUMMERSCHL_GRADE7TO8_INT", "0"},
                                             {"ELEM_SUMMERSCHL_GRADE7TO12", "1000"}});
    }
    std::shared_ptr<ado::Recordset> run(long district, long school, bool expected = true) {
        execute({"DELETE FROM SUPPINS"});
        add("SUPPINS", leaKey(district, school));
        auto rs = worksheet("SUPPINS");
        EXPECT_EQ(calc::DispatchCalculation("SuppIns", rs, nullptr).isTrue(), expected);
        return rs;
    }
};

// Core: cap RV(1000 * 0.05 * 100) = 5000 over the least cap 2000; hours 3000 + 500 + the
// charter's 600 + 400 = 4500, all funded: RV(4500 * 3.5) = 15750, prorated RV(15750 * 0.9).
// Reading: cap RV(400 * 0.1 * 100) = 4000; 1500 hours at 3.5 = 5250, prorated 4200.
// Algebra below its threshold (300 < 400): cap 6000, 3500 hours in the third tier
// RV(3500 * 3.5) = 12250, prorated 11025. Promotion: 600 retained at 3.5 = 2100, prorated 1890;
// cap RV(2000 * 0.05 * 100) = 10000 over 400 + 200 = 600 hours: 2100, prorated 1680;
// TotE 3570. Remedial 1000 (+ a Null read as 0) at 3.5 = 3500, prorated 2450, not in the total
// 14175 + 4200 + 11025 + 3570.
TEST_F(SuppIns, DistrictAboveItsThresholdsFundsItsOwnAndItsCharterHours) {
    add("Preload", preload(98711, 0, 3, "1000"));
    add("Preload", preload(98711, 0, 3, "7", 1));  // another period's row is not the one meant
    districtAttendance();
    add("ATT_CS_BG_U", charterRow("ATT_CS_BG_U", 98711, 9801002, Values{{"ELEM_SUMMERSCHL_GRADEK12_CORE", "600"},
                                                       {"HIGH_SUMMERSCHL_GRADEK12_CORE", "400"}}));
    // Not counted: another period, and a charter school of another district.
    add("SciCs", charterRow("SciCs", 98711, 9801002, Values{{"GradesKto12CoreInstructionElementary", "50"},
                                                     {"GradesKto12CoreInstructionHigh", "0"}}, 1));
    add("ATT_CS_RL", charterRow("ATT_CS_RL", 98765, 9801001, Values{{"ELEM_SUMMERSCHL_GRADEK12_CORE", "70"},
                                                      {"HIGH_SUMMERSCHL_GRADEK12_CORE", "0"}}));
    auto rs = run(98711, 0);
    expectRow(*rs, {{"SuppInsFactor5", 3.5},         {"PYTRESKK12C", 1000},
                    {"MaxFundHrs", 5000},            {"ActualHourCORE", 5000},
                    {"NumPupHrs", 4500},             {"FundHrs", 4500},
                    {"TotCoreFund", 15750},          {"TotCoreFundAdj1", 0},
                    {"TotCoreFundAdj2", 0},          {"TotCoreFundAdj3", 0},
                    {"BAdj", 15750},                 {"StateProrationFactor", 0.9},
                    {"TotCoreFundAdj", 14175},       {"MaxFundHrsC", 4000},
                    {"ActualHourIntensiveReading", 4000}, {"FundHrsC", 1500},
                    {"TotCoreFundC", 5250},          {"BAdjC3", 5250},
                    {"TotCoreFundAdjC3", 4200},      {"MaxFundHrsD", 6000},
                    {"FundHrsD", 3500},              {"TotCoreFundD", 0},
                    {"TotCoreFundAdjD3", 12250},     {"BAdjD", 12250},
                    {"TotCoreFundAdjD", 11025},      {"NumPupHrsE3", 600},
                    {"RiskofReten", 400},            {"TotRetnFund", 2100},
                    {"AdjTotRetnFund", 1890},        {"TotRisk", 1400},
                    {"MaxFundHrsE", 10000},          {"FundHrsE", 600},
                    {"TotPlomFund", 2100},           {"BAdjTotE", 1680},
                    {"TotE", 3570},                  {"RemedialHours", 1000},
                    {"BAdjRem", 3500},               {"TotalRemedialFund", 2450},
                    {"TotSupp", 32970}});
}

// Below the enrolment threshold the funded hours fall in one of three tiers: up to F8a at F6,
// up to F7 the flat F8, above it at F5. With F2 200 the cap is RV(PYTRESKK12 * 0.05 * 200),
// 5000 for 500 pupils, so the hours are all funded.
TEST_F(SuppIns, CoreTiersOfASmallDistrictEachEdgeOnce) {
    struct Case {
        const char* name;
        const char* enrolment;
        const char* hours;  // elementary core hours; the charter school reports none
        double rate, tier1, tier2, tier3, basis;
    };
    const Case cases[] = {
        {"FirstTier", "500", "800", 0, 3200, 0, 0, 3200},
        {"FirstTierBound", "500", "1000", 0, 4000, 0, 0, 4000},
        {"AboveFirstTierBound", "500", "1001", 0, 0, 9000, 0, 9000},
        {"SecondTierBound", "500", "3000", 0, 0, 9000, 0, 9000},
        // RV(3001 * 3.5 = 10503.5) goes up: the half is a Decimal half.
        {"AboveSecondTierBound", "500", "3001", 0, 0, 0, 10504, 10504},
        {"JustBelowThreshold", "799", "3200", 0, 0, 0, 11200, 11200},
        {"AtThreshold", "800", "3200", 11200, 0, 0, 0, 11200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execute({"DELETE FROM Preload", "DELETE FROM ATT_SD", "DELETE FROM SUPPINS",
                 "UPDATE Param SET SuppInsFactor2 = 200 WHERE FISCAL_YEAR = 2004"});
        add("Preload", preload(98711, 0, 3, c.enrolment));
        districtAttendance(c.hours, "0");
        auto rs = run(98711, 0);
        expectRow(*rs, {{"FundHrs", std::stod(c.hours)},
                        {"TotCoreFund", c.rate},
                        {"TotCoreFundAdj1", c.tier1},
                        {"TotCoreFundAdj2", c.tier2},
                        {"TotCoreFundAdj3", c.tier3},
                        {"BAdj", c.basis}});
    }
}

// Reading below its threshold (PYTRESKK12L 500 < 800): 1500 funded hours take the flat 5000,
// paid without proration; 3200 hours (cap 4000) the third tier RV(3200 * 3.5) = 11200.
TEST_F(SuppIns, SmallDistrictReadingTiersArePaidWithoutProration) {
    for (const auto& [hours, flat, third] : {std::tuple{"1500", 5000.0, 0.0},
                                             std::tuple{"3200", 0.0, 11200.0}}) {
        SCOPED_TRACE(hours);
        execute({"DELETE FROM Preload", "DELETE FROM ATT_SD", "DELETE FROM SUPPINS"});
        add("Preload", preload(98711, 0, 3, "1000"));
        execute({"UPDATE Preload SET PYTRESKK12L = 500"});
        districtAttendance();
        execute({std::string("UPDATE ATT_SD SET ELEM_SUMMERSCHL_INT_K4 = ") + hours});
        auto rs = run(98711, 0);
        expectRow(*rs, {{"TotCoreFundC", 0},
                        {"TotCoreFundAdjC", 0},
                        {"TotCoreFundAdjC1", flat},
                        {"TotCoreFundAdjC2", third},
                        {"BAdjC3", flat + third},
                        {"StateProrationFactorC3", 0.8},
                        {"TotCoreFundAdjC3", flat + third}});
    }
}

// A directly funded charter school: its own hours only (1200 of ATT_CS_RL; a row of the
// district's other school and one of another charter school do not count), its cap
// RV(200 * 0.05 * 100) = 1000 without the least cap, 1000 hours at 3.5 = 3500 times 0.9123,
// not rounded. Reading and algebra keep the least cap 2000 for a charter school too; algebra
// at RV(2000 * 3.5) = 7000 whatever its enrolment, prorated RV(7000 * 0.9) = 6300.
TEST_F(SuppIns, DirectlyFundedCharterSchoolIsFundedOnItsOwnHours) {
    execute({"UPDATE Param SET CoreSuppInsStateProrationFactor = 0.9123"});
    add("Preload", preload(98765, 9801001, 4, "200"));
    execute({"UPDATE Preload SET PYTRESK78 = 50"});
    add("ATT_CS_RL", charterRow("ATT_CS_RL", 98765, 9801001, Values{{"ELEM_SUMMERSCHL_GRADEK12_CORE", "1000"},
                                                      {"HIGH_SUMMERSCHL_GRADEK12_CORE", "200"},
                                                      {"ELEM_SUMMERSCHL_7TO8_INT_PGM", "2500"}}));
    add("ATT_CS_BG_U", charterRow("ATT_CS_BG_U", 98711, 9801002, Values{{"ELEM_SUMMERSCHL_GRADEK12_CORE", "600"},
                                                       {"HIGH_SUMMERSCHL_GRADEK12_CORE", "0"}}));
    auto rs = run(98765, 9801001);
    expectRow(*rs, {{"MaxFundHrs", 1000},
                    {"ActualHourCORE", 1000},
                    {"NumPupHrs", 1200},
                    {"FundHrs", 1000},
                    {"TotCoreFund", 3500},
                    {"BAdj", 3500},
                    {"TotCoreFundAdj", 3193.05},
                    {"TotCoreFundAdj1", 0},
                    {"TotCoreFundAdj3", 0},
                    {"ActualHourIntensiveAlgebra", 2000},
                    {"FundHrsD", 2000},
                    {"TotCoreFundD", 7000},
                    {"BAdjD", 7000},
                    {"TotCoreFundAdjD", 6300}});
}

// A charter school that is not funded directly has no hours of its own on the worksheet.
TEST_F(SuppIns, CharterSchoolNotFundedDirectlyHasNoHours) {
    add("Preload", preload(98711, 9801002, 4, "200"));
    add("ATT_CS_BG_U", charterRow("ATT_CS_BG_U", 98711, 9801002, Values{{"ELEM_SUMMERSCHL_GRADEK12_CORE", "600"},
                                                       {"HIGH_SUMMERSCHL_GRADEK12_CORE", "0"}}));
    auto rs = run(98711, 9801002);
    expectRow(*rs, {{"NumPupHrs", 0}, {"TotCoreFund", 0}, {"TotSupp", 0}});
}

// No ATT_SD row: the charter totals alone. A Null PYTRESK26 caps the at-risk and low-score
// hours at 0; a Null PYTRESKK12 gives the least cap.
TEST_F(SuppIns, DistrictWithoutAttendanceOrEnrolment) {
    add("Preload", preload(98711, 0, 3, "NULL"));
    execute({"UPDATE Preload SET PYTRESK26 = NULL"});
    add("ATT_CS_BG_U", charterRow("ATT_CS_BG_U", 98711, 9801002, Values{{"ELEM_SUMMERSCHL_GRADEK12_CORE", "600"},
                                                       {"HIGH_SUMMERSCHL_GRADEK12_CORE", "0"},
                                                       {"ELEM_SUMMERSCHL_RET_2TO6", "300"},
                                                       {"ELEM_SUMMERSCHL_RET_7TO9", "100"},
                                                       {"HIGH_SUMMERSCHL_RET_7TO9", "0"}}));
    auto rs = run(98711, 0);
    expectRow(*rs, {{"PYTRESKK12C", 0},
                    {"MaxFundHrs", 0},
                    {"ActualHourCORE", 2000},
                    {"NumPupHrs", 600},
                    {"NumPupHrsE2", 300},
                    {"NumPupHrsE3", 300},
                    {"MaxFundHrsE", 0},
                    {"FundHrsE", 0},
                    {"BAdjTotE", 0},
                    {"AdjTotRetnFund", 315},
                    {"TotE", 315}});
}

TEST_F(SuppIns, MissingSourcesFailAndAnEmptyRecordsetSucceeds) {
    auto rs = worksheet("SUPPINS");
    EXPECT_TRUE(calc::CalcSUPPINS(rs, nullptr));

    // No Preload row of the district.
    districtAttendance();
    run(98711, 0, false);
    // No Param row of the year.
    execute({"DELETE FROM Param WHERE FISCAL_YEAR = 2004"});
    add("Preload", preload(98711, 0, 3, "1000"));
    run(98711, 0, false);
}

}  // namespace
