// The record beside the working database of what the program wrote to it (WriteRecord.h).

#include "upgrade/WriteRecord.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "files/OwnFile.h"
#include "files/WorkFile.h"
#include "upgrade/RawFile.h"

namespace rwdb {

namespace {

// The first part of a copy, as the earlier release writes it: fields, then their checksum.
constexpr char kMagic[8] = {'R', 'W', 'R', 'E', 'C', 'O', 'R', 'D'};
constexpr uint32_t kFormat = 1;
constexpr size_t kBody = 96;
constexpr size_t kBase = kBody + 16;
// The extension after it: fields, then their checksum.
constexpr char kExtensionMagic[8] = {'R', 'W', 'R', 'E', 'C', 'E', 'X', '1'};
constexpr size_t kExtensionAt = 128;
constexpr size_t kExtensionBody = 64;
// A second extension, read past by a release that knows only the first: the frame a checkpoint
// sets out to take in.
constexpr char kAttemptMagic[8] = {'R', 'W', 'R', 'E', 'C', 'E', 'X', '2'};
constexpr size_t kAttemptAt = kExtensionAt + kExtensionBody + 16;
constexpr size_t kAttemptBody = 64 + 8 + 8 * WriteRecord::kEndedKept;
// A third, read past by the releases before it: what the file held as a checkpoint began, and the
// boot the file was last written in.
constexpr char kMomentMagic[8] = {'R', 'W', 'R', 'E', 'C', 'E', 'X', '3'};
constexpr size_t kMomentAt = kAttemptAt + kAttemptBody + 16;
constexpr size_t kMomentBody = 96;
// A fourth: the program's mark. A release before it writes the copy without it, leaving the one
// of an older write of the block, so the newest mark either block holds is the record's.
constexpr char kMarkMagic[8] = {'R', 'W', 'R', 'E', 'C', 'E', 'X', '4'};
constexpr size_t kMarkAt = kMomentAt + kMomentBody + 16;
constexpr size_t kMarkBody = 48;
constexpr size_t kSlot = kMarkAt + kMarkBody + 16;
constexpr off_t kSlotOffset[2] = {0, 4096};  // each copy in a block of its own
constexpr off_t kLockByte = 8192;
// The page list of a checkpoint (WriteRecord::pageCount), past the lock byte's block: a page's
// number and the hash of each of its sectors. The release before kept the two lanes of its
// block's hash instead, 20 bytes each, and no page size (WriteRecord::listPageSize 0).
constexpr off_t kPagesAt = 12288;
constexpr size_t kBlockEntry = 20;
size_t entrySize(uint32_t pageSize) {
    return pageSize == 0 ? kBlockEntry : 4 + 8 * size_t(pageSize / kSector);
}

std::atomic<RecordWriteHook> hook{nullptr};

// The first part's flags.
constexpr uint32_t kDigestKnown = 1;
constexpr uint32_t kWriting = 2;
constexpr uint32_t kHasLog = 4;
constexpr uint32_t kHasPrevious = 8;
constexpr uint32_t kJournal = 16;
// Unknown to the earlier release, which reads past them.
constexpr uint32_t kCheckpoint = 32;
constexpr uint32_t kOthers = 64;
// The extension's flags.
constexpr uint32_t kHasEnded = 1;
constexpr uint32_t kHasJournalNonce = 2;
// The third extension's flags.
constexpr uint32_t kMomentKnown = 1;
constexpr uint32_t kBootKnown = 2;
constexpr uint32_t kCheckOwed = 4;
constexpr uint32_t kHeldKnown = 8;
// The fourth extension's.
constexpr uint32_t kMarkKnown = 1;

void put32(unsigned char* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}
uint32_t get32(const unsigned char* at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(at[i]) << (8 * i);
    return v;
}
void put64(unsigned char* at, uint64_t v) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}
uint64_t get64(const unsigned char* at) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t(at[i]) << (8 * i);
    return v;
}

void checksum(const unsigned char* body, size_t size, unsigned char out[16]) {
    crypto_generichash(out, 16, body, size, nullptr, 0);
}

bool sumHolds(const unsigned char* body, size_t size) {
    unsigned char sum[16];
    checksum(body, size, sum);
    return std::memcmp(sum, body + size, 16) == 0;
}

