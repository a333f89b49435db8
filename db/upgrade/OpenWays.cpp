// The ways a refused working database can be opened in, worked out on copies of its files
// (OpenWays.h).

#include "upgrade/OpenWays.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <tuple>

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
    if (code == SQLITE_INTERRUPT) return "the work was stopped before it came to the end of this way";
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

std::string lowerName(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// SQLite's check of the file the connection reads, the tables it finds damaged, the rows of the
// clerk's tables (none of `lookups`, nor the mark's) and the mark it holds. The check's messages
// name pages, not tables: each table is checked again on its own (with its indexes) to tell which
// are damaged.
void checkAndCount(Database& db, const std::string& name, int flags, OpenWay& way,
                   const std::set<std::string>& lookups, const std::function<bool()>& goOn) {
    way.damage.clear();
    try {
        // SQLite's integrity check, in parts on threads of their own (WholeCheck.h).
        const std::string check = integrityOf(db.handle(), name, flags,
                                              tablesOf(db.handle(), true), true,
                                              TableCheck::Integrity, goOn);
        if (check != "ok") way.damage = firstMessage(check);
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
            if (lookups.count(lowerName(table)) || ado::isBookkeeping(table)) continue;
            Statement count(db.handle(), "SELECT count(*) FROM main." + quotedName(table));
            if (count.step()) way.rows += sqlite3_column_int64(count.get(), 0);
        } catch (const SqliteError& e) {
            if (e.code() != SQLITE_CORRUPT && e.code() != SQLITE_NOTADB) throw;
            damaged.insert(table);
        }
    }
    way.damagedTables.assign(damaged.begin(), damaged.end());
    way.mark = ado::readMark(db.handle());
}

