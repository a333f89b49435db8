// The county office attendance rule sets (ATTCOE, AECOE), which read each other's table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ado/Connection.h"
#include "support/TestDatabase.h"
#include "validate/RuleSetTesting.h"
#include "validate/front/GeneralRoutines.h"
#include "validate/front/RuleSets.h"
#include "vb/Conversion.h"
#include "vb/Err.h"

using vb::Variant;
using vtest::Expected;
using vtest::N;
using vtest::v;
using vtest::Values;

namespace {

// Runs the two county office checks on hand-built rows and a small working database, and compares
// the findings they return, in order, with literal text. ValidateATTCOE is handed the attendance
// row and looks up the adult education total in AeCoe, while ValidateAECOE is handed the
// allocation rows and looks up the attendance record in ATTCOE, so each test must fill the
// opposite table first. The fixture opens the database and publishes its connection string,
// through which the checks reach the same data. A column that a check reads but the input lacks
// raises vb::Err, so this list must cover what the attendance rules read.
const std::vector<std::string> kAttCoeColumns = {
    "CountySchoolTuitionFundElementary",
    "JuvenileHallsHomesCampsElementary",
    "CountyGroupHomeInstitutionPupilsElementary",
    "CommunitySchoolsPupilsElementary1",
    "CommunitySchoolsPupilsElementary2",
    "CommunitySchoolsPupilsElementary3",
    "OpportunitySchoolsElementary",
    "SpecializedSchoolsElementary",
    "TechAGNationalResourceElementary",
    "ADAStudentsOrvSafeElementary",
    "CountySchoolTuitionFundHigh",
    "JuvenileHallsHomesCampsHigh",
    "CountyGroupHomeInstitutionPupilsHigh",
    "CommunitySchoolsPupilsHigh1",
    "CommunitySchoolsPupilsHigh2",
    "CommunitySchoolsPupilsHigh3",
    "OpportunitySchoolsHigh",
    "SpecializedSchoolsHigh",
    "TechAGNationalResourceHigh",
    "ADAStudentsOrvSafeHigh",
    "MandatoryExpelledPupilsElementary",
    "MandatoryExpelledPupilsHigh",
    "AllOtherPupilsElementary",
    "AllOtherPupilsHigh",
    "Th5hourADAElementary1",
    "Th5hourADAHigh1",
    "Th6hourADAElementary1",
    "Th6hourADAHigh1",
    "Th5hourADAElementary2",
    "Th5hourADAHigh2",
    "Th6hourADAElementary2",
    "Th6hourADAHigh2",
    "Th7hourADAElementary",
    "Th7hourADAHigh",
    "Th8hourADAElementary",
    "Th8hourADAHigh",
    "ROCPHigh",
    "AdultsHigh",
    "ADAIncludedROCPHigh",
    "ADAIncludedAdultsHigh",
    "ADAStudentsonFulltimeIndependentStudyElementary",
    "ADAStudentsonFulltimeIndependentStudyHigh",
};

// Shared by rules 1 and 19. The comparison is on the whole text, so a change of one character here
// fails both.
const char* const kAdults = "Adults [E.C. 52616.21]";
// The district test has a kInd of its own that differs in capitals ("For", "Full-time",
// "Included"). The two cannot be merged, because each has to match its own rule set's text.
const char* const kInd = "ADA for Students on Full-Time Independent Study included in section A";
// The numbers in the comments are the ones the cases list, counted from 1, so inserting a row in
// the middle shifts the later rules in those lists. Suffixes such as (1) and (2) are part of the
// expected field name and keep apart findings that concern the same field, such as rules 10 and 14
// on the elementary 8th hour.
const Expected kAttCoe[] = {
    /*1*/ {"B-4", "B", "E", "ADA", kAdults,
           "The sum of Adult Education allocations must equal line B-4"},
    /*2*/
    {"A-13", "A", "E", "Th5hourADAElementary1", "5th hour ADA",
     "Line A-13 must be less than or equal to line A-11"},
    /*3*/
    {"A-13", "B", "E", "Th5hourADAHigh1", "5th hour ADA",
     "Line A-13 must be less than or equal to line A-11"},
    /*4*/
    {"A-15", "A", "E", "Th5hourADAElementary2", "5th hour ADA",
     "Line A-15 must be less than or equal to line A-12"},
    /*5*/
    {"A-15", "B", "E", "Th5hourADAHigh2", "5th hour ADA",
     "Line A-15 must be less than or equal to line A-12"},
    /*6*/
    {"A-14", "A", "E", "Th6hourADAElementary1", "6th hour ADA",
     "Line A-14 must be less than or equal to line A-13"},
    /*7*/
    {"A-14", "B", "E", "Th6hourADAHigh1", "6th hour ADA",
     "Line A-14 must be less than or equal to line A-13"},
    /*8*/
    {"A-16", "A", "E", "Th6hourADAElementary2", "6th hour ADA",
     "Line A-16 must be less than or equal to line A-15"},
    /*9*/
    {"A-16", "B", "E", "Th6hourADAHigh2", "6th hour ADA",
     "Line A-16 must be less than or equal to line A-15"},
    /*10*/
    {"A-18", "A", "E", "Th8hourADAElementary(1)", "Pupil Hours for 8th hour",
     "Line A-18 must be less than or equal to line A-17"},
    /*11*/
    {"A-17", "A", "E", "Th7hourADAElementary(2)", "Pupil Hours for 7th hour",
     "6th Hour Elementary ADA must be reported on line A-14 or A-16 to report 7th Hour Pupil "
     "Hours on line A-17"},
    /*12*/
    {"A-18", "B", "E", "Th8hourADAHigh(1)", "Pupil Hours for 8th hour",
     "Line A-18 must be less than or equal to line A-17"},
    /*13*/
    {"A-17", "B", "E", "Th7hourADAHigh(2)", "Pupil Hours for 7th hour",
     "6th Hour High ADA must be reported on line A-14 or A-16 to report 7th Hour Pupil Hours "
     "on line A-17"},
    /*14*/
    {"A-18", "A", "E", "Th8hourADAElementary", "Pupil Hours for 8th hour",
     "Elementary 7th Hour Pupil Hours must be reported on line A-17 to report 8th Hour Pupil "
     "Hours on line A-18"},
    /*15*/
    {"A-18", "B", "E", "Th8hourADAHigh", "Pupil Hours for 8th hour",
     "High 7th Hour Pupil Hours must be reported on line A-17 to report 8th Hour Pupil Hours "
     "on line A-18"},
    /*16*/
    {"B-1", "B", "E", "ROCPHigh",
     "Regional Occupational Centers/Programs (Use divisors 85/135/175)",
     "You must have ROC/P ADA on line B-1 to enter ROC/P ADA on line B-5"},
    /*17*/
    {"B-5", "B", "E", "ADAIncludedROCPHigh(1)", "ROC/P ADA included in line B-1",
     "Line B-5 must be less than or equal to line B-1"},
    /*18*/
    {"B-5", "B", "W", "ADAIncludedROCPHigh(2)", "ROC/P ADA included in line B-1",
     "If you have ROC/P ADA included in line B-1 to report, do so on line B-5"},
    /*19*/
    {"B-4", "B", "E", "AdultsHigh", kAdults,
     "You must have ADA reported on line B-4 to enter ADA on line B-6.  Use the Adult Ed. "
     "Allocation button to enter Adult Education ADA into line B-4"},
    /*20*/
    {"B-6", "B", "E", "ADAIncludedAdultsHigh(1)", "Adults ADA included in line B-4",
     "Line B-6 must be less than or equal to line B-4"},
    /*21*/
    {"B-6", "B", "W", "ADAIncludedAdultsHigh(2)", "Adults ADA included in line B-4",
     "If you have Adults ADA included in line B-4 to report, do so on line B-6"},
    /*22*/
    {"C-6", "A", "E", "ADAStudentsonFulltimeIndependentStudyElementary", kInd,
     "Line C-6 Elementary Independent Study ADA cannot exceed the sum of ADA reported on "
     "lines A-1 to A-10"},
    /*23*/
    {"C-6", "B", "E", "ADAStudentsonFulltimeIndependentStudyHigh", kInd,
     "Line C-6 High School Independent Study ADA cannot exceed the sum of ADA reported on "
     "lines A-1 to A-10"},
};

// A working database with the adult education allocations of county 19 (period 2).
class CountyOfficeTest : public ::testing::Test {
  protected:
    // AeCoe is expected to be in the test database already, since allocate inserts into it without
    // creating it. Only ATTCOE has to be added here.
    void SetUp() override {
        auto c = std::make_shared<ado::Connection>();
        c->Open(db_.connectionString());
        // ATTCOE's full layout comes with its import; the checks read only these columns.
        c->Execute(
            "CREATE TABLE IF NOT EXISTS ATTCOE (Fiscal_Year LONG, Period_ID LONG, County_ID LONG, "
            "School_District_ID LONG, School_ID LONG, AdultsHigh DOUBLE)");
        // Kept only once the connection is open and ATTCOE exists, so the helpers can use it
        // without testing for null.
        connection_ = c;
        // The checks take no connection as an argument. They open one from this stored string,
        // which is why it must name the same database that the fixture fills.
        com::StoreConnectionString(db_.connectionString());
        vtest::setCheck("AttCoe", 26, "where");
    }
    // The stored string outlives the fixture object, and one test replaces it with an unusable
    // path, so it is cleared after each test.
    void TearDown() override { com::StoreConnectionString(""); }

