#pragma once
// The write record of the working database (WriteRecord.h) kept by SQLite's own file layer: once
// keepWriteRecord has been called, every connection this process opens through the default file
// layer (the data layer, the components, the database tools, a plain sqlite3_open) opens its
// files through a layer of ours over the system's. For a database whose record is kept it writes
// the record before SQLite's bytes that the record vouches for:
//   - the header of a new write-ahead log: its salts go into the record first; a frame written
//     into a log whose header this process did not write (another process began it) names that
//     log in the record first;
//   - the database file itself (a checkpoint, a save in rollback-journal mode, a journal played
//     back): the record first says the file is being written, and, for a checkpoint, which log it
//     takes in up to which frame (read from SQLite's log index, with the log synced up to there);
//     each write brings the file's digest up to date from the blocks it touches; once the file is
//     synced the record holds the new digest; as a checkpoint begins the record also holds the
//     digest the whole log gives the file, counted from the hashes of the pages this process
//     took as it wrote them into the log (the log read only where another process wrote it,
//     LogFrames.h), and what the file holds of the pages the checkpoint may write and of the
//     rest (WriteRecord::momentKnown), written and synced once, after SQLite's own sync of the
//     log and before the checkpoint's first write into the file (a checkpoint whose frame
//     cannot be read, or whose record cannot be written, has its writes refused: SQLite goes on
//     whatever that call returns); after a checkpoint cut short,
//     each commit brings that digest and the log's last frame on the disk up to date, until a
//     checkpoint completes the file (the log read through SQLite's own handle of it);
//   - a rollback journal: the record names it by the nonce of its header before its first byte,
//     and no more once it is gone;
//   - a log SQLite deletes or empties is no more named from then on;
//   - a commit on the disk (the log synced) past the frames the record says the file holds, where
//     the record knows none of them, is named at once (not synced): once a log, and once after
//     each checkpoint that took all of it in, so that a start finds the log's saves missing
//     where the log is gone.
// While the database is open, a log whose salts the log index shows and the record does not name
// was begun by a process that keeps no record (another program on the file): the record names it
// and says so. Each record write takes the running system's boot unless a whole check is owed
// (WriteRecord::boot). Files of other databases pass through untouched. Only the place where a
// write lands is looked at, never its meaning, so what SQLite writes and when is unchanged (its
// automatic checkpoint too).

#include <memory>
#include <optional>
#include <string>

#include "upgrade/WriteRecord.h"

namespace rwdb {

struct WrittenFrames;

// What the start found beside the file when it begins to keep its record.
struct KeepFrom {
    // What lies beside it was judged the file's own by the record (JournalCheck.h): the record
    // keeps naming it until it is taken in.
    bool vouched = false;
    // Vouched: the log's last committed frame as the judgement read it. The record names it
    // before the take-in writes the file, so that a take-in cut off is vouched at the next start.
    std::optional<LogName> judged;
    // A log taken in that the record could not vouch for: the record names it from now on, so
    // that the take-in, cut off, is the file's own at the next start.
    std::optional<LogName> takenIn;
    // Another process has the file open now (JournalCheck.h, heldElsewhere): the record says so,
    // and keeps every name as it is (that process may be writing).
    bool others = false;
    // The file's digest as the judgement read it (SideFiles::digestRead), taken while the file is
    // unchanged since.
    std::optional<WriteRecord> digestRead;
    // The start checks the whole file before it goes on: the record says a whole check is owed
    // until wholeCheckPassed, and keeps the boot it names meanwhile.
    bool wholeCheckOwed = false;
    // The committed frames of the log to be taken in, as the judgement read them
    // (SideFiles::frames): the take-in's checkpoint counts its prediction by them, not reading
    // the log again.
    std::shared_ptr<const WrittenFrames> frames;
    // The mark the file holds as the start takes it (read from its table): the record names it
    // from now on in place of the one it kept, until a commit of this process's is on the disk.
    std::optional<CommitMark> mark;
};

// Keeps the record of `database` from now on; call it before this process opens a connection to
// the file. Unless another process has the file, the record is brought to the file as it lies:
// kept when it still describes it, begun again when not. 0, or the system's error number when the
// record cannot be made or written (a link, a folder, a pipe or another user's file at its name,
// a full disk).
int keepWriteRecord(const std::string& database, const KeepFrom& from = {});

// The start's whole check of `database` passed: the record owes none, and takes the running
// system's boot. 0, or the system's error number.
int wholeCheckPassed(const std::string& database);

// A page of `database` was found damaged while the program runs: the record owes a whole check
// from now on (synced), so that the next start checks the file whole and refuses it where the
// check fails, whatever ends this run. 0, or the system's error number (ENOENT: its record is not
// kept by this process).
int oweWholeCheck(const std::string& database);

// The mark of the commit under way of `database` (CommitMark: a number that rises by one with each
// commit, and its time): called by the committer while it holds the database's write lock, after
// writing the mark's row and before its COMMIT. It goes with the next commit this process writes
// into the database's log (its commit frame; in rollback-journal mode, the commit its journal's
// end completes, the file synced before); once that commit is on the disk (the log synced up to
// it, or taken wholly into the file), every record write names it (WriteRecord::mark), until a
// later marked commit is on the disk. A transaction that ends without that commit (rolled back, a
// failed write) forgets it; a commit without a call leaves the mark as it was. Nothing where the
// database's record is not kept.
void markCommitting(const std::string& database, int64_t mark, int64_t savedAt);

// No record of `database` is kept from now on (the start refused the file): its writes pass
// through as any other file's.
void stopKeepingWriteRecord(const std::string& database);

// Called before each write of this process into a database file whose record is kept (for the
// tests that stop a writer at each instant of a checkpoint). None in the program.
using DatabaseWriteHook = void (*)();
void setDatabaseWriteHook(DatabaseWriteHook hook);

}  // namespace rwdb
