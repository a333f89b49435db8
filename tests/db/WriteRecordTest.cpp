// The record of what the program writes to its database: the digest a write brings up to date is
// the one a reading of the whole file gives, whatever the writes (in place, past the end, across
// blocks, a cut and a growth), and the one its format defines; every write through SQLite, from
// any connection, keeps the record true of the file while a record is kept, names no other
// program where none wrote, and keeps no record of any other file; and the digest the record
// predicts at a checkpoint's start is the one the whole log gives the file, whoever wrote the log.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>
// The hash of the digest's format, compiled here: not the program's own call of it.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "support/FileBytes.h"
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
    // The digest is the one its format defines, which the records on the disk hold: the sum of
    // each block's 128-bit XXH3 keyed by the block's place.
    {
        rwdb::FileDigest now;
        ASSERT_TRUE(rwdb::digestOfFile(fd, now));
        const off_t size = ::lseek(fd, 0, SEEK_END);
        uint64_t sum[2] = {0, 0};
        std::string block(size_t(rwdb::kDigestBlock), '\0');
        for (off_t at = 0; at < size; at += rwdb::kDigestBlock) {
            const size_t length = size_t(std::min<off_t>(rwdb::kDigestBlock, size - at));
            ASSERT_EQ(::pread(fd, block.data(), length, at), ssize_t(length));
            const XXH128_hash_t h =
                XXH3_128bits_withSeed(block.data(), length, XXH64_hash_t(at / rwdb::kDigestBlock));
            sum[0] += h.low64;
            sum[1] += h.high64;
        }
        EXPECT_EQ(now.size, size);
        EXPECT_TRUE(now.sum[0] == sum[0] && now.sum[1] == sum[1]) << "not the format's digest";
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
        // Larger than SQLite's cache: pages written over their own frames, whose headers SQLite
        // writes again with their checksums before the commit.
        "PRAGMA cache_size = 5; BEGIN; UPDATE t SET v = randomblob(2000); UPDATE t SET v = "
        "randomblob(1000); COMMIT",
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
        // Only this process wrote the log, which is not ended while it is the file's.
        EXPECT_FALSE(r->others);
        if (r->log.known) {
            EXPECT_FALSE(r->wasEnded(r->log.salts));
        }
    }
    EXPECT_FALSE(fs::exists(rwdb::recordPath(other.string())));
}

// A connection through the file layer named (nullptr: the default, which keeps the record).
struct Connection {
    sqlite3* db = nullptr;
    Connection(const fs::path& file, const char* layer) {
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, layer), SQLITE_OK);
    }
    ~Connection() { sqlite3_close(db); }
    void exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "") << " (" << sql << ")";
        sqlite3_free(error);
    }
};

// A database at `file` in the journal mode `mode` with pages of `pageSize` and the table t, `then`
// run on it, whose record this process keeps from then on.
void keptDatabase(const fs::path& file, const std::string& mode, int pageSize = 4096,
                  const std::string& then = {}) {
    rwtest::exec(file, "PRAGMA page_size = " + std::to_string(pageSize) +
                           "; PRAGMA journal_mode = " + mode +
                           "; CREATE TABLE t (k INTEGER PRIMARY KEY, v BLOB); " + then);
    ASSERT_EQ(rwdb::keepWriteRecord(file.string()), 0);
}

// The time a test's mark `n` is given.
constexpr int64_t kMarkTime = 1700000000;

std::string rows(int count, int size) {
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(count) + ") INSERT INTO t (v) SELECT randomblob(" + std::to_string(size) +
           ") FROM n";
}

// A save of one row under the program's mark `mark`, called as the program calls it: with the
// write lock held, after the save's writes and before its COMMIT. `rollBack`: the save is rolled
// back instead.
void markedSave(Connection& c, const fs::path& file, int64_t mark, bool rollBack = false) {
    c.exec("BEGIN IMMEDIATE; INSERT INTO t (v) VALUES (randomblob(3000))");
    rwdb::markCommitting(file.string(), mark, kMarkTime + mark);
    c.exec(rollBack ? "ROLLBACK" : "COMMIT");
}

std::optional<rwdb::CommitMark> recordsMark(const fs::path& file) {
    const std::optional<rwdb::WriteRecord> r = rwdb::readWriteRecord(file.string()).record;
    EXPECT_TRUE(r);
    return r ? r->mark : std::nullopt;
}

