// SQLite's file layer with the working database's write record kept below it (RecordingVfs.h).

#include "upgrade/RecordingVfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "upgrade/LogFrames.h"
#include "upgrade/RawFile.h"
#include "upgrade/WriteRecord.h"

namespace rwdb {

namespace {

std::string realPath(const char* name) {
    if (!name) return {};
    char resolved[PATH_MAX];
    return ::realpath(name, resolved) ? std::string(resolved) : std::string();
}

std::atomic<DatabaseWriteHook> databaseWriteHook{nullptr};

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
    // While writing: what the file held as the write's first checkpoint began, as the record
    // keeps it (WriteRecord::momentKnown): the pages the checkpoints may write, in the order of
    // the pages, and the file's digest without them.
    bool momentKnown = false;
    std::vector<PageBefore> momentPages;
    FileDigest outside;
    bool unsynced = false;  // a record was written since the record file was last synced
    // The log's handles SQLite has open (its connections'), by which the log is read.
    std::vector<sqlite3_file*> logHandles;

    int beginChange(File& f, const LogName* attempt = nullptr);
    // The digest the whole log gives the file, from the file's as this process counts it; with
    // each page the log writes and the hash of its block now, into `before` when given.
    bool predictWhole(File& f, FileDigest& out, bool mayRead = true,
                      std::vector<PageBefore>* before = nullptr);
    // What the file holds as a checkpoint begins, into `r`: the pages of `before` that the
    // moment does not count yet, taken out of the digest of the rest.
    void keepMoment(WriteRecord& r, const std::vector<PageBefore>& before);
    // The log as SQLite's handles read it; by its name where none is open.
    bool logFile(LogFile& out, std::unique_ptr<RawFile>& opened);
    // Writes `r` with the running system's boot (WriteRecord::stampBoot).
    int write(WriteRecord& r, bool sync = true, const std::vector<PageBefore>* pages = nullptr) {
        r.stampBoot();
        return record.write(r, sync, pages);
    }
    void savedWhileCutShort(File& f);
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

constexpr size_t kRealOffset = (sizeof(File) + 15) / 16 * 16;

bool RecordedDatabase::logFile(LogFile& out, std::unique_ptr<RawFile>& opened) {
    if (!logHandles.empty()) {
        sqlite3_file* log = logHandles.front();
        sqlite3_int64 size = 0;
        if (log->pMethods->xFileSize(log, &size) != SQLITE_OK) return false;
        out.size = size;
        out.read = [log](int64_t offset, int64_t count, unsigned char* into) {
            return log->pMethods->xRead(log, into, static_cast<int>(count), offset) == SQLITE_OK;
        };
        return true;
    }
    opened = std::make_unique<RawFile>(record.database() + "-wal", false);
    if (!opened->open()) return false;
    RawFile* file = opened.get();
    out.size = file->size();
    out.read = [file](int64_t offset, int64_t count, unsigned char* into) {
        const std::string bytes = file->read(offset, static_cast<size_t>(count));
        if (static_cast<int64_t>(bytes.size()) != count) return false;
        std::memcpy(into, bytes.data(), bytes.size());
        return true;
    };
    return true;
}

bool RecordedDatabase::predictWhole(File& f, FileDigest& out, bool mayRead,
                                    std::vector<PageBefore>* before) {
    uint32_t through = 0;
    LogFile log;
    std::unique_ptr<RawFile> opened;
    const bool known = digestKnown && logFile(log, opened) &&
                       wholeAfterLog(f.indexRegion, f.reader(), log, digest, hashes, written, out,
                                     through, mayRead, before);
    predicted = known ? through : 0;
    return known;
}

void RecordedDatabase::keepMoment(WriteRecord& r, const std::vector<PageBefore>& before) {
    // The pages counted already keep what they held as the first checkpoint began; one the log
    // wrote since was in none of the checkpoints' reach, so it holds what it held then.
    const bool first = !momentKnown;
    if (first) {
        momentPages.clear();
        outside = digest;
    }
    std::vector<PageBefore> added;
    auto counted = momentPages.begin();
    for (const PageBefore& p : before) {
        while (counted != momentPages.end() && counted->page < p.page) ++counted;
        if (counted != momentPages.end() && counted->page == p.page) continue;
        added.push_back(p);
        if (int64_t(p.page - 1) * kDigestBlock < outside.size) {
            outside.sum[0] -= p.hash[0];
            outside.sum[1] -= p.hash[1];
        }
    }
    momentPages.insert(momentPages.end(), added.begin(), added.end());
    std::sort(momentPages.begin(), momentPages.end(),
              [](const PageBefore& a, const PageBefore& b) { return a.page < b.page; });
    momentKnown = true;
    r.momentKnown = true;
    r.outside = outside;
    r.through = predicted;
}

std::mutex registryLock;
std::map<std::string, std::unique_ptr<RecordedDatabase>>& registry() {
    static std::map<std::string, std::unique_ptr<RecordedDatabase>> databases;
    return databases;
}
std::atomic<bool> anyRecorded{false};

RecordedDatabase* recordedFor(const char* database) {
    if (!database) return nullptr;
    const std::string path = realPath(database);
    std::lock_guard<std::mutex> hold(registryLock);
    const auto it = registry().find(path);
    return it == registry().end() || !it->second->active.load() ? nullptr : it->second.get();
}

struct stat statOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) st = {};
    return st;
}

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

