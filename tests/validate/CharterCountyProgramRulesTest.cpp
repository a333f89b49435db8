// The charter county-program rule set (SciCs): the record's lines and the tracks of ScicsTrack.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ado/Connection.h"
#include "support/TestDatabase.h"
#include "validate/RuleSetTesting.h"
#include "validate/front/GeneralRoutines.h"
#include "validate/front/RuleSets.h"

using vb::Variant;
using vtest::Expected;
using vtest::N;
using vtest::v;
using vtest::Values;

namespace {

// ---- the record's lines

struct Line {
    const char* line;
    // Column names without the Class prefix. The classroom-based column is always found by putting
    // Class in front, so ROCPHigh is bounded against ClassROCPHigh and no name for it is stored
    // here.
    const char* elementary;
    const char* high;
    // When this is nullptr the pair has no Class columns either: recordColumns leaves them out and
    // the tests build no classroom rule for the line.
    const char* classLine;  // its classroom-based line; nullptr: none
    // False for lines where just the High pair has a classroom rule. A classroom Elementary value
    // above its line is then expected to give no finding, as for A-15, where kOrder lists
    // ClassSpecializedSchoolsHigh alone.
    bool elementaryRead;    // whether a classroom rule reads the Elementary pair
};

// Of the 24 lines, 22 have a classroom line, and 7 of those do not read the Elementary pair. That
// leaves 22 High and 15 Elementary rules, the 37 names in kOrder that begin with Class. With the
// 20 entries of kOtherRules they make up the 57 orders, so a change to one table has to be matched
// in the others.
const Line kLines[] = {
    {"A-1", "CountySchoolTuitionFundElementary", "CountySchoolTuitionFundHigh", "A-2", true},
    {"A-3", "JuvenileHallsHomesCampsElementary", "JuvenileHallsHomesCampsHigh", "A-4", true},
    {"A-5", "CountyGroupHomeInstitutionPupilsElementary", "CountyGroupHomeInstitutionPupilsHigh",
     "A-6", true},
    {"A-7", "CommunitySchoolsPupilsElementary1", "CommunitySchoolsPupilsHigh1", "A-8", true},
    {"A-9", "CommunitySchoolsPupilsElementary2", "CommunitySchoolsPupilsHigh2", "A-10", true},
    {"A-11", "CommunitySchoolsPupilsElementary3", "CommunitySchoolsPupilsHigh3", "A-12", true},
    {"A-13", "OpportunitySchoolsElementary", "OpportunitySchoolsHigh", "A-14", true},
    {"A-15", "SpecializedSchoolsElementary", "SpecializedSchoolsHigh", "A-16", false},
    {"A-17", "TechAGNationalResourceElementary", "TechAGNationalResourceHigh", "A-18", false},
    {"A-19", "ADAStudentsOrvSafeElementary", "ADAStudentsOrvSafeHigh", "A-20", true},
    {"A-21", "MandatoryExpelledPupilsElementary", "MandatoryExpelledPupilsHigh", "A-22", true},
    {"A-23", "AllOtherPupilsElementary", "AllOtherPupilsHigh", "A-24", true},
    {"A-25", "Th5hourADAElementary1", "Th5hourADAHigh1", "A-26", true},
    {"A-27", "Th6hourADAElementary1", "Th6hourADAHigh1", "A-28", true},
    {"A-29", "Th5hourADAElementary2", "Th5hourADAHigh2", "A-30", true},
    {"A-31", "Th6hourADAElementary2", "Th6hourADAHigh2", "A-32", true},
    {"A-33", "Th7hourADAElementary", "Th7hourADAHigh", nullptr, false},
    {"A-34", "Th8hourADAElementary", "Th8hourADAHigh", nullptr, false},
    {"B-1", "ROCPElementary", "ROCPHigh", "B-2", true},
    {"B-3", "AdultsCorrectionalFacilitiesElementary", "AdultsCorrectionalFacilitiesHigh", "B-4",
     false},
    {"B-5", "HandicappedAdultsElementary", "HandicappedAdultsHigh", "B-6", false},
    {"B-7", "AdultsElementary", "AdultsHigh", "B-8", false},
    {"B-9", "ADAIncludedROCPElementary", "ADAIncludedROCPHigh", "B-10", false},
    {"B-11", "ADAIncludedAdultsElementary", "ADAIncludedAdultsHigh", "B-12", false},
};

// Builds the full column list of a record, 92 names: 48 program columns and 44 Class columns. The
// rules read columns by name, and a column that is absent altogether ends the run with a handler
// row, so each column a rule reads has to be in this list.
std::vector<std::string> recordColumns() {
    std::vector<std::string> columns;
    for (const Line& l : kLines) {
        for (const char* c : {l.elementary, l.high}) {
            columns.push_back(c);
            if (l.classLine) columns.push_back(std::string("Class") + c);
        }
    }
    return columns;
}

// FieldName of each of the 57 rules, by its order.
const char* const kOrder[] = {
    "ClassCountySchoolTuitionFundElementary",
    "ClassCountySchoolTuitionFundHigh",
    "ClassJuvenileHallsHomesCampsElementary",
    "ClassJuvenileHallsHomesCampsHigh",
    "ClassCountyGroupHomeInstitutionPupilsElementary",
    "ClassCountyGroupHomeInstitutionPupilsHigh",
    "ClassCommunitySchoolsPupilsElementary1",
    "ClassCommunitySchoolsPupilsHigh1",
    "ClassCommunitySchoolsPupilsElementary2",
    "ClassCommunitySchoolsPupilsHigh2",
    "ClassCommunitySchoolsPupilsElementary3",
    "ClassCommunitySchoolsPupilsHigh3",
    "ClassOpportunitySchoolsElementary",
    "ClassOpportunitySchoolsHigh",
    "ClassSpecializedSchoolsHigh",
    "ClassTechAGNationalResourceHigh",
    "ClassADAStudentsOrvSafeElementary",
    "ClassADAStudentsOrvSafeHigh",
    "ClassMandatoryExpelledPupilsElementary",
    "ClassMandatoryExpelledPupilsHigh",
    "ClassAllOtherPupilsElementary",
    "ClassAllOtherPupilsHigh",
    /*23*/ "Th5hourADAElementary1",
    "Th5hourADAHigh1",
    /*25*/ "ClassTh5hourADAElementary1",
    "ClassTh5hourADAHigh1",
    "ClassTh6hourADAElementary1",
    "ClassTh6hourADAHigh1",
    /*29*/ "Th5hourADAElementary2",
    "Th5hourADAHigh2",
    /*31*/ "ClassTh5hourADAElementary2",
    "ClassTh5hourADAHigh2",
    "ClassTh6hourADAElementary2",
    "ClassTh6hourADAHigh2",
    "ClassROCPElementary",
    "ClassROCPHigh",
    "ClassAdultsCorrectionalFacilitiesHigh",
    "ClassHandicappedAdultsHigh",
    "ClassAdultsHigh",
    "ClassADAIncludedROCPHigh",
    "ClassADAIncludedAdultsHigh",
    /*42*/ "Th6hourADAElementary1",
    "Th6hourADAHigh1",
    "Th6hourADAElementary2",
    "Th6hourADAHigh2",
    /*46*/ "Th8hourADAElementary(1)",
    "Th7hourADAElementary(2)",
    "Th8hourADAHigh(1)",
    "Th7hourADAHigh(2)",
    "Th8hourADAElementary",
    "Th8hourADAHigh",
    /*52*/ "ADAIncludedRocpHigh",
    "ADAIncludedAdultsHigh",
    "ADA included in Line B-9 (ROC/P)(3)",
    "ADA - included in Line B-7 (Adults)(3)",
    "ADAIncludedROCPHigh(2)",
    "ADAIncludedAdultsHigh(2)",
};

// Orders count from 1 and the array from 0, so order 23 reads kOrder[22], Th5hourADAElementary1.
// There is no range check: the caller must pass values from 1 to 57.
std::vector<std::string> fieldNames(const std::vector<int>& orders) {
    std::vector<std::string> out;
    for (int o : orders) out.push_back(kOrder[o - 1]);
    return out;
}

// The rules that are not classroom-based, by order.
const char* const k8th = "Pupil Hours for 8th Hour";
// Shared by orders 52 and 56 only. Order 54 spells its caption with a capital L in Line, and
// findings are compared as exact text, so the two cannot be merged.
const char* const kRocpIncl = "ADA included in line B-1 (ROC/P)";
const char* const kAdultsIncl = "ADA - included in Line B-7 (Adults)";
// Each entry gives the finding's line, its column (A for Elementary, B for High), E or W, the
// field name, the caption and the message. Field names are expected text, not always column names:
// suffixes such as (1) or (2) tell apart rules on the same column, and order 52 writes Rocp where
// order 56 writes ROCP.
const std::pair<int, Expected> kOtherRules[] = {
    {23,
     {"A-25", "A", "E", "Th5hourADAElementary1", "5th hour ADA",
      "Line A-25 must be less than or equal to line A-21"}},
    {24,
     {"A-25", "B", "E", "Th5hourADAHigh1", "5th hour ADA",
      "Line A-25 must be less than or equal to line A-21"}},
    {29,
     {"A-29", "A", "E", "Th5hourADAElementary2", "5th hour ADA",
      "Line A-29 must be less than or equal to line A-23"}},
    {30,
     {"A-29", "B", "E", "Th5hourADAHigh2", "5th hour ADA",
      "Line A-29 must be less than or equal to line A-23"}},
    {42,
     {"A-27", "A", "E", "Th6hourADAElementary1", "6th hour ADA",
      "Line A-27 must be less than or equal to line A-25"}},
    {43,
     {"A-27", "B", "E", "Th6hourADAHigh1", "6th hour ADA",
      "Line A-27 must be less than or equal to line A-25"}},
    {44,
     {"A-31", "A", "E", "Th6hourADAElementary2", "6th hour ADA",
      "Line A-31 must be less than or equal to line A-29"}},
    {45,
     {"A-31", "B", "E", "Th6hourADAHigh2", "6th hour ADA",
      "Line A-31 must be less than or equal to line A-29"}},
    {46,
     {"A-34", "A", "E", "Th8hourADAElementary(1)", k8th,
      "Line A-34 must be less than or equal to line A-33"}},
    {47,
     {"A-33", "A", "E", "Th7hourADAElementary(2)", "Pupil Hours for 7th Hour",
      "6th Hour Elementary ADA must be reported on line A-27 or A-31 to report 7th Hour Pupil "
      "Hours on line A-33"}},
    {48,
     {"A-34", "B", "E", "Th8hourADAHigh(1)", k8th,
      "Line A-34 must be less than or equal to line A-33"}},
    {49,
     {"A-33", "B", "E", "Th7hourADAHigh(2)", "Pupil Hours for 7th Hour",
      "6th Hour High ADA must be reported on line A-27 or A-31 to report 7th Hour Pupil Hours "
      "on line A-33"}},
    {50,
     {"A-34", "A", "E", "Th8hourADAElementary", k8th,
      "Elementary 7th Hour Pupil Hours must be reported on line A-33 to report 8th Hour Pupil "
      "Hours on line A-34"}},
    {51,
     {"A-34", "B", "E", "Th8hourADAHigh", k8th,
      "High 7th Hour Pupil Hours must be reported on line A-33 to report 8th Hour Pupil Hours "
      "on line A-34"}},
    {52,
     {"B-9", "B", "E", "ADAIncludedRocpHigh", kRocpIncl,
      "You must have ROC/P ADA on Line B-1 to enter ADA - included in Line B-1 (ROC/P)"}},
    {53,
     {"B-11", "B", "E", "ADAIncludedAdultsHigh", kAdultsIncl,
      "You must have Adults ADA on Line B-7 to enter ADA - included in Line B-7 (Adults)"}},
    {54,
     {"B-9", "B", "E", "ADA included in Line B-9 (ROC/P)(3)", "ADA included in Line B-1 (ROC/P)",
      "Line B-9 must be less than or equal to line B-1"}},
    {55,
     {"B-11", "B", "E", "ADA - included in Line B-7 (Adults)(3)", kAdultsIncl,
      "Line B-11 must be less than or equal to line B-7"}},
    {56,
     {"B-9", "B", "W", "ADAIncludedROCPHigh(2)", kRocpIncl,
      "If you have ADA included in Line B-1 (ROC/P) to report, do so on Line B-9"}},
    {57,
     {"B-11", "B", "W", "ADAIncludedAdultsHigh(2)", kAdultsIncl,
      "If you have ADA - included in Line B-7 (Adults) to report, do so on Line B-11"}},
};

// Returns the texts in the sequence of the orders asked for, not of the table, so a test can state
// the sequence it expects. An order that is missing from kOtherRules, such as the classroom order
// 1, adds nothing and makes the expected list shorter.
std::vector<std::string> otherRules(const std::vector<int>& orders) {
    std::vector<std::string> out;
    for (int o : orders) {
        for (const auto& [order, e] : kOtherRules) {
            if (order == o) out.push_back(vtest::text(e));
        }
    }
    return out;
}

// ---- the track rules

// Each pair rule of a track row as its finding is stated: the program line (the finding's line
// and its three-digit form), the program column (its field), the classroom-based column it bounds,
// the caption and the message before the track's name.
struct TrackPair {
    const char* line;
    const char* line2;
    const char* column;
    const char* classColumn;
    const char* caption;
    const char* message;
};

// The 22 rows follow the line order, which the tests rely on twice: the whole array is the
// expected sequence of one track's findings, and kPairs[16] is picked by position as line D-35,
// ROCP. A row inserted before it would shift that index. The classroom line's own number appears
// only in the message.
const TrackPair kPairs[] = {
    {"D-3", "D-003", "CtySchlTutFund", "ClassCtySchlTutFund", "County School Tuition Fund",
     "Line D-4 must be less than or equal to line D-3 "},
    {"D-5", "D-005", "JuvHallsHomes", "ClassJuvHallsHomes", "Juvenile halls, Homes and Camps",
     "Line D-6 must be less than or equal to line D-5 "},
    {"D-7", "D-007", "CtyGrpHome", "ClassCtyGrpHome", "County Group Home and Institution Pupils",
     "Line D-8 must be less than or equal to line D-7 "},
    {"D-9", "D-009", "CommSchlProbation", "ClassCommSchlProbation",
     "Community Schools Pupils - Probation referred or on probation or parole [E.C. 1981(c)(1) and "
     "(2) and E.C. 1982]",
     "Line D-10 must be less than or equal to line D-9 "},
    {"D-11", "D-011", "CommSchlPup", "ClassCommSchlPup",
     "Community Schools Pupils - Pupils expelled under E.C. 48915(c), E.C. 1981(c)(3), and 1982.5",
     "Line D-12 must be less than or equal to line D-11 "},
    {"D-13", "D-013", "CommSchlPupHomeless", "ClassCommSchlPupHomeless",
     "Community Schools Pupils - Homeless [E.C. 1981(d)]",
     "Line D-14 must be less than or equal to line D-13 "},
    {"D-15", "D-015", "Opportunity", "ClassOpportunity",
     "Opportunity Schools and Full-day Opportunity Classes",
     "Line D-16 must be less than or equal to line D-15 "},
    {"D-17", "D-017", "SpecializedSchool", "ClassSpecializedSchool", "Specialized Schools",
     "Line D-18 must be less than or equal to line D-17 "},
    {"D-19", "D-019", "Technical", "ClassTechnical",
     "Technical, Agricultural and Natural Resource COnservation Schools",
     "Line D-20 must be less than or equal to line D-19 "},
    {"D-21", "D-021", "OrvSafe", "ClassOrvSafe", "Orv-SAFE",
     "Line D-22 must be less than or equal to line D-21 "},
    {"D-23", "D-023", "CDSMandExp", "ClassCDSMandExp", "Community Day School - Mandatory Expelled",
     "Line D-24 must be less than or equal to line D-23 "},
    {"D-25", "D-025", "CDSAllOtherPupil", "ClassCDSAllOtherPupil",
     "Community Day School - All other pupils",
     "Line D-26 must be less than or equal to line D-25 "},
    {"D-27", "D-027", "CDSMandExp5thHr", "ClassCDSMandExp5thHr",
     "Community Day School - Mandatory expelled - 5th hour ADA",
     "Line D-28 must be less than or equal to line D-27 "},
    {"D-29", "D-029", "CDSMandExp6thHr", "ClassCDSMandExp6thHr",
     "Community Day School - Mandatory expelled - 6th hour ADA",
     "Line D-30 must be less than or equal to line D-29 "},
    {"D-31", "D-031", "CDSAllOtherPupil5thHr", "ClassCDSAllOtherPupil5thHr",
     "Community Day School - all other - 5th hour ADA",
     "Line D-32 must be less than or equal to line D-31 "},
    {"D-33", "D-033", "CDSAllOtherPupil6thHr", "ClassCDSAllOtherPupil6thHr",
     "Community Day School - all other - 6th hour ADA",
     "Line D-34 must be less than or equal to line D-33 "},
    {"D-35", "D-035", "ROCP", "ClassROCP", "Regional Occupational Centers/Programs[E.C. 52314.5]",
     "Line D-36 must be less than or equal to line D-35 "},
    {"D-37", "D-037", "AdultsCorr", "ClassAdultsCorr",
     "Adults in Correctional Facilities [E.C. 1909]",
     "Line D-38 must be less than or equal to line D-37 "},
    {"D-39", "D-039", "HandicappedAdults", "ClassHandicappedAdults",
     "Handicapped Adults [E.C. 52616.21]", "Line D-40 must be less than or equal to line D-39 "},
    {"D-41", "D-041", "Adults", "ClassAdults", "Adults [E.C. 52616.21]",
     "Line D-42 must be less than or equal to line D-41 "},
    {"D-43", "D-043", "OrvWorksROCP", "ClassOrvWorksROCP", "OrvWORKS ROC/P ADA",
     "Line D-44 must be less than or equal to line D-43 "},
    {"D-45", "D-045", "OrvWorksAdults", "ClassOrvWorksAdults", "OrvWORKS Adult ADA",
     "Line D-46 must be less than or equal to line D-45 "},
};

const char* const kDays = "Number of school days from July 1 through June 30";
// Expected finding of a single track, number 0, in the form the findings helper returns: line,
// column, severity, field, caption and message joined by bars. It names no track, unlike the D-2
// text.
const std::string kD1 =
    std::string("D-1|A|E|NumberOfSchDayST|") + kDays +
    "|Number of school days cannot equal zero nor exceed the number of days in a year";
// Expected finding for the school days of a lettered track. The field is spelled NumberOfSchDaymT
// with a small m, although the table column is NumberOfSchDayMT; the comparison is of exact text,
// so the spelling matters.
std::string d2(const char* track) {
    return std::string("D-2|A|E|NumberOfSchDaymT|") + kDays +
           "|Number of school days cannot equal zero nor exceed the number of days in a year "
           "Track - " +
           track;
}
// The stored message ends in a blank, so the track's name can be appended directly. For kPairs[16]
// and B the text ends in "less than or equal to line D-35 Track - B". The column is A for every
// track pair, since tracks have no Elementary and High halves.
std::string pair(const TrackPair& p, const char* track) {
    return std::string(p.line) + "|A|E|" + p.column + "|" + p.caption + "|" + p.message +
           "Track - " + track;
}

// Gives each test its own database with a rebuilt track table. Tests put tracks in through track()
// and pass the record's values straight to the rule set, so the two sources can be varied
// independently.
class SciCsTest : public ::testing::Test {
  protected:
    // Reads omitted_ while it builds the table, so a derived fixture has to set that field before
    // it calls this method.
    void SetUp() override {
        auto c = std::make_shared<ado::Connection>();
        c->Open(db_.connectionString());
        // The statement is left without its closing parenthesis because the loop below still
        // appends the pair columns; the Execute call adds it.
        std::string create =
            "CREATE TABLE SciCsTrack (Fiscal_Year LONG, Period_ID LONG, County_ID LONG, "
            "School_District_ID LONG, School_ID LONG, TrackNumber LONG, NumberOfSchDayST DOUBLE, "
            "NumberOfSchDayMT DOUBLE";
        for (const TrackPair& p : kPairs) {
            // Skips both columns of the pair, the program column and its classroom column. With
            // omitted_ empty no name matches and the table gets all 44.
            if (std::string(p.column) == omitted_) continue;
            create += std::string(", ") + p.column + " DOUBLE, " + p.classColumn + " DOUBLE";
        }
        // The schema's own table gives way to one with the columns of the rules, which may lack
        // one of them, and whose track may be Null.
        c->Execute("DROP TABLE IF EXISTS SciCsTrack");
        c->Execute(create + ")");
        connection_ = c;
        // The validator is not given the fixture's connection, so the database has to be made
        // known through this stored string before a test runs any rule.
        com::StoreConnectionString(db_.connectionString());
        vtest::setCheck("SciCs", 55, "where");
    }
    // The stored string outlives the fixture while db_ does not, so the string naming that
    // database is replaced at the end of each test.
    void TearDown() override { com::StoreConnectionString(""); }

