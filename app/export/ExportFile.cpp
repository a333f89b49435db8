// The certified export file's content; the contract is in ExportFile.h.
#include "app/export/ExportFile.h"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>

#include <sqlite3.h>

#include "app/data/ParamQuery.h"
#include "app/export/StayBehind.h"
#include "vb/Conversion.h"
#include "vb/Err.h"
#include "vb/Strings.h"

namespace app::exporting {

namespace {

using paramquery::num;
using Value = exchange::ExportBuild::Value;

// The LEA directory and the form catalogue, read from the working database.
constexpr char kDirectory[] = "working.QVN_LEAS";

std::string list(const std::vector<int32_t>& ids) {
    std::string out = "(";
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? ", " : "") + num(ids[i]);
    return out + ")";
}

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

// The content of one file, step by step in the order of build(). Each table is carried once, with
// only the rows its conditions let through; the file's own statements change the few rows that
// leave under other values.
class FileContent {
  public:
    FileContent(exchange::ExportBuild& file, const ExportFileInput& in,
                const std::function<void(exchange::DatabaseImage)>& recordKnown)
        : file_(file), in_(in), c_(file.connection()), recordKnown_(recordKnown) {}

    PreparedExport build() {
        if (in_.pairs.empty()) throw vb::Err(vb::errnum::InvalidProcedureCall, "No pair to export");
        readLists();
        carryStatusRows();
        listExported();
        writeContents();
        listLeas();
        carryNotes();
        carryFormTables();
        rekeyFilledCharter();
        carrySignersAndContacts();
        stampExportersContact();
        return std::move(out_);
    }

  private:
    // What the steps share: the rules of what stays behind, the exported forms' tables (the
    // catalogue is read from the working database: the file carries none).
    void readLists() {
        stay_.emplace(in_, AdministeredDistricts(c_, kDirectory, in_), kDirectory);
        auto rs = paramquery::query(c_, "SELECT FORM_NAME FROM working.OSB_VEMO_FORMS WHERE FORM_NO IN " +
                                            list(stay_->forms()));
        for (; !rs->IsEOF(); rs->MoveNext())
            formTables_.insert(vb::UCase(vb::TextOf(rs->Value("FORM_NAME"))));
    }

    // The status rows of the accepted pairs that were not also turned down, but for those the
    // logon group's rules leave behind.
    void carryStatusRows() {
        if (carryStatusRowsByRowid()) return;
        // The keys' own column names, so that the rules' names read the status row's columns.
        const std::vector<std::string> key{"k_year", "k_period", "k_county",
                                           "k_district", "k_school", "k_form"};
        auto rows = [&](const std::vector<ExportPair>& pairs) {
            std::vector<int64_t> out;
            out.reserve(pairs.size() * key.size());
            for (const ExportPair& p : pairs)
                out.insert(out.end(),
                           {in_.year, in_.period, p.countyId, p.districtId, p.schoolId, p.formNo});
            return out;
        };
        file_.keys("export_pairs", key, rows(in_.pairs));
        file_.keys("export_turned_down", key, rows(in_.turnedDown));
        auto rowsOf = [](const char* pairs) {
            return std::string("SELECT s.rowid FROM temp.") + pairs +
                   " k JOIN working.LEA_FORMS_STATUS s ON s.FISCAL_YEAR = k.k_year AND "
                   "s.PERIOD_ID = k.k_period AND s.COUNTY_ID = k.k_county AND "
                   "s.SCHOOL_DISTRICT_ID = k.k_district AND s.SCHOOL_ID = k.k_school AND "
                   "s.FORM_NO = k.k_form";
        };
        file_.carryRows("LEA_FORMS_STATUS", rowsOf("export_pairs") + " AND s.rowid NOT IN (" +
                                                rowsOf("export_turned_down") + ")" +
                                                NoneOf(stay_->statusRows()));
        run(c_, "DROP TABLE temp.export_pairs");
        run(c_, "DROP TABLE temp.export_turned_down");
    }

