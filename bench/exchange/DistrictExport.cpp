// A district's export of its attendance out of a county's working database (80 districts and 350
// charter schools besides the demo county's own), and the county office's import of that file,
// against their limits in the same run. The limit of the export is the key derivation, the
// sealing of the file's bytes and the raw SQLite work on the same rows (a new file with the same
// tables and rows, copied over an attached database in one transaction); the limit of the import
// is the derivation, the unsealing and the raw work of writing the file's rows into the working
// database in one transaction. The export runs again on a working database with many more years
// of every LEA's data, which it should not feel.
#include <sqlite3.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "Common.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/exchange/ExportBuild.h"
#include "app/exchange/Seal.h"
#include "app/export/ExportFile.h"
#include "app/import/ImportRun.h"
#include "build/DatabaseBuilder.h"
#include "vb/DateTime.h"

namespace exchangebench {
namespace {

namespace fs = std::filesystem;

// ---- the export

app::exporting::ExportFileInput districtExport() {
    app::exporting::ExportFileInput in;
    vb::Date::fromIso(kStamp, in.stamp);
    in.countyId = kCounty;
    in.districtId = kDistrict;
    in.districtName = "Larchmere Unified School District";
    in.logonGroup = 3;
    in.year = kYear;
    in.period = kPeriod;
    in.logonDistrictId = kDistrict;
    in.partialSelection = true;
    in.username = "Pat Quill";
    in.phone = "9165550100";
    in.email = "pat@example.org";
    in.pairs = {{21, kDistrict, 0, kCounty}};
    return in;
}

double programExport(const std::string& working, const std::string& target) {
    const auto start = Clock::now();
    exchange::ExportBuild file(working);
    const auto prepared = app::exporting::FillExportFile(file, districtExport());
    if (prepared.exported.size() != 1) die("the export exported nothing");
    file.seal(target, kPassword);
    return secondsSince(start);
}

// The same tables and rows as a raw program makes them: a new file without journal or syncs,
// the working database attached, the definitions read from it, one transaction.
double rawExportRows(const std::string& working, const std::string& plain) {
    fs::remove(plain);
    const auto start = Clock::now();
    sqlite3* db = rawOpen(plain, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI);
    rawExec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; ATTACH 'file:" + working +
                    "?mode=ro' AS w; BEGIN");
    const std::vector<std::string> tables = {"LEA_FORMS_STATUS", "EXPORT_FILE_INFO", "ATT_SD",
                                             "VEMO_FORM_NOTES", "VemoLeaNotes", "ImportContactInfo"};
    std::string names;
    for (const std::string& t : tables) names += (names.empty() ? "'" : ", '") + t + "'";
    for (const std::string& sql : rawColumn(db, "SELECT sql FROM w.sqlite_master WHERE tbl_name IN (" +
                                                    names + ") AND sql IS NOT NULL ORDER BY "
                                                    "type = 'index', rowid"))
        rawExec(db, sql);
    const std::string lea = "FISCAL_YEAR = 2004 AND PERIOD_ID = 2 AND COUNTY_ID = 98 AND "
                            "SCHOOL_DISTRICT_ID = 98765";
    rawExec(db,
            "INSERT INTO LEA_FORMS_STATUS SELECT * FROM w.LEA_FORMS_STATUS WHERE " + lea +
                " AND SCHOOL_ID = 0 AND FORM_NO = 21;"
                "INSERT INTO EXPORT_FILE_INFO SELECT 'ATT_SD', s.FISCAL_YEAR, s.PERIOD_ID, "
                "s.COUNTY_ID, s.SCHOOL_DISTRICT_ID, s.SCHOOL_ID, l.SCHOOL_NAME, "
                "l.SCHOOL_DISTRICT_NAME, s.CERTIFICATE_NUMBER, '" + kStamp + "', 'Pat Quill', "
                "'(916)555-0100 * ', '', 'pat@example.org', '' FROM LEA_FORMS_STATUS s JOIN "
                "w.QVN_LEAS l ON l.FISCAL_YEAR = s.FISCAL_YEAR AND l.COUNTY_ID = s.COUNTY_ID AND "
                "l.SCHOOL_DISTRICT_ID = s.SCHOOL_DISTRICT_ID AND l.SCHOOL_ID = s.SCHOOL_ID;"
                "INSERT INTO ATT_SD SELECT * FROM w.ATT_SD WHERE " + lea + " AND SCHOOL_ID = 0;"
                "INSERT INTO VEMO_FORM_NOTES SELECT * FROM w.VEMO_FORM_NOTES WHERE " + lea +
                " AND SCHOOL_ID = 0 AND FORM_NAME = 'ATT_SD';"
                "INSERT INTO VemoLeaNotes SELECT * FROM w.VemoLeaNotes WHERE " + lea + ";"
                "INSERT INTO ImportContactInfo SELECT * FROM w.ImportContactInfo WHERE " + lea +
                ";"
                "UPDATE ImportContactInfo SET CERTIFIED_DATE = '" + kStamp + "', CONTACT = 'Pat "
                "Quill', PHONE = '(916)555-0100 * ', FAX = '', EMAIL = 'pat@example.org' WHERE "
                "county_id = 98 AND school_district_id = 98765 AND school_id = 0;"
                "COMMIT; DETACH w");
    sqlite3_close(db);
    return secondsSince(start);
}

// ---- the import

double programImport(const std::string& file) {
    app::importing::ImportLogon logon;
    logon.logonGroup = 2;
    logon.reportYear = kYear;
    logon.reportPeriod = kPeriod;
    logon.county = kCounty;
    logon.district = kOffice;
    logon.logonDistrict = kOffice;
    const auto start = Clock::now();
    const auto outcome = app::importing::ImportSealedFile(
        file, kPassword, logon, vb::Now(), [](const std::string&) -> int16_t { return 6; });
    const double s = secondsSince(start);
    if (!outcome.admitted || outcome.failures)
        die("the import did not go through: " + outcome.refusal + outcome.log);
    return s;
}

// The file's rows written over the working database's by a raw program: the plain file
// attached, one transaction, each table's rows replacing those of the same key, the status row
// stamped. `working` stays open from round to round, as the program's connection does: a
// connection opened anew reads the whole schema and syncs the folder at its first commit, which
// is no work on the rows and which the program's import does not do.
double rawImportRows(sqlite3* db, const std::string& plain) {
    const auto start = Clock::now();
    rawExec(db, "ATTACH '" + plain + "' AS f; BEGIN IMMEDIATE");
    for (const std::string& t :
         rawColumn(db, "SELECT name FROM f.sqlite_master WHERE type = 'table' AND name NOT LIKE "
                       "'sqlite%' AND name <> 'EXPORT_FILE_INFO'"))
        rawExec(db, "INSERT OR REPLACE INTO main.\"" + t + "\" SELECT * FROM f.\"" + t + "\"");
    rawExec(db,
            "UPDATE main.LEA_FORMS_STATUS SET LAST_IMPORT_DATE = '" + std::string(kStamp) +
                "' WHERE FISCAL_YEAR = 2004 AND PERIOD_ID = 2 AND COUNTY_ID = 98 AND "
                "SCHOOL_DISTRICT_ID = 98765 AND SCHOOL_ID = 0 AND FORM_NO = 21;"
                "COMMIT; DETACH f");
    return secondsSince(start);
}

}  // namespace

