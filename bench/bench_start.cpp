// The start of the program on a working database at 1, 5 and 10 times bench_exchange's county
// (the county office's whole county, every form its clerks fill: exchange/Common.h, fillCounty):
// a clean start (nothing left beside the file), against raw SQLite's read of the same layout,
// with the bytes the check reads against the file's size; and the start after a kill, the log a
// save left beside the file where the killed program wrote it, with the record it kept: a save
// of one row, one save as an import makes (every third row of every table deleted and inserted
// again), and the one-row save after a power cut (the record of another boot, the whole file
// checked), each against raw SQLite on a copy of the same files made before the kill and synced
// (raw_start.cpp: the log taken in and the row read, the log taken in and SQLite's quick_check
// of each table, the log taken in and SQLite's integrity_check), with what the check checked,
// the processor time, the bytes each side read and the peak memory each added, and again with
// both sides on one core; then the same start after a kill on a file of some 100 MB whose one
// large table a save rewrote every third row of, against raw SQLite's quick_check of that table.
// A real start is a process of its own, so each side of each round is timed in a fresh process
// (this program run again with "--once"), and so is the check's first look at whether another
// program has the file (the system's lock test, and its table of file locks where a lock is
// held). Medians of five rounds at least, the sides' order alternating. Not a test: the numbers
// depend on the machine. Run: bench_start [rounds] [scales...] [table] (9 rounds at 1, 5 and 10
// times and the large table by default; scales alone, or "table" alone, pick those)

#include <fcntl.h>
#include <sched.h>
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
#include <optional>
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
#include "upgrade/WriteRecord.h"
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

// The size of the log beside `database`, in bytes.
double logBytes(const std::string& database) {
    std::error_code ec;
    const auto size = fs::file_size(database + "-wal", ec);
    return ec ? 0.0 : static_cast<double>(size);
}

// Bytes in kB below a megabyte, else in MB.
std::string sizeText(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, bytes < 1e6 ? "%.1f kB" : "%.1f MB",
                  bytes < 1e6 ? bytes / 1e3 : bytes / 1e6);
    return text;
}

// The saves a start after a kill finds in the log: one row saved (the contact `contact`'s phone),
// one save as an import makes, every third row of every table deleted and inserted again, or the
// same save of the one large table alone.
enum class Save { OneRow, Import, LargeTable };

// The large table of the file of bench_start's last line: district attendance rows, each of its
// keys and figures, the primary key an index of its own.
const char kLargeTable[] = "ATT_SD";

// A phone number of each save's own: a save of the value the row holds leaves no page in the log.
std::string phoneOf(int save) {
    return "916555" + std::to_string(1000 + save);
}

// Each row inserted again under its rowid, so that every round's save writes the same pages.
// `only`: that table alone, else every table.
std::string importSave(sqlite3* db, const std::string& only = {}) {
    std::string sql = "BEGIN;";
    for (const std::string& table : rawColumn(
             db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%'" +
                     (only.empty() ? std::string() : " AND name = '" + only + "'"))) {
        std::string columns;
        for (const std::string& column :
             rawColumn(db, "SELECT name FROM pragma_table_info('" + table + "')"))
            columns += (columns.empty() ? "\"" : ", \"") + column + "\"";
        const std::string t = "\"" + table + "\"";
        sql += "CREATE TEMP TABLE again AS SELECT rowid AS \"rowid again\", * FROM " + t +
               " WHERE rowid % 3 = 0; DELETE FROM " + t + " WHERE rowid % 3 = 0; INSERT INTO " + t +
               " (rowid, " + columns + ") SELECT \"rowid again\", " + columns +
               " FROM temp.again; DROP TABLE temp.again;";
    }
    return sql + "COMMIT";
}

// What a kill of the program after a save leaves, where it lies: a process of its own keeps the
// record of `database` (as the program does from its start), makes the save (one row with a phone
// number of its own, `number`, so that every log holds the save's pages), copies the file and its
// log to `raw` for raw SQLite's side, and is killed with its connection open.
void killedAfterASave(const std::string& database, const std::string& raw, Save save,
                      long long contact, int number) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (rwdb::keepWriteRecord(database) != 0) bench::die("no record of " + database);
        sqlite3* db = bench::rawOpen(database);
        bench::rawExec(db, "PRAGMA wal_autocheckpoint = 0; PRAGMA temp_store = MEMORY");
        if (save == Save::OneRow) {
            bench::rawExec(db, "UPDATE CONTACTS SET PHONE = '" + phoneOf(number) +
                                   "' WHERE id = " + std::to_string(contact));
            if (sqlite3_changes(db) != 1) bench::die("the save changed no row");
        } else {
            bench::rawExec(db, importSave(db, save == Save::LargeTable ? kLargeTable : ""));
        }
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

