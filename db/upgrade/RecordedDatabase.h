#pragma once
// What the file layer of the working database's record (RecordingVfs.h) keeps of each database
// whose record this process keeps, shared by the layer's file methods (RecordingVfs.cpp) and the
// record's changes at each write (RecordedDatabase.cpp). Not for use outside those two.

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "upgrade/FileDigest.h"
#include "upgrade/LogFrames.h"
#include "upgrade/RawFile.h"
#include "upgrade/WriteRecord.h"

namespace rwdb::recording {

enum class Kind { Database, Log, Journal };

struct File;

// The size, times and identity of a file, by which a file unchanged since is known.
struct Seen {
    uint64_t device = 0, inode = 0;
    int64_t size = -1;
    timespec modified{}, changed{};

    static Seen of(const struct stat& st) {
        return {uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size), st.st_mtim,
                st.st_ctim};
    }
    bool operator==(const Seen& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// One database whose record this process keeps, shared by all its connections. `lock` guards the
// rest; the record file's own lock keeps other processes out while a record is read and written.
struct RecordedDatabase {
    explicit RecordedDatabase(const std::string& path) : record(path) {}

    std::mutex lock;
    std::atomic<bool> active{true};  // the record is kept (a refused file's is not)
    RecordFile record;               // of the database, by its path
    uint64_t device = 0, inode = 0;  // the file the record is of
    bool writing = false;            // the file is written since its last sync
    bool digestKnown = false;        // while writing: `digest` is that of the file's bytes
    FileDigest digest;
    // The blocks' hashes as this process last counted them, true while the file is as `counted`.
    BlockHashes hashes;
    SectorHashes sectors;  // of the blocks a checkpoint wrote, while `hashes` holds them
    // While a checkpoint writes: for each page (from 1), the frame of `written` it takes the page
    // from, where this process wrote it (0: none).
    std::vector<uint32_t> takesFrame;
    Seen counted;
    bool journalWritten = false;  // a journal was written since one was last gone
    uint32_t journalNonce = 0;
    bool saltsKnown = false;  // the salts of the log the record names, as last seen
    uint8_t salts[8] = {};
    // The last commit frame this process wrote into the log, and the last of them known on the
    // disk (the log synced since it was written).
    LogName committed, durable;
    uint32_t logPageSize = 0;  // of the log being written, from its header
    WrittenFrames written;     // of the log this process began
    LogName attempted;         // while writing: the frame the record says a checkpoint attempts
    // While writing: the log's last frame the record's prediction of the whole log counts.
    uint32_t predicted = 0;
    // After a checkpoint cut short: that prediction as the commits since brought it forward.
    RunningWhole running;
    // While writing: what the file held as the write's first checkpoint began, as the record
    // keeps it (WriteRecord::momentKnown): the pages the checkpoints may write, in the order of
    // the pages, and the file's digest without them.
    bool momentKnown = false;
    std::vector<PageBefore> momentPages;
    FileDigest outside;
    bool unsynced = false;  // a record was written since the record file was last synced
    // The record as this process last wrote or found it knows a frame of its log past those it
    // says the file holds, or has nothing to know of (a checkpoint under way, no log named).
    bool knowsPastHeld = true;
    // The program's marks (markCommitting): the one of the commit under way, until its commit
    // is written (in rollback-journal mode: `markSynced` once the file is synced after it, and
    // `markUndone` where a journal is read since, to roll the transaction back); the one of the
    // last commit frame written that carried one, with that frame; and the one of the last
    // marked commit known on the disk, which every record write names.
    std::optional<CommitMark> markCalled;
    bool markSynced = false, markUndone = false;
    std::optional<CommitMark> markWritten;
    LogName markFrame;
    std::optional<CommitMark> markOnDisk;
    // The log's handles SQLite has open (its connections'), by which the log is read.
    std::vector<sqlite3_file*> logHandles;

    int beginChange(File& f, const LogName* attempt = nullptr);
    // The digest the whole log gives the file, from the file's as this process counts it; with
    // each page the log writes and the hash of its block now, into `before` when given.
    bool predictWhole(File& f, FileDigest& out, bool mayRead = true,
                      std::vector<PageBefore>* before = nullptr);
    // What the file holds as a checkpoint begins, into `r`: the pages of `before` that the
    // moment does not count yet, taken out of the digest of the rest. `before` is taken from.
    void keepMoment(WriteRecord& r, std::vector<PageBefore>& before);
    // The log as SQLite's handles read it; by its name where none is open.
    bool logFile(LogFile& out, std::unique_ptr<RawFile>& opened);
    // Writes `r` with the running system's boot (WriteRecord::stampBoot) and the mark of this
    // process's last marked commit on the disk, the latest of the file's (a mark taken from the
    // file, or kept from before, is older).
    int write(WriteRecord& r, bool sync = true, const std::vector<PageBefore>* pages = nullptr) {
        r.stampBoot();
        if (markOnDisk) r.mark = markOnDisk;
        const int error = record.write(r, sync, pages);
        if (error == 0) knowsPastHeld = namesPastHeld(r);
        return error;
    }
    static bool namesPastHeld(const WriteRecord& r) {
        return r.writing || r.others || !r.heldKnown || !r.log.known || r.log.frame > r.heldThrough;
    }
    // The commit frame `frame` is written: it carries the commit's mark, if one was called.
    void commitWritten(const LogName& frame) {
        if (!markCalled) return;
        markWritten = markCalled;
        markFrame = frame;
        markCalled.reset();
    }
    // The log is synced up to `frame` (`mark` and `at`: the marked commit written then, and its
    // frame): that commit is on the disk.
    void logSynced(const LogName& frame, const std::optional<CommitMark>& mark, const LogName& at) {
        if (!mark || !at.known || !frame.known || std::memcmp(at.salts, frame.salts, 8) != 0 ||
            at.frame > frame.frame)
            return;
        markOnDisk = mark;
        if (markWritten == mark && markFrame.frame == at.frame) markWritten.reset();
    }
    // The log lies wholly in the file, synced: the marked commit written into it is on the disk.
    void logInTheFile() {
        if (markWritten) markOnDisk = markWritten;
        markWritten.reset();
    }
    // A write transaction ended: the mark of one that wrote no commit is forgotten.
    void transactionEnded() {
        markCalled.reset();
        markSynced = markUndone = false;
    }
    void savedWhileCutShort(File& f);
    void syncedPastHeld();
    // The checkpoint that sets out to take in `attempt` takes each page from its last frame there.
    void framesTaken(const LogName& attempt);
    // The frame of `written` the checkpoint under way takes the page it writes whole (`count`
    // bytes at `offset`) from, where this process wrote that frame and hashed its page; else 0.
    uint32_t frameTaken(int64_t offset, int64_t count) const;
    // `count` bytes written at `offset` of the file, its hashes brought up to date: a page a
    // checkpoint takes whole from a frame this process wrote keeps that frame's sectors.
    void sectorsWritten(int64_t offset, int64_t count);
    void syncBeforeLogEnds();
    void endChange();
    int logBegins(const uint8_t* headerSalts);
    int logSeen(const uint8_t* headerSalts);
    void logEnded();
    int journalBegins(uint32_t nonce);
    void journalGone();
    void opened(File& f);
    void remember(const WriteRecord& r);
    // The record names the log up to this process's last commit on the disk, where that is later.
    void nameDurable(WriteRecord& r) const {
        if (durable.known && r.log.named(durable.salts) && durable.frame > r.log.frame)
            r.log = durable;
    }
};

struct File {
    sqlite3_file base;  // first: SQLite sees this
    sqlite3_file* real;
    RecordedDatabase* db;
    Kind kind;
    uint64_t device, inode;      // Database: the file this handle opened
    volatile void* indexRegion;  // Database: the first region of its log index, when mapped
    // Database: the checkpoint under way began without the record naming it: its writes are
    // refused (SQLite takes the call that begins it as a hint, whatever it returns).
    bool checkpointUnrecorded;
    bool checkpointing;  // Database: a checkpoint the record names is under way on this handle
    int lockLevel;  // Database: SQLite's lock of the file this handle holds

    // A handle of the file the record is of (not of one a rename has since put in its place).
    bool ofRecordedFile() const {
        return kind == Kind::Database && db->active.load() && device == db->device &&
               inode == db->inode;
    }
    bool recordKept() const { return db->active.load(); }
    FileReader reader() {
        return [this](int64_t offset, int64_t count, unsigned char* into) {
            return real->pMethods->xRead(real, into, static_cast<int>(count), offset) == SQLITE_OK;
        };
    }
};

// The path `name` leads to; empty where it cannot be resolved.
std::string realPath(const char* name);

// The databases whose record this process keeps, by their real paths.
extern std::mutex registryLock;
std::map<std::string, std::unique_ptr<RecordedDatabase>>& registry();
extern std::atomic<bool> anyRecorded;
// The one kept for `database` (any path leading to it), or none.
RecordedDatabase* recordedFor(const char* database);

// The file's status, or one of zeros where it has none.
struct stat statOf(const std::string& path);

// The record file opened and locked while its record is read, changed and written, with the
// database as it lies and the record as the disk holds it (a new one of the file when there is
// none; its sequence goes on from the copy there: RecordFile::write). Nothing may be written
// unless the lock is held; error() says why it is not.
struct HeldRecord {
    explicit HeldRecord(RecordedDatabase& d)
        : opened(d.record.open()),
          lock(d.record),
          st(statOf(d.record.database())),
          onDisk(d.record.read()),
          r(onDisk.record ? *onDisk.record : WriteRecord::of(st)) {}
    int error() const { return opened != 0 ? opened : lock.held() ? 0 : EIO; }

    const int opened;  // 0 or the system's error number
    RecordFile::Lock lock;
    const struct stat st;
    const RecordRead onDisk;  // the newest whole copy
    WriteRecord r;            // what is written back
};

}  // namespace rwdb::recording
