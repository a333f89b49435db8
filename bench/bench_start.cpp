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
// held). Medians of five rounds at least, the sides' order alternating. Then the work of the
// window of the ways on a refused database at each size (a later layout with a kept copy beside
// it, an older log and record put back beside a file saved since, and a log broken before its last
// save): how long it goes without asking whether to go on, which is how long a Cancel waits,
// against a goal of 500 ms at 10x (a gap, not a ratio). Not a test: the numbers depend on the
// machine. Run: bench_start [rounds] [scales...] [table] [ways] (9 rounds at 1, 5 and 10 times, the
// large table and the ways by default; scales alone, "table" alone or "ways" alone pick those,
// "ways" with scales the ways at those scales alone)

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
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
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
#include "app/shell/Refusals.h"
#include "app/shell/Utilities.h"
#include "build/DatabaseBuilder.h"
#include "com/Registry.h"
#include "exchange/Common.h"
#include "forms/ScriptedPresenter.h"
#include "upgrade/DatabaseUpgrade.h"
#include "upgrade/JournalCheck.h"
#include "upgrade/OpenWays.h"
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

// The work of the window of the ways (rwdb::workOutWays, as the window runs it on a thread of its
// own) asks whether to go on before each step and as each step goes: a Cancel is heard at the next
// question of every thread of the work (SQLite's check runs in parts on threads of their own, each
// asking on its own connection), and the window waits for the work to end. So the time a Cancel
// waits is the longest any one thread goes without asking (the caller's wait for the check's
// threads counts too, which overstates it, as they ask meanwhile), and the time from the first
// answer of no to the work's end.
class Questions {
  public:
    using Clock = std::chrono::steady_clock;

    // The longest gap: its milliseconds, where it began (ms after the work's start), what the
    // questions at its ends were, and whether it was on the thread that called the work.
    struct Gap {
        double ms = 0;
        double at = 0;
        const char* from = "";
        const char* to = "";
        bool caller = true;
    };

    Questions() : start_(Clock::now()), caller_(std::this_thread::get_id()) {}

    bool ask(const char* where) {
        const Clock::time_point now = Clock::now();
        std::lock_guard<std::mutex> hold(lock_);
        ++count_;
        if (count_ == 1) first_ = now;
        last_ = std::max(last_, now);
        const auto [it, fresh] = asked_.try_emplace(threadSerial(), Asked{now, where});
        if (!fresh) {
            const double gap = msOf(now - it->second.at);
            if (gap > longest_.ms)
                longest_ = {gap, msOf(it->second.at - start_), it->second.where, where,
                            std::this_thread::get_id() == caller_};
            it->second = {now, where};
        }
        return true;
    }

    // Called as the work returns.
    void ended() { end_ = Clock::now(); }

    double whole() const { return msOf(end_ - start_); }
    double toTheFirst() const { return count_ ? msOf(first_ - start_) : whole(); }
    double fromTheLast() const { return count_ ? msOf(end_ - last_) : whole(); }
    const Gap& longest() const { return longest_; }
    long count() const { return count_; }
    size_t threads() const { return asked_.size(); }

  private:
    struct Asked {
        Clock::time_point at;
        const char* where;
    };
    // A thread's own number: a thread's id may be another's once it ended, as the check's
    // threads of one way end before the next way's begin.
    static long threadSerial() {
        static std::atomic<long> next{0};
        thread_local const long serial = next++;
        return serial;
    }
    static double msOf(Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    }

    std::mutex lock_;
    Clock::time_point start_, first_{}, last_{}, end_{};
    std::thread::id caller_;
    std::map<long, Asked> asked_;
    long count_ = 0;
    Gap longest_;
};

const char kBetweenSteps[] = "between steps";
const char kWithinAStep[] = "within a step";

// A refused database whose ways the window works out, as the start refused it.
struct RefusedCase {
    const char* name;
    std::string database;
    rwdb::DatabaseCheck refused;
    rwdb::WaysAsked asked;
};

