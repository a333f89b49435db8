// The county special schools and classes worksheet (CTYSPCLASS): juvenile court schools,
// community schools (up to the 1991-92 ADA at the county's rate, above it at the state average),
// their homeless pupils at the rate of the district with the largest revenue-limit ADA,
// opportunity schools, vocational schools and, in the jail counties, adults in county jail capped
// by the expense. ADA is the county office's attendance plus the charter county-program line
// totals. Every input is read once with the first row's keys.

#include <string>

#include "ado/Recordset.h"
#include "calc/county/County.h"
#include "calc/county/CountyConstants.h"
#include "calc/county/LineTotals.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Conversion.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::RoundValue;
using vb::Variant;

struct Inputs {
    std::shared_ptr<ado::Recordset> param, preload, attCoe, homeless, homelessMax, formO, lines;
};

Variant orZero(const Variant& value) {
    return value.isNull() ? Zero() : value;
}

// The base revenue limit per ADA of the county's district with the largest revenue-limit ADA:
// the first such row, the maximum compared as a number.
Variant homelessRate(const Inputs& in) {
    ado::Recordset& rows = *in.homeless;
    if (rows.IsEOF()) return Zero();
    const Variant largest =
        in.homelessMax->IsEOF() ? Variant::Null() : DecOf(*in.homelessMax, "ADA");
    if (largest.isNull()) return Zero();
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
        if (holds(Variant::Eq(DecOf(rows, "RevLtADA"), largest))) return DecOf(rows, "BaseRevLt");
    }
    // No row holds the maximum: the read fails as on an empty result.
    return DecOf(rows, "BaseRevLt");
}

