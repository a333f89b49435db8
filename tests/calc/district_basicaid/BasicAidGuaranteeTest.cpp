// BAIDGADJ of Brackenridge Elementary (98711), period 2, with a basic aid of 120 per ADA and a
// minimum guarantee of 2400. Figures derived by hand: RV(x, 0) is RoundValue to whole dollars.

#include <string>

#include "DistrictFixture.h"
#include "calc/front/GeneralRoutines.h"

namespace {

using namespace districttest;

struct Case {
    const char* name;
    // BRLSDRLADA: ElemAda1, HighAda1, RegChartADA and the ten county-program and nonpublic
    // ADA columns; nullptr: no row.
    const char* ada;
    const char* stateAid;  // DISTREVLT.StPortRevLt; nullptr: no row
    std::vector<Expected> expected;
};

// 600 + 300.2 + 50 + (10 + 5 + 4 + 3 + 2 + 1.2 + 10 + 5 + 4 + 6 = 50.2) = 1000.4;
// guarantee RV(1000.4 * 120, 0) = 120048, above the minimum.
const char* const kAda1000 = "600, 300.2, 50, 10, 5, 4, 3, 2, 1.2, 10, 5, 4, 6";

TEST_F(DistrictWorksheets, BasicAidGuaranteeMakesUpTheShortfallOfTheStateAid) {
    const Case cases[] = {
        {"GuaranteeAboveTheMinimum",
         kAda1000,
         "100000",
         {{"TotStAidPort", 100000},
          {"TotalADA", 1000.4},
          {"BasicAidFactor", 120},
          {"BaAidGuarantee", 120048},
          {"BAMinGuarantee", 2400},
          {"AllowAdjust", 120048},
          {"BAdj", 120048},
          {"TotBAGAdj", 20048}}},
        // RV(10 * 120, 0) = 1200 is below the minimum.
        {"MinimumAboveTheGuarantee",
         "10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0",
         "0",
         {{"BaAidGuarantee", 1200}, {"AllowAdjust", 2400}, {"BAdj", 2400}, {"TotBAGAdj", 2400}}},
        {"StateAidAboveTheGuarantee", kAda1000, "130000", {{"BAdj", 0}, {"TotBAGAdj", 0}}},
        {"StateAidEqualToTheGuarantee", kAda1000, "120048", {{"BAdj", 120048}, {"TotBAGAdj", 0}}},
        {"NoRevenueLimitRowIsNoStateAid",
         kAda1000,
         nullptr,
         {{"TotStAidPort", 0}, {"BAdj", 120048}, {"TotBAGAdj", 120048}}},
        // The row brings the ADA of an earlier run (77); without the ADA worksheet it is 0.
        {"NoAdaRowIsNoAda",
         nullptr,
         "1000",
         {{"TotalADA", 0},
          {"BaAidGuarantee", 0},
          {"AllowAdjust", 2400},
          {"BAdj", 2400},
          {"TotBAGAdj", 1400}}},
        // One empty ADA column empties the ADA and the guarantee; the minimum serves.
        {"EmptyAdaColumn",
         "600, 300.2, 50, 10, 5, NULL, 3, 2, 1.2, 10, 5, 4, 6",
         "0",
         {{"TotalADA", kNull},
          {"BaAidGuarantee", kNull},
          {"AllowAdjust", 2400},
          {"TotBAGAdj", 2400}}},
        // An empty state aid portion compares with nothing: the adjustment is empty.
        {"EmptyStateAid",
         kAda1000,
         "NULL",
         {{"TotStAidPort", kNull}, {"BAdj", 120048}, {"TotBAGAdj", kNull}}},
    };
    execute(
        {"INSERT INTO Param (FISCAL_YEAR, BasicAidFactor, StAidBfAdjFactor) "
         "VALUES (2004, 120, 2400)"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execute({"DELETE FROM BRLSDRLADA", "DELETE FROM DISTREVLT", "DELETE FROM BAIDGADJ",
                 std::string("INSERT INTO BAIDGADJ (") + kKeyColumns +
                     ", School_Name, TotalADA) VALUES (" + districtKey(98711) +
                     ", 'Brackenridge Elementary School District', 77)"});
        if (c.ada) {
            execute({std::string("INSERT INTO BRLSDRLADA (") + kKeyColumns +
                     ", ElemAda1, HighAda1, RegChartADA, AnnNonPubADA, ExtAnnNonPubADA, "
                     "AnnCommADA, P2CtySpEdADA, CountyOfficeSplClass, P2CtyCommADA, "
                     "AnnCtyNpsLci, AnnCtyNpsLciExt, SpEdNpNs56366, ExtSpEdNpNs56366) VALUES (" +
                     districtKey(98711) + ", " + c.ada + ")"});
        }
        if (c.stateAid) {
            execute({std::string("INSERT INTO DISTREVLT (") + kKeyColumns +
                     ", StPortRevLt) VALUES (" + districtKey(98711) + ", " + c.stateAid + ")"});
        }
        auto rs = worksheet("BAIDGADJ");
        ASSERT_TRUE(calc::DispatchCalculation("BAidGAdj", rs, nullptr).isTrue());
        expectRow(*rs, c.expected);
    }

    // Without the year's parameters the first read of them fails; steps 1 and 2 stay.
    execute({"DELETE FROM Param"});
    auto rs = worksheet("BAIDGADJ");
    EXPECT_TRUE(calc::DispatchCalculation("BAIDGADJ", rs, nullptr).isFalse());
    expectRow(*rs, {{"TotStAidPort", kNull}, {"TotalADA", 1000.4}, {"BasicAidFactor", kNull}});
}

}  // namespace
