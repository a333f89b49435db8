// CTYSPCLASS of a county office (98, or 7 for a jail county), period 2. Param: PYRate 100,
// CtySpClassCola 1.05, JuvStateAvg 5000, FundRatePerElem 1000, FundRateperElemADA 50,
// FundRateHigh 60. Preload: juvenile 4000, community 3000.05, ActualAnnual199192ADA 10, second
// community line 2000, vocational 1000.5. Charter lines (two schools on line 7): 3 0.25, 4 0.25,
// 5 9 (not juvenile court), 7 0.25 + 0.25, 8 0.5, 17 1, 18 0.5, 35 1, 36 1; every other line 0.
//   juvenile: rate RV(4000 * 1.05, 2) = 4200; ADA 1 + 1 + 0.5 + 0.5 + 0.25 + 0.25 = 3.5;
//             JuvResult 14700
//   community 1: rate RV(3150.0525, 2) = 3150.05; ADA 8 + 3 + 1 = 12 above 10: Result2
//             RV(31500.5) = 31501 (the half rounds up), Result3 2 * 5000 = 10000; SumPrev 41501
//   community 2: RV(2100) * (2 + 2) = 8400; SumValue 14700 + 41501 + 8400 = 64601
//   homeless: ADA 1; districts 98733 and 98765 tie on the largest ADA 500: the first in key
//             order, 98733, gives 4700
//   opportunity: 2 classes * 1000 = 2000 over 3 ADA * 50 = 150; high 2 * 60 = 120; 2120
//   TotPrevSect 64601 + 4700 + 2120 = 71421
//   vocational: 1000.5 * 1.05 = 1050.525 (not rounded) * (12.5 + Null as 0 + 1 + 0.5 = 14)
//             = 14707.35 -> 14707; TotSpSchlClass 86128
//   jail county 7: AdainProg 4 + 2 = 6; factor RV(100 * 1.05, 2) = 105; RevLtJail 630, below
//             the expense 5000: 630; with an expense of 600.4: 600; else county 98: lines only (2)

#include <map>
#include <string>

#include "CountyFixture.h"
#include "calc/county/County.h"
#include "calc/front/GeneralRoutines.h"

