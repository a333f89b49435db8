// The ways a refused working database can be opened in, worked out on copies of its files
// (OpenWays.h).

#include "upgrade/OpenWays.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>

#include "build/DatabaseBuilder.h"
#include "build/Sqlite.h"
#include "files/WorkFile.h"
#include "upgrade/DatabaseCopy.h"
#include "upgrade/JournalCheck.h"
#include "upgrade/LogFrames.h"
#include "upgrade/RawFile.h"
#include "upgrade/UpgradeParts.h"
#include "upgrade/WholeCheck.h"
#include "upgrade/WriteRecord.h"

namespace rwdb {

namespace fs = std::filesystem;
using namespace upgradeparts;

namespace {

using Kind = OpenWay::Kind;

bool plainFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A folder of its own inside the caller's work folder, removed with the copies in it on every
// way out.
class CopiesFolder {
  public:
    explicit CopiesFolder(const std::string& parent) {
        // None given (the caller's own could not be made): none is made elsewhere.
        if (parent.empty()) {
            error_ = ENOENT;
            return;
        }
        std::error_code ec;
        fs::create_directories(parent, ec);
        std::string name = (fs::path(parent) / "ways-XXXXXX").string();
        if (::mkdtemp(name.data()))
            path_ = name;
        else
            error_ = errno;
    }
    ~CopiesFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    CopiesFolder(const CopiesFolder&) = delete;
    CopiesFolder& operator=(const CopiesFolder&) = delete;

    const std::string& path() const { return path_; }
    int error() const { return error_; }

