// The district attendance rule set (ATT_SD) and its twins by district of residence.

#include <gtest/gtest.h>

#include <set>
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

// Checks the district attendance rules on hand-built rows, without a database fixture, by
// comparing the returned findings with literal tables of expected text. ValidateATT_SD looks at
// the row its input stands on, while the two residence checks walk through all rows and name each
// finding by its residence ids. The cases refer to rules by their position in the table, counted
// from 1, and the order of those numbers is the order the findings must have. All three checks put
// the cursor back and report a missing column as a finding of its own.
const std::vector<std::string> kAttSdColumns = {
    "ELEM_REGSCHL_KINDER",
    "ELEM_REGSCHL_GRADE1TO3",
    "ELEM_REGSCHL_GRADE4TO6",
    "ELEM_REGSCHL_GRADE7TO8",
    "HIGH_REGSCHL_GRADE9TO12",
    "HIGH_REGSCHL_CONT",
    "ELEM_REGSCHL_OPP",
    "HIGH_REGSCHL_OPP",
    "ELEM_SP_EDU_SP_DAY_CLASS",
    "HIGH_SP_EDU_SP_DAY_CLASS",
    "ELEM_COMM_DAYSCHL",
    "HIGH_COMM_DAYSCHL",
    "ELEM_EXT_YEAR_SP_EDU_DAY_CLASS",
    "HIGH_EXT_YEAR_SP_EDU_DAY_CLASS",
    "HIGH_REG_OCCU_ADA",
    "HIGH_ADULT_EDU_NOT_CONCURR",
    "HIGH_ADULT_STU_18TH_FULL_STUDY",
    "ELEM_ADA_IND_STUDY",
    "HIGH_ADA_IND_STUDY",
    "HIGH_ADA_ORVWORK1",
    "HIGH_ADA_ORVWORK2",
    "ELEM_CUM_ADA_TOT",
    "HIGH_CUM_ADA_TOT",
    "ELEM_COMM_MAND_5TH_HR_ADA",
    "HIGH_COMM_MAND_5TH_HR_ADA",
    "ELEM_COMM_MAND_6TH_HR_ADA",
    "HIGH_COMM_MAND_6TH_HR_ADA",
    "ELEM_COMM_ALL_OTHR_5TH_HR_ADA",
    "HIGH_COMM_ALL_OTHR_5TH_HR_ADA",
    "ELEM_COMM_ALL_OTHR_6TH_HR_ADA",
    "HIGH_COMM_ALL_OTHR_6TH_HR_ADA",
    "ELEM_COMM_AFTER_7TH_HR",
    "HIGH_COMM_AFTER_7TH_HR",
    "ELEM_COMM_AFTER_8TH_HR",
    "HIGH_COMM_AFTER_8TH_HR",
};

// Used by rules 3 and 4. These label constants are compared as whole strings, so they must follow
// the rule set's wording to the letter.
const char* const kCds = "Community Day School (Divisor 70/135/180)";
const char* const kInd = "ADA For Students on Full-time Independent Study Included in section A";
// Differs from kOrv2 only in the lines it ends with, B-1 here and B-3 and B-4 there, which matches
// the base each pair of rules compares against.
const char* const kOrv1 =
    "ADA for Students Participating in the ORVWORKS Program Pursuant to E.C. 33117.5 Included in "
    "B-1";
const char* const kOrv2 =
    "ADA for Students Participating in the ORVWORKS Program Pursuant to E.C. 33117.5 Included in "
    "B-3 and B-4";
// The residence checks spell the same label with spaces, "Grades 1 - 12", so kResCum below is a
// separate constant.
const char* const kCum =
    "Grades 1-12 Cumulative Enrollment Related to the ADA Reported in section A";

