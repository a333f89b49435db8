// The record's changes at each write of the working database's files (RecordedDatabase.h,
// RecordingVfs.h): the log begun, seen and ended, the file written by a checkpoint or a save, a
// journal, a handle of another file at the database's name.

#include "upgrade/RecordedDatabase.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace rwdb::recording {

std::string realPath(const char* name) {
    if (!name) return {};
    char resolved[PATH_MAX];
    return ::realpath(name, resolved) ? std::string(resolved) : std::string();
}

bool RecordedDatabase::logFile(LogFile& out, std::unique_ptr<RawFile>& opened) {
    if (!logHandles.empty()) {
        sqlite3_file* log = logHandles.front();
        sqlite3_int64 size = 0;
        if (log->pMethods->xFileSize(log, &size) != SQLITE_OK) return false;
        out.size = size;
        out.read = [log](int64_t offset, int64_t count, unsigned char* into) {
            // SQLite's reads take an int's count of bytes.
            constexpr int64_t kMost = int64_t(1) << 30;
            for (int64_t done = 0; done < count; done += kMost) {
                const int n = static_cast<int>(std::min(kMost, count - done));
                if (log->pMethods->xRead(log, into + done, n, offset + done) != SQLITE_OK)
                    return false;
            }
            return true;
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
                                     through, mayRead, before, &sectors);
    predicted = known ? through : 0;
    return known;
}

void RecordedDatabase::keepMoment(WriteRecord& r, std::vector<PageBefore>& before) {
    // The pages counted already keep what they held as the first checkpoint began; one the log
    // wrote since was in none of the checkpoints' reach, so it holds what it held then.
    const bool first = !momentKnown;
    if (first) {
        momentPages.clear();
        outside = digest;
    }
    // Moved, not copied: an import's log lists nearly every page of the file.
    std::vector<PageBefore> added;
    added.reserve(before.size());
    auto counted = momentPages.begin();
    for (PageBefore& p : before) {
        while (counted != momentPages.end() && counted->page < p.page) ++counted;
        if (counted != momentPages.end() && counted->page == p.page) continue;
        if (int64_t(p.page - 1) * int64_t(p.sectors.size()) * kSector < outside.size) {
            outside.sum[0] -= p.hash[0];
            outside.sum[1] -= p.hash[1];
        }
        added.push_back(std::move(p));
    }
    before.clear();
    // Both in the order of the pages: merged, not sorted again.
    const size_t kept = momentPages.size();
    if (momentPages.empty())
        momentPages = std::move(added);
    else
        momentPages.insert(momentPages.end(), std::make_move_iterator(added.begin()),
                           std::make_move_iterator(added.end()));
    std::inplace_merge(momentPages.begin(), momentPages.begin() + std::ptrdiff_t(kept),
                       momentPages.end(),
                       [](const PageBefore& a, const PageBefore& b) { return a.page < b.page; });
    momentKnown = true;
    r.momentKnown = true;
    r.outside = outside;
    r.through = predicted;
}

void RecordedDatabase::framesTaken(const LogName& attempt) {
    takesFrame.clear();
    if (!written.known || !attempt.named(written.salts)) return;
    // The log on the disk holds the frames as this process wrote them up to that frame: its
    // header there, the cumulative checksum of every frame before it, is the one written here.
    if (attempt.frame == 0 || attempt.frame > written.frames.size()) return;
    const WrittenFrames::Frame& lastFrame = written.frames[attempt.frame - 1];
    if (lastFrame.page == 0 || lastFrame.sum[0] != attempt.checksum[0] ||
        lastFrame.sum[1] != attempt.checksum[1])
        return;
    const uint32_t last = attempt.frame;
    for (uint32_t n = 1; n <= last; ++n) {
        const WrittenFrames::Frame& frame = written.frames[n - 1];
        if (frame.page == 0 || !written.sectorsOf(n) || frame.hashedPage != frame.page) continue;
        if (takesFrame.size() < frame.page) takesFrame.resize(frame.page, 0);
        takesFrame[frame.page - 1] = n;
    }
}

uint32_t RecordedDatabase::frameTaken(int64_t offset, int64_t count) const {
    const int64_t block = offset / kDigestBlock;
    if (count != kDigestBlock || offset % kDigestBlock != 0 || size_t(block) >= takesFrame.size())
        return 0;
    const uint32_t n = takesFrame[size_t(block)];
    if (n == 0 || !written.sectorsOf(n)) return 0;
    const WrittenFrames::Frame& frame = written.frames[n - 1];
    return frame.page == uint32_t(block + 1) && frame.hashedPage == frame.page ? n : 0;
}

void RecordedDatabase::sectorsWritten(int64_t offset, int64_t count) {
    const int64_t block = offset / kDigestBlock;
    const uint32_t n = frameTaken(offset, count);
    uint64_t hash[2];
    // The page written is that frame's (the same hash of the block).
    if (n > 0 && digestKnown && hashes.find(block, hash)) {
        const WrittenFrames::Frame& frame = written.frames[n - 1];
        if (frame.hash[0] == hash[0] && frame.hash[1] == hash[1]) {
            sectors.keep(block, written.sectorsOf(n), hash);
            return;
        }
    }
    sectors.forget(offset, count);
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

void RecordedDatabase::remember(const WriteRecord& r) {
    knowsPastHeld = namesPastHeld(r);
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
        framesTaken(*attempt);
        return 0;
    }
    // The digest the writes are counted from: this process's own while the file is as it left
    // it, the record's while it describes the file as it lies, else the file's own, read once.
    if (!(counted == Seen::of(st))) {
        hashes.clear();
        sectors.clear();
    }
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
        if (r.wholeKnown && digestKnown && !before.empty() &&
            digest.size % int64_t(before.front().sectors.size() * kSector) == 0)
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
    if (const int error = write(r, checkpoint, r.momentKnown ? &momentPages : nullptr); error != 0)
        return error;
    remember(r);
    writing = true;
    unsynced = !checkpoint;
    attempted = r.attempted;
    if (attempt) framesTaken(*attempt);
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
    // In rollback-journal mode the file is synced as a commit ends, before its journal goes.
    if (markCalled) markSynced = true;
    HeldRecord held(*this);
    WriteRecord& r = held.r;
    // SQLite syncs the file in write-ahead mode only once a checkpoint took in every frame it
    // set out to.
    r.heldKnown = r.checkpoint && r.attempted.known && r.log.named(r.attempted.salts);
    r.heldThrough = r.heldKnown ? r.attempted.frame : 0;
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
        takesFrame.clear();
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
    // From the frames this commit appended where the prediction so far holds, else from all.
    LogFile log;
    std::unique_ptr<RawFile> opened;
    uint32_t through = 0;
    r.wholeKnown =
        digestKnown && logFile(log, opened) &&
        running.advance(f.indexRegion, f.reader(), log, digest, hashes, written, r.whole, through);
    if (r.wholeKnown)
        predicted = through;
    else
        r.wholeKnown = predictWhole(f, r.whole, false);
    if (!r.wholeKnown) predicted = index.frame;
    if (write(r, false) == 0) unsynced = true;
}

// The log synced past the frames the record says the file holds, where the record knows none of
// them: it names the last commit on the disk, once a log (and once after each checkpoint that
// took all of it in), so that a start that finds the log gone, or ending before it, knows saves
// of the log are missing from the file. Not synced: a kill leaves it, and lost to a power cut,
// the record before it says less, never more.
void RecordedDatabase::syncedPastHeld() {
    if (knowsPastHeld || writing || !durable.known || !saltsKnown ||
        std::memcmp(durable.salts, salts, 8) != 0)
        return;
    HeldRecord held(*this);
    if (held.error() != 0) return;
    WriteRecord& r = held.r;
    if (namesPastHeld(r) || !r.log.named(durable.salts) || durable.frame <= r.heldThrough) {
        knowsPastHeld = namesPastHeld(r);
        return;
    }
    nameDurable(r);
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
    logInTheFile();
    committed = durable = LogName();
    predicted = 0;
    // The log it replaces lies wholly in the file: SQLite begins a new one only then. The one
    // before that is ended for good.
    if (r.previous.known) r.endLog(r.previous.salts);
    r.previous = r.log.known && !r.writing ? r.log : LogName();
    r.log.set(headerSalts);
    r.heldKnown = true;
    r.heldThrough = 0;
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
        r.heldKnown = false;
        r.others = true;
        if (const int error = write(r); error != 0) return error;
    }
    remember(r);
    return 0;
}

void RecordedDatabase::logEnded() {
    logInTheFile();
    committed = durable = LogName();
    predicted = 0;
    running.clear();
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
    // A commit in rollback-journal mode ends with its journal, the file synced before; one rolled
    // back read its journal to undo its writes.
    if (markCalled && markSynced && !markUndone) markOnDisk = markCalled;
    transactionEnded();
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
    sectors.clear();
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

}  // namespace rwdb::recording
