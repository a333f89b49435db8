// SQLite's file layer with the working database's write record kept below it (RecordingVfs.h).

#include "upgrade/RecordingVfs.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "upgrade/JournalCheck.h"
#include "upgrade/RawFile.h"
#include "upgrade/WriteRecord.h"

namespace rwdb {

namespace {

std::string realPath(const char* name) {
    if (!name) return {};
    char resolved[PATH_MAX];
    return ::realpath(name, resolved) ? std::string(resolved) : std::string();
}

enum class Kind { Database, Log, Journal };

struct File;

// One database whose record this process keeps, shared by all its connections. `lock` guards the
// rest; the record file's own lock keeps other processes out while a record is read and written.
struct Tracked {
    explicit Tracked(const std::string& path) : record(path) {}

    std::mutex lock;
    std::atomic<bool> active{true};  // the record is kept (a refused file's is not)
    RecordFile record;               // of the database, by its path
    uint64_t device = 0, inode = 0;  // the file the record is of
    bool writing = false;            // the file is written since its last sync
    bool digestKnown = false;        // while writing: `digest` is that of the file's bytes
    FileDigest digest;
    bool journalWritten = false;  // a journal was written since one was last gone

    int beginChange(File& f);
    void endChange();
    int logBegins(const unsigned char* salts);
    int journalBegins();
    void journalGone();
    void opened(File& f);
};

struct File {
    sqlite3_file base;  // first: SQLite sees this
    sqlite3_file* real;
    Tracked* tracked;
    Kind kind;
    uint64_t device, inode;  // Database: the file this handle opened

