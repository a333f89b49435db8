// The selection limit of the county office's export (Common.h): raw SQLite writing exactly the
// rows of the program's file from the working database, by INSERT ... SELECT with the export's own
// selection, and the check that what it writes is the program's file.
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "Common.h"
#include "app/export/ExportFile.h"
#include "app/export/StayBehind.h"
#include "vb/Strings.h"

namespace exchangebench {

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// A statement run once with text values bound in order.
void runWith(sqlite3* db, const std::string& sql, const std::vector<std::string>& texts) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        die(sql.substr(0, 120) + ": " + sqlite3_errmsg(db));
    for (size_t i = 0; i < texts.size(); ++i)
        sqlite3_bind_text(st, static_cast<int>(i) + 1, texts[i].c_str(), -1, SQLITE_STATIC);
    if (sqlite3_step(st) != SQLITE_DONE) die(sql.substr(0, 120) + ": " + sqlite3_errmsg(db));
    sqlite3_finalize(st);
}

}  // namespace

std::vector<int64_t> givenPairs(const std::string& file) {
    sqlite3* db = rawOpen(file, SQLITE_OPEN_READONLY);
    std::vector<int64_t> rows;
    for (const std::string& r : rawColumn(db, "SELECT rowid FROM LEA_FORMS_STATUS ORDER BY rowid"))
        rows.push_back(std::stoll(r));
    sqlite3_close(db);
    return rows;
}

