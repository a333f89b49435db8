// The start of the program on a large working database, and what SQLite's quick check of every
// page adds to it, on a working database five times the size of bench_exchange's county: the
// staged program's start up to its logon window, as a process of its own; the start's own work in
// a running process (app::Main up to the logon, the components already loaded), its check of the
// working database and raw SQLite's read of the same layout; and the quick check alone (raw
// SQLite) beside both starts.
// Not a test: the numbers depend on the machine.
// Run: bench_start [rounds]

#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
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
#include "win/Settings.h"

namespace {

namespace fs = std::filesystem;

// bench_exchange's county (the demo database with 80 more districts and 350 charter schools)
// takes 2.7 MB; the database here is five times that.
constexpr double kCountyMb = 2.7;
constexpr double kTimes = 5;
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

void makeCounty(const std::string& path) {
    rwdb::buildDatabase(RW_DB_SOURCE_DIR, path);
    sqlite3* db = bench::rawOpen(path);
    bench::rawExec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF");
    constexpr int kStep = 2;
    for (int year = 2004, first = 0; megabytes(path) < kCountyMb * kTimes; first += kStep) {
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

void rawQuickCheck(const std::string& path) {
    sqlite3* db = openAsItLies(path);
    if (rawColumn(db, "PRAGMA quick_check(1)") != std::vector<std::string>{"ok"})
        bench::die("the quick check found a fault in " + path);
    sqlite3_close(db);
}

// The installed program's start as a clerk's is: a process of its own on the offscreen platform,
// from its start to the logon window's activation, which the program's UI journal records. The
// program is then ended, and what its end would have taken into the database taken in, so that
// the next start finds it as an end leaves it.
double processStart(const std::string& dir, const std::string& database) {
    const std::string journal = dir + "/journal";
    fs::remove(journal);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ROLLWERK_SETTINGS_DIR", QString::fromStdString(dir));
    env.insert("ROLLWERK_RUNTIME_DIR", QString::fromStdString(dir + "/runtime"));
    env.insert("ROLLWERK_COMPONENT_REGISTRY", QString::fromStdString(dir + "/components.ini"));
    env.insert("ROLLWERK_UI_JOURNAL", QString::fromStdString(journal));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(RW_STAGE_DIR "/rollwerk405"), {});
    for (;;) {
        QFile f(QString::fromStdString(journal));
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains("activated\tLogon\t")) break;
        if (program.waitForFinished(1)) bench::die("the program ended before its logon window");
        if (clock.elapsed() > 60000) bench::die("no logon window within a minute");
    }
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    program.kill();
    program.waitForFinished();
    sqlite3* db = bench::rawOpen(database);
    bench::rawExec(db, "SELECT count(*) FROM sqlite_master");
    sqlite3_close(db);
    return ms;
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
    std::fprintf(stderr, "making the county...\n");
    rwdb::buildDatabase(RW_DB_SOURCE_DIR, shipped);
    makeCounty(database);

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
    auto start = [&] {
        bool logon = false;
        app::StartOptions options;
        options.showLogon = [&] { logon = true; };
        if (app::Main(options) != app::StartResult::Ran || !logon) bench::die("no logon");
        app::appState().gAdoUtils->CloseConn();
        app::appState() = app::AppState{};
        app::EndApp();
    };
    auto check = [&] {
        const rwdb::DatabaseCheck r = rwdb::checkWorkingDatabase(database, shipped);
        if (r.outcome != rwdb::DatabaseCheck::Outcome::Current) bench::die("not current");
    };

    // Once each, unmeasured: the components load and the file reaches the page cache.
    start();
    check();
    rawLayout(database);
    rawQuickCheck(database);
    processStart(dir, database);
    std::vector<double> processes, starts, checks, layouts, quick;
    for (int i = 0; i < rounds; ++i) {
        std::fprintf(stderr, "round %d...\n", i + 1);
        // The order alternates, so that neither side always finds the other's pages fresh.
        if (i % 2) quick.push_back(timed([&] { rawQuickCheck(database); }));
        processes.push_back(processStart(dir, database));
        starts.push_back(timed(start));
        checks.push_back(timed(check));
        layouts.push_back(timed([&] { rawLayout(database); }));
        if (i % 2 == 0) quick.push_back(timed([&] { rawQuickCheck(database); }));
    }
    const double p = bench::median(processes), s = bench::median(starts), c = bench::median(checks),
                 l = bench::median(layouts), q = bench::median(quick);
    std::printf("working database: %.1f MB (%.0f times the county of bench_exchange)\n",
                megabytes(database), kTimes);
    std::printf("the program's start to its logon window: %.0f ms\n", p);
    std::printf(
        "the start's own work in a running process: %.1f ms; its check of the working "
        "database %.1f ms, raw SQLite's read of the same layout %.1f ms, ratio %.2f\n",
        s, c, l, c / l);
    std::printf(
        "quick check (raw SQLite): %.1f ms, %.2f of the program's start, %.2f of the "
        "start's own work\n",
        q, q / p, q / s);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
