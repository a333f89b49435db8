#pragma once
// What a start after a crash checks of the file it takes a log into. SQLite's whole integrity
// check reads every page of the file twice over, which on a large county costs many times SQLite's
// own recovery. It is needed where the disk may not hold every write that returned (a power cut, a
// disk taken away, a network share) or where the record cannot tell what lay beside the file;
// after a kill of the program alone, on the system that wrote the file and on a disk that stayed
// with it, the kernel keeps every write that returned, and what the crash leaves to check is
// SQLite's recovery and the pages the log writes. Not for use outside db/upgrade.

#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

namespace rwdb {

// Whether `folder` lies on a disk of this machine that is not removable, as the system tells it: a
// network share, a file system in user space and a disk whose device says it is removable are not;
// a folder whose disk the system does not name is not either.
bool onLocalFixedDisk(const std::string& folder);

// The tables (each checked with its indexes) the committed frames of the log at `log` write pages
// of, on the connection `db` that reads the file through that log: each b-tree of the schema is
// walked from its root through its interior pages (its leaves known from their parents, not
// read), the free list through its trunks, the file's pages read through the connection's own
// handle of it (a descriptor of it closed here would end the connection's locks). None where a
// page the log writes belongs to no b-tree so found (an overflow page, a pointer map, a damaged
// tree): the whole file is checked then.
std::optional<std::vector<std::string>> tablesTheLogWrites(sqlite3* db, const std::string& log);

// Called as the start's whole check of a file begins, once the record says it is owed (for the
// tests that stop a start in the middle of it). None in the program.
using WholeCheckHook = void (*)();
void setWholeCheckHook(WholeCheckHook hook);
void wholeCheckBegins();

}  // namespace rwdb
