// Block grant by track: per span and track funding = RV(ADA x rate, 2), track total the sum of the
// four; in-lieu tax RV(lesser of tax by ADA and funding at state rates, 0) (county office: the
// stored in-lieu total), capped at the track total; state aid RV(total - tax, 0); adjusted aid
// and tax RV(factor x ..., 0); grand totals over the tracks.

#include <string>

#include "BlockGrantFixture.h"

namespace {

using namespace chartertest;

class BlockGrantTrack : public BlockGrantWorksheets {
  protected:
    void rates(const std::string& kto3, const std::string& g4to6, const std::string& g7to8,
               const std::string& g9to12) {
        execute(
            {"INSERT INTO Param (FISCAL_YEAR, BGPADAKTO3, BGPADAG4TO6, BGPADA7TO8, "
             "BGPADA9TO12) VALUES (2004, " +
             kto3 + ", " + g4to6 + ", " + g7to8 + ", " + g9to12 + ")"});
    }
    void factors(const std::string& table, int district, long school,
                 const std::string& aPenalty = "0") {
        execute({"INSERT INTO " + table + " (" + kKeyColumns +
                 ", APenalty, BPenalty, CPenalty, DPenalty, EPenalty) VALUES (" +
                 schoolKey(district, school, 2) + ", " + aPenalty + ", 0, 0, 0, 0)"});
    }
    void taxPerAda(int district, const std::string& tax, int period = 2) {
        execute({std::string("INSERT INTO Preload (") + kKeyColumns +
                 ", LEA_TYPE, TaxPerADA) VALUES (2004, " + std::to_string(period) + ", 98, " +
                 std::to_string(district) + ", 0, 3, " + tax + ")"});
    }
};

// Elementary/high school. Track A: 100 ADA in grades 4-6 at 4,000, tax per ADA 1,000.40: tax
// 100,040 below the funding 400,000, state aid 299,960, factor 0.2. Track B: 0.5 ADA in three
// spans at 4,000.25 each give 2,000.13 (the half rounds up), total 6,000.39; tax RV(1,500.6) =
// 1,501. Track C without ADA: all 0, its rates still copied.
TEST_F(BlockGrantTrack, FundingTaxAndStateAidByTrack) {
    rates("4000.25", "4000", "4000.25", "4000.25");
    taxPerAda(kMeadowlark, "1000.40");
    taxPerAda(kMeadowlark, "9", 1);  // another period's row does not serve
    factors("ADAPenaltyFactorEHS", kMeadowlark, kMeadowlarkSchool, "0.2");
    auto rs = baseRows("BlockGrantEHSTrack", kMeadowlark, kMeadowlarkSchool, 2, 1,
                       ", G4to6ADA, GKto31, G7to81, G9to121", {"100, 0.5, 0.5, 0.5"});
    ASSERT_TRUE(calc::DispatchCalculation("BLOCKGRANTEHSTRACK", rs, nullptr).isTrue());
    expectRow(*rs, {{"BGPADAKto3", 4000.25},    {"BGPADAG4to62", 4000},
                    {"BGPADA9to124", 4000.25},  {"taxperada", 1000.40},
                    {"TotG4to6", 400000},       {"TotCatADAFund", 400000},
                    {"TrackACharterADA", 100},  {"ActinLieuPropTax", 100040},
                    {"TotStAidBG", 299960},     {"TrackA175Adj", 0.2},
                    {"TrackA175AdjBG", 59992},  {"TrackATax", 20008},
                    {"TotGKto3Fund1", 2000.13}, {"TotG4to61", 0},
                    {"TotG7to81", 2000.13},     {"TotCatADAFund1", 6000.39},
                    {"TrackBCharterADA", 1.5},  {"ActinLieuPropTax1", 1501},
                    {"TotStAidBG1", 4499},      {"TrackB175AdjBG", 0},
                    {"TotCatADAFund2", 0},      {"ActinLieuPropTax2", 0},
                    {"TotStAidBG2", 0},         {"GrandTotStAidBG", 59992},
                    {"GrandTrackTax", 20008}});
}

// The tax by ADA at or above the funding at state rates (1,500.525) takes the funding rounded
// (1,501), then capped at the track total 1,500.53: state aid 0. An empty tax per ADA does the
// same.
TEST_F(BlockGrantTrack, TaxCappedAtTheFunding) {
    rates("1000.35", "0", "0", "0");
    factors("ADAPenaltyFactorBGU", kSycamore, kSycamoreSchool);
    for (const char* tax : {"5000", "NULL"}) {
        SCOPED_TRACE(tax);
        execute({"DELETE FROM Preload", "DELETE FROM BlockGrantBGUTrack"});
        taxPerAda(kSycamore, tax);
        auto rs =
            baseRows("BlockGrantBGUTrack", kSycamore, kSycamoreSchool, 2, 1, ", GKto3", {"1.5"});
        ASSERT_TRUE(calc::DispatchCalculation("BLOCKGRANTBGUTRACK", rs, nullptr).isTrue());
        expectRow(*rs, {{"TotCatADAFund", 1500.53},
                        {"ActinLieuPropTax", 1500.53},
                        {"TotStAidBG", 0},
                        {"taxperada", std::string(tax) == "NULL" ? kNull : 5000.0}});
    }
}

// Four districts take the tax per ADA of another district of the county; others their own.
TEST_F(BlockGrantTrack, DistrictSubstitutions) {
    rates("1000", "0", "0", "0");
    const struct {
        int district, taxed;
    } cases[] = {{75622, 61259}, {75630, 73742}, {75671, 64634}, {75648, 68478}, {98711, 98711}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.district);
        execute({"DELETE FROM Preload", "DELETE FROM BlockGrantRLTrack",
                 "DELETE FROM ADAPenaltyFactorRL"});
        if (c.taxed != c.district) taxPerAda(c.district, "1");
        taxPerAda(c.taxed, "7");
        factors("ADAPenaltyFactorRL", c.district, 42);
        auto rs = baseRows("BlockGrantRLTrack", c.district, 42, 2, 1, ", GKto3", {"10"});
        ASSERT_TRUE(calc::DispatchCalculation("BLOCKGRANTRLTRACK", rs, nullptr).isTrue());
        expectRow(*rs, {{"taxperada", 7}, {"ActinLieuPropTax", 70}, {"TotStAidBG", 9930}});
    }
}

