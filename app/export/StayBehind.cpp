// The export's rules for the tables it carries; the contract is in StayBehind.h.
#include "app/export/StayBehind.h"

#include <set>

#include "app/data/ParamQuery.h"
#include "app/exchange/FormGroups.h"
#include "app/export/ExportFile.h"
#include "vb/Conversion.h"
#include "vb/Err.h"
#include "vb/Strings.h"

namespace app::exporting {

namespace {

using paramquery::num;

// The SELPA forms, whose status rows may lie in other counties.
constexpr char kSelpaForms[] = "(100, 101, 102, 400)";

// Gives the parenthesised text an SQL IN test takes, so ids 50 and 100 become "(50, 100)". The ids
// are written into the statement rather than bound as parameters, and an empty vector gives "()".
std::string list(const std::vector<int32_t>& ids) {
    std::string out = "(";
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? ", " : "") + num(ids[i]);
    return out + ")";
}

// Appends `v` to `to` the first time `seen` meets it.
void addOnce(std::vector<int32_t>& to, std::set<int32_t>& seen, int32_t v) {
    // insert reports true only for a value the set did not hold yet. The vector keeps the order of
    // first appearance, which the sorted set alone would lose.
    if (seen.insert(v).second) to.push_back(v);
}

}  // namespace

// Keeps a reference to `in`, so the caller's record must outlive this object. The pairs are split
// into four independent lists: pairs for districts 7 and 9 with the same form 50 give one form and
// two districts. The rules therefore test each column by itself and not the original combination.
StayBehind::StayBehind(const ExportFileInput& in, std::vector<int32_t> auDistricts,
                       std::string directory)
    : in_(in), auDistricts_(std::move(auDistricts)), directory_(std::move(directory)) {
    std::set<int32_t> forms, counties, districts, schools;
    for (const ExportPair& p : in.pairs) {
        addOnce(forms_, forms, p.formNo);
        addOnce(counties_, counties, p.countyId);
        addOnce(districts_, districts, p.districtId);
        addOnce(schools_, schools, p.schoolId);
    }
}

// Each string is a separate reason, and one that holds is enough to keep a row back. The list is
// meant for NoneOf, whose parentheses keep an OR inside one reason from spilling into the next.
std::vector<std::string> StayBehind::statusRows() const {
    const int32_t G = in_.logonGroup, C = in_.countyId, D = in_.districtId;
    const std::string others = "(FORM_NO NOT IN " + list(forms_) + " OR FISCAL_YEAR <> " +
                               num(in_.year) + " OR PERIOD_ID <> " + num(in_.period) +
                               " OR COUNTY_ID NOT IN " + list(counties_) + ")";
    const std::string notDistricts = "SCHOOL_DISTRICT_ID NOT IN " + list(districts_);
    const std::string notSchools = "SCHOOL_ID NOT IN " + list(schools_);
    // Rows without a certificate or a count never leave.
    std::vector<std::string> left{"CERTIFICATE_NUMBER IS NULL OR NUM_RECORD IS NULL"};
    // A row of another county can pass this first rule only with a SELPA form, and `others` still
    // requires its county to be among those of the pairs.
    if (G == 2 || G == 7) {
        left.push_back("COUNTY_ID <> " + num(C) + " AND FORM_NO NOT IN " + kSelpaForms);
        left.push_back(others);
        if (in_.priorYearCorrection) left.push_back("PY_FORMS_CORRECTED = 'No'");
        // With administered districts present, even a SELPA form row of another county must belong
        // to one of them. Without any, the rule is left out and the two reasons above alone decide
        // about other counties.
        if (!auDistricts_.empty())
            left.push_back("COUNTY_ID <> " + num(C) + " AND SCHOOL_DISTRICT_ID NOT IN " +
                           list(auDistricts_));
        // Charter schools whose basic aid supplement their district fills in go with the
        // district's export, not the county's.
        left.push_back("(SCHOOL_DISTRICT_ID, SCHOOL_ID) IN (SELECT school_district_id, school_id "
                       "FROM " + directory_ + " WHERE county_id = " + num(C) +
                       " AND school_district_id <> " + num(D) +
                       " AND lea_type = 4 AND cs_ba_charter_fill_by_dist = -1)");
        // A whole selection skips these two tests, so rows of the listed forms and counties can
        // leave although their district or school is in no pair.
        if (in_.partialSelection) {
            left.push_back(notDistricts);
            left.push_back(notSchools);
        }
    } else if (G == 3) {
        left.push_back(others);
        // For a SELPA administrative unit, rows of districts other than its own can leave only for
        // the SELPA forms; the district list below applies to them as well.
        if (in_.selpaAu)
            left.push_back("SCHOOL_DISTRICT_ID <> " + num(D) + " AND FORM_NO NOT IN " + kSelpaForms);
        left.push_back(notDistricts);
        if (in_.partialSelection) left.push_back(notSchools);
    } else if (G == 5) {
        left.push_back(others);
        left.push_back(notDistricts);
        left.push_back("SCHOOL_DISTRICT_ID = " + num(in_.logonDistrictId) + " AND SCHOOL_ID <> " +
                       num(in_.schoolId));
        // Together with the reason above, a row in the logon district needs the one school of the
        // input, while a row in another listed district needs only a school from the list.
        left.push_back(notSchools);
    } else if (G == 4) {
        // One reason joined by OR: a single mismatch in form, period, county, district or school
        // keeps the row back.
        left.push_back(others + " OR SCHOOL_DISTRICT_ID <> " + num(D) + " OR SCHOOL_ID <> " +
                       num(in_.logonSchoolId));
    }
    // A group number without a branch above gets only the certificate and count reason.
    return left;
}

