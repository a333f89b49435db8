// Opening a file of this user's where it stands (OwnFile.h).
#include "files/OwnFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace files {

namespace {

// What `st` describes, Found::Nothing for a regular file of this user's.
Found kindOf(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return Found::Link;
    if (S_ISDIR(st.st_mode)) return Found::Folder;
    if (S_ISFIFO(st.st_mode)) return Found::Pipe;
    if (!S_ISREG(st.st_mode)) return Found::OtherKind;
    if (st.st_uid != ::geteuid()) return Found::OtherUser;
    return Found::Nothing;
}

int errorOf(Found found) {
    switch (found) {
        case Found::Link:
            return ELOOP;
        case Found::Folder:
            return EISDIR;
        case Found::Pipe:
        case Found::OtherKind:
            return ENXIO;
        case Found::OtherUser:
            return EACCES;
        default:
            return 0;
    }
}

OwnFile refused(Found found, int error) {
    OwnFile out;
    out.found = found;
    out.error = error;
    return out;
}

// An open of `path` failed with `error`: what stands there says why. The look comes after the
// open, so it only names the refusal; nothing is opened on its word.
OwnFile failedOpen(const std::string& path, int error, bool make) {
    if (error == ENOENT && !make) return refused(Found::Nothing, ENOENT);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return refused(Found::Failed, error);
    const Found found = kindOf(st);
    // A file of this user's that could not be opened (its bits taken away): the system's reason.
    if (found == Found::Nothing) return refused(Found::Failed, error);
    return refused(found, errorOf(found));
}

}  // namespace

OwnFile OpenOwnFile(const std::string& path, int access, bool make, unsigned mode) {
    // Never waited on: a pipe opens (or fails) at once without its other end, a device without
    // its line; never a controlling terminal.
    const int flags = access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    OwnFile out;
    // A file found at the name may be removed before it is opened: it is made again then.
    for (int attempt = 0; out.fd < 0; ++attempt) {
        if (make) {
            out.fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, static_cast<mode_t>(mode));
            if (out.fd >= 0) {
                out.created = true;
                // The umask may have taken bits away.
                if (::fchmod(out.fd, static_cast<mode_t>(mode)) != 0) {
                    const int error = errno;
                    ::close(out.fd);
                    ::unlink(path.c_str());
                    return refused(Found::Failed, error);
                }
                break;
            }
            if (errno != EEXIST) return failedOpen(path, errno, make);
        }
        out.fd = ::open(path.c_str(), flags);
        if (out.fd < 0 && !(make && errno == ENOENT && attempt < 3))
            return failedOpen(path, errno, make);
    }
    struct stat st {};
    if (::fstat(out.fd, &st) != 0) {
        const int error = errno;
        ::close(out.fd);
        return refused(Found::Failed, error);
    }
    if (const Found found = kindOf(st); found != Found::Nothing) {
        ::close(out.fd);
        return refused(found, errorOf(found));
    }
    // A regular file: reads and writes wait as they ordinarily do.
    const int status = ::fcntl(out.fd, F_GETFL);
    if (status == -1 || ::fcntl(out.fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(out.fd);
        return refused(Found::Failed, error);
    }
    return out;
}

std::string RefusalOf(const OwnFile& opened, const std::string& path, const std::string& kind) {
    if (opened.fd >= 0) return {};
    const std::string its = "its " + kind + " " + path;
    switch (opened.found) {
        case Found::Link:
            return its + " is a link, not a " + kind;
        case Found::Folder:
            return its + " is a folder, not a " + kind;
        case Found::Pipe:
            return its + " is a pipe, not a " + kind;
        case Found::OtherKind:
            return its + " is not a " + kind;
        case Found::OtherUser:
            return its + " belongs to another user";
        default:
            return {};
    }
}

}  // namespace files