void RecordedDatabase::remember(const WriteRecord& r) {
    saltsKnown = r.log.known;
    std::memcpy(salts, r.log.salts, 8);
}

int RecordedDatabase::beginChange(File& f, const LogName* attempt) {
    // A checkpoint that goes further than the one the record names (one cut short went before it
    // since the file was last synced) is recorded again.
    const bool further = attempt && !(attempted.known && attempted.named(attempt->salts) &&
                                      attempted.frame >= attempt->frame);
    if (writing && !further) return 0;
    HeldRecord held(*this);
    if (const int error = held.error(); error != 0) return error;
    const struct stat& st = held.st;
    WriteRecord& r = held.r;
    if (writing) {
        const std::vector<PageBefore>* pages = nullptr;
        if (r.log.named(attempt->salts)) {
            r.attempted = *attempt;
            r.checkpoint = true;
            if (r.log.frame < attempt->frame) r.log = *attempt;
            std::vector<PageBefore> before;
            r.wholeKnown = predictWhole(f, r.whole, true, &before);
            r.momentKnown = false;
            if (r.wholeKnown && momentKnown && !before.empty()) {
                keepMoment(r, before);
                pages = &momentPages;
            }
        }
        // Synced before the checkpoint writes the file, as at the first one.
        if (const int error = write(r, true, pages); error != 0) return error;
        unsynced = false;
        attempted = r.attempted;
        return 0;
    }
    // The digest the writes are counted from: this process's own while the file is as it left
    // it, the record's while it describes the file as it lies, else the file's own, read once.
    if (!(counted == Seen::of(st))) hashes.clear();
    if (counted == Seen::of(st) && digestKnown) {
        // as counted
    } else if (r.unchangedSince(st)) {
        digest = r.digest;
        digestKnown = true;
    } else {
        sqlite3_int64 size = 0;
        digestKnown = f.real->pMethods->xFileSize(f.real, &size) == SQLITE_OK &&
                      digestOf(f.reader(), size, digest, &hashes);
    }
    // In write-ahead mode the file is written by checkpoints only: the record names the log it
    // takes in, up to the last commit of this process's that is on the disk (a frame the log must
    // reach).
    nameDurable(r);
    // The frame the checkpoint sets out to take in: the log is on the disk up to there.
    r.attempted = LogName();
    r.wholeKnown = false;
    r.momentKnown = false;
    momentKnown = false;
    if (attempt && r.log.named(attempt->salts)) {
        r.attempted = *attempt;
        if (r.log.frame < attempt->frame) r.log = *attempt;
        std::vector<PageBefore> before;
        r.wholeKnown = predictWhole(f, r.whole, true, &before);
        if (r.wholeKnown && digestKnown && digest.size % kDigestBlock == 0 && !before.empty())
            keepMoment(r, before);
    }
    r.checkpoint = r.log.known && r.log.frame > 0;
    r.writing = true;
    r.digestKnown = false;
    // A log before the last one would now undo this write.
    if (r.previous.known) {
        r.endLog(r.previous.salts);
        r.previous = LogName();
    }
    // A checkpoint's is synced, once, after SQLite's own sync of the log and before its first
    // write into the file: a power cut there leaves the record a kill leaves, and the next start
    // judges the file by what it held as the checkpoint began. Any other write's is not: lost to
    // a power cut, the record before it still holds for the log, and describes the file only if
    // none of this write reached the disk either (else the next start cannot tell, and takes the
    // log in as SQLite does, the files kept first).
    const bool checkpoint = attempt != nullptr;
    if (const int error = write(r, checkpoint, r.momentKnown ? &momentPages : nullptr);
        error != 0)
        return error;
    remember(r);
    writing = true;
    unsynced = !checkpoint;
    attempted = r.attempted;
    return 0;
}

// SQLite deletes, empties or begins the log again only after a checkpoint that took all of it in
// and synced the file: the record that says the file is no longer being written goes onto the
// disk first, so that no power cut leaves a record of a checkpoint under way without its log.
void RecordedDatabase::syncBeforeLogEnds() {
    if (unsynced && record.sync() == 0) unsynced = false;
}