rwdb::OpenWays waysOf(const RefusedCase& c, const std::string& workFolder,
                      const std::string& shipped, const std::function<bool()>& between,
                      const std::function<bool()>& within) {
    rwdb::OpenWays w =
        rwdb::workOutWays(c.database, c.refused, c.asked, workFolder, between, shipped, within);
    if (!fs::is_empty(workFolder)) bench::die("the work of the ways left a file in its folder");
    return w;
}

rwdb::DatabaseCheck startsCheck(const std::string& database, const std::string& shipped) {
    rwdb::DatabaseCheck r = rwdb::checkWorkingDatabase(database, shipped);
    rwdb::stopKeepingWriteRecord(database);
    return r;
}

// A copy of the county `database` in `folder`, made afresh, to be refused as `name` says.
RefusedCase copyInto(const char* name, const std::string& database, const std::string& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    RefusedCase c{name, folder + "/RADUZU.mdb", {}, {}};
    fs::copy_file(database, c.database);
    return c;
}

// The start's refusal of the case and the ways the table of causes asks for it, as the window
// gets them; the bench stops where the refusal is not `outcome` (with the ways of the log, for an
// unsettled file).
void refusedByTheStart(RefusedCase& c, const std::string& shipped,
                       rwdb::DatabaseCheck::Outcome outcome) {
    c.refused = startsCheck(c.database, shipped);
    c.asked = app::WaysAskedFor(QString::fromStdString(c.database), c.refused);
    if (c.refused.outcome != outcome ||
        (outcome == rwdb::DatabaseCheck::Outcome::Unsettled && !c.asked.ofTheLog))
        bench::die(std::string(c.name) + ": not refused as the case makes it: " + c.refused.reason);
}

// The county `database` as a later release left it, in `folder`: its layout one on from this
// program's, and beside it the copy kept before that release's upgrade (one of this layout, in
// rollback-journal mode as copies kept beside the database are).
RefusedCase laterLayout(const std::string& database, const std::string& folder,
                        const std::string& shipped) {
    RefusedCase c = copyInto("a later layout with a kept copy beside it", database, folder);
    const std::string kept = folder + "/RADUZUOLD.mdb";
    fs::copy_file(database, kept);
    sqlite3* db = bench::rawOpen(kept);
    bench::rawExec(db, "PRAGMA journal_mode = DELETE");
    sqlite3_close(db);
    db = bench::rawOpen(c.database);
    bench::rawExec(db, "PRAGMA user_version = " + std::to_string(rwdb::kSchemaVersion + 1));
    sqlite3_close(db);
    refusedByTheStart(c, shipped, rwdb::DatabaseCheck::Outcome::Later);
    return c;
}

// The county `database` in `folder` with an older log and record put back beside it, as a clerk
// who restores them from a backup leaves it: an import's save made (a process keeping the record,
// killed after it) and its log and record kept, the log taken in by the start, one row saved
// since and taken in too, then that log and record put back.
RefusedCase olderLogPutBack(const std::string& database, const std::string& folder,
                            const std::string& shipped, long long contact) {
    RefusedCase c = copyInto("an older log and record put back beside it", database, folder);
    const std::string raw = folder + "/raw.mdb", kept = folder + "/kept";
    killedAfterASave(c.database, raw, Save::Import, contact, 0);
    for (const char* side : {"-wal", "-record"}) fs::copy_file(c.database + side, kept + side);
    for (const int number : {1, 2}) {
        if (number == 2) killedAfterASave(c.database, raw, Save::OneRow, contact, number);
        const rwdb::DatabaseCheck r = startsCheck(c.database, shipped);
        if (r.outcome != rwdb::DatabaseCheck::Outcome::Current)
            bench::die("the save was not taken in: " + r.reason);
    }
    removeWithSideFiles(raw);
    fs::remove(c.database + "-shm");
    for (const char* side : {"-wal", "-record"}) {
        fs::remove(c.database + side);
        fs::rename(kept + side, c.database + side);
    }
    refusedByTheStart(c, shipped, rwdb::DatabaseCheck::Outcome::Unsettled);
    return c;
}

