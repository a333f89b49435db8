// The admission checks of a certified export file (Admission.h).

#include "app/import/Admission.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "ado/Transaction.h"
#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/import/ImportGroups.h"
#include "app/status/CertKeys.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace app::importing {

namespace {

using paramquery::query;

// Thrown by refuse and caught in bDatabaseValid, where why becomes Admission::refusal. It does not
// derive from std::exception, so a broken rule is never reported there as a file that cannot be
// read.
struct Refused {
    std::string why;
};

// Being noreturn, it can end a check from any depth: idOf goes on to its conversion only when
// there is a value, and no caller has to pass a failure back.
[[noreturn]] void refuse(const std::string& why) {
    throw Refused{why};
}

// What the checks look up more than once, each read at its first use: the file's tables and
// columns, the working database's, and the catalogue's forms.
class Lookups {
  public:
    // Only keeps the connection; nothing is read until a check asks for it.
    explicit Lookups(ado::ConnectionPtr file) : fileConn_(std::move(file)) {}
    TableList& file() {
        // The table names are a snapshot taken at the first call. That holds here because the
        // admission changes rows in the file, never its tables.
        if (!file_) file_.emplace(fileConn_);
        return *file_;
    }
    TableList& working() {
        if (!working_) working_.emplace(adoUtils().Conn());
        return *working_;
    }
    // The form numbers of a group code in the catalogue.
    const std::set<int32_t>& forms(const std::string& code) {
        if (!catalogue_) catalogue_.emplace(adoUtils().Conn());
        return catalogue_->forms(code);
    }

