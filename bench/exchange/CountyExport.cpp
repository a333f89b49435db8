// The county office (10980) exports its whole county: every LEA and every program of the export
// screen, as Start hands them to the run (ExportCertified), at 1x, 5x and 10x the county (80
// districts and 350 charter schools per scale). Three limits: raw SQLite doing the run's work on the
// working database (status rows judged, answers stored, the file made by INSERT ... SELECT over the
// attached working database, contents and stamps written back); the selection limit: the seal
// itself (exchange::SealFile) and raw SQLite writing exactly the program's file from the working
// database with the export's own selection, given the program's pairs (SelectionLimit.cpp); and the
// file-copy limit, a reference no program that selects its rows can reach: the seal and raw SQLite
// writing a new file with exactly the tables and rows the finished export holds, read from that
// file, which SQLite copies without decoding a record.
#include <sqlite3.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "Common.h"
#include "app/certify/frmQuestions.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/exchange/Seal.h"
#include "app/export/ExportFile.h"
#include "app/export/ExportRun.h"
#include "app/export/ExportSelection.h"
#include "app/export/StayBehind.h"
#include "app/shell/frmStatus.h"
#include "build/DatabaseBuilder.h"
#include "forms/Buttons.h"
#include "forms/ScriptedPresenter.h"
#include "vb/Strings.h"

