// ADAATTCOECHCSSE of a charter school (Sycamore Ridge's keys: SBE-approved, SBEFact 85) with
// AttCoeCHCcSe rows for two districts of residence. Figures derived by hand:
//   P-2, residence 98765: community school E 10 / 6, NPS 56366 E 3 / 3; residence 98711:
//   special day class H 4 / 4. Annual, 98765: community school E 99 / 0, extended SDC E 2 / 1;
//   98711: extended NPS 56366 H 1 / 0.
// The totals add every row of the year: T 119, TC 14, below 80 %, approved: E = 0.85.
// Lines: C = A - B, D = B / A, F = RV(C x 0.85, 2), G = B + F (RV: RoundValue).

#include <map>
#include <string>
#include <vector>

#include "CharterFixture.h"
#include "ado/Recordset.h"
#include "calc/charter/CharterColumns.h"
#include "calc/front/GeneralRoutines.h"

namespace {

using namespace chartertest;
using namespace calc::charter;

class CountyOperatedCharterAda : public CharterWorksheets {
  protected:
    void chcRow(int period, int resDistrict, const std::map<std::string, std::string>& values) {
        std::vector<std::string> columns;
        for (const auto& p : attCoeChcCsePairs()) {
            columns.push_back(p.reported);
            columns.push_back(p.classroom);
        }
        entryRow("AttCoeCHCcSe",
                 std::string(kKeyColumns) + ", RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID",
                 schoolKey(kSycamore, kSycamoreSchool, period) + ", 98, " +
                     std::to_string(resDistrict),
                 columns, values);
    }
    // The worksheet rows of the period, residence 98711 first.
    std::shared_ptr<ado::Recordset> worksheetRows(int period) {
        return baseRows("ADAATTCOECHCSSE", kSycamore, kSycamoreSchool, period, 2,
                        ", res_County_ID, res_School_District_ID", {"98, 98765", "98, 98711"});
    }
};

TEST_F(CountyOperatedCharterAda, TwoResidencesAtSecondPeriodAndAnnual) {
    preload(kSycamore, kSycamoreSchool, "85");
    chcRow(2, kSycamore, {{"CountyCommunitySchoolsElemantary", "10"},
                          {"ClassCountyCommunitySchoolsElemantary", "6"},
                          {"SpEdNpNs56366Elem", "3"},
                          {"ClassSpEdNpNs56366Elem", "3"}});
    chcRow(2, kMeadowlark, {{"SpecialDayClassHigh", "4"}, {"ClassSpecialDayClassHigh", "4"}});
    chcRow(3, kSycamore, {{"CountyCommunitySchoolsElemantary", "99"},
                          {"SpecialDayClassExtendedYearElementary", "2"},
                          {"ClassSpecialDayClassExtendedYearElementary", "1"}});
    chcRow(3, kMeadowlark, {{"SpEdExtYr56366High", "1"}});

    auto p2 = worksheetRows(2);
    EXPECT_TRUE(calc::DispatchCalculation("ADAATTCOECHCSSE", p2, nullptr).isTrue());
    p2->MoveFirst();  // 98711
    expectRow(*p2, spanLines("G1to3ADAH", {4, 4, 0, 1, 0.85, 0, 4}));
    expectRow(*p2, spanLines("KinderADAE", {0, 0, 0, 0, 0.85, 0, 0}));
    p2->MoveNext();  // 98765
    expectRow(*p2, spanLines("KinderADAE", {10, 6, 4, 0.6, 0.85, 3.4, 9.4}));
    expectRow(*p2, spanLines("G7to8ADAE1", {3, 3, 0, 1, 0.85, 0, 3}));
    expectRow(*p2, spanLines("G1to3ADAH", {0, 0, 0, 0, 0.85, 0, 0}));

    // At Annual the community school and special day class lines keep the P-2 figures, the
    // others take the Annual ones (the P-2 NPS 56366 E 3 is not read). Entered on the second
    // row, the recordset is back there.
    execute({"DELETE FROM ADAATTCOECHCSSE"});
    auto annual = worksheetRows(3);
    annual->setAbsolutePosition(2);
    EXPECT_TRUE(calc::DispatchCalculation("ADAATTCOECHCSSE", annual, nullptr).isTrue());
    EXPECT_EQ(annual->AbsolutePosition(), 2);
    annual->MoveFirst();  // 98711
    expectRow(*annual, spanLines("G1to3ADAH", {4, 4, 0, 1, 0.85, 0, 4}));
    expectRow(*annual, spanLines("G9to12ADAH1", {1, 0, 1, 0, 0.85, 0.85, 0.85}));
    annual->MoveNext();  // 98765
    expectRow(*annual, spanLines("KinderADAE", {10, 6, 4, 0.6, 0.85, 3.4, 9.4}));
    expectRow(*annual, spanLines("G4to6ADAE", {2, 1, 1, 0.5, 0.85, 0.85, 1.85}));
    expectRow(*annual, spanLines("G7to8ADAE1", {0, 0, 0, 0, 0.85, 0, 0}));
}

}  // namespace
