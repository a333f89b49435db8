// The ROC/P small high school rule set (ROCPSCHOOL) and the county office revenue limit form O
// rule set (COUNTYREVENUELIMITFORMO), against the attendance rows of the working database.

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

// The order matters: attendance() fills these columns by position, so the first value of a case
// goes to Elementary1, the second to High1, and so on. The same list builds the table columns.
const char* const kCommunitySchools[] = {
    "CommunitySchoolsPupilsElementary1", "CommunitySchoolsPupilsHigh1",
    "CommunitySchoolsPupilsElementary2", "CommunitySchoolsPupilsHigh2",
    "CommunitySchoolsPupilsElementary3", "CommunitySchoolsPupilsHigh3"};

// Base of both fixtures below: the ROC/P tests fill ROCPHigh in AttCoe, the form O tests fill the
// six community school columns in AttCoe and scics.
class AttendanceTablesTest : public vrules::RulesTest {
  protected:
    void SetUp() override {
        RulesTest::SetUp();
        // The county office's and the county programs' attendance tables come with their own
        // screens and imports; here they have what the checks read.
        for (const char* table : {"AttCoe", "scics"}) {
            // One layout serves both tables. A table that already exists is left as it is, so its
            // columns are then not these.
            std::string ddl = std::string("CREATE TABLE IF NOT EXISTS ") + table +
                              " (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, "
                              "SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG, ROCPHigh DOUBLE";
            // Each column brings its own leading comma, and the closing bracket is added when the
            // statement runs.
            for (const char* c : kCommunitySchools) ddl += std::string(", ") + c + " DOUBLE";
            exec(ddl + ")");
        }
    }
};

// ---- ROC/P small high schools

const std::vector<std::string> kRocpColumns = {"TotalGrades9to12ADASmallHighSchool",
                                               "ConcurrentlyEnrolledAnnualROCPADASmallHighSchool",
                                               "NumberROCPCertifiedEmployeesSmallHighSchool"};
const char* const kAda = "Total Grades 9-12 ADA in the small high school";
const char* const kEnrolled = "Concurrently enrolled ROC/P ADA in the small high school";
// Line A-2 has two possible findings on the same field, zero and above 350; they differ only in
// the message.
const std::string kZeroAda = std::string("A-2|A|E|TotalGrades9to12ADASmallHighSchool|") + kAda +
                             "|Total Grades 9-12 ADA cannot equal zero";
const std::string kZeroEnrolled =
    std::string("A-3|A|E|ConcurrentlyEnrolledAnnualROCPADASmallHighSchool|") + kEnrolled +
    "|Concurrently enrolled ROC/P ADA cannot equal zero";
const std::string kZeroEmployees =
    "A-4|A|E|NumberROCPCertifiedEmployeesSmallHighSchool|Number of ROC/P Full-time equivalent "
    "certificated employees at the small high school|Number of ROC/P Full-time equivalent "
    "certificated employees cannot equal zero";
const std::string kAbove350 = std::string("A-2|A|E|TotalGrades9to12ADASmallHighSchool|") + kAda +
                              "|ADA must be less than or equal to 350";
// Ends in a blank because the cases append the name of the attendance form, "School District" or
// "COE", according to the user group.
const std::string kSum =
    std::string("A-3|A|E|ConcurrentlyEnrolledAnnualROCPADASmallHighSchool|") + kEnrolled +
    "|The sum of concurrently enrolled ROC/P ADA in all small high schools must be less than or "
    "equal to line B-1 of Attendance ";

// Passes the group's name on exactly as written, which lets the cases vary its capitals.
ParamCollectionPtr group(const char* userGroup) {
    auto p = std::make_shared<ParamCollection>();
    p->Add(t(userGroup), "UserGroup");
    return p;
}

