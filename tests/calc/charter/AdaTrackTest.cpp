// ADA by track: line A a track's reported ADA of the span (P-2 + extended year + NPS/LCI), B
// the classroom-based parts, C = A - B, D = B / A, E the school's factor over all 25 columns
// (SBE factor / 100 unrounded), F = RV(C x E, 2), G = B + F. Columns: line letter, span, track
// suffix (none for A, 1 to 4 for B to E).

#include <string>

#include "BlockGrantFixture.h"

namespace {

using namespace chartertest;

class AdaTrack : public BlockGrantWorksheets {};

// Sycamore (approved, SBEFact 72.5) with a unified type-2 row: track A kindergarten 6 + 2 + 2,
// classroom 4 + 2 + 2; track C grades 4-6 10, none classroom-based. Share 8 / 20 gives E 0.725
// (not 0.73): K A 10 B 8 C 2 D 0.8 F 1.45 G 9.45; track C C 10 F 7.25 G 7.25.
TEST_F(AdaTrack, UnifiedTracksWithTheUnroundedSbeFactor) {
    preload(kSycamore, kSycamoreSchool, "72.5");
    bgRow(kSycamore, kSycamoreSchool, 2, 45, 2,
          {{"AKADA", "6"}, {"AAdaKExYrMulti", "2"}, {"AAdaKNpsLciMulti", "2"},
           {"AKClassAda", "4"}, {"AClassAdaKExYrMulti", "2"}, {"AClassAdaKNpsLciMulti", "2"},
           {"CG4to6ADA", "10"}});
    // A resident row does not enter while the type-2 row holds track ADA.
    bgRow(kSycamore, kSycamoreSchool, 2, 45, 1, {{"AKADA", "100"}});
    auto rs = baseRows("ADATrackBGU", kSycamore, kSycamoreSchool, 2);
    ASSERT_TRUE(calc::DispatchCalculation("ADATRACKBGU", rs, nullptr).isTrue());
    expectRow(*rs, spanLines("KinderADA", {10, 8, 2, 0.8, 0.725, 1.45, 9.45}));
    expectRow(*rs, spanLines("G4to6ADA2", {10, 0, 10, 0, 0.725, 7.25, 7.25}));
    expectRow(*rs, spanLines("G9to12ADA4", {0, 0, 0, 0, 0.725, 0, 0}));

    // Without track ADA in the type-2 row the resident and non-resident rows are added.
    execute({"DELETE FROM ATT_CS_BG_U"});
    bgRow(kSycamore, kSycamoreSchool, 2, 45, 2, {{"NumberOfSchDayST", "170"}});
    bgRow(kSycamore, kSycamoreSchool, 2, 45, 1, {{"BKADA", "5"}, {"BKClassAda", "5"}});
    bgRow(kSycamore, kSycamoreSchool, 2, 45, 11, {{"BKADA", "3"}, {"BKClassAda", "3"}});
    rs = rows("SELECT * FROM ADATrackBGU");
    ASSERT_TRUE(calc::DispatchCalculation("ADATRACKBGU", rs, nullptr).isTrue());
    expectRow(*rs, spanLines("KinderADA1", {8, 8, 0, 1, 1, 0, 8}));
}

// Elementary/high school (form 43, type 1), not approved, at P-2: A 0.1 + 0.2, B 0.24 is a share
// of exactly 0.8 (in doubles 0.24 / 0.30000000000000004 falls below it): E 1, G = B + C.
TEST_F(AdaTrack, EightyPercentExactly) {
    bgRow(kMeadowlark, kMeadowlarkSchool, 2, 43, 1,
          {{"AKADA", "0.1"}, {"AG1to3ADA", "0.2"}, {"AKClassAda", "0.24"}});
    auto rs = baseRows("ADATrackEHS", kMeadowlark, kMeadowlarkSchool, 2);
    ASSERT_TRUE(calc::DispatchCalculation("ADATRACKEHS", rs, nullptr).isTrue());
    expectRow(*rs, spanLines("KinderADA", {0.1, 0.24, -0.14, 2.4, 1, -0.14, 0.1}));
    expectRow(*rs, spanLines("G1to3ADA", {0.2, 0, 0.2, 0, 1, 0.2, 0.2}));
}

// Revenue-limit record: a track's six K-12 figures make its kindergarten column of line A,
// their classroom-based twins line B; the other spans 0. Share 12 / 15 is 0.8: E 1.
TEST_F(AdaTrack, RevenueLimitTracksInTheKindergartenColumn) {
    execute({"INSERT INTO ATT_CS_RL (" + std::string(kKeyColumns) +
             ", BAdaKto12Res, BAdaNpsNRes, BAdaExYrRes, BClassAdaKto12Res, BClassAdaExYrNRes, "
             "AAdaSdcRes) VALUES (" +
             schoolKey(kMeadowlark, kMeadowlarkSchool, 2) + ", 10, 2, 3, 11, 1, 50)"});
    execute({"UPDATE ATT_CS_RL SET " + [] {
                 std::string set;
                 for (const char* t : {"A", "B", "C", "D", "E"})
                     for (const char* f : {"AdaKto12Res", "AdaNpsRes", "AdaExYrRes",
                                           "AdaKto12NRes", "AdaNpsNRes", "AdaExYrNRes"})
                         for (const char* c : {"", "Class"}) {
                             const std::string col = std::string(t) + c + f;
                             set += (set.empty() ? "" : ", ") + col + " = COALESCE(" + col +
                                    ", 0)";
                         }
                 return set;
             }()});
    auto rs = baseRows("ADATrackRL", kMeadowlark, kMeadowlarkSchool, 2);
    ASSERT_TRUE(calc::DispatchCalculation("ADATRACKRL", rs, nullptr).isTrue());
    expectRow(*rs, spanLines("KinderADA1", {15, 12, 3, 0.8, 1, 3, 15}));
    expectRow(*rs, spanLines("KinderADA", {0, 0, 0, 0, 1, 0, 0}));
    expectRow(*rs, spanLines("G1to3ADA1", {0, 0, 0, 0, 1, 0, 0}));
}

// No entry row: line G 0, the other lines as they were. An empty track figure: its lines A to C
// empty and E 0 in every column, even at P-1.
TEST_F(AdaTrack, NoEntryRowAndEmptyFigures) {
    auto rs = baseRows("ADATrackBGCOE", kCountyOffice, kCountySchool, 1);
    ASSERT_TRUE(calc::DispatchCalculation("ADATRACKBGCOE", rs, nullptr).isTrue());
    expectRow(*rs, {{"GKinderADA", 0}, {"GG9to12ADA4", 0}, {"AKinderADA", kNull},
                    {"EKinderADA", kNull}});

    coeRow(1, {{"AKADA", "10"}, {"AKClassAda", "1"}, {"DG7to8ADA", "NULL"}});
    rs = rows("SELECT * FROM ADATrackBGCOE");
    ASSERT_TRUE(calc::DispatchCalculation("ADATRACKBGCOE", rs, nullptr).isTrue());
    expectRow(*rs, spanLines("G7to8ADA3", {kNull, 0, kNull, 0, 0, kNull, kNull}));
    expectRow(*rs, spanLines("KinderADA", {10, 1, 9, 0.1, 0, 0, 1}));
}

}  // namespace