bool blank(const unsigned char* bytes, size_t size) {
    return std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; });
}

void encode(const WriteRecord& r, unsigned char slot[kSlot]) {
    std::memset(slot, 0, kSlot);
    std::memcpy(slot, kMagic, 8);
    const uint32_t flags = (r.digestKnown ? kDigestKnown : 0) | (r.writing ? kWriting : 0) |
                           (r.log.known ? kHasLog : 0) | (r.previous.known ? kHasPrevious : 0) |
                           (r.journal ? kJournal : 0) | (r.checkpoint ? kCheckpoint : 0) |
                           (r.others ? kOthers : 0);
    put64(slot + 8, uint64_t(kFormat) | uint64_t(flags) << 32);
    put64(slot + 16, r.sequence);
    put64(slot + 24, r.device);
    put64(slot + 32, r.inode);
    put64(slot + 40, static_cast<uint64_t>(r.digest.size));
    put64(slot + 48, r.digest.sum[0]);
    put64(slot + 56, r.digest.sum[1]);
    put64(slot + 64, static_cast<uint64_t>(r.modifiedNs));
    put64(slot + 72, static_cast<uint64_t>(r.statusChangedNs));
    std::memcpy(slot + 80, r.log.salts, 8);
    std::memcpy(slot + 88, r.previous.salts, 8);
    checksum(slot, kBody, slot + kBody);

    unsigned char* e = slot + kExtensionAt;
    std::memcpy(e, kExtensionMagic, 8);
    put64(e + 8, r.sequence);
    put32(e + 16, r.log.frame);
    put32(e + 20, r.log.checksum[0]);
    put32(e + 24, r.log.checksum[1]);
    put32(e + 28, r.previous.frame);
    put32(e + 32, r.previous.checksum[0]);
    put32(e + 36, r.previous.checksum[1]);
    std::memcpy(e + 40, r.ended, 8);
    put32(e + 48, r.journalNonce);
    put32(e + 52, (r.hasEnded ? kHasEnded : 0) | (r.hasJournalNonce ? kHasJournalNonce : 0));
    checksum(e, kExtensionBody, e + kExtensionBody);

    unsigned char* a = slot + kAttemptAt;
    std::memcpy(a, kAttemptMagic, 8);
    put64(a + 8, r.sequence);
    put32(a + 16, (r.attempted.known ? 1 : 0) | (r.wholeKnown ? 2 : 0));
    put32(a + 20, r.attempted.frame);
    put32(a + 24, r.attempted.checksum[0]);
    put32(a + 28, r.attempted.checksum[1]);
    put64(a + 32, static_cast<uint64_t>(r.whole.size));
    put64(a + 40, r.whole.sum[0]);
    put64(a + 48, r.whole.sum[1]);
    put32(a + 64, static_cast<uint32_t>(r.endedBefore));
    for (int i = 0; i < r.endedBefore; ++i) std::memcpy(a + 72 + 8 * i, r.earlier[i], 8);
    checksum(a, kAttemptBody, a + kAttemptBody);

    unsigned char* m = slot + kMomentAt;
    std::memcpy(m, kMomentMagic, 8);
    put64(m + 8, r.sequence);
    put32(m + 16, (r.momentKnown ? kMomentKnown : 0) | (r.bootKnown ? kBootKnown : 0) |
                      (r.checkOwed ? kCheckOwed : 0) | (r.heldKnown ? kHeldKnown : 0));
    put32(m + 88, r.heldThrough);
    put32(m + 20, r.through);
    put32(m + 24, r.pageCount);
    put32(m + 28, r.listPageSize);
    put64(m + 32, static_cast<uint64_t>(r.outside.size));
    put64(m + 40, r.outside.sum[0]);
    put64(m + 48, r.outside.sum[1]);
    std::memcpy(m + 56, r.pagesSum, 16);
    std::memcpy(m + 72, r.boot, 16);
    checksum(m, kMomentBody, m + kMomentBody);

    unsigned char* k = slot + kMarkAt;
    std::memcpy(k, kMarkMagic, 8);
    put64(k + 8, r.sequence);
    put32(k + 16, r.mark ? kMarkKnown : 0);
    put64(k + 24, static_cast<uint64_t>(r.mark ? r.mark->mark : 0));
    put64(k + 32, static_cast<uint64_t>(r.mark ? r.mark->savedAt : 0));
    checksum(k, kMarkBody, k + kMarkBody);
}

