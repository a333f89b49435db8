#pragma once
// Whether what lies beside a database file (a rollback journal "<file>-journal", a write-ahead log
// "<file>-wal") was written for that file, judged from the files' bytes before SQLite opens
// anything: SQLite plays any hot journal or log it finds at those names into the file, whoever
// wrote it. A journal of another copy of the database, or of the damaged file a kept copy was put
// in place of, would write that copy's pages into this one.
//
// A journal belongs to the file when the page 1 it holds (the file's first page as it was when the
// interrupted write began: its change counter and page count among it) is the file's page 1 as it
// is, or the one before the write's own change of it (the file's change counter is the journal's
// plus one: SQLite counts every write of page 1). Without page 1 in it (the write was cut off
// before it changed page 1), the file must be as many pages as the journal says it was.
// A log belongs to the file when the file is in write-ahead mode and its page 1 is one of the log's
// frames of page 1 (a checkpoint had copied it, or was cut off after it), or the page 1 the log's
// first frame of page 1 was made from (the frame's change counter is the file's plus one). A log
// without page 1 (no save since the log began changed it) must give the file the page count it
// has at every commit.
//
// A link, a folder or anything but a plain file at the journal's, the log's or the log index's
// ("<file>-shm") name is not written for the file either: SQLite would open what it leads to.
//
// Known limit: a copy made from this very file that was not written to since, or whose saves did
// not change its page 1, cannot be told from the file itself by these bytes; it is taken in.
//
// A journal SQLite would not play (its first byte zero: the write never touched the file) and a
// log without a frame SQLite reads are nothing to take in; a log whose frames hold no commit is a
// write cut off before its end, of which SQLite takes nothing, so it is not judged either (the file
// is read as after a crash all the same). A journal or log that the database is open with
// elsewhere (another process holds a lock of the file) is that process's, for this file: it is not
// judged.
//
// Call it while this process has no connection to the file: reading a file below SQLite closes a
// descriptor of it, which ends every lock the process holds on it.

#include <string>

namespace rwdb {

struct SideFiles {
    enum class Verdict {
        Nothing,  // nothing beside the file that SQLite would take in
        TakeIn,   // a journal or a log to roll back or take in: it belongs to the file
        InUse,    // the file is open elsewhere: what lies beside it is that connection's
        Foreign,  // `file` was not written for the database (or is not a file at all)
    };
    Verdict verdict = Verdict::Nothing;
    bool journal = false;  // TakeIn: a rollback journal is among it
    bool log = false;      // TakeIn: a write-ahead log is among it
    std::string file;      // Foreign: the journal or log
    std::string reason;    // Foreign: why, in words ("it belongs to another copy ...")
    std::string detail;    // Foreign: what was compared
};

// Judges the journal and the log beside `database`, whose first bytes are SQLite's header.
SideFiles judgeSideFiles(const std::string& database);

// Whether a process other than this one holds a lock of the database file (SQLite's lock bytes).
bool openElsewhere(const std::string& database);

}  // namespace rwdb
