// What lies beside a database file, and whether it was written for it (JournalCheck.h). The two
// formats are SQLite's (its file format: "the rollback journal", "the write-ahead log"), read here
// as SQLite's own recovery reads them, so that what is judged is what SQLite would play.

#include "upgrade/JournalCheck.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>

#include "upgrade/CheckpointMoment.h"
#include "upgrade/FileDigest.h"
#include "upgrade/KeptDescriptions.h"
#include "upgrade/LogFrames.h"
#include "upgrade/RawFile.h"
#include "upgrade/WriteRecord.h"

namespace rwdb {

namespace {

constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
// The log index's locks: eight of the log's, then the one every connection holds while open.
constexpr int64_t kIndexLocks = 120;
constexpr int64_t kIndexLockCount = 9;

// The database's page 1 as the file holds it now.
struct PageOne {
    std::string bytes;  // empty when the file's header gives no page size SQLite takes
    uint32_t pageSize = 0;
    int64_t fileSize = 0;

    uint32_t counter() const { return bigEndian32(bytes, 24); }
    bool writeAhead() const { return bytes[18] == 2 || bytes[19] == 2; }
    uint32_t filePages() const {
        return static_cast<uint32_t>((fileSize + pageSize - 1) / pageSize);
    }
};

PageOne readPageOne(const std::string& database) {
    PageOne one;
    RawFile file(database);
    const std::string header = file.read(0, 100);
    if (header.size() < 100) return one;
    uint32_t size = (uint32_t(static_cast<unsigned char>(header[16])) << 8) |
                    static_cast<unsigned char>(header[17]);
    if (size == 1) size = 65536;
    if (!powerOfTwo(size, 512, 65536)) return one;
    one.pageSize = size;
    one.fileSize = file.size();
    one.bytes = file.read(0, size);
    if (one.bytes.size() < size) one.bytes.clear();
    return one;
}

SideFiles foreign(const std::string& file, std::string reason, std::string detail,
                  const char* kind) {
    SideFiles s;
    s.verdict = SideFiles::Verdict::Foreign;
    s.file = file;
    s.kind = kind;
    s.reason = std::move(reason);
    s.detail = std::move(detail);
    return s;
}

const char* const kOtherState =
    "it was not written for this file as it is: it belongs to another copy of the database, to "
    "the file a copy was put in place of, or to this file as it was before a later save";

// What the program's record says of the file and of what it left beside it, and what the file
// holds now: whether the record describes it.
class Recorded {
  public:
    Recorded(std::string database, RecordRead read, std::optional<WriteRecord>& digestRead)
        : database_(std::move(database)), read_(std::move(read)), digestRead_(digestRead) {}

    bool any() const { return read_.record.has_value(); }
    const WriteRecord& record() const { return *read_.record; }
    std::string path() const { return recordPath(database_); }

    // Mid-checkpoint, beside a log that completes it: whether the file is a moment of that
    // checkpoint (CheckpointMoment.h), by the log's images gathered as the judgement read it. The
    // whole file is read once, as holdsTheDigest reads it.
    Moment moment(const MomentImages& images) {
        struct stat st {};
        if (::stat(database_.c_str(), &st) != 0) return {};
        Moment m = judgeMoment(database_, record(), images);
        struct stat after {};
        if (!m.digest || ::stat(database_.c_str(), &after) != 0) return m;
        WriteRecord fresh = WriteRecord::freshFor(st, *m.digest);
        if (fresh.unchangedSince(after)) digestRead_ = std::move(fresh);
        return m;
    }

    // The file holds the bytes the record's digest was taken of: unchanged since, or a file of
    // the same bytes (a copy of the folder). The whole file is read at most once while it stays
    // as it is (SideFiles::digestRead), so a second question costs a stat.
    bool holdsTheDigest() {
        const WriteRecord& r = record();
        if (r.writing || !r.digestKnown) return false;
        struct stat st {};
        if (::stat(database_.c_str(), &st) != 0) return false;
        if (r.unchangedSince(st)) return true;
        if (!digestRead_ || !digestRead_->unchangedSince(st)) {
            FileDigest digest;
            if (digestOfFile(database_, digest) != 0) return false;
            digestRead_ = WriteRecord::freshFor(st, digest);
        }
        return digestRead_->digest == r.digest;
    }