enum class SlotState { Blank, Whole, Damaged };

// A copy's mark, with the sequence of the write that wrote it.
struct MarkRead {
    bool there = false;
    uint64_t sequence = 0;
    std::optional<CommitMark> mark;
};

// The mark block of a copy: none where a release before the mark wrote every copy of the block;
// false where it is cut off or changed.
bool decodeMark(const unsigned char slot[kSlot], MarkRead& out) {
    out = MarkRead();
    const unsigned char* k = slot + kMarkAt;
    if (blank(k, kMarkBody + 16)) return true;
    if (std::memcmp(k, kMarkMagic, 8) != 0 || !sumHolds(k, kMarkBody)) return false;
    out.there = true;
    out.sequence = get64(k + 8);
    if (get32(k + 16) & kMarkKnown)
        out.mark =
            CommitMark{static_cast<int64_t>(get64(k + 24)), static_cast<int64_t>(get64(k + 32))};
    return true;
}

SlotState decode(const unsigned char slot[kSlot], WriteRecord& r) {
    if (blank(slot, kBase)) return SlotState::Blank;
    if (std::memcmp(slot, kMagic, 8) != 0 || !sumHolds(slot, kBody)) return SlotState::Damaged;
    const uint64_t head = get64(slot + 8);
    if (uint32_t(head) != kFormat) return SlotState::Damaged;
    const uint32_t flags = uint32_t(head >> 32);
    r = WriteRecord();
    r.digestKnown = flags & kDigestKnown;
    r.writing = flags & kWriting;
    r.log.known = flags & kHasLog;
    r.previous.known = flags & kHasPrevious;
    r.journal = flags & kJournal;
    r.checkpoint = flags & kCheckpoint;
    r.others = flags & kOthers;
    r.sequence = get64(slot + 16);
    r.device = get64(slot + 24);
    r.inode = get64(slot + 32);
    r.digest.size = static_cast<int64_t>(get64(slot + 40));
    r.digest.sum[0] = get64(slot + 48);
    r.digest.sum[1] = get64(slot + 56);
    r.modifiedNs = static_cast<int64_t>(get64(slot + 64));
    r.statusChangedNs = static_cast<int64_t>(get64(slot + 72));
    std::memcpy(r.log.salts, slot + 80, 8);
    std::memcpy(r.previous.salts, slot + 88, 8);

    const unsigned char* e = slot + kExtensionAt;
    if (blank(e, kExtensionBody + 16)) return SlotState::Whole;  // the earlier release's copy
    if (std::memcmp(e, kExtensionMagic, 8) != 0 || !sumHolds(e, kExtensionBody))
        return SlotState::Damaged;
    // An extension of another write: the earlier release wrote the first part since.
    if (get64(e + 8) != r.sequence) {
        r.checkpoint = false;
        return SlotState::Whole;
    }
    r.log.frame = get32(e + 16);
    r.log.checksum[0] = get32(e + 20);
    r.log.checksum[1] = get32(e + 24);
    r.previous.frame = get32(e + 28);
    r.previous.checksum[0] = get32(e + 32);
    r.previous.checksum[1] = get32(e + 36);
    std::memcpy(r.ended, e + 40, 8);
    r.journalNonce = get32(e + 48);
    const uint32_t extension = get32(e + 52);
    r.hasEnded = extension & kHasEnded;
    r.hasJournalNonce = extension & kHasJournalNonce;

    const unsigned char* a = slot + kAttemptAt;
    if (blank(a, kAttemptBody + 16)) return SlotState::Whole;  // a release before it
    if (std::memcmp(a, kAttemptMagic, 8) != 0 || !sumHolds(a, kAttemptBody))
        return SlotState::Damaged;
    if (get64(a + 8) == r.sequence) {
        r.endedBefore =
            static_cast<int>(std::min<uint32_t>(get32(a + 64), WriteRecord::kEndedKept));
        for (int i = 0; i < r.endedBefore; ++i) std::memcpy(r.earlier[i], a + 72 + 8 * i, 8);
    }
    const uint32_t attempt = get32(a + 16);
    if (get64(a + 8) == r.sequence && (attempt & 1) && r.log.known) {
        r.attempted.set(r.log.salts, get32(a + 20));
        r.attempted.checksum[0] = get32(a + 24);
        r.attempted.checksum[1] = get32(a + 28);
        r.wholeKnown = attempt & 2;
        r.whole.size = static_cast<int64_t>(get64(a + 32));
        r.whole.sum[0] = get64(a + 40);
        r.whole.sum[1] = get64(a + 48);
    }

    const unsigned char* m = slot + kMomentAt;
    if (blank(m, kMomentBody + 16)) return SlotState::Whole;  // a release before it
    if (std::memcmp(m, kMomentMagic, 8) != 0 || !sumHolds(m, kMomentBody))
        return SlotState::Damaged;
    if (get64(m + 8) != r.sequence) return SlotState::Whole;
    const uint32_t moment = get32(m + 16);
    r.bootKnown = moment & kBootKnown;
    r.checkOwed = moment & kCheckOwed;
    r.heldKnown = (moment & kHeldKnown) && r.log.known;
    r.heldThrough = get32(m + 88);
    std::memcpy(r.boot, m + 72, 16);
    if ((moment & kMomentKnown) && r.attempted.known) {
        r.momentKnown = true;
        r.through = get32(m + 20);
        r.pageCount = get32(m + 24);
        r.listPageSize = get32(m + 28);
        r.outside.size = static_cast<int64_t>(get64(m + 32));
        r.outside.sum[0] = get64(m + 40);
        r.outside.sum[1] = get64(m + 48);
        std::memcpy(r.pagesSum, m + 56, 16);
    }
    return SlotState::Whole;
}

