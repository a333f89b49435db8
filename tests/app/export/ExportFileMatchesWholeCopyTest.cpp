// The export's file, built table by table, holds what the file made from a whole copy of the
// working database (WholeCopyExport.h) holds for the same database and input: the same tables
// with the same definitions, indexes and settings, the same rows under the same row ids with the
// same values and types; and the run gets the same pairs and contents rows. Over a county whose
// every LEA-keyed table has rows of all its LEAs in two years and two periods, for every logon
// group; and for the county office's whole run over a larger county.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "WholeCopyExport.h"
#include "app/certify/frmQuestions.h"
#include "app/exchange/ExportBuild.h"
#include "app/exchange/Seal.h"
#include "app/export/ExportFile.h"
#include "app/export/ExportRun.h"
#include "app/export/ExportSelection.h"
#include "app/status/StatusFixture.h"
#include "forms/Buttons.h"
#include "support/CertKeys.h"
#include "support/SqliteQuery.h"
#include "support/StatusWindow.h"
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

// A contents row as SQLite's quote() gives its stored values: texts quoted, numbers bare, NULL.
std::string quoted(const app::exporting::ContentsRow& row) {
    std::string out;
    for (const vb::Variant& v : row) {
        if (v.isNull()) {
            out += "NULL|";
        } else if (v.isString() || v.type() == vb::VarType::Date) {
            std::string t = v.isString() ? v.asString() : v.asDate().toIso(), q = "'";
            for (char c : t) q += c == '\'' ? std::string("''") : std::string(1, c);
            out += q + "'|";
        } else {
            out += vb::TextOf(v) + "|";
        }
    }
    return out;
}

// The contents rows a build set aside for the working database, as quoted() gives a row.
std::vector<std::string> recorded(const std::string& record) {
    std::string columns;
    for (const std::string& c :
         rwtest::column(record, "SELECT name FROM pragma_table_info('EXPORT_FILE_INFO')"))
        columns += (columns.empty() ? "" : " || ") + std::string("quote(\"") + c + "\") || '|'";
    return rwtest::column(record, "SELECT " + columns + " FROM EXPORT_FILE_INFO ORDER BY rowid");
}

// The contents rows the working database is to take: of two with the same key (the group name
// without regard to case, the year, the period and the LEA), the later; a key with a Null matches
// no other.
std::vector<app::exporting::ContentsRow> laterOfEachKey(
    const std::vector<app::exporting::ContentsRow>& rows) {
    std::vector<app::exporting::ContentsRow> out;
    std::set<std::string> seen;
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
        std::string key;
        bool null = false;
        for (int i = 0; i < 6; ++i) {
            null = null || (*r)[i].isNull();
            key += (i ? vb::TextOf((*r)[i]) : vb::UCase(vb::TextOf((*r)[i]))) + "|";
        }
        if (null || seen.insert(key).second) out.push_back(*r);
    }
    return {out.rbegin(), out.rend()};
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
        ExportFileInput in = exporttest::logonInput(c);
        in.districtName = "Larchmere's District";
        in.schoolName = c.school ? "A School" : "";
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
        std::vector<std::string> contents;
        {
            exchange::ExportBuild file(db.databasePath().string());
            prepared = app::exporting::FillExportFile(file, in);
            file.seal(sealed, "KWZ");
            contents = recorded(prepared.record);
        }
        const exchange::OpenedExport opened = exchange::OpenSealed(sealed, "KWZ");

        ASSERT_FALSE(expected.exported.empty());
        ASSERT_EQ(prepared.exported.size(), expected.exported.size());
        for (size_t i = 0; i < expected.exported.size(); ++i) {
            EXPECT_EQ(prepared.exported[i].pair, expected.exported[i].pair) << i;
            EXPECT_EQ(prepared.exported[i].numRecord, expected.exported[i].numRecord) << i;
        }
        const auto taken = laterOfEachKey(expected.contents);
        ASSERT_EQ(contents.size(), taken.size());
        for (size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(contents[i], quoted(taken[i])) << i;
        EXPECT_EQ(dump(opened.path()), dump(reference));
    }
}

}  // namespace

