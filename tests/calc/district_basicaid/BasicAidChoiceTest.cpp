// The two worksheets priced per district of residence, with hand-derived figures. RV(x, d) is
// RoundValue of x to d decimals; "percent" is BasRevLtInfltimesPercent, "revenue"
// BasicAidChoiceRevenue.

#include <string>

#include "DistrictFixture.h"
#include "calc/district/BasicAid.h"
#include "calc/front/GeneralRoutines.h"

namespace {

using namespace districttest;

const char* const kPreload =
    "INSERT INTO Preload (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP, "
    "LEA_TYPE, PYBaseRevLtADA) VALUES ";

// A district of the directory: fiscal year 2004, school 0, type 3.
std::string district(int county, int id, const char* type, const char* status = "OPEN") {
    return "INSERT INTO QVN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, "
           "STAT_TYPE, DISTRICT_TYPE) VALUES (2004, " +
           std::to_string(county) + ", " + std::to_string(id) + ", 0, 3, '" + status + "', '" +
           type + "')";
}

// BASICAIDCHOICECALCULATION of Larchmere Unified (98765), period 2. Param: inflation increase
// 100 unified, 150 elementary, 200 high; deficit factors 0.9 and 1. Rows by district of residence
// (each brings an InfIncrease of 55 from an earlier run):
//   97/97100 unified (county 97): Preload of county 97: 1011.5 (a Preload row of 7777 under the
//       row's own county 98 and one of 2003 are not its row): (1011.5 + 100) * 0.9 * 1 = 1000.35;
//       percent RV(1000.35 * 0.7 = 700.245, 2) = 700.25; ADA 4 + 0: revenue 2801
//   97/97200 "Unified" (not the stored type's letter case): increase 0; 3000 * 0.9 = 2700;
//       percent 1890; ADA 2 + empty: AdaTotal and revenue empty
//   98/98711 elementary: (5000 + 150) * 0.9 = 4635; percent RV(3244.5, 2) = 3244.5; ADA 10 + 0.25
//       = 10.25: revenue RV(33256.125, 0) = 33256
//   98/98733 elementary without a Preload row: base 0, percent 0; ADA 3: revenue 0
//   98/98799 not in the directory: increase 0; 2000 * 0.9 = 1800; percent 1260; ADA 1: 1260
TEST_F(DistrictWorksheets, BasicAidChoiceRevenuePerDistrictOfResidence) {
    const std::string reported =
        "INSERT INTO ATT_SD_BS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ELEM_ADA_TOT, HIGH_ADA_TOT) VALUES ";
    const std::string row =
        "INSERT INTO BASICAIDCHOICECALCULATION (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
        "SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, InfIncrease) "
        "VALUES ";
    execute({
        "INSERT INTO Param (FISCAL_YEAR, UnifInflation, ElemInflation, HighInflation, "
        "CourtOrderDefictFactor1, CourtOrderDefictFactor2) VALUES (2004, 100, 150, 200, 0.9, 1)",
        district(97, 97100, "UNIFIED"),
        district(97, 97200, "Unified"),
        std::string(kPreload) + "(2003, 2, 97, 97100, 0, 0, 3, 9999), " +
            "(2004, 2, 98, 97100, 0, 0, 3, 7777), (2004, 2, 97, 97100, 0, 0, 3, 1011.5), " +
            "(2004, 2, 97, 97200, 0, 0, 3, 3000), (2004, 2, 98, 98711, 0, 0, 3, 5000), " +
            "(2004, 2, 98, 98799, 0, 0, 3, 2000)",
        reported + "(2004, 2, 98, 98765, 0, 97, 97100, 4, 0), (2004, 2, 98, 98765, 0, 97, 97200, "
                   "2, NULL), (2004, 2, 98, 98765, 0, 98, 98711, 10, 0.25), "
                   "(2004, 2, 98, 98765, 0, 98, 98733, 3, 0), (2004, 2, 98, 98765, 0, 98, 98799, "
                   "1, 0)",
        row + "(2004, 2, 98, 98765, 0, 97, 97100, 55), (2004, 2, 98, 98765, 0, 97, 97200, 55), "
              "(2004, 2, 98, 98765, 0, 98, 98711, 55), (2004, 2, 98, 98765, 0, 98, 98733, 55), "
              "(2004, 2, 98, 98765, 0, 98, 98799, 55)",
    });
    const char* const order =
        "SELECT * FROM BASICAIDCHOICECALCULATION ORDER BY RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID";
    auto rs = rows(order);
    rs->Move(2);  // the third row
    ASSERT_TRUE(calc::DispatchCalculation("BasicAidChoiceCalculation", rs, nullptr).isTrue());
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    const std::vector<std::vector<Expected>> expected = {
        {{"InfIncrease", 100},
         {"DeficitFactor1", 0.9},
         {"DeficitFactor2", 1},
         {"PYBaseRevenueLimitADA", 1000.35},
         {"ConstantFactor", 0.7},
         {"AdaTotal", 4},
         {"BasRevLtInfltimesPercent", 700.25},
         {"BasicAidChoiceRevenue", 2801}},
        {{"InfIncrease", 0},
         {"PYBaseRevenueLimitADA", 2700},
         {"AdaTotal", kNull},
         {"BasRevLtInfltimesPercent", 1890},
         {"BasicAidChoiceRevenue", kNull}},
        {{"InfIncrease", 150},
         {"PYBaseRevenueLimitADA", 4635},
         {"AdaTotal", 10.25},
         {"BasRevLtInfltimesPercent", 3244.5},
         {"BasicAidChoiceRevenue", 33256}},
        {{"InfIncrease", 150},
         {"PYBaseRevenueLimitADA", 0},
         {"AdaTotal", 3},
         {"BasRevLtInfltimesPercent", 0},
         {"BasicAidChoiceRevenue", 0}},
        {{"InfIncrease", 0},
         {"PYBaseRevenueLimitADA", 1800},
         {"BasRevLtInfltimesPercent", 1260},
         {"BasicAidChoiceRevenue", 1260}},
    };
    rs->MoveFirst();
    for (const auto& e : expected) {
        SCOPED_TRACE(rs->AbsolutePosition());
        expectRow(*rs, e);
        rs->MoveNext();
    }

    // A district of residence without its reported row fails at that row: the rows before keep
    // their figures, the rows after theirs.
    execute({"DELETE FROM ATT_SD_BS WHERE RES_SCHOOL_DISTRICT_ID = 98733"});
    rs = rows(order);
    rs->Move(2);
    EXPECT_FALSE(calc::CalcBASICAIDCHOICECALCULATION(rs, nullptr));
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    expectRow(*rs, {{"BasicAidChoiceRevenue", 33256}});
    rs->MoveNext();
    expectRow(*rs, {{"PYBaseRevenueLimitADA", 0}, {"AdaTotal", kNull}});
    rs->MoveNext();
    expectRow(*rs, {{"InfIncrease", 55}, {"PYBaseRevenueLimitADA", kNull}});
}

// BASICAIDSUPPLEMENTCALCULATION of Brackenridge Elementary (98711), period 2; deficit factors
// 0.9 and 1. Open charter schools of type 2 name 98711 as their DeniedLEA from Larchmere Unified
// (98765, Sycamore Ridge) and from North Larchmere (98722): both districts' ADA counts. A closed
// one and one of type 4 from Quillon (98733) do not: their 50s never show.
//   98711: own 2.5 + 0.25 + 0 = 2.75; base 5000: percent RV(5000 * 0.7 * 0.9 * 1, 2) = 3150,
//       revenue RV(3150 * 2.75 = 8662.5, 0) = 8663
//   98722: own 1 + 0.5 + 0; no Preload row: percent 0, revenue 0
//   98765: no own rows; 98765's 3 + 0 + 0.2 and 98722's 1.1 + 0.1 + 0: 4.1 + 0.1 + 0.2 = 4.4;
//       base 4000: percent 2520, revenue 11088 (with the first related district alone, 3.2 and
//       8064)
TEST_F(DistrictWorksheets, BasicAidSupplementCountsEveryDistrictNamingItsDenial) {
    const std::string charter =
        "INSERT INTO QVN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, "
        "STAT_TYPE, CHARTER_ID, CHARTER_TYPE, DeniedLEA) VALUES ";
    const std::string funded =
        "INSERT INTO ADACSBA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, FADA, FSpEdADA, FExtYrADA) VALUES ";
    execute({
        "INSERT INTO Param (FISCAL_YEAR, CourtOrderDefictFactor1, CourtOrderDefictFactor2) "
        "VALUES (2004, 0.9, 1)",
        charter + "(2004, 98, 98722, 9801091, 4, 'OPEN', 'Y', 2, 98711), "
                  "(2004, 98, 98733, 9801092, 4, 'CLOSED', 'Y', 2, 98711), "
                  "(2004, 98, 98733, 9801093, 4, 'OPEN', 'Y', 4, 98711)",
        std::string(kPreload) + "(2004, 2, 98, 98711, 0, 0, 3, 5000), " +
            "(2004, 2, 98, 98765, 0, 0, 3, 4000)",
        funded + "(2004, 2, 98, 98711, 9801002, 98, 98711, 2.5, 0.25, 0), "
                 "(2004, 2, 98, 98711, 9801002, 98, 98722, 1, 0.5, 0), "
                 "(2004, 2, 98, 98765, 9801001, 98, 98765, 3, 0, 0.2), "
                 "(2004, 2, 98, 98722, 9801091, 98, 98765, 1.1, 0.1, 0), "
                 "(2004, 2, 98, 98733, 9801092, 98, 98765, 50, 50, 50), "
                 "(2004, 2, 98, 98733, 9801093, 98, 98765, 50, 50, 50)",
        "INSERT INTO BASICAIDSUPPLEMENTCALCULATION (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
        "SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID) VALUES "
        "(2004, 2, 98, 98711, 0, 98, 98711), (2004, 2, 98, 98711, 0, 98, 98722), "
        "(2004, 2, 98, 98711, 0, 98, 98765)",
    });
    auto rs = rows(
        "SELECT * FROM BASICAIDSUPPLEMENTCALCULATION ORDER BY RES_COUNTY_ID, "
        "RES_SCHOOL_DISTRICT_ID");
    ASSERT_TRUE(calc::DispatchCalculation("BASICAIDSUPPLEMENTCALCULATION", rs, nullptr).isTrue());
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    expectRow(*rs, {{"DeficitFactor1", 0.9},
                    {"DeficitFactor2", 1},
                    {"PYBaseRevenueLimitADA", 5000},
                    {"ConstantFactor", 0.7},
                    {"RegularADA", 2.5},
                    {"NpsLciADA", 0.25},
                    {"ExtYearADA", 0},
                    {"TotalADA", 2.75},
                    {"BasRevLtInfltimesPercent", 3150},
                    {"BasicAidChoiceRevenue", 8663}});
    rs->MoveNext();
    expectRow(*rs, {{"PYBaseRevenueLimitADA", 0},
                    {"TotalADA", 1.5},
                    {"BasRevLtInfltimesPercent", 0},
                    {"BasicAidChoiceRevenue", 0}});
    rs->MoveNext();
    expectRow(*rs, {{"PYBaseRevenueLimitADA", 4000},
                    {"RegularADA", 4.1},
                    {"NpsLciADA", 0.1},
                    {"ExtYearADA", 0.2},
                    {"TotalADA", 4.4},
                    {"BasRevLtInfltimesPercent", 2520},
                    {"BasicAidChoiceRevenue", 11088}});
}

}  // namespace