    // The record is whole, no other program had the file, and it says a checkpoint was taking
    // its log into the file up to a frame it names: only a log that reaches that frame completes
    // the file.
    bool midCheckpoint() const {
        if (!any() || read_.damaged) return false;
        const WriteRecord& r = record();
        return !r.others && r.writing && r.checkpoint && r.attempted.known;
    }
    // Mid-checkpoint: the frame a log must reach to be taken in, the later of the last one the
    // record knows on the disk and the one the checkpoint set out to take in. Reaching the
    // checkpoint's frame completes the checkpoint; the saves after it are in the log up to the
    // last frame.
    const LogName& needed() const {
        const WriteRecord& r = record();
        return r.log.named(r.attempted.salts) && r.log.frame > r.attempted.frame ? r.log
                                                                                 : r.attempted;
    }
    // The record is whole, names no other program beside the file, says the program was not
    // writing the file itself, and describes neither the file as it lies (its digest) nor the
    // file the whole log it names makes: the file holds writes the record does not know of.
    bool olderThanTheFile() {
        if (!any() || read_.damaged) return false;
        const WriteRecord& r = record();
        if (r.others || r.writing || !r.digestKnown || holdsTheDigest()) return false;
        return !holdsTheWhole();
    }
    // The file is the one the record says the checkpoint's log makes of it once taken in whole
    // (WriteRecord::whole): another program's checkpoint completed it, and its log went.
    bool holdsTheWhole() {
        const WriteRecord& r = record();
        if (!r.wholeKnown) return false;
        struct stat st {};
        if (::stat(database_.c_str(), &st) != 0) return false;
        if (!digestRead_ || !digestRead_->unchangedSince(st)) {
            FileDigest digest;
            if (digestOfFile(database_, digest) != 0) return false;
            digestRead_ = WriteRecord::freshFor(st, digest);
        }
        return digestRead_->digest == r.whole;
    }
    // The record is whole, no other program had the file, and it says the file, not being
    // written, holds fewer of its log's frames than the record knows were saved to the log; the
    // file is the one it describes: only a log that reaches that frame holds every save.
    bool savesInTheLog() {
        if (!any() || read_.damaged) return false;
        const WriteRecord& r = record();
        return !r.others && !r.writing && r.heldKnown && r.log.known &&
               r.log.frame > r.heldThrough && holdsTheDigest();
    }
    bool midWrite() const {
        return any() && !read_.damaged && !record().others && record().writing;
    }
    // The record names the running boot: the program last wrote it with no power cut since.
    bool ofTheRunningBoot() const { return any() && record().namesRunningBoot(); }
    // The record is whole, no other program had the file, it does not say the program was
    // writing the file, and it names a log it does not say ended, which is not there (`logThere`
    // false), beside a file that is not the one it describes: a program that keeps no record
    // wrote the file since, and may have taken the log in and ended it.
    bool namesALogGoneBesideOtherWrites(bool logThere) {
        if (logThere || !any() || read_.damaged) return false;
        const WriteRecord& r = record();
        return !r.others && !r.writing && r.log.known && !holdsTheDigest();
    }

    // Why the record cannot contradict what lies beside the file; empty when it can (the record is
    // whole and true of the file as it lies, and no other program had the file beside it).
    std::string cannotTell() {
        if (!any())
            return read_.damaged ? "the program's record of the file (" + path() +
                                       ") is damaged in both its copies"
                                 : "the program keeps no record of this file yet (" + path() +
                                       " is not there): an earlier program or a copy";
        if (read_.damaged)
            return "one of the two copies of the program's record of the file (" + path() +
                   ") is damaged, so the other may be behind the writes since it was synced";
        if (record().others)
            return "another program had the file open beside this one, and what it wrote is in "
                   "no record";
        if (record().writing)
            return record().checkpoint
                       ? "the program was taking a log into the file when it stopped, and the "
                         "record of it was not written before the machine stopped (or was "
                         "written by an earlier release, which names no frame)"
                       : "the program was writing the file itself when it stopped, and the "
                         "record does not say which log it took in";
        if (!holdsTheDigest())
            return "the program's record of the file (" + path() +
                   ") describes other contents: the file was written since by another program, "
                   "another file was put in its place, or the record is an older one put back";
        return {};
    }