  private:
    ado::ConnectionPtr fileConn_;
    std::optional<TableList> file_, working_;
    std::optional<FormCatalogue> catalogue_;
};

// One missing key value refuses the whole file, since the scope and matching checks compare these
// numbers. The column name serves the message only.
int32_t idOf(const vb::Variant& v, const char* column) {
    if (v.isNull() || v.isEmpty()) refuse(std::string("a row without ") + column);
    return vb::CLng(v);
}

// statusRows fills this by position. The six numbers share one type, so a changed field order
// would still compile and silently swap, say, county and district; change both places together.
struct StatusRow {
    int32_t year, period, county, district, school, formNo;
    std::string corrected;  // PY_FORMS_CORRECTED, "" when Null
};

// The rows are held in memory because several checks pass over them. An empty table gives an empty
// list, which passes the scope checks, but then any contents row is refused for want of a matching
// status row.
std::vector<StatusRow> statusRows(const ado::ConnectionPtr& file) {
    std::vector<StatusRow> rows;
    auto rs = query(file,
                    "select FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                    "FORM_NO, PY_FORMS_CORRECTED from LEA_FORMS_STATUS");
    for (; !rs->IsEOF(); rs->MoveNext()) {
        const vb::Variant corrected = rs->Value("PY_FORMS_CORRECTED");
        rows.push_back({idOf(rs->Value("FISCAL_YEAR"), "FISCAL_YEAR"),
                        idOf(rs->Value("PERIOD_ID"), "PERIOD_ID"),
                        idOf(rs->Value("COUNTY_ID"), "COUNTY_ID"),
                        idOf(rs->Value("SCHOOL_DISTRICT_ID"), "SCHOOL_DISTRICT_ID"),
                        idOf(rs->Value("SCHOOL_ID"), "SCHOOL_ID"), idOf(rs->Value("FORM_NO"), "FORM_NO"),
                        corrected.isNull() ? std::string() : vb::CStr(corrected)});
    }
    return rows;
}

// The first column of every row of a working-database query, as numbers.
std::set<int32_t> numbers(const std::string& sql, const vb::VariantArray& values) {
    std::set<int32_t> out;
    for (auto rs = query(sql, values); !rs->IsEOF(); rs->MoveNext()) {
        const vb::Variant v = rs->Fields().Item(0).Value();
        // Nulls are left out, so a query that yields nothing but Null counts as empty, which is
        // what callers test for.
        if (!v.isNull()) out.insert(vb::CLng(v));
    }
    return out;
}

using Cds = std::pair<int32_t, int32_t>;  // district and school, as the CDS code joins them

// The query must select both SCHOOL_DISTRICT_ID and SCHOOL_ID. Pairs keep a school tied to its
// district: with (10, 5) in the set, a row of district 11, school 5 is not found.
std::set<Cds> cdsCodes(const std::string& sql, const vb::VariantArray& values) {
    std::set<Cds> out;
    for (auto rs = query(sql, values); !rs->IsEOF(); rs->MoveNext())
        out.insert({vb::CLng(rs->Value("SCHOOL_DISTRICT_ID")), vb::CLng(rs->Value("SCHOOL_ID"))});
    return out;
}

// The SELPA regions of the logged-on LEA: its open SELPA rows of the report year.
std::vector<std::string> selpaRegions(const ImportLogon& logon) {
    std::vector<std::string> regions;
    // Looks up the logged-on user's own district, not the selected LEA's, which may differ. When
    // no region is found, regionMembers gives an empty set and requireSelpaRowsIn refuses any row
    // of another district.
    auto rs = query(
        "select distinct SELPA_AU_REGION from QVN_LEAS where LEA_TYPE = 5 and "
        "SCHOOL_DISTRICT_ID = ? and STAT_TYPE = 'OPEN' and FISCAL_YEAR = ? and "
        "SELPA_AU_REGION is not null order by SELPA_AU_REGION",
        {vb::Variant::Long(logon.logonDistrict), vb::Variant::Long(logon.reportYear)});
    for (; !rs->IsEOF(); rs->MoveNext()) regions.push_back(vb::CStr(rs->Fields().Item(0).Value()));
    return regions;
}

// The LEAs of the regions (districts, county offices, SELPAs), each region bound.
std::set<Cds> regionMembers(const std::vector<std::string>& regions, bool openOnly) {
    // No regions means no members, so the statement is never built with an empty list.
    if (regions.empty()) return {};
    std::string marks;
    vb::VariantArray values;
    for (const std::string& r : regions) {
        // One mark for each value, in the same order: three regions give "?, ?, ?" and three bound
        // values. The region text itself never enters the SQL.
        marks += marks.empty() ? "?" : ", ?";
        values.push_back(vb::Variant(r));
    }
    // No fiscal year is asked for, so an LEA listed in several years comes back several times and
    // the set folds it into one. openOnly narrows the answer to open LEAs: checkScope asks for
    // that in group 3 but not in group 5.
    return cdsCodes(std::string("select SCHOOL_DISTRICT_ID, SCHOOL_ID from QVN_LEAS where LEA_TYPE "
                                "in (2, 3, 5) and SELPA_AU_REGION in (") +
                        marks + ") and SELPA_DistrictRegion is not null" +
                        (openOnly ? " and STAT_TYPE = 'OPEN'" : ""),
                    values);
}

// Rows of the selected LEA's district are passed over here, whatever their form or school; group 5
// tests those itself before calling. A row of another district must meet both conditions: its
// district and school are allowed, and its form is a SELPA form.
void requireSelpaRowsIn(const std::vector<StatusRow>& rows, const ImportLogon& logon,
                        const std::set<Cds>& allowed) {
    for (const StatusRow& r : rows) {
        if (r.district == logon.district) continue;
        if (!allowed.count({r.district, r.school}) || !isSelpaForm(r.formNo))
            refuse("a status row of another district outside the SELPA's region");
    }
}

// officeDistrict is the district number the supplement rows carry in the file, and the one
// rekeySupplement replaces. It stays 0 when there are no such charters or no office row is found.
struct CharterFill {
    std::set<int32_t> schools;  // charters whose basic aid supplement the district fills in
    int32_t officeDistrict = 0;
};

// Works in one of two ways. If the file has a row of another county, only those foreign rows are
// tested; if all rows are of the selected county, its SELPA forms are tested by district instead.
void countyOfficeScope(const std::vector<StatusRow>& rows, const ImportLogon& logon) {
    const vb::Variant year = vb::Variant::Long(logon.reportYear);
    const vb::Variant county = vb::Variant::Long(logon.county);
    // Only whether a row comes back matters, not which county it names: one open LEA of the report
    // year that has this county as its AU county and belongs to a region is enough.
    const bool auCounty =
        !numbers("select COUNTY_ID from QVN_LEAS where STAT_TYPE = 'OPEN' and FISCAL_YEAR = ? and "
                 "LEA_TYPE in (3, 2, 5) and AU_COUNTY = ? and SELPA_AU_REGION is not null and "
                 "SELPA_DistrictRegion is not null",
                 {year, county})
             .empty();
    // Districts that lie in this county while their AU county is another one. Left empty when this
    // county is no AU county, where the stricter test on the district applies instead.
    std::set<int32_t> otherSelpaDistricts;
    if (auCounty)
        otherSelpaDistricts = numbers(
            "select SCHOOL_DISTRICT_ID from QVN_LEAS where COUNTY_ID = ? and AU_COUNTY <> ? and "
            "FISCAL_YEAR = ? and LEA_TYPE = 3 and STAT_TYPE = 'OPEN'",
            {county, county, year});
    // The county itself, if it has an open row of type 2, together with the counties of open LEAs
    // that name it as their AU county. Each half of the union takes its own county and year, hence
    // the repeated values.
    const std::set<int32_t> allowedCounties = numbers(
        "select COUNTY_ID from QVN_LEAS where COUNTY_ID = ? and FISCAL_YEAR = ? and LEA_TYPE = 2 "
        "and STAT_TYPE = 'OPEN' union select COUNTY_ID from QVN_LEAS where AU_COUNTY = ? and "
        "FISCAL_YEAR = ? and LEA_TYPE in (2, 3, 5) and STAT_TYPE = 'OPEN'",
        {county, year, county, year});
    bool otherCounty = false;
    for (const StatusRow& r : rows) {
        if (r.county == logon.county) continue;
        otherCounty = true;
        // Both conditions must hold: a form 100 row of an allowed county passes, while a form 50
        // row of that same county is refused.
        if (!allowedCounties.count(r.county) || !isSelpaForm(r.formNo))
            refuse("a status row of another county that is no SELPA form of its AU county");
    }
    // The district tests below are for files that stay within the county.
    if (otherCounty) return;
    for (const StatusRow& r : rows) {
        if (!isSelpaForm(r.formNo)) continue;
        if (!auCounty && r.district != logon.district)
            refuse("a SELPA form of another district in a county that is no AU county");
        if (auCounty && otherSelpaDistricts.count(r.district))
            refuse("a SELPA form of a district of another county's SELPA");
    }
}

// Finds the charters first and the office only if there are any. checkScope uses the result to
// recognise supplement rows that stand under the office's district instead of the importing one.
CharterFill charterFill(const ImportLogon& logon) {
    CharterFill fill;
    fill.schools = numbers(
        "select SCHOOL_ID from QVN_LEAS where COUNTY_ID = ? and SCHOOL_DISTRICT_ID = ? and "
        "LEA_TYPE = 4 and CS_BA_CHARTER_FILL_BY_DIST = -1",
        {vb::Variant::Long(logon.county), vb::Variant::Long(logon.district)});
    if (fill.schools.empty()) return fill;
    // Several rows may fit, one for each year for instance. The ordering makes the choice
    // repeatable: the earliest year, then the lowest district.
    auto office = query(
        "select SCHOOL_DISTRICT_ID from QVN_LEAS where COUNTY_ID = ? and LEA_TYPE = 2 "
        "order by FISCAL_YEAR, SCHOOL_DISTRICT_ID, SCHOOL_ID",
        {vb::Variant::Long(logon.county)});
    if (!office->IsEOF()) fill.officeDistrict = vb::CLng(office->Fields().Item(0).Value());
    return fill;
}

// The scope checks by logon group; answers the district's charter fill when the file holds
// basic aid supplement rows to key back.
std::optional<CharterFill> checkScope(const std::vector<StatusRow>& rows,
                                      const ImportLogon& logon) {
    // A group without a case here gets no scope rule; the year, period, correction mode and
    // contents checks in bDatabaseValid still apply to it.
    switch (logon.logonGroup) {
        case 2:
            countyOfficeScope(rows, logon);
            break;
        case 3:
            if (logon.selpaAu) {
                std::set<Cds> allowed = cdsCodes(
                    "select SCHOOL_DISTRICT_ID, SCHOOL_ID from QVN_LEAS where COUNTY_ID = ? and "
                    "SCHOOL_DISTRICT_ID = ? and FISCAL_YEAR = ? and LEA_TYPE = 3 and "
                    "STAT_TYPE = 'OPEN'",
                    {vb::Variant::Long(logon.county), vb::Variant::Long(logon.district),
                     vb::Variant::Long(logon.reportYear)});
                const std::set<Cds> members = regionMembers(selpaRegions(logon), true);
                allowed.insert(members.begin(), members.end());
                requireSelpaRowsIn(rows, logon, allowed);
            } else {
                const CharterFill fill = charterFill(logon);
                bool supplementRows = false;
                for (const StatusRow& r : rows) {
                    if (r.district == logon.district) continue;
                    // The one kind of foreign row a district may bring: form 50, its own county,
                    // the office's district, and a school among its charters. With office district
                    // 56 and charter 7, form 50 for (56, 7) passes, but for (56, 8) it is refused.
                    const bool charterRow = !fill.schools.empty() && r.formNo == 50 &&
                                            r.county == logon.county &&
                                            r.district == fill.officeDistrict &&
                                            fill.schools.count(r.school);
                    if (!charterRow) refuse("a status row of another district");
                    supplementRows = true;
                }
                // The fill is answered only when such a row was seen, so bDatabaseValid leaves
                // other files unchanged.
                if (supplementRows) return fill;
            }
            break;
        case 4:
            for (const StatusRow& r : rows)
                if (r.school != logon.school) refuse("a status row of another school");
            break;
        case 7:
            for (const StatusRow& r : rows)
                if (r.county != logon.county || r.formNo != 29)
                    refuse("a status row other than the county's taxes");
            break;
        case 5:
            // These tests cover what requireSelpaRowsIn passes over: rows of the selected district
            // must be of the selected school, and even they must be SELPA forms.
            for (const StatusRow& r : rows) {
                if (!isSelpaForm(r.formNo)) refuse("a status row of a form other than a SELPA form");
                if (r.district == logon.district && r.school != logon.school)
                    refuse("a status row of another school of the SELPA's district");
            }
            requireSelpaRowsIn(rows, logon, regionMembers(selpaRegions(logon), false));
            break;
        default:
            break;
    }
    return std::nullopt;
}

// Takes copies because it changes them. Case and order do not count, but the number of names does:
// {"b", "A"} equals {"a", "B"}, while an extra name on either side makes them differ.
bool sameNames(std::vector<std::string> a, std::vector<std::string> b) {
    for (auto* v : {&a, &b}) {
        for (std::string& s : *v) s = vb::UCase(s);
        std::sort(v->begin(), v->end());
    }
    return a == b;
}

// The file's table must be the working table: the same columns.
void requireTable(Lookups& look, const std::string& table, bool required) {
    // Each lookup answers with that database's own spelling, which is then used for its columns;
    // the two may differ in case.
    const auto inFile = look.file().find(table);
    const auto inWorking = look.working().find(table);
    // Comes before the test on the file, so even an optional table must exist in the working
    // database.
    if (!inWorking) refuse("a table the working database does not have: " + table);
    if (!inFile) {
        if (required) refuse("the file lacks the table " + table);
        return;
    }
    if (!sameNames(look.file().columns(*inFile), look.working().columns(*inWorking)))
        refuse("the columns of " + table + " differ from the working database's");
}

// Every row of a stamped table carries the key its values give.
void requireCertKeys(const ado::ConnectionPtr& file, Lookups& look, const std::string& table) {
    // Notes the stored keys, has SetCertKeysInRs compute them anew in the same recordset, then
    // compares row by row. An absent table passes, since requireTable has already refused a
    // missing one that is required; so does a table without a CERT_KEY column.
    const auto inFile = look.file().find(table);
    if (!inFile) return;
    const std::vector<std::string>& columns = look.file().columns(*inFile);
    if (std::none_of(columns.begin(), columns.end(),
                     [](const std::string& c) { return vb::UCase(c) == "CERT_KEY"; }))
        return;
    auto rs = paramquery::readDetached(file, "select * from " + *inFile);
    if (!paramquery::hasRows(rs)) return;
    std::vector<vb::Variant> stored;
    // The keys must be copied out before the next call, which overwrites this column.
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) stored.push_back(rs->Value("CERT_KEY"));
    SetCertKeysInRs(vb::UCase(table), rs, false);
    size_t i = 0;
    // Pairs rows with stored keys by position, so the recordset has to keep its order between the
    // two passes.
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext(), ++i) {
        const vb::Variant& key = stored[i];
        if (key.isNull() || key.isEmpty() || vb::CLng(key) != vb::CLng(rs->Value("CERT_KEY")))
            refuse("a row of " + table + " does not match its certification key");
    }
}

