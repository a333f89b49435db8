// The district revenue limit (DISTREVLT): the base revenue limit over the revenue-limit ADA with
// the necessary small school allowances, the adjustments, add-ons and penalties gathered from the
// other worksheets, the two deficit factors, the deductions, and the split into local revenue,
// charter block grant funding and the state's portion (a negative state portion is excess tax).

#include <string>

#include "ado/Recordset.h"
#include "calc/district/Revenue.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Conversion.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::RoundValue;
using vb::Variant;

// The references do not own anything: the step returned in CalcDISTREVLT holds the recordsets, the
// connection, the two computed amounts and the where clause, so an Inputs must not outlive that
// step. The members are filled by position, and twelve in a row have the same type, so a changed
// order here must be repeated in the initializer there; the compiler would accept a swap.
struct Inputs {
    ado::Recordset& param;
    ado::Recordset& rlAda;
    ado::Recordset& meals;
    ado::Recordset& pers;
    ado::Recordset& bts;
    ado::Recordset& limit;
    ado::Recordset& adjustments;
    ado::Recordset& localRevenue;
    ado::Recordset& revCalc;
    ado::Recordset& unemployment;
    ado::Recordset& charterAdjustment;
    ado::Recordset& blockGrant;
    const Variant& continuationRevenue;
    const Variant& classSizePenalties;
    WorksheetConnection& db;
    const std::string& districtPeriod;
};

// The revenue-limit ADA lines of the district's BRLSDRLADA row.
constexpr std::string_view kRevenueLimitAda[] = {
    "RegChartADA",          "AnnNonPubADA", "ExtAnnNonPubADA", "NpsLciAda",
    "NpsLciExYrAda",        "AnnCommADA",   "P2CtyCommADA",    "P2CtySpEdADA",
    "CountyOfficeSplClass", "AnnCtyNpsLci", "AnnCtyNpsLciExt", "SpEdNpNs56366",
    "ExtSpEdNpNs56366"};

// REVCALC has a function of this name too, but its list lacks NpsLciAda and NpsLciExYrAda, so the
// two worksheets can arrive at different ADA for one district. A change to one list does not reach
// the other.
Variant revenueLimitAda(ado::Recordset& rlAda) {
    if (rlAda.IsEOF()) return Zero();
    Variant sum = Zero();
    for (std::string_view column : kRevenueLimitAda) sum = sum + ZeroIfMissing(rlAda, column);
    return sum;
}

// The district's necessary small continuation high school revenue: the revenue of every school
// and, once, the district's prior-year add-ons and current-year increase that each school's row
// repeats. 0 without a school.
Variant continuationRevenue(ado::Recordset& schools) {
    // This test must come first, because the district's figures are read from the current row
    // before the loop moves on.
    if (schools.IsEOF()) return Zero();
    const Variant district =
        DecOf(schools, "PriorYearAddOns") + DecOf(schools, "CurrentYearIncrease");
    Variant sum = Zero();
    // Adds TotNSCHSRev and not NSCHSRev, which already contains the district's share in every
    // school's row. With schools at 100 and 200 and a district share of 15 in both rows, the
    // result is 315; adding NSCHSRev would give 330. The loop leaves the recordset at its end, so
    // a second call on it would return 0.
    for (; !schools.IsEOF(); schools.MoveNext()) sum = sum + DecOf(schools, "TotNSCHSRev");
    return sum + district;
}

// The four class size penalties, each 0 without its row; an empty penalty is no number.
Variant classSizePenalties(WorksheetConnection& db, const std::string& leaPeriod) {
    Variant sum = Zero();
    // The four tables share the Penalty column and the LEA's key, so one query text serves them
    // all; each recordset is closed before the next is opened.
    for (const char* table : {"G13Penalty", "G48ClsPenalty", "GKClsPenaltyO31", "GKPenalty"}) {
        auto penalty = db.query(std::string("SELECT * FROM ") + table + leaPeriod);
        if (!penalty->IsEOF()) sum = sum + Variant(vb::CDec(penalty->Value("Penalty")));
        db.close(penalty);
    }
    return sum;
}

