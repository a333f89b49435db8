// The start of the program on a working database at 1, 5 and 10 times bench_exchange's county:
// a clean start (nothing left beside the file) and a start after a kill (a save's log left beside
// it, with the record the program kept), each beside raw SQLite opening the same file: the start's
// check of the working database against raw SQLite's read of the same layout (clean) and raw
// SQLite opening the file with the log and ending (after a kill: the log taken in); with the bytes
// the clean check reads, against the file's size.
// Not a test: the numbers depend on the machine.
// Run: bench_start [rounds]

#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "RawSqlite.h"
#include "app/data/AppState.h"
#include "app/data/ProgramFolder.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/shell/Main.h"
#include "app/shell/Utilities.h"
#include "build/DatabaseBuilder.h"
#include "com/Registry.h"
#include "forms/ScriptedPresenter.h"
#include "upgrade/DatabaseUpgrade.h"
#include "upgrade/RecordingVfs.h"
#include "win/Settings.h"

namespace {

namespace fs = std::filesystem;

// bench_exchange's county (the demo database with 80 more districts and 350 charter schools)
// takes 2.7 MB.
constexpr double kCountyMb = 2.7;
constexpr int kLeas = 430;

double megabytes(const std::string& path) {
    return static_cast<double>(fs::file_size(path)) / 1e6;
}

std::vector<std::string> rawColumn(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        bench::die(sql + ": " + sqlite3_errmsg(db));
    std::vector<std::string> out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(st, 0);
        out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(st);
    return out;
}

// A part of the county: in every table keyed by year, period and LEA, a row for each of the LEAs
// `first` to `last` - 1 of county 98 in each of the three periods of `year`, every column filled
// (figures, short texts, dates), as a county's forms fill their pages.
void addLeas(sqlite3* db, int year, int first, int last) {
    const std::vector<std::string> tables = rawColumn(
        db,
        "SELECT m.name FROM sqlite_master m WHERE m.type = 'table' AND "
        "(SELECT count(*) FROM pragma_table_info(m.name) WHERE upper(name) IN "
        "('FISCAL_YEAR', 'PERIOD_ID', 'COUNTY_ID', 'SCHOOL_DISTRICT_ID', 'SCHOOL_ID')) = 5");
    for (const std::string& table : tables) {
        std::string names, values;
        for (const std::string& column :
             rawColumn(db, "SELECT name || '|' || upper(type) FROM pragma_table_info('" + table +
                               "') ORDER BY cid")) {
            const std::string name = column.substr(0, column.find('|'));
            const std::string type = column.substr(column.find('|') + 1);
            std::string upper = name;
            std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
            std::string value = "(l.l * 7 + p.p) % 5000 / 4.0";
            if (upper == "FISCAL_YEAR") value = std::to_string(year);
            if (upper == "PERIOD_ID") value = "p.p";
            if (upper == "COUNTY_ID") value = "98";
            if (upper == "SCHOOL_DISTRICT_ID") value = "60001 + l.l % 80";
            if (upper == "SCHOOL_ID") value = "CASE WHEN l.l < 80 THEN 0 ELSE 9900000 + l.l END";
            if (type.rfind("TEXT", 0) == 0 || type == "LONGTEXT") value = "'Larchmere'";
            if (type == "DATETIME") value = "'2004-10-01 10:00:00'";
            names += (names.empty() ? "\"" : ", \"") + name + "\"";
            values += (values.empty() ? "" : ", ") + value;
        }
        bench::rawExec(db, "INSERT OR IGNORE INTO \"" + table + "\" (" + names + ") SELECT " +
                               values + " FROM (WITH RECURSIVE n(l) AS (SELECT " +
                               std::to_string(first) + " UNION ALL SELECT l + 1 FROM n WHERE l < " +
                               std::to_string(last - 1) +
                               ") SELECT l FROM n) l, (SELECT 1 AS p UNION ALL SELECT 2 UNION ALL "
                               "SELECT 3) p");
    }
}

void makeCounty(const std::string& path, double times) {
    rwdb::buildDatabase(RW_DB_SOURCE_DIR, path);
    sqlite3* db = bench::rawOpen(path);
    bench::rawExec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF");
    constexpr int kStep = 2;
    for (int year = 2004, first = 0; megabytes(path) < kCountyMb * times; first += kStep) {
        if (first == kLeas) {
            first = 0;
            --year;
        }
        bench::rawExec(db, "BEGIN");
        addLeas(db, year, first, first + kStep);
        bench::rawExec(db, "COMMIT");
    }
    // In write-ahead mode, as the program keeps its working database.
    bench::rawExec(db, "PRAGMA journal_mode = WAL");
    sqlite3_close(db);
}

// The file read as the start's check reads one that nothing was left beside: as it lies, with no
// -wal or -shm made beside it.
sqlite3* openAsItLies(const std::string& path) {
    return bench::rawOpen("file:" + path + "?mode=ro&immutable=1",
                          SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

// Raw SQLite's read of what the start's check reads: the layout version and the tables.
void rawLayout(const std::string& path) {
    sqlite3* db = openAsItLies(path);
    rawColumn(db, "PRAGMA user_version");
    rawColumn(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    sqlite3_close(db);
}

// Raw SQLite opening the file with what lies beside it, reading its layout and ending: a log
// left there is taken in.
void rawOpenAndEnd(const std::string& path) {
    sqlite3* db = bench::rawOpen(path);
    rawColumn(db, "PRAGMA user_version");
    rawColumn(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    sqlite3_close(db);
}

// The bytes this process has read through the system so far.
long long bytesRead() {
    std::FILE* io = std::fopen("/proc/self/io", "r");
    long long n = -1;
    char key[64];
    long long value = 0;
    while (io && std::fscanf(io, "%63s %lld", key, &value) == 2)
        if (std::string(key) == "rchar:") n = value;
    if (io) std::fclose(io);
    return n;
}

// What a kill after a save leaves: `database` as the program wrote it (its record kept), a save of
// a row in each of the county's attendance tables committed into its log, copied to `to` (with the
// log and the record) while the connection still has them.
void killedAfterASave(const std::string& database, const std::string& to) {
    if (rwdb::keepWriteRecord(database) != 0) bench::die("no record of " + database);
    sqlite3* db = bench::rawOpen(database);
    bench::rawExec(db,
                   "PRAGMA wal_autocheckpoint = 0; UPDATE CONTACTS SET PHONE = '9165550122' "
                   "WHERE COUNTY_ID = 98");
    for (const char* side : {"", "-wal", "-record"})
        fs::copy_file(database + side, to + side, fs::copy_options::overwrite_existing);
    sqlite3_close(db);
    rwdb::stopKeepingWriteRecord(database);
}

void removeWithSideFiles(const std::string& path) {
    for (const char* side : {"", "-wal", "-shm", "-record"}) fs::remove(path + side);
}

template <class F>
double timed(F work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    std::string dir = (fs::temp_directory_path() / "bench-start-XXXXXX").string();
    if (!mkdtemp(dir.data())) bench::die("cannot make a program folder");
    for (const char* folder : {"Data", "Template", "Import", "Export", "Help", "runtime"})
        fs::create_directories(fs::path(dir) / folder);
    fs::permissions(fs::path(dir) / "runtime", fs::perms::owner_all);
    const std::string shipped = dir + "/Template/RADUZU.mdb";
    const std::string database = dir + "/Data/RADUZU.mdb";
    rwdb::buildDatabase(RW_DB_SOURCE_DIR, shipped);
    makeCounty(database, 1);

    qputenv("ROLLWERK_RUNTIME_DIR", QByteArray::fromStdString(dir + "/runtime"));
    win::SetSettingsDir(QString::fromStdString(dir));
    win::SaveSetting("OSB-QVN", "Setting", "Database", QString::fromStdString(database));
    app::setProgramFolder(QString::fromStdString(dir));
    com::Registry::setPath(fs::path(dir) / "components.ini");
    for (const auto& [progid, library] :
         {std::pair{"OSBCalculate2004P2.clsCalculate", "OSBCalculate2004P2.so"},
          std::pair{"OSBValidate2004P2.clsValidate", "OSBValidate2004P2.so"}})
        com::Registry::add(progid, fs::weakly_canonical(fs::path(RW_STAGE_DIR) / library));

    forms::ScriptedPresenter presenter;
    presenter.onFailure = [](const QString& message) {
        bench::die("the start showed a message: " + message.toStdString());
    };
    forms::PresenterScope scope(presenter);
    auto check = [&](const std::string& file) {
        const rwdb::DatabaseCheck r = rwdb::checkWorkingDatabase(file, shipped);
        rwdb::stopKeepingWriteRecord(file);
        if (r.outcome != rwdb::DatabaseCheck::Outcome::Current)
            bench::die("not current: " + r.reason);
        if (!r.kept.empty() || !r.takenIn.empty()) bench::die("the log was not vouched for");
    };
    const std::string killed = dir + "/Data/killed.mdb", raw = dir + "/Data/raw.mdb";
    for (const double times : {1.0, 5.0, 10.0}) {
        std::fprintf(stderr, "making the county at %.0fx...\n", times);
        removeWithSideFiles(database);
        makeCounty(database, times);
        // Once each, unmeasured: the file reaches the page cache.
        check(database);
        rawLayout(database);
        std::vector<double> clean, layouts, afterKill, rawAfterKill;
        long long read = 0;
        for (int i = 0; i < rounds; ++i) {
            // The order alternates, so that neither side always finds the other's pages fresh.
            if (i % 2) layouts.push_back(timed([&] { rawLayout(database); }));
            const long long before = bytesRead();
            clean.push_back(timed([&] { check(database); }));
            read = std::max(read, bytesRead() - before);
            if (i % 2 == 0) layouts.push_back(timed([&] { rawLayout(database); }));
            removeWithSideFiles(killed);
            killedAfterASave(database, killed);
            removeWithSideFiles(raw);
            for (const char* side : {"", "-wal"})
                fs::copy_file(killed + side, raw + side, fs::copy_options::overwrite_existing);
            afterKill.push_back(timed([&] { check(killed); }));
            rawAfterKill.push_back(timed([&] { rawOpenAndEnd(raw); }));
        }
        const double c = bench::median(clean), l = bench::median(layouts),
                     k = bench::median(afterKill), rk = bench::median(rawAfterKill);
        std::printf(
            "%.0fx the county (%.1f MB): clean start %.1f ms, raw SQLite %.1f ms, ratio "
            "%.2f, %.1f MB read (%.3f of the file); after a kill %.1f ms, raw SQLite "
            "%.1f ms, ratio %.2f\n",
            times, megabytes(database), c, l, c / l, double(read) / 1e6,
            double(read) / 1e6 / megabytes(database), k, rk, k / rk);
        std::fflush(stdout);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