std::string StayBehind::period() const {
    return "FISCAL_YEAR = " + num(in_.year) + " AND PERIOD_ID = " + num(in_.period);
}

std::vector<std::string> StayBehind::periodRows(PeriodTable table) const {
    const bool answers = table == PeriodTable::Answers;
    const int32_t G = in_.logonGroup, C = in_.countyId, D = in_.districtId;
    const std::string otherCounty = "county_id <> " + num(C);
    const std::string notDistricts = "SCHOOL_DISTRICT_ID NOT IN " + list(districts_);
    if (G == 2) {
        if (auDistricts_.empty()) return {otherCounty};
        // Joined by AND, so a row stays only when it fails both tests. With county 21 and
        // administered district 88, a row of county 30 and district 88 still leaves.
        return {otherCounty + " AND school_district_id NOT IN " + list(auDistricts_)};
    }
    // For answers, the input's own district leaves even when no pair names it; contacts leave only
    // for districts in the pairs.
    if (G == 3)
        return {answers ? "school_district_id <> " + num(D) + " AND " + notDistricts
                        : notDistricts};
    if (G == 4) return {"school_id <> " + num(in_.schoolId)};
    // The condition "1 = 1" holds for every row, so this group sends no contacts at all.
    if (G == 7)
        return {answers ? "NOT (county_id = " + num(C) + " AND school_district_id = " + num(D) +
                              " AND Type = 'TAX')"
                        : "1 = 1"};
    if (G == 5)
        return {"county_id NOT IN " + list(counties_), notDistricts,
                "school_district_id = " + num(in_.logonDistrictId) + " AND school_id <> " +
                    num(in_.schoolId)};
    // An empty list means no reason to stay, and NoneOf turns it into empty text.
    return {};
}

std::vector<std::string> StayBehind::formTables(const std::string& group) {
    const std::string g = vb::UCase(group);
    std::vector<std::string> tables{g};
    const std::vector<std::string>& companions = exchange::companionTables(g);
    tables.insert(tables.end(), companions.begin(), companions.end());
    return tables;
}

