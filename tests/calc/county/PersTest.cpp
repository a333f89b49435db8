// CTYPERSSFTY of a county office, period 2. Param: PersRate 0.1 / PersCurrentRate 0.09 (change
// 0.01), PersRateLA 0.12 / 0.1 (0.02), PersRateSanDiego 0.13 / 0.1 (0.03), RestorationFactor 0.5.
// Form O: TotalSalary 1000000 less 10000 + 5000 + 2500 excluded = 982500 to adjust.
//   plain county: 982500 * 0.01 = 9825, * 0.5 = 4912.5, RoundValue -> 4913
//   Los Angeles (19): 982500 * 0.02 = 19650, * 0.5 = 9825
//   San Diego (37): 982500 * 0.03 = 29475, * 0.5 = 14737.5 -> 14738
// Halves: a PersAdj of 1234.5 with factor 1 rounds to 1235 (half to even alone would give 1234:
// the added 0.00000000001 decides), 1233.5 to 1234.

#include <string>

#include "CountyFixture.h"
#include "calc/county/County.h"
#include "calc/front/GeneralRoutines.h"

namespace {

using namespace countytest;

// The order is fixed: each param() call below passes its seven values by position, a rate before
// its current rate and the restoration factor last.
const char* const kRates =
    "PersRate, PersCurrentRate, PersRateLA, PersCurrentRateLA, PersRateSanDiego, "
    "PersCurrentRateSanDiego, RestorationFactor";

// Runs the PERS worksheet on one form O row and one Param row. The calculation subtracts the three
// excluded salaries from the total, multiplies the rest by the county's rate change and then by
// the restoration factor, and rounds only that last product; PersAdj keeps its fraction.
class CountyPers : public CountyWorksheets {
  protected:
    // Replaces the single form O row. salaries is SQL text with four values: the total first, then
    // the three amounts to exclude.
    void formO(const std::string& key, const std::string& salaries) {
        execute({"DELETE FROM CountyRevenueLimitFormO",
                 std::string("INSERT INTO CountyRevenueLimitFormO (") + kKeyColumns +
                     ", TotalSalary, PositionsSupportedFederalFund, "
                     "PositionsSupportedFundReceived, PositionsSupportedExtentOfEmployer) "
                     "VALUES (" +
                     key + ", " + salaries + ")"});
    }
    // The name is passed in lower case here, so these tests also require the dispatcher to find
    // the calculation whatever the case of its name.
    std::shared_ptr<ado::Recordset> run(const std::string& key) {
        baseRows("CTYPERSSFTY", {key});
        auto rs = worksheet("CTYPERSSFTY");
        EXPECT_TRUE(calc::DispatchCalculation("ctyperssfty", rs, nullptr).isTrue());
        return rs;
    }
};

TEST_F(CountyPers, EachCountyTakesItsOwnRates) {
    struct Case {
        const char* name;
        int county;
        double rate, current, change, adjustment, restoration;
    };
    const Case cases[] = {
        {"Plain", 98, 0.1, 0.09, 0.01, 9825, 4913},
        {"LosAngeles", 19, 0.12, 0.1, 0.02, 19650, 9825},
        {"SanDiego", 37, 0.13, 0.1, 0.03, 29475, 14738},
    };
    // All three pairs of rates sit in the same Param row, and the district stays 10980 in each
    // case, so the county number alone decides which pair is used.
    param(kRates, "0.1, 0.09, 0.12, 0.1, 0.13, 0.1, 0.5");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string key = officeKey(2, c.county);
        // The form O row must carry the same county as the worksheet row; under another key the
        // salaries would not be found and would count as 0, as in the NoFormO case below.
        formO(key, "1000000, 10000, 5000, 2500");
        auto rs = run(key);
        expectRow(*rs, {{"PersTotSal", 1000000},
                        {"PersFedFund", 10000},
                        {"PersChildNut", 5000},
                        {"PersTotSalExcl", 2500},
                        {"PersExclusion", 17500},
                        {"PersTotAdj", 982500},
                        {"PersRate", c.rate},
                        {"PersCurrentRate", c.current},
                        {"PersChange", c.change},
                        {"PersAdj", c.adjustment},
                        {"RestorationFactor", 0.5},
                        {"EstimatedRestoration", c.restoration},
                        {"PersTotPersAdj", c.restoration}});
    }
}

