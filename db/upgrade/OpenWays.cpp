// The ways a refused working database can be opened in, worked out on copies of its files
// (OpenWays.h).

#include "upgrade/OpenWays.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "build/Sqlite.h"
#include "upgrade/DatabaseCopy.h"
#include "upgrade/LogFrames.h"
#include "upgrade/RawFile.h"
#include "upgrade/UpgradeParts.h"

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

// Why a copy or a way could not be worked out, in words.
std::string whyNotOf(int code, const std::string& detail, const std::string& folder) {
    if (code == SQLITE_FULL)
        return "there is no room on the disk for the copies in " + folder + " (" + detail + ")";
    std::string words = inWords(code);
    return "a copy of it could not be read" + (words.empty() ? "" : ": " + words) + " (" + detail +
           ")";
}

// The tables of the schema, not SQLite's own.
std::vector<std::string> tablesOf(Database& db) {
    std::vector<std::string> names;
    Statement st(db.handle(),
                 "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE "
                 "'sqlite\\_%' ESCAPE '\\' ORDER BY name");
    while (st.step()) names.push_back(st.text(0));
    return names;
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
        tables = tablesOf(db);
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

// One way on the copy `copy`: the file alone, as it lies, or with the log copied beside it, as
// SQLite takes it in (its checkpoint on close left out: the copy goes anyway).
void workOut(const std::string& copy, OpenWay& way, const std::string& folder) {
    try {
        const bool withLog = way.kind == Kind::WithTheLog;
        Database db(withLog ? copy : fileUri(copy, kUnchanging),
                    withLog ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        if (withLog) sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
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

}  // namespace

OpenWays workOutWays(const std::string& database, const DatabaseCheck& refused,
                     const std::string& workFolder, const std::function<bool()>& goOn) {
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
        const std::string why = "no folder for the copies could be made in " + workFolder + ": " +
                                std::strerror(folder.error());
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
