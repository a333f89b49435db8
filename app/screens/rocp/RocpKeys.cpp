/*
 * Turns the numeric row keys of the ROC/P screens into names, and reads a ROC/P's type, with bound
 * parameters on qvn_leas. The three name functions differ in their filter and share directoryName,
 * which picks the year; useRocpNames hands them to a page header as its key look-ups. A missing
 * row, a Null and a thrown std::exception all end as empty text or 0, so callers need no error
 * handling of their own for these.
 */
#include "app/screens/rocp/RocpKeys.h"

#include "app/data/ParamQuery.h"
#include "app/screens/common/ResidenceHeader.h"
#include "vb/Conversion.h"

namespace app {

namespace {

// The name of the first row of a directory query over every year (its id and the report year
// bound in that order): the report year's row first, then the latest year's.
QString directoryName(const std::string& head, const char* field, long id, int32_t year) {
    try {
        // head has to end in the id column, since the comparison is appended straight to it. With
        // report year 2005 and rows for 2003, 2005 and 2007, 2005 sorts first; without a 2005 row,
        // 2007 does.
        auto rs = paramquery::query(
            head + " = ? order by case when fiscal_year = ? then 0 else 1 end, fiscal_year desc",
            {vb::Variant::Long(static_cast<int32_t>(id)), vb::Variant::Long(year)});
        if (!paramquery::hasRows(rs)) return {};
        const vb::Variant v = rs->Value(field);
        return v.isNull() ? QString() : QString::fromStdString(vb::CStr(v));
    } catch (const std::exception&) {
        // A directory that cannot be read names nobody.
        return {};
    }
}

}  // namespace

QString rocpName(long rop, int32_t reportYear) {
    return directoryName(
        "select school_district_id, school_district_name from qvn_leas where lea_type = 6 and "
        "stat_type = 'OPEN' AND school_district_id",
        "school_district_name", rop, reportYear);
}

// The parentheses around the two types matter: AND binds tighter than or, so without them every
// type 3 row would match, whatever its status or id. The field name passed is the alias, not the
// column.
QString rocpMemberName(long district, int32_t reportYear) {
    return directoryName(
        "select school_district_id as district_id, school_district_name as district from "
        "qvn_leas where (lea_type = 3 or lea_type = 2) and stat_type = 'OPEN' AND "
        "school_district_id",
        "district", district, reportYear);
}

QString rocpSchoolName(long school, int32_t reportYear) {
    return directoryName(
        "select school_id, school_name from qvn_leas where charter_id = 'N' and lea_type = 4 and "
        "stat_type = 'OPEN' AND school_id",
        "school_name", school, reportYear);
}

int16_t getROCPType(long rop, int32_t reportYear) {
    try {
        // Only the report year counts here, with no fallback to another year. If several counties
        // list the ROC/P, the lowest county_id gives the type.
        auto rs = paramquery::query(
            "Select ROCP_TYPE from QVN_LEAS where lea_type = 6 and school_district_id = ? and "
            "fiscal_year = ? and school_id = 0 order by county_id",
            {vb::Variant::Long(static_cast<int32_t>(rop)), vb::Variant::Long(reportYear)});
        if (!paramquery::hasRows(rs)) return 0;
        const vb::Variant v = rs->Value("ROCP_TYPE");
        return v.isNull() ? int16_t{0} : vb::CInt(v);
    } catch (const std::exception&) {
        return 0;
    }
}

void useRocpNames(ResidenceHeader& header, int32_t reportYear) {
    // Each lambda copies the year, so a header keeps the one it was given until this runs again.
    header.setKeyLookUp(0, [reportYear](long id) { return rocpName(id, reportYear); });
    header.setKeyLookUp(1, [reportYear](long id) { return rocpMemberName(id, reportYear); });
    header.setKeyLookUp(2, [reportYear](long id) { return rocpSchoolName(id, reportYear); });
}

}  // namespace app
