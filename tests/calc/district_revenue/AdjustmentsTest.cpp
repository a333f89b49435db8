// The revenue limit adjustments (REVLTADJ), period 2: a district of the demo set and the three
// districts that the worksheet names by id (fictional rows under their ids).

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "RevenueFixture.h"
#include "calc/district/Revenue.h"
#include "calc/front/GeneralRoutines.h"

namespace revenuetest {
namespace {

using calctest::expectRow;
using calctest::kNull;

class Adjustments : public RevenueWorksheet {
  protected:
    std::shared_ptr<ado::Recordset> calculated(int district) {
        auto rs =
            rows("SELECT * FROM REVLTADJ WHERE SCHOOL_DISTRICT_ID = " + std::to_string(district));
        EXPECT_TRUE(calc::DispatchCalculation("RevLtAdj", rs, nullptr).isTrue());
        return rs;
    }
};

// Any other district: the adjustment amount of its revenue limit form, 0 without one.
TEST_F(Adjustments, OtherDistrictsTakeTheirFormsAmount) {
    insert("REVLTADJ", key(2));
    for (const auto& [form, expected] :
         {std::pair{"1500", 1500.0}, std::pair{"NULL", 0.0}, std::pair{"", 0.0}}) {
        SCOPED_TRACE(form);
        execute({"DELETE FROM DISTRICTLIMITK12"});
        if (*form) insert("DISTRICTLIMITK12", key(2) + Values{{"Amount", form}});
        auto rs = calculated(98765);
        expectRow(*rs, {{"AdjAmt", expected},
                        {"FederalAid", 0},
                        {"Total", expected},
                        {"NetBRL", kNull},
                        {"GT", kNull}});
    }
}

// District 69849 of county 44: BRLSantaCruz 5000, own base revenue limit 4200, grade 7 and 8
// ADA 100.25: NetBRL = 5000 - RV((4200 + 5000) / 2, 2) = 400; ADDonSoquel = RV(100.25 x 400, 0)
// = 40100. An own rate of 5000 gives 0; of 5400, NetBRL = 5000 - 5200 = -200 and -20050.
// District 69765 of county 44 the same in its own columns. Reported under county 43, 69849 gets
// no credit: AdjAmt 0, not the credit its row holds from before.
TEST_F(Adjustments, CreditedDistrictsOfCounty44) {
    for (int district : {69849, 69765}) {
        insert("Preload",
               key(2, district, 0, 44) + Values{{"LEA_TYPE", "3"}, {"BRLSantaCruz", "5000"}});
        insert("ATT_SD", key(2, district, 0, 44) + Values{{"ELEM_REGSCHL_GRADE7TO8", "100.25"}});
        insert("REVCALC", key(2, district, 0, 44) + Values{{"TotBaseRevLt", "4200"}});
        insert("DISTRICTLIMITK12", key(2, district, 0, 44) + Values{{"Amount", "1500"}});
        insert("REVLTADJ", key(2, district, 0, 44));
    }
    auto rs = calculated(69849);
    expectRow(*rs, {{"BRLSantaCruz", 5000},
                    {"BRLSoquel", 4200},
                    {"ADASoquel", 100.25},
                    {"NetBRL", 400},
                    {"ADDonSoquel", 40100},
                    {"BRLLiveOak", kNull},
                    {"AdjAmt", 40100},
                    {"FederalAid", 0},
                    {"Total", 40100}});
    rs = calculated(69765);
    expectRow(*rs, {{"BRLLiveOak", 4200},
                    {"ADALiveOak", 100.25},
                    {"ADDonLiveOak", 40100},
                    {"ADDonSoquel", kNull},
                    {"Total", 40100}});

    for (const auto& [rate, net, credit] :
         {std::tuple{"5000", 0.0, 0.0}, std::tuple{"5400", -200.0, -20050.0}}) {
        SCOPED_TRACE(rate);
        execute({std::string("UPDATE REVCALC SET TotBaseRevLt = ") + rate});
        expectRow(*calculated(69849),
                  {{"NetBRL", net}, {"ADDonSoquel", credit}, {"AdjAmt", credit}});
    }

    execute(
        {"UPDATE REVLTADJ SET COUNTY_ID = 43, ADDonSoquel = 777 WHERE SCHOOL_DISTRICT_ID = 69849"});
    expectRow(*calculated(69849), {{"ADDonSoquel", 777}, {"AdjAmt", 0}, {"Total", 0}});

    // Without its Preload row the credit cannot be worked out.
    execute({"DELETE FROM Preload"});
    EXPECT_FALSE(calc::CalcREVLTADJ(rows("SELECT * FROM REVLTADJ WHERE SCHOOL_DISTRICT_ID = 69765"),
                                    nullptr));
}

// District 66464 of county 30: FBRate 2, FBRevLtAdjAmount 100000.4, minus100 factor -100,
// preloaded factor 400, grades 9-12 ADA of the first supplemental row 500 (the second's 999 is not
// read). FA = RV(100000.4, 0) = 100000; FB = RV(2 x 500, 0) = 1000; FC = 101000; CB = 400 - 100
// = 300; CC = RV(500 x 300, 0) = 150000; gainloss = 49000 = GT; AdjAmt 1000 from its form.
// A preloaded factor of 340 and an amount of 149000: CC = 120000, FC = 150000, gainloss -30000,
// GT 0.
TEST_F(Adjustments, FederalAidOfDistrict66464) {
    const Values k = key(2, 66464, 0, 30);
    insert("Param", {{"FISCAL_YEAR", "2004"}, {"minus100FactorRevLtAdj", "-100"}});
    insert("Preload", k + Values{{"LEA_TYPE", "3"}, {"preloadFactorRevLtAdj", "400"}});
    insert("DISTRICTLIMITK12",
           k + Values{{"Amount", "1000"}, {"FBRate", "2"}, {"FBRevLtAdjAmount", "100000.4"}});
    insert("ATT_SD_SUPP", k + Values{{"RES_COUNTY_ID", "30"},
                                     {"RES_SCHOOL_DISTRICT_ID", "66470"},
                                     {"HIGH_REGSCHL_GRADE9TO12", "999"}});
    insert("ATT_SD_SUPP", k + Values{{"RES_COUNTY_ID", "30"},
                                     {"RES_SCHOOL_DISTRICT_ID", "66465"},
                                     {"HIGH_REGSCHL_GRADE9TO12", "500"}});
    insert("REVLTADJ", k);
    expectRow(*calculated(66464), {{"PLFactorRevLtAdj", 2},
                                   {"BasicAidFactorRevLtAdj", 100000.4},
                                   {"minus100FactorRevLtAdj", -100},
                                   {"preloadFactorRevLtAdj", 400},
                                   {"CommanADA", 500},
                                   {"FA", 100000},
                                   {"FB", 1000},
                                   {"FC", 101000},
                                   {"CA", 400},
                                   {"CB", 300},
                                   {"CC", 150000},
                                   {"gainloss", 49000},
                                   {"GT", 49000},
                                   {"AdjAmt", 1000},
                                   {"FederalAid", 49000},
                                   {"Total", 50000}});

    execute({"UPDATE Preload SET preloadFactorRevLtAdj = 340",
             "UPDATE DISTRICTLIMITK12 SET FBRevLtAdjAmount = 149000"});
    expectRow(*calculated(66464),
              {{"CC", 120000}, {"FC", 150000}, {"gainloss", -30000}, {"GT", 0}, {"Total", 1000}});

    // Without the supplemental rows the ADA is 0; without the year's parameters it fails.
    execute({"DELETE FROM ATT_SD_SUPP"});
    expectRow(*calculated(66464), {{"CommanADA", 0}, {"FB", 0}});
    execute({"DELETE FROM Param"});
    EXPECT_FALSE(calc::CalcREVLTADJ(rows("SELECT * FROM REVLTADJ"), nullptr));
}

}  // namespace
}  // namespace revenuetest
