// What lies beside a database file, and whether it was written for it (JournalCheck.h). The two
// formats are SQLite's (its file format: "the rollback journal", "the write-ahead log"), read here
// as SQLite's own recovery reads them, so that what is judged is what SQLite would play.

#include "upgrade/JournalCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "upgrade/RawFile.h"

namespace rwdb {

namespace fs = std::filesystem;

namespace {

constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr uint32_t kWalMagic = 0x377f0682;  // its low bit set: checksums of big-endian words
constexpr uint32_t kWalVersion = 3007000;
constexpr int64_t kLockBytes = 0x40000000;  // SQLite's lock bytes: pending, reserved, shared
constexpr int64_t kLockByteCount = 512;

bool powerOfTwo(uint32_t n, uint32_t low, uint32_t high) {
    return n >= low && n <= high && (n & (n - 1)) == 0;
}

std::string counterText(uint32_t counter) {
    return std::to_string(counter);
}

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
    // The database's pages: its header's count where SQLite trusts it (written with the change
    // counter it carries), else the file's.
    uint32_t pages() const {
        const uint32_t inHeader = bigEndian32(bytes, 28);
        return inHeader != 0 && bigEndian32(bytes, 92) == counter() ? inHeader : filePages();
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

SideFiles foreign(const std::string& file, std::string reason, std::string detail) {
    SideFiles s;
    s.verdict = SideFiles::Verdict::Foreign;
    s.file = file;
    s.reason = std::move(reason);
    s.detail = std::move(detail);
    return s;
}

const char* const kAnotherCopy =
    "it was not written for this file: it belongs to another copy of the database, or to the "
    "file a copy was put in place of";

// ---- the rollback journal

struct Journal {
    bool hot = false;       // SQLite would play it (its first byte is not zero)
    bool ours = true;       // it begins as SQLite's journals do
    bool playable = false;  // its header gives sizes SQLite takes: it has pages to play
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
    const uint32_t lockingPage = static_cast<uint32_t>(kLockBytes / j.pageSize) + 1;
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

// Empty when the journal belongs to the file (or holds nothing SQLite would play); else why not.
SideFiles judgeJournal(const std::string& path, const PageOne& one) {
    SideFiles s;
    RawFile file(path, false);
    if (!file.open() || file.size() == 0) return s;
    const Journal j = readJournal(file);
    if (!j.hot) return s;
    s.verdict = SideFiles::Verdict::TakeIn;
    s.journal = true;
    if (!j.ours)
        return foreign(path, "it is not a journal of SQLite's",
                       "its first bytes are not those a rollback journal begins with");
    if (!j.playable) return s;
    if (j.pageSize != one.pageSize)
        return foreign(path, kAnotherCopy,
                       "the journal is of pages of " + std::to_string(j.pageSize) +
                           " bytes, the file of " + std::to_string(one.pageSize));
    if (j.hasPageOne) {
        const uint32_t before = bigEndian32(j.pageOne, 24);
        // Page 1 as the write found it, or as the write's own change of it left it.
        if (j.pageOne == one.bytes || one.counter() == before + 1) return s;
        return foreign(path, kAnotherCopy,
                       "the page 1 the journal holds has the change counter " +
                           counterText(before) + "; the file's page 1, " +
                           counterText(one.counter()) + ", is neither it nor the next");
    }
    // Cut off before page 1 was kept: nothing of page 1 was written, so neither was a page that
    // grows the file.
    if (j.pages == one.filePages()) return s;
    return foreign(path, kAnotherCopy,
                   "the journal was written for a file of " + std::to_string(j.pages) +
                       " pages; this one has " + std::to_string(one.filePages()));
}

// ---- the write-ahead log

void walChecksum(bool bigEndianWords, const std::string& bytes, size_t from, size_t count,
                 uint32_t sum[2]) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + from;
    auto word = [&](size_t i) {
        const unsigned char* w = b + i;
        return bigEndianWords
                   ? (uint32_t(w[0]) << 24) | (uint32_t(w[1]) << 16) | (uint32_t(w[2]) << 8) | w[3]
                   : (uint32_t(w[3]) << 24) | (uint32_t(w[2]) << 16) | (uint32_t(w[1]) << 8) | w[0];
    };
    for (size_t i = 0; i + 8 <= count; i += 8) {
        sum[0] += word(i) + sum[1];
        sum[1] += word(i + 4) + sum[0];
    }
}

// What the committed part of a log holds, read as SQLite's recovery reads it: frames whose salts
// are the header's and whose running checksum holds, up to the last commit frame among them.
struct Log {
    bool readable = false;   // a header SQLite takes
    bool ourVersion = true;  // of the log format this SQLite writes
    uint32_t pageSize = 0;
    bool frames = false;         // a frame is there: a write was going on when the log was left
    bool committed = false;      // a commit frame is among the frames
    bool pageOneIsFile = false;  // a committed frame of page 1 is the file's page 1
    bool hasPageOne = false;     // committed frames of page 1 are there
    uint32_t firstPageOneCounter = 0;  // the change counter of the first of them
    bool sizesAreFile = true;          // every commit gives the database the file's pages
    uint32_t otherSize = 0;            // else one it gives
};

Log readLog(RawFile& file, const PageOne& one) {
    Log log;
    const std::string header = file.read(0, 32);
    if (header.size() < 32 || (bigEndian32(header, 0) & ~1u) != kWalMagic) return log;
    const bool bigEndianWords = bigEndian32(header, 0) & 1u;
    log.pageSize = bigEndian32(header, 8);
    if (!powerOfTwo(log.pageSize, 512, 65536)) return log;
    uint32_t sum[2] = {0, 0};
    walChecksum(bigEndianWords, header, 0, 24, sum);
    if (sum[0] != bigEndian32(header, 24) || sum[1] != bigEndian32(header, 28)) return log;
    log.readable = true;
    if (bigEndian32(header, 4) != kWalVersion) {
        log.ourVersion = false;
        return log;
    }
    const std::string salts = header.substr(16, 8);
    // What the frames since the last commit hold, taken when a commit comes.
    Log pending = log;
    const int64_t frameSize = int64_t(log.pageSize) + 24;
    for (int64_t at = 32; at + frameSize <= file.size(); at += frameSize) {
        const std::string frame = file.read(at, static_cast<size_t>(frameSize));
        if (static_cast<int64_t>(frame.size()) < frameSize || frame.compare(8, 8, salts) != 0)
            break;
        const uint32_t page = bigEndian32(frame, 0);
        if (page == 0) break;
        walChecksum(bigEndianWords, frame, 0, 8, sum);
        walChecksum(bigEndianWords, frame, 24, log.pageSize, sum);
        if (sum[0] != bigEndian32(frame, 16) || sum[1] != bigEndian32(frame, 20)) break;
        log.frames = true;
        if (page == 1) {
            const std::string data = frame.substr(24);
            if (!pending.hasPageOne) pending.firstPageOneCounter = bigEndian32(data, 24);
            pending.hasPageOne = true;
            if (data == one.bytes) pending.pageOneIsFile = true;
        }
        if (const uint32_t pages = bigEndian32(frame, 4)) {
            if (pages != one.pages()) {
                pending.sizesAreFile = false;
                pending.otherSize = pages;
            }
            pending.committed = true;
            pending.frames = true;
            log = pending;
        }
    }
    return log;
}

SideFiles judgeLog(const std::string& path, const PageOne& one) {
    SideFiles s;
    RawFile file(path, false);
    if (!file.open() || file.size() == 0) return s;
    const Log log = readLog(file, one);
    if (log.readable && !log.ourVersion)
        return foreign(path, "it is a log of another version of SQLite",
                       "the log's header names a format other than " + std::to_string(kWalVersion));
    if (!log.frames) return s;
    s.verdict = SideFiles::Verdict::TakeIn;
    s.log = true;
    // A write cut off before its commit: SQLite takes none of it, but the file is read as after
    // a crash (its pages checked).
    if (!log.committed) return s;
    if (!one.writeAhead())
        return foreign(path, kAnotherCopy,
                       "the file is in rollback-journal mode, so no save of it wrote a log");
    if (log.pageSize != one.pageSize)
        return foreign(path, kAnotherCopy,
                       "the log is of pages of " + std::to_string(log.pageSize) +
                           " bytes, the file of " + std::to_string(one.pageSize));
    // The file's page 1 is a frame the log holds (a checkpoint copied it), or the one the log's
    // first frame of page 1 was made from.
    if (log.pageOneIsFile) return s;
    if (log.hasPageOne) {
        if (log.firstPageOneCounter == one.counter() + 1) return s;
        return foreign(path, kAnotherCopy,
                       "the log's first frame of page 1 has the change counter " +
                           counterText(log.firstPageOneCounter) + ", the file's page 1 " +
                           counterText(one.counter()));
    }
    // No save since the log began changed page 1, so none changed the database's size either.
    if (log.sizesAreFile) return s;
    return foreign(path, kAnotherCopy,
                   "the log gives the database " + std::to_string(log.otherSize) +
                       " pages; the file has " + std::to_string(one.pages()));
}

// A link, a folder or anything but a plain file at a name SQLite opens beside the database.
bool notAFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace

bool openElsewhere(const std::string& database) {
    const int fd = ::open(database.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kLockBytes;
    lock.l_len = kLockByteCount;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

SideFiles judgeSideFiles(const std::string& database) {
    // SQLite finds them beside the file a link at the database's name leads to.
    std::error_code ec;
    const fs::path resolved = fs::canonical(database, ec);
    const std::string base = ec ? database : resolved.string();
    const std::string journal = base + "-journal", log = base + "-wal", index = base + "-shm";
    for (const std::string& side : {journal, log, index}) {
        if (notAFile(side))
            return foreign(side, "it is not a file (a link or a folder)",
                           "SQLite would open what the name leads to as the database's own");
    }
    if (openElsewhere(base)) {
        SideFiles s;
        s.verdict = SideFiles::Verdict::InUse;
        return s;
    }
    const PageOne one = readPageOne(base);
    if (one.bytes.empty()) return {};  // SQLite says what is wrong with the file itself
    SideFiles fromJournal = judgeJournal(journal, one);
    if (fromJournal.verdict == SideFiles::Verdict::Foreign) return fromJournal;
    SideFiles fromLog = judgeLog(log, one);
    if (fromLog.verdict == SideFiles::Verdict::Foreign) return fromLog;
    fromLog.journal = fromJournal.journal;
    if (fromJournal.verdict == SideFiles::Verdict::TakeIn)
        fromLog.verdict = SideFiles::Verdict::TakeIn;
    return fromLog;
}

}  // namespace rwdb
