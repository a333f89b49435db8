#pragma once
// The working database held against other SQLite programs while the program itself decides how
// it opens (the window "Open the Database": from the judgement of its files to the way taken, and
// around a kept copy put in its place), and what its files were when the ways were worked out.
//
// A hold is a lock, for writing, of SQLite's lock bytes of the file (pending, reserved and
// shared), taken by an open file description of the program's own (KeptDescriptions.h): every
// SQLite connection needs a shared lock of them before its first read or write, in rollback-
// journal and write-ahead mode alike, so another program's gets SQLITE_BUSY (after its busy
// timeout), and one that holds a lock of them already keeps the hold from being taken. It writes
// no byte of any file and makes none. The program's own opens and closes of the file (a read
// below SQLite, a copy, a connection of its own that was refused) leave it: the lock is its
// description's, which nothing else closes, where a POSIX lock would end with the first close of
// any descriptor of the file in the process. heldElsewhere (JournalCheck.h) never counts it.
//
// It stands in the way of this process's own SQLite connections too (the system's locks of two
// owners conflict however they came), so it ends before the program opens the database through
// SQLite: before checkWorkingDatabase (DatabaseUpgrade.h), whose connections take SQLite's locks
// of the file and would be refused as the file in use, and before the program's shared
// connection. Its end closes nothing: a connection opened after it takes SQLite's locks at once,
// and no lock of another connection of the process is ended by it.

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rwdb {

class DatabaseHold {
  public:
    // Holds nothing.
    DatabaseHold() = default;
    // Holds the database `database` (the file a link at its name leads to, as SQLite opens it)
    // from now on; held() says whether it does.
    explicit DatabaseHold(const std::string& database);
    // Ends the hold.
    ~DatabaseHold();
    DatabaseHold(const DatabaseHold&) = delete;
    DatabaseHold& operator=(const DatabaseHold&) = delete;
    // Handed over: the hold goes on in the new owner, and the one it came from holds nothing.
    DatabaseHold(DatabaseHold&& other) noexcept;
    DatabaseHold& operator=(DatabaseHold&& other) noexcept;

    // Whether it holds the database.
    bool held() const { return !files_.empty(); }
    // Why it does not: EAGAIN where another program holds one of SQLite's locks of the file
    // (heldElsewhere names it), else the system's reason the file could not be opened for
    // writing (EACCES, EROFS, ENOENT, ELOOP for a link at a name that must be a file).
    int error() const { return error_; }

    // Holds the file `file` too: a copy about to be renamed to the database's name (a kept copy
    // put in place), so that the name stays held once it leads to the copy. 0 or the system's
    // error number, as error() says; the hold is as it was on a failure.
    int alsoHold(const std::string& file);

    // Ends the hold of every file it holds: other programs may open them again, and so may the
    // program's own connections.
    void end();

  private:
    std::vector<struct stat> files_;
    int error_ = 0;
};

// What the database's files are at one moment, told without reading them whole: for the
// database (the file a link at its name leads to), its journal, its log and the program's record
// of it, whether each is there and, where it is, the file it is (device and inode), its size, the
// times of its last change of content and of state (to the nanosecond where the file system keeps
// it), and its first bytes (the database's header with its change counter, the journal's and
// the log's headers with their salts). Any write changes one of those; a read by another program
// does not in rollback-journal mode (in write-ahead mode its close may take a log into the file,
// which is a write). The log's index (-shm) is not among them: SQLite writes it at every read.
class FilesSnapshot {
  public:
    FilesSnapshot() = default;
    static FilesSnapshot of(const std::string& database);

    // The first of the files that is not as it was in `earlier` (a snapshot of the same
    // database), by its name; empty when each is as it was.
    std::string changedSince(const FilesSnapshot& earlier) const;

  private:
    struct File {
        std::string path;
        bool there = false;
        dev_t device = 0;
        ino_t inode = 0;
        int64_t size = 0;
        int64_t modified = 0;  // nanoseconds
        int64_t changed = 0;   // nanoseconds
        std::string head;
        bool operator==(const File&) const = default;
    };
    std::vector<File> files_;
};

}  // namespace rwdb