    // Adds one AeCoe row for each value, all under the same year, period, district and school.
    // Numbering of the residence districts restarts at 1 on each call, so a second call for the
    // same county repeats the ids unless the table is emptied first.
    void allocate(std::vector<Variant> adas, int county = 19) {
        int n = 0;
        for (const Variant& ada : adas) {
            // The value is pasted unquoted into the statement, so a Null has to become the SQL
            // keyword.
            const std::string value = ada.isNull() ? "NULL" : vb::CStr(ada);
            // One line per district of residence.
            connection_->Execute(
                "INSERT INTO AeCoe (Fiscal_Year, Period_ID, County_ID, School_District_ID, "
                "School_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, Ada) VALUES (2004, 2, " +
                std::to_string(county) + ", 64733, 0, " + std::to_string(county) + ", " +
                std::to_string(++n) + ", " + value + ")");
        }
    }

    // Declared before connection_ so that it is destroyed after it: members go in reverse order,
    // and the connection is released while the database still exists.
    rwtest::TestDatabase db_;
    std::shared_ptr<ado::Connection> connection_;
};

// Each case puts one attendance row against the same stored allocations, so a case differs from
// the others only in the columns it names. Columns left out count as zero.
TEST_F(CountyOfficeTest, AttendanceRulesAndTheAllocationTotal) {
    allocate({v(4.1), v(4.2), v(4.2)}, 19);  // exactly 12.5
    // If the total were not limited to the row's county it would be 111.5, and rule 1 would fire
    // in the cases that report 12.5.
    allocate({v(99)}, 20);                   // another county
    // Most cases carry AdultsHigh 12.5 and ADAIncludedAdultsHigh 1 to keep the adult rules quiet:
    // 12.5 equals the allocations (rule 1), and 1 is present but not above 12.5 (rules 20 and 21).
    // With 7th hour 40 and 8th hour 50, rule 10 fires because 50 exceeds 40 and rule 11 because no
    // 6th hour is reported, while rule 14 stays silent because a 7th hour exists. Independent
    // study of 0.3 exceeds 0.1 + 0.1, so rule 22 fires.
    struct Case {
        const char* name;
        Values row;
        // Rule numbers in the order the findings must come. A Null operand keeps a comparison from
        // firing: with the first 5th hour line Null, neither rule 2 nor rule 6 reports, and only
        // rule 4 remains, because 1 on A-15 exceeds 0 on A-12.
        std::vector<int> rules;
    } cases[] = {
        {"all zero, allocations present",
         {{"AdultsHigh", v(12.5)}, {"ADAIncludedAdultsHigh", v(1)}},
         {}},
        {"allocations disagree", {{"AdultsHigh", v(12.4)}, {"ADAIncludedAdultsHigh", v(1)}}, {1}},
        {"7th hour without 6th hour",
         {{"Th7hourADAElementary", v(40)},
          {"AdultsHigh", v(12.5)},
          {"ADAIncludedAdultsHigh", v(1)}},
         {11}},
        {"and an 8th hour above it",
         {{"Th7hourADAElementary", v(40)},
          {"Th8hourADAElementary", v(50)},
          {"AdultsHigh", v(12.5)},
          {"ADAIncludedAdultsHigh", v(1)}},
         {10, 11}},
        {"8th hour without 7th",
         {{"Th8hourADAElementary", v(50)},
          {"Th8hourADAHigh", v(1)},
          {"AdultsHigh", v(12.5)},
          {"ADAIncludedAdultsHigh", v(1)}},
         {10, 12, 14, 15}},
        {"high 7th hour without 6th",
         {{"Th7hourADAHigh", v(2)}, {"AdultsHigh", v(12.5)}, {"ADAIncludedAdultsHigh", v(1)}},
         {13}},
        {"5th and 6th hours",
         {{"Th5hourADAElementary1", v(1)},
          {"Th5hourADAHigh1", v(1)},
          {"Th5hourADAElementary2", v(1)},
          {"Th5hourADAHigh2", v(1)},
          {"Th6hourADAElementary1", v(2)},
          {"Th6hourADAHigh1", v(2)},
          {"Th6hourADAElementary2", v(2)},
          {"Th6hourADAHigh2", v(2)},
          {"AdultsHigh", v(12.5)},
          {"ADAIncludedAdultsHigh", v(1)}},
         {2, 3, 4, 5, 6, 7, 8, 9}},
        {"a Null 5th hour",
         {{"Th5hourADAElementary1", N},
          {"Th6hourADAElementary1", v(1)},
          {"Th5hourADAElementary2", v(1)},
          {"Th6hourADAElementary2", v(1)},
          {"AdultsHigh", v(12.5)},
          {"ADAIncludedAdultsHigh", v(1)}},
         {4}},
        {"ROC/P included without ROC/P",
         {{"ADAIncludedROCPHigh", v(3)}, {"AdultsHigh", v(12.5)}, {"ADAIncludedAdultsHigh", v(1)}},
         {16, 17}},
        {"ROC/P without included",
         {{"ROCPHigh", v(3)}, {"AdultsHigh", v(12.5)}, {"ADAIncludedAdultsHigh", v(1)}},
         {18}},
        {"adults included without adults", {{"ADAIncludedAdultsHigh", v(3)}}, {1, 19, 20}},
        {"adults without included", {{"AdultsHigh", v(10)}}, {1, 21}},
        {"independent study above section A",
         {{"ADAStudentsonFulltimeIndependentStudyElementary", v(0.3)},
          {"CountySchoolTuitionFundElementary", v(0.1)},
          {"ADAStudentsOrvSafeElementary", v(0.1)},
          {"ADAStudentsonFulltimeIndependentStudyHigh", v(1)},
          {"SpecializedSchoolsHigh", v(0.5)},
          {"AdultsHigh", v(12.5)},
          {"ADAIncludedAdultsHigh", v(1)}},
         {22, 23}},
        {"a Null term of section A",
         {{"ADAStudentsonFulltimeIndependentStudyElementary", v(5)},
          {"OpportunitySchoolsElementary", N},
          {"AdultsHigh", v(12.5)},
          {"ADAIncludedAdultsHigh", v(1)}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto errors = validate::ValidateATTCOE(vtest::makeRows(kAttCoeColumns, {c.row}), nullptr);
        // Compares complete lists, so an extra finding or a changed order fails as surely as a
        // missing one.
        EXPECT_EQ(vtest::findings(*errors), vtest::expected(kAttCoe, c.rules));
    }
}

// Pins how rule 1 treats a total with nothing in it. No allocations, or a single Null one, count
// as zero: adults of 12.5 disagree and adults of 0 agree. Beside a real value the Null is passed
// over, so Null and 3 match adults of 3.
TEST_F(CountyOfficeTest, AdultsWithoutAllocationsDisagree) {
    struct Case {
        double adults;
        std::vector<Variant> allocations;
        bool fires;
    } cases[] = {
        {0, {}, false}, {12.5, {}, true}, {12.5, {N}, true}, {0, {N}, false}, {3, {N, v(3)}, false},
    };
    for (const auto& c : cases) {
        // Rows of the previous case would otherwise be added to this one's total and share its
        // residence ids.
        connection_->Execute("DELETE FROM AeCoe");
        allocate(c.allocations);
        auto errors = validate::ValidateATTCOE(
            vtest::makeRows(kAttCoeColumns,
                            {{{"AdultsHigh", v(c.adults)}, {"ADAIncludedAdultsHigh", N}}}),
            nullptr);
        // The Null in ADAIncludedAdultsHigh silences rule 21, which would otherwise report adults
        // of 12.5 with nothing included. The count of 1 can therefore stand for rule 1 alone.
        EXPECT_EQ(errors->RecordCount(), c.fires ? 1 : 0)
            << c.adults << " with " << c.allocations.size() << " allocations";
    }
}

// The reverse direction: the allocations are the input, and the attendance record comes from the
// database. The outcomes are told apart in turn: no record, a record without an adult figure, and
// a figure that differs from the sum.
TEST_F(CountyOfficeTest, AdultEducationTotalAgainstTheAttendanceRecord) {
    // Leaves at most one record, under the same year, period, county, district and school that
    // allocate uses by default. A null pointer leaves the table empty, whereas the text "NULL"
    // stores a record whose adult figure is Null. The two must stay distinct because they lead to
    // different messages.
    auto insertRecord = [&](const char* adults) {
        connection_->Execute("DELETE FROM ATTCOE");
        if (adults)
            connection_->Execute(
                std::string("INSERT INTO ATTCOE (Fiscal_Year, Period_ID, County_ID, "
                            "School_District_ID, School_ID, AdultsHigh) "
                            "VALUES (2004, 2, 19, 64733, 0, ") +
                adults + ")");
    };
    // Findings are written out here as six parts joined by bars, the form vtest::findings returns,
    // because this check has no table of expected rules.
    const char* const kMissing =
        "A-1|A|E|ADA|Adult Education ADA|Attendance COE must be saved prior to validating Adult "
        "Education COE";
    const char* const kNullAdults =
        "A-1|A|E|ADA|Adult Education ADA|There must be valid adult attendance in Attendance COE "
        "line B-4";
    const char* const kDiffers =
        "A-1|A|E|ADA|Adult Education ADA|The sum of Adult Education Allocations must equal "
        "Attendance COE line B-4";
    // The sums are compared as decimals would be: 0.1 + 0.2 agrees with 0.3, although adding the
    // doubles gives slightly more than 0.3. With 0.1 + 0.25 the total is 0.35, which differs.
    struct Case {
        const char* adults;  // the record's AdultsHigh; nullptr: no record
        std::vector<Variant> adas;
        const char* finding;
    } cases[] = {
        {nullptr, {v(1)}, kMissing},        {"NULL", {v(1)}, kNullAdults},
        {"0.3", {v(0.1), v(0.2)}, nullptr}, {"0.3", {v(0.1), v(0.25)}, kDiffers},
        {"5", {v(2), N, v(3)}, nullptr},  // a Null allocation: the total is unknown
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adults ? c.adults : "no record");
        insertRecord(c.adults);
        std::vector<Values> rows;
        for (const Variant& ada : c.adas) rows.push_back({{"Ada", ada}});
        auto input = vtest::makeRows({"Ada"}, rows);
        // Starting on the last row shows that the check goes back to the beginning by itself. If
        // it totalled only from the current row, the 0.1 and 0.2 case would see 0.2 against 0.3
        // and report a difference.
        input->MoveLast();
        auto errors = validate::ValidateAECOE(input, nullptr);
        // A null finding has to become an empty list, since a std::string cannot be built from a
        // null pointer.
        EXPECT_EQ(vtest::findings(*errors),
                  c.finding ? std::vector<std::string>{c.finding} : std::vector<std::string>{});
        // The caller's cursor must be back on the last row, where it stood before the check walked
        // the allocations.
        EXPECT_EQ(input->AbsolutePosition(), input->RecordCount());
    }
    // The record of the last case, with 5 adults, is still stored. An empty input is not treated
    // as a total of zero, which would differ from 5, but ends without findings.
    EXPECT_EQ(validate::ValidateAECOE(vtest::makeRows({"Ada"}, {}), nullptr)->RecordCount(), 0);
}

// Errors from these two checks reach the caller as vb::Err, unlike ValidateATT_SD, which turns a
// missing column into an extra finding.
TEST_F(CountyOfficeTest, WithoutAHandlerAFailureEndsTheCheck) {
    // These two calls come before the connection string is replaced, so what fails is the missing
    // column and not the database.
    EXPECT_THROW(validate::ValidateATTCOE(vtest::makeRows({"AdultsHigh"}, {{}}), nullptr), vb::Err);
    EXPECT_THROW(validate::ValidateAECOE(vtest::makeRows({"Other"}, {{}}), nullptr), vb::Err);
    // An empty input opens no connection.
    com::StoreConnectionString("Data Source=/nonexistent/RADUZU.mdb");
    EXPECT_EQ(validate::ValidateATTCOE(vtest::makeRows(kAttCoeColumns, {}), nullptr)->RecordCount(),
              0);
    // The same unusable string with one blank row: now the allocation total is needed, the
    // connection cannot be opened, and the error leaves the check.
    EXPECT_THROW(validate::ValidateATTCOE(vtest::makeRows(kAttCoeColumns, {{}}), nullptr), vb::Err);
}

}  // namespace
