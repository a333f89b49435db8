#include "app/navigation/LeaLookups.h"

#include <string>

#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/navigation/NavQuery.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {

using nav::num;

constexpr const char* kModule = "modMain";
constexpr char kCR = '\r';

// A Null or empty county id becomes -1, in the caller's variable too.
void normaliseCounty(vb::Variant& countyId) {
    if (countyId.isNull() || countyId.isEmpty() ||
        (countyId.isString() && countyId.asString().empty())) {
        countyId = vb::Variant::Long(-1);
    }
}

// A bound value of a combo as the statement's parameter: a number when it reads as one.
vb::Variant idParameter(const vb::Variant& id) {
    if (vb::IsNumeric(id)) return vb::Variant(vb::CDbl(id));
    return id;
}

// The lists of the opened frame that give no recordset for an empty result.
ado::RecordsetPtr orNothing(const ado::RecordsetPtr& rs) {
    if (!rs || rs->State() != ado::adStateOpen || rs->RecordCount() <= 0) return nullptr;
    return rs;
}

const char* const kDistrictHead =
    "select distinct d.school_district_id as district_id,d.school_district_name as district, "
    "d.county_id from qvn_leas d where ";

// Forms 50 and 25: the district type condition from the record's DistrictType (exact).
std::string districtTypeCondition(const std::string& type) {
    if (type == "ELEM" || type == "ELEMENTARY") {
        return "  AND ( d.DISTRICT_TYPE = 'ELEMENTARY' OR d.DISTRICT_TYPE = 'UNIFIED' )";
    }
    if (type == "HIGH") return "  AND ( d.DISTRICT_TYPE = 'HIGH' OR d.DISTRICT_TYPE = 'UNIFIED' )";
    return {};
}

std::string smallSchoolHead(const clsGlobalParam& g) {
    return "select  d.school_id ,d.school_name   from qvn_leas d where d.stat_type = 'OPEN' and "
           "d.county_id = " +
           num(g.CountyID) + " and d.school_district_id = " + num(g.DistrictID);
}

ado::RecordsetPtr smallSchools(const char* procedure, vb::Variant& countyId,
                               const std::string& tail) {
    vb::Procedure proc(kModule, procedure);
    ado::RecordsetPtr rs;
    proc.step([&] { normaliseCounty(countyId); });
    proc.step([&] { rs = nav::openShared(smallSchoolHead(globalParam()) + tail); });
    return orNothing(rs);
}

}  // namespace

ado::RecordsetPtr getRS_CountiesForForm() {
    vb::Procedure proc(kModule, "getRS_CountiesForForm", vb::Procedure::ResumeNext);
    ado::RecordsetPtr rs;
    std::string sql;
    proc.step([&] { rs = adoUtils().getNewRecordSet(); });
    proc.step([&] {
        const clsGlobalParam& g = globalParam();
        const std::string head =
            "select distinct county_id,county_name as county from qvn_leas where ";
        const std::string year = num(g.ReportYear);
        if (g.FormNo == 25) {
            sql = head + "fiscal_year = " + year +
                  " and LEA_TYPE = 2 AND EXCEPTION_ATT_SUPP_LIST = -1 and stat_type = 'OPEN'";
        } else if (g.FormNo == 22 && g.CountyID == 41) {
            sql = head + "fiscal_year = " + year +
                  " and LEA_TYPE = 2  and stat_type = 'OPEN' AND COUNTY_ID = " + num(g.CountyID);
        } else if (g.FormNo == 22) {
            sql = head + "fiscal_year = " + year + " and LEA_TYPE = 2  and stat_type = 'OPEN'";
        } else if (g.FormNo == 80) {
            sql = head + "county_id <> " + num(g.CountyID) + " and  fiscal_year = " + year +
                  "  and LEA_TYPE = 2 AND stat_type = 'OPEN'";
        } else {
            sql = head + "fiscal_year = " + year + "  and LEA_TYPE = 2 AND stat_type = 'OPEN'";
        }
    });
    proc.step([&] {
        if (rs) rs->Open(sql, adoUtils().Conn());
    });
    return rs;
}