    // The same by the row ids the run read the status rows under, each row checked to hold its
    // pair's key still: one look-up by row id a pair instead of a search of the key's index.
    // False, with nothing carried, where the input has no row ids or a row has moved since.
    bool carryStatusRowsByRowid() {
        if (in_.pairRows.size() != in_.pairs.size() ||
            in_.turnedDownRows.size() != in_.turnedDown.size())
            return false;
        // A pair also turned down leaves its row behind; a row id read for two keys is no read
        // of one state, which the keys settle.
        std::unordered_map<int64_t, const ExportPair*> down;
        for (size_t i = 0; i < in_.turnedDown.size(); ++i)
            down.emplace(in_.turnedDownRows[i], &in_.turnedDown[i]);
        std::vector<int64_t> cells;
        cells.reserve(in_.pairs.size() * 5);
        for (size_t i = 0; i < in_.pairs.size(); ++i) {
            const ExportPair& p = in_.pairs[i];
            const auto also = down.find(in_.pairRows[i]);
            if (also != down.end() && !(*also->second == p)) return false;
            if (also == down.end())
                cells.insert(cells.end(),
                             {in_.pairRows[i], p.countyId, p.districtId, p.schoolId, p.formNo});
        }
        file_.keys("export_picked", {"k_row", "k_county", "k_district", "k_school", "k_form"},
                   cells);
        // The key only compared ("+"): each row is found by its row id, once to count the rows
        // still as read and once as the file takes it.
        const std::string rows =
            "temp.export_picked k JOIN working.LEA_FORMS_STATUS w ON w.rowid = k.k_row AND "
            "+w.FISCAL_YEAR = ? AND +w.PERIOD_ID = ? AND +w.COUNTY_ID = k.k_county AND "
            "+w.SCHOOL_DISTRICT_ID = k.k_district AND +w.SCHOOL_ID = k.k_school AND +w.FORM_NO = "
            "k.k_form";
        auto count = [&](const std::string& sql, const vb::VariantArray& v) {
            auto rs = paramquery::query(c_, sql, v);
            return vb::CLng(rs->Fields().Item(0).Value());
        };
        const bool unmoved = count("SELECT count(*) FROM temp.export_picked", {}) ==
                             count("SELECT count(*) FROM " + rows, {in_.year, in_.period});
        if (unmoved)
            file_.carryJoined("LEA_FORMS_STATUS", rows + " WHERE 1" + NoneOf(stay_->statusRows()),
                              {int64_t{in_.year}, int64_t{in_.period}});
        run(c_, "DROP TABLE temp.export_picked");
        return unmoved;
    }

    // The pairs the file carries, in the order of the input, each with its NUM_RECORD; set aside
    // for the stamps (aside.export_stamped), each once. The file's status rows are all of the
    // period: each read takes them in the order stored, not by the key's index.
    void listExported() {
        std::unordered_map<ExportPair, int32_t, ExportPairHash> records;
        records.reserve(in_.pairs.size());
        sqlite3* h = c_->handle();
        sqlite3_stmt* st = nullptr;
        const char* sql =
            "SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, NUM_RECORD FROM "
            "main.LEA_FORMS_STATUS NOT INDEXED WHERE FISCAL_YEAR = ?1 AND PERIOD_ID = ?2";
        if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK)
            throw vb::Err(ado::adErrProvider, std::string(sqlite3_errmsg(h)), "ado");
        sqlite3_bind_int64(st, 1, in_.year);
        sqlite3_bind_int64(st, 2, in_.period);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            records.emplace(ExportPair{static_cast<int32_t>(sqlite3_column_int64(st, 3)),
                                       static_cast<int32_t>(sqlite3_column_int64(st, 1)),
                                       static_cast<int32_t>(sqlite3_column_int64(st, 2)),
                                       static_cast<int32_t>(sqlite3_column_int64(st, 0))},
                            static_cast<int32_t>(sqlite3_column_int64(st, 4)));
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw vb::Err(ado::adErrProvider, std::string(sqlite3_errmsg(h)), "ado");
        for (const ExportPair& p : in_.pairs) {
            const auto found = records.find(p);
            if (found != records.end()) out_.exported.push_back({p, found->second});
        }
        // With the working database's row id of each (the file's status rows keep theirs), so
        // that the stamps find their rows without a search of the key.
        run(c_,
            "CREATE TABLE aside.export_stamped AS SELECT rowid AS r, COUNTY_ID, "
            "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO FROM main.LEA_FORMS_STATUS NOT INDEXED WHERE "
            "FISCAL_YEAR = ? AND PERIOD_ID = ? ORDER BY rowid",
            {in_.year, in_.period});
    }

