#pragma once
// A file of this user's that the program opens where it stands and keeps using under its name: a
// lock file, a log that grows. What stands at the name is judged on the descriptor the open gave,
// so nothing put there between a look and the use is what gets used:
//   - a link is never followed, not even one that leads nowhere (no file is made where it leads);
//   - a folder, a pipe, a device or a socket is refused, and a pipe at once: the open never waits
//     for the pipe's other end;
//   - a file of another user's is refused: a lock another user can hold, or a log another user
//     reads, is not this user's.
// A file this user owns but may not open (its bits taken away) is a failure of the open, not a
// refusal of what stands there.

#include <string>

namespace files {

// What OpenOwnFile found at the name when it gave no descriptor.
enum class Found {
    Nothing,    // no file, and the call was not to make one (or the descriptor was given)
    Link,       // a symbolic link, whatever it leads to (ELOOP)
    Folder,     // (EISDIR)
    Pipe,       // a named pipe (ENXIO)
    OtherKind,  // a device or a socket (ENXIO)
    OtherUser,  // a file owned by another user (EACCES)
    Failed,     // the open failed for a reason of the system's own (`error`)
};

struct OwnFile {
    int fd = -1;           // the descriptor (close-on-exec, blocking), or -1
    bool created = false;  // the file was made by this call, with exactly the bits asked for
    Found found = Found::Nothing;
    int error = 0;  // with no descriptor: the error number (in brackets above) or the system's
};

// Opens the file `path` of this user's with `access` (O_RDONLY, O_RDWR, O_WRONLY, with O_APPEND
// if wanted). When nothing is at the name and `make` is set, the file is made with exactly the
// permission bits `mode` (the umask takes none away); one made by another process at the same
// moment is opened as found. What is found there is opened only when it is a regular file of this
// user's. With no descriptor, `found` says what stood there and `error` its error number;
// nothing at the name without `make` is Found::Nothing with ENOENT.
OwnFile OpenOwnFile(const std::string& path, int access, bool make = false, unsigned mode = 0600);

// What stood at `path` when OpenOwnFile refused it, in words, for a file the caller calls `kind`
// ("lock file"): "its lock file <path> is a link, not a lock file", "... is a folder, not a lock
// file", "... is a pipe, not a lock file", "... is not a lock file" (a device, a socket), "...
// belongs to another user". Empty when the file was opened, was not there, or the open failed
// (Found::Failed: the caller says that in its own words with the error number).
std::string RefusalOf(const OwnFile& opened, const std::string& path, const std::string& kind);

}  // namespace files