// Runs its query while the row is being calculated, unlike the inputs loaded beforehand, which is
// why Inputs carries the connection and the district's where clause. An SQL Sum over no rows still
// returns one row, holding Null, so the end-of-recordset test alone does not detect a district
// without such schools.
Variant allowanceSum(Inputs& in, const char* sql, int16_t places) {
    return in.db.lookUp(sql + in.districtPeriod, [places](ado::Recordset& r) {
        return r.IsEOF() ? Zero() : RoundValue(ZeroIfMissing(r, 0), places);
    });
}

void calculateRow(ado::Recordset& rs, Inputs& in) {
    const Variant charterAdjustment =
        Put(rs, "AllCharterDistRevLtAdj", ZeroIfMissing(in.charterAdjustment, "TotrevLtAdj"));
    const Variant unemployment = Put(rs, "UnEmpRev", ZeroIfMissing(in.unemployment, "TotUnEmpRev"));
    const Variant continuation = Put(rs, "NSCHSRev", in.continuationRevenue);
    // TotBaseRevLt in RevCalc is a rate per ADA, while the column of the same name written to this
    // row below is that rate times the ADA, in whole dollars.
    const Variant baseRate = Put(rs, "BaseRevLt", ZeroIfMissing(in.revCalc, "TotBaseRevLt"));
    const Variant penalties = Put(rs, "ClassSizePen", in.classSizePenalties);
    const Variant ada = Put(rs, "RevLtADA", revenueLimitAda(in.rlAda));
    const Variant base = Put(rs, "TotBaseRevLt", RoundValue(baseRate * ada, 0));

    // The two allowance sums over every school of the district, both types together: the
    // prior-year figures to whole dollars, the current ones to cents; a tie takes the first.
    const Variant priorYear = allowanceSum(in, "SELECT Sum(SsHighAllow1) FROM BrlSdNshs ", 0);
    const Variant currentYear = allowanceSum(in, "SELECT sum(SsHighAllow) FROM BrlSdNshs ", 2);
    // The comparison uses the rounded figures: a prior year of 1200.40 becomes 1200, so a current
    // 1200.25 is the one taken. The result can therefore carry cents, which stay in the running
    // amount until the first deficit factor is applied.
    const Variant allowances =
        Put(rs, "AllNSSS", holds(Variant::Gt(currentYear, priorYear)) ? currentYear : priorYear);
    const Variant withAllowances = Put(rs, "TotBaseRevLtNss", base + allowances);

    const Variant meals = Put(rs, "Meals", DecOf(in.meals, "MealsNedy"));
    const Variant oneTime = Put(rs, "OneTimeRevAdj", Zero());
    const Variant special = Put(rs, "SplAdjustment", ZeroIfMissing(in.adjustments, "Total"));
    const Variant other =
        Put(rs, "RevLtAdj", ZeroIfMissing(in.limit, "OtherRevenueLimitAdjustment"));
    const Variant gainLoss = Put(
        rs, "GainLoss", FirstOr(in.limit, "InterdistrictAttendanceAgreementsGainOrLoss", Zero()));
    const Variant bts = Put(rs, "BTSIncFund", ZeroIfMissing(in.bts, "TotBTS"));
    // Everything in this sum is cut by both deficit factors. The charter adjustment and the
    // penalties are subtracted, so a positive figure in either lowers the revenue limit.
    const Variant subject = Put(rs, "RevLtSubtoDeficit",
                                withAllowances + special + gainLoss + meals + oneTime + other -
                                    charterAdjustment + bts - penalties);

    const Variant deficit1 =
        Put(rs, "DistRevLtDeficitFactor1", DecOf(in.param, "DistRevLtDeficitFactor1"));
    // Each factor is applied and rounded on its own, and the order matters for the last dollar.
    // With 1004 and two factors of 0.9, 903.6 becomes 904 and then 813.6 becomes 814, while a
    // single product of 813.24 would give 813.
    const Variant afterDeficit = Put(rs, "RevLtafterDeficit", RoundValue(subject * deficit1, 0));
    const Variant deficit2 =
        Put(rs, "DistRevLtDeficitFactor2", DecOf(in.param, "DistRevLtDeficitFactor2"));
    const Variant revenueLimit = Put(rs, "RevLt", RoundValue(afterDeficit * deficit2, 0));

    const Variant longerDay =
        Put(rs, "LongDayYrPen", ZeroIfMissing(in.limit, "RevenueLimitAdjustmentpursuantLongerDay"));
    const Variant excessRocp =
        Put(rs, "ExcROCPRes", ZeroIfMissing(in.limit, "RevenueLimitAdjustmentpursuantExcessRocp"));
    const Variant persReduction = Put(rs, "PERSAdj", ZeroIfMissing(in.pers, "PersTotPersAdj"));
    const Variant persSafety = Put(rs, "PERSSchlSaf", ZeroIfMissing(in.pers, "SftyTotPersAdj"));
    // These amounts join after the deficit factors and so count in full. Of the two PERS figures,
    // the first is subtracted and the safety one is added.
    const Variant total = Put(rs, "TotRevLt",
                              revenueLimit + unemployment + continuation - longerDay - excessRocp -
                                  persReduction + persSafety);

    const Variant local = Put(rs, "LocRev", FirstOr(in.localRevenue, "TotLocRev", Zero()));
    const Variant blockGrant = Put(rs, "TotChartBGFund", ZeroIfMissing(in.blockGrant, "A1"));
    const Variant state = Put(rs, "StPortRevLt", total - local - blockGrant);
    // With a total of 1000, local revenue of 900 and block grant funding of 300, the state portion
    // is -200: ExcessTaxAmount keeps -200, with its sign, and StPortRevLt is overwritten with 0.
    // The other branch writes 0 so that no excess from an earlier run stays in the row.
    if (holds(Variant::Lt(state, Zero()))) {
        Put(rs, "ExcessTaxAmount", state);
        Put(rs, "StPortRevLt", Zero());
    } else {
        Put(rs, "ExcessTaxAmount", Zero());
    }
}

}  // namespace

