// FUNDSTR of Larchmere Unified (98765), period 2. REVCALC: revenue limit 5123.45 per ADA, county
// base revenue limit 4012.5 per ADA. BRLSDRLADA: county special education 10.5 (P-2) + 2.25
// (special class), nonpublic schools 3 + 0.4 (extended year), NPS/LCI 1.2 + 0.1, county
// community school 7.1. Derivation (RV(x, 0) is RoundValue to whole dollars):
//   special education RV(12.75 * 5123.45 = 65323.9875) = 65324; nonpublic RV(3.4 * 5123.45 =
//   17419.73) = 17420; NPS/LCI RV(1.3 * 5123.45 = 6660.485) = 6660; community school
//   RV(7.1 * 4012.5 + 0.000001 = 28488.750001) = 28489; total 117893

#include <string>

#include "DistrictFixture.h"
#include "calc/district/Unclassified.h"
#include "calc/front/GeneralRoutines.h"

namespace {

using namespace districttest;

const char* const kRevLtAda =
    "INSERT INTO BRLSDRLADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
    "P2CtySpEdADA, CountyOfficeSplClass, SpEdNpNs56366, ExtSpEdNpNs56366, AnnCtyNpsLci, "
    "AnnCtyNpsLciExt, P2CtyCommADA) VALUES ";
const char* const kRates =
    "INSERT INTO REVCALC (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
    "AdjRevLtPerADA, AdjCtyRevLtPerADA) VALUES ";

struct Case {
    const char* name;
    const char* rates;  // AdjRevLtPerADA, AdjCtyRevLtPerADA; nullptr: no REVCALC row
    const char* ada;    // the seven ADA columns; nullptr: no BRLSDRLADA row
    std::vector<Expected> expected;
};

const char* const kAda = "10.5, 2.25, 3, 0.4, 1.2, 0.1, 7.1";

TEST_F(DistrictWorksheets, FundsTransferToTheCountyOffice) {
    const Case cases[] = {
        {"Transfers",
         "5123.45, 4012.5",
         kAda,
         {{"RevLtPerADA", 5123.45},
          {"BaseRevLt", 4012.5},
          {"SdcAdaP2", 10.5},
          {"SdcAdaAn", 2.25},
          {"NpsAda", 3},
          {"NpsAdaExY", 0.4},
          {"NpsLciAda", 1.2},
          {"NpsLciAdaExYr", 0.1},
          {"SdcAdaTotal", 12.75},
          {"TotSpEdTrans", 65324},
          {"NpsAdaTotal", 3.4},
          {"TotNpsLciTrans1", 17420},
          {"NpsLciAdaTotal", 1.3},
          {"TotNpsLciTrans2", 6660},
          {"CommSchlAda", 7.1},
          {"TotCommSchlTrans", 28489},
          {"TotCoeTrans", 117893}}},
        {"NoRevenueLimitRow",
         nullptr,
         kAda,
         {{"RevLtPerADA", 0}, {"BaseRevLt", 0}, {"TotCommSchlTrans", 0}, {"TotCoeTrans", 0}}},
        // An empty rate reads as 0: no special education or nonpublic school transfer.
        {"EmptyRate",
         "NULL, 4012.5",
         kAda,
         {{"RevLtPerADA", 0},
          {"TotSpEdTrans", 0},
          {"TotCommSchlTrans", 28489},
          {"TotCoeTrans", 28489}}},
        {"NoRevenueLimitAdaRow",
         "5123.45, 4012.5",
         nullptr,
         {{"SdcAdaP2", 0},
          {"NpsLciAdaExYr", 0},
          {"SdcAdaTotal", 0},
          {"NpsAdaTotal", 0},
          {"NpsLciAdaTotal", 0},
          {"CommSchlAda", 0},
          {"TotCoeTrans", 0}}},
        // An empty ADA is copied: its total, its transfer and the total transfer are empty.
        {"EmptyExtendedYearAda",
         "5123.45, 4012.5",
         "10.5, 2.25, 3, NULL, 1.2, 0.1, 7.1",
         {{"NpsAdaExY", kNull},
          {"NpsAdaTotal", kNull},
          {"TotNpsLciTrans1", kNull},
          {"TotSpEdTrans", 65324},
          {"TotCoeTrans", kNull}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execute({"DELETE FROM REVCALC", "DELETE FROM BRLSDRLADA", "DELETE FROM FUNDSTR",
                 std::string("INSERT INTO FUNDSTR (") + kKeyColumns + ") VALUES (" +
                     districtKey(98765) + ")"});
        if (c.rates)
            execute({std::string(kRates) + "(" + districtKey(98765) + ", " + c.rates + ")"});
        if (c.ada)
            execute({std::string(kRevLtAda) + "(" + districtKey(98765) + ", " + c.ada + ")"});
        auto rs = worksheet("FUNDSTR");
        ASSERT_TRUE(calc::DispatchCalculation("FundsTr", rs, nullptr).isTrue());
        expectRow(*rs, c.expected);
    }
}

// Both rows get the first row's figures, whichever row the call stands on; a negative rate is
// no number after the "0" and fails the calculation.
TEST_F(DistrictWorksheets, FundsTransferReadsTheFirstRowsInputs) {
    execute({std::string(kRates) + "(" + districtKey(98765) + ", 5123.45, 4012.5)",
             std::string(kRevLtAda) + "(" + districtKey(98765) + ", " + kAda + ")",
             std::string("INSERT INTO FUNDSTR (") + kKeyColumns + ") VALUES (" +
                 districtKey(98765) + "), (" + districtKey(98766) + ")"});
    auto rs = worksheet("FUNDSTR");
    rs->MoveLast();
    ASSERT_TRUE(calc::CalcFUNDSTR(rs, nullptr));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) expectRow(*rs, {{"TotCoeTrans", 117893}});

    execute({"UPDATE REVCALC SET AdjCtyRevLtPerADA = -4012.5"});
    rs = worksheet("FUNDSTR");
    EXPECT_FALSE(calc::CalcFUNDSTR(rs, nullptr));
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    expectRow(*rs, {{"RevLtPerADA", 5123.45}, {"BaseRevLt", kNull}});
}

}  // namespace
