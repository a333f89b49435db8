#pragma once
// A full disk under one folder, for the files SQLite writes: once `allowed` bytes have gone into
// files under the folder, every further write there fails as on a full disk (ENOSPC). It works
// through the system-call hooks of SQLite's own unix file layer, so it needs no mount and no
// rights, and the program's code meets the failure where a full disk would give it. One at a
// time; the hooks are back to the system's when the object goes.

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

namespace exporttest {

class FullDisk {
  public:
    FullDisk(const std::filesystem::path& folder, size_t allowed) {
        state() = {std::filesystem::canonical(folder).string() + "/", allowed};
        vfs_ = sqlite3_vfs_find(nullptr);
        hook("write", reinterpret_cast<sqlite3_syscall_ptr>(&write), 0);
        hook("pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&pwrite), 1);
        hook("pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&pwrite64), 2);
    }
    ~FullDisk() {
        for (const char* name : {"write", "pwrite", "pwrite64"})
            vfs_->xSetSystemCall(vfs_, name, nullptr);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    struct State {
        std::string folder;
        size_t left = 0;
        sqlite3_syscall_ptr original[3] = {};
    };
    static State& state() {
        static State s;
        return s;
    }
    void hook(const char* name, sqlite3_syscall_ptr replacement, int slot) {
        state().original[slot] = vfs_->xGetSystemCall(vfs_, name);
        if (state().original[slot]) vfs_->xSetSystemCall(vfs_, name, replacement);
    }
    // Whether a write of `bytes` into the file behind `fd` finds the disk full.
    static bool full(int fd, size_t bytes) {
        char link[64], path[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t length = ::readlink(link, path, sizeof path - 1);
        if (length < 0) return false;
        path[length] = '\0';
        State& s = state();
        if (std::string(path).rfind(s.folder, 0) != 0) return false;
        if (bytes <= s.left) {
            s.left -= bytes;
            return false;
        }
        s.left = 0;
        return true;
    }
    static ssize_t write(int fd, const void* data, size_t bytes) {
        if (full(fd, bytes)) return errno = ENOSPC, -1;
        return reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(state().original[0])(
            fd, data, bytes);
    }
    static ssize_t pwrite(int fd, const void* data, size_t bytes, off_t at) {
        if (full(fd, bytes)) return errno = ENOSPC, -1;
        return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(
            state().original[1])(fd, data, bytes, at);
    }
    static ssize_t pwrite64(int fd, const void* data, size_t bytes, off64_t at) {
        if (full(fd, bytes)) return errno = ENOSPC, -1;
        return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off64_t)>(
            state().original[2])(fd, data, bytes, at);
    }

    sqlite3_vfs* vfs_ = nullptr;
};

}  // namespace exporttest