void RecordedDatabase::endChange() {
    if (!writing) return;
    HeldRecord held(*this);
    WriteRecord& r = held.r;
    r.writing = false;
    r.checkpoint = false;
    r.attempted = LogName();
    r.momentKnown = false;
    r.setDigest(digest, digestKnown && digest.size == int64_t(held.st.st_size), held.st);
    // Not synced: until it is on the disk, the record before it says the file is being written
    // (by a checkpoint of a log that is still there, or is named as ended by a later record).
    // A record not written says the file is still changing: the next start reads its digest.
    if (held.lock.held() && write(r, false) == 0) {
        writing = false;
        unsynced = true;
        attempted = LogName();
        predicted = 0;
        momentKnown = false;
        counted = Seen::of(held.st);
        remember(r);
    }
}

// A save after a checkpoint cut short (a reader held an earlier moment of the file): the record
// says so until a checkpoint completes the file, so each commit brings up to date what it knows of
// the log, the last frame on the disk and the digest the whole log now gives the file. A file that
// another program completes from this log (it ends last, takes the log in and deletes it) is then
// known, after this process ends cleanly or is killed. Not synced: lost to a power cut, the record
// before it says less, never more. The log is not read: where the frames are not all this
// process's, the record says the whole log's digest is not known.
void RecordedDatabase::savedWhileCutShort(File& f) {
    LogIndexHeader index;
    if (!writing || !attempted.known || !readLogIndexHeader(f.indexRegion, index) ||
        !attempted.named(index.salts) || index.frame <= predicted)
        return;
    HeldRecord held(*this);
    if (held.error() != 0) return;
    WriteRecord& r = held.r;
    if (!r.writing || !r.checkpoint || r.others || !r.attempted.named(index.salts)) return;
    nameDurable(r);
    r.wholeKnown = predictWhole(f, r.whole, false);
    if (!r.wholeKnown) predicted = index.frame;
    if (write(r, false) == 0) unsynced = true;
}

int RecordedDatabase::logBegins(const uint8_t* headerSalts) {
    HeldRecord held(*this);
    if (const int error = held.error(); error != 0) return error;
    WriteRecord& r = held.r;
    if (r.log.named(headerSalts)) {
        remember(r);
        return 0;
    }
    committed = durable = LogName();
    predicted = 0;
    // The log it replaces lies wholly in the file: SQLite begins a new one only then. The one
    // before that is ended for good.
    if (r.previous.known) r.endLog(r.previous.salts);
    r.previous = r.log.known && !r.writing ? r.log : LogName();
    r.log.set(headerSalts);
    if (const int error = write(r); error != 0) return error;
    unsynced = false;
    remember(r);
    return 0;
}

// A frame of a log (or the log index's header) that names a log whose header this process did
// not write: unless the record names it, another process began it.
int RecordedDatabase::logSeen(const uint8_t* headerSalts) {
    HeldRecord held(*this);
    if (const int error = held.error(); error != 0) return error;
    WriteRecord& r = held.r;
    if (!r.log.named(headerSalts)) {
        // Another process began a log only once these lay wholly in the file.
        if (r.previous.known) r.endLog(r.previous.salts);
        if (r.log.known) r.endLog(r.log.salts);
        r.previous = LogName();
        r.log.set(headerSalts);
        r.others = true;
        if (const int error = write(r); error != 0) return error;
    }
    remember(r);
    return 0;
}

void RecordedDatabase::logEnded() {
    committed = durable = LogName();
    predicted = 0;
    logPageSize = 0;
    written.clear();
    HeldRecord held(*this);
    WriteRecord& r = held.r;
    if (!r.log.known || !held.lock.held()) return;
    r.logEnded();
    // Not synced: a record that still names the log vouches for nothing once it is gone.
    if (write(r, false) == 0) remember(r);
}

int RecordedDatabase::journalBegins(uint32_t nonce) {
    if (journalWritten && journalNonce == nonce) return 0;
    HeldRecord held(*this);
    if (const int error = held.error(); error != 0) return error;
    WriteRecord& r = held.r;
    if (!r.journal || !r.hasJournalNonce || r.journalNonce != nonce) {
        r.journal = true;
        r.hasJournalNonce = true;
        r.journalNonce = nonce;
        if (const int error = write(r); error != 0) return error;
    }
    journalWritten = true;
    journalNonce = nonce;
    return 0;
}

void RecordedDatabase::journalGone() {
    HeldRecord held(*this);
    WriteRecord& r = held.r;
    journalWritten = false;
    if (!r.journal || !held.lock.held()) return;
    r.journal = false;
    r.hasJournalNonce = false;
    write(r);
}

