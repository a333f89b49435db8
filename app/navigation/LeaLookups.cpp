/*
 * Builds and opens the select statements behind the pick lists, choosing conditions by form
 * number, user group and the keys in globalParam(). The usual path is to create or declare a
 * recordset, assemble a Statement in a vb::Procedure step, open it through a nav helper or
 * rs->Open, and return it. Marks in the text are positional, so the order in which fragments are
 * appended is also the order of the bound values. Functions differ in how they report an empty
 * result: some pass through orNothing and return nullptr, others hand back a recordset without
 * rows or one that was never opened. splitHashedValue takes apart the HashedValue column that the
 * two SELPA lists produce.
 */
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
// Serves as the white space between clauses of the form 22 statement. Some fragments there end in
// "?" or a digit and the next begins with "AND", so dropping it would run the two together.
constexpr char kCR = '\r';

// A Null or empty county id becomes -1, in the caller's variable too.
void normaliseCounty(vb::Variant& countyId) {
    // The isString test must come before asString, which is meant for text values. A string of
    // blanks is not empty and stays as it is.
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
    // The state is tested before RecordCount because ADO raises an error when a closed recordset
    // is asked for its count. ADO also reports -1 when a cursor cannot count its rows, and such a
    // recordset becomes nullptr here even if it has rows.
    if (!rs || rs->State() != ado::adStateOpen || rs->RecordCount() <= 0) return nullptr;
    return rs;
}

// Ends in "where ", so what follows must be a condition without a leading "and". The distinct
// folds the rows of one district into a single entry as long as its name and county agree.
const char* const kDistrictHead =
    "select distinct d.school_district_id as district_id,d.school_district_name as district, "
    "d.county_id from qvn_leas d where ";

// Forms 50 and 25: the district type condition from the record's DistrictType (exact).
std::string districtTypeCondition(const std::string& type) {
    // The result begins with AND and must therefore follow another condition. "ELEM" and
    // "ELEMENTARY" both admit unified districts too; a type such as "UNIFIED" matches neither test
    // and returns an empty text, which leaves all district types in the list.
    if (type == "ELEM" || type == "ELEMENTARY") {
        return "  AND ( d.DISTRICT_TYPE = 'ELEMENTARY' OR d.DISTRICT_TYPE = 'UNIFIED' )";
    }
    if (type == "HIGH") return "  AND ( d.DISTRICT_TYPE = 'HIGH' OR d.DISTRICT_TYPE = 'UNIFIED' )";
    return {};
}

Statement smallSchoolHead(const clsGlobalParam& g) {
    // County and district are taken from the record `g`, not from the county id that the callers
    // pass to smallSchools. The where clause is already open, so later text must start with "and"
    // or "order by".
    Statement s{"select  d.school_id ,d.school_name   from qvn_leas d where d.stat_type = 'OPEN'",
                {}};
    // The report year's directory rows only: a database holding two years lists a school once.
    RecordKey::of(g, key::Year | key::County | key::District, "d").appendAnd(s);
    return s;
}

// The text up to a condition list, followed by the key's conditions.
Statement keyedAfter(std::string head, const RecordKey& k) {
    // Meant for a head that ends in "where" or "and": conditions() is used because it brings no
    // leading "and", unlike appendAnd. The key must hold at least one column, or the head would be
    // left dangling.
    Statement s{std::move(head), {}};
    return s.append(k.conditions(), k.values());
}

ado::RecordsetPtr smallSchools(const char* procedure, vb::Variant& countyId,
                               const std::string& tail) {
    // The tail carries the remaining conditions and the order by, so it has to come last. `rs`
    // starts as null, and orNothing turns both a null and an empty recordset into nullptr.
    vb::Procedure proc(kModule, procedure);
    ado::RecordsetPtr rs;
    proc.step([&] { normaliseCounty(countyId); });
    proc.step([&] { rs = nav::openShared(smallSchoolHead(globalParam()).append(tail)); });
    return orNothing(rs);
}

}  // namespace