// The 25 rules; the second of two rules on a field that can fire together carries "(2)".
const Expected kAttSd[] = {
    /*1*/ {"A-5", "B", "W", "HIGH_REGSCHL_GRADE9TO12", "Grades 9 - 12",
           "If you have Continuation Education ADA to report, do so on line A-6"},
    /*2*/
    {"A-6", "B", "W", "HIGH_REGSCHL_CONT", "Continuation Education",
     "If you have Grades 9-12 ADA to report, do so on line A-5"},
    /*3*/
    {"A-13", "A", "E", "ELEM_COMM_DAYSCHL", kCds,
     "Elementary Community Day School ADA must be reported on line A-13 to report any ADA "
     "and Hours for additional funding on lines D-6 to D-11"},
    /*4*/
    {"A-13", "B", "E", "HIGH_COMM_DAYSCHL", kCds,
     "High School Community Day School ADA must be reported on line A-13 to report any ADA "
     "and Hours for additional funding on lines D-6 to D-11"},
    /*5*/
    {"B-1", "B", "E", "HIGH_REG_OCCU_ADA",
     "Regional Occupational Centers/Progs ADA (Divisor 85/135/175)",
     "You must have ROC/P ADA on line B-1 to enter OrvWorks ADA on line D-2"},
    /*6*/
    {"D-1", "A", "E", "ELEM_ADA_IND_STUDY", kInd,
     "Line D-1 Elementary Independent Study ADA cannot exceed the sum of ADA reported on "
     "lines A-1 to A-4, A-7, A-9 and A-13"},
    /*7*/
    {"D-1", "B", "E", "HIGH_ADA_IND_STUDY", kInd,
     "Line D-1 High School Independent Study ADA cannot exceed the sum of ADA reported on "
     "lines A-5 to A-7, A-9 and A-13"},
    /*8*/
    {"D-2", "B", "E", "HIGH_ADA_ORVWORK1", kOrv1,
     "Line D-2 must be less than or equal to line B-1."},
    /*9*/
    {"D-2", "B", "W", "HIGH_ADA_ORVWORK1", kOrv1,
     "If you have OrvWORKS ADA to report, do so on line D-2"},
    /*10*/
    {"D-3", "B", "E", "HIGH_ADA_ORVWORK2", kOrv2,
     "OrvWORKS ADA reported on line D-3 cannot exceed the sum of ADA reported on lines B-3 "
     "plus B-4"},
    /*11*/
    {"D-3", "B", "W", "HIGH_ADA_ORVWORK2(2)", kOrv2,
     "If you have OrvWORKS ADA to report, do so on line D-3"},
    /*12*/
    {"D-5", "A", "E", "ELEM_CUM_ADA_TOT", kCum,
     "Elementary cumulative enrollment on line D-5 must be greater than or equal to the sum "
     "of the Elementary ADA on lines A-2 + A-3 + A-4"},
    /*13*/
    {"D-5", "B", "E", "HIGH_CUM_ADA_TOT", kCum,
     "High School cumulative enrollment on line D-5 must be greater than or equal to the "
     "High School ADA on line A-5"},
    /*14*/
    {"D-6", "A", "E", "ELEM_COMM_MAND_5TH_HR_ADA", "5th Hour ADA",
     "Elementary 5th hour ADA (D-6 + D-8) cannot exceed ADA on line A-13"},
    /*15*/
    {"D-6", "B", "E", "HIGH_COMM_MAND_5TH_HR_ADA", "5th Hour ADA",
     "High School 5th hour ADA (D-6 + D-8) cannot exceed ADA on line A-13"},
    /*16*/
    {"D-7", "A", "E", "ELEM_COMM_MAND_6TH_HR_ADA", "6th Hour ADA",
     "Line D-7 must be less than or equal to line D-6"},
    /*17*/
    {"D-7", "B", "E", "HIGH_COMM_MAND_6TH_HR_ADA", "6th Hour ADA",
     "Line D-7 must be less than or equal to line D-6"},
    /*18*/
    {"D-9", "A", "E", "ELEM_COMM_ALL_OTHR_6TH_HR_ADA", "6th Hour ADA",
     "Line D-9 must be less than or equal to D-8"},
    /*19*/
    {"D-9", "B", "E", "HIGH_COMM_ALL_OTHR_6TH_HR_ADA", "6th Hour ADA",
     "Line D-9 must be less than or equal to line D-8"},
    /*20*/
    {"D-10", "A", "E", "ELEM_COMM_AFTER_7TH_HR", "Pupil Hours for 7th Hour",
     "6th hour Elementary ADA must be reported on line D-7 or D-9 to report 7th hour pupil "
     "hours on line D-10"},
    /*21*/
    {"D-10", "B", "E", "HIGH_COMM_AFTER_7TH_HR", "Pupil Hours for 7th Hour",
     "6th hour High School ADA must be reported on line D-7 or D-9 to report 7th hour pupil "
     "hours on line D-10"},
    /*22*/
    {"D-11", "A", "E", "ELEM_COMM_AFTER_8TH_HR", "Pupil Hours for 8th Hour",
     "Elementary 7th hour pupil hours must be reported on line D-10 to report 8th hour "
     "pupil hours on line D-11."},
    /*23*/
    {"D-11", "B", "E", "HIGH_COMM_AFTER_8TH_HR", "Pupil Hours for 8th Hour",
     "High School 7th hour pupil hours must be reported on line D-10 to report 8th hour "
     "pupil hours on line D-11."},
    /*24*/
    {"D-11", "A", "E", "ELEM_COMM_AFTER_8TH_HR(2)", "Pupil Hours for 8th Hour",
     "Line D-11 must be less than or equal to line D-10"},
    /*25*/
    {"D-11", "B", "E", "HIGH_COMM_AFTER_8TH_HR(2)", "Pupil Hours for 8th Hour",
     "Line D-11 must be less than or equal to line D-10"},
};

