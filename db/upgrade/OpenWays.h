#pragma once
// The ways a start can open a working database it refused as unsettled (DatabaseCheck::Outcome::
// Unsettled: a log beside it that the record cannot square with the file), as damaged (Damaged:
// pages SQLite cannot read, or its check fails) or as of a later layout, each with what it would
// hold, worked out before anything at the database's name changes: on copies of the files in a
// work folder of the caller's, which SQLite opens there, never at the database's name. The copies
// kept beside the database are ways of every refusal. Each way holds a moment of the clerk's
// work, the program's mark every save writes into the database (ado/MarkTable.h), read from the
// way's own copy: the ways are ordered by it, and the way that holds the latest save and passes
// SQLite's check is chosen first. The clerk chooses one (CheckChoice::way), and the start keeps
// every file as it found it before it goes that way.

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ado/MarkTable.h"
#include "upgrade/DatabaseUpgrade.h"

namespace rwdb {

struct OpenWay {
    enum class Kind {
        WithTheLog,     // the log beside the file taken in, as SQLite takes it
        WithoutTheLog,  // the file alone, the log set aside under a name of its own
        NotHad,         // it needs a file the program does not have (`needs` says which)
        KeptCopy,       // a copy kept beside the database put in its place (`copy`)
    };
    Kind kind = Kind::WithTheLog;
    // NotHad: the file it needs, in words ("the later database that lay beside the log").
    std::string needs;
    // KeptCopy: the copy (one of keptCopies, DatabaseCopy.h), when it was kept (its file's last
    // write: `keptAt`, and in words "2 January 2027, 09:45"), and its layout version. One of an
    // earlier layout is brought to this program's by the start once it is in place, as any
    // working database of that layout.
    std::string copy;
    std::string copyDate;
    std::time_t keptAt = 0;
    int version = 0;
    // False where what it would hold could not be worked out (`whyNot`: no room for the copies,
    // a copy could not be read, the work was stopped); always false for NotHad, and for a
    // KeptCopy the start would not open as the working database: one of a later layout than this
    // program knows, or no database of the program's (no layout version, or without its tables).
    bool workedOut = false;
    std::string whyNot;
    // Worked out: whether SQLite's integrity check passes with it, and where it does not, the
    // tables (with their indexes) that the check names and its first message.
    bool passes = false;
    std::vector<std::string> damagedTables;
    std::string damage;
    // Worked out: the moment it holds, the program's mark read from its copy (ado/MarkTable.h):
    // none where the copy has none (kept before the mark) or it cannot be read.
    std::optional<ado::SaveMark> mark;
    // WithTheLog: the commits of the log SQLite's recovery takes in (`commits`), and of those the
    // ones after the last that wrote the mark (`othersAfter`: another program's, or a release's
    // before the mark).
    int64_t commits = 0;
    int64_t othersAfter = 0;
    // Worked out: the rows of the clerk's tables (not the shipped look-ups nor the mark's).
    int64_t rows = 0;
    // Whether the clerk may take it (worked out, a file the program has, and no log taken in over
    // later saves of the file's own), and where not, why, in words.
    bool takeable = false;
    std::string whyNotTaken;
    // The way listed before it that holds the same moment (the same mark, and the same commits of
    // others after it) and passes as it does, shown as one with it; npos where none.
    size_t sameAs = npos;

    static constexpr size_t npos = static_cast<size_t>(-1);
};

struct OpenWays {
    std::vector<OpenWay> ways;
    // The commits of the log beside the file as SQLite's recovery reads it (every one SQLite
    // would take in, the program's and any other program's). Damaged: 0.
    int64_t savesKnown = 0;
    // The highest mark the program's record of the file names (WriteRecord::mark), where it
    // names one.
    std::optional<int64_t> recordedMark;
    // The latest moment a way worked out holds: the way (ways.size() where no way holds a mark).
    size_t latest = 0;
    // The way taken by default (Return, and --open-as-it-lies): of the ways the clerk may take
    // that pass SQLite's check, the one that holds the latest mark, then the most commits of
    // others after it; a way of the log before a kept copy. Where no way of the log passes (or
    // none is there), the kept copy with the latest mark that passes, a copy kept before the mark
    // ordered by when it was kept. ways.size() where none passes.
    size_t preferred = 0;
    // No way of the log beside the file passes SQLite's check (or none lies there).
    bool noLogWayPasses = false;
    // The way the start takes without asking: the file alone holds exactly the last mark the
    // record names and passes, and the log beside it holds no commit of the program's after it
    // (another program completed the file from the log, or wrote after the program's last save):
    // the log taken in where it passes, else the file alone. ways.size() where the clerk is asked.
    size_t unasked = 0;
    // The work was stopped (`goOn` answered false): nothing is worked out further.
    bool stopped = false;
};

// Which ways a refusal has besides the copies kept beside the database (the table of causes,
// app/shell/Refusals.h, says): those of the log beside an unsettled file, and a way that needs a
// file the program does not have (`notHad`, in words; empty for none).
struct WaysAsked {
    bool ofTheLog = false;
    std::string notHad;
};

// Works out the ways for `database`, which checkWorkingDatabase refused as `refused` (Unsettled,
// Damaged or Later), on copies of its files made in `workFolder` (created if missing, and left as
// it was: the copies lie in a folder of their own there, removed at the end; empty: no folder of
// work could be made, and none is made elsewhere, no way worked out). The ways are listed
// in this order, where `asked` has the ways of the log: WithTheLog where a log lies beside the
// file, WithoutTheLog, and NotHad for a refusal that names a file the program does not have
// (`asked.notHad`); then, for every refusal,
// one KeptCopy per copy of keptCopies, newest first, each copied byte for byte into the work
// folder and checked there alone. A damaged file or one of a later layout is no way itself (what
// it holds cannot be read). `shipped`: the shipped database, whose tables holding rows are the
// look-ups no way's rows count ("": every table counts).
// Nothing at the database's name is written, locked for writing or made: the database and its
// log are only read, byte for byte, and never their index (-shm), which SQLite rebuilds from the
// log copy. Call it while this process has no connection to the database (JournalCheck.h).
// `goOn` is called before each step (each copy, each way's check): false stops the work, and the
// ways not reached are not worked out; `goOnWithin` as each step goes (between a copy's runs of a
// MiB, as SQLite's check of a way goes on), so that a stop ends a large file's step at once.
OpenWays workOutWays(const std::string& database, const DatabaseCheck& refused,
                     const WaysAsked& asked, const std::string& workFolder,
                     const std::function<bool()>& goOn = {}, const std::string& shipped = {},
                     const std::function<bool()>& goOnWithin = {});

// The kept copy `copy` as the way KeptCopy, worked out on `file` (the copy itself or a copy of
// its bytes), read as the unchanging file it is: nothing written, locked or made beside it. What
// the start judges of the clerk's choice before it puts the copy in place (CheckChoice).
OpenWay keptCopyWay(const std::string& copy, const std::string& file);

}  // namespace rwdb
