// The county office charter block grant rule set (ATTCSBGCOE): section A against the allocation
// rows (exact sums, the row's own year, each residence's classroom findings first), the gates of
// section C, the track sums against the stored P-2 and Annual rows, each track's lines and days,
// the classroom-based limits of section A, and the failure and missing-parameter paths.

#include <string>
#include <vector>

#include "RulesFixture.h"
#include "validate/front/GeneralRoutines.h"
#include "validate/rules/ValidateATTCSBGCOE.h"

using vb::Variant;
using vrules::L;
using vrules::v;
using vtest::N;
using vtest::Values;

namespace {

// The rule set takes the track choice from its parameter collection under the name SingleTrack. A
// null collection and an empty one are both covered by a later test, where the check returns no
// recordset at all.
ParamCollectionPtr tracks(const Variant& singleTrack) {
    auto params = std::make_shared<ParamCollection>();
    params->Add(singleTrack, "SingleTrack");
    return params;
}
// False means the row reports several tracks A to E, so the track sums, the track lines and the
// track days apply. True makes those rules silent and leaves the single track's day count, C-1, to
// be checked.
const Variant kMulti = Variant(false);
const Variant kSingle = Variant(true);

// The base comes in by value, so the shared constants stay unchanged, and a name in both lists
// takes the later value. For instance, kKinder100 with CKADA set to Null keeps 10, 20, 40 and 0
// for the other tracks. Calls can be nested for the same reason.
Values with(Values base, const Values& more) {
    for (const auto& [name, value] : more) base[name] = value;
    return base;
}

// Period_ID 1 is P-1, 2 is P-2 and 3 is Annual. OptionDay 1 is what the cases call ceased
// operation; it opens section C before Annual, while 0 or Null leaves it closed. A case that names
// no period runs as P-2.
const Values kAnnual = {{"Period_ID", L(3)}};
const Values kCeasedP1 = {{"Period_ID", L(1)}, {"OptionDay", v(1)}};
const Values kCeasedP2 = {{"Period_ID", L(2)}, {"OptionDay", v(1)}};

// Gives the expected text of a sum finding, with the line number put in twice. The flag only
// switches the wording to the plural "on lines", which the expected texts of A-13 and A-34 carry.
// Findings are compared as whole strings, so even this small difference matters.
std::string allocated(const std::string& line, const char* column, const char* field,
                      const char* caption, bool lines = false) {
    return line + "|" + column + "|E|" + field + "|" + caption + "|The sum of ADA allocated on line " +
           line + (lines ? " must equal the ADA on lines " : " must equal the ADA on line ") + line;
}

// The finding expected when the check breaks off on an error. It is the last one in the list,
// after whatever was found before the error.
std::string unexpected() {
    return vtest::unexpectedRow("ATT_CS_BG_COE");
}

class BlockGrantCoeTest : public vrules::RulesTest {
  protected:
    // The base fixture is set up first, then the two column lists are read. store(), allocate()
    // and row() fill their zeros from these lists, so a test can only build rows once this has
    // run. 49 is the form number that the dispatch test expects in Form_No.
    void SetUp() override {
        RulesTest::SetUp();
        check("AttCsBgCoe", 49);
        columns_ = valueColumns("AttCsBgCoe");
        allocationColumns_ = valueColumns("AttCsBgCoeAda");
    }

    // A stored block grant row of `period`: every value 0 unless `values` says otherwise.
    void store(int period, const Values& values) {
        Values row = {{"Period_ID", L(period)}};
        // Zeros go in before the caller's values, so a test can still replace a zero by a number
        // or by Null. A stored row of zeros is not the same as no stored row: track sums are
        // compared with the first and not with the second.
        for (const std::string& c : columns_) row[c] = v(0);
        for (const auto& [name, value] : values) row[name] = value;
        insert("AttCsBgCoe", row);
    }
    // An allocation row of district of residence `district`: every line 0 unless `values` says
    // otherwise.
    void allocate(int district, const Values& values) {
        Values row = {{"RES_COUNTY_ID", L(19)}, {"RES_SCHOOL_DISTRICT_ID", L(district)}};
        for (const std::string& c : allocationColumns_) {
            // rfind with position 0 matches only at the start of the name, so this is a prefix
            // test. The residence's own id columns are kept out of the zero fill, because the
            // findings must report the ids set above.
            if (c.rfind("Res_", 0) != 0) row[c] = v(0);
        }
        // Applied last, so a caller can override any column, Fiscal_Year included, which is how a
        // row of another year is made.
        for (const auto& [name, value] : values) row[name] = value;
        insert("AttCsBgCoeAda", row);
    }