// The recordset is created in a step of its own, before the statement is built, so that there is
// an unopened one to return if a later step fails.
ado::RecordsetPtr getRS_CountiesForForm() {
    vb::Procedure proc(kModule, "getRS_CountiesForForm", vb::Procedure::ResumeNext);
    ado::RecordsetPtr rs;
    Statement s;
    proc.step([&] { rs = adoUtils().getNewRecordSet(); });
    proc.step([&] {
        const clsGlobalParam& g = globalParam();
        const std::string head =
            "select distinct county_id,county_name as county from qvn_leas where ";
        const RecordKey year = RecordKey::of(g, key::Year);
        // County 41 is tested ahead of the plain form 22 branch, which would otherwise catch it
        // and list all county offices of the year.
        if (g.FormNo == 25) {
            s = keyedAfter(head, year)
                    .append(
                        " and LEA_TYPE = 2 AND EXCEPTION_ATT_SUPP_LIST = -1 and stat_type = "
                        "'OPEN'");
        } else if (g.FormNo == 22 && g.CountyID == 41) {
            s = keyedAfter(head, year).append(" and LEA_TYPE = 2  and stat_type = 'OPEN'");
            RecordKey::of(g, key::County).appendAnd(s);
        } else if (g.FormNo == 22) {
            s = keyedAfter(head, year).append(" and LEA_TYPE = 2  and stat_type = 'OPEN'");
        } else if (g.FormNo == 80) {
            // The county mark stands before the year's in this text, so CountyID is bound first
            // and the year's value after it. The head ends in "where ", hence the "and" behind the
            // county condition.
            s = Statement{head + "county_id <> ? and ", {vb::Variant::Long(g.CountyID)}};
            s.append(year.conditions() + "  and LEA_TYPE = 2 AND stat_type = 'OPEN'",
                     year.values());
        } else {
            s = keyedAfter(head, year).append("  and LEA_TYPE = 2 AND stat_type = 'OPEN'");
        }
    });
    proc.step([&] {
        // The guard covers the case in which the first step produced no recordset.
        if (rs) rs->Open(paramquery::command(s.sql, s.values));
    });
    return rs;
}

// Form 29 picks its table by ReportPeriod: 1 and 2 read taxcoe, any other value reads taxcoe1. The
// two tables are also filtered on different columns, the key's county column in the first and
// loc_county_id in the second.
ado::RecordsetPtr getRS_Counties() {
    vb::Procedure proc(kModule, "getRS_Counties");
    ado::RecordsetPtr rs;
    Statement s;
    proc.step([&] {
        const clsGlobalParam& g = globalParam();
        const RecordKey county = RecordKey::of(g, key::County);
        if (g.FormNo == 29 && (g.ReportPeriod == 1 || g.ReportPeriod == 2)) {
            s = county.where(
                "Select distinct loc_county_id as countyid,county_name as COUNTY from taxcoe");
        } else if (g.FormNo == 29) {
            // The county as the location county of the rows.
            s = {
                "Select distinct county_id as countyid,county_name as COUNTY from taxcoe1 where "
                "loc_county_id = ? ",
                {vb::Variant::Long(g.CountyID)}};
        } else if (g.FormNo == 30) {
            s = {
                "Select distinct COUNTY_ID,COUNTY_Name from qvn_leas where stat_type = 'OPEN' and "
                "lea_type = 2",
                {}};
            county.appendAnd(s);
        } else {
            // No list of its own: an empty one of the same shape.
            s.sql = "Select distinct COUNTY_ID,COUNTY_Name from qvn_leas where 1 = 0";
        }
    });
    proc.step([&] { rs = nav::readReported(s); });
    // A read that yields null is replaced by a new, unopened recordset, so a caller need not test
    // for null on that account.
    return rs ? rs : adoUtils().getNewRecordSet();
}

