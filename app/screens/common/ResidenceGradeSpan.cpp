/*
 * Looks up the lowest and highest grade of one district in the directory and writes them into the
 * caller's parameter record, which later grade edits can read. The record's own type picks which
 * district is asked for.
 */
#include "app/screens/common/ResidenceGradeSpan.h"

#include "app/data/ParamQuery.h"
#include "vb/Conversion.h"

namespace app {

void applyResidenceGradeSpan(clsGlobalParam& gp, long resCounty, long resDistrict) {
    // The type is compared as stored: another spelling is not a unified district here.
    const bool unified = gp.DistrictType == "UNIFIED" || gp.DistrictType == "UNIF";
    const long county = unified ? resCounty : gp.CountyID;
    const long district = unified ? resDistrict : gp.DistrictID;
    // Several rows may match; only the first by school_id is read, because the recordset is never
    // moved on.
    auto rs = paramquery::query(
        "select lowest_grade, highest_grade from qvn_leas WHERE stat_type = 'OPEN' and "
        "lea_type = 3 and FISCAL_YEAR = ? and county_id = ? and School_district_id = ? "
        "order by school_id",
        {vb::Variant::Long(gp.ReportYear), vb::Variant::Long(static_cast<int32_t>(county)),
         vb::Variant::Long(static_cast<int32_t>(district))});
    if (!paramquery::hasRows(rs)) return;
    const vb::Variant low = rs->Value("lowest_grade");
    const vb::Variant high = rs->Value("highest_grade");
    // A Null low beside a high of 8 gives the span 0 to 8.
    gp.GradeEditLow = low.isNull() ? int16_t{0} : static_cast<int16_t>(vb::CLng(low));
    gp.GradeEditHigh = high.isNull() ? int16_t{12} : static_cast<int16_t>(vb::CLng(high));
}

}  // namespace app
