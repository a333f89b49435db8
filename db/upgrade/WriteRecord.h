#pragma once
// The program's record of what it wrote to its working database, kept beside it as
// "<database>-record". What lies beside the database after a crash is judged from it
// (JournalCheck.h), never from the file's change counter, which SQLite does not advance per commit
// in write-ahead mode.
//
// It says which file it is for (device and inode), what that file holds (its digest, with the
// times the system gave the file after the program's last write to it that reached the disk), and
// what the program may have left beside it: the write-ahead log it began last (the salts of its
// header, which SQLite draws afresh for every log), the log before that one while that one lies
// wholly in the file, and whether a rollback journal of its own may be there. Each is written and
// synced before the bytes it vouches for can reach the disk (RecordingVfs.h), so that a crash at
// any instant leaves a record that vouches for what lies there:
//   - `changing` is set before the program writes the file itself (a checkpoint, a save in
//     rollback-journal mode) and cleared with the digest once that write is synced; in between the
//     file is neither state and only its identity is known;
//   - `log` is set before the header of a new log is written; the log it replaces becomes
//     `previous`, which the next write of the file itself ends;
//   - `journal` is set before the first byte of a journal is written, cleared once it is gone.
//
// The file holds two copies of the record, each in a block of its own with its sequence number and
// checksum. A write goes to the older copy and is synced, so a write cut off leaves the other one
// whole: the record as it was before, which vouches for nothing that write was to allow.

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "upgrade/FileDigest.h"

namespace rwdb {

struct WriteRecord {
    uint64_t sequence = 0;
    uint64_t device = 0, inode = 0;
    bool digestKnown = false;
    FileDigest digest;
    int64_t modified = 0, changed = 0;  // st_mtim and st_ctim, in ns, when the digest was taken
    bool changing = false;
    bool hasLog = false, hasPrevious = false;
    uint8_t log[8] = {}, previous[8] = {};
    bool journal = false;

    // Of the file `st` describes (the same device and inode).
    bool isFor(const struct stat& st) const;
    // Of that file, which no write changed since the digest was taken (the same size and times:
    // the system sets the change time on every write, and nothing can set it back).
    bool unchangedSince(const struct stat& st) const;
    // Of the file `st` describes, with nothing known of its bytes nor of what lies beside it.
    static WriteRecord of(const struct stat& st);
    // What a file of its own starts with: who it is, and nothing beside it.
    static WriteRecord freshFor(const struct stat& st, const FileDigest& digest);
    // The file's digest (`known`: whether it is that of its bytes), with the times `st` gives it.
    void setDigest(const FileDigest& d, bool known, const struct stat& st);
};

// "<database>-record", beside the file a link at the database's name leads to.
std::string recordPath(const std::string& database);

// The record beside `database` when a whole copy of it is there.
std::optional<WriteRecord> readWriteRecord(const std::string& database);

// The record file of one database, held open by the process that writes the database.
class RecordFile {
  public:
    explicit RecordFile(std::string database);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // The database it is the record of, by the path it was made with.
    const std::string& database() const { return database_; }

    // Opens the record file, or makes it with the database's own permission bits (a link, a folder
    // or anything but a plain file at its name is refused). 0 or the system's error number.
    int open();
    void close();

    // Held while a record is read, changed and written: no other process changes it meanwhile.
    // The caller serialises the threads of its own process.
    class Lock {
      public:
        explicit Lock(RecordFile& file);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        bool held() const { return held_; }

      private:
        RecordFile& file_;
        bool held_ = false;
    };

    std::optional<WriteRecord> read() const;

    // Writes `r` with a sequence number past the newest copy there (and its own), and syncs it;
    // 0 or the system's error number.
    int write(WriteRecord& r);

  private:
    std::string path_;
    std::string database_;
    int fd_ = -1;
};

// Called at each write of a record: before it, once half of it is written, and once it is synced
// (for the tests that stop a writer at each instant). None in the program.
enum class RecordWriteStage { Before, Half, Synced };
using RecordWriteHook = void (*)(RecordWriteStage);
void setRecordWriteHook(RecordWriteHook hook);

}  // namespace rwdb