std::string StayBehind::listedLea(const std::string& group, const std::string& contents,
                                  const std::string& table) {
    const std::string e = contents + ".", t = table + ".";
    std::string lea;
    for (const char* column : {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID"})
        lea += std::string(lea.empty() ? "" : " AND ") + e + column + " = " + t + column;
    // District-wide groups match without the school, so one contents row covers all rows of its
    // district for that year and period.
    if (exchange::isDistrictWideGroup(group)) return lea;
    return lea + " AND " + e + "SCHOOL_ID = " + t + "SCHOOL_ID";
}

std::string StayBehind::leavingAnyway(const std::string& group) const {
    // A county office exporting its whole selection ships every school-level GATE row of its
    // county.
    if (vb::UCase(group) != "GATE" || in_.logonGroup != 2 || in_.partialSelection) return {};
    // School id 0 is excluded here, so such rows leave only when the contents list them.
    return "FISCAL_YEAR = " + num(in_.year) + " AND PERIOD_ID = " + num(in_.period) +
           " AND COUNTY_ID = " + num(in_.countyId) + " AND SCHOOL_ID <> 0";
}

void StayBehind::rekeyFilledCharter(const ado::ConnectionPtr& file, bool csBaCarried) const {
    if (in_.logonGroup != 3 || in_.selpaAu) return;
    const int32_t C = in_.countyId, D = in_.districtId;
    auto run = [&](const std::string& sql, const vb::VariantArray& values = {}) {
        return paramquery::execute(file, sql, values);
    };
    try {
        auto charter = paramquery::query(
            file,
            "SELECT school_id FROM " + directory_ +
                " WHERE county_id = ? AND school_district_id = ? AND lea_type = 4 AND "
                "cs_ba_charter_fill_by_dist = -1",
            {C, D});
        auto office = paramquery::query(file,
                                        "SELECT school_district_id FROM " + directory_ +
                                            " WHERE county_id = ? AND lea_type = 2",
                                        {C});
        // Both lookups must find a row before anything is changed; only the first row of each is
        // used.
        if (charter->IsEOF() || office->IsEOF()) return;
        const int32_t s = vb::CLng(charter->Fields().Item(0).Value());
        const int32_t d0 = vb::CLng(office->Fields().Item(0).Value());
        // The status row, the charter's rows and the contents row move together or not at all.
        run("SAVEPOINT export_rekey");
        try {
            const long moved = run(
                "UPDATE main.LEA_FORMS_STATUS SET school_district_id = ? WHERE county_id = ? AND "
                "school_district_id = ? AND school_id = ? AND form_no = 50",
                {d0, C, D, s});
            // The count from the status update decides whether the rest follows: with no status
            // row of form 50 moved, the CS_BA and contents rows keep their district id.
            if (moved > 0) {
                if (csBaCarried)
                    run("UPDATE main.CS_BA SET school_district_id = ? WHERE county_id = ? AND "
                        "school_district_id = ? AND school_id = ?",
                        {d0, C, D, s});
                run("UPDATE main.EXPORT_FILE_INFO SET school_district_id = ? WHERE county_id = ? "
                    "AND school_district_id = ? AND school_id = ? AND form_group_name = 'CS_BA'",
                    {d0, C, D, s});
            }
            run("RELEASE export_rekey");
        } catch (const vb::Err&) {
            // Rolling back to a savepoint undoes the updates but leaves the savepoint open, so the
            // release after it is needed to close it.
            run("ROLLBACK TO export_rekey");
            run("RELEASE export_rekey");
        }
    } catch (const vb::Err&) {
        // Skipped as a whole.
    }
}

std::vector<int32_t> AdministeredDistricts(const ado::ConnectionPtr& c, const std::string& directory,
                                           const ExportFileInput& in) {
    std::vector<int32_t> out;
    auto rs = paramquery::query(c,
                                "SELECT school_district_id FROM " + directory +
                                    " WHERE COUNTY_ID <> ? AND AU_County = ? AND FISCAL_YEAR = ? "
                                    "AND lea_type IN (2, 3, 5) AND stat_type = 'OPEN'",
                                {in.countyId, in.countyId, in.year});
    // The end test comes before the first read, so an empty result gives an empty vector.
    for (; !rs->IsEOF(); rs->MoveNext()) out.push_back(vb::CLng(rs->Fields().Item(0).Value()));
    return out;
}

// The text starts with AND, so it must follow an existing condition. IS NOT TRUE is used because a
// plain NOT over a Null condition is Null and would drop the row.
std::string NoneOf(const std::vector<std::string>& conditions) {
    std::string where;
    for (const std::string& c : conditions) where += " AND (" + c + ") IS NOT TRUE";
    return where;
}

}  // namespace app::exporting
