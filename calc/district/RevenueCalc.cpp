// The base revenue limit per ADA (REVCALC): the prior year's rate raised by the inflation
// increase of the district's type and its adjustments, the reductions for the prior year's ADA
// and that of its necessary small schools, the total over the revenue-limit ADA with the small
// school allowances, and the rate per ADA after the two deficit factors. The batch runs it three
// times; the first pass reads the revenue-limit ADA and allowance rows of the previous run.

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

struct Inputs {
    ado::Recordset& param;
    ado::Recordset& preload;
    ado::Recordset& limit;
    ado::Recordset& rlAda;
    ado::Recordset& directory;
    ado::Recordset& smallHighAda;
    ado::Recordset& smallElemAda;
    WorksheetConnection& db;
    std::string districtPeriod;
};

// The inflation parameter of the district's type, compared as stored (letter case counts). No
// open directory row, or a type that is none of the three, gives 0 rather than leaving the
// figure of an earlier run in the row.
Variant inflationIncrease(Inputs& in) {
    if (in.directory.IsEOF()) return Zero();
    const Variant type = in.directory.Value("District_Type");
    if (!type.isString()) return Zero();
    const std::pair<const char*, const char*> byType[] = {
        {"UNIFIED", "UnifInflation"}, {"ELEMENTARY", "ElemInflation"}, {"HIGH", "HighInflation"}};
    for (const auto& [name, column] : byType)
        if (type.asString() == name) return DecOf(in.param, column);
    return Zero();
}

// The ADA columns that the total over the revenue-limit ADA counts; TotADA adds the ADA of the
// necessary small schools.
constexpr std::string_view kRevenueLimitAda[] = {
    "RegChartADA",     "AnnNonPubADA",  "ExtAnnNonPubADA",      "AnnCommADA",
    "P2CtyCommADA",    "P2CtySpEdADA",  "CountyOfficeSplClass", "AnnCtyNpsLci",
    "AnnCtyNpsLciExt", "SpEdNpNs56366", "ExtSpEdNpNs56366"};

Variant revenueLimitAda(ado::Recordset& rlAda) {
    Variant sum = Zero();
    for (std::string_view column : kRevenueLimitAda) sum = sum + DecOf(rlAda, column);
    return sum;
}

// A sum of the district's necessary small school allowances of one type: 0 when empty.
Variant allowanceSum(Inputs& in, const char* sql, const char* type) {
    return NotNegative(in.db.lookUp(std::string(sql) + in.districtPeriod + " and type = " + type,
                                    [](ado::Recordset& r) { return ZeroIfMissing(r, 0); }),
                       "A necessary small school allowance sum");
}