// A county id of "0", "-1" or "abc" fails the test for a number above 0 and returns before any
// statement is built. An empty choice becomes -1 first and so ends the same way.
ado::RecordsetPtr getRS_Districts(vb::Variant& countyId) {
    vb::Procedure proc(kModule, "getRS_Districts", vb::Procedure::ResumeNext);
    ado::RecordsetPtr rs;
    std::string sql;
    // A return inside a step leaves just that lambda, so this flag carries the decision to stop
    // out to the function, which tests it after the steps.
    bool listed = true;
    proc.step([&] { rs = adoUtils().getNewRecordSet(); });
    proc.step([&] {
        normaliseCounty(countyId);
        // Not a number above 0: no list.
        listed = vb::IsNumeric(countyId) && vb::CDbl(countyId) > 0;
    });
    if (!listed) return rs;
    Statement s;
    // The county chosen in the combo, as it is bound there.
    auto county = [&] { s.append("  d.COUNTY_ID=?", {idParameter(countyId)}); };
    proc.step([&] {
        const clsGlobalParam& g = globalParam();
        const RecordKey year = RecordKey::of(g, key::Year);
        // The year and school 0 of the directory's district rows.
        const RecordKey districtRow = RecordKey(year).school(0);
        switch (g.FormNo) {
            case 22: {
                ado::RecordsetPtr own =
                    nav::openShared(RecordKey::of(g, key::Year | key::County | key::District)
                                        .school(0)
                                        .where(" select * from qvn_leas")
                                        .append(" and stat_type = 'OPEN' and lea_type = 3 "));
                // Form 22 compares other districts with the grade span of the selected one, so
                // without that row, or with either end Null, there is nothing to compare and the
                // list stays unopened.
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
                const std::string columnSpan = " BETWEEN lowest_grade AND highest_grade ";
                // Built whole only once the district's own row was read.
                s.sql =
                    std::string(kDistrictHead) +
                    (g.CountyID == 41 ? "D.IS_BASIC_AID <> -1 AND EXCEPTION_COURTORDER = -1 AND "
                                        "d.stat_type = 'OPEN' and "
                                      : "D.IS_BASIC_AID <> -1 AND d.stat_type = 'OPEN' and ");
                // Appends a condition without a leading "and" and binds the combo's county, so the
                // text before it must end in "and " and no other mark may come earlier unless its
                // value is already bound.
                county();
                s.sql += kCR;
                s.sql += "AND DISTRICT_TYPE IN ('ELEMENTARY', 'UNIFIED', 'HIGH') ";
                s.sql += kCR;
                // mid takes the first two characters of the district id: 1012345 gives 10 and is
                // left out, 1912345 gives 19 and stays. Year and school 0 are bound here, behind
                // the county.
                s.append(
                    "AND " + districtRow.conditions() + " and mid(d.school_district_id,1,2) <> 10",
                    districtRow.values());
                s.sql += kCR;
                // Keeps districts whose grade span overlaps the selected one; the bracket opened
                // here is closed in the next append. The first half finds a candidate with an end
                // inside the selected span, the second a candidate that encloses it. With a
                // selected span of 7 to 8, a candidate of 6 to 12 has neither end inside, but 7
                // lies between 6 and 12, so the second half keeps it. A candidate of 9 to 12 fails
                // all four tests.
                s.append("AND (lowest_grade BETWEEN ? AND ? OR highest_grade BETWEEN ? AND ? ",
                         {lowest, highest, lowest, highest});
                s.sql += kCR;
                s.append("     OR ?" + columnSpan + "OR ?" + columnSpan + ")", {lowest, highest});
                s.sql += kCR;
                s.sql += " order by d.school_district_name";
                break;
            }
            case 50:
                // The district type text holds no marks, so the bound values remain county first,
                // then those of districtRow.
                s.sql = std::string(kDistrictHead) + " d.stat_type = 'OPEN' and ";
                county();
                s.append(districtTypeCondition(g.DistrictType) + " and lea_type = 3");
                districtRow.appendAnd(s).append(
                    " and mid(d.school_district_id,1,2) <> 10 order by d.school_district_name");
                break;
            case 25:
                s.sql =
                    std::string(kDistrictHead) +
                    " EXCEPTION_ATT_SUPP_LIST = -1 AND LEA_TYPE = 3 AND D.IS_BASIC_AID <> -1 AND "
                    "d.stat_type = 'OPEN' and ";
                county();
                s.append(districtTypeCondition(g.DistrictType));
                districtRow.appendAnd(s).append("  order by d.school_district_name");
                break;
            case 45:
                // Uses the year key without school 0, so rows of single schools count as well, and
                // LEA types 2, 3 and 4 are admitted. The distinct in the head then reduces them to
                // one entry per district.
                s.sql = std::string(kDistrictHead) + "d.stat_type = 'OPEN' and ";
                county();
                year.appendAnd(s).append(
                    " and d.school_id <> -1 and (lea_type = 3 or lea_type = 2 or lea_type = 4) "
                    "order by d.school_district_name");
                break;
            case 26:
                // The AdultEdCOEParticipation flag and the county are the selection here; no year
                // condition is added, so rows of several years can contribute and are merged by
                // the distinct.
                s.sql = std::string(kDistrictHead) +
                        "d.stat_type = 'OPEN' and AdultEdCOEParticipation = -1 and ";
                county();
                break;
            default:
                s.sql = std::string(kDistrictHead) + "d.stat_type = 'OPEN' and ";
                county();
                districtRow.appendAnd(s).append(
                    " and lea_type = 3 and mid(d.school_district_id,1,2) <> 10 order by "
                    "d.school_district_name");
                break;
        }
    });
    // An empty text means the building step ended before it had a statement; the unopened
    // recordset is then returned instead of opening nothing.
    if (!listed || s.sql.empty()) return rs;
    proc.step([&] {
        ado::RecordsetPtr opened = nav::openShared(s);
        rs = opened;
    });
    return rs;
}

