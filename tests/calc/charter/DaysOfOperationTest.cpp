// The days-of-operation adjustment factors: per single track and track A to E, Normal 175,
// Actual the days reported below 175 (else 0), DiffOp = Normal - Actual, Penalty =
// RV(DiffOp / Normal, 6) unless it reaches 1 (then 0).

#include <string>

#include "BlockGrantFixture.h"

namespace {

using namespace chartertest;

class DaysOfOperation : public BlockGrantWorksheets {};

const char* const kPrefixes[] = {"Single", "A", "B", "C", "D", "E"};

// Days reported in NumberOfSchDayST and the factor columns they give.
TEST_F(DaysOfOperation, FactorOfTheReportedDays) {
    struct Case {
        const char* days;
        double actual, diff, penalty;
    } cases[] = {
        {"170", 170, 5, 0.028571}, {"174", 174, 1, 0.005714}, {"150", 150, 25, 0.142857},
        {"1", 1, 174, 0.994286},   {"175", 0, 175, 0},        {"180", 0, 175, 0},
        {"0", 0, 175, 0},          {"NULL", 0, 175, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        execute({"DELETE FROM AttCsBgCoe", "DELETE FROM ADAPenaltyFactorBGCOE"});
        coeRow(2, {{"NumberOfSchDayST", c.days}});
        auto rs = baseRows("ADAPenaltyFactorBGCOE", kCountyOffice, kCountySchool, 2);
        ASSERT_TRUE(calc::DispatchCalculation("ADAPenaltyFactorBGCOE", rs, nullptr).isTrue());
        expectRow(*rs, {{"SingleNormal", 175},
                        {"SingleActual", c.actual},
                        {"SingleDiffOp", c.diff},
                        {"SinglePenalty", c.penalty},
                        {"ANormal", 175},
                        {"AActual", 0},
                        {"ADiffOp", 175},
                        {"APenalty", 0}});
    }
}

// A multi-track unified school: only track B falls short. Its days stand in the resident row,
// the record-type-2 row holding none; the EHS table does not see the form-45 rows.
TEST_F(DaysOfOperation, TracksFromTheRowThatHoldsTheDays) {
    bgRow(kSycamore, kSycamoreSchool, 2, 45, 2, {});
    bgRow(kSycamore, kSycamoreSchool, 2, 45, 1,
          {{"ANumberOfSchDayMT", "180"}, {"BNumberOfSchDayMT", "174"},
           {"CNumberOfSchDayMT", "180"}, {"DNumberOfSchDayMT", "180"},
           {"ENumberOfSchDayMT", "180"}});
    bgRow(kSycamore, kSycamoreSchool, 2, 45, 11, {{"BNumberOfSchDayMT", "100"}});
    auto rs = baseRows("ADAPenaltyFactorBGU", kSycamore, kSycamoreSchool, 2);
    ASSERT_TRUE(calc::DispatchCalculation("ADAPENALTYFACTORBGU", rs, nullptr).isTrue());
    for (const char* p : kPrefixes) {
        SCOPED_TRACE(p);
        const bool b = std::string(p) == "B";
        const std::string actual = std::string(p) + "Actual", penalty = std::string(p) + "Penalty";
        expectRow(*rs, {{actual.c_str(), b ? 174.0 : 0.0}, {penalty.c_str(), b ? 0.005714 : 0.0}});
    }

    // Where the type-2 row holds days it serves, before the resident row.
    execute({"UPDATE ATT_CS_BG_U SET NumberOfSchDayST = 160 WHERE TYPE = 2"});
    rs = rows("SELECT * FROM ADAPenaltyFactorBGU");
    ASSERT_TRUE(calc::DispatchCalculation("ADAPENALTYFACTORBGU", rs, nullptr).isTrue());
    expectRow(*rs, {{"SingleActual", 160}, {"BActual", 0}, {"BPenalty", 0}});

    // Rows of form 45 only: the elementary/high-school table finds no days row and fails after
    // the constant columns.
    execute({"INSERT INTO ADAPenaltyFactorEHS (" + std::string(kKeyColumns) +
             ", School_Name, SinglePenalty) VALUES (" + schoolKey(kSycamore, kSycamoreSchool, 2) +
             ", 'School', 0.5)"});
    rs = rows("SELECT * FROM ADAPenaltyFactorEHS");
    EXPECT_TRUE(calc::DispatchCalculation("ADAPENALTYFACTOREHS", rs, nullptr).isFalse());
    expectRow(*rs, {{"SingleNormal", 175}, {"EActual", 0}, {"SinglePenalty", 0.5}});
}

// The rows' Source decides the kind, letter case ignored; a Source naming none of the four
// tables fails before writing; the row current on entry is current again.
TEST_F(DaysOfOperation, VariantFromTheSource) {
    coeRow(2, {{"CNumberOfSchDayMT", "150"}});
    baseRows("ADAPenaltyFactorBGCOE", kCountyOffice, kCountySchool, 2);
    auto rs = rows("select * from adapenaltyfactorbgcoe");
    ASSERT_TRUE(calc::DispatchCalculation("ADAPENALTYFACTORBGU", rs, nullptr).isTrue());
    expectRow(*rs, {{"CPenalty", 0.142857}});

    execute({"CREATE VIEW OtherRows AS SELECT * FROM ADAPenaltyFactorBGCOE",
             "UPDATE ADAPenaltyFactorBGCOE SET CPenalty = NULL"});
    rs = rows("SELECT * FROM OtherRows");
    EXPECT_TRUE(calc::DispatchCalculation("ADAPENALTYFACTORBGCOE", rs, nullptr).isFalse());
    expectRow(*rs, {{"CPenalty", kNull}, {"SingleNormal", kNull}});
}

}  // namespace