    // A track row of the record's school (2004, period 2, county 19, district 64733, school 0).
    void track(const char* number, double days,
               std::vector<std::pair<std::string, double>> values = {}, int year = 2004) {
        // The number is text that goes into the statement as it stands, which lets a test pass
        // NULL as well as a digit. The days are written to both day columns, so a row suits
        // whichever of them the rule for its track reads. Pair columns that values does not name
        // stay Null, and a Null bound gives no finding.
        std::string columns =
            "Fiscal_Year, Period_ID, County_ID, School_District_ID, School_ID, "
            "TrackNumber, NumberOfSchDayST, NumberOfSchDayMT";
        std::string row = std::to_string(year) + ", 2, 19, 64733, 0, " + number + ", " +
                          std::to_string(days) + ", " + std::to_string(days);
        for (const auto& [column, value] : values) {
            columns += ", " + column;
            row += ", " + std::to_string(value);
        }
        connection_->Execute("INSERT INTO SciCsTrack (" + columns + ") VALUES (" + row + ")");
    }

    // Runs the rule set on exactly one record. Called without an argument it still passes a row,
    // one with no values set, so the track rules run while the record rules find nothing to
    // report. Tests that need other columns of the result call ValidateSCICS themselves.
    std::vector<std::string> check(const Values& record = {}) {
        auto errors = validate::ValidateSCICS(vtest::makeRows(recordColumns(), {record}), nullptr);
        return vtest::findings(*errors);
    }

