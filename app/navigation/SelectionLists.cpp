/*
 * Builds the cell texts of the LEA and form lists and the SQL that selects rows for a logon group.
 * The field functions turn the current record into texts in a fixed order, so lists fed from
 * different sources stay in line. selectedAllQuery gives a statement with bound values and
 * programsAllQuery plain text; both come back empty for a group they don't know, and the caller
 * has to expect that.
 */
#include "app/navigation/SelectionLists.h"

#include "ado/Recordset.h"
#include "app/data/clsGlobalParam.h"
#include "app/navigation/NavQuery.h"
#include "vb/Conversion.h"
#include "vb/Format.h"
#include "vb/Strings.h"

namespace app {

namespace {

using nav::num;

std::string textOf(const ado::Recordset& rs, const char* field) {
    return vb::TextOf(rs.Value(field));
}

// Pads to seven digits, so 12345 becomes "0012345"; Null stays "" and is not shown as zeros.
std::string schoolDigits(const ado::Recordset& rs, const char* field) {
    const vb::Variant v = rs.Value(field);
    return v.isNull() ? std::string() : vb::Format(v, "0000000");
}

}  // namespace

bool isMarked(const vb::Variant& selected) {
    // Case doesn't matter, but spaces do: "yes" counts, "yes " does not.
    return !selected.isNull() && vb::UCase(vb::CStr(selected)) == "YES";
}

// SELPA_COUNTY is read only when selpaCounty is true; otherwise "" holds the ninth place, so the
// list is always nine long.
std::vector<std::string> leaGridFields(const ado::Recordset& rsDist, bool selpaCounty) {
    return {textOf(rsDist, "District_ID"),
            schoolDigits(rsDist, "School_ID"),
            textOf(rsDist, "District_name"),
            textOf(rsDist, "School_name"),
            textOf(rsDist, "county_id"),
            textOf(rsDist, "corrected"),
            textOf(rsDist, "lea_type"),
            textOf(rsDist, "SELPA_ID"),
            selpaCounty ? textOf(rsDist, "SELPA_COUNTY") : std::string()};
}

// Fills the same nine places as leaGridFields from other column names, for instance
// py_lea_corrected where that one reads corrected. A change of order in one must be made in the
// other.
std::vector<std::string> directoryFields(const ado::Recordset& leas) {
    return {textOf(leas, "school_District_ID"),
            schoolDigits(leas, "School_ID"),
            textOf(leas, "school_District_name"),
            textOf(leas, "School_name"),
            textOf(leas, "county_id"),
            textOf(leas, "py_lea_corrected"),
            textOf(leas, "lea_type"),
            textOf(leas, "SELPA_DistrictREGION"),
            textOf(leas, "au_county")};
}

// The corrected column may be absent, so Contains is asked before it is read; the "" keeps
// Program_Type in fifth place.
std::vector<std::string> formGridFields(const ado::Recordset& rsForm) {
    return {textOf(rsForm, "form_display_name"), textOf(rsForm, "form_no"),
            textOf(rsForm, "form_name"),
            rsForm.Fields().Contains("corrected") ? textOf(rsForm, "corrected") : std::string(),
            textOf(rsForm, "Program_Type")};
}

// Has the five places of formGridFields, with a fixed "No" where that one reads corrected.
std::vector<std::string> catalogueFields(const ado::Recordset& forms) {
    return {textOf(forms, "form_display_name"), textOf(forms, "form_no"),
            textOf(forms, "form_name"), "No", textOf(forms, "Program_Type")};
}

// The year and logon group come from g, while county, district and school come from own. Each '?'
// takes the next value, so text and values have to be added in the same order.
Statement selectedAllQuery(const clsGlobalParam& g, const clsGlobalParam& own) {
    Statement s;
    // The main window's county (and district) in the program's year.
    const RecordKey county = RecordKey().year(g.ReportYear).county(own.CountyID);
    const RecordKey district = RecordKey(county).district(own.DistrictID);
    // Goes after the last select, where it sorts the whole union.
    const std::string order =
        " order by lea_type,school_district_id, school_id, selpa_districtRegion";
    // Opens a bracket that the rest must close, and adds the key's values together with its text.
    auto member = [&](const RecordKey& k, const std::string& rest) {
        Statement m = k.where("( Select * from qvn_leas");
        s.append(m.sql + rest, m.values);
    };
    auto charters = [&] {
        member(district,
               " and lea_type = 4 and stat_type = 'OPEN' and charter_id = 'Y' and charter_type <> "
               "4 ) ");
    };
    auto districtRows = [&] { member(district, " and lea_type = 3 and stat_type = 'OPEN' )"); };
    switch (g.LogonUserGroup) {
        case 2:
            // These members end in union because another follows; the SELPA select closes without
            // it. That select can find rows of type 2 and 3 already listed, and union drops the
            // repeats.
            member(county, " and lea_type = 2 and stat_type = 'OPEN' ) union ");
            member(county, " and lea_type = 3 and stat_type = 'OPEN' ) union ");
            member(county,
                   " and  cs_ba_charter_fill_by_dist <> -1 and lea_type = 4 and stat_type = "
                   "'OPEN'  and charter_id = 'Y' ) UNION ");
            // The SELPAs of the county by their administrative county.
            s.append("( Select * from qvn_leas where AU_County = ?",
                     {vb::Variant::Long(own.CountyID)});
            // The county was bound just above, so the year comes second here, in the order of the
            // marks.
            RecordKey()
                .year(g.ReportYear)
                .appendAnd(s)
                .append(
                    " and (lea_type = 2 or lea_type = 3 or lea_type = 5) and stat_type = 'OPEN' )" +
                    order);
            break;
        case 3:
            // The district select ends without union, so both branches below begin with one, and
            // end with one for the charters that follow.
            districtRows();
            if (g.bSelpaAu) {
                s.sql +=
                    " union ( Select * from qvn_leas where ( LEA_TYPE= 3 or LEA_TYPE= 2 or "
                    "LEA_TYPE= 5 ) and  SELPA_AU_Region  in (";
                s.sql += selpaRegionMarks(s, own.DistrictID, own.AURegion);
                s.sql +=
                    " ) and SELPA_AU_Region is not null and SELPA_DistrictRegion is not null and "
                    "stat_type = 'OPEN') Union ";
            } else {
                s.sql +=
                    " union ( Select * from qvn_leas where ( LEA_TYPE= 3 or LEA_TYPE= 2 or "
                    "LEA_TYPE= 5 )";
                RecordKey()
                    .district(own.DistrictID)
                    .appendAnd(s)
                    .append(" and SELPA_DistrictRegion is not null and stat_type = 'OPEN') Union ");
            }
            charters();
            s.sql += order;
            break;
        case 4:
            s = RecordKey(district)
                    .school(own.SchoolId)
                    .where("Select * from qvn_leas")
                    .append(" and charter_id = 'Y' and ( lea_type = 4) and stat_type = 'OPEN'" +
                            order);
            break;
        case 7:
            s = county.where("Select * from qvn_leas")
                    .append(" and lea_type = 2 and stat_type = 'OPEN'   " + order);
            break;
        case 5:
            s.sql =
                " Select * from qvn_leas where ( LEA_TYPE= 3 or LEA_TYPE= 2 or LEA_TYPE= 5 ) and  "
                "SELPA_AU_Region = ?  and SELPA_AU_Region is not null and SELPA_DistrictRegion is "
                "not null and stat_type = 'OPEN'";
            // The region is the one of g here, not of own, and fills the single mark in the text.
            s.values.emplace_back(g.AURegion);
            break;
        default:
            break;
    }
    return s;
}

std::string programsAllQuery(int32_t logonGroup) {
    // The group only picks a constant text, so there are no values to bind.
    const std::string order = " order by program_type";
    switch (logonGroup) {
        case 2:
            // A form with COE and SCHD both 'Y' and category 'A' meets two of the selects, yet
            // union lists it once.
            return "(Select * from OSB_VEMO_FORMS where COE = 'Y' and (category = 'A' or category "
                   "= 'T' or category = 'CA' or category = 'R' ) )  union (Select * from "
                   "OSB_VEMO_FORMS where SCHD = 'Y' and (category = 'A' or category = 'R') ) union "
                   "(Select * from OSB_VEMO_FORMS where SELPA = 'Y' and (category = 'S') )" +
                   order;
        case 3:
            return "(Select * from OSB_VEMO_FORMS where SCHD = 'Y' and (category = 'A' or category "
                   "= 'R') )  union (Select * from OSB_VEMO_FORMS where SELPA = 'Y' and (category "
                   "= 'S') )  UNION (Select * from OSB_VEMO_FORMS where CHARTER = 'Y') " +
                   order;
        case 4:
            return "Select * from OSB_VEMO_FORMS where COE = 'Y' and category = 'CA'" + order;
        case 5:
            return "Select * from OSB_VEMO_FORMS where SELPA = 'Y' and category = 'S' " + order;
        case 7:
            return "Select * from OSB_VEMO_FORMS where COE = 'Y' and category = 'T' AND form_no "
                   "<> 89 " +
                   order;
        default:
            return {};
    }
}

}  // namespace app