void districtLines(const QTemporaryDir& dir) {
    const std::string county = dir.filePath("RADUZU.mdb").toStdString();
    const std::string larger = dir.filePath("RADUZU-years.mdb").toStdString();
    const std::string importing = dir.filePath("Data/RADUZU.mdb").toStdString();
    const std::string target = dir.filePath("Export/RollwerkV4_05_2_98_98765").toStdString();
    const std::string rawPlain = dir.filePath("raw-export.db").toStdString();
    const std::string rawSealed = dir.filePath("raw-export.sealed").toStdString();
    const std::string rawOpened = dir.filePath("raw-opened.db").toStdString();
    fs::create_directories(dir.filePath("Data").toStdString());
    fs::create_directories(dir.filePath("Export").toStdString());
    std::fprintf(stderr, "making the county (%d districts, %d charter schools)...\n",
                 kDistricts, kCharters);
    rwdb::buildDatabase(RW_DB_SOURCE_DIR, county);
    fs::copy_file(county, larger);
    // The program's shared connection: the certification keys read the tables' columns
    // through it; then the county office's installation, which imports.
    auto& state = app::appState();
    useDatabase(larger);
    fillCounty(county, 0);
    std::fprintf(stderr, "making the larger working database (%d more years)...\n",
                 kOtherYears);
    useDatabase(county);
    fillCounty(larger, kOtherYears);
    state.gAdoUtils->CloseConn();
    fs::copy_file(county, importing);
    useDatabase(importing);
    sqlite3* rawWorking = rawOpen(importing);

    std::vector<double> exports, largerExports, imports;
    Limit exportLimit, largerLimit, importLimit;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::function<void()>> works = {
            [&] { exports.push_back(programExport(county, target)); },
            [&] { largerExports.push_back(programExport(larger, target + "-years")); },
            [&] {
                const double d = derivation();
                exportLimit.derivation.push_back(d);
                largerLimit.derivation.push_back(d);
                importLimit.derivation.push_back(derivation());
            },
            [&] {
                exportLimit.rows.push_back(rawExportRows(county, rawPlain));
                exportLimit.seal.push_back(rawSeal(rawPlain, rawSealed));
                largerLimit.rows.push_back(rawExportRows(larger, rawPlain));
                largerLimit.seal.push_back(rawSeal(rawPlain, rawSealed));
            },
            [&] { imports.push_back(programImport(target)); },
            [&] {
                importLimit.seal.push_back(rawUnseal(rawSealed, rawOpened));
                importLimit.rows.push_back(rawImportRows(rawWorking, rawOpened));
            },
        };
        if (round % 2) std::reverse(works.begin(), works.end());
        for (auto& w : works) w();
        std::fprintf(stderr, "  round %d: export %.3f s, larger %.3f s, import %.3f s\n",
                     round + 1, exports.back(), largerExports.back(), imports.back());
    }

    // The raw side made the same rows.
    {
        exchange::OpenedExport opened = exchange::OpenSealed(target, kPassword);
        for (const char* t : {"LEA_FORMS_STATUS", "EXPORT_FILE_INFO", "ATT_SD",
                              "VEMO_FORM_NOTES", "VemoLeaNotes", "ImportContactInfo"})
            if (rawCount(opened.path(), t) != rawCount(rawPlain, t))
                die(std::string("the raw export made other rows of ") + t);
    }
    sqlite3_close(rawWorking);
    app::adoUtils().CloseConn();

    line("export", exports, exportLimit);
    line("import", imports, importLimit);
    const double small = median(exports), big = median(largerExports);
    std::printf("export from a working database of %.1f MB instead of %.1f MB: %.3f s against "
                "%.3f s (%.2fx); its limit %.3f s against %.3f s\n",
                fs::file_size(larger) / 1e6, fs::file_size(county) / 1e6, big, small,
                small > 0 ? big / small : 0, largerLimit.total(), exportLimit.total());
}

}  // namespace exchangebench