// The tables the shipped database `shipped` holds rows of: its look-ups, in lower case.
std::set<std::string> lookupsOf(const std::string& shipped) {
    std::set<std::string> lookups;
    if (shipped.empty()) return lookups;
    try {
        Database db(fileUri(shipped, kUnchanging), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        for (const std::string& table : tablesOf(db.handle())) {
            Statement any(db.handle(), "SELECT 1 FROM main." + quotedName(table) + " LIMIT 1");
            if (any.step()) lookups.insert(lowerName(table));
        }
    } catch (const SqliteError&) {
        // Without it every table counts.
    }
    return lookups;
}

// The commits SQLite's recovery took of the log beside `copy`, from the log index it built (the
// copy's -shm) while the connection `db` reads through it, and of those the ones after the last
// that wrote the page of the program's mark (the commits of another program, or of a release
// before the mark). Reading the index below SQLite ends this process's locks of it, which no
// other process asks for: the copy is this work's alone.
void commitsTaken(Database& db, const std::string& copy, OpenWay& way) {
    way.commits = way.othersAfter = 0;
    RawFile index(copy + "-shm", false);
    std::string header = index.read(0, 96);
    LogIndexHeader taken;
    if (header.size() < 96 || !readLogIndexHeader(header.data(), taken) || taken.frame == 0)
        return;
    uint32_t markPage = 0;
    try {
        Statement root(db.handle(),
                       "SELECT rootpage FROM main.sqlite_master WHERE type = 'table' AND name = " +
                           quotedText(ado::kMarkTable));
        if (root.step()) markPage = static_cast<uint32_t>(sqlite3_column_int64(root.get(), 0));
    } catch (const SqliteError&) {
        // No mark's page known: every commit counts as another's.
    }
    RawFile log(copy + "-wal", false);
    WrittenFrames frames;
    const LogRead read = readLog(log, taken.frame, 0, {}, &frames);
    if (!read.reachesWanted) return;
    way.commits = read.wantedCommits;
    bool marked = false;
    for (uint32_t n = 1; n <= taken.frame && n <= frames.frames.size(); ++n) {
        const WrittenFrames::Frame& f = frames.frames[n - 1];
        marked = marked || (markPage != 0 && f.page == markPage);
        if (f.commit == 0) continue;
        way.othersAfter = marked ? 0 : way.othersAfter + 1;
        marked = false;
    }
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
// SQLite takes it in (its checkpoint on close left out: the copy goes anyway). SQLite's work on
// it stops as soon as the work is stopped (SQLITE_INTERRUPT).
void workOut(const std::string& copy, OpenWay& way, const std::string& folder,
             const std::set<std::string>& lookups, const std::function<bool()>& goOn = {}) {
    try {
        const bool withLog = way.kind == Kind::WithTheLog;
        const std::string name = withLog ? copy : fileUri(copy, kUnchanging);
        const int flags = withLog ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        Database db(name, flags);
        askAsItGoes(db.handle(), goOn);
        if (withLog) sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (way.kind == Kind::KeptCopy && !opensAsTheWorkingDatabase(db, way)) return;
        checkAndCount(db, name, flags, way, lookups, goOn);
        if (withLog) commitsTaken(db, copy, way);
        way.workedOut = true;
    } catch (const SqliteError& e) {
        if (e.code() == SQLITE_CORRUPT || e.code() == SQLITE_NOTADB) {
            // Not even its schema reads: it holds nothing to open.
            way.workedOut = true;
            way.passes = false;
            way.damage = e.what();
            way.rows = way.commits = way.othersAfter = 0;
            way.mark.reset();
            return;
        }
        way.whyNot = whyNotOf(e.code(), e.what(), folder);
    }
}

// The moment a way holds, to order the ways by: the mark (a copy without one, kept before the
// mark, is older than any with one, and ordered by when it was kept), then the commits of others
// after it. Without a mark anywhere, the commits of the log.
struct Moment {
    bool marked = false;
    int64_t commit = 0;
    int64_t after = 0;
    std::time_t keptAt = 0;

    // A mark of no commit yet (its table made, no save since) tells no moment.
    static Moment of(const OpenWay& way) {
        if (way.mark && way.mark->commit > 0) return {true, way.mark->commit, way.othersAfter, 0};
        return {false, 0, way.commits, way.keptAt};
    }
    auto key() const { return std::make_tuple(marked, commit, after, keptAt); }
    bool operator<(const Moment& o) const { return key() < o.key(); }
    bool operator==(const Moment& o) const { return key() == o.key(); }
};

bool isLogWay(const OpenWay& way) {
    return way.kind == Kind::WithTheLog || way.kind == Kind::WithoutTheLog;
}

// Which ways the clerk may take, which hold one moment, the latest, the default and the way the
// start takes unasked (OpenWays.h).
void judge(OpenWays& out, bool unsettled) {
    std::vector<OpenWay>& ways = out.ways;
    const size_t none = ways.size();
    size_t alone = none, withLog = none;
    for (size_t i = 0; i < ways.size(); ++i) {
        if (ways[i].kind == Kind::WithoutTheLog) alone = i;
        if (ways[i].kind == Kind::WithTheLog) withLog = i;
    }
    for (OpenWay& way : ways) {
        way.takeable = way.kind != Kind::NotHad && way.workedOut &&
                       (way.kind != Kind::KeptCopy || way.passes);
        if (way.kind == Kind::NotHad)
            way.whyNotTaken = "the program does not have " + way.needs;
        else if (!way.workedOut)
            way.whyNotTaken = "what it would hold could not be worked out: " + way.whyNot;
        else if (way.kind == Kind::KeptCopy && !way.passes)
            way.whyNotTaken = "the copy is damaged too";
    }
    // A log whose last save is older than the file's own would undo the saves made since.
    if (withLog < none && alone < none && ways[withLog].workedOut && ways[alone].workedOut &&
        ways[withLog].mark && ways[alone].mark &&
        ways[withLog].mark->commit < ways[alone].mark->commit) {
        OpenWay& log = ways[withLog];
        log.takeable = false;
        const int64_t undone = ways[alone].mark->save - log.mark->save;
        log.whyNotTaken = "taken in, the log would undo the " + std::to_string(undone) +
                          (undone == 1 ? " save" : " saves") + " the database holds since";
    }
    out.latest = none;
    out.preferred = none;
    out.noLogWayPasses = true;
    for (size_t i = 0; i < ways.size(); ++i) {
        const OpenWay& way = ways[i];
        if (!way.workedOut) continue;
        if (isLogWay(way) && way.passes) out.noLogWayPasses = false;
        if (way.mark && way.mark->commit > 0 &&
            (out.latest == none || Moment::of(ways[out.latest]) < Moment::of(way)))
            out.latest = i;
        if (!way.takeable || !way.passes) continue;
        if (out.preferred == none || Moment::of(ways[out.preferred]) < Moment::of(way))
            out.preferred = i;
    }
    // Ways of one moment that pass alike are one to the clerk.
    for (size_t j = 0; j < ways.size(); ++j) {
        for (size_t i = 0; i < j && ways[j].sameAs == OpenWay::npos; ++i) {
            const OpenWay &a = ways[i], &b = ways[j];
            if (a.takeable && b.takeable && a.sameAs == OpenWay::npos && a.mark && b.mark &&
                a.passes == b.passes && Moment::of(a) == Moment::of(b))
                ways[j].sameAs = i;
        }
    }
    // The file alone holds the last save the record knows, and nothing of the program's comes
    // after it in the log: what else the log holds is another program's, over that save.
    out.unasked = none;
    if (unsettled && alone < none && out.recordedMark) {
        const OpenWay& file = ways[alone];
        const bool fileHoldsTheLast =
            file.workedOut && file.passes && file.mark && file.mark->commit == *out.recordedMark;
        const bool logAddsNoneOfOurs =
            withLog == none || (ways[withLog].workedOut && ways[withLog].mark &&
                                ways[withLog].mark->commit == *out.recordedMark);
        if (fileHoldsTheLast && logAddsNoneOfOurs)
            out.unasked = withLog < none && ways[withLog].passes && ways[withLog].takeable
                              ? withLog
                              : alone;
    }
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
    if (::stat(copy.c_str(), &st) == 0) {
        way.keptAt = st.st_mtim.tv_sec;
        way.copyDate = dateInWords(way.keptAt);
    }
    return way;
}

// The copies kept beside the database as ways, newest first, each copied into the work folder
// and worked out there, the copy removed before the next is made.
void addKeptCopies(OpenWays& out, const std::string& database, const std::string& workFolder,
                   const std::function<bool()>& goingOn, const std::set<std::string>& lookups,
                   const std::function<bool()>& within) {
    const size_t first = out.ways.size();
    for (const std::string& copy : keptCopies(database)) out.ways.push_back(keptCopyOf(copy));
    if (out.ways.size() == first) return;
    CopiesFolder folder(workFolder);
    for (size_t i = first; i < out.ways.size(); ++i) {
        OpenWay& way = out.ways[i];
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
            copyBytes(way.copy, copy, 0600, within, false);
        } catch (const SqliteError& e) {
            way.whyNot = whyNotOf(e.code(), e.what(), workFolder);
            continue;
        }
        if (goingOn())
            workOut(copy, way, workFolder, lookups, within);
        else
            way.whyNot = "the work was stopped before it came to this way";
        std::error_code ignored;
        fs::remove(copy, ignored);
    }
}

// The ways of the log beside an unsettled file: with the log taken in, the file alone, and the
// file the refusal names that the program does not have; worked out on one copy of the file, the
// log copied beside it after the file alone is checked.
void logWays(OpenWays& out, const std::string& database, const WaysAsked& asked,
             const std::string& workFolder, const std::function<bool()>& goingOn,
             const std::set<std::string>& lookups, const std::function<bool()>& within) {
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
    if (!asked.notHad.empty()) way(Kind::NotHad, asked.notHad);
    if (hasLog) {
        RawFile file(log, false);
        out.savesKnown = readLog(file).commits;
    }
    auto notWorkedOut = [&](size_t i, const std::string& why) {
        if (i < out.ways.size() && out.ways[i].whyNot.empty()) out.ways[i].whyNot = why;
    };
    const std::string stoppedWords = "the work was stopped before it came to this way";
    CopiesFolder folder(workFolder);
    const std::string copy = (fs::path(folder.path()) / fs::path(database).filename()).string();
    if (!goingOn()) {
        notWorkedOut(withLog, stoppedWords);
        notWorkedOut(alone, stoppedWords);
        return;
    }
    if (folder.path().empty()) {
        const std::string why = noFolderWords(workFolder, folder.error());
        notWorkedOut(withLog, why);
        notWorkedOut(alone, why);
        return;
    }
    try {
        copyBytes(database, copy, 0600, within, false);
    } catch (const SqliteError& e) {
        const std::string why = whyNotOf(e.code(), e.what(), workFolder);
        notWorkedOut(withLog, why);
        notWorkedOut(alone, why);
        return;
    }
    if (goingOn())
        workOut(copy, out.ways[alone], workFolder, lookups, within);
    else
        notWorkedOut(alone, stoppedWords);
    if (!hasLog) return;
    if (!goingOn()) {
        notWorkedOut(withLog, stoppedWords);
        return;
    }
    try {
        copyBytes(log, copy + "-wal", 0600, within, false);
        if (goingOn())
            workOut(copy, out.ways[withLog], workFolder, lookups, within);
        else
            notWorkedOut(withLog, stoppedWords);
    } catch (const SqliteError& e) {
        notWorkedOut(withLog, whyNotOf(e.code(), e.what(), workFolder));
    }
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

OpenWay keptCopyWay(const std::string& copy, const std::string& file) {
    OpenWay way = keptCopyOf(copy);
    workOut(file, way, fs::path(file).parent_path().string(), {});
    return way;
}

bool upgradeparts::goBackToKeptCopy(
    const std::string& database, const std::string& beside, const std::string& copy,
    DatabaseCheck& r, const std::function<int(const std::string& file)>& keep,
    const std::function<int(const std::string& file, std::string& keptAs)>& aside,
    const std::function<void(const std::string& file)>& holdAlso) {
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
    // Held as the database is, so that the name stays held once it leads to the copy.
    if (holdAlso) holdAlso(work);
    if (const int error = files::RenameIntoPlace(work, beside); error != 0)
        return putBack(beside, error);
    // Kept as found, they may go.
    for (const auto& [file, keptAs] : moved) ::unlink(keptAs.c_str());
    r.wentBackTo = copy;
    return true;
}

OpenWays workOutWays(const std::string& database, const DatabaseCheck& refused,
                     const WaysAsked& asked, const std::string& workFolder,
                     const std::function<bool()>& goOn, const std::string& shipped,
                     const std::function<bool()>& goOnWithin) {
    using Outcome = DatabaseCheck::Outcome;
    OpenWays out;
    const bool unsettled = refused.outcome == Outcome::Unsettled;
    if (!unsettled && refused.outcome != Outcome::Damaged && refused.outcome != Outcome::Later)
        return out;
    const std::set<std::string> lookups = lookupsOf(shipped);
    if (const RecordRead record = readWriteRecord(database); record.record && record.record->mark)
        out.recordedMark = record.record->mark->mark;
    // Each step asks first; a way not reached says so. Asked from the check's threads too.
    std::atomic<bool> stopped{false};
    auto goingOn = [&] {
        if (!stopped && goOn && !goOn()) stopped = true;
        return !stopped;
    };
    // Within a step (a copy's runs, SQLite's check) where the caller asks.
    std::function<bool()> within;
    if (goOnWithin)
        within = [&] {
            if (!stopped && !goOnWithin()) stopped = true;
            return !stopped;
        };
    // A database this program cannot open, damaged or of a later layout, is no way itself: the
    // copies kept beside it are.
    if (unsettled && asked.ofTheLog)
        logWays(out, database, asked, workFolder, goingOn, lookups, within);
    addKeptCopies(out, database, workFolder, goingOn, lookups, within);
    out.stopped = stopped;
    judge(out, unsettled);
    return out;
}

}  // namespace rwdb