TEST_F(CountyPers, FormOAndRounding) {
    struct Case {
        const char* name;
        const char* salaries;  // nullptr: no form O row
        std::vector<Expected> expected;
    };
    // A missing form O row and a null salary differ: the first gives zeros, the second leaves the
    // exclusions at 10 + 20 + 30 = 60 but makes every figure built on the total null. In the
    // rounding cases 123450 * 0.01 = 1234.5 goes up to 1235, and 123350 * 0.01 = 1233.5 to 1234.
    const Case cases[] = {
        {"NoFormO",
         nullptr,
         {{"PersTotSal", 0},
          {"PersExclusion", 0},
          {"PersTotAdj", 0},
          {"PersRate", 0.1},
          {"PersChange", 0.01},
          {"PersAdj", 0},
          {"RestorationFactor", 1},
          {"PersTotPersAdj", 0}}},
        {"NullSalary",
         "NULL, 10, 20, 30",
         {{"PersTotSal", kNull},
          {"PersExclusion", 60},
          {"PersTotAdj", kNull},
          {"PersAdj", kNull},
          {"EstimatedRestoration", kNull},
          {"PersTotPersAdj", kNull}}},
        {"HalfRoundsUp",
         "123450, 0, 0, 0",
         {{"PersAdj", 1234.5}, {"EstimatedRestoration", 1235}, {"PersTotPersAdj", 1235}}},
        {"OddHalf",
         "123350, 0, 0, 0",
         {{"PersAdj", 1233.5}, {"EstimatedRestoration", 1234}, {"PersTotPersAdj", 1234}}},
    };
    // A factor of 1 passes PersAdj to the rounding unchanged, so the halves arrive there as
    // written in the cases.
    param(kRates, "0.1, 0.09, 0.12, 0.1, 0.13, 0.1, 1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // formO() is skipped when salaries is nullptr, so its own delete cannot be relied on to
        // empty the table.
        execute({"DELETE FROM CountyRevenueLimitFormO"});
        if (c.salaries) formO(officeKey(), c.salaries);
        auto rs = run(officeKey());
        expectRow(*rs, c.expected);
    }
}

// Rows of two periods get the first row's figures; without a Param row the first row keeps the
// salary steps and the call answers false, back on its row.
TEST_F(CountyPers, InputsComeFromTheFirstRowAndAMissingParamFails) {
    param(kRates, "0.1, 0.09, 0.12, 0.1, 0.13, 0.1, 0.5");
    formO(officeKey(2), "1000000, 10000, 5000, 2500");
    baseRows("CTYPERSSFTY", {officeKey(2), officeKey(3)});
    auto rs = worksheet("CTYPERSSFTY");
    // Form O exists for period 2 only. Standing on the period 3 row, the call must still take its
    // keys from the first row, or the salaries would be missing and the result would not be 4913.
    rs->MoveLast();
    ASSERT_TRUE(calc::CalcCTYPERSSFTY(rs, nullptr));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) expectRow(*rs, {{"PersTotPersAdj", 4913}});

    execute({"DELETE FROM Param"});
    // The rows are reopened without baseRows(), and the null PersRate expected below means that
    // the rate set by the first call must not show in them.
    rs = worksheet("CTYPERSSFTY");
    rs->MoveLast();
    EXPECT_FALSE(calc::CalcCTYPERSSFTY(rs, nullptr));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    // The failed call went back to row 2, while the salary figures to check are on row 1.
    rs->MoveFirst();
    expectRow(*rs, {{"PersTotAdj", 982500}, {"PersRate", kNull}});
}

}  // namespace