  private:
    std::string path_;
    int error_ = 0;
};

// Why no folder for the copies could be made in `workFolder`, in words.
std::string noFolderWords(const std::string& workFolder, int error) {
    if (workFolder.empty())
        return "no folder of the program's work could be made for the copies in the temporary "
               "folder";
    return "no folder for the copies could be made in " + workFolder + ": " + std::strerror(error);
}

// Why a copy or a way could not be worked out, in words.
std::string whyNotOf(int code, const std::string& detail, const std::string& folder) {
    if (code == SQLITE_FULL)
        return "there is no room on the disk for the copies in " + folder + " (" + detail + ")";
    std::string words = inWords(code);
    return "a copy of it could not be read" + (words.empty() ? "" : ": " + words) + " (" + detail +
           ")";
}

std::string quotedName(const std::string& name) {
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string quotedText(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// The first message of SQLite's check, without the name of the schema it leads the messages with.
std::string firstMessage(std::string text) {
    static const std::string kLead = "*** in database main ***\n";
    if (text.rfind(kLead, 0) == 0) text.erase(0, kLead.size());
    return text.substr(0, text.find('\n'));
}

// SQLite's check of the file the connection reads, the tables it finds damaged, and the rows of
// every table. The check's messages name pages, not tables: each table is checked again on its
// own (with its indexes) to tell which are damaged.
void checkAndCount(Database& db, OpenWay& way) {
    way.damage.clear();
    try {
        Statement st(db.handle(), "PRAGMA main.integrity_check");
        if (st.step() && st.text(0) != "ok") way.damage = firstMessage(st.text(0));
    } catch (const SqliteError& e) {
        if (e.code() != SQLITE_CORRUPT && e.code() != SQLITE_NOTADB) throw;
        way.damage = e.what();
    }
    way.passes = way.damage.empty();
    std::vector<std::string> tables;
    try {
        tables = tablesOf(db.handle());
    } catch (const SqliteError& e) {
        if (e.code() != SQLITE_CORRUPT && e.code() != SQLITE_NOTADB) throw;
        if (way.passes) way.damage = e.what();
        way.passes = false;
    }
    std::set<std::string> damaged;
    way.rows = 0;
    for (const std::string& table : tables) {
        try {
            if (!way.passes) {
                Statement check(db.handle(),
                                "PRAGMA main.integrity_check(" + quotedText(table) + ")");
                if (check.step() && check.text(0) != "ok") damaged.insert(table);
            }
            Statement count(db.handle(), "SELECT count(*) FROM main." + quotedName(table));
            if (count.step()) way.rows += sqlite3_column_int64(count.get(), 0);
        } catch (const SqliteError& e) {
            if (e.code() != SQLITE_CORRUPT && e.code() != SQLITE_NOTADB) throw;
            damaged.insert(table);
        }
    }
    way.damagedTables.assign(damaged.begin(), damaged.end());
}

// The commits SQLite's recovery took of the log beside `copy`, from the log index it built (the
// copy's -shm) while the connection reads through it. Reading the index below SQLite ends this
// process's locks of it, which no other process asks for: the copy is this work's alone.
int64_t savesTaken(const std::string& copy) {
    RawFile index(copy + "-shm", false);
    std::string header = index.read(0, 96);
    LogIndexHeader taken;
    if (header.size() < 96 || !readLogIndexHeader(header.data(), taken) || taken.frame == 0)
        return 0;
    RawFile log(copy + "-wal", false);
    const LogRead read = readLog(log, taken.frame);
    return read.reachesWanted ? read.wantedCommits : 0;
}

// A kept copy the start would open as the working database once in place, as it judges one
// (WorkingDatabaseCheck.cpp): the program's, of its layout or an earlier one it upgrades; else
// why not, in `whyNot`.
bool opensAsTheWorkingDatabase(Database& db, OpenWay& way) {
    way.version = userVersion(db);
    if (way.version > kSchemaVersion) {
        way.whyNot = "it is of a later layout (version " + std::to_string(way.version) +
                     ") than this program knows (version " + std::to_string(kSchemaVersion) + ")";
        return false;
    }
    const std::string missing = missingOwnTable(db);
    if (way.version <= 0 || !missing.empty()) {
        way.whyNot = "it is no database of the program's: " +
                     (way.version <= 0 ? std::string("it carries no layout version")
                                       : "it has no table " + missing);
        return false;
    }
    return true;
}

// One way on the copy `copy`: the file alone, as it lies, or with the log copied beside it, as
// SQLite takes it in (its checkpoint on close left out: the copy goes anyway).
void workOut(const std::string& copy, OpenWay& way, const std::string& folder) {
    try {
        const bool withLog = way.kind == Kind::WithTheLog;
        Database db(withLog ? copy : fileUri(copy, kUnchanging),
                    withLog ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        if (withLog) sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (way.kind == Kind::KeptCopy && !opensAsTheWorkingDatabase(db, way)) return;
        checkAndCount(db, way);
        way.saves = withLog ? savesTaken(copy) : 0;
        way.workedOut = true;
    } catch (const SqliteError& e) {
        if (e.code() == SQLITE_CORRUPT || e.code() == SQLITE_NOTADB) {
            // Not even its schema reads: it holds nothing to open.
            way.workedOut = true;
            way.passes = false;
            way.damage = e.what();
            way.rows = way.saves = 0;
            return;
        }
        way.whyNot = whyNotOf(e.code(), e.what(), folder);
    }
}

// The default way (OpenWays.h).
size_t preferredOf(const std::vector<OpenWay>& ways) {
    size_t best = ways.size();
    auto better = [](const OpenWay& a, const OpenWay& b) {
        if (a.passes != b.passes) return a.passes;
        if (a.saves != b.saves) return a.saves > b.saves;
        return a.rows > b.rows;
    };
    for (size_t i = 0; i < ways.size(); ++i)
        if (ways[i].workedOut && (best == ways.size() || better(ways[i], ways[best]))) best = i;
    return best;
}

// "2 January 2027, 09:45": the local time `when`.
std::string dateInWords(std::time_t when) {
    static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    std::tm local{};
    localtime_r(&when, &local);
    char time[8];
    std::strftime(time, sizeof time, "%H:%M", &local);
    return std::to_string(local.tm_mday) + " " + kMonths[local.tm_mon] + " " +
           std::to_string(local.tm_year + 1900) + ", " + time;
}

OpenWay keptCopyOf(const std::string& copy) {
    OpenWay way;
    way.kind = Kind::KeptCopy;
    way.copy = copy;
    struct stat st {};
    if (::stat(copy.c_str(), &st) == 0) way.copyDate = dateInWords(st.st_mtim.tv_sec);
    return way;
}

// The ways of a damaged file: its kept copies, newest first, each copied into the work folder and
// worked out there, the copy removed before the next is made.
OpenWays keptCopyWays(const std::string& database, const std::string& workFolder,
                      const std::function<bool()>& goOn) {
    OpenWays out;
    for (const std::string& copy : keptCopies(database)) out.ways.push_back(keptCopyOf(copy));
    auto goingOn = [&] {
        if (!out.stopped && goOn && !goOn()) out.stopped = true;
        return !out.stopped;
    };
    CopiesFolder folder(workFolder);
    for (OpenWay& way : out.ways) {
        if (!goingOn()) {
            way.whyNot = "the work was stopped before it came to this way";
            continue;
        }
        if (folder.path().empty()) {
            way.whyNot = noFolderWords(workFolder, folder.error());
            continue;
        }
        const std::string copy = (fs::path(folder.path()) / fs::path(way.copy).filename()).string();
        try {
            copyBytes(way.copy, copy, 0600);
        } catch (const SqliteError& e) {
            way.whyNot = whyNotOf(e.code(), e.what(), workFolder);
            continue;
        }
        if (goingOn())
            workOut(copy, way, workFolder);
        else
            way.whyNot = "the work was stopped before it came to this way";
        std::error_code ignored;
        fs::remove(copy, ignored);
    }
    out.preferred = out.ways.size();
    for (size_t i = 0; i < out.ways.size() && out.preferred == out.ways.size(); ++i)
        if (out.ways[i].workedOut && out.ways[i].passes) out.preferred = i;
    return out;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

OpenWay keptCopyWay(const std::string& copy, const std::string& file) {
    OpenWay way = keptCopyOf(copy);
    workOut(file, way, fs::path(file).parent_path().string());
    return way;
}

bool upgradeparts::goBackToKeptCopy(
    const std::string& database, const std::string& beside, const std::string& copy,
    DatabaseCheck& r, const std::function<int(const std::string& file)>& keep,
    const std::function<int(const std::string& file, std::string& keptAs)>& aside) {
    using Outcome = DatabaseCheck::Outcome;
    auto refuse = [&](Outcome outcome, std::string reason, std::string detail) {
        r.outcome = outcome;
        r.reason = std::move(reason);
        r.detail = std::move(detail);
        return false;
    };
    const std::string chosen = "the copy chosen to take its place, " + copy + ", ";
    bool keptBeside = false;
    for (const std::string& kept : keptCopies(database)) {
        std::error_code ec;
        keptBeside = keptBeside || fs::equivalent(kept, copy, ec);
    }
    if (!keptBeside) return refuse(Outcome::Damaged, chosen + "is no copy kept beside it", copy);
    // Judged where it lies before anything at the database's name is touched.
    const OpenWay way = keptCopyWay(copy, copy);
    if (!way.workedOut)
        return refuse(Outcome::Damaged, chosen + "cannot take its place: " + way.whyNot,
                      way.whyNot);
    if (!way.passes)
        return refuse(Outcome::Damaged, chosen + "fails SQLite's check too", way.damage);
    if (const long holder = heldElsewhere(database); holder != 0)
        return refuse(Outcome::InUse,
                      processName(holder) +
                          " has it open, and the copy chosen takes its place only once no other "
                          "program has it",
                      copy);

    const unsigned mode = filePermissions(beside);
    std::vector<std::string> found;
    for (const std::string& file :
         {beside, beside + "-journal", beside + "-wal", recordPath(database)})
        if (exists(file)) found.push_back(file);
    for (const std::string& file : found) {
        if (const int error = keep(file); error != 0) {
            r.noRoom = error == ENOSPC;
            return refuse(Outcome::Damaged,
                          "a copy of the files as they were found could not be kept: " +
                              std::string(std::strerror(error)),
                          file + ": " + std::strerror(error));
        }
    }
    // Written whole beside it first: the name holds the damaged file or the copy, never neither.
    const std::string work = files::DatabaseWorkName(beside, "making");
    try {
        copyBytes(copy, work, mode);
    } catch (const SqliteError& e) {
        r.noRoom = e.code() == SQLITE_FULL;
        const std::string words = inWords(e.code());
        return refuse(Outcome::Damaged,
                      chosen + "could not be copied beside it" +
                          (words.empty() ? std::string() : ": " + words),
                      e.what());
    }
    // A journal or log of the damaged file left at its name would be played into the copy; the
    // log's index and the record describe the damaged file. The rename replaces the file itself.
    std::vector<std::pair<std::string, std::string>> moved;
    auto putBack = [&](const std::string& file, int error) {
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            files::RenameToNew(it->second, it->first);
        ::unlink(work.c_str());
        return refuse(Outcome::Damaged,
                      chosen + "could not take its place: " + std::string(std::strerror(error)),
                      file + ": " + std::strerror(error));
    };
    for (const std::string& file :
         {beside + "-journal", beside + "-wal", beside + "-shm", recordPath(database)}) {
        std::string keptAs;
        if (!exists(file)) continue;
        if (const int error = aside(file, keptAs); error != 0) return putBack(file, error);
        moved.emplace_back(file, keptAs);
    }
    if (const int error = files::RenameIntoPlace(work, beside); error != 0)
        return putBack(beside, error);
    // Kept as found, they may go.
    for (const auto& [file, keptAs] : moved) ::unlink(keptAs.c_str());
    r.wentBackTo = copy;
    return true;
}

OpenWays workOutWays(const std::string& database, const DatabaseCheck& refused,
                     const std::string& workFolder, const std::function<bool()>& goOn) {
    // A database this program cannot open, damaged or of a later layout: the copies kept beside
    // it are the ways.
    if (refused.outcome == DatabaseCheck::Outcome::Damaged ||
        refused.outcome == DatabaseCheck::Outcome::Later)
        return keptCopyWays(database, workFolder, goOn);
    OpenWays out;
    if (refused.outcome != DatabaseCheck::Outcome::Unsettled) return out;
    const std::string log = resolvedPath(database) + "-wal";
    const bool hasLog = plainFile(log);
    auto way = [&](Kind kind, std::string needs = {}) {
        OpenWay w;
        w.kind = kind;
        w.needs = std::move(needs);
        out.ways.push_back(std::move(w));
        return out.ways.size() - 1;
    };
    const size_t withLog = hasLog ? way(Kind::WithTheLog) : out.ways.size();
    const size_t alone = way(Kind::WithoutTheLog);
    if (refused.needsLog)
        way(Kind::NotHad,
            "the log that completes the database, " + log + " as the program last wrote it");
    else if (refused.otherMoment)
        way(Kind::NotHad, "the later database that lay beside the log and the record");
    else if (refused.olderRecord)
        // The record cannot tell which is older: the file, or the record and the log.
        way(Kind::NotHad,
            "the database the record and the log were written for, where this one is an older "
            "copy put back alone");
    if (hasLog) {
        RawFile file(log, false);
        out.savesKnown = readLog(file).commits;
    }

    // Each step asks first; a way not reached says so.
    auto goingOn = [&] {
        if (!out.stopped && goOn && !goOn()) out.stopped = true;
        return !out.stopped;
    };
    auto notWorkedOut = [&](size_t i, const std::string& why) {
        if (i < out.ways.size() && out.ways[i].whyNot.empty()) out.ways[i].whyNot = why;
    };
    const std::string stoppedWords = "the work was stopped before it came to this way";
    CopiesFolder folder(workFolder);
    const std::string copy = (fs::path(folder.path()) / fs::path(database).filename()).string();
    if (!goingOn()) {
        notWorkedOut(withLog, stoppedWords);
        notWorkedOut(alone, stoppedWords);
    } else if (folder.path().empty()) {
        const std::string why = noFolderWords(workFolder, folder.error());
        notWorkedOut(withLog, why);
        notWorkedOut(alone, why);
    } else {
        try {
            copyBytes(database, copy, 0600);
        } catch (const SqliteError& e) {
            const std::string why = whyNotOf(e.code(), e.what(), workFolder);
            notWorkedOut(withLog, why);
            notWorkedOut(alone, why);
        }
        if (out.ways[alone].whyNot.empty()) {
            if (goingOn())
                workOut(copy, out.ways[alone], workFolder);
            else
                notWorkedOut(alone, stoppedWords);
            if (hasLog && !goingOn()) {
                notWorkedOut(withLog, stoppedWords);
            } else if (hasLog) {
                try {
                    copyBytes(log, copy + "-wal", 0600);
                    if (goingOn())
                        workOut(copy, out.ways[withLog], workFolder);
                    else
                        notWorkedOut(withLog, stoppedWords);
                } catch (const SqliteError& e) {
                    notWorkedOut(withLog, whyNotOf(e.code(), e.what(), workFolder));
                }
            }
        }
    }
    out.preferred = preferredOf(out.ways);
    return out;
}

}  // namespace rwdb