// The list of pages of `pageSize` bytes, each with its sectors' hashes.
std::string pageBytes(const std::vector<PageBefore>& pages, uint32_t pageSize) {
    const size_t entry = entrySize(pageSize), sectors = pageSize / kSector;
    std::string bytes(pages.size() * entry, '\0');
    auto* at = reinterpret_cast<unsigned char*>(bytes.data());
    for (const PageBefore& p : pages) {
        put32(at, p.page);
        for (size_t i = 0; i < sectors && i < p.sectors.size(); ++i)
            put64(at + 4 + 8 * i, p.sectors[i]);
        at += entry;
    }
    return bytes;
}

// The newer of the two whole copies in the file, and whether the other one is damaged; `block`:
// the newer one's (-1: none is whole).
RecordRead readFrom(int fd, int* block = nullptr) {
    RecordRead out;
    bool damaged[2] = {false, false};
    std::optional<WriteRecord> whole[2];
    MarkRead marks[2];
    for (int i = 0; i < 2; ++i) {
        unsigned char slot[kSlot] = {};
        const ssize_t got = ::pread(fd, slot, kSlot, kSlotOffset[i]);
        if (got <= 0) continue;
        WriteRecord r;
        switch (decode(slot, r)) {
            case SlotState::Blank:
                break;
            case SlotState::Whole:
                if (decodeMark(slot, marks[i]))
                    whole[i] = r;
                else
                    damaged[i] = true;
                break;
            case SlotState::Damaged:
                damaged[i] = true;
                break;
        }
    }
    int newest = -1;
    for (int i = 0; i < 2; ++i) {
        if (whole[i] && (!out.record || whole[i]->sequence > out.record->sequence)) {
            out.record = whole[i];
            newest = i;
        }
    }
    // The mark of the newest write that wrote one, of either whole copy: a release before the
    // mark, writing a copy, leaves it as it was.
    const MarkRead* mark = nullptr;
    for (int i = 0; i < 2; ++i) {
        if (whole[i] && marks[i].there && marks[i].sequence <= out.record->sequence &&
            (!mark || marks[i].sequence > mark->sequence))
            mark = &marks[i];
    }
    if (mark) out.record->mark = mark->mark;
    out.damaged = damaged[0] || damaged[1];
    if (block) *block = newest;
    return out;
}