    // A handle of the file the record is of (not of one a rename has since put in its place).
    bool current() const {
        return kind == Kind::Database && tracked->active.load() && device == tracked->device &&
               inode == tracked->inode;
    }
    bool kept() const { return tracked->active.load(); }
    FileReader reader() {
        return [this](int64_t offset, int64_t count, unsigned char* into) {
            return real->pMethods->xRead(real, into, static_cast<int>(count), offset) == SQLITE_OK;
        };
    }
};

constexpr size_t kRealOffset = (sizeof(File) + 15) / 16 * 16;

std::mutex registryLock;
std::map<std::string, std::unique_ptr<Tracked>>& registry() {
    static std::map<std::string, std::unique_ptr<Tracked>> tracked;
    return tracked;
}
std::atomic<bool> anyTracked{false};

Tracked* trackedFor(const char* database) {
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

// The record as it is on the disk, or a new one of the file when there is none for it (its
// sequence goes on from the copy there: RecordFile::write).
WriteRecord recordOf(const std::optional<WriteRecord>& r, const struct stat& st) {
    return r && r->isFor(st) ? *r : WriteRecord::of(st);
}

// The record file opened and locked while its record is read, changed and written, with the
// database as it lies and the record as the disk holds it. Nothing may be written unless the lock
// is held; error() says why it is not.
struct HeldRecord {
    explicit HeldRecord(Tracked& t)
        : opened(t.record.open()),
          lock(t.record),
          st(statOf(t.record.database())),
          there(t.record.read()),
          r(recordOf(there, st)) {}
    int error() const { return opened != 0 ? opened : lock.held() ? 0 : EIO; }

    const int opened;  // 0 or the system's error number
    RecordFile::Lock lock;
    const struct stat st;
    const std::optional<WriteRecord> there;  // the newest whole copy
    WriteRecord r;                           // `there` where it is of the file
};

int Tracked::beginChange(File& f) {
    if (writing) return 0;
    HeldRecord held(*this);
    if (const int error = held.error(); error != 0) return error;
    const struct stat& st = held.st;
    WriteRecord& r = held.r;
    // The digest the writes are counted from: the record's while it describes the file as it lies,
    // else the file's own, read once.
    if (r.unchangedSince(st)) {
        digest = r.digest;
        digestKnown = true;
    } else {
        sqlite3_int64 size = 0;
        digestKnown = f.real->pMethods->xFileSize(f.real, &size) == SQLITE_OK &&
                      digestOf(f.reader(), size, digest);
    }
    r.changing = true;
    r.digestKnown = false;
    r.hasPrevious = false;  // a log before the last one would now undo this write
    if (const int error = record.write(r); error != 0) return error;
    writing = true;
    return 0;
}

void Tracked::endChange() {
    if (!writing) return;
    HeldRecord held(*this);
    WriteRecord& r = held.r;
    r.changing = false;
    r.setDigest(digest, digestKnown && digest.size == int64_t(held.st.st_size), held.st);
    // A record not written says the file is still changing: the next start reads its digest.
    if (held.lock.held() && record.write(r) == 0) writing = false;
}

int Tracked::logBegins(const unsigned char* salts) {
    HeldRecord held(*this);
    if (const int error = held.error(); error != 0) return error;
    WriteRecord& r = held.r;
    if (r.hasLog && std::memcmp(r.log, salts, 8) == 0) return 0;
    // The log it replaces lies wholly in the file: SQLite begins a new one only then.
    r.hasPrevious = r.hasLog && !r.changing;
    std::memcpy(r.previous, r.log, 8);
    r.hasLog = true;
    std::memcpy(r.log, salts, 8);
    return record.write(r);
}

int Tracked::journalBegins() {
    if (journalWritten) return 0;
    HeldRecord held(*this);
    if (const int error = held.error(); error != 0) return error;
    WriteRecord& r = held.r;
    if (!r.journal) {
        r.journal = true;
        if (const int error = record.write(r); error != 0) return error;
    }
    journalWritten = true;
    return 0;
}

void Tracked::journalGone() {
    HeldRecord held(*this);
    WriteRecord& r = held.r;
    journalWritten = false;
    if (!r.journal || !held.lock.held()) return;
    r.journal = false;
    record.write(r);
}

// A handle of another file than the record is of: a rename put a new database at the name (a
// reconciled database made permanent). Its record begins from its bytes, before any write to it.
void Tracked::opened(File& f) {
    if (f.device == device && f.inode == inode) return;
    HeldRecord held(*this);
    const struct stat& st = held.st;
    if (uint64_t(st.st_ino) != f.inode || uint64_t(st.st_dev) != f.device) return;
    const std::optional<WriteRecord>& there = held.there;
    device = f.device;
    inode = f.inode;
    if (there && there->isFor(st)) return;  // another process of the program began it
    FileDigest d;
    sqlite3_int64 size = 0;
    if (f.real->pMethods->xFileSize(f.real, &size) != SQLITE_OK || !digestOf(f.reader(), size, d))
        return;
    WriteRecord r = WriteRecord::freshFor(st, d);
    if (held.lock.held()) record.write(r);
}

// ---- the file methods

File* asFile(sqlite3_file* file) {
    return reinterpret_cast<File*>(file);
}

int xClose(sqlite3_file* file) {
    sqlite3_file* real = asFile(file)->real;
    return real->pMethods->xClose(real);
}

int xRead(sqlite3_file* file, void* into, int count, sqlite3_int64 offset) {
    sqlite3_file* real = asFile(file)->real;
    return real->pMethods->xRead(real, into, count, offset);
}

int xWrite(sqlite3_file* file, const void* data, int count, sqlite3_int64 offset) {
    File* f = asFile(file);
    sqlite3_file* real = f->real;
    Tracked& t = *f->tracked;
    switch (f->kind) {
        case Kind::Database: {
            if (!f->current()) break;
            std::lock_guard<std::mutex> hold(t.lock);
            if (t.beginChange(*f) != 0) return SQLITE_IOERR_WRITE;
            if (t.digestKnown && !digestAfterWrite(t.digest, f->reader(), offset, data, count))
                t.digestKnown = false;
            const int rc = real->pMethods->xWrite(real, data, count, offset);
            if (rc != SQLITE_OK) t.digestKnown = false;
            return rc;
        }
        case Kind::Log:
            // The header of a new log: its salts at bytes 16 to 23.
            if (offset == 0 && count >= 24 && f->kept()) {
                std::lock_guard<std::mutex> hold(t.lock);
                if (t.logBegins(static_cast<const unsigned char*>(data) + 16) != 0)
                    return SQLITE_IOERR_WRITE;
            }
            break;
        case Kind::Journal: {
            if (!f->kept()) break;
            std::lock_guard<std::mutex> hold(t.lock);
            if (t.journalBegins() != 0) return SQLITE_IOERR_WRITE;
            break;
        }
    }
    return real->pMethods->xWrite(real, data, count, offset);
}

int xTruncate(sqlite3_file* file, sqlite3_int64 size) {
    File* f = asFile(file);
    sqlite3_file* real = f->real;
    Tracked& t = *f->tracked;
    if (f->current()) {
        std::lock_guard<std::mutex> hold(t.lock);
        if (t.beginChange(*f) != 0) return SQLITE_IOERR_TRUNCATE;
        if (t.digestKnown && !digestAfterResize(t.digest, f->reader(), size)) t.digestKnown = false;
        const int rc = real->pMethods->xTruncate(real, size);
        if (rc != SQLITE_OK) t.digestKnown = false;
        return rc;
    }
    const int rc = real->pMethods->xTruncate(real, size);
    if (rc == SQLITE_OK && f->kind == Kind::Journal && size == 0 && f->kept()) {
        std::lock_guard<std::mutex> hold(t.lock);
        t.journalGone();
    }
    return rc;
}

int xSync(sqlite3_file* file, int flags) {
    File* f = asFile(file);
    const int rc = f->real->pMethods->xSync(f->real, flags);
    if (rc == SQLITE_OK && f->current()) {
        std::lock_guard<std::mutex> hold(f->tracked->lock);
        f->tracked->endChange();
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
    // A size hint may grow the file (with zero bytes) below the writes: a change like them.
    const bool sizes = op == SQLITE_FCNTL_SIZE_HINT || op == SQLITE_FCNTL_CHUNK_SIZE;
    if (!sizes || !f->current()) return real->pMethods->xFileControl(real, op, arg);
    Tracked& t = *f->tracked;
    std::lock_guard<std::mutex> hold(t.lock);
    if (t.beginChange(*f) != 0) return SQLITE_IOERR_WRITE;
    const int rc = real->pMethods->xFileControl(real, op, arg);
    sqlite3_int64 size = 0;
    if (real->pMethods->xFileSize(real, &size) != SQLITE_OK)
        t.digestKnown = false;
    else if (t.digestKnown && size != t.digest.size &&
             !digestAfterResize(t.digest, f->reader(), size))
        t.digestKnown = false;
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
    sqlite3_file* real = asFile(file)->real;
    if (real->pMethods->iVersion < 2) return SQLITE_IOERR_SHMMAP;
    return real->pMethods->xShmMap(real, region, size, extend, out);
}

int xShmLock(sqlite3_file* file, int offset, int n, int flags) {
    sqlite3_file* real = asFile(file)->real;
    if (real->pMethods->iVersion < 2) return SQLITE_IOERR_SHMLOCK;
    return real->pMethods->xShmLock(real, offset, n, flags);
}

void xShmBarrier(sqlite3_file* file) {
    sqlite3_file* real = asFile(file)->real;
    if (real->pMethods->iVersion >= 2) real->pMethods->xShmBarrier(real);
}

int xShmUnmap(sqlite3_file* file, int deleteFlag) {
    sqlite3_file* real = asFile(file)->real;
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
    Tracked* t = nullptr;
    Kind kind = Kind::Database;
    if (name && anyTracked.load()) {
        if (flags & SQLITE_OPEN_MAIN_DB) {
            t = trackedFor(name);
        } else if (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) {
            t = trackedFor(sqlite3_filename_database(name));
            kind = flags & SQLITE_OPEN_WAL ? Kind::Log : Kind::Journal;
        }
    }
    // Any other file is the system layer's own, in the space SQLite gave.
    if (!t) return real->xOpen(real, name, file, flags, outFlags);
    File* f = asFile(file);
    f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
    std::memset(f->real, 0, static_cast<size_t>(real->szOsFile));
    const int rc = real->xOpen(real, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        file->pMethods = nullptr;
        return rc;
    }
    f->tracked = t;
    f->kind = kind;
    f->device = f->inode = 0;
    file->pMethods = &kMethods;
    if (kind == Kind::Database) {
        struct stat st {};
        if (::stat(name, &st) == 0) {
            f->device = uint64_t(st.st_dev);
            f->inode = uint64_t(st.st_ino);
        }
        std::lock_guard<std::mutex> hold(t->lock);
        t->opened(*f);
    }
    return SQLITE_OK;
}

int vDelete(sqlite3_vfs* vfs, const char* name, int syncFolder) {
    sqlite3_vfs* real = under(vfs);
    const int rc = real->xDelete(real, name, syncFolder);
    static const std::string kJournal = "-journal";
    const std::string n = name ? name : "";
    if (rc == SQLITE_OK && anyTracked.load() && n.size() > kJournal.size() &&
        n.compare(n.size() - kJournal.size(), kJournal.size(), kJournal) == 0) {
        if (Tracked* t = trackedFor(n.substr(0, n.size() - kJournal.size()).c_str())) {
            std::lock_guard<std::mutex> hold(t->lock);
            t->journalGone();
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

int keepWriteRecord(const std::string& database, bool vouched,
                    const std::optional<WriteRecord>& digestRead) {
    installed();
    const std::string path = realPath(database.c_str());
    if (path.empty()) return errno ? errno : ENOENT;
    Tracked* t = nullptr;
    {
        std::lock_guard<std::mutex> hold(registryLock);
        auto& slot = registry()[path];
        if (!slot) slot = std::make_unique<Tracked>(path);
        t = slot.get();
    }
    std::lock_guard<std::mutex> hold(t->lock);
    t->active.store(true);
    HeldRecord held(*t);
    if (held.opened != 0) {
        t->active.store(false);
        return held.opened;
    }
    const struct stat& st = held.st;
    if (!held.lock.held() || st.st_ino == 0) {
        t->active.store(false);
        return held.lock.held() ? ENOENT : EIO;
    }
    t->device = uint64_t(st.st_dev);
    t->inode = uint64_t(st.st_ino);
    t->writing = false;
    t->journalWritten = false;
    anyTracked.store(true);
    const std::optional<WriteRecord>& r = held.there;
    const bool same = r && r->isFor(st);
    // Still true of the file; or of a write another process of the program is making now.
    if (same && (r->unchangedSince(st) || (r->changing && openElsewhere(path)))) return 0;
    FileDigest digest;
    if (digestRead && digestRead->unchangedSince(st))
        digest = digestRead->digest;
    else if (const int error = digestOfFile(path, digest); error != 0)
        return error;
    WriteRecord fresh = WriteRecord::freshFor(st, digest);
    if (r && (vouched || same)) {
        // What lies beside it is still to be taken in, or was the file's own.
        fresh.hasLog = r->hasLog;
        std::memcpy(fresh.log, r->log, 8);
        fresh.hasPrevious = r->hasPrevious && !r->changing;
        std::memcpy(fresh.previous, r->previous, 8);
        fresh.journal = r->journal;
    }
    const int error = t->record.write(fresh);
    if (error != 0) t->active.store(false);
    return error;
}

void stopKeepingWriteRecord(const std::string& database) {
    if (Tracked* t = trackedFor(database.c_str())) {
        std::lock_guard<std::mutex> hold(t->lock);
        t->active.store(false);
        t->record.close();
    }
}

}  // namespace rwdb
