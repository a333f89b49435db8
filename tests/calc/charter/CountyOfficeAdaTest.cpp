// ADACOE, ADABGCOEALLOCATION and ADASCICS of the county office's charter school (10980,
// 9801003, not SBE-approved). The factor weighs the school's ADA on AttCsBgCoe, AttCoeCHCcSe and
// SciCs: over the whole year for ADACOE and ADASCICS, over the first row's period for the
// allocation.

#include <map>
#include <string>

#include "CharterFixture.h"
#include "calc/charter/CharterColumns.h"
#include "calc/front/GeneralRoutines.h"

namespace {

using namespace chartertest;
using namespace calc::charter;

class CountyOfficeAda : public CharterWorksheets {
  protected:
    template <typename Pairs>
    static std::vector<std::string> columnsOf(const Pairs& pairs) {
        std::vector<std::string> c;
        for (const auto& p : pairs) {
            c.push_back(p.reported);
            c.push_back(p.classroom);
        }
        return c;
    }
    void coeRow(int period, const std::map<std::string, std::string>& values) {
        std::vector<std::string> columns;
        for (const auto& span : attCsBgCoeSpans())
            for (const auto& c : columnsOf(span)) columns.push_back(c);
        entryRow("AttCsBgCoe", kKeyColumns, schoolKey(kCountyOffice, kCountySchool, period),
                 columns, values);
    }
    void sciCsRow(int period, const std::map<std::string, std::string>& values) {
        entryRow("SciCs", kKeyColumns, schoolKey(kCountyOffice, kCountySchool, period),
                 columnsOf(sciCsPrograms()), values);
    }
    void chcRow(int period, int resDistrict, const std::map<std::string, std::string>& values) {
        entryRow("AttCoeCHCcSe", std::string(kKeyColumns) + ", RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID",
                 schoolKey(kCountyOffice, kCountySchool, period) + ", 98, " +
                     std::to_string(resDistrict),
                 columnsOf(attCoeChcCsePairs()), values);
    }
    void allocationRow(int period, int resDistrict,
                       const std::map<std::string, std::string>& values) {
        std::vector<std::string> columns;
        for (const auto& span : attCsBgCoeAdaSpans())
            for (const auto& c : columnsOf(span)) columns.push_back(c);
        entryRow("AttCsBgCoeAda",
                 std::string(kKeyColumns) + ", RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID",
                 schoolKey(kCountyOffice, kCountySchool, period) + ", 98, " +
                     std::to_string(resDistrict),
                 columns, values);
    }
    // The school's year: AttCsBgCoe Annual regular K 50 / 50 and Kinder2 2 / 1, P-2 regular K 8 /
    // 6; SciCs P-1 40 / `sciClass`; AttCoeCHCcSe P-1 0.35 / 0.28 (the extended NPS/LCI twin).
    // Over the year T = 60 + 40 + 0.35 = 100.35, TC = 57 + sciClass + 0.28.
    void schoolYear(const char* sciClass) {
        coeRow(3, {{"KindergartenElementary", "50"}, {"KClassRoomADAElem", "50"},
                   {"Kinder2", "2"}, {"ClassKinder2", "1"}});
        coeRow(2, {{"KindergartenElementary", "8"}, {"KClassRoomADAElem", "6"}});
        sciCsRow(1, {{"CountySchoolTuitionFundElementary", "40"},
                     {"ClassADAIncludedAdultsHigh", sciClass}});
        chcRow(1, kSycamore,
               {{"NonPublicSchoolsLicensedChildrenInstitutionHighExtended", "0.35"},
                {"ClassNPSLCIHighExtended", "0.28"}});
    }
};

// TC 80.28 of T 100.35 is exactly 80 %: E = 1. One less classroom-based ADA on SciCs: below
// 80 %, not approved, Annual: E = 0. Annual lines: A = P-2 regular 8 + Annual Kinder2 2 = 10,
// B = 6 + 1 = 7, C 3, D 0.7; F = RV(3 x E), G = 7 + F.
TEST_F(CountyOfficeAda, CountyOfficeWorksheetWeighsTheWholeYear) {
    struct Case {
        const char* name;
        const char* sciClass;
        double e;
    } cases[] = {{"ExactlyEightyPercent", "23", 1}, {"BelowEightyPercent", "22", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        schoolYear(c.sciClass);
        auto rs = baseRows("ADACOE", kCountyOffice, kCountySchool, 3);
        EXPECT_TRUE(calc::DispatchCalculation("ADACoe", rs, nullptr).isTrue());
        expectRow(*rs, spanLines("KinderADA", {10, 7, 3, 0.7, c.e, 3 * c.e, 7 + 3 * c.e}));
        expectRow(*rs, spanLines("G9to12ADA", {0, 0, 0, 0, c.e, 0, 0}));
        execute({"DELETE FROM AttCsBgCoe", "DELETE FROM SciCs", "DELETE FROM AttCoeCHCcSe",
                 "DELETE FROM ADACOE"});
    }
    // Without its period's row only G is written; without any ADA, T = 0 gives E = 0.
    coeRow(2, {{"Kinder2", "4"}, {"ClassKinder2", "1"}});
    auto rs = baseRows("ADACOE", kCountyOffice, kCountySchool, 1);
    EXPECT_TRUE(calc::DispatchCalculation("ADACOE", rs, nullptr).isTrue());
    expectRow(*rs, {{"GKinderADA", 0}, {"EKinderADA", 0}});
}

// Annual rows of two districts of residence: 98765 keeps its P-2 allocation (K regular 5 / 2 and
// extended-year special day class 1 / 1: A 6, B 3); 98711 has only an Annual row, so its lines
// are Null and D is 0. The share is the Annual period's: AttCsBgCoe Annual 52 / 51, the P-1
// SciCs row not counted, so E = 1 (not approved).
TEST_F(CountyOfficeAda, AllocationKeepsTheSecondPeriodPerDistrict) {
    schoolYear("0");
    allocationRow(2, kSycamore, {{"KindergartenElementary", "5"}, {"KClassRoomADAElem", "2"},
                                 {"AdaKExYrSdc", "1"}, {"ClassAdaKExYrSdc", "1"}});
    allocationRow(3, kSycamore, {{"KindergartenElementary", "50"}});
    allocationRow(3, kMeadowlark, {{"KindergartenElementary", "7"}});
    auto rs = baseRows("ADABGCOEALLOCATION", kCountyOffice, kCountySchool, 3, 2,
                       ", RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID",
                       {"98, " + std::to_string(kMeadowlark), "98, " + std::to_string(kSycamore)});
    rs->MoveLast();
    EXPECT_TRUE(calc::DispatchCalculation("ADABGCoeAllocation", rs, nullptr).isTrue());
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->MoveFirst();  // 98711
    expectRow(*rs, spanLines("KinderADA", {kNull, kNull, kNull, 0, 1, kNull, kNull}));
    rs->MoveNext();  // 98765
    expectRow(*rs, spanLines("KinderADA", {6, 3, 3, 0.5, 1, 3, 6}));
    expectRow(*rs, spanLines("G1to3ADA", {0, 0, 0, 0, 1, 0, 0}));
}

// County-program lines carry their own A and B; the factor is the school's over the year.
// A-1 10 / 4: C 6, D 0.4, F = RV(6 x E), G = 4 + F. A-2 0 / 0: D 0.
TEST_F(CountyOfficeAda, CountyProgramLinesShareTheSchoolsFactor) {
    struct Case {
        const char* name;
        const char* sciClass;
        int period;
        double e;
    } cases[] = {{"ExactlyEightyPercent", "23", 2, 1},
                 {"BelowAtP1", "22", 1, 1},
                 {"BelowAtP2", "22", 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        schoolYear(c.sciClass);
        auto rs = baseRows("ADASCICS", kCountyOffice, kCountySchool, c.period, 2,
                           ", AdaAdjustmentKey, TotalReportedADA, ClassTotalReportedADA",
                           {"'A-1', 10, 4", "'A-2', 0, 0"});
        EXPECT_TRUE(calc::DispatchCalculation("ADAScics", rs, nullptr).isTrue());
        expectRow(*rs, {{"NonClassTotalReportedADA", 6}, {"NonClassADAAdjust", 0.4},
                        {"NonClassADAAdjustFactor", c.e}, {"TotalAdjustedClassADA", 6 * c.e},
                        {"TotalAdjustADA", 4 + 6 * c.e}});
        rs->MoveNext();
        expectRow(*rs, {{"NonClassADAAdjust", 0}, {"NonClassADAAdjustFactor", c.e},
                        {"TotalAdjustADA", 0}});
        execute({"DELETE FROM AttCsBgCoe", "DELETE FROM SciCs", "DELETE FROM AttCoeCHCcSe",
                 "DELETE FROM ADASCICS"});
    }
}

}  // namespace