// The record names the mark of the program's last commit on the disk, with its time, from the next
// record write on: a commit without a mark, or a transaction rolled back after its mark was called
// (its pages in the file or the log already), leaves it as it was; a commit whose log is not
// synced yet is not named, until the log is synced. In either journal mode.
TEST(WriteRecord, TheRecordNamesTheMarkOfTheLastCommitOnTheDisk) {
    struct Case {
        const char* name;
        const char* mode;
        std::function<void(Connection&, const fs::path&)> saves;
        std::optional<int64_t> named;  // the mark the record names after them
    };
    const auto checkpoint = [](Connection& c) { c.exec("PRAGMA wal_checkpoint(PASSIVE)"); };
    // A marked save, then one rolled back after its pages went out of SQLite's cache, its mark
    // called, then a save without a mark.
    const auto rolledBack = [](Connection& c, const fs::path& f) {
        markedSave(c, f, 1);
        c.exec("PRAGMA cache_size = 5; BEGIN; " + rows(200, 3000));
        rwdb::markCommitting(f.string(), 2, kMarkTime + 2);
        c.exec("ROLLBACK");
        c.exec(rows(1, 3000));
    };
    const Case cases[] = {
        {"a marked save, taken into the file", "WAL",
         [&](Connection& c, const fs::path& f) {
             markedSave(c, f, 1);
             checkpoint(c);
         },
         1},
        {"no save marked", "WAL",
         [&](Connection& c, const fs::path&) {
             c.exec(rows(1, 3000));
             checkpoint(c);
         },
         std::nullopt},
        {"a save without a mark after a marked one", "WAL",
         [&](Connection& c, const fs::path& f) {
             markedSave(c, f, 1);
             markedSave(c, f, 2);
             c.exec(rows(1, 3000));
             checkpoint(c);
         },
         2},
        {"a marked save rolled back after its pages went into the log", "WAL",
         [&](Connection& c, const fs::path& f) {
             rolledBack(c, f);
             checkpoint(c);
         },
         1},
        {"a marked save, rollback-journal mode", "DELETE",
         [&](Connection& c, const fs::path& f) { markedSave(c, f, 1); }, 1},
        {"a marked save rolled back after its pages went into the file, rollback-journal mode",
         "DELETE", rolledBack, 1},
        // After a checkpoint cut short, each commit writes the record as its write lock goes.
        {"a save after a checkpoint cut short, its log synced as it commits", "WAL",
         [&](Connection& c, const fs::path& f) {
             markedSave(c, f, 1);
             Connection reader(f, nullptr);
             reader.exec("BEGIN; SELECT count(*) FROM t");
             markedSave(c, f, 2);
             checkpoint(c);
             markedSave(c, f, 3);
             reader.exec("COMMIT");
         },
         3},
        {"a save after a checkpoint cut short, its log not synced yet", "WAL",
         [&](Connection& c, const fs::path& f) {
             c.exec("PRAGMA synchronous = NORMAL");
             markedSave(c, f, 1);
             Connection reader(f, nullptr);
             reader.exec("BEGIN; SELECT count(*) FROM t");
             markedSave(c, f, 2);
             checkpoint(c);  // syncs the log: 2 is on the disk
             markedSave(c, f, 3);
             reader.exec("COMMIT");
         },
         2},
    };
    const fs::path folder = makeTempFolder("rwtest-mark-");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / ("marked" + std::to_string(++n) + ".mdb");
        keptDatabase(file, c.mode);
        {
            Connection here(file, nullptr);
            here.exec("PRAGMA wal_autocheckpoint = 0");
            c.saves(here, file);
            const std::optional<rwdb::CommitMark> named = recordsMark(file);
            if (c.named) {
                EXPECT_TRUE(named == rwdb::CommitMark({*c.named, kMarkTime + *c.named}))
                    << (named ? named->mark : -1);
            } else {
                EXPECT_FALSE(named) << named->mark;
            }
        }
        rwdb::stopKeepingWriteRecord(file.string());
    }
}

