// The block grant worksheets of a multi-track unified charter school (Sycamore Ridge, P-2) in
// the charter run's order, each saved before the next reads it; the by-track base rows are made
// from the stored line G as the batch step makes them. Track A: 100 ADA in grades 4-6, 175 days;
// track B: 30 ADA in kindergarten to grade 3, 170 days; all classroom-based (factor E 1).
//   factors: APenalty 0 (no shortfall), BPenalty RV(5 / 175, 6) = 0.028571, SinglePenalty 0
//   block grant by track: A 100 x 4,100 = 410,000, tax 100 x 1,000, aid 310,000, no adjustment;
//     B 30 x 4,000 = 120,000, tax 30,000, aid 90,000, adjusted RV(2,571.39) = 2,571 and
//     RV(857.13) = 857
//   categorical by track: A 100 x 400, B 30 x 400 = 12,000, adjusted RV(342.852) = 343
//   WSCSBG (no single-track shortfall, so the by-track totals): block grant 530,000, tax
//     130,000, aid 400,000; adjusted tax 130,000 - 857, aid 400,000 - 2,571
//   CATBLKFUND: 130 x 400 = 52,000 less 343

#include <string>

#include "BlockGrantFixture.h"

namespace {

using namespace chartertest;

class BlockGrantChain : public BlockGrantWorksheets {
  protected:
    // One step: the base row (key and name, or the given INSERT), calculated, then saved.
    std::shared_ptr<ado::Recordset> step(const std::string& table, const std::string& insert = "") {
        execute({insert.empty() ? "INSERT INTO " + table + " (" + kKeyColumns +
                                      ", School_Name) VALUES (" + school() + ", 'School')"
                                : insert});
        auto rs = rows("SELECT * FROM " + table);
        EXPECT_TRUE(calc::DispatchCalculation(table, rs, nullptr).isTrue()) << table;
        rs->UpdateBatch();
        return rows("SELECT * FROM " + table);
    }
    static std::string school() { return schoolKey(kSycamore, kSycamoreSchool, 2); }
};

TEST_F(BlockGrantChain, UnifiedMultiTrackSchool) {
    execute(
        {"INSERT INTO Param (FISCAL_YEAR, BGPADAKTO3, BGPADAG4TO6, BGPADA7TO8, BGPADA9TO12, "
         "GpAdaKto12, AmtPerDisAdvStu, DisAdv1to10, DisAdv11andmore, "
         "CatBlkFundStateProrationFactor) VALUES (2004, 4000, 4100, 4200, 4300, 400, 100, "
         "2000, 5000, 1)",
         std::string("INSERT INTO Preload (") + kKeyColumns +
             ", LEA_TYPE, TaxPerADA) VALUES (2004, 2, 98, 98765, 0, 3, 1000)"});
    preload(kSycamore, kSycamoreSchool, "70");
    bgRow(kSycamore, kSycamoreSchool, 2, 45, 2,
          {{"ANumberOfSchDayMT", "175"},
           {"BNumberOfSchDayMT", "170"},
           {"AG4to6ADA", "100"},
           {"AG4to6ClassADA", "100"},
           {"BKADA", "10"},
           {"BKClassAda", "10"},
           {"BG1to3ADA", "20"},
           {"BG1to3ClassADA", "20"}});

    expectRow(*step("ADAPenaltyFactorBGU"),
              {{"APenalty", 0}, {"BPenalty", 0.028571}, {"SinglePenalty", 0}});
    expectRow(*step("ADATrackBGU"), {{"GG4to6ADA", 100}, {"GKinderADA1", 10}, {"GG1to3ADA1", 20}});

    std::string columns = kKeyColumns, values =
                                           "A.FISCAL_YEAR, A.PERIOD_ID, A.COUNTY_ID, "
                                           "A.SCHOOL_DISTRICT_ID, A.SCHOOL_ID";
    std::string catColumns = columns, catValues = values;
    for (const char* suffix : {"", "1", "2", "3", "4"}) {
        const std::string s = suffix;
        columns += ", GKto3" + s + ", G4to6ADA" + s + ", G7to8" + s + ", G9to12" + s;
        values += ", GKinderADA" + s + " + GG1to3ADA" + s + ", GG4to6ADA" + s + ", GG7to8ADA" + s +
                  ", GG9to12ADA" + s;
    }
    const char* letters[] = {"A", "B", "C", "D", "E"};
    for (int t = 0; t < 5; ++t) {
        const std::string s = t == 0 ? "" : std::to_string(t);
        catColumns += std::string(", GKto12") + letters[t];
        catValues += ", GKinderADA" + s + " + GG1to3ADA" + s + " + GG4to6ADA" + s + " + GG7to8ADA" +
                     s + " + GG9to12ADA" + s;
    }
    expectRow(*step("BlockGrantBGUTrack", "INSERT INTO BlockGrantBGUTrack (" + columns +
                                              ") SELECT " + values + " FROM ADATrackBGU A"),
              {{"TotCatADAFund", 410000},
               {"ActinLieuPropTax", 100000},
               {"TotStAidBG", 310000},
               {"TrackA175AdjBG", 0},
               {"TotCatADAFund1", 120000},
               {"TotStAidBG1", 90000},
               {"TrackB175AdjBG", 2571},
               {"TrackBTax", 857},
               {"GrandTotStAidBG", 2571},
               {"GrandTrackTax", 857}});
    expectRow(*step("CatBlkFundBGUTrack", "INSERT INTO CatBlkFundBGUTrack (" + catColumns +
                                              ") SELECT " + catValues + " FROM ADATrackBGU A"),
              {{"TotCatAdaFundA", 40000}, {"TotCatAdaFundB", 12000}, {"StTotCatBlkFund", 343}});

    expectRow(*step("WSCSBG", "INSERT INTO WSCSBG (" + std::string(kKeyColumns) +
                                  ", GKto3R, G4to6R) VALUES (" + school() + ", 30, 100)"),
              {{"TotBG", 530000},
               {"TotTax", 130000},
               {"TotStAid", 400000},
               {"TrackBlockGrant", 2571},
               {"TrackInLieu", 857},
               {"AdjustedInlieu", 129143},
               {"STTotStAid", 397429}});
    expectRow(*step("CATBLKFUND", "INSERT INTO CATBLKFUND (" + std::string(kKeyColumns) +
                                      ", GKto12) VALUES (" + school() + ", 130)"),
              {{"TotCatBlkFund", 52000}, {"TrackBlockGrant", 343}, {"STTotCatBlkFund", 51657}});
}

}  // namespace
