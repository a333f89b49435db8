// The charter block grant attendance rule set (ATT_CS_BG_U) on a school stored in the working
// database: days of operation of both sides, the track sums within the row and against the
// stored rows, each track's lines and days, the section A and B limits, its report groups, and
// its failure and empty paths.

#include <string>
#include <vector>

#include "RulesFixture.h"
#include "validate/front/GeneralRoutines.h"
#include "validate/rules/ValidateATT_CS_BG_U.h"

using vb::Variant;
using vrules::L;
using vrules::v;
using vtest::N;
using vtest::Values;

namespace {

// Report groups.
constexpr const char* kRes = "Elementary and High School and Days of Operation - Resident";
// Report groups come back in the Where_Clause field of a finding. Findings about the days of
// operation use the Average Daily Attendance groups below, while line findings use this one or
// kRes.
constexpr const char* kNonRes = "Elementary and High School and Days of Operation - Non Resident";
constexpr const char* kAdaDays = "Average Daily Attendance and Days of Operation";
constexpr const char* kAdaDaysRes = "Average Daily Attendance and Days of Operation - Resident";
constexpr const char* kAdaDaysNonRes =
    "Average Daily Attendance and Days of Operation - Non Resident";

constexpr const char* kSchoolDays = "Number of school days from July 1 through June 30";
constexpr const char* kDaysMessage =
    "Number of school days cannot equal zero nor exceed the number of days in a year";

// A finding as "line|column|type|field|caption|message|report group".
std::string F(const std::string& line, const char* column, const char* field,
              const std::string& caption, const std::string& message, const std::string& group) {
    // The parts are joined in the order of kFields, so a change in one must be made in the other.
    // The type is fixed at E, as each finding expected here is an error.
    return line + "|" + column + "|E|" + field + "|" + caption + "|" + message + "|" + group;
}
// The same without its report group, as vtest::findings gives it.
std::string withoutGroup(const std::string& finding) {
    // Cuts at the last bar. This works because no group contains a bar, and an empty group still
    // leaves its bar to cut at.
    return finding.substr(0, finding.rfind('|'));
}

// The findings of the days of operation of both sides.
const std::string kR1 =
    F("C-1", "", "Days of Operation", "Days of Operation - Resident/Non Resident",
      "Resident and Non Resident track data must be either single or "
      "multi-track",
      kAdaDays);
// The rule compares NumberOfSchDayST of the two sides. Two multi-track sides both hold 0 there, so
// tracks of 180 and 175 days count as equal.
const std::string kR2 =
    F("C-1", "", "Days of Operation", "Days of Operation - Resident/Non Resident",
      "Resident and Non Resident Days of Operation data must be equal", kAdaDays);
const std::string kP1 = F("C-1", "", "Days of Operation", "Days of Operation - Resident",
                          "Resident Days of Operation data must be entered when P-2 data is "
                          "present",
                          kAdaDaysRes);
const std::string kP2 = F("C-1", "", "Days of Operation", "Days of Operation - Non Resident",
                          "Non Resident Days of Operation data must be entered when P-2 data is "
                          "present",
                          kAdaDaysNonRes);
// The resident finding has column A while its non-resident counterpart below has an empty column.
// The difference is part of what the rule set returns.
const std::string kA1 =
    F("C-1", "A", "NumberOfSchDayST", kSchoolDays, "Resident track data must be reported in Annual",
      "Days of Operation - Resident");
const std::string kA2 =
    F("C-1", "", "NumberOfSchDayST", kSchoolDays,
      "Non Resident track data must be reported in Annual", "Days of Operation - Non Resident");
// This total is reported before the line-by-line sums. One wrong track figure therefore gives two
// findings, this one and the one for its line.
std::string multiTotal(const char* group) {
    return F("C-3", "A", "KADA", "Multi track ADA reported on lines C-3 to C-12",
             "Total ADA reported on lines C-3 to C-12 for all tracks must equal the ADA on lines "
             "A-1 to A-10 minus the ADA on lines B-1 to B-20 reported for the second period",
             group);
}
// The group names the side, so the same fault on both sides gives two findings that differ in
// nothing else.
std::string singleDays(const char* group) {
    return F("C-1", "A", "NumberOfSchDayST", kSchoolDays, kDaysMessage, group);
}
// Two day rules share line, caption and message and differ in the field alone. This one is for a
// track that reports second period ADA and names the field without a track letter.
const std::string kTrackDays = F("C-2", "A", "NumberOfSchDayMT", kSchoolDays, kDaysMessage, kRes);
// This one is for a track above 365 days, with or without ADA. It names track A's field even when
// another track is at fault, as the case with 400 days in track C shows.
const std::string kYearDays = F("C-2", "A", "ANumberOfSchDayMT", kSchoolDays, kDaysMessage, kRes);

// `lines` is inserted as given, so the caller writes "line A-1" or "lines A-9" exactly as the rule
// set words it. The column is A except for C-12, which passes B.
std::string sum(int line, const char* field, const std::string& caption, const std::string& lines,
                const char* group = kRes, const char* column = "A") {
    const std::string c = "C-" + std::to_string(line);
    return F(
        c, column, field, caption,
        "The sum of ADA reported on line " + c + " for all Tracks must equal the ADA on " + lines,
        group);
}

// Every days column of a multi-track school.
Values multiTrack(const Variant& days) {
    // Zero single-track days together with days in the tracks is what makes a school multi-track
    // here. With `days` 0 the school has no days at all, which the Annual cases use.
    Values out = {{"NumberOfSchDayST", v(0)}};
    for (const char* track : {"A", "B", "C", "D", "E"})
        out[std::string(track) + "NumberOfSchDayMT"] = days;
    return out;
}
const Values kSingle180 = {{"NumberOfSchDayST", v(180)}};

// Later values win, so in nested calls the outermost one has the last word.
// with(multiTrack(v(180)), {{"ANumberOfSchDayMT", v(0)}}) leaves track A at 0 and the other four
// at 180.
Values with(Values base, const Values& more) {
    for (const auto& [name, value] : more) base[name] = value;
    return base;
}

// The residence of the resident row, and two of non-resident rows.
const Values kOwn = {{"RES_COUNTY_ID", L(19)}, {"RES_SCHOOL_DISTRICT_ID", L(64733)}};
// Same county as the school but another district. Together with kFarther it gives two non-resident
// rows that differ in residence alone, which shows whether stored rows are matched by residence.
const Values kElsewhere = {{"RES_COUNTY_ID", L(19)}, {"RES_SCHOOL_DISTRICT_ID", L(61000)}};
const Values kFarther = {{"RES_COUNTY_ID", L(20)}, {"RES_SCHOOL_DISTRICT_ID", L(62000)}};

// Where_Clause is last because it carries the report group, which withoutGroup() must be able to
// cut off.
const std::vector<const char*> kFields = {"Line_Name", "Column_No", "Error_Type",  "FieldName",
                                          "Caption",   "Error_Msg", "Where_Clause"};

// A test stores rows, reads a period back through screen() and hands that recordset to the rule
// set. The rule set also reads stored rows itself, such as the second period during an Annual
// check, so what is stored and what is handed over both affect the outcome.
class AttCsBgUTest : public vrules::RulesTest {
  protected:
    void SetUp() override {
        RulesTest::SetUp();
        check("ATT_CS_BG_U", 45);
        // Taken from the table itself, so store() fills each value column and a test can pick
        // columns by name pattern.
        columns_ = valueColumns("ATT_CS_BG_U");
    }

