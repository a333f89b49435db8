// The charter revenue-limit attendance rule set (ATT_CS_RL): the gates of section C, the track
// sums against section A (of the stored P-2 row at P-2 and Annual), each track's days and lines,
// section A's own rules, and its failure and missing-parameter paths.

#include <string>
#include <vector>

#include "RulesFixture.h"
#include "validate/front/GeneralRoutines.h"
#include "validate/front/RuleSets.h"

using vb::Variant;
using vrules::L;
using vrules::v;
using vtest::N;
using vtest::Values;

namespace {

// The leading space matters because suffixed() joins this straight onto the end of a finding. The
// cases expect it on the track-sum findings at Annual only; the same sums checked after ceased
// operation come without it.
constexpr const char* kSuffix = " reported for the second period";
// An expected finding is one string whose parts are joined by "|": the line, the column of the
// form, a letter, the field, the caption and the message. The tests compare it whole, so every
// character of these constants has to match what the rule set writes, including repeated words in
// a message.
constexpr const char* kC3 =
    "C-3|A|E|AAdaKto12Res(1)|Grades K - 12|The sum of ADA reported on line C-3 for all Tracks "
    "must equal the the ADA on lines A-1 + A-3 + A-5 + A-7 + A-9";
constexpr const char* kC7 =
    "C-7|A|E|AAdaNpsRes(1)|Special Education Nonpublic Nonsectarian Schools ADA|The sum of ADA "
    "reported on line C-7 for all Tracks must equal the the ADA on lines A-13 + A-15";
constexpr const char* kC5 =
    "C-5|A|E|AAdaSdcRes(1)|Special Day Class|The sum of ADA reported on line C-5 for all Tracks "
    "must equal the the ADA on line A-11";
constexpr const char* kC1 =
    "C-1|A|E|NumberOfSchDaySt|Number of school days from July 1 through June 30|Number of school "
    "days cannot equal zero nor exceed the number of days in a year";
// The days rule of C-2 has two wordings. This one, which allows zero days where no P-2 ADA was
// reported, is expected at Annual; kC2Short is expected at P-1 after ceased operation, where the
// row's own ADA decides.
constexpr const char* kC2Long =
    "C-2|A|E|NumberOfSchDayMt|Number of school days from July 1 through June 30|Number of school "
    "days cannot equal zero nor exceed the number of days in a year (For each individual Track "
    "if any ADA Reported at P-2 > 0), Can be Zero if no P-2 ADA Reported";
constexpr const char* kC2Short =
    "C-2|A|E|NumberOfSchDayMt|Number of school days from July 1 through June 30|Number of school "
    "days cannot equal zero nor exceed the number of days in a year";

std::string suffixed(const char* finding) {
    return std::string(finding) + kSuffix;
}

// Builds the parameters with their one item, "SingleTrack". The value goes in as a Variant rather
// than a bool so that a test can also hand over a Null.
ParamCollectionPtr tracks(const Variant& singleTrack) {
    auto params = std::make_shared<ParamCollection>();
    params->Add(singleTrack, "SingleTrack");
    return params;
}
const Variant kMulti = Variant(false);
const Variant kSingle = Variant(true);

// Fixture for the rule set. Each test combines two sources: the row stored in the ATT_CS_RL table
// by storeSecondPeriod(), and the row in memory built by row() and passed to the validation. Which
// of them a rule reads is much of what the tests establish, so the two are often given different
// numbers.
class AttCsRlTest : public vrules::RulesTest {
  protected:
    void SetUp() override {
        RulesTest::SetUp();
        check("ATT_CS_RL", 41);
        columns_ = valueColumns("ATT_CS_RL");
    }

    // The school's stored P-2 row: every value 0 unless `values` says otherwise.
    void storeSecondPeriod(const Values& values) {
        // Clearing the table first means a second call within one test replaces the stored row
        // instead of adding another.
        exec("DELETE FROM ATT_CS_RL");
        Values row;
        for (const std::string& c : columns_) row[c] = v(0);
        // The overrides are written after the zeros, so a value named by the caller wins.
        for (const auto& [name, value] : values) row[name] = value;
        insert("ATT_CS_RL", row);
    }

