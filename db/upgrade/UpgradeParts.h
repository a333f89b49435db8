#pragma once
// The helpers of the working database's check and upgrade: file URIs, layout versions, schema
// names, SQLite's failures in words, the stamp of kept files, the upgrade in place and the
// write-ahead mode, which the start's check (WorkingDatabaseCheck.cpp) and the upgrade
// (DatabaseUpgrade.cpp) share. Not for use outside db/upgrade.

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "build/Sqlite.h"
#include "upgrade/DatabaseUpgrade.h"

namespace rwdb::upgradeparts {

// A file read as the unchanging file it is: nothing locked, nothing made beside it.
extern const char* const kUnchanging;
// The "file:" URI of a path with its query ("?mode=ro").
std::string fileUri(const std::string& path, const char* query);
std::string lower(std::string s);
int userVersion(Database& db);
// The names of the schema's objects of one type, in the order they were made.
std::vector<std::string> objectNames(Database& db, const std::string& schema,
                                     const std::string& type);
// The first of the tables every database of the program has that `db` lacks; empty when it has
// them all.
std::string missingOwnTable(Database& db);
// What a failure of SQLite means to the clerk; empty when it says nothing of use.
std::string inWords(int code);
// "yyyymmdd-hhmmss" of the local time `when`, in the names of the files the start keeps.
std::string stampOf(std::time_t when);
// Brings a database of an earlier layout to this program's, in one transaction, after a dated copy
// is kept (DatabaseUpgrade.h); the outcome, version and copy go into `r`.
void upgradeInPlace(DatabaseCheck& r, const std::string& database, const std::string& shipped,
                    std::time_t now);
// The file in write-ahead mode from now on (where no other connection stands in the way).
void writeAhead(Database& db);
// The upgrade's transaction carries the program's mark (ado/MarkTable.h), its table made first in
// a database made before the mark.
void markTheUpgrade(Database& db, const std::string& database);
// A working database made before the mark gets its table, as its layout stays: an earlier release
// of the same layout opens the file with it as before. Empty, or why it could not be made.
std::string giveTheMark(const std::string& database);

// The clerk's way back from the damaged database `database` (`beside`: its name as SQLite resolves
// it) to the kept copy `copy` (CheckChoice::KeptCopy, DatabaseUpgrade.h; OpenWays.cpp): `keep`
// keeps one file as found (the check's "-as-found-" copies, in `r.kept`), `aside` renames one
// out of the way ("<file>-damaged-<time>"), each answering 0 or the error number. True once the
// copy has the database's name (`r.wentBackTo`); false with the file refused in `r`.
bool goBackToKeptCopy(
    const std::string& database, const std::string& beside, const std::string& copy,
    DatabaseCheck& r, const std::function<int(const std::string& file)>& keep,
    const std::function<int(const std::string& file, std::string& keptAs)>& aside,
    const std::function<void(const std::string& file)>& holdAlso = {});

}  // namespace rwdb::upgradeparts