// The brackets around the OR pairs are needed because AND binds tighter; without them a unified
// district's schools would enter the list regardless of year, county or charter flag.
ado::RecordsetPtr getRS_DistrictsNSES(vb::Variant& countyId) {
    return smallSchools(
        "getRS_DistrictsNSES", countyId,
        " and EXCEPTION_SD_SCH_2501 = -1 and lea_type = 4 AND CHARTER_ID = 'N' AND ( "
        "DISTRICT_TYPE = 'ELEMENTARY' OR DISTRICT_TYPE = 'UNIFIED' ) AND (SCHL_TYPE = "
        "'ELEMENTARY' or SCHL_TYPE = 'MIDDLE')             order by d.school_name");
}

// School 2730133 is admitted whatever its SCHL_TYPE. Its test sits inside the bracket of school
// types, so the conditions on year, county, district, charter flag and district type still apply
// to it.
ado::RecordsetPtr getRS_DistrictsNSHS(vb::Variant& countyId) {
    return smallSchools(
        "getRS_DistrictsNSHS", countyId,
        "  and EXCEPTION_SD_SCH_2501 = -1 and lea_type = 4 AND CHARTER_ID = 'N' AND ( "
        "DISTRICT_TYPE = 'HIGH' OR DISTRICT_TYPE = 'UNIFIED' ) AND (( SCHL_TYPE = 'HIGH SCHOOL' "
        "OR SCHL_TYPE = 'JUNIOR HIGH' or SCHL_TYPE = 'JUVENILE HALL' ) or school_id = 2730133 ) "
        "order by d.school_name ");
}

// Unlike the other two small school lists, this one does not ask for EXCEPTION_SD_SCH_2501 = -1.
ado::RecordsetPtr getRS_DistrictsNSCHS(vb::Variant& countyId) {
    return smallSchools("getRS_DistrictsNSCHS", countyId,
                        " and lea_type = 4 AND CHARTER_ID = 'N' AND ( DISTRICT_TYPE = 'HIGH' OR "
                        "DISTRICT_TYPE = 'UNIFIED' ) AND SCHL_TYPE = 'CONTINUATION' order by "
                        "d.school_name");
}