void calculateRow(ado::Recordset& rs, const Inputs& in) {
    ado::Recordset& param = *in.param;
    ado::Recordset& preload = *in.preload;
    ado::Recordset& attCoe = *in.attCoe;
    const auto line = county::PickLineTotals(*in.lines);
    const bool jail = county::IsJailCounty(vb::CLng(rs.Value("County_ID")));

    // 4. Juvenile court school rate.
    const Variant pyRate = Put(rs, "PYRate", DecOf(param, "PYRate"));
    const Variant juvPrior = Put(rs, "JuvPYBaseRevLtADA", DecOf(preload, "JuvPYBaseRevLtADA"));
    const Variant juvCola = Put(rs, "JuvCola", DecOf(param, "CtySpClassCola"));
    const Variant juvRate = Put(rs, "JuvBaseRevLtADA", RoundValue(juvPrior * juvCola, 2));

    // 5. The ADA columns: the office's attendance, then the charter county-program lines.
    struct Ada {
        const char* column;
        int first, last;  // the lines added
    };
    const Ada ada[] = {{"JuvCourtSchlADA", 3, 4}, {"EstAnnADA", 7, 8},  {"CommAnnADA", 9, 10},
                       {"RevHomeless", 11, 12},   {"ElemADA", 13, 13},  {"HighSchlADA", 14, 14},
                       {"VocADA", 17, 18},        {"AdainProg", 35, 36}};
    if (!attCoe.IsEOF()) {
        auto of = [&](const char* column) { return DecOf(attCoe, column); };
        Put(rs, "JuvCourtSchlADA",
            of("JuvenileHallsHomesCampsElementary") + of("JuvenileHallsHomesCampsHigh") +
                of("CountyGroupHomeInstitutionPupilsElementary") +
                of("CountyGroupHomeInstitutionPupilsHigh"));
        Put(rs, "EstAnnADA",
            of("CommunitySchoolsPupilsElementary1") + of("CommunitySchoolsPupilsHigh1"));
        Put(rs, "CommAnnADA",
            of("CommunitySchoolsPupilsElementary2") + of("CommunitySchoolsPupilsHigh2"));
        Put(rs, "RevHomeless",
            of("CommunitySchoolsPupilsElementary3") + of("CommunitySchoolsPupilsHigh3"));
        Put(rs, "ElemADA", of("OpportunitySchoolsElementary"));
        Put(rs, "HighSchlADA", of("OpportunitySchoolsHigh"));
        Put(rs, "VocADA",
            orZero(of("TechAGNationalResourceElementary")) +
                orZero(of("TechAGNationalResourceHigh")));
        Put(rs, "AdainProg",
            jail ? orZero(of("AdultsCorrectionalFacilitiesElementary")) +
                       orZero(of("AdultsCorrectionalFacilitiesHigh"))
                 : Zero());
    } else {
        for (const Ada& a : ada) Put(rs, a.column, Zero());
    }
    for (const Ada& a : ada) {
        Variant value = DecOf(rs, a.column);
        for (int n = a.first; n <= a.last; ++n) value = value + line[n];
        Put(rs, a.column, value);
    }

    // 6.-8. Juvenile court and community schools.
    const Variant juvResult =
        Put(rs, "JuvResult", RoundValue(juvRate * DecOf(rs, "JuvCourtSchlADA"), 0));
    const Variant prior12 = Put(rs, "PYBaseRevLtADA12", DecOf(preload, "PYBaseRevLtADA12"));
    const Variant cola = Put(rs, "Cola", DecOf(param, "CtySpClassCola"));
    const Variant baseRate = Put(rs, "BaseRevLt", RoundValue(prior12 * cola, 2));
    const Variant stateAvg = Put(rs, "EstStateAvg", DecOf(param, "JuvStateAvg"));
    const Variant actual = Put(rs, "ActAnnADA", DecOf(preload, "ActualAnnual199192ADA"));
    const Variant estimated = DecOf(rs, "EstAnnADA");
    Variant diff = Put(rs, "ADADiff", estimated - actual);
    if (holds(Variant::Lt(diff, Zero()))) diff = Put(rs, "ADADiff", Zero());
    const Variant result1 =
        Put(rs, "Result1",
            holds(Variant::Le(estimated, actual)) ? RoundValue(estimated * baseRate, 0) : Zero());
    const Variant result2 =
        Put(rs, "Result2",
            holds(Variant::Gt(estimated, actual)) ? RoundValue(actual * baseRate, 0) : Zero());
    const Variant result3 = Put(rs, "Result3", RoundValue(diff * stateAvg, 0));
    const Variant sumPrev = Put(rs, "SumPrev", result1 + result2 + result3);
    const Variant prior2 = Put(rs, "PYBaseRevLimitADA", DecOf(preload, "PYBaseRevLimitADA"));
    const Variant cola2 = Put(rs, "Cola2", DecOf(param, "CtySpClassCola"));
    const Variant rate2 = Put(rs, "BaseRevLtADA2", RoundValue(prior2 * cola2, 2));
    const Variant second = Put(rs, "MultiplyBaserevLt", rate2 * DecOf(rs, "CommAnnADA"));
    const Variant sumValue = Put(rs, "SumValue", RoundValue(juvResult + sumPrev + second, 0));

    // 9. Homeless pupils.
    const Variant homelessRateValue = Put(rs, "BaseRevLimit", homelessRate(in));
    const Variant homeless = Put(rs, "HomeLessBaseRevLimit",
                                 RoundValue(DecOf(rs, "RevHomeless") * homelessRateValue, 0));

    // 10. Opportunity schools: the elementary part by classes or by ADA, whichever gives more.
    ado::Recordset& formO = *in.formO;
    Variant classes = Zero();
    Variant expense = Zero();
    if (!formO.IsEOF()) {
        classes = DecOf(formO, "NumberOfElementaryClass");
        expense = jail ? DecOf(formO, "ActualCurrentExpenseEducatingAdultsCountyJail") : Zero();
    }
    classes = Put(rs, "ElemClass", classes);
    expense = Put(rs, "CurrExp", expense);
    const Variant perClass = Put(rs, "FundRateperElem", DecOf(param, "FundRatePerElem"));
    const Variant byClasses = Put(rs, "MultiplyFundRate", classes * perClass);
    const Variant perAda = Put(rs, "FundRatePerElemADA", DecOf(param, "FundRateperElemADA"));
    const Variant byAda = Put(rs, "MultFundRatePerElemADA", DecOf(rs, "ElemADA") * perAda);
    const Variant elementary =
        Put(rs, "DiffValue", holds(Variant::Gt(byClasses, byAda)) ? byClasses : byAda);
    const Variant highRate = Put(rs, "FundRateHigh", DecOf(param, "FundRateHigh"));
    const Variant high = Put(rs, "MUltiplyPrevTwo", DecOf(rs, "HighSchlADA") * highRate);
    const Variant opportunity = Put(rs, "OppSchlFund", RoundValue(elementary + high, 0));

    // 11.-12.
    const Variant previous =
        Put(rs, "TotPrevSect",
            RoundValue(orZero(sumValue) + orZero(homeless) + orZero(opportunity), 0));
    const Variant prior3 = Put(rs, "PYBaseRevLtADA3", DecOf(preload, "PYBaseRevLtADA3"));
    const Variant vocRate = Put(rs, "VocBaseRevLtADA", prior3 * DecOf(param, "CtySpClassCola"));
    const Variant vocational =
        Put(rs, "VocMultiplyres", RoundValue(vocRate * DecOf(rs, "VocADA"), 0));

    // 13. Adults in county jail: the lesser of the revenue and the expense.
    Variant jailAmount = Zero();
    if (jail) {
        const Variant factor =
            Put(rs, "MultADaProgFac", RoundValue(pyRate * DecOf(param, "CtySpClassCola"), 2));
        const Variant revenue =
            Put(rs, "RevLtJail", RoundValue(DecOf(rs, "AdainProg") * factor, 0));
        jailAmount = Put(
            rs, "DiffPrevTwo",
            holds(Variant::Lt(revenue, expense)) ? RoundValue(revenue, 0) : RoundValue(expense, 0));
        Put(rs, "AdCtyJail", jailAmount);
    } else {
        for (const char* column : {"MultADaProgFac", "RevLtJail", "DiffPrevTwo", "AdCtyJail"})
            jailAmount = Put(rs, column, Zero());
    }
    // 14.
    Put(rs, "TotSpSchlClass",
        RoundValue(orZero(previous) + orZero(vocational) + orZero(jailAmount), 0));
}

