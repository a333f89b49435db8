// Block grant funding summaries: span block grant RV(rate x ADA, 0), in-lieu tax RV(lesser of tax
// by ADA and funding at state rates, 0) capped at the block grant, state aid the rest; the
// reductions from the single-track factor (when above 0), else the by-track grand totals, else 0;
// adjusted tax and state aid not below 0.

#include <string>

#include "BlockGrantFixture.h"

namespace {

using namespace chartertest;

class BlockGrantFunding : public BlockGrantWorksheets {
  protected:
    void rates(const std::string& kto3, const std::string& g4to6) {
        execute({"INSERT INTO Param (FISCAL_YEAR, BGPADAKTO3, BGPADAG4TO6, BGPADA7TO8, "
                 "BGPADA9TO12) VALUES (2004, " +
                 kto3 + ", " + g4to6 + ", 4200, 4300)"});
    }
    void taxPerAda(int district, const std::string& tax) {
        execute({std::string("INSERT INTO Preload (") + kKeyColumns +
                 ", LEA_TYPE, TaxPerADA) VALUES (2004, 2, 98, " + std::to_string(district) +
                 ", 0, 3, " + tax + ")"});
    }
};

// Unified school: 10.5 resident and 2 non-resident K-3 ADA at 4,000, tax per ADA 1,000.40.
TEST_F(BlockGrantFunding, UnifiedSingleTrackThenByTrackReduction) {
    rates("4000", "4100");
    taxPerAda(kSycamore, "1000.40");
    execute({std::string("INSERT INTO ADAPenaltyFactorBGU (") + kKeyColumns +
             ", SinglePenalty) VALUES (" + schoolKey(kSycamore, kSycamoreSchool, 2) +
             ", 0.028571)",
             std::string("INSERT INTO BlockGrantBGUTrack (") + kKeyColumns +
                 ", GrandTotStAidBG, GrandTrackTax) VALUES (" +
                 schoolKey(kSycamore, kSycamoreSchool, 2) + ", 2000, 14000)"});
    auto rs = baseRows("WSCSBG", kSycamore, kSycamoreSchool, 2, 1, ", GKto3R, GKto3NR",
                       {"10.5, 2"});
    ASSERT_TRUE(calc::DispatchCalculation("WSCSBG", rs, nullptr).isTrue());
    expectRow(*rs, {{"GKto3ADA", 4000},       {"G9to12ADA", 4300},     {"GKto3BGR", 42000},
                    {"G4to6BGR", 0},          {"TotBGR", 42000},       {"GKto3BGNR", 8000},
                    {"TotBGNR", 8000},        {"TotBG", 50000},        {"TaxPerADA", 1000.40},
                    {"TotalCharterADA", 12.5}, {"TotTax", 12505},      {"TotStAid", 37495},
                    {"TrackBlockGrant", 1071}, {"TrackInLieu", 357},
                    {"SinglePenaltyFactor", 0.028571}, {"AdjustedInlieu", 12148},
                    {"STTotStAid", 36424}});

    // A factor of 0 is no single-track shortfall: the by-track totals reduce, the tax to 0.
    execute({"UPDATE ADAPenaltyFactorBGU SET SinglePenalty = 0"});
    rs = rows("SELECT * FROM WsCsBg");
    ASSERT_TRUE(calc::DispatchCalculation("WSCSBG", rs, nullptr).isTrue());
    expectRow(*rs, {{"TrackBlockGrant", 2000}, {"TrackInLieu", 14000},
                    {"SinglePenaltyFactor", 0}, {"AdjustedInlieu", 0}, {"STTotStAid", 35495}});

    // Without either row nothing is reduced.
    execute({"DELETE FROM BlockGrantBGUTrack"});
    rs = rows("SELECT * FROM WsCsBg");
    ASSERT_TRUE(calc::DispatchCalculation("WSCSBG", rs, nullptr).isTrue());
    expectRow(*rs, {{"TrackBlockGrant", 0}, {"AdjustedInlieu", 12505}, {"STTotStAid", 37495}});
}

// Elementary/high school of a district that takes its tax from another (75622 from 61259):
// 0.5 ADA in K-3 and 4-6 at 4,000.80 give 2,000 each; the funding at state rates 4,000.80 is
// below the tax by ADA 5,000, so the tax is 4,001, capped at 4,000; state aid 0.
TEST_F(BlockGrantFunding, ElementaryHighTaxCappedAtTheBlockGrant) {
    rates("4000.80", "4000.80");
    taxPerAda(75622, "1");
    taxPerAda(61259, "5000");
    auto rs = baseRows("BLKFUNDEHS", 75622, 42, 2, 1, ", GKto3, G4to6ADA", {"0.5, 0.5"});
    ASSERT_TRUE(calc::DispatchCalculation("BLKFUNDEHS", rs, nullptr).isTrue());
    expectRow(*rs, {{"BGPADAKto3", 4000.80},  {"TotGKto3Fund", 2000}, {"TotG4to6", 2000},
                    {"TotCatADAFund", 4000},  {"TaxPerADA", 5000},    {"TotalCharterADA", 1},
                    {"ActinLieuPropTax", 4000}, {"TotStAidBG", 0},    {"TrackInLieu", 0},
                    {"AdjustedInlieu", 4000}, {"STTotStAid", 0}});

    // No Param row: the first rate fails, nothing is written.
    execute({"DELETE FROM Param", "UPDATE BLKFUNDEHS SET TotCatADAFund = NULL"});
    rs = rows("SELECT * FROM BLKFUNDEHS");
    EXPECT_TRUE(calc::DispatchCalculation("BLKFUNDEHS", rs, nullptr).isFalse());
    expectRow(*rs, {{"TotCatADAFund", kNull}});
}

}  // namespace
