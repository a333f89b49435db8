// CDSSD of Larchmere Unified (98765, a unified district), the worked example: ATT_SD of period 2
// with mandatory expelled fifth-hour ADA 2.5 + 3.5, sixth-hour 1 + 1, all other fifth-hour 10 +
// 20, sixth-hour 5 + 5, seventh-hour pupil hours 100 + 200, eighth-hour 50 + 50, community day
// school ADA 20 + 10; Param rates 4000 and 3000, unified cap 0.0025, percent increase 0.1, 1000 a
// day of operation, waiver factor 1, deficit factors 0.98 and 0.99, incentive 3.5 an hour,
// proration 0.9; prior-year ADA 10000; approved waiver 200000 for 180 days; base revenue limit
// 5000 per ADA. Derivation (RV(x, d) is RoundValue to d decimals):
//   expelled: (6 + 2) * 4000 = 32000; cap RV(10000 * 0.0025, 2) = 25, at 3000: 75000
//   all other: (30 + 10) * 4000 = 160000, capped at 75000; unused cap 25 - 30 < 0: 0
//   waiver: lesser of 200000 and 180 * 1000 = 180000; earned RV(30 * 5000, 0) = 150000, RV(*0.98)
//     = 147000, RV(*0.99) = 145530; period 2: 200000 - 145530 = 54470; Annual: 180000 - 145530 =
//     34470
//   after school: (300 + 100) * 3.5 = 1400
//   Annual only: above the cap 160000 - 75000 = 85000, at most RV(75000 * 0.1, 0) = 7500: 7500
//   funds: 1400 + waiver + 75000 + 32000 = 162870 (period 2), 142870 (Annual)
//   share RV(32000 / 107000, 2) = 0.30: expelled part RV(32000 + 0.3 * 54470, 0) = 48341
//     (Annual: 32000 + 10341 = 42341); the rest 114529 (100529) prorated RV(* 0.9, 0) = 103076
//     (90476); total 48341 + 103076 + 0 = 151417 (Annual 42341 + 90476 + 7500 = 140317)

#include <string>

#include "DistrictFixture.h"
#include "calc/district/Unclassified.h"
#include "calc/front/GeneralRoutines.h"