    // The row under check in memory: every value 0, 180 days and OptionDay 0 unless `values`
    // says otherwise.
    std::shared_ptr<ado::Recordset> row(const Values& values,
                                        std::vector<std::string> columns = {}) {
        // An empty list stands for all value columns. Passing a shorter list gives a recordset
        // that lacks a column, which the failure test uses to make a lookup fail in the middle of
        // the check.
        if (columns.empty()) columns = columns_;
        // 180 lies inside the accepted range of 1 to 365, so the day rules stay silent unless a
        // test changes a count.
        Values r = {{"NumberOfSchDayST", v(180)}};
        // The five tracks share one set of column names and differ only in the leading letter, as
        // in ANumberOfSchDayMT to ENumberOfSchDayMT.
        for (const char* track : {"A", "B", "C", "D", "E"})
            r[std::string(track) + "NumberOfSchDayMT"] = v(180);
        for (const auto& [name, value] : values) r[name] = value;
        return vtest::makeRows(columns, {r});
    }

    // Runs the whole rule set and returns its findings as text in the order they were made. When
    // no recordset comes back, the expectation is reported as failed and an empty list is
    // returned, so the test goes on without reading through a null pointer.
    std::vector<std::string> findings(const Values& values, const Variant& singleTrack = kMulti) {
        auto errors = validate::ValidateATTCSBGCOE(row(values), tracks(singleTrack));
        EXPECT_NE(errors, nullptr);
        return errors ? vtest::findings(*errors) : std::vector<std::string>{};
    }

