// The base revenue limit per ADA (REVCALC) of Larchmere Unified, period 2. RV(x, d) is RoundValue
// of x to d decimals.

#include <gtest/gtest.h>

#include "RevenueFixture.h"
#include "calc/district/Revenue.h"
#include "calc/front/GeneralRoutines.h"

namespace revenuetest {
namespace {

using calctest::expectRow;
using calctest::kNull;

class RevCalc : public RevenueWorksheet {
  protected:
    void SetUp() override {
        RevenueWorksheet::SetUp();
        insert("Param", {{"FISCAL_YEAR", "2004"},
                         {"RevLtCalcCOLA", "2.5"},
                         {"RevCalcDeficitFactor1", "0.98"},
                         {"RevCalcDeficitFactor2", "0.99"},
                         {"UnifInflation", "120.5"},
                         {"ElemInflation", "110.25"},
                         {"HighInflation", "130.75"}});
        insert("Preload", key(2) + Values{{"LEA_TYPE", "3"},
                                          {"PYBaseRevLtADA", "4800.1"},
                                          {"EqualizationAdjustment", "20.2"},
                                          {"PYTotAda", "1000.4"}});
        // Prior-year ADA of small schools: the first non-charter school by id with a figure
        // above 0 counts; the charter school's 99 and the second school's 12 do not.
        for (const char* row :
             {"9801001, 4, 'Y', 99, 0", "9802004, 4, 'N', 30.5, 0", "9802005, 4, 'N', 12, 45.25"}) {
            execute({std::string("INSERT INTO Preload (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                                 "SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, CHARTER_ID, "
                                 "PYSsAnnADAh, PYSsAnnADA) VALUES (2004, 2, 98, 98765, ") +
                     row + ")"});
        }
        insert("DISTRICTLIMITK12", key(2) + Values{{"SecondPrincipalADA", "10.3"},
                                                   {"SecondPrincipalADAAddOn", "5.1"},
                                                   {"SecondPrincipalADAAddOnNss", "2.2"}});
        insert("BRLSDRLADA", key(2) + Values{{"RegChartADA", "1000.1"},
                                             {"AnnNonPubADA", "2.2"},
                                             {"ExtAnnNonPubADA", "0.3"},
                                             {"AnnCommADA", "4.4"},
                                             {"P2CtyCommADA", "1.1"},
                                             {"P2CtySpEdADA", "3.3"},
                                             {"CountyOfficeSplClass", "0.5"},
                                             {"AnnCtyNpsLci", "0.6"},
                                             {"AnnCtyNpsLciExt", "0.2"},
                                             {"SpEdNpNs56366", "0.7"},
                                             {"ExtSpEdNpNs56366", "0.1"},
                                             {"ElemAda", "12.5"},
                                             {"HighAda", "20.25"}});
        insert("BRLSDNSHS",
               key(2, 98765, 9802004) + Values{{"Type", "1"}, {"SsHighAllow", "400000.5"}});
        insert("BRLSDNSHS",
               key(2, 98765, 9802005) + Values{{"Type", "2"}, {"SsHighAllow", "250000.25"}});
        insert("REVCALC", key(2) + Values{{"School_Name", "'Larchmere Unified'"}});
    }

