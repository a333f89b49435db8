// The necessary small school allowances (BRLSDNSHS): the two allowance tables through the
// calculation, the add-on, and which entry rows the Annual period reads.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "RevenueFixture.h"
#include "calc/district/Revenue.h"
#include "calc/front/GeneralRoutines.h"

namespace revenuetest {
namespace {

using calctest::expectRow;

class SmallSchools : public RevenueWorksheet {
  protected:
    // One school's worksheet row with its entry row (the current year) and its Preload row (the
    // prior year), and the district's add-on rate, replacing what was there.
    void school(int type, long id, const std::string& teachers, const std::string& ada,
                const std::string& rate = "NULL", int period = 2, int district = 98765) {
        const bool elementary = type == 2;
        execute({"DELETE FROM BRLSDNSHS", "DELETE FROM BRL_SD_NSHS_ADA",
                 "DELETE FROM BRL_SD_NSES_ADA", "DELETE FROM Preload", "DELETE FROM REVCALC"});
        insert("BRLSDNSHS", key(period, district, id) + Values{{"Type", std::to_string(type)}});
        insert(elementary ? "BRL_SD_NSES_ADA" : "BRL_SD_NSHS_ADA",
               key(period, district, id) +
                   Values{{"NumberOfTeacher", teachers},
                          {elementary ? "ELEM_ADA_GRADEK8" : "HIGH_ADA_GRADE9TO12", ada}});
        insert("Preload", key(period, district, id) +
                              Values{{"LEA_TYPE", "4"},
                                     {elementary ? "PYAnnCerTech" : "PYAnnCerTechH", teachers},
                                     {elementary ? "PYAnnSsADA" : "PYAnnSsHADA", ada}});
        if (rate != "NULL")
            insert("REVCALC", key(period, district) + Values{{"TotRedADANSS", rate}});
    }
    std::shared_ptr<ado::Recordset> calculated() {
        auto rs = rows("SELECT * FROM BRLSDNSHS");
        EXPECT_TRUE(calc::DispatchCalculation("BrlSdNshs", rs, nullptr).isTrue());
        return rs;
    }
};

// The same ADA and teachers in both years; the years differ only in the elementary table's
// lowest band (current year: above 0 for the ADA amount, and for a direct lookup from 1, or above
// 0 at school 6008759; prior year: from 1 throughout).
TEST_F(SmallSchools, AllowanceTables) {
    struct Case {
        int type;
        long school;
        const char* teachers;
        const char* ada;
        double current, prior;
    } cases[] = {
        // High schools: up to two teachers 88460 each; direct lookup in the teacher's band;
        // otherwise the lesser of the teacher and the ADA amount.
        {1, 9802004, "2", "100", 176920, 176920},
        {1, 9802004, "0", "50", 0, 0},
        {1, 9802004, "3", "0", 393180, 393180},
        {1, 9802004, "5", "45", 570100, 570100},
        {1, 9802004, "5", "100", 570100, 570100},  // teacher 570100 < ADA 835480
        {1, 9802004, "5", "10", 393180, 393180},   // ADA 393180 < teacher 570100
        {1, 9802004, "16", "300", 1454700, 1454700},
        {1, 9802004, "14", "300", 1366240, 1366240},
        {1, 9802004, "4", "19.5", 481640, 481640},
        {1, 9802004, "4", "19.49", 393180, 393180},
        {1, 9802004, "4", "19.495", 0, 0},  // between two bands: no ADA amount
        {1, 9802004, "NULL", "50", 0, 0},   // an empty count is no row of the table
        // Elementary schools.
        {2, 9802005, "1", "0.5", 108975, 0},
        {2, 9802005, "0", "30", 0, 217950},
        {2, 9802005, "5", "100", 326925, 326925},
        {2, 9802005, "3", "80", 326925, 326925},
        {2, 9802005, "4", "80", 326925, 326925},
        {2, 9802005, "1", "25", 108975, 108975},
        {2, 9802005, "2", "24.49", 108975, 108975},
        // School 6008759: one teacher up to 20.49, two from 20.5.
        {2, 6008759, "1", "22", 108975, 108975},
        {2, 6008759, "1", "0.5", 108975, 0},
        {2, 6008759, "2", "24.49", 217950, 217950},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.school) + ": " + c.teachers + " teachers, ADA " + c.ada);
        school(c.type, c.school, c.teachers, c.ada);
        auto rs = calculated();
        expectRow(*rs, {{"SsAllow", c.current},
                        {"SsAllow1", c.prior},
                        {"AddOnProration", 0},
                        {"SsHighAllow", c.current},
                        {"SsHighAllow1", c.prior}});
    }
}