// The county `database` in `folder` after a kill, its log changed after the program wrote it (a
// fault of the disk): an import's save and two saves of one row after it in the log, the kill
// after each, and a byte of the first row's page changed, so that SQLite reads the log up to that
// save and the last save is left past the break. The way of the log is the file with the
// import's save, which SQLite's check passes.
RefusedCase brokenLog(const std::string& database, const std::string& folder,
                      const std::string& shipped, long long contact) {
    RefusedCase c = copyInto("a log broken before its last save", database, folder);
    const std::string raw = folder + "/raw.mdb";
    killedAfterASave(c.database, raw, Save::Import, contact, 0);
    // The first row's save begins the log's frames after the import's (each frame 24 bytes of
    // header, then its page).
    const std::string log = c.database + "-wal";
    const auto firstRow = static_cast<std::streamoff>(fs::file_size(log));
    for (const int number : {1, 2})
        killedAfterASave(c.database, raw, Save::OneRow, contact, number);
    removeWithSideFiles(raw);
    std::fstream file(log, std::ios::in | std::ios::out | std::ios::binary);
    const std::streamoff byte = firstRow + 24 + 100;
    char b = 0;
    file.seekg(byte);
    file.get(b);
    file.seekp(byte);
    file.put(char(b ^ 0x5a));
    if (!file.flush()) bench::die("the log could not be changed");
    file.close();
    refusedByTheStart(c, shipped, rwdb::DatabaseCheck::Outcome::Unsettled);
    if (!c.refused.brokenLog)
        bench::die("the changed log was not refused as broken: " + c.refused.reason);
    return c;
}

// One round: the whole work with every question timed.
struct WaysRound {
    double whole = 0, first = 0, last = 0;
    Questions::Gap longest;
    long questions = 0;
    size_t threads = 0, ways = 0;
};

WaysRound waysRound(const RefusedCase& c, const std::string& workFolder,
                    const std::string& shipped) {
    Questions q;
    const rwdb::OpenWays w = waysOf(
        c, workFolder, shipped, [&] { return q.ask(kBetweenSteps); },
        [&] { return q.ask(kWithinAStep); });
    q.ended();
    if (w.stopped) bench::die("the work of the ways stopped by itself");
    for (const rwdb::OpenWay& way : w.ways) {
        if (way.kind != rwdb::OpenWay::Kind::NotHad && !way.workedOut)
            bench::die("a way was not worked out: " + way.whyNot);
        // The broken log's way is the whole check through the log.
        if (c.refused.brokenLog && way.kind == rwdb::OpenWay::Kind::WithTheLog && !way.passes)
            bench::die("the way of the broken log fails SQLite's check: " + way.damage);
    }
    return {q.whole(), q.toTheFirst(), q.fromTheLast(), q.longest(),
            q.count(), q.threads(),    w.ways.size()};
}

// The work stopped as the window's Cancel stops it: on a thread of its own, the stop set `atMs`
// after it began; the milliseconds from the stop to the work's end, which the window waits for,
// whether the work heard the stop or went on to its end.
double stoppedAfter(const RefusedCase& c, const std::string& workFolder, const std::string& shipped,
                    double atMs) {
    std::atomic<bool> stop{false};
    const std::function<bool()> goOn = [&] { return !stop.load(); };
    std::thread work([&] { waysOf(c, workFolder, shipped, goOn, goOn); });
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(atMs));
    const auto stopped = Questions::Clock::now();
    stop = true;
    work.join();
    return std::chrono::duration<double, std::milli>(Questions::Clock::now() - stopped).count();
}

// The moments of the stops, spread over the work.
constexpr int kStops = 6;

// The longest a Cancel may wait at 10x the county.
constexpr double kGoalMs = 500;

