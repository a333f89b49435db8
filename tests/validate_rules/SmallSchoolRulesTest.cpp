// The necessary small school rule sets (BRL_SD_NSES_ADA, BRL_SD_NSHS_ADA, BRL_SD_NSCHS_ADA)
// against the district's attendance row, and the district's school list (DISTSCHLLIMITK12).

#include <string>
#include <vector>

#include "RulesFixture.h"
#include "validate/front/RuleSets.h"

using vb::Variant;
using vrules::L;
using vrules::t;
using vrules::v;
using vtest::N;
using vtest::Values;

namespace {

// Runs the small-school checks against a working database and compares their findings as text. A
// test names the check, writes the district's side with attendance(), directory() or insert(),
// hands the schools over as a recordset from schools() or vtest::makeRows, and reads the errors
// back through vtest::findings. Several cases share one database within a test, so the helpers and
// the school-list loop clear their tables before they write. The expected texts hold line, level,
// E or W, field, caption and message, separated by bars, and must match the rule sets' wording to
// the letter.
const char* const kElementary =
    "A-2|A|W|ELEM_ADA_GRADEK8|Elementary Grades K-8 ADA|Elementary ADA should be less than or "
    "equal to the sum of lines A-1 + A-2 + A-3 + A-4 + A-7 + A-8 + A-9 + A-13 in the Elementary "
    "Column of the School District Attendance Entry Screen";
const char* const kHigh =
    "A-2|A|W|HIGH_ADA_GRADE9TO12|High School Grades 9-12 ADA|High School ADA should be less than "
    "or equal to the sum of lines A-5 + A-7 + A-8 + A-9 + A-13 in the High Column of the School "
    "District Attendance entry screen";
// Expected in place of kHigh when grades 7 and 8 count towards the limit; only the message
// differs, naming line A-4 of the Elementary Column as well.
const char* const kHigh78 =
    "A-2|A|W|HIGH_ADA_GRADE9TO12|High School Grades 9-12 ADA|High School ADA should be less than "
    "or equal to the sum of lines A-4 of Elementary Column + A-5 + A-7 + A-8 + A-9 + A-13 in the "
    "High Column of the School District Attendance entry screen (applicable when 7th and/or 8th "
    "Grade ADA is included)";
const char* const kContinuation =
    "A-3|A|E|HIGH_ADA|High School Continuation Education ADA|Continuation High School ADA must be "
    "less than or equal to the line A6 in the High Column of the School District Attendance entry "
    "screen";

// Every ATT_SD column that a small-school total adds.
const char* const kAttendanceLines[] = {"ELEM_REGSCHL_KINDER",
                                        "ELEM_REGSCHL_GRADE1TO3",
                                        "ELEM_REGSCHL_GRADE4TO6",
                                        "ELEM_REGSCHL_GRADE7TO8",
                                        "ELEM_REGSCHL_OPP",
                                        "ELEM_REGSCHL_HOME",
                                        "ELEM_SP_EDU_SP_DAY_CLASS",
                                        "ELEM_EXT_YEAR_SP_EDU_DAY_CLASS",
                                        "HIGH_REGSCHL_GRADE9TO12",
                                        "HIGH_REGSCHL_OPP",
                                        "HIGH_REGSCHL_HOME",
                                        "HIGH_SP_EDU_SP_DAY_CLASS",
                                        "HIGH_EXT_YEAR_SP_EDU_DAY_CLASS",
                                        "HIGH_REGSCHL_CONT"};

// Supplies both sides of a comparison: the district's stored rows and the schools' recordset. Both
// use the fixture's key, so a test that changes the period has to pass the same one to
// attendance() and schools().
class SmallSchoolTest : public vrules::RulesTest {
  protected:
    // The district's attendance row, every line 0 unless `values` says otherwise; nullptr: none.
    void attendance(const Values* values, const Variant& period = L(2)) {
        // Removes the row of the previous case; with nullptr the table then stays empty, which is
        // how the case without an attendance row is set up.
        exec("DELETE FROM ATT_SD");
        if (!values) return;
        Values row = {{"Period_ID", period}};
        // Zeros rather than Nulls, because a Null line keeps the check from reporting: left unset,
        // these columns would make the cases that should fire pass silently.
        for (const char* line : kAttendanceLines) row[line] = v(0);
        // Comes after the zeros so that the case's own values win, N included.
        for (const auto& [name, value] : *values) row[name] = value;
        // insert() fills in only the keys that are absent, so the Period_ID set above is kept and
        // the default of 2 does not replace it.
        insert("ATT_SD", row);
    }

    // The district's directory row with its grade span.
    void directory(const char* status, const Variant& lowest, const Variant& highest) {
        // Leaves one directory row for the county at a time, so each call replaces the status and
        // grade span of the call before.
        exec("DELETE FROM QVN_LEAS WHERE COUNTY_ID = 19");
        // Written with insertExactly because insert() would add Period_ID to the column list, and
        // this row is given without one.
        insertExactly("QVN_LEAS", {{"FISCAL_YEAR", L(2004)},
                                   {"COUNTY_ID", L(19)},
                                   {"SCHOOL_DISTRICT_ID", L(64733)},
                                   {"SCHOOL_ID", L(0)},
                                   {"LEA_TYPE", Variant::Integer(3)},
                                   {"STAT_TYPE", t(status)},
                                   {"LOWEST_GRADE", lowest},
                                   {"HIGHEST_GRADE", highest}});
    }