class RocpSchoolTest : public AttendanceTablesTest {
  protected:
    void SetUp() override {
        AttendanceTablesTest::SetUp();
        check("RocpSchool", 95);
    }
    // Small high schools 1001, 1002, ...: ADA, concurrently enrolled ADA, employees.
    std::vector<std::string> findings(const std::vector<std::vector<Variant>>& schools,
                                      const ParamCollectionPtr& p) {
        // Each school must give three values in the order of kRocpColumns, since they are read by
        // position without a length check. The number is raised before use, so the first school is
        // 1001.
        std::vector<Values> rows;
        int school = 1000;
        for (const auto& s : schools) {
            Values row = {{"School_ID", L(++school)}};
            for (size_t i = 0; i < kRocpColumns.size(); ++i) row[kRocpColumns[i]] = s[i];
            rows.push_back(row);
        }
        auto input = vtest::makeRows(kRocpColumns, rows);
        // The recordset is kept in the fixture so that a test can read further columns of the same
        // run after the findings.
        errors_ = validate::ValidateROCPSCHOOL(input, p);
        return vtest::findings(*errors_);
    }
    // Line B-1 of the district's (and the county office's) attendance; nullptr: no row.
    void lineB1(const Variant* ada) {
        // Both tables are emptied first, so a null pointer leaves no row at all, which is a
        // different case from a row holding Null. Otherwise both tables get the same value, and a
        // case needs only the user group to choose between them.
        exec("DELETE FROM ATT_SD");
        exec("DELETE FROM AttCoe");
        if (!ada) return;
        insert("ATT_SD", {{"HIGH_REG_OCCU_ADA", *ada}});
        insert("AttCoe", {{"ROCPHigh", *ada}});
    }
    std::shared_ptr<ado::Recordset> errors_;
};

