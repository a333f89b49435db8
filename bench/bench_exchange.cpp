// The certified export and import against their limits, in the same run: a district's export of
// its attendance out of a county's working database (80 districts and 350 charter schools
// besides the demo county's own), and the county office's import of that file. The limit of the
// export is the key derivation, the sealing of the file's bytes and the raw SQLite work on the
// same rows (a new file with the same tables and rows, copied over an attached database in one
// transaction); the limit of the import is the derivation, the unsealing and the raw work of
// writing the file's rows into the working database in one transaction. Each work runs in
// interleaved rounds and the medians are compared. The export runs again on a working database
// with many more years of every LEA's data, which it should not feel. Last, the county office's
// run over its whole county at 1x and 5x, against raw SQLite doing the same work. Not a test: the
// numbers depend on the machine. Run: bench_exchange (everything) or bench_exchange county (the
// county office's line alone).

#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RawSqlite.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/exchange/AsciiCheck.h"
#include "app/exchange/AsciiCodec.h"
#include "app/exchange/AsciiExport.h"
#include "app/exchange/AsciiStore.h"
#include "app/certify/frmQuestions.h"
#include "app/exchange/ExportCopy.h"
#include "app/exchange/Seal.h"
#include "app/export/ExportFile.h"
#include "app/export/ExportRun.h"
#include "app/export/ExportSelection.h"
#include "app/import/ImportRun.h"
#include "app/shell/frmStatus.h"
#include "app/status/CertKeys.h"
#include "build/DatabaseBuilder.h"
#include "forms/Buttons.h"
#include "forms/ScriptedPresenter.h"
#include "vb/DateTime.h"
#include "vb/ErrorHandler.h"
#include "win/Settings.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 7;
constexpr int kCountyRounds = 11;  // the county office's line: its 5x runs feel a busy machine most
constexpr int kDistricts = 80;
constexpr int kCharters = 350;
constexpr int kOtherYears = 14;  // of the larger working database: 1990 to 2003, three periods
constexpr int kCounty = 98, kDistrict = 98765, kOffice = 10980, kYear = 2004, kPeriod = 2;
constexpr char kPassword[] = "KWZ";
constexpr char kStamp[] = "2005-01-05 14:03:22";

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// ---- raw SQLite

using bench::die;
using bench::median;
using bench::rawExec;
using bench::rawOpen;

std::vector<std::string> rawColumn(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        die(sql.substr(0, 120) + ": " + sqlite3_errmsg(db));
    std::vector<std::string> out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        out.push_back(t ? reinterpret_cast<const char*>(t) : "");
    }
    sqlite3_finalize(st);
    return out;
}

long rawCount(const std::string& file, const std::string& table) {
    sqlite3* db = rawOpen(file, SQLITE_OPEN_READONLY);
    const auto n = rawColumn(db, "SELECT count(*) FROM \"" + table + "\"");
    sqlite3_close(db);
    return n.empty() ? -1 : std::stol(n[0]);
}

// ---- the county

// The program's working database: its setting, and the shared connection opened on it.
void useDatabase(const std::string& path) {
    auto& state = app::appState();
    if (state.gAdoUtils) state.gAdoUtils->CloseConn();
    win::SaveSetting("OSB-QVN", "Setting", "Database", QString::fromStdString(path));
    state.gAdoUtils = std::make_unique<app::clsMyAdoUtils>();
    app::adoUtils().OpenConn();
}

// A statement prepared once, run with its values bound in order (numbers as numbers).
class Statement {
  public:
    Statement(sqlite3* db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK)
            die(sql.substr(0, 120) + ": " + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(st_); }
    void run(const std::vector<double>& numbers, const std::vector<std::string>& texts = {}) {
        int at = 1;
        for (double n : numbers) {
            if (n == static_cast<double>(static_cast<int64_t>(n)))
                sqlite3_bind_int64(st_, at++, static_cast<int64_t>(n));
            else
                sqlite3_bind_double(st_, at++, n);
        }
        for (const std::string& t : texts) sqlite3_bind_text(st_, at++, t.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st_) != SQLITE_DONE) die(sqlite3_errmsg(db_));
        sqlite3_reset(st_);
    }

  private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// The insert of an attendance form's row: the LEA key, then one figure in every DOUBLE column.