// Runs in three stages: every contents row is checked and its group noted, then the tables of all
// groups are compared, and only then are keys recomputed. The status rows must have passed their
// own checks first, because a match with one counts here as admission.
void checkContents(const ado::ConnectionPtr& file, Lookups& look, const ImportLogon& logon,
                   const std::vector<StatusRow>& status) {
    std::set<std::string> groups;
    auto rs = query(file,
                    "select form_group_name, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                    "SCHOOL_DISTRICT_ID, SCHOOL_ID from EXPORT_FILE_INFO");
    for (; !rs->IsEOF(); rs->MoveNext()) {
        const vb::Variant nameValue = rs->Value("form_group_name");
        const std::string name = nameValue.isNull() ? std::string() : vb::CStr(nameValue);
        // Tested before any other use, because the name goes on to be looked up as a table, and
        // table names are put into SQL as text.
        if (!isSafeName(name)) refuse("a contents row that names no table");
        const std::string code = vb::UCase(name);
        const std::set<int32_t>& forms = look.forms(code);
        if (forms.empty()) refuse("a contents row of a form the catalogue does not list: " + name);
        const int32_t year = idOf(rs->Value("FISCAL_YEAR"), "FISCAL_YEAR");
        const int32_t period = idOf(rs->Value("PERIOD_ID"), "PERIOD_ID");
        const int32_t county = idOf(rs->Value("COUNTY_ID"), "COUNTY_ID");
        const int32_t district = idOf(rs->Value("SCHOOL_DISTRICT_ID"), "SCHOOL_DISTRICT_ID");
        const int32_t school = idOf(rs->Value("SCHOOL_ID"), "SCHOOL_ID");
        if (year != logon.reportYear || period != logon.reportPeriod)
            refuse("a contents row of another year or period");
        // One status row is enough, but it must agree on year, period and LEA, and its form must
        // be one the catalogue lists for this group.
        const bool matched = std::any_of(status.begin(), status.end(), [&](const StatusRow& s) {
            return s.year == year && s.period == period && s.county == county &&
                   s.district == district && s.school == school && forms.count(s.formNo);
        });
        if (!matched) refuse("a contents row without an admitted status row: " + name);
        // Kept as a set, so a group named by forty LEAs has its tables checked once.
        groups.insert(code);
    }
    for (const std::string& code : groups) {
        requireTable(look, code, true);
        // A companion table may be missing from the file, but if present its columns must match.
        for (const std::string& companion : companionTables(code)) requireTable(look, companion, false);
    }
    for (const std::string& code : groups) {
        if (code == "COUNTYMODEL") continue;  // nothing stamps it
        requireCertKeys(file, look, code);
        for (const std::string& companion : companionTables(code))
            requireCertKeys(file, look, companion);
    }
}

// Called after checkContents, so the contents rows are matched and the keys checked against the
// values the file came with.
void rekeySupplement(const ado::ConnectionPtr& file, Lookups& look, const ImportLogon& logon,
                     const CharterFill& fill) {
    // The order serves all three statements: the new district, then the county and the old
    // district to look for. With district 12, county 34 and office district 56, rows of (34, 56)
    // become (34, 12).
    const vb::VariantArray values = {vb::Variant::Long(logon.district),
                                     vb::Variant::Long(logon.county),
                                     vb::Variant::Long(fill.officeDistrict)};
    // The three updates belong together: contents rows find their status rows by district, so
    // moving only one side would break the match.
    ado::Transaction transaction(file);
    paramquery::execute(file,
                        "update LEA_FORMS_STATUS set SCHOOL_DISTRICT_ID = ? where COUNTY_ID = ? "
                        "and SCHOOL_DISTRICT_ID = ? and FORM_NO = 50",
                        values);
    // The file may hold form 50 status rows without this table, and an update of a missing table
    // would fail.
    if (look.file().find("CS_BA"))
        paramquery::execute(file,
                            "update CS_BA set SCHOOL_DISTRICT_ID = ? where COUNTY_ID = ? and "
                            "SCHOOL_DISTRICT_ID = ?",
                            values);
    paramquery::execute(file,
                        "update EXPORT_FILE_INFO set SCHOOL_DISTRICT_ID = ? where COUNTY_ID = ? "
                        "and SCHOOL_DISTRICT_ID = ? and form_group_name = 'CS_BA'",
                        values);
    transaction.commit();
}

}  // namespace

