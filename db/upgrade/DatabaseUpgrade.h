#pragma once
// The working database's layout at start: a file that is the program's database of this layout is
// used as it is, one of an earlier layout is upgraded in place, and anything else is refused
// without a byte of it written.
//
// A database carries its layout version as its user_version (kSchemaVersion,
// build/DatabaseBuilder.h). An upgrade, in this order:
//   1. a copy of the file as it is is kept beside it, "<name>-version<N>-<yyyymmdd-hhmmss>.mdb"
//      (written under a work name and renamed when complete; never removed by the program);
//   2. one step per version (Steps.cpp), each in one transaction that also sets the new version,
//      so that a failure leaves the database at the last version a step completed;
//   3. inside the last step's transaction, the views and indexes of the shipped database replace
//      the database's own, and every table, index and view of the shipped database is compared
//      with the upgraded one: a table that did not come out the same undoes that step.
// Rows are never dropped: a step renames, adds and creates. A new table or column holds what the
// step copies from the shipped database (reference data) or Null or its declared default.
//
// The shipped database is the program's template (Template/RADUZU.mdb): the upgrade reads it
// (attached as "shipped") and never writes it.

#include <string>

namespace rwdb {

struct DatabaseCheck {
    enum class Outcome {
        Current,     // of this layout: nothing was written
        Upgraded,    // brought from `version` to kSchemaVersion; `copy` is the file as it was
        Later,       // of a later layout than this program knows: nothing was written
        NotOurs,     // not SQLite, damaged, or a database of another program: nothing was written
        Unreadable,  // could not be read (locked, no access): nothing was written
        Failed,      // of an earlier layout, the upgrade failed at the step from `reached`
    };
    Outcome outcome = Outcome::NotOurs;
    int version = 0;     // the layout version the file had (0 when it had none)
    int reached = 0;     // the version it has now
    std::string copy;    // the kept copy (Upgraded; Failed once a step was made), else empty
    std::string reason;  // NotOurs, Unreadable, Failed: what is wrong, in words
    std::string detail;  // the database's own message, the statement or the object that differs
};

// Checks the working database `database` and upgrades it when it is of an earlier layout, with
// the shipped database `shipped` as the layout to reach. The file must exist.
DatabaseCheck checkWorkingDatabase(const std::string& database, const std::string& shipped);

// The layout of a database file as SQL: the CREATE statement of each table, index, view and
// trigger in the order they were made, each followed by ";\n" (what tests/db/layouts/ records).
std::string layoutSql(const std::string& database);

// How the layout of `database` differs from that of `shipped`: every table, index, view and
// trigger of `shipped` must be in `database` with the same columns in the same order (names,
// declared types, NOT NULL, defaults, key, collation) and the same definition. Objects that only
// `database` has do not count. Empty when there is no difference; else the first one, named.
std::string layoutDifference(const std::string& database, const std::string& shipped);

}  // namespace rwdb
