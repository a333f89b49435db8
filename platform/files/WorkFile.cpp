// The files the program makes (WorkFile.h).
#include "files/WorkFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <regex>

namespace files {

namespace {

constexpr char kTag[] = ".rollwerk-";

std::string nameOf(const std::string& path) {
    const size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The file just made at `path` gets exactly the bits `mode`: the descriptor, or -1 with errno
// set and the file gone again.
int withMode(int fd, const std::string& path, unsigned mode) {
    if (fd < 0) return -1;
    if (::fchmod(fd, static_cast<mode_t>(mode)) == 0) return fd;
    const int error = errno;
    ::close(fd);
    ::unlink(path.c_str());
    errno = error;
    return -1;
}

}  // namespace

std::string FolderOf(const std::string& path) {
    const size_t cut = path.find_last_of('/');
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

std::string HiddenWorkTemplate(const std::string& target) {
    return FolderOf(target) + "/." + nameOf(target) + kTag + std::to_string(::getpid()) +
           "-XXXXXX";
}

long HiddenWorkOwner(const std::string& name) {
    // The target's own name may hold the tag too: the last one that forms a work name counts.
    static const std::regex work("\\.(.+)\\.rollwerk-([0-9]{1,9})-[A-Za-z0-9]{6}");
    std::smatch m;
    return std::regex_match(name, m, work) ? std::stol(m[2].str()) : 0;
}

int CreateNew(const std::string& path, unsigned mode) {
    return withMode(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           static_cast<mode_t>(mode)),
                    path, mode);
}

int CreateWorkFile(const std::string& target, unsigned mode, std::string& path) {
    std::string name = HiddenWorkTemplate(target);
    // mkostemp makes the file with O_EXCL, so nothing found at the name is opened.
    const int fd = withMode(::mkostemp(name.data(), O_CLOEXEC), name, mode);
    if (fd >= 0) path = std::move(name);
    return fd;
}

int WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

int SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // A file system that cannot sync a folder (some network ones) has nothing more to give.
    return error == EINVAL ? 0 : error;
}

int RenameIntoPlace(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return errno;
    return SyncFolder(FolderOf(to));
}

int RenameToNew(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST || (errno != EINVAL && errno != ENOSYS)) return errno;
        // A file system without the no-replace rename: a new link fails on a name that exists.
        if (::link(from.c_str(), to.c_str()) != 0) return errno;
        ::unlink(from.c_str());
    }
    return SyncFolder(FolderOf(to));
}

}  // namespace files