namespace exchangebench {
namespace {

namespace fs = std::filesystem;

// Answers the windows of the run as the county office's clerk does: the superintendent's
// questions with the certificate numbers verified, then OK; the log read and closed.
class CountyClerk : public forms::ScriptedPresenter {
  public:
    CountyClerk() {
        onFailure = [](const QString& what) { die("the run asked " + what.toStdString()); };
    }
    void showModal(forms::Form& form) override {
        form.Load();
        if (auto* questions = dynamic_cast<app::frmQuestions*>(&form)) {
            ++asked;
            questions->option("Option1")->setValue(true);
            questions->cmdOK->click();
        } else if (auto* status = dynamic_cast<app::frmStatus*>(&form)) {
            status->cmdClose_Click();
        } else {
            die("the run showed " + form.Name().toStdString());
        }
    }
    int asked = 0;
};

// A county made at `scale` times 80 districts and 350 charter schools, and what its county
// office exports: every LEA and every program of the export screen.
struct County {
    int scale = 1;
    std::string working, exportFolder;
    app::clsGlobalParam screen;  // the export screen's record
    std::string formNos;
    std::vector<std::string> fileTables;  // the tables of the program's file
};

County makeCounty(const QTemporaryDir& dir, int scale) {
    County c;
    c.scale = scale;
    const std::string base = dir.filePath("county-" + QString::number(scale) + "x").toStdString();
    c.working = base + "/Data/RADUZU.mdb";
    c.exportFolder = base + "/Export/";
    fs::create_directories(base + "/Data");
    fs::create_directories(c.exportFolder);
    std::fprintf(stderr, "making the county at %dx (%d districts, %d charter schools)...\n", scale,
                 kDistricts * scale, kCharters * scale);
    rwdb::buildDatabase(RW_DB_SOURCE_DIR, c.working);
    // The certification keys read the tables' columns through the shared connection, which
    // stays off the file being filled.
    const std::string columns = dir.filePath("county-columns.mdb").toStdString();
    if (!fs::exists(columns)) fs::copy_file(c.working, columns);
    useDatabase(columns);
    fillCounty(c.working, 0, scale, true);
    // The fill, without a journal, took the file out of the write-ahead log it was built with
    // and that the program's working databases keep.
    sqlite3* db = rawOpen(c.working);
    rawExec(db, "PRAGMA journal_mode = WAL");
    sqlite3_close(db);
    c.screen.ReportYear = kYear;
    c.screen.ReportPeriod = kPeriod;
    c.screen.PeriodText = "P-2";
    c.screen.LogonUserGroup = 2;
    c.screen.CountyID = kCounty;
    c.screen.DistrictID = kOffice;
    c.screen.SchoolId = 0;
    c.screen.DistrictName = "Larchmere County Office of Education";
    return c;
}

// The program's parameter record and shared connection as the county office's logon leaves them.
void logOn(const County& c) {
    useDatabase(c.working);
    app::clsGlobalParam& p = app::globalParam();
    p.LogonUserGroup = 2;
    p.ReportYear = kYear;
    p.ReportPeriod = kPeriod;
    p.CountyID = kCounty;
    p.DistrictID = kOffice;
    p.LogonDistrictID = kOffice;
    p.SchoolId = 0;
    p.BasePath = fs::path(c.exportFolder).parent_path().parent_path().string();
    p.Username = "Pat Quill";
    p.UserPhone = "9165550100";
    p.UserEMail = "pat@example.org";
}

// The run as Start hands it over with every LEA and program selected: the questions, the pairs,
// the file, the stamps and the log. The screen is filled before the clock starts; the files of
// earlier rounds go before it too (a run in the same second would take the same name).
// With `lea`, the county office exports that one LEA alone (every program), else the whole
// county; `file` gets the file's path.
double programCountyExport(County& c, CountyClerk& clerk, const char* lea = nullptr,
                           std::string* file = nullptr) {
    for (const auto& e : fs::directory_iterator(c.exportFolder)) fs::remove(e.path());
    app::exporting::ExportSelection selection(c.screen);
    selection.load();
    int node = 0;  // the root: every LEA
    if (lea) {
        app::exporting::SelectionTree& tree = selection.leaTree();
        node = -1;
        for (int i = 0; i < tree.count() && node < 0; ++i)
            if (tree.node(i).children.empty() && tree.node(i).text.rfind(lea, 0) == 0) node = i;
        if (node < 0) die(std::string("the export screen lists no LEA ") + lea);
    }
    selection.leaTree().changeStatus(node);
    selection.programTree().changeStatus(0);
    const app::exporting::ExportRunArgs args = selection.startArgs(false);
    c.formNos = args.formNos;
    clerk.asked = 0;
    const auto start = Clock::now();
    const auto result = app::exporting::ExportCertified(selection, args);
    const double s = secondsSince(start);
    if (result.fileName.empty()) die("the county office exported nothing");
    if (clerk.asked != 1) die("the county office signed " + std::to_string(clerk.asked) + " times");
    if (file) *file = c.exportFolder + result.fileName;
    if (c.fileTables.empty() && !lea) {
        exchange::OpenedExport opened =
            exchange::OpenSealed(c.exportFolder + result.fileName, kPassword);
        sqlite3* file = rawOpen(opened.path(), SQLITE_OPEN_READONLY);
        c.fileTables = rawColumn(file, "SELECT name FROM sqlite_master WHERE type = 'table'");
        sqlite3_close(file);
    }
    return s;
}

// The same work in raw SQLite, on a connection to the working database kept open as the
// program's is: the status rows of the selected LEAs and forms read and judged in one query;
// the signer's answers stored for every exporting LEA whose row does not hold them yet; the
// file's tables made (definitions and indexes read from the working database) and filled by
// INSERT ... SELECT over the attached working database in one transaction, without journal or
// syncs; then, with the file attached, its contents rows and the export stamps written into the
// working database in one transaction. The sealing is timed apart (rawSeal).
double rawCountyExport(sqlite3* working, const County& c, const std::string& plain) {
    fs::remove(plain);
    const std::string period = "FISCAL_YEAR = 2004 AND PERIOD_ID = 2";
    const auto start = Clock::now();
    struct Pair {
        int64_t district, school, form;
    };
    std::vector<Pair> pairs;
    {
        sqlite3_stmt* st = nullptr;
        const std::string sql =
            "SELECT s.SCHOOL_DISTRICT_ID, s.SCHOOL_ID, s.FORM_NO FROM LEA_FORMS_STATUS s JOIN "
            "QVN_LEAS l ON l.FISCAL_YEAR = s.FISCAL_YEAR AND l.COUNTY_ID = s.COUNTY_ID AND "
            "l.SCHOOL_DISTRICT_ID = s.SCHOOL_DISTRICT_ID AND l.SCHOOL_ID = s.SCHOOL_ID JOIN "
            "OSB_VEMO_FORMS f ON f.FORM_NO = s.FORM_NO WHERE s.FISCAL_YEAR = 2004 AND "
            "s.PERIOD_ID = 2 AND s.COUNTY_ID = 98 AND s.FORM_NO IN " + c.formNos +
            " AND l.STAT_TYPE = 'OPEN' AND l.LEA_TYPE = f.PROGRAM_TYPE AND (l.LEA_TYPE <> 4 OR "
            "l.CHARTER_ID = 'Y') AND s.NUM_RECORD > 0 AND s.NUM_ERROR = 0 AND "
            "s.LAST_EDIT_CHECK_DATE >= s.LAST_MODIFIED_DATE";
        if (sqlite3_prepare_v2(working, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            die(sqlite3_errmsg(working));
        while (sqlite3_step(st) == SQLITE_ROW)
            pairs.push_back({sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1),
                             sqlite3_column_int64(st, 2)});
        sqlite3_finalize(st);
    }
    rawExec(working, "BEGIN IMMEDIATE");
    {
        Statement answer(working,
                         "INSERT INTO VemoLeaNotes (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                         "SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, TYPE, "
                         "Qn1, Qn2, Qn3, Qn4, Qn1Comments, Qn2Comments, Qn3Comments, "
                         "Qn4Comments) VALUES (2004, 2, 98, ?1, ?2, 'Larchmere County Office of "
                         "Education', '', 'COUNTY', 0, 0, 0, 0, '', '', '', '') ON CONFLICT DO "
                         "UPDATE SET Qn1 = 0, Qn2 = 0, Qn3 = 0, Qn4 = 0, Qn1Comments = '', "
                         "Qn2Comments = '', Qn3Comments = '', Qn4Comments = '' WHERE (Qn1, Qn2, "
                         "Qn3, Qn4, Qn1Comments, Qn2Comments, Qn3Comments, Qn4Comments) IS NOT "
                         "(0, 0, 0, 0, '', '', '', '')");
        for (const Pair& p : pairs) answer.run({double(p.district), double(p.school)});
    }
    rawExec(working, "COMMIT");

    sqlite3* db = rawOpen(plain, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI);
    rawExec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; ATTACH 'file:" +
                    c.working + "?mode=ro' AS w; BEGIN");
    std::string names;
    for (const std::string& t : c.fileTables) names += (names.empty() ? "'" : ", '") + t + "'";
    for (const std::string& sql : rawColumn(db, "SELECT sql FROM w.sqlite_master WHERE tbl_name "
                                                "IN (" + names + ") AND sql IS NOT NULL ORDER BY "
                                                "type = 'index', rowid"))
        rawExec(db, sql);
    rawExec(db, "CREATE TEMP TABLE pairs (d, s, f)");
    {
        Statement pair(db, "INSERT INTO temp.pairs VALUES (?1, ?2, ?3)");
        for (const Pair& p : pairs) pair.run({double(p.district), double(p.school), double(p.form)});
    }
    const std::string key = "e.FISCAL_YEAR = x.FISCAL_YEAR AND e.PERIOD_ID = x.PERIOD_ID AND "
                            "e.COUNTY_ID = x.COUNTY_ID AND e.SCHOOL_DISTRICT_ID = "
                            "x.SCHOOL_DISTRICT_ID AND e.SCHOOL_ID = x.SCHOOL_ID";
    rawExec(
        db,
        "INSERT INTO LEA_FORMS_STATUS SELECT x.* FROM temp.pairs k CROSS JOIN w.LEA_FORMS_STATUS x "
        "ON x.FISCAL_YEAR = 2004 AND x.PERIOD_ID = 2 AND x.COUNTY_ID = 98 AND "
        "x.SCHOOL_DISTRICT_ID = k.d AND x.SCHOOL_ID = k.s AND x.FORM_NO = k.f WHERE "
        "(x.SCHOOL_DISTRICT_ID, x.SCHOOL_ID) NOT IN (SELECT SCHOOL_DISTRICT_ID, SCHOOL_ID "
        "FROM w.QVN_LEAS WHERE COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID <> 10980 AND LEA_TYPE = "
        "4 AND CS_BA_CHARTER_FILL_BY_DIST = -1);"
        "INSERT INTO EXPORT_FILE_INFO SELECT f.FORM_NAME, s.FISCAL_YEAR, s.PERIOD_ID, "
        "s.COUNTY_ID, s.SCHOOL_DISTRICT_ID, s.SCHOOL_ID, l.SCHOOL_NAME, "
        "l.SCHOOL_DISTRICT_NAME, s.CERTIFICATE_NUMBER, '" +
            std::string(kStamp) +
            "', 'Pat "
            "Quill', '(916)555-0100 * ', '', 'pat@example.org', '' FROM LEA_FORMS_STATUS s JOIN "
            "w.OSB_VEMO_FORMS f ON f.FORM_NO = s.FORM_NO JOIN w.QVN_LEAS l ON l.FISCAL_YEAR = "
            "s.FISCAL_YEAR AND l.COUNTY_ID = s.COUNTY_ID AND l.SCHOOL_DISTRICT_ID = "
            "s.SCHOOL_DISTRICT_ID AND l.SCHOOL_ID = s.SCHOOL_ID ORDER BY f.FORM_NAME, "
            "s.COUNTY_ID, s.SCHOOL_DISTRICT_ID, s.SCHOOL_ID;"
            "INSERT INTO VEMO_FORM_NOTES SELECT * FROM w.VEMO_FORM_NOTES WHERE rowid IN (SELECT "
            "x.rowid FROM EXPORT_FILE_INFO e JOIN w.VEMO_FORM_NOTES x ON e.form_group_name = "
            "x.FORM_NAME AND " +
            key + ");");
    // Each form's table and its companions: the rows of the LEAs the contents list under every
    // group the table leaves with, and for the county office's whole selection every
    // school-level GATE row of its county.
    std::map<std::string, std::vector<std::string>> groupsOf;  // by upper-case table
    for (const std::string& g :
         rawColumn(db, "SELECT DISTINCT upper(form_group_name) FROM EXPORT_FILE_INFO"))
        for (const std::string& t : app::exporting::StayBehind::formTables(g))
            groupsOf[t].push_back(g);
    for (const std::string& t : c.fileTables) {
        const auto groups = groupsOf.find(vb::UCase(t));
        if (groups == groupsOf.end()) continue;
        const std::string table = "w.\"" + t + "\"";
        std::string where;
        for (const std::string& g : groups->second) {
            std::string listed = "x.rowid IN (SELECT x.rowid FROM EXPORT_FILE_INFO e JOIN " +
                                 table + " x ON e.form_group_name = '" + g + "' AND " +
                                 app::exporting::StayBehind::listedLea(g, "e", "x") + ")";
            if (g == "GATE")
                listed = "(" + listed + " OR (x.FISCAL_YEAR = 2004 AND x.PERIOD_ID = 2 AND " +
                         "x.COUNTY_ID = 98 AND x.SCHOOL_ID <> 0))";
            where += (where.empty() ? "" : " AND ") + listed;
        }
        rawExec(db, "INSERT INTO main.\"" + t + "\" SELECT * FROM " + table + " x WHERE " + where);
    }
    rawExec(db,
            "INSERT INTO VemoLeaNotes SELECT * FROM w.VemoLeaNotes WHERE " + period +
                " AND COUNTY_ID = 98;"
                "INSERT INTO ImportContactInfo SELECT * FROM w.ImportContactInfo WHERE " +
                period +
                " AND county_id = 98;"
                "INSERT OR IGNORE INTO ImportContactInfo (county_id, school_district_id, "
                "SCHOOL_DISTRICT_NAME, SCHOOL_NAME, school_id, FISCAL_YEAR, PERIOD_ID) VALUES (98, "
                "10980, 'Larchmere County Office of Education', '', 0, 2004, 2);"
                "UPDATE ImportContactInfo SET CERTIFIED_DATE = '" +
                std::string(kStamp) +
                "', "
                "CONTACT = 'Pat Quill', PHONE = '(916)555-0100 * ', FAX = '', EMAIL = "
                "'pat@example.org' WHERE county_id = 98 AND school_district_id = 10980 AND "
                "school_id = 0 AND " +
                period +
                ";"
                "COMMIT; DETACH w");
    sqlite3_close(db);

    rawExec(working, "ATTACH '" + plain + "' AS f; BEGIN IMMEDIATE");
    rawExec(working,
            "DELETE FROM EXPORT_FILE_INFO WHERE rowid IN (SELECT x.rowid FROM f.EXPORT_FILE_INFO "
            "e JOIN EXPORT_FILE_INFO x ON e.form_group_name = x.form_group_name AND " + key + ");"
            "INSERT INTO EXPORT_FILE_INFO SELECT * FROM f.EXPORT_FILE_INFO;"
            "UPDATE LEA_FORMS_STATUS SET LAST_EXPORT_DATE = '" + std::string(kStamp) + "' WHERE "
            "(FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO) IN "
            "(SELECT FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO "
            "FROM f.LEA_FORMS_STATUS);"
            "COMMIT; DETACH f");
    return secondsSince(start);
}

// The file-copy limit's raw work: a new file without journal or syncs holding exactly the tables,
// indexes and rows of the finished export `plain`, each table made, filled from the attached file
// and indexed in one transaction, as the export makes its own.
double rawFileCopy(const std::string& plain, const std::string& copy) {
    fs::remove(copy);
    const auto start = Clock::now();
    sqlite3* db = rawOpen(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    rawExec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; ATTACH '" + plain +
                    "' AS f; BEGIN");
    for (const std::string& t : rawColumn(db, "SELECT name FROM f.sqlite_master WHERE type = "
                                              "'table' AND name NOT LIKE 'sqlite%' ORDER BY rowid")) {
        rawExec(db, rawColumn(db, "SELECT sql FROM f.sqlite_master WHERE name = '" + t + "'")[0]);
        rawExec(db, "INSERT INTO main.\"" + t + "\" SELECT * FROM f.\"" + t + "\"");
        for (const std::string& sql :
             rawColumn(db, "SELECT sql FROM f.sqlite_master WHERE type <> 'table' AND tbl_name = '" +
                               t + "' AND sql IS NOT NULL ORDER BY rowid"))
            rawExec(db, sql);
    }
    rawExec(db, "COMMIT; DETACH f");
    sqlite3_close(db);
    return secondsSince(start);
}

// The seal itself, as the export seals its file (derivation, encryption, write, syncs).
double programSeal(const std::string& plain, const std::string& sealed) {
    fs::remove(sealed);
    const auto start = Clock::now();
    exchange::SealFile(plain, sealed, kPassword);
    return secondsSince(start);
}

}  // namespace

// Interleaved rounds at every scale, medians; then the check that the raw side made the same rows
// as the program's last file holds, and the two lines.
void countyExportLines(const QTemporaryDir& dir, const std::vector<int>& scaled, int rounds) {
    CountyClerk clerk;
    forms::PresenterScope scope(clerk);
    struct Scale {
        County county;
        std::vector<double> program, lea;
        Limit limit, fileCopy, leaCopy, selection, leaSelection;
        std::optional<exchange::OpenedExport> finished, leaFinished;  // the program's files, plain
        Selection given, leaGiven;  // what the selection limit is given
    };
    std::vector<Scale> scales;
    for (int scale : scaled) {
        scales.emplace_back();
        scales.back().county = makeCounty(dir, scale);
    }
    // The LEA exported alone: the first district the county adds.
    const char* const lea = "60001 ";

    const std::string plain = dir.filePath("raw-county.db").toStdString();
    const std::string sealed = dir.filePath("raw-county.sealed").toStdString();
    const std::string copy = dir.filePath("raw-county-copy.db").toStdString();
    const std::string copySealed = dir.filePath("raw-county-copy.sealed").toStdString();
    for (Scale& s : scales) {
        // A first run gives the file whose tables and rows the file-copy limit writes.
        logOn(s.county);
        // The whole county first: its answers are in the working database for every run after.
        std::string file;
        programCountyExport(s.county, clerk, nullptr, &file);
        s.finished.emplace(exchange::OpenSealed(file, kPassword));
        programCountyExport(s.county, clerk, lea, &file);
        s.leaFinished.emplace(exchange::OpenSealed(file, kPassword));
        // The selection limit is given the program's pairs, and makes the program's file.
        for (Selection* given : {&s.given, &s.leaGiven}) {
            const bool whole = given == &s.given;
            given->working = s.county.working;
            given->pairs = givenPairs((whole ? s.finished : s.leaFinished)->path());
            given->wholeCounty = whole;
            given->districtName = s.county.screen.DistrictName;
            given->schoolName = s.county.screen.SchoolName;
            const app::clsGlobalParam& p = app::globalParam();
            given->contact = p.Username;
            given->phone = app::exporting::ContactPhone(p.UserPhone);
            given->fax = app::exporting::ContactFax(p.UserFax);
            given->email = p.UserEMail;
            rawSelection(*given, plain);
            checkSameFile((whole ? s.finished : s.leaFinished)->path(), plain,
                          whole ? "selection limit" : "per-LEA selection limit");
        }
    }
    for (int round = 0; round < rounds; ++round) {
        for (Scale& s : scales) {
            logOn(s.county);
            sqlite3* working = rawOpen(s.county.working);
            std::vector<std::function<void()>> works = {
                [&] { s.program.push_back(programCountyExport(s.county, clerk)); },
                [&] {
                    s.limit.derivation.push_back(derivation());
                    s.limit.rows.push_back(rawCountyExport(working, s.county, plain));
                    s.limit.seal.push_back(rawSeal(plain, sealed));
                },
                [&] {
                    s.fileCopy.rows.push_back(rawFileCopy(s.finished->path(), copy));
                    s.fileCopy.seal.push_back(programSeal(copy, copySealed));
                },
                [&] { s.lea.push_back(programCountyExport(s.county, clerk, lea)); },
                [&] {
                    s.leaCopy.rows.push_back(rawFileCopy(s.leaFinished->path(), copy));
                    s.leaCopy.seal.push_back(programSeal(copy, copySealed));
                },
                [&] {
                    s.selection.rows.push_back(rawSelection(s.given, plain));
                    s.selection.seal.push_back(programSeal(plain, sealed));
                },
                [&] {
                    s.leaSelection.rows.push_back(rawSelection(s.leaGiven, plain));
                    s.leaSelection.seal.push_back(programSeal(plain, sealed));
                },
            };
            if (round % 2) std::reverse(works.begin(), works.end());
            for (auto& w : works) w();
            sqlite3_close(working);
            std::fprintf(
                stderr,
                "  round %d, %dx: county export %.3f s, raw rows %.3f s, file copy %.3f s, "
                "selection %.3f s; one LEA's export %.3f s, its selection %.3f s\n",
                round + 1, s.county.scale, s.program.back(), s.limit.rows.back(),
                s.fileCopy.rows.back(), s.selection.rows.back(), s.lea.back(),
                s.leaSelection.rows.back());
        }
    }
    for (Scale& s : scales) {
        std::string file;
        logOn(s.county);
        programCountyExport(s.county, clerk, nullptr, &file);
        sqlite3* working = rawOpen(s.county.working);
        rawCountyExport(working, s.county, plain);
        sqlite3_close(working);
        exchange::OpenedExport opened = exchange::OpenSealed(file, kPassword);
        rawFileCopy(opened.path(), copy);
        for (const std::string& t : s.county.fileTables) {
            if (rawCount(opened.path(), t) != rawCount(plain, t))
                die("the raw county export made other rows of " + t + ": " +
                    std::to_string(rawCount(plain, t)) + " instead of " +
                    std::to_string(rawCount(opened.path(), t)));
            if (rawCount(opened.path(), t) != rawCount(copy, t))
                die("the file copy made other rows of " + t);
        }
    }
    app::adoUtils().CloseConn();
    auto ratio = [](const Scale& s, const Limit& l) {
        return l.total() > 0 ? median(s.program) / l.total() : 0;
    };
    for (const Scale& s : scales)
        std::fprintf(stderr,
                     "  county export at %dx %.3f s, limit %.3f s, file-copy limit %.3f s, "
                     "selection limit %.3f s; one LEA's %.3f s, its file-copy limit %.3f s, its "
                     "selection limit %.3f s\n",
                     s.county.scale, median(s.program), s.limit.total(), s.fileCopy.total(),
                     s.selection.total(), median(s.lea), s.leaCopy.total(),
                     s.leaSelection.total());
    if (scaled != std::vector<int>{1, 5, 10}) return;
    const double small = median(scales[0].program), big = median(scales[1].program);
    std::printf("county export: 1x ratio %.2f, 5x ratio %.2f, growth %.2f\n",
                ratio(scales[0], scales[0].limit), ratio(scales[1], scales[1].limit),
                small > 0 ? big / small : 0);
    std::printf("county export (selection limit): 1x ratio %.2f, 5x ratio %.2f, 10x ratio %.2f\n",
                ratio(scales[0], scales[0].selection), ratio(scales[1], scales[1].selection),
                ratio(scales[2], scales[2].selection));
    std::printf("county export (file-copy limit): 1x ratio %.2f, 5x ratio %.2f, 10x ratio %.2f\n",
                ratio(scales[0], scales[0].fileCopy), ratio(scales[1], scales[1].fileCopy),
                ratio(scales[2], scales[2].fileCopy));
    auto leaRatio = [](const Scale& s, const Limit& l) {
        return l.total() > 0 ? median(s.lea) / l.total() : 0;
    };
    std::printf("per-LEA export (selection limit): 1x ratio %.2f, 5x ratio %.2f, 10x ratio %.2f\n",
                leaRatio(scales[0], scales[0].leaSelection),
                leaRatio(scales[1], scales[1].leaSelection),
                leaRatio(scales[2], scales[2].leaSelection));
    std::printf("per-LEA export (file-copy limit): 1x ratio %.2f, 5x ratio %.2f, 10x ratio %.2f\n",
                leaRatio(scales[0], scales[0].leaCopy), leaRatio(scales[1], scales[1].leaCopy),
                leaRatio(scales[2], scales[2].leaCopy));
}

}  // namespace exchangebench