bool isSelpaForm(int32_t formNo) {
    // Adding a form here widens several rules at once: which rows may come from another county,
    // from another district of a SELPA's region, and from a group 5 logon at all.
    return formNo == 100 || formNo == 101 || formNo == 102 || formNo == 400;
}

// The order matters: the tables and their columns are compared before any query names them, and
// the file is changed only after every check. A refusal, a vb::Err or a standard exception becomes
// text in the answer, with admitted still false.
Admission bDatabaseValid(const ado::ConnectionPtr& file, const ImportLogon& logon) {
    Admission answer;
    try {
        // SQLite answers a single row "ok" for a sound database and descriptions of the problems
        // otherwise, so the first row decides.
        auto integrity = query(file, "PRAGMA integrity_check");
        if (integrity->IsEOF() || vb::CStr(integrity->Fields().Item(0).Value()) != "ok")
            refuse("the database is damaged");
        Lookups look(file);
        for (const char* table : {"LEA_FORMS_STATUS", "EXPORT_FILE_INFO", "VEMO_FORM_NOTES",
                                  "VemoLeaNotes", "ImportContactInfo"})
            requireTable(look, table, true);
        requireTable(look, "COUNTYMODEL", false);

        const std::vector<StatusRow> status = statusRows(file);
        for (const StatusRow& r : status)
            if (r.year != logon.reportYear || r.period != logon.reportPeriod)
                refuse("a status row of another year or period");
        const std::optional<CharterFill> fill = checkScope(status, logon);
        // Prior-year mode refuses "NO" and the ordinary mode refuses "YES", in any case. A Null
        // was read as "", which equals neither, so such a row passes in both modes.
        for (const StatusRow& r : status)
            if (vb::UCase(r.corrected) == (logon.priorYearMode ? "NO" : "YES"))
                refuse("a status row of the other prior-year correction mode");
        checkContents(file, look, logon, status);

        if (fill) {
            rekeySupplement(file, look, logon, *fill);
            answer.csBaRemapped = true;
        }
        // Set last, so a failure while keying the supplement rows also leaves the file refused.
        answer.admitted = true;
    } catch (const Refused& r) {
        answer.refusal = r.why;
    } catch (const vb::Err& e) {
        answer.refusal = "the file cannot be read: " + e.Description;
    } catch (const std::exception& e) {
        answer.refusal = std::string("the file cannot be read: ") + e.what();
    }
    return answer;
}

}  // namespace app::importing
