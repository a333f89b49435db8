// Categorical block grant by track: per track TotCatAdaFund = RV(K-12 ADA x rate, 0), adjustment
// RV(grant x factor, 0), StTotCatBlkFund the sum of the rounded adjustments.

#include <string>

#include "BlockGrantFixture.h"

namespace {

using namespace chartertest;

class CatBlockGrantTrack : public BlockGrantWorksheets {};

// Rows from the county office table read its factors whatever the selector. Track B: 120.5 ADA
// at 400 give 48,200 and the adjustment 1,377 (1,377.1222); tracks C and D: 400 x 0.00125 is
// 0.5, rounded to 1 each before the sum; track A has a factor but no ADA, track E ADA but no
// factor.
TEST_F(CatBlockGrantTrack, GrantAndAdjustmentPerTrack) {
    execute({"INSERT INTO Param (FISCAL_YEAR, GpAdaKto12) VALUES (2004, 400)",
             std::string("INSERT INTO ADAPenaltyFactorBGCOE (") + kKeyColumns +
                 ", APenalty, BPenalty, CPenalty, DPenalty, EPenalty) VALUES (" +
                 schoolKey(kCountyOffice, kCountySchool, 2) +
                 ", 0.2, 0.028571, 0.00125, "
                 "0.00125, 0)"});
    auto rs = baseRows("CatBlkFundBGCOETrack", kCountyOffice, kCountySchool, 2, 1,
                       ", GKto12B, GKto12C, GKto12D, GKto12E", {"120.5, 1, 1, 10"});
    ASSERT_TRUE(calc::DispatchCalculation("CATBLKFUNDEHSTRACK", rs, nullptr).isTrue());
    expectRow(*rs, {{"GpAdaKto12A", 400},
                    {"GpAdaKto12E", 400},
                    {"TotCatAdaFundA", 0},
                    {"TrackA175Adj", 0.2},
                    {"TrackA175AdjBG", 0},
                    {"TotCatAdaFundB", 48200},
                    {"TrackB175AdjBG", 1377},
                    {"TrackC175AdjBG", 1},
                    {"TrackD175AdjBG", 1},
                    {"TotCatAdaFundE", 4000},
                    {"TrackE175AdjBG", 0},
                    {"StTotCatBlkFund", 1379}});

    // Without a factor row: False, the rates and grants written before the factors stay.
    execute({"DELETE FROM ADAPenaltyFactorBGCOE"});
    rs = rows("SELECT * FROM CatBlkFundBGCOETrack");
    EXPECT_TRUE(calc::DispatchCalculation("CATBLKFUNDBGCOETRACK", rs, nullptr).isFalse());
    expectRow(*rs, {{"TotCatAdaFundB", 48200}, {"TrackA175Adj", kNull}});
}

}  // namespace