int64_t nanoseconds(const struct timespec& t) {
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void stage(RecordWriteStage s) {
    if (RecordWriteHook h = hook.load()) h(s);
}

int writeAll(int fd, const unsigned char* bytes, size_t count, off_t at) {
    while (count > 0) {
        const ssize_t n = ::pwrite(fd, bytes, count, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        bytes += n;
        count -= static_cast<size_t>(n);
        at += n;
    }
    return 0;
}

// What the kind of `st` is called in a message.
std::string kindOf(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return "a link";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a named pipe";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    return S_ISREG(st.st_mode) ? std::string() : "something other than a file";
}

// Opens the record file at `path` when a plain file of this user's is there (files/OwnFile.h):
// never through a link, a pipe never waited on, another user's record never read or written.
// `make`: a record not there yet is made with the bits `mode`. -1 with errno set (ELOOP: a link,
// EISDIR: a folder, EINVAL: another kind of file, EACCES: another user's).
int openPlain(const std::string& path, int access, bool make = false, unsigned mode = 0600,
              bool* created = nullptr) {
    const files::OwnFile own = files::OpenOwnFile(path, access, make, mode);
    if (created) *created = own.created;
    if (own.fd >= 0) return own.fd;
    switch (own.found) {
        case files::Found::Link:
            errno = ELOOP;
            break;
        case files::Found::Folder:
            errno = EISDIR;
            break;
        case files::Found::Pipe:
        case files::Found::OtherKind:
            errno = EINVAL;
            break;
        case files::Found::OtherUser:
            errno = EACCES;
            break;
        case files::Found::Nothing:
        case files::Found::Failed:
            errno = own.error ? own.error : ENOENT;
            break;
    }
    return -1;
}

}  // namespace

bool LogName::named(const uint8_t* headerSalts) const {
    return known && std::memcmp(salts, headerSalts, 8) == 0;
}

void LogName::set(const uint8_t* headerSalts, uint32_t lastFrame, const uint32_t* sum) {
    known = true;
    std::memcpy(salts, headerSalts, 8);
    frame = lastFrame;
    checksum[0] = sum ? sum[0] : 0;
    checksum[1] = sum ? sum[1] : 0;
}

bool WriteRecord::isFor(const struct stat& st) const {
    return device == uint64_t(st.st_dev) && inode == uint64_t(st.st_ino);
}

bool WriteRecord::unchangedSince(const struct stat& st) const {
    return isFor(st) && digestKnown && !writing && digest.size == int64_t(st.st_size) &&
           modifiedNs == nanoseconds(st.st_mtim) && statusChangedNs == nanoseconds(st.st_ctim);
}

WriteRecord WriteRecord::of(const struct stat& st) {
    WriteRecord r;
    r.device = uint64_t(st.st_dev);
    r.inode = uint64_t(st.st_ino);
    return r;
}

WriteRecord WriteRecord::freshFor(const struct stat& st, const FileDigest& digest) {
    WriteRecord r = of(st);
    r.setDigest(digest, true, st);
    return r;
}

void WriteRecord::setDigest(const FileDigest& d, bool known, const struct stat& st) {
    device = uint64_t(st.st_dev);
    inode = uint64_t(st.st_ino);
    digestKnown = known;
    digest = d;
    modifiedNs = nanoseconds(st.st_mtim);
    statusChangedNs = nanoseconds(st.st_ctim);
}

void WriteRecord::endLog(const uint8_t* salts) {
    if (wasEnded(salts)) return;
    if (hasEnded) {
        const int kept = std::min(endedBefore + 1, kEndedKept);
        for (int i = kept - 1; i > 0; --i) std::memcpy(earlier[i], earlier[i - 1], 8);
        std::memcpy(earlier[0], ended, 8);
        endedBefore = kept;
    }
    hasEnded = true;
    std::memcpy(ended, salts, 8);
}

bool WriteRecord::wasEnded(const uint8_t* salts) const {
    if (hasEnded && std::memcmp(ended, salts, 8) == 0) return true;
    for (int i = 0; i < endedBefore; ++i)
        if (std::memcmp(earlier[i], salts, 8) == 0) return true;
    return false;
}

void WriteRecord::logEnded() {
    if (log.known) endLog(log.salts);
    if (previous.known) endLog(previous.salts);
    log = LogName();
    previous = LogName();
    attempted = LogName();
    heldKnown = false;
    heldThrough = 0;
    wholeKnown = false;
    momentKnown = false;
    checkpoint = false;
}

bool runningBoot(uint8_t out[16]) {
    // Read once: it stays the same while the process runs.
    static const std::optional<std::array<uint8_t, 16>> boot = [] {
        std::optional<std::array<uint8_t, 16>> id;
        const int fd = ::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC);
        if (fd < 0) return id;
        char text[64] = {};
        const ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        std::array<uint8_t, 16> bytes{};
        size_t got = 0;
        for (ssize_t i = 0; i + 1 < n && got < 16; ++i) {
            if (!std::isxdigit(static_cast<unsigned char>(text[i]))) continue;
            if (!std::isxdigit(static_cast<unsigned char>(text[i + 1]))) break;
            bytes[got++] = static_cast<uint8_t>(std::stoi(std::string(text + i, 2), nullptr, 16));
            ++i;
        }
        if (got == 16) id = bytes;
        return id;
    }();
    if (!boot) return false;
    std::memcpy(out, boot->data(), 16);
    return true;
}

