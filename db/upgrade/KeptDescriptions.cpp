// The process's own descriptions of the files whose locks it asks of and holds
// (KeptDescriptions.h).

#include "upgrade/KeptDescriptions.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

#include "upgrade/RawFile.h"

namespace rwdb::kept {

namespace {

struct Description {
    dev_t device = 0;
    ino_t inode = 0;
    int fd = -1;
    bool writable = false;
    int holds = 0;
    // Descriptions of the file opened before one for writing took their place: kept all the same,
    // as their close would end the process's locks of it.
    std::vector<int> before;
};

struct Table {
    std::mutex lock;
    std::vector<Description> kept;
    pid_t process = ::getpid();
};

Table& table() {
    static Table* t = new Table;  // never destroyed: threads may ask while the process ends
    return *t;
}

// A child made by fork shares its parent's descriptions, and so the locks they hold: it leaves
// them (a close may end a lock of its own) and opens descriptions of its own. Table locked.
void ownDescriptions(Table& t) {
    if (t.process == ::getpid()) return;
    t.kept.clear();
    t.process = ::getpid();
}

bool same(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The kept description of the file `st` describes, or null. Table locked.
Description* keptOf(Table& t, const struct stat& st) {
    for (Description& d : t.kept)
        if (d.device == st.st_dev && d.inode == st.st_ino) return &d;
    return nullptr;
}

// Closes the descriptions of files that have no name left and hold nothing. Table locked.
void closeTheNameless(Table& t) {
    std::erase_if(t.kept, [](Description& d) {
        struct stat st {};
        if (d.holds > 0 || ::fstat(d.fd, &st) != 0 || st.st_nlink > 0) return false;
        ::close(d.fd);
        for (int fd : d.before) ::close(fd);
        return true;
    });
}

// Opens the file at `path` as the one `st` describes: a descriptor, or -1 with errno set.
int openAs(const std::string& path, const struct stat& st, bool writable) {
    const int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK |
                                            O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat at {};
    if (::fstat(fd, &at) == 0 && same(at, st) && S_ISREG(at.st_mode)) return fd;
    // Another file came to the name since it was looked at: this process has no lock of it.
    ::close(fd);
    errno = ESTALE;
    return -1;
}

// The kept description of the file, opened where there is none (for writing where `writable`).
// Table locked. Null with errno set where it cannot be opened.
Description* describe(Table& t, const std::string& path, const struct stat& st, bool writable) {
    ownDescriptions(t);
    closeTheNameless(t);
    Description* d = keptOf(t, st);
    if (d && (d->writable || !writable)) return d;
    const int fd = openAs(path, st, writable);
    if (fd < 0) return nullptr;
    if (d) {
        d->before.push_back(d->fd);
        d->fd = fd;
        d->writable = true;
        return d;
    }
    t.kept.push_back({st.st_dev, st.st_ino, fd, writable, 0, {}});
    return &t.kept.back();
}

struct flock range(short type, int64_t start, int64_t count) {
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = start;
    l.l_len = count;
    return l;
}

}  // namespace

bool testLock(const std::string& path, const struct stat& st, int64_t start, int64_t count,
              LockFound& found) {
    Table& t = table();
    std::lock_guard guard(t.lock);
    const Description* d = describe(t, path, st, false);
    if (!d) return false;
    struct flock test = range(F_WRLCK, start, count);
    if (::fcntl(d->fd, F_OFD_GETLK, &test) != 0) return false;
    found.any = test.l_type != F_UNLCK;
    found.pid = found.any ? long(test.l_pid) : 0;
    return true;
}

bool readHead(const std::string& path, const struct stat& st, size_t count, std::string& bytes) {
    Table& t = table();
    std::lock_guard guard(t.lock);
    const Description* d = describe(t, path, st, false);
    if (!d) return false;
    bytes.assign(count, '\0');
    int error = 0;
    bytes.resize(readAt(d->fd, 0, count, bytes.data(), error));
    return error == 0;
}

int hold(const std::string& path, int64_t start, int64_t count, struct stat& st) {
    if (::lstat(path.c_str(), &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return S_ISLNK(st.st_mode) ? ELOOP : EINVAL;
    Table& t = table();
    std::lock_guard guard(t.lock);
    Description* d = describe(t, path, st, true);
    if (!d) return errno;
    if (d->holds == 0) {
        struct flock l = range(F_WRLCK, start, count);
        // The system answers either where another owner's lock is in the way.
        if (::fcntl(d->fd, F_OFD_SETLK, &l) != 0) return errno == EACCES ? EAGAIN : errno;
    }
    ++d->holds;
    return 0;
}

void release(const struct stat& st, int64_t start, int64_t count) {
    Table& t = table();
    std::lock_guard guard(t.lock);
    ownDescriptions(t);
    Description* d = keptOf(t, st);
    if (!d || d->holds == 0 || --d->holds > 0) return;
    struct flock l = range(F_UNLCK, start, count);
    ::fcntl(d->fd, F_OFD_SETLK, &l);
}

bool heldHere(const struct stat& st) {
    Table& t = table();
    std::lock_guard guard(t.lock);
    ownDescriptions(t);
    const Description* d = keptOf(t, st);
    return d && d->holds > 0;
}

}  // namespace rwdb::kept
