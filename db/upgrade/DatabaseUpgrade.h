#pragma once
// The working database at start: a file that is the program's database of this layout is used as
// it is, one of an earlier layout is upgraded in place, and anything else is refused without a
// byte of it written and without a file left beside it.
//
// The file is judged at its last committed state. Where a kill or a power cut left a rollback
// journal or a write-ahead log with something in it, the file is opened by a connection that may
// write, so that SQLite rolls the journal back or takes the log in first; a file without them is
// only read (one in write-ahead mode as the unchanging file it is, so that no -wal or -shm file
// is made beside it). Then: SQLite's header, the layout version (its user_version, kSchemaVersion
// in build/DatabaseBuilder.h), the program's own tables, and after an interrupted write SQLite's
// quick check of every page.
//
// An upgrade is one transaction, under the database's write lock from its first step to its end:
//   1. a copy of the file as it is is kept beside it, "<name>-version<N>-<yyyymmdd-hhmmss>.mdb"
//      with the database's own mode (written under a work name and renamed when complete, never
//      into a file found there: DatabaseCopy.h; never removed by the program once complete);
//   2. one step per version (Steps.cpp), each setting the new version;
//   3. the views and indexes of the shipped database replace the database's own, and every
//      table, index and view of the shipped database is compared with the upgraded one.
// A failure anywhere rolls all of it back: the file is as it was, and the copy goes again. Rows
// are never dropped: a step renames, adds, creates and rebuilds. A new table or column holds what
// the step copies from the shipped database (reference data) or Null or its declared default.
//
// The shipped database is the program's template (Template/RADUZU.mdb): the upgrade reads it
// (attached as "shipped") and never writes it.

#include <ctime>
#include <string>

namespace rwdb {

struct DatabaseCheck {
    enum class Outcome {
        Current,     // of this layout: nothing was written
        Upgraded,    // brought from `version` to kSchemaVersion; `copy` is the file as it was
        Later,       // of a later layout than this program knows: nothing was written
        NotOurs,     // empty, no database, or a database of another program: nothing was written
        Damaged,     // the program's database, or SQLite's, with pages SQLite cannot read
        Unreadable,  // could not be read (no access, locked, a disk fault): nothing was written
        Failed,      // of an earlier layout, the upgrade failed: the file is as it was
    };
    Outcome outcome = Outcome::NotOurs;
    int version = 0;     // the layout version the file had (0 when it had none)
    int reached = 0;     // the version it has now
    std::string copy;    // the kept copy (Upgraded), else empty
    std::string reason;  // NotOurs, Damaged, Unreadable, Failed: what is wrong, in words
    std::string detail;  // the database's own message, the statement or the object that differs
};

// Checks the working database `database` and upgrades it when it is of an earlier layout, with
// the shipped database `shipped` as the layout to reach; `now` is the time the kept copy is named
// by. The file must exist.
DatabaseCheck checkWorkingDatabase(const std::string& database, const std::string& shipped,
                                   std::time_t now = std::time(nullptr));

// The name of the copy an upgrade at the time `when` keeps of `database` of layout `version`,
// before it is renamed from its work name "<name>.making-<process id>".
std::string upgradeCopyName(const std::string& database, int version, std::time_t when);

// The layout of a database file as SQL: the CREATE statement of each table, index, view and
// trigger in the order they were made, each followed by ";\n" (what tests/db/layouts/ records).
std::string layoutSql(const std::string& database);

// How the layout of `database` differs from that of `shipped`: every table, index, view and
// trigger of `shipped` must be in `database` with the same columns in the same order (names,
// declared types, NOT NULL, defaults, key, collation) and the same definition. Objects that only
// `database` has do not count. Empty when there is no difference; else the first one, named.
std::string layoutDifference(const std::string& database, const std::string& shipped);

}  // namespace rwdb