// A handle of another file than the record is of: a rename put a new database at the name (a
// reconciled database made permanent). Its record begins from its bytes, before any write to it.
void RecordedDatabase::opened(File& f) {
    if (f.device == device && f.inode == inode) return;
    HeldRecord held(*this);
    const struct stat& st = held.st;
    if (uint64_t(st.st_ino) != f.inode || uint64_t(st.st_dev) != f.device) return;
    device = f.device;
    inode = f.inode;
    hashes.clear();
    written.clear();
    counted = Seen();
    if (held.onDisk.record && held.onDisk.record->unchangedSince(st))
        return;  // another process of the program began it
    FileDigest d;
    sqlite3_int64 size = 0;
    if (f.real->pMethods->xFileSize(f.real, &size) != SQLITE_OK || !digestOf(f.reader(), size, d))
        return;
    WriteRecord r = WriteRecord::freshFor(st, d);
    if (held.lock.held() && write(r) == 0) remember(r);
}

// ---- the file methods

File* asFile(sqlite3_file* file) {
    return reinterpret_cast<File*>(file);
}

int xClose(sqlite3_file* file) {
    File* f = asFile(file);
    sqlite3_file* real = f->real;
    if (f->kind == Kind::Log) {
        std::lock_guard<std::mutex> hold(f->db->lock);
        auto& logs = f->db->logHandles;
        logs.erase(std::remove(logs.begin(), logs.end(), real), logs.end());
    }
    return real->pMethods->xClose(real);
}

int xRead(sqlite3_file* file, void* into, int count, sqlite3_int64 offset) {
    sqlite3_file* real = asFile(file)->real;
    return real->pMethods->xRead(real, into, count, offset);
}

int xWrite(sqlite3_file* file, const void* data, int count, sqlite3_int64 offset) {
    File* f = asFile(file);
    sqlite3_file* real = f->real;
    RecordedDatabase& d = *f->db;
    const auto* bytes = static_cast<const uint8_t*>(data);
    switch (f->kind) {
        case Kind::Database: {
            if (!f->ofRecordedFile()) break;
            if (DatabaseWriteHook hook = databaseWriteHook.load()) hook();
            std::lock_guard<std::mutex> hold(d.lock);
            if (d.beginChange(*f) != 0) return SQLITE_IOERR_WRITE;
            if (d.digestKnown &&
                !digestAfterWrite(d.digest, f->reader(), offset, data, count, &d.hashes))
                d.digestKnown = false;
            const int rc = real->pMethods->xWrite(real, data, count, offset);
            if (rc != SQLITE_OK) d.digestKnown = false;
            return rc;
        }
        case Kind::Log: {
            if (!f->recordKept()) break;
            // The header of a new log: its page size at bytes 8 to 11, its salts at 16 to 23.
            if (offset == 0 && count >= 24) {
                std::lock_guard<std::mutex> hold(d.lock);
                if (d.logBegins(bytes + 16) != 0) return SQLITE_IOERR_WRITE;
                d.logPageSize = bigEndianAt(data, 8);
            } else if (offset >= 32 && count == 24 && !awaitsItsChecksum(bytes)) {
                // A frame's header: the database's size after a commit at bytes 4 to 7 (else 0),
                // its log's salts at 8 to 15, the cumulative checksum at 16 to 23.
                std::lock_guard<std::mutex> hold(d.lock);
                if ((!d.saltsKnown || std::memcmp(d.salts, bytes + 8, 8) != 0) &&
                    d.logSeen(bytes + 8) != 0)
                    return SQLITE_IOERR_WRITE;
                if (d.logPageSize == 0) {
                    unsigned char header[32];
                    if (real->pMethods->xRead(real, header, 32, 0) == SQLITE_OK)
                        d.logPageSize = bigEndianAt(header, 8);
                }
                if (bigEndianAt(data, 4) != 0 && d.logPageSize > 0) {
                    const uint32_t frame =
                        static_cast<uint32_t>((offset - 32) / (d.logPageSize + 24) + 1);
                    const uint32_t sum[2] = {bigEndianAt(data, 16), bigEndianAt(data, 20)};
                    d.committed.set(bytes + 8, frame, sum);
                }
            }
            const int rc = real->pMethods->xWrite(real, data, count, offset);
            std::lock_guard<std::mutex> hold(d.lock);
            d.written.wrote(bytes, count, offset, rc == SQLITE_OK, d.logPageSize);
            return rc;
        }
        case Kind::Journal: {
            if (!f->recordKept()) break;
            std::lock_guard<std::mutex> hold(d.lock);
            // A header at the start names the journal by its nonce (bytes 12 to 15); SQLite
            // writes it with its magic number zeroed until the pages are on the disk, and zeroes
            // it whole (the sector size at 20 to 23 among it) where it only marks a journal done.
            const bool header = offset == 0 && count >= 28 && bigEndianAt(data, 20) != 0;
            if (d.journalBegins(header ? bigEndianAt(data, 12) : d.journalNonce) != 0)
                return SQLITE_IOERR_WRITE;
            break;
        }
    }
    return real->pMethods->xWrite(real, data, count, offset);
}

