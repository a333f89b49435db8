// The files the program makes (WorkFile.h).
#include "files/WorkFile.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <random>

#include "files/OwnFile.h"
#include "files/Record.h"

namespace files {

namespace {

constexpr char kTag[] = ".rollwerk-";

std::string nameOf(const std::string& path) {
    const size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string pid() {
    return std::to_string(::getpid());
}

// Six letters or digits that no one can guess.
std::string randomPart() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    std::uniform_int_distribution<int> pick(0, int(sizeof kChars) - 2);
    std::string out;
    for (int i = 0; i < 6; ++i) out += kChars[pick(source)];
    return out;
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

int makeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0) return -1;
    // The umask may have taken the owner's bits.
    if (::chmod(path.c_str(), 0700) != 0) {
        const int error = errno;
        ::rmdir(path.c_str());
        errno = error;
        return -1;
    }
    return 0;
}

// Makes work of the kind at a name `pick` gives, recorded before it is made: `make` makes it at
// the name (a descriptor, or 0 for a folder; -1 with errno set). A name found taken is tried
// again with another when `pick` gives another each time; else it is the error EEXIST.
int makeRecorded(record::Kind kind, const std::function<std::string()>& pick, bool anotherName,
                 const std::function<int(const std::string&)>& make, std::string& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = pick();
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0) {
            if (anotherName) continue;
            errno = EEXIST;
            return -1;
        }
        if (errno != ENOENT) return -1;
        if (const int error = record::write(name, kind); error != 0) {
            errno = error;
            return -1;
        }
        const int made = make(name);
        if (made < 0) {
            const int error = errno;
            // Something came to the name after all: a record naming it must not outlast this.
            record::withdraw(name, error == EEXIST);
            if (error == EEXIST && anotherName) continue;
            errno = error;
            return -1;
        }
        path = name;
        return made;
    }
    errno = EEXIST;
    return -1;
}

int createFile(const std::string& path, unsigned mode) {
    return withMode(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           static_cast<mode_t>(mode)),
                    path, mode);
}

}  // namespace

