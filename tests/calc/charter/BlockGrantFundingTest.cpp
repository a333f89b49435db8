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
        execute(
            {"INSERT INTO Param (FISCAL_YEAR, BGPADAKTO3, BGPADAG4TO6, BGPADA7TO8, "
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
    auto rs =
        baseRows("WSCSBG", kSycamore, kSycamoreSchool, 2, 1, ", GKto3R, GKto3NR", {"10.5, 2"});
    ASSERT_TRUE(calc::DispatchCalculation("WSCSBG", rs, nullptr).isTrue());
    expectRow(*rs, {{"GKto3ADA", 4000},
                    {"G9to12ADA", 4300},
                    {"GKto3BGR", 42000},
                    {"G4to6BGR", 0},
                    {"TotBGR", 42000},
                    {"GKto3BGNR", 8000},
                    {"TotBGNR", 8000},
                    {"TotBG", 50000},
                    {"TaxPerADA", 1000.40},
                    {"TotalCharterADA", 12.5},
                    {"TotTax", 12505},
                    {"TotStAid", 37495},
                    {"TrackBlockGrant", 1071},
                    {"TrackInLieu", 357},
                    {"SinglePenaltyFactor", 0.028571},
                    {"AdjustedInlieu", 12148},
                    {"STTotStAid", 36424}});

    // A factor of 0 is no single-track shortfall: the by-track totals reduce, the tax to 0.
    execute({"UPDATE ADAPenaltyFactorBGU SET SinglePenalty = 0"});
    rs = rows("SELECT * FROM WsCsBg");
    ASSERT_TRUE(calc::DispatchCalculation("WSCSBG", rs, nullptr).isTrue());
    expectRow(*rs, {{"TrackBlockGrant", 2000},
                    {"TrackInLieu", 14000},
                    {"SinglePenaltyFactor", 0},
                    {"AdjustedInlieu", 0},
                    {"STTotStAid", 35495}});

    // Without either row nothing is reduced.
    execute({"DELETE FROM BlockGrantBGUTrack"});
    rs = rows("SELECT * FROM WsCsBg");
    ASSERT_TRUE(calc::DispatchCalculation("WSCSBG", rs, nullptr).isTrue());
    expectRow(*rs, {{"TrackBlockGrant", 0}, {"AdjustedInlieu", 12505}, {"STTotStAid", 37495}});
}

// Exact halves of the span block grants: 4,385 x 210.9 resident K-3 ADA is 924,796.5, which from
// 131072 up goes to the even 924,796 (the added 0.00000000001 is lost there in double precision);
// 4,385 x 2.5 non-resident ADA is 10,962.5, below 131072, which goes up to 10,963. Without a
// Preload row the tax is 0, without factor or track rows nothing is reduced: the totals and the
// state aid carry the rounded amounts.
TEST_F(BlockGrantFunding, ExactHalvesOfTheSpanBlockGrants) {
    rates("4385", "4100");
    auto rs =
        baseRows("WSCSBG", kSycamore, kSycamoreSchool, 2, 1, ", GKto3R, GKto3NR", {"210.9, 2.5"});
    ASSERT_TRUE(calc::DispatchCalculation("WSCSBG", rs, nullptr).isTrue());
    expectRow(*rs, {{"GKto3BGR", 924796},
                    {"TotBGR", 924796},
                    {"GKto3BGNR", 10963},
                    {"TotBGNR", 10963},
                    {"TotBG", 935759},
                    {"TotTax", 0},
                    {"TotStAid", 935759},
                    {"STTotStAid", 935759}});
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
    expectRow(*rs, {{"BGPADAKto3", 4000.80},
                    {"TotGKto3Fund", 2000},
                    {"TotG4to6", 2000},
                    {"TotCatADAFund", 4000},
                    {"TaxPerADA", 5000},
                    {"TotalCharterADA", 1},
                    {"ActinLieuPropTax", 4000},
                    {"TotStAidBG", 0},
                    {"TrackInLieu", 0},
                    {"AdjustedInlieu", 4000},
                    {"STTotStAid", 0}});

    // No Param row: the first rate fails, nothing is written.
    execute({"DELETE FROM Param", "UPDATE BLKFUNDEHS SET TotCatADAFund = NULL"});
    rs = rows("SELECT * FROM BLKFUNDEHS");
    EXPECT_TRUE(calc::DispatchCalculation("BLKFUNDEHS", rs, nullptr).isFalse());
    expectRow(*rs, {{"TotCatADAFund", kNull}});
}

}  // namespace

