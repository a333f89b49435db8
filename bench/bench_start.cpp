// The start of the program on a working database at 1, 5 and 10 times bench_exchange's county
// (the county office's whole county, every form its clerks fill: exchange/Common.h, fillCounty): a
// clean start (nothing left beside the file) and a start after a kill (a save's log left beside
// it where the killed program wrote it, with the record it kept), each beside raw SQLite opening
// the same file (a copy of it and its log made before the kill): the start's
// check of the working database against raw SQLite's read of the same layout (clean) and raw
// SQLite opening the file with the log and ending (after a kill: the log taken in); with the bytes
// the clean check reads, against the file's size. A real start is a process of its own, so each
// side of each round is timed in a fresh process (this program run again with "--once"), and so
// is the check's first read of the system's table of file locks (whether another program has the
// file), its own line.
// Not a test: the numbers depend on the machine.
// Run: bench_start [rounds] [scales...] (9 rounds at 1, 5 and 10 times by default)

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "RawSqlite.h"
#include "app/data/AppState.h"
#include "app/data/ProgramFolder.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/shell/Main.h"
#include "app/shell/Utilities.h"
#include "build/DatabaseBuilder.h"
#include "com/Registry.h"
#include "exchange/Common.h"
#include "forms/ScriptedPresenter.h"
#include "upgrade/DatabaseUpgrade.h"
#include "upgrade/JournalCheck.h"
#include "upgrade/RecordingVfs.h"
#include "vb/ErrorHandler.h"
#include "win/Settings.h"

namespace {

namespace fs = std::filesystem;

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

// The county at `scale` times bench_exchange's, as its county export makes it: filled as its
// clerks fill it, in write-ahead mode. `columns`: a copy of the empty database the shared
// connection reads the tables' columns from.
void makeCounty(const std::string& path, const std::string& columns, int scale) {
    rwdb::buildDatabase(RW_DB_SOURCE_DIR, path);
    if (!fs::exists(columns)) fs::copy_file(path, columns);
    exchangebench::useDatabase(columns);
    exchangebench::fillCounty(path, 0, scale, true);
    sqlite3* db = bench::rawOpen(path);
    bench::rawExec(db, "PRAGMA journal_mode = WAL");
    sqlite3_close(db);
    app::adoUtils().CloseConn();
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

// What a kill of the program after a save leaves, where it lies: a process of its own keeps the
// record of `database` (as the program does from its start), saves the county's contacts with a
// phone number of the round's own (so that every round's log holds the save's pages), copies the
// file and its log to `raw` for raw SQLite's side, and is killed with its connection open.
void killedAfterASave(const std::string& database, const std::string& raw, int round) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (rwdb::keepWriteRecord(database) != 0) bench::die("no record of " + database);
        sqlite3* db = bench::rawOpen(database);
        bench::rawExec(db, "PRAGMA wal_autocheckpoint = 0; UPDATE CONTACTS SET PHONE = '916555" +
                               std::to_string(1000 + round) + "' WHERE COUNTY_ID = 98");
        if (sqlite3_changes(db) == 0) bench::die("the save changed no row");
        // A log of its header alone holds no save: the start after it would take nothing in.
        if (fs::file_size(database + "-wal") <= 32) bench::die("the save left its log empty");
        for (const char* side : {"", "-wal"})
            fs::copy_file(database + side, raw + side, fs::copy_options::overwrite_existing);
        ::raise(SIGKILL);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFSIGNALED(status))
        bench::die("the save before the kill failed");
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

// One side of one round, in this fresh process: "clean" and "killed" the start's check of `file`
// (with `shipped`), "layout" and "open" raw SQLite's read of the layout and its open and end,
// "locks" the check's read of the system's table of file locks. Prints the milliseconds and the
// bytes read through the system.
int once(const std::string& what, const std::string& file, const std::string& shipped) {
    const long long before = bytesRead();
    double ms = 0;
    if (what == "clean" || what == "killed") {
        rwdb::DatabaseCheck r;
        ms = timed([&] { r = rwdb::checkWorkingDatabase(file, shipped); });
        if (r.outcome != rwdb::DatabaseCheck::Outcome::Current)
            bench::die("not current: " + r.reason);
        if (!r.kept.empty() || !r.takenIn.empty()) bench::die("the log was not vouched for");
        if (what == "killed") {
            if (r.checked == rwdb::DatabaseCheck::Checked::Nothing)
                bench::die("the start took no log in");
            // On stderr, each round: which check the start after a kill made.
            std::fprintf(stderr, "  the start after a kill checked %s\n",
                         r.checked == rwdb::DatabaseCheck::Checked::LogsTables
                             ? "the tables the log writes"
                             : "the whole file");
        }
    } else if (what == "layout") {
        ms = timed([&] { rawLayout(file); });
    } else if (what == "open") {
        ms = timed([&] { rawOpenAndEnd(file); });
    } else if (what == "locks") {
        long holder = 0;
        ms = timed([&] { holder = rwdb::heldElsewhere(file); });
        if (holder != 0) bench::die("another program has " + file);
    } else {
        bench::die("no such side: " + what);
    }
    std::printf("%.3f %lld\n", ms, bytesRead() - before);
    return 0;
}

struct Side {
    double ms = 0;
    long long bytes = 0;
};

// This program run again for one side of a round, as a start comes after a while: a read of the
// system's table of file locks waits for the kernel to let other processes' locking go by (a
// grace period of its own), unless another read of it came just before, so each side comes a
// fifth of a second after the last.
Side fresh(const char* self, const std::string& what, const std::string& file,
           const std::string& shipped = {}) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string command =
        std::string("'") + self + "' --once " + what + " '" + file + "' '" + shipped + "'";
    std::FILE* child = ::popen(command.c_str(), "r");
    Side side;
    if (!child || std::fscanf(child, "%lf %lld", &side.ms, &side.bytes) != 2)
        bench::die("the side " + what + " gave no time");
    if (::pclose(child) != 0) bench::die("the side " + what + " failed");
    return side;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--once") return once(argv[2], argv[3], argv[4]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::vector<int> scales;
    for (int i = 2; i < argc; ++i) scales.push_back(std::max(1, std::atoi(argv[i])));
    if (scales.empty()) scales = {1, 5, 10};