// A start keeps the mark the record knew where it begins the record again, or takes the one it
// read of the file; a copy written by a release before the mark leaves the mark the other copy
// holds.
TEST(WriteRecord, TheMarkOutlastsARecordBegunAgainAndAnEarlierReleasesWrite) {
    const fs::path file = makeTempFolder("rwtest-mark-kept-") / "kept.mdb";
    keptDatabase(file, "WAL");
    {
        Connection here(file, nullptr);
        markedSave(here, file, 7);
    }
    rwdb::stopKeepingWriteRecord(file.string());
    const rwdb::CommitMark seven{7, kMarkTime + 7}, given{9, kMarkTime + 9};
    EXPECT_TRUE(recordsMark(file) == seven);
    // Written by another program since: the record is begun again.
    rwtest::exec(file, rows(1, 3000));
    ASSERT_EQ(rwdb::keepWriteRecord(file.string()), 0);
    rwdb::stopKeepingWriteRecord(file.string());
    EXPECT_TRUE(recordsMark(file) == seven);
    rwdb::KeepFrom from;
    from.mark = given;
    ASSERT_EQ(rwdb::keepWriteRecord(file.string(), from), 0);
    rwdb::stopKeepingWriteRecord(file.string());
    EXPECT_TRUE(recordsMark(file) == given);
    // An earlier release writes a copy whose mark block this release never wrote: the mark block
    // of the newest copy blanked is that copy.
    rwdb::RecordFile record(file.string());
    ASSERT_EQ(record.open(), 0);
    std::optional<rwdb::WriteRecord> r = record.read().record;
    ASSERT_TRUE(r);
    r->mark.reset();
    ASSERT_EQ(record.write(*r), 0);
    std::string bytes = bytesOf(rwdb::recordPath(file.string()));
    const size_t block = (r->sequence % 2) * 4096, markAt = block + 528;
    ASSERT_GT(bytes.size(), markAt + 64);
    std::fill(bytes.begin() + std::ptrdiff_t(markAt), bytes.begin() + std::ptrdiff_t(markAt + 64),
              '\0');
    std::ofstream(rwdb::recordPath(file.string()), std::ios::binary | std::ios::trunc) << bytes;
    const rwdb::RecordRead read = rwdb::readWriteRecord(file.string());
    ASSERT_TRUE(read.record);
    EXPECT_EQ(read.record->sequence, r->sequence);
    EXPECT_FALSE(read.damaged);
    EXPECT_TRUE(read.record->mark == given);
}

// The record file as a power cut leaves it after writes that were not synced: each block written
// since the copy on the disk (`onDisk`, its bytes then) lost, or written only in its first sector.
std::string afterAPowerCut(const std::string& onDisk, const std::string& now, bool firstSector) {
    std::string left = onDisk;
    left.resize(std::max(onDisk.size(), now.size()), '\0');
    for (size_t at = 0; at < now.size(); at += 4096) {
        const size_t length = std::min<size_t>(4096, now.size() - at);
        if (now.compare(at, length, left, at, length) == 0 || !firstSector) continue;
        left.replace(at, std::min<size_t>(512, length), now, at, std::min<size_t>(512, length));
    }
    return left;
}

// The record file's bytes at its last sync.
std::string recordOnTheDisk;
fs::path recordWatched;
void keepWhatIsOnTheDisk(rwdb::RecordWriteStage stage) {
    if (stage == rwdb::RecordWriteStage::OnTheDisk) recordOnTheDisk = bytesOf(recordWatched);
}

