// The revenue of a new necessary small continuation high school (BRLSDNSCHS): Millrace
// Continuation High School (9802003) of North Larchmere Union High (98722), period 2.
//   Param: foundation factor 1500, cumulative COLA 1.05, add-on per ADA 20.50.
//   Preload of the district: prior-year add-ons 3000, second-period continuation ADA 40.
// Derivation with 4 teachers and ADA 50: no band match (row 4 ends at 38.49); teacher amount
// 134260 < ADA amount 156500 (row 5), so 134260; ContFound = 50 x 1500 = 75000; NewContFound =
// 59260; TotNSCHSRev = 59260 x 1.05 = 62223; CurrentYearIncrease = 40 x 20.50 = 820;
// NSCHSRev = 62223 + 3000 + 820 = 66043.

#include <gtest/gtest.h>

#include <string>

#include "RevenueFixture.h"
#include "calc/district/Revenue.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/DateTime.h"

namespace revenuetest {
namespace {

using calctest::expectRow;
using calctest::kNull;

class Continuation : public RevenueWorksheet {
  protected:
    void SetUp() override {
        RevenueWorksheet::SetUp();
        calc::SetWorksheetClock([] { return vb::DateSerial(2004, 9, 30); });
        insert("Param", {{"FISCAL_YEAR", "2004"},
                         {"FoundFactor", "1500"},
                         {"CumCOLA", "1.05"},
                         {"PriorYearAddOn", "20.5"}});
        insert("Preload",
               key(2, 98722) +
                   Values{{"LEA_TYPE", "3"}, {"PriorYearAddOns", "3000"}, {"P2ContADA", "40"}});
        insert("BRL_SD_NSCHS_ADA",
               key(2, 98722, 9802003) + Values{{"DATERAPPROVED", "'2003-08-15'"},
                                               {"HIGH_ADA", "50"},
                                               {"NumberOfTeacher", "4"}});
        insert("BRLSDNSCHS", key(2, 98722, 9802003) + Values{{"School_Name", "'Millrace'"}});
    }
    void TearDown() override {
        calc::SetWorksheetClock(nullptr);
        RevenueWorksheet::TearDown();
    }
    std::shared_ptr<ado::Recordset> calculated() {
        auto rs = rows("SELECT * FROM BRLSDNSCHS ORDER BY SCHOOL_ID");
        EXPECT_TRUE(calc::DispatchCalculation("BRLSDNSCHS", rs, nullptr).isTrue());
        return rs;
    }
    void entry(const char* teachers, const char* ada) {
        execute({std::string("UPDATE BRL_SD_NSCHS_ADA SET NumberOfTeacher = ") + teachers +
                 ", HIGH_ADA = " + ada});
    }
};

TEST_F(Continuation, RevenueOfAContinuationHighSchool) {
    auto rs = calculated();
    EXPECT_EQ(rs->Value("DateApp").asDate(), vb::DateSerial(2003, 8, 15));
    expectRow(*rs, {{"ADAContHighSchl", 50},
                    {"FTECertified", 4},
                    {"ContFoundPgmAmt", 134260},
                    {"FoundFactor", 1500},
                    {"ContFound", 75000},
                    {"NewContFound", 59260},
                    {"CumCOLA", 1.05},
                    {"TotNSCHSRev", 62223},
                    {"PriorYearAddOns", 3000},
                    {"P2ContADA", 40},
                    {"PriorYearAddOn", 20.5},
                    {"CurrentYearIncrease", 820},
                    {"NSCHSRev", 66043}});
}

// The foundation program amount by teachers and ADA; 1 teacher at ADA 19 earns more at the
// foundation factor (28500) than the program gives (22240), so nothing is new.
TEST_F(Continuation, FoundationProgramAmounts) {
    struct Case {
        const char* teachers;
        const char* ada;
        double amount, newFoundation;
    } cases[] = {
        {"2", "12.5", 44480, 25730},   // band match
        {"6", "30", 134260, 89260},    // ADA amount (row 4) below the teacher amount
        {"20", "100", 223220, 73220},  // no teacher amount: the ADA amount
        {"4", "19.5", 134260, 105010}, {"4", "19.49", 0, 0},  // neither a band match nor in the
                                                              // bands from row 4
        {"15", "286.49", 378900, 0},   {"9", "286.5", 0, 0}, {"NULL", "100", 223220, 73220},
        {"1", "19", 22240, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.teachers) + " teachers, ADA " + c.ada);
        entry(c.teachers, c.ada);
        auto rs = calculated();
        expectRow(*rs, {{"ContFoundPgmAmt", c.amount}, {"NewContFound", c.newFoundation}});
    }
    // An empty ADA lies in no band, and the empty difference is not set to 0.
    entry("5", "NULL");
    auto rs = calculated();
    expectRow(*rs, {{"ContFoundPgmAmt", 0}, {"NewContFound", kNull}, {"NSCHSRev", kNull}});
}

// Without its entry row the school is calculated with today's date, ADA 0 and no teachers; a
// second school of the district gets the same district figures.
TEST_F(Continuation, SchoolsWithoutAnEntryRow) {
    execute({"DELETE FROM BRL_SD_NSCHS_ADA"});
    insert("BRLSDNSCHS", key(2, 98722, 9802006));
    auto rs = calculated();
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rs->Value("DateApp").asDate(), vb::DateSerial(2004, 9, 30));
        expectRow(*rs, {{"ADAContHighSchl", 0},
                        {"FTECertified", 0},
                        {"ContFoundPgmAmt", 0},
                        {"ContFound", 0},
                        {"NewContFound", 0},
                        {"TotNSCHSRev", 0},
                        {"CurrentYearIncrease", 820},
                        {"NSCHSRev", 3820}});
        rs->MoveNext();
    }
}

// No Preload row of the district: the read of its add-ons fails after the school's own figures.
TEST_F(Continuation, WithoutTheDistrictsPreloadRowItFails) {
    execute({"UPDATE Preload SET LEA_TYPE = 4"});
    auto rs = rows("SELECT * FROM BRLSDNSCHS");
    EXPECT_FALSE(calc::CalcBRLSDNSCHS(rs, nullptr));
    expectRow(*rs, {{"TotNSCHSRev", 62223}, {"PriorYearAddOns", kNull}, {"NSCHSRev", kNull}});
}

}  // namespace
}  // namespace revenuetest