namespace {

// The county office's run over its whole county, as Start hands it every LEA and program: one
// signature for the county, the sealed file, the stamps and contents in the working database and
// the log, each as the earlier method made them (pairs decided one status query at a time, the
// file cut down from a whole copy). The county has districts and charter schools beyond the
// demo's, every LEA-keyed table filled for all of them, status rows of every form with edit checks
// before and after the last change, and the certification keys of the period's rows stamped.
class WholeCountyExport : public rwtest::StatusTest {
  protected:
    void SetUp() override {
        StatusTest::SetUp();
        ASSERT_TRUE(out.isValid());
        QDir(out.path()).mkdir("Export");
        for (int d = 1; d <= 6; ++d)
            rawSql("INSERT INTO QVN_LEAS SELECT FISCAL_YEAR, COUNTY_ID, " +
                   std::to_string(98800 + d) + ", 0" + otherColumns(4) +
                   " FROM QVN_LEAS WHERE FISCAL_YEAR = 2004 AND "
                   "SCHOOL_DISTRICT_ID = 98711 AND SCHOOL_ID = 0");
        for (int c = 1; c <= 12; ++c)
            rawSql("INSERT INTO QVN_LEAS SELECT FISCAL_YEAR, COUNTY_ID, " +
                   std::to_string(98800 + 1 + c % 6) + ", " + std::to_string(9803000 + c) +
                   otherColumns(4) +
                   " FROM QVN_LEAS WHERE FISCAL_YEAR = 2004 AND SCHOOL_ID = "
                   "9801001");
        // A name with the characters that texts written into statements must keep.
        rawSql(
            "UPDATE QVN_LEAS SET SCHOOL_DISTRICT_NAME = 'North \"Ridge\" \\ East' || "
            "char(9) || 'Unified' WHERE SCHOOL_DISTRICT_ID = 98801");
        fillCounty(db.databasePath());
        // Edit checks at the moment of the last change, and for some pairs a second before it.
        rawSql(
            "UPDATE LEA_FORMS_STATUS SET LAST_MODIFIED_DATE = '2004-10-01 10:00:00', "
            "LAST_EDIT_CHECK_DATE = CASE WHEN (SCHOOL_DISTRICT_ID + SCHOOL_ID + FORM_NO) % 9 = 0 "
            "THEN '2004-10-01 09:59:59' ELSE '2004-10-01 10:00:00' END");

        auto& p = program();
        p.LogonUserGroup = 2;
        p.ReportYear = 2004;
        p.ReportPeriod = 2;
        p.CountyID = 98;
        p.DistrictID = 10980;
        p.LogonDistrictID = 10980;
        p.SchoolId = 0;
        p.BasePath = out.path().toStdString();
        p.Username = "Pat O'Neil";
        p.UserPhone = "9165551234567";
        p.UserFax = "9165550000";
        p.UserEMail = "pat@example.org";
        gp = rwtest::leaRecord(0);
        gp.LogonUserGroup = 2;
        gp.DistrictID = 10980;
        gp.PeriodText = "P-2";
        gp.DistrictName = "Larchmere County Office";
        // A charter's key reads the logon's county office.
        for (const std::string& t : keyedTables())
            rwtest::StampCertKeys(db.databasePath(), t, "FISCAL_YEAR = 2004 AND PERIOD_ID = 2");
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    // QVN_LEAS's columns after the four key columns, as a select list.
    std::string otherColumns(int from) {
        std::string list;
        for (const std::string& c : rwtest::column(
                 db.databasePath(), "SELECT name FROM pragma_table_info('QVN_LEAS') WHERE cid >= " +
                                        std::to_string(from) + " ORDER BY cid"))
            list += ", \"" + c + "\"";
        return list;
    }
    // The tables whose rows carry a certification key.
    std::vector<std::string> keyedTables(const std::filesystem::path& file = {}) {
        return rwtest::column(file.empty() ? db.databasePath() : file,
                              "SELECT m.name FROM sqlite_master m WHERE m.type = 'table' AND "
                              "EXISTS (SELECT 1 FROM pragma_table_info(m.name) WHERE name = "
                              "'CERT_KEY') ORDER BY 1");
    }

    QTemporaryDir out;
    app::clsGlobalParam gp;
    rwtest::TestPresenter presenter;
};

TEST_F(WholeCountyExport, TheCountyOfficesRunCarriesWhatTheEarlierMethodCarried) {
    app::exporting::ExportSelection selection(gp);
    selection.load();
    selection.leaTree().changeStatus(0);
    selection.programTree().changeStatus(0);
    const app::exporting::ExportRunArgs args = selection.startArgs(false);
    ASSERT_FALSE(args.partialSelection);
    const exporttest::PairByPair earlier = exporttest::DecidePairByPair(selection, args);
    ASSERT_GT(earlier.in.pairs.size(), 60u);
    ASSERT_GT(earlier.in.turnedDown.size(), 10u);

    // The working database as the file's build reads it: the signer's answers stored.
    const std::string snapshot = out.filePath("snapshot.db").toStdString();
    presenter.answerModal([&](forms::Form& f) {
        auto& q = dynamic_cast<app::frmQuestions&>(f);
        q.option("Option1")->setValue(true);
        q.cmdOK->click();
        rwtest::query(db.databasePath(), "VACUUM INTO '" + snapshot + "'");
    });
    std::string shown;
    rwtest::answerStatusWindow(presenter, shown);

    const auto result = app::exporting::ExportCertified(selection, args);

    ASSERT_FALSE(result.fileName.empty());
    EXPECT_EQ(presenter.pending(), 0u);
    EXPECT_EQ(presenter.of(rwtest::TestPresenter::Kind::ModalForm).size(), 2u);  // questions, log
    EXPECT_TRUE(errors.empty()) << errors.front();
    const exchange::OpenedExport opened =
        exchange::OpenSealed(program().ExportPath() + result.fileName, "KWZ");
    ExportFileInput in = earlier.in;
    ASSERT_TRUE(vb::Date::fromIso(
        rwtest::scalar(opened.path(), "SELECT CERTIFIED_DATE FROM EXPORT_FILE_INFO LIMIT 1"),
        in.stamp));
    in.countyId = 98;
    in.districtId = 10980;
    in.districtName = gp.DistrictName;
    in.logonGroup = 2;
    in.year = 2004;
    in.period = 2;
    in.logonDistrictId = 10980;
    in.username = program().Username;
    in.phone = program().UserPhone;
    in.fax = program().UserFax;
    in.email = program().UserEMail;
    const std::string reference = out.filePath("reference.db").toStdString();
    const exporttest::WholeCopyExport expected =
        exporttest::WriteWholeCopyExport(snapshot, reference, in);

    // Every table, row and key of the file; the log line of every pair.
    EXPECT_EQ(dump(opened.path()), dump(reference));
    const std::string body = earlier.log(expected.exported);
    ASSERT_GE(result.log.size(), body.size());
    EXPECT_EQ(result.log.substr(result.log.size() - body.size()), body);

    // The signer's answers for every LEA of an accepted pair; the stamps and contents rows of
    // exactly the exported pairs.
    std::set<std::string> asked, stamped, listed;
    for (const ExportPair& p : earlier.in.pairs)
        asked.insert(std::to_string(p.districtId) + "/" + std::to_string(p.schoolId));
    for (const auto& e : expected.exported)
        stamped.insert(std::to_string(e.pair.formNo) + "/" + std::to_string(e.pair.districtId) +
                       "/" + std::to_string(e.pair.schoolId));
    // Of two contents rows of one group and LEA (two forms of one table), the later.
    std::map<std::string, std::string> certificates;
    for (const app::exporting::ContentsRow& r : expected.contents)
        certificates[vb::TextOf(r[0]) + "/" + vb::TextOf(r[4]) + "/" + vb::TextOf(r[5])] =
            vb::TextOf(r[8]) + "/" + vb::TextOf(r[6]) + "/" + vb::TextOf(r[7]);
    for (const auto& [lea, certificate] : certificates) listed.insert(lea + "/" + certificate);
    ASSERT_TRUE(std::any_of(listed.begin(), listed.end(), [](const std::string& r) {
        return r.find("\"Ridge\" \\ East\t") != std::string::npos;
    }));
    auto set = [&](const std::string& sql) {
        const auto rows = rwtest::column(db.databasePath(), sql);
        return std::set<std::string>(rows.begin(), rows.end());
    };
    EXPECT_EQ(set("SELECT SCHOOL_DISTRICT_ID || '/' || SCHOOL_ID FROM VemoLeaNotes WHERE TYPE = "
                  "'COUNTY' AND FISCAL_YEAR = 2004 AND PERIOD_ID = 2 AND COUNTY_ID = 98"),
              asked);
    EXPECT_EQ(set("SELECT FORM_NO || '/' || SCHOOL_DISTRICT_ID || '/' || SCHOOL_ID FROM "
                  "LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE IS NOT NULL"),
              stamped);
    EXPECT_EQ(set("SELECT form_group_name || '/' || SCHOOL_DISTRICT_ID || '/' || SCHOOL_ID || '/' "
                  "|| CERTIFICATE || '/' || ifnull(SCHOOL_NAME, '') || '/' || "
                  "ifnull(SCHOOL_DISTRICT_NAME, '') FROM EXPORT_FILE_INFO WHERE CONTACT = 'Pat "
                  "O''Neil'"),
              listed);

    // Certificates and keys: each contents row names its status row's certificate, and every row
    // of the file carries the certification key of its values.
    EXPECT_EQ(rwtest::scalar(opened.path(),
                             "SELECT count(*) FROM EXPORT_FILE_INFO e WHERE NOT EXISTS (SELECT 1 "
                             "FROM LEA_FORMS_STATUS s WHERE s.COUNTY_ID = e.COUNTY_ID AND "
                             "s.SCHOOL_DISTRICT_ID = e.SCHOOL_DISTRICT_ID AND s.SCHOOL_ID = "
                             "e.SCHOOL_ID AND s.CERTIFICATE_NUMBER = e.CERTIFICATE)"),
              "0");
    int keyed = 0;
    for (const std::string& t : keyedTables(opened.path())) {
        EXPECT_EQ(rwtest::WrongCertKeys(opened.path(), t), 0) << t;
        keyed += std::stoi(rwtest::scalar(opened.path(), "SELECT count(*) FROM \"" + t + "\""));
    }
    EXPECT_GT(keyed, 100);
}

}  // namespace
