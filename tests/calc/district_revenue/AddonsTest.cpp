// The district add-on worksheets: meals for needy pupils, PERS and school safety, beginning
// teacher salary and unemployment insurance, each case a district of its own (county 98, fiscal
// year 2004, period 2) with figures derived by hand beside it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RevenueFixture.h"
#include "calc/district/Addons.h"
#include "calc/front/Calculation.h"

namespace revenuetest {
namespace {

using calctest::Expected;
using calctest::expectRow;
using calctest::kNull;

class Addons : public RevenueWorksheet {
  protected:
    // The district's worksheet row as the batch step adds it, before the calculation.
    std::shared_ptr<ado::Recordset> keyRow(const std::string& table, int district, int period = 2) {
        execute({"DELETE FROM " + table + " WHERE SCHOOL_DISTRICT_ID = " + std::to_string(district),
                 insertSql(table, key(period, district))});
        return rows("SELECT * FROM " + table +
                    " WHERE SCHOOL_DISTRICT_ID = " + std::to_string(district));
    }
    void preload(int district, const Values& values) {
        insert("Preload", key(2, district) + Values{{"LEA_TYPE", "3"}} + values);
    }
};

struct Case {
    const char* name;
    int district;
    std::vector<Expected> expected;
};

// Param MealsFactor 1.0413.
//   98765: 2.5 x 1.0413 = 2.60325, to 4 places 2.6033 (the added 1e-11 takes the half up);
//          x 1000 pupils = 2603.3: 2603
//   6448:  100 x 1.0413 = 104.13; x 2000 = 208260, capped to 160000
//   98722: the same figures, no cap: 208260
//   6449:  50 x 1.0413 = 52.065; x 3000 = 156195, below the cap
//   98711: no DistrictLimitK12 row: 0 pupils, 0
TEST_F(Addons, MealsForNeedyPupilsArePricedPerPupilAndCappedForOneDistrict) {
    insert("Param", {{"FISCAL_YEAR", "2004"}, {"MealsFactor", "1.0413"}});
    const struct {
        int district;
        const char* amount;
        const char* pupils;  // nullptr: no DistrictLimitK12 row
    } inputs[] = {{98765, "2.5", "1000"},
                  {6448, "100", "2000"},
                  {98722, "100", "2000"},
                  {6449, "50", "3000"},
                  {98711, "7", nullptr}};
    for (const auto& in : inputs) {
        preload(in.district, {{"PyAmtMeal", in.amount}});
        if (in.pupils)
            insert("DISTRICTLIMITK12",
                   key(2, in.district) + Values{{"PupilParticipationMealsForNeedy", in.pupils}});
    }
    const Case cases[] = {
        {"RoundedPerPupil",
         98765,
         {{"AmtPupil", 2.6033}, {"PupilPart", 1000}, {"MealsNedy", 2603}}},
        {"CappedDistrict", 6448, {{"AmtPupil", 104.13}, {"MealsNedy", 160000}}},
        {"OtherDistrictUncapped", 98722, {{"MealsNedy", 208260}}},
        {"BelowTheCap", 6449, {{"MealsNedy", 156195}}},
        {"NoLimitRow", 98711, {{"PyAmtMeal", 7}, {"PupilPart", 0}, {"MealsNedy", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rs = keyRow("DISTMEALS", c.district);
        EXPECT_TRUE(calc::CalcDISTMEALS(rs, nullptr));
        expectRow(*rs, c.expected);
    }

    // Without the district's Preload row nothing is written and the calculation fails.
    auto rs = keyRow("DISTMEALS", 98733);
    EXPECT_FALSE(calc::CalcDISTMEALS(rs, nullptr));
    expectRow(*rs, {{"PyAmtMeal", kNull}, {"MealsNedy", kNull}});
    EXPECT_TRUE(calc::CalcDISTMEALS(rows("SELECT * FROM DISTMEALS WHERE 0 = 1"), nullptr));
}

// Param: PersRate 0.13, PersCurrentRate 0.10, RestorationFactor 0.5, SftyRate 0.10.
//   98765: PERS 1000000 less 100000 + 50000 + 0 = 850000; x (0.13 - 0.10) = 25500 (exactly, not
//          25500.000000000015); at 0.5: 12750 both. Safety 200000 at 0.12 - 0.10: 4000, above
//          the state rate: positive, RestorationFactor 1, 4000
//   98722: safety 200000 at 0.08: -4000, x 0.5 = -2000
//   98711: safety 100000 less 150000 federal = -50000 at 0.12: -1000, made positive: 1000
//   98733: safety rate equal to the state's: 0
//   98700: no DistrictLimitK12 row: every salary 0, current rate 0: 0
TEST_F(Addons, PersAndSchoolSafetyAdjustmentsFollowTheRateDifference) {
    insert("Param", {{"FISCAL_YEAR", "2004"},
                     {"PersRate", "0.13"},
                     {"PersCurrentRate", "0.10"},
                     {"RestorationFactor", "0.5"},
                     {"SftyRate", "0.10"}});
    auto limit = [&](int district, const char* safety, const char* federal, const char* rate) {
        insert("DISTRICTLIMITK12",
               key(2, district) + Values{{"TotalSalariesEmployeesPERS", "0"},
                                         {"PositionsSupportedFederalFund", "0"},
                                         {"PositionsSupportedFund", "0"},
                                         {"PositionsSupportedExtenOfEmployer", "0"},
                                         {"TotalSalariesSchoolSafetyPersonnel", safety},
                                         {"PositionsSupportedFederalFund1", federal},
                                         {"PositionsSupportedFund1", "0"},
                                         {"PositionsSupportedExtenOfEmployer1", "0"},
                                         {"PERSssp", rate}});
    };
    limit(98765, "200000", "0", "0.12");
    execute(
        {"UPDATE DISTRICTLIMITK12 SET TotalSalariesEmployeesPERS = 1000000, "
         "PositionsSupportedFederalFund = 100000, PositionsSupportedFund = 50000 "
         "WHERE SCHOOL_DISTRICT_ID = 98765"});
    limit(98722, "200000", "0", "0.08");
    limit(98711, "100000", "150000", "0.12");
    limit(98733, "200000", "0", "0.10");
    const Case cases[] = {
        {"StateRateAboveCurrent",
         98765,
         {{"PersExclusion", 150000},
          {"PersTotAdj", 850000},
          {"PersAdj", 25500},
          {"RestorationFactorPERS", 0.5},
          {"EstimatedRestoration", 12750},
          {"PersTotPersAdj", 12750},
          {"SftyAdj", 4000},
          {"SftyTotPersAdjBeforeAdj", 4000},
          {"RestorationFactor", 1},
          {"SftyTotPersAdj", 4000}}},
        {"SafetyRateBelowState",
         98722,
         {{"PersTotPersAdj", 0},
          {"SftyAdj", -4000},
          {"SftyTotPersAdjBeforeAdj", -4000},
          {"RestorationFactor", 0.5},
          {"SftyTotPersAdj", -2000}}},
        {"ExclusionsAboveSalaries",
         98711,
         {{"SftyTotAdj", -50000},
          {"SftyAdj", -1000},
          {"SftyTotPersAdjBeforeAdj", 1000},
          {"SftyTotPersAdj", 1000}}},
        {"EqualRates", 98733, {{"SftyChange", 0}, {"SftyAdj", 0}, {"SftyTotPersAdj", 0}}},
        {"NoLimitRow",
         98700,
         {{"PersTotSal", 0}, {"SftyCurrentRate", 0}, {"PersTotPersAdj", 0}, {"SftyTotPersAdj", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rs = keyRow("PERSSFTY", c.district);
        EXPECT_TRUE(calc::CalcPERSSFTY(rs, nullptr));
        expectRow(*rs, c.expected);
    }

    // Without the year's Param row the first row keeps its salaries and the calculation fails.
    execute({"DELETE FROM Param"});
    auto rs = keyRow("PERSSFTY", 98765);
    EXPECT_FALSE(calc::CalcPERSSFTY(rs, nullptr));
    expectRow(*rs, {{"PersTotSal", 1000000}, {"PersTotAdj", 850000}, {"PersRate", kNull}});
}

// The worked example, Larchmere Unified with BTS and option one:
//   part one: RV(36.75 x 0.0241 = 0.885675, 2) = 0.89; x 450.40 = 400.856: 401; x 20 = 17.8: 18;
//     TotBts1 419
//   part two: RV(12.50 x 0.0241 = 0.30125, 2) = 0.30; ADA 412.25 own + (4.50 - 0.50) of the
//     supplemental row of North Larchmere that names the district + 60 charter = 476.25; ROC/P
//     3 + 15 + 0.50 = 18.50; 0.30 x 476.25 = 142.875 (not rounded); RV(5.55, 0) = 6;
//     TotBts2 148.875; TotBTS RV(567.875, 0) = 568
//   option two instead (PYTotBts2 10): RV(0.241, 2) = 0.24; x 476.25 = 114.3; RV(4.44, 0) = 4;
//     TotBTS RV(419 + 118.3, 0) = 537
class BeginningTeachers : public Addons {
  protected:
    void SetUp() override {
        Addons::SetUp();
        insert("Param", {{"FISCAL_YEAR", "2004"},
                         {"FundRateADA", "36.75"},
                         {"BTSCola", "0.0241"},
                         {"OptionOneRate", "12.50"}});
        preload(98765, {{"PYADAP22", "450.40"}, {"P2ROCPADA", "20.00"}, {"PYTotBts2", "10"}});
        setFlags(98765, "-1", "-1", "0");
        insert("ATT_SD", key(2) +
                             attendanceLines({{"ELEM_REGSCHL_KINDER", "100"},
                                              {"ELEM_REGSCHL_GRADE1TO3", "312.25"}}) +
                             Values{{"ELEM_SP_EDU_NONPUB_56366", "0"},
                                    {"HIGH_SP_EDU_NONPUB_56366", "0"},
                                    {"ELEM_SP_EDU_NONPUB_56836", "0"},
                                    {"HIGH_SP_EDU_NONPUB_56836", "0"},
                                    {"ELEM_EXT_YEAR_NONPUB_56366", "0"},
                                    {"HIGH_EXT_YEAR_NONPUB_56366", "0"},
                                    {"ELEM_EXT_YEAR_NONPUB_56836", "0"},
                                    {"HIGH_EXT_YEAR_NONPUB_56836", "0"},
                                    {"ELEM_COMM_DAYSCHL", "0"},
                                    {"HIGH_COMM_DAYSCHL", "0"},
                                    {"ELEM_REG_OCCU_ADA", "3"},
                                    {"HIGH_REG_OCCU_ADA", "15"}});
        insert("ATT_SD_SUPP", key(2, 98722) + Values{{"RES_COUNTY_ID", "98"},
                                                     {"RES_SCHOOL_DISTRICT_ID", "98765"},
                                                     {"ELEM_ADA_TOT", "0"},
                                                     {"HIGH_ADA_TOT", "4.5"},
                                                     {"HIGH_REG_OCCU_ADA", "0.5"},
                                                     {"HIGH_ADULT_EDU_CONCURR", "0"},
                                                     {"HIGH_ADULT_EDU_NOT_CONCURR", "0"},
                                                     {"HIGH_ADULT_STU_18TH_FULL_STUDY", "0"},
                                                     {"HIGH_ADULT_EDU_CORRECTIONAL", "0"}});
        // Two charter schools: 20 + 30, and 10 beside an empty kindergarten line (0).
        Values specialEducation;
        for (const char* column :
             {"GSpEdSDClassE", "GSpEdSDClassH", "GSpEdNpNs56366E", "GSpEdNpNs56366H",
              "GSpEdNpNs56836E", "GSpEdNpNs56836H", "GExtSpEdSDClassE", "GExtSpEdSDClassH",
              "GExtSpEdNpNs56366E", "GExtSpEdNpNs56366H", "GExtSpEdNpNs56836E",
              "GExtSpEdNpNs56836H"})
            specialEducation.emplace_back(column, "0");
        insert("ADARLR", key(2, 98765, 9801001) + specialEducation +
                             Values{{"GKinderADA", "20"}, {"GG1to3ADA", "30"}});
        insert("ADARLR", key(2, 98765, 9801002) + specialEducation +
                             Values{{"GKinderADA", "NULL"}, {"GG4to6ADA", "10"}});
    }
    void setFlags(int district, const char* bts, const char* one, const char* two) {
        execute({std::string("UPDATE QVN_LEAS SET BTS = ") + bts + ", BTSOp1 = " + one +
                 ", BTSOp2 = " + two +
                 " WHERE LEA_TYPE = 3 AND SCHOOL_DISTRICT_ID = " + std::to_string(district)});
    }
};

TEST_F(BeginningTeachers, WorkedExampleOfOptionOne) {
    auto rs = keyRow("DISTBTS", 98765);
    ASSERT_TRUE(calc::CalcDISTBTS(rs, nullptr));
    expectRow(*rs, {{"FundRateADA", 36.75},
                    {"InflIncrease", 0.0241},
                    {"COLA", 0.0241},
                    {"IncFund", 0.89},
                    {"ADAP21", 450.4},
                    {"TotDistIncFund", 401},
                    {"RocpP2ADA", 20},
                    {"TotRocpIncFund", 18},
                    {"TotBts1", 419},
                    {"OptionOneRate", 12.5},
                    {"PYTotBts2", 0},
                    {"IncFund2", 0.3},
                    {"ADAP22", 476.25},
                    {"RocpP2ADA2", 18.5},
                    {"TotDistIncFund2", 142.875},
                    {"TotRocpIncFund2", 6},
                    {"TotBts2", 148.875},
                    {"TotBTS", 568}});
}

TEST_F(BeginningTeachers, OptionsPeriodsAndFlagsChooseTheParts) {
    // The annual row reads the second period's attendance.
    auto annual = keyRow("DISTBTS", 98765, 3);
    ASSERT_TRUE(calc::CalcDISTBTS(annual, nullptr));
    expectRow(*annual, {{"ADAP22", 476.25}, {"RocpP2ADA2", 18.5}, {"TotBTS", 568}});

    setFlags(98765, "-1", "0", "-1");
    auto optionTwo = keyRow("DISTBTS", 98765);
    ASSERT_TRUE(calc::CalcDISTBTS(optionTwo, nullptr));
    expectRow(*optionTwo, {{"OptionOneRate", 0},
                           {"PYTotBts2", 10},
                           {"IncFund2", 0.24},
                           {"TotDistIncFund2", 114.3},
                           {"TotRocpIncFund2", 4},
                           {"TotBTS", 537}});

    setFlags(98765, "0", "0", "0");
    auto neither = keyRow("DISTBTS", 98765);
    ASSERT_TRUE(calc::CalcDISTBTS(neither, nullptr));
    expectRow(*neither, {{"FundRateADA", 0}, {"COLA", 0.0241}, {"ADAP22", 0}, {"TotBTS", 0}});

    // A district without an open directory row gets nothing and reads no Preload row.
    auto unlisted = keyRow("DISTBTS", 98799);
    ASSERT_TRUE(calc::CalcDISTBTS(unlisted, nullptr));
    expectRow(*unlisted, {{"InflIncrease", 0.0241}, {"TotBts1", 0}, {"TotBTS", 0}});

    // An empty directory flag is no answer: nothing is written.
    execute({"UPDATE QVN_LEAS SET BTS = NULL WHERE SCHOOL_DISTRICT_ID = 98722"});
    auto empty = keyRow("DISTBTS", 98722);
    EXPECT_FALSE(calc::CalcDISTBTS(empty, nullptr));
    expectRow(*empty, {{"COLA", kNull}, {"TotBTS", kNull}});
}

TEST_F(BeginningTeachers, AnEmptyCharterSpecialEducationLineLeavesPartTwoEmpty) {
    execute({"UPDATE ADARLR SET GSpEdSDClassE = NULL WHERE SCHOOL_ID = 9801002"});
    auto rs = keyRow("DISTBTS", 98765);
    ASSERT_TRUE(calc::CalcDISTBTS(rs, nullptr));
    expectRow(*rs, {{"TotBts1", 419}, {"ADAP22", kNull}, {"TotBts2", kNull}, {"TotBTS", kNull}});
}

// UnEmpIns less ActUnEmpExp, never below 0; an empty expense reads as 0.
TEST_F(Addons, UnemploymentInsuranceIsTheAmountAboveTheOldExpense) {
    const struct {
        int district;
        const char* insurance;  // nullptr: no DistrictLimitK12 row
        const char* expense;
        std::vector<Expected> expected;
    } cases[] = {
        {98765,
         "50000",
         "20000",
         {{"UnEmpIns", 50000}, {"ActUnEmpExp", 20000}, {"TotUnEmpRev", 30000}}},
        {98722, "10000", "20000", {{"TotUnEmpRev", 0}}},
        {98711, "20000", "20000", {{"TotUnEmpRev", 0}}},
        {98733, "7000", "NULL", {{"ActUnEmpExp", 0}, {"TotUnEmpRev", 7000}}},
        {98700, nullptr, "5000", {{"UnEmpIns", 0}, {"TotUnEmpRev", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.district);
        preload(c.district, {{"UnEmploymentIn197576", c.expense}});
        if (c.insurance)
            insert("DISTRICTLIMITK12",
                   key(2, c.district) + Values{{"UnemploymentInsurance", c.insurance}});
        auto rs = keyRow("REVUNEMPLOYMENT", c.district);
        EXPECT_TRUE(calc::CalcREVUNEMPLOYMENT(rs, nullptr));
        expectRow(*rs, c.expected);
    }

    // Without the Preload row the row keeps its insurance amount and the calculation fails.
    insert("DISTRICTLIMITK12", key(2, 98701) + Values{{"UnemploymentInsurance", "900"}});
    auto rs = keyRow("REVUNEMPLOYMENT", 98701);
    EXPECT_FALSE(calc::CalcREVUNEMPLOYMENT(rs, nullptr));
    expectRow(*rs, {{"UnEmpIns", 900}, {"TotUnEmpRev", kNull}});
}

}  // namespace
}  // namespace revenuetest