bool WriteRecord::namesRunningBoot() const {
    uint8_t now[16];
    return bootKnown && runningBoot(now) && std::memcmp(now, boot, 16) == 0;
}

bool WriteRecord::ofThisBoot() const {
    return !checkOwed && namesRunningBoot();
}

void WriteRecord::stampBoot() {
    if (checkOwed) return;
    bootKnown = runningBoot(boot);
}

std::string recordPath(const std::string& database) {
    return resolvedPath(database) + "-record";
}

std::string notARecordFile(const std::string& database) {
    struct stat st {};
    if (::lstat(recordPath(database).c_str(), &st) != 0) return {};
    return kindOf(st);
}

RecordRead readWriteRecord(const std::string& database) {
    const int fd = openPlain(recordPath(database), O_RDONLY);
    if (fd < 0 || sodium_init() < 0) {
        if (fd >= 0) ::close(fd);
        return {};
    }
    RecordRead r = readFrom(fd);
    ::close(fd);
    return r;
}

RecordFile::RecordFile(std::string database)
    : path_(recordPath(database)), database_(std::move(database)) {}

RecordFile::~RecordFile() {
    if (fd_ >= 0) ::close(fd_);
}

int RecordFile::open() {
    if (fd_ >= 0) {
        // Still the file at the name (not one removed or replaced since it was opened).
        struct stat held {
        }, there{};
        if (::fstat(fd_, &held) == 0 && ::lstat(path_.c_str(), &there) == 0 &&
            held.st_dev == there.st_dev && held.st_ino == there.st_ino)
            return 0;
        close();
    }
    if (sodium_init() < 0) return ENOMEM;
    struct stat db {};
    if (::stat(database_.c_str(), &db) != 0) return errno;
    const unsigned mode = static_cast<unsigned>(db.st_mode) & 0777u;
    bool created = false;
    const int fd = openPlain(path_, O_RDWR, true, mode, &created);
    if (fd < 0) return errno;
    if (created) {
        if (const int error = files::SyncFolder(files::FolderOf(path_)); error != 0) {
            ::close(fd);
            return error;
        }
    }
    fd_ = fd;
    return 0;
}

void RecordFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    lastKnown_ = false;
    onDiskBlock_ = -1;
}

RecordFile::Lock::Lock(RecordFile& file) : file_(file) {
    if (file_.fd_ < 0) return;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kLockByte;
    lock.l_len = 1;
    int rc;
    do rc = ::fcntl(file_.fd_, F_OFD_SETLKW, &lock);
    while (rc != 0 && errno == EINTR);
    held_ = rc == 0;
}