bool CalcDISTREVLT(const std::shared_ptr<ado::Recordset>& CurrentValues,
                   const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::CurrentRow, [&]() -> RowStep {
        const std::string leaPeriod = BuildWhereFyPeriodLea(rs);
        std::string districtPeriod = BuildWhereFyPeriodDistrict(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto param = db->query(ParamOfYear(rs));
        auto read = [&](const char* table) {
            return db->query(std::string("SELECT * FROM ") + table + leaPeriod);
        };
        auto rlAda = read("BRLSdRlADA");
        auto meals = read("DistMeals");
        auto pers = read("PersSfty");
        auto bts = read("DistBTS");
        auto limit = read("DistrictLimitK12");
        auto adjustments = read("RevLtAdj");
        auto localRevenue = read("DistLoRev");
        auto revCalc = read("RevCalc");
        auto unemployment = read("RevUnemployment");
        auto charterAdjustment = read("CharterRevenueAdj");
        // The penalties and the continuation revenue are reduced to plain values here, so their
        // recordsets need not stay open for the step.
        Variant penalties = classSizePenalties(*db, leaPeriod);
        auto blockGrant = db->query("SELECT sum(TotBGR) as A1 FROM WsCsBG " + districtPeriod);
        // The order decides whose row supplies the add-ons and the increase: continuationRevenue
        // takes them from the first school.
        auto schools =
            db->query("Select * from BrlSdNschs" + districtPeriod + " ORDER BY School_ID");
        Variant continuation = continuationRevenue(*schools);
        db->close(schools);
        // The captured pointers keep the recordsets and their connection alive until the step has
        // run. The where clause is moved in, so queries that need it must come before this point.
        return [&rs, db, param, rlAda, meals, pers, bts, limit, adjustments, localRevenue, revCalc,
                unemployment, charterAdjustment, blockGrant, penalties, continuation,
                districtPeriod = std::move(districtPeriod)] {
            Inputs in{*param,
                      *rlAda,
                      *meals,
                      *pers,
                      *bts,
                      *limit,
                      *adjustments,
                      *localRevenue,
                      *revCalc,
                      *unemployment,
                      *charterAdjustment,
                      *blockGrant,
                      continuation,
                      penalties,
                      *db,
                      districtPeriod};
            calculateRow(rs, in);
        };
    });
}

}  // namespace calc
