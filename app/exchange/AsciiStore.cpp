// Storing a checked ASCII data file (AsciiStore.h), with the import's own status-row writer.

#include "app/exchange/AsciiStore.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "ado/Transaction.h"
#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/WideRowWriter.h"
#include "app/data/clsTableCols.h"
#include "app/exchange/AsciiCodec.h"
#include "app/status/CertKeys.h"
#include "app/status/CertificateNumber.h"
#include "app/status/clsMyCRC32.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Err.h"
#include "vb/Strings.h"

namespace app::ascii {

namespace {

using vb::Variant;
using Lea = std::tuple<int32_t, int32_t, int32_t>;  // county, district, school

bool oneOf(int32_t v, std::initializer_list<int32_t> list) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// The forms whose rows and status rows belong to a school, as the import's callers pass it.
bool perSchoolForm(int32_t form) {
    // These forms count an LEA as county, district and school: leaNumber narrows its fold to the
    // row's school for them, and groupRow keeps their school in the status row and repeats the
    // later-period resets.
    return oneOf(form, {41, 45, 48, 49, 50, 55, 100, 101, 102});
}
// The forms whose status row the import's writer looks up and makes with SCHOOL_ID.
bool schoolStatusForm(int32_t form) {
    // Form 47 is in this list but not in perSchoolForm. Its status row is kept per school, while
    // leaNumber folds the rows of the whole district for it.
    return oneOf(form, {41, 45, 47, 48, 49, 50, 55, 100, 101, 102});
}

int32_t num(ado::Recordset& rs, const char* column) {
    return vb::CLng(rs.Value(column));
}

// One row's key in two shapes: a parameterized condition that both the lookup and the delete use,
// and a readable text for the overwrite question.
struct Keyed {
    std::string where;  // "A = ? AND B = ?"
    // Only the values that are not null, in the order of the question marks in `where`; a null key
    // column takes no parameter.
    vb::VariantArray values;
    std::string shown;  // the condition as the question shows it
};

// The key columns as the overwrite question names them, in the question's order; a text column's
// value is closed by a quote.
struct ShownKey {
    const char* column;
    // Goes before the value as it stands. For a quoted column it already ends with the opening
    // quote, so only the closing one is added later.
    const char* text;
    bool quoted;
};
// The order of the entries is the order in which the question names the columns. Names are
// compared in upper case, so the mixed case of some entries makes no difference.
constexpr ShownKey kShownKeys[] = {
    {"FISCAL_YEAR", " FISCAL_YEAR=", false},
    {"PERIOD_ID", " PERIOD_ID=", false},
    {"COUNTY_ID", " COUNTY_ID=", false},
    {"SCHOOL_DISTRICT_ID", " SCHOOL_DISTRICT_ID=", false},
    {"SCHOOL_ID", " SCHOOL_ID = ", false},
    {"RES_SCHOOL_DISTRICT_ID", " RES_SCHOOL_DISTRICT_ID=", false},
    {"RES_COUNTY_ID", " RES_COUNTY_ID=", false},
    {"ROP", " ROP = ", false},
    {"ROP_DISTRICT", " ROP_DISTRICT  = ", false},
    {"TYPE", " TYPE  = ", false},
    {"FORM_NO", " form_no = ", false},
    {"SelpaLocation", " SELPALOCATION = ", false},
    {"LCILicenseNumber", " LCILICENSENUMBER = '", true},
    {"Code", " CODE = '", true},
    {"NpsNpaTypeID", " NPSNPATYPEID = ", false},
    {"LicenseNumber", " LICENSENUMBER = '", true},
    {"SelpaAUDist", " SelpaAUDist = ", false},
    {"SelpaAUDistSchoolId", " SelpaAUDistSchoolId = ", false},
    {"SelpaAU", " SelpaAU = ", false},
    {"SelpaAuSchoolId", " SelpaAuSchoolId = ", false},
    {"SelpaDist", " SelpaDist = ", false},
    {"SelpaDistSchoolId", " SelpaDistSchoolId = ", false},
    {"TrType", " TrType = ", false},
    {"GRADE", " GRADE = '", true},
    {"FULL_PERIOD", " FULL_PERIOD = ", false},
    {"AVG_CLASS_ENROLL_SIZE", " AVG_CLASS_ENROLL_SIZE = ", false},
    {"NO_CLASSES_SIZE", " NO_CLASSES_SIZE = ", false},
    {"FRACTION_IN_SESSION", " FRACTION_IN_SESSION = ", false},
};

// Doubles each single quote so that a quote inside a value can't be taken for its end: O'Neil is
// shown as O''Neil.
std::string doubledQuotes(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out;
}

// A table's primary key and how the question names it, worked out once per table: the key
// columns in the question's own order, then any key column it does not name, so that the whole
// key shows.
struct TableKey {
    // One column's place in the question. `key` is an index into `columns`, so the question can
    // follow its own order while `columns` keeps the order of the primary key.
    struct Shown {
        size_t key;        // of `columns`
        std::string text;  // before the value
        bool quoted;
        bool byValue;  // a column the question does not name: quoted when its value is a text
    };
    std::vector<std::string> columns;
    std::vector<Shown> shown;
};

// With key columns TYPE, PERIOD_ID and LINE, `columns` keeps that order, but `shown` gets indexes
// 1, 0, 2: PERIOD_ID comes before TYPE in kShownKeys, and LINE, which isn't listed there, goes
// last.
TableKey tableKey(const std::string& table) {
    TableKey t;
    t.columns = clsTableCols().getPKeys(table)->texts();
    std::vector<std::string> folded;
    for (const std::string& key : t.columns) folded.push_back(vb::UCase(key));
    std::vector<bool> shown(t.columns.size(), false);
    for (const ShownKey& s : kShownKeys) {
        const std::string column = vb::UCase(s.column);
        for (size_t i = 0; i < folded.size(); ++i) {
            // A column that is already placed is passed over, so none is named twice.
            if (shown[i] || folded[i] != column) continue;
            t.shown.push_back({i, s.text, s.quoted, false});
            shown[i] = true;
        }
    }
    // Key columns that kShownKeys lacks are added under their upper-case name. Whether they need
    // quotes isn't known until a row's value is seen, hence byValue.
    for (size_t i = 0; i < folded.size(); ++i)
        if (!shown[i]) t.shown.push_back({i, " " + folded[i], false, true});
    return t;
}

// Reads the key from the recordset's current row. With FISCAL_YEAR 2004 and a null GRADE the
// condition becomes "FISCAL_YEAR = ? AND GRADE IS NULL" with the single value 2004.
Keyed keyOf(ado::Recordset& rs, const TableKey& key) {
    Keyed k;
    // Unlike k.values this list keeps the nulls, so its positions match key.columns and the
    // indexes in key.shown stay valid.
    vb::VariantArray values;
    for (const std::string& column : key.columns) {
        const Variant v = rs.Value(column);
        // In SQL "= NULL" matches no row, so a null key part needs IS NULL; otherwise the stored
        // row would be neither found nor deleted.
        k.where += (k.where.empty() ? "" : " AND ") + column + (v.isNull() ? " IS NULL" : " = ?");
        if (!v.isNull()) k.values.push_back(v);
        values.push_back(v);
    }
    auto show = [&](const std::string& text, const Variant& v, bool quoted) {
        k.shown += (k.shown.empty() ? "" : " and ") + text +
                   (quoted ? doubledQuotes(certValueText(v)) + "'" : certValueText(v));
    };
    for (const TableKey::Shown& s : key.shown) {
        const Variant& v = values[s.key];
        if (s.byValue) {
            show(s.text + (v.isString() ? " = '" : " = "), v, v.isString());
        } else {
            show(s.text, v, s.quoted);
        }
    }
    return k;
}

// Does the work of one import. It opens no transaction of its own: storeAsciiFile wraps run in
// one, and a failure is reported by throwing. It keeps a reference to the checked file, which must
// outlive it.
class Store {
  public:
    Store(const ado::ConnectionPtr& conn, const CheckedFile& file) : conn_(conn), f_(file) {}

