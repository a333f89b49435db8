#pragma once
// What the start says of a working database it does not open (db/upgrade/DatabaseUpgrade.h):
// one table of the causes it tells apart, each with what the start found, in a clerk's words
// (naming a power cut where one may be the cause), and the way on. Where the program can open the
// database in ways of its own (a log it cannot square with the file), the clerk chooses among
// them in a window (frmOpenWays.h), which says what the table's row found; a way on never asks
// the clerk to move, copy or put back a file by hand. SQLite's own words go into the details.

#include <QString>
#include <string>

#include "upgrade/DatabaseUpgrade.h"
#include "upgrade/OpenWays.h"

namespace app {

// What the start found of `path`, refused as `r`, as the first lines of its message or window.
QString RefusalFound(const QString& path, const rwdb::DatabaseCheck& r);

// Whether the start shows the window of the ways (frmOpenWays.h) for `path`, refused as `r`, and
// the ways it works out besides the copies kept beside the database: the table's row says.
bool ShowsTheWays(const QString& path, const rwdb::DatabaseCheck& r);
rwdb::WaysAsked WaysAskedFor(const QString& path, const rwdb::DatabaseCheck& r);

// The whole message of a refusal: what was found and the way on.
QString RefusalText(const QString& path, const rwdb::DatabaseCheck& r);

// The files the start kept beside the database, each named: what it set aside and why, and the
// copies of the database and of what lay beside it as it found them. Empty when there are none.
QString FilesKeptText(const rwdb::DatabaseCheck& r);

// The copies of `database` kept beside it that a clerk can go back to, newest first, as a
// message names them; empty when there are none.
QString KeptCopiesText(const std::string& database);

}  // namespace app