  private:
    std::string database_;
    RecordRead read_;
    std::optional<WriteRecord>& digestRead_;
};

SideFiles takenInUnsure(std::string why) {
    SideFiles s;
    s.verdict = SideFiles::Verdict::TakeIn;
    s.unsure = std::move(why);
    return s;
}

// ---- the rollback journal

struct Journal {
    bool hot = false;       // SQLite would play it (its first byte is not zero)
    bool ours = true;       // it begins as SQLite's journals do
    bool playable = false;  // its header gives sizes SQLite takes: it has pages to play
    uint32_t nonce = 0;     // its first header's
    uint32_t pageSize = 0;
    uint32_t pages = 0;  // the database's pages when the interrupted write began
    bool hasPageOne = false;
    std::string pageOne;  // page 1 as it was then
};

// Reads the journal as SQLite plays it: headers at multiples of its sector size, each followed by
// its records (page number, page, checksum); the play stops at the first record that is cut off,
// has no page number or fails its checksum. Only the first record of page 1 is kept.
Journal readJournal(RawFile& file) {
    Journal j;
    const std::string first = file.read(0, 28);
    if (first.empty() || first[0] == 0) return j;
    j.hot = true;
    if (first.size() < 28 || std::memcmp(first.data(), kJournalMagic, 8) != 0) {
        j.ours = false;
        return j;
    }
    j.nonce = bigEndian32(first, 12);
    const uint32_t sector = bigEndian32(first, 20);
    j.pageSize = bigEndian32(first, 24);
    j.pages = bigEndian32(first, 16);
    // SQLite plays nothing of a journal whose sizes it does not take, or that is shorter than
    // its first header.
    if (!powerOfTwo(j.pageSize, 512, 65536) || !powerOfTwo(sector, 32, 65536) ||
        file.size() < sector)
        return j;
    j.playable = true;
    const int64_t record = int64_t(j.pageSize) + 8;
    const uint32_t lockingPage = static_cast<uint32_t>(kept::kLockBytes / j.pageSize) + 1;
    for (int64_t at = 0; at + sector <= file.size();) {
        const std::string header = file.read(at, 28);
        if (header.size() < 28 || std::memcmp(header.data(), kJournalMagic, 8) != 0) break;
        int64_t count = bigEndian32(header, 8);
        const uint32_t nonce = bigEndian32(header, 12);
        int64_t offset = at + sector;
        if (count == 0xffffffff) count = (file.size() - offset) / record;  // written unsynced
        for (int64_t i = 0; i < count; ++i, offset += record) {
            const std::string r = file.read(offset, static_cast<size_t>(record));
            if (static_cast<int64_t>(r.size()) < record) return j;
            const uint32_t page = bigEndian32(r, 0);
            if (page == 0 || page == lockingPage) return j;
            if (page > j.pages) continue;  // not played, and not checked
            uint32_t sum = nonce;
            for (int64_t b = int64_t(j.pageSize) - 200; b > 0; b -= 200)
                sum += static_cast<unsigned char>(r[static_cast<size_t>(4 + b)]);
            if (sum != bigEndian32(r, 4 + j.pageSize)) return j;
            if (page == 1) {
                j.hasPageOne = true;
                j.pageOne = r.substr(4, j.pageSize);
                return j;
            }
        }
        at = ((offset - 1) / sector + 1) * sector;  // the next header starts a sector
    }
    return j;
}

// Without a record: whether the journal was written for the file, from the file's page 1. In
// rollback-journal mode, the only mode an earlier program left a journal in, SQLite advances the
// change counter of page 1 with every save, so the page 1 the journal holds (the file's first page
// as the interrupted write found it) is the file's as it is, or the one before the write's own
// change of it (the file's counter is the journal's plus one). Without page 1 in it (the write was
// cut off before it changed page 1), the file must be as many pages as the journal says it was.
std::string pageOneDisagrees(const Journal& j, const PageOne& one) {
    if (j.hasPageOne) {
        const uint32_t before = bigEndian32(j.pageOne, 24);
        if (j.pageOne == one.bytes || one.counter() == before + 1) return {};
        return "the page 1 the journal holds has the change counter " + std::to_string(before) +
               "; the file's page 1, " + std::to_string(one.counter()) +
               ", is neither it nor the next";
    }
    if (j.pages == one.filePages()) return {};
    return "the journal was written for a file of " + std::to_string(j.pages) +
           " pages; this one has " + std::to_string(one.filePages());
}

SideFiles judgeJournal(const std::string& path, const PageOne& one, Recorded& recorded) {
    SideFiles s;
    RawFile file(path, false);
    if (!file.open() || file.size() == 0) return s;
    const Journal j = readJournal(file);
    if (!j.hot) return s;
    s.verdict = SideFiles::Verdict::TakeIn;
    s.journal = true;
    if (!j.ours)
        return foreign(path, "it is not a journal of SQLite's",
                       "its first bytes are not those a rollback journal begins with",
                       "of-another-program");
    if (!j.playable) return s;
    if (j.pageSize != one.pageSize)
        return foreign(path, kOtherState,
                       "the journal is of pages of " + std::to_string(j.pageSize) +
                           " bytes, the file of " + std::to_string(one.pageSize),
                       "of-another-state");
    // A database an earlier program left in rollback-journal mode: its page 1 tells.
    if (!recorded.any()) {
        const std::string disagrees = pageOneDisagrees(j, one);
        return disagrees.empty() ? s : foreign(path, kOtherState, disagrees, "of-another-state");
    }
    const WriteRecord& r = recorded.record();
    // The journal of the program's last save restores what that save wrote, whatever copy of the
    // file it lies beside; a record of the earlier release names no nonce, only that one may be
    // there, of the file it describes.
    const bool named =
        r.journal && (r.hasJournalNonce ? r.journalNonce == j.nonce : recorded.holdsTheDigest());
    if (named) {
        s.vouched = true;
        return s;
    }
    if (const std::string why = recorded.cannotTell(); !why.empty()) {
        SideFiles unsure = takenInUnsure(why);
        unsure.journal = true;
        return unsure;
    }
    return foreign(path,
                   "the program did not write it for this file as it is: no save of the "
                   "program's left it, and the file holds what the program last wrote to it",
                   "the program's record of the file (" + recorded.path() + ") names " +
                       (r.journal ? "another journal" : "no journal") + " beside it",
                   "unknown");
}

// ---- the write-ahead log

const uint8_t* saltsOf(const LogRead& log) {
    return reinterpret_cast<const uint8_t*>(log.salts.data());
}

// The log at its name, read once for the whole judgement, as SQLite's recovery reads it, with
// each frame it takes (and its page's hash, for pages of the digest's blocks): the take-in's
// prediction and its check of the tables the log writes ask them of it, not of the log again.
class LogOnce {
  public:
    explicit LogOnce(std::string path) : path_(std::move(path)), file_(path_, false) {}
    // Called with each frame of the one reading, which is still to come.
    void alsoVisit(LogFrameVisitor visitor) { visitor_ = std::move(visitor); }
    const std::string& path() const { return path_; }
    bool there() const { return file_.open(); }
    int64_t size() const { return file_.size(); }
    const LogRead& read() {
        if (!read_) read_ = readLog(file_, 0, 0, visitor_, frames_.get());
        return *read_;
    }
    // The log reaches the frame `name` knows with its checksum: a log that ends before it is an
    // earlier copy, one that differs there another log of the same salts.
    bool reaches(const LogName& name) {
        if (name.frame == 0) return true;
        read();
        if (frames_->frames.size() < name.frame) return false;
        const uint32_t* sum = frames_->frames[name.frame - 1].sum;
        return sum[0] == name.checksum[0] && sum[1] == name.checksum[1];
    }
    uint32_t framesRead() {
        read();
        return uint32_t(frames_->frames.size());
    }
    // The committed frames, for the start that takes the log in; the last question asked.
    std::shared_ptr<const WrittenFrames> committed() {
        const LogRead& log = read();
        auto out = std::make_shared<WrittenFrames>(std::move(*frames_));
        frames_->clear();
        if (!out->known || log.lastCommit == 0) return nullptr;
        out->frames.resize(log.lastCommit);
        return out;
    }