TEST_F(RocpSchoolTest, EachSchoolsLinesThenTheirSumAgainstLineB1) {
    // In binary floating point 0.1 + 0.2 comes out slightly above 0.3, so this limit shows that
    // the comparison does not report such a remainder, while 0.1 + 0.21 = 0.31 is reported.
    const Variant b1 = v(0.3);
    // The cases hold pointers to these two locals, so both must live as long as the table of
    // cases.
    const Variant nullB1 = N;
    // The sum is judged after the schools' own lines, so its finding comes last. Without an
    // attendance row, 0 + 0.01 already exceeds a line B-1 of 0. In the Null case the other
    // school's 5 would exceed 0 as well if the Null were merely skipped; no finding shows that it
    // voids the whole sum.
    struct Case {
        const char* name;
        const Variant* b1;
        std::vector<std::vector<Variant>> schools;
        const char* userGroup;
        std::vector<std::string> findings;
    } cases[] = {
        {"zero ADA and employees, in order",
         &b1,
         {{v(0), v(0.1), v(0)}},
         "School District",
         {kZeroAda, kZeroEmployees}},
        {"350 passes", &b1, {{v(350), v(0.1), v(1)}}, "School District", {}},
        {"350.01", &b1, {{v(350.01), v(0.1), v(1)}}, "School District", {kAbove350}},
        {"a Null ADA finds nothing", &b1, {{N, v(0.1), v(1)}}, "School District", {}},
        {"0.1 + 0.2 within 0.3",
         &b1,
         {{v(10), v(0.1), v(1)}, {v(20), v(0.2), v(1)}},
         "School District",
         {}},
        {"0.1 + 0.21 above 0.3",
         &b1,
         {{v(10), v(0.1), v(1)}, {v(20), v(0.21), v(1)}},
         "SCHOOL DISTRICT",
         {kSum + "School District"}},
        {"the county office's line, the group in small letters",
         &b1,
         {{v(10), v(0.31), v(1)}},
         "county",
         {kSum + "COE"}},
        {"no attendance row: line B-1 is 0",
         nullptr,
         {{v(10), v(0), v(1)}, {v(10), v(0.01), v(1)}},
         "County",
         {kZeroEnrolled, kSum + "COE"}},
        {"a Null enrolled ADA makes the sum Null",
         nullptr,
         {{v(10), N, v(1)}, {v(10), v(5), v(1)}},
         "County",
         {}},
        {"a Null line B-1", &nullB1, {{v(10), v(5), v(1)}}, "County", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before the check runs, because the check reads line B-1 from the tables and
        // the previous case's rows are still there.
        lineB1(c.b1);
        EXPECT_EQ(findings(c.schools, group(c.userGroup)), c.findings);
    }
    // The school findings name their school, the sum the first.
    lineB1(&b1);
    // Run for errors_ only. The enrolled ADA adds up to 0.2 + 0.2 = 0.4, above 0.3, and the second
    // school has an ADA of 0, so one run yields one finding of each kind.
    findings({{v(10), v(0.2), v(1)}, {v(0), v(0.2), v(1)}}, group("County"));
    // The part both rows share, from the two where clauses to the district; the school number
    // follows it.
    const std::string where =
        std::string("|") + vrules::kWhere + "|" + vrules::kWhere + "|2004|2|19|64733|";
    EXPECT_EQ(vrules::rowsOf(*errors_, vrules::kPlacement),
              (std::vector<std::string>{"A-002" + where + "1002|<Null>|<Null>",
                                        "A-003" + where + "1001|<Null>|<Null>"}));
}

// The zeros would give three findings under a known group. Only the failure row is expected, so
// none of them may show when the group is unknown, absent from the collection, or when there is no
// collection.
TEST_F(RocpSchoolTest, AnUnknownOrMissingUserGroupEndsInTheFailureRow) {
    const std::vector<std::string> failure = {vtest::unexpectedRow("RocpSchool")};
    EXPECT_EQ(findings({{v(0), v(0), v(0)}}, group("SELPA")), failure);
    EXPECT_EQ(findings({{v(0), v(0), v(0)}}, std::make_shared<ParamCollection>()), failure);
    EXPECT_EQ(findings({{v(0), v(0), v(0)}}, nullptr), failure);
    // Without schools the missing group does no harm: the result is empty, with no failure row.
    EXPECT_EQ(
        validate::ValidateROCPSCHOOL(vtest::makeRows(kRocpColumns, {}), nullptr)->RecordCount(), 0);
}

// ---- county office revenue limit form O

const std::string kEnrollment =
    "A-2|A|W|TRESKCOE|TRESK COE Community School Enrollment, October Prior Year|Line A-2 must be "
    "greater than or equal to the sum of ADA reported on lines A-4, A-5 and A-6 of Attendance COE "
    "and A-7, A-9 and A-11 of Attendance COE Charter School - Revenue Limit";

// Form O compares one enrollment figure with sums taken from two tables, so each test fills the
// tables through attendance() and passes the enrollment as input.
class FormOTest : public AttendanceTablesTest {
  protected:
    void SetUp() override {
        AttendanceTablesTest::SetUp();
        check("CountyRevenueLimitFormO", 139);
    }
    // One attendance row of `table` with the six community school lines.
    // `school` tells apart several rows of one county office and period (the check sums them all).
    void attendance(const char* table, const std::vector<Variant>& lines, int school = 0) {
        // Values are placed by position and may number at most six. A school of 0 sets no
        // SCHOOL_ID of its own.
        Values row;
        if (school) row["SCHOOL_ID"] = vb::Variant::Long(school);
        for (size_t i = 0; i < lines.size(); ++i) row[kCommunitySchools[i]] = lines[i];
        insert(table, row);
    }
    // Gives the check a single row holding only the enrollment; the rest comes from the tables.
    std::vector<std::string> findings(const Variant& enrollment) {
        auto errors = validate::ValidateCOUNTYREVENUELIMITFORMO(
            vtest::makeRows({"TRESKCOE"}, {{{"TRESKCOE", enrollment}}}), nullptr);
        return vtest::findings(*errors);
    }
};

TEST_F(FormOTest, EnrollmentCoversTheCommunitySchoolAdaOfTheCountyOfficeAndItsCharters) {
    // The six lines make 1 + 2 + 3 + 4 + 0.5 + 0.5 = 11, so 11 passes and 10.99 is reported.
    // Office and charters are added together: 0.1 + 0.2 against 0.3 passes despite the binary
    // remainder. A Null line drops its whole row, so the 10 beside it is lost and an enrollment of
    // 2 is enough.
    struct Case {
        const char* name;
        std::vector<std::vector<Variant>> coe, charters;
        Variant enrollment;
        bool fires;
    } cases[] = {
        {"neither office nor charters: 0", {}, {}, v(0), false},
        {"neither, and a negative enrollment", {}, {}, v(-1), true},
        {"the county office's six lines",
         {{v(1), v(2), v(3), v(4), v(0.5), v(0.5)}},
         {},
         v(11),
         false},
        {"0.01 short", {{v(1), v(2), v(3), v(4), v(0.5), v(0.5)}}, {}, v(10.99), true},
        {"the charters alone", {}, {{v(5), v(0), v(0), v(0), v(0), v(0)}}, v(4.99), true},
        {"both, exactly",
         {{v(0.1), v(0), v(0), v(0), v(0), v(0)}},
         {{v(0.2), v(0), v(0), v(0), v(0), v(0)}},
         v(0.3),
         false},
        {"a row with a Null line adds nothing",
         {{v(10), N, v(0), v(0), v(0), v(0)}, {v(2), v(0), v(0), v(0), v(0), v(0)}},
         {},
         v(2),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied for each case, since the check sums whatever rows it finds
        // there.
        exec("DELETE FROM AttCoe");
        exec("DELETE FROM scics");
        // The index serves as school number, which keeps several rows of one case apart.
        for (size_t i = 0; i < c.coe.size(); ++i) attendance("AttCoe", c.coe[i], int(i));
        for (size_t i = 0; i < c.charters.size(); ++i)
            attendance("scics", c.charters[i], int(i));
        EXPECT_EQ(findings(c.enrollment),
                  c.fires ? std::vector<std::string>{kEnrollment} : std::vector<std::string>{});
    }
}

TEST_F(FormOTest, OnlyTheFirstRowAndTheFailureRowOnLineC6) {
    // The sum to cover is 1: the first input row, with 1, meets it, and the second, with 0, would
    // be reported if it were checked.
    attendance("AttCoe", {v(1), v(0), v(0), v(0), v(0), v(0)});
    auto rows = vtest::makeRows({"TRESKCOE"}, {{{"TRESKCOE", v(1)}}, {{"TRESKCOE", v(0)}}});
    // Leaves the cursor on the failing row, so the empty result shows that the check goes by the
    // first row and not by the current position.
    rows->MoveLast();
    EXPECT_EQ(validate::ValidateCOUNTYREVENUELIMITFORMO(rows, nullptr)->RecordCount(), 0);
    EXPECT_EQ(validate::ValidateCOUNTYREVENUELIMITFORMO(vtest::makeRows({"TRESKCOE"}, {}), nullptr)
                  ->RecordCount(),
              0);

    // The row lacks the TRESKCOE column, so reading the enrollment fails. This failure row stands
    // on line C-6 with an empty label.
    auto errors =
        validate::ValidateCOUNTYREVENUELIMITFORMO(vtest::makeRows({"OTHER"}, {{}}), nullptr);
    EXPECT_EQ(vtest::findings(*errors),
              std::vector<std::string>{
                  "C-6|A|E|COUNTYREVENUELIMITFORMO||Unexpected Error generated in Rule Validation "
                  "Engine"});
    // Line_Name2 holds the line with its number padded to three digits, C-6 becoming C-006.
    EXPECT_EQ(vtest::column(*errors, "Line_Name2"), std::vector<std::string>{"C-006"});

    // A connection that cannot be opened: no recordset at all.
    com::StoreConnectionString("Data Source=" + (db_.folder() / "missing.mdb").string());
    // A null pointer here, unlike the failure row above, so callers must test the result before
    // reading it. This step comes last because the stored connection string would also apply to
    // checks run after it.
    EXPECT_EQ(
        validate::ValidateCOUNTYREVENUELIMITFORMO(vtest::makeRows({"TRESKCOE"}, {{}}), nullptr),
        nullptr);
}

}  // namespace
