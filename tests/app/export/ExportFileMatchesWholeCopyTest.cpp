// The export's file, built table by table, holds what the file made from a whole copy of the
// working database (WholeCopyExport.h) holds for the same database and input: the same tables
// with the same definitions, indexes and settings, the same rows under the same row ids with the
// same values and types; and the run gets the same pairs and contents rows. Over a county whose
// every LEA-keyed table has rows of all its LEAs in two years and two periods, for every logon
// group.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "WholeCopyExport.h"
#include "app/exchange/ExportCopy.h"
#include "app/exchange/Seal.h"
#include "app/export/ExportFile.h"
#include "support/SqliteQuery.h"
#include "support/TestDatabase.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace {

using app::exporting::ExportFileInput;
using app::exporting::ExportPair;

struct Lea {
    int county, district, school, type;
};

class Sql {
  public:
    explicit Sql(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + file.string());
    }
    ~Sql() { sqlite3_close(db_); }
    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string message = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(message + " (" + sql.substr(0, 200) + ")");
        }
    }

  private:
    sqlite3* db_ = nullptr;
};

std::string q(const std::string& text) { return "'" + text + "'"; }

// A value of the column's declared type, different from row to row.
std::string valueFor(const std::string& decl, int n) {
    const std::string d = vb::UCase(decl);
    if (d.rfind("LONG", 0) == 0 || d.rfind("SHORT", 0) == 0 || d.rfind("BYTE", 0) == 0 ||
        d.rfind("INTEGER", 0) == 0)
        return std::to_string(n % 97);
    if (d.rfind("YESNO", 0) == 0) return n % 2 ? "-1" : "0";
    if (d.rfind("DATETIME", 0) == 0) return q("2004-10-0" + std::to_string(1 + n % 9) + " 10:00:00");
    if (d.rfind("TEXT", 0) == 0 || d.rfind("LONGTEXT", 0) == 0)
        return q(n % 3 ? "O''Brien " + std::to_string(n) : "x");
    return std::to_string(n % 89) + ".25";
}