    // A row of the school stored as the screen saves it: every value 0 unless `values` says
    // otherwise, unified form, the school's own district as residence.
    void store(int type, int period, const Values& values) {
        // Defaults first, the caller's values last: a test can override the form number or the
        // residence as well as the figures. Overrides need the spelling used here, such as
        // FORM_NO, to replace the default.
        Values row;
        for (const std::string& c : columns_) row[c] = v(0);
        row["Dater"] = N;
        row["TYPE"] = L(type);
        row["FORM_NO"] = L(45);
        row["Period_ID"] = L(period);
        for (const auto& [name, value] : kOwn) row[name] = value;
        for (const auto& [name, value] : values) row[name] = value;
        insert("ATT_CS_BG_U", row);
    }
    // The row of type 2 tells whether the school ceased operation: OptionDay 1 means it did, while
    // 0, Null or no such row means it did not. At the second period this decides whether the two
    // sides and the tracks are checked.
    void ceased(int period, const Variant& optionDay = L(1)) {
        store(2, period, {{"OptionDay", optionDay}});
    }

    // The school's rows of the period as the screen hands them to the check.
    std::shared_ptr<ado::Recordset> screen(int period) {
        // The order by type puts the resident row (1) first, the hours row (2) next and
        // non-resident rows (11) last, whatever the order of storing. The expected order of
        // findings and the row positions in the failure test depend on it.
        return rows("SELECT * FROM ATT_CS_BG_U WHERE Period_ID = " + std::to_string(period) +
                    " ORDER BY TYPE, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID");
    }
    // A fatal assertion cannot be used in a function that returns a value, so a null result is
    // recorded as a failure and then answered with an empty list in place of a dereference.
    std::vector<std::string> findingsOf(const std::shared_ptr<ado::Recordset>& rs) {
        auto errors = validate::ValidateATT_CS_BG_U(rs, nullptr);
        EXPECT_NE(errors, nullptr);
        return errors ? vrules::rowsOf(*errors, kFields) : std::vector<std::string>{};
    }
    std::vector<std::string> findingsOf(int period) { return findingsOf(screen(period)); }