    std::string omitted_;  // a pair column the track table lacks
    // Declared before connection_ so that it is destroyed after it: members go in reverse order,
    // and the fixture lets go of its connection while the database still exists.
    rwtest::TestDatabase db_;
    std::shared_ptr<ado::Connection> connection_;
};

// A record on which no rule fires: each bounded line at the level of its bound.
Values quietRecord() {
    // Equal values pass because the bounds are "less than or equal". Having them all at 10 also
    // meets the rules that require a line: the 6th hours add up to 20 for the 7th, the 7th hour is
    // there for the 8th, and lines B-9 and B-11 are filled, which keeps the two warnings away.
    Values record;
    for (const char* c :
         {"MandatoryExpelledPupils", "AllOtherPupils", "Th5hourADA", "Th6hourADA"}) {
        for (const char* level : {"Elementary", "High"}) {
            const std::string column = std::string(c) + level;
            // The hour columns carry a digit after the level, as in Th5hourADAHigh1 and
            // Th5hourADAHigh2, one for each of the two line groups. The pupil columns have no
            // digit, so the prefix decides which form of name is built.
            if (std::string(c).starts_with("Th")) {
                record[column + "1"] = v(10);
                record[column + "2"] = v(10);
            } else {
                record[column] = v(10);
            }
        }
    }
    for (const char* c :
         {"Th7hourADAElementary", "Th7hourADAHigh", "Th8hourADAElementary", "Th8hourADAHigh",
          "ROCPHigh", "ADAIncludedROCPHigh", "AdultsHigh", "ADAIncludedAdultsHigh"}) {
        record[c] = v(10);
    }
    return record;
}

// Takes one classroom column at a time through three states: just above its line, equal to it, and
// above it in value but with the line Null. Starting from the quiet record means that any finding
// comes from the column under test.
TEST_F(SciCsTest, EachClassroomLineIsBoundedByItsLine) {
    EXPECT_EQ(check(), std::vector<std::string>{});
    EXPECT_EQ(check(quietRecord()), std::vector<std::string>{});
    for (const Line& l : kLines) {
        if (!l.classLine) continue;
        for (bool high : {false, true}) {
            const std::string column = high ? l.high : l.elementary;
            SCOPED_TRACE(column);
            const std::string classColumn = "Class" + column;
            const std::string expected =
                std::string(l.classLine) + "|" + (high ? "B" : "A") + "|E|" + classColumn +
                "|Classroom-based ADA included in line " + l.line + "|Line " + l.classLine +
                " must be less than or equal to line " + l.line;
            Values record = quietRecord();
            // Lines not in the quiet record count as 0. For A-1 the classroom value becomes 0.01
            // against an unset line and must be reported; for A-21 it becomes 10.01 against 10.
            const double value = record.count(column) ? record[column].asDouble() : 0;
            record[classColumn] = v(value + 0.01);
            const bool read = high || l.elementaryRead;
            EXPECT_EQ(check(record),
                      read ? std::vector<std::string>{expected} : std::vector<std::string>{});
            record[classColumn] = v(value);
            EXPECT_EQ(check(record), std::vector<std::string>{});
            record[classColumn] = v(value + 0.01);
            // Null is not the same as unset. The classroom value is again 0.01 over the old level,
            // but with a Null bound the comparison must report nothing, whereas an unset column
            // was held to be 0 above.
            record[column] = N;
            EXPECT_EQ(check(record), std::vector<std::string>{});
        }
    }
}

// Covers the sequence across rule kinds, then the rules that exclude each other and so cannot all
// fire on one record.
TEST_F(SciCsTest, RulesRunInTheirOrder) {
    // Every line above the one bounding it, every classroom line above its line, and the
    // included-ADA lines without their lines.
    Values chain = {{"Th5hourADAElementary1", v(2)}, {"Th5hourADAHigh1", v(2)},
                    {"Th6hourADAElementary1", v(3)}, {"Th6hourADAHigh1", v(3)},
                    {"Th5hourADAElementary2", v(2)}, {"Th5hourADAHigh2", v(2)},
                    {"Th6hourADAElementary2", v(3)}, {"Th6hourADAHigh2", v(3)},
                    {"Th8hourADAElementary", v(2)},  {"Th8hourADAHigh", v(2)},
                    {"ADAIncludedROCPHigh", v(2)},   {"ADAIncludedAdultsHigh", v(2)}};
    for (const Line& l : kLines) {
        for (const char* c : {l.elementary, l.high}) {
            // Values already set in chain are kept and the rest become 1, which puts the 5th hours
            // (2) above their pupil lines (1), the 6th (3) above the 5th, and the 8th (2) above
            // the 7th (1). The program value has to exist before the next line derives the
            // classroom value from it.
            if (!chain.count(c)) chain[c] = v(1);
            if (l.classLine) chain[std::string("Class") + c] = v(chain[c].asDouble() + 1);
        }
    }
    chain["ROCPHigh"] = v(0);
    chain["ClassROCPHigh"] = v(1);
    chain["AdultsHigh"] = v(0);
    chain["ClassAdultsHigh"] = v(1);
    std::vector<int> orders;
    for (int o = 1; o <= 57; ++o) {
        // The six orders left out cannot fire on this record: 47 and 49 need missing 6th hours, 50
        // and 51 a missing 7th hour, and 56 and 57 an empty B-9 or B-11. The other 51 must all
        // appear.
        if (o != 47 && o != 49 && o != 50 && o != 51 && o != 56 && o != 57) orders.push_back(o);
    }
    auto errors = validate::ValidateSCICS(vtest::makeRows(recordColumns(), {chain}), nullptr);
    EXPECT_EQ(vtest::column(*errors, "FieldName"), fieldNames(orders));
    std::vector<std::string> bounds =
        otherRules({23, 24, 29, 30, 42, 43, 44, 45, 46, 48, 52, 53, 54, 55});
    std::vector<std::string> found = vtest::findings(*errors);
    // Drops the 37 classroom findings, whose field name starts with Class right after a bar. Their
    // full texts are checked one by one in the previous test; here the 14 others remain, in order.
    std::erase_if(found,
                  [](const std::string& f) { return f.find("|Class") != std::string::npos; });
    EXPECT_EQ(found, bounds);

    // A 7th hour without 6th hours, and both warnings.
    EXPECT_EQ(check({{"Th7hourADAElementary", v(1)},
                     {"Th7hourADAHigh", v(1)},
                     {"ROCPHigh", v(10)},
                     {"AdultsHigh", v(10)}}),
              otherRules({47, 49, 56, 57}));
    // The 6th-hour lines are tested by their sum.
    EXPECT_EQ(check({{"Th7hourADAElementary", v(1)},
                     {"Th6hourADAElementary1", v(5)},
                     {"Th6hourADAElementary2", v(-5)},
                     {"ClassTh6hourADAElementary2", v(-5)},
                     {"Th5hourADAElementary1", v(5)},
                     {"MandatoryExpelledPupilsElementary", v(5)}}),
              otherRules({47}));
    // The pair 5 and -5 above adds up to 0 and so counts as no 6th hour. Here one addend is Null,
    // and the requirement must stay silent rather than treat it as 0.
    EXPECT_EQ(check({{"Th7hourADAElementary", v(1)}, {"Th6hourADAElementary1", N}}),
              std::vector<std::string>{});
    // An 8th hour without a 7th.
    EXPECT_EQ(check({{"Th8hourADAHigh", v(5)}}), otherRules({48, 51}));
    // One value breaks two rules: B-1 is not reported at all, and 3 is more than its 0. The
    // warning of order 56 stays out because B-9 is filled.
    EXPECT_EQ(check({{"ADAIncludedROCPHigh", v(3)}}), otherRules({52, 54}));
}

// A failure part of the way through must keep the findings made so far and add one handler row at
// the end.
TEST_F(SciCsTest, AMissingColumnStopsTheRulesAfterTheOnesBeforeIt) {
    std::vector<std::string> columns = recordColumns();
    std::erase(columns, "Th7hourADAHigh");  // first read by order 48
    // One finding early, order 1, and one just before the stop, order 47, which reads only
    // Elementary columns. Order 48 then asks for Th7hourADAHigh and fails.
    Values row = {{"ClassCountySchoolTuitionFundElementary", v(1)}, {"Th7hourADAElementary", v(1)}};
    auto errors = validate::ValidateSCICS(vtest::makeRows(columns, {row}), nullptr);
    std::vector<std::string> found = vtest::findings(*errors, false);
    // An ASSERT, not an EXPECT, because found.back() below would be undefined on an empty vector.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(vtest::column(*errors, "FieldName"),
              (std::vector<std::string>{"ClassCountySchoolTuitionFundElementary",
                                        "Th7hourADAElementary(2)", "Sci_Cs"}));
    EXPECT_EQ(found.back(), vtest::unexpectedRow("Sci_Cs"));
}

