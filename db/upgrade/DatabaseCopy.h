#pragma once
// Copies of a database written beside it: the copy kept before an upgrade, the previous database
// of a reconciliation, a reconciled or forecast copy. Each is written under a work name
// (files::DatabaseWorkName, recorded as the program's work: a start after a killed run removes
// it) and renamed when complete, and each file is created here, never found: a name that exists
// (a file, a folder, a link, even one that leads nowhere) is an error that names it, so a link
// planted at a work name can neither send the copy elsewhere nor have another file written over.
// A copy gets the permission bits it is given, the database's own: the clerk's figures are
// readable by those who may read the database, no one else.
//
// Failures throw SqliteError (build/Sqlite.h): what() names the file and says why; code() is
// SQLITE_CANTOPEN for a name in the way, SQLITE_FULL for a full disk, else SQLITE_IOERR or the
// code SQLite gave.

#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

namespace rwdb {

// The permission bits of the file `path` (0600 when it cannot be read).
unsigned filePermissions(const std::string& path);

// What a copy is for, which sets its journal mode. A copy kept beside the database (the clerk's way
// back to an earlier state) is in rollback-journal mode: a log that a damaged file left beside it
// is then never taken into the copy put in its place (upgrade/JournalCheck.h). A copy that becomes
// the working database is in write-ahead mode, as the working database stays.
enum class CopyFor { Keeping, Working };

// Copies the main database of the connection `from` into a new file `target` with the permission
// bits `mode`. The copy is a single file (no -wal or -shm goes with it) in the journal mode of
// what it is `for`, whatever mode the source is in, and it is on the disk when this returns.
// Neither `target` nor its -journal, -wal or -shm name may exist. On a failure the target is gone
// again.
void copyDatabase(sqlite3* from, const std::string& target, unsigned mode,
                  CopyFor purpose = CopyFor::Keeping);

// Copies the bytes of the file `from` (a link at its name followed, as SQLite follows one) into a
// new file `to` with the permission bits `mode`: written under a work name beside it, on the disk,
// then given its name, which must not exist. Nothing is made through a link at `to`; on a failure
// no file is left. Whatever `from` is, it is only read. `goOn` is asked before each run of the
// copy (a MiB): false stops it (SQLITE_INTERRUPT, no file left). Not `durable` (a copy that is
// only read and goes again, in a work folder): not synced.
void copyBytes(const std::string& from, const std::string& to, unsigned mode,
               const std::function<bool()>& goOn = {}, bool durable = true);

// Gives the file `from` the name `to`, which must not exist, and syncs the folder.
void renameToNew(const std::string& from, const std::string& to);

// The copies of `database` kept beside it, newest first: the databases as they were before a
// reconciled one was made permanent ("<stem>OLD.mdb", "<stem>OLD-<yyyymmdd-hhmmss>.mdb") and
// before an upgrade ("<stem>-version<N>-<yyyymmdd-hhmmss>.mdb").
std::vector<std::string> keptCopies(const std::string& database);

}  // namespace rwdb