    std::vector<std::string> columns_;
};

TEST_F(AttCsBgUTest, ReportGroupsFollowTheRecordTypeAndTheForm) {
    // The form matters for type 1 alone: form 43 has a group without a side, while 45 and a Null
    // form give the resident one. Type 11 is non-resident on either form, and type 2 has no group.
    struct Case {
        int type;
        Variant form;
        const char* group;
    } cases[] = {
        {1, L(45), kRes},     {1, L(43), "Elementary and High School and Days of Operation"},
        {1, N, kRes},         {11, L(43), kNonRes},
        {11, L(45), kNonRes}, {2, L(43), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + vb::TextOf(c.form));
        auto row = vtest::makeRows({"Form_No"}, {{{"Form_No", c.form}}});
        EXPECT_EQ(validate::GetDaysOfOperationCaption(*row, c.type), c.group);
    }
}

TEST_F(AttCsBgUTest, SectionLimitsInEveryPeriod) {
    // The trailing digit selects one of four sets of ten lines, so ClassG4to63 is the sixth line
    // of the third set: 20 + 6 = A-26.
    const std::string a26 =
        F("A-26", "A", "ClassG4to63", "Classroom-based ADA included in line A-25",
          "Line A-26 must be less than or equal to line A-25", kRes);
    // Grades 9 to 12 are reported in column B, the lower grades in column A.
    const std::string a40 =
        F("A-40", "B", "ClassG9to124", "Classroom-based ADA included in line A-39",
          "Line A-40 must be less than or equal to line A-39", kRes);
    const std::string b10 =
        F("B-10", "B", "ClassB10High", "Classroom-based ADA included in line B-9",
          "Line B-10 must be less than or equal to line B-9", kRes);
    const std::string b12 =
        F("B-12", "A", "ClassAdaKSpEdNpsExLci", "Classroom-based ADA included in line B-11",
          "Line B-12 must be less than or equal to line B-11", kRes);
    const std::string elementary =
        F("A-43", "A", "RES_ELEM_GRADE1TO12_ENROLL",
          "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in section A",
          "Elementary cumulative enrollment on line A-43 must be greater than or equal to the sum "
          "of the Elementary ADA on lines A-3 + A-5 + A-7",
          kRes);
    const std::string high = F(
        "A-43", "B", "RES_HIGH_GRADE1TO12_ENROLL",
        "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in section A",
        "High cumulative enrollment on line A-43 must be greater than or equal to line A-9", kRes);
    const std::string b1 = F("B-1", "A", "RES_ELEM_SP_ED_KINDER", "Kindergarten",
                             "Lines B-1 + B-11 must be less than or equal to line A-1", kRes);
    // Same line, field and caption as b10 above, but another rule: B-10 is held against B-9 there,
    // and together with B-20 against A-10 here. One wrong figure can break both.
    const std::string b10a =
        F("B-10", "B", "ClassB10High", "Classroom-based ADA included in line B-9",
          "Lines B-10 + B-20 must be less than or equal to line A-10", kRes);
    // Grades 1-8 add up to 30.3 in decimal, not in binary floating point.
    const Values grades = {{"G1to31", v(10.1)}, {"G4to61", v(20.2)}};
    // Each case changes just enough to isolate a rule. For B-12, the figures are 2 against 1,
    // while 2 in both Kinder1 and ClassKinder1 keeps the section B sums within section A. For B-1,
    // 3 + 2.01 = 5.01 exceeds 5, but 3 + 2 does not. A Null on either side of a limit leaves it
    // unchecked, even with an enrollment of -1.
    struct Case {
        const char* name;
        Values row;
        std::vector<std::string> findings;
    } cases[] = {
        {"a clean row", {}, {}},
        {"classroom-based above its total", {{"ClassG4to63", v(0.01)}}, {a26}},
        {"classroom-based equal to its total", {{"ClassG4to63", v(5)}, {"G4to63", v(5)}}, {}},
        {"grades 9-12 in column B",
         {{"ClassG9to124", v(1)}, {"ClassB10High", v(1)}},
         {a40, b10, b10a}},
        {"a Null total", {{"ClassG4to63", v(1)}, {"G4to63", N}}, {}},
        {"section B's second kind",
         {{"ClassAdaKSpEdNpsExLci", v(2)},
          {"AdaKSpEdNpsExLci", v(1)},
          {"Kinder1", v(2)},
          {"ClassKinder1", v(2)}},
         {b12}},
        {"enrollment equal to the sum in decimal",
         with(grades, {{"RES_ELEM_GRADE1TO12_ENROLL", v(30.3)}}),
         {}},
        {"enrollment 0.01 short",
         with(grades, {{"RES_ELEM_GRADE1TO12_ENROLL", v(30.29)}}),
         {elementary}},
        {"a Null grade span", {{"RES_ELEM_GRADE1TO12_ENROLL", v(-1)}, {"G4to61", N}}, {}},
        {"high school enrollment",
         {{"RES_HIGH_GRADE1TO12_ENROLL", v(9.99)}, {"G9to121", v(10)}},
         {high}},
        {"section B above section A",
         {{"Kinder1", v(5)}, {"RES_ELEM_SP_ED_KINDER", v(3)}, {"AdaKSpEdNpsExLci", v(2.01)}},
         {b1}},
        {"section B equal to section A",
         {{"Kinder1", v(5)}, {"RES_ELEM_SP_ED_KINDER", v(3)}, {"AdaKSpEdNpsExLci", v(2)}},
         {}},
        {"a Null second kind of section B",
         {{"RES_ELEM_SP_ED_KINDER", v(3)}, {"AdaKSpEdNpsExLci", N}},
         {}},
        {"many at once, in order",
         {{"ClassG9to124", v(1)},
          {"ClassG4to63", v(1)},
          {"RES_HIGH_GRADE1TO12_ENROLL", v(-1)},
          {"RES_ELEM_SP_ED_KINDER", v(1)}},
         {a26, a40, high, b1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so rows of the case before must go first.
        exec("DELETE FROM ATT_CS_BG_U");
        // Single track with 180 days, and an hours row whose OptionDay is 0, keep the day and
        // track rules out of these cases.
        store(1, 2, with(kSingle180, c.row));
        store(2, 2, {});
        EXPECT_EQ(findingsOf(2), c.findings);
    }

    // A non-resident row, and the elementary and high school form, in every period.
    exec("DELETE FROM ATT_CS_BG_U");
    // Form 43 on the resident row changes its report group. The non-resident row keeps form 45,
    // and its group would be the same with 43.
    store(1, 1, {{"ClassG4to63", v(1)}, {"FORM_NO", L(43)}});
    store(11, 1, with(kElsewhere, {{"ClassG4to63", v(1)}}));
    const std::string ehs = "Elementary and High School and Days of Operation";
    // Cutting after the last bar keeps the text of the A-26 finding and swaps its group alone.
    EXPECT_EQ(findingsOf(1),
              (std::vector<std::string>{a26.substr(0, a26.rfind('|') + 1) + ehs,
                                        a26.substr(0, a26.rfind('|') + 1) + kNonRes}));
}

TEST_F(AttCsBgUTest, DaysOfOperationOfBothSidesAtAnnual) {
    const Values none;
    // Rules run in a fixed order: the comparison of the sides, missing track data, then the range
    // of single-track days. A resident side without days opposite a single-track one is judged as
    // single track, so its 0 also fails the range. Sides of 366 days agree with each other and
    // fail one by one. 1 and 365 are both within range, so that pair is merely unequal.
    struct Case {
        const char* name;
        Values resident;
        Values nonResident;
        std::vector<std::string> findings;
    } cases[] = {
        {"single track, equal", kSingle180, kSingle180, {}},
        {"single track, unequal", kSingle180, {{"NumberOfSchDayST", v(170.5)}}, {kR2}},
        {"resident single, non-resident multi", kSingle180, multiTrack(v(180)), {kR1, kR2}},
        {"multi track on both", multiTrack(v(180)), multiTrack(v(175)), {}},
        {"resident without days: single track by the non-resident side",
         multiTrack(v(0)),
         kSingle180,
         {kR1, kR2, kA1, singleDays(kAdaDaysRes)}},
        {"no days on either side", multiTrack(v(0)), multiTrack(v(0)), {kA1, kA2}},
        {"a Null track day count keeps the finding away",
         with(multiTrack(v(0)), {{"CNumberOfSchDayMT", N}}),
         multiTrack(v(0)),
         {kA2}},
        {"both above a year: one finding per side",
         {{"NumberOfSchDayST", v(366)}},
         {{"NumberOfSchDayST", v(366)}},
         {singleDays(kAdaDaysRes), singleDays(kAdaDaysNonRes)}},
        {"part of a day",
         {{"NumberOfSchDayST", v(0.5)}},
         {{"NumberOfSchDayST", v(0.5)}},
         {singleDays(kAdaDaysRes), singleDays(kAdaDaysNonRes)}},
        {"the bounds", {{"NumberOfSchDayST", v(1)}}, {{"NumberOfSchDayST", v(365)}}, {kR2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM ATT_CS_BG_U");
        store(1, 3, c.resident);
        // OptionDay is 0 here, yet the sides are compared: Annual does not need the school to have
        // ceased operation.
        store(2, 3, {});
        store(11, 3, with(kElsewhere, c.nonResident));
        EXPECT_EQ(findingsOf(3), c.findings);
    }
}

TEST_F(AttCsBgUTest, AMissingSideAtAnnualWhenTheSecondPeriodHasIt) {
    // A side is missed only if the stored second period has that same side. With {11} stored and
    // {2, 11} checked, there was no resident row before, so its absence at Annual is no finding.
    struct Case {
        const char* name;
        std::vector<int> stored;  // record types of the stored second period
        std::vector<int> annual;  // record types of the rows checked
        std::vector<std::string> findings;
    } cases[] = {
        {"no resident row, the second period has one", {1, 11}, {2, 11}, {kP1}},
        {"no non-resident row, the second period has one", {1, 11}, {1, 2}, {kP2}},
        {"neither, the second period has both", {1, 11}, {2}, {kP1, kP2}},
        {"no second period", {}, {2}, {}},
        {"the second period has the other side only", {11}, {2, 11}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM ATT_CS_BG_U");
        // The stored non-resident row has another residence than the Annual one. A side thus
        // counts as present whatever its district of residence.
        for (int type : c.stored) store(type, 2, with(kSingle180, type == 11 ? kFarther : kOwn));
        for (int type : c.annual) store(type, 3, with(kSingle180, type == 11 ? kElsewhere : kOwn));
        EXPECT_EQ(findingsOf(3), c.findings);
    }
}

TEST_F(AttCsBgUTest, CeasedOperationIsAStoredYesOnTheHoursRow) {
    // At P-2 the sides are compared only for a school that ceased operation; its multi-track
    // rows are then checked track by track (here track A lacks its days).
    const Values trackA = {{"AKADA", v(10)}, {"Kinder1", v(10)}, {"ANumberOfSchDayMT", v(0)}};
    // An Empty Variant stands for no hours row, while N stores one with a Null answer. Both must
    // act like a No.
    struct Case {
        const char* name;
        Variant optionDay;  // Empty: no hours row
        std::vector<std::string> findings;
    } cases[] = {
        {"Yes", L(1), {kR2, kTrackDays}},
        {"No", L(0), {}},
        {"Null", N, {}},
        {"no hours row", Variant(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM ATT_CS_BG_U");
        // The outer trackA sets track A's days to 0 after multiTrack() gave it 180. Its 10 ADA
        // equals Kinder1, so line C-3 holds and the missing days are the one track finding left.
        store(1, 2, with(multiTrack(v(180)), trackA));
        // Multi-track too, with days that differ: single-track answers agree, days do not.
        store(11, 2, with(with(kElsewhere, multiTrack(v(180))), {{"NumberOfSchDayST", v(-1)}}));
        // isEmpty() is true for the default Variant but not for Null, so the Null case still
        // stores its row.
        if (!c.optionDay.isEmpty()) ceased(2, c.optionDay);
        EXPECT_EQ(findingsOf(2), c.findings);
    }

    // Without the column nothing has ceased (the same row of a ceased school gets C-3).
    std::vector<std::string> columns = columns_;
    // This recordset is built in memory because a row read from the table would have the column.
    // The type, form and residence columns are then appended for the rule set to read.
    std::erase(columns, "OptionDay");
    columns.push_back("Type");
    columns.push_back("Form_No");
    columns.push_back("RES_COUNTY_ID");
    columns.push_back("RES_SCHOOL_DISTRICT_ID");
    auto noColumn = vtest::makeRows(
        columns, {{{"Type", v(1)}, {"Form_No", v(45)}, {"Period_ID", L(1)}, {"AKADA", v(10)}},
                  {{"Type", v(2)}, {"Period_ID", L(1)}}});
    EXPECT_EQ(findingsOf(noColumn).size(), 0u);
}

TEST_F(AttCsBgUTest, MultiTrackRowsOfASchoolThatCeasedAreCheckedWithinTheRow) {
    // The field name starts with a lower-case letter here, unlike the column AKADA. The findings
    // are compared as text, so the case has to match.
    const std::string c3 = sum(3, "akada", "Total Kindergarten", "line A-1");
    const std::string c11 = sum(11, "AG9to12ADA", "Total Grades 9 - 12", "lines A-9");
    const std::string c12 = sum(12, "AG9to12ClassADA", "Classroom-based ADA included in line C-11",
                                "line A-10", kRes, "B");
    // Extended year lines are held against three sets of section A at once. Kinder2, Kinder3 and
    // Kinder4 of 4, 3 and 3 require 10 over the tracks: 9 + 1 passes and 9 alone is a finding.
    const std::string c13 =
        sum(13, "AAdaKExYrMulti", "Total Kindergarten", "lines A-11 + A-21 + A-31");
    const std::string c23 = sum(23, "AAdaKNpsLciMulti", "Kindergarten", "lines B-1 + B-11");
    // Findings within a track name it twice, as the first letter of the field and at the end of
    // the message. Sum findings name track A's field for all tracks.
    const std::string bTrack =
        F("C-4", "A", "BKClassADA", "Classroom-based ADA included in line C-3",
          "Line C-4 must be less than or equal to line C-3 (Track B)", kRes);
    const std::string eTrack =
        F("C-32", "B", "EClassAda9to12NpsLciMulti", "Classroom-based ADA included in line C-31",
          "Line C-32 must be less than or equal to line C-31 (Track E)", kRes);
    const Values kinder30 = {{"AKADA", v(10)}, {"BKADA", v(20)}};
    // A sum takes all five tracks, and a Null in one of them or in the section line leaves it
    // unchecked. In the track B case the classroom-based sum holds, 1 against ClassKinder1 of 1,
    // but track B reports 1 of 0, so the rule within the track is what fires. In the NPS case
    // Kinder1 and AKADA of 1 keep lines B-1 and C-3 in order.
    struct Case {
        const char* name;
        Values row;
        std::vector<std::string> findings;
    } cases[] = {
        {"tracks that add up to section A", with(kinder30, {{"Kinder1", v(30)}}), {}},
        {"tracks 0.01 short", with(kinder30, {{"Kinder1", v(30.01)}}), {c3}},
        {"a sum equal in decimal only",
         {{"AKADA", v(10.1)}, {"BKADA", v(20.2)}, {"Kinder1", v(30.3)}},
         {}},
        {"a Null track column", with(kinder30, {{"CKADA", N}, {"Kinder1", v(31)}}), {}},
        {"a Null reference", {{"AAdaKExYrMulti", v(1)}, {"Kinder3", N}}, {}},
        {"grades 9-12: the message names lines, C-12 in column B",
         {{"AG9to12ADA", v(2)}, {"AG9to12ClassADA", v(1)}},
         {c11, c12}},
        {"extended year across three sets",
         {{"Kinder2", v(4)},
          {"Kinder3", v(3)},
          {"Kinder4", v(3)},
          {"AAdaKExYrMulti", v(9)},
          {"BAdaKExYrMulti", v(1)}},
         {}},
        {"extended year one short",
         {{"Kinder2", v(4)}, {"Kinder3", v(3)}, {"Kinder4", v(3)}, {"AAdaKExYrMulti", v(9)}},
         {c13}},
        {"NPS lines against section B",
         {{"RES_ELEM_SP_ED_KINDER", v(1)}, {"Kinder1", v(1)}, {"AKADA", v(1)}},
         {c23}},
        {"a track's classroom-based line above its total, in its track",
         {{"AKADA", v(1)}, {"Kinder1", v(1)}, {"ClassKinder1", v(1)}, {"BKClassADA", v(1)}},
         {bTrack}},
        // Track sums that hold (-1 + 1 = 0), with classroom-based lines above their tracks' totals.
        {"tracks A to E, pairs in order, then the day count",
         {{"AKADA", v(1)},
          {"Kinder1", v(1)},
          {"AKClassADA", v(-1)},
          {"BKClassADA", v(1)},
          {"AClassAda9to12NpsLciMulti", v(-1)},
          {"EClassAda9to12NpsLciMulti", v(1)},
          {"ANumberOfSchDayMT", v(0)}},
         {bTrack, eTrack, kTrackDays}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM ATT_CS_BG_U");
        // All tracks have 180 days, so a day finding can come only from a case that changes them.
        store(1, 2, with(multiTrack(v(180)), c.row));
        ceased(2);
        EXPECT_EQ(findingsOf(2), c.findings);
    }
}

TEST_F(AttCsBgUTest, TheDaysOfEachTrackThatReportsSecondPeriodAda) {
    // Zero fails for a track with second period ADA, 366 breaks both day rules, and -1 and Null
    // break neither. Two faulty tracks still give one finding per row; D's 5 ADA next to A's 10 is
    // why Kinder1 becomes 15. With extended year ADA alone, zero days are accepted.
    struct Case {
        const char* name;
        Values row;
        std::vector<std::string> findings;
    } cases[] = {
        {"no days", {{"ANumberOfSchDayMT", v(0)}}, {kTrackDays}},
        {"a year", {{"ANumberOfSchDayMT", v(365)}}, {}},
        {"above a year: both day rules", {{"ANumberOfSchDayMT", v(366)}}, {kYearDays, kTrackDays}},
        {"negative", {{"ANumberOfSchDayMT", v(-1)}}, {}},
        {"Null", {{"ANumberOfSchDayMT", N}}, {}},
        {"two tracks: one finding",
         {{"ANumberOfSchDayMT", v(0)},
          {"DNumberOfSchDayMT", v(0)},
          {"DKADA", v(5)},
          {"Kinder1", v(15)}},
         {kTrackDays}},
        {"another track above a year without ADA", {{"CNumberOfSchDayMT", v(400)}}, {kYearDays}},
        {"annual lines only",
         {{"AKADA", v(0)},
          {"Kinder1", v(0)},
          {"AAdaKExYrMulti", v(10)},
          {"Kinder2", v(10)},
          {"ANumberOfSchDayMT", v(0)}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM ATT_CS_BG_U");
        // The case goes on last, so it can take away the 10 ADA of track A that the other cases
        // rely on.
        store(1, 2, with(with(multiTrack(v(180)), {{"AKADA", v(10)}, {"Kinder1", v(10)}}), c.row));
        ceased(2);
        EXPECT_EQ(findingsOf(2), c.findings);
    }

    // The flag of the resident row does not carry into the non-resident row.
    exec("DELETE FROM ATT_CS_BG_U");
    store(1, 2,
          with(multiTrack(v(180)),
               {{"AKADA", v(10)}, {"Kinder1", v(10)}, {"ANumberOfSchDayMT", v(0)}}));
    store(11, 2, with(kElsewhere, multiTrack(v(180))));
    ceased(2);
    // The non-resident row has days in all tracks and no ADA, so a second finding could come only
    // from the resident row's state.
    EXPECT_EQ(findingsOf(2), std::vector<std::string>{kTrackDays});

    // Single track, the Annual period, and a school that did not cease get no track rules.
    for (int period : {2, 3}) {
        SCOPED_TRACE(period);
        exec("DELETE FROM ATT_CS_BG_U");
        // The track figures are wrong on purpose: 10 against line A-1 of 0, and track B's
        // classroom-based 1 against 0. No finding means the rules were not applied.
        store(1, period, with(kSingle180, {{"AKADA", v(10)}, {"BKClassADA", v(1)}}));
        if (period == 2) ceased(2);
        EXPECT_EQ(findingsOf(period), std::vector<std::string>{});
    }
    exec("DELETE FROM ATT_CS_BG_U");
    // Multi-track and wrong in the same way, but without an hours row, so the school has not
    // ceased operation and its second period tracks are left alone.
    store(1, 2, with(multiTrack(v(0)), {{"AKADA", v(10)}, {"BKClassADA", v(1)}}));
    EXPECT_EQ(findingsOf(2), std::vector<std::string>{});
}

TEST_F(AttCsBgUTest, AnnualTracksAgainstTheStoredRowsOfTheirOwnResidence) {
    // The stored second period: kindergarten 35.3 less 2 and 3 of section B, 30.3.
    const Values secondPeriod = {
        {"Kinder1", v(35.3)}, {"AdaKSpEdNpsExLci", v(2)}, {"RES_ELEM_SP_ED_KINDER", v(3)}};
    // 10.1 + 20.2 must equal the 30.3 left of the second period, although binary floating point
    // gives slightly different results for the two.
    const Values tracks = {{"AKADA", v(10.1)}, {"BKADA", v(20.2)}};
    const std::string c3 = sum(3, "akada", "Total Kindergarten",
                               "lines A-1 - B-1 - B-11 reported for the second period");
    const std::string c13 = sum(13, "AAdaKExYrMulti", "Total Kindergarten",
                                "lines A-11 + A-21 + A-31 reported for the annual period");
    // The caption ends with a space. The comparison is exact, so it must stay.
    const std::string c14 =
        sum(14, "AClassAdaKExYrMulti", "Classroom-based ADA included in line C-13 ",
            "lines A-12 + A-22 + A-32 reported for the annual period");
    const std::string c15 = sum(15, "AAda1to3ExYrMulti", "Total Extended Year Grades 1 - 3",
                                "lines A-13 + A-23 + A-33 reported for the annual period");
    // Second period lines use the stored row: 35.31 - 2 - 3 = 30.31 against 30.3 breaks both the
    // total and C-3. Annual lines use the Annual row, where 9 against 4 + 3 + 3 breaks C-13.
    // Without a stored second period neither kind is compared, so the extended year 1 in that case
    // goes unreported.
    struct Case {
        const char* name;
        Values stored;  // the second period's resident row; Empty Kinder1: none
        Values row;
        std::vector<std::string> findings;
    } cases[] = {
        {"tracks equal to the second period in decimal", secondPeriod, tracks, {}},
        {"0.01 apart: the line and the total",
         with(secondPeriod, {{"Kinder1", v(35.31)}}),
         tracks,
         {multiTotal("Days of Operation - Resident"), c3}},
        {"no stored second period", {}, with(tracks, {{"AAdaKExYrMulti", v(1)}}), {}},
        {"annual lines against the row as saved",
         secondPeriod,
         with(tracks, {{"Kinder2", v(4)},
                       {"Kinder3", v(3)},
                       {"Kinder4", v(3)},
                       {"AAdaKExYrMulti", v(9)},
                       {"ClassKinder2", v(1)},
                       {"G1to33", v(1)}}),
         {c13, c14, c15}},
        {"a Null classroom-based track column",
         with(secondPeriod, {{"ClassKinder1", v(1)}}),
         with(tracks, {{"AKClassADA", N}}),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM ATT_CS_BG_U");
        if (!c.stored.empty()) store(1, 2, with(multiTrack(v(180)), c.stored));
        // Kinder1 of the Annual row equals the tracks in each case. A C-3 finding can therefore
        // come only from the stored second period, not from the row being checked.
        store(1, 3, with(with(multiTrack(v(180)), c.row), {{"Kinder1", v(30.3)}}));
        EXPECT_EQ(findingsOf(3), c.findings);
    }

    // Every line off: thirty findings in line order, C-12 alone in column B.
    exec("DELETE FROM ATT_CS_BG_U");
    // The second period is all zeros and track E holds 1 in each ADA column, so each of the lines
    // C-3 to C-32 is off by 1.
    store(1, 2, multiTrack(v(180)));
    Values off = multiTrack(v(180));
    for (const std::string& c : columns_) {
        // Track E's thirty ADA columns (no underscore, unlike the elementary columns).
        if (c[0] == 'E' && c.find('_') == std::string::npos &&
            c.find("NumberOfSchDay") == std::string::npos)
            off[c] = v(1);
    }
    store(1, 3, off);
    // The lambda is called at once, so one run of the rule set supplies both lists and its
    // recordset is released afterwards.
    const auto lines = [&] {
        auto errors = validate::ValidateATT_CS_BG_U(screen(3), nullptr);
        return std::make_pair(vtest::column(*errors, "Line_Name"),
                              vtest::column(*errors, "Column_No"));
    }();
    std::vector<std::string> expectedLines = {"C-3"};  // the multi-track total
    std::vector<std::string> expectedColumns = {"A"};
    for (int line = 3; line <= 32; ++line) {
        expectedLines.push_back("C-" + std::to_string(line));
        // In these sum findings even C-32, also a line for grades 9 to 12, is in column A; within
        // a track, the same line is reported in column B.
        expectedColumns.push_back(line == 12 ? "B" : "A");
    }
    EXPECT_EQ(lines.first, expectedLines);
    EXPECT_EQ(lines.second, expectedColumns);

    // Each non-resident row against its own residence's second period.
    exec("DELETE FROM ATT_CS_BG_U");
    // The two residences have different figures, 10 and 20, and each equals its own Annual tracks.
    // Reading the other residence's row would give 10 against 20 and a finding.
    store(11, 2, with(with(kElsewhere, multiTrack(v(180))), {{"Kinder1", v(10)}}));
    store(11, 2, with(with(kFarther, multiTrack(v(180))), {{"Kinder1", v(20)}}));
    store(11, 3, with(with(kElsewhere, multiTrack(v(180))), {{"AKADA", v(10)}}));
    store(11, 3, with(with(kFarther, multiTrack(v(180))), {{"AKADA", v(20)}}));
    EXPECT_EQ(findingsOf(3), std::vector<std::string>{});
    // Raising one stored figure to 21 must affect the row of county 20 alone, which gives one
    // total and one line finding.
    exec("UPDATE ATT_CS_BG_U SET Kinder1 = 21 WHERE Period_ID = 2 AND RES_COUNTY_ID = 20");
    EXPECT_EQ(findingsOf(3),
              (std::vector<std::string>{
                  multiTotal("Days of Operation - Non Resident"),
                  sum(3, "akada", "Total Kindergarten",
                      "lines A-1 - B-1 - B-11 reported for the second period", kNonRes)}));
}

TEST_F(AttCsBgUTest, AFailureKeepsEarlierFindingsAndPutsTheRowsBack) {
    const std::string failure = vtest::unexpectedRow("ATT_CS_BG_U");
    // The resident row's second-period line is off; its Annual row is not stored, so the annual
    // lines cannot be compared and the non-resident row (with an A-26 finding) is not reached.
    store(1, 2, multiTrack(v(180)));
    store(1, 3, with(multiTrack(v(180)), {{"AKADA", v(1)}}));
    // The -1 makes the single-track days differ from the resident row's 0, which puts a finding
    // ahead of the row checks while both sides stay multi-track.
    store(11, 3,
          with(with(kElsewhere, multiTrack(v(180))),
               {{"NumberOfSchDayST", v(-1)}, {"ClassG4to63", v(1)}}));
    ceased(3);
    auto rs = screen(3);
    // Deleting after screen() leaves the recordset its three rows but takes away the stored Annual
    // row that the annual lines need. The check fails after the second period findings have been
    // added.
    exec("DELETE FROM ATT_CS_BG_U WHERE Period_ID = 3");
    // The last row is chosen as the position to be restored, since a recordset left on its first
    // row would not show whether the rule set put it back.
    rs->MoveLast();
    auto errors = validate::ValidateATT_CS_BG_U(rs, nullptr);
    ASSERT_NE(errors, nullptr);
    EXPECT_EQ(vtest::findings(*errors),
              (std::vector<std::string>{
                  withoutGroup(kR2), withoutGroup(multiTotal("")),
                  withoutGroup(sum(3, "akada", "Total Kindergarten",
                                   "lines A-1 - B-1 - B-11 reported for the second period")),
                  failure}));
    // A caller goes on using its recordset after a failed check, so the position, the row count
    // and the absence of a filter must all be as before.
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(vb::CLng(rs->Filter()), ado::adFilterNone);

    // A Null day count where the two sides are compared, and a Null in the multi-track total,
    // cannot be compared: they fail too.
    exec("DELETE FROM ATT_CS_BG_U");
    store(1, 3, {{"NumberOfSchDayST", N}});
    store(11, 3, with(kElsewhere, kSingle180));
    rs = screen(3);
    // Position 2 again differs from the first row, so this failure, which comes before any row
    // finding, is also seen to restore it.
    rs->MoveNext();
    EXPECT_EQ(vtest::findings(*validate::ValidateATT_CS_BG_U(rs, nullptr)),
              std::vector<std::string>{failure});
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    EXPECT_EQ(vb::CLng(rs->Filter()), ado::adFilterNone);

    exec("DELETE FROM ATT_CS_BG_U");
    // The Null is in the stored second period and not in the rows handed over. It fails the
    // multi-track total, which comes before the line sums, so the failure row stands alone.
    store(1, 2, with(multiTrack(v(180)), {{"G7to81", N}}));
    store(1, 3, multiTrack(v(180)));
    EXPECT_EQ(vtest::findings(*validate::ValidateATT_CS_BG_U(screen(3), nullptr)),
              std::vector<std::string>{failure});
}

TEST_F(AttCsBgUTest, AnEmptyInputAndTheDispatch) {
    // Nothing is stored yet, so the recordset is open without rows. The result must be open and
    // empty too, not null, and no filter may be left on the input.
    auto empty = screen(3);
    auto errors = validate::ValidateATT_CS_BG_U(empty, nullptr);
    ASSERT_NE(errors, nullptr);
    EXPECT_EQ(errors->State(), ado::adStateOpen);
    EXPECT_EQ(errors->RecordCount(), 0);
    EXPECT_EQ(vb::CLng(empty->Filter()), ado::adFilterNone);

    // Through the dispatch: every field of a finding. The form number is the catalogue's first
    // of the table: the elementary and high school form 43, before the unified 45.
    store(1, 2, {{"ClassKinder1", v(1)}});
    // The table name is passed in lower case: it still finds the rule set and comes back in
    // Table_Name as it was given.
    const auto result = validate::ValidateTable("att_cs_bg_u", screen(2), nullptr);
    ASSERT_NE(result, nullptr);
    // The description of the row's key goes to Where_Clause_Description, because Where_Clause is
    // taken by the report group.
    const std::string where =
        "Fiscal_Year = 2004 AND Period_ID = 2 AND County_ID = 19 AND School_District_ID = 64733 "
        "AND School_ID = 0";
    // The group is the resident one because it follows the form stored on the row, 45, while
    // Form_No shows the catalogue's 43. Line_Name2 repeats the line with its number padded to
    // three digits, A-2 as A-002.
    EXPECT_EQ(
        vrules::rowsOf(*result, {"FiscalYear",    "PeriodID",
                                 "CountyID",      "SchoolDistrictID",
                                 "School_ID",     "Table_Name",
                                 "FieldName",     "Where_Clause",
                                 "Error_Check",   "Form_No",
                                 "Line_Name",     "Error_Msg",
                                 "Error_Type",    "Where_Clause_Description",
                                 "Res_County_ID", "Res_School_District_ID",
                                 "Line_Name2",    "Caption",
                                 "Column_No",     "Caption2"}),
        std::vector<std::string>{"<Null>|<Null>|<Null>|<Null>|<Null>|att_cs_bg_u|ClassKinder1|" +
                                 std::string(kRes) +
                                 "|.|43|A-2|Line A-2 must be less than or equal to line "
                                 "A-1|E|" +
                                 where +
                                 "|<Null>|<Null>|A-002|Classroom-based ADA included in line "
                                 "A-1|A|<Null>"});
}

}  // namespace