// A write of the record that is not synced never lands in the block of the copy on the disk: a
// power cut that loses two such writes in a row, whole or but for a sector, leaves the copy that
// was on the disk whole, whether this process or another wrote it.
TEST(WriteRecord, TwoUnsyncedWritesLostToAPowerCutLeaveTheCopyOnTheDiskWhole) {
    struct Case {
        const char* name;
        // The writes, then the power cut (`cut`), while the files are still open.
        std::function<void(const fs::path&, const std::function<void()>& cut)> writes;
    };
    const auto write = [](rwdb::RecordFile& record, bool sync) {
        rwdb::RecordFile::Lock lock(record);
        std::optional<rwdb::WriteRecord> r = record.read().record;
        ASSERT_TRUE(r);
        r->heldThrough += 1;
        ASSERT_EQ(record.write(*r, sync), 0);
    };
    const Case cases[] = {
        {"two saves after a checkpoint cut short",
         [](const fs::path& f, const std::function<void()>& cut) {
             Connection here(f, nullptr), reader(f, nullptr);
             here.exec("PRAGMA wal_autocheckpoint = 0; " + rows(50, 3000));
             reader.exec("BEGIN; SELECT count(*) FROM t");
             here.exec(rows(50, 3000));
             here.exec("PRAGMA wal_checkpoint(PASSIVE)");  // its record synced
             here.exec(rows(1, 3000));
             here.exec(rows(1, 3000));
             cut();
             reader.exec("COMMIT");
         }},
        {"a synced write, then two that are not",
         [&](const fs::path& f, const std::function<void()>& cut) {
             rwdb::RecordFile record(f.string());
             ASSERT_EQ(record.open(), 0);
             write(record, true);
             write(record, false);
             write(record, false);
             cut();
         }},
        {"an unsynced write of this process's, then one of another process's",
         [&](const fs::path& f, const std::function<void()>& cut) {
             rwdb::RecordFile mine(f.string()), another(f.string());
             ASSERT_EQ(mine.open(), 0);
             ASSERT_EQ(another.open(), 0);
             write(mine, true);
             write(mine, false);
             write(another, false);
             cut();
         }},
    };
    const fs::path folder = makeTempFolder("rwtest-two-unsynced-");
    int n = 0;
    for (const Case& c : cases) {
        for (const bool firstSector : {false, true}) {
            SCOPED_TRACE(std::string(c.name) +
                         (firstSector ? ", each block but its first sector lost" : ", lost whole"));
            const fs::path file = folder / ("kept" + std::to_string(++n) + ".mdb");
            keptDatabase(file, "WAL");
            recordWatched = rwdb::recordPath(file.string());
            recordOnTheDisk.clear();
            std::string written;
            rwdb::setRecordWriteHook(keepWhatIsOnTheDisk);
            c.writes(file, [&] {
                rwdb::setRecordWriteHook(nullptr);
                written = bytesOf(recordWatched);
            });
            rwdb::setRecordWriteHook(nullptr);
            rwdb::stopKeepingWriteRecord(file.string());
            ASSERT_FALSE(recordOnTheDisk.empty()) << "no write was synced";
            ASSERT_NE(written, recordOnTheDisk) << "every write was synced";
            const fs::path onDisk = folder / ("on-disk" + std::to_string(n) + ".mdb"),
                           cut = folder / ("cut" + std::to_string(n) + ".mdb");
            for (const fs::path& f : {onDisk, cut}) std::ofstream(f).close();
            std::ofstream(rwdb::recordPath(onDisk.string()), std::ios::binary) << recordOnTheDisk;
            std::ofstream(rwdb::recordPath(cut.string()), std::ios::binary)
                << afterAPowerCut(recordOnTheDisk, written, firstSector);
            const std::optional<rwdb::WriteRecord> was =
                rwdb::readWriteRecord(onDisk.string()).record;
            const std::optional<rwdb::WriteRecord> left =
                rwdb::readWriteRecord(cut.string()).record;
            ASSERT_TRUE(was);
            if (!left) {
                ADD_FAILURE() << "no whole copy is left";
                continue;
            }
            EXPECT_EQ(left->sequence, was->sequence) << "not the copy that was on the disk";
            EXPECT_EQ(left->heldThrough, was->heldThrough);
        }
    }
}

// What the record's page list says the file held as the checkpoint began, checked against the
// file's bytes at its first write.
fs::path listChecked;
int listsChecked = 0;
std::string listFault;
void checkTheListAtTheFirstWrite() {
    const std::optional<rwdb::WriteRecord> r = rwdb::readWriteRecord(listChecked.string()).record;
    if (!r || !r->writing || !r->momentKnown) return;
    const std::optional<std::vector<rwdb::PageBefore>> pages =
        rwdb::readPagesBefore(listChecked.string(), *r);
    if (!pages) {
        listFault = "no page list";
        return;
    }
    const std::string file = bytesOf(listChecked);
    for (const rwdb::PageBefore& p : *pages) {
        for (size_t i = 0; i < p.sectors.size(); ++i) {
            const size_t at = (p.page - 1) * (p.sectors.size() * 512) + i * 512;
            std::string sector = at < file.size() ? file.substr(at, 512) : std::string();
            sector.resize(512, '\0');
            if (XXH3_64bits_withSeed(sector.data(), 512, XXH64_hash_t(at / 512)) != p.sectors[i])
                listFault = "page " + std::to_string(p.page) + ", sector " + std::to_string(i);
        }
    }
    ++listsChecked;
    rwdb::setDatabaseWriteHook(nullptr);
}