// Every table with the five LEA key columns gets one row per LEA, year and period, every other
// column filled; the status rows cover every form of the catalogue, some without a certificate
// or a count; notes, answers and old contents rows besides.
void fillCounty(const std::filesystem::path& file) {
    std::vector<Lea> leas;
    for (const auto& r : rwtest::query(file, "SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                                             "LEA_TYPE FROM QVN_LEAS WHERE FISCAL_YEAR = 2004"))
        leas.push_back({std::stoi(r[0]), std::stoi(r[1]), std::stoi(r[2]), std::stoi(r[3])});
    const auto forms = rwtest::query(file, "SELECT FORM_NO, FORM_NAME FROM OSB_VEMO_FORMS");
    const std::vector<std::string> tables = rwtest::column(
        file, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
              "AND name NOT IN ('LEA_FORMS_STATUS', 'EXPORT_FILE_INFO', 'QVN_LEAS', "
              "'VEMO_FORM_NOTES', 'VemoLeaNotes')");
    std::map<std::string, rwtest::Rows> columnsOf;
    for (const std::string& t : tables)
        columnsOf[t] = rwtest::query(file, "SELECT name, type FROM pragma_table_info(" + q(t) + ")");
    Sql db(file);
    db.exec("BEGIN");
    int n = 0;
    for (const std::string& t : tables) {
        const rwtest::Rows& columns = columnsOf[t];
        std::map<std::string, std::string> key;
        for (const auto& c : columns) key[vb::UCase(c[0])] = c[0];
        if (!key.count("FISCAL_YEAR") || !key.count("PERIOD_ID") || !key.count("COUNTY_ID") ||
            !key.count("SCHOOL_DISTRICT_ID") || !key.count("SCHOOL_ID"))
            continue;
        for (int year : {2003, 2004})
            for (int period : {1, 2})
                for (const Lea& l : leas) {
                    std::string names, values;
                    for (const auto& c : columns) {
                        const std::string up = vb::UCase(c[0]);
                        std::string v = up == "FISCAL_YEAR"          ? std::to_string(year)
                                        : up == "PERIOD_ID"          ? std::to_string(period)
                                        : up == "COUNTY_ID"          ? std::to_string(l.county)
                                        : up == "SCHOOL_DISTRICT_ID" ? std::to_string(l.district)
                                        : up == "SCHOOL_ID"          ? std::to_string(l.school)
                                                                     : valueFor(c[1], ++n);
                        names += (names.empty() ? "\"" : ", \"") + c[0] + "\"";
                        values += (values.empty() ? "" : ", ") + v;
                    }
                    db.exec("INSERT OR IGNORE INTO \"" + t + "\" (" + names + ") VALUES (" +
                            values + ")");
                }
    }
    for (int year : {2003, 2004})
        for (int period : {1, 2})
            for (const Lea& l : leas) {
                const std::string lea = std::to_string(year) + ", " + std::to_string(period) +
                                        ", " + std::to_string(l.county) + ", " +
                                        std::to_string(l.district) + ", " +
                                        std::to_string(l.school);
                for (const auto& f : forms) {
                    ++n;
                    db.exec("INSERT OR IGNORE INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, "
                            "COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, "
                            "CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, PY_FORMS_CORRECTED) "
                            "VALUES (" + lea + ", " + f[0] + ", " +
                            (n % 7 ? std::to_string(n) : "NULL") + ", " +
                            (n % 11 ? std::to_string(n % 5) : "NULL") + ", 0, " +
                            (n % 3 ? "'Yes'" : "'No'") + ")");
                }
                for (const char* form : {"ATT_SD", "CS_BA", "Gate", "ATT_CS_RL", "InfantFunding"})
                    db.exec("INSERT INTO VEMO_FORM_NOTES VALUES (" + lea + ", '" + form +
                            "', 'note " + std::to_string(++n) + "')");
                for (const char* type : {"SD", "TAX", "COE"})
                    db.exec("INSERT INTO VemoLeaNotes (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                            "SCHOOL_DISTRICT_ID, SCHOOL_ID, TYPE, Qn1, Qn1Comments) VALUES (" +
                            lea + ", '" + type + "', 1, 'It''s " + std::to_string(++n) + "')");
                db.exec("INSERT INTO EXPORT_FILE_INFO (form_group_name, FISCAL_YEAR, PERIOD_ID, "
                        "COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, CONTACT) VALUES ('ATT_SD', " +
                        lea + ", 'earlier')");
            }
    // A charter of each of two districts filled in by its district; a district of the next
    // county administered by this one.
    db.exec("UPDATE QVN_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = -1 WHERE SCHOOL_ID IN (9801001, "
            "9801002)");
    db.exec("UPDATE QVN_LEAS SET AU_COUNTY = 98 WHERE COUNTY_ID = 97 AND LEA_TYPE = 2");
    db.exec("COMMIT");
}

// Everything a reader of the file can see, as text: the file's settings, its schema and every
// row of every table with its row id, each value with its type.
std::string dump(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    auto rows = [&](const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            return std::vector<std::string>{"<" + std::string(sqlite3_errmsg(db)) + ">"};
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const unsigned char* t = sqlite3_column_text(st, i);
                row += (i ? " " : "") + std::string(t ? reinterpret_cast<const char*>(t) : "<null>");
            }
            out.push_back(row);
        }
        sqlite3_finalize(st);
        return out;
    };
    std::string out;
    for (const char* pragma : {"page_size", "auto_vacuum", "user_version", "application_id",
                               "encoding", "journal_mode", "freelist_count", "integrity_check"})
        for (const std::string& r : rows(std::string("PRAGMA ") + pragma))
            out += std::string(pragma) + " = " + r + "\n";
    // The engine's own sequence table: the drops leave the working database's one empty, the new
    // file has none; its rows are compared below all the same.
    for (const std::string& r :
         rows("SELECT type, name, 'on', tbl_name, sql FROM sqlite_master WHERE name <> "
              "'sqlite_sequence' ORDER BY type, name"))
        out += r + "\n";
    for (const std::string& t :
         rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        std::string picked;
        for (const std::string& c : rows("SELECT name FROM pragma_table_info(" + q(t) + ")"))
            picked += " || '|' || quote(\"" + c + "\")";
        const bool sequence = t == "sqlite_sequence";
        const auto found = rows("SELECT " + std::string(sequence ? "''" : "rowid") + picked +
                                " FROM \"" + t + "\" ORDER BY " + (sequence ? "1" : "rowid"));
        if (sequence && found.empty()) continue;
        out += "[" + t + "] " + std::to_string(found.size()) + " rows\n";
        for (const std::string& r : found) out += r + "\n";
    }
    sqlite3_close(db);
    return out;
}

std::string text(const app::exporting::ContentsRow& row) {
    std::string out;
    for (const vb::Variant& v : row)
        out += std::to_string(static_cast<int>(v.type())) + ":" + vb::TextOf(v) + "|";
    return out;
}

struct Case {
    const char* name;
    int group, district, school, logonSchool, logonDistrict, period;
    bool partial, correction, selpaAu;
    std::function<bool(const Lea&)> inScope;
};

class ExportFileMatchesWholeCopy : public ::testing::Test {
  protected:
    rwtest::TestDatabase db;
    QTemporaryDir out;
};