  private:
    std::string path_;
    RawFile file_;
    std::optional<LogRead> read_;
    LogFrameVisitor visitor_;
    std::unique_ptr<WrittenFrames> frames_ = std::make_unique<WrittenFrames>();
};

std::string hexOf(const std::string& bytes) {
    std::string text(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                   bytes.size());
    text.pop_back();
    return text;
}

// The log at `path` is the one the record names and reaches, with their checksums, both the
// frame `needed` (the later) and the frame the checkpoint set out to take in, `attempted`.
bool completes(LogOnce& file, const LogName& needed, const LogName& attempted) {
    if (!file.there()) return false;
    const LogRead& log = file.read();
    return log.readable && log.salts.size() == 8 &&
           std::memcmp(log.salts.data(), needed.salts, 8) == 0 && needed.frame > 0 &&
           file.reaches(needed) &&
           (attempted.frame > 0 ? file.reaches(attempted)
                                : attempted.checksum[0] == 0 && attempted.checksum[1] == 0);
}

// What lies at the log's name, for a message: whether it reaches `needed`, the frame a log must
// reach, where the checkpoint set out to take in `attempted`, and how it may have come there.
// `lastCommit` is given the last commit of the log there, if any.
std::string logAsFound(LogOnce& file, const LogName& needed, const LogName& attempted,
                       LogName& lastCommit) {
    if (!file.there())
        return "no log is there. The log may have been lost or left behind when the files were "
               "copied, another program may have taken it in since (after saves the record does "
               "not know of), or the record may be an older one put back beside a later database";
    if (file.size() == 0) return "the log there is empty";
    const LogRead& log = file.read();
    if (log.lastCommit > 0) lastCommit.set(saltsOf(log), log.lastCommit, log.commitSum);
    if (!log.readable || log.salts.size() != 8) return "the log there is not one SQLite reads";
    if (std::memcmp(log.salts.data(), needed.salts, 8) != 0)
        return "the log there is another one (" + hexOf(log.salts) +
               "). Another program may have taken the log in since (after saves the record does "
               "not know of) and begun this one, or it may be another copy's log";
    if (needed.frame == 0 || file.framesRead() < needed.frame)
        return "the log there is that log, but it ends at frame " + std::to_string(log.lastCommit) +
               " (its last commit): a copy taken before " +
               (log.lastCommit < attempted.frame
                    ? std::string("the checkpoint began")
                    : "the last save the program knows was written to it, at frame " +
                          std::to_string(needed.frame));
    return "the log there is that log, but its frame " + std::to_string(needed.frame) +
           " is another (its checksum differs)";
}

std::string saltsText(const LogName& name) {
    return hexOf(std::string(reinterpret_cast<const char*>(name.salts), 8));
}

// The record says a checkpoint was taking its log into the file, and what lies at the log's name
// cannot complete it: the file is a mix of pages of two moments, or a later file than the record
// knows. Nothing says the program stopped: it may have ended cleanly with a reader beside it.
SideFiles unsettled(LogOnce& logOnce, const Recorded& recorded) {
    const std::string& log = logOnce.path();
    const WriteRecord& r = recorded.record();
    const LogName& needed = recorded.needed();
    SideFiles s;
    s.verdict = SideFiles::Verdict::Unsettled;
    s.file = log;
    const std::string frame = std::to_string(needed.frame);
    s.needsLog = true;
    s.checkpointCut = true;
    s.logGone = !logOnce.there();
    s.reason =
        "the program's record of it says a checkpoint was part way through taking its "
        "write-ahead log into it, and the log it needs to complete that, " +
        log + " up to its frame " + frame +
        ", is not beside it: " + logAsFound(logOnce, needed, r.attempted, s.logFound);
    s.detail = "the program's record of the file (" + recorded.path() +
               ") says a checkpoint of the log " + saltsText(r.attempted) +
               " set out to take in frame " + std::to_string(r.attempted.frame) +
               ", and knows frame " + frame + " of it on the disk";
    return s;
}

// The record says the log holds saves the file does not, and what lies at the log's name does not
// reach the last of them: the file alone would open without them.
SideFiles logLost(LogOnce& logOnce, const Recorded& recorded) {
    const std::string& log = logOnce.path();
    const WriteRecord& r = recorded.record();
    LogName since = r.log;
    since.frame = 0;
    SideFiles s;
    s.verdict = SideFiles::Verdict::Unsettled;
    s.file = log;
    const std::string frame = std::to_string(r.log.frame);
    s.needsLog = true;
    s.logGone = !logOnce.there();
    s.reason =
        "the program's record of it says its write-ahead log holds saves the database "
        "does not, and the log that holds them, " +
        log + " up to its frame " + frame +
        ", is not beside it: " + logAsFound(logOnce, r.log, since, s.logFound);
    s.detail = "the program's record of the file (" + recorded.path() + ") knows frame " + frame +
               " of the log " + saltsText(r.log) + " on the disk, and says the database holds " +
               std::to_string(r.heldThrough) + " of its frames";
    return s;
}

// The log's checksums break before commits that still carry its salts, and no power cut came
// since the program last wrote: a byte of it was changed since, and SQLite would take it only up
// to the break.
SideFiles brokenLog(LogOnce& file, const Recorded& recorded) {
    const LogRead& log = file.read();
    SideFiles s;
    s.verdict = SideFiles::Verdict::Unsettled;
    s.brokenLog = true;
    s.leftPastBreak = log.leftPastBreak;
    s.file = file.path();
    if (log.lastCommit > 0) s.logFound.set(saltsOf(log), log.lastCommit, log.commitSum);
    const std::string at =
        log.readable ? "frame " + std::to_string(file.framesRead() + 1) : "its header";
    s.reason = "its write-ahead log (" + file.path() + ") breaks at " + at +
               ", where its checksums do not hold, before " + std::to_string(log.leftPastBreak) +
               " frames of saves that still carry the log's salts. The program last wrote on "
               "this boot of the machine, and a stop of the program leaves every frame it wrote "
               "whole: the log was changed since. Taken in, SQLite would take its saves only up "
               "to the break";
    s.detail =
        "SQLite reads " + std::to_string(log.commits) + " commits of the log, the last at frame " +
        std::to_string(log.lastCommit) + "; commit frames past the break reach frame " +
        std::to_string(log.lastCommit + log.leftPastBreak) +
        "; the program's record of the file (" + recorded.path() + ") names the running boot";
    return s;
}

// The record names the log beside the file, and describes neither the file as it lies nor the
// file the whole log makes of it: the log would be played over writes the record does not know
// of, and undo them.
SideFiles olderRecordAndLog(const std::string& log, const Recorded& recorded,
                            const LogName& found) {
    SideFiles s;
    s.verdict = SideFiles::Verdict::Unsettled;
    s.olderRecord = true;
    s.file = log;
    s.logFound = found;
    s.reason = "the program's record of it (" + recorded.path() + ") and the log beside it (" +
               log +
               "), which the record names, are of an earlier moment than the database: it holds "
               "writes the record does not know of, which the log, taken in, would undo. The "
               "record and the log may be older ones put back (from a backup or a copy), another "
               "program may have written the database since, or the files may have been copied "
               "one at a time while the program was saving";
    s.detail =
        "the record's digest of the file differs from the file's, and the record names "
        "the log " +
        saltsText(found) + " (it holds " + std::to_string(found.frame) + " frames)";
    return s;
}

// The record says a checkpoint was under way, the log beside the file completes it, and the file
// is no moment of that checkpoint: taken in, the log would mix pages of two moments of the file, or
// undo saves made since.
SideFiles otherMoment(const std::string& log, const Recorded& recorded, const LogName& found,
                      const std::string& why) {
    SideFiles s;
    s.verdict = SideFiles::Verdict::Unsettled;
    s.otherMoment = true;
    s.file = log;
    s.logFound = found;
    s.reason = "the program's record of it (" + recorded.path() +
               ") says a checkpoint was part way through taking the log beside it (" + log +
               ") into it, and the database is not as that checkpoint leaves it: " + why +
               ". The database may be an older copy put back alone (from a backup) beside a "
               "later record and log, the record and the log may be older ones put back beside a "
               "database saved since, or the files may have been copied one at a time while the "
               "program was saving";
    s.detail = "the record names the log " + saltsText(recorded.record().attempted) +
               ", whose checkpoint set out to take in frame " +
               std::to_string(recorded.record().attempted.frame);
    return s;
}

// The record says a checkpoint was under way, the log beside the file completes it, and whether
// the file is a moment of it cannot be told (the record keeps no list of the pages it writes, or
// none that is whole): taken in unseen, the log would make a mix of two moments of an older file
// put back, so it is refused as one that is no moment is.
SideFiles momentUnknown(const std::string& log, const Recorded& recorded, const LogName& found,
                        const std::string& why) {
    SideFiles s = otherMoment(log, recorded, found, why);
    s.reason = "the program's record of it (" + recorded.path() +
               ") says a checkpoint was part way through taking the log beside it (" + log +
               ") into it, and whether the database is as that checkpoint leaves it cannot be "
               "told: " +
               why +
               ". The database may be an older copy put back alone (from a backup) beside a later "
               "record and log, or the files may have been copied one at a time while the "
               "program was saving";
    return s;
}

// A short note of the pages a power cut left half written, which the log writes whole.
std::string halfWrittenNote(const std::vector<uint32_t>& pages) {
    if (pages.empty()) return {};
    const size_t more = pages.size() - 1;
    return "page " + std::to_string(pages.front()) +
           (more == 0   ? std::string()
            : more == 1 ? std::string(" (and 1 page more)")
                        : " (and " + std::to_string(more) + " pages more)") +
           " of the database was half written by a checkpoint the machine stopped in, and the "
           "log writes it whole";
}

// `images`: mid-checkpoint with the moment known, the log's images of the pages the checkpoint
// may write, gathered as `file` was read.
SideFiles judgeLog(LogOnce& file, const PageOne& one, Recorded& recorded,
                   const MomentImages* images) {
    SideFiles s;
    const std::string& path = file.path();
    if (!file.there() || file.size() == 0) return s;
    const LogRead& log = file.read();
    if (log.readable && !log.ourVersion)
        return foreign(path, "it is a log of another version of SQLite",
                       "the log's header names a format other than " + std::to_string(kWalVersion),
                       "of-another-program");
    if (!log.frames) return s;
    s.verdict = SideFiles::Verdict::TakeIn;
    s.log = true;
    // A write cut off before its commit: SQLite takes none of it, but the file is read as after
    // a crash (its pages checked).
    if (log.lastCommit == 0) return s;
    s.logFound.set(saltsOf(log), log.lastCommit, log.commitSum);
    // A log set aside is named with what it holds: the start may take it in after all.
    auto notTheFiles = [&](std::string reason, std::string detail, const char* kind) {
        SideFiles f = foreign(path, std::move(reason), std::move(detail), kind);
        f.logFound = s.logFound;
        return f;
    };
    if (!one.writeAhead())
        return notTheFiles(kOtherState,
                           "the file is in rollback-journal mode, so no save of it wrote a log",
                           "of-another-state");
    if (log.pageSize != one.pageSize)
        return notTheFiles(kOtherState,
                           "the log is of pages of " + std::to_string(log.pageSize) +
                               " bytes, the file of " + std::to_string(one.pageSize),
                           "of-another-state");
    if (!recorded.any()) {
        SideFiles unsure = takenInUnsure(recorded.cannotTell());
        unsure.log = true;
        unsure.logFound = s.logFound;
        return unsure;
    }
    const WriteRecord& r = recorded.record();
    const uint8_t* salts = saltsOf(log);
    const LogName* named = r.log.named(salts)        ? &r.log
                           : r.previous.named(salts) ? &r.previous
                                                     : nullptr;
    const bool reaches = named && file.reaches(*named);
    if (recorded.midCheckpoint()) {
        // The log completes the checkpoint (judgeBeside asked): every page it may have written
        // is in the log up to its frame, and every save the record knows of up to the last one;
        // and the file must be a moment of it. Where the record keeps no page list (pages it
        // lists none of, a prediction that failed, a list cut off, an earlier release's record)
        // only the file the whole log makes is known.
        Moment m;
        m.detail = "the record keeps no list of the pages the checkpoint writes";
        if (r.momentKnown && images) m = recorded.moment(*images);
        if (m.verdict == Moment::Verdict::Differs)
            return otherMoment(path, recorded, s.logFound, m.detail);
        if (m.verdict == Moment::Verdict::CannotTell && !recorded.holdsTheWhole())
            return momentUnknown(path, recorded, s.logFound, m.detail);
        s.vouched = true;
        s.halfWritten = halfWrittenNote(m.halfWritten);
        return s;
    }
    if (reaches) {
        // The file the record describes, or a checkpoint of this very log under way, which the
        // log completes (every page the checkpoint may have written is in it up to that frame).
        const bool described = r.writing ? r.checkpoint && named == &r.log && r.log.frame > 0
                                         : recorded.holdsTheDigest();
        if (described) {
            s.vouched = true;
            return s;
        }
    }
    // A log the record names is never played over writes the record does not know of.
    if (named && recorded.olderThanTheFile()) return olderRecordAndLog(path, recorded, s.logFound);
    if (const std::string why = recorded.cannotTell(); !why.empty()) {
        SideFiles unsure = takenInUnsure(why);
        unsure.log = true;
        unsure.logFound = s.logFound;
        return unsure;
    }
    // The record is whole and true of the file as it lies: what it says of the log holds.
    const std::string detail = "the program's record of the file (" + recorded.path() + ")";
    if (named)
        return notTheFiles(
            "it is an earlier copy of this file's own log: it ends before the last "
            "save the program knows was written to it, which the file holds already",
            detail + " knows frame " + std::to_string(named->frame) + " of this log (" +
                hexOf(log.salts) + "); the log holds " + std::to_string(log.lastCommit) + " whole",
            "stale");
    if (r.wasEnded(salts))
        return notTheFiles(
            "it is a copy of this file's own log from before, which the file holds "
            "already: SQLite had taken it in and ended it",
            detail + " says the log " + hexOf(log.salts) + " was ended", "stale");
    return notTheFiles(
        "the program did not write it for this file as it is: the file holds what "
        "the program last wrote to it, and the program's record names other logs",
        detail + " names the logs the program began for it; this one (" + hexOf(log.salts) +
            ") is none of them",
        "unknown");
}

// A link, a folder or anything but a plain file at a name SQLite opens beside the database.
bool notAFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// The process that holds a lock of `count` bytes from `start` of the file at `path` (a link not
// followed) as the system's table of locks (/proc/locks) lists it, other than this one and the
// hold of this process (DatabaseHold.h): its id, -1 for a lock that names no process (an open file
// description's), or 0.
long listedHolder(const struct stat& st, int64_t start, int64_t count) {
    std::ifstream locks("/proc/locks");
    const long self = long(::getpid());
    const bool heldHere = kept::heldHere(st);
    const int64_t last = start + count - 1;
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream in(line);
        std::string id, kind, mode, access, pid, where, from, to;
        in >> id >> kind;
        if (kind == "->") continue;  // waiting for a lock, not holding one
        in >> mode >> access >> pid >> where >> from >> to;
        if (kind != "POSIX" && kind != "OFDLCK") continue;
        unsigned devMajor = 0, devMinor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(where.c_str(), "%x:%x:%llu", &devMajor, &devMinor, &inode) != 3) continue;
        if (inode != static_cast<unsigned long long>(st.st_ino) || devMajor != major(st.st_dev) ||
            devMinor != minor(st.st_dev))
            continue;
        const int64_t lockFrom = std::stoll(from);
        const int64_t lockTo = to == "EOF" ? INT64_MAX : std::stoll(to);
        if (lockTo < start || lockFrom > last) continue;
        // The hold's lock of these bytes for writing leaves room for no other owner's.
        if (kind == "OFDLCK" && heldHere) continue;
        const long holder = kind == "OFDLCK" ? -1 : std::stol(pid);
        if (holder != self) return holder > 0 ? holder : -1;
    }
    return 0;
}

