// The database held while the program decides how it opens: another SQLite program can neither
// read nor write it, in either journal mode, whatever this process opens and closes of it
// meanwhile, also once a copy is put in its place; the program's own question of who holds the
// file never counts the hold, and names another program's lock as the system gives it; ended,
// the program's own connection opens and so does another program's. And the snapshot of the
// files, by which a write made meanwhile is told.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "AnotherProgram.h"
#include "build/Sqlite.h"
#include "support/FileBytes.h"
#include "support/SqliteQuery.h"
#include "support/TestDatabase.h"
#include "support/Wait.h"
#include "upgrade/DatabaseHold.h"
#include "upgrade/JournalCheck.h"
#include "upgrade/RawFile.h"

namespace rwtest {
namespace {

namespace fs = std::filesystem;

const char* const kRead = "SELECT count(*) FROM t;";
const char* const kWrite = "INSERT INTO t VALUES (2);";

class Hold : public ::testing::Test {
  protected:
    Hold() : folder_(makeTempFolder("hold")) {}
    ~Hold() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // A database of one row in the journal mode `mode` ("DELETE" or "WAL"), no connection open.
    fs::path database(const std::string& mode = "WAL") {
        const fs::path file = folder_ / ("RADUZU-" + std::to_string(++made_) + ".mdb");
        exec(file,
             "PRAGMA journal_mode = " + mode + "; CREATE TABLE t (x); INSERT INTO t VALUES (1);");
        return file;
    }

    // Every file of the folder with its bytes.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> all;
        for (const auto& e : fs::directory_iterator(folder_))
            all[e.path().filename().string()] = bytesOf(e.path());
        return all;
    }