    // The table of contents: one row per status row carried, with this run's stamp and contact;
    // set aside (aside.EXPORT_FILE_INFO) as the working database is to take them, before the
    // file's own re-keying below. Of two rows with the same key (two forms of one group name)
    // the later alone is set aside: the order puts them next to each other, the period being
    // the same for every row.
    void writeContents() {
        file_.carry("EXPORT_FILE_INFO", "0");
        // The names of the year's LEAs, looked up for each status row in a small table of the
        // build's own instead of the working database's directory; in the directory's key order,
        // so that an LEA of two rows gives its rows in the same order.
        // The districts of a few LEAs' status rows alone, not every LEA of the year.
        constexpr size_t kFewPairs = 512;
        const std::string few = in_.pairs.size() <= kFewPairs
                                    ? " AND SCHOOL_DISTRICT_ID IN (SELECT SCHOOL_DISTRICT_ID FROM "
                                      "main.LEA_FORMS_STATUS)"
                                    : "";
        run(c_,
            "CREATE TABLE temp.export_names AS SELECT FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, SCHOOL_NAME, SCHOOL_DISTRICT_NAME FROM working.QVN_LEAS WHERE "
            "FISCAL_YEAR = ?" +
                few + " ORDER BY FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE",
            {in_.year});
        run(c_,
            "CREATE INDEX temp.export_names_key ON export_names (FISCAL_YEAR, COUNTY_ID, "
            "SCHOOL_DISTRICT_ID, SCHOOL_ID)");
        // The status rows in the contents' order first, then the contents in that order: the
        // sort takes the row ids alone, each form's name by its rank (the catalogue's order of
        // the names, without regard to case), not the whole rows.
        run(c_,
            "CREATE TABLE temp.export_forms (FORM_NO LONG PRIMARY KEY, FORM_NAME, name_rank)");
        run(c_,
            "INSERT INTO temp.export_forms SELECT FORM_NO, FORM_NAME, dense_rank() OVER (ORDER BY "
            "FORM_NAME) FROM working.OSB_VEMO_FORMS");
        run(c_,
            "CREATE TABLE temp.export_order AS SELECT s.rowid AS r, f.FORM_NAME AS name FROM "
            "main.LEA_FORMS_STATUS s CROSS JOIN temp.export_forms f ON f.FORM_NO = s.FORM_NO "
            "ORDER BY f.name_rank, s.COUNTY_ID, s.SCHOOL_DISTRICT_ID, s.SCHOOL_ID, s.FORM_NO");
        run(c_,
            "INSERT INTO main.EXPORT_FILE_INFO SELECT o.name, s.FISCAL_YEAR, s.PERIOD_ID, "
            "s.COUNTY_ID, s.SCHOOL_DISTRICT_ID, s.SCHOOL_ID, l.SCHOOL_NAME, "
            "l.SCHOOL_DISTRICT_NAME, s.CERTIFICATE_NUMBER, ?, ?, ?, ?, ?, '' FROM "
            "temp.export_order o CROSS JOIN main.LEA_FORMS_STATUS s ON s.rowid = o.r CROSS JOIN "
            "temp.export_names l ON l.FISCAL_YEAR = s.FISCAL_YEAR AND l.COUNTY_ID = s.COUNTY_ID "
            "AND l.SCHOOL_DISTRICT_ID = s.SCHOOL_DISTRICT_ID AND l.SCHOOL_ID = s.SCHOOL_ID ORDER "
            "BY o.rowid",
            {vb::Variant(in_.stamp), vb::Variant(in_.username),
             vb::Variant(ContactPhone(in_.phone)), vb::Variant(ContactFax(in_.fax)),
             vb::Variant(email())});
        file_.setAside("EXPORT_FILE_INFO");
        // Two rows with the same key come only from two exported forms of one name (without
        // regard to case) or from an LEA of two directory rows: only their rows are looked at.
        run(c_,
            "DELETE FROM aside.EXPORT_FILE_INFO AS k WHERE (k.form_group_name COLLATE NOCASE IN "
            "(SELECT "
            "FORM_NAME FROM temp.export_forms WHERE FORM_NO IN " +
                list(stay_->forms()) +
                " GROUP BY name_rank HAVING count(*) > 1) OR (k.FISCAL_YEAR, k.COUNTY_ID, "
                "k.SCHOOL_DISTRICT_ID, k.SCHOOL_ID) IN (SELECT FISCAL_YEAR, COUNTY_ID, "
                "SCHOOL_DISTRICT_ID, SCHOOL_ID FROM temp.export_names GROUP BY FISCAL_YEAR, "
                "COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID HAVING count(*) > 1)) AND EXISTS "
                "(SELECT 1 FROM aside.EXPORT_FILE_INFO x WHERE x.rowid = k.rowid + 1 AND "
                "x.form_group_name = k.form_group_name AND x.FISCAL_YEAR = k.FISCAL_YEAR AND "
                "x.PERIOD_ID = k.PERIOD_ID AND x.COUNTY_ID = k.COUNTY_ID AND "
                "x.SCHOOL_DISTRICT_ID = k.SCHOOL_DISTRICT_ID AND x.SCHOOL_ID = k.SCHOOL_ID)");
        run(c_, "DROP TABLE temp.export_order");
        run(c_, "DROP TABLE temp.export_forms");
        run(c_, "DROP TABLE temp.export_names");
        run(c_,
            "CREATE INDEX aside.export_contents_key ON EXPORT_FILE_INFO (FISCAL_YEAR, PERIOD_ID, "
            "COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, form_group_name)");
        out_.record = file_.asidePath();
        if (recordKnown_) recordKnown_(file_.asideImage());
    }

