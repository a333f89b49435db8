// The district's local revenue (DISTLOREV): local property tax, miscellaneous funds (half of them
// at the Annual period) and community redevelopment funds, less the in-lieu property tax owed to
// its block-grant charter schools: the tax per ADA over every ADA of the district's revenue limit,
// applied to the charter schools' ADA, less the adjustments of the block grant worksheets.
// The amounts typed on the batch screen come in Params; 0 or less takes them from the tax tables.

#include <string>

#include "ado/Recordset.h"
#include "calc/district/Revenue.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Err.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::RoundValue;
using vb::Variant;

struct Inputs {
    const Variant& localPropertyTax;
    const Variant& miscFund;
    ado::Recordset& limit;
    ado::Recordset& preload;
    const Variant& adaTotal;
    const Variant& blockGrantAda;
    const Variant& inLieuAdjustment;
    WorksheetConnection& db;
};

// An amount typed on the batch screen is used when it is above 0; a text that is no number
// cannot be compared and fails the calculation.
bool typed(const Variant& amount) {
    return holds(Variant::Gt(Dec(amount), Zero()));
}

// The Total of the row's district in a tax table (the district as district of residence), or 0.
Variant taxTotal(ado::Recordset& rs, WorksheetConnection& db, const std::string& select) {
    const char CR = '\r';
    const std::string sql =
        select + KeyText(rs.Value("Fiscal_Year")) + CR +
        "AND County_ID = " + KeyText(rs.Value("County_ID")) +
        " AND Period_ID = " + KeyText(rs.Value("Period_ID")) + CR +
        "AND Res_School_District_ID = " + KeyText(rs.Value("School_District_ID")) +
        " ORDER BY School_District_ID, School_ID, Res_County_ID";
    return db.lookUp(sql, [](ado::Recordset& r) { return FirstOr(r, "Total", Zero()); });
}

void calculateRow(ado::Recordset& rs, Inputs& in) {
    const Variant propertyTax = Put(
        rs, "LoPropTax",
        typed(in.localPropertyTax)
            ? Dec(in.localPropertyTax)
            : taxTotal(rs, in.db, "SELECT Total FROM Tax WHERE TaxType = 1 AND Fiscal_Year = "));
    Variant misc;
    if (holds(Variant::Eq(rs.Value("PERIOD_ID"), Variant::Long(3)))) {
        const Variant half = DecimalOf("0.5");
        misc =
            Put(rs, "MiscFund",
                typed(in.miscFund)
                    ? Dec(in.miscFund) * half
                    : taxTotal(rs, in.db, "SELECT Total FROM TaxMisc WHERE Fiscal_Year = ") * half);
    } else {
        misc = Put(rs, "MiscFund", DecOf(in.preload, "MiscTax"));
    }
    const Variant redevelopment =
        Put(rs, "CommReFund", FirstOr(in.limit, "CommunityRedevelopmentFund", Zero()));
    const Variant subtotal = Put(rs, "LocSubTotal", propertyTax + misc + redevelopment);
    const Variant ada = Put(rs, "TotalDistChartADA", in.adaTotal);
    const Variant perAda =
        Put(rs, "TaxPerADA",
            holds(Variant::Gt(ada, Zero())) ? RoundValue(propertyTax / ada, 2) : Zero());
    const Variant charterAda = Put(rs, "TotalP2BlockGrantCharterADA", in.blockGrantAda);
    const Variant inLieu = Put(rs, "CharterInLieu", RoundValue(perAda * charterAda, 0));
    const Variant adjustment = Put(rs, "AdjCharterInLieu", in.inLieuAdjustment);
    const Variant total = Put(rs, "Total", inLieu - adjustment);
    Put(rs, "TotLocRev", subtotal - total);
}

}  // namespace

bool CalcDISTLOREV(const std::shared_ptr<ado::Recordset>& CurrentValues,
                   const ParamCollectionPtr& Params) {
    // The two amounts are read before the frame: without them the call ends with the
    // collection's error and the rows are left as they were.
    if (!Params) throw vb::Err(vb::errnum::ObjectNotSet);
    const Variant localPropertyTax = Params->Item("LocalPropertyTax");
    const Variant miscFund = Params->Item("MiscFund");
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        const std::string leaPeriod = BuildWhereFyPeriodLea(rs);
        const std::string districtPeriod = BuildWhereFyPeriodDistrict(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto limit = db->query("SELECT * FROM DistrictLimitK12" + leaPeriod);
        auto preload = db->query(PreloadOfLea(rs, 3));
        auto rlAda = db->query("SELECT * FROM BrlSdRlada" + leaPeriod);
        auto wscsbg = db->query("SELECT sum(AdjustedInlieu) as A FROM wscsbg " + districtPeriod);
        auto blkFundEhs =
            db->query("SELECT sum(AdjustedInlieu) as A FROM BlkFundEhs" + districtPeriod);

        // Every ADA of the district's revenue limit, over which the property tax is spread, and
        // the block-grant charter ADA that the in-lieu tax applies to.
        Variant adaTotal = Zero();
        Variant blockGrantAda = Zero();
        if (!rlAda->IsEOF()) {
            const Variant countyOffice =
                SumOf(*rlAda, {"AnnNonPubADA", "ExtAnnNonPubADA", "AnnCommADA", "P2CtySpEdADA",
                               "CountyOfficeSplClass", "P2CtyCommADA", "AnnCtyNpsLci",
                               "AnnCtyNpsLciExt", "SpEdNpNs56366", "ExtSpEdNpNs56366"});
            const Variant district = SumOf(*rlAda, {"ElemAda1", "HighAda1"});
            adaTotal = countyOffice + DecOf(*rlAda, "RegChartADA") + district +
                       SumOf(*rlAda, {"ADABgEhs", "ADABgUNRes", "ADABgCounty",
                                      "P2CharterADAfundedthruBGnotSubmitted"});
            blockGrantAda = DecOf(*rlAda, "TotP2CharterSchlADA");
        }
        const Variant inLieuAdjustment =
            ZeroIfMissing(*wscsbg, "A") + ZeroIfMissing(*blkFundEhs, "A");
        return [&rs, db, limit, preload, adaTotal, blockGrantAda, inLieuAdjustment,
                &localPropertyTax, &miscFund] {
            Inputs in{localPropertyTax, miscFund,      *limit,           *preload,
                      adaTotal,         blockGrantAda, inLieuAdjustment, *db};
            calculateRow(rs, in);
        };
    });
}

}  // namespace calc