ado::RecordsetPtr getRS_Counties() {
    vb::Procedure proc(kModule, "getRS_Counties");
    ado::RecordsetPtr rs;
    std::string sql;
    proc.step([&] {
        const clsGlobalParam& g = globalParam();
        if (g.FormNo == 29 && (g.ReportPeriod == 1 || g.ReportPeriod == 2)) {
            sql =
                "Select distinct loc_county_id as countyid,county_name as COUNTY from taxcoe "
                "where county_id = " +
                num(g.CountyID) + " ";
        } else if (g.FormNo == 29) {
            sql =
                "Select distinct county_id as countyid,county_name as COUNTY from taxcoe1 where "
                "loc_county_id = " +
                num(g.CountyID) + " ";
        } else if (g.FormNo == 30) {
            sql =
                "Select distinct COUNTY_ID,COUNTY_Name from qvn_leas where stat_type = 'OPEN' and "
                "lea_type = 2 and county_id = " +
                num(g.CountyID) + " ";
        } else {
            // No list of its own: an empty one of the same shape.
            sql = "Select distinct COUNTY_ID,COUNTY_Name from qvn_leas where 1 = 0";
        }
    });
    proc.step([&] { rs = nav::readDetached(sql); });
    return rs ? rs : adoUtils().getNewRecordSet();
}

ado::RecordsetPtr getRS_Districts(vb::Variant& countyId) {
    vb::Procedure proc(kModule, "getRS_Districts", vb::Procedure::ResumeNext);
    ado::RecordsetPtr rs;
    std::string sql;
    bool listed = true;
    proc.step([&] { rs = adoUtils().getNewRecordSet(); });
    proc.step([&] {
        normaliseCounty(countyId);
        // Not a number above 0: no list.
        listed = vb::IsNumeric(countyId) && vb::CDbl(countyId) > 0;
    });
    if (!listed) return rs;
    const std::string county = "  d.COUNTY_ID=?";
    proc.step([&] {
        const clsGlobalParam& g = globalParam();
        const std::string year = num(g.ReportYear);
        switch (g.FormNo) {
            case 22: {
                ado::RecordsetPtr own =
                    nav::openShared(" select * from qvn_leas where fiscal_year = " + year +
                                    " and school_id = 0 and county_id = " + num(g.CountyID) +
                                    " and school_district_id = " + num(g.DistrictID) +
                                    " and stat_type = 'OPEN' and lea_type = 3 ");
                if (own->IsEOF()) {
                    listed = false;
                    return;
                }
                const vb::Variant lowest = own->Value("lowest_grade");
                const vb::Variant highest = own->Value("highest_GRADE");
                if (lowest.isNull() || highest.isNull()) {
                    listed = false;
                    return;
                }
                const std::string low = vb::CStr(lowest);
                const std::string high = vb::CStr(highest);
                const std::string span = " BETWEEN " + low + " AND " + high + " ";
                const std::string columnSpan = " BETWEEN lowest_grade AND highest_grade ";
                // Built whole only once the district's own row was read.
                sql = std::string(kDistrictHead) +
                      (g.CountyID == 41 ? "D.IS_BASIC_AID <> -1 AND EXCEPTION_COURTORDER = -1 AND "
                                          "d.stat_type = 'OPEN' and "
                                        : "D.IS_BASIC_AID <> -1 AND d.stat_type = 'OPEN' and ") +
                      county;
                sql += kCR;
                sql += "AND DISTRICT_TYPE IN ('ELEMENTARY', 'UNIFIED', 'HIGH') ";
                sql += kCR;
                sql += "AND fiscal_year = " + year +
                       "  and d.school_id = 0 and mid(d.school_district_id,1,2) <> 10";
                sql += kCR;
                sql += "AND (lowest_grade" + span + "OR highest_grade" + span;
                sql += kCR;
                sql += "     OR " + low + columnSpan + "OR " + high + columnSpan + ")";
                sql += kCR;
                sql += " order by d.school_district_name";
                break;
            }
            case 50:
                sql = std::string(kDistrictHead) + " d.stat_type = 'OPEN' and " + county +
                      districtTypeCondition(g.DistrictType) +
                      " and lea_type = 3 and fiscal_year = " + year +
                      "  and d.school_id = 0 and mid(d.school_district_id,1,2) <> 10 order by "
                      "d.school_district_name";
                break;
            case 25:
                sql = std::string(kDistrictHead) +
                      " EXCEPTION_ATT_SUPP_LIST = -1 AND LEA_TYPE = 3 AND D.IS_BASIC_AID <> -1 AND "
                      "d.stat_type = 'OPEN' and " +
                      county + districtTypeCondition(g.DistrictType) +
                      " and fiscal_year = " + year +
                      " and d.school_id = 0  order by d.school_district_name";
                break;
            case 45:
                sql = std::string(kDistrictHead) + "d.stat_type = 'OPEN' and " + county +
                      " and fiscal_year = " + year +
                      " and d.school_id <> -1 and (lea_type = 3 or lea_type = 2 or lea_type = 4) "
                      "order by d.school_district_name";
                break;
            case 26:
                sql = std::string(kDistrictHead) +
                      "d.stat_type = 'OPEN' and AdultEdCOEParticipation = -1 and " + county;
                break;
            default:
                sql = std::string(kDistrictHead) + "d.stat_type = 'OPEN' and " + county +
                      " and fiscal_year = " + year +
                      " and d.school_id = 0 and lea_type = 3 and mid(d.school_district_id,1,2) <> "
                      "10 order by d.school_district_name";
                break;
        }
    });
    if (!listed || sql.empty()) return rs;
    proc.step([&] {
        ado::RecordsetPtr opened = nav::openShared(sql, {idParameter(countyId)});
        rs = opened;
    });
    return rs;
}

