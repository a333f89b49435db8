#pragma once
// The write record of the working database (WriteRecord.h) kept by SQLite's own file layer: from
// the first call on, every connection of the process opens its files through a layer of ours over
// the system's, whatever code opens it (the data layer, the components, the database tools, a
// plain sqlite3_open). For a database whose record is kept it writes the record before SQLite's
// bytes that the record vouches for:
//   - the header of a new write-ahead log: its salts go into the record first;
//   - the database file itself (a checkpoint, a save in rollback-journal mode, a journal played
//     back): the record first says the file is changing; each write brings the file's digest up to
//     date from the blocks it touches; once the file is synced the record holds the new digest;
//   - a rollback journal: the record says one may be there before its first byte, and no more
//     once it is gone.
// Files of other databases pass through untouched. Only the place where a write lands is looked at,
// never its meaning, so what SQLite writes and when is unchanged (its automatic checkpoint too).

#include <optional>
#include <string>

#include "upgrade/WriteRecord.h"

namespace rwdb {

// Keeps the record of `database` from now on; call it before this process opens a connection to
// the file. `vouched`: the journal or log beside the file was judged the program's own by its
// record (JournalCheck.h), so the record keeps vouching for it until it is taken in. Else the
// record is brought to the file as it lies: kept when it still describes it, begun again when not.
// 0, or the system's error number when the record cannot be made or written (a link, a folder or
// another user's file at its name, a full disk). `digestRead`: the file's digest as the judgement
// read it (SideFiles::digestRead), taken while the file is unchanged since.
int keepWriteRecord(const std::string& database, bool vouched,
                    const std::optional<WriteRecord>& digestRead = {});

// No record of `database` is kept from now on (the start refused the file): its writes pass
// through as any other file's.
void stopKeepingWriteRecord(const std::string& database);

}  // namespace rwdb