    // Schools 1001, 1002, ... with the ADA given, in the period given.
    std::shared_ptr<ado::Recordset> schools(const char* column, const std::vector<Variant>& ada,
                                            const Variant& period = L(2)) {
        std::vector<Values> rows;
        // Incremented before use, so the first school is 1001; the tests rely on that number when
        // they look for the school a finding names.
        int school = 1000;
        for (const Variant& a : ada)
            rows.push_back({{column, a}, {"School_ID", L(++school)}, {"Period_ID", period}});
        return vtest::makeRows({column}, rows);
    }
};

TEST_F(SmallSchoolTest, ElementarySchoolsStayWithinTheDistrictsElementaryLines) {
    check("BRL_SD_NSES_ADA", 111);
    const Values district = {{"ELEM_REGSCHL_KINDER", v(46.5)},
                             {"ELEM_EXT_YEAR_SP_EDU_DAY_CLASS", v(100)}};
    // One Null among lines that are otherwise 0: the 500 of its case would exceed any total of
    // zeros, so the absence of a finding comes from the Null.
    const Values nullLine = {{"ELEM_REGSCHL_HOME", N}};
    struct Case {
        const char* name;
        const Values* district;
        std::vector<Variant> ada;
        Variant period;
        bool fires;
    } cases[] = {
        {"equal totals", &district, {v(96.5), v(50)}, L(2), false},
        {"0.01 above", &district, {v(96.51), v(50)}, L(2), true},
        {"above at Annual", &district, {v(96.51), v(50)}, L(3), false},
        {"no attendance row: the district total is 0", nullptr, {v(0.01)}, L(1), true},
        {"a school without ADA", &district, {v(500), N}, L(2), false},
        {"an empty line of the district", &nullLine, {v(500)}, L(2), false},
    };
    // The district's lines add up to 46.5 + 100 = 146.5. Schools with 96.5 + 50 meet that exactly
    // and pass, while 96.51 + 50 = 146.51 is reported in period 2 but not in period 3. With no
    // attendance row, 0.01 is already above 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored under the same period as the school rows, so that a case without a finding is not
        // explained by a district row of another period.
        attendance(c.district, c.period);
        // On the first row, as the dispatch hands the rows over: the finding names that school,
        // not the one that pushed the total over.
        auto errors = validate::ValidateBRL_SD_NSES_ADA(
            schools("ELEM_ADA_GRADEK8", c.ada, c.period), nullptr);
        EXPECT_EQ(vtest::findings(*errors),
                  c.fires ? std::vector<std::string>{kElementary} : std::vector<std::string>{});
        // One finding for the whole set of schools, not one per school: in the second case two
        // rows yield the single entry 1001.
        EXPECT_EQ(vtest::column(*errors, "School_ID"),
                  c.fires ? std::vector<std::string>{"1001"} : std::vector<std::string>{});
    }
    // No schools give an empty error recordset, not a handler row.
    EXPECT_EQ(
        validate::ValidateBRL_SD_NSES_ADA(schools("ELEM_ADA_GRADEK8", {}), nullptr)->RecordCount(),
        0);
}

TEST_F(SmallSchoolTest, HighSchoolsCountGrades7And8WhereTheDistrictBeginsThere) {
    check("BRL_SD_NSHS_ADA", 112);
    // Grades 7 to 8 are kept apart from 9 to 12 so that the two possible limits differ: 90 without
    // the elementary line, 100 with it.
    const Values district = {{"ELEM_REGSCHL_GRADE7TO8", v(10)}, {"HIGH_REGSCHL_GRADE9TO12", v(90)}};
    attendance(&district);
    struct Case {
        Variant lowest, highest;
        std::vector<Variant> ada;
        std::vector<std::string> findings;
    } cases[] = {
        {L(7), L(12), {v(60), v(40)}, {}},         {L(8), L(12), {v(60), v(40.01)}, {kHigh78}},
        {L(9), L(12), {v(60), v(30.01)}, {kHigh}}, {L(0), L(12), {v(90.01)}, {kHigh}},
        {L(7), L(13), {v(90.01)}, {kHigh}},        {L(9), L(12), {v(60), v(30)}, {}},
    };
    // A span of 7 to 12 or 8 to 12 has the limit 100, so 60 + 40 passes and 60 + 40.01 gives
    // kHigh78. Spans starting at 9 or 0, or ending at 13, have the limit 90, so 90.01 gives kHigh.
    for (const Case& c : cases) {
        SCOPED_TRACE(vb::CStr(c.lowest) + " to " + vb::CStr(c.highest));
        directory("OPEN", c.lowest, c.highest);
        auto errors =
            validate::ValidateBRL_SD_NSHS_ADA(schools("HIGH_ADA_GRADE9TO12", c.ada), nullptr);
        EXPECT_EQ(vtest::findings(*errors), c.findings);
    }
    // Without the district's open directory row the check ends in its handler row.
    directory("CLOSED", L(9), L(12));
    // An ADA of 1 is far below either limit, so the one row expected here can only come from the
    // failed directory lookup.
    auto errors =
        validate::ValidateBRL_SD_NSHS_ADA(schools("HIGH_ADA_GRADE9TO12", {v(1)}), nullptr);
    EXPECT_EQ(vtest::findings(*errors),
              std::vector<std::string>{vtest::unexpectedRow("BRL_SD_NSHS")});
}