int xTruncate(sqlite3_file* file, sqlite3_int64 size) {
    File* f = asFile(file);
    sqlite3_file* real = f->real;
    RecordedDatabase& d = *f->db;
    if (f->ofRecordedFile()) {
        std::lock_guard<std::mutex> hold(d.lock);
        if (d.beginChange(*f) != 0) return SQLITE_IOERR_TRUNCATE;
        if (d.digestKnown && !digestAfterResize(d.digest, f->reader(), size, &d.hashes))
            d.digestKnown = false;
        const int rc = real->pMethods->xTruncate(real, size);
        if (rc != SQLITE_OK) d.digestKnown = false;
        return rc;
    }
    if (size == 0 && f->kind == Kind::Log && f->recordKept()) {
        std::lock_guard<std::mutex> hold(d.lock);
        d.syncBeforeLogEnds();
    }
    const int rc = real->pMethods->xTruncate(real, size);
    if (size > 0 && f->kind == Kind::Log && f->recordKept()) {
        // The frames cut off are no longer the log's (a cut to SQLite's journal size limit).
        std::lock_guard<std::mutex> hold(d.lock);
        d.written.forget(size, INT64_MAX, kDigestBlock + 24);
    }
    if (rc == SQLITE_OK && size == 0 && f->recordKept()) {
        std::lock_guard<std::mutex> hold(d.lock);
        if (f->kind == Kind::Journal) d.journalGone();
        if (f->kind == Kind::Log) d.logEnded();
    }
    return rc;
}

int xSync(sqlite3_file* file, int flags) {
    File* f = asFile(file);
    LogName written;
    if (f->kind == Kind::Log && f->recordKept()) {
        std::lock_guard<std::mutex> hold(f->db->lock);
        written = f->db->committed;
    }
    const int rc = f->real->pMethods->xSync(f->real, flags);
    if (rc != SQLITE_OK) return rc;
    if (f->ofRecordedFile()) {
        std::lock_guard<std::mutex> hold(f->db->lock);
        f->db->endChange();
    } else if (written.known) {
        // What was written before the sync is on the disk (the sync of any descriptor of the log).
        std::lock_guard<std::mutex> hold(f->db->lock);
        if (f->db->committed.known && std::memcmp(f->db->committed.salts, written.salts, 8) == 0 &&
            (!f->db->durable.known || f->db->durable.frame < written.frame))
            f->db->durable = written;
    }
    return rc;
}

int xFileSize(sqlite3_file* file, sqlite3_int64* size) {
    sqlite3_file* real = asFile(file)->real;
    return real->pMethods->xFileSize(real, size);
}

int xLock(sqlite3_file* file, int level) {
    sqlite3_file* real = asFile(file)->real;
    return real->pMethods->xLock(real, level);
}

int xUnlock(sqlite3_file* file, int level) {
    sqlite3_file* real = asFile(file)->real;
    return real->pMethods->xUnlock(real, level);
}

int xCheckReservedLock(sqlite3_file* file, int* out) {
    sqlite3_file* real = asFile(file)->real;
    return real->pMethods->xCheckReservedLock(real, out);
}

int xFileControl(sqlite3_file* file, int op, void* arg) {
    File* f = asFile(file);
    sqlite3_file* real = f->real;
    if (op == SQLITE_FCNTL_CKPT_START && f->ofRecordedFile()) {
        // Before the checkpoint's first write into the file: the record names the frame it sets
        // out to take in.
        RecordedDatabase& d = *f->db;
        LogName attempt;
        std::lock_guard<std::mutex> hold(d.lock);
        LogFile log;
        std::unique_ptr<RawFile> opened;
        if (d.logFile(log, opened) && checkpointAttempt(f->indexRegion, log, attempt) &&
            d.beginChange(*f, &attempt) != 0)
            return SQLITE_IOERR_WRITE;
        return real->pMethods->xFileControl(real, op, arg);
    }
    // A size hint may grow the file (with zero bytes) below the writes: a change like them.
    const bool sizes = op == SQLITE_FCNTL_SIZE_HINT || op == SQLITE_FCNTL_CHUNK_SIZE;
    if (!sizes || !f->ofRecordedFile()) return real->pMethods->xFileControl(real, op, arg);
    RecordedDatabase& d = *f->db;
    std::lock_guard<std::mutex> hold(d.lock);
    if (d.beginChange(*f) != 0) return SQLITE_IOERR_WRITE;
    const int rc = real->pMethods->xFileControl(real, op, arg);
    sqlite3_int64 size = 0;
    if (real->pMethods->xFileSize(real, &size) != SQLITE_OK)
        d.digestKnown = false;
    else if (d.digestKnown && size != d.digest.size &&
             !digestAfterResize(d.digest, f->reader(), size, &d.hashes))
        d.digestKnown = false;
    return rc;
}

