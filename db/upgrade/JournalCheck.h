#pragma once
// Whether what lies beside a database file (a rollback journal "<file>-journal", a write-ahead log
// "<file>-wal") was written for that file, judged from the files' bytes before SQLite opens
// anything: SQLite plays any hot journal or log it finds at those names into the file, whoever
// wrote it. A journal of another copy of the database, or of the damaged file a kept copy was put
// in place of, would write that copy's pages into this one.
//
// Whether a journal or log is the file's own is judged from the program's record of what it wrote
// to the file (WriteRecord.h), never from the file's change counter (SQLite does not advance it per
// commit in write-ahead mode, and copies of one database that differ by row saves share it):
//   - a log is the file's when the record names it (the salts of its header: the log the program
//     began last, or the one before while that lies wholly in the file) and the file is the one
//     the record describes (unchanged since, or a file of the same bytes; while the record says
//     the program was writing the file, the same file);
//   - a journal is the file's when the record says a save of the program's may have left one, and
//     the file is the one the record describes.
// A database without a record was last written by an earlier program: its log is taken in as
// SQLite takes it, and the start begins its record; its journal (of a database that program left
// in rollback-journal mode, where SQLite advances page 1's change counter with every save) is the
// file's when its page 1 is the file's or the one before it. Whatever the record, a journal
// or log of pages of another size, a log beside a file in rollback-journal mode, a log of another
// version of SQLite, and a journal that is not SQLite's are not the file's.
//
// A link, a folder or anything but a plain file at the journal's, the log's or the log index's
// ("<file>-shm") name is not written for the file either: SQLite would open what it leads to.
//
// Known limit: a copy of the folder made while the program was writing the file itself (a
// checkpoint) is not the file the record describes; its log is not taken in.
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

#include <optional>
#include <string>

#include "upgrade/WriteRecord.h"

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
    bool vouched = false;  // TakeIn: the program's record of the file vouches for it
    std::string file;      // Foreign: the journal or log
    std::string kind;      // Foreign: what it is, in a file name ("of-another-copy", "not-a-file")
    std::string reason;    // Foreign: why, in words ("it belongs to another copy ...")
    std::string detail;    // Foreign: what was compared
    // The database's digest where the judgement read the whole file (or was given it), with the
    // file's identity and times then (WriteRecord::freshFor): while the file is unchanged since, a
    // later judgement and the start's record take it instead of reading the file again.
    std::optional<WriteRecord> digestRead;
};

// Judges the journal and the log beside `database`, whose first bytes are SQLite's header.
// `digestRead`: the one an earlier judgement of the file read.
SideFiles judgeSideFiles(const std::string& database, std::optional<WriteRecord> digestRead = {});

// Whether a process other than this one holds a lock of the database file (SQLite's lock bytes).
bool openElsewhere(const std::string& database);

}  // namespace rwdb