ado::RecordsetPtr getRS_DistrictsNSES(vb::Variant& countyId) {
    return smallSchools(
        "getRS_DistrictsNSES", countyId,
        " and EXCEPTION_SD_SCH_2501 = -1 and lea_type = 4 AND CHARTER_ID = 'N' AND ( "
        "DISTRICT_TYPE = 'ELEMENTARY' OR DISTRICT_TYPE = 'UNIFIED' ) AND (SCHL_TYPE = "
        "'ELEMENTARY' or SCHL_TYPE = 'MIDDLE')             order by d.school_name");
}

ado::RecordsetPtr getRS_DistrictsNSHS(vb::Variant& countyId) {
    return smallSchools(
        "getRS_DistrictsNSHS", countyId,
        "  and EXCEPTION_SD_SCH_2501 = -1 and lea_type = 4 AND CHARTER_ID = 'N' AND ( "
        "DISTRICT_TYPE = 'HIGH' OR DISTRICT_TYPE = 'UNIFIED' ) AND (( SCHL_TYPE = 'HIGH SCHOOL' "
        "OR SCHL_TYPE = 'JUNIOR HIGH' or SCHL_TYPE = 'JUVENILE HALL' ) or school_id = 2730133 ) "
        "order by d.school_name ");
}

ado::RecordsetPtr getRS_DistrictsNSCHS(vb::Variant& countyId) {
    return smallSchools("getRS_DistrictsNSCHS", countyId,
                        " and lea_type = 4 AND CHARTER_ID = 'N' AND ( DISTRICT_TYPE = 'HIGH' OR "
                        "DISTRICT_TYPE = 'UNIFIED' ) AND SCHL_TYPE = 'CONTINUATION' order by "
                        "d.school_name");
}

ado::RecordsetPtr getRS_SELPADistricts(const std::string& region, bool allocation) {
    vb::Procedure proc(kModule, "getRS_SELPADistricts");
    ado::RecordsetPtr rs;
    proc.step([&] {
        const std::string head =
            "select  d.SCHOOL_DISTRICT_ID as SELPA_DISTRICT_ID ,d.SCHOOL_DISTRICT_NAME AS "
            "SELPA_DISTRICT_NAME,   SCHOOL_ID as SELPA_SCHOOL_ID, str(d.SCHOOL_DISTRICT_ID) + ':' "
            "+ str(d.SCHOOL_ID) as HashedValue";
        const std::string sql =
            allocation ? head +
                             ", SELPA_AU_Region,SELPA_DistrictRegion  from qvn_leas d where "
                             "d.stat_type = 'OPEN' and d.selpa_au_region=? and AllocationProgram "
                             "= -1  order by d.SCHOOL_DISTRICT_NAME"
                       : head +
                             "  from qvn_leas d where d.stat_type = 'OPEN' and "
                             "d.selpa_au_region=?   order by d.SCHOOL_DISTRICT_NAME";
        rs = nav::openShared(sql, {vb::Variant(region)});
    });
    return orNothing(rs);
}

