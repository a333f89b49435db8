// The district local revenue (DISTLOREV) of Larchmere Unified.
//   TAX: the county office's district row (type 1) for Larchmere Unified 90000, its own county
//   row (type 0) 5000; TAXMISC of the Annual period 3001.  Preload: MiscTax 2500.
//   DISTRICTLIMITK12: community redevelopment 1200.
//   BRLSDRLADA: nonpublic 10, small schools 15 + 25, RegChartADA 2900, block grant charters 20,
//   15, 10 and 5 unsubmitted: the ADA total is 3000; block-grant charter ADA 150.5.
//   WSCSBG: adjusted in-lieu 100 + 50.25; BLKFUNDEHS: no rows.
// Derivation, period 2, "LocalPropertyTax" 1000000: LocSubTotal = 1000000 + 2500 + 1200 =
// 1003700; TaxPerADA = RV(1000000 / 3000, 2) = 333.33; CharterInLieu = RV(333.33 x 150.5, 0) =
// RV(50166.165, 0) = 50166; AdjCharterInLieu = 150.25; Total = 50015.75; TotLocRev = 953684.25.

#include <gtest/gtest.h>

#include <string>

#include "RevenueFixture.h"
#include "calc/district/Revenue.h"
#include "calc/front/CalculateComponent.h"
#include "calc/front/GeneralRoutines.h"
#include "interfaces/ParamCollection.h"