    fs::path folder_;
    int made_ = 0;
};

// What another SQLite program says of `sql` on the file, asked not to wait: empty where it ran.
std::string another(const fs::path& file, const std::string& sql) {
    AnotherProgram other(file);
    if (!other.run(".timeout 0")) return other.said();
    if (!other.run(sql)) return other.said().empty() ? "it ended" : other.said();
    return other.end() ? "" : other.said();
}

bool refused(const std::string& said) {
    return said.find("database is locked") != std::string::npos;
}

TEST_F(Hold, AnotherProgramCanNeitherReadNorWriteWhileHeldAndCanOnceEnded) {
    struct Case {
        const char* mode;
        const char* sql;
    };
    const Case cases[] = {
        {"DELETE", kRead},
        {"DELETE", kWrite},
        {"WAL", kRead},
        {"WAL", kWrite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + ": " + c.sql);
        const fs::path file = database(c.mode);
        const auto before = files();
        {
            rwdb::DatabaseHold hold(file.string());
            ASSERT_TRUE(hold.held()) << std::strerror(hold.error());
            const std::string said = another(file, c.sql);
            EXPECT_TRUE(refused(said)) << "another program was let in: " << said;
            EXPECT_TRUE(files() == before) << "a file was changed or made while held";
        }
        // The program's own connection, which waits for nobody, then another program's.
        rwdb::Database own(file.string(), SQLITE_OPEN_READWRITE);
        EXPECT_NO_THROW(own.exec(kRead)) << "the program's own connection was refused";
        EXPECT_EQ(another(file, c.sql), "") << "another program was refused after the hold";
    }
}

// What this process does with the files while it holds them, each of which closes what it opened.
TEST_F(Hold, ThisProcesssOpensAndClosesOfTheFileLeaveTheHold) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> does;
    };
    const Case cases[] = {
        {"a read below SQLite", [](const fs::path& f) { rwdb::RawFile(f.string()).read(0, 100); }},
        {"a copy of its bytes", [](const fs::path& f) { fs::copy_file(f, f.string() + ".copy"); }},
        {"a connection of its own, refused and closed",
         [](const fs::path& f) {
             rwdb::Database own(f.string(), SQLITE_OPEN_READWRITE);
             EXPECT_THROW(own.exec(kRead), rwdb::SqliteError) << "it stood in no one's way";
         }},
        {"another hold of it, ended", [](const fs::path& f) { rwdb::DatabaseHold(f.string()); }},
        {"another hold of it handed over, the one it came from ended, then it",
         [](const fs::path& f) {
             rwdb::DatabaseHold first(f.string());
             rwdb::DatabaseHold second(std::move(first));
             first.end();
         }},
        {"the question who holds it", [](const fs::path& f) { rwdb::heldElsewhere(f.string()); }},
        {"a snapshot of its files", [](const fs::path& f) { rwdb::FilesSnapshot::of(f.string()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = database();
        rwdb::DatabaseHold hold(file.string());
        ASSERT_TRUE(hold.held()) << std::strerror(hold.error());
        c.does(file);
        EXPECT_TRUE(refused(another(file, kRead))) << "the hold ended";
    }
}

// A kept copy put in the database's place: held before it gets the name, the name stays held.
TEST_F(Hold, ACopyPutInTheDatabasesPlaceIsHeldAtItsName) {
    const fs::path file = database();
    const fs::path copy = folder_ / "RADUZU.mdb.making";
    fs::copy_file(file, copy);
    rwdb::DatabaseHold hold(file.string());
    ASSERT_TRUE(hold.held()) << std::strerror(hold.error());
    ASSERT_EQ(hold.alsoHold(copy.string()), 0);
    fs::rename(copy, file);
    EXPECT_TRUE(refused(another(file, kRead))) << "the copy at the database's name was not held";
    hold.end();
    EXPECT_EQ(another(file, kRead), "");
}

TEST_F(Hold, WhoHoldsTheFileNeverCountsTheHoldAndNamesAnotherProgramsLock) {
    const fs::path file = database();
    {
        rwdb::DatabaseHold hold(file.string());
        ASSERT_TRUE(hold.held());
        EXPECT_EQ(rwdb::heldElsewhere(file.string()), 0) << "the hold was counted";
    }
    // Another program reading, beside this process's own reader and without one: named at once,
    // or through the table of locks behind this process's own lock.
    for (const bool ownReader : {false, true}) {
        SCOPED_TRACE(ownReader ? "beside a reader of this process" : "alone");
        AnotherProgram reader(file);
        ASSERT_TRUE(reader.run("BEGIN; SELECT count(*) FROM t;"));
        std::optional<rwdb::Database> own;
        if (ownReader) {
            own.emplace(file.string(), SQLITE_OPEN_READONLY);
            own->exec("BEGIN; SELECT count(*) FROM t;");
        }
        EXPECT_EQ(rwdb::heldElsewhere(file.string()), long(reader.pid()));
        rwdb::DatabaseHold hold(file.string());
        EXPECT_FALSE(hold.held()) << "held while another program reads it";
        EXPECT_EQ(hold.error(), EAGAIN) << std::strerror(hold.error());
    }
    // Another process's hold: a lock that names no process.
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        rwdb::DatabaseHold theirs(file.string());
        char c = theirs.held() ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1 || ::read(done[0], &c, 1) != 1) ::_exit(1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y') << "the other process could not hold the file";
    EXPECT_EQ(rwdb::heldElsewhere(file.string()), -1);
    EXPECT_EQ(rwdb::processName(-1), "another program");
    EXPECT_EQ(rwdb::DatabaseHold(file.string()).error(), EAGAIN);
    ASSERT_EQ(::write(done[1], &c, 1), 1);
    ::waitpid(child, nullptr, 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

// A process of another pid namespace asks while this one reads the file: the system names no
// process to it, and its table of locks does not list this one's lock at all.
TEST_F(Hold, AHolderThatTheSystemDoesNotNameIsAHolderAllTheSame) {
    const fs::path file = database();
    rwdb::Database own(file.string(), SQLITE_OPEN_READONLY);
    own.exec("BEGIN; SELECT count(*) FROM t;");
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNS) != 0) ::_exit(77);
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        const pid_t inside = ::fork();
        if (inside == 0) {
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("proc", "/proc", "proc", 0, nullptr) != 0)
                ::_exit(77);
            ::_exit(rwdb::heldElsewhere(file.string()) == -1 ? 0 : 1);
        }
        int status = 0;
        ::waitpid(inside, &status, 0);
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no pid namespace can be made here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the holder was not seen";
}

// The number of this process's open descriptors.
size_t openDescriptors() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// Asking again and again opens one description of the file, kept; one whose file is gone goes.
TEST_F(Hold, AskingKeepsOneDescriptionOfAFileAndLetsGoOfOneWhoseFileIsGone) {
    const fs::path first = database("DELETE"), second = database("DELETE");
    rwdb::heldElsewhere(second.string());
    const size_t before = openDescriptors();
    for (int i = 0; i < 20; ++i) rwdb::heldElsewhere(first.string());
    EXPECT_LE(openDescriptors(), before + 1) << "a description was opened at every question";
    fs::remove(first);
    rwdb::heldElsewhere(second.string());
    EXPECT_EQ(openDescriptors(), before) << "the description of a removed file was kept";
}

// The snapshot of the files tells each kind of write, and no read in rollback-journal mode.
TEST_F(Hold, TheSnapshotTellsAWriteToAnyOfTheFiles) {
    struct Case {
        const char* name;
        const char* mode;
        std::function<void(const fs::path&)> does;
        const char* changed;  // the file told, by what follows the database's name; null: none
    };
    const Case cases[] = {
        {"another program's read", "DELETE",
         [](const fs::path& f) { ASSERT_EQ(another(f, kRead), ""); }, nullptr},
        {"another program's save in place", "DELETE",
         [](const fs::path& f) { ASSERT_EQ(another(f, "UPDATE t SET x = 2;"), ""); }, ""},
        {"a byte past the header", "DELETE",
         [](const fs::path& f) {
             std::fstream file(f, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(4096 + 200);
             file.put('\x01');
         },
         ""},
        {"another program's save into the log", "WAL",
         [](const fs::path& f) { ASSERT_EQ(another(f, kWrite), ""); }, "-wal"},
        {"a journal left beside it", "DELETE",
         [](const fs::path& f) { std::ofstream(f.string() + "-journal") << "journal"; },
         "-journal"},
        {"the record written", "WAL",
         [](const fs::path& f) { std::ofstream(f.string() + "-record", std::ios::app) << "x"; },
         "-record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = database(c.mode);
        std::ofstream(file.string() + "-record") << "record";
        // A connection of this process keeps a log beside a file in write-ahead mode.
        std::optional<rwdb::Database> keeper;
        if (std::string(c.mode) == "WAL") {
            keeper.emplace(file.string(), SQLITE_OPEN_READWRITE);
            keeper->exec(kRead);
        }
        const rwdb::FilesSnapshot then = rwdb::FilesSnapshot::of(file.string());
        // A file system that keeps coarse times tells a write by them only once its clock has
        // moved on from the files' last change.
        const fs::path probe = folder_ / "probe";
        ASSERT_TRUE(waitFor([&] {
            std::ofstream(probe) << "x";
            return fs::last_write_time(probe) > fs::last_write_time(file) &&
                   fs::last_write_time(probe) > fs::last_write_time(file.string() + "-record");
        }));
        c.does(file);
        const std::string told = rwdb::FilesSnapshot::of(file.string()).changedSince(then);
        EXPECT_EQ(told, c.changed ? fs::canonical(file).string() + c.changed : "");
    }
}

}  // namespace
}  // namespace rwtest