    void run(const OverwriteQuestion& ask, StoreResult& r);

  private:
    // Says whether a row with this key is stored. It reads through the same connection as the
    // writes, so it also sees rows stored earlier in this run.
    long count(const std::string& table, const Keyed& k) {
        ado::RecordsetPtr rs = paramquery::query(
            conn_, "SELECT COUNT(*) FROM [" + table + "] WHERE " + k.where, k.values);
        return vb::CLng(rs->Fields().Item(0).Value());
    }
    // Replaces the row of the recordset's current row: its key's row deleted, the row inserted
    // with its key and written whole by the wide-row writer, with a fresh CERT_KEY.
    void write(const std::string& table, ado::Recordset& rs, CertKeyStamper& stamper,
               const std::vector<std::string>& keys, const Keyed& k) {
        // Stamping comes before the copy below, because the wide-row writer takes its values from
        // this recordset row.
        stamper.stampCurrentRow();
        // Matches nothing when the key is new, so copied and overwritten rows take the same path.
        paramquery::execute(conn_, "DELETE FROM [" + table + "] WHERE " + k.where, k.values);
        std::string columns, marks;
        vb::VariantArray values;
        // The insert carries the key columns alone and the wide-row writer then fills in the row.
        // For that moment the table's other columns must be able to go without a given value.
        for (const std::string& key : keys) {
            columns += (columns.empty() ? "" : ", ") + key;
            marks += marks.empty() ? "?" : ", ?";
            values.push_back(rs.Value(key));
        }
        paramquery::execute(conn_, "INSERT INTO [" + table + "] (" + columns + ") VALUES (" + marks + ")",
                            values);
        const WideRowWrite w =
            writeWideRows(conn_, table, rs, keys, true, static_cast<int>(rs.Fields().Count()) + 1);
        // A write that reports failure is turned into an exception, so the run ends before the
        // commit instead of going on with a row that has only its key.
        if (!w.written) throw vb::Err(vb::errnum::InvalidProcedureCall, w.failure, "AsciiStore");
    }
    // The certificate number and row count of an LEA's stored rows of the main table. The number
    // folds their keys alone; the rows of a table without keys are read whole, so that the fold
    // reports the missing column as it always has.
    std::pair<int32_t, long> leaNumber(ado::Recordset& row) {
        // The choice follows the file's recordset, not the database: CERT_KEY alone is enough for
        // the fold and spares reading wide rows.
        const char* read = row.Fields().Contains("CERT_KEY") ? "CERT_KEY" : "*";
        Statement s{std::string("SELECT ") + read + " FROM [" + f_.table +
                        "] WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND "
                        "COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?",
                    {row.Value("FISCAL_YEAR"), row.Value("PERIOD_ID"), row.Value("COUNTY_ID"),
                     row.Value("SCHOOL_DISTRICT_ID")}};
        if (perSchoolForm(f_.formNo) && row.Fields().Contains("SCHOOL_ID"))
            s.append(" AND SCHOOL_ID = ?", {row.Value("SCHOOL_ID")});
        // A fixed order keeps the fold from depending on the order in which the database happens
        // to return the rows. key_ must therefore be set before this is called.
        if (!key_.columns.empty()) s.sql += " ORDER BY " + vb::Join(key_.columns, ", ");
        ado::RecordsetPtr rs = paramquery::readDetached(conn_, s.sql, s.values);
        const long n = rs->RecordCount();
        return {genFormCertKey(rs), n};
    }
    void statusRow(int32_t form, int32_t county, int32_t district, int32_t school, int32_t period,
                   int32_t year, int32_t cert, long records);
    // Puts a form's status back to unchecked: counts to zero, check date to null. Status rows
    // without records are left alone. A null `school` means every school of the district, which is
    // why it is a pointer: school 0 is a real value and limits the update to that row.
    void resetChecks(int32_t form, int32_t period, int32_t year, int32_t county, int32_t district,
                     const int32_t* school) {
        Statement s{"UPDATE LEA_FORMS_STATUS SET NUM_ERROR = 0, NUM_WARNING = 0, "
                    "LAST_EDIT_CHECK_DATE = NULL WHERE NUM_RECORD > 0 AND FISCAL_YEAR = ? AND "
                    "PERIOD_ID = ? AND COUNTY_ID = ? AND FORM_NO = ? AND SCHOOL_DISTRICT_ID = ?",
                    {Variant(year), Variant(period), Variant(county), Variant(form), Variant(district)}};
        if (school) s.append(" AND SCHOOL_ID = ?", {Variant(*school)});
        paramquery::execute(conn_, s.sql, s.values);
    }
    void afterRow(ado::Recordset& row, int32_t cert, long records);
    // A sub-table of the form that the database has, with the order of its group number.
    struct SubTable {
        std::string name, sortOrder;
    };
    void groupRow(const std::vector<SubTable>& subs, const Lea& lea, int32_t period, int32_t year,
                  int32_t mainCert, long records);

