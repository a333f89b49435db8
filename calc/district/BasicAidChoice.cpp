// The two basic aid worksheets priced per district of residence: the basic aid choice revenue
// (BASICAIDCHOICECALCULATION) and its twin for the district's charter schools
// (BASICAIDSUPPLEMENTCALCULATION). Param (and the related districts) are read once with the first
// row's keys; the residence district's rows and the ADA are read for every row.

#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "calc/district/BasicAid.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Conversion.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::RoundValue;
using vb::Variant;

// The residence district's own Preload row of the row's year, in the residence county; of one
// row per period, the row's own period first.
std::shared_ptr<ado::Recordset> residencePreload(ado::Recordset& rs, WorksheetConnection& db) {
    return db.query("SELECT * FROM Preload where school_district_id = " +
                    KeyText(rs.Value("RES_SCHOOL_DISTRICT_ID")) +
                    " And school_id = 0 And rop = 0 and lea_type = 3 and fiscal_year = " +
                    KeyText(rs.Value("FISCAL_YEAR")) +
                    " and county_id = " + KeyText(rs.Value("RES_COUNTY_ID")) + " ORDER BY " +
                    rowsWithFirst("PERIOD_ID", KeyText(rs.Value("PERIOD_ID"))) + ", PERIOD_ID");
}

// The revenue per ADA, rounded to cents twice, and the revenue of the row's ADA. A residence
// district without a base has a revenue per ADA of 0.
void storeRevenue(ado::Recordset& rs, bool hasBase, const Variant& perAda, const Variant& ada) {
    const Variant percent = Put(rs, "BasRevLtInfltimesPercent",
                                hasBase ? RoundValue(RoundValue(perAda, 2), 2) : Zero());
    Put(rs, "BasicAidChoiceRevenue", RoundValue(RoundValue(percent, 2) * ada, 0));
}

// The inflation increase of the residence district's type: 0 for a district that is not open in
// the year, or whose type is none of the three (compared as stored, letter case included).
Variant inflationIncrease(ado::Recordset& rs, WorksheetConnection& db, ado::Recordset& param) {
    auto lea = db.query("SELECT * FROM QVN_LEAS where school_district_id = " +
                        KeyText(rs.Value("RES_SCHOOL_DISTRICT_ID")) +
                        " And school_id = 0 and lea_type = 3 and stat_type = 'OPEN' " +
                        " and fiscal_year = " + KeyText(rs.Value("FISCAL_YEAR")) +
                        " and county_id = " + KeyText(rs.Value("RES_COUNTY_ID")));
    Variant increase = Zero();
    if (!lea->IsEOF()) {
        const Variant type = lea->Value("DISTRICT_TYPE");
        const std::string text = type.isNull() ? std::string() : vb::TextOf(type);
        if (text == "UNIFIED")
            increase = DecOf(param, "UnifInflation");
        else if (text == "ELEMENTARY")
            increase = DecOf(param, "ElemInflation");
        else if (text == "HIGH")
            increase = DecOf(param, "HighInflation");
    }
    db.close(lea);
    return increase;
}

void choiceRow(ado::Recordset& rs, WorksheetConnection& db, ado::Recordset& param) {
    auto preload = residencePreload(rs, db);
    auto reported =
        db.query("SELECT * FROM att_sd_bs where school_district_id = " +
                 KeyText(rs.Value("SCHOOL_DISTRICT_ID")) +
                 " and res_school_district_id = " + KeyText(rs.Value("RES_SCHOOL_DISTRICT_ID")) +
                 " And school_id = 0 And fiscal_year = " + KeyText(rs.Value("FISCAL_YEAR")) +
                 " and period_id = " + KeyText(rs.Value("PERIOD_ID")) +
                 " ORDER BY COUNTY_ID, RES_COUNTY_ID");
    const bool hasBase = !preload->IsEOF();

    const Variant increase = Put(rs, "InfIncrease", inflationIncrease(rs, db, param));
    const Variant factor1 = Put(rs, "DeficitFactor1", DecOf(param, "CourtOrderDefictFactor1"));
    const Variant factor2 = Put(rs, "DeficitFactor2", DecOf(param, "CourtOrderDefictFactor2"));
    Variant base = Zero();
    if (hasBase) {
        base = Put(rs, "PYBaseRevenueLimitADA", DecOf(*preload, "PYBaseRevLtADA") + increase);
        base = Put(rs, "PYBaseRevenueLimitADA", factor1 * factor2 * base);
    } else {
        Put(rs, "PYBaseRevenueLimitADA", Zero());
    }
    const Variant constant = Put(rs, "ConstantFactor", DecimalOf("0.7"));
    // A district of residence without a reported row fails here.
    const Variant ada =
        Put(rs, "AdaTotal", DecOf(*reported, "ELEM_ADA_TOT") + DecOf(*reported, "HIGH_ADA_TOT"));
    storeRevenue(rs, hasBase, base * constant, ada);
    db.close(preload);
    db.close(reported);
}

