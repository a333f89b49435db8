// The district's revenue limit adjustments (REVLTADJ): the adjustment amount of its imported
// revenue limit form, except for three districts named by id: two of county 44 whose grade 7 and
// 8 ADA is credited with half the difference between a preloaded base revenue limit and their
// own, and one of county 30 that gets a federal-aid amount from a factor computation.

#include <string>

#include "ado/Recordset.h"
#include "calc/district/Revenue.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::RoundValue;
using vb::Variant;

// The districts credited for their grade 7 and 8 ADA, with their own columns.
struct CreditedDistrict {
    int32_t district;
    int32_t county;
    const char* baseRate;  // their base revenue limit per ADA
    const char* ada;       // their grade 7 and 8 ADA
    const char* addOn;     // the credit
};
constexpr CreditedDistrict kCredited[] = {
    {69849, 44, "BRLSoquel", "ADASoquel", "ADDonSoquel"},
    {69765, 44, "BRLLiveOak", "ADALiveOak", "ADDonLiveOak"},
};
// The district that gets the federal-aid amount.
constexpr int32_t kFederalAidDistrict = 66464;
constexpr int32_t kFederalAidCounty = 30;

struct Inputs {
    ado::Recordset& limit;
    ado::Recordset& att;
    ado::Recordset& supp;
    ado::Recordset& param;
    ado::Recordset& preload;
    ado::Recordset& revCalc;
};

bool is(const Variant& value, int32_t id) {
    return holds(Variant::Eq(value, Variant::Long(id)));
}

void credit(ado::Recordset& rs, Inputs& in, const CreditedDistrict& d) {
    const Variant preloaded = Put(rs, "BRLSantaCruz", DecOf(in.preload, "BRLSantaCruz"));
    const Variant own = Put(rs, d.baseRate, FirstOr(in.revCalc, "TotBaseRevLt", Zero()));
    const Variant ada = Put(rs, d.ada, FirstOr(in.att, "ELEM_REGSCHL_GRADE7TO8", Zero()));
    const Variant net =
        Put(rs, "NetBRL", preloaded - RoundValue((own + preloaded) / DecimalOf("2"), 2));
    Put(rs, d.addOn, RoundValue(ada * net, 0));
}

Variant federalAid(ado::Recordset& rs, Inputs& in) {
    const Variant rate = Put(rs, "PLFactorRevLtAdj", FirstOr(in.limit, "FBRate", Zero()));
    const Variant amount =
        Put(rs, "BasicAidFactorRevLtAdj", FirstOr(in.limit, "FBRevLtAdjAmount", Zero()));
    const Variant minus100 =
        Put(rs, "minus100FactorRevLtAdj", DecOf(in.param, "minus100FactorRevLtAdj"));
    const Variant factor =
        Put(rs, "preloadFactorRevLtAdj", DecOf(in.preload, "preloadFactorRevLtAdj"));
    const Variant ada = Put(rs, "CommanADA", FirstOr(in.supp, "HIGH_REGSCHL_GRADE9TO12", Zero()));
    const Variant fa = Put(rs, "FA", RoundValue(amount, 0));
    const Variant fb = Put(rs, "FB", RoundValue(rate * ada, 0));
    const Variant fc = Put(rs, "FC", fa + fb);
    const Variant ca = Put(rs, "CA", factor);
    const Variant cb = Put(rs, "CB", ca + minus100);
    const Variant cc = Put(rs, "CC", RoundValue(ada * cb, 0));
    const Variant gainLoss = Put(rs, "gainloss", RoundValue(cc - fc, 0));
    return Put(rs, "GT", holds(Variant::Lt(gainLoss, Zero())) ? Zero() : gainLoss);
}

void calculateRow(ado::Recordset& rs, Inputs& in) {
    const Variant district = rs.Value("school_district_id");
    const Variant county = rs.Value("County_id");
    const CreditedDistrict* credited = nullptr;
    for (const CreditedDistrict& d : kCredited)
        if (is(district, d.district)) credited = &d;
    if (credited && is(county, credited->county)) credit(rs, in, *credited);
    const bool federal = is(district, kFederalAidDistrict) && is(county, kFederalAidCounty);
    const Variant gt = federal ? federalAid(rs, in) : Zero();

    // A credited district reported under another county has no credit: 0, never a credit
    // left in the row by an earlier run.
    Variant amount = Zero();
    if (!credited) {
        amount = FirstOr(in.limit, "Amount", Zero());
    } else if (is(county, credited->county)) {
        amount = DecOf(rs, credited->addOn);
    }
    if (amount.isNull()) amount = Zero();
    const Variant adjustment = Put(rs, "AdjAmt", amount);
    const Variant aid = Put(rs, "FederalAid", federal ? gt : Zero());
    Put(rs, "Total", adjustment + aid);
}

}  // namespace

bool CalcREVLTADJ(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        const std::string leaPeriod = BuildWhereFyPeriodLea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto limit = db->query("SELECT * FROM DistrictLimitK12" + leaPeriod);
        auto att = db->query("SELECT ELEM_REGSCHL_GRADE7TO8 FROM att_sd" + leaPeriod);
        // One row per district of residence: the first by residence.
        auto supp = db->query("SELECT HIGH_REGSCHL_GRADE9TO12 FROM att_sd_Supp" + leaPeriod +
                              " ORDER BY RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID");
        auto param = db->query(ParamOfYear(rs));
        auto preload = db->query(PreloadOfLea(rs, 3));
        auto revCalc = db->query("SELECT TotBaseRevLt FROM RevCalc" + leaPeriod);
        return [&rs, db, limit, att, supp, param, preload, revCalc] {
            Inputs in{*limit, *att, *supp, *param, *preload, *revCalc};
            calculateRow(rs, in);
        };
    });
}

}  // namespace calc