    // Value columns of the block grant table, used to zero stored rows and as the default columns
    // of the row under check.
    std::vector<std::string> columns_;
    std::vector<std::string> allocationColumns_;
};

// ---- section A against the allocation rows

TEST_F(BlockGrantCoeTest, EachLineEqualsTheExactSumOfTheRowsAllocatedInItsYear) {
    // Each case fills the allocation table, checks one row and expects the full list of findings.
    // Sums are compared without tolerance: 10.25 + 5.50 is 15.75, so a line of 15.76 brings the
    // A-45 finding. In the extended-year case the allocated 3 matches G1to34, while the allocated
    // 1 differs from 1.01 in ClassG1to34, so only A-34 is reported.
    struct Case {
        const char* name;
        std::vector<std::pair<int, Values>> allocations;  // district of residence, lines
        Values row;
        std::vector<std::string> findings;
    } cases[] = {
        {"no allocation rows: each line that is not 0, in table order",
         {},
         {{"G9to122", v(2)}, {"G1to32", v(1)}, {"KindergartenElementary", v(0.5)}},
         {allocated("A-1", "A", "KindergartenElementary(3)", "Total Kindergarten"),
          allocated("A-13", "A", "G1to32", "Total Grades 1 - 3", true),
          allocated("A-19", "B", "G9to122", "Total Grades 9 - 12")}},
        {"10.25 and 5.50 make 15.75",
         {{64733, {{"Ada4to6NpsLci", v(10.25)}}}, {64734, {{"Ada4to6NpsLci", v(5.50)}}}},
         {{"Ada4to6NpsLci", v(15.75)}},
         {}},
        {"10.25 and 5.50 against 15.76",
         {{64733, {{"Ada4to6NpsLci", v(10.25)}}}, {64734, {{"Ada4to6NpsLci", v(5.50)}}}},
         {{"Ada4to6NpsLci", v(15.76)}},
         {allocated("A-45", "A", "Ada4to6NpsLci", "Total Grades 4 - 6")}},
        // In binary 0.1 + 0.2 is 0.30000000000000004.
        {"0.10 and 0.20 make 0.30",
         {{64733, {{"ClassAda9to12Nps", v(0.10)}, {"Ada9to12Nps", v(1)}}},
          {64734, {{"ClassAda9to12Nps", v(0.20)}, {"Ada9to12Nps", v(1)}}}},
         {{"ClassAda9to12Nps", v(0.30)}, {"Ada9to12Nps", v(2)}},
         {}},
        {"the extended-year lines sum their own allocation columns",
         {{64733, {{"ClassAda1to3ExYrSpEd56836", v(1)}, {"Ada1to3ExYrSpEd56836", v(3)}}}},
         {{"ClassG1to34", v(1.01)}, {"G1to34", v(3)}},
         {allocated("A-34", "A", "ClassG1to34", "Classroom-based ADA included in line A-33",
                    true)}},
        {"an allocation row of another year is left out",
         {{64733, {{"KClassRoomADAElem", v(2)}, {"KindergartenElementary", v(2)}}},
          {-1, {{"KClassRoomADAElem", v(2)}, {"KindergartenElementary", v(2)}}}},
         {{"KClassRoomADAElem", v(2)}, {"KindergartenElementary", v(2)}},
         {}},
        {"the regular classroom-based lines of grades 4 to 12 name their field with (3)",
         {},
         {{"G4to6ClassRoomADAElem", v(1)}, {"Grades4to6Elementary", v(1)},
          {"G9to12ClassRoomADAHigh", v(1)}, {"Grades9to12High", v(1)}},
         {allocated("A-5", "A", "Grades4to6Elementary(3)", "Total Grades 4 - 6"),
          allocated("A-6", "A", "G4to6ClassRoomADAElem(3)",
                    "Classroom-based ADA included in line A-5"),
          allocated("A-9", "B", "Grades9to12High(3)", "Total Grades 9 - 12"),
          allocated("A-10", "B", "G9to12ClassRoomADAHigh(3)",
                    "Classroom-based ADA included in line A-9")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, and rows left from the case before would be added to the
        // next sums.
        exec("DELETE FROM AttCsBgCoeAda");
        for (const auto& [district, lines] : c.allocations) {
            // A negative district marks a row of another year. It is stored for 64735 with year
            // 2003, while the row under check belongs to 2004. If the year were ignored, the two
            // rows would add up to 4 against a line of 2, and findings would appear where none is
            // expected.
            if (district < 0)
                allocate(64735, with(lines, {{"Fiscal_Year", L(2003)}}));
            else
                allocate(district, lines);
        }
        // Comparing the whole list also proves the order and that nothing else was reported. The
        // first case names its columns from A-19 back to A-1, yet the findings must come as A-1,
        // A-13, A-19.
        EXPECT_EQ(findings(c.row), c.findings);
    }
}

// Classroom-based limits are applied to each allocation row as well as to the row under check. The
// two kinds differ in their ids, and they may differ in the field name: ClassAdaKExYrSdc for the
// residence, ClassKinder2(2) for the row.
TEST_F(BlockGrantCoeTest, EachResidencesClassroomFindingsComeFirstWithItsIdsAndNoKeys) {
    // The higher district is inserted first, so the expected order by key cannot come from the
    // order of insertion. Its classroom value of 2 exceeds its total of 1.
    allocate(64740, {{"ClassAdaKExYrSdc", v(2)}, {"AdaKExYrSdc", v(1)}});
    // The total is not named and so is 0 from the zero fill, which makes 0.5 already too much.
    allocate(64733, {{"ClassAda9to12Nps", v(0.5)}});
    // Called directly because the id columns of the recordset are needed below, and findings()
    // returns only the text.
    auto errors = validate::ValidateATTCSBGCOE(
        row({{"ClassKinder2", v(2)}, {"Kinder2", v(1)}, {"ClassAda9to12Nps", v(0.5)}}),
        tracks(kMulti));
    ASSERT_NE(errors, nullptr);
    // Residences in key order (64733's A-60, then 64740's A-12); the sums agree with the lines,
    // and the row's own limits follow (A-60 before the grid rows' A-12).
    EXPECT_EQ(vtest::findings(*errors),
              (std::vector<std::string>{
                  "A-60|B|E|ClassAda9to12Nps|Classroom-based ADA included in line A-59|Line A-60 "
                  "must be less than or equal to line A-59",
                  "A-12|A|E|ClassAdaKExYrSdc|Classroom-based ADA included in line A-11|Line A-12 "
                  "must be less than or equal to line A-11",
                  "A-60|B|E|ClassAda9to12Nps|Classroom-based ADA included in line A-59|Line A-60 "
                  "must be less than or equal to line A-59",
                  "A-12|A|E|ClassKinder2(2)|Classroom-based ADA included in line A-11|Line A-12 "
                  "must be less than or equal to line A-11"}));
    // Only the residences' findings carry a county and district of residence. The last two come
    // from the row itself and have Null there, which is how a reader of the findings tells them
    // apart.
    EXPECT_EQ(vrules::rowsOf(*errors, {"FiscalYear", "Res_County_ID", "Res_School_District_ID"}),
              (std::vector<std::string>{"<Null>|19|64733", "<Null>|19|64740", "<Null>|<Null>|<Null>",
                                        "<Null>|<Null>|<Null>"}));
}

// ---- the gates of section C, and the single track's days

TEST_F(BlockGrantCoeTest, SchoolDaysOfOneTrackAreCheckedAtAnnualOrAfterCeasedOperation) {
    // The same text serves for too few and too many days, so the cases only need to say whether it
    // is expected.
    const std::string c1 =
        "C-1|A|E|NumberOfSchDayST|Number of school days from July 1 through June 30|Number of "
        "school days cannot equal zero nor exceed the number of days in a year";
    struct Case {
        const char* name;
        Values row;
        bool finding;
    } cases[] = {
        {"P-1", {{"Period_ID", L(1)}, {"NumberOfSchDayST", v(0)}}, false},
        {"P-2, OptionDay Null", {{"OptionDay", N}, {"NumberOfSchDayST", v(0)}}, false},
        {"P-2, OptionDay 0", {{"OptionDay", v(0)}, {"NumberOfSchDayST", v(400)}}, false},
        {"P-2 after ceased operation", with(kCeasedP2, {{"NumberOfSchDayST", v(0)}}), true},
        {"Annual, 0 days", with(kAnnual, {{"NumberOfSchDayST", v(0)}}), true},
        {"Annual, 0.5 days", with(kAnnual, {{"NumberOfSchDayST", v(0.5)}}), true},
        {"Annual, 1 day", with(kAnnual, {{"NumberOfSchDayST", v(1)}}), false},
        {"Annual, 365 days", with(kAnnual, {{"NumberOfSchDayST", v(365)}}), false},
        {"Annual, 366 days", with(kAnnual, {{"NumberOfSchDayST", v(366)}}), true},
        {"Annual, Null days", with(kAnnual, {{"NumberOfSchDayST", N}}), false},
    };
    // The gate is tested first: with OptionDay 0 even 400 days pass at P-2. Behind the gate 1 and
    // 365 are the accepted ends, 0, 0.5 and 366 are refused, and a Null count brings no finding.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findings(c.row, kSingle),
                  c.finding ? std::vector<std::string>{c1} : std::vector<std::string>{});
    }
}

// ---- section C: the tracks' sums against the stored rows

std::string trackSum(const char* line, const char* column, const char* field,
                     const char* caption, const char* lines, const char* suffix = "") {
    // The finding names the first track's column with "(1)" although the rule concerns all five
    // tracks together. The wording of the compared lines is passed in whole, since some rules
    // compare with one line and others with a sum of two or three.
    return std::string(line) + "|" + column + "|E|" + field + "|" + caption +
           "|The sum of ADA reported on line " + line + " for all Tracks must equal the ADA on " +
           lines + suffix;
}
// These texts end without a period, as expected at P-2. The Annual cases append one of the two
// endings below. "A31", "A41" and "A51" stand without a hyphen because the comparison is letter
// for letter.
const std::string kC3 = trackSum("C-3", "A", "AKADA(1)", "Kindergarten", "line A-1");
const std::string kC12 =
    trackSum("C-12", "B", "AG9to12ClassADA(1)", "Classroom-based", "line A-10");
const std::string kC13 =
    trackSum("C-13", "A", "AKADA(1)", "Kindergarten", "lines A-11 + A-21 + A31");
const std::string kC18 = trackSum("C-18", "A", "AG4to6ClassADA(1)", "Classroom-based",
                                  "lines A-16 + A-26 + A-36");
const std::string kC23 = trackSum("C-23", "A", "AKADA(1)", "Kindergarten", "lines A41 + A51");
// At Annual the regular lines C-3 to C-12 are compared with the stored P-2 row and get this
// ending, while the later sums are compared with the stored Annual row and get the other.
constexpr const char* kSecond = " reported for the second period";
constexpr const char* kAnnualEnd = " reported for the annual period";

// The five kindergarten tracks hold 10, 20, 30, 40 and 0.
const Values kKinder100 = {
    {"AKADA", v(10)}, {"BKADA", v(20)}, {"CKADA", v(30)}, {"DKADA", v(40)}, {"EKADA", v(0)}};
// C-13's tracks hold 2, 2, 2, 2 and 2.5.
const Values kExtended10_5 = {{"AAdaKExYrMulti", v(2)}, {"BAdaKExYrMulti", v(2)},
                              {"CAdaKExYrMulti", v(2)}, {"DAdaKExYrMulti", v(2)},
                              {"EAdaKExYrMulti", v(2.5)}};

// The compared values come from stored rows and not from the row under check. In the case with
// Kinder4 set to 9 in the row, C-13 still holds because the stored columns give 10.5. C-23 is
// reported since the stored AdaKNps is 1 and the tracks hold 0.
TEST_F(BlockGrantCoeTest, TrackSumsHoldAgainstTheStoredSecondPeriodAndAnnualRows) {
    // Matches the tracks of kKinder100: 10 + 20 + 30 + 40 + 0 = 100.
    const Values p2Kinder100 = {{"KindergartenElementary", v(100)}};
    // 4.25 + 4.25 + 2 = 10.5, the same as the tracks of kExtended10_5, 4 times 2 plus 2.5. Raising
    // Kinder4 to 2.01 makes 10.51 and brings the C-13 finding.
    const Values kinderExtended = {{"Kinder2", v(4.25)}, {"Kinder3", v(4.25)}, {"Kinder4", v(2)}};
    struct Case {
        const char* name;
        // Kept apart from the values, because an empty list with this flag set stores a row of
        // zeros. Without a P-2 row no sum is reported, even at Annual with a differing Annual row.
        // Without the Annual row, C-3 to C-12 still run and the check then ends in the failure.
        bool storeP2;
        Values p2;
        bool storeAnnual;
        Values annual;
        Values row;
        std::vector<std::string> findings;
    } cases[] = {
        {"P-2 without ceased operation: no track rule", true, {}, false, {},
         with(kKinder100, {{"AKClassAda", v(1)}}), {}},
        {"P-2 after ceased operation: the tracks add up to 100", true, p2Kinder100, false, {},
         with(kCeasedP2, kKinder100), {}},
        {"P-2: against 99.99, no tolerance", true, {{"KindergartenElementary", v(99.99)}}, false,
         {}, with(kCeasedP2, kKinder100), {kC3}},
        {"P-2: a Null track column silences its rule", true, {{"KindergartenElementary", v(99)}},
         false, {}, with(with(kCeasedP2, kKinder100), {{"CKADA", N}}), {}},
        {"P-2: a Null stored column silences its rule", true, {{"KindergartenElementary", N}},
         false, {}, with(kCeasedP2, kKinder100), {}},
        {"P-2: C-13 against the sum of three stored P-2 columns", true, kinderExtended, false, {},
         with(kCeasedP2, kExtended10_5), {}},
        {"P-2: C-13 and C-23 differ, in rule order", true,
         with(kinderExtended, {{"AdaKNps", v(1)}}), true, {},
         with(with(kCeasedP2, kExtended10_5), {{"Kinder4", v(9)}}),
         // The row's own Kinder4 is no compared value; the allocation rules see it though.
         {allocated("A-31", "A", "Kinder4", "Total Kindergarten"), kC23}},
        {"P-2: the grade 9-12 classroom line in column B", true,
         {{"G9to12ClassRoomADAHigh", v(1)}}, false, {}, kCeasedP2, {kC12}},
        {"P-2 without a stored P-2 row", false, {}, false, {}, with(kCeasedP2, kKinder100), {}},
        {"Annual: the regular lines against the stored P-2 row, suffixed", true,
         {{"KindergartenElementary", v(99.99)}}, true, p2Kinder100, with(kAnnual, kKinder100),
         {kC3 + kSecond}},
        {"Annual: the extended lines against the stored Annual row", true, kinderExtended, true,
         with(kinderExtended, {{"Kinder4", v(2.01)}}), with(kAnnual, kExtended10_5),
         {kC13 + kAnnualEnd}},
        {"Annual: the grade 4-6 extended classroom line", true, {}, true,
         {{"ClassG4to64", v(0.5)}}, kAnnual, {kC18 + kAnnualEnd}},
        {"Annual without a stored P-2 row, the Annual row differing", false, {}, true,
         {{"Kinder2", v(1)}}, kAnnual, {}},
        {"Annual without a stored Annual row: C-3 to C-12, then the failure", true,
         {{"KindergartenElementary", v(1)}}, false, {}, kAnnual,
         {kC3 + kSecond, unexpected()}},
        {"P-1 after ceased operation: no sums", true, {{"KindergartenElementary", v(1)}}, false,
         {}, kCeasedP1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows of an earlier case would otherwise be found as this case's P-2 or Annual row.
        exec("DELETE FROM AttCsBgCoe");
        if (c.storeP2) store(2, c.p2);
        if (c.storeAnnual) store(3, c.annual);
        EXPECT_EQ(findings(c.row), c.findings);
        // A single track sums nothing.
        if (!c.findings.empty() && c.findings.back() != unexpected()) {
            // The same stored rows are checked again as a single track. Other findings may remain,
            // such as A-31 from the allocation rules, so only the "C-" prefix is ruled out. The
            // failure case is left out of this second run.
            auto single = findings(c.row, kSingle);
            for (const std::string& f : single) EXPECT_NE(f.substr(0, 2), "C-") << f;
        }
    }
}

// ---- section C: each track's own lines and days

TEST_F(BlockGrantCoeTest, EachTracksClassroomLinesAndOneFindingForItsDays) {
    // The text names no track, since one finding stands for all tracks whose days are wrong.
    const std::string c2 =
        "C-2|A|E|NumberOfSchDayMT|Number of school days from July 1 through June 30|Number of "
        "school days cannot equal zero nor exceed the number of days in a year (For each "
        "individual Track if any ADA Reported at P-2 > 0), Can be Zero if no P-2 ADA Reported";
    // The track letter appears twice in the text, as the start of the field name and in the
    // closing bracket.
    auto c6 = [](const char* track) {
        return std::string("C-6|A|E|") + track +
               "G1to3ClassADA|Classroom-based ADA included in line C-5|Line C-6 must be less "
               "than or equal to line C-5 (Track " + track + ")";
    };
    const std::string c32B =
        "C-32|B|E|BClassAda9to12NpsLciMulti|Classroom-based ADA included in line C-31|Line C-32 "
        "must be less than or equal to line C-31 (Track B)";
    // All cases use P-1 after ceased operation: the track rules run there, but the sums do not, so
    // no stored rows are needed. In the first case track A has 1.01 over 1 and track C has 2 over
    // 1, while track B's 1 equals its total and passes.
    struct Case {
        const char* name;
        Values row;
        std::vector<std::string> findings;
    } cases[] = {
        {"one pair failing in tracks A and C, equal in B",
         with(kCeasedP1, {{"AG1to3ClassADA", v(1.01)}, {"AG1to3ADA", v(1)},
                          {"BG1to3ClassADA", v(1)}, {"BG1to3ADA", v(1)},
                          {"CG1to3ClassADA", v(2)}, {"CG1to3ADA", v(1)}}),
         {c6("A"), c6("C")}},
        {"a Null side passes", with(kCeasedP1, {{"AG1to3ClassADA", v(2)}, {"AG1to3ADA", N}}), {}},
        {"NPS/LCI classroom line of track B in column B",
         with(kCeasedP1, {{"BClassAda9to12NpsLciMulti", v(1)}}), {c32B}},
        {"ADA and 0 days", with(kCeasedP1, {{"DG7to8ADA", v(1)}, {"DNumberOfSchDayMT", v(0)}}),
         {c2}},
        {"ADA and 366 days",
         with(kCeasedP1, {{"EAda9to12ExYrMulti", v(1)}, {"ENumberOfSchDayMT", v(366)}}), {c2}},
        {"ADA and 365 days", with(kCeasedP1, {{"AKADA", v(1)}, {"ANumberOfSchDayMT", v(365)}}),
         {}},
        {"ADA and a negative count",
         with(kCeasedP1, {{"AKADA", v(1)}, {"ANumberOfSchDayMT", v(-3)}}), {}},
        {"ADA and a Null count", with(kCeasedP1, {{"AKADA", v(1)}, {"ANumberOfSchDayMT", N}}),
         {}},
        {"NPS/LCI ADA alone needs no days",
         with(kCeasedP1, {{"AAdaKNpsLciMulti", v(5)}, {"ANumberOfSchDayMT", v(0)}}), {}},
        {"no ADA, 0 days", with(kCeasedP1, {{"BNumberOfSchDayMT", v(0)}}), {}},
        {"two tracks failing: one finding",
         with(kCeasedP1, {{"AKADA", v(1)}, {"ANumberOfSchDayMT", v(0)},
                          {"CKADA", v(1)}, {"CNumberOfSchDayMT", v(400)}}),
         {c2}},
        {"track lines come before the days finding",
         with(kCeasedP1, {{"AKADA", v(1)}, {"ANumberOfSchDayMT", v(0)},
                          {"CG1to3ClassADA", v(1)}}),
         {c6("C"), c2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With ADA in a track, 0 and 366 days are reported, while 365, a negative count and Null
        // are not. ADA on the NPS/LCI lines alone does not call for days. In the last case track
        // C's line finding precedes the days finding of track A, so the lines of all tracks come
        // first.
        EXPECT_EQ(findings(c.row), c.findings);
        // The same rows give nothing as a single track, so neither the track lines nor the track
        // days are looked at then.
        EXPECT_EQ(findings(c.row, kSingle), std::vector<std::string>{});
    }
}

// ---- section A: classroom-based lines against their totals

TEST_F(BlockGrantCoeTest, ClassroomBasedLinesOfSectionANeverExceedTheirTotals) {
    // Each case sets one classroom-based column and its total. 5.01 against 5 is reported, 5
    // against 5 passes, and a Null total passes whatever the classroom value is. Some fields are
    // expected with "(2)" and others, such as A-48 and A-60, with the bare column name.
    struct Case {
        const char* name;
        const char* classColumn;
        const char* total;
        Variant classValue, totalValue;
        std::string finding;  // empty: none
    } cases[] = {
        {"A-2 a hundredth above", "KClassRoomADAElem", "KindergartenElementary", v(5.01), v(5),
         "A-2|A|E|KClassRoomADAElem(2)|Classroom-based ADA included in line A-1|Line A-2 must be "
         "less than or equal to line A-1"},
        {"A-2 equal", "KClassRoomADAElem", "KindergartenElementary", v(5), v(5), ""},
        {"A-10 in column B", "G9to12ClassRoomADAHigh", "Grades9to12High", v(1), v(0),
         "A-10|B|E|G9to12ClassRoomADAHigh(2)|Classroom-based ADA included in line A-9|Line A-10 "
         "must be less than or equal to line A-9"},
        {"A-26 of the second grid row", "ClassG4to63", "G4to63", v(0.3), v(0.2),
         "A-26|A|E|ClassG4to63(2)|Classroom-based ADA included in line A-25|Line A-26 must be "
         "less than or equal to line A-25"},
        {"A-40, grades 9-12 of the third grid row", "ClassG9to124", "G9to124", v(2), v(1),
         "A-40|B|E|ClassG9to124(2)|Classroom-based ADA included in line A-39|Line A-40 must be "
         "less than or equal to line A-39"},
        {"A-48 names its bare column", "ClassAda7to8NpsLci", "Ada7to8NpsLci", v(2), v(1),
         "A-48|A|E|ClassAda7to8NpsLci|Classroom-based ADA included in line A-47|Line A-48 must "
         "be less than or equal to line A-47"},
        {"A-60 with a Null total", "ClassAda9to12Nps", "Ada9to12Nps", v(2), N, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The allocation rows agree with the row, so that only the limits speak.
        exec("DELETE FROM AttCsBgCoeAda");
        Values lines = {{c.classColumn, c.classValue}};
        if (!c.totalValue.isNull()) lines[c.total] = c.totalValue;
        auto errors = validate::ValidateATTCSBGCOE(
            row({{c.classColumn, c.classValue}, {c.total, c.totalValue}}), tracks(kMulti));
        ASSERT_NE(errors, nullptr);
        std::vector<std::string> all = vtest::findings(*errors);
        // The line rules compare with nothing allocated; keep the limits' findings only.
        std::vector<std::string> limits;
        for (const std::string& f : all) {
            // Recognised by the opening words that allocated() also uses. If that message changes,
            // this filter must change too, or the sum findings would be counted as limits.
            if (f.find("The sum of ADA allocated") == std::string::npos) limits.push_back(f);
        }
        EXPECT_EQ(limits, c.finding.empty() ? std::vector<std::string>{}
                                            : std::vector<std::string>{c.finding});
    }
}

// An empty line (an imported row may carry one) is no ADA: the check lists every finding, the
// residences' and the row's classroom limits included, instead of ending at the empty column.
TEST_F(BlockGrantCoeTest, ANullLineOrAllocationCountsAsNoAdaAndTheCheckGoesOn) {
    // The classroom values exceed their totals twice, 3 over 2 and 6.5 over 6, which gives the
    // residence's A-2 and A-60. The Null allocation meets a Null G1to32 in the row, and as both
    // count as 0, no A-13 finding is expected.
    allocate(64733, {{"KClassRoomADAElem", v(3)},
                     {"KindergartenElementary", v(2)},
                     {"Ada1to3ExYrSdc", N},
                     {"Ada9to12Nps", v(6)},
                     {"ClassAda9to12Nps", v(6.5)}});
    // Three groups follow one another: the residence's limits, the sums, then the row's own
    // limits. Nothing is allocated for grades 7 to 8, so the 2 and the 3 bring A-47 and A-48 as
    // sums, and 3 over 2 brings A-48 again as a limit.
    EXPECT_EQ(findings({{"KindergartenElementary", v(2)},
                        {"KClassRoomADAElem", v(3)},
                        {"G1to32", N},
                        {"Ada9to12Nps", v(6)},
                        {"ClassAda9to12Nps", v(6.5)},
                        {"Ada7to8NpsLci", v(2)},
                        {"ClassAda7to8NpsLci", v(3)}}),
              (std::vector<std::string>{
                  "A-2|A|E|KClassRoomADAElem|Classroom-based ADA included in line A-1|Line A-2 "
                  "must be less than or equal to line A-1",
                  "A-60|B|E|ClassAda9to12Nps|Classroom-based ADA included in line A-59|Line A-60 "
                  "must be less than or equal to line A-59",
                  allocated("A-47", "A", "Ada7to8NpsLci", "Total Grades 7 - 8"),
                  allocated("A-48", "A", "ClassAda7to8NpsLci",
                            "Classroom-based ADA included in line A-47"),
                  "A-2|A|E|KClassRoomADAElem(2)|Classroom-based ADA included in line A-1|Line A-2 "
                  "must be less than or equal to line A-1",
                  "A-48|A|E|ClassAda7to8NpsLci|Classroom-based ADA included in line A-47|Line A-48 "
                  "must be less than or equal to line A-47",
                  "A-60|B|E|ClassAda9to12Nps|Classroom-based ADA included in line A-59|Line A-60 "
                  "must be less than or equal to line A-59"}));
}

// ---- failures

TEST_F(BlockGrantCoeTest, AFailureEndsTheCheckAfterTheFindingsMadeSoFar) {
    // Leaves out one column of track D, so the check passes track A's kindergarten line and then
    // fails when it reaches track D.
    std::vector<std::string> withoutTrackColumn;
    for (const std::string& c : columns_) {
        if (c != "DKClassAda") withoutTrackColumn.push_back(c);
    }
    // The expected list shows where the check stops. KClassRoomADAElem is 1 over a total of 0, but
    // only its sum finding is listed: the row's own limits of section A come after the track rules
    // and are not reached.
    struct Case {
        const char* name;
        std::vector<std::pair<int, Values>> allocations;
        std::shared_ptr<ado::Recordset> row;
        std::vector<std::string> findings;
        const char* cause;  // in the failure row's where clause
    } cases[] = {
        {"a row without a track column: the track findings before it, then the failure",
         {},
         row(with(kCeasedP1, {{"AKClassAda", v(1)}, {"KClassRoomADAElem", v(1)}}),
             withoutTrackColumn),
         {allocated("A-2", "A", "KClassRoomADAElem", "Classroom-based ADA included in line A-1"),
          "C-4|A|E|AKClassADA|Classroom-based ADA included in line C-3|Line C-4 must be less "
          "than or equal to line C-3 (Track A)",
          unexpected()},
         "Item cannot be found"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM AttCsBgCoeAda");
        for (const auto& [district, lines] : c.allocations) allocate(district, lines);
        auto errors = validate::ValidateATTCSBGCOE(c.row, tracks(kMulti));
        ASSERT_NE(errors, nullptr);
        auto found = vtest::findings(*errors);
        EXPECT_EQ(found, c.findings);
        // The failure row comes last and carries the error text in its where clause. Looking for
        // the words of the missing column proves that this error, and not another one, ended the
        // check.
        EXPECT_NE(vtest::column(*errors, "Where_Clause").back().find(c.cause), std::string::npos)
            << vtest::column(*errors, "Where_Clause").back();
    }
}

// A null result means the check could not be made for lack of the SingleTrack parameter. An empty
// recordset means it was made and found nothing, so callers must keep the two apart.
TEST_F(BlockGrantCoeTest, WithoutTheTrackChoiceThereIsNoRecordsetAndWithoutRowsNoFinding) {
    EXPECT_EQ(validate::ValidateATTCSBGCOE(row({}), nullptr), nullptr);
    EXPECT_EQ(validate::ValidateATTCSBGCOE(row({}), std::make_shared<ParamCollection>()), nullptr);
    auto empty = validate::ValidateATTCSBGCOE(vtest::makeRows(columns_, {}), tracks(kMulti));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->RecordCount(), 0);
}

// Goes in through the table name instead of the rule set's own function, and looks at the columns
// that the other tests leave out.
TEST_F(BlockGrantCoeTest, TheDispatchChecksTheTableAndFindingsKeepNullKeys) {
    // The total of this residence is 0, so the 1 exceeds it. The row below carries the same 1, so
    // the sum agrees and only the two A-52 limits are reported.
    allocate(64740, {{"ClassAdaKNps", v(1)}});
    auto errors = validate::ValidateTable("AttCsBgCoe", row({{"ClassAdaKNps", v(1)}}),
                                          tracks(kMulti));
    ASSERT_NE(errors, nullptr);
    // The order here is the order of the values in the expected strings. The line name is expected
    // with three digits, as in A-052.
    const std::vector<const char*> fields = {"Line_Name2", "Table_Name", "Form_No",
                                             "FiscalYear", "PeriodID",   "CountyID",
                                             "SchoolDistrictID", "School_ID", "Res_County_ID",
                                             "Res_School_District_ID", "Where_Clause"};
    // The findings' own key columns stay Null, so this clause is what leads back to the checked
    // row. It names the row's district, 64733, even in the finding of residence 64740.
    const std::string where =
        "Fiscal_Year = 2004 AND Period_ID = 2 AND County_ID = 19 AND School_District_ID = 64733 "
        "AND School_ID = 0";
    // The allocation row's classroom finding, then the row's own A-52 limit.
    EXPECT_EQ(vrules::rowsOf(*errors, fields),
              (std::vector<std::string>{
                  "A-052|AttCsBgCoe|49|<Null>|<Null>|<Null>|<Null>|<Null>|19|64740|" + where,
                  "A-052|AttCsBgCoe|49|<Null>|<Null>|<Null>|<Null>|<Null>|<Null>|<Null>|" +
                      where}));
}

}  // namespace