// The process other than this one that holds a lock of `count` bytes from `start` of the file at
// `path` (a link not followed): its id, -1 where the system names none, or 0. The system's lock
// test is asked through the description this process keeps of the file (KeptDescriptions.h): no
// descriptor of it is opened and closed here, which would end every POSIX lock of the process on
// it, and the hold's lock is that description's own, which its test does not see. A lock found
// that is not this process's answers at once, by the id the system gives (none for a process of
// another pid namespace, which the table does not list either); behind a lock of this process's
// own connections, the table says whether another holds one too. Reading it waits for a grace
// period of the kernel's (10 to 40 ms), so it is read only then, or where the test cannot be
// asked.
long lockHolder(const std::string& path, int64_t start, int64_t count) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    kept::LockFound found;
    if (kept::testLock(path, st, start, count, found)) {
        if (!found.any) return 0;
        if (found.pid != long(::getpid())) return found.pid > 0 ? found.pid : -1;
    }
    return listedHolder(st, start, count);
}

}  // namespace

long heldElsewhere(const std::string& database) {
    const std::string base = resolvedPath(database);
    if (const long pid = lockHolder(base, kept::kLockBytes, kept::kLockByteCount)) return pid;
    return lockHolder(base + "-shm", kIndexLocks, kIndexLockCount);
}