// Tests both ends of the allowed range for track 0: 1 and 365 pass, while 0.5 and 366 do not, so a
// positive fraction below one day is refused as well.
TEST_F(SciCsTest, SingleTrackSchoolDays) {
    for (double days : {1.0, 365.0}) {
        // Each pass inserts its own row, so the previous one has to go first or its finding would
        // be counted again.
        connection_->Execute("DELETE FROM SciCsTrack");
        track("0", days);
        EXPECT_EQ(check(), std::vector<std::string>{}) << days;
    }
    for (double days : {0.0, -3.0, 0.5, 366.0}) {
        connection_->Execute("DELETE FROM SciCsTrack");
        track("0", days, {{"ClassROCP", 9}});  // a single track's pairs are not compared
        auto errors = validate::ValidateSCICS(vtest::makeRows(recordColumns(), {{}}), nullptr);
        EXPECT_EQ(vtest::findings(*errors), std::vector<std::string>{kD1}) << days;
        EXPECT_EQ(vtest::column(*errors, "Line_Name2"), std::vector<std::string>{"D-001"});
        EXPECT_EQ(vtest::column(*errors, "FiscalYear"), std::vector<std::string>{"<Null>"});
    }
    connection_->Execute("DELETE FROM SciCsTrack");
    // Written out instead of using track(), which always fills the day columns. Null days must
    // give no finding, unlike 0 days.
    connection_->Execute(
        "INSERT INTO SciCsTrack (Fiscal_Year, Period_ID, County_ID, School_District_ID, School_ID, "
        "TrackNumber) VALUES (2004, 2, 19, 64733, 0, 0)");
    EXPECT_EQ(check(), std::vector<std::string>{});
}