// As a checkpoint begins, the record's list of the pages it may write holds what each of their
// sectors holds in the file: read from the file, or kept from the frames an earlier checkpoint of
// this process took into it; a page the file does not reach yet holds zeros.
TEST(WriteRecord, TheListOfWhatACheckpointsPagesHoldIsWhatTheFileHolds) {
    struct Case {
        const char* name;
        int pageSize;
        int checkpointsBefore;
    };
    const Case cases[] = {
        {"the first checkpoint of the process", 4096, 0},
        {"after checkpoints of the process took the same pages in", 4096, 2},
        {"pages of 8 KB", 8192, 2},
    };
    const fs::path folder = makeTempFolder("rwtest-page-list-");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / ("kept" + std::to_string(++n) + ".mdb");
        keptDatabase(file, "WAL", c.pageSize, rows(200, 3000));
        {
            Connection here(file, nullptr);
            here.exec("PRAGMA wal_autocheckpoint = 0");
            for (int i = 0; i < c.checkpointsBefore; ++i)
                here.exec("UPDATE t SET v = randomblob(3000) WHERE k % 3 = " + std::to_string(i) +
                          "; " + rows(20, 3000) + "; PRAGMA wal_checkpoint(PASSIVE)");
            here.exec("UPDATE t SET v = randomblob(3000); " + rows(50, 3000));
            listChecked = file;
            listsChecked = 0;
            listFault.clear();
            rwdb::setDatabaseWriteHook(checkTheListAtTheFirstWrite);
            here.exec("PRAGMA wal_checkpoint(PASSIVE)");
            rwdb::setDatabaseWriteHook(nullptr);
        }
        rwdb::stopKeepingWriteRecord(file.string());
        EXPECT_EQ(listsChecked, 1) << "no list was kept";
        EXPECT_EQ(listFault, "") << "the list differs from the file";
    }
}

// A checkpoint cut short by a reader's snapshot leaves the record with the digest the whole log
// gives the file: the one a checkpoint of a copy of the database and its log by a program that
// keeps no record leaves it with. The log written here alone, with pages of a save written over
// their own frames (a save larger than SQLite's cache), with frames of a save undone written over
// by another program, with another program's frames among its own (more of them than one read of
// the log takes), and begun by another program, with pages of 4 and of 8 KB; and the digest each
// commit after it brings forward, the file growing, its pages written again, or cut by a vacuum.
TEST(WriteRecord, TheDigestACheckpointPredictsIsTheOneTheWholeLogGivesTheFile) {
    struct Step {
        bool here;  // through the record, else a connection of SQLite's own file layer
        std::string sql;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;  // after the first, a reader holds its snapshot
        int pageSize = 4096;
        std::vector<std::string> after = {};  // saves here after the checkpoint, each a commit
    };
    const std::string small = "PRAGMA cache_size = 5; ";
    const Case cases[] = {
        {"the log written here", {{true, rows(50, 3000)}, {true, rows(100, 3000)}}},
        {"a save larger than the cache, its pages written over their frames",
         {{true, rows(50, 3000)},
          {true,
           small + "BEGIN; " + rows(300, 1000) + "; UPDATE t SET v = randomblob(900); COMMIT"}}},
        {"a save undone, its frames written over by another program",
         {{true, rows(50, 3000)},
          {true, small + "BEGIN; " + rows(300, 3000) + "; ROLLBACK"},
          {false, rows(100, 3000)}}},
        {"another program's save between saves here",
         {{true, rows(50, 3000)}, {false, rows(100, 3000)}, {true, rows(100, 3000)}}},
        {"the log begun by another program", {{false, rows(50, 3000)}, {true, rows(100, 3000)}}},
        {"more of another program's frames than a read of the log takes",
         {{true, rows(50, 3000)}, {false, rows(700, 3000)}, {true, rows(100, 3000)}}},
        {"pages of 8 KB",
         {{false, rows(50, 6000)}, {true, rows(100, 6000)}, {false, rows(100, 6000)}},
         8192,
         {}},
        {"saves after the checkpoint, the file growing and its pages written again",
         {{true, rows(50, 3000)}, {true, rows(100, 3000)}},
         4096,
         {rows(30, 3000), rows(1, 3000), "UPDATE t SET v = randomblob(3000) WHERE k % 7 = 0",
          rows(200, 3000)}},
        {"saves after the checkpoint, the file cut by a vacuum",
         {{true, rows(50, 3000)}, {true, rows(100, 3000)}},
         4096,
         {rows(30, 3000), "DELETE FROM t WHERE k % 2 = 0", "VACUUM", rows(5, 3000)}},
    };
    const fs::path folder = makeTempFolder("rwtest-predicted-");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / ("kept" + std::to_string(++n) + ".mdb");
        keptDatabase(file, "WAL", c.pageSize);
        {
            Connection here(file, nullptr), other(file, "unix"), reader(file, nullptr);
            here.exec("PRAGMA wal_autocheckpoint = 0");
            other.exec("PRAGMA wal_autocheckpoint = 0");
            for (size_t i = 0; i < c.steps.size(); ++i) {
                (c.steps[i].here ? here : other).exec(c.steps[i].sql);
                if (i == 0) reader.exec("BEGIN; SELECT count(*) FROM t");
            }
            int log = 0, done = 0;
            ASSERT_EQ(
                sqlite3_wal_checkpoint_v2(here.db, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &done),
                SQLITE_OK);
            ASSERT_GT(done, 0) << "the checkpoint took nothing in";
            ASSERT_LT(done, log) << "the checkpoint was not cut short";
            for (const std::string& sql : c.after) here.exec(sql);
            const std::optional<rwdb::WriteRecord> r = rwdb::readWriteRecord(file.string()).record;
            ASSERT_TRUE(r);
            ASSERT_TRUE(r->writing && r->wholeKnown) << "the record predicts nothing";
            // Another program takes the whole log into a copy of the files.
            const fs::path copy = folder / ("copy" + std::to_string(n) + ".mdb");
            fs::copy_file(file, copy);
            fs::copy_file(file.string() + "-wal", copy.string() + "-wal");
            rwtest::exec(copy, "PRAGMA wal_checkpoint(TRUNCATE)");
            EXPECT_TRUE(r->whole == digestOf(copy)) << "the predicted digest is not the file's";
            reader.exec("COMMIT");
        }
        rwdb::stopKeepingWriteRecord(file.string());
    }
}