// The record as another boot of the system wrote it, as a power cut leaves it: the start checks
// the whole file.
void recordOfAnotherBoot(const std::string& database) {
    rwdb::RecordFile file(database);
    if (file.open() != 0) bench::die("no record beside " + database);
    rwdb::RecordFile::Lock lock(file);
    std::optional<rwdb::WriteRecord> r = file.read().record;
    if (!r || !r->ofThisBoot()) bench::die("the record names no boot of this system");
    r->boot[0] ^= 0xff;
    if (file.write(*r) != 0) bench::die("the record cannot be written");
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

const char* checkedName(rwdb::DatabaseCheck::Checked checked) {
    switch (checked) {
        case rwdb::DatabaseCheck::Checked::Nothing:
            return "Nothing";
        case rwdb::DatabaseCheck::Checked::LogsTables:
            return "LogsTables";
        case rwdb::DatabaseCheck::Checked::WholeFile:
            return "WholeFile";
    }
    return "?";
}

// One side of one round, in this fresh process: "clean" and "killed" the start's check of `file`
// (with `shipped`), "layout" raw SQLite's read of the layout, "locks" the check's look at
// whether another program holds the file. Prints the milliseconds, the processor time in
// milliseconds, the bytes read through the system, the peak memory the work added (kB) and what
// the check checked of the file's pages.
int once(const std::string& what, const std::string& file, const std::string& shipped) {
    const bench::WorkPeak peak;
    const long long before = bench::bytesRead();
    const double cpu = bench::cpuMs();
    double ms = 0;
    rwdb::DatabaseCheck r;
    if (what == "clean" || what == "killed") {
        ms = timed([&] { r = rwdb::checkWorkingDatabase(file, shipped); });
        if (r.outcome != rwdb::DatabaseCheck::Outcome::Current)
            bench::die("not current: " + r.reason);
        if (!r.kept.empty() || !r.takenIn.empty()) bench::die("the log was not vouched for");
        if (what == "killed" && r.checked == rwdb::DatabaseCheck::Checked::Nothing)
            bench::die("the start took no log in");
    } else if (what == "layout") {
        ms = timed([&] { rawLayout(file); });
    } else if (what == "locks") {
        long holder = 0;
        ms = timed([&] { holder = rwdb::heldElsewhere(file); });
        if (holder != 0) bench::die("another program has " + file);
    } else {
        bench::die("no such side: " + what);
    }
    const double cpuTaken = bench::cpuMs() - cpu;
    const long long read = bench::bytesRead() - before;
    std::printf("%.3f %.3f %lld %ld %s\n", ms, cpuTaken, read, peak.kb(), checkedName(r.checked));
    return 0;
}

struct Side {
    double ms = 0;
    double cpuMs = 0;
    long long bytes = 0;
    long peakKb = 0;
    std::string checked;  // the program's side: what its check checked
};

// A side of a round run as a process of its own, as a start comes after a while: a read of the
// system's table of file locks (the check's, where a lock is held) waits for the kernel to let
// other processes' locking go by (a grace period of its own), unless another read of it came just
// before, so each side comes a fifth of a second after the last. `core`: the side's process
// runs on that processor alone (its affinity set before it runs the command, so that every thread
// of it stays there), where it is not -1.
Side freshProcess(const std::string& command, int core = -1) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    int out[2];
    if (::pipe(out) != 0) bench::die("no pipe for " + command);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        if (core >= 0) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(core, &one);
            if (::sched_setaffinity(0, sizeof one, &one) != 0) ::_exit(126);
        }
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::FILE* from = child > 0 ? ::fdopen(out[0], "r") : nullptr;
    Side side;
    char checked[32] = "";
    const int got = from ? std::fscanf(from, "%lf %lf %lld %ld %31s", &side.ms, &side.cpuMs,
                                       &side.bytes, &side.peakKb, checked)
                         : 0;
    if (from) std::fclose(from);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        bench::die("the side " + command + " failed");
    if (got < 4) bench::die("the side " + command + " gave no time");
    side.checked = checked;
    return side;
}

// This program run again for one side of a round.
Side fresh(const char* self, const std::string& what, const std::string& file,
           const std::string& shipped = {}, int core = -1) {
    return freshProcess(
        std::string("'") + self + "' --once " + what + " '" + file + "' '" + shipped + "'", core);
}

// Raw SQLite's side, the raw program (raw_start.cpp) run on the copy `file`.
Side rawSide(const std::string& what, const std::string& file, const std::string& more = {},
             int core = -1) {
    return freshProcess(std::string("'") + RW_RAW_START + "' " + what + " '" + file + "' " + more,
                        core);
}