    // A row in memory with every value 0 and days of 180 unless `values` says otherwise.
    std::shared_ptr<ado::Recordset> row(const Values& values,
                                        const std::vector<std::string>& columns) {
        // 180 days lies within the accepted range of 1 to 365, so the day rules stay silent and a
        // case has to name days only when it is about them.
        Values r = {{"NumberOfSchDayST", v(180)}};
        for (const char* track : {"A", "B", "C", "D", "E"})
            r[std::string(track) + "NumberOfSchDayMT"] = v(180);
        // Applied last so that a case can replace the default days, also with Null or with an
        // impossible number.
        for (const auto& [name, value] : values) r[name] = value;
        return vtest::makeRows(columns, {r});
    }
    // Shorthand with all the columns. The longer form exists for the tests that leave a column out
    // of the recordset altogether, which is different from a column holding Null.
    std::shared_ptr<ado::Recordset> row(const Values& values) { return row(values, columns_); }

    // Runs the rule set once on a fresh in-memory row and returns its findings in the order they
    // were raised. The stored row must be set up before the call.
    std::vector<std::string> findings(const Values& values, const Variant& singleTrack = kMulti) {
        auto errors = validate::ValidateATT_CS_RL(row(values), tracks(singleTrack));
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions can't be used in a
        // function that returns a value. A missing recordset therefore fails the test here and
        // yields an empty list, so nothing is dereferenced, and a case that expects no findings
        // still can't pass.
        EXPECT_NE(errors, nullptr);
        return errors ? vtest::findings(*errors) : std::vector<std::string>{};
    }