// One input row and its expected outcome. The name serves only to identify the case when an
// expectation fails.
struct Case {
    const char* name;
    // Holds only the columns that matter to the case; the others count as zero. A Null has to be
    // given as N, because it acts differently from zero: with continuation at zero rule 1 fires,
    // with continuation Null it does not.
    Values row;
    // One value can break several rules. An elementary 8th hour of 5 alone draws rule 3 because
    // A-13 is zero, rule 22 because no 7th hour is reported, and rule 24 because 5 exceeds 0.
    // Later cases set the community day school to 9 to keep rules 3 and 4 out of the result.
    std::vector<int> rules;  // the rules that fire, in order
};

// Negative figures show which rules test a sum. With B-3 at 4 and B-4 at -5 the sum is -1, so a
// D-3 of 0 exceeds it and rule 10 fires together with rule 11. Sixth hours of 5 and -5 add up to
// 0, so rule 20 treats the 6th hour as not reported. In the independent study case seven lines of
// 1 make a base of exactly 7, which is allowed. A Null 7th hour silences even rule 3, as it makes
// the sum of D-6 to D-11 unknown.
const Case kAttSdCases[] = {
    {"all zero", {}, {}},
    {"grades 9-12 alone",
     {{"HIGH_REGSCHL_GRADE9TO12", v(100)}, {"HIGH_CUM_ADA_TOT", v(0)}},
     {1, 13}},
    {"continuation alone", {{"HIGH_REGSCHL_CONT", v(5)}}, {2}},
    {"8th hour alone", {{"ELEM_COMM_AFTER_8TH_HR", v(5)}}, {3, 22, 24}},
    {"high 8th hour alone", {{"HIGH_COMM_AFTER_8TH_HR", v(5)}}, {4, 23, 25}},
    {"OrvWorks without ROC/P", {{"HIGH_ADA_ORVWORK1", v(2)}}, {5, 8}},
    {"OrvWorks equal to ROC/P", {{"HIGH_ADA_ORVWORK1", v(3)}, {"HIGH_REG_OCCU_ADA", v(3)}}, {}},
    {"OrvWorks 0.01 above ROC/P",
     {{"HIGH_ADA_ORVWORK1", v(3.01)}, {"HIGH_REG_OCCU_ADA", v(3)}},
     {8}},
    {"ROC/P without OrvWorks", {{"HIGH_REG_OCCU_ADA", v(3)}}, {9}},
    // The A-13 community day school completes the elementary base; A-14 does not count.
    {"independent study within its base",
     {{"ELEM_ADA_IND_STUDY", v(7)},
      {"ELEM_REGSCHL_KINDER", v(1)},
      {"ELEM_REGSCHL_OPP", v(1)},
      {"ELEM_SP_EDU_SP_DAY_CLASS", v(1)},
      {"ELEM_COMM_DAYSCHL", v(1)},
      {"ELEM_REGSCHL_GRADE1TO3", v(1)},
      {"ELEM_REGSCHL_GRADE4TO6", v(1)},
      {"ELEM_REGSCHL_GRADE7TO8", v(1)},
      {"ELEM_CUM_ADA_TOT", v(3)}},
     {}},
    {"independent study above its base",
     {{"ELEM_ADA_IND_STUDY", v(2)},
      {"ELEM_EXT_YEAR_SP_EDU_DAY_CLASS", v(5)},
      {"HIGH_ADA_IND_STUDY", v(1.5)},
      {"HIGH_COMM_DAYSCHL", v(1)},
      {"HIGH_EXT_YEAR_SP_EDU_DAY_CLASS", v(5)}},
     {6, 7}},
    {"OrvWorks above adults", {{"HIGH_ADA_ORVWORK2", v(1)}}, {10}},
    {"adults without OrvWorks", {{"HIGH_ADULT_EDU_NOT_CONCURR", v(4)}}, {11}},
    {"negative B-4 draws both D-3 rules",
     {{"HIGH_ADULT_EDU_NOT_CONCURR", v(4)}, {"HIGH_ADULT_STU_18TH_FULL_STUDY", v(-5)}},
     {10, 11}},
    {"cumulative below grades", {{"ELEM_REGSCHL_GRADE4TO6", v(2)}}, {12}},
    // In binary floating point 0.1 + 0.2 is above 0.3.
    {"sums are exact",
     {{"ELEM_REGSCHL_GRADE1TO3", v(0.1)},
      {"ELEM_REGSCHL_GRADE4TO6", v(0.2)},
      {"ELEM_CUM_ADA_TOT", v(0.3)}},
     {}},
    {"one hundredth short",
     {{"ELEM_REGSCHL_GRADE1TO3", v(0.1)},
      {"ELEM_REGSCHL_GRADE4TO6", v(0.2)},
      {"ELEM_CUM_ADA_TOT", v(0.29)}},
     {12}},
    {"5th hours above community day school",
     {{"ELEM_COMM_DAYSCHL", v(1)},
      {"ELEM_COMM_MAND_5TH_HR_ADA", v(1)},
      {"ELEM_COMM_ALL_OTHR_5TH_HR_ADA", v(1)},
      {"HIGH_COMM_DAYSCHL", v(2)},
      {"HIGH_COMM_MAND_5TH_HR_ADA", v(1)},
      {"HIGH_COMM_ALL_OTHR_5TH_HR_ADA", v(1.5)}},
     {14, 15}},
    {"6th hours above 5th hours",
     {{"ELEM_COMM_DAYSCHL", v(9)},
      {"HIGH_COMM_DAYSCHL", v(9)},
      {"ELEM_COMM_MAND_6TH_HR_ADA", v(1)},
      {"HIGH_COMM_MAND_6TH_HR_ADA", v(1)},
      {"ELEM_COMM_ALL_OTHR_6TH_HR_ADA", v(1)},
      {"HIGH_COMM_ALL_OTHR_6TH_HR_ADA", v(1)}},
     {16, 17, 18, 19}},
    {"7th hour without 6th hour",
     {{"ELEM_COMM_DAYSCHL", v(9)},
      {"HIGH_COMM_DAYSCHL", v(9)},
      {"ELEM_COMM_AFTER_7TH_HR", v(3)},
      {"HIGH_COMM_AFTER_7TH_HR", v(3)}},
     {20, 21}},
    {"6th hour lines tested by their sum",
     {{"ELEM_COMM_DAYSCHL", v(9)},
      {"ELEM_COMM_AFTER_7TH_HR", v(3)},
      {"ELEM_COMM_MAND_5TH_HR_ADA", v(5)},
      {"ELEM_COMM_MAND_6TH_HR_ADA", v(5)},
      {"ELEM_COMM_ALL_OTHR_6TH_HR_ADA", v(-5)}},
     {20}},
    {"continuation Null",
     {{"HIGH_REGSCHL_GRADE9TO12", v(50)}, {"HIGH_REGSCHL_CONT", N}, {"HIGH_CUM_ADA_TOT", v(50)}},
     {}},
    {"cumulative Null", {{"HIGH_REGSCHL_GRADE9TO12", v(50)}, {"HIGH_CUM_ADA_TOT", N}}, {1}},
    {"a Null term of a sum", {{"ELEM_COMM_AFTER_8TH_HR", v(5)}, {"ELEM_COMM_AFTER_7TH_HR", N}}, {}},
};

