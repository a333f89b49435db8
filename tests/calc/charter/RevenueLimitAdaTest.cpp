// ADARLR and ADARLNR over ATT_CS_RL rows. Figures derived by hand:
// A, B the variant's columns, C = A - B, D = B / A (0 unless A > 0), E the school's factor from
// the totals T (every reported column of both residences) and TC (their classroom-based twins),
// F = RV(C x E, 2), G = B + F (RV: RoundValue).

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CharterFixture.h"
#include "ado/Recordset.h"
#include "calc/charter/CharterAda.h"
#include "calc/front/GeneralRoutines.h"

namespace {

using namespace chartertest;

const char* const kStems[] = {
    "KinderADA",         "G1to3ADA",          "G4to6ADA",          "G7to8ADA",
    "G9to12ADA",         "SpEdSDClassE",      "SpEdSDClassH",      "SpEdNpNs56366E",
    "SpEdNpNs56366H",    "SpEdNpNs56836E",    "SpEdNpNs56836H",    "ExtSpEdSDClassE",
    "ExtSpEdSDClassH",   "ExtSpEdNpNs56366E", "ExtSpEdNpNs56366H", "ExtSpEdNpNs56836E",
    "ExtSpEdNpNs56836H"};

// Every ATT_CS_RL column the worksheets read.
const std::vector<std::string> kInputs = {
    "ELEM_REGSCHL_KINDER", "AdaClassEK", "ELEM_REGSCHL_GRADE1TO3", "AdaClassE1to3",
    "ELEM_REGSCHL_GRADE4TO6", "AdaClassE4to6", "ELEM_REGSCHL_GRADE7TO8", "AdaClassE7to8",
    "HIGH_REGSCHL_GRADE9TO12", "AdaClassH9to12", "ELEM_SP_ED_SP_DAY_CLASS", "AdaSpEdDayClassE",
    "HIGH_SP_ED_SP_DAY_CLASS", "AdaSpEdDayClassH", "ELEM_SP_ED_NONPUB_56366", "AdaSpEdNps56366E",
    "HIGH_SP_ED_NONPUB_56366", "AdaSpEdNps56366H", "ELEM_SP_ED_NONPUB_56836", "AdaSpEdNps56836E",
    "HIGH_SP_ED_NONPUB_56836", "AdaSpEdNps56836H", "SpDayElem", "ClassSpDayElem", "SpDayHigh",
    "ClassSpDayHigh", "ExtYrNpNSElem", "ClassExtYrNpNSElem", "ExtYrNpNSHigh", "ClassExtYrNpNSHigh",
    "ExtYrNpNS1Elem", "ClassExtYrNpNS1Elem", "ExtYrNpNS1High", "ClassExtYrNpNS1High",
    "NRES_ELEM_KINDER", "AdaNonResClassEK", "NRES_ELEM_GRADE1TO3", "AdaNonResClassE1to3",
    "NRES_ELEM_GRADE4TO6", "AdaNonResClassE4to6", "NRES_ELEM_GRADE7TO8", "AdaNonResClassE7to8",
    "NRES_HIGH_GRADE9TO12", "AdaNonResClassH9to12", "TotSpEdSDCElem", "ClassTotSpEdSDCElem",
    "TotSpEdSDCHigh", "ClassTotSpEdSDCHigh", "TotSpEdNPNS56366Elem", "ClassTotSpEdNPNS56366Elem",
    "TotSpEdNPNS56366High", "ClassTotSpEdNPNS56366High", "TotSpEdNPNS56836Elem",
    "ClassTotSpEdNPNS56836Elem", "TotSpEdNPNS56836High", "ClassTotSpEdNPNS56836High",
    "SpDayNRElem", "ClassSpDayNRElem", "SpDayNRHigh", "ClassSpDayNRHigh", "ExtYrNpNSNRElem",
    "ClassExtYrNpNSNRElem", "ExtYrNpNSNRHigh", "ClassExtYrNpNSNRHigh", "ExtYrNpNS1NRElem",
    "ClassExtYrNpNS1NRElem", "ExtYrNpNS1NRHigh", "ClassExtYrNpNS1NRHigh",
};

class RevenueLimitAda : public CharterWorksheets {
  protected:
    // An ATT_CS_RL row of the school: every input 0 but those given ("NULL" for a Null).
    void attendance(int district, long school, int period,
                    const std::map<std::string, std::string>& values) {
        entryRow("ATT_CS_RL", kKeyColumns, schoolKey(district, school, period), kInputs, values);
    }
    // The stems not named keep 0 in every line (E: the row's factor).
    void expectOtherStemsZero(ado::Recordset& rs, const std::vector<std::string>& named,
                              double e) {
        for (const char* stem : kStems) {
            if (std::find(named.begin(), named.end(), stem) != named.end()) continue;
            SCOPED_TRACE(stem);
            expectRow(rs, spanLines(stem, {0, 0, 0, 0, e, 0, 0}));
        }
    }
};

// Sycamore (approved, SBEFact 72.5), P-2. Resident: Kinder 10 / 6, special day class E 4.25 / 2,
// extended 56836 H 1 / 0. Non-resident: Kinder 5 / 2, special day class H (total line) 0.75 / 0.
// T = 5 + 0.75 + 10 + 4.25 + 1 = 21, TC = 2 + 6 + 2 = 10: below 80 %, E = RV(0.725) = 0.73.
// Resident Kinder C 4, D 0.6, F 2.92, G 8.92; SDC E C 2.25, D 2 / 4.25, F RV(1.6425) 1.64,
// G 3.64; ext 56836 H C 1, D 0, F 0.73, G 0.73. Non-resident Kinder C 3, D 0.4, F 2.19, G 4.19;
// SDC H C 0.75, F RV(0.5475) 0.55, G 0.55.
TEST_F(RevenueLimitAda, ResidentAndNonResidentShareTheSchoolTotals) {
    preload(kSycamore, kSycamoreSchool, "72.5");
    attendance(kSycamore, kSycamoreSchool, 2,
               {{"ELEM_REGSCHL_KINDER", "10"}, {"AdaClassEK", "6"},
                {"ELEM_SP_ED_SP_DAY_CLASS", "4.25"}, {"AdaSpEdDayClassE", "2"},
                {"ExtYrNpNS1High", "1"}, {"NRES_ELEM_KINDER", "5"}, {"AdaNonResClassEK", "2"},
                {"TotSpEdSDCHigh", "0.75"}});

    auto resident = baseRows("ADARLR", kSycamore, kSycamoreSchool, 2);
    EXPECT_TRUE(calc::DispatchCalculation("adarlr", resident, nullptr).isTrue());
    expectRow(*resident, spanLines("KinderADA", {10, 6, 4, 0.6, 0.73, 2.92, 8.92}));
    expectRow(*resident, spanLines("SpEdSDClassE", {4.25, 2, 2.25, 2 / 4.25, 0.73, 1.64, 3.64}));
    expectRow(*resident, spanLines("ExtSpEdNpNs56836H", {1, 0, 1, 0, 0.73, 0.73, 0.73}));
    expectOtherStemsZero(*resident, {"KinderADA", "SpEdSDClassE", "ExtSpEdNpNs56836H"}, 0.73);

    auto nonResident = baseRows("ADARLNR", kSycamore, kSycamoreSchool, 2);
    EXPECT_TRUE(calc::DispatchCalculation("ADARLNR", nonResident, nullptr).isTrue());
    expectRow(*nonResident, spanLines("KinderADA", {5, 2, 3, 0.4, 0.73, 2.19, 4.19}));
    expectRow(*nonResident, spanLines("SpEdSDClassH", {0.75, 0, 0.75, 0, 0.73, 0.55, 0.55}));
    expectOtherStemsZero(*nonResident, {"KinderADA", "SpEdSDClassH"}, 0.73);
}

// Meadowlark (not approved), Annual. The annual row's Kinder is Null and is never read: with a
// P-2 row (Kinder 8 / 8; its special education 50 is not read) the grade spans come from it,
// special education (extended SDC E 2 / 0) from the annual row: T 10, TC 8, exactly 80 % -> E 1,
// ext F 2, G 2. Without a P-2 row the grade spans are 0 and add nothing: T 2, TC 0 -> E 0 at
// Annual, ext F 0, G 0.
TEST_F(RevenueLimitAda, AnnualTakesGradeSpansFromTheSecondPeriod) {
    for (bool withP2 : {true, false}) {
        SCOPED_TRACE(withP2 ? "WithP2" : "WithoutP2");
        if (withP2)
            attendance(kMeadowlark, kMeadowlarkSchool, 2,
                       {{"ELEM_REGSCHL_KINDER", "8"}, {"AdaClassEK", "8"}, {"SpDayElem", "50"}});
        attendance(kMeadowlark, kMeadowlarkSchool, 3,
                   {{"ELEM_REGSCHL_KINDER", "NULL"}, {"AdaClassEK", "NULL"}, {"SpDayElem", "2"}});
        auto rs = baseRows("ADARLR", kMeadowlark, kMeadowlarkSchool, 3);
        EXPECT_TRUE(calc::DispatchCalculation("ADARLR", rs, nullptr).isTrue());
        if (withP2) {
            expectRow(*rs, spanLines("KinderADA", {8, 8, 0, 1, 1, 0, 8}));
            expectRow(*rs, spanLines("ExtSpEdSDClassE", {2, 0, 2, 0, 1, 2, 2}));
        } else {
            expectRow(*rs, spanLines("KinderADA", {0, 0, 0, 0, 0, 0, 0}));
            expectRow(*rs, spanLines("ExtSpEdSDClassE", {2, 0, 2, 0, 0, 0, 0}));
        }
        execute({"DELETE FROM ATT_CS_RL", "DELETE FROM ADARLR"});
    }
}

// A Null input: grades 1-3 reported Null (classroom 1) gives A Null, C Null, D 0, F and G Null;
// grades 4-6 classroom Null (reported 3) gives B, C, D, F and G Null. Either makes T or TC Null:
// T Null -> E 0 (Sycamore is approved, yet E is 0).
TEST_F(RevenueLimitAda, NullInputsPropagate) {
    preload(kSycamore, kSycamoreSchool, "70");
    attendance(kSycamore, kSycamoreSchool, 1,
               {{"ELEM_REGSCHL_GRADE1TO3", "NULL"}, {"AdaClassE1to3", "1"},
                {"ELEM_REGSCHL_GRADE4TO6", "3"}, {"AdaClassE4to6", "NULL"}});
    auto rs = baseRows("ADARLR", kSycamore, kSycamoreSchool, 1);
    EXPECT_TRUE(calc::DispatchCalculation("ADARLR", rs, nullptr).isTrue());
    expectRow(*rs, spanLines("G1to3ADA", {kNull, 1, kNull, 0, 0, kNull, kNull}));
    expectRow(*rs, spanLines("G4to6ADA", {3, kNull, kNull, kNull, 0, kNull, kNull}));
    expectRow(*rs, spanLines("KinderADA", {0, 0, 0, 0, 0, 0, 0}));
}

// Without the period's attendance row (a P-2 row does not count at P-1) every row gets 0 in its
// G columns and keeps lines A to F as they were.
TEST_F(RevenueLimitAda, NoAttendanceWritesOnlyLineG) {
    attendance(kSycamore, kSycamoreSchool, 2, {{"ELEM_REGSCHL_KINDER", "10"}});
    auto rs = baseRows("ADARLNR", kSycamore, kSycamoreSchool, 1, 1,
                       ", AKinderADA, EKinderADA, GKinderADA, GSpEdSDClassH", {"5, 0.5, 7, 3"});
    EXPECT_TRUE(calc::DispatchCalculation("ADARLNR", rs, nullptr).isTrue());
    expectRow(*rs, {{"AKinderADA", 5}, {"EKinderADA", 0.5}, {"GKinderADA", 0},
                    {"GSpEdSDClassH", 0}});
}

// Meadowlark (not approved), rows of P-1 and P-2 with the P-1 row's inputs (Kinder 10 / 5):
// each row's own period decides E (1 at P-1: F 5, G 10; 0 at P-2: G 5). Standing on the second
// row, the recordset is back there afterwards. An empty recordset answers True; a row lacking
// line D fails after A to C were written, on the row it stood on.
TEST_F(RevenueLimitAda, RowsFollowTheirPeriodAndThePositionComesBack) {
    auto empty = rows("SELECT * FROM ADARLR");
    EXPECT_TRUE(calc::CalcADARLR(empty, nullptr));

    attendance(kMeadowlark, kMeadowlarkSchool, 1, {{"ELEM_REGSCHL_KINDER", "10"}, {"AdaClassEK", "5"}});
    baseRows("ADARLR", kMeadowlark, kMeadowlarkSchool, 1);
    auto rs = baseRows("ADARLR", kMeadowlark, kMeadowlarkSchool, 2);
    rs->setAbsolutePosition(2);
    EXPECT_TRUE(calc::CalcADARLR(rs, nullptr));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    expectRow(*rs, spanLines("KinderADA", {10, 5, 5, 0.5, 0, 0, 5}));
    rs->MoveFirst();
    expectRow(*rs, spanLines("KinderADA", {10, 5, 5, 0.5, 1, 5, 10}));

    std::string columns = kKeyColumns;
    for (const char* line : {"A", "B", "C"})
        for (const char* stem : kStems) columns += std::string(", ") + line + stem;
    auto partial = rows("SELECT " + columns + " FROM ADARLR ORDER BY PERIOD_ID");
    partial->setAbsolutePosition(2);
    EXPECT_FALSE(calc::CalcADARLR(partial, nullptr));
    EXPECT_EQ(partial->AbsolutePosition(), 2);
    partial->MoveFirst();
    expectRow(*partial, {{"AKinderADA", 10}, {"BKinderADA", 5}, {"CKinderADA", 5}});
}

}  // namespace
