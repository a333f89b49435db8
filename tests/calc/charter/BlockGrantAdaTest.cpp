// ADAEHS, ADABGUR and ADABGUNR over ATT_CS_BG_U rows. Figures derived by hand:
// A = reported 1..4, B = class 1..4, C = A - B, D = B / A, E the school's factor,
// F = RV(C x E, 2), G = B + F (RV: RoundValue).

#include <map>
#include <string>

#include "CharterFixture.h"
#include "calc/front/GeneralRoutines.h"

namespace {

using namespace chartertest;

class BlockGrantAda : public CharterWorksheets {
  protected:
    void bgRow(int district, long school, int period, int form, int type, int resDistrict,
               const std::map<std::string, std::string>& values) {
        std::vector<std::string> columns;
        for (const char* span : {"Kinder", "G1to3", "G4to6", "G7to8", "G9to12"})
            for (int k = 1; k <= 4; ++k) {
                columns.push_back(span + std::to_string(k));
                columns.push_back(std::string("Class") + span + std::to_string(k));
            }
        entryRow("ATT_CS_BG_U",
                 std::string(kKeyColumns) + ", FORM_NO, TYPE, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID",
                 schoolKey(district, school, period) + ", " + std::to_string(form) + ", " +
                     std::to_string(type) + ", " +
                     (resDistrict ? "98, " + std::to_string(resDistrict) : "NULL, NULL"),
                 columns, values);
    }
};

// Kindergarten A 10, B 6; grades 1-3 A 20, B 9: T 30, TC 15 (50 %). Approved with SBEFact 85:
// E 0.85; C 4 and 11, D 0.6 and 0.45, F RV(3.4) and RV(9.35), G 9.4 and 18.35; the other spans 0.
TEST_F(BlockGrantAda, ElementaryHighSchoolApprovedBelowEightyPercent) {
    preload(kSycamore, kSycamoreSchool, "85");
    bgRow(kSycamore, kSycamoreSchool, 2, 43, 1, 0,
          {{"Kinder1", "10"}, {"ClassKinder1", "6"}, {"G1to31", "20"}, {"ClassG1to31", "9"}});
    // Neither a non-resident row of form 43 nor a form-45 row enters the lines or the share.
    bgRow(kSycamore, kSycamoreSchool, 2, 43, 11, kMeadowlark, {{"ClassKinder2", "100"}});
    bgRow(kSycamore, kSycamoreSchool, 2, 45, 1, 0, {{"ClassKinder2", "100"}});
    auto rs = baseRows("ADAEHS", kSycamore, kSycamoreSchool, 2);
    EXPECT_TRUE(calc::DispatchCalculation("ADAEhs", rs, nullptr).isTrue());
    expectRow(*rs, spanLines("KinderADA", {10, 6, 4, 0.6, 0.85, 3.4, 9.4}));
    expectRow(*rs, spanLines("G1to3ADA", {20, 9, 11, 0.45, 0.85, 9.35, 18.35}));
    expectRow(*rs, spanLines("G9to12ADA", {0, 0, 0, 0, 0.85, 0, 0}));
}

// Kinder2 10 with 5 classroom-based (50 %): an approved school (SBEFact 70) gets 0.7 in every
// period (F 3.5, G 8.5); one without approval 1 at P-1 (G 10) and 0 later (G = B = 5).
TEST_F(BlockGrantAda, FactorByApprovalAndPeriod) {
    struct Case {
        const char* name;
        int district;
        long school;
        int period;
        double e, f, g;
    } cases[] = {
        {"ApprovedP1", kSycamore, kSycamoreSchool, 1, 0.7, 3.5, 8.5},
        {"ApprovedP2", kSycamore, kSycamoreSchool, 2, 0.7, 3.5, 8.5},
        {"ApprovedAnnual", kSycamore, kSycamoreSchool, 3, 0.7, 3.5, 8.5},
        {"NotApprovedP1", kMeadowlark, kMeadowlarkSchool, 1, 1, 5, 10},
        {"NotApprovedP2", kMeadowlark, kMeadowlarkSchool, 2, 0, 0, 5},
        {"NotApprovedAnnual", kMeadowlark, kMeadowlarkSchool, 3, 0, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preload(c.district, c.school, "70", c.period);
        bgRow(c.district, c.school, c.period, 43, 1, 0, {{"Kinder2", "10"}, {"ClassKinder2", "5"}});
        auto rs = baseRows("ADAEHS", c.district, c.school, c.period);
        EXPECT_TRUE(calc::DispatchCalculation("ADAEHS", rs, nullptr).isTrue());
        expectRow(*rs, spanLines("KinderADA", {10, 5, 5, 0.5, c.e, c.f, c.g}));
        execute({"DELETE FROM ATT_CS_BG_U", "DELETE FROM ADAEHS", "DELETE FROM Preload"});
    }
}

// Meadowlark (not approved), Annual. Resident: P-2 Kinder1 4 / class 4, Annual Kinder2 2 / 0 (the
// Annual Kinder1 99 is not read): A 6, B 4. Non-resident from 98765: P-2 Kinder1 3 / 3, Annual
// Kinder2 1.35 / 1.28: 4.35 and 4.28; from 98722 only an Annual row of 0. A P-2 row of 98733,
// which has no Annual row, is not counted. T = 6 + 4.35 = 10.35, TC = 4 + 4.28 = 8.28: exactly
// 80 %, E = 1 on both worksheets. D is the double nearest the exact quotient 4.28 / 4.35.
TEST_F(BlockGrantAda, ResidentAndNonResidentRowsShareTheSchoolTotals) {
    const int d = kMeadowlark;
    const long s = kMeadowlarkSchool;
    bgRow(d, s, 3, 45, 1, 0, {{"Kinder1", "99"}, {"ClassKinder1", "99"}, {"Kinder2", "2"}});
    bgRow(d, s, 2, 45, 1, 0, {{"Kinder1", "4"}, {"ClassKinder1", "4"}});
    bgRow(d, s, 3, 45, 11, 98765, {{"Kinder2", "1.35"}, {"ClassKinder2", "1.28"}});
    bgRow(d, s, 2, 45, 11, 98765, {{"Kinder1", "3"}, {"ClassKinder1", "3"}});
    bgRow(d, s, 3, 45, 11, 98722, {});
    bgRow(d, s, 2, 45, 11, 98733, {{"Kinder1", "100"}});
    auto resident = baseRows("ADABGUR", d, s, 3);
    EXPECT_TRUE(calc::DispatchCalculation("ADABguR", resident, nullptr).isTrue());
    expectRow(*resident, spanLines("KinderADA", {6, 4, 2, 4.0 / 6.0, 1, 2, 6}));
    expectRow(*resident, spanLines("G4to6ADA", {0, 0, 0, 0, 1, 0, 0}));
    auto nonResident = baseRows("ADABGUNR", d, s, 3);
    EXPECT_TRUE(calc::DispatchCalculation("ADABguNR", nonResident, nullptr).isTrue());
    expectRow(*nonResident, spanLines("KinderADA", {4.35, 4.28, 0.07, 0.98390804597701154, 1, 0.07, 4.35}));
}

// Without its own rows in the period a worksheet writes only G = 0; A to F keep what they hold.
// A non-resident worksheet of a school without resident rows decides E on its own lines. A Null
// entry column makes the span's A, C, F and G Null, and the school total Null (E = 0).
TEST_F(BlockGrantAda, MissingRowsAndNulls) {
    const int d = kMeadowlark;
    const long s = kMeadowlarkSchool;
    bgRow(d, s, 2, 45, 11, 98765, {{"Kinder2", "10"}, {"ClassKinder2", "9"}});
    auto resident = baseRows("ADABGUR", d, s, 2, 1, ", AKinderADA", {"7"});
    EXPECT_TRUE(calc::DispatchCalculation("ADABGUR", resident, nullptr).isTrue());
    expectRow(*resident, {{"AKinderADA", 7}, {"GKinderADA", 0}, {"GG9to12ADA", 0}});
    auto nonResident = baseRows("ADABGUNR", d, s, 2);
    EXPECT_TRUE(calc::DispatchCalculation("ADABGUNR", nonResident, nullptr).isTrue());
    expectRow(*nonResident, spanLines("KinderADA", {10, 9, 1, 0.9, 1, 1, 10}));

    execute({"UPDATE ATT_CS_BG_U SET Kinder3 = NULL"});
    nonResident = rows("SELECT * FROM ADABGUNR");
    EXPECT_TRUE(calc::DispatchCalculation("ADABGUNR", nonResident, nullptr).isTrue());
    expectRow(*nonResident,
              spanLines("KinderADA", {kNull, 9, kNull, 0, 0, kNull, kNull}));
    expectRow(*nonResident, spanLines("G1to3ADA", {0, 0, 0, 0, 0, 0, 0}));
}

// Two worksheet rows are both filled from the first row's inputs; the recordset comes back on
// the row it stood on, after success and after a failure (no entry table).
TEST_F(BlockGrantAda, EveryRowFromTheFirstRowsInputsAndPositionKept) {
    bgRow(kSycamore, kSycamoreSchool, 2, 43, 1, 0, {{"Kinder2", "10"}, {"ClassKinder2", "10"}});
    execute({"CREATE TABLE two AS SELECT * FROM ADAEHS WHERE 0",
             "INSERT INTO two (" + std::string(kKeyColumns) + ") VALUES (" +
                 schoolKey(kSycamore, kSycamoreSchool, 2) + "), (" +
                 schoolKey(kSycamore, kSycamoreSchool, 2) + ")"});
    auto rs = rows("SELECT * FROM two");
    rs->MoveLast();
    EXPECT_TRUE(calc::DispatchCalculation("ADAEHS", rs, nullptr).isTrue());
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext())
        expectRow(*rs, {{"GKinderADA", 10}, {"EKinderADA", 1}});
    execute({"DROP TABLE ATT_CS_BG_U"});
    rs->MoveLast();
    EXPECT_TRUE(calc::DispatchCalculation("ADAEHS", rs, nullptr).isFalse());
    EXPECT_EQ(rs->AbsolutePosition(), 2);
}

}  // namespace
