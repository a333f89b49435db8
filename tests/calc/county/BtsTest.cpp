// CTYBTS of the county office. Param: BTSCola 0.05, FundRateADA 30, OptionOneRate 20.3.
// Preload (office row): PYADAP22 1000.5, P2ROCPADA 200, PYTotBts2 40.
// ATTCOE, period 2: tuition fund elementary 10.25, juvenile halls high 5, expelled high Null
// (read as 0), ROC/P 3 + 4.5; ATTCOECCSE with residence county 98: 2 + 1.5 and 1 + 1 = 5.5 (the
// row of county 97 is not counted).
//   total 1: IncFund RV(30 * 0.05, 2) = 1.5; county RV(1.5 * 1000.5 = 1500.75, 0) = 1501;
//            ROC/P RV(1.5 * 200, 0) = 300; TotBts1 1801
//   option 1: IncFund2 RV(20.3 * 0.05 = 1.015, 2) = 1.02 (the half rounds up);
//             ADAP22 15.25 + 5.5 = 20.75; county RV(1.02 * 20.75 = 21.165, 0) = 21;
//             ROC/P RV(1.02 * 7.5 = 7.65, 2) = 7.65 (cents kept); TotBts2 28.65
//   option 2: IncFund2 RV(40 * 0.05, 2) = 2; county RV(41.5, 0) = 42; ROC/P 15; TotBts2 57

#include <string>

#include "CountyFixture.h"
#include "calc/county/County.h"
#include "calc/front/GeneralRoutines.h"

namespace {

using namespace countytest;

// SetUp stores the inputs, flags() then chooses which totals apply, and run() calculates a row and
// hands it back for comparison. flags() has to come before run(), since the calculation takes the
// flags from QVN_LEAS.
class CountyBts : public CountyWorksheets {
  protected:
    void SetUp() override {
        CountyWorksheets::SetUp();
        param("BTSCola, FundRateADA, OptionOneRate", "0.05, 30, 20.3");
        // The rows that must stay out of the sums carry large values, 99 for period 3 and 50 for
        // county 97, so reading one by mistake moves ADAP22 far from 20.75. Preload has a single
        // row, of period 2, and the Annual test expects its PYTotBts2 of 40 as well.
        execute({"DELETE FROM Preload",
                 "INSERT INTO Preload (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                 "SCHOOL_ID, ROP, LEA_TYPE, PYADAP22, P2ROCPADA, PYTotBts2) VALUES "
                 "(2004, 2, 98, 10980, 0, 0, 2, 1000.5, 200, 40)",
                 std::string("INSERT INTO ATTCOE (") + kKeyColumns +
                     ", CountySchoolTuitionFundElementary, JuvenileHallsHomesCampsHigh, "
                     "MandatoryExpelledPupilsHigh, ROCPElementary, ROCPHigh) VALUES (" +
                     officeKey(2) + ", 10.25, 5, NULL, 3, 4.5), (" + officeKey(3) +
                     ", 99, 99, 99, 99, 99)",
                 std::string("INSERT INTO ATTCOECCSE (") + kKeyColumns +
                     ", RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TotalADAElementary, TotalADAHigh) "
                     "VALUES (" +
                     officeKey(2) + ", 98, 1, 2, 1.5), (" + officeKey(2) + ", 98, 2, 1, 1), (" +
                     officeKey(2) + ", 97, 1, 50, 50), (" + officeKey(3) + ", 98, 1, 50, 50)"});
    }
    // The arguments are pasted in as SQL text, so "NULL" stores a Null. Both -1 and 1 count as
    // set, as the cases show. The values stay in the table until the next call, which is why all
    // three are given each time.
    void flags(const char* bts, const char* op1, const char* op2) {
        execute({std::string("UPDATE QVN_LEAS SET bts = ") + bts + ", btsOp1 = " + op1 +
                 ", btsOp2 = " + op2 + " WHERE COUNTY_ID = 98 AND LEA_TYPE = 2"});
    }
    // EXPECT_TRUE is used because an ASSERT cannot stand in a function that returns a value. After
    // a failed calculation the caller still gets the row and compares it.
    std::shared_ptr<ado::Recordset> run(int period = 2) {
        baseRows("CTYBTS", {officeKey(period)});
        auto rs = worksheet("CTYBTS");
        EXPECT_TRUE(calc::DispatchCalculation("CTYBTS", rs, nullptr).isTrue());
        return rs;
    }
};

const std::vector<Expected> kTotal1 = {
    {"InflIncrease", 0.05},  {"FundRateADA", 30}, {"IncFund", 1.5},        {"ADAP21", 1000.5},
    {"TotCtyIncFund", 1501}, {"RocpP2ADA", 200},  {"TotRocpIncFund", 300}, {"TotBts1", 1801}};
