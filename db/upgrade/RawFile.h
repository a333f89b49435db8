#pragma once
// A file read as bytes, below SQLite: the start reads the database's header and what lies beside
// it before SQLite opens any of them. Only for files this process has no SQLite connection to: a
// close of any descriptor of a file ends every lock the process holds on it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>

#include "upgrade/FileDigest.h"

namespace rwdb {

// Reads up to `count` bytes at `offset` of `fd` into `into`: how many it read, fewer where the
// file ends or a read fails (`error` is then the system's error number, as errno is).
inline size_t readAt(int fd, int64_t offset, size_t count, void* into, int& error) {
    auto* bytes = static_cast<char*>(into);
    size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd, bytes + got, count - got,
                                  static_cast<off_t>(offset + static_cast<int64_t>(got)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

class RawFile {
  public:
    // `follow`: a link at the name is followed (the database itself may be one); else it is not
    // opened (error() is ELOOP).
    explicit RawFile(const std::string& path, bool follow = true) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        struct stat st {};
        if (::fstat(fd_, &st) != 0) {
            error_ = errno;
        } else {
            size_ = st.st_size;
            regular_ = S_ISREG(st.st_mode);
        }
    }
    ~RawFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    bool open() const { return fd_ >= 0 && error_ == 0; }
    int error() const { return error_; }
    int64_t size() const { return size_; }
    bool regular() const { return regular_; }

    // `count` bytes from `offset`, fewer where the file ends; a read that fails sets error().
    std::string read(int64_t offset, size_t count) {
        if (fd_ < 0) return {};
        std::string bytes(count, '\0');
        bytes.resize(readAt(fd_, offset, count, bytes.data(), error_));
        return bytes;
    }

    // The digest of the file's bytes as they are now; false when they could not all be read.
    bool digest(FileDigest& out) const { return fd_ >= 0 && digestOfFile(fd_, out); }

  private:
    int fd_ = -1;
    int error_ = 0;
    int64_t size_ = 0;
    bool regular_ = false;
};

// The digest of the file at `path` (a link at the name followed) as it is now: 0, or the
// system's error number (EIO where it gives none).
inline int digestOfFile(const std::string& path, FileDigest& out) {
    RawFile file(path);
    if (!file.open()) return file.error();
    if (file.digest(out)) return 0;
    return errno ? errno : EIO;
}

// The file a link at the name leads to (SQLite keeps its journal and log beside that one); the
// name as given where it cannot be resolved.
inline std::string resolvedPath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::canonical(path, ec);
    return ec ? path : file.string();
}

// The big-endian 32-bit number at `offset` of `bytes` (which holds it).
inline uint32_t bigEndian32(const std::string& bytes, size_t offset) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

}  // namespace rwdb