namespace {

using namespace chartertest;

class CountyOfficeFunding : public BlockGrantWorksheets {
  protected:
    void SetUp() override {
        BlockGrantWorksheets::SetUp();
        execute(
            {"INSERT INTO Param (FISCAL_YEAR, BGPADAKTO3, BGPADAG4TO6, BGPADA7TO8, "
             "BGPADA9TO12) VALUES (2004, 4000.50, 4100, 0, 0)"});
    }
    // A district of residence's in-lieu row: TaxRate, SuppTaxRate, DistTotal.
    void inLieu(int district, const std::string& figures) {
        execute({std::string("INSERT INTO InLieuPropTax (") + kKeyColumns +
                 ", RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TaxRate, SuppTaxRate, DistTotal) "
                 "VALUES (" +
                 schoolKey(kCountyOffice, kCountySchool, 2) + ", 98, " + std::to_string(district) +
                 ", " + figures + ")"});
    }
    void charterType(const char* type) {
        execute({std::string("UPDATE QVN_LEAS SET CHARTER_TYPE = ") + type +
                 " WHERE SCHOOL_ID = " + std::to_string(kCountySchool)});
    }
    std::shared_ptr<ado::Recordset> schoolRow() {
        execute({"DELETE FROM BLKFUND"});
        return baseRows("BLKFUND", kCountyOffice, kCountySchool, 2, 1, ", GKto3, G4to6ADA",
                        {"100, 50"});
    }
};

// Block grant 400,050 + 205,000. The in-lieu tax: all districts' 99,600 + 268,450.40, or for a
// charter type 7 school only those whose tax covers their block grant, added as whole numbers
// (100.50 then 200.50 give 100, then 300); a Null charter type fails after the block grant.
TEST_F(CountyOfficeFunding, InLieuTaxByCharterType) {
    inLieu(98701, "99600, 268450, 99600");
    inLieu(98702, "332000, 268450.40, 268450.40");
    const struct {
        const char* type;
        double tax, aid;
    } cases[] = {{"1", 368050, 237000}, {"7", 268450, 336600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        charterType(c.type);
        auto rs = schoolRow();
        ASSERT_TRUE(calc::DispatchCalculation("BLKFUND", rs, nullptr).isTrue());
        expectRow(*rs, {{"BGPADAKto3", 4000.50},
                        {"TotGKto3Fund", 400050},
                        {"TotG4to6", 205000},
                        {"TotCatADAFund", 605050},
                        {"ActinLieuPropTax", c.tax},
                        {"TotStAidBG", c.aid},
                        {"TrackBlockGrant", 0},
                        {"AdjustedInlieu", c.tax},
                        {"STTotStAid", c.aid}});
    }

    execute({"DELETE FROM InLieuPropTax"});
    inLieu(98701, "1, 1, 100.50");
    inLieu(98702, "1, 1, 200.50");
    inLieu(98703, "0, 1, 5000");
    auto rs = schoolRow();
    ASSERT_TRUE(calc::DispatchCalculation("BLKFUND", rs, nullptr).isTrue());
    expectRow(*rs, {{"ActinLieuPropTax", 300}});

    charterType("NULL");
    rs = schoolRow();
    EXPECT_TRUE(calc::DispatchCalculation("BLKFUND", rs, nullptr).isFalse());
    expectRow(*rs, {{"TotCatADAFund", 605050}, {"ActinLieuPropTax", kNull}});
}

// Single-track factor 0.028571 on state aid 237,000 and tax 368,050, also with a by-track row;
// a tax over the block grant is cut to it.
TEST_F(CountyOfficeFunding, ReductionAndCap) {
    charterType("1");
    inLieu(98701, "0, 0, 368050");
    execute({std::string("INSERT INTO ADAPenaltyFactorBGCOE (") + kKeyColumns +
                 ", SinglePenalty) VALUES (" + schoolKey(kCountyOffice, kCountySchool, 2) +
                 ", 0.028571)",
             std::string("INSERT INTO BlockGrantBGCOETrack (") + kKeyColumns +
                 ", GrandTotStAidBG, GrandTrackTax) VALUES (" +
                 schoolKey(kCountyOffice, kCountySchool, 2) + ", 1, 1)"});
    auto rs = schoolRow();
    ASSERT_TRUE(calc::DispatchCalculation("BLKFUND", rs, nullptr).isTrue());
    expectRow(*rs, {{"TrackBlockGrant", 6771},
                    {"TrackInLieu", 10516},
                    {"SinglePenaltyFactor", 0.028571},
                    {"AdjustedInlieu", 357534},
                    {"STTotStAid", 230229}});

    execute({"UPDATE InLieuPropTax SET DistTotal = 700000", "DELETE FROM ADAPenaltyFactorBGCOE"});
    rs = schoolRow();
    ASSERT_TRUE(calc::DispatchCalculation("BLKFUND", rs, nullptr).isTrue());
    expectRow(*rs, {{"ActinLieuPropTax", 605050},
                    {"TotStAidBG", 0},
                    {"TrackBlockGrant", 1},
                    {"STTotStAid", 0},
                    {"AdjustedInlieu", 605049}});
}

}  // namespace