    ado::ConnectionPtr conn_;
    const CheckedFile& f_;
    // Set at the start of run; leaNumber takes its sort order from it.
    TableKey key_;  // of the main table
};

// Makes or refreshes the one status row of a form for an LEA, with new certificate number and
// record count. Either way the error counts are zero and the check date null, since earlier check
// results don't apply to the new rows.
void Store::statusRow(int32_t form, int32_t county, int32_t district, int32_t school,
                      int32_t period, int32_t year, int32_t cert, long records) {
    const bool bySchool = schoolStatusForm(form);
    Statement find{"SELECT SCHOOL_ID FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = ? AND "
                   "SCHOOL_DISTRICT_ID = ?",
                   {Variant(form), Variant(county), Variant(district)}};
    // For the other forms the school is left out and the lowest SCHOOL_ID found is used, whatever
    // school the caller passed.
    if (bySchool) find.append(" AND SCHOOL_ID = ?", {Variant(school)});
    find.append(" AND PERIOD_ID = ? AND FISCAL_YEAR = ? ORDER BY SCHOOL_ID",
                {Variant(period), Variant(year)});
    ado::RecordsetPtr rs = paramquery::query(conn_, find.sql, find.values);
    const Variant now(vb::Now());
    // A new row for a form not kept by school gets SCHOOL_ID 0.
    if (rs->IsEOF()) {
        paramquery::execute(
            conn_,
            "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, FORM_NO, PY_REASON_CODE, PY_FORMS_CORRECTED, CERTIFICATE_NUMBER, NUM_RECORD, "
            "NUM_ERROR, NUM_WARNING, LAST_MODIFIED_DATE, LAST_EDIT_CHECK_DATE) VALUES "
            "(?, ?, ?, ?, ?, ?, 0, 'No', ?, ?, 0, 0, ?, NULL)",
            {Variant(year), Variant(period), Variant(county), Variant(district),
             Variant(bySchool ? school : 0), Variant(form), Variant(cert),
             Variant(static_cast<int32_t>(records)), now});
        return;
    }
    // The school comes from the row that was found, not from the argument, so a district-level
    // form updates the row it already has even if that row's school isn't 0.
    paramquery::execute(
        conn_,
        "UPDATE LEA_FORMS_STATUS SET CERTIFICATE_NUMBER = ?, NUM_RECORD = ?, NUM_ERROR = 0, "
        "NUM_WARNING = 0, LAST_MODIFIED_DATE = ?, LAST_EDIT_CHECK_DATE = NULL WHERE FORM_NO = ? AND "
        "COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND PERIOD_ID = ? AND "
        "FISCAL_YEAR = ?",
        {Variant(cert), Variant(static_cast<int32_t>(records)), now, Variant(form), Variant(county),
         Variant(district), rs->Value("SCHOOL_ID"), Variant(period), Variant(year)});
}

// The status row of a written row's LEA and the resets of the forms that depend on it.
void Store::afterRow(ado::Recordset& row, int32_t cert, long records) {
    const int32_t form = f_.formNo, year = num(row, "FISCAL_YEAR"), period = num(row, "PERIOD_ID"),
                  county = num(row, "COUNTY_ID"), district = num(row, "SCHOOL_DISTRICT_ID"),
                  school = row.Fields().Contains("SCHOOL_ID") ? num(row, "SCHOOL_ID") : 0;
    // Form 95 takes this branch too, but it isn't a schoolStatusForm, so statusRow ignores the
    // school for it.
    if (oneOf(form, {41, 45, 47, 48, 49, 50, 55, 95, 100, 101, 102})) {
        statusRow(form, county, district, school, period, year, cert, records);
        // Later periods of the same form lose their check results when an earlier one changes:
        // period 2 resets period 3 here, and for form 102 period 1 resets both 2 and 3.
        if (period == 2 && oneOf(form, {41, 45, 49, 102}))
            resetChecks(form, 3, year, county, district, &school);
        if (period == 1 && form == 102) {
            resetChecks(102, 2, year, county, district, &school);
            resetChecks(102, 3, year, county, district, &school);
        }
        // Form 50 is reset in the same period as the form 45 rows just stored, for the same school
        // only.
        if (form == 45) resetChecks(50, period, year, county, district, &school);
        return;
    }
    statusRow(form, county, district, 0, period, year, cert, records);
    // The status row just written is the form's own: the resets always apply.
    if (form == 21)
        for (int32_t dependent : {110, 111, 112, 95})
            resetChecks(dependent, period, year, county, district, nullptr);
    // The null school makes the reset cover all the district's status rows of form 95.
    if (form == 26) resetChecks(95, period, year, county, district, nullptr);
}

// The group certificate of a multi-table form's LEA: the main number and each sub-table's number
// as decimal texts, joined, through the checksum; and the rows of all of them.
void Store::groupRow(const std::vector<SubTable>& subs, const Lea& lea, int32_t period,
                     int32_t year, int32_t mainCert, long records) {
    const auto [county, district, school] = lea;
    // A number of zero adds no text at all. Main number 123 with sub-table numbers 0 and -45 gives
    // "123-45"; there is no separator, the hyphen being the minus sign.
    auto part = [](int32_t k) { return k == 0 ? std::string() : std::to_string(k); };
    std::string text = part(mainCert);
    for (const SubTable& sub : subs) {
        Statement s{"SELECT * FROM [" + sub.name +
                        "] WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND "
                        "FISCAL_YEAR = ? AND PERIOD_ID = ?",
                    {Variant(county), Variant(district), Variant(year), Variant(period)}};
        // Form 26 collects its sub-rows over the whole district, in line with how run matches them
        // to the main rows.
        if (f_.formNo != 26) s.append(" AND SCHOOL_ID = ?", {Variant(school)});
        ado::RecordsetPtr rs = paramquery::readDetached(conn_, s.sql, s.values);
        // A sub-table without rows for the LEA changes neither the text nor the record count.
        if (rs->IsEOF()) continue;
        // `records` comes in as the main table's count, so the status row ends up with main and
        // sub-rows together.
        records += rs->RecordCount();
        text += part(GetGroupCertKey(rs, sub.sortOrder));
    }
    const int32_t group = clsMyCRC32().GetCRC32(text);
    const int32_t statusSchool = perSchoolForm(f_.formNo) ? school : 0;
    // Replaces the number and count that afterRow stored from the main table alone, so this has to
    // run after the last afterRow of the LEA.
    statusRow(f_.formNo, county, district, statusSchool, period, year, group, records);
    if (perSchoolForm(f_.formNo)) {
        if (period == 2 && oneOf(f_.formNo, {41, 45, 49, 102}))
            resetChecks(f_.formNo, 3, year, county, district, &statusSchool);
        if (period == 1 && f_.formNo == 102) {
            resetChecks(102, 2, year, county, district, &statusSchool);
            resetChecks(102, 3, year, county, district, &statusSchool);
        }
    }
}

// Works in three passes whose order matters: main rows, each written and followed by its status
// row; then the sub-table rows of the LEAs that had a main row stored; then the group
// certificates, which read back what the first two passes stored.
void Store::run(const OverwriteQuestion& ask, StoreResult& r) {
    key_ = tableKey(f_.table);
    // Without a key there is no condition to find or delete a stored row by, so the import stops
    // before it writes anything.
    if (key_.columns.empty())
        throw vb::Err(vb::errnum::InvalidProcedureCall, f_.table + " has no primary key", "AsciiStore");
    ado::RecordsetPtr rows = f_.rows;
    ado::Recordset& rs = *rows;
    CertKeyStamper stamper(f_.table, rows);
    // The answers: 6 overwrites this row, 1 this and all later ones without asking, 2 skips this
    // and every later main row, and anything else counts as 7, skip this row only. Say A exists
    // and gets 6, B is new, C exists and gets 2, D is new: one overwritten, one copied, two
    // skipped.
    int16_t answer = 0;
    std::map<Lea, std::pair<int32_t, long>> written;  // LEA: its last certificate number, rows
    int32_t year = 0, period = 0;
    // An empty recordset has no first row to move to, so both the move and the loop are bypassed.
    const bool empty = rs.IsBOF() && rs.IsEOF();
    if (!empty) rs.MoveFirst();
    for (; !empty && !rs.IsEOF(); rs.MoveNext()) {
        const Keyed k = keyOf(rs, key_);
        bool store = true;
        // A key that occurs twice in the file counts as existing the second time if its first row
        // was stored, and can raise the question again.
        if (count(f_.table, k) > 0) {
            if (answer != 1 && answer != 2) {
                // The transaction is open while the question waits for its answer.
                answer = ask("Record for " + k.shown + " already exists. Do you want to Overwrite?",
                             "Importing ASCII File - " + f_.formDisplayName);
                if (answer != 6 && answer != 1 && answer != 2) answer = 7;
            }
            store = answer == 6 || answer == 1;
            (store ? r.overwritten : r.skipped)++;
        } else {
            // After answer 2 even rows that would overwrite nothing are left out; a 7 has no
            // effect on them.
            store = answer != 2;
            (store ? r.copied : r.skipped)++;
        }
        if (!store) continue;
        write(f_.table, rs, stamper, key_.columns, k);
        // Folded again after each stored row from what the database now holds, so rows of the LEA
        // that were there before and aren't in the file count as well.
        const auto [cert, n] = leaNumber(rs);
        afterRow(rs, cert, n);
        // The last stored row's year and period serve every LEA in groupRow, which relies on the
        // file holding a single year and period.
        year = num(rs, "FISCAL_YEAR");
        period = num(rs, "PERIOD_ID");
        const Lea lea{num(rs, "COUNTY_ID"), num(rs, "SCHOOL_DISTRICT_ID"),
                      rs.Fields().Contains("SCHOOL_ID") ? num(rs, "SCHOOL_ID") : 0};
        // Each further row of the LEA replaces the entry, so the number that remains covers all
        // its stored rows.
        written[lea] = {cert, n};
    }
    for (const CheckedSection& section : f_.sections) {
        const TableKey key = tableKey(section.table);
        ado::Recordset& sub = *section.rows;
        if (sub.IsBOF() && sub.IsEOF()) continue;
        CertKeyStamper subStamper(section.table, section.rows);
        for (sub.MoveFirst(); !sub.IsEOF(); sub.MoveNext()) {
            const Lea lea{num(sub, "COUNTY_ID"), num(sub, "SCHOOL_DISTRICT_ID"), num(sub, "SCHOOL_ID")};
            // The county office form's sub-rows belong to its district, whatever their school.
            const bool ofWritten =
                f_.formNo == 26
                    ? std::any_of(written.begin(), written.end(), [&](const auto& w) {
                          return std::get<0>(w.first) == std::get<0>(lea) &&
                                 std::get<1>(w.first) == std::get<1>(lea);
                      })
                    : written.count(lea) > 0;
            // Sub-rows follow their LEA: if none of its main rows was stored, they are skipped
            // too. One stored main row is enough to let all of them in.
            if (!ofWritten) {
                ++r.skipped;
                continue;
            }
            // No question is asked for sub-rows; an existing one is overwritten and merely counted
            // as such.
            const Keyed k = keyOf(sub, key);
            (count(section.table, k) > 0 ? r.overwritten : r.copied)++;
            write(section.table, sub, subStamper, key.columns, k);
        }
    }
    // For a form without sub-tables the status rows from afterRow are already final, and with no
    // main row stored there is nothing to certify.
    if (subTablesOf(f_.table).empty() || written.empty()) return;
    std::vector<SubTable> subs;
    // Sub-tables that the database doesn't have are left out, since groupRow would fail on
    // selecting from them.
    for (const std::string& sub : subTablesOf(f_.table))
        if (clsTableCols().getCols(sub)->Count() > 0)
            subs.push_back({sub, GetSortOrder(globalParam(), vb::UCase(sub))});
    for (const auto& [lea, number] : written)
        groupRow(subs, lea, period, year, number.first, number.second);
}

}  // namespace

// Stores the file as a whole or reports why not. Only vb::Err is turned into a failure text; other
// exceptions pass through to the caller.
StoreResult storeAsciiFile(const ado::ConnectionPtr& conn, const CheckedFile& file,
                           const OverwriteQuestion& ask) {
    StoreResult r;
    try {
        ado::Transaction transaction(conn);
        Store(conn, file).run(ask, r);
        // Reached only when run returns normally. `stored` is set after it, so a commit that
        // throws is reported as a failure as well.
        transaction.commit();
        r.stored = true;
    } catch (const vb::Err& e) {
        // Starts from a blank result so that the counts gathered before the failure aren't
        // reported for rows that were not kept.
        const StoreResult none;
        r = none;
        r.failure = e.Description;
        return r;
    }
    // The three counts take main and sub-table rows together.
    r.summary = "Import Group: " + file.formDisplayName + "\r\n" +
                "\tNumber of Records Skipped     = " + std::to_string(r.skipped) + "\r\n" +
                "\tNumber of Records Copied      = " + std::to_string(r.copied) + "\r\n" +
                "\tNumber of Records Overwritten = " + std::to_string(r.overwritten) + "\r\n\r\n";
    return r;
}

}  // namespace app::ascii