// A checkpoint counts the pages it takes from frames this process wrote by the hashes they got as
// they went into the log: where the log holds other bytes there (another program's save written
// over the frames of a save undone here, the same pages in the same order), or frames of another
// program's among them, the record's digest is still that of the file the checkpoint leaves.
TEST(WriteRecord, ACheckpointOverFramesAnotherProgramWroteLeavesTheRecordsDigestTheFiles) {
    struct Step {
        bool here;  // through the record, else a connection of SQLite's own file layer
        std::string sql;
    };
    const std::string undone =
        "PRAGMA cache_size = 5; BEGIN; UPDATE t SET v = randomblob(3000); ROLLBACK";
    const std::string same =
        "PRAGMA cache_size = 5; BEGIN; UPDATE t SET v = randomblob(3000); COMMIT";
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"the frames of a save undone here written over by another program's",
         {{true, "UPDATE t SET v = randomblob(3000) WHERE k = 1"}, {true, undone}, {false, same}}},
        {"another program's save of the same pages between saves here",
         {{true, "UPDATE t SET v = randomblob(3000) WHERE k % 2 = 0"},
          {false, "UPDATE t SET v = randomblob(3000) WHERE k % 2 = 0"},
          {true, "UPDATE t SET v = randomblob(3000) WHERE k % 3 = 0"}}},
    };
    const fs::path folder = makeTempFolder("rwtest-checkpointed-");
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / ("kept" + std::to_string(++n) + ".mdb");
        keptDatabase(file, "WAL", 4096, rows(100, 3000) + "; PRAGMA wal_checkpoint(TRUNCATE)");
        {
            Connection here(file, nullptr), other(file, "unix");
            here.exec("PRAGMA wal_autocheckpoint = 0");
            other.exec("PRAGMA wal_autocheckpoint = 0");
            for (const Step& step : c.steps) (step.here ? here : other).exec(step.sql);
            int log = 0, done = 0;
            ASSERT_EQ(
                sqlite3_wal_checkpoint_v2(here.db, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &done),
                SQLITE_OK);
            ASSERT_EQ(done, log) << "the checkpoint did not take the whole log in";
        }
        const std::optional<rwdb::WriteRecord> r = rwdb::readWriteRecord(file.string()).record;
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->writing);
        ASSERT_TRUE(r->digestKnown);
        EXPECT_TRUE(r->digest == digestOf(file)) << "the record's digest is not the file's";
        rwdb::stopKeepingWriteRecord(file.string());
    }
}

}  // namespace
}  // namespace rwtest