// The medians of one side's rounds.
Side medians(const std::vector<Side>& sides) {
    std::vector<double> ms, cpu, bytes, peak;
    Side m;
    for (const Side& s : sides) {
        ms.push_back(s.ms);
        cpu.push_back(s.cpuMs);
        bytes.push_back(static_cast<double>(s.bytes));
        peak.push_back(static_cast<double>(s.peakKb));
        if (m.checked.empty() || m.checked == s.checked)
            m.checked = s.checked;
        else
            m.checked = "mixed";
    }
    m.ms = bench::median(ms);
    m.cpuMs = bench::median(cpu);
    m.bytes = static_cast<long long>(bench::median(bytes));
    m.peakKb = static_cast<long>(bench::median(peak));
    return m;
}

// The start after a kill in one kind of round: the log a save leaves, the program's check and raw
// SQLite's side on the same files.
struct AfterAKill {
    const char* name;
    Save save;
    bool anotherBoot;
    const char* raw;  // the raw program's work
    const char* rawName;
};

const AfterAKill kAfterAKill[] = {
    {"after a kill, a one-row log", Save::OneRow, false, "row", "raw SQLite reading the row"},
    {"after a kill, an import's log", Save::Import, false, "tables",
     "raw SQLite's quick_check of each table"},
    {"after a power cut (the record of another boot), a one-row log", Save::OneRow, true, "whole",
     "raw SQLite's integrity_check"},
};

const AfterAKill kLargeTableKill = {"after a kill, a log that rewrites every third row of it",
                                    Save::LargeTable, false, "table",
                                    "raw SQLite's quick_check of the table"};

// The rows of the large table: some 100 MB of them, four to a page.
constexpr int kLargeRows = 116000;

// The program's database (the shipped layout, its small tables as shipped) with one large table:
// district attendance rows, every figure a value of its own, in write-ahead mode.
void makeOneLargeTable(const std::string& path) {
    rwdb::buildDatabase(RW_DB_SOURCE_DIR, path);
    sqlite3* db = bench::rawOpen(path);
    std::string columns = "FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID";
    std::string values = "2004, 2, 98, 100000 + i, 0";
    int n = 0;
    for (const std::string& figure :
         rawColumn(db, std::string("SELECT name FROM pragma_table_info('") + kLargeTable +
                           "') WHERE type = 'DOUBLE' ORDER BY cid")) {
        columns += ", \"" + figure + "\"";
        values += ", (i * " + std::to_string(2 * ++n + 1) + " % 100003) / 100.0 + 0.25";
    }
    bench::rawExec(db,
                   "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN; WITH RECURSIVE "
                   "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                       std::to_string(kLargeRows) + ") INSERT INTO " + kLargeTable + " (" +
                       columns + ") SELECT " + values + " FROM n; COMMIT");
    bench::rawExec(db, "PRAGMA journal_mode = WAL");
    sqlite3_close(db);
}

// What the rounds of one kind gave: each side timed as it comes, and both on one core.
struct Rounds {
    std::vector<Side> program, raw, programOnOneCore, rawOnOneCore;
    std::vector<double> logBytes;
};

// The files of the start after a kill: the program's own, saved in and killed every round where it
// lies, and raw SQLite's copy.
struct KillFiles {
    const char* self;
    std::string killed, raw, shipped;
    long long contact = 0;
};

// One round of a kind, `number` its own among the rounds: the save and the kill, and both sides,
// once as they come and once more after a save of its own with both on one core (the processor
// this program is on as the pair begins), their order alternating with the round.
void roundOf(const AfterAKill& kind, int round, int number, const KillFiles& f, Rounds& out) {
    for (const bool oneCore : {false, true}) {
        const int save = 2 * number + (oneCore ? 1 : 0);
        removeWithSideFiles(f.raw);
        killedAfterASave(f.killed, f.raw, kind.save, f.contact, save);
        if (kind.anotherBoot) recordOfAnotherBoot(f.killed);
        if (!oneCore) out.logBytes.push_back(logBytes(f.killed));
        // Neither side's close (the checkpoint's sync of the file) flushes what the kill or the
        // copies left in the page cache.
        bench::synced(f.killed);
        bench::synced(f.raw);
        const std::string row = kind.save == Save::OneRow
                                    ? std::to_string(f.contact) + " " + phoneOf(save)
                                : kind.save == Save::LargeTable ? std::string(kLargeTable)
                                                                : std::string();
        const int core = oneCore ? ::sched_getcpu() : -1;
        std::vector<Side>& program = oneCore ? out.programOnOneCore : out.program;
        std::vector<Side>& raw = oneCore ? out.rawOnOneCore : out.raw;
        if (round % 2) raw.push_back(rawSide(kind.raw, f.raw, row, core));
        program.push_back(fresh(f.self, "killed", f.killed, f.shipped, core));
        if (round % 2 == 0) raw.push_back(rawSide(kind.raw, f.raw, row, core));
    }
}

