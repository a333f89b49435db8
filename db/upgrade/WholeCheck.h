#pragma once
// What a start after a crash checks of the file it takes a log into. SQLite's whole integrity
// check reads every page of the file twice over, which on a large county costs many times SQLite's
// own recovery. It is needed where the disk may not hold every write that returned (a power cut, a
// disk taken away, a network share) or where the record cannot tell what lay beside the file;
// after a kill of the program alone, on the system that wrote the file and on a disk that stayed
// with it, the kernel keeps every write that returned, and what the crash leaves to check is
// SQLite's recovery and the pages the log writes; SQLite's own commit cannot leave an index
// contradicting its table, so there SQLite's quick check of the tables the log writes stands for
// its integrity check. Not for use outside db/upgrade.

#include <sqlite3.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rwdb {

struct WrittenFrames;

// Whether `folder` lies on a disk of this machine that is not removable, as the system tells it
// (the file system `folder` lies on, judged below over /sys and /proc/self/mountinfo).
bool onLocalFixedDisk(const std::string& folder);

// The file system a path lies on: stat's device number and statfs's type. None where the path
// cannot be read.
struct FileSystemAt {
    dev_t device = 0;
    long type = 0;
};
std::optional<FileSystemAt> fileSystemAt(const std::string& path);

// What the system tells of its disks: its device tree (standing for /sys), its mounts (a file
// standing for /proc/self/mountinfo) and the file system a path lies on.
struct DiskSystem {
    std::string sys = "/sys";
    std::string mountinfo = "/proc/self/mountinfo";
    std::function<std::optional<FileSystemAt>(const std::string& path)> fileSystemOf =
        rwdb::fileSystemAt;
};

// Whether the file system `at` lies on a disk of this machine that stays with it, as `system`
// tells it. Not one: a network share and a file system in user space (by their type); a disk
// that hangs off USB, an MMC or SD card's host, a memory stick's, FireWire or Thunderbolt, or that
// says it is removable, or another machine's (iSCSI, NBD, Ceph's RBD, NVMe over a network); a disk
// that stands on any such one (a partition on its disk, a device-mapper or md device on each of
// its members, a loop device on the file system of the file behind it, an overlay on that of its
// upper folder, a btrfs on each of its devices); a disk the system does not name. Memory (tmpfs,
// ramfs) is one.
bool onLocalFixedDisk(const FileSystemAt& at, const DiskSystem& system);

// The tables (each checked with its indexes) the committed frames of the log at `log` write pages
// of, on the connection `db` that reads the file through that log: each b-tree of the schema is
// walked from its root through its interior pages (its leaves known from their parents, not
// read), the free list through its trunks, the file's pages read through the connection's own
// handle of it (a descriptor of it closed here would end the connection's locks). None where a
// page the log writes belongs to no b-tree so found (an overflow page, a pointer map, a damaged
// tree), or where those tables hold more than three quarters of the pages of the schema's trees
// (or the log more than three quarters of the file's, the walk not made): every tree is
// checked then, at about what checking them would cost. `frames`: the log's
// committed frames as the start's judgement read them, whose pages are asked of it instead of
// reading the log again.
std::optional<std::vector<std::string>> tablesTheLogWrites(sqlite3* db, const std::string& log,
                                                           const WrittenFrames* frames = nullptr);

// Which of SQLite's checks a table's part makes: its quick check (the table's trees, each row
// against the table's NOT NULL and CHECK constraints), or its integrity check (besides, each index
// against its table, entry for entry, and UNIQUE constraints).
enum class TableCheck { Quick, Integrity };

// SQLite's `kind` of check of `tables`, each with its indexes, in the file the connection `db`
// reads, and with `everyTree` SQLite's quick check of the whole file beside it (every tree, the
// free list, each page used once): with the integrity check of each table, the two together are
// what PRAGMA integrity_check checks; with the quick check, the whole file's part alone is what
// PRAGMA quick_check checks. The check is bound by the processor on a file the start has just
// read, so on a machine of several cores the tables are checked on read-only connections of their
// own on other threads, opened by the `name` and `flags` that `db` was opened with, and the check
// takes about the time of its largest part rather than of their sum. "ok", or the first message
// SQLite gave (the parts stop at one); a page SQLite cannot read throws as it would on `db`.
// `goOn`, asked as each part goes: false stops them all (SQLITE_INTERRUPT thrown), the caller's
// connection asking it from then on.
std::string integrityOf(sqlite3* db, const std::string& name, int flags,
                        const std::vector<std::string>& tables, bool everyTree,
                        TableCheck kind = TableCheck::Integrity,
                        const std::function<bool()>& goOn = {});

// From now on SQLite's work on the connection `db` asks `goOn` as it goes (a progress handler):
// false ends the statement under way with SQLITE_INTERRUPT. `goOn` must outlive that work; an
// empty one asks nothing.
void askAsItGoes(sqlite3* db, const std::function<bool()>& goOn);

// The tables of the file `db` reads, each checked with its indexes; with `sqlitesOwn` SQLite's
// own besides (its schema, whose check also walks the free list, and its other tables), so that
// each of the file's trees is one table's.
std::vector<std::string> tablesOf(sqlite3* db, bool sqlitesOwn = false);

// Called as the start's whole check of a file begins, once the record says it is owed (for the
// tests that stop a start in the middle of it). None in the program.
using WholeCheckHook = void (*)();
void setWholeCheckHook(WholeCheckHook hook);
void wholeCheckBegins();

}  // namespace rwdb
