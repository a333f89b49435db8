#pragma once
// A folder this process can no longer write, as read-only storage or a folder of another owner
// meets the program. Root writes through any permission, so as root the folder is mounted
// read-only over itself in a mount namespace of this process's own (it goes with the process);
// otherwise its write permission is taken away (and given back by the caller). For a child process
// of a test, which has one thread: the namespace can be made only then.

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace rwtest {

// Empty when `folder` is read-only to this process from now on; else why not.
inline std::string makeFolderReadOnly(const std::filesystem::path& folder) {
    if (::geteuid() != 0) {
        if (::chmod(folder.c_str(), 0555) != 0) return "chmod failed";
        return {};
    }
    if (::unshare(CLONE_NEWNS) != 0) return "no mount namespace of its own";
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return "the mounts could not be made private";
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return "the folder could not be mounted read-only";
    return {};
}

}  // namespace rwtest