// InflIncrease is left out, so its value with the first total switched off is not pinned down
// here.
const std::vector<Expected> kNoTotal1 = {
    {"FundRateADA", 0}, {"IncFund", 0},        {"ADAP21", 0}, {"TotCtyIncFund", 0},
    {"RocpP2ADA", 0},   {"TotRocpIncFund", 0}, {"TotBts1", 0}};
// PYTotBts2 is 0 although Preload holds 40: option one starts from its own rate and does not show
// the preloaded total.
const std::vector<Expected> kOption1 = {
    {"COLA", 0.05},      {"OptionOneRate", 20.3},   {"PYTotBts2", 0},
    {"IncFund2", 1.02},  {"ADAP22", 20.75},         {"TotCtyIncFund2", 21},
    {"RocpP2ADA2", 7.5}, {"TotRocpIncFund2", 7.65}, {"TotBts2", 21 + 7.65}};
const std::vector<Expected> kOption2 = {
    {"OptionOneRate", 0},   {"PYTotBts2", 40},   {"IncFund2", 2},         {"ADAP22", 20.75},
    {"TotCtyIncFund2", 42}, {"RocpP2ADA2", 7.5}, {"TotRocpIncFund2", 15}, {"TotBts2", 57}};
// COLA stays 0.05 with neither option set, while ADAP22 is 0 although attendance is stored.
const std::vector<Expected> kNoTotal2 = {
    {"COLA", 0.05},    {"OptionOneRate", 0},   {"PYTotBts2", 0},
    {"IncFund2", 0},   {"ADAP22", 0},          {"TotCtyIncFund2", 0},
    {"RocpP2ADA2", 0}, {"TotRocpIncFund2", 0}, {"TotBts2", 0}};

// The first list is taken by value, so the shared constants stay as they are. A column named in
// both lists is kept twice and compared twice.
std::vector<Expected> operator+(std::vector<Expected> a, const std::vector<Expected>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(CountyBts, TheFlagsSwitchTheTwoTotals) {
    struct Case {
        const char* name;
        const char *bts, *op1, *op2;
        std::vector<Expected> expected;
    };
    // Where TotBTS is listed it is the sum of the totals in force: with all flags set, 1801 +
    // 28.65, option one winning over option two. Option1 and Null do not check it.
    const Case cases[] = {
        {"None", "0", "0", "0", kNoTotal1 + kNoTotal2 + std::vector<Expected>{{"TotBTS", 0}}},
        {"Total1", "-1", "0", "0", kTotal1 + kNoTotal2 + std::vector<Expected>{{"TotBTS", 1801}}},
        {"Option1", "0", "-1", "0", kNoTotal1 + kOption1},
        {"BothOptionsTakeOption1", "-1", "-1", "-1",
         kTotal1 + kOption1 + std::vector<Expected>{{"TotBTS", 1801 + 28.65}}},
        {"Option2", "0", "0", "1", kNoTotal1 + kOption2 + std::vector<Expected>{{"TotBTS", 57}}},
        // Flags never set read as not set.
        {"Null", "NULL", "NULL", "NULL", kNoTotal1 + kNoTotal2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flags(c.bts, c.op1, c.op2);
        auto rs = run();
        expectRow(*rs, c.expected);
    }
}

// The Annual row works on the second period's attendance; without an attendance report only the
// community school ADA counts.
TEST_F(CountyBts, AnnualTakesTheSecondPeriodAndAMissingReportLeavesTheCommunityAda) {
    // Reading the period 3 rows instead would give an ADAP22 of 3 * 99 + 100 = 397.
    flags("0", "0", "-1");
    auto rs = run(3);
    expectRow(*rs, kOption2);

    // ATTCOECCSE keeps its rows, so 2 + 1.5 + 1 + 1 = 5.5 remains, and 2 * 5.5 = 11 is the whole
    // of TotBts2.
    execute({"DELETE FROM ATTCOE"});
    rs = run(2);
    expectRow(*rs, {{"ADAP22", 5.5}, {"TotCtyIncFund2", 11}, {"RocpP2ADA2", 0}, {"TotBts2", 11}});
}

TEST_F(CountyBts, APreloadNeededButMissingFails) {
    flags("-1", "0", "0");
    execute({"DELETE FROM Preload"});
    baseRows("CTYBTS", {officeKey()});
    auto rs = worksheet("CTYBTS");
    // Called directly, as run() expects success. The figures that come from Param are already in
    // the row when the calculation fails and they stay there; ADAP21, the first one needing
    // Preload, is still Null.
    EXPECT_FALSE(calc::CalcCTYBTS(rs, nullptr));
    expectRow(*rs, {{"InflIncrease", 0.05}, {"IncFund", 1.5}, {"ADAP21", kNull}});
    // Option one needs no preloaded figure.
    flags("0", "-1", "0");
    // Preload is still empty here, so success shows that option one does without it.
    rs = run();
    expectRow(*rs, kOption1);
}

}  // namespace
