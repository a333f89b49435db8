/*
 * Builds the SQL text and bound values that list LEAs for a pair of groups, LogonUserGroup and
 * UserGroup. leaListQuery first asks leaScopeFilter for the pair's conditions, then writes the
 * select, adds its own key and puts the scope behind it, ending with the sort order. Text and
 * values grow side by side in a Statement and the "?" marks are positional, so a fragment and its
 * values must be added in the same order. One branch of the scope reads the database through
 * selpaRegionMarks while the statement is still being built.
 */
#include "app/navigation/LeaList.h"

#include <vector>

#include "app/data/clsGlobalParam.h"
#include "app/navigation/NavQuery.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace app {

namespace {

using nav::num;

}  // namespace

// Marks and values are added in the same pass, so their counts agree: two rows with the regions
// "A" and Null return "?,?" and append "A" and "". The rows are not made distinct; a repeated
// region gets a second mark, which does not change what IN matches. The caller must place the
// returned marks behind those whose values are already in `s`.
std::string selpaRegionMarks(Statement& s, int32_t districtId, const std::string& fallback) {
    Statement regions{" Select SELPA_AU_Region  from qvn_leas WHERE LEA_TYPE= 5", {}};
    RecordKey().district(districtId).appendAnd(regions).append(" AND stat_type = 'OPEN' ");
    ado::RecordsetPtr rs = nav::readReported(regions);
    std::string marks;
    if (nav::hasRows(rs)) {
        for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
            const vb::Variant region = rs->Value("SELPA_AU_REGION");
            if (!marks.empty()) marks += ",";
            marks += "?";
            s.values.emplace_back(region.isNull() ? std::string() : vb::CStr(region));
        }
    } else {
        // An IN list needs at least one entry, so a district without rows still yields one mark
        // and one value.
        marks = "?";
        s.values.emplace_back(fallback);
    }
    return marks;
}

const char* leaListHeading(int32_t workingGroup) {
    switch (workingGroup) {
        case 2:
        case 8:
            return "County Offices of Education";
        case 7:
            return "County Auditor";
        case 6:
            return "County Offices of Education - Charter School(s)";
        case 3:
            return "School District(s)";
        case 4:
            return "Charter School(s)";
        case 5:
            return "SELPA LEA(s)";
        default:
            return nullptr;
    }
}

Statement leaScopeFilter(const clsGlobalParam& g, const clsGlobalParam& own) {
    Statement s;
    const int32_t logon = g.LogonUserGroup;
    const int32_t working = g.UserGroup;
    // The scope's LEA columns, each bound where the text names it.
    auto lea = [&](unsigned columns) { return RecordKey::of(g, columns); };
    const std::string districtAndRegions = " and  ( LEA_TYPE= 3 or LEA_TYPE= 2 or LEA_TYPE= 5 )";
    const std::string regionsKnown =
        " and SELPA_AU_Region is not null and SELPA_DistrictRegion is not null";
    auto charters = [&](unsigned columns) {
        s.sql = " and LEA_TYPE= 4 AND CHARTER_ID = 'Y' ";
        lea(columns).appendAnd(s);
    };
    // The first matching branch wins, and the order matters where conditions overlap: AuCountyId
    // == 0 is tested before the general rule for groups 2 and 5, and bSelpaAu before the
    // DistrictType rule for groups 3 and 5.
    if (logon == 2 && working == 2) {
        s.sql = " and LEA_TYPE= 2";
        lea(key::County).school(0).appendAnd(s).append(" ");
    } else if (logon == 2 && working == 3) {
        s.sql = " and LEA_TYPE= 3";
        lea(key::County).appendAnd(s).append(" ");
    } else if (logon == 2 && working == 4) {
        s.sql = " and cs_ba_charter_fill_by_dist <> -1 and LEA_TYPE= 4 AND charter_id = 'Y' ";
        lea(key::County).appendAnd(s);
    } else if ((logon == 2 || logon == 7) && working == 7) {
        s.sql = " and ( LEA_TYPE= 2 )";
        lea(key::County).school(0).appendAnd(s).append(" ");
    } else if (logon == 3 && working == 3) {
        s.sql = " and LEA_TYPE= 3";
        lea(key::County | key::District).appendAnd(s);
    } else if (logon == 3 && working == 4) {
        charters(key::County | key::District);
    } else if (logon == 4 && working == 4) {
        charters(key::Lea);
    } else if (logon == 2 && working == 5 && g.AuCountyId == 0) {
        // Here the county is matched on au_county instead of the key's county column, and LEA_TYPE
        // 3 is let in as well; the next rule leaves that type out.
        s.sql = districtAndRegions;
        s.append(" and au_county = ? " + regionsKnown, {vb::Variant::Long(g.CountyID)});
    } else if (logon == 2 && working == 5) {
        s.sql = " and  ( LEA_TYPE= 2 or LEA_TYPE= 5 )";
        lea(key::County).appendAnd(s).append(" " + regionsKnown);
    } else if (logon == 3 && working == 5 && g.bSelpaAu) {
        s.sql = districtAndRegions + " and  SELPA_AU_Region in ( ";
        // selpaRegionMarks adds to s.values and leaves s.sql alone, so the text being extended
        // here does not change during the call.
        s.sql += selpaRegionMarks(s, own.DistrictID, g.AURegion);
        s.sql += " )" + regionsKnown;
    } else if (logon == 3 && working == 5 && g.DistrictType != "SELPA AU") {
        s.sql = districtAndRegions;
        // The district is taken from `own`, while the groups and DistrictType come from `g`;
        // swapping the two records would change whose district is listed.
        RecordKey()
            .district(own.DistrictID)
            .appendAnd(s)
            .append(" and SELPA_DistrictRegion is not null");
    } else if (logon == 5 && working == 5) {
        s.sql = districtAndRegions + " and  SELPA_AU_Region = ? " + regionsKnown;
        s.values.emplace_back(g.AURegion);
    }
    return s;
}

