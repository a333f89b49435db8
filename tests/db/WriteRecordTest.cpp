// The record of what the program writes to its database: the digest a write brings up to date is
// the one a reading of the whole file gives, whatever the writes (in place, past the end, across
// blocks, a cut and a growth); and every write through SQLite, from any connection, keeps the
// record true of the file while a record is kept, and keeps no record of any other file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "support/SqliteQuery.h"
#include "support/TestDatabase.h"
#include "upgrade/FileDigest.h"
#include "upgrade/RawFile.h"
#include "upgrade/RecordingVfs.h"
#include "upgrade/WriteRecord.h"

namespace fs = std::filesystem;

namespace rwtest {
namespace {

struct Change {
    const char* name;
    int64_t offset;
    int64_t count;  // bytes written; -1: the file is resized to `offset`
};

// Applies the changes to a file and to the digest it began with, and compares the digest with the
// file's own after each.
TEST(FileDigest, AWriteOrAResizeGivesTheDigestOfTheWholeFileAfterIt) {
    const Change changes[] = {
        {"a write into an empty file", 0, 100},
        {"a write within the first block", 10, 20},
        {"a write across two blocks", 4000, 200},
        {"a write that grows the file by blocks", 4196, 9000},
        {"a write past the end, leaving a gap of zero bytes", 30000, 10},
        {"a write of whole blocks", 8192, 8192},
        {"a cut inside a block", 5000, -1},
        {"a cut at a block's end", 4096, -1},
        {"a growth with zero bytes", 20000, -1},
        {"a write at the very start", 0, 1},
        {"a cut to nothing", 0, -1},
        {"a write after the file was cut to nothing", 100, 5000},
    };
    const fs::path file = makeTempFolder("rwtest-digest-") / "file";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const rwdb::FileReader read = [fd](int64_t offset, int64_t count, unsigned char* into) {
        return ::pread(fd, into, size_t(count), off_t(offset)) == count;
    };
    std::mt19937 bytes(7);
    rwdb::FileDigest digest;
    ASSERT_TRUE(rwdb::digestOfFile(fd, digest));
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        if (c.count < 0) {
            ASSERT_TRUE(rwdb::digestAfterResize(digest, read, c.offset));
            ASSERT_EQ(::ftruncate(fd, c.offset), 0);
        } else {
            std::string data(size_t(c.count), '\0');
            for (char& b : data) b = static_cast<char>(bytes());
            ASSERT_TRUE(rwdb::digestAfterWrite(digest, read, c.offset, data.data(), c.count));
            ASSERT_EQ(::pwrite(fd, data.data(), data.size(), c.offset), c.count);
        }
        rwdb::FileDigest whole;
        ASSERT_TRUE(rwdb::digestOfFile(fd, whole));
        EXPECT_EQ(digest.size, whole.size);
        EXPECT_TRUE(digest == whole) << "the digest kept up to date differs from the file's";
    }
    // A file of other bytes at the same size has another digest.
    rwdb::FileDigest before;
    ASSERT_TRUE(rwdb::digestOfFile(fd, before));
    ASSERT_EQ(::pwrite(fd, "x", 1, 2000), 1);
    rwdb::FileDigest after;
    ASSERT_TRUE(rwdb::digestOfFile(fd, after));
    EXPECT_FALSE(before == after);
    ::close(fd);
}

rwdb::FileDigest digestOf(const fs::path& file) {
    rwdb::FileDigest d;
    EXPECT_TRUE(rwdb::digestOfFile(file.string(), d) == 0);
    return d;
}

// Saves in both journal modes, checkpoints (SQLite's automatic one among them) and the mode
// switch, each through a connection of its own: once the connection is gone, the record
// describes the file as it lies, and names no journal. A database whose record is not kept gets
// none.
TEST(WriteRecord, EveryWriteThroughSqliteKeepsTheRecordTrueOfTheFile) {
    const fs::path folder = makeTempFolder("rwtest-record-");
    const fs::path kept = folder / "kept.mdb", other = folder / "other.mdb";
    for (const fs::path& f : {kept, other})
        rwtest::exec(
            f, "PRAGMA journal_mode = DELETE; CREATE TABLE t (k INTEGER PRIMARY KEY, v BLOB)");
    ASSERT_EQ(rwdb::keepWriteRecord(kept.string()), 0);
    const char* saves[] = {
        "INSERT INTO t (v) VALUES (randomblob(3000))",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
        "INSERT INTO t (v) SELECT randomblob(3000) FROM n",
        "PRAGMA journal_mode = WAL",
        "UPDATE t SET v = randomblob(10) WHERE k % 3 = 0",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
        "INSERT INTO t (v) SELECT randomblob(3000) FROM n",  // past the automatic checkpoint
        "DELETE FROM t WHERE k % 2 = 0; PRAGMA wal_checkpoint(TRUNCATE)",
        "VACUUM",
    };
    for (const char* save : saves) {
        SCOPED_TRACE(save);
        rwtest::exec(kept, save);
        rwtest::exec(other, save);
        const std::optional<rwdb::WriteRecord> r = rwdb::readWriteRecord(kept.string()).record;
        ASSERT_TRUE(r);
        struct stat st {};
        ASSERT_EQ(::stat(kept.c_str(), &st), 0);
        EXPECT_TRUE(r->isFor(st));
        EXPECT_FALSE(r->writing);
        EXPECT_FALSE(r->journal);
        ASSERT_TRUE(r->digestKnown);
        EXPECT_TRUE(r->digest == digestOf(kept)) << "the record's digest is not the file's";
        EXPECT_TRUE(r->unchangedSince(st));
    }
    EXPECT_FALSE(fs::exists(rwdb::recordPath(other.string())));
}

}  // namespace
}  // namespace rwtest