void calculateRow(ado::Recordset& rs, Inputs& in) {
    const Variant cola = Put(rs, "TrCOLA", DecOf(in.param, "RevLtCalcCOLA"));
    const Variant deficit1 =
        Put(rs, "DeficitFactorRevCalc1", DecOf(in.param, "RevCalcDeficitFactor1"));
    const Variant deficit2 =
        Put(rs, "DeficitFactorRevCalc2", DecOf(in.param, "RevCalcDeficitFactor2"));
    const Variant pyBase = Put(rs, "PYBaseRevLtADA", DecOf(in.preload, "PYBaseRevLtADA"));
    const Variant equalization =
        Put(rs, "EqualizationAdjustment", DecOf(in.preload, "EqualizationAdjustment"));
    const Variant inflation = Put(rs, "InflIncrease", inflationIncrease(in));

    const Variant secondPrincipal =
        Put(rs, "SecondPrincipalADA", ZeroIfMissing(in.limit, "SecondPrincipalADA"));
    const Variant miscReduction =
        Put(rs, "MiscTotRedADA", FirstOr(in.limit, "SecondPrincipalADAAddOn", Zero()));
    const Variant miscSmall =
        Put(rs, "MiscAdjToBrlPerAdaNss", FirstOr(in.limit, "SecondPrincipalADAAddOnNss", Zero()));

    const Variant base =
        Put(rs, "TotBaseRevLt", pyBase + inflation + secondPrincipal + equalization);
    const Variant pyTotAda = Put(rs, "PYTotADA", DecOf(in.preload, "PYTotAda"));
    const Variant reduction =
        Put(rs, "TotRedADA", RoundValue((pyTotAda + miscReduction) * cola, 2));

    // The prior-year ADA of the district's necessary small schools: high schools first, then
    // elementary schools when no high school has any.
    Variant pySmall = Put(rs, "PYTotADANSS", Zero());
    if (!in.smallHighAda.IsEOF())
        pySmall = Put(rs, "PYTotADANSS", DecOf(in.smallHighAda, "PYSsAnnADAh"));
    if (!holds(Variant::Gt(pySmall, Zero())) && !in.smallElemAda.IsEOF())
        pySmall = Put(rs, "PYTotADANSS", DecOf(in.smallElemAda, "PYSsAnnADA"));
    Put(rs, "TotRedADANSS", RoundValue((pySmall + miscSmall) * cola, 2));

    Variant rlAda = Zero();
    if (!in.rlAda.IsEOF()) {
        rlAda = revenueLimitAda(in.rlAda);
        if (rlAda.isNull()) rlAda = Zero();
        NotNegative(rlAda, "The revenue-limit ADA");
    }
    const Variant elementaryAllowances =
        allowanceSum(in, "SELECT Sum(SsHighAllow) FROM BrlSdNshs ", "2");
    const Variant highAllowances = allowanceSum(in, "SELECT sum(SsHighAllow) FROM BrlSdNshs ", "1");
    const Variant total = Put(rs, "TotBaseRevLt1",
                              RoundValue(base * rlAda + elementaryAllowances + highAllowances, 2));

    const Variant totAda = Put(
        rs, "TotADA",
        in.rlAda.IsEOF()
            ? Zero()
            : revenueLimitAda(in.rlAda) + DecOf(in.rlAda, "ElemAda") + DecOf(in.rlAda, "HighAda"));
    const Variant perAda =
        Put(rs, "TotAmtPerADA",
            holds(Variant::Gt(totAda, Zero())) ? RoundValue(total / totAda, 2) : Zero());
    Variant rate = Put(rs, "RevLtPerADA", perAda - reduction);
    if (holds(Variant::Lt(rate, Zero()))) rate = Put(rs, "RevLtPerADA", Zero());
    const Variant afterDeficit1 = Put(rs, "RevLtPerADADeficit1", RoundValue(rate * deficit1, 2));
    Put(rs, "AdjRevLtPerADA", RoundValue(afterDeficit1 * deficit2, 2));
    const Variant countyBase = Put(rs, "CtyBaseRevLtPerAda", RoundValue(base * deficit1, 2));
    Put(rs, "AdjCtyRevLtPerADA", RoundValue(countyBase * deficit2, 2));
}

// The prior-year ADA of one kind of the district's non-charter schools: the first school, by
// school id, whose figure is above 0 (the year's and county's schools only, the row's period
// first where a school has several rows).
std::string smallSchoolAda(ado::Recordset& rs, const char* column) {
    const std::string c(column);
    return "SELECT " + c + " FROM Preload where " + c +
           " > 0 and charter_id = 'N' and lea_type = 4 and school_district_id = " +
           KeyText(rs.Value("SCHOOL_DISTRICT_ID")) +
           " and Fiscal_Year = " + KeyText(rs.Value("FISCAL_YEAR")) +
           " and County_ID = " + KeyText(rs.Value("COUNTY_ID")) + " ORDER BY School_ID, " +
           rowsWithFirst("Period_ID", KeyText(rs.Value("PERIOD_ID"))) + ", Period_ID";
}

}  // namespace

bool CalcREVCALC(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        const std::string leaPeriod = BuildWhereFyPeriodLea(rs);
        const std::string lea = BuildWhereFyLea(rs);
        std::string districtPeriod = BuildWhereFyPeriodDistrict(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto param = db->query(ParamOfYear(rs));
        auto preload = db->query(PreloadOfLea(rs, 3));
        auto limit = db->query("SELECT * FROM DistrictLimitK12" + leaPeriod);
        auto rlAda = db->query("SELECT * FROM BrlSdRlAda" + leaPeriod);
        // The directory has no period: the LEA's row of the year.
        auto directory =
            db->query("SELECT * FROM QVN_LEAS" + lea + " and lea_type = 3 and stat_type = 'OPEN' ");
        auto high = db->query(smallSchoolAda(rs, "PYSsAnnADAh"));
        auto elem = db->query(smallSchoolAda(rs, "PYSsAnnADA"));
        return [&rs, db, param, preload, limit, rlAda, directory, high, elem,
                districtPeriod = std::move(districtPeriod)] {
            Inputs in{*param, *preload, *limit, *rlAda,        *directory,
                      *high,  *elem,    *db,    districtPeriod};
            calculateRow(rs, in);
        };
    });
}

}  // namespace calc