double rawSelection(const Selection& in, const std::string& plain) {
    fs::remove(plain);
    const auto start = Clock::now();
    sqlite3* db = rawOpen(plain, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI);
    rawExec(db,
            "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA temp_store = MEMORY; "
            "PRAGMA cache_size = -16384; ATTACH 'file:" +
                in.working + "?mode=ro' AS w");
    // The working database's layout and versions, before the first page is written.
    for (const char* pragma : {"page_size", "auto_vacuum", "user_version", "application_id"})
        rawExec(db, std::string("PRAGMA main.") + pragma + " = " +
                        rawColumn(db, std::string("PRAGMA w.") + pragma)[0]);
    rawExec(db, "BEGIN");

    // The pairs given: their status rows' row ids, keyed.
    rawExec(db, "CREATE TEMP TABLE pairs (r INTEGER PRIMARY KEY)");
    {
        constexpr size_t kRows = 64;
        std::string many = "INSERT INTO temp.pairs VALUES (?)";
        for (size_t i = 1; i < kRows; ++i) many += ", (?)";
        sqlite3_stmt* full = nullptr;
        sqlite3_prepare_v2(db, many.c_str(), -1, &full, nullptr);
        sqlite3_stmt* one = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO temp.pairs VALUES (?)", -1, &one, nullptr);
        size_t at = 0;
        for (; at + kRows <= in.pairs.size(); at += kRows) {
            for (size_t i = 0; i < kRows; ++i)
                sqlite3_bind_int64(full, static_cast<int>(i) + 1, in.pairs[at + i]);
            if (sqlite3_step(full) != SQLITE_DONE) die(sqlite3_errmsg(db));
            sqlite3_reset(full);
        }
        for (; at < in.pairs.size(); ++at) {
            sqlite3_bind_int64(one, 1, in.pairs[at]);
            if (sqlite3_step(one) != SQLITE_DONE) die(sqlite3_errmsg(db));
            sqlite3_reset(one);
        }
        sqlite3_finalize(full);
        sqlite3_finalize(one);
    }

    // Each table made as the working database defines it; its indexes and triggers after the
    // fill. The definitions read in one pass, each table's columns once.
    struct Definition {
        std::string name, sql, extras;  // extras: its indexes and triggers, in order
    };
    std::map<std::string, Definition> defined;  // by upper-case name
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT type, tbl_name, sql FROM w.sqlite_master WHERE sql IS NOT NULL "
                           "AND name NOT LIKE 'sqlite%' ORDER BY rowid",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const std::string table = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            const std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            Definition& d = defined[vb::UCase(table)];
            if (type == "table") {
                d.name = table;
                d.sql = sql;
            } else if (type == "index" || type == "trigger") {
                d.extras += sql + ";";
            }
        }
        sqlite3_finalize(st);
    }
    std::vector<const Definition*> made;
    auto make = [&](const std::string& table) {
        const Definition& d = defined.at(vb::UCase(table));
        rawExec(db, d.sql);
        made.push_back(&d);
    };
    // The rows of `table` that `where` (over the working table as x) lets through, under their
    // row ids.
    auto fill = [&](const std::string& table, const std::string& from) {
        std::string columns, picked;
        for (const std::string& c : rawColumn(
                 db, "SELECT name FROM pragma_table_info('" + table + "', 'w') ORDER BY cid")) {
            columns += ", " + quoted(c);
            picked += ", x." + quoted(c);
        }
        rawExec(db, "INSERT INTO main." + quoted(table) + " (rowid" + columns + ") SELECT x.rowid" +
                        picked + " FROM " + from);
    };

    make("LEA_FORMS_STATUS");
    fill("LEA_FORMS_STATUS", "temp.pairs k CROSS JOIN w.LEA_FORMS_STATUS x ON x.rowid = k.r");

    // The contents: one row per status row, in the order of the form's name and the LEA.
    make("EXPORT_FILE_INFO");
    runWith(
        db,
        "INSERT INTO main.EXPORT_FILE_INFO SELECT f.FORM_NAME, s.FISCAL_YEAR, s.PERIOD_ID, "
        "s.COUNTY_ID, s.SCHOOL_DISTRICT_ID, s.SCHOOL_ID, l.SCHOOL_NAME, l.SCHOOL_DISTRICT_NAME, "
        "s.CERTIFICATE_NUMBER, ?1, ?2, ?3, ?4, ?5, '' FROM main.LEA_FORMS_STATUS s JOIN "
        "w.OSB_VEMO_FORMS f ON f.FORM_NO = s.FORM_NO JOIN w.QVN_LEAS l ON l.FISCAL_YEAR = "
        "s.FISCAL_YEAR AND l.COUNTY_ID = s.COUNTY_ID AND l.SCHOOL_DISTRICT_ID = "
        "s.SCHOOL_DISTRICT_ID AND l.SCHOOL_ID = s.SCHOOL_ID ORDER BY f.FORM_NAME, s.COUNTY_ID, "
        "s.SCHOOL_DISTRICT_ID, s.SCHOOL_ID, s.FORM_NO, l.LEA_TYPE",
        {kStamp, in.contact, in.phone, in.fax, in.email});
    // The LEAs the contents list, by group, keyed.
    rawExec(
        db,
        "CREATE TEMP TABLE listed (form_group_name TEXT COLLATE NOCASE, FISCAL_YEAR, PERIOD_ID, "
        "COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, PRIMARY KEY (form_group_name, FISCAL_YEAR, "
        "PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)) WITHOUT ROWID;"
        "INSERT OR IGNORE INTO temp.listed SELECT form_group_name, FISCAL_YEAR, PERIOD_ID, "
        "COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM main.EXPORT_FILE_INFO");

    // The notes of the exported pairs.
    make("VEMO_FORM_NOTES");
    fill("VEMO_FORM_NOTES",
         "w.VEMO_FORM_NOTES x WHERE x.rowid IN (SELECT n.rowid FROM temp.listed e JOIN "
         "w.VEMO_FORM_NOTES n ON n.FISCAL_YEAR = e.FISCAL_YEAR AND n.PERIOD_ID = e.PERIOD_ID AND "
         "n.COUNTY_ID = e.COUNTY_ID AND n.SCHOOL_DISTRICT_ID = e.SCHOOL_DISTRICT_ID AND "
         "n.SCHOOL_ID = e.SCHOOL_ID AND n.FORM_NAME = e.form_group_name)");

    // Each exported form's table and its companions: the rows of the LEAs listed under every
    // group it leaves with (and for the county office's whole selection, every school-level GATE
    // row of its county).
    std::map<std::string, std::vector<std::string>> groupsOf;  // by the working table's name
    std::vector<std::string> order;
    for (const std::string& g :
         rawColumn(db,
                   "SELECT DISTINCT upper(f.FORM_NAME) FROM w.OSB_VEMO_FORMS f WHERE "
                   "f.FORM_NO IN (SELECT FORM_NO FROM main.LEA_FORMS_STATUS)"))
        for (const std::string& t : app::exporting::StayBehind::formTables(g)) {
            const auto d = defined.find(t);
            if (d == defined.end() || d->second.sql.empty()) continue;
            if (!groupsOf.count(d->second.name)) order.push_back(d->second.name);
            groupsOf[d->second.name].push_back(g);
        }
    for (const std::string& t : order) {
        std::string rows;
        for (const std::string& g : groupsOf[t]) {
            std::string listed = "SELECT x.rowid FROM temp.listed e JOIN w." + quoted(t) +
                                 " x ON e.form_group_name = '" + g + "' AND " +
                                 app::exporting::StayBehind::listedLea(g, "e", "x");
            if (g == "GATE" && in.wholeCounty)
                listed +=
                    " UNION SELECT rowid FROM w.GATE WHERE FISCAL_YEAR = " + std::to_string(kYear) +
                    " AND PERIOD_ID = " + std::to_string(kPeriod) +
                    " AND COUNTY_ID = " + std::to_string(kCounty) + " AND SCHOOL_ID <> 0";
            rows += (rows.empty() ? "" : " INTERSECT ") + listed;
        }
        make(t);
        fill(t, "w." + quoted(t) + " x WHERE x.rowid IN (" + rows + ")");
    }

    // The period's answers and contacts of the county.
    const std::string period = "x.FISCAL_YEAR = " + std::to_string(kYear) +
                               " AND x.PERIOD_ID = " + std::to_string(kPeriod) +
                               " AND x.COUNTY_ID = " + std::to_string(kCounty);
    make("VemoLeaNotes");
    fill("VemoLeaNotes", "w.VemoLeaNotes x WHERE " + period);
    make("ImportContactInfo");
    fill("ImportContactInfo", "w.ImportContactInfo x WHERE " + period);
    // The exporting county office's contact: this export's stamp and contact.
    const std::string office = " WHERE county_id = " + std::to_string(kCounty) +
                               " AND school_district_id = " + std::to_string(kOffice) +
                               " AND school_id = 0 AND FISCAL_YEAR = " + std::to_string(kYear) +
                               " AND PERIOD_ID = " + std::to_string(kPeriod);
    runWith(db,
            "INSERT OR IGNORE INTO main.ImportContactInfo (county_id, school_district_id, "
            "SCHOOL_DISTRICT_NAME, SCHOOL_NAME, school_id, FISCAL_YEAR, PERIOD_ID) VALUES (" +
                std::to_string(kCounty) + ", " + std::to_string(kOffice) + ", ?1, ?2, 0, " +
                std::to_string(kYear) + ", " + std::to_string(kPeriod) + ")",
            {in.districtName, in.schoolName});
    runWith(db,
            "UPDATE main.ImportContactInfo SET CERTIFIED_DATE = ?1, CONTACT = ?2, PHONE = ?3, "
            "FAX = ?4, EMAIL = ?5" +
                office,
            {kStamp, in.contact, in.phone, in.fax, in.email});

    for (const Definition* d : made)
        if (!d->extras.empty()) rawExec(db, d->extras);
    rawExec(db, "COMMIT; DETACH w");
    sqlite3_close(db);
    return secondsSince(start);
}