// Gives each case a recordset of its own with a single row, so the current row is the case's row
// and no cursor position carries over.
TEST(ValidateATT_SD, RulesFireOnTheirRowsInOrder) {
    vtest::setCheck("ATT_SD", 21, "where");
    for (const Case& c : kAttSdCases) {
        SCOPED_TRACE(c.name);
        auto rows = vtest::makeRows(kAttSdColumns, {c.row});
        auto errors = validate::ValidateATT_SD(rows, nullptr);
        // Stops the test here on a null result, because the lines below dereference it.
        ASSERT_NE(errors, nullptr);
        EXPECT_EQ(vtest::findings(*errors), vtest::expected(kAttSd, c.rules));
        // The extra columns are read from the first finding, so cases that expect none must be
        // left out.
        if (!c.rules.empty()) {
            EXPECT_EQ(vtest::column(*errors, "CountyID")[0], "19");
            // The second form of the line name has a fixed width of five, whether the line is as
            // short as A-5 or as long as D-10.
            EXPECT_EQ(vtest::column(*errors, "Line_Name2")[0].size(), 5u);
        }
    }
}

// Two findings that can appear together need different field names to stay distinct. That is why
// rule 11 carries "(2)": the negative B-4 case above draws it together with rule 10.
TEST(ValidateATT_SD, FindingsThatMayMeetInErrorLogHaveTheirOwnFieldNames) {
    // Rules 8 and 9 share their field: line D-2 above B-1, and B-1 without D-2, never hold together.
    std::set<std::string> names;
    for (size_t i = 0; i < std::size(kAttSd); ++i) {
        // Index 8 is rule 9, the table being numbered from 1. It is left out because its name
        // repeats that of rule 8.
        if (i == 8) continue;
        // The second member of insert's result is false when the name was already in the set, so a
        // duplicate is reported with the name itself.
        EXPECT_TRUE(names.insert(kAttSd[i].FieldName).second) << kAttSd[i].FieldName;
    }
    // Ties the exception to its reason: if rules 8 and 9 ever get different names, this fails and
    // shows that the skip is no longer needed.
    EXPECT_STREQ(kAttSd[8].FieldName, kAttSd[7].FieldName);
}