int xSectorSize(sqlite3_file* file) {
    sqlite3_file* real = asFile(file)->real;
    return real->pMethods->xSectorSize(real);
}

int xDeviceCharacteristics(sqlite3_file* file) {
    sqlite3_file* real = asFile(file)->real;
    return real->pMethods->xDeviceCharacteristics(real);
}

int xShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    File* f = asFile(file);
    sqlite3_file* real = f->real;
    if (real->pMethods->iVersion < 2) return SQLITE_IOERR_SHMMAP;
    const int rc = real->pMethods->xShmMap(real, region, size, extend, out);
    if (rc == SQLITE_OK && region == 0 && f->kind == Kind::Database) f->indexRegion = *out;
    return rc;
}

int xShmLock(sqlite3_file* file, int offset, int n, int flags) {
    File* f = asFile(file);
    sqlite3_file* real = f->real;
    if (real->pMethods->iVersion < 2) return SQLITE_IOERR_SHMLOCK;
    const int rc = real->pMethods->xShmLock(real, offset, n, flags);
    // The log's write lock given up: a save ended (its commit, if any, is in the log index).
    constexpr int kWriteLock = 0;
    if (rc == SQLITE_OK && offset == kWriteLock && (flags & SQLITE_SHM_UNLOCK) &&
        (flags & SQLITE_SHM_EXCLUSIVE) && f->ofRecordedFile()) {
        std::lock_guard<std::mutex> hold(f->db->lock);
        f->db->savedWhileCutShort(*f);
    }
    // A lock taken to read or write: the log index says which log the file has now. One that the
    // record does not name was begun by a process that keeps no record.
    LogIndexHeader index;
    if (rc == SQLITE_OK && (flags & SQLITE_SHM_LOCK) && f->ofRecordedFile() &&
        readLogIndexHeader(f->indexRegion, index) && index.frame > 0) {
        RecordedDatabase& d = *f->db;
        std::lock_guard<std::mutex> hold(d.lock);
        if (!d.saltsKnown || std::memcmp(d.salts, index.salts, 8) != 0) d.logSeen(index.salts);
    }
    return rc;
}

void xShmBarrier(sqlite3_file* file) {
    sqlite3_file* real = asFile(file)->real;
    if (real->pMethods->iVersion >= 2) real->pMethods->xShmBarrier(real);
}

int xShmUnmap(sqlite3_file* file, int deleteFlag) {
    File* f = asFile(file);
    sqlite3_file* real = f->real;
    f->indexRegion = nullptr;
    if (real->pMethods->iVersion < 2) return SQLITE_OK;
    return real->pMethods->xShmUnmap(real, deleteFlag);
}

int xFetch(sqlite3_file* file, sqlite3_int64 offset, int count, void** out) {
    sqlite3_file* real = asFile(file)->real;
    if (real->pMethods->iVersion < 3) {
        *out = nullptr;
        return SQLITE_OK;
    }
    return real->pMethods->xFetch(real, offset, count, out);
}

int xUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    sqlite3_file* real = asFile(file)->real;
    if (real->pMethods->iVersion < 3) return SQLITE_OK;
    return real->pMethods->xUnfetch(real, offset, page);
}

const sqlite3_io_methods kMethods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

// ---- the layer itself

sqlite3_vfs* under(sqlite3_vfs* vfs) {
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

int vOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_vfs* real = under(vfs);
    RecordedDatabase* d = nullptr;
    Kind kind = Kind::Database;
    if (name && anyRecorded.load()) {
        if (flags & SQLITE_OPEN_MAIN_DB) {
            d = recordedFor(name);
        } else if (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) {
            d = recordedFor(sqlite3_filename_database(name));
            kind = flags & SQLITE_OPEN_WAL ? Kind::Log : Kind::Journal;
        }
    }
    // Any other file is the system layer's own, in the space SQLite gave.
    if (!d) return real->xOpen(real, name, file, flags, outFlags);
    File* f = asFile(file);
    f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
    std::memset(f->real, 0, static_cast<size_t>(real->szOsFile));
    const int rc = real->xOpen(real, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        file->pMethods = nullptr;
        return rc;
    }
    f->db = d;
    f->kind = kind;
    f->device = f->inode = 0;
    f->indexRegion = nullptr;
    file->pMethods = &kMethods;
    if (kind == Kind::Database) {
        struct stat st {};
        if (::stat(name, &st) == 0) {
            f->device = uint64_t(st.st_dev);
            f->inode = uint64_t(st.st_ino);
        }
        std::lock_guard<std::mutex> hold(d->lock);
        d->opened(*f);
    } else if (kind == Kind::Log) {
        std::lock_guard<std::mutex> hold(d->lock);
        d->logHandles.push_back(f->real);
    }
    return SQLITE_OK;
}

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