    std::shared_ptr<ado::Recordset> calculated() {
        auto rs = rows("SELECT * FROM REVCALC");
        EXPECT_TRUE(calc::DispatchCalculation("RevCalc", rs, nullptr).isTrue());
        return rs;
    }
};

// Derivation (step numbers of the worksheet):
//    6 UNIFIED: 120.50;  8 = 4800.10 + 120.50 + 10.30 + 20.20 = 4951.10
//   10 = RV((1000.40 + 5.10) * 2.5, 2) = 2513.75;  11 = 30.5 (school 9802004)
//   12 = RV((30.5 + 2.2) * 2.5, 2) = 81.75
//   13 ADA = 1000.1 + 2.2 + 0.3 + 4.4 + 1.1 + 3.3 + 0.5 + 0.6 + 0.2 + 0.7 + 0.1 = 1013.5
//      (in binary doubles 1013.5000000000001); base amount = 4951.10 * 1013.5 = 5017939.85
//   15 = RV(5017939.85 + 250000.25 + 400000.50, 2) = 5667940.60;  16 = 1013.5 + 12.5 + 20.25
//      = 1046.25;  17 = RV(5667940.60 / 1046.25, 2) = RV(5417.3864.., 2) = 5417.39
//   18 = 5417.39 - 2513.75 = 2903.64;  19 = RV(2903.64 * 0.98, 2) = RV(2845.5672, 2) = 2845.57
//   20 = RV(2845.57 * 0.99, 2) = RV(2817.1143, 2) = 2817.11
//   21 = RV(4951.10 * 0.98, 2) = RV(4852.078, 2) = 4852.08;  22 = RV(4852.08 * 0.99, 2) = 4803.56
TEST_F(RevCalc, BaseRevenueLimitOfADistrict) {
    auto rs = calculated();
    expectRow(*rs, {{"TrCOLA", 2.5},
                    {"DeficitFactorRevCalc1", 0.98},
                    {"DeficitFactorRevCalc2", 0.99},
                    {"PYBaseRevLtADA", 4800.1},
                    {"EqualizationAdjustment", 20.2},
                    {"InflIncrease", 120.5},
                    {"SecondPrincipalADA", 10.3},
                    {"MiscTotRedADA", 5.1},
                    {"MiscAdjToBrlPerAdaNss", 2.2},
                    {"TotBaseRevLt", 4951.1},
                    {"PYTotADA", 1000.4},
                    {"TotRedADA", 2513.75},
                    {"PYTotADANSS", 30.5},
                    {"TotRedADANSS", 81.75},
                    {"TotBaseRevLt1", 5667940.6},
                    {"TotADA", 1046.25},
                    {"TotAmtPerADA", 5417.39},
                    {"RevLtPerADA", 2903.64},
                    {"RevLtPerADADeficit1", 2845.57},
                    {"AdjRevLtPerADA", 2817.11},
                    {"CtyBaseRevLtPerAda", 4852.08},
                    {"AdjCtyRevLtPerADA", 4803.56}});
}

// Each case changes the inputs of the fixture and names the columns it moves.
//   type 'Unified': no match, InflIncrease 0 (not the 120.50 the stored row holds from the run
//     before); 8 = 4830.60
//   no ADA row: ADA and TotADA 0; 15 = 650000.75; 17 = 0; 18 = -2513.75 < 0, so 0; 19, 20 = 0;
//     21 stays 4852.08
//   an empty ADA column: ADA 0, so 15 = 650000.75, but TotADA empty and 17 = 0
//   no small high school figure: 11 = 45.25 (first school's elementary figure);
//     12 = RV(47.45 * 2.5, 2) = RV(118.625, 2) = 118.63
//   no district limit row: 7 = 0, 0, 0; 8 = 4940.80; 10 = RV(1000.40 * 2.5, 2) = 2501.00
TEST_F(RevCalc, MissingAndUnmatchedInputs) {
    calculated()->UpdateBatch();  // the row now holds the figures of a first run
    struct Case {
        const char* name;
        const char* change;
        const char* undo;
        std::vector<calctest::Expected> expected;
    } cases[] = {
        {"district type in another case",
         "UPDATE QVN_LEAS SET DISTRICT_TYPE = 'Unified' WHERE SCHOOL_DISTRICT_ID = 98765 AND "
         "LEA_TYPE = 3",
         "UPDATE QVN_LEAS SET DISTRICT_TYPE = 'UNIFIED' WHERE SCHOOL_DISTRICT_ID = 98765",
         {{"InflIncrease", 0}, {"TotBaseRevLt", 4830.6}}},
        {"no revenue-limit ADA row",
         "UPDATE BRLSDRLADA SET PERIOD_ID = 1",
         "UPDATE BRLSDRLADA SET PERIOD_ID = 2",
         {{"TotBaseRevLt1", 650000.75},
          {"TotADA", 0},
          {"TotAmtPerADA", 0},
          {"RevLtPerADA", 0},
          {"RevLtPerADADeficit1", 0},
          {"AdjRevLtPerADA", 0},
          {"CtyBaseRevLtPerAda", 4852.08}}},
        {"an empty ADA column",
         "UPDATE BRLSDRLADA SET AnnCommADA = NULL",
         "UPDATE BRLSDRLADA SET AnnCommADA = 4.4",
         {{"TotBaseRevLt1", 650000.75}, {"TotADA", kNull}, {"TotAmtPerADA", 0}}},
        {"no small high school figure",
         "UPDATE Preload SET PYSsAnnADAh = -PYSsAnnADAh",
         "UPDATE Preload SET PYSsAnnADAh = -PYSsAnnADAh",
         {{"PYTotADANSS", 45.25}, {"TotRedADANSS", 118.63}}},
        {"no district limit row",
         "UPDATE DISTRICTLIMITK12 SET FISCAL_YEAR = 2003",
         "UPDATE DISTRICTLIMITK12 SET FISCAL_YEAR = 2004",
         {{"SecondPrincipalADA", 0},
          {"MiscTotRedADA", 0},
          {"MiscAdjToBrlPerAdaNss", 0},
          {"TotBaseRevLt", 4940.8},
          {"TotRedADA", 2501}}},
        {"no open directory row",
         "UPDATE QVN_LEAS SET STAT_TYPE = 'CLOSED' WHERE SCHOOL_DISTRICT_ID = 98765",
         "UPDATE QVN_LEAS SET STAT_TYPE = 'OPEN' WHERE SCHOOL_DISTRICT_ID = 98765",
         {{"InflIncrease", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        execute({c.change});
        auto rs = calculated();
        expectRow(*rs, c.expected);
        execute({c.undo});
    }
}

// A negative sum of allowances or of revenue-limit ADA is refused; so is a year without
// parameters. The recordset stays on its row.
TEST_F(RevCalc, NegativeSumsAndMissingParametersFail) {
    const std::pair<const char*, const char*> cases[] = {
        {"UPDATE BRLSDNSHS SET SsHighAllow = -400000.75 WHERE Type = 1",
         "UPDATE BRLSDNSHS SET SsHighAllow = 400000.5 WHERE Type = 1"},
        {"UPDATE BRLSDRLADA SET RegChartADA = -2000", "UPDATE BRLSDRLADA SET RegChartADA = 1000.1"},
        {"UPDATE Param SET FISCAL_YEAR = 2003", "UPDATE Param SET FISCAL_YEAR = 2004"},
        {"UPDATE Preload SET LEA_TYPE = 2 WHERE LEA_TYPE = 3",
         "UPDATE Preload SET LEA_TYPE = 3 WHERE LEA_TYPE = 2"},
    };
    for (const auto& [change, undo] : cases) {
        SCOPED_TRACE(change);
        execute({change});
        auto rs = rows("SELECT * FROM REVCALC");
        EXPECT_FALSE(calc::CalcREVCALC(rs, nullptr));
        EXPECT_EQ(rs->AbsolutePosition(), 1);
        execute({undo});
    }
    EXPECT_TRUE(calc::CalcREVCALC(rows("SELECT * FROM REVCALC"), nullptr));
}

}  // namespace
}  // namespace revenuetest