namespace {

using namespace districttest;

const std::vector<Expected> kPeriod2 = {
    {"ADAQual5thHour", 6},
    {"ADAQual6thHour", 2},
    {"ADA5thHour", 30},
    {"ADA6thHour", 10},
    {"Hr7thHr", 300},
    {"Hr8thHr", 100},
    {"CoSchlAnnFund", 30},
    {"AppWaiverAmt", 200000},
    {"SumDayOp", 180},
    {"BaseRevLtADA", 5000},
    {"ADATotalr5th6thHour", 8},
    {"FundingRate1", 4000},
    {"ADATotalCDS", 32000},
    {"PYADA", 10000},
    {"CommDaySchCapFactor", 0.0025},
    {"PercentIncrease", 0.1},
    {"CommDaySchCap", 25},
    {"FundingRate2", 3000},
    {"CommCapFundRate", 75000},
    {"Total5th6thHour", 40},
    {"ADAFundingRate", 160000},
    {"DiffAmt", 75000},
    {"DistUnUsedADA", 0},
    {"DayOpFactor", 1000},
    {"WaiveEnDayOp", 180000},
    {"WaiFund", 180000},
    {"RevLtCommDayADA", 150000},
    {"AeSdDeficitFactor1", 0.98},
    {"CDSRevLtafterCOLADeficitFactor", 147000},
    {"AeSdDeficitFactor2", 0.99},
    {"TotDeficitedCDSRevLt", 145530},
    {"CommDayWaiver", 54470},
    {"Tot78ADA", 400},
    {"IncentiveRate", 3.5},
    {"AftSchlSupAtt", 1400},
    {"ExcessADAoverCap", 0},
    {"MaxAddlnCapFund", 0},
    {"AddlnCapADAFunding", 0},
    {"Commdayadlnfund", 162870},
    {"MandExpFundDeficit", 48341},
    {"CommDayFundDeficit", 114529},
    {"StateProrationFactor", 0.9},
    {"BAdj", 103076},
    {"TotCommDayAdlFund", 151417},
};

const std::vector<Expected> kAnnual = {
    {"CommDayWaiver", 34470},       {"ExcessADAoverCap", 85000},
    {"MaxAddlnCapFund", 7500},      {"AddlnCapADAFunding", 7500},
    {"Commdayadlnfund", 142870},    {"MandExpFundDeficit", 42341},
    {"CommDayFundDeficit", 100529}, {"BAdj", 90476},
    {"TotCommDayAdlFund", 140317},
};

class CommunityDay : public DistrictWorksheets {
  protected:
    void SetUp() override {
        DistrictWorksheets::SetUp();
        example();
    }
    // The worked example's inputs and two worksheet rows, period 2 and Annual.
    void example() {
        const std::string key = districtKey(98765);
        execute({
            "DELETE FROM Param",
            "DELETE FROM Preload",
            "DELETE FROM ATT_SD",
            "DELETE FROM DISTRICTLIMITK12",
            "DELETE FROM REVCALC",
            "DELETE FROM CDSSD",
            "UPDATE QVN_LEAS SET DISTRICT_TYPE = 'UNIFIED', STAT_TYPE = 'OPEN' WHERE "
            "SCHOOL_DISTRICT_ID = 98765 AND LEA_TYPE = 3",
            "INSERT INTO Param (FISCAL_YEAR, FundingRate1, FundingRate2, UnifCap, HighCap, "
            "ElemCap, "
            "PercentIncrease, DayOpFactor, AppWaiverFactor, AeSdDeficitFactor1, "
            "AeSdDeficitFactor2, IncentiveRate, CdsStateProrationFactor) VALUES (2004, 4000, "
            "3000, 0.0025, 0.002, 0.001, 0.1, 1000, 1, 0.98, 0.99, 3.5, 0.9)",
            "INSERT INTO Preload (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, "
            "ROP, LEA_TYPE, PYADA) VALUES (" +
                key + ", 0, 3, 10000)",
            std::string("INSERT INTO ATT_SD (") + kKeyColumns +
                ", ELEM_COMM_MAND_5TH_HR_ADA, HIGH_COMM_MAND_5TH_HR_ADA, "
                "ELEM_COMM_MAND_6TH_HR_ADA, HIGH_COMM_MAND_6TH_HR_ADA, "
                "ELEM_COMM_ALL_OTHR_5TH_HR_ADA, HIGH_COMM_ALL_OTHR_5TH_HR_ADA, "
                "ELEM_COMM_ALL_OTHR_6TH_HR_ADA, HIGH_COMM_ALL_OTHR_6TH_HR_ADA, "
                "ELEM_COMM_AFTER_7TH_HR, HIGH_COMM_AFTER_7TH_HR, ELEM_COMM_AFTER_8TH_HR, "
                "HIGH_COMM_AFTER_8TH_HR, ELEM_COMM_DAYSCHL, HIGH_COMM_DAYSCHL) VALUES (" +
                key + ", 2.5, 3.5, 1, 1, 10, 20, 5, 5, 100, 200, 50, 50, 20, 10)",
            std::string("INSERT INTO DISTRICTLIMITK12 (") + kKeyColumns +
                ", ApprovedWaiverAmount, SumOfDaysOfOperation) VALUES (" + key + ", 200000, 180)",
            std::string("INSERT INTO REVCALC (") + kKeyColumns + ", TotBaseRevLt) VALUES (" + key +
                ", 5000)",
            std::string("INSERT INTO CDSSD (") + kKeyColumns + ") VALUES (" + key + "), (" +
                districtKey(98765, 3) + ")",
        });
    }
};

TEST_F(CommunityDay, WorkedExampleAtPeriodTwoAndAnnual) {
    auto rs = worksheet("CDSSD");
    ASSERT_TRUE(calc::DispatchCalculation("CdsSd", rs, nullptr).isTrue());
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    expectRow(*rs, kPeriod2);
    // The Annual row has the period 2 row's inputs and the branches of its own period.
    rs->MoveNext();
    expectRow(*rs, kAnnual);
}

struct Case {
    const char* name;
    std::vector<std::string> change;
    std::vector<Expected> period2;
    std::vector<Expected> annual;
};

TEST_F(CommunityDay, CapWaiverAndMissingInputs) {
    const Case cases[] = {
        // All other ADA 5 + 10 = 15 at 4000 = 60000 stays below the cap funding of 75000; the
        // Annual excess over the cap is negative, so 0.
        {"OtherPupilsBelowTheCap",
         {"UPDATE ATT_SD SET ELEM_COMM_ALL_OTHR_5TH_HR_ADA = 5, HIGH_COMM_ALL_OTHR_5TH_HR_ADA = 0"},
         {{"ADAFundingRate", 60000}, {"DiffAmt", 60000}, {"DistUnUsedADA", 20}},
         {{"ExcessADAoverCap", 0}, {"AddlnCapADAFunding", 0}}},
        // "Elementary" is upper-cased: the elementary cap 0.001, RV(10000 * 0.001, 2) = 10, 30000.
        {"DistrictTypeInAnyLetterCase",
         {"UPDATE QVN_LEAS SET DISTRICT_TYPE = 'Elementary' WHERE SCHOOL_DISTRICT_ID = 98765 AND "
          "LEA_TYPE = 3"},
         {{"CommDaySchCapFactor", 0.001}, {"CommCapFundRate", 30000}, {"DiffAmt", 30000}},
         {}},
        {"DistrictNotOpen",
         {"UPDATE QVN_LEAS SET STAT_TYPE = 'CLOSED' WHERE SCHOOL_DISTRICT_ID = 98765 AND LEA_TYPE "
          "= 3"},
         {{"CommDaySchCapFactor", 0}, {"CommDaySchCap", 0}, {"CommCapFundRate", 0}, {"DiffAmt", 0}},
         {}},
        // Nothing funded: the waiver is cleared whatever it is.
        {"NoAttendanceRow",
         {"DELETE FROM ATT_SD"},
         {{"ADAQual5thHour", 0},
          {"CoSchlAnnFund", 0},
          {"ADATotalCDS", 0},
          {"DiffAmt", 0},
          {"CommDayWaiver", 0},
          {"Commdayadlnfund", 0},
          {"MandExpFundDeficit", 0},
          {"TotCommDayAdlFund", 0}},
         {{"CommDayWaiver", 0}}},
        {"NoDistrictLimitRow",
         {"DELETE FROM DISTRICTLIMITK12"},
         {{"AppWaiverAmt", 0},
          {"SumDayOp", 0},
          {"WaiveEnDayOp", 0},
          {"WaiFund", 0},
          {"CommDayWaiver", 0}},
         {}},
        {"EmptyApprovedWaiver",
         {"UPDATE DISTRICTLIMITK12 SET ApprovedWaiverAmount = NULL"},
         {{"AppWaiverAmt", 0}, {"SumDayOp", 180}, {"CommDayWaiver", 0}},
         {}},
        // Nothing earned by the ADA: the whole approved waiver (the days' waiver at Annual).
        {"NoRevenueLimitRow",
         {"DELETE FROM REVCALC"},
         {{"BaseRevLtADA", 0}, {"TotDeficitedCDSRevLt", 0}, {"CommDayWaiver", 200000}},
         {{"CommDayWaiver", 180000}}},
        // No expelled pupils' funding: share 0, all the funds prorated.
        {"NoExpelledPupils",
         {"UPDATE ATT_SD SET ELEM_COMM_MAND_5TH_HR_ADA = 0, HIGH_COMM_MAND_5TH_HR_ADA = 0, "
          "ELEM_COMM_MAND_6TH_HR_ADA = 0, HIGH_COMM_MAND_6TH_HR_ADA = 0"},
         {{"ADATotalCDS", 0},
          {"Commdayadlnfund", 130870},
          {"MandExpFundDeficit", 0},
          {"CommDayFundDeficit", 130870},
          {"BAdj", 117783}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        example();
        execute(c.change);
        auto rs = worksheet("CDSSD");
        ASSERT_TRUE(calc::CalcCDSSD(rs, nullptr));
        expectRow(*rs, c.period2);
        rs->MoveNext();
        expectRow(*rs, c.annual);
    }
}

TEST_F(CommunityDay, NegativeWaiverAndMissingRowsFail) {
    struct Failure {
        const char* name;
        const char* change;
        std::vector<Expected> kept;  // on the first row
    };
    const Failure failures[] = {
        // "0-1" reads as no number.
        {"NegativeApprovedWaiver",
         "UPDATE DISTRICTLIMITK12 SET ApprovedWaiverAmount = -1",
         {{"CoSchlAnnFund", 30}, {"AppWaiverAmt", kNull}}},
        {"NoPreloadRow", "DELETE FROM Preload", {{"ADATotalCDS", 32000}, {"PYADA", kNull}}},
        {"NoParamRow", "DELETE FROM Param", {{"CoSchlAnnFund", 30}, {"AppWaiverAmt", kNull}}},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        example();
        execute({f.change});
        auto rs = worksheet("CDSSD");
        rs->MoveLast();
        EXPECT_FALSE(calc::CalcCDSSD(rs, nullptr));
        EXPECT_EQ(rs->AbsolutePosition(), 2);
        rs->MoveFirst();
        expectRow(*rs, f.kept);
    }
}

}  // namespace