namespace {

// A column of `table` as the comparison reads it: itself, or where the run stamps it with its
// own time, NULL in the rows it stamps: the contents rows (each carries this export's time), the
// status rows (every one the file carries is of a pair the run stamped, in the working database,
// after the program's file was read) and the exporting county office's contact. Anywhere else a
// stamp is a value like any other.
std::string compared(const std::string& table, const std::string& column) {
    auto is = [](const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; };
    if ((is(table, "EXPORT_FILE_INFO") && is(column, "CERTIFIED_DATE")) ||
        (is(table, "LEA_FORMS_STATUS") && is(column, "LAST_EXPORT_DATE")))
        return "NULL";
    if (is(table, "ImportContactInfo") && is(column, "CERTIFIED_DATE"))
        return "CASE WHEN county_id = " + std::to_string(kCounty) +
               " AND school_district_id = " + std::to_string(kOffice) +
               " AND school_id = 0 AND FISCAL_YEAR = " + std::to_string(kYear) +
               " AND PERIOD_ID = " + std::to_string(kPeriod) + " THEN NULL ELSE " + quoted(column) +
               " END";
    return quoted(column);
}

}  // namespace

void checkSameFile(const std::string& program, const std::string& raw, const std::string& what) {
    sqlite3* db = rawOpen(program, SQLITE_OPEN_READONLY);
    rawExec(db, "ATTACH '" + raw + "' AS r");
    auto differ = [&](const std::string& why) {
        sqlite3_close(db);
        die("the " + what + " made another file than the program: " + why);
    };
    for (const char* pragma : {"page_size", "auto_vacuum", "user_version", "application_id"})
        if (rawColumn(db, std::string("PRAGMA main.") + pragma) !=
            rawColumn(db, std::string("PRAGMA r.") + pragma))
            differ(pragma);
    const std::string schema = "SELECT type, name, tbl_name, sql FROM %s.sqlite_master";
    auto of = [&](const char* s) {
        std::string q = schema;
        return q.replace(q.find("%s"), 2, s);
    };
    if (rawColumn(db, "SELECT count(*) FROM (" + of("main") + " EXCEPT " + of("r") + ")")[0] !=
            "0" ||
        rawColumn(db, "SELECT count(*) FROM (" + of("r") + " EXCEPT " + of("main") + ")")[0] != "0")
        differ("its tables or indexes");
    for (const std::string& t : rawColumn(db,
                                          "SELECT name FROM main.sqlite_master WHERE type = "
                                          "'table' AND name NOT LIKE 'sqlite%' ORDER BY name")) {
        const bool rowid =
            rawColumn(db, "SELECT sql FROM main.sqlite_master WHERE name = '" + t + "'")[0].find(
                "WITHOUT ROWID") == std::string::npos;
        std::string columns, key;
        for (const std::string& c :
             rawColumn(db, "SELECT name FROM pragma_table_info('" + t + "') ORDER BY cid")) {
            columns += (columns.empty() ? "" : ", ") + compared(t, c);
            key += (key.empty() ? "" : ", ") + quoted(c);
        }
        if (rowid) columns = "rowid, " + columns;
        // Both tables read in the same order, value by value: type and bits alike.
        const std::string order = rowid ? " ORDER BY rowid" : " ORDER BY " + key;
        sqlite3_stmt *a = nullptr, *b = nullptr;
        const std::string from = "SELECT " + columns + " FROM ";
        if (sqlite3_prepare_v2(db, (from + "main." + quoted(t) + order).c_str(), -1, &a, nullptr) !=
                SQLITE_OK ||
            sqlite3_prepare_v2(db, (from + "r." + quoted(t) + order).c_str(), -1, &b, nullptr) !=
                SQLITE_OK)
            differ(t + ": " + sqlite3_errmsg(db));
        long rows = 0;
        for (;; ++rows) {
            const int ra = sqlite3_step(a), rb = sqlite3_step(b);
            if (ra != rb) differ(t + ": other rows after " + std::to_string(rows));
            if (ra != SQLITE_ROW) break;
            for (int i = 0; i < sqlite3_column_count(a); ++i) {
                if (!bench::sameValue(a, b, i))
                    differ(t + ": row " + std::to_string(rows + 1) + ", column " +
                           sqlite3_column_name(a, i));
            }
        }
        sqlite3_finalize(a);
        sqlite3_finalize(b);
    }
    sqlite3_close(db);
}

}  // namespace exchangebench