// The blank rows on either side break no rule, so the one expected finding can come only from the
// middle row.
TEST(ValidateATT_SD, TestsOnlyTheCurrentRowAndLeavesItThere) {
    auto rows = vtest::makeRows(kAttSdColumns, {{}, {{"HIGH_REGSCHL_CONT", v(5)}}, {}});
    // Moves from the first row to the second. A check that went back to the start and tested only
    // the first row would find nothing.
    rows->MoveNext();
    auto errors = validate::ValidateATT_SD(rows, nullptr);
    EXPECT_EQ(vtest::findings(*errors), vtest::expected(kAttSd, {2}));
    // Positions count from 1, so 2 is the row the caller had chosen.
    EXPECT_EQ(rows->AbsolutePosition(), 2);

    // With no current row there is nothing to read, and the result is an empty set of findings
    // without a handler row.
    EXPECT_EQ(validate::ValidateATT_SD(vtest::makeRows(kAttSdColumns, {}), nullptr)->RecordCount(),
              0);
}

// A failure midway keeps the findings made so far, adds one row for the failure and gives up the
// remaining rules.
TEST(ValidateATT_SD, AMissingColumnEndsTheRulesWithTheHandlerRow) {
    // Works on a copy, so the column list shared with the other tests stays complete.
    std::vector<std::string> columns = kAttSdColumns;
    std::erase(columns, "HIGH_CUM_ADA_TOT");  // first read by rule 13
    auto rows = vtest::makeRows(
        columns, {{{"HIGH_REGSCHL_GRADE9TO12", v(100)}, {"HIGH_COMM_AFTER_8TH_HR", v(5)}}});
    auto errors = validate::ValidateATT_SD(rows, nullptr);
    // Grades 9-12 at 100 without continuation draws rule 1, and an 8th hour of 5 without a
    // community day school draws rule 4. The same 5 would also draw rules 23 and 25, but they come
    // after rule 13, where the missing column ends the run.
    auto expected = vtest::expected(kAttSd, {1, 4});
    expected.push_back(vtest::unexpectedRow("ATT_SD"));
    EXPECT_EQ(vtest::findings(*errors), expected);
    // The handler row is the last one, and it carries no fiscal year.
    EXPECT_EQ(vtest::column(*errors, "FiscalYear").back(), "<Null>");
}

// ---- by district of residence

const std::vector<std::string> kResidenceColumns = {
    "RES_COUNTY_ID",           "RES_SCHOOL_DISTRICT_ID",  "ELEM_REGSCHL_GRADE1TO3",
    "ELEM_REGSCHL_GRADE4TO6",  "ELEM_REGSCHL_GRADE7TO8",  "HIGH_REGSCHL_GRADE9TO12",
    "ELEM_GRADE1TO12_CUM_ADA", "HIGH_GRADE1TO12_CUM_ADA",
};

const char* const kResCum =
    "Grades 1 - 12 Cumulative Enrollment Related to the ADA Reported in section A";
