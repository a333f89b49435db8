// What several program worksheets compute alike: the charter hour sums and the small-enrolment
// tiers.

#include "calc/programs/ProgramCommon.h"

#include "ado/Recordset.h"
#include "calc/front/Worksheet.h"
#include "vb/Rounding.h"

namespace calc {

using vb::Variant;

// The join matches fiscal year, county, district and school but not the period, which only the
// Where clause restricts.
std::string CharterSumQuery(const std::string& select, const std::string& table,
                            const std::string& schoolPiece, ado::Recordset& rs, bool district) {
    const std::string& n = table;
    std::string sql = select + "  INNER JOIN QVN_LEAS ON (" + n +
                      ".SCHOOL_ID = QVN_LEAS.SCHOOL_ID) AND (" + n +
                      ".SCHOOL_DISTRICT_ID = QVN_LEAS.SCHOOL_DISTRICT_ID) AND (" + n +
                      ".COUNTY_ID = QVN_LEAS.COUNTY_ID) AND (" + n +
                      ".FISCAL_YEAR = QVN_LEAS.FISCAL_YEAR) ";
    sql += " Where(((" + n + ".FISCAL_YEAR) = " + KeyText(rs.Value("FISCAL_YEAR")) + " ) And ((" +
           n + ".PERIOD_ID) = " + KeyText(rs.Value("PERIOD_ID")) + " ) And ((" + n +
           ".COUNTY_ID) = " + KeyText(rs.Value("COUNTY_ID")) + " ) And ((" + n +
           ".SCHOOL_DISTRICT_ID) = " + KeyText(rs.Value("SCHOOL_DISTRICT_ID")) +
           " ) And (qvn_leas.lea_type = 4) ";
    // The text so far leaves the bracket of Where open, and each branch closes it. The school
    // branch also closes one bracket more, so schoolPiece must leave exactly one open. A NULL
    // charterfundingtype satisfies neither comparison, so such a school is summed in neither
    // branch.
    if (district) {
        sql += ") And (qvn_leas.charterfundingtype <> 'D') ";
    } else {
        sql += schoolPiece + KeyText(rs.Value("SCHOOL_ID")) + " ) " +
               " And (qvn_leas.charterfundingtype = 'D')) ";
    }
    return sql;
}

// The factor columns must be on the row beforehand. With SuppInsFactor8a at 1000 and the bound at
// 1500, 1000 hours fall in the first tier, 1500 in the second and 1501 in the third.
void PutTiers(ado::Recordset& rs, const TierColumns& c, bool below, const Variant& funded) {
    const Variant upper1 = DecOf(rs, "SuppInsFactor8a");
    const Variant bound = DecOf(rs, c.bound);
    // Zeroing first clears an amount left from an earlier calculation when the band does not hold.
    Put(rs, c.first, Zero());
    if (below && holds(Variant::Le(funded, upper1)))
        Put(rs, c.first, vb::RoundValue(funded * DecOf(rs, c.rate1), 0));
    Put(rs, c.second, Zero());
    if (below && holds(Variant::Gt(funded, upper1)) && holds(Variant::Le(funded, bound)))
        Put(rs, c.second, DecOf(rs, c.flat));
    Put(rs, c.third, Zero());
    if (below && holds(Variant::Gt(funded, bound)))
        Put(rs, c.third, vb::RoundValue(funded * DecOf(rs, "SuppInsFactor5"), 0));
}

// Reads the columns PutTiers wrote, so it must run after it; with below false all are 0 and basis
// comes back.
Variant LastPositiveTier(ado::Recordset& rs, const TierColumns& c, Variant basis) {
    for (const char* tier : {c.first, c.second, c.third}) {
        const Variant v = DecOf(rs, tier);
        if (holds(Variant::Gt(v, Zero()))) basis = v;
    }
    return basis;
}

}  // namespace calc