std::string FolderOf(const std::string& path) {
    const size_t cut = path.find_last_of('/');
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

std::string TemporaryFolder() {
    const char* env = std::getenv("TMPDIR");
    return env && *env ? env : "/tmp";
}

bool ProcessRunning(long id) {
    if (id <= 0) return true;  // no process of ours; leave it alone
    if (::kill(static_cast<pid_t>(id), 0) != 0 && errno != EPERM) return false;
    // A process killed a moment ago stays in the table until its parent collects its end (a
    // zombie, or one being reaped): it makes and renames nothing any more. Its state is the first
    // field after the command's name, which may itself hold ") ".
    const int fd = ::open(("/proc/" + std::to_string(id) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    char stat[512];
    const ssize_t n = ::read(fd, stat, sizeof stat - 1);
    ::close(fd);
    if (n <= 0) return true;
    const std::string text(stat, static_cast<size_t>(n));
    const size_t name = text.rfind(") ");
    if (name == std::string::npos || name + 2 >= text.size()) return true;
    const char state = text[name + 2];
    return state != 'Z' && state != 'X';
}

std::string DatabaseWorkName(const std::string& database, const std::string& step) {
    return database + "." + step + "-" + pid();
}

std::string UnrecordedMarkName(const std::string& file) {
    return FolderOf(file) + "/." + nameOf(file) + kTag + pid() + ".unrecorded";
}

int CreateNew(const std::string& path, unsigned mode) {
    return createFile(path, mode);
}

namespace {

// The hidden name of this process's work beside `target`, before its random part.
std::string workStem(const std::string& target) {
    return FolderOf(target) + "/." + nameOf(target) + kTag + pid() + "-";
}

// Work of the kind at `stem` and a random part, another one tried while a name is taken.
int makeAtStem(record::Kind kind, const std::string& stem,
               const std::function<int(const std::string&)>& make, std::string& path) {
    return makeRecorded(
        kind, [&] { return stem + randomPart(); }, true, make, path);
}

}  // namespace

int CreateWorkFile(const std::string& target, unsigned mode, std::string& path) {
    return makeAtStem(
        record::Kind::File, workStem(target),
        [mode](const std::string& name) { return createFile(name, mode); }, path);
}

int CreateWorkFolder(const std::string& target, std::string& path) {
    return makeAtStem(record::Kind::Folder, workStem(target), makeFolder, path) < 0 ? errno : 0;
}

int CreatePrivateFolder(const std::string& prefix, std::string& path) {
    // A start that ends before the sweep of ended runs' work would leave one more at each start.
    record::removeEndedFolders(prefix);
    const std::string stem = TemporaryFolder() + "/" + prefix + pid() + "-";
    return makeAtStem(record::Kind::Folder, stem, makeFolder, path) < 0 ? errno : 0;
}

int CreateDatabaseWork(const std::string& path, unsigned mode) {
    std::string made;
    return makeRecorded(
        record::Kind::Database, [&] { return path; }, false,
        [mode](const std::string& name) { return createFile(name, mode); }, made);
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
    if (const int error = SyncFolder(FolderOf(to)); error != 0) return error;
    record::forget(from);
    return 0;
}

int RenameToNew(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST || (errno != EINVAL && errno != ENOSYS)) return errno;
        // A file system without the no-replace rename: a new link fails on a name that exists.
        if (::link(from.c_str(), to.c_str()) != 0) return errno;
        ::unlink(from.c_str());
    }
    if (const int error = SyncFolder(FolderOf(to)); error != 0) return error;
    record::forget(from);
    return 0;
}

int RemoveWork(const std::string& path) {
    if (path.empty()) return 0;
    record::Kind kind;
    if (!record::kindOf(path, kind)) {
        struct stat st {};
        kind = ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? record::Kind::Folder
                                                                      : record::Kind::File;
    }
    if (const int error = record::remove(path, kind); error != 0) return error;
    // Its record goes only once the removal is on the disk.
    if (const int error = SyncFolder(FolderOf(path)); error != 0) return error;
    record::forget(path);
    return 0;
}

int WriteWhole(const std::string& target, const void* data, size_t size, unsigned mode) {
    std::string work;
    const int fd = CreateWorkFile(target, mode, work);
    if (fd < 0) return errno;
    int error = WriteAll(fd, data, size);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    // In one step: a file of that name is replaced only by the whole new one.
    if (error == 0) error = RenameIntoPlace(work, target);
    if (error != 0) RemoveWork(work);
    return error;
}

int AppendTo(const std::string& path, const void* data, size_t size, unsigned mode) {
    const OwnFile log = OpenOwnFile(path, O_WRONLY | O_APPEND, true, mode);
    if (log.fd < 0) return log.error;
    int error = WriteAll(log.fd, data, size);
    if (::close(log.fd) != 0 && error == 0) error = errno;
    return error;
}

UnrecordedMark::UnrecordedMark(UnrecordedMark&& other) noexcept : path_(std::move(other.path_)) {
    other.path_.clear();
}

UnrecordedMark& UnrecordedMark::operator=(UnrecordedMark&& other) noexcept {
    if (this != &other) {
        reset();
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

int UnrecordedMark::make(const std::string& file, const std::string& stamp) {
    reset();
    const std::string name = UnrecordedMarkName(file);
    std::string made;
    const int fd = makeRecorded(
        record::Kind::Mark, [&] { return name; }, false,
        [](const std::string& n) { return createFile(n, 0600); }, made);
    if (fd < 0) return errno;
    const std::string line = stamp + "\n";
    int error = WriteAll(fd, line.data(), line.size());
    // The mark must be on the disk before the file it guards gets its name (whose rename syncs
    // the folder they share).
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        RemoveWork(made);
        return error;
    }
    path_ = made;
    return 0;
}

void UnrecordedMark::reset() {
    if (path_.empty()) return;
    RemoveWork(path_);
    path_.clear();
}

}  // namespace files