// County office school: the in-lieu total 1,000 of its residence rows in every track, capped:
// track A funding 600 gives tax 600 and aid 0, track B 2,000 gives 1,000 and 1,000; no tax per
// ADA, no charter ADA.
TEST_F(BlockGrantTrack, CountyOfficeInLieuTotal) {
    rates("100", "100", "100", "100");
    factors("ADAPenaltyFactorBGCOE", kCountyOffice, kCountySchool);
    for (const char* residence : {"1, 98701, 400", "1, 98702, 600"})
        execute({std::string("INSERT INTO InLieuPropTax (") + kKeyColumns +
                 ", RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, DistTotal) VALUES (" +
                 schoolKey(kCountyOffice, kCountySchool, 2) + ", " + residence + ")"});
    auto rs = baseRows("BlockGrantBGCOETrack", kCountyOffice, kCountySchool, 2, 1,
                       ", GKto3, GKto31", {"6, 20"});
    ASSERT_TRUE(calc::DispatchCalculation("BLOCKGRANTBGCOETRACK", rs, nullptr).isTrue());
    expectRow(*rs, {{"taxperada", 0},
                    {"TrackACharterADA", 0},
                    {"TrackECharterADA", 0},
                    {"ActinLieuPropTax", 600},
                    {"ActinLieuPropTax1", 1000},
                    {"ActinLieuPropTax2", 0},
                    {"TotStAidBG", 0},
                    {"TotStAidBG1", 1000},
                    {"GrandTotStAidBG", 0}});
}

// Without a factor row the row fails at the 175-day factors: False, the funding written before
// stays, the recordset is back on the row it stood on.
TEST_F(BlockGrantTrack, NoFactorRowFails) {
    rates("100", "100", "100", "100");
    auto rs =
        baseRows("BlockGrantBGCOETrack", kCountyOffice, kCountySchool, 2, 1, ", GKto3", {"6"});
    ASSERT_TRUE(calc::DispatchCalculation("BLOCKGRANTBGCOETRACK", rs, nullptr).isFalse());
    expectRow(*rs, {{"TotCatADAFund", 600}, {"TotStAidBG", 600}, {"TrackA175Adj", kNull}});
}

}  // namespace