void printKind(const AfterAKill& kind, const Rounds& got) {
    const Side p = medians(got.program), r = medians(got.raw);
    std::printf(
        "  %s (%s): start %.1f ms, CPU %.1f ms (checked %s, %s read, peak +%.1f MiB), %s %.1f ms, "
        "CPU %.1f ms (%s read, peak +%.1f MiB), ratio %.2f, of CPU %.2f\n",
        kind.name, sizeText(bench::median(got.logBytes)).c_str(), p.ms, p.cpuMs, p.checked.c_str(),
        sizeText(double(p.bytes)).c_str(), double(p.peakKb) / 1024, kind.rawName, r.ms, r.cpuMs,
        sizeText(double(r.bytes)).c_str(), double(r.peakKb) / 1024, p.ms / r.ms, p.cpuMs / r.cpuMs);
    const Side p1 = medians(got.programOnOneCore), r1 = medians(got.rawOnOneCore);
    std::printf(
        "    both on one core: start %.1f ms (checked %s), raw SQLite %.1f ms, ratio %.2f\n", p1.ms,
        p1.checked.c_str(), r1.ms, p1.ms / r1.ms);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--once") return once(argv[2], argv[3], argv[4]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    // Medians of five rounds at least.
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 9;
    std::vector<int> scales;
    bool largeTable = false;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "table")
            largeTable = true;
        else
            scales.push_back(std::max(1, std::atoi(argv[i])));
    }
    if (scales.empty() && !largeTable) {
        scales = {1, 5, 10};
        largeTable = true;
    }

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
    KillFiles files{self, dir + "/Data/killed.mdb", dir + "/Data/raw.mdb", shipped};
    for (const int times : scales) {
        std::fprintf(stderr, "making the county at %dx...\n", times);
        removeWithSideFiles(database);
        makeCounty(database, columns, times);
        {
            sqlite3* db = openAsItLies(database);
            files.contact = std::stoll(rawColumn(db, "SELECT min(id) FROM CONTACTS").at(0));
            sqlite3_close(db);
        }
        removeWithSideFiles(files.killed);
        fs::copy_file(database, files.killed);
        // Once each, unmeasured: the file reaches the page cache.
        fresh(self, "clean", database, shipped);
        fresh(self, "layout", database);
        std::vector<double> clean, layouts, locks;
        long long read = 0;
        Rounds got[std::size(kAfterAKill)];
        for (int i = 0; i < rounds; ++i) {
            // The order alternates, so that neither side always finds the other's pages fresh.
            if (i % 2) layouts.push_back(fresh(self, "layout", database).ms);
            const Side c = fresh(self, "clean", database, shipped);
            clean.push_back(c.ms);
            read = std::max(read, c.bytes);
            if (i % 2 == 0) layouts.push_back(fresh(self, "layout", database).ms);
            locks.push_back(fresh(self, "locks", database).ms);
            for (size_t k = 0; k < std::size(kAfterAKill); ++k) {
                std::fprintf(stderr, "  %dx round %d: %s...\n", times, i + 1, kAfterAKill[k].name);
                roundOf(kAfterAKill[k], i,
                        i * static_cast<int>(std::size(kAfterAKill)) + static_cast<int>(k), files,
                        got[k]);
            }
        }
        const double c = bench::median(clean), l = bench::median(layouts),
                     lk = bench::median(locks);
        std::printf(
            "%dx the county (%.1f MB): clean start %.1f ms, raw SQLite %.1f ms, ratio %.2f, %.1f "
            "MB read (%.3f of the file); whether another program holds it asked in %.1f ms\n",
            times, megabytes(database), c, l, c / l, double(read) / 1e6,
            double(read) / 1e6 / megabytes(database), lk);
        for (size_t k = 0; k < std::size(kAfterAKill); ++k) printKind(kAfterAKill[k], got[k]);
        std::fflush(stdout);
    }
    if (largeTable) {
        std::fprintf(stderr, "making the file of one large table...\n");
        removeWithSideFiles(database);
        makeOneLargeTable(database);
        removeWithSideFiles(files.killed);
        fs::copy_file(database, files.killed);
        fresh(self, "clean", database, shipped);
        Rounds got;
        for (int i = 0; i < rounds; ++i) {
            std::fprintf(stderr, "  round %d: %s...\n", i + 1, kLargeTableKill.name);
            roundOf(kLargeTableKill, i, i, files, got);
        }
        std::printf("one large table (%s, %d rows) in a file of %.1f MB:\n", kLargeTable,
                    kLargeRows, megabytes(database));
        printKind(kLargeTableKill, got);
        std::fflush(stdout);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
