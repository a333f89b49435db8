// HANDICAPPEDROCPPROCESS of Larchmere Unified (98765), rows of P-2 and Annual, with the Annual
// SE_SDCOE_ROCPH row only. Rates 1234.56, 2.5, 1000; proration 0.95. Derived by hand, RV(x) is
// RoundValue to 0 decimals: visually handicapped RV(10.5 * 1234.56 = 12962.88) = 12963, deaf
// RV(1 * 2.5) = 3 (a half goes up), orthopedic 2 * 1000 = 2000. P-2: 14966 * 0.95 = 14217.7,
// never rounded. Annual, limited by the expenditures 12000, 0 and 5000: 14000 * 0.95 = 13300.

#include "ProgramsFixture.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/programs/Programs.h"

namespace {

using namespace programstest;

class HandicappedRocp : public ProgramWorksheets {
  protected:
    void SetUp() override {
        ProgramWorksheets::SetUp();
        add("Param", {{"FISCAL_YEAR", "2004"},
                      {"RocphandiVisually", "1234.56"},
                      {"RocphandiDeaf", "2.5"},
                      {"RocphandiOrtho", "1000"},
                      {"HandicappedROCPSftyStateProrationFactor", "0.95"}});
        add("SE_SDCOE_ROCPH", leaKey(98765, 0, 3) + Values{{"ADA_HADICAPPED_PERSONS", "10.5"},
                                                           {"ADA_DEAF_PERSONS", "1"},
                                                           {"ADA_ORTHO_HANDICAP", "2"},
                                                           {"EXP_HADICAPPED_PERSONS", "12000"},
                                                           {"EXP_DEAF_PERSONS", "0"},
                                                           {"EXP_ORTHO_HANDICAP", "5000"}});
        add("HANDICAPPEDROCPPROCESS", leaKey(98765, 0, 2));
        add("HANDICAPPEDROCPPROCESS", leaKey(98765, 0, 3));
    }
};

// The row current on entry chooses the sources; each row's own period the expenditure limit.
TEST_F(HandicappedRocp, EntryRowChoosesTheSourcesAndEachRowsPeriodTheLimit) {
    auto rs = worksheet("HANDICAPPEDROCPPROCESS");
    rs->MoveLast();
    ASSERT_TRUE(calc::DispatchCalculation("HandicappedRocpProcess", rs, nullptr).isTrue());
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->MoveFirst();
    expectRow(*rs, {{"VADA", 10.5},
                    {"VAmt", 12963},
                    {"DAmt", 3},
                    {"OAmt", 2000},
                    {"VExp", 12000},
                    {"VTot", 12963},
                    {"DTot", 3},
                    {"BAdj", 14966},
                    {"StateProrationFactor", 0.95},
                    {"HRocpTot", 14217.7}});
    rs->MoveNext();
    expectRow(*rs, {{"VTot", 12000}, {"DTot", 0}, {"OTot", 2000}, {"BAdj", 14000},
                    {"HRocpTot", 13300}});
}

// Standing on the P-2 row, for which the LEA has no SE_SDCOE_ROCPH row: everything is 0.
TEST_F(HandicappedRocp, NoRocpRowCountsAsZeroAndNoParamRowFails) {
    auto rs = worksheet("HANDICAPPEDROCPPROCESS");
    ASSERT_TRUE(calc::CalcHANDICAPPEDROCPPROCESS(rs, nullptr));
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext())
        expectRow(*rs, {{"VADA", 0}, {"VAmt", 0}, {"OExp", 0}, {"BAdj", 0}, {"HRocpTot", 0}});

    execute({"DELETE FROM Param"});
    rs = worksheet("HANDICAPPEDROCPPROCESS");
    EXPECT_FALSE(calc::CalcHANDICAPPEDROCPPROCESS(rs, nullptr));
    execute({"DELETE FROM HANDICAPPEDROCPPROCESS"});
    EXPECT_TRUE(calc::CalcHANDICAPPEDROCPPROCESS(worksheet("HANDICAPPEDROCPPROCESS"), nullptr));
}

}  // namespace