// The statements of the homeless look-ups, with the first row's county, year and period.
std::string homelessWhere(ado::Recordset& rs, const char* beforePeriod) {
    return " WHERE COUNTY_ID= " + KeyText(rs.Value("county_id")) +
           "  AND FISCAL_YEAR= " + KeyText(rs.Value("fiscal_year")) + beforePeriod +
           KeyText(rs.Value("period_Id"));
}

}  // namespace

bool CalcCTYSPCLASS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                    const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        auto db = std::make_shared<WorksheetConnection>();
        auto in = std::make_shared<Inputs>();
        const std::string lea = BuildWhereFyPeriodLea(rs);
        in->param = db->query(ParamOfYear(rs));
        in->preload = db->query(PreloadOfLea(rs, 2, " AND ROP=0"));
        in->attCoe = db->query("SELECT * FROM ATTCoe" + lea);
        // Ties on the largest ADA take the first district in key order.
        in->homeless =
            db->query("SELECT * from HomelessRevenueStep1 " +
                      homelessWhere(rs, "   AND PERIOD_ID= ") + " ORDER BY SCHOOL_DISTRICT_ID");
        in->homelessMax =
            db->query("SELECT max(revltada) as ADA,county_id from HomelessRevenueStep1 " +
                      homelessWhere(rs, " AND PERIOD_ID= ") + "  group by county_id ");
        in->formO = db->query("SELECT * FROM CountyRevenueLimitFormO " + lea);
        in->lines = db->query(county::LineTotalsSql(rs));
        return [&rs, db, in] { calculateRow(rs, *in); };
    });
}

}  // namespace calc
