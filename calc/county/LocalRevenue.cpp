// The county office local revenue worksheet (CTYLOCREV): the office's property tax by kind from
// the tax records, the miscellaneous funds, the ERAF revenue limit from the stored county office
// revenue worksheet, and the special-education share. Param, Preload and the stored revenue
// worksheet are read once with the first row's keys; the tax tables are summed per row.

#include <array>
#include <string>

#include "ado/Recordset.h"
#include "calc/county/County.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Conversion.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::RoundValue;
using vb::Variant;

// The office's tax columns, in the order of the sums selected from Tax.
constexpr std::array kTaxColumns = {"CtySecTax",     "CtyUnsecTax", "CtyHOX",          "CtyOther",
                                    "CtyDistTimber", "CtyDistPY",   "CtyReleasePYImp", "CtyPYMon",
                                    "CtySuppIncAss", "Eraf"};

struct Inputs {
    std::shared_ptr<ado::Recordset> param, revLmt, preload;
    std::string period;    // the first row's fiscal year and period
    std::string district;  // and its county and district
};

void calculateRow(ado::Recordset& rs, WorksheetConnection& db, const Inputs& in) {
    // 1.-2. The tax records of the office's county, its own rows (TaxType 0).
    for (const char* column : kTaxColumns) Put(rs, column, Zero());
    auto sums = db.query(
        "SELECT SUM(Secured), SUM(Unsecured), SUM(HOX), SUM(Subventions), "
        "SUM(DistributionTimberYieldTax) , SUM(DistributionPriorYearTax), \r"
        "SUM(ReleasePriorYearTaxImpound), SUM(PriorYearRestrictedMonie), SUM(SupplementalTax), "
        "SUM(EducationalRevenueAugmentationFund)\r\rFROM Tax" +
        in.period + " and res_county_id = " + KeyText(rs.Value("county_id")) + " AND TaxType = 0");
    if (!sums->IsEOF()) {
        for (size_t i = 0; i < kTaxColumns.size(); ++i)
            Put(rs, kTaxColumns[i], ZeroIfMissing(*sums, static_cast<int>(i)));
    }
    db.close(sums);
    // 3. The miscellaneous funds: the district's TaxMisc at the Annual period, else preloaded.
    Variant misc = Put(rs, "MiscFunds", Zero());
    if (vb::CLng(rs.Value("period_id")) == 3) {
        auto total = db.query("SELECT SUM(Total) FROM TaxMisc" + in.district);
        if (!total->IsEOF() && !total->Fields().Item(0).Value().isNull())
            misc = Put(rs, "MiscFunds", Dec(total->Fields().Item(0).Value()));
        db.close(total);
    } else {
        misc = Put(rs, "MiscFunds", DecOf(*in.preload, "MiscTax"));
    }
    if (misc.isNull()) misc = Put(rs, "MiscFunds", Zero());

    Variant withoutEraf = Zero();
    for (const char* column : kTaxColumns) {
        if (std::string_view(column) != "Eraf") withoutEraf = withoutEraf + DecOf(rs, column);
    }
    withoutEraf = withoutEraf + misc;
    const Variant propertyTax = Put(rs, "TotPropTax", withoutEraf + DecOf(rs, "Eraf"));
    // 5.-9. The ERAF revenue limit: a positive factor divides, a negative one multiplies.
    const Variant revLt =
        Put(rs, "AdjRevLt", in.revLmt->IsEOF() ? Zero() : ZeroIfMissing(*in.revLmt, "AdjrevLt"));
    const Variant ratio = Put(rs, "SpEdRatio", DecOf(*in.preload, "SpEdRatio"));
    const Variant proration = Put(rs, "ProFactor", Required(DecOf(*in.param, "ProrationFactor")));
    Variant factor = Put(rs, "ErafAllowFac", proration - ratio);
    if (factor.isNull()) factor = Zero();
    Variant erafRevLt;
    if (IsZero(factor))
        erafRevLt = Zero();
    else if (holds(Variant::Gt(factor, Zero())))
        erafRevLt = RoundValue(revLt / factor, 0);
    else
        erafRevLt = RoundValue(revLt * factor, 0);
    erafRevLt = Put(rs, "TotErafRevLt", erafRevLt);
    // 10.-13. Eraf is left out of the allowable ERAF; the total adds the property tax twice.
    Put(rs, "TotAllowERAF", erafRevLt - withoutEraf);
    const Variant specialEd = Put(rs, "TotSpEdPropTax", RoundValue(propertyTax * ratio, 0));
    const Variant other = Put(rs, "TotPropOtherSpEd", propertyTax - specialEd);
    Put(rs, "TotCtyLocRev", propertyTax + erafRevLt + other);
}

}  // namespace

bool CalcCTYLOCREV(const std::shared_ptr<ado::Recordset>& CurrentValues,
                   const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        auto db = std::make_shared<WorksheetConnection>();
        auto in = std::make_shared<Inputs>();
        in->param = db->query(ParamOfYear(rs));
        in->revLmt = db->query("SELECT * FROM CtyRevLmt " + BuildWhereFyPeriodLea(rs));
        in->preload = db->query(PreloadOfLea(rs, 2, " AND ROP=0"));
        in->period = BuildWhereFyPeriod(rs);
        in->district = BuildWhereFyPeriodDistrict(rs);
        return [&rs, db, in] { calculateRow(rs, *db, *in); };
    });
}

}  // namespace calc