    std::string dir = (fs::temp_directory_path() / "bench-start-XXXXXX").string();
    if (!mkdtemp(dir.data())) bench::die("cannot make a program folder");
    for (const char* folder : {"Data", "Template", "Import", "Export", "Help", "runtime"})
        fs::create_directories(fs::path(dir) / folder);
    fs::permissions(fs::path(dir) / "runtime", fs::perms::owner_all);
    const std::string shipped = dir + "/Template/RADUZU.mdb";
    const std::string database = dir + "/Data/RADUZU.mdb";
    const std::string columns = dir + "/columns.mdb";
    rwdb::buildDatabase(RW_DB_SOURCE_DIR, shipped);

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
    vb::ScopedErrorHandler handler{
        [](const vb::Err& e, std::string_view module, std::string_view procedure) -> vb::ErrAction {
            bench::die(std::string(module) + "." + std::string(procedure) + ": " + e.Description);
        }};
    app::appState().gGlobalParam = std::make_unique<app::clsGlobalParam>();
    const std::string program = fs::read_symlink("/proc/self/exe").string();
    const char* self = program.c_str();
    const std::string killed = dir + "/Data/killed.mdb", raw = dir + "/Data/raw.mdb";
    for (const int times : scales) {
        std::fprintf(stderr, "making the county at %dx...\n", times);
        removeWithSideFiles(database);
        makeCounty(database, columns, times);
        // The program's own file, saved in and killed every round where it lies.
        removeWithSideFiles(killed);
        fs::copy_file(database, killed);
        // Once each, unmeasured: the file reaches the page cache.
        fresh(self, "clean", database, shipped);
        fresh(self, "layout", database);
        std::vector<double> clean, layouts, afterKill, rawAfterKill, locks;
        long long read = 0;
        for (int i = 0; i < rounds; ++i) {
            // The order alternates, so that neither side always finds the other's pages fresh.
            if (i % 2) layouts.push_back(fresh(self, "layout", database).ms);
            const Side c = fresh(self, "clean", database, shipped);
            clean.push_back(c.ms);
            read = std::max(read, c.bytes);
            if (i % 2 == 0) layouts.push_back(fresh(self, "layout", database).ms);
            locks.push_back(fresh(self, "locks", database).ms);
            removeWithSideFiles(raw);
            killedAfterASave(killed, raw, i);
            if (i % 2) rawAfterKill.push_back(fresh(self, "open", raw).ms);
            afterKill.push_back(fresh(self, "killed", killed, shipped).ms);
            if (i % 2 == 0) rawAfterKill.push_back(fresh(self, "open", raw).ms);
        }
        const double c = bench::median(clean), l = bench::median(layouts),
                     k = bench::median(afterKill), rk = bench::median(rawAfterKill),
                     lk = bench::median(locks);
        std::printf(
            "%dx the county (%.1f MB): clean start %.1f ms, raw SQLite %.1f ms, ratio "
            "%.2f, %.1f MB read (%.3f of the file); after a kill %.1f ms, raw SQLite "
            "%.1f ms, ratio %.2f; the table of file locks read in %.1f ms\n",
            times, megabytes(database), c, l, c / l, double(read) / 1e6,
            double(read) / 1e6 / megabytes(database), k, rk, k / rk, lk);
        std::fflush(stdout);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