namespace {

using namespace countytest;

// Tests the CTYSPCLASS calculation of a county office against figures worked out by hand. SetUp()
// writes the year's parameters once per test, inputs() replaces the source rows of one county, and
// rows() then adds the worksheet row and opens it as a recordset. A test runs the calculation on
// that recordset and compares the fields it wrote into the row. inputs() and rows() must be given
// the same county, since both build their keys from it. The cases cover a plain county, a jail
// county, missing attendance and an incomplete set of charter lines.
class CountySpecialClasses : public CountyWorksheets {
  protected:
    void SetUp() override {
        CountyWorksheets::SetUp();
        // Param is not among the tables that inputs() clears, so this one row serves every case of
        // a loop.
        param(
            "PYRate, CtySpClassCola, JuvStateAvg, FundRatePerElem, FundRateperElemADA, "
            "FundRateHigh",
            "100, 1.05, 5000, 1000, 50, 60");
    }
    // `lastLine` 43 leaves line 44 out.
    void inputs(int county, const char* expense = "5000", bool attCoe = true, int lastLine = 44) {
        // The key stands for the kKeyColumns values, so every table written through it belongs to
        // the same office and period as the worksheet row from rows().
        const std::string key = officeKey(2, county);
        const std::string c = std::to_string(county);
        // Clearing first lets one test call this repeatedly; the two jail cases share county 7 and
        // would otherwise meet each other's rows. The homeless rows are chosen to expose a wrong
        // pick: 98765 is inserted before 98733 with the same ADA of 500, so insertion order would
        // give 4500 instead of 4700, and 98700 has the highest limit, 9999, but an ADA of only
        // 100.
        execute({"DELETE FROM Preload", "DELETE FROM ATTCOE", "DELETE FROM SCICSADA",
                 "DELETE FROM HomelessRevenueStep1", "DELETE FROM CountyRevenueLimitFormO",
                 "INSERT INTO Preload (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                 "SCHOOL_ID, ROP, LEA_TYPE, JuvPYBaseRevLtADA, PYBaseRevLtADA12, "
                 "ActualAnnual199192ADA, PYBaseRevLimitADA, PYBaseRevLtADA3) VALUES (2004, 2, " +
                     c + ", 10980, 0, 0, 2, 4000, 3000.05, 10, 2000, 1000.5)",
                 "INSERT INTO HomelessRevenueStep1 VALUES (2004, 2, " + c +
                     ", 98765, 500, 4500), (2004, 2, " + c + ", 98733, 500, 4700), (2004, 2, " + c +
                     ", 98700, 100, 9999)",
                 std::string("INSERT INTO CountyRevenueLimitFormO (") + kKeyColumns +
                     ", NumberOfElementaryClass, ActualCurrentExpenseEducatingAdultsCountyJail) "
                     "VALUES (" +
                     key + ", 2, " + expense + ")"});
        // Without this row there is no reported attendance at all, which differs from the NULL in
        // one of its columns: that counts as 0 beside the 12.5 of the same section.
        if (attCoe)
            execute({std::string("INSERT INTO ATTCOE (") + kKeyColumns +
                     ", JuvenileHallsHomesCampsElementary, JuvenileHallsHomesCampsHigh, "
                     "CountyGroupHomeInstitutionPupilsElementary, "
                     "CountyGroupHomeInstitutionPupilsHigh, CommunitySchoolsPupilsElementary1, "
                     "CommunitySchoolsPupilsHigh1, CommunitySchoolsPupilsElementary2, "
                     "CommunitySchoolsPupilsHigh2, CommunitySchoolsPupilsElementary3, "
                     "CommunitySchoolsPupilsHigh3, OpportunitySchoolsElementary, "
                     "OpportunitySchoolsHigh, TechAGNationalResourceElementary, "
                     "TechAGNationalResourceHigh, AdultsCorrectionalFacilitiesElementary, "
                     "AdultsCorrectionalFacilitiesHigh) VALUES (" +
                     key + ", 1, 1, 0.5, 0.5, 8, 3, 2, 2, 1, 0, 3, 2, 12.5, NULL, 4, 0)"});
        const std::map<int, std::string> given = {{3, "0.25"}, {4, "0.25"}, {5, "9"},
                                                  {7, "0.25"}, {8, "0.5"},  {17, "1"},
                                                  {18, "0.5"}, {35, "1"},   {36, "1"}};
        // Lines worth 0 are written too, because the calculation needs the complete set and not
        // just the lines with attendance. A lastLine of 0 writes none.
        for (int n = 1; n <= lastLine; ++n) {
            const auto it = given.find(n);
            execute({"INSERT INTO SCICSADA VALUES (2004, 2, " + c + ", 10980, 9801, " +
                     std::to_string(n) + ", 'A-" + std::to_string(n) + "', " +
                     (it == given.end() ? "0" : it->second) + ")"});
        }
        if (lastLine > 0)
            execute(
                {"INSERT INTO SCICSADA VALUES (2004, 2, " + c + ", 10980, 9802, 7, 'A-7', 0.25)"});
    }
    std::shared_ptr<ado::Recordset> rows(int county) {
        baseRows("CTYSPCLASS", {officeKey(2, county)});
        return worksheet("CTYSPCLASS");
    }
};

// The sections that come out the same in county 98 and county 7, because the jail amounts enter
// only after them. DiffValue keeps the 2000 of the classes and not the 150 of the ADA, and 2000 +
// 120 gives OppSchlFund 2120. VocBaseRevLtADA must be checked itself: rounded to 1050.53 it would
// still give 1050.53 * 14 = 14707.42, hence the same 14707.
const std::vector<Expected> kSections = {{"PYRate", 100},
                                         {"JuvBaseRevLtADA", 4200},
                                         {"JuvCourtSchlADA", 3.5},
                                         {"JuvResult", 14700},
                                         {"EstAnnADA", 12},
                                         {"BaseRevLt", 3150.05},
                                         {"ActAnnADA", 10},
                                         {"ADADiff", 2},
                                         {"Result1", 0},
                                         {"Result2", 31501},
                                         {"Result3", 10000},
                                         {"SumPrev", 41501},
                                         {"CommAnnADA", 4},
                                         {"BaseRevLtADA2", 2100},
                                         {"MultiplyBaserevLt", 8400},
                                         {"SumValue", 64601},
                                         {"RevHomeless", 1},
                                         {"BaseRevLimit", 4700},
                                         {"HomeLessBaseRevLimit", 4700},
                                         {"ElemClass", 2},
                                         {"MultiplyFundRate", 2000},
                                         {"ElemADA", 3},
                                         {"MultFundRatePerElemADA", 150},
                                         {"DiffValue", 2000},
                                         {"HighSchlADA", 2},
                                         {"MUltiplyPrevTwo", 120},
                                         {"OppSchlFund", 2120},
                                         {"TotPrevSect", 71421},
                                         {"VocADA", 14},
                                         {"VocBaseRevLtADA", 1050.525},
                                         {"VocMultiplyres", 14707}};

// Takes the first list by value, so the shared kSections stays unchanged when a case adds its own
// fields.
std::vector<Expected> with(std::vector<Expected> a, const std::vector<Expected>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(CountySpecialClasses, SectionsAndTheJailCounties) {
    struct Case {
        const char* name;
        int county;
        // SQL text placed unquoted in the insert, so it must be a valid numeric literal.
        const char* expense;
        std::vector<Expected> expected;
    };
    // The jail amount is the smaller of revenue and expense, and it is added last: 86128 + 630 =
    // 86758, or 86128 + 600 = 86728. NoJail stores an expense of 5000 as well, yet expects CurrExp
    // 0, so the county decides and not the presence of an expense. The last case lists only the
    // fields that matter for the lower expense.
    const Case cases[] = {
        {"NoJail", 98, "5000",
         with(kSections, {{"AdainProg", 2},
                          {"CurrExp", 0},
                          {"MultADaProgFac", 0},
                          {"RevLtJail", 0},
                          {"DiffPrevTwo", 0},
                          {"AdCtyJail", 0},
                          {"TotSpSchlClass", 86128}})},
        {"JailRevenueBelowExpense", 7, "5000",
         with(kSections, {{"AdainProg", 6},
                          {"CurrExp", 5000},
                          {"MultADaProgFac", 105},
                          {"RevLtJail", 630},
                          {"DiffPrevTwo", 630},
                          {"AdCtyJail", 630},
                          {"TotSpSchlClass", 86758}})},
        {"JailExpenseBelowRevenue",
         7,
         "600.4",
         {{"RevLtJail", 630}, {"DiffPrevTwo", 600}, {"AdCtyJail", 600}, {"TotSpSchlClass", 86728}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the calculation in each pass, since the last two cases differ only in
        // the expense stored here.
        inputs(c.county, c.expense);
        auto rs = rows(c.county);
        ASSERT_TRUE(calc::DispatchCalculation("CTYSPCLASS", rs, nullptr).isTrue());
        expectRow(*rs, c.expected);
    }
}

TEST_F(CountySpecialClasses, WithoutAttendanceOrLinesTheAdaIsZero) {
    inputs(98, "5000", false, 0);
    auto rs = rows(98);
    ASSERT_TRUE(calc::CalcCTYSPCLASS(rs, nullptr));
    // What does not depend on attendance survives: the rate 3150.05 comes from Preload, and 2
    // classes * 1000 = 2000 is the whole total. The homeless amount drops to 0 although its
    // districts are still loaded.
    expectRow(*rs, {{"JuvCourtSchlADA", 0},
                    {"EstAnnADA", 0},
                    {"VocADA", 0},
                    {"AdainProg", 0},
                    {"JuvResult", 0},
                    {"Result1", 0},
                    {"Result2", 0},
                    {"Result3", 0},
                    {"SumValue", 0},
                    {"HomeLessBaseRevLimit", 0},
                    {"VocMultiplyres", 0},
                    {"BaseRevLt", 3150.05},
                    {"OppSchlFund", 2000},
                    {"TotSpSchlClass", 2000}});
}

TEST_F(CountySpecialClasses, APartialLineSetFails) {
    inputs(98, "5000", true, 43);
    auto rs = rows(98);
    EXPECT_FALSE(calc::CalcCTYSPCLASS(rs, nullptr));
}

}  // namespace