// The region alone selects the rows; nothing is read from globalParam(). With `allocation` the
// list gains two columns and is also narrowed to rows with AllocationProgram = -1, so it can be
// shorter than the plain one.
ado::RecordsetPtr getRS_SELPADistricts(const std::string& region, bool allocation) {
    vb::Procedure proc(kModule, "getRS_SELPADistricts");
    ado::RecordsetPtr rs;
    proc.step([&] {
        // HashedValue joins both ids with a colon. str puts a blank before a number that is not
        // negative, so district 1234 and school 0 give " 1234: 0"; splitHashedValue trims the
        // parts for that reason.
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
        // This branch ignores `region` and filters by year and county instead. It also fills
        // SELPA_AU_NAME from selpa_name, whereas the other branch takes the district name.
        if (g.FormNo == 88 || g.FormNo == 89) {
            // Keeps just the district ids beginning with 10, the same prefix that several lists in
            // getRS_Districts leave out. It needs form 89; form 88 in county 36 or 19 still gets
            // the wider list.
            const bool countyOffices = g.FormNo == 89 && (g.CountyID == 36 || g.CountyID == 19);
            const std::string from =
                countyOffices
                    ? " from qvn_leas d where mid(d.SCHOOL_DISTRICT_ID,1,2) = 10 and d.stat_type "
                      "= 'OPEN' and (lea_type =5 ) and selpa_au_region is not null"
                    : " from qvn_leas d where d.stat_type = 'OPEN' and (lea_type =5 ) and "
                      "selpa_au_region is not null";
            Statement s{
                "Select d.SCHOOL_DISTRICT_ID as SELPA_DISTRICT_ID ,d.selpa_name AS "
                "SELPA_AU_NAME,   d.SCHOOL_ID as SELPA_SCHOOL_ID, " +
                    hashed + from,
                {}};
            RecordKey::of(g, key::Year | key::County).appendAnd(s);
            rs = nav::openShared(s.append("  order by d.SCHOOL_DISTRICT_NAME"));
        } else {
            // In SQL a comparison with Null is not true, so `<>` also drops rows that have no
            // region at all, not just those of the given region.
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
    Statement s;
    proc.step([&] { rs = adoUtils().getNewRecordSet(); });
    proc.step([&] {
        const clsGlobalParam& g = globalParam();
        // Both keys are prepared up front. The second is extended from a copy, so adding the
        // district does not change `county`, which one branch uses without it.
        const RecordKey county = RecordKey::of(g, key::Year | key::County);
        // The ROC/P's own row: its id is a district id.
        const RecordKey rocp = RecordKey(county).district(g.RocpId);
        const char* const districts =
            "select distinct school_district_id,school_district_name from qvn_leas";
        // Group 3 is tied to the one ROC/P in RocpId, whether or not small ones are asked for.
        // Group 2 gets the whole county's ROC/Ps of type 1 when `small` is set, but just the
        // RocpId row when it is not.
        if (small && g.UserGroup == 3) {
            s = rocp.where(districts).append(
                "  and LEA_TYPE = 6 AND ROCP_SMALL=1 AND stat_type = 'OPEN'  order by "
                "school_district_name");
        } else if (small && g.UserGroup == 2) {
            s = county
                    .where(
                        "select distinct school_district_id,school_district_name , rocp from "
                        "qvn_leas")
                    .append(
                        "  and ROCP_TYPE = 1 and LEA_TYPE = 6 AND ROCP_SMALL=1 AND stat_type = "
                        "'OPEN'  order by school_district_name");
        } else if (!small && (g.UserGroup == 3 || g.UserGroup == 2)) {
            s = rocp.where(districts).append(
                "  and LEA_TYPE = 6 AND stat_type = 'OPEN'  order by school_district_name");
        }
    });
    proc.step([&] {
        // A user group without a branch above leaves the text empty, and the recordset is then
        // returned unopened.
        if (rs && !s.sql.empty()) rs->Open(paramquery::command(s.sql, s.values));
    });
    return rs;
}

// The two forms take the county from different places: form 29 from the argument, form 30 from the
// record's CountyID, where the argument is normalised but has no effect on the list. Unlike
// getRS_Districts, an empty choice is not turned away: form 29 runs its query with -1 bound as the
// county.
ado::RecordsetPtr getRS_DistrictsForCOETax(vb::Variant& countyId) {
    vb::Procedure proc(kModule, "getRS_DistrictsForCOETax", vb::Procedure::ResumeNext);
    ado::RecordsetPtr rs;
    proc.step([&] { rs = adoUtils().getNewRecordSet(); });
    proc.step([&] { normaliseCounty(countyId); });
    proc.step([&] {
        const clsGlobalParam& g = globalParam();
        const std::string head = std::string(kDistrictHead) + "d.stat_type = 'OPEN' and ";
        const RecordKey districtRow = RecordKey::of(g, key::Year, "d").school(0);
        if (g.FormNo == 29) {
            // The county chosen in the combo.
            Statement s{head + " d.county_id = ?", {idParameter(countyId)}};
            districtRow.appendAnd(s).append(" and lea_type = 2 order by d.school_district_name");
            rs = nav::openShared(s);
        } else if (g.FormNo == 30) {
            // The head ends in "and ", so the key's conditions are joined through keyedAfter;
            // appendAnd would put a second "and" behind it.
            rs = nav::openShared(
                keyedAfter(head, RecordKey(districtRow).county(g.CountyID))
                    .append(" and (lea_type = 2 or lea_type = 3) order by d.school_district_name"));
        }
    });
    return rs;
}

// The branch depends on the `formNo` argument and not on the record's FormNo, while the user
// group, year, county and district do come from the record.
ado::RecordsetPtr getRS_DistrictsForROCP(const std::string& rocpId, int16_t formNo) {
    vb::Procedure proc(kModule, "getRS_DistrictsForROCP", vb::Procedure::ResumeNext);
    ado::RecordsetPtr rs;
    proc.step([&] { rs = adoUtils().getNewRecordSet(); });
    proc.step([&] {
        const clsGlobalParam& g = globalParam();
        const vb::VariantArray rocp{idParameter(vb::Variant(rocpId))};
        const RecordKey districtRow = RecordKey::of(g, key::Year).school(0);
        const RecordKey countyRow = RecordKey(districtRow).county(g.CountyID);
        Statement s{
            "select distinct school_district_id ,school_district_name from qvn_leas where "
            "stat_type = 'OPEN'  ",
            {}};
        if (formNo == 94 && g.UserGroup == 3) {
            // For form 94 the rocp mark comes first and the key's marks after it. The branches for
            // forms 95 and 96 put rocp last, so moving a fragment means moving its value too.
            s.append(" and   rocp = ?", rocp);
            districtRow.appendAnd(s).append(
                "  and (lea_type = 3 or lea_type = 2 )order by school_district_name");
        } else if (formNo == 94 && g.UserGroup == 2) {
            s.append(" and   rocp = ?", rocp);
            countyRow.appendAnd(s).append(" and (lea_type = 2 ) order by school_district_name");
        } else if (formNo == 95 && g.UserGroup == 3) {
            // Adds the record's own district to the key, so a group 3 user on form 95 sees that
            // district if it belongs to the small ROC/P. Form 96 omits the district and so covers
            // the members in the whole county.
            RecordKey(countyRow)
                .district(g.DistrictID)
                .appendAnd(s)
                .append(" AND ROCP_SMALL=1 and lea_type = 3 and  rocp = ?", rocp);
        } else if (formNo == 95 && g.UserGroup == 2) {
            countyRow.appendAnd(s).append(
                " and (lea_type = 3 or lea_type = 2) AND ROCP_SMALL=1 and  rocp = ? order by "
                "school_district_name",
                rocp);
        } else if (formNo == 96 && g.UserGroup == 3) {
            countyRow.appendAnd(s).append(" AND ROCP_SMALL=1 and lea_type = 3 and  rocp = ?", rocp);
        } else if (formNo == 96 && g.UserGroup == 2) {
            countyRow.appendAnd(s).append(
                " AND ROCP_SMALL=1 and (lea_type = 3 or lea_type = 2) and rocp = ? order by "
                "school_district_name",
                rocp);
        } else {
            // No list of its own: an empty one of the same shape.
            s.append(" and 1 = 0 and rocp = ?", rocp);
        }
        rs = nav::readDetached(s.sql, s.values);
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
        // The district chosen in the combo, then the year of the record.
        Statement s{
            "select distinct school_id ,school_name from qvn_leas where stat_type = 'OPEN' and "
            "school_district_id = ? ",
            {idParameter(vb::Variant(districtId))}};
        // The values end up as district, year, ROC/P, in the order of their marks. Both ids arrive
        // as text and are bound as numbers when they read as such.
        RecordKey::of(g, key::Year)
            .appendAnd(s)
            .append(" and lea_type = 4 and charter_id = 'N' and Rocp = ?",
                    {idParameter(vb::Variant(rocpId))});
        // This condition has no mark, so the values are unaffected, but it must be added before
        // the order by.
        if (formNo == 95) s.sql += " and rocp_small = 1";
        s.sql += " order by school_name";
        rs = nav::readDetached(s.sql, s.values);
    });
    return rs;
}

// The two halves are read independently, so a bad one does not spoil the other: "1234" gives 1234
// and 0, "x:5" gives 0 and 5. Parts after a second colon are ignored.
HashedIds splitHashedValue(const std::string& hashed) {
    HashedIds ids;
    const std::vector<std::string> parts = vb::Split(hashed, ":");
    auto part = [&](size_t i) -> int32_t {
        // The bounds check covers text without a colon, for which Split returns fewer than two
        // parts.
        if (i >= parts.size()) return 0;
        const std::string text = vb::Trim(parts[i]);
        return vb::IsNumeric(vb::Variant(text)) ? vb::CLng(vb::Variant(text)) : 0;
    };
    ids.district = part(0);
    ids.school = part(1);
    return ids;
}

}  // namespace app