namespace revenuetest {
namespace {

using calctest::expectRow;
using vb::Variant;

ParamCollectionPtr amounts(const Variant& localPropertyTax, const Variant& miscFund) {
    auto params = std::make_shared<ParamCollection>();
    params->Add(localPropertyTax, "LocalPropertyTax");
    params->Add(miscFund, "MiscFund");
    return params;
}

class LocalRevenue : public RevenueWorksheet {
  protected:
    void SetUp() override {
        RevenueWorksheet::SetUp();
        const Values residence{{"RES_COUNTY_ID", "98"}, {"RES_SCHOOL_DISTRICT_ID", "98765"}};
        for (int period : {2, 3}) {
            insert("TAX",
                   key(period, 10980) + residence + Values{{"TaxType", "1"}, {"Total", "90000"}});
            insert("TAX",
                   key(period, 10980) + residence + Values{{"TaxType", "0"}, {"Total", "5000"}});
        }
        insert("TAXMISC", key(3, 10980) + residence + Values{{"Total", "3001"}});
        insert("Preload", key(2) + Values{{"LEA_TYPE", "3"}, {"MiscTax", "2500"}});
        for (int period : {2, 3}) {
            insert("DISTRICTLIMITK12",
                   key(period) + Values{{"CommunityRedevelopmentFund", "1200"}});
            insert("BRLSDRLADA", key(period) + Values{{"AnnNonPubADA", "10"},
                                                      {"ExtAnnNonPubADA", "0"},
                                                      {"AnnCommADA", "0"},
                                                      {"P2CtySpEdADA", "0"},
                                                      {"CountyOfficeSplClass", "0"},
                                                      {"P2CtyCommADA", "0"},
                                                      {"AnnCtyNpsLci", "0"},
                                                      {"AnnCtyNpsLciExt", "0"},
                                                      {"SpEdNpNs56366", "0"},
                                                      {"ExtSpEdNpNs56366", "0"},
                                                      {"ElemAda1", "15"},
                                                      {"HighAda1", "25"},
                                                      {"RegChartADA", "2900"},
                                                      {"ADABgEhs", "20"},
                                                      {"ADABgUNRes", "15"},
                                                      {"ADABgCounty", "10"},
                                                      {"P2CharterADAfundedthruBGnotSubmitted", "5"},
                                                      {"TotP2CharterSchlADA", "150.5"}});
            insert("WSCSBG", key(period, 98765, 9801001) + Values{{"AdjustedInlieu", "100"}});
            insert("WSCSBG", key(period, 98765, 9801007) + Values{{"AdjustedInlieu", "50.25"}});
            insert("DISTLOREV", key(period) + Values{{"School_Name", "'Larchmere Unified'"}});
        }
    }
    std::shared_ptr<ado::Recordset> calculated(int period, const ParamCollectionPtr& params) {
        auto rs = rows("SELECT * FROM DISTLOREV WHERE PERIOD_ID = " + std::to_string(period));
        EXPECT_TRUE(calc::DispatchCalculation("DistLoRev", rs, params).isTrue());
        return rs;
    }
};

TEST_F(LocalRevenue, LocalRevenueOfADistrict) {
    auto rs = calculated(2, amounts(Variant("1000000"), Variant("0")));
    expectRow(*rs, {{"LoPropTax", 1000000},
                    {"MiscFund", 2500},
                    {"CommReFund", 1200},
                    {"LocSubTotal", 1003700},
                    {"TotalDistChartADA", 3000},
                    {"TaxPerADA", 333.33},
                    {"TotalP2BlockGrantCharterADA", 150.5},
                    {"CharterInLieu", 50166},
                    {"AdjCharterInLieu", 150.25},
                    {"Total", 50015.75},
                    {"TotLocRev", 953684.25}});
}

// An in-lieu tax that is an exact half above 131072: 2109000 over an ADA total of 10000 is 210.90
// per ADA, times 4385 block-grant charter ADA 924796.5, which goes to the even 924796 (the added
// 0.00000000001 is lost there in double precision). Total = 924796 - 150.25 = 924645.75.
TEST_F(LocalRevenue, InLieuTaxOnAnExactHalf) {
    execute({"UPDATE BRLSDRLADA SET RegChartADA = 9900, TotP2CharterSchlADA = 4385 "
             "WHERE COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 98765 AND PERIOD_ID = 2"});
    auto rs = calculated(2, amounts(Variant("2109000"), Variant("0")));
    expectRow(*rs, {{"TotalDistChartADA", 10000},
                    {"TaxPerADA", 210.9},
                    {"CharterInLieu", 924796},
                    {"Total", 924645.75}});
}

// The amounts typed on the batch screen, and the tax tables where none is typed; the Annual
// period takes half of the miscellaneous funds, the others the preloaded figure.
TEST_F(LocalRevenue, TypedAmountsAndTaxTables) {
    struct Case {
        const char* name;
        int period;
        Variant localPropertyTax, miscFund;
        double propertyTax, misc;
    } cases[] = {
        {"no property tax typed", 2, Variant(0), Variant(0), 90000, 2500},
        {"property tax typed", 2, Variant("125000"), Variant("4000"), 125000, 2500},
        {"an empty amount", 2, Variant::Null(), Variant(0), 90000, 2500},
        {"Annual, misc from the tax table", 3, Variant(0), Variant(0), 90000, 1500.5},
        {"Annual, misc typed", 3, Variant(0), Variant("4000"), 90000, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rs = calculated(c.period, amounts(c.localPropertyTax, c.miscFund));
        expectRow(*rs, {{"LoPropTax", c.propertyTax}, {"MiscFund", c.misc}});
    }
    // Without tax rows and district figures everything that depends on them is 0.
    execute({"DELETE FROM TAX", "DELETE FROM TAXMISC", "DELETE FROM DISTRICTLIMITK12",
             "DELETE FROM BRLSDRLADA", "DELETE FROM WSCSBG"});
    auto rs = calculated(3, amounts(Variant(0), Variant(0)));
    expectRow(*rs, {{"LoPropTax", 0},
                    {"MiscFund", 0},
                    {"CommReFund", 0},
                    {"TotalDistChartADA", 0},
                    {"TaxPerADA", 0},
                    {"TotalP2BlockGrantCharterADA", 0},
                    {"CharterInLieu", 0},
                    {"AdjCharterInLieu", 0},
                    {"Total", 0},
                    {"TotLocRev", 0}});
}

// Two rows of different districts: the first row's district figures for both, the tax table of
// each row's own district.
TEST_F(LocalRevenue, EachRowReadsItsOwnTaxRow) {
    insert("TAX", key(2, 10980) + Values{{"RES_COUNTY_ID", "98"},
                                         {"RES_SCHOOL_DISTRICT_ID", "98711"},
                                         {"TaxType", "1"},
                                         {"Total", "45000"}});
    insert("DISTLOREV", key(2, 98711));
    auto rs = rows("SELECT * FROM DISTLOREV WHERE PERIOD_ID = 2 ORDER BY SCHOOL_DISTRICT_ID DESC");
    ASSERT_TRUE(calc::CalcDISTLOREV(rs, amounts(Variant(0), Variant(0))));
    expectRow(*rs, {{"LoPropTax", 90000}, {"CommReFund", 1200}, {"TotalDistChartADA", 3000}});
    rs->MoveNext();
    expectRow(*rs, {{"LoPropTax", 45000}, {"CommReFund", 1200}, {"TotalDistChartADA", 3000}});
}

// Without the two amounts the call ends with the collection's error, the rows untouched; an
// amount that is no number, or no Preload row outside the Annual period, fails the calculation.
TEST_F(LocalRevenue, MissingAmountsEndTheCallAndBadOnesFail) {
    calc::CalculateComponent component;
    auto withoutMisc = std::make_shared<ParamCollection>();
    withoutMisc->Add(Variant(0), "LocalPropertyTax");
    for (const ParamCollectionPtr& params : {ParamCollectionPtr(), withoutMisc}) {
        auto rs = rows("SELECT * FROM DISTLOREV WHERE PERIOD_ID = 2");
        const CalcResult result = component.Calculate("DISTLOREV", rs, params);
        EXPECT_TRUE(result.isRaised());
        EXPECT_TRUE(rs->Value("LoPropTax").isNull());
        EXPECT_EQ(rs->AbsolutePosition(), 1);
    }
    EXPECT_FALSE(calc::CalcDISTLOREV(rows("SELECT * FROM DISTLOREV WHERE PERIOD_ID = 2"),
                                     amounts(Variant("twelve"), Variant(0))));
    execute({"DELETE FROM Preload"});
    auto rs = rows("SELECT * FROM DISTLOREV WHERE PERIOD_ID = 2");
    EXPECT_FALSE(calc::CalcDISTLOREV(rs, amounts(Variant(0), Variant(0))));
    expectRow(*rs, {{"LoPropTax", 90000}});
}

}  // namespace
}  // namespace revenuetest
