#pragma once
// The ways a start can open a working database it refused as unsettled (DatabaseCheck::Outcome::
// Unsettled: a log beside it that the record cannot square with the file) or as damaged (Damaged:
// pages SQLite cannot read, or its check fails; the ways are then the copies kept beside it), each
// with what it would hold, worked out before anything at the database's name changes: on copies
// of the files in a work folder of the caller's, which SQLite opens there, never at the database's
// name. The clerk chooses one (CheckChoice::way), and the start keeps every file as it found it
// before it goes that way.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "upgrade/DatabaseUpgrade.h"

namespace rwdb {

struct OpenWay {
    enum class Kind {
        WithTheLog,     // the log beside the file taken in, as SQLite takes it
        WithoutTheLog,  // the file alone, the log set aside under a name of its own
        NotHad,         // it needs a file the program does not have (`needs` says which)
        KeptCopy,       // a copy kept beside the damaged file put in its place (`copy`)
    };
    Kind kind = Kind::WithTheLog;
    // NotHad: the file it needs, in words ("the later database that lay beside the log").
    std::string needs;
    // KeptCopy: the copy (one of keptCopies, DatabaseCopy.h), the local time it was last written
    // ("2 January 2027, 09:45"), and its layout version. One of an earlier layout is brought to
    // this program's by the start once it is in place, as any working database of that layout.
    std::string copy;
    std::string copyDate;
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
    // Worked out: the saves it holds of those the record and the log know of (each a commit of the
    // log), and the rows of the database's tables. WithTheLog holds the commits SQLite's recovery
    // takes of the log (as SQLite's own log index tells once it has opened the copies);
    // WithoutTheLog holds none of them: where a checkpoint cut short wrote some of their pages
    // into the file already, the file alone is a mix of two moments, which `passes` and `rows`
    // tell of. KeptCopy: none (the record knows no saves of a kept copy), and its rows.
    int64_t saves = 0;
    int64_t rows = 0;
};

struct OpenWays {
    std::vector<OpenWay> ways;
    // The saves the record and the log know of: the commits of the log beside the file as SQLite's
    // recovery reads it (every one SQLite would take in, the record's and any other program's).
    // Saves the record knows of that no log here holds (the log missing or ending short) cannot
    // be counted: the NotHad way that needs the log stands for them. Damaged: 0.
    int64_t savesKnown = 0;
    // The way taken by default: among those worked out, the one that holds the most saves and
    // passes the check, else the one with the most saves (of two alike, the one with more rows,
    // then the one listed first); ways.size() where none was worked out. Damaged: the newest
    // copy that passes the check; ways.size() where none does (a damaged copy is no way back).
    size_t preferred = 0;
    // The work was stopped (`goOn` answered false): nothing is worked out further.
    bool stopped = false;
};

// Works out the ways for `database`, which checkWorkingDatabase refused as `refused` (Unsettled
// or Damaged), on copies of its files made in `workFolder` (created if missing, and left as it
// was: the copies lie in a folder of their own there, removed at the end; empty: no folder of
// work could be made, and none is made elsewhere, no way worked out). The ways are listed in
// this order: WithTheLog where a log lies beside the file, WithoutTheLog, and NotHad for a
// refusal that names a file the program does not have: the log that completes the file
// (`needsLog`), the later database that lay beside the log and the record (`otherMoment`), the
// database the record and the log were written for, where this one is an older copy put back
// (`olderRecord`: the record cannot tell which of the two is the older). For
// Damaged, one KeptCopy per copy of keptCopies, newest first, each copied byte for byte into the
// work folder and checked there alone; the damaged file itself is no way (what it holds cannot
// be read). None for another outcome.
// Nothing at the database's name is written, locked for writing or made: the database and its
// log are only read, byte for byte, and never their index (-shm), which SQLite rebuilds from the
// log copy. Call it while this process has no connection to the database (JournalCheck.h).
// `goOn` is called before each step (each copy, each way's check): false stops the work, and the
// ways not reached are not worked out.
OpenWays workOutWays(const std::string& database, const DatabaseCheck& refused,
                     const std::string& workFolder, const std::function<bool()>& goOn = {});

// The kept copy `copy` as the way KeptCopy, worked out on `file` (the copy itself or a copy of
// its bytes), read as the unchanging file it is: nothing written, locked or made beside it. What
// the start judges of the clerk's choice before it puts the copy in place (CheckChoice).
OpenWay keptCopyWay(const std::string& copy, const std::string& file);

}  // namespace rwdb
