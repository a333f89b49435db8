#pragma once
// Inside platform/files: the record of one piece of work and this process's list of the work it
// holds (WorkRecord.h has the order of writing). Not for callers.

#include <string>
#include <vector>

namespace files::record {

enum class Kind { File, Folder, Database, Mark };

// Writes the record of the work `path` (a name nothing has) and puts it on the disk, then enters
// the work in this process's list: 0 or the error number. Without a record folder only the list
// holds it.
int write(const std::string& path, Kind kind);

// The work was not made after all: its record goes, and with `sync` the record folder is synced
// too (the name was found taken, so the record would name what another made).
void withdraw(const std::string& path, bool sync);

// The work's fate is on the disk (renamed into place, or removed and the folder synced): its
// record goes, and it leaves the list.
void forget(const std::string& path);

// The kind of the work `path` in this process's list; false when it is not there.
bool kindOf(const std::string& path, Kind& kind);

// The names that make up the work `path` of the kind: the path, and for a copy of a database the
// side files SQLite makes for it (its journal, log and log index).
std::vector<std::string> namesOf(const std::string& path, Kind kind);

// Removes the work `path` of the kind: 0 when it is gone (or was not there), else the error.
int remove(const std::string& path, Kind kind);

// Removes the folders whose names begin with `prefix` that runs no longer alive recorded and left
// (as RemoveLeftovers removes them, WorkRecord.h), with their records: what it removed.
std::vector<std::string> removeEndedFolders(const std::string& prefix);

}  // namespace files::record
