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
#include <utility>
#include <vector>

#include "upgrade/LogFrames.h"
#include "upgrade/RawFile.h"
#include "upgrade/RecordedDatabase.h"
#include "upgrade/WriteRecord.h"

namespace rwdb {

using namespace recording;

namespace {

std::atomic<DatabaseWriteHook> databaseWriteHook{nullptr};

constexpr size_t kRealOffset = (sizeof(File) + 15) / 16 * 16;

// The page of a log's frame this thread last read, into `into`: a checkpoint writes it into the
// file next, from the same bytes.
struct FrameRead {
    const void* into = nullptr;
    const RecordedDatabase* db = nullptr;
    uint32_t frame = 0;
    int count = 0;
};
thread_local FrameRead lastFrameRead;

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
    File* f = asFile(file);
    if (f->kind == Kind::Journal && count >= 512 && f->recordKept()) {
        // Past the mark's call, a page of the journal is read only to roll the transaction back
        // (a commit reads no more than a header's bytes).
        std::lock_guard<std::mutex> hold(f->db->lock);
        if (f->db->markCalled) f->db->markUndone = true;
    }
    const int rc = f->real->pMethods->xRead(f->real, into, count, offset);
    if (f->kind == Kind::Log) {
        // A page of `count` bytes read whole where a frame's page of that size lies (the log's
        // header is 32 bytes, a frame's 24).
        const int64_t frameSize = int64_t(count) + 24;
        lastFrameRead =
            rc == SQLITE_OK && count > 0 && offset >= 56 && (offset - 56) % frameSize == 0
                ? FrameRead{into, f->db, uint32_t((offset - 56) / frameSize + 1), count}
                : FrameRead();
    }
    return rc;
}

int xWrite(sqlite3_file* file, const void* data, int count, sqlite3_int64 offset) {
    File* f = asFile(file);
    sqlite3_file* real = f->real;
    RecordedDatabase& d = *f->db;
    const auto* bytes = static_cast<const uint8_t*>(data);
    switch (f->kind) {
        case Kind::Database: {
            const FrameRead read = std::exchange(lastFrameRead, FrameRead());
            if (!f->ofRecordedFile()) break;
            if (f->checkpointUnrecorded) return SQLITE_IOERR_WRITE;
            if (DatabaseWriteHook hook = databaseWriteHook.load()) hook();
            std::lock_guard<std::mutex> hold(d.lock);
            if (d.beginChange(*f) != 0) return SQLITE_IOERR_WRITE;
            // A checkpoint writes each page from the bytes it has just read of the page's frame
            // in the log: where this process wrote that frame, its block's hash is the one taken
            // as the frame went into the log, and the page is not hashed again.
            const bool fromFrame = f->checkpointing && read.into == data && read.db == &d &&
                                   read.count == count && read.frame > 0 &&
                                   d.frameTaken(offset, count) == read.frame;
            if (d.digestKnown &&
                !(fromFrame
                      ? digestAfterBlockWrite(d.digest, f->reader(), offset / kDigestBlock,
                                              d.written.frames[read.frame - 1].hash, &d.hashes)
                      : digestAfterWrite(d.digest, f->reader(), offset, data, count, &d.hashes)))
                d.digestKnown = false;
            const int rc = real->pMethods->xWrite(real, data, count, offset);
            if (rc != SQLITE_OK) d.digestKnown = false;
            if (rc == SQLITE_OK) d.sectorsWritten(offset, count);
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
                    d.commitWritten(d.committed);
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
        if (f->checkpointUnrecorded) return SQLITE_IOERR_TRUNCATE;
        std::lock_guard<std::mutex> hold(d.lock);
        if (d.beginChange(*f) != 0) return SQLITE_IOERR_TRUNCATE;
        if (d.digestKnown && !digestAfterResize(d.digest, f->reader(), size, &d.hashes))
            d.digestKnown = false;
        const int rc = real->pMethods->xTruncate(real, size);
        if (rc != SQLITE_OK) d.digestKnown = false;
        d.sectors.dropFrom(size / kDigestBlock);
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
    LogName written, markAt;
    std::optional<CommitMark> mark;
    if (f->kind == Kind::Log && f->recordKept()) {
        std::lock_guard<std::mutex> hold(f->db->lock);
        written = f->db->committed;
        mark = f->db->markWritten;
        markAt = f->db->markFrame;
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
        f->db->logSynced(written, mark, markAt);
        f->db->syncedPastHeld();
    }
    return rc;
}

int xFileSize(sqlite3_file* file, sqlite3_int64* size) {
    sqlite3_file* real = asFile(file)->real;
    return real->pMethods->xFileSize(real, size);
}

int xLock(sqlite3_file* file, int level) {
    File* f = asFile(file);
    const int rc = f->real->pMethods->xLock(f->real, level);
    if (rc == SQLITE_OK) f->lockLevel = level;
    return rc;
}

int xUnlock(sqlite3_file* file, int level) {
    File* f = asFile(file);
    const int rc = f->real->pMethods->xUnlock(f->real, level);
    // A write transaction of rollback-journal mode ended (its journal, if any, gone before).
    if (f->lockLevel >= SQLITE_LOCK_RESERVED && level <= SQLITE_LOCK_SHARED &&
        f->ofRecordedFile()) {
        std::lock_guard<std::mutex> hold(f->db->lock);
        f->db->transactionEnded();
    }
    f->lockLevel = level;
    return rc;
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
        // out to take in. Where it cannot (no log index in shared memory to read it from, the
        // record not written), the checkpoint's writes are refused: SQLite goes on whatever this
        // returns, and a checkpoint the record does not name leaves a start nothing to judge the
        // file by. The log keeps every save; a later checkpoint tries again.
        RecordedDatabase& d = *f->db;
        LogName attempt;
        std::lock_guard<std::mutex> hold(d.lock);
        LogFile log;
        std::unique_ptr<RawFile> opened;
        f->checkpointUnrecorded = !d.logFile(log, opened) ||
                                  !checkpointAttempt(f->indexRegion, log, attempt) ||
                                  d.beginChange(*f, &attempt) != 0;
        if (f->checkpointUnrecorded) return SQLITE_IOERR_WRITE;
        f->checkpointing = true;
        lastFrameRead = FrameRead();
        return real->pMethods->xFileControl(real, op, arg);
    }
    if (op == SQLITE_FCNTL_CKPT_DONE) f->checkpointUnrecorded = f->checkpointing = false;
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
    // The checkpointer's lock given up: the checkpoint is over.
    constexpr int kCheckpointLock = 1;
    if (offset == kCheckpointLock && (flags & SQLITE_SHM_UNLOCK))
        f->checkpointUnrecorded = f->checkpointing = false;
    // The log's write lock given up: a save ended (its commit, if any, is in the log index).
    constexpr int kWriteLock = 0;
    if (rc == SQLITE_OK && offset == kWriteLock && (flags & SQLITE_SHM_UNLOCK) &&
        (flags & SQLITE_SHM_EXCLUSIVE) && f->ofRecordedFile()) {
        RecordedDatabase& d = *f->db;
        std::lock_guard<std::mutex> hold(d.lock);
        d.savedWhileCutShort(*f);
        // A marked commit frame the log index does not hold was no commit (its write failed).
        LogIndexHeader index;
        if (d.markWritten && readLogIndexHeader(f->indexRegion, index) &&
            d.markFrame.named(index.salts) && index.frame < d.markFrame.frame)
            d.markWritten.reset();
        d.transactionEnded();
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
    f->checkpointUnrecorded = f->checkpointing = false;
    f->lockLevel = SQLITE_LOCK_NONE;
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
    d->sectors.clear();
    d->takesFrame.clear();
    d->counted = Seen();
    // Frames written while no record was kept were not looked at, but for those the judgement
    // read of the log it takes in.
    d->written.clear();
    if (from.frames && (from.vouched || from.takenIn)) d->written = *from.frames;
    d->transactionEnded();
    d->markWritten.reset();
    d->markOnDisk.reset();
    anyRecorded.store(true);
    const std::optional<WriteRecord>& r = held.onDisk.record;
    if (from.others) {
        // That process may be writing now: every name stays, and the record says it is there.
        WriteRecord w = held.r;
        if (!r) w = WriteRecord::of(st);
        const bool markAsIs = !from.mark || (r && r->mark == from.mark);
        if (r && r->others && (r->checkOwed || !from.wholeCheckOwed) && markAsIs) {
            d->remember(w);
            return 0;
        }
        w.others = true;
        if (from.mark) w.mark = from.mark;
        w.checkOwed = w.checkOwed || from.wholeCheckOwed;
        if (const int error = d->write(w); error != 0) return refused(error);
        d->remember(w);
        return 0;
    }
    // Still true of the file, with nothing beside it to keep naming.
    const bool judgedFurther =
        from.judged && r && r->log.named(from.judged->salts) && from.judged->frame > r->log.frame;
    const bool stillTrue = r && !held.onDisk.damaged && !r->others && r->unchangedSince(st) &&
                           (from.vouched || (!r->log.known && !r->previous.known && !r->journal)) &&
                           !from.takenIn && (r->checkOwed || !from.wholeCheckOwed) &&
                           (!from.mark || r->mark == from.mark);
    if (stillTrue && !judgedFurther) {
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
    // The mark of the file's last save: the one the start read of it, else the one the record
    // knew.
    fresh.mark = from.mark ? from.mark : r ? r->mark : std::nullopt;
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
            // Of a log still to be taken in, the file holds what the record knew it held; after
            // a checkpoint cut short, no frame it can count on.
            fresh.heldKnown = true;
            fresh.heldThrough =
                !r->writing && r->heldKnown && r->log.named(fresh.log.salts) ? r->heldThrough : 0;
            fresh.journal = r->journal;
            fresh.hasJournalNonce = r->hasJournalNonce;
            fresh.journalNonce = r->journalNonce;
        } else {
            if (r->previous.known) fresh.endLog(r->previous.salts);
            if (r->log.known) fresh.endLog(r->log.salts);
        }
    }
    if (from.takenIn) {
        fresh.log = *from.takenIn;
        fresh.heldKnown = true;
        fresh.heldThrough = 0;
    }
    // One that only names a later frame of the log the record on the disk vouches for is not
    // synced: lost to a power cut, that record still vouches for the log, and the take-in's
    // checkpoint syncs the record before its first write into the file.
    if (const int error = d->write(fresh, !stillTrue); error != 0) return refused(error);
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

int oweWholeCheck(const std::string& database) {
    RecordedDatabase* d = recordedFor(database.c_str());
    if (!d) return ENOENT;
    std::lock_guard<std::mutex> hold(d->lock);
    HeldRecord held(*d);
    if (const int error = held.error(); error != 0) return error;
    held.r.checkOwed = true;
    return d->write(held.r);
}

void stopKeepingWriteRecord(const std::string& database) {
    if (RecordedDatabase* d = recordedFor(database.c_str())) {
        std::lock_guard<std::mutex> hold(d->lock);
        d->active.store(false);
        d->record.close();
    }
}

void markCommitting(const std::string& database, int64_t mark, int64_t savedAt) {
    RecordedDatabase* d = recordedFor(database.c_str());
    if (!d) return;
    std::lock_guard<std::mutex> hold(d->lock);
    d->transactionEnded();
    d->markCalled = CommitMark{mark, savedAt};
}

void setDatabaseWriteHook(DatabaseWriteHook hook) {
    databaseWriteHook.store(hook);
}

}  // namespace rwdb