RecordFile::Lock::~Lock() {
    if (!held_) return;
    struct flock lock {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kLockByte;
    lock.l_len = 1;
    ::fcntl(file_.fd_, F_OFD_SETLK, &lock);
}

RecordRead RecordFile::read() const {
    if (fd_ < 0) return {};
    return readFrom(fd_);
}

int RecordFile::write(WriteRecord& r, bool sync, const std::vector<PageBefore>* pages) {
    if (fd_ < 0) return EBADF;
    if (pages) {
        // The list first: a copy of the record that counts it is written only once it is there.
        // Every page of a list is of the log's page size; an empty list is of any.
        const uint32_t pageSize = pages->empty()
                                      ? uint32_t(kDigestBlock)
                                      : uint32_t(pages->front().sectors.size() * kSector);
        if (pageSize == 0) return EINVAL;
        const std::string bytes = pageBytes(*pages, pageSize);
        if (const int error = writeAll(fd_, reinterpret_cast<const unsigned char*>(bytes.data()),
                                       bytes.size(), kPagesAt);
            error != 0)
            return error;
        r.pageCount = static_cast<uint32_t>(pages->size());
        r.listPageSize = pageSize;
        checksum(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), r.pagesSum);
    }
    // The sequence goes on from the newest copy there, whoever wrote it.
    int newest = -1;
    const std::optional<WriteRecord> there = readFrom(fd_, &newest).record;
    if (there) r.sequence = std::max(r.sequence, there->sequence);
    // The copy on the disk is known only while the newest there is the one this file left; else
    // the sync makes it so.
    if (!(lastKnown_ && there && there->sequence == lastSequence_)) {
        lastKnown_ = false;
        onDiskBlock_ = -1;
        if (there) {
            if (::fdatasync(fd_) != 0) return errno;
            stage(RecordWriteStage::OnTheDisk);
            onDiskBlock_ = newest;
        }
    }
    // Never into the block of the copy on the disk: the sequence skips one where its parity
    // would put it there.
    ++r.sequence;
    if (onDiskBlock_ >= 0 && int(r.sequence % 2) == onDiskBlock_) ++r.sequence;
    const int block = int(r.sequence % 2);
    unsigned char slot[kSlot];
    encode(r, slot);
    const off_t at = kSlotOffset[block];
    lastKnown_ = false;
    stage(RecordWriteStage::Before);
    // Cut off in between, the copy's first part is not whole: the copy reads as damaged, never as
    // a first part of an earlier release's with extensions of an older write.
    constexpr size_t half = kBase / 2;
    if (const int error = writeAll(fd_, slot, half, at); error != 0) return error;
    stage(RecordWriteStage::Half);
    if (const int error = writeAll(fd_, slot + half, kSlot - half, at + off_t(half)); error != 0)
        return error;
    if (sync && ::fdatasync(fd_) != 0) return errno;
    lastKnown_ = true;
    lastSequence_ = r.sequence;
    lastBlock_ = block;
    if (sync) onDiskBlock_ = block;
    stage(RecordWriteStage::Synced);
    if (sync) stage(RecordWriteStage::OnTheDisk);
    return 0;
}

int RecordFile::sync() {
    if (fd_ < 0) return EBADF;
    if (::fdatasync(fd_) != 0) return errno;
    if (lastKnown_) onDiskBlock_ = lastBlock_;
    stage(RecordWriteStage::OnTheDisk);
    return 0;
}

std::optional<std::vector<PageBefore>> readPagesBefore(const std::string& database,
                                                       const WriteRecord& r) {
    if (!r.momentKnown) return std::nullopt;
    const int fd = openPlain(recordPath(database), O_RDONLY);
    if (fd < 0) return std::nullopt;
    // A list the release before wrote (4 KB pages, a hash of each one's block) is read still: a
    // record it left after a crash is judged by whole pages, as that release judged it, which
    // only a page a power cut left half written fails.
    if (r.listPageSize % kSector != 0 || r.listPageSize > 65536) return std::nullopt;
    const size_t entry = entrySize(r.listPageSize);
    std::string bytes(size_t(r.pageCount) * entry, '\0');
    int error = 0;
    const size_t got = readAt(fd, kPagesAt, bytes.size(), bytes.data(), error);
    ::close(fd);
    unsigned char sum[16];
    if (got != bytes.size() || sodium_init() < 0) return std::nullopt;
    checksum(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), sum);
    if (std::memcmp(sum, r.pagesSum, 16) != 0) return std::nullopt;
    std::vector<PageBefore> pages(r.pageCount);
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    for (PageBefore& p : pages) {
        p.page = get32(at);
        if (r.listPageSize == 0) {
            p.hash[0] = get64(at + 4);
            p.hash[1] = get64(at + 12);
        }
        for (size_t i = 0; i < r.listPageSize / kSector; ++i)
            p.sectors.push_back(get64(at + 4 + 8 * i));
        at += entry;
    }
    return pages;
}

void setRecordWriteHook(RecordWriteHook h) {
    hook.store(h);
}

}  // namespace rwdb