TEST_F(SmallSchoolTest, ContinuationSchoolsAreErrorsInEveryPeriod) {
    check("BRL_SD_NSCHS_ADA", 110);
    // Period 3 is included on purpose: the elementary check reports nothing there, this one does.
    for (const Variant& period : {L(1), L(2), L(3)}) {
        SCOPED_TRACE(vb::CStr(period));
        // The 500 in grades 9 to 12 must not raise the limit. Only the continuation line counts,
        // so 10 + 10.01 = 20.01 exceeds 20 and is reported, while 10 + 10 passes.
        const Values district = {{"HIGH_REGSCHL_CONT", v(20)}, {"HIGH_REGSCHL_GRADE9TO12", v(500)}};
        attendance(&district, period);
        EXPECT_EQ(vtest::findings(*validate::ValidateBRL_SD_NSCHS_ADA(
                      schools("HIGH_ADA", {v(10), v(10.01)}, period), nullptr)),
                  std::vector<std::string>{kContinuation});
        EXPECT_EQ(
            validate::ValidateBRL_SD_NSCHS_ADA(schools("HIGH_ADA", {v(10), v(10)}, period), nullptr)
                ->RecordCount(),
            0);
    }
    // A missing column fails into the handler row.
    auto errors = validate::ValidateBRL_SD_NSCHS_ADA(schools("OTHER", {v(1)}), nullptr);
    // The handler row carries the name without the _ADA ending that the table name has.
    EXPECT_EQ(vtest::findings(*errors),
              std::vector<std::string>{vtest::unexpectedRow("BRL_SD_NSCHS")});
}

TEST_F(SmallSchoolTest, TheSchoolListAgreesWithTheSmallSchoolTables) {
    check("DistSchlLimitK12", 0);
    const std::string different = "A-1|A|E|Type|Type|School list should not be different";
    const std::string count = "A-1|A|E|Type|Type|Same number of schools should be added again";
    struct Case {
        const char* name;
        std::vector<int> listed;  // schools on the stored list
        // Table and school number of each row to store in the small-school tables.
        std::vector<std::pair<const char*, int>> small;
        std::vector<int> rows;  // the list handed over, the first row's school checked
        std::vector<std::string> findings;
    } cases[] = {
        {"the school is listed and in no small-school table",
         {1001},
         {{"BRL_SD_NSES_ADA", 1002}},
         {1001},
         {different}},
        {"the school is in a small-school table and not listed",
         {},
         {{"BRL_SD_NSHS_ADA", 1001}},
         {1001},
         {different}},
        {"one elementary and one high school against two rows",
         {1001, 1002},
         {{"BRL_SD_NSES_ADA", 1001}, {"BRL_SD_NSHS_ADA", 1002}},
         {1001, 1002},
         {}},
        {"two elementary and a continuation school against two rows",
         {1001, 1002},
         {{"BRL_SD_NSES_ADA", 1001}, {"BRL_SD_NSES_ADA", 1002}, {"BRL_SD_NSCHS_ADA", 1003}},
         {1001, 1002},
         {count}},
    };
    // Two comparisons are told apart. Membership looks at the first row's school: 1001 has to be
    // both on the stored list and in a small-school table, or in neither. The count sets the
    // stored small schools against the rows handed over: in the last case 2 elementary + 1
    // continuation = 3 against 2 rows gives the count finding, though 1001 itself agrees.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four tables are emptied, since a school left from an earlier case would change both
        // the membership and the count.
        for (const char* table :
             {"DistSchlLimitK12", "BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA", "BRL_SD_NSCHS_ADA"})
            exec(std::string("DELETE FROM ") + table);
        for (int school : c.listed) insert("DistSchlLimitK12", {{"School_ID", L(school)}});
        // Only the school number is given; the other keys come from the fixture and equal those of
        // the rows handed over, which is what lets them match.
        for (const auto& [table, school] : c.small) insert(table, {{"School_ID", L(school)}});
        std::vector<Values> rows;
        for (int school : c.rows) rows.push_back({{"School_ID", L(school)}});
        auto errors = validate::ValidateDISTSCHLLIMITK12(vtest::makeRows({}, rows), nullptr);
        EXPECT_EQ(vtest::findings(*errors), c.findings);
    }
    // The tables still hold the schools of the last case, so an empty list is not compared with
    // them at all.
    EXPECT_EQ(validate::ValidateDISTSCHLLIMITK12(vtest::makeRows({}, {}), nullptr)->RecordCount(),
              0);
}

}  // namespace
