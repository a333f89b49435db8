#pragma once
// A folder on a disk of its own that is full to the last byte: a small memory file system mounted
// in a mount namespace private to the test process, then filled. Mounting needs the right to (the
// test runs as root, as CI does); without it ready() is false and `why` says what was refused.
// The file system goes when the object does; what was written into the folder goes with it.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace rwtest {

class FullFolder {
  public:
    explicit FullFolder(std::filesystem::path path) : path_(std::move(path)) {
        std::filesystem::create_directories(path_);
        if (::unshare(CLONE_NEWNS) != 0) {
            refused("a mount namespace of its own");
        } else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            // Mounts made here stay out of the rest of the machine.
            refused("private mounts");
        } else if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
            refused("a small file system");
        } else {
            mounted_ = true;
        }
    }
    ~FullFolder() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;

    // Fills the disk: the folder then holds a file "filler" and no byte more fits.
    void fill() {
        const int fd = ::open((path_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        char block[4096] = {};
        while (fd >= 0 && ::write(fd, block, sizeof block) > 0) {
        }
        if (fd >= 0) ::close(fd);
    }

    bool ready() const { return mounted_; }
    const std::filesystem::path& path() const { return path_; }
    std::string why;

  private:
    void refused(const char* what) {
        why = std::string("the test process may not have ") + what + ": " + std::strerror(errno);
    }

    std::filesystem::path path_;
    bool mounted_ = false;
};

}  // namespace rwtest
