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

namespace rwdb {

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
        std::string bytes(count, '\0');
        size_t got = 0;
        while (fd_ >= 0 && got < count) {
            const ssize_t n = ::pread(fd_, bytes.data() + got, count - got,
                                      static_cast<off_t>(offset + static_cast<int64_t>(got)));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error_ = errno;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        bytes.resize(got);
        return bytes;
    }

  private:
    int fd_ = -1;
    int error_ = 0;
    int64_t size_ = 0;
    bool regular_ = false;
};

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