Statement leaListQuery(const clsGlobalParam& g, const clsGlobalParam& own) {
    Statement scope = leaScopeFilter(g, own);
    Statement s;
    if (g.UserGroup == 5) {
        s.sql =
            "SELECT  selected as SELECTED,  py_lea_corrected as CORRECTED, county_id  as "
            "COUNTY_ID,  school_district_id as DISTRICT_ID, school_id as SCHOOL_ID,  county_name "
            "as COUNTY_NAME, school_district_name as DISTRICT_NAME, selpa_name as SELPA_NAME , "
            "au_county as SELPA_COUNTY , school_name as SCHOOL_NAME,  district_type as "
            "DISTRICT_TYPE , FISCAL_YEAR, county_id AS LOCATION_COUNTY_ID , d.LOWEST_GRADE, "
            "d.HIGHEST_GRADE, d.SELPA_AU_REGION, selpa_districtregion as SELPA_ID, d.lea_type  "
            "FROM  QVN_LEAS d   WHERE D.Stat_type = 'OPEN'";
        RecordKey::of(g, key::Year, "d").appendAnd(s);
        // The scope's values go in behind the key's, as its text does. With logon group 2 and
        // AuCountyId 0 the values are the year, then CountyID for au_county.
        s.append(scope.sql + " order by d.SELPA_AU_REGION,D.SELPA_DISTRICTREGION ", scope.values);
    } else {
        s.sql =
            "SELECT  d.SELECTED,  pY_lea_corrected as CORRECTED, d.county_id as COUNTY_ID, "
            "D.SCHOOL_DISTRICT_ID as DISTRICT_ID, D.SCHOOL_ID,  d.COUNTY_NAME, "
            "d.SCHOOL_DISTRICT_NAME as DISTRICT_NAME, D.SCHOOL_NAME,  D.DISTRICT_TYPE as "
            "DISTRICT_TYPE ,FISCAL_YEAR,D.COUNTY_ID AS LOCATION_COUNTY_ID ,d.LOWEST_GRADE,"
            "d.HIGHEST_GRADE,d.SELPA_AU_REGION,D.SELPA_DISTRICTREGION as SELPA_ID , d.lea_type   "
            "FROM  QVN_LEAS d   WHERE D.Stat_type = 'OPEN'";
        // The county is fixed here whatever the scope says, so a county rule in the scope repeats
        // it: logon group 2 with working group 3 binds year and county from the key, then county
        // once more from the scope.
        RecordKey::of(g, key::Year | key::County, "d").appendAnd(s);
        s.append(scope.sql + " order by d.COUNTY_NAME,  d.SCHOOL_DISTRICT_NAME, D.SCHOOL_NAME ",
                 scope.values);
    }
    return s;
}

bool bInArray(const std::vector<std::string>& items, const std::string& text) {
    // Whole elements are compared after folding both sides to upper case: "ab" matches "AB" but
    // not "ABC", and an empty list gives false.
    const std::string wanted = vb::UCase(text);
    for (const std::string& item : items) {
        if (vb::UCase(item) == wanted) return true;
    }
    return false;
}

}  // namespace app