// Adds a related district's sum to an own sum, which counts as 0 when it is empty.
Variant plus(const Variant& own, const Variant& related) {
    return (own.isNull() ? Zero() : own) + related;
}

void supplementRow(ado::Recordset& rs, WorksheetConnection& db, ado::Recordset& param,
                   const std::vector<std::string>& related) {
    auto sums = [&](const std::string& district) {
        return db.query(
            "SELECT sum(FADA) as A,sum(FSpEdADA) as b, sum(FExtYrADA) as c FROM "
            "ADACsBa where school_district_id = " +
            district +
            " and res_school_district_id = " + KeyText(rs.Value("RES_SCHOOL_DISTRICT_ID")) +
            "  And fiscal_year = " + KeyText(rs.Value("FISCAL_YEAR")) +
            " and period_id = " + KeyText(rs.Value("PERIOD_ID")));
    };
    auto preload = residencePreload(rs, db);
    const bool hasBase = !preload->IsEOF();

    const Variant factor1 = Put(rs, "DeficitFactor1", DecOf(param, "CourtOrderDefictFactor1"));
    const Variant factor2 = Put(rs, "DeficitFactor2", DecOf(param, "CourtOrderDefictFactor2"));
    const Variant base =
        Put(rs, "PYBaseRevenueLimitADA", hasBase ? DecOf(*preload, "PYBaseRevLtADA") : Zero());
    db.close(preload);
    const Variant constant = Put(rs, "ConstantFactor", DecimalOf("0.7"));
    auto own = sums(KeyText(rs.Value("SCHOOL_DISTRICT_ID")));
    const bool ownRow = !own->IsEOF();
    Variant regular = Put(rs, "RegularADA", ownRow ? DecOf(*own, "A") : Variant::Null());
    Variant npsLci = Put(rs, "NpsLciADA", ownRow ? DecOf(*own, "b") : Variant::Null());
    Variant extended = Put(rs, "ExtYearADA", ownRow ? DecOf(*own, "c") : Variant::Null());
    db.close(own);
    for (const std::string& district : related) {
        auto theirs = sums(district);
        if (!theirs->IsEOF() && !theirs->Value("A").isNull()) {
            regular = Put(rs, "RegularADA", plus(regular, DecOf(*theirs, "A")));
            npsLci = Put(rs, "NpsLciADA", plus(npsLci, DecOf(*theirs, "b")));
            extended = Put(rs, "ExtYearADA", plus(extended, DecOf(*theirs, "c")));
        }
        db.close(theirs);
    }
    const Variant total = Put(rs, "TotalADA", regular + npsLci + extended);
    storeRevenue(rs, hasBase, base * constant * factor1 * factor2, total);
}

}  // namespace

bool CalcBASICAIDCHOICECALCULATION(const std::shared_ptr<ado::Recordset>& CurrentValues,
                                   const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        auto db = std::make_shared<WorksheetConnection>();
        auto param = db->query(ParamOfYear(rs));
        return [&rs, db, param] { choiceRow(rs, *db, *param); };
    });
}

bool CalcBASICAIDSUPPLEMENTCALCULATION(const std::shared_ptr<ado::Recordset>& CurrentValues,
                                       const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        auto db = std::make_shared<WorksheetConnection>();
        auto param = db->query(ParamOfYear(rs));
        // Every district whose open charter school of type 2 names this one as its DeniedLEA.
        auto denying = db->query(
            "Select DISTINCT school_district_id from qvn_leas where  DeniedLEA = " +
            KeyText(rs.Value("SCHOOL_DISTRICT_ID")) +
            " and   COUNTY_ID=" + KeyText(rs.Value("COUNTY_ID")) +
            " and fiscal_year = " + KeyText(rs.Value("FISCAL_YEAR")) +
            " and lea_type = 4 and stat_type = 'OPEN' and charter_id = 'Y' and charter_type = 2"
            " ORDER BY school_district_id");
        std::vector<std::string> related;
        for (; !denying->IsEOF(); denying->MoveNext())
            related.push_back(KeyText(denying->Value("school_district_id")));
        db->close(denying);
        return [&rs, db, param, related] { supplementRow(rs, *db, *param, related); };
    });
}

}  // namespace calc