// Numbers 1 to 4 become A to D and the rest E, so tracks 5 and 6 both report as E. The rows go in
// out of order to show that findings follow the track number, not the insertion.
TEST_F(SciCsTest, TracksAreNamedByTheirLetter) {
    track("1", 400);
    track("3", 400);
    track("5", 400);
    track("6", 400);
    track("2", 180, {{"ClassROCP", 2.5}, {"ROCP", 2}});
    // Gives no finding: 2 against 2 is within the bound, and ClassAdults has only a Null to be
    // compared with.
    track("4", 180, {{"ClassROCP", 2}, {"ROCP", 2}, {"ClassAdults", 1}});  // Adults Null
    track("1", 400, {}, 2003);                                             // another year
    EXPECT_EQ(check(), (std::vector<std::string>{d2("A"), pair(kPairs[16], "B"), d2("C"), d2("E"),
                                                 d2("E")}));

    // A single track ends the rows; a track without number comes before it.
    connection_->Execute("DELETE FROM SciCsTrack");
    // With no number the track is named E like any number outside 1 to 4, and it is read first.
    // Track 0 follows and ends the reading, so the 400 days of track 7 go unreported.
    track("NULL", 400);
    track("0", 0);
    track("7", 400);
    EXPECT_EQ(check(), (std::vector<std::string>{d2("E"), kD1}));
}