    std::vector<std::string> columns_;
};

// The C-3 tracks add up to 100.0 (60.1 + 39.9).
const Values kTracks100 = {{"AAdaKto12Res", v(60.1)}, {"BAdaKto12Res", v(39.9)}};

// Takes the base by value, so the shared constants stay unchanged. Where both hold the same name,
// the one in `more` wins; in nested calls the outermost addition has the last word.
Values with(Values base, const Values& more) {
    for (const auto& [name, value] : more) base[name] = value;
    return base;
}

// Shows which section A the tracks are held against by making the two candidates disagree. With
// tracks of 100, a row whose own section A is 100 and a stored row of 100.01, a finding means the
// stored row was read and silence means the row's own was. Annual and P-2 after ceased operation
// give the finding, P-1 after ceased operation does not.
TEST_F(AttCsRlTest, SectionCRunsAtAnnualOrAfterCeasedOperationAgainstTheStoredSecondPeriod) {
    enum Stored { None, Agreeing, Above };  // the stored P-2 row: none, A of 100, A of 100.01
    const Values annual = {{"Period_ID", L(3)}};
    // Period_ID 1 is P-1, 2 is P-2 and 3 is Annual; a case that names no period runs at P-2.
    // OptionDay 1 stands for ceased operation in these cases.
    const Values ceasedP1 = {{"Period_ID", L(1)}, {"OptionDay", v(1)}};
    const Values ceasedP2 = {{"Period_ID", L(2)}, {"OptionDay", v(1)}};
    // Serves both as section A of the row in memory and, for Agreeing, as the stored row.
    const Values ownA100 = {{"ELEM_REGSCHL_KINDER", v(100)}};
    // Several rows also set a cumulative enrollment. It is there to keep the section A enrollment
    // rule quiet: with nonpublic school ADA of 4.99 an enrollment of 5 is enough, so only the C-7
    // difference of 5 against 4.99 is found. In the Null case tracks of 1 against 5 would break
    // C-5 if the Null were counted as zero.
    struct Case {
        const char* name;
        Stored stored;
        Values row;
        std::vector<std::string> findings;
    } cases[] = {
        {"P-2 without ceased operation checks no track",
         Above,
         with(kTracks100, {{"AAdaNpsRes", v(5)}}),
         {}},
        {"Annual: the tracks against the stored P-2 row, with the suffix",
         Above,
         with(with(kTracks100, ownA100), annual),
         {suffixed(kC3)}},
        {"Annual: a stored row that agrees", Agreeing, with(kTracks100, annual), {}},
        {"Annual without a stored P-2 row: C-7 only, within the row",
         None,
         with(with(kTracks100, annual), {{"AAdaNpsRes", v(5)},
                                         {"HIGH_SP_ED_NONPUB_56836", v(4.99)},
                                         {"HIGH_GRADE1TO12_CUM_ENROLL", v(5)}}),
         {suffixed(kC7)}},
        {"P-1 after ceased operation: within the row, no suffix",
         Above,
         with(with(kTracks100, ceasedP1), {{"ELEM_REGSCHL_KINDER", v(100.01)}}),
         {kC3}},
        {"P-1 after ceased operation: a row that agrees",
         Above,
         with(with(kTracks100, ceasedP1), ownA100),
         {}},
        {"P-2 after ceased operation: the row as last saved",
         Above,
         with(with(kTracks100, ceasedP2), ownA100),
         {kC3}},
        {"a Null track column of C-5 suppresses C-5 alone",
         Above,
         with(ceasedP1, {{"AAdaSdcRes", v(1)},
                         {"CAdaSdcRes", N},
                         {"ELEM_SP_ED_SP_DAY_CLASS", v(5)},
                         {"ELEM_GRADE1TO12_CUM_ENROLL", v(5)}}),
         {}},
        {"a 0.01 difference on C-5",
         Above,
         with(ceasedP1, {{"AAdaSdcRes", v(1)},
                         {"EAdaSdcRes", v(4)},
                         {"HIGH_SP_ED_SP_DAY_CLASS", v(5.01)},
                         {"HIGH_GRADE1TO12_CUM_ENROLL", v(6)}}),
         {kC5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one table, so each starts by emptying it; otherwise a None case would
        // see the row of the case before it.
        exec("DELETE FROM ATT_CS_RL");
        if (c.stored == Agreeing) storeSecondPeriod(ownA100);
        // The total is spread over two lines and both columns: 100 on A-1 (elementary) plus 0.01
        // on A-9 (high school) gives 100.01, so the sum has to take in both to differ from the
        // tracks.
        if (c.stored == Above)
            storeSecondPeriod(
                {{"ELEM_REGSCHL_KINDER", v(100)}, {"HIGH_REGSCHL_GRADE9TO12", v(0.01)}});
        EXPECT_EQ(findings(c.row), c.findings);
    }
}

// Guards the comparison from both sides: sums that are equal in decimals must not be reported, and
// a difference of one hundredth must be.
TEST_F(AttCsRlTest, TrackSumsAreExactDecimals) {
    // 0.1 + 0.2 is not 0.3 in binary floating point; it is in the stored decimals.
    storeSecondPeriod({{"ELEM_REGSCHL_KINDER", v(0.3)}});
    EXPECT_EQ(findings({{"Period_ID", L(3)}, {"AAdaKto12Res", v(0.1)}, {"DAdaKto12Res", v(0.2)}}),
              std::vector<std::string>{});
    // 0.1 + 0.21 is 0.31 against the stored 0.3. This shows that the silence above does not come
    // from a tolerance as wide as 0.01.
    EXPECT_EQ(findings({{"Period_ID", L(3)}, {"AAdaKto12Res", v(0.1)}, {"DAdaKto12Res", v(0.21)}}),
              std::vector<std::string>{suffixed(kC3)});
}

// For a single track only C-1 applies, and only at Annual here: 0 days at P-2 pass. The accepted
// range includes both ends, 1 and 365; 0.5 and 366 are outside it, and Null days raise nothing.
TEST_F(AttCsRlTest, ASingleTrackIsCheckedByItsDaysAlone) {
    // Section A of 7 against a track ADA of 1 would raise C-3 for a multi-track school, so the
    // exact comparison below also proves that the sums are skipped.
    storeSecondPeriod({{"ELEM_REGSCHL_KINDER", v(7)}});
    struct Case {
        Variant period;
        Variant days;
        bool fires;
    } cases[] = {
        {L(3), v(0), true},   {L(3), v(1), false}, {L(3), v(365), false}, {L(3), v(366), true},
        {L(3), v(0.5), true}, {L(3), N, false},    {L(2), v(0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vb::TextOf(c.days) + " days in period " + vb::CStr(c.period));
        // The tracks disagree with section A and are not looked at.
        const auto found = findings(
            {{"Period_ID", c.period}, {"NumberOfSchDayST", c.days}, {"AAdaKto12Res", v(1)}},
            kSingle);
        EXPECT_EQ(found, c.fires ? std::vector<std::string>{kC1} : std::vector<std::string>{});
    }
    // Calls the validation directly because the line name checked next, in its zero-padded form
    // "C-001", is not part of the finding strings, which show "C-1".
    auto errors = validate::ValidateATT_CS_RL(
        row({{"Period_ID", L(3)}, {"NumberOfSchDayST", v(0)}}), tracks(kSingle));
    EXPECT_EQ(vtest::column(*errors, "Line_Name2"), std::vector<std::string>{"C-001"});
}

// Breaks every track rule at once to pin the order of the findings. Section A is zero in the
// stored row and in the row under check, so each sum differs whichever of the two its rule reads:
// the totals add up to 1, the classroom-based lines to 1 + 2 = 3.
TEST_F(AttCsRlTest, EveryTrackRuleOfAMultiTrackSchoolInItsOrder) {
    // Track B reported ADA at P-2 and has no days; track A has 1 on every line and track E more
    // classroom-based ADA than its totals, so every sum differs from the empty section A.
    storeSecondPeriod({{"BAdaSdcRes", v(2)}});
    // Zero days alone would not break C-2 at Annual; it takes the ADA of 2 that the stored row
    // holds for track B.
    Values values = {{"Period_ID", L(3)}, {"BNumberOfSchDayMT", v(0)}};
    const char* const bases[] = {
        "AdaKto12Res",  "ClassAdaKto12Res",  "AdaSdcRes",   "ClassAdaSdcRes",
        "AdaNpsRes",    "ClassAdaNpsRes",    "AdaExYrRes",  "ClassAdaExYrRes",
        "AdaKto12NRes", "ClassAdaKto12NRes", "AdaSdcNRes",  "ClassAdaSdcNRes",
        "AdaNpsNRes",   "ClassAdaNpsNRes",   "AdaExYrNRes", "ClassAdaExYrNRes"};
    for (const char* base : bases) {
        values[std::string("A") + base] = v(1);
        // rfind() with position 0 can match only at the start, so this asks whether the name
        // begins with "Class". Track E gets 2 on those lines and 0 on their totals, which breaks
        // the per-track rule, while track A has 1 on both and passes because equality is allowed.
        if (std::string(base).rfind("Class", 0) == 0) values[std::string("E") + base] = v(2);
    }
    const std::string kSum = "The sum of ADA reported on line ";
    // Adds the suffix unconditionally, which is right only because the row under test is at
    // Annual.
    auto sum = [&](const char* line, const char* field, const char* caption, const char* lines) {
        return std::string(line) + "|A|E|" + field + "|" + caption + "|" + kSum + line +
               " for all Tracks must equal the the ADA on " + lines + kSuffix;
    };
    // Names track E outright, as the only track in this test with more classroom-based ADA than
    // its total. These findings carry no suffix.
    auto perTrack = [](const char* line, const char* field, const char* total) {
        return std::string(line) + "|A|E|" + field + "|Classroom-based ADA included in line " +
               total + "|Line " + line + " must be less than or equal to line " + total +
               " for Track E";
    };
    const char* const kNps = "Special Education Nonpublic Nonsectarian Schools ADA";
    const char* const kExtYear = "Extended Year Special Education ADA";
    // The order is not that of the line numbers: the sums come as C-3 to C-6, C-11 to C-14, C-7 to
    // C-10 and C-15 to C-18, then C-2, then the per-track comparisons. The vectors are compared
    // element by element, so moving a rule within the rule set changes the result.
    const std::vector<std::string> expected = {
        sum("C-3", "AAdaKto12Res(1)", "Grades K - 12", "lines A-1 + A-3 + A-5 + A-7 + A-9"),
        sum("C-4", "AClassAdaKto12Res(1)", "Classroom-based", "lines A-2 + A-4 + A-6 + A-8 + A-10"),
        sum("C-5", "AAdaSdcRes(1)", "Special Day Class", "line A-11"),
        sum("C-6", "AClassAdaSdcRes(1)", "Classroom-based", "line A-12"),
        sum("C-11", "AAdaKto12NRes(1)", "Grades K - 12", "lines A-26 + A-28 + A-30 + A-32 + A-34"),
        sum("C-12", "AClassAdaKto12NRes(1)", "Classroom-based",
            "lines A-27 + A-29 + A-31 + A-33 + A-35"),
        sum("C-13", "AAdaSdcNRes(1)", "Special Day Class", "line A-36"),
        sum("C-14", "AClassAdaSdcNRes(1)", "Classroom-based", "line A-37"),
        sum("C-7", "AAdaNpsRes(1)", kNps, "lines A-13 + A-15"),
        sum("C-8", "AClassAdaNpsRes(1)", "Classroom-based ADA", "lines A-14 + A-16"),
        sum("C-9", "AAdaExYrRes(1)", kExtYear, "lines A-17 + A-19 + A-21"),
        sum("C-10", "AClassdaExYrRes(1)", "Classroom-based ADA", "lines A-18 + A-20 + A-22"),
        sum("C-15", "AAdaNpsNRes(1)", kNps, "lines A-38 + A-40"),
        sum("C-16", "AClassAdaNpsNRes(1)", "Classroom-based ADA", "lines A-39 + A-41"),
        sum("C-17", "AAdaExYrNRes(1)", kExtYear, "lines A-42 + A-44 + A-46"),
        sum("C-18", "AClassdaExYrNRes(1)", "Classroom-based ADA", "lines A-43 + A-45 + A-47"),
        kC2Long,
        perTrack("C-4", "EClassAdaKto12Res", "C-3"),
        perTrack("C-6", "EClassAdaSdcRes", "C-5"),
        perTrack("C-8", "EClassAdaNpsRes", "C-7"),
        perTrack("C-10", "EClassAdaExYrRes", "C-9"),
        perTrack("C-12", "EClassAdaKto12NRes", "C-11"),
        perTrack("C-14", "EClassAdaSdcNRes", "C-13"),
        perTrack("C-16", "EClassAdaNpsNRes", "C-15"),
        perTrack("C-18", "EClassAdaExYrNRes", "C-17"),
    };
    auto errors = validate::ValidateATT_CS_RL(row(values), tracks(kMulti));
    EXPECT_EQ(vtest::findings(*errors), expected);
    // Each finding carries the row's keys and the check's where clause.
    const std::vector<std::string> placed = vrules::rowsOf(*errors, vrules::kPlacement);
    // The first and last findings come from different kinds of rules, a sum and a per-track
    // comparison, and both must be placed with the same keys and where clause.
    EXPECT_EQ(placed.front(), std::string("C-003|") + vrules::kWhere + "|" + vrules::kWhere +
                                  "|2004|3|19|64733|0|<Null>|<Null>");
    EXPECT_EQ(placed.back(), std::string("C-018|") + vrules::kWhere + "|" + vrules::kWhere +
                                 "|2004|3|19|64733|0|<Null>|<Null>");
}

// At Annual, zero days are wrong only for a track with ADA in the stored P-2 row, while days below
// 0 or above 365 are wrong for any track. After ceased operation at P-1 the row's own ADA takes
// the place of the stored one.
TEST_F(AttCsRlTest, ATrackThatReportedAtP2NeedsItsDays) {
    // Track C's non-resident K-12 line, in balance with section A.
    const Values trackC = {{"CAdaKto12NRes", v(3)}, {"NRES_ELEM_KINDER", v(3)}};
    const Values ceasedP1 = {{"Period_ID", L(1)}, {"OptionDay", v(1)}};
    const Values annual = {{"Period_ID", L(3)}};
    // Apart from the days, the rows are kept in balance so that C-2 alone can fire. In the
    // two-track case, for example, the stored A-11, A-12 and A-36 each hold 1 to match the track
    // lines. The case with lines reported at Annual shows that nonpublic school ADA in the stored
    // row does not count as ADA at P-2, since track C passes there with 0 days.
    struct Case {
        const char* name;
        Values stored;  // the stored P-2 row; empty: none
        Values row;
        std::vector<std::string> findings;
    } cases[] = {
        {"Annual: ADA at P-2 and no days",
         trackC,
         with(annual, {{"CAdaKto12NRes", v(3)}, {"CNumberOfSchDayMT", v(0)}}),
         {kC2Long}},
        {"Annual: 365 days",
         trackC,
         with(annual, {{"CAdaKto12NRes", v(3)}, {"CNumberOfSchDayMT", v(365)}}),
         {}},
        {"Annual: two tracks fail, one finding",
         {{"BAdaSdcRes", v(1)},
          {"BClassAdaSdcRes", v(1)},
          {"CAdaSdcNRes", v(1)},
          {"ELEM_SP_ED_SP_DAY_CLASS", v(1)},
          {"AdaSpEdDayClassE", v(1)},
          {"TotSpEdSDCHigh", v(1)}},
         with(annual, {{"BAdaSdcRes", v(1)},
                       {"BClassAdaSdcRes", v(1)},
                       {"CAdaSdcNRes", v(1)},
                       {"BNumberOfSchDayMT", v(366)},
                       {"CNumberOfSchDayMT", v(0)}}),
         {kC2Long}},
        {"Annual: no ADA at P-2, no days needed",
         {{"NRES_ELEM_KINDER", v(0)}},
         with(annual, {{"CNumberOfSchDayMT", v(0)}}),
         {}},
        {"Annual: only lines reported at Annual",
         {{"CAdaNpsRes", v(2)}, {"ELEM_SP_ED_NONPUB_56366", v(2)}},
         with(annual, {{"CAdaNpsRes", v(2)},
                       {"ELEM_SP_ED_NONPUB_56366", v(2)},
                       {"ELEM_GRADE1TO12_CUM_ENROLL", v(2)},
                       {"CNumberOfSchDayMT", v(0)}}),
         {}},
        {"Annual without a stored P-2 row",
         {},
         with(with(annual, trackC), {{"CNumberOfSchDayMT", v(0)}}),
         {}},
        // More days than a year has, whether the track reported at P-2 or not.
        {"Annual without a stored P-2 row: 163,163 days",
         {},
         with(with(annual, trackC), {{"CNumberOfSchDayMT", v(163163)}}),
         {kC2Long}},
        {"Annual: no ADA at P-2 and 366 days",
         {{"NRES_ELEM_KINDER", v(0)}},
         with(annual, {{"DNumberOfSchDayMT", v(366)}}),
         {kC2Long}},
        {"Annual: no ADA at P-2 and -1 days",
         {{"NRES_ELEM_KINDER", v(0)}},
         with(annual, {{"ENumberOfSchDayMT", v(-1)}}),
         {kC2Long}},
        {"P-1 after ceased operation: the row's own ADA",
         {},
         with(with(ceasedP1, trackC), {{"CNumberOfSchDayMT", v(0)}}),
         {kC2Short}},
        {"P-1: Null days find nothing",
         {},
         with(with(ceasedP1, trackC), {{"CNumberOfSchDayMT", N}}),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM ATT_CS_RL");
        // An empty set means no stored row at all. A case that needs a stored row without ADA
        // therefore names one column with the value 0, which makes the set non-empty and stores a
        // row of zeros.
        if (!c.stored.empty()) storeSecondPeriod(c.stored);
        EXPECT_EQ(findings(c.row), c.findings);
    }
}

// Two kinds of rules: a classroom-based line may not exceed the total it is included in, and
// cumulative enrollment may not be less than the ADA it covers. Both allow equality, and both are
// judged separately for the elementary and high school columns.
TEST_F(AttCsRlTest, SectionAClassroomAndEnrollmentRulesInEveryPeriod) {
    // Shared caption of the A-25 and A-50 findings; the A-50 ones add " (Non-Resident)" to it.
    const char* const kEnroll =
        "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in section A";
    // The numbers sit close to the limits: 5 + 5.01 = 10.01 exceeds an enrollment of 10, and 1
    // exceeds 0.99. In the case of the other three lines, high school A-50 holds 2 against 2 and
    // so is missing from the expected findings; the case after it breaks that line.
    struct Case {
        const char* name;
        Values row;
        std::vector<std::string> findings;
    } cases[] = {
        {"A-2 above A-1",
         {{"AdaClassEK", v(2)}, {"ELEM_REGSCHL_KINDER", v(1.99)}},
         {"A-2|A|E|AdaClassEK(2)|Classroom-based ADA included in line A-1|Line A-2 must be less "
          "than or equal to line A-1"}},
        {"A-2 equal to A-1", {{"AdaClassEK", v(2)}, {"ELEM_REGSCHL_KINDER", v(2)}}, {}},
        {"A-10, the high school column",
         {{"AdaClassH9to12", v(3)},
          {"HIGH_REGSCHL_GRADE9TO12", v(1)},
          {"HIGH_GRADE1TO12_CUM_ENROLL", v(1)}},
         {"A-10|B|E|AdaClassH9to12(2)|Classroom-based ADA included in line A-9|Line A-10 must "
          "be less than or equal to line A-9"}},
        {"A-12 in both columns, elementary first",
         {{"AdaSpEdDayClassE", v(1)}, {"AdaSpEdDayClassH", v(1)}},
         {"A-12|A|E|AdaSpEdDayClassE|Classroom-based ADA included in line A-11|Line A-12 must be "
          "less than or equal to line A-11",
          "A-12|B|E|AdaSpEdDayClassH|Classroom-based ADA included in line A-11|Line A-12 must be "
          "less than or equal to line A-11"}},
        {"A-27 and A-47",
         {{"AdaNonResClassEK", v(1)}, {"ClassExtYrNpNS1NRHigh", v(0.01)}},
         {"A-27|A|E|AdaNonResClassEK|Classroom-based ADA included in line A-26|Line A-27 must be "
          "less than or equal to line A-26",
          "A-47|B|E|ClassExtYrNpNS1NRHigh|Classroom-based ADA included in line A-46|Line A-47 "
          "must be less than or equal to line A-46"}},
        {"a Null total", {{"AdaClassE4to6", v(1)}, {"ELEM_REGSCHL_GRADE4TO6", N}}, {}},
        {"A-25 below the grades 1-8 ADA",
         {{"ELEM_GRADE1TO12_CUM_ENROLL", v(10)},
          {"ELEM_REGSCHL_GRADE1TO3", v(5)},
          {"ELEM_SP_ED_NONPUB_56836", v(5.01)}},
         {std::string("A-25|A|E|ELEM_GRADE1TO12_CUM_ENROLL|") + kEnroll +
          "|Elementary cumulative enrollment on line A-25 must be greater than or equal to the "
          "sum of the Elementary ADA on lines A-3 + A-5 + A-7 + A-11 + A-13 + A-15"}},
        {"kindergarten counts in no enrollment sum",
         {{"ELEM_GRADE1TO12_CUM_ENROLL", v(10)},
          {"ELEM_REGSCHL_GRADE1TO3", v(10)},
          {"ELEM_REGSCHL_KINDER", v(100)},
          {"NRES_ELEM_KINDER", v(100)}},
         {}},
        {"the other three enrollment lines",
         {{"HIGH_SP_ED_NONPUB_56366", v(1)},
          {"NRES_ELEM_GRADE7TO8", v(0.1)},
          {"NRES_ELEM_GRADE1TO12_ENROLL", v(0.05)},
          {"TotSpEdNPNS56836High", v(2)},
          {"NRES_HIGH_GRADE1TO12_ENROLL", v(2)}},
         {std::string("A-25|B|E|HIGH_GRADE1TO12_CUM_ENROLL|") + kEnroll +
              "|High cumulative enrollment on line A-25 must be greater than or equal to line "
              "A-9 + A-11 + A-13 + A-15",
          std::string("A-50|A|E|NRES_ELEM_GRADE1TO12_ENROLL|") + kEnroll +
              " (Non-Resident)|Elementary cumulative enrollment on line A-50 must be greater "
              "than or equal to the sum of the Elementary ADA on lines A-28 + A-30 + A-32 + A-36 "
              "+ A-38 + A-40"}},
        {"A-50 high school",
         {{"NRES_HIGH_GRADE9TO12", v(1)}, {"NRES_HIGH_GRADE1TO12_ENROLL", v(0.99)}},
         {std::string("A-50|B|E|NRES_HIGH_GRADE1TO12_ENROLL|") + kEnroll +
          " (Non-Resident)|High cumulative enrollment on line A-50 must be greater than or equal "
          "to line A-34 + A-36 + A-38 + A-40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At P-2 for a multi-track school, and for a single track at Annual.
        EXPECT_EQ(findings(c.row), c.findings);
        // Neither run lets section C add anything: at P-2 without ceased operation the tracks are
        // not checked, and the single track has its default 180 days. The same list is therefore
        // expected from both.
        EXPECT_EQ(findings(with(c.row, {{"Period_ID", L(3)}}), kSingle), c.findings);
    }
}

TEST_F(AttCsRlTest, MissingTrackChoiceGivesNoRecordsetAndAFailureKeepsEarlierFindings) {
    // Without the item "SingleTrack" there is no recordset, not even for an empty input.
    EXPECT_EQ(validate::ValidateATT_CS_RL(row({}), nullptr), nullptr);
    // A collection without the item is treated like no collection at all. With the item present,
    // as in the last of these checks, an empty input gives an empty recordset instead of none.
    EXPECT_EQ(validate::ValidateATT_CS_RL(row({}), std::make_shared<ParamCollection>()), nullptr);
    EXPECT_EQ(validate::ValidateATT_CS_RL(vtest::makeRows(columns_, {}), nullptr), nullptr);
    EXPECT_EQ(
        validate::ValidateATT_CS_RL(vtest::makeRows(columns_, {}), tracks(kMulti))->RecordCount(),
        0);

    // Without an OptionDay column the school did not cease operation: P-1 checks no track.
    std::vector<std::string> noOptionDay;
    for (const std::string& c : columns_)
        if (c != "OptionDay") noOptionDay.push_back(c);
    // Track A has 1 against an empty section A, which would raise C-3 if the school counted as
    // having ceased operation. The absent column closes that gate without causing a failure row.
    auto errors = validate::ValidateATT_CS_RL(
        row({{"Period_ID", L(1)}, {"AAdaKto12Res", v(1)}}, noOptionDay), tracks(kMulti));
    EXPECT_EQ(errors->RecordCount(), 0);

    // A column missing half-way: C-3 and C-4 stay, then the failure row, and nothing after.
    storeSecondPeriod({});
    // EAdaSdcRes is first needed for C-5, after C-3 and C-4 have been evaluated, so the failure
    // falls between findings already made and rules still to come.
    std::vector<std::string> noEAdaSdcRes;
    for (const std::string& c : columns_)
        if (c != "EAdaSdcRes") noEAdaSdcRes.push_back(c);
    // Track B's two values break C-3 and C-4 (1 against 0). AdaClassEK of 1 over an empty A-1
    // would break A-2 as well, and its absence from the result shows that the failure ends the
    // whole run, not just section C.
    errors = validate::ValidateATT_CS_RL(row({{"Period_ID", L(3)},
                                              {"BAdaKto12Res", v(1)},
                                              {"BClassAdaKto12Res", v(1)},
                                              {"AdaClassEK", v(1)}},
                                             noEAdaSdcRes),
                                         tracks(kMulti));
    const std::string c4 =
        "C-4|A|E|AClassAdaKto12Res(1)|Classroom-based|The sum of ADA reported on line C-4 for all "
        "Tracks must equal the the ADA on lines A-2 + A-4 + A-6 + A-8 + A-10";
    EXPECT_EQ(
        vtest::findings(*errors),
        (std::vector<std::string>{suffixed(kC3), c4 + kSuffix, vtest::unexpectedRow("ATT_CS_RL")}));
    // The failure row: no keys, the failure's description (at most 50 characters) as where
    // clause, the check's own where clause kept beside it.
    EXPECT_EQ(vrules::rowsOf(*errors, vrules::kPlacement).back(),
              "A-001|" + vrules::rowsOf(*errors, {"Where_Clause"}).back() + "|" + vrules::kWhere +
                  "|<Null>|<Null>|<Null>|<Null>|<Null>|<Null>|<Null>");
    // The comparison above takes its where clause from the same row and so says nothing about the
    // text. These checks fill that in without fixing the wording: it must be non-empty, within 50
    // characters and different from the check's own clause.
    const std::string failure = vrules::rowsOf(*errors, {"Where_Clause"}).back();
    EXPECT_FALSE(failure.empty());
    EXPECT_LE(failure.size(), 50u);
    EXPECT_NE(failure, vrules::kWhere);

    // A track choice that is no truth value fails where it is read.
    errors = validate::ValidateATT_CS_RL(row({{"Period_ID", L(3)}}), tracks(N));
    // A Null choice is not the same as a missing one: the item exists, so a recordset comes back,
    // holding the failure row and nothing else.
    EXPECT_EQ(vtest::findings(*errors),
              std::vector<std::string>{vtest::unexpectedRow("ATT_CS_RL")});
}

}  // namespace
