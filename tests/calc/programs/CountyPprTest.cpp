// COUNTYPPR of the Larchmere County Office of Education (10980), period 2. Its charter school
// 9801006 is not funded directly and counts; 9801003 (no funding type), 9801001 (funded directly,
// of another district) and another period's rows do not. Factors: F5 3, retained proration 0.9,
// F1c 0.05, F2 1, low-score proration 0.8; PYTRESK26 1000, so the cap is 1000 * 0.05 * 1 = 50.

#include <string>

#include "ProgramsFixture.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/programs/Programs.h"

namespace {

using namespace programstest;

Values sciCs(long district, long school, const std::string& retElem, const std::string& retHigh,
             const std::string& atRisk, const std::string& low, int period = 2) {
    return leaKey(district, school, period) + Values{{"ELEM_SUMMERSCHL_RET_7TO9", retElem},
                                                     {"HIGH_SUMMERSCHL_RET_7TO9", retHigh},
                                                     {"ELEM_SUMMERSCHL_RET_2TO6", atRisk},
                                                     {"ELEM_SUMMERSCHL_PLOM_2TO6", low}};
}

Values bgCoe(long school, const std::string& retElem, const std::string& retHigh,
             const std::string& atRisk, const std::string& low) {
    return leaKey(10980, school) + Values{{"Grades7to9PupilsRetainedElementary", retElem},
                                          {"Grades7to9PupilsRetainedHigh", retHigh},
                                          {"ELEM_SUMMERSCHL_RET_2TO6", atRisk},
                                          {"ELEM_SUMMERSCHL_PLOM_2TO6", low}};
}

class CountyPpr : public ProgramWorksheets {
  protected:
    void SetUp() override {
        ProgramWorksheets::SetUp();
        add("Param", {{"FISCAL_YEAR", "2004"},
                      {"SuppInsFactor5", "3"},
                      {"PupilPromoStateProrationFactor", "0.9"},
                      {"SuppInsFactor1c", "0.05"},
                      {"SuppInsFactor2", "1"},
                      {"PupilPromoStateProrationFactor1", "0.8"}});
        add("Param", {{"FISCAL_YEAR", "2005"}, {"SuppInsFactor5", "99"}});
        add("Preload", leaKey(10980) + Values{{"ROP", "0"}, {"LEA_TYPE", "2"}, {"PYTRESK26", "1000"}});
    }
    std::shared_ptr<ado::Recordset> run(bool expected = true) {
        auto rs = worksheet("COUNTYPPR");
        EXPECT_EQ(calc::DispatchCalculation("CountyPPR", rs, nullptr).isTrue(), expected);
        return rs;
    }
};

// Retained 100 + 20 + 30 + 10 = 160 at 3 = 480, times 0.9 = 432. At-risk 50 + 40, low-score
// 25 + 5: 120 hours over the cap 50: 150, times 0.8 = 120. Total 552. Both rows get the same;
// the row current on entry is current again.
TEST_F(CountyPpr, CountyOfficeChartersRetainedUncappedTheOthersCapped) {
    add("SciCs", sciCs(10980, 9801006, "100", "20", "50", "25"));
    add("AttCsBgCoe", bgCoe(9801006, "30", "10", "40", "5"));
    add("SciCs", sciCs(10980, 9801003, "500", "0", "500", "500"));
    add("AttCsBgCoe", bgCoe(9801003, "500", "0", "500", "500"));
    add("SciCs", sciCs(98765, 9801001, "500", "0", "500", "500"));
    add("SciCs", sciCs(10980, 9801006, "500", "0", "500", "500", 1));
    add("COUNTYPPR", leaKey(10980));
    add("COUNTYPPR", leaKey(10980, 1));
    auto rs = worksheet("COUNTYPPR");
    rs->MoveNext();
    ASSERT_TRUE(calc::CalcCOUNTYPPR(rs, nullptr));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    const std::vector<calctest::Expected> expected = {
        {"NumPupHrsE1", 160}, {"TotRetnFund", 480},  {"AdjTotRetnFund", 432},
        {"MaxFundHrs", 50},   {"RiskofReten", 90},   {"LowPlomPupil", 30},
        {"NumPupHrsE3", 120}, {"FundHrsE", 50},      {"TotPlomFund", 150},
        {"BAdjTotE", 120},    {"TotE", 552},         {"PYTRESK26", 1000}};
    expectRow(*rs, expected);
    rs->MoveFirst();
    expectRow(*rs, expected);
}

// The cap, each edge once; the retained hours are never capped.
TEST_F(CountyPpr, CapOfTheAtRiskAndLowScoreHours) {
    struct Case {
        const char* name;
        const char* enrolment;
        const char* atRisk;
        double cap, funded, retained;
    };
    const Case cases[] = {
        {"BelowTheCap", "1000", "40", 50, 40, 27},
        {"AtTheCap", "1000", "50", 50, 50, 27},
        {"AboveTheCap", "1000", "51", 50, 50, 27},
        {"NoEnrolment", "NULL", "51", 0, 0, 27},
    };
    add("COUNTYPPR", leaKey(10980));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execute({"DELETE FROM SciCs", std::string("UPDATE Preload SET PYTRESK26 = ") + c.enrolment});
        add("SciCs", sciCs(10980, 9801006, "10", "0", c.atRisk, "0"));
        auto rs = run();
        expectRow(*rs, {{"MaxFundHrs", c.cap}, {"FundHrsE", c.funded}, {"AdjTotRetnFund", c.retained}});
    }
}

// Without charter rows all hours are 0. A Null retained column adds no retained hours but the
// row's other lines count; an empty rate empties the amounts, an empty cap factor the cap, which
// then does not apply.
TEST_F(CountyPpr, NoChartersAndEmptyFactors) {
    add("COUNTYPPR", leaKey(10980));
    expectRow(*run(), {{"NumPupHrsE1", 0}, {"NumPupHrsE3", 0}, {"FundHrsE", 0}, {"TotE", 0}});
    add("SciCs", sciCs(10980, 9801006, "NULL", "10", "70", "0"));
    execute({"UPDATE Param SET SuppInsFactor5 = NULL, SuppInsFactor2 = NULL WHERE FISCAL_YEAR = 2004"});
    expectRow(*run(), {{"NumPupHrsE1", 0}, {"TotRetnFund", kNull}, {"AdjTotRetnFund", kNull}, {"MaxFundHrs", kNull},
                       {"FundHrsE", 70}, {"TotPlomFund", kNull}, {"TotE", kNull}});
}

TEST_F(CountyPpr, MissingSourcesFailAndAnEmptyRecordsetSucceeds) {
    EXPECT_TRUE(calc::CalcCOUNTYPPR(worksheet("COUNTYPPR"), nullptr));
    add("COUNTYPPR", leaKey(10980));
    execute({"DELETE FROM Preload"});
    run(false);
    add("Preload", leaKey(10980) + Values{{"ROP", "0"}, {"LEA_TYPE", "2"}, {"PYTRESK26", "1000"}});
    execute({"DELETE FROM Param WHERE FISCAL_YEAR = 2004"});
    run(false);
}

}  // namespace
