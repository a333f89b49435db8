// The certified export file as the export made it before it was built table by table: the whole
// working database copied (VACUUM INTO), cut down in the copy by deletes, then every other table
// and every view dropped one by one and the copy compacted; and the run's pairs as it decided
// them before it read the status rows at once. Kept only as the reference the export is compared
// with, row by row; the statements are those of that method, and its rules are the export's own
// (StayBehind.h: the rows that stay behind, one delete each; the form tables' rows; the charter's
// re-keying).
#include "WholeCopyExport.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/clsGlobalParam.h"
#include "app/export/ExportName.h"
#include "app/export/StayBehind.h"
#include "vb/Conversion.h"
#include "vb/Err.h"
#include "vb/Strings.h"

namespace exporttest {

using app::exporting::ExportFileInput;
using app::exporting::ExportPair;
using Object = WholeCopyExport::Object;
using app::exporting::ContentsRow;
namespace paramquery = app::paramquery;

namespace {

using paramquery::num;

// Kept whatever is exported.
const char* const kKeptTables[] = {"VEMO_FORM_NOTES",   "QVN_LEAS",     "OSB_VEMO_FORMS",
                                   "IMPORTCONTACTINFO", "VEMOLEANOTES", "EXPORT_FILE_INFO",
                                   "LEA_FORMS_STATUS"};
// Builds the bracketed list for an IN clause, such as "(21, 27)"; an empty vector gives "()". The
// ids are numbers written by num, so they need no quoting.
template <class T>
std::string list(const std::vector<T>& ids) {
    std::string out = "(";
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? ", " : "") + num(ids[i]);
    return out + ")";
}

// Appends v unless it is already there, so the order of first appearance is kept. The search is
// linear, which suits the short list of form numbers.
template <class T>
void addOnce(std::vector<T>& to, T v) {
    if (std::find(to.begin(), to.end(), v) == to.end()) to.push_back(v);
}

// Table and view names cannot be bound as parameters, so they go into the statement as quoted
// identifiers. A quote inside the name is doubled: a"b becomes "a""b".
std::string quotedName(const std::string& name) {
    std::string q = "\"";
    for (char c : name) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

long run(const ado::ConnectionPtr& c, const std::string& sql, const vb::VariantArray& v = {}) {
    return paramquery::execute(c, sql, v);
}

// Compares exactly, so the caller passes the name in upper case, as the names in the list are
// written.
bool isOneOf(const std::string& upper, const auto& names) {
    for (const char* n : names)
        if (upper == n) return true;
    return false;
}

// The copy's tables and views, names as stored.
struct Inventory {
    std::vector<std::string> tables, views;
};
// Names keep their stored spelling because the drop statements use them; comparisons make their
// own upper-case copy. Sorting by name gives the drop list a fixed order.
Inventory inventory(const ado::ConnectionPtr& c) {
    Inventory inv;
    auto rs = paramquery::query(
        c, "SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view') ORDER BY name");
    for (; !rs->IsEOF(); rs->MoveNext()) {
        const std::string name = vb::TextOf(rs->Value("name"));
        // The engine's own tables stay.
        if (vb::UCase(name).rfind("SQLITE_", 0) == 0) continue;
        (vb::TextOf(rs->Value("type")) == "view" ? inv.views : inv.tables).push_back(name);
    }
    return inv;
}

}  // namespace

// Cuts the copy's rows down and returns the tables and views still to be dropped, without dropping
// them itself. The order matters: the status rows are settled first, the contents are made from
// them, and the notes and form tables are then cut down to the contents. The form catalogue and
// the LEA directory are read along the way, so they come last in the drop list although they are
// among the tables kept at first.
WholeCopyExport prepare(const ado::ConnectionPtr& c, const ExportFileInput& in) {
    WholeCopyExport out;
    const int32_t C = in.countyId, D = in.districtId, S = in.schoolId;
    const int32_t G = in.logonGroup, Y = in.year, P = in.period;
    const std::string key6 =
        " FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND "
        "SCHOOL_ID = ? AND FORM_NO = ?";
    // The values stand in the order of the placeholders in key6: year and period from the run, the
    // rest from the pair. The insert into export_keep relies on the same order.
    auto keyOf = [&](const ExportPair& p) -> vb::VariantArray {
        return {Y, P, p.countyId, p.districtId, p.schoolId, p.formNo};
    };

    // The status rows of the pairs turned down leave the copy.
    for (const ExportPair& p : in.turnedDown)
        run(c, "DELETE FROM LEA_FORMS_STATUS WHERE" + key6, keyOf(p));

    // Lists of the accepted pairs.
    std::vector<int32_t> forms;
    // Several pairs usually share a form, and each form number is needed once for the catalogue
    // query.
    for (const ExportPair& p : in.pairs) addOnce(forms, p.formNo);
    // A run without an accepted pair ends here with an error, so the list below holds at least one
    // form number.
    if (in.pairs.empty()) throw vb::Err(vb::errnum::InvalidProcedureCall, "No pair to export");

    // The exported forms' tables, and the companions they take along.
    std::set<std::string> formTables;
    {
        auto rs = paramquery::query(
            c, "SELECT FORM_NAME FROM OSB_VEMO_FORMS WHERE FORM_NO IN " + list(forms));
        // Upper case makes these names comparable with the inventory's and with kKeptTables.
        for (; !rs->IsEOF(); rs->MoveNext()) formTables.insert(vb::UCase(vb::TextOf(rs->Value("FORM_NAME"))));
    }
    // One form group may own several tables, so each name is expanded into its full set. A table
    // found here escapes the drop list below.
    std::set<std::string> keptTables;
    for (const std::string& g : formTables)
        for (const std::string& t : app::exporting::StayBehind::formTables(g)) keptTables.insert(t);

    const Inventory inv = inventory(c);
    // Views go on the list before any table, and the caller drops in list order, so no view
    // outlives the tables it may read from.
    for (const std::string& v : inv.views) out.drops.push_back({Object::View, v});
    std::set<std::string> present;
    // present records every table of the copy, even those listed for dropping, so that later steps
    // can tell whether a table named by a rule exists at all.
    for (const std::string& t : inv.tables) {
        const std::string up = vb::UCase(t);
        present.insert(up);
        if (!isOneOf(up, kKeptTables) && !keptTables.count(up))
            out.drops.push_back({Object::Table, t});
    }

    // The status rows: every rule of what stays behind, one statement each.
    const app::exporting::StayBehind stay(
        in, app::exporting::AdministeredDistricts(c, "main.QVN_LEAS", in), "main.QVN_LEAS");
    // Each rule is a condition of its own, so a row goes as soon as one of them matches it.
    for (const std::string& rule : stay.statusRows())
        run(c, "DELETE FROM LEA_FORMS_STATUS WHERE " + rule);

    // The file carries exactly the accepted pairs that are left: a status row nobody evaluated
    // (an LEA outside the selection trees) has passed no check and stays behind.
    std::vector<vb::VariantArray> keep;
    // The pairs are looked up again after the deletes, because a rule may have removed the status
    // row of an accepted pair. Such a pair is missing from out.exported, and PairByPair::log then
    // reports it as having no records.
    for (const ExportPair& p : in.pairs) {
        auto rs = paramquery::query(c, "SELECT NUM_RECORD FROM LEA_FORMS_STATUS WHERE" + key6,
                                    keyOf(p));
        if (rs->IsEOF()) continue;
        out.exported.push_back({p, vb::CLng(rs->Fields().Item(0).Value())});
        keep.push_back(keyOf(p));
    }
    // A temporary table lives in the connection's temp database and not in the export file. Its
    // columns follow the order of keyOf.
    run(c, "CREATE TEMP TABLE export_keep (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
           "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO)");
    for (const vb::VariantArray& k : keep)
        run(c, "INSERT INTO export_keep VALUES (?, ?, ?, ?, ?, ?)", k);
    // Deletes each status row that matches no kept pair in all six columns. A NULL in one of them
    // equals nothing, so such a row goes too.
    run(c,
        "DELETE FROM LEA_FORMS_STATUS WHERE NOT EXISTS (SELECT 1 FROM export_keep k WHERE "
        "k.FISCAL_YEAR = LEA_FORMS_STATUS.FISCAL_YEAR AND k.PERIOD_ID = LEA_FORMS_STATUS.PERIOD_ID "
        "AND k.COUNTY_ID = LEA_FORMS_STATUS.COUNTY_ID AND k.SCHOOL_DISTRICT_ID = "
        "LEA_FORMS_STATUS.SCHOOL_DISTRICT_ID AND k.SCHOOL_ID = LEA_FORMS_STATUS.SCHOOL_ID AND "
        "k.FORM_NO = LEA_FORMS_STATUS.FORM_NO)");
    run(c, "DROP TABLE export_keep");

    // The table of contents: one row per status row left.
    run(c, "DELETE FROM EXPORT_FILE_INFO");
    {
        const vb::Variant stamp(in.stamp);
        const std::string phone = app::exporting::ContactPhone(in.phone), fax = app::exporting::ContactFax(in.fax);
        // An address of blanks alone is stored as empty; any other is stored as given, without
        // trimming. The contact row further down follows the same rule.
        const std::string email = vb::Trim(in.email).empty() ? std::string() : in.email;
        // Both joins are inner joins, so a status row without a catalogue or directory entry gets
        // no contents row, and the form tables are later pruned accordingly.
        auto rs = paramquery::query(
            c,
            "SELECT f.FORM_NAME, s.FISCAL_YEAR, s.PERIOD_ID, s.COUNTY_ID, s.SCHOOL_DISTRICT_ID, "
            "s.SCHOOL_ID, l.SCHOOL_NAME, l.SCHOOL_DISTRICT_NAME, s.CERTIFICATE_NUMBER "
            "FROM LEA_FORMS_STATUS s INNER JOIN OSB_VEMO_FORMS f ON f.FORM_NO = s.FORM_NO "
            "INNER JOIN QVN_LEAS l ON l.FISCAL_YEAR = s.FISCAL_YEAR AND l.COUNTY_ID = s.COUNTY_ID "
            "AND l.SCHOOL_DISTRICT_ID = s.SCHOOL_DISTRICT_ID AND l.SCHOOL_ID = s.SCHOOL_ID "
            "ORDER BY f.FORM_NAME, s.COUNTY_ID, s.SCHOOL_DISTRICT_ID, s.SCHOOL_ID");
        for (; !rs->IsEOF(); rs->MoveNext()) {
            ContentsRow row;
            // The first eight columns are copied as selected. With the certificate number, stamp,
            // user name, phone, fax, email and a closing empty text the row has 8 + 7 = 15 values,
            // one for each placeholder. The insert names no columns, so this order has to follow
            // the table's.
            for (int i = 0; i < 8; ++i) row.push_back(rs->Fields().Item(i).Value());
            const vb::Variant cert = rs->Fields().Item(8).Value();
            // A status row without a certificate number is listed with 0 rather than NULL.
            row.push_back(cert.isNull() ? vb::Variant(int32_t{0}) : vb::Variant(vb::CLng(cert)));
            row.push_back(stamp);
            row.push_back(vb::Variant(in.username));
            row.push_back(vb::Variant(phone));
            row.push_back(vb::Variant(fax));
            row.push_back(vb::Variant(email));
            row.push_back(vb::Variant(std::string()));
            run(c, "INSERT INTO EXPORT_FILE_INFO VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                row);
            // The row is moved only after the insert has used it.
            out.contents.push_back(std::move(row));
        }
    }

    // Notes travel for the exported pairs only; other LEAs' notes stay in the installation.
    run(c,
        "DELETE FROM VEMO_FORM_NOTES WHERE NOT EXISTS (SELECT 1 FROM EXPORT_FILE_INFO e WHERE "
        "e.form_group_name = VEMO_FORM_NOTES.FORM_NAME AND e.FISCAL_YEAR = "
        "VEMO_FORM_NOTES.FISCAL_YEAR AND e.PERIOD_ID = VEMO_FORM_NOTES.PERIOD_ID AND e.COUNTY_ID = "
        "VEMO_FORM_NOTES.COUNTY_ID AND e.SCHOOL_DISTRICT_ID = VEMO_FORM_NOTES.SCHOOL_DISTRICT_ID "
        "AND e.SCHOOL_ID = VEMO_FORM_NOTES.SCHOOL_ID)");

    // The form tables keep the rows of the LEAs listed in the contents, and those the rules let
    // leave anyway; the table of a form that ended without a contents row keeps none.
    auto pruneTable = [&](const std::string& table, const std::string& group) {
        // The rules may name a table that this database does not have; a delete on it would fail,
        // so it is passed over.
        if (!present.count(vb::UCase(table))) return;
        const std::string t = quotedName(table);
        // A row is deleted when its LEA is not listed for this group and no rule lets it leave
        // anyway. The group name is a value and is bound, while the table name has to be part of
        // the text.
        std::string sql = "DELETE FROM " + t +
                          " WHERE NOT EXISTS (SELECT 1 FROM EXPORT_FILE_INFO e WHERE "
                          "e.form_group_name = ? AND " +
                          app::exporting::StayBehind::listedLea(group, "e", t) + ")";
        const std::string anyway = stay.leavingAnyway(group);
        // The clause is added only when there is a condition, since "NOT ()" is not valid SQL.
        if (!anyway.empty()) sql += " AND NOT (" + anyway + ")";
        run(c, sql, {vb::Variant(group)});
    };
    // Pruning runs before the charter's rows are re-keyed below, so the rows are tested under the
    // ids they came with.
    for (const std::string& g : formTables)
        for (const std::string& table : app::exporting::StayBehind::formTables(g))
            pruneTable(table, g);

    // The filled charter's rows under the county office's district id, as the export moves them.
    stay.rekeyFilledCharter(c, keptTables.count("CS_BA") > 0);

    // The signers' answers and the contacts of the period, narrowed by logon group.
    auto narrow = [&](const std::string& table, app::exporting::PeriodTable kind) {
        // Rows outside the run's period go first; the rules for this kind of table then thin out
        // what is left.
        run(c, "DELETE FROM " + table + " WHERE NOT (" + stay.period() + ")");
        for (const std::string& rule : stay.periodRows(kind))
            run(c, "DELETE FROM " + table + " WHERE " + rule);
    };
    narrow("VemoLeaNotes", app::exporting::PeriodTable::Answers);
    narrow("ImportContactInfo", app::exporting::PeriodTable::Contacts);

    // The exporting LEA's contact: this run's stamp and contact.
    if (G != 7) {
        // Groups 4 and 5 have their contact under their own school id, the others under school 0.
        // A group 3 logon with some school id set still addresses the district's row.
        const int32_t school = (G == 4 || G == 5) ? S : 0;
        // The order is that of the placeholders in the where text; the count, the insert decision
        // and the update all share this key.
        const vb::VariantArray key{C, D, school, P, Y};
        const std::string where =
            " WHERE county_id = ? AND school_district_id = ? AND school_id = ? AND period_id = ? "
            "AND FISCAL_YEAR = ?";
        // A missing contact row is first inserted with its names and ids only. The update below
        // then fills in the contact, whether the row is new or was there before.
        auto rs = paramquery::query(c, "SELECT COUNT(*) FROM ImportContactInfo" + where, key);
        if (vb::CLng(rs->Fields().Item(0).Value()) == 0)
            run(c,
                "INSERT INTO ImportContactInfo (county_id, school_district_id, "
                "SCHOOL_DISTRICT_NAME, SCHOOL_NAME, school_id, FISCAL_YEAR, PERIOD_ID) VALUES (?, "
                "?, ?, ?, ?, ?, ?)",
                {C, D, vb::Variant(in.districtName), vb::Variant(in.schoolName), school, Y, P});
        vb::VariantArray values{vb::Variant(in.stamp), vb::Variant(in.username),
                                vb::Variant(app::exporting::ContactPhone(in.phone)),
                                vb::Variant(app::exporting::ContactFax(in.fax)),
                                vb::Variant(vb::Trim(in.email).empty() ? std::string() : in.email)};
        // The five SET values come first and the five key values after them, as the placeholders
        // stand in the UPDATE.
        values.insert(values.end(), key.begin(), key.end());
        run(c,
            "UPDATE ImportContactInfo SET CERTIFIED_DATE = ?, CONTACT = ?, PHONE = ?, FAX = ?, "
            "EMAIL = ?" + where,
            values);
    }

    // The catalogue and the directory have served.
    for (const char* t : {"OSB_VEMO_FORMS", "QVN_LEAS"})
        if (present.count(t)) out.drops.push_back({Object::Table, t});
    return out;
}


namespace {

// Runs the statements on a connection of its own and throws with the file, the message and the
// SQL. The file has to exist, since it is opened without the create flag.
void sqlite(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    char* err = nullptr;
    // The statements run only if the open succeeded. A failed open may still leave a handle, which
    // is why the close below does not depend on ok.
    const bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK;
    // The text is copied before the close, because sqlite3_errmsg reads from the handle. Without
    // an error text from exec the handle's own message is taken, and without a handle only a fixed
    // text is left.
    const std::string message = err ? err : (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_free(err);
    sqlite3_close(db);
    if (!ok) throw std::runtime_error(file + ": " + message + " (" + sql + ")");
}

}  // namespace

// Works in three stages: copy the database, cut the copy down and drop what prepare listed, then
// compact it. Each stage closes its connection before the next one opens the file.
WholeCopyExport WriteWholeCopyExport(const std::string& workingDb, const std::string& file,
                                     const ExportFileInput& in) {
    {
        sqlite3* src = nullptr;
        // The working database is opened read-only; all deletes and drops happen in the copy.
        sqlite3_open_v2(workingDb.c_str(), &src, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        // VACUUM INTO writes a complete, consistent copy. It fails if the target already exists
        // and is not empty, so the caller has to supply a fresh file name.
        int rc = sqlite3_prepare_v2(src, "VACUUM INTO ?", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(st, 1, file.c_str(), -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(st);
        }
        sqlite3_finalize(st);
        sqlite3_close(src);
        // rc holds the result of the last call that ran. A failed prepare leaves its error code
        // there, so this one test covers both the prepare and the step.
        if (rc != SQLITE_DONE) throw std::runtime_error("VACUUM INTO " + file + " failed");
    }
    WholeCopyExport out;
    {
        auto conn = std::make_shared<ado::Connection>();
        conn->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
        out = prepare(conn, in);
        // The drops are done after prepare has finished its queries, in list order: views,
        // unwanted tables, then the catalogue and the directory.
        for (const Object& o : out.drops)
            conn->Execute(std::string(o.kind == Object::View ? "DROP VIEW " : "DROP TABLE ") +
                              quotedName(o.name),
                          nullptr, ado::adExecuteNoRecords);
        conn->Close();
    }
    // The deletes and drops leave free pages in the file, which VACUUM gives back. The rollback
    // journal mode lets the file stand alone, without a write-ahead log beside it.
    sqlite(file, "PRAGMA journal_mode=DELETE; VACUUM;");
    return out;
}

namespace {

constexpr char kCrLf[] = "\r\n";

// Val reads the number at the start of the text and gives 0 if there is none, so an empty column
// counts as 0 instead of raising an error.
int32_t number(const std::string& text) {
    return static_cast<int32_t>(vb::Val(std::string_view(text)));
}

// Columns 0 and 1 are the district and the school. "98765" with school "9801001" gives "LEA:
// 98765-9801001" and one tab; with school 0 the district stands alone and a second tab keeps the
// messages aligned. A SELPA line shows column 7 and ignores the school.
std::string leaLead(const std::vector<std::string>& lea, bool selpaLine) {
    std::string s = "\t\tLEA: " + lea[0];
    if (selpaLine) return s + "-" + lea[7] + "\t";
    if (number(lea[1]) < 1) return s + "\t\t";
    return s + "-" + lea[1] + "\t";
}

}  // namespace

// Goes through every selected program and, for each, every selected LEA, with one status query for
// each pair that applies. It fills the accepted and turned-down pairs of out.in and the log lines;
// the other fields of out.in are left for the caller.
PairByPair DecidePairByPair(app::exporting::ExportSelection& screen,
                            const app::exporting::ExportRunArgs& args) {
    PairByPair out;
    // County and district come from the screen's own parameters; group, year and period come from
    // the program-wide ones.
    const app::clsGlobalParam& gp = screen.gparam();
    const app::clsGlobalParam& prog = app::globalParam();
    const int32_t C = gp.CountyID, D = gp.DistrictID;
    const int32_t G = prog.LogonUserGroup, Y = prog.ReportYear, P = prog.ReportPeriod;
    const app::exporting::TextRows leas = screen.getSelectedALL();
    const app::exporting::TextRows programs = screen.getSelectedProgramALL(args.formNos);
    ExportFileInput& in = out.in;
    std::string currentGroup;
    for (size_t j = 0; j < programs.size(); ++j) {
        const auto& pr = programs[j];
        // Skips the one-column placeholder row that getSelectedProgramALL returns when no form
        // matches; the code below reads up to column 4.
        if (pr.size() < 5) continue;
        const int32_t f = number(pr[1]);
        const std::string& t = pr[4];
        std::string heading;
        // The first heading starts the log directly, while a later one is set off by two line
        // breaks and appears only when the group changes.
        if (j == 0)
            heading = "Export Group: " + pr[0] + kCrLf;
        else if (pr[0] != currentGroup)
            heading = std::string(kCrLf) + kCrLf + "Export Group: " + pr[0] + kCrLf;
        if (!heading.empty()) out.lines.push_back({heading, "", "", {}});
        for (const auto& lea : leas) {
            const std::string& l = lea[6];
            const int32_t c = number(lea[4]), d = number(lea[0]), s = number(lea[1]);
            const bool selpaLine = vb::Val(std::string_view(t)) == 5 && lea[7].size() == 4;
            // These county forms have type 3 in the catalogue but are also filed by LEAs of type
            // 2. Form 27 with an LEA of type 2 passes, whereas form 21 of type 3 with the same LEA
            // is skipped unless another exception applies.
            const bool countyForm =
                (f == 27 || f == 28 || f == 212 || f == 95 || f == 96 || f == 94) &&
                number(t) == 3 && number(l) == 2;
            // A pair goes on if the types agree or if one of the three exceptions holds. A skipped
            // pair leaves no line in the log.
            if (l != t && !(selpaLine && lea[8] == std::to_string(C)) &&
                !(prog.bDifferentSelpaLocation && args.partialSelection) && !countyForm)
                continue;
            const int32_t tn = number(t);
            // For types 2, 3 and 4 only LEAs of the screen's county count, whichever exception let
            // the pair through.
            if ((tn == 2 || tn == 3 || tn == 4) && c != C) continue;
            if (G == 3 && (tn == 3 || tn == 4) && d != D) continue;
            if (screen.invalidLeaSharedProgram(static_cast<int16_t>(f),
                                               static_cast<int16_t>(number(l))))
                continue;
            // Form 96 gets its log line but no status query, and it joins neither the accepted nor
            // the turned-down pairs.
            if (f == 96) {
                out.lines.push_back({"", leaLead(lea, false), "-- Not applicable for Export.", {}});
                continue;
            }
            // The order here is form, district, school, county, which differs from the
            // county-first order of the query parameters below.
            const ExportPair pair{f, d, s, c};
            auto rs = paramquery::query(
                "SELECT NUM_RECORD, NUM_ERROR, LAST_MODIFIED_DATE, LAST_EDIT_CHECK_DATE, "
                "PY_FORMS_CORRECTED FROM LEA_FORMS_STATUS WHERE PERIOD_ID = ? AND FISCAL_YEAR = ? "
                "AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FORM_NO = ?",
                {P, Y, c, d, s, f});
            PairByPair::Line line{"", leaLead(lea, selpaLine), "", {}};
            // Without a status row there is nothing to delete from the copy, so the pair is logged
            // but not added to turnedDown.
            if (rs->IsEOF()) {
                line.message = "-- No Records to Export.";
            } else {
                const vb::Variant records = rs->Value("NUM_RECORD");
                const bool exportable = app::exporting::IsExportable(
                    records, rs->Value("NUM_ERROR"), rs->Value("LAST_MODIFIED_DATE"),
                    rs->Value("LAST_EDIT_CHECK_DATE"));
                // In a prior-year correction run an otherwise exportable pair is turned down when
                // its status says "NO" in any letter case.
                if (exportable && args.priorYearCorrection &&
                    vb::UCase(vb::TextOf(rs->Value("PY_FORMS_CORRECTED"))) == "NO") {
                    line.message = "-- No Corrections Reported.";
                    in.turnedDown.push_back(pair);
                } else if (exportable) {
                    // Takes the index before the push, so the first accepted pair has 0. The line
                    // keeps no message yet, because the record count is known only after the
                    // export has been prepared.
                    line.accepted = in.pairs.size();
                    in.pairs.push_back(pair);
                } else {
                    // A row without a record count means that nothing was entered; one with a
                    // count got here because it failed the edit check conditions.
                    line.message = records.isNull()
                                       ? "-- No Records to Export."
                                       : "-- Export Failed due to Error(s) in Edit Check.";
                    in.turnedDown.push_back(pair);
                }
            }
            out.lines.push_back(line);
        }
        currentGroup = pr[0];
    }
    return out;
}

// Joins headings and lines into the log text once the exported pairs are known. An accepted pair
// found in exported with numRecord 12 reads "-- Number of Records Exported = 12"; one that a rule
// removed from the file falls back to "-- No Records to Export."
std::string PairByPair::log(
    const std::vector<app::exporting::PreparedExport::Exported>& exported) const {
    std::string body;
    for (const Line& l : lines) {
        body += l.heading;
        // A heading entry has no lead and ends here, already carrying its own line breaks.
        if (l.lead.empty()) continue;
        std::string message = l.message;
        // Tests whether an index is present and not its value, since 0 is a valid index.
        if (l.accepted) {
            message = "-- No Records to Export.";
            for (const auto& e : exported)
                if (e.pair == in.pairs[*l.accepted])
                    message = "-- Number of Records Exported = " + std::to_string(e.numRecord);
        }
        body += l.lead + message + kCrLf;
    }
    return body;
}

}  // namespace exporttest