// Entries 2 and 3 differ only in the closing full stop. Each twin has its own wording, so a run
// uses one or the other, and their equal field names never meet in one result.
const Expected kResidence[] = {
    {"B-7", "A", "E", "ELEM_GRADE1TO12_CUM_ADA", kResCum,
     "Elementary cumulative enrollment on line B-7 must be greater than or equal to the sum of the "
     "Elementary ADA on lines A-2 + A-3 + A-4"},
    {"B-7", "B", "E", "HIGH_GRADE1TO12_CUM_ADA", kResCum,
     "High cumulative enrollment on line B-7 must be greater than or equal to line A-5."},
    {"B-7", "B", "E", "HIGH_GRADE1TO12_CUM_ADA", kResCum,
     "High cumulative enrollment on line B-7 must be greater than or equal to line A-5"},
};

// Builds a residence row from its two ids and optional further columns. The map is taken by value,
// so the ids can be added without touching the caller's, and they replace any ids already in it.
Values residence(double county, double district, Values more = {}) {
    more["RES_COUNTY_ID"] = v(county);
    more["RES_SCHOOL_DISTRICT_ID"] = v(district);
    return more;
}

// Runs both twins over the same five rows, since they differ only in their label and in the
// wording of the high school rule.
TEST(ValidateResidenceAttendance, EveryResidenceRowIsTestedAndNamedByItsIds) {
    struct Twin {
        const char* label;
        // The check is held as a callable, which lets one test body serve both.
        validate::RuleSet run;
        // Position in kResidence, counted from 1, of the high school message this twin uses.
        int highRule;
    } twins[] = {{"ATT_SD_BS", &validate::ValidateATT_SD_BS, 2},
                 {"ATT_SD_SUPP", &validate::ValidateATT_SD_SUPP, 3}};
    for (const Twin& t : twins) {
        SCOPED_TRACE(t.label);
        // The second row fails because 4 + 4 + 4 = 12 exceeds a cumulative 10, and the third
        // because 0.5 exceeds 0. The fourth has 0.5 on both sides and passes, since equality is
        // allowed. The last has a Null on one side of each comparison, so neither rule fires.
        auto rows = vtest::makeRows(
            kResidenceColumns,
            {residence(19, 100),
             residence(19, 200,
                       {{"ELEM_GRADE1TO12_CUM_ADA", v(10)},
                        {"ELEM_REGSCHL_GRADE1TO3", v(4)},
                        {"ELEM_REGSCHL_GRADE4TO6", v(4)},
                        {"ELEM_REGSCHL_GRADE7TO8", v(4)}}),
             residence(21, 300, {{"HIGH_REGSCHL_GRADE9TO12", v(0.5)}}),
             residence(21, 400,
                       {{"HIGH_REGSCHL_GRADE9TO12", v(0.5)}, {"HIGH_GRADE1TO12_CUM_ADA", v(0.5)}}),
             residence(22, 500,
                       {{"ELEM_REGSCHL_GRADE1TO3", v(4)},
                        {"ELEM_GRADE1TO12_CUM_ADA", N},
                        {"HIGH_REGSCHL_GRADE9TO12", N}})});
        // Puts the cursor on the third of the five rows. The finding for district 200 lies before
        // it, so it appears only if the check starts again from the first row.
        rows->Move(2);
        auto errors = t.run(rows, nullptr);
        EXPECT_EQ(vtest::findings(*errors), vtest::expected(kResidence, {1, t.highRule}));
        // The ids come from the row that broke the rule and not from the current one, which is how
        // a reader of the findings can tell the rows apart.
        EXPECT_EQ(vtest::column(*errors, "Res_County_ID"), (std::vector<std::string>{"19", "21"}));
        EXPECT_EQ(vtest::column(*errors, "Res_School_District_ID"),
                  (std::vector<std::string>{"200", "300"}));
        // After the walk through all rows the cursor is back on the third, where Move(2) had left
        // it.
        EXPECT_EQ(rows->AbsolutePosition(), 3);

        EXPECT_EQ(t.run(vtest::makeRows(kResidenceColumns, {}), nullptr)->RecordCount(), 0);

        // A missing column fails before the first row; the handler row has no residence ids.
        auto partial = vtest::makeRows({"RES_COUNTY_ID", "RES_SCHOOL_DISTRICT_ID"}, {{}});
        errors = t.run(partial, nullptr);
        // The label names the check in the handler row, so each twin must report the failure under
        // its own name.
        EXPECT_EQ(vtest::findings(*errors),
                  std::vector<std::string>{vtest::unexpectedRow(t.label)});
        EXPECT_EQ(vtest::column(*errors, "Res_County_ID"), std::vector<std::string>{"<Null>"});
    }
}

}  // namespace
