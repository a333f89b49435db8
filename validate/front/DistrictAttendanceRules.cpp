// Edit check of the school district attendance record (ATT_SD): section D against sections A
// and B, on the row the dispatch stands on.

#include "validate/front/GeneralRoutines.h"
#include "validate/front/RuleSets.h"
#include "validate/front/RuleTable.h"

namespace validate {

namespace {

// Shared by the two D-1 rows, elementary and high school, so that both findings carry the same
// line label.
constexpr const char* kIndStudy =
    "ADA For Students on Full-time Independent Study Included in section A";
// Label of both D-2 rows, the error and the reminder. It differs from kOrvWorks2 only in the lines
// named at its end, so the two are easily swapped.
constexpr const char* kOrvWorks1 =
    "ADA for Students Participating in the ORVWORKS Program Pursuant to E.C. 33117.5 Included in "
    "B-1";
// Label of both D-3 rows. The ending matches the D-3 error condition, which adds the two adult
// columns that its message calls lines B-3 and B-4.
constexpr const char* kOrvWorks2 =
    "ADA for Students Participating in the ORVWORKS Program Pursuant to E.C. 33117.5 Included in "
    "B-3 and B-4";
// Label of both D-5 rows. The label speaks of grades 1-12, and the elementary condition
// accordingly adds grades 1 to 8 without the kindergarten column, which the D-1 condition does
// include.
constexpr const char* kCumulative =
    "Grades 1-12 Cumulative Enrollment Related to the ADA Reported in section A";

// Each row gives line, column, kind, condition, field name, label and message, in that order;
// column A goes with ELEM_ fields and column B with HIGH_ fields. Adjacent string literals join
// without a separator, so a lost comma would merge two entries, and a message split over lines
// needs its blank at the break. Column names stand inside the condition text, where the compiler
// cannot check them: a misspelt one parses as just another column. When a line is added to or
// removed from a sum, the message that lists those lines has to change with it.
const RuleTable& rules() {
    // The independent-study bases end with line A-13, the community day school, which both
    // messages name. Where two rules on one field can fire together, the second carries "(2)" in
    // its field name, so that both findings are stored; the two D-2 rules exclude each other.
    static const RuleTable table({
        {"A-5", "B", "W", "HIGH_REGSCHL_GRADE9TO12 > 0 AND HIGH_REGSCHL_CONT = 0",
         "HIGH_REGSCHL_GRADE9TO12", "Grades 9 - 12",
         "If you have Continuation Education ADA to report, do so on line A-6"},
        {"A-6", "B", "W", "HIGH_REGSCHL_GRADE9TO12 = 0 AND HIGH_REGSCHL_CONT > 0",
         "HIGH_REGSCHL_CONT", "Continuation Education",
         "If you have Grades 9-12 ADA to report, do so on line A-5"},
        {"A-13", "A", "E",
         "ELEM_COMM_DAYSCHL = 0 AND ELEM_COMM_MAND_5TH_HR_ADA + ELEM_COMM_ALL_OTHR_5TH_HR_ADA + "
         "ELEM_COMM_MAND_6TH_HR_ADA + ELEM_COMM_ALL_OTHR_6TH_HR_ADA + ELEM_COMM_AFTER_7TH_HR + "
         "ELEM_COMM_AFTER_8TH_HR > 0",
         "ELEM_COMM_DAYSCHL", "Community Day School (Divisor 70/135/180)",
         "Elementary Community Day School ADA must be reported on line A-13 to report any ADA and "
         "Hours for additional funding on lines D-6 to D-11"},
        {"A-13", "B", "E",
         "HIGH_COMM_DAYSCHL = 0 AND HIGH_COMM_MAND_5TH_HR_ADA + HIGH_COMM_ALL_OTHR_5TH_HR_ADA + "
         "HIGH_COMM_MAND_6TH_HR_ADA + HIGH_COMM_ALL_OTHR_6TH_HR_ADA + HIGH_COMM_AFTER_7TH_HR + "
         "HIGH_COMM_AFTER_8TH_HR > 0",
         "HIGH_COMM_DAYSCHL", "Community Day School (Divisor 70/135/180)",
         "High School Community Day School ADA must be reported on line A-13 to report any ADA "
         "and Hours for additional funding on lines D-6 to D-11"},
        {"B-1", "B", "E", "HIGH_REG_OCCU_ADA = 0 AND HIGH_ADA_ORVWORK1 > 0", "HIGH_REG_OCCU_ADA",
         "Regional Occupational Centers/Progs ADA (Divisor 85/135/175)",
         "You must have ROC/P ADA on line B-1 to enter OrvWorks ADA on line D-2"},
        {"D-1", "A", "E",
         "ELEM_ADA_IND_STUDY > ELEM_REGSCHL_KINDER + ELEM_REGSCHL_GRADE1TO3 + "
         "ELEM_REGSCHL_GRADE4TO6 + ELEM_REGSCHL_GRADE7TO8 + ELEM_REGSCHL_OPP + "
         "ELEM_SP_EDU_SP_DAY_CLASS + ELEM_COMM_DAYSCHL",
         "ELEM_ADA_IND_STUDY", kIndStudy,
         "Line D-1 Elementary Independent Study ADA cannot exceed the sum of ADA reported on lines "
         "A-1 to A-4, A-7, A-9 and A-13"},
        {"D-1", "B", "E",
         "HIGH_ADA_IND_STUDY > HIGH_REGSCHL_GRADE9TO12 + HIGH_REGSCHL_CONT + HIGH_REGSCHL_OPP + "
         "HIGH_SP_EDU_SP_DAY_CLASS + HIGH_COMM_DAYSCHL",
         "HIGH_ADA_IND_STUDY", kIndStudy,
         "Line D-1 High School Independent Study ADA cannot exceed the sum of ADA reported on "
         "lines A-5 to A-7, A-9 and A-13"},
        {"D-2", "B", "E", "HIGH_ADA_ORVWORK1 > HIGH_REG_OCCU_ADA", "HIGH_ADA_ORVWORK1", kOrvWorks1,
         "Line D-2 must be less than or equal to line B-1."},
        {"D-2", "B", "W", "HIGH_REG_OCCU_ADA > 0 AND HIGH_ADA_ORVWORK1 = 0", "HIGH_ADA_ORVWORK1",
         kOrvWorks1, "If you have OrvWORKS ADA to report, do so on line D-2"},
        {"D-3", "B", "E",
         "HIGH_ADA_ORVWORK2 > HIGH_ADULT_EDU_NOT_CONCURR + HIGH_ADULT_STU_18TH_FULL_STUDY",
         "HIGH_ADA_ORVWORK2", kOrvWorks2,
         "OrvWORKS ADA reported on line D-3 cannot exceed the sum of ADA reported on lines B-3 "
         "plus B-4"},
        {"D-3", "B", "W", "HIGH_ADA_ORVWORK2 = 0 AND HIGH_ADULT_EDU_NOT_CONCURR > 0",
         "HIGH_ADA_ORVWORK2(2)", kOrvWorks2,
         "If you have OrvWORKS ADA to report, do so on line D-3"},
        {"D-5", "A", "E",
         "ELEM_CUM_ADA_TOT < ELEM_REGSCHL_GRADE1TO3 + ELEM_REGSCHL_GRADE4TO6 + "
         "ELEM_REGSCHL_GRADE7TO8",
         "ELEM_CUM_ADA_TOT", kCumulative,
         "Elementary cumulative enrollment on line D-5 must be greater than or equal to the sum of "
         "the Elementary ADA on lines A-2 + A-3 + A-4"},
        {"D-5", "B", "E", "HIGH_CUM_ADA_TOT < HIGH_REGSCHL_GRADE9TO12", "HIGH_CUM_ADA_TOT",
         kCumulative,
         "High School cumulative enrollment on line D-5 must be greater than or equal to the High "
         "School ADA on line A-5"},
        {"D-6", "A", "E",
         "ELEM_COMM_MAND_5TH_HR_ADA + ELEM_COMM_ALL_OTHR_5TH_HR_ADA > ELEM_COMM_DAYSCHL",
         "ELEM_COMM_MAND_5TH_HR_ADA", "5th Hour ADA",
         "Elementary 5th hour ADA (D-6 + D-8) cannot exceed ADA on line A-13"},
        {"D-6", "B", "E",
         "HIGH_COMM_MAND_5TH_HR_ADA + HIGH_COMM_ALL_OTHR_5TH_HR_ADA > HIGH_COMM_DAYSCHL",
         "HIGH_COMM_MAND_5TH_HR_ADA", "5th Hour ADA",
         "High School 5th hour ADA (D-6 + D-8) cannot exceed ADA on line A-13"},
        {"D-7", "A", "E", "ELEM_COMM_MAND_6TH_HR_ADA > ELEM_COMM_MAND_5TH_HR_ADA",
         "ELEM_COMM_MAND_6TH_HR_ADA", "6th Hour ADA",
         "Line D-7 must be less than or equal to line D-6"},
        {"D-7", "B", "E", "HIGH_COMM_MAND_6TH_HR_ADA > HIGH_COMM_MAND_5TH_HR_ADA",
         "HIGH_COMM_MAND_6TH_HR_ADA", "6th Hour ADA",
         "Line D-7 must be less than or equal to line D-6"},
        {"D-9", "A", "E", "ELEM_COMM_ALL_OTHR_6TH_HR_ADA > ELEM_COMM_ALL_OTHR_5TH_HR_ADA",
         "ELEM_COMM_ALL_OTHR_6TH_HR_ADA", "6th Hour ADA",
         "Line D-9 must be less than or equal to D-8"},
        {"D-9", "B", "E", "HIGH_COMM_ALL_OTHR_6TH_HR_ADA > HIGH_COMM_ALL_OTHR_5TH_HR_ADA",
         "HIGH_COMM_ALL_OTHR_6TH_HR_ADA", "6th Hour ADA",
         "Line D-9 must be less than or equal to line D-8"},
        {"D-10", "A", "E",
         "ELEM_COMM_AFTER_7TH_HR > 0 AND ELEM_COMM_MAND_6TH_HR_ADA + ELEM_COMM_ALL_OTHR_6TH_HR_ADA "
         "= 0",
         "ELEM_COMM_AFTER_7TH_HR", "Pupil Hours for 7th Hour",
         "6th hour Elementary ADA must be reported on line D-7 or D-9 to report 7th hour pupil "
         "hours on line D-10"},
        {"D-10", "B", "E",
         "HIGH_COMM_AFTER_7TH_HR > 0 AND HIGH_COMM_MAND_6TH_HR_ADA + HIGH_COMM_ALL_OTHR_6TH_HR_ADA "
         "= 0",
         "HIGH_COMM_AFTER_7TH_HR", "Pupil Hours for 7th Hour",
         "6th hour High School ADA must be reported on line D-7 or D-9 to report 7th hour pupil "
         "hours on line D-10"},
        {"D-11", "A", "E", "ELEM_COMM_AFTER_7TH_HR = 0 AND ELEM_COMM_AFTER_8TH_HR > 0",
         "ELEM_COMM_AFTER_8TH_HR", "Pupil Hours for 8th Hour",
         "Elementary 7th hour pupil hours must be reported on line D-10 to report 8th hour pupil "
         "hours on line D-11."},
        {"D-11", "B", "E", "HIGH_COMM_AFTER_7TH_HR = 0 AND HIGH_COMM_AFTER_8TH_HR > 0",
         "HIGH_COMM_AFTER_8TH_HR", "Pupil Hours for 8th Hour",
         "High School 7th hour pupil hours must be reported on line D-10 to report 8th hour pupil "
         "hours on line D-11."},
        {"D-11", "A", "E", "ELEM_COMM_AFTER_8TH_HR > ELEM_COMM_AFTER_7TH_HR",
         "ELEM_COMM_AFTER_8TH_HR(2)", "Pupil Hours for 8th Hour",
         "Line D-11 must be less than or equal to line D-10"},
        {"D-11", "B", "E", "HIGH_COMM_AFTER_8TH_HR > HIGH_COMM_AFTER_7TH_HR",
         "HIGH_COMM_AFTER_8TH_HR(2)", "Pupil Hours for 8th Hour",
         "Line D-11 must be less than or equal to line D-10"},
    });
    // Some findings come in groups. With 0 on line D-10 and 4 on line D-11, both D-11 rules of
    // that column fire, the second under its "(2)" name; with 3 and 4 only the second does. The
    // D-6 rules test a sum, so 6 on D-6 and 5 on D-8 exceed an A-13 of 10 although neither does
    // alone, and the finding is placed on D-6. The A-5 and A-6 reminders exclude each other, and
    // neither fires when both values are 0. A Null in a sum makes its comparison Null, which
    // cannot make a rule fire.
    return table;
}

}  // namespace

// The whole check is the rule table: unlike the county office checks, it runs no query of its own
// and compares only columns of the record passed in. A rule that needs another table would have to
// be added in the lambda, beside Apply.
std::shared_ptr<ado::Recordset> ValidateATT_SD(const std::shared_ptr<ado::Recordset>& CurrentValues,
                                               const ParamCollectionPtr& Params) {
    // The frame carries the label ATT_SD, the same one the dispatch lists for this rule set's
    // unexpected-error row, so the two should be changed together. The lambda captures nothing and
    // reaches the record through ctx; the static table holds no state of a single check.
    return RunRuleSet({"ATT_SD"}, CurrentValues, Params,
                      [](RuleSetContext& ctx) { rules().Apply(ctx); });
}

}  // namespace validate
