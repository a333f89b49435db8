#pragma once
// The process's own open file descriptions of the files it asks the system's locks of (the
// database and its log index), through which the lock test is asked and the hold of the database
// taken (DatabaseHold.h). Not for use outside db/upgrade.
//
// A close of any descriptor of a file ends every POSIX lock the process holds on it, those of
// SQLite's connections among them. So a description is opened once per file and kept while the
// process lives, never closed while the file has a name; one whose file has none left (removed,
// or replaced by a rename) and that holds nothing is closed at the next call. Each holds a lock of
// its own (F_OFD_SETLK), which none of the process's other closes end, and the lock test asked
// through it (F_OFD_GETLK) sees every lock but its own: the process's POSIX locks as another
// owner's, with this process's id.

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace rwdb::kept {

// SQLite's lock bytes of a database file: pending, reserved, then the shared range.
constexpr int64_t kLockBytes = 0x40000000;
constexpr int64_t kLockByteCount = 512;

// A lock the system's test found in the way of a write lock.
struct LockFound {
    bool any = false;
    // Its process as the system names it to this one: an id; 0 where it names none (a process of
    // another pid namespace); -1 for another open file description's lock, which names no process.
    long pid = 0;
};

// Asks whether a lock of another owner than the kept description of the file `st` describes
// (lstat of `path`, a plain file) stands in the way of a write lock of `count` bytes from
// `start`. False where it cannot be asked (the file cannot be opened, or is another one now).
bool testLock(const std::string& path, const struct stat& st, int64_t start, int64_t count,
              LockFound& found);

// Up to `count` bytes from the file's start, read through its kept description; false where it
// cannot be read.
bool readHead(const std::string& path, const struct stat& st, size_t count, std::string& bytes);

// Takes a write lock of `count` bytes from `start` of the file at `path` (no link followed)
// through its kept description, opened for writing: 0, or the system's error number (EAGAIN
// where another owner holds a lock of them). `st` receives the file. A second hold of the
// same file and bytes adds to the first: the lock goes with the last release.
int hold(const std::string& path, int64_t start, int64_t count, struct stat& st);
void release(const struct stat& st, int64_t start, int64_t count);

// Whether this process holds the file `st` describes (hold).
bool heldHere(const struct stat& st);

}  // namespace rwdb::kept
