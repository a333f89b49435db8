// A file of this user's opened where it stands (files/OwnFile.h), as the locks open theirs and a
// log is added to (AppendTo): what stands at the name is opened only when it is a regular file of
// this user's, and anything else is refused at once, in words, without being followed, written or
// waited on.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include "files/OwnFile.h"
#include "files/WorkFile.h"
#include "support/FileBytes.h"
#include "support/TestDatabase.h"
#include "support/Wait.h"

namespace {

namespace fs = std::filesystem;

// What a call answered, as a child process reports it.
struct Answer {
    bool ended = false;  // false: the call waited, and the child was ended
    bool opened = false;
    bool created = false;
    files::Found found = files::Found::Nothing;
    int error = 0;
    int appendError = 0;  // AppendTo's answer for the same name
};

// Opens `path` in a child process, then adds a line to it with AppendTo: a call that waits keeps
// the child from ending, and fails the test instead of holding it.
Answer openInChild(const fs::path& path, int access, bool make) {
    int report[2];
    if (::pipe(report) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        const files::OwnFile f = files::OpenOwnFile(path.string(), access, make, 0600);
        Answer a{true, f.fd >= 0, f.created, f.found, f.error, 0};
        if (f.fd >= 0) ::close(f.fd);
        a.appendError = files::AppendTo(path.string(), "a line\n", 7, 0600);
        [[maybe_unused]] const ssize_t n = ::write(report[1], &a, sizeof a);
        ::_exit(0);
    }
    ::close(report[1]);
    int status = 0;
    const bool ended = rwtest::waitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; });
    Answer a;
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    } else if (::read(report[0], &a, sizeof a) != ssize_t(sizeof a)) {
        a = Answer{};
        a.ended = true;
        a.error = -1;  // the child did not report
    }
    ::close(report[0]);
    return a;
}

int modeOf(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

TEST(OwnFile, OnlyARegularFileOfThisUsersIsOpenedAndAnythingElseIsRefusedAtOnceInWords) {
    const fs::path root = rwtest::makeTempFolder("own-file");
    const fs::path name = root / "program.lock";
    const fs::path outside = root / "outside";
    const fs::path nowhere = root / "nowhere";
    struct Case {
        const char* name;
        std::function<bool()> plant;  // false: this user cannot set it up
        files::Found found;           // Nothing: opened
        int error;
        const char* words;  // after "its lock file <name>"
    };
    const Case cases[] = {
        {"nothing there", [] { return true; }, files::Found::Nothing, 0, ""},
        {"a file of this user's", [&] { return bool(std::ofstream(name) << "kept\n"); },
         files::Found::Nothing, 0, ""},
        {"a link to a file of this user's",
         [&] { return ::symlink(outside.c_str(), name.c_str()) == 0; }, files::Found::Link, ELOOP,
         " is a link, not a lock file"},
        {"a link that leads nowhere", [&] { return ::symlink(nowhere.c_str(), name.c_str()) == 0; },
         files::Found::Link, ELOOP, " is a link, not a lock file"},
        {"a folder", [&] { return fs::create_directory(name); }, files::Found::Folder, EISDIR,
         " is a folder, not a lock file"},
        {"a pipe", [&] { return ::mkfifo(name.c_str(), 0600) == 0; }, files::Found::Pipe, ENXIO,
         " is a pipe, not a lock file"},
        {"another user's file",
         [&] {
             return ::close(::open(name.c_str(), O_CREAT | O_WRONLY, 0666)) == 0 &&
                    ::chown(name.c_str(), 4321, 4321) == 0;
         },
         files::Found::OtherUser, EACCES, " belongs to another user"},
    };
    struct Access {
        const char* name;
        int flags;
        bool make;
    };
    const Access accesses[] = {{"read, as found", O_RDONLY, false},
                               {"read and write, made when missing", O_RDWR, true},
                               {"append, made when missing", O_WRONLY | O_APPEND, true}};
    for (const Case& c : cases) {
        for (const Access& how : accesses) {
            SCOPED_TRACE(std::string(c.name) + ", " + how.name);
            std::error_code ec;
            fs::remove_all(name, ec);
            fs::remove_all(nowhere, ec);
            std::ofstream(outside) << "the user's own file";
            if (!c.plant()) {
                ASSERT_NE(::geteuid(), 0u) << "could not plant " << c.name;
                std::cout << "[  SKIPPED ] " << c.name << ": this user cannot give a file to "
                          << "another user\n";
                continue;
            }
            // The bits asked for, whatever the umask.
            const mode_t umask = ::umask(0277);
            const Answer a = openInChild(name, how.flags, how.make);
            ::umask(umask);
            ASSERT_TRUE(a.ended) << "the open waited on what stands at the name";
            const bool missing = std::string(c.name) == "nothing there";
            if (c.found == files::Found::Nothing && !(missing && !how.make)) {
                EXPECT_TRUE(a.opened);
                EXPECT_EQ(a.created, missing);
                EXPECT_EQ(a.error, 0);
                EXPECT_EQ(a.appendError, 0);
                ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(name)));
                if (missing) {
                    EXPECT_EQ(modeOf(name), 0600);
                }
                // What was there is added to, never made anew.
                EXPECT_EQ(rwtest::bytesOf(name), std::string(missing ? "" : "kept\n") + "a line\n");
            } else if (missing) {
                // Nothing is made where the call was only to open what stands there.
                EXPECT_FALSE(a.opened);
                EXPECT_EQ(a.found, files::Found::Nothing);
                EXPECT_EQ(a.error, ENOENT);
            } else {
                EXPECT_FALSE(a.opened);
                EXPECT_EQ(a.found, c.found);
                EXPECT_EQ(a.error, c.error);
                EXPECT_EQ(a.appendError, c.error);
                files::OwnFile refused;
                refused.found = a.found;
                EXPECT_EQ(files::RefusalOf(refused, name.string(), "lock file"),
                          "its lock file " + name.string() + c.words);
            }
            // Nothing is followed, nor made where a link leads.
            EXPECT_EQ(rwtest::bytesOf(outside), "the user's own file");
            EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
        }
    }
    fs::remove_all(root);
}

}  // namespace