// Puts every classroom column at 1.01 over 1 in a single row, so all 22 pairs fire together and
// their sequence can be compared. The 180 days are within range and add no finding of their own.
TEST_F(SciCsTest, EveryPairOfATrackInLineOrder) {
    std::vector<std::pair<std::string, double>> values;
    std::vector<std::string> expected, lines;
    for (const TrackPair& p : kPairs) {
        values.push_back({p.column, 1});
        values.push_back({p.classColumn, 1.01});
        expected.push_back(pair(p, "D"));
        lines.push_back(p.line2);
    }
    track("4", 180, values);
    auto errors = validate::ValidateSCICS(vtest::makeRows(recordColumns(), {{}}), nullptr);
    EXPECT_EQ(vtest::findings(*errors), expected);
    EXPECT_EQ(vtest::column(*errors, "Line_Name2"), lines);
}

class SciCsTrackTableLacksAColumn : public SciCsTest {
  protected:
    void SetUp() override {
        // Must come before the base SetUp, which creates the table from this value.
        omitted_ = "ROCP";
        SciCsTest::SetUp();
    }
};

TEST_F(SciCsTrackTableLacksAColumn, TheHandlerRowComesLast) {
    // Sets up a finding from each stage before the failure: the record's order 2, then the 400
    // school days, then line D-15. The pair on line D-35 needs the absent ROCP column, so the
    // handler row Sci_Cs comes after all three.
    track("1", 400, {{"ClassOpportunity", 3}, {"Opportunity", 1}});
    auto errors = validate::ValidateSCICS(
        vtest::makeRows(recordColumns(), {{{"ClassCountySchoolTuitionFundHigh", v(1)}}}), nullptr);
    EXPECT_EQ(vtest::column(*errors, "FieldName"),
              (std::vector<std::string>{"ClassCountySchoolTuitionFundHigh", "NumberOfSchDaymT",
                                        "Opportunity", "Sci_Cs"}));
    // The handler row is the last one, so back() picks its text. That row carries a description in
    // Where_Clause in place of the "where" given in SetUp, and it must fit in 50 characters.
    const std::string description = vtest::column(*errors, "Where_Clause").back();
    EXPECT_NE(description, "where");
    EXPECT_LE(description.size(), 50u);
}

}  // namespace