int vDelete(sqlite3_vfs* vfs, const char* name, int syncFolder) {
    sqlite3_vfs* real = under(vfs);
    const std::string n = name ? name : "";
    if (anyRecorded.load() && endsWith(n, "-wal")) {
        if (RecordedDatabase* d = recordedFor(n.substr(0, n.size() - 4).c_str())) {
            std::lock_guard<std::mutex> hold(d->lock);
            d->syncBeforeLogEnds();
        }
    }
    const int rc = real->xDelete(real, name, syncFolder);
    if (rc != SQLITE_OK || !anyRecorded.load()) return rc;
    for (const char* side : {"-journal", "-wal"}) {
        if (!endsWith(n, side)) continue;
        if (RecordedDatabase* d = recordedFor(n.substr(0, n.size() - strlen(side)).c_str())) {
            std::lock_guard<std::mutex> hold(d->lock);
            if (side[1] == 'j')
                d->journalGone();
            else
                d->logEnded();
        }
    }
    return rc;
}

sqlite3_vfs* installed() {
    static sqlite3_vfs layer;
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        layer = *real;
        layer.iVersion = real->iVersion < 3 ? real->iVersion : 3;
        layer.szOsFile = static_cast<int>(kRealOffset) + real->szOsFile;
        layer.pNext = nullptr;
        layer.zName = "rollwerk-record";
        layer.pAppData = real;
        layer.xOpen = vOpen;
        layer.xDelete = vDelete;
        layer.xAccess = [](sqlite3_vfs* v, const char* n, int flags, int* out) {
            return under(v)->xAccess(under(v), n, flags, out);
        };
        layer.xFullPathname = [](sqlite3_vfs* v, const char* n, int size, char* out) {
            return under(v)->xFullPathname(under(v), n, size, out);
        };
        layer.xDlOpen = [](sqlite3_vfs* v, const char* n) {
            return under(v)->xDlOpen(under(v), n);
        };
        layer.xDlError = [](sqlite3_vfs* v, int size, char* out) {
            under(v)->xDlError(under(v), size, out);
        };
        layer.xDlSym = [](sqlite3_vfs* v, void* h, const char* s) {
            return under(v)->xDlSym(under(v), h, s);
        };
        layer.xDlClose = [](sqlite3_vfs* v, void* h) { under(v)->xDlClose(under(v), h); };
        layer.xRandomness = [](sqlite3_vfs* v, int size, char* out) {
            return under(v)->xRandomness(under(v), size, out);
        };
        layer.xSleep = [](sqlite3_vfs* v, int us) { return under(v)->xSleep(under(v), us); };
        layer.xCurrentTime = [](sqlite3_vfs* v, double* out) {
            return under(v)->xCurrentTime(under(v), out);
        };
        layer.xGetLastError = [](sqlite3_vfs* v, int size, char* out) {
            return under(v)->xGetLastError(under(v), size, out);
        };
        if (layer.iVersion >= 2)
            layer.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) {
                return under(v)->xCurrentTimeInt64(under(v), out);
            };
        if (layer.iVersion >= 3) {
            layer.xSetSystemCall = [](sqlite3_vfs* v, const char* n, sqlite3_syscall_ptr p) {
                return under(v)->xSetSystemCall(under(v), n, p);
            };
            layer.xGetSystemCall = [](sqlite3_vfs* v, const char* n) {
                return under(v)->xGetSystemCall(under(v), n);
            };
            layer.xNextSystemCall = [](sqlite3_vfs* v, const char* n) {
                return under(v)->xNextSystemCall(under(v), n);
            };
        }
        sqlite3_vfs_register(&layer, 1);
    });
    return &layer;
}

}  // namespace