std::string formInsert(sqlite3* db, const std::string& form) {
    std::string columns, values;
    for (const std::string& c :
         rawColumn(db, "SELECT name FROM pragma_table_info('" + form + "') WHERE type = 'DOUBLE'")) {
        columns += ", \"" + c + "\"";
        values += ", ?6";
    }
    return "INSERT OR IGNORE INTO " + form +
           " (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID" + columns +
           ") VALUES (?1, ?2, ?3, ?4, ?5" + values + ")";
}

// 80 districts and 350 charter schools (`scale` times as many) beside the demo county's LEAs,
// each with its attendance form (every figure filled), status row, signers' answers, contact and
// note: in the report year's second period, and with `years` > 0 in every period of that many
// years before it too.
void fillCounty(const std::string& path, int years, int scale = 1) {
    const int districts = kDistricts * scale, charters = kCharters * scale;
    sqlite3* db = rawOpen(path);
    rawExec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    {
        Statement lea(db, "INSERT INTO QVN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                          "SCHOOL_ID, LEA_TYPE, COUNTY_NAME, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, "
                          "STAT_TYPE, DISTRICT_TYPE, CHARTER_ID) VALUES (?1, 98, ?2, ?3, ?4, "
                          "'Larchmere County', ?5, ?6, 'OPEN', 'UNIFIED', ?7)");
        for (int d = 0; d < districts; ++d) {
            const std::string name = "District " + std::to_string(60001 + d);
            lea.run({kYear, 60001.0 + d, 0, 3}, {name, name, "N"});
        }
        for (int c = 0; c < charters; ++c)
            lea.run({kYear, 60001.0 + c % districts, 9900001.0 + c, 4},
                    {"District " + std::to_string(60001 + c % districts),
                     "Charter " + std::to_string(9900001 + c), "Y"});
    }
    struct Lea {
        double district, school;
        bool charter;
    };
    std::vector<Lea> leas;
    for (const std::string& l : rawColumn(
             db, "SELECT SCHOOL_DISTRICT_ID || ',' || SCHOOL_ID || ',' || LEA_TYPE FROM QVN_LEAS "
                 "WHERE COUNTY_ID = 98 AND FISCAL_YEAR = " + std::to_string(kYear))) {
        const size_t a = l.find(','), b = l.rfind(',');
        leas.push_back({std::stod(l.substr(0, a)), std::stod(l.substr(a + 1, b - a - 1)),
                        l.substr(b + 1) == "4"});
    }
    std::string directory;
    for (const std::string& c :
         rawColumn(db, "SELECT name FROM pragma_table_info('QVN_LEAS') WHERE cid > 0 ORDER BY cid"))
        directory += ", \"" + c + "\"";
    Statement district(db, formInsert(db, "ATT_SD")), charter(db, formInsert(db, "ATT_CS_RL"));
    Statement status(db, "INSERT OR IGNORE INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, "
                         "COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, "
                         "NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_MODIFIED_DATE, "
                         "LAST_EDIT_CHECK_DATE) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 1, 0, 0, "
                         "'2004-10-01 10:00:00', '2004-10-01 10:30:00')");
    Statement note(db, "INSERT OR IGNORE INTO VEMO_FORM_NOTES VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
                       "'Reviewed with the business office.')");
    Statement answers(db, "INSERT OR IGNORE INTO VemoLeaNotes (FISCAL_YEAR, PERIOD_ID, "
                          "COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, TYPE, Qn1, Qn2, "
                          "Qn1Comments) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 1, 1, 'Certified by the "
                          "board.')");
    Statement contact(db, "INSERT OR IGNORE INTO ImportContactInfo (FISCAL_YEAR, PERIOD_ID, "
                          "county_id, school_district_id, school_id, SCHOOL_DISTRICT_NAME, "
                          "CONTACT, PHONE) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, '(916)555-0100 * ')");
    int n = 0;
    for (int y = kYear - years; y <= kYear; ++y) {
        if (y < kYear)
            rawExec(db, "INSERT OR IGNORE INTO QVN_LEAS SELECT " + std::to_string(y) + directory +
                            " FROM QVN_LEAS WHERE "
                            "FISCAL_YEAR = " + std::to_string(kYear));
        for (int p = 1; p <= 3; ++p) {
            if (y == kYear ? p != kPeriod : false) continue;
            for (const Lea& l : leas) {
                const std::vector<double> key = {double(y), double(p), kCounty, l.district, l.school};
                std::vector<double> row = key;
                row.push_back((++n % 5000) / 4.0);
                (l.charter ? charter : district).run(row);
                row = key;
                row.push_back(l.charter ? 41 : 21);
                row.push_back(1000 + n);
                status.run(row);
                note.run(key, {l.charter ? "ATT_CS_RL" : "ATT_SD"});
                answers.run(key, {"SD"});
                answers.run(key, {"COE"});
                const std::string d = "District " + std::to_string(int64_t(l.district));
                contact.run(key, {d, "Contact of " + d});
            }
        }
    }
    rawExec(db, "COMMIT");
    sqlite3_close(db);

    // The certification keys of the report period's attendance rows, as a save stamps them.
    auto conn = std::make_shared<ado::Connection>();
    conn->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path);
    for (const char* form : {"ATT_SD", "ATT_CS_RL"}) {
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        rs->Open(std::string("SELECT * FROM ") + form + " WHERE FISCAL_YEAR = 2004 AND PERIOD_ID = 2",
                 conn, ado::adOpenStatic, ado::adLockBatchOptimistic, ado::adCmdText);
        app::SetCertKeysInRs(form, rs, false);
        rs->UpdateBatch();
    }
    conn->Close();
}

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
    exchange::ExportCopy file(working);
    const auto prepared = app::exporting::PrepareExportCopy(file, districtExport());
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