// The line of one refused database at `times` the county.
std::string waysLine(int times, const RefusedCase& c, const std::string& workFolder,
                     const std::string& shipped, int rounds) {
    waysRound(c, workFolder, shipped);  // unmeasured: the files reach the page cache
    std::vector<WaysRound> got;
    for (int i = 0; i < rounds; ++i) {
        std::fprintf(stderr, "  %dx round %d: the ways of %s...\n", times, i + 1, c.name);
        got.push_back(waysRound(c, workFolder, shipped));
    }
    std::vector<double> whole, first, last, longest;
    const WaysRound* worst = &got.front();
    double longestWait = 0;  // of any round: a gap, or the start's or the end's without a question
    for (const WaysRound& r : got) {
        whole.push_back(r.whole);
        first.push_back(r.first);
        last.push_back(r.last);
        longest.push_back(r.longest.ms);
        if (r.longest.ms > worst->longest.ms) worst = &r;
        longestWait = std::max({longestWait, r.longest.ms, r.first, r.last});
    }
    const double w = bench::median(whole);
    std::vector<double> stops;
    for (int k = 0; k < kStops; ++k) {
        std::fprintf(stderr, "  %dx stop %d of %d: the ways of %s...\n", times, k + 1, kStops,
                     c.name);
        stops.push_back(stoppedAfter(c, workFolder, shipped, w * (k + 0.5) / kStops));
    }
    const double stopMs = *std::max_element(stops.begin(), stops.end());
    const bool over = times >= 10 && std::max(longestWait, stopMs) > kGoalMs;
    const Questions::Gap& g = worst->longest;
    char line[1024];
    std::snprintf(
        line, sizeof line,
        "  %dx, %s (%s, %s): the work %.1f ms, %zu way%s, %ld questions on %zu threads; "
        "longest gap %.1f ms, the rounds' most %.1f ms (from a question %s to one %s, on %s "
        "thread, %.0f ms in); start to the first question %.1f ms, the last to the end %.1f ms; a "
        "stop at %d moments ended it within %.1f ms at the most%s\n",
        times, c.name, sizeText(double(fs::file_size(c.database))).c_str(),
        logBytes(c.database) > 0 ? ("its log " + sizeText(logBytes(c.database))).c_str() : "no log",
        w, worst->ways, worst->ways == 1 ? "" : "s", worst->questions, worst->threads,
        bench::median(longest), g.ms, g.from, g.to, g.caller ? "the caller's" : "a helper", g.at,
        bench::median(first), bench::median(last), kStops, stopMs, over ? " (over)" : "");
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--once") return once(argv[2], argv[3], argv[4]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    // Medians of five rounds at least.
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 9;
    std::vector<int> scales;
    bool largeTable = false, ways = false;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "table")
            largeTable = true;
        else if (std::string(argv[i]) == "ways")
            ways = true;
        else
            scales.push_back(std::max(1, std::atoi(argv[i])));
    }
    // The start's lines at the scales named, unless they name the ways' line.
    const bool starts = (!scales.empty() && !ways) || (scales.empty() && !largeTable && !ways);
    if (scales.empty() && !largeTable && !ways) largeTable = ways = true;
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
    KillFiles files{self, dir + "/Data/killed.mdb", dir + "/Data/raw.mdb", shipped};
    std::string waysLines;  // printed after the start's lines
    for (const int times : starts || ways ? scales : std::vector<int>{}) {
        std::fprintf(stderr, "making the county at %dx...\n", times);
        removeWithSideFiles(database);
        makeCounty(database, columns, times);
        {
            sqlite3* db = openAsItLies(database);
            files.contact = std::stoll(rawColumn(db, "SELECT min(id) FROM CONTACTS").at(0));
            sqlite3_close(db);
        }
        if (ways) {
            const std::string folder = dir + "/ways", work = folder + "/work";
            for (int kind = 0; kind < 3; ++kind) {
                const std::string refused = folder + "/refused";
                const RefusedCase c =
                    kind == 0   ? laterLayout(database, refused, shipped)
                    : kind == 1 ? olderLogPutBack(database, refused, shipped, files.contact)
                                : brokenLog(database, refused, shipped, files.contact);
                fs::create_directories(work);
                waysLines += waysLine(times, c, work, shipped, rounds);
            }
            fs::remove_all(folder);
        }
        if (!starts) continue;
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
    if (ways) {
        std::printf(
            "the window of the ways, its work timed between its questions whether to go on (goal "
            "at "
            "10x: %.0f ms at most for the longest gap, the start's, the end's and a stop's; a gap, "
            "not a ratio):\n%s",
            kGoalMs, waysLines.c_str());
        std::fflush(stdout);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
