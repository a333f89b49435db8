// The record beside the working database of what the program wrote to it (WriteRecord.h).

#include "upgrade/WriteRecord.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "files/WorkFile.h"
#include "upgrade/RawFile.h"

namespace rwdb {

namespace {

constexpr char kMagic[8] = {'R', 'W', 'R', 'E', 'C', 'O', 'R', 'D'};
constexpr uint32_t kFormat = 1;
constexpr size_t kBody = 96;  // the fields; the checksum follows
constexpr size_t kSlot = kBody + 16;
constexpr off_t kSlotOffset[2] = {0, 4096};  // each copy in a block of its own
constexpr off_t kLockByte = 8192;

std::atomic<RecordWriteHook> hook{nullptr};

enum Flag : uint32_t {
    kDigestKnown = 1,
    kChanging = 2,
    kHasLog = 4,
    kHasPrevious = 8,
    kJournal = 16,
};

void put64(unsigned char* at, uint64_t v) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}
uint64_t get64(const unsigned char* at) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t(at[i]) << (8 * i);
    return v;
}

void checksum(const unsigned char* body, unsigned char out[16]) {
    crypto_generichash(out, 16, body, kBody, nullptr, 0);
}

void encode(const WriteRecord& r, unsigned char slot[kSlot]) {
    std::memset(slot, 0, kSlot);
    std::memcpy(slot, kMagic, 8);
    const uint32_t flags = (r.digestKnown ? kDigestKnown : 0) | (r.changing ? kChanging : 0) |
                           (r.hasLog ? kHasLog : 0) | (r.hasPrevious ? kHasPrevious : 0) |
                           (r.journal ? kJournal : 0);
    put64(slot + 8, uint64_t(kFormat) | uint64_t(flags) << 32);
    put64(slot + 16, r.sequence);
    put64(slot + 24, r.device);
    put64(slot + 32, r.inode);
    put64(slot + 40, static_cast<uint64_t>(r.digest.size));
    put64(slot + 48, r.digest.sum[0]);
    put64(slot + 56, r.digest.sum[1]);
    put64(slot + 64, static_cast<uint64_t>(r.modified));
    put64(slot + 72, static_cast<uint64_t>(r.changed));
    std::memcpy(slot + 80, r.log, 8);
    std::memcpy(slot + 88, r.previous, 8);
    checksum(slot, slot + kBody);
}

std::optional<WriteRecord> decode(const unsigned char slot[kSlot]) {
    unsigned char sum[16];
    checksum(slot, sum);
    if (std::memcmp(slot, kMagic, 8) != 0 || std::memcmp(sum, slot + kBody, 16) != 0) return {};
    const uint64_t head = get64(slot + 8);
    if (uint32_t(head) != kFormat) return {};
    const uint32_t flags = uint32_t(head >> 32);
    WriteRecord r;
    r.digestKnown = flags & kDigestKnown;
    r.changing = flags & kChanging;
    r.hasLog = flags & kHasLog;
    r.hasPrevious = flags & kHasPrevious;
    r.journal = flags & kJournal;
    r.sequence = get64(slot + 16);
    r.device = get64(slot + 24);
    r.inode = get64(slot + 32);
    r.digest.size = static_cast<int64_t>(get64(slot + 40));
    r.digest.sum[0] = get64(slot + 48);
    r.digest.sum[1] = get64(slot + 56);
    r.modified = static_cast<int64_t>(get64(slot + 64));
    r.changed = static_cast<int64_t>(get64(slot + 72));
    std::memcpy(r.log, slot + 80, 8);
    std::memcpy(r.previous, slot + 88, 8);
    return r;
}

// The newer of the two whole copies in the file.
std::optional<WriteRecord> readFrom(int fd) {
    std::optional<WriteRecord> best;
    for (const off_t at : kSlotOffset) {
        unsigned char slot[kSlot];
        if (::pread(fd, slot, kSlot, at) != static_cast<ssize_t>(kSlot)) continue;
        const std::optional<WriteRecord> r = decode(slot);
        if (r && (!best || r->sequence > best->sequence)) best = r;
    }
    return best;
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

}  // namespace

bool WriteRecord::isFor(const struct stat& st) const {
    return device == uint64_t(st.st_dev) && inode == uint64_t(st.st_ino);
}

bool WriteRecord::unchangedSince(const struct stat& st) const {
    return isFor(st) && digestKnown && !changing && digest.size == int64_t(st.st_size) &&
           modified == nanoseconds(st.st_mtim) && changed == nanoseconds(st.st_ctim);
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
    digestKnown = known;
    digest = d;
    modified = nanoseconds(st.st_mtim);
    changed = nanoseconds(st.st_ctim);
}

std::string recordPath(const std::string& database) {
    return resolvedPath(database) + "-record";
}

std::optional<WriteRecord> readWriteRecord(const std::string& database) {
    const int fd = ::open(recordPath(database).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    std::optional<WriteRecord> r;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && sodium_init() >= 0) r = readFrom(fd);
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
    int fd = ::open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = files::CreateNew(path_, mode);
        if (fd >= 0) {
            if (const int error = files::SyncFolder(files::FolderOf(path_)); error != 0) {
                ::close(fd);
                return error;
            }
        } else if (errno == EEXIST) {
            fd = ::open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);  // another start made it
        }
    }
    if (fd < 0) return errno;
    struct stat st {};
    const int error = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EINVAL;
    if (error != 0) {
        ::close(fd);
        return error;
    }
    fd_ = fd;
    return 0;
}

void RecordFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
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

std::optional<WriteRecord> RecordFile::read() const {
    if (fd_ < 0) return {};
    return readFrom(fd_);
}

int RecordFile::write(WriteRecord& r) {
    if (fd_ < 0) return EBADF;
    // The sequence goes on from the newest copy there, whoever wrote it.
    if (const std::optional<WriteRecord> there = readFrom(fd_))
        r.sequence = std::max(r.sequence, there->sequence);
    ++r.sequence;
    unsigned char slot[kSlot];
    encode(r, slot);
    const off_t at = kSlotOffset[r.sequence % 2];
    stage(RecordWriteStage::Before);
    constexpr size_t half = kSlot / 2;
    if (const int error = writeAll(fd_, slot, half, at); error != 0) return error;
    stage(RecordWriteStage::Half);
    if (const int error = writeAll(fd_, slot + half, kSlot - half, at + off_t(half)); error != 0)
        return error;
    if (::fdatasync(fd_) != 0) return errno;
    stage(RecordWriteStage::Synced);
    return 0;
}

void setRecordWriteHook(RecordWriteHook h) {
    hook.store(h);
}

}  // namespace rwdb
