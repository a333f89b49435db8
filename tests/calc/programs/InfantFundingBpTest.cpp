// INFANTFUNDINGBP of the Larchmere County SELPA (10980, 9809001), period 2, for its member
// district Larchmere Unified (98765). Rates: SDC 20000 + 500, aides 10000 + 250 (two aides
// 20500), RSP 15000 + 0, DIS 40000 + 1000; ratios severe 0.2, non-severe 0.1. Units (P-1, P-2,
// their average): allocated SDC1Se 2, 3 -> 2.5, SDC2Se 1, 1, SDC1NSe 1, 1, SDC2Nse 0, ResSplt 2,
// DIS 1, 2 -> 1.5; operated 1, 2 -> 1.5, 2, 1, 0, 1, and DIS 1 + 2 * (10250 / 41000) = 1.5.
// C1 = 1.5 * 30750 = 46125, C2 = 1 * 41000 (the allocated units below the operated),
// C5 = 87125 * 1.2 = 104550; C6 = 30750 (equal units), C10 = 30750 * 1.1 = 33825;
// C11 = 1 * 25250, C13 = 27775; C14 = 1.5 * 41000 = 61500, C16 = 67650; C17 = 233800.

#include <string>

#include "ProgramsFixture.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/programs/Programs.h"

namespace {

using namespace programstest;

// Key of one member's worksheet row: the SELPA's own key plus the member district. It is also used
// for rows meant to hold nothing but their key, so that a column found filled later was written by
// the calculation.
Values memberKey(long member) {
    return leaKey(10980, 9809001) +
           Values{{"SelpaAuDist", std::to_string(member)}, {"SelpaAuDistSchoolId", "0"}};
}

class InfantFundingBp : public ProgramWorksheets {
  protected:
    void SetUp() override {
        ProgramWorksheets::SetUp();
        add("Param", {{"FISCAL_YEAR", "2004"},
                      {"COLASDC", "500"},
                      {"COLARSP", "0"},
                      {"COLADIS", "1000"},
                      {"COLAAides", "250"}});
        // The rates row is keyed by the member district, not by the SELPA. Its COUNTY_ID 97
        // differs from Au_County 98 so that the test can tell which of them reaches Actual_county.
        // The name carries its own quotes because the values go into the SQL as literals.
        add("LeaSelpaParams", {{"FISCAL_YEAR", "2004"},
                               {"COUNTY_ID", "97"},
                               {"SCHOOL_DISTRICT_ID", "98765"},
                               {"SCHOOL_ID", "0"},
                               {"Au_County", "98"},
                               {"SchoolDistrictName", "'Larchmere Unified'"},
                               {"SDCrate", "20000"},
                               {"RSPrate", "15000"},
                               {"DISrate", "40000"},
                               {"Aiderate", "10000"},
                               {"SSR", "0.3"},
                               {"NSSSR", "0.1"},
                               {"SSSR", "0.2"}});
        Values alloc = leaKey(10980, 9809001) +
                       Values{{"SelpaAUDist", "98765"}, {"SelpaAUDistSchoolId", "0"}};
        // Entries 0 to 5 are the allocated units and 6 to 11 the operated ones, both in the order
        // of categories. The last entry, 99, is the stored operated DIS count: it is copied to the
        // row, but the average must come from the two InDTS values instead.
        const char* p1[] = {"2", "1", "1", "0", "2", "1", "1", "2", "1", "0", "1", "99"};
        const char* p2[] = {"3", "1", "1", "0", "2", "2", "2", "2", "1", "0", "1", "99"};
        const char* categories[] = {"SDC1Se", "SDC2Se", "SDC1NSe", "SDC2Nse", "ResSplt", "DIS"};
        // For example i = 7 gives the column AllocSDC2SeOp with 2 for P-1 and 2 for P-2.
        for (int i = 0; i < 12; ++i) {
            const std::string column = std::string("Alloc") + categories[i % 6] + (i < 6 ? "" : "Op");
            alloc.emplace_back("P1" + column, p1[i]);
            alloc.emplace_back("P2" + column, p2[i]);
        }
        alloc.emplace_back("InDTSCert", "1");
        alloc.emplace_back("InDTSClass", "2");
        add("InfantFundingAllocation", alloc);
        // Only 98765 has rates and an allocation; its neighbours on both sides show whether a run
        // strays from the current row.
        for (long member : {98711L, 98765L, 98799L}) add("INFANTFUNDINGBP", memberKey(member));
    }
    // The three member rows with Larchmere Unified's, the second, current.
    std::shared_ptr<ado::Recordset> rowsOnTheSecond() {
        // The sort fixes the member's position at 2, which the tests rely on.
        auto rs = rows("SELECT * FROM INFANTFUNDINGBP ORDER BY SelpaAuDist");
        rs->MoveNext();
        return rs;
    }
};

TEST_F(InfantFundingBp, CalculatesTheCurrentMemberRowAlone) {
    auto rs = rowsOnTheSecond();
    ASSERT_TRUE(calc::DispatchCalculation("InfantFundingBP", rs, nullptr).isTrue());
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    // Totals: 2.5 + 1 + 1 + 0 + 2 + 1.5 = 8 allocated, 1.5 + 2 + 1 + 0 + 1 + 1.5 = 7 operated. C4
    // = 87125 * 0.2 uses SSSR; SSR 0.3 is merely copied. C17 = 104550 + 33825 + 27775 + 67650.
    expectRow(*rs, {{"CYSDCrate", 20500},       {"CY1AideRate", 10250},
                    {"CY2AideRate", 20500},     {"CYDISrate", 41000},
                    {"P1AllocSDC1Se", 2},       {"P2AllocDISOp", 99},
                    {"P1P2AllocSDC1Se", 2.5},   {"P1P2AllocSDC1SeOp", 1.5},
                    {"P1P2AllocDISOp", 1.5},    {"P1P2TotalAlloc", 8},
                    {"P1P2TotalOp", 7},
                    {"C1", 46125},              {"C2", 41000},
                    {"C3", 87125},              {"C4", 17425},
                    {"C5", 104550},             {"C6", 30750},
                    {"C7", 0},                  {"C10", 33825},
                    {"C11", 25250},             {"C13", 27775},
                    {"C14", 61500},             {"C16", 67650},
                    {"C17", 233800},            {"SSR", 0.3},
                    {"COLADIS", 1000}});
    EXPECT_EQ(rs->Value("SchoolDistrictName").asString(), "Larchmere Unified");
    EXPECT_EQ(rs->Value("Actual_county").asLong(), 97);
    // Move counts from the current row, so after MoveFirst the offsets 0 and 2 reach the
    // neighbours.
    for (int row : {1, 3}) {
        rs->MoveFirst();
        rs->Move(row - 1);
        EXPECT_TRUE(rs->Value("C17").isNull()) << row;
    }
}

TEST_F(InfantFundingBp, EmptyNameAndFailures) {
    execute({"UPDATE LeaSelpaParams SET SchoolDistrictName = NULL"});
    auto rs = rowsOnTheSecond();
    ASSERT_TRUE(calc::CalcINFANTFUNDINGBP(rs, nullptr));
    EXPECT_EQ(rs->Value("SchoolDistrictName").asString(), "");

    // A DIS rate of 0 fails after the copies and averages.
    execute({"UPDATE LeaSelpaParams SET DISrate = -1000", "DELETE FROM INFANTFUNDINGBP"});
    add("INFANTFUNDINGBP", memberKey(98765));
    rs = rows("SELECT * FROM INFANTFUNDINGBP");
    // The rate is -1000 + 1000 = 0 and divides the aide rate in the operated DIS average. Columns
    // written before that point keep their values, those after it stay Null.
    EXPECT_FALSE(calc::CalcINFANTFUNDINGBP(rs, nullptr));
    expectRow(*rs, {{"P1P2AllocSDC1Se", 2.5}, {"P1P2AllocDISOp", kNull}, {"C17", kNull}});

    // No allocation row of the member: its rates alone are written.
    execute({"UPDATE LeaSelpaParams SET DISrate = 40000", "DELETE FROM InfantFundingAllocation",
             "DELETE FROM INFANTFUNDINGBP"});
    add("INFANTFUNDINGBP", memberKey(98765));
    rs = rows("SELECT * FROM INFANTFUNDINGBP");
    EXPECT_FALSE(calc::CalcINFANTFUNDINGBP(rs, nullptr));
    // 10000 + 250 needs only the rates row, so it is there although the run fails.
    expectRow(*rs, {{"CY1AideRate", 10250}, {"P1AllocSDC1Se", kNull}});

    // Without a current member the result is false, unlike CTYSUPPINS or HIGHRISKYOUTHBP, where an
    // empty recordset succeeds.
    EXPECT_FALSE(calc::CalcINFANTFUNDINGBP(rows("SELECT * FROM INFANTFUNDINGBP WHERE 0"), nullptr));
}

}  // namespace
