// Categorical block grant funding: ADA part RV(GKto12 x rate, 0); pupil part the greater of
// RV((free meal + English learners) x amount, 0) and the minimum the free-meal count selects;
// reduction of the ADA part by the single-track factor, else the by-track total; state aid
// RV((sum - reduction) x proration, 0).

#include <string>

#include "BlockGrantFixture.h"

namespace {

using namespace chartertest;

class CatBlockGrantFunding : public BlockGrantWorksheets {
  protected:
    void SetUp() override {
        BlockGrantWorksheets::SetUp();
        execute(
            {"INSERT INTO Param (FISCAL_YEAR, AmtPerDisAdvStu, GpAdaKto12, DisAdv1to10, "
             "DisAdv11andmore, CatBlkFundStateProrationFactor) VALUES (2004, 100, 400, 2000, "
             "5000, 0.9)"});
    }
    std::shared_ptr<ado::Recordset> schoolRow(const std::string& table) {
        execute({"DELETE FROM " + table});
        return baseRows(table, kSycamore, kSycamoreSchool, 2, 1, ", GKto12", {"250"});
    }
};

// The minimum grant by the free-meal count alone; the pupil part the greater amount.
TEST_F(CatBlockGrantFunding, PupilPartAndMinimum) {
    const struct {
        const char* freeMeal;  // nullptr: no EDS_CS row
        const char* learners;
        double minimum, byCount, part;
    } cases[] = {
        {"0", "25", 0, 2500, 2500},     {"1", "0", 2000, 100, 2000},
        {"10", "0", 2000, 1000, 2000},  {"11", "0", 5000, 1100, 5000},
        {"30", "30", 5000, 6000, 6000}, {"20", "30", 5000, 5000, 5000},
        {nullptr, nullptr, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.freeMeal ? c.freeMeal : "no row");
        execute({"DELETE FROM EDS_CS"});
        if (c.freeMeal)
            execute({std::string("INSERT INTO EDS_CS (") + kKeyColumns +
                     ", PUPIL_FREE_MEAL, ENGLISH_LEARNERS) VALUES (" +
                     schoolKey(kSycamore, kSycamoreSchool, 2) + ", " + c.freeMeal + ", " +
                     c.learners + ")"});
        auto rs = schoolRow("CATBLKFUND");
        ASSERT_TRUE(calc::DispatchCalculation("CATBLKFUND", rs, nullptr).isTrue());
        const double total = 100000 + c.part;
        expectRow(*rs, {{"TotCatADAFund", 100000},
                        {"MinBlkGrant", c.minimum},
                        {"FundPerDis", c.byCount},
                        {"TotEduDisBlkGrant", c.part},
                        {"TotCatBlkFund", total},
                        {"TrackBlockGrant", 0},
                        {"BAdj", total},
                        {"StateProrationFactor", 0.9},
                        {"STTotCatBlkFund", total * 0.9}});
    }
}

// The single-track factor reduces the ADA part alone (100,000 x 0.028571 = 2,857.1), also with a
// by-track row; a factor of 0 lets the by-track total reduce.
TEST_F(CatBlockGrantFunding, DaysOfOperationReduction) {
    execute(
        {std::string("INSERT INTO EDS_CS (") + kKeyColumns +
             ", PUPIL_FREE_MEAL, ENGLISH_LEARNERS) VALUES (" +
             schoolKey(kSycamore, kSycamoreSchool, 2) + ", 0, 25)",
         std::string("INSERT INTO ADAPenaltyFactorEHS (") + kKeyColumns +
             ", SinglePenalty) VALUES (" + schoolKey(kSycamore, kSycamoreSchool, 2) + ", 0.028571)",
         std::string("INSERT INTO CatBlkFundEHSTrack (") + kKeyColumns +
             ", StTotCatBlkFund) VALUES (" + schoolKey(kSycamore, kSycamoreSchool, 2) + ", 1234)"});
    auto rs = schoolRow("CATBLKFUNDEHS");
    ASSERT_TRUE(calc::DispatchCalculation("CATBLKFUNDEHS", rs, nullptr).isTrue());
    expectRow(*rs, {{"TrackBlockGrant", 2857}, {"BAdj", 99643}, {"STTotCatBlkFund", 89679}});

    execute({"UPDATE ADAPenaltyFactorEHS SET SinglePenalty = 0"});
    rs = schoolRow("CATBLKFUNDEHS");
    ASSERT_TRUE(calc::DispatchCalculation("CATBLKFUNDEHS", rs, nullptr).isTrue());
    expectRow(*rs, {{"TrackBlockGrant", 1234}, {"BAdj", 101266}});

    // The county office table reads its own tables: neither row, no reduction.
    rs = schoolRow("CATBLKFUNDCOE");
    ASSERT_TRUE(calc::DispatchCalculation("CATBLKFUNDCOE", rs, nullptr).isTrue());
    expectRow(*rs, {{"TrackBlockGrant", 0}, {"BAdj", 102500}});
}

}  // namespace