TEST_F(ExportFileMatchesWholeCopy, ForEveryLogonGroupTableByTableRowByRow) {
    fillCounty(db.databasePath());
    std::vector<Lea> leas;
    for (const auto& r : rwtest::query(db.databasePath(),
                                       "SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE "
                                       "FROM QVN_LEAS WHERE FISCAL_YEAR = 2004"))
        leas.push_back({std::stoi(r[0]), std::stoi(r[1]), std::stoi(r[2]), std::stoi(r[3])});
    // Every form whose table is keyed by LEA, or that has no table.
    std::vector<int> forms;
    for (const std::string& f : rwtest::column(
             db.databasePath(),
             "SELECT FORM_NO FROM OSB_VEMO_FORMS f WHERE NOT EXISTS (SELECT 1 FROM sqlite_master "
             "WHERE name = f.FORM_NAME) OR (SELECT count(*) FROM pragma_table_info(f.FORM_NAME) "
             "WHERE upper(name) IN ('FISCAL_YEAR', 'PERIOD_ID', 'COUNTY_ID', "
             "'SCHOOL_DISTRICT_ID', 'SCHOOL_ID')) = 5 ORDER BY FORM_NO"))
        forms.push_back(std::stoi(f));

    auto county = [](const Lea& l) { return l.county == 98 || l.type == 2; };
    auto district = [](const Lea& l) { return l.district == 98765; };
    const Case cases[] = {
        {"county office, whole selection", 2, 10980, 0, 0, 10980, 2, false, false, false, county},
        {"county office, partial, corrections", 2, 10980, 0, 0, 10980, 2, true, true, false,
         [](const Lea& l) { return l.county == 98 && l.type == 3; }},
        {"county auditor", 7, 10980, 0, 0, 10980, 2, false, false, false, county},
        {"district filling its charter's basic aid", 3, 98765, 0, 0, 98765, 2, true, false, false,
         district},
        {"district, first period", 3, 98765, 0, 0, 98765, 1, false, false, false, district},
        {"district administering a SELPA", 3, 98711, 0, 0, 98711, 2, false, false, true,
         [](const Lea& l) { return l.district == 98711 || l.type == 5; }},
        {"charter school", 4, 98765, 9801001, 9801001, 98765, 2, false, false, false,
         [](const Lea& l) { return l.school == 9801001; }},
        {"SELPA", 5, 10980, 9809001, 9809001, 10980, 2, true, false, false, county},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExportFileInput in;
        in.stamp = vb::Date::fromParts(2005, 1, 5, 14, 3, 22);
        in.countyId = 98;
        in.districtId = c.district;
        in.schoolId = c.school;
        in.districtName = "Larchmere's District";
        in.schoolName = c.school ? "A School" : "";
        in.logonGroup = c.group;
        in.year = 2004;
        in.period = c.period;
        in.logonSchoolId = c.logonSchool;
        in.logonDistrictId = c.logonDistrict;
        in.partialSelection = c.partial;
        in.priorYearCorrection = c.correction;
        in.selpaAu = c.selpaAu;
        in.username = "Pat O'Neil";
        in.phone = "9165551234567";
        in.fax = "9165550000";
        in.email = "pat@example.org";
        int n = 0;
        for (int f : forms)
            for (const Lea& l : leas)
                if (c.inScope(l))
                    (++n % 5 ? in.pairs : in.turnedDown)
                        .push_back(ExportPair{f, l.district, l.school, l.county});

        const std::string reference = out.filePath("reference.db").toStdString();
        QFile::remove(QString::fromStdString(reference));
        const exporttest::WholeCopyExport expected =
            exporttest::WriteWholeCopyExport(db.databasePath().string(), reference, in);

        const std::string sealed = out.filePath("sealed").toStdString();
        app::exporting::PreparedExport prepared;
        {
            exchange::ExportCopy file(db.databasePath().string());
            prepared = app::exporting::PrepareExportCopy(file, in);
            file.seal(sealed, "KWZ");
        }
        const exchange::OpenedExport opened = exchange::OpenSealed(sealed, "KWZ");

        ASSERT_FALSE(expected.exported.empty());
        ASSERT_EQ(prepared.exported.size(), expected.exported.size());
        for (size_t i = 0; i < expected.exported.size(); ++i) {
            EXPECT_EQ(prepared.exported[i].pair, expected.exported[i].pair) << i;
            EXPECT_EQ(prepared.exported[i].numRecord, expected.exported[i].numRecord) << i;
        }
        ASSERT_EQ(prepared.contents.size(), expected.contents.size());
        for (size_t i = 0; i < expected.contents.size(); ++i)
            EXPECT_EQ(text(prepared.contents[i]), text(expected.contents[i])) << i;
        EXPECT_EQ(dump(opened.path()), dump(reference));
    }
}

}  // namespace
