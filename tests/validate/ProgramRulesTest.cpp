// The high-risk youth and handicapped ROC/P rule sets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "validate/RuleSetTesting.h"
#include "validate/front/RuleSets.h"

using vb::Variant;
using vtest::Expected;
using vtest::N;
using vtest::v;
using vtest::Values;

namespace {

struct Case {
    const char* name;
    std::vector<Values> rows;
    // The numbers are 1-based positions in the table of expected findings, so {2, 1, 2} means its
    // second, first and second entries. An empty list means the rows must pass.
    std::vector<int> rules;  // the findings, in order
};

// This is a reference because the vector is defined in another translation unit. A copy made
// during static initialisation could be taken before that vector has been constructed.
const std::vector<std::string>& kYouthColumns = vtest::kHighRiskYouthColumns;
const char* const kDays = "Maximum number of Instructional days/year";
// Rule 1 covers the FT columns and rule 2 the TY columns. Within a row they are reported in this
// order.
const Expected kYouth[] = {
    {"A-1", "A", "E", "NumberOfSchDaysFT", kDays,
     "Maximum number of instructional days/year on line A-1 must be greater than 0 and less than "
     "or equal to 365"},
    {"B-1", "A", "E", "NumberOfSchDaysTY", kDays,
     "Maximum number of instructional days/year on line B-1 must be greater than 0 and less than "
     "or equal to 365"},
};

// A section is checked once one of its amounts is not 0, and its days must then lie between 1 and
// 365. So 0.5 and 366 are findings, and 0 is one only beside another amount. Null days give no
// finding, while a Null in another column does not hide an amount that is in use.
TEST(ValidateHIGHRISKYOUTH, ASectionInUseStatesItsInstructionalDays) {
    const Case cases[] = {
        {"all zero", {{}}, {}},
        {"hours without days", {{{"SuppAcademicHoursFT", v(10)}}}, {1}},
        {"366 days", {{{"NumberOfSchDaysTY", v(366)}}}, {2}},
        {"365 and 1 days", {{{"NumberOfSchDaysTY", v(365)}, {"NumberOfSchDaysFT", v(1)}}}, {}},
        {"half a day", {{{"NumberOfSchDaysFT", v(0.5)}}}, {1}},
        {"zero days among Nulls",
         {{{"NumberOfSchDaysFT", v(0)},
           {"SuppAcademicHoursFT", N},
           {"NonAcademicHoursInsDaysFT", N},
           {"NonAcademicHoursNonInsDaysFT", N},
           {"DaysOfEnrollmentFT", N}}},
         {}},
        {"in use, days Null", {{{"DaysOfEnrollmentFT", v(500)}, {"NumberOfSchDaysFT", N}}}, {}},
        {"in use despite a Null",
         {{{"DaysOfEnrollmentTY", v(5)}, {"SuppAcademicHoursTY", N}}},
         {2}},
        {"rows in order",
         {{{"NumberOfSchDaysTY", v(400)}},
          {},
          {{"NumberOfSchDaysFT", v(-1)},
           {"NumberOfSchDaysTY", v(0)},
           {"DaysOfEnrollmentTY", v(3)}}},
         {2, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = vtest::makeRows(kYouthColumns, c.rows);
        // Starting on the last row shows two things: the check still covers the rows from the
        // first, and it puts the caller's position back. With three rows that position is 3.
        rows->MoveLast();
        auto errors = validate::ValidateHIGHRISKYOUTH(rows, nullptr);
        EXPECT_EQ(vtest::findings(*errors), vtest::expected(kYouth, c.rules));
        EXPECT_EQ(rows->AbsolutePosition(), static_cast<long>(c.rows.size()));
    }
    EXPECT_EQ(
        validate::ValidateHIGHRISKYOUTH(vtest::makeRows(kYouthColumns, {}), nullptr)->RecordCount(),
        0);
    // The recordset has just one of the columns the rules read. The failed read must end in the
    // handler row and not in an exception.
    auto errors =
        validate::ValidateHIGHRISKYOUTH(vtest::makeRows({"NumberOfSchDaysFT"}, {{}}), nullptr);
    EXPECT_EQ(vtest::findings(*errors),
              std::vector<std::string>{vtest::unexpectedRow("HighRiskYouth")});
}

// The column names must match letter for letter what the rule set reads, including the spelling
// HADICAPPED.
const std::vector<std::string> kRocpColumns = {
    "ADA_HADICAPPED_PERSONS", "EXP_HADICAPPED_PERSONS", "ADA_DEAF_PERSONS", "EXP_DEAF_PERSONS",
    "ADA_ORTHO_HANDICAP",     "EXP_ORTHO_HANDICAP",     "ADA_TOT",          "EXP_TOT",
};
// Rules 1 to 3 report expenditures without ADA, and rules 4 to 6 the reverse for the same three
// lines. The space at the end of the messages is part of the compared text.
const Expected kRocp[] = {
    {"A-1", "A", "W", "ADA_HADICAPPED_PERSONS", "Visually Handicapped Persons",
     "Line A-1 ADA should be greater than 0 if line A-1 Expenditures are greater than 0 "},
    {"A-2", "A", "W", "ADA_DEAF_PERSONS", "Deaf Persons",
     "Line A-2 ADA should be greater than 0 if line A-2 Expenditures are greater than 0 "},
    {"A-3", "A", "W", "ADA_ORTHO_HANDICAP", "Orthopedically Handicapped Persons",
     "Line A-3 ADA should be greater than 0 if line A-3 Expenditures are greater than 0 "},
    {"A-1", "B", "W", "ADA_HADICAPPED_PERSONS", "Visually Handicapped Persons",
     "Line A-1 Expenditures should be greater than 0 if line A-1 ADA is greater than 0 "},
    {"A-2", "B", "W", "ADA_DEAF_PERSONS", "Deaf Persons",
     "Line A-2 Expenditures should be greater than 0 if line A-2 ADA is greater than 0 "},
    {"A-3", "B", "W", "ADA_ORTHO_HANDICAP", "Orthopedically Handicapped Persons",
     "Line A-3 Expenditures should be greater than 0 if line A-3 ADA is greater than 0 "},
};

// The rules apply to period 3. The rows of makeRows have period 2 unless told otherwise, so the
// same amounts pass in the first case and give three findings in the second.
TEST(ValidateSE_SDCOE_ROCPH, AnnualLinesReportADAAndExpendituresTogether) {
    const Values expendituresOnly = {{"EXP_HADICAPPED_PERSONS", v(100)},
                                     {"EXP_DEAF_PERSONS", v(100)},
                                     {"EXP_ORTHO_HANDICAP", v(100)}};
    // The row is taken by value, so expendituresOnly keeps its default period and can serve both
    // cases.
    auto annual = [](Values row) {
        row["Period_ID"] = Variant::Long(3);
        return row;
    };
    // An amount counts when it differs from 0, so -100 is reported like 100. A Null on either side
    // of a pair gives no finding, and neither does a Null period.
    const Case cases[] = {
        {"P-2", {expendituresOnly}, {}},
        {"Annual", {annual(expendituresOnly)}, {1, 2, 3}},
        {"ADA without expenditures", {annual({{"ADA_DEAF_PERSONS", v(2.5)}})}, {5}},
        {"negative expenditures count", {annual({{"EXP_ORTHO_HANDICAP", v(-100)}})}, {3}},
        {"a Null half",
         {annual({{"EXP_DEAF_PERSONS", v(1)},
                  {"ADA_DEAF_PERSONS", N},
                  {"ADA_ORTHO_HANDICAP", v(1)},
                  {"EXP_ORTHO_HANDICAP", N}})},
         {}},
        {"Period Null", {{{"Period_ID", N}, {"ADA_TOT", v(1)}, {"EXP_DEAF_PERSONS", v(1)}}}, {}},
        {"totals take no part", {annual({{"ADA_TOT", v(5)}})}, {}},
        {"rows in order",
         {annual({{"ADA_HADICAPPED_PERSONS", v(1)}}),
          {},
          annual({{"EXP_HADICAPPED_PERSONS", v(1)}})},
         {4, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = vtest::makeRows(kRocpColumns, c.rows);
        auto errors = validate::ValidateSE_SDCOE_ROCPH(rows, nullptr);
        EXPECT_EQ(vtest::findings(*errors), vtest::expected(kRocp, c.rules));
        EXPECT_EQ(rows->AbsolutePosition(), 1);
    }
    // The row has the key columns alone and its period is 2, yet the result is the handler row:
    // the amounts are read even where the period rules out a finding.
    auto errors = validate::ValidateSE_SDCOE_ROCPH(vtest::makeRows({}, {{}}), nullptr);
    EXPECT_EQ(vtest::findings(*errors),
              std::vector<std::string>{vtest::unexpectedRow("SeSdCoeRocpH")});
}

}  // namespace