// The add-on at the district's rate of 4321.50: ADA 20.25 x 4321.50 = 87510.375, the prior
// year's rounded to whole dollars for high schools only; nothing where there is no allowance.
TEST_F(SmallSchools, AddOnFollowsTheRowsType) {
    school(1, 9802004, "2", "20.25", "4321.5");
    auto rs = calculated();
    expectRow(*rs, {{"SsADA", 20.25},
                    {"SsCerTeach", 2},
                    {"PYAnnSsHADA", 20.25},
                    {"PYAnnCerTechH", 2},
                    {"AddOnProration", 4321.5},
                    {"AddOnProration1", 4321.5},
                    {"SsAlloAddOn", 87510.375},
                    {"SsAlloAddOn1", 87510},
                    {"SsHighAllow", 176920 + 87510.375},
                    {"SsHighAllow1", 176920 + 87510}});

    school(2, 9802005, "1", "20.25", "4321.5");
    rs = calculated();
    expectRow(*rs, {{"SsAllow", 108975}, {"SsAlloAddOn1", 87510.375}});

    // Listed for the high school table: its elementary figures in that table, the elementary
    // add-on (15 x 4321.50 = 64822.5, unrounded).
    execute({"UPDATE QVN_LEAS SET CalculateAsHighSchoolList = -1 WHERE SCHOOL_ID = 9802005"});
    school(2, 9802005, "3", "15", "4321.5");
    rs = calculated();
    expectRow(*rs, {{"SsAllow", 393180}, {"SsAlloAddOn1", 64822.5}});

    school(1, 9802004, "0", "20.25", "4321.5");
    rs = calculated();
    expectRow(*rs, {{"SsAllow", 0}, {"SsAlloAddOn", 0}, {"SsAlloAddOn1", 0}, {"SsHighAllow", 0}});

    // Without the school's entry and Preload rows its figures are 0.
    execute({"DELETE FROM BRL_SD_NSHS_ADA", "DELETE FROM Preload"});
    rs = calculated();
    expectRow(*rs, {{"SsADA", 0}, {"SsCerTeach", 0}, {"PYAnnSsHADA", 0}, {"PYAnnCerTechH", 0}});
}

// At the Annual period a district without a migrant population (North Larchmere Union High)
// is calculated from its schools' second-period rows; one with it (Larchmere Unified) from the
// Annual rows. Second period: 5 teachers and ADA 45 (570100); Annual: 8 and 90 (835480).
TEST_F(SmallSchools, AnnualPeriodReadsTheSecondPeriodUnlessMigrant) {
    for (const auto& [district, schoolId, expected] :
         {std::tuple{98722, 9802002L, 570100.0}, std::tuple{98765, 9802004L, 835480.0}}) {
        SCOPED_TRACE(district);
        school(1, schoolId, "8", "90", "NULL", 3, district);
        insert("BRL_SD_NSHS_ADA",
               key(2, district, schoolId) +
                   Values{{"NumberOfTeacher", "5"}, {"HIGH_ADA_GRADE9TO12", "45"}});
        auto rs = calculated();
        expectRow(*rs, {{"SsAllow", expected}});
    }
}

}  // namespace
}  // namespace revenuetest