    // The LEAs the contents list, by group, each once (temp.export_listed, keyed by the group
    // first): what the form tables look their rows up by, a group's LEAs read without reading
    // the other groups' rows. The contents come in that order already (the period is the same
    // for every row), so the rows go in at the end of the key.
    void listLeas() {
        run(c_,
            "CREATE TABLE temp.export_listed (form_group_name TEXT COLLATE NOCASE, FISCAL_YEAR, "
            "PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, PRIMARY KEY (form_group_name, "
            "FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)) WITHOUT ROWID");
        run(c_,
            "INSERT OR IGNORE INTO temp.export_listed SELECT form_group_name, FISCAL_YEAR, "
            "PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM main.EXPORT_FILE_INFO");
    }

    // Notes travel for the exported pairs only; other LEAs' notes stay in the installation. The
    // contents set aside are read in the order of their LEA's key (their index for the stamps),
    // which is the notes' own: each page of the notes' key is read once, not once a group.
    void carryNotes() {
        file_.carryRows("VEMO_FORM_NOTES",
                        "SELECT n.rowid FROM aside.EXPORT_FILE_INFO e INDEXED BY "
                        "export_contents_key CROSS JOIN working.VEMO_FORM_NOTES n ON "
                        "e.form_group_name = n.FORM_NAME AND e.FISCAL_YEAR = n.FISCAL_YEAR AND "
                        "e.PERIOD_ID = n.PERIOD_ID AND e.COUNTY_ID = n.COUNTY_ID AND "
                        "e.SCHOOL_DISTRICT_ID = n.SCHOOL_DISTRICT_ID AND e.SCHOOL_ID = "
                        "n.SCHOOL_ID ORDER BY e.FISCAL_YEAR, e.PERIOD_ID, e.COUNTY_ID, "
                        "e.SCHOOL_DISTRICT_ID, e.SCHOOL_ID, e.form_group_name");
    }

    // The form tables and their companions take the rows of the LEAs listed in the contents
    // under their group; the table of a form that ended without a contents row takes none. A
    // table of two groups takes only the rows that both list.
    void carryFormTables() {
        std::vector<std::pair<std::string, std::vector<std::string>>> tables;  // with their groups
        auto add = [&](const std::string& table, const std::string& group) {
            if (!file_.has(table)) return;
            auto t = std::find_if(tables.begin(), tables.end(),
                                  [&](const auto& entry) { return entry.first == table; });
            if (t == tables.end()) t = tables.insert(tables.end(), {table, {}});
            t->second.push_back(group);
        };
        for (const std::string& g : formTables_)
            for (const std::string& table : StayBehind::formTables(g)) add(table, g);
        for (const auto& [table, groups] : tables) {
            std::string rows;
            std::vector<Value> values;
            for (const std::string& group : groups)
                rows += (rows.empty() ? "SELECT * FROM (" : " INTERSECT SELECT * FROM (") +
                        listedBy(table, group, values) + ")";
            file_.carryRows(table, rows, values);
        }
        run(c_, "DROP TABLE temp.export_listed");
    }

