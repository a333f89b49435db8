// The community day school funding worksheet (CDSSD). The inputs are read once with the first
// row's keys; the district type is looked up for every row with its own keys, and each row takes
// the branches of its own period. Steps 1 to 34 are the worksheet's lines, each read back from
// the row.

#include <string>

#include "ado/Recordset.h"
#include "calc/district/Unclassified.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Conversion.h"
#include "vb/Rounding.h"
#include "vb/Strings.h"

namespace calc {

namespace {

using vb::RoundValue;
using vb::Variant;

// Each worksheet line is written to the row with Put, and the value Put returns feeds the later
// lines, so the order of the steps is the order of the calculation. CalcCDSSD opens five
// recordsets with the first row's keys and gives walkRows a step that bundles them here by
// reference and runs calculateRow. That function queries again only for the district type. The
// references stay valid because the step itself holds the shared pointers.
struct Inputs {
    ado::Recordset& param;
    ado::Recordset& preload;
    ado::Recordset& attSd;
    ado::Recordset& revcalc;
    ado::Recordset& districtLimit;
};

// Stores 0 in place of a value below 0.
Variant floorAtZero(ado::Recordset& rs, const char* column, const Variant& stored) {
    // The caller has already stored the raw value, so a negative one is written twice: -12.5
    // first, then 0. Later steps must use the value returned here, not the one passed in.
    return holds(Variant::Lt(stored, Zero())) ? Put(rs, column, Zero()) : stored;
}

// The cap factor of the district's type; 0 for a district not found or of another type.
Variant capFactor(ado::Recordset& rs, WorksheetConnection& db, ado::Recordset& param) {
    // Only the first record in School_ID order is read, even if several match.
    auto type = db.query(
        "SELECT district_type FROM qvn_leas WHERE Lea_Type = 3 AND Stat_Type = 'OPEN' AND\r"
        "FISCAL_YEAR=" +
        KeyText(rs.Value("FISCAL_YEAR")) + " AND County_ID = " + KeyText(rs.Value("COUNTY_ID")) +
        " AND School_District_ID = " + KeyText(rs.Value("SCHOOL_DISTRICT_ID")) +
        " ORDER BY School_ID");
    Variant factor = Zero();
    if (!type->IsEOF()) {
        const Variant value = type->Fields().Item(0).Value();
        if (!value.isNull()) {
            // The comparison ignores case, so "Unified" matches too. A factor of 0 makes the cap,
            // and with it the cap funding, 0.
            const std::string upper = vb::UCase(vb::TextOf(value));
            if (upper == "UNIFIED")
                factor = DecOf(param, "UnifCap");
            else if (upper == "HIGH")
                factor = DecOf(param, "HighCap");
            else if (upper == "ELEMENTARY")
                factor = DecOf(param, "ElemCap");
        }
    }
    db.close(type);
    return factor;
}

void calculateRow(ado::Recordset& rs, WorksheetConnection& db, Inputs& in) {
    auto param = [&](const char* column) { return DecOf(in.param, column); };
    // Adds the elementary and high school columns of one attendance figure. A district without an
    // attendance record gets 0 for all seven figures.
    auto att = [&](const char* elem, const char* high) {
        return in.attSd.IsEOF() ? Zero() : DecOf(in.attSd, elem) + DecOf(in.attSd, high);
    };
    const bool annual = holds(Variant::Eq(rs.Value("PERIOD_ID"), Variant::Long(3)));

    const Variant qual5 =
        Put(rs, "ADAQual5thHour", att("ELEM_COMM_MAND_5TH_HR_ADA", "HIGH_COMM_MAND_5TH_HR_ADA"));
    const Variant qual6 =
        Put(rs, "ADAQual6thHour", att("ELEM_COMM_MAND_6TH_HR_ADA", "HIGH_COMM_MAND_6TH_HR_ADA"));
    const Variant ada5 = Put(rs, "ADA5thHour",
                             att("ELEM_COMM_ALL_OTHR_5TH_HR_ADA", "HIGH_COMM_ALL_OTHR_5TH_HR_ADA"));
    const Variant ada6 = Put(rs, "ADA6thHour",
                             att("ELEM_COMM_ALL_OTHR_6TH_HR_ADA", "HIGH_COMM_ALL_OTHR_6TH_HR_ADA"));
    const Variant hr7 = Put(rs, "Hr7thHr", att("ELEM_COMM_AFTER_7TH_HR", "HIGH_COMM_AFTER_7TH_HR"));
    const Variant hr8 = Put(rs, "Hr8thHr", att("ELEM_COMM_AFTER_8TH_HR", "HIGH_COMM_AFTER_8TH_HR"));
    const Variant cdsAda = Put(rs, "CoSchlAnnFund", att("ELEM_COMM_DAYSCHL", "HIGH_COMM_DAYSCHL"));

    Variant waiver = Zero();
    Variant days = Zero();
    if (!in.districtLimit.IsEOF()) {
        // The "0" prefix lets an empty amount read as 0, and 12.5 still reads as 12.5. A negative
        // amount raises an error that ends the calculation.
        waiver = ZeroPrefixedNumber(in.districtLimit.Value("ApprovedWaiverAmount")) *
                 param("AppWaiverFactor");
        days = ZeroPrefixedNumber(in.districtLimit.Value("SumOfDaysOfOperation"));
    }
    const Variant approvedWaiver = Put(rs, "AppWaiverAmt", waiver);
    const Variant sumDays = Put(rs, "SumDayOp", days);
    const Variant baseRate =
        Put(rs, "BaseRevLtADA", in.revcalc.IsEOF() ? Zero() : DecOf(in.revcalc, "TotBaseRevLt"));

    const Variant qualTotal = Put(rs, "ADATotalr5th6thHour", qual5 + qual6);
    const Variant rate1 = Put(rs, "FundingRate1", param("FundingRate1"));
    const Variant expelled = Put(rs, "ADATotalCDS", RoundValue(qualTotal * rate1, 0));
    const Variant priorAda = Put(rs, "PYADA", DecOf(in.preload, "PYADA"));
    // Clears the column before the lookup, so a failing query leaves 0 there and not a factor from
    // an earlier calculation.
    Put(rs, "CommDaySchCapFactor", Zero());
    const Variant factor = Put(rs, "CommDaySchCapFactor", capFactor(rs, db, in.param));
    const Variant increase = Put(rs, "PercentIncrease", param("PercentIncrease"));
    // The cap is an ADA kept to two decimals: 1234.56 at a factor of 0.005 is 6.1728, stored as
    // 6.17. Funding amounts are rounded to whole numbers instead.
    const Variant cap = Put(rs, "CommDaySchCap", RoundValue(priorAda * factor, 2));
    const Variant rate2 = Put(rs, "FundingRate2", param("FundingRate2"));
    const Variant capFunding = Put(rs, "CommCapFundRate", RoundValue(cap * rate2, 0));
    const Variant otherTotal = Put(rs, "Total5th6thHour", ada5 + ada6);
    const Variant otherFunding = Put(rs, "ADAFundingRate", RoundValue(otherTotal * rate1, 0));
    // The cap is applied to amounts, not to ADA, because the two sides are priced at different
    // rates.
    const Variant capped = Put(rs, "DiffAmt", LesserOf(capFunding, otherFunding));
    floorAtZero(rs, "DistUnUsedADA", Put(rs, "DistUnUsedADA", cap - ada5));
    const Variant dayFactor = Put(rs, "DayOpFactor", param("DayOpFactor"));
    const Variant byDays = Put(rs, "WaiveEnDayOp", RoundValue(sumDays * dayFactor, 0));
    const Variant waiverFund = Put(rs, "WaiFund", LesserOf(approvedWaiver, byDays));
    const Variant earned = Put(rs, "RevLtCommDayADA", RoundValue(cdsAda * baseRate, 0));
    const Variant deficit1 = Put(rs, "AeSdDeficitFactor1", param("AeSdDeficitFactor1"));
    // The two deficit factors are applied in turn with a rounding after each, so they can't be
    // merged: 103 at 0.9 twice gives 93, then 84, while 103 * 0.81 would give 83.
    const Variant afterFirst =
        Put(rs, "CDSRevLtafterCOLADeficitFactor", RoundValue(earned * deficit1, 0));
    const Variant deficit2 = Put(rs, "AeSdDeficitFactor2", param("AeSdDeficitFactor2"));
    const Variant deficited = Put(rs, "TotDeficitedCDSRevLt", RoundValue(afterFirst * deficit2, 0));
    // At Annual the waiver is limited by the days of operation; in other periods the approved
    // amount counts in full.
    Variant waiverFunding =
        Put(rs, "CommDayWaiver", (annual ? waiverFund : approvedWaiver) - deficited);
    waiverFunding = floorAtZero(rs, "CommDayWaiver", waiverFunding);
    // Without any fifth- or sixth-hour funding there is no waiver either, whatever remained after
    // the floor.
    if (IsZero(capped) && IsZero(expelled)) waiverFunding = Put(rs, "CommDayWaiver", Zero());
    const Variant hours = Put(rs, "Tot78ADA", hr7 + hr8);
    const Variant incentive = Put(rs, "IncentiveRate", param("IncentiveRate"));
    const Variant afterSchool = Put(rs, "AftSchlSupAtt", RoundValue(hours * incentive, 0));
    Variant additional = Zero();
    if (annual) {
        // With other funding of 120000, cap funding of 100000 and an increase of 0.1, the excess
        // is 20000, the most allowed is 10000, and 10000 is added.
        const Variant over =
            floorAtZero(rs, "ExcessADAoverCap",
                        Put(rs, "ExcessADAoverCap", RoundValue(otherFunding - capFunding, 0)));
        const Variant most = Put(rs, "MaxAddlnCapFund", RoundValue(capFunding * increase, 0));
        additional = Put(rs, "AddlnCapADAFunding", LesserOf(over, most));
    } else {
        // Written as zeros so that the row keeps no amounts from an earlier calculation.
        Put(rs, "ExcessADAoverCap", Zero());
        Put(rs, "MaxAddlnCapFund", Zero());
        additional = Put(rs, "AddlnCapADAFunding", Zero());
    }
    const Variant funds =
        Put(rs, "Commdayadlnfund", afterSchool + waiverFunding + capped + expelled);
    // The expelled pupils' share of the waiver, a working value.
    const Variant shared = capped + expelled;
    Variant mandatory;
    // The test also guards the division. With expelled 30000, capped 60000 and a waiver of 9000,
    // the share is 0.33 and the mandatory part 32970.
    if (holds(Variant::Gt(shared, Zero()))) {
        const Variant share = RoundValue(expelled / shared, 2);
        mandatory = RoundValue(expelled + share * waiverFunding, 0);
    } else {
        mandatory = RoundValue(expelled, 0);
    }
    mandatory = floorAtZero(rs, "MandExpFundDeficit", Put(rs, "MandExpFundDeficit", mandatory));
    // Only this remainder is prorated. Continuing the example with 5000 for after-school hours,
    // funds are 104000 and the rest 71030; at a proration of 0.5 that gives 35515.
    const Variant rest = Put(rs, "CommDayFundDeficit", funds - mandatory);
    const Variant proration = Put(rs, "StateProrationFactor", param("CdsStateProrationFactor"));
    const Variant prorated = Put(rs, "BAdj", RoundValue(rest * proration, 0));
    // The additional cap funding joins only here, so it escapes the proration.
    Put(rs, "TotCommDayAdlFund", mandatory + prorated + additional);
}

}  // namespace

bool CalcCDSSD(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        const std::string lea = BuildWhereFyPeriodLea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto param = db->query(ParamOfYear(rs));
        auto preload = db->query(PreloadOfLea(rs, 3, " AND ROP=0"));
        auto attSd = db->query("SELECT * FROM ATT_SD" + lea);
        auto revcalc = db->query("SELECT * FROM RevCalc" + lea);
        auto districtLimit = db->query("SELECT * FROM DistrictLimitK12" + lea);
        // Captures the pointers by value, since the step runs after this setup function has
        // returned and its locals are gone.
        return [&rs, db, param, preload, attSd, revcalc, districtLimit] {
            Inputs inputs{*param, *preload, *attSd, *revcalc, *districtLimit};
            calculateRow(rs, *db, inputs);
        };
    });
}

}  // namespace calc
