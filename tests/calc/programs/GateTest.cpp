// GATEPROCESS of Larchmere Unified (98765) and of the county office (10980), period 2, deficit
// factor 0.9. Each case gives, A-3 (Preload), A-6, A-9 (Param) and A-8 (Preload); the
// expected lines are derived by hand: A-4 = A-2 + A-3, A-5 = RV(A-1 * A-4), A-7 = RV(A-4 * A-6),
// A-11 below 1500 ADA the greatest of, from 1500 the greater of A-7 and
// A-5, A-12 = RV(A-11 * 0.9) or 0 without ADA. RV(x) is RoundValue to 0 decimals.

#include <string>

#include "ProgramsFixture.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/programs/Programs.h"

namespace {

using namespace programstest;

Values gatePreload(long district, int leaType, const std::string& a1, const std::string& a2,
                   const std::string& a3, const std::string& a8) {
    return leaKey(district) + Values{{"ROP", "0"},
                                     {"LEA_TYPE", std::to_string(leaType)},
                                     {"GATE1999_00PerADA", a1},
                                     {"GATE_PYP2ADA_District", a2},
                                     {"GATE_PYP2ADA_Charter", a3},
                                     {"Allow1998_99", a8}};
}

class Gate : public ProgramWorksheets {
  protected:
    std::shared_ptr<ado::Recordset> run(long district, bool expected = true) {
        execute({"DELETE FROM GATEPROCESS"});
        add("GATEPROCESS", leaKey(district));
        auto rs = worksheet("GATEPROCESS");
        EXPECT_EQ(calc::DispatchCalculation("GateProcess", rs, nullptr).isTrue(), expected);
        return rs;
    }
    void param(const std::string& a6, const std::string& a9) {
        execute({"DELETE FROM Param"});
        add("Param", {{"FISCAL_YEAR", "2004"},
                      {"GATEStateWidePerADAAmt", a6},
                      {"GATEMinFundGuarantee", a9},
                      {"GATEDeficitFactor", "0.9"}});
    }
};

TEST_F(Gate, AllowanceBySizeOfTheLea) {
    struct Case {
        const char* name;
        const char *a1, *a2, *a3, *a6, *a9, *a8;
        double a4, a5, a7, a11, a12;
    };
    const Case cases[] = {
        // The guarantee beats both allowances, the 1998-99 allowance beats the guarantee.
        {"SmallLea", "50", "1000", "100", "60", "70000", "80000", 1100, 55000, 66000, 80000,
         72000},
        {"LargeLeaHasNoGuaranteeNorFloor", "50", "2000", "0", "60", "200000", "300000", 2000,
         100000, 120000, 120000, 108000},
        // RV(14999.9) = 15000, RV(29999.8) = 30000.
        {"JustBelow1500", "10", "1499.99", "0", "20", "50000", "0", 1499.99, 15000, 30000,
         50000, 45000},
        {"At1500", "10", "1500", "0", "20", "50000", "0", 1500, 15000, 30000, 30000, 27000},
        {"TieAtTheTop", "60", "1000", "100", "60", "3000", "0", 1100, 66000, 66000, 66000, 59400},
        {"NoAdaKeepsTheGuaranteeButPaysNothing", "50", "0", "0", "60", "70000", "0", 0, 0, 0,
         70000, 0},
        // RV(0.5 * 1701 = 850.5) = 851: the half goes up.
        {"HalfGoesUp", "0.5", "1701", "0", "0", "0", "0", 1701, 851, 0, 851, 766},
        // No strict greatest and a Null among the three: the line stays empty.
        {"NullGuarantee", "50", "1000", "100", "60", "NULL", "80000", 1100, 55000, 66000, kNull,
         kNull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        param(c.a6, c.a9);
        execute({"DELETE FROM Preload"});
        add("Preload", gatePreload(98765, 3, c.a1, c.a2, c.a3, c.a8));
        auto rs = run(98765);
        expectRow(*rs, {{"TotalPYP2ADA", c.a4},
                        {"PerADAAmt1999_00_times_TotalPYP2ADA", c.a5},
                        {"TotalPYP2ADA_times_StateWidePerADAAmt", c.a7},
                        {"DistFunding", c.a11},
                        {"AdjustDistFunding", c.a12}});
    }
}

// A district id beginning with 10 takes the county office's Preload row (LEA type 2); an LEA
// without its Preload row fails.
TEST_F(Gate, CountyOfficeTakesItsOwnPreloadRow) {
    param("60", "0");
    add("Preload", gatePreload(10980, 3, "1", "1", "0", "0"));
    add("Preload", gatePreload(10980, 2, "50", "2000", "0", "0"));
    auto rs = run(10980);
    expectRow(*rs, {{"TotalPYP2ADA", 2000}, {"DistFunding", 120000}});
    run(98765, false);
}

}  // namespace