ado::RecordsetPtr getRS_SELPAAus(const std::string& region) {
    vb::Procedure proc(kModule, "getRS_SELPAAus");
    ado::RecordsetPtr rs;
    proc.step([&] {
        const clsGlobalParam& g = globalParam();
        const std::string hashed =
            "str(d.SCHOOL_DISTRICT_ID) + ':' + str(d.SCHOOL_ID) as HashedValue ";
        if (g.FormNo == 88 || g.FormNo == 89) {
            const bool countyOffices = g.FormNo == 89 && (g.CountyID == 36 || g.CountyID == 19);
            const std::string from =
                countyOffices
                    ? " from qvn_leas d where mid(d.SCHOOL_DISTRICT_ID,1,2) = 10 and d.stat_type "
                      "= 'OPEN' and (lea_type =5 ) and selpa_au_region is not null and county_id "
                      "= "
                    : " from qvn_leas d where d.stat_type = 'OPEN' and (lea_type =5 ) and "
                      "selpa_au_region is not null and county_id = ";
            rs = nav::openShared(
                "Select d.SCHOOL_DISTRICT_ID as SELPA_DISTRICT_ID ,d.selpa_name AS "
                "SELPA_AU_NAME,   d.SCHOOL_ID as SELPA_SCHOOL_ID, " +
                hashed + from + num(g.CountyID) + " and fiscal_year = " + num(g.ReportYear) +
                "  order by d.SCHOOL_DISTRICT_NAME");
        } else {
            rs = nav::openShared(
                "Select d.SCHOOL_DISTRICT_ID as SELPA_DISTRICT_ID ,d.SCHOOL_DISTRICT_NAME AS "
                "SELPA_AU_NAME,   d.SCHOOL_ID as SELPA_SCHOOL_ID, " +
                    hashed +
                    " from qvn_leas d where d.stat_type = 'OPEN' and d.selpa_au_region<>? and "
                    "lea_type =5  order by d.SCHOOL_DISTRICT_NAME",
                {vb::Variant(region)});
        }
    });
    return orNothing(rs);
}

ado::RecordsetPtr getRS_ROCPCounties(bool small) {
    vb::Procedure proc(kModule, "getRS_ROCPCounties", vb::Procedure::ResumeNext);
    ado::RecordsetPtr rs;
    std::string sql;
    proc.step([&] { rs = adoUtils().getNewRecordSet(); });
    proc.step([&] {
        const clsGlobalParam& g = globalParam();
        const std::string county = num(g.CountyID);
        const std::string year = num(g.ReportYear);
        if (small && g.UserGroup == 3) {
            sql =
                "select distinct school_district_id,school_district_name from qvn_leas where "
                "county_id = " +
                county + " and school_district_id = " + num(g.RocpId) +
                " and fiscal_year = " + year +
                "  and LEA_TYPE = 6 AND ROCP_SMALL=1 AND stat_type = 'OPEN'  order by "
                "school_district_name";
        } else if (small && g.UserGroup == 2) {
            sql =
                "select distinct school_district_id,school_district_name , rocp from qvn_leas "
                "where county_id = " +
                county + " and fiscal_year = " + year +
                "  and ROCP_TYPE = 1 and LEA_TYPE = 6 AND ROCP_SMALL=1 AND stat_type = 'OPEN'  "
                "order by school_district_name";
        } else if (!small && (g.UserGroup == 3 || g.UserGroup == 2)) {
            sql =
                "select distinct school_district_id,school_district_name from qvn_leas where "
                "county_id = " +
                county + " and school_district_id = " + num(g.RocpId) +
                " and fiscal_year = " + year +
                "  and LEA_TYPE = 6 AND stat_type = 'OPEN'  order by school_district_name";
        }
    });
    proc.step([&] {
        if (rs && !sql.empty()) rs->Open(sql, adoUtils().Conn());
    });
    return rs;
}

ado::RecordsetPtr getRS_DistrictsForCOETax(vb::Variant& countyId) {
    vb::Procedure proc(kModule, "getRS_DistrictsForCOETax", vb::Procedure::ResumeNext);
    ado::RecordsetPtr rs;
    proc.step([&] { rs = adoUtils().getNewRecordSet(); });
    proc.step([&] { normaliseCounty(countyId); });
    proc.step([&] {
        const clsGlobalParam& g = globalParam();
        const std::string head =
            std::string(kDistrictHead) + "d.stat_type = 'OPEN' and  d.county_id = ";
        const std::string tail =
            "  and d.fiscal_year = " + num(g.ReportYear) + " and d.school_id = 0 and ";
        if (g.FormNo == 29) {
            rs = nav::openShared(head + "?" + tail + "lea_type = 2 order by d.school_district_name",
                                 {idParameter(countyId)});
        } else if (g.FormNo == 30) {
            rs = nav::openShared(head + num(g.CountyID) + tail +
                                 "(lea_type = 2 or lea_type = 3) order by d.school_district_name");
        }
    });
    return rs;
}