// ---- the seal's own costs, as libsodium gives them at the parameters the seal writes

double derivation() {
    unsigned char key[crypto_secretstream_xchacha20poly1305_KEYBYTES];
    unsigned char salt[crypto_pwhash_SALTBYTES];
    randombytes_buf(salt, sizeof salt);
    const auto start = Clock::now();
    if (crypto_pwhash(key, sizeof key, kPassword, sizeof kPassword - 1, salt,
                      crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        die("no memory for the derivation");
    return secondsSince(start);
}

std::vector<unsigned char> readAll(const std::string& path) {
    std::vector<unsigned char> bytes(fs::file_size(path));
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f || std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) die("cannot read " + path);
    std::fclose(f);
    return bytes;
}

// The key of the raw seal: the derivation is timed on its own.
unsigned char gKey[crypto_secretstream_xchacha20poly1305_KEYBYTES];

constexpr size_t kChunk = 65536;
constexpr size_t kSealedChunk = kChunk + crypto_secretstream_xchacha20poly1305_ABYTES;

// Encrypts the plain file in 64 KiB chunks into `sealed` and syncs it, as the seal does.
double rawSeal(const std::string& plain, const std::string& sealed) {
    const auto start = Clock::now();
    const std::vector<unsigned char> bytes = readAll(plain);
    unsigned char header[crypto_secretstream_xchacha20poly1305_HEADERBYTES];
    crypto_secretstream_xchacha20poly1305_state state;
    crypto_secretstream_xchacha20poly1305_init_push(&state, header, gKey);
    FILE* out = std::fopen(sealed.c_str(), "wb");
    if (!out) die("cannot write " + sealed);
    std::fwrite(header, 1, sizeof header, out);
    std::vector<unsigned char> chunk(kSealedChunk);
    size_t at = 0;
    do {
        const size_t n = std::min(kChunk, bytes.size() - at);
        unsigned long long len = 0;
        const bool last = at + n == bytes.size();
        crypto_secretstream_xchacha20poly1305_push(
            &state, chunk.data(), &len, bytes.data() + at, n, nullptr, 0,
            last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : 0);
        std::fwrite(chunk.data(), 1, len, out);
        at += n;
    } while (at < bytes.size());
    std::fflush(out);
    ::fsync(fileno(out));
    std::fclose(out);
    return secondsSince(start);
}

// Authenticates and decrypts what rawSeal wrote into a plain file, as the reader does.
double rawUnseal(const std::string& sealed, const std::string& plain) {
    const auto start = Clock::now();
    const std::vector<unsigned char> bytes = readAll(sealed);
    crypto_secretstream_xchacha20poly1305_state state;
    if (crypto_secretstream_xchacha20poly1305_init_pull(&state, bytes.data(), gKey) != 0)
        die("the raw seal does not open");
    std::vector<unsigned char> out(bytes.size());
    size_t done = 0;
    for (size_t at = crypto_secretstream_xchacha20poly1305_HEADERBYTES; at < bytes.size();
         at += kSealedChunk) {
        unsigned long long len = 0;
        unsigned char tag = 0;
        if (crypto_secretstream_xchacha20poly1305_pull(&state, out.data() + done, &len, &tag,
                                                       bytes.data() + at,
                                                       std::min(kSealedChunk, bytes.size() - at),
                                                       nullptr, 0) != 0)
            die("the raw seal does not open");
        done += len;
    }
    FILE* f = std::fopen(plain.c_str(), "wb");
    if (!f) die("cannot write " + plain);
    std::fwrite(out.data(), 1, done, f);
    std::fclose(f);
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

// ---- the ASCII import of the charter block grant rows, at the county's size and five times it

constexpr int kAsciiRounds = 5;

// The directory of a county at `scale` times its size (80 districts and 350 charter schools per
// scale) and its attendance rows of the report period: each district its district attendance
// row, each charter school three charter block grant rows (its resident ADA, the ADA of pupils
// of the next district, its supplemental hours), every figure filled.
void fillAsciiCounty(const std::string& path, int scale) {
    sqlite3* db = rawOpen(path);
    rawExec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    const int districts = kDistricts * scale, charters = kCharters * scale;
    {
        Statement lea(db,
                      "INSERT INTO QVN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                      "SCHOOL_ID, LEA_TYPE, COUNTY_NAME, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, "
                      "STAT_TYPE, DISTRICT_TYPE, CHARTER_ID, CS_BA_CHARTER_FILL_BY_DIST) VALUES "
                      "(2004, 98, ?1, ?2, ?3, 'Larchmere County', ?4, ?5, 'OPEN', 'UNIFIED', "
                      "?6, 0)");
        for (int d = 0; d < districts; ++d) {
            const std::string name = "District " + std::to_string(60001 + d);
            lea.run({60001.0 + d, 0, 3}, {name, name, "N"});
        }
        for (int c = 0; c < charters; ++c)
            lea.run({60001.0 + c % districts, 9900001.0 + c, 4},
                    {"District " + std::to_string(60001 + c % districts),
                     "Charter " + std::to_string(9900001 + c), "Y"});
    }
    Statement district(db, formInsert(db, "ATT_SD"));
    for (int d = 0; d < districts; ++d)
        district.run({kYear, kPeriod, kCounty, 60001.0 + d, 0, 12.5 + d});
    std::string columns, values;
    for (const std::string& c : rawColumn(db,
                                          "SELECT name FROM pragma_table_info('ATT_CS_BG_U') "
                                          "WHERE type = 'DOUBLE'")) {
        columns += ", \"" + c + "\"";
        values += ", ?8";
    }
    Statement charter(db,
                      "INSERT INTO ATT_CS_BG_U (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                      "SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, "
                      "TYPE, FORM_NO" +
                          columns + ") VALUES (?1, ?2, ?3, ?4, ?5, ?3, ?6, ?7, 45" + values + ")");
    for (int c = 0; c < charters; ++c) {
        const double own = 60001.0 + c % districts, next = 60001.0 + (c + 1) % districts;
        const std::vector<double> lea = {kYear, kPeriod, kCounty, own, 9900001.0 + c};
        auto row = [&](double residence, double type, double figure) {
            std::vector<double> v = lea;
            v.insert(v.end(), {residence, type, figure});
            charter.run(v);
        };
        row(own, 1, 40.25 + c % 97);
        row(next, 11, 3.5 + c % 13);
        row(own, 2, 1200 + c % 401);
    }
    rawExec(db, "COMMIT");
    sqlite3_close(db);
}

// One import of the file's rows into the working database that `conn` is open on, check and
// store; the rows and status rows of the program are emptied first, so that every round copies
// the same rows. Dies unless every line's row was copied.
double programAsciiImport(const ado::ConnectionPtr& conn, const std::string& table,
                          const std::string& file, long rows) {
    app::paramquery::execute(conn, "DELETE FROM [" + table + "]", {});
    app::paramquery::execute(conn,
                             "DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO IN (SELECT FORM_NO "
                             "FROM OSB_VEMO_FORMS WHERE FORM_NAME = ?)",
                             {vb::Variant(table)});
    const auto start = Clock::now();
    app::ascii::LineReader lines(file);
    const app::ascii::CheckedFile checked =
        app::ascii::checkAsciiFile(conn, lines, {kYear, kPeriod, kCounty, 2, kOffice, 0});
    if (!checked.accepted) die("the ASCII file was rejected: " + checked.rule);
    const app::ascii::StoreResult stored = app::ascii::storeAsciiFile(
        conn, checked, [](const std::string&, const std::string&) -> int16_t { return 1; });
    const double s = secondsSince(start);
    if (!stored.stored || stored.copied != rows)
        die("the ASCII import stored " + std::to_string(stored.copied) + " of " +
            std::to_string(rows) + " rows: " + stored.failure);
    return s;
}

// The ASCII import of a program's rows of every LEA of the county at its size and at five times
// it, the file written by the program's ASCII export; interleaved rounds, medians.
void asciiImportLine(const std::string& folder, const std::function<void(const std::string&)>& use,
                     const char* what, const std::string& table, int32_t form) {
    struct Scale {
        int times;
        std::string database, file;
        long rows = 0;
        std::vector<double> seconds;
    };
    std::vector<Scale> scales;
    for (int times : {1, 5}) {
        Scale s{times,
                folder + "/ascii-" + std::to_string(times) + "x.mdb",
                folder + "/ascii-" + table + "-" + std::to_string(times) + "x.txt",
                0,
                {}};
        if (!fs::exists(s.database)) {
            rwdb::buildDatabase(RW_DB_SOURCE_DIR, s.database);
            fillAsciiCounty(s.database, times);
        }
        use(s.database);
        app::ascii::ExportRequest request{table, form, {}, kYear, kPeriod, 2, s.file};
        sqlite3* db = rawOpen(s.database, SQLITE_OPEN_READONLY);
        for (const std::string& l :
             rawColumn(db, "SELECT DISTINCT SCHOOL_DISTRICT_ID || ',' || SCHOOL_ID FROM [" + table +
                               "] WHERE COUNTY_ID = 98 AND FISCAL_YEAR = 2004 AND PERIOD_ID = 2")) {
            const size_t comma = l.find(',');
            request.leas.push_back({l.substr(0, comma), l.substr(comma + 1), "98"});
        }
        s.rows = std::stol(rawColumn(db, "SELECT count(*) FROM [" + table + "]")[0]);
        sqlite3_close(db);
        const app::ascii::ExportResult written =
            app::ascii::exportAsciiFile(app::adoUtils().Conn(), request);
        if (!written.exported) die("the ASCII export wrote nothing: " + written.failure);
        scales.push_back(std::move(s));
    }
    for (int round = 0; round < kAsciiRounds; ++round) {
        for (size_t k = 0; k < scales.size(); ++k) {
            Scale& s = scales[round % 2 ? scales.size() - 1 - k : k];
            use(s.database);
            s.seconds.push_back(programAsciiImport(app::adoUtils().Conn(), table, s.file, s.rows));
        }
        std::fprintf(stderr, "  %s round %d: 1x %.3f s, 5x %.3f s\n", what, round + 1,
                     scales[0].seconds.back(), scales[1].seconds.back());
    }
    const double one = median(scales[0].seconds), five = median(scales[1].seconds);
    std::printf("%s: 1x %.3f s, 5x %.3f s, growth %.2f\n", what, one, five,
                one > 0 ? five / one : 0);
}

// ---- the rounds

// The medians of a limit's parts: the derivation, the sealing (or unsealing) of the bytes, the
// raw SQLite work.
struct Limit {
    std::vector<double> derivation, seal, rows;
};

void line(const char* what, const std::vector<double>& whole, const Limit& limit) {
    const double w = median(whole), d = median(limit.derivation), s = median(limit.seal),
                 r = median(limit.rows);
    const double l = d + s + r;
    std::printf("%s: %.3f s, limit %.3f s (derivation %.3f, raw rows %.3f), ratio %.2f\n", what, w,
                l, d, r, l > 0 ? w / l : 0);
}

// ---- the county office's export of the whole county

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
    fillCounty(c.working, 0, scale);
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
double programCountyExport(County& c, CountyClerk& clerk) {
    for (const auto& e : fs::directory_iterator(c.exportFolder)) fs::remove(e.path());
    app::exporting::ExportSelection selection(c.screen);
    selection.load();
    selection.leaTree().changeStatus(0);
    selection.programTree().changeStatus(0);
    const app::exporting::ExportRunArgs args = selection.startArgs(false);
    c.formNos = args.formNos;
    clerk.asked = 0;
    const auto start = Clock::now();
    const auto result = app::exporting::ExportCertified(selection, args);
    const double s = secondsSince(start);
    if (result.fileName.empty()) die("the county office exported nothing");
    if (clerk.asked != 1) die("the county office signed " + std::to_string(clerk.asked) + " times");
    if (c.fileTables.empty()) {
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
    rawExec(db,
            "INSERT INTO LEA_FORMS_STATUS SELECT x.* FROM temp.pairs k CROSS JOIN w.LEA_FORMS_STATUS x "
            "ON x.FISCAL_YEAR = 2004 AND x.PERIOD_ID = 2 AND x.COUNTY_ID = 98 AND "
            "x.SCHOOL_DISTRICT_ID = k.d AND x.SCHOOL_ID = k.s AND x.FORM_NO = k.f WHERE "
            "(x.SCHOOL_DISTRICT_ID, x.SCHOOL_ID) NOT IN (SELECT SCHOOL_DISTRICT_ID, SCHOOL_ID "
            "FROM w.QVN_LEAS WHERE COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID <> 10980 AND LEA_TYPE = "
            "4 AND CS_BA_CHARTER_FILL_BY_DIST = -1);"
            "INSERT INTO EXPORT_FILE_INFO SELECT f.FORM_NAME, s.FISCAL_YEAR, s.PERIOD_ID, "
            "s.COUNTY_ID, s.SCHOOL_DISTRICT_ID, s.SCHOOL_ID, l.SCHOOL_NAME, "
            "l.SCHOOL_DISTRICT_NAME, s.CERTIFICATE_NUMBER, '" + std::string(kStamp) + "', 'Pat "
            "Quill', '(916)555-0100 * ', '', 'pat@example.org', '' FROM LEA_FORMS_STATUS s JOIN "
            "w.OSB_VEMO_FORMS f ON f.FORM_NO = s.FORM_NO JOIN w.QVN_LEAS l ON l.FISCAL_YEAR = "
            "s.FISCAL_YEAR AND l.COUNTY_ID = s.COUNTY_ID AND l.SCHOOL_DISTRICT_ID = "
            "s.SCHOOL_DISTRICT_ID AND l.SCHOOL_ID = s.SCHOOL_ID ORDER BY f.FORM_NAME, "
            "s.COUNTY_ID, s.SCHOOL_DISTRICT_ID, s.SCHOOL_ID;"
            "INSERT INTO VEMO_FORM_NOTES SELECT x.* FROM EXPORT_FILE_INFO e JOIN "
            "w.VEMO_FORM_NOTES x ON e.form_group_name = x.FORM_NAME AND " + key + ";"
            "INSERT INTO ATT_SD SELECT x.* FROM EXPORT_FILE_INFO e JOIN w.ATT_SD x ON "
            "e.form_group_name = 'ATT_SD' AND " + key + ";"
            "INSERT INTO ATT_CS_RL SELECT x.* FROM EXPORT_FILE_INFO e JOIN w.ATT_CS_RL x ON "
            "e.form_group_name = 'ATT_CS_RL' AND " + key + ";"
            "INSERT INTO VemoLeaNotes SELECT * FROM w.VemoLeaNotes WHERE " + period +
            " AND COUNTY_ID = 98;"
            "INSERT INTO ImportContactInfo SELECT * FROM w.ImportContactInfo WHERE " + period +
            " AND county_id = 98;"
            "INSERT OR IGNORE INTO ImportContactInfo (county_id, school_district_id, "
            "SCHOOL_DISTRICT_NAME, SCHOOL_NAME, school_id, FISCAL_YEAR, PERIOD_ID) VALUES (98, "
            "10980, 'Larchmere County Office of Education', '', 0, 2004, 2);"
            "UPDATE ImportContactInfo SET CERTIFIED_DATE = '" + std::string(kStamp) + "', "
            "CONTACT = 'Pat Quill', PHONE = '(916)555-0100 * ', FAX = '', EMAIL = "
            "'pat@example.org' WHERE county_id = 98 AND school_district_id = 10980 AND "
            "school_id = 0 AND " + period + ";"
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

// The county office's export against its limit at 1x and 5x, in interleaved rounds; then the
// check that the raw side made the same rows as the program's last file holds.
void countyExportLine(const QTemporaryDir& dir) {
    CountyClerk clerk;
    forms::PresenterScope scope(clerk);
    struct Scale {
        County county;
        std::vector<double> program;
        Limit limit;
    };
    std::vector<Scale> scales;
    for (int scale : {1, 5}) scales.push_back({makeCounty(dir, scale), {}, {}});

    const std::string plain = dir.filePath("raw-county.db").toStdString();
    const std::string sealed = dir.filePath("raw-county.sealed").toStdString();
    for (int round = 0; round < kCountyRounds; ++round) {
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
            };
            if (round % 2) std::reverse(works.begin(), works.end());
            for (auto& w : works) w();
            sqlite3_close(working);
            std::fprintf(stderr, "  round %d, %dx: county export %.3f s, raw rows %.3f s\n",
                         round + 1, s.county.scale, s.program.back(), s.limit.rows.back());
        }
    }
    for (Scale& s : scales) {
        const auto files = fs::directory_iterator(s.county.exportFolder);
        const std::string file = fs::begin(files)->path().string();
        sqlite3* working = rawOpen(s.county.working);
        rawCountyExport(working, s.county, plain);
        sqlite3_close(working);
        exchange::OpenedExport opened = exchange::OpenSealed(file, kPassword);
        for (const std::string& t : s.county.fileTables)
            if (rawCount(opened.path(), t) != rawCount(plain, t))
                die("the raw county export made other rows of " + t + ": " +
                    std::to_string(rawCount(plain, t)) + " instead of " +
                    std::to_string(rawCount(opened.path(), t)));
    }
    app::adoUtils().CloseConn();
    auto ratio = [](const Scale& s) {
        const double l = median(s.limit.derivation) + median(s.limit.seal) + median(s.limit.rows);
        return l > 0 ? median(s.program) / l : 0;
    };
    const double small = median(scales[0].program), big = median(scales[1].program);
    std::fprintf(stderr, "  county export at 1x %.3f s, at 5x %.3f s\n", small, big);
    std::printf("county export: 1x ratio %.2f, 5x ratio %.2f, growth %.2f\n", ratio(scales[0]),
                ratio(scales[1]), small > 0 ? big / small : 0);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    if (sodium_init() < 0) die("libsodium cannot start");
    crypto_secretstream_xchacha20poly1305_keygen(gKey);
    QTemporaryDir dir;
    if (!dir.isValid()) die("no temporary folder");
    const std::string county = dir.filePath("RADUZU.mdb").toStdString();
    const std::string larger = dir.filePath("RADUZU-years.mdb").toStdString();
    const std::string importing = dir.filePath("Data/RADUZU.mdb").toStdString();
    const std::string target = dir.filePath("Export/RollwerkV4_05_2_98_98765").toStdString();
    const std::string rawPlain = dir.filePath("raw-export.db").toStdString();
    const std::string rawSealed = dir.filePath("raw-export.sealed").toStdString();
    const std::string rawOpened = dir.filePath("raw-opened.db").toStdString();
    fs::create_directories(dir.filePath("Data").toStdString());
    fs::create_directories(dir.filePath("Export").toStdString());
    setenv("TMPDIR", dir.path().toUtf8().constData(), 1);
    win::SetSettingsDir(dir.filePath("settings"));
    vb::ScopedErrorHandler handler{[](const vb::Err& e, std::string_view module,
                                      std::string_view procedure) -> vb::ErrAction {
        die(std::string(module) + "." + std::string(procedure) + ": " + e.Description);
    }};

    try {
        // "county": the county office's line alone.
        if (argc > 1 && std::string(argv[1]) == "county") {
            app::appState().gGlobalParam = std::make_unique<app::clsGlobalParam>();
            countyExportLine(dir);
            return 0;
        }
        std::fprintf(stderr, "making the county (%d districts, %d charter schools)...\n",
                     kDistricts, kCharters);
        rwdb::buildDatabase(RW_DB_SOURCE_DIR, county);
        fs::copy_file(county, larger);
        // The program's shared connection: the certification keys read the tables' columns
        // through it; then the county office's installation, which imports.
        auto& state = app::appState();
        state.gGlobalParam = std::make_unique<app::clsGlobalParam>();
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
                    small > 0 ? big / small : 0,
                    median(largerLimit.derivation) + median(largerLimit.seal) +
                        median(largerLimit.rows),
                    median(exportLimit.derivation) + median(exportLimit.seal) +
                        median(exportLimit.rows));

        // The ASCII import: the charter block grant rows, and the district attendance rows.
        asciiImportLine(dir.path().toStdString(), useDatabase, "ascii import", "ATT_CS_BG_U", 45);
        asciiImportLine(dir.path().toStdString(), useDatabase,
                        "ascii import of district attendance", "ATT_SD", 21);
        app::adoUtils().CloseConn();
        countyExportLine(dir);
    } catch (const vb::Err& e) {
        die(e.Description);
    } catch (const std::exception& e) {
        die(e.what());
    }
    return 0;
}