    // The row ids of the rows of `table` whose LEA the contents list under `group`, and of those
    // that leave whatever the contents list.
    std::string listedBy(const std::string& table, const std::string& group,
                         std::vector<Value>& values) const {
        const std::string t = quotedName(table);
        std::string rows = "SELECT t.rowid FROM temp.export_listed e JOIN working." + t +
                           " t ON e.form_group_name = ? AND " +
                           StayBehind::listedLea(group, "e", "t");
        values.push_back(group);
        const std::string anyway = stay_->leavingAnyway(group);
        if (!anyway.empty()) rows += " UNION SELECT rowid FROM working." + t + " WHERE " + anyway;
        return rows;
    }

    // A district that fills in a charter school's basic aid supplement sends it under the
    // county office's district id (StayBehind.h).
    void rekeyFilledCharter() { stay_->rekeyFilledCharter(c_, file_.carried("CS_BA")); }

    // The signers' answers and the contacts of the period, narrowed by logon group.
    void carrySignersAndContacts() {
        for (const PeriodTable table : {PeriodTable::Answers, PeriodTable::Contacts})
            file_.carry(table == PeriodTable::Answers ? "VemoLeaNotes" : "ImportContactInfo",
                        stay_->period() + NoneOf(stay_->periodRows(table)));
    }

    // The exporting LEA's contact: this run's stamp and contact.
    void stampExportersContact() {
        const int32_t G = in_.logonGroup;
        if (G == 7) return;
        const int32_t school = (G == 4 || G == 5) ? in_.schoolId : 0;
        const vb::VariantArray key{in_.countyId, in_.districtId, school, in_.period, in_.year};
        const std::string where =
            " WHERE county_id = ? AND school_district_id = ? AND school_id = ? AND period_id = ? "
            "AND FISCAL_YEAR = ?";
        auto rs = paramquery::query(c_, "SELECT COUNT(*) FROM main.ImportContactInfo" + where, key);
        if (vb::CLng(rs->Fields().Item(0).Value()) == 0)
            run(c_,
                "INSERT INTO main.ImportContactInfo (county_id, school_district_id, "
                "SCHOOL_DISTRICT_NAME, SCHOOL_NAME, school_id, FISCAL_YEAR, PERIOD_ID) VALUES (?, "
                "?, ?, ?, ?, ?, ?)",
                {in_.countyId, in_.districtId, vb::Variant(in_.districtName),
                 vb::Variant(in_.schoolName), school, in_.year, in_.period});
        vb::VariantArray values{vb::Variant(in_.stamp), vb::Variant(in_.username),
                                vb::Variant(ContactPhone(in_.phone)),
                                vb::Variant(ContactFax(in_.fax)), vb::Variant(email())};
        values.insert(values.end(), key.begin(), key.end());
        run(c_,
            "UPDATE main.ImportContactInfo SET CERTIFIED_DATE = ?, CONTACT = ?, PHONE = ?, FAX = ?, "
            "EMAIL = ?" +
                where,
            values);
    }

    std::string email() const { return vb::Trim(in_.email).empty() ? std::string() : in_.email; }

    exchange::ExportBuild& file_;
    const ExportFileInput& in_;
    const ado::ConnectionPtr& c_;
    const std::function<void(exchange::DatabaseImage)>& recordKnown_;
    std::optional<StayBehind> stay_;
    std::set<std::string> formTables_;  // upper case
    PreparedExport out_;
};

}  // namespace

size_t ExportPairHash::operator()(const ExportPair& p) const {
    uint64_t h = static_cast<uint32_t>(p.countyId);
    for (int32_t part : {p.districtId, p.schoolId, p.formNo})
        h = (h ^ static_cast<uint32_t>(part)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h ^ (h >> 29));
}

std::string ContactPhone(const std::string& d) {
    return "(" + vb::Mid(d, 1, 3) + ")" + vb::Mid(d, 4, 3) + "-" + vb::Mid(d, 7, 4) + " * " +
           vb::Mid(d, 11, 4);
}

std::string ContactFax(const std::string& d) {
    if (vb::Trim(d).empty()) return {};
    return "(" + vb::Mid(d, 1, 3) + ")" + vb::Mid(d, 4, 3) + "-" + vb::Mid(d, 7, 4);
}

PreparedExport FillExportFile(exchange::ExportBuild& file, const ExportFileInput& in,
                              const std::function<void(exchange::DatabaseImage)>& recordKnown) {
    return FileContent(file, in, recordKnown).build();
}

}  // namespace app::exporting