ado::RecordsetPtr getRS_DistrictsForROCP(const std::string& rocpId, int16_t formNo) {
    vb::Procedure proc(kModule, "getRS_DistrictsForROCP", vb::Procedure::ResumeNext);
    ado::RecordsetPtr rs;
    proc.step([&] { rs = adoUtils().getNewRecordSet(); });
    proc.step([&] {
        const clsGlobalParam& g = globalParam();
        const std::string year = num(g.ReportYear);
        const std::string county = num(g.CountyID);
        std::string rest;
        if (formNo == 94 && g.UserGroup == 3) {
            rest = " and   rocp = ? and fiscal_year = " + year +
                   " and school_id = 0  and (lea_type = 3 or lea_type = 2 )order by "
                   "school_district_name";
        } else if (formNo == 94 && g.UserGroup == 2) {
            rest = " and   rocp = ? and fiscal_year = " + year +
                   " and school_id = 0  and county_id =" + county +
                   " and (lea_type = 2 ) order by school_district_name";
        } else if (formNo == 95 && g.UserGroup == 3) {
            rest = " and   fiscal_year = " + year + " and school_id = 0 and county_id= " + county +
                   " and school_district_id =" + num(g.DistrictID) +
                   " AND ROCP_SMALL=1 and lea_type = 3 and  rocp = ?";
        } else if (formNo == 95 && g.UserGroup == 2) {
            rest = " and fiscal_year = " + year + " and school_id = 0 and county_id= " + county +
                   " and (lea_type = 3 or lea_type = 2) AND ROCP_SMALL=1 and  rocp = ? order by "
                   "school_district_name";
        } else if (formNo == 96 && g.UserGroup == 3) {
            rest = " and   fiscal_year = " + year + " and school_id = 0 and county_id= " + county +
                   " AND ROCP_SMALL=1 and lea_type = 3 and  rocp = ?";
        } else if (formNo == 96 && g.UserGroup == 2) {
            rest = " and   fiscal_year = " + year + " and school_id = 0 and county_id= " + county +
                   " AND ROCP_SMALL=1 and (lea_type = 3 or lea_type = 2) and rocp = ? order by "
                   "school_district_name";
        } else {
            // No list of its own: an empty one of the same shape.
            rest = " and 1 = 0 and rocp = ?";
        }
        rs = nav::readDetached(
            "select distinct school_district_id ,school_district_name from qvn_leas where "
            "stat_type = 'OPEN'  " +
                rest,
            {idParameter(vb::Variant(rocpId))});
    });
    return rs;
}

ado::RecordsetPtr getRS_SchoolForROCP(const std::string& districtId, const std::string& rocpId,
                                      int16_t formNo) {
    vb::Procedure proc(kModule, "getRS_SchoolForROCP", vb::Procedure::ResumeNext);
    ado::RecordsetPtr rs;
    proc.step([&] { rs = adoUtils().getNewRecordSet(); });
    proc.step([&] {
        const clsGlobalParam& g = globalParam();
        std::string sql =
            "select distinct school_id ,school_name from qvn_leas where stat_type = 'OPEN' and "
            "school_district_id = ?  and fiscal_year = " +
            num(g.ReportYear) + " and lea_type = 4 and charter_id = 'N' and Rocp = ?";
        if (formNo == 95) sql += " and rocp_small = 1";
        sql += " order by school_name";
        rs = nav::readDetached(
            sql, {idParameter(vb::Variant(districtId)), idParameter(vb::Variant(rocpId))});
    });
    return rs;
}

HashedIds splitHashedValue(const std::string& hashed) {
    HashedIds ids;
    const std::vector<std::string> parts = vb::Split(hashed, ":");
    auto part = [&](size_t i) -> int32_t {
        if (i >= parts.size()) return 0;
        const std::string text = vb::Trim(parts[i]);
        return vb::IsNumeric(vb::Variant(text)) ? vb::CLng(vb::Variant(text)) : 0;
    };
    ids.district = part(0);
    ids.school = part(1);
    return ids;
}

}  // namespace app