std::string processName(long pid) {
    if (pid <= 0) return "another program";
    std::string name;
    std::error_code ec;
    const std::filesystem::path exe =
        std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
    // A program whose file was replaced since it started (a package update) is named as it is.
    constexpr std::string_view kDeleted = " (deleted)";
    if (!ec) name = exe.filename().string();
    if (name.ends_with(kDeleted)) name.resize(name.size() - kDeleted.size());
    if (name.empty()) std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/comm"), name);
    if (name.empty()) name = "a program";
    return name + " (process " + std::to_string(pid) + ")";
}

bool logReaches(const std::string& path, const LogName& name) {
    LogOnce file(path);
    if (!file.there()) return false;
    if (name.frame == 0) return file.read().readable;
    return file.reaches(name);
}

namespace {

// The record says a checkpoint was part way through, and the file holds the whole of that log
// already (a checkpoint of another program's completed it and ended the log): nothing beside it
// is needed. A copy of that log put back would undo later pages, and is set aside; another log is
// one that program began, in no record.
SideFiles afterAWholeCheckpoint(LogOnce& file, const Recorded& recorded) {
    SideFiles s;
    const std::string& path = file.path();
    if (!file.there() || file.size() == 0) return s;
    const LogRead& log = file.read();
    if (!log.frames || log.lastCommit == 0 || log.salts.size() != 8) return s;
    s.logFound.set(saltsOf(log), log.lastCommit, log.commitSum);
    const WriteRecord& r = recorded.record();
    if (r.log.named(saltsOf(log))) {
        SideFiles f = foreign(path,
                              "it is a copy of this file's own log from before, which the file "
                              "holds already: a checkpoint took it in whole",
                              "the program's record of the file (" + recorded.path() +
                                  ") says the file holds all of the log " + hexOf(log.salts),
                              "stale");
        f.logFound = s.logFound;
        return f;
    }
    SideFiles unsure = takenInUnsure(
        "another program took the file's log in whole and began this one, and what it wrote is "
        "in no record");
    unsure.log = true;
    unsure.logFound = s.logFound;
    return unsure;
}

SideFiles judgeBeside(const std::string& database, std::optional<WriteRecord>& digestRead) {
    // SQLite finds them beside the file a link at the database's name leads to.
    const std::string base = resolvedPath(database);
    const std::string journal = base + "-journal", log = base + "-wal", index = base + "-shm";
    for (const std::string& side : {journal, log, index}) {
        if (notAFile(side))
            return foreign(side, "it is not a file (a link or a folder)",
                           "SQLite would open what the name leads to as the database's own",
                           "not-a-file");
    }
    if (const long holder = heldElsewhere(base)) {
        SideFiles s;
        s.verdict = SideFiles::Verdict::InUse;
        s.holder = holder;
        return s;
    }
    const PageOne one = readPageOne(base);
    if (one.bytes.empty()) return {};  // SQLite says what is wrong with the file itself
    Recorded recorded(base, readWriteRecord(base), digestRead);
    LogOnce logOnce(log);
    std::optional<MomentImages> images;
    if (recorded.midCheckpoint() && recorded.record().momentKnown) {
        images.emplace(base, recorded.record(), log);
        logOnce.alsoVisit([&images](uint32_t frame, uint32_t page, const unsigned char* bytes) {
            images->visit(frame, page, bytes);
        });
    }
    // A log broken before saves that still carry its salts was changed since it was written,
    // unless a power cut may have left it so.
    const uint32_t pastBreak = logOnce.there() ? logOnce.read().leftPastBreak : 0;
    if (pastBreak > 0 && recorded.ofTheRunningBoot()) return brokenLog(logOnce, recorded);
    if (recorded.midCheckpoint() &&
        !completes(logOnce, recorded.needed(), recorded.record().attempted)) {
        if (!recorded.holdsTheWhole()) return unsettled(logOnce, recorded);
        return afterAWholeCheckpoint(logOnce, recorded);
    }
    if (recorded.savesInTheLog() &&
        !completes(logOnce, recorded.record().log, recorded.record().log))
        return logLost(logOnce, recorded);
    // A log gone beside a file written since by a program that keeps no record, which may have
    // taken it in and ended it, is said as the file is opened.
    const bool gone = recorded.namesALogGoneBesideOtherWrites(logOnce.there());
    SideFiles fromJournal = judgeJournal(journal, one, recorded);
    if (fromJournal.verdict == SideFiles::Verdict::Foreign) return fromJournal;
    SideFiles fromLog = judgeLog(logOnce, one, recorded, images ? &*images : nullptr);
    if (fromLog.verdict == SideFiles::Verdict::TakeIn && fromLog.logFound.known)
        fromLog.frames = logOnce.committed();
    if (fromLog.verdict == SideFiles::Verdict::Foreign) return fromLog;
    SideFiles taken;
    if (fromJournal.verdict != SideFiles::Verdict::TakeIn) {
        taken = fromLog;
    } else if (fromLog.verdict != SideFiles::Verdict::TakeIn) {
        taken = fromJournal;
    } else {
        // Both: the one the record cannot vouch for decides how the two are taken in.
        taken = fromLog.vouched ? fromJournal : fromLog;
        taken.journal = taken.log = true;
        taken.vouched = fromLog.vouched && fromJournal.vouched;
        taken.logFound = fromLog.logFound;
        taken.frames = fromLog.frames;
    }
    taken.midWrite = recorded.midWrite();
    taken.logGone = gone;
    if (pastBreak > 0) {
        // After another boot: SQLite's way, with the files kept as found first.
        taken.verdict = SideFiles::Verdict::TakeIn;
        taken.log = true;
        taken.vouched = false;
        taken.leftPastBreak = pastBreak;
        taken.unsure = "its write-ahead log breaks before " + std::to_string(pastBreak) +
                       " frames of saves that still carry its salts, which a power cut before "
                       "the log was synced may leave; SQLite takes it up to the break";
    }
    return taken;
}

}  // namespace

SideFiles judgeSideFiles(const std::string& database, std::optional<WriteRecord> digestRead) {
    SideFiles s = judgeBeside(database, digestRead);
    s.digestRead = std::move(digestRead);
    return s;
}

}  // namespace rwdb
