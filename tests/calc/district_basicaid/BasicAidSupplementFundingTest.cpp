// BASICAIDSUPPLEMENTFUNDING of Larchmere Unified (98765), period 2. Figures derived by hand:
// state aid without the charter schools = TotRevLt - TotChartBGFund - LoPropTax, with them plus
// the in-lieu tax; RV(x, d) is RoundValue of x to d decimals.

#include <functional>
#include <string>

#include "DistrictFixture.h"
#include "calc/district/BasicAid.h"
#include "calc/front/GeneralRoutines.h"

namespace {

using namespace districttest;

struct Case {
    const char* name;
    const char* revenueLimit;  // DISTREVLT: TotRevLt, TotChartBGFund; nullptr: no row
    const char* localRevenue;  // DISTLOREV: LoPropTax, Total (the in-lieu tax)
    bool supplement;           // the charter supplement rows: 100000 + 23457 = 123457
    std::vector<Expected> expected;
};

void insertInputs(const std::function<void(const std::vector<std::string>&)>& execute, int district,
                  const Case& c) {
    const std::string key = districtKey(district);
    if (c.revenueLimit) {
        execute({std::string("INSERT INTO DISTREVLT (") + kKeyColumns +
                 ", TotRevLt, TotChartBGFund) VALUES (" + key + ", " + c.revenueLimit + ")"});
    }
    execute({std::string("INSERT INTO DISTLOREV (") + kKeyColumns + ", LoPropTax, Total) VALUES (" +
             key + ", " + c.localRevenue + ")"});
    if (c.supplement) {
        const std::string row = std::string("INSERT INTO BASICAIDSUPPLEMENTCALCULATION (") +
                                kKeyColumns +
                                ", RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, BasicAidChoiceRevenue) "
                                "VALUES (" +
                                key;
        execute({row + ", 98, 98711, 100000)", row + ", 98, 98722, 23457)"});
    }
}

// -200000 of state aid without the charter schools, 300000 with them: the share 0.4 of the
// basic aid amount, RV(123457 * 0.4 = 49382.8, 0) = 49383.
const Case kBasicAidDistrict = {"BasicAidDistrictPassingOnItsInLieuTax",
                                "1050000, 50000",
                                "1200000, 500000",
                                true,
                                {{"TotalRev", 1000000},
                                 {"LocTax", 1200000},
                                 {"StateAidwithoutCharter", -200000},
                                 {"InLieuTax", 500000},
                                 {"StateAidwithCharter", 300000},
                                 {"Ratio", 0.4},
                                 {"BasicAidCalcAmt", 123457},
                                 {"AdjCalc", 49383}}};

TEST_F(DistrictWorksheets, SupplementalFundingSharesTheBasicAidAmount) {
    const Case cases[] = {
        kBasicAidDistrict,
        // 100000 / 300000 is taken at 4 decimals: RV(123457 * 0.3333 = 41148.2181, 0).
        {"RatioRoundedBeforeTheProduct",
         "1000000, 0",
         "1100000, 300000",
         true,
         {{"StateAidwithoutCharter", -100000}, {"Ratio", 0.3333}, {"AdjCalc", 41148}}},
        {"StateAidOfItsOwn",
         "1000000, 0",
         "900000, 500000",
         true,
         {{"StateAidwithoutCharter", 100000}, {"Ratio", 0.2}, {"AdjCalc", 0}}},
        {"NoStateAidWithTheInLieuTaxEither",
         "1000000, 0",
         "1600000, 500000",
         true,
         {{"StateAidwithCharter", -100000}, {"Ratio", 1.2}, {"AdjCalc", 0}}},
        {"NoSupplementRows",
         "1050000, 50000",
         "1200000, 500000",
         false,
         {{"Ratio", 0.4}, {"BasicAidCalcAmt", 0}, {"AdjCalc", 0}}},
        {"NoRevenueLimitRow",
         nullptr,
         "1200000, 500000",
         true,
         {{"TotalRev", 0},
          {"LocTax", 0},
          {"StateAidwithoutCharter", 0},
          {"StateAidwithCharter", 500000},
          {"Ratio", 0},
          {"AdjCalc", 0}}},
        // An empty in-lieu tax empties the ratio and, with no state aid of its own, the
        // adjustment.
        {"EmptyInLieuTax",
         "1000000, 0",
         "1200000, NULL",
         true,
         {{"StateAidwithCharter", kNull}, {"Ratio", kNull}, {"AdjCalc", kNull}}},
    };
    auto run = [&](const std::vector<std::string>& sqls) { execute(sqls); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execute({"DELETE FROM DISTREVLT", "DELETE FROM DISTLOREV",
                 "DELETE FROM BASICAIDSUPPLEMENTCALCULATION",
                 "DELETE FROM BASICAIDSUPPLEMENTFUNDING",
                 std::string("INSERT INTO BASICAIDSUPPLEMENTFUNDING (") + kKeyColumns +
                     ") VALUES (" + districtKey(98765) + ")"});
        insertInputs(run, 98765, c);
        auto rs = worksheet("BASICAIDSUPPLEMENTFUNDING");
        ASSERT_TRUE(calc::DispatchCalculation("BasicAidSupplementFunding", rs, nullptr).isTrue());
        expectRow(*rs, c.expected);
    }
}

// The inputs are those of the row the recordset stands on, read before the move to the first
// row; a district without its local revenue row fails.
TEST_F(DistrictWorksheets, SupplementalFundingReadsTheKeysOfTheCurrentRow) {
    execute({std::string("INSERT INTO BASICAIDSUPPLEMENTFUNDING (") + kKeyColumns + ") VALUES (" +
             districtKey(98711) + "), (" + districtKey(98765) + ")"});
    insertInputs([&](const std::vector<std::string>& sqls) { execute(sqls); }, 98765,
                 kBasicAidDistrict);
    auto rs = worksheet("BASICAIDSUPPLEMENTFUNDING");
    rs->MoveLast();
    ASSERT_TRUE(calc::CalcBASICAIDSUPPLEMENTFUNDING(rs, nullptr));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) expectRow(*rs, kBasicAidDistrict.expected);

    rs = worksheet("BASICAIDSUPPLEMENTFUNDING");
    EXPECT_FALSE(calc::CalcBASICAIDSUPPLEMENTFUNDING(rs, nullptr));
    EXPECT_EQ(rs->AbsolutePosition(), 1);
}

}  // namespace