int keepWriteRecord(const std::string& database, const KeepFrom& from) {
    installed();
    const std::string path = realPath(database.c_str());
    if (path.empty()) return errno ? errno : ENOENT;
    RecordedDatabase* d = nullptr;
    {
        std::lock_guard<std::mutex> hold(registryLock);
        auto& slot = registry()[path];
        if (!slot) slot = std::make_unique<RecordedDatabase>(path);
        d = slot.get();
    }
    std::lock_guard<std::mutex> hold(d->lock);
    d->active.store(true);
    d->momentKnown = false;
    HeldRecord held(*d);
    auto refused = [&](int error) {
        d->active.store(false);
        return error;
    };
    if (held.opened != 0) return refused(held.opened);
    const struct stat& st = held.st;
    if (!held.lock.held() || st.st_ino == 0) return refused(held.lock.held() ? ENOENT : EIO);
    d->device = uint64_t(st.st_dev);
    d->inode = uint64_t(st.st_ino);
    d->writing = false;
    d->predicted = 0;
    d->journalWritten = false;
    d->hashes.clear();
    d->counted = Seen();
    // Frames written while no record was kept were not looked at.
    d->written.clear();
    anyRecorded.store(true);
    const std::optional<WriteRecord>& r = held.onDisk.record;
    if (from.others) {
        // That process may be writing now: every name stays, and the record says it is there.
        WriteRecord w = held.r;
        if (!r) w = WriteRecord::of(st);
        if (r && r->others && (r->checkOwed || !from.wholeCheckOwed)) {
            d->remember(w);
            return 0;
        }
        w.others = true;
        w.checkOwed = w.checkOwed || from.wholeCheckOwed;
        if (const int error = d->write(w); error != 0) return refused(error);
        d->remember(w);
        return 0;
    }
    // Still true of the file, with nothing beside it to keep naming.
    const bool judgedFurther =
        from.judged && r && r->log.named(from.judged->salts) && from.judged->frame > r->log.frame;
    if (r && !held.onDisk.damaged && !r->others && r->unchangedSince(st) &&
        (from.vouched || (!r->log.known && !r->previous.known && !r->journal)) && !from.takenIn &&
        !judgedFurther && (r->checkOwed || !from.wholeCheckOwed)) {
        d->remember(*r);
        return 0;
    }
    FileDigest digest;
    if (r && !r->writing && r->unchangedSince(st))
        digest = r->digest;
    else if (from.digestRead && from.digestRead->unchangedSince(st))
        digest = from.digestRead->digest;
    else if (const int error = digestOfFile(path, digest); error != 0)
        return refused(error);
    WriteRecord fresh = WriteRecord::freshFor(st, digest);
    // A whole check owed stays owed, and the record keeps the boot the file was last checked or
    // written in until it passes.
    fresh.checkOwed = from.wholeCheckOwed || (r && r->checkOwed);
    if (r && fresh.checkOwed) {
        fresh.bootKnown = r->bootKnown;
        std::memcpy(fresh.boot, r->boot, 16);
    }
    if (r) {
        // The salts of the last logs the file took in, by which a copy of one put back is known.
        fresh.hasEnded = r->hasEnded;
        std::memcpy(fresh.ended, r->ended, 8);
        fresh.endedBefore = r->endedBefore;
        std::memcpy(fresh.earlier, r->earlier, sizeof fresh.earlier);
        if (from.vouched) {
            // What lies beside it is still to be taken in.
            fresh.log = r->log;
            if (from.judged && fresh.log.named(from.judged->salts) &&
                from.judged->frame > fresh.log.frame)
                fresh.log = *from.judged;
            fresh.previous = r->writing ? LogName() : r->previous;
            fresh.journal = r->journal;
            fresh.hasJournalNonce = r->hasJournalNonce;
            fresh.journalNonce = r->journalNonce;
        } else {
            if (r->previous.known) fresh.endLog(r->previous.salts);
            if (r->log.known) fresh.endLog(r->log.salts);
        }
    }
    if (from.takenIn) fresh.log = *from.takenIn;
    if (const int error = d->write(fresh); error != 0) return refused(error);
    d->remember(fresh);
    return 0;
}

int wholeCheckPassed(const std::string& database) {
    RecordedDatabase* d = recordedFor(database.c_str());
    if (!d) return 0;
    std::lock_guard<std::mutex> hold(d->lock);
    HeldRecord held(*d);
    if (const int error = held.error(); error != 0) return error;
    if (!held.onDisk.record || held.onDisk.record->ofThisBoot()) return 0;
    held.r.checkOwed = false;
    // Not synced: lost to a power cut, the record before it owes the check still, and the next
    // boot owes one anyway.
    return d->write(held.r, false);
}

void stopKeepingWriteRecord(const std::string& database) {
    if (RecordedDatabase* d = recordedFor(database.c_str())) {
        std::lock_guard<std::mutex> hold(d->lock);
        d->active.store(false);
        d->record.close();
    }
}

void setDatabaseWriteHook(DatabaseWriteHook hook) {
    databaseWriteHook.store(hook);
}

}  // namespace rwdb
