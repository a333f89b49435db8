// What a start after a kill checks of the file it takes the program's log into: on the boot that
// wrote the file, the record vouching for the file and the log, the folder on a local disk that is
// not removable, SQLite's recovery and, by SQLite's quick check, the tables the log writes (a log
// that leaves one of them failing it is set aside), or every tree where the log writes a page the
// walk of the tables' trees finds no table of (a value longer than a page), or tables that hold
// most of the trees' pages; the whole file, by SQLite's integrity check, where the record names
// another boot, or owes a whole check that a start began and was killed in, after which the
// record takes this boot.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "UpgradeFixture.h"
#include "build/Sqlite.h"
#include "upgrade/DatabaseUpgrade.h"
#include "upgrade/RecordingVfs.h"
#include "upgrade/WholeCheck.h"
#include "upgrade/WriteRecord.h"

namespace rwtest {
namespace {

using namespace upgradetest;
using Checked = rwdb::DatabaseCheck::Checked;

const char* const kSavedRow =
    "SELECT CONTACT FROM ImportContactInfo WHERE county_id = 98 AND school_district_id = 98712 "
    "AND school_id = 7";

// What the log a kill leaves declares of the table it writes that the table's rows break: nothing;
// a NOT NULL of a column the rows leave empty, which SQLite's quick check finds; an index of the
// table declared on another column than its entries are of, which only its integrity check finds.
enum class Failing { No, QuickCheck, IntegrityCheck };

const char* const kPhoneNotNull =
    "UPDATE sqlite_master SET sql = replace(sql, 'PHONE TEXT(30) COLLATE NOCASE,', 'PHONE "
    "TEXT(30) COLLATE NOCASE NOT NULL,') WHERE name = 'ImportContactInfo'";
const char* const kIndexOfThePhone =
    "UPDATE sqlite_master SET sql = 'CREATE INDEX ByContact ON ImportContactInfo (PHONE)' WHERE "
    "name = 'ByContact'";

class CheckAfterAKill : public Upgrade {
  protected:
    fs::path source() const { return folder_ / "source" / "RADUZU.mdb"; }

    // The program's database with 300 rows of 3000 bytes taken into it, then one of them saved
    // again into its log and the files copied to the working database's place while the
    // connection holds them, as a kill leaves them. `failing`: the log also declares what the
    // table's rows break, so that the table, with the log taken in, fails SQLite's check. The row
    // is saved as `saved`. `rows`: the rows taken in first.
    void killedAfterASave(Failing failing = Failing::No, const std::string& saved = "saved",
                          int rows = 300) {
        fs::create_directories(source().parent_path());
        fs::copy_file(shippedPath(), source(), fs::copy_options::overwrite_existing);
        exec(source(), "PRAGMA journal_mode = WAL");
        ASSERT_EQ(rwdb::keepWriteRecord(source().string()), 0);
        {
            rwdb::Database writer(source().string(), SQLITE_OPEN_READWRITE);
            writer.exec(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(rows) +
                ") "
                "INSERT INTO ImportContactInfo (county_id, school_district_id, school_id, "
                "FISCAL_YEAR, PERIOD_ID, CONTACT) SELECT 98, 98712, i, 2004, 2, "
                "printf('%03000d', i) FROM n; CREATE INDEX ByContact ON ImportContactInfo "
                "(CONTACT); PRAGMA wal_checkpoint(TRUNCATE)");
            writer.exec("PRAGMA wal_autocheckpoint = 0");
            if (failing != Failing::No) {
                writer.exec("PRAGMA writable_schema = ON");
                writer.exec(failing == Failing::QuickCheck ? kPhoneNotNull : kIndexOfThePhone);
                ASSERT_EQ(sqlite3_changes(writer.handle()), 1) << "the schema was not changed";
                writer.exec("PRAGMA writable_schema = OFF");
            }
            writer.exec("UPDATE ImportContactInfo SET CONTACT = '" + saved +
                        "' WHERE county_id = 98 AND school_district_id = 98712 AND school_id = 7");
            fs::create_directories(working().parent_path());
            for (const char* side : {"", "-wal", "-record"})
                fs::copy_file(source().string() + side, working().string() + side,
                              fs::copy_options::overwrite_existing);
        }
        rwdb::stopKeepingWriteRecord(source().string());
    }

    rwdb::DatabaseCheck check() {
        rwdb::DatabaseCheck r =
            rwdb::checkWorkingDatabase(working().string(), shippedPath().string());
        rwdb::stopKeepingWriteRecord(working().string());
        return r;
    }

    // A start in a process of its own, killed as its whole check of the file begins.
    void killedInItsWholeCheck() {
        const pid_t child = ::fork();
        if (child == 0) {
            rwdb::setWholeCheckHook([] { ::raise(SIGKILL); });
            rwdb::checkWorkingDatabase(working().string(), shippedPath().string());
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the start was not killed in its whole check";
    }

    // The record as another boot of the system wrote it.
    void recordOfAnotherBoot() {
        rwdb::RecordFile file(working().string());
        ASSERT_EQ(file.open(), 0);
        rwdb::RecordFile::Lock lock(file);
        std::optional<rwdb::WriteRecord> r = file.read().record;
        ASSERT_TRUE(r && r->ofThisBoot());
        r->boot[0] ^= 0xff;
        ASSERT_EQ(file.write(*r), 0);
    }

    bool recordOfThisBoot() {
        const std::optional<rwdb::WriteRecord> r = rwdb::readWriteRecord(working().string()).record;
        return r && r->ofThisBoot();
    }

    // The program's database with `saves` saves of one contact each (school 1 on), each its own
    // commit, through its record; then `then` on the same connection (committed or not), and the
    // files copied to the working database's place while the connection holds them, as a kill
    // leaves them.
    void killedAfterSaves(int saves, const std::string& then = {}) {
        fs::create_directories(source().parent_path());
        fs::copy_file(shippedPath(), source(), fs::copy_options::overwrite_existing);
        exec(source(), "PRAGMA journal_mode = WAL");
        ASSERT_EQ(rwdb::keepWriteRecord(source().string()), 0);
        {
            rwdb::Database writer(source().string(), SQLITE_OPEN_READWRITE);
            writer.exec("PRAGMA wal_autocheckpoint = 0");
            for (int i = 1; i <= saves; ++i) writer.exec(contactSave(i, i));
            if (!then.empty()) writer.exec(then);
            fs::create_directories(working().parent_path());
            for (const char* side : {"", "-wal", "-shm", "-record"})
                fs::copy_file(source().string() + side, working().string() + side,
                              fs::copy_options::overwrite_existing);
            if (!sqlite3_get_autocommit(writer.handle())) writer.exec("ROLLBACK");
        }
        rwdb::stopKeepingWriteRecord(source().string());
    }

    // Contacts of schools `first` to `last`, of 3000 characters each.
    static std::string contactSave(int first, int last) {
        return "WITH RECURSIVE n(i) AS (SELECT " + std::to_string(first) +
               " UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(last) +
               ") INSERT INTO ImportContactInfo (county_id, school_district_id, school_id, "
               "FISCAL_YEAR, PERIOD_ID, CONTACT) SELECT 98, 98712, i, 2004, 2, printf('%03000d', "
               "i) FROM n";
    }

    int contactsIn(const fs::path& f) {
        return std::stoi(scalar(f,
                                "SELECT count(*) FROM ImportContactInfo WHERE county_id = 98 AND "
                                "school_district_id = 98712"));
    }

    rwdb::DatabaseCheck check(bool asItLies) {
        rwdb::CheckChoice choice;
        choice.asItLies = asItLies;
        rwdb::DatabaseCheck r = rwdb::checkWorkingDatabase(
            working().string(), shippedPath().string(), std::time(nullptr), choice);
        rwdb::stopKeepingWriteRecord(working().string());
        return r;
    }
};

// The log's frames beside `database` that carry its header's salts, in order: for each, the
// database's size in pages after it where it is a commit, else 0.
std::vector<uint32_t> commitsOfFrames(const fs::path& database) {
    const std::string log = bytesOf(database.string() + "-wal");
    const auto be32 = [&](size_t at) {
        const auto* b = reinterpret_cast<const unsigned char*>(log.data()) + at;
        return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    };
    std::vector<uint32_t> commits;
    if (log.size() < 32) return commits;
    const size_t frame = 24 + be32(8);
    for (size_t at = 32; at + frame <= log.size(); at += frame) {
        if (log.compare(at + 8, 8, log, 16, 8) != 0) break;
        commits.push_back(be32(at + 4));
    }
    return commits;
}

void changeByteOf(const fs::path& file, size_t at) {
    std::string bytes = bytesOf(file);
    ASSERT_LT(at, bytes.size());
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(CheckAfterAKill, TheTablesTheLogWritesAreCheckedOnTheBootThatWroteTheFileElseTheWholeFile) {
    ASSERT_TRUE(rwdb::onLocalFixedDisk(folder_.string()))
        << folder_ << " is not on a local fixed disk, as the system tells it";
    struct Case {
        const char* name;
        bool anotherBoot = false;
        bool noRecord = false;  // the start keeps the files as found and begins one
        bool killedInItsWholeCheck = false;
        Failing failing = Failing::No;
        Checked checked = Checked::WholeFile;
        // The saved value is longer than a page: the log writes overflow pages, which no walk of
        // the b-trees' interior pages finds the table of.
        bool overflow = false;
        int rows = 300;
    };
    const Case cases[] = {
        {"the boot that wrote the file", false, false, false, Failing::No, Checked::LogsTables},
        // Set aside, the file passes the whole check.
        {.name = "a log that leaves the table it writes failing SQLite's quick check",
         .failing = Failing::QuickCheck},
        {"the record names another boot", true},
        // The whole check a start owes is SQLite's integrity check.
        {.name = "another boot, a log that leaves its table failing SQLite's integrity check",
         .anotherBoot = true,
         .failing = Failing::IntegrityCheck},
        {"another boot, the start before killed in its whole check", true, false, true},
        {"no record, the start before killed in its whole check", false, true, true},
        {.name = "the log writes a value longer than a page", .overflow = true},
        // Its table and index, 3,000 rows of a page each, are some nine tenths of the trees'
        // pages: checked alone, they would cost what the whole check costs.
        {.name = "the log writes a table that is most of the file", .rows = 3000},
        {.name = "the log writes a table that is most of the file and leaves it failing SQLite's "
                 "quick check",
         .failing = Failing::QuickCheck,
         .rows = 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_ / "Data");
        const std::string saved = c.overflow ? std::string(10000, 's') : "saved";
        killedAfterASave(c.failing, saved, c.rows);
        if (c.anotherBoot) recordOfAnotherBoot();
        if (c.noRecord) fs::remove(working().string() + "-record");
        if (c.killedInItsWholeCheck) killedInItsWholeCheck();

        const rwdb::DatabaseCheck r = check();

        ASSERT_EQ(r.outcome, Outcome::Current) << r.reason;
        EXPECT_EQ(r.checked, c.checked);
        EXPECT_TRUE(recordOfThisBoot());
        if (c.failing != Failing::No) {
            ASSERT_FALSE(r.setAside.empty()) << "the log was taken in";
            EXPECT_NE(r.setAside.front().keptAs.find("-not-taken-in-"), std::string::npos);
            EXPECT_EQ(scalar(working(), "PRAGMA integrity_check"), "ok");
            continue;
        }
        EXPECT_EQ(scalar(working(), kSavedRow), saved);
    }
}

// A log whose checksums break before saves that still carry its salts was changed after it was
// written: on the boot the record names (a kill leaves every frame SQLite wrote whole) it is
// refused with every file as it lay, the frames SQLite would leave past the break counted; asked,
// it opens as SQLite takes it, with the saves before the break. After another boot, where a power
// cut may have left it so, or with no record, it is taken in as SQLite takes it after the files
// are kept as found, the frames left said. What SQLite's own writes leave past a commit (a save
// rolled back after its pages went into the log, a save killed while it wrote pages over their
// own frames, a log begun again over a longer one) is no break.
TEST_F(CheckAfterAKill,
       ALogChangedBeforeItsLastSavesIsSaidAndTakenInAsSQLiteTakesItOnlyAfterAnotherBoot) {
    enum class Change { None, Page, Salts, LogHeader };
    struct Case {
        const char* name;
        Change change = Change::Page;
        bool anotherBoot = false;
        bool noRecord = false;
        bool asItLies = false;
        std::string then = {};  // after the saves
        int extraSaves = 0;     // the contacts `then` commits
    };
    const std::string rolledBack = "PRAGMA cache_size = 5; BEGIN; " + contactSave(1001, 1200) +
                                   "; ROLLBACK; " + contactSave(2001, 2001);
    const Case cases[] = {
        {"a byte of a page three saves from the end"},
        {.name = "a byte of a frame's salts", .change = Change::Salts},
        {.name = "a byte of the log's header", .change = Change::LogHeader},
        {.name = "opened as it lies", .asItLies = true},
        {.name = "another boot", .anotherBoot = true},
        {.name = "no record", .noRecord = true},
        {.name = "a save rolled back after its pages went into the log, then a shorter one",
         .change = Change::None,
         .then = rolledBack,
         .extraSaves = 1},
        {.name = "killed in a save that wrote pages over their own frames",
         .change = Change::None,
         .then = "PRAGMA cache_size = 5; BEGIN; " + contactSave(1001, 1200) +
                 "; UPDATE ImportContactInfo SET CONTACT = 'again' WHERE county_id = 98 AND "
                 "school_district_id = 98712 AND school_id > 1000"},
        {.name = "a log begun again over a longer one",
         .change = Change::None,
         .then = "PRAGMA wal_checkpoint(PASSIVE); " + contactSave(2001, 2001) + "; " +
                 contactSave(2002, 2002),
         .extraSaves = 2},
    };
    constexpr int kSaves = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_ / "Data");
        killedAfterSaves(kSaves, c.then);
        const std::vector<uint32_t> commits = commitsOfFrames(working());
        std::vector<uint32_t> commitFrames;
        for (size_t i = 0; i < commits.size(); ++i)
            if (commits[i] != 0) commitFrames.push_back(uint32_t(i + 1));
        ASSERT_GE(commitFrames.size(), c.change == Change::None ? 0u : 4u);
        // The first frame of the third save from the end, and what SQLite leaves from it on.
        const uint32_t lastBefore =
            commitFrames.size() >= 4 ? commitFrames[commitFrames.size() - 4] : 0;
        const size_t frameSize = 24 + 4096;
        const size_t changed = 32 + size_t(lastBefore) * frameSize;
        uint32_t left = commitFrames.empty() ? 0 : commitFrames.back() - lastBefore;
        int saved = kSaves + c.extraSaves;
        switch (c.change) {
            case Change::None:
                left = 0;
                break;
            case Change::Page:
                changeByteOf(working().string() + "-wal", changed + 24 + 1000);
                saved -= 3;
                break;
            case Change::Salts:
                changeByteOf(working().string() + "-wal", changed + 9);
                saved -= 3;
                break;
            case Change::LogHeader:
                changeByteOf(working().string() + "-wal", 25);
                left = commitFrames.back();
                saved = 0;
                break;
        }
        if (c.anotherBoot) recordOfAnotherBoot();
        if (c.noRecord) fs::remove(working().string() + "-record");
        const auto before = snapshot(folder_ / "Data");

        const rwdb::DatabaseCheck r = check(c.asItLies);

        EXPECT_EQ(r.leftPastBreak, left);
        const bool refused = left > 0 && !c.anotherBoot && !c.noRecord && !c.asItLies;
        if (refused) {
            EXPECT_EQ(r.outcome, Outcome::Unsettled) << r.reason;
            EXPECT_TRUE(r.brokenLog);
            EXPECT_FALSE(r.needsLog || r.olderRecord || r.otherMoment || r.logGone);
            EXPECT_EQ(r.stray, working().string() + "-wal");
            EXPECT_TRUE(snapshot(folder_ / "Data") == before) << "a file was changed or made";
            continue;
        }
        EXPECT_EQ(r.outcome, Outcome::Current) << r.reason;
        if (r.outcome != Outcome::Current) continue;
        EXPECT_FALSE(r.brokenLog);
        EXPECT_EQ(contactsIn(working()), saved);
        // What SQLite leaves past a break lies in the copies kept as found.
        if (left > 0) {
            bool logKept = false;
            for (const rwdb::DatabaseCheck::Kept& k : r.kept)
                logKept = logKept || (k.file == working().string() + "-wal" &&
                                      bytesOf(k.keptAs) == before.at("RADUZU.mdb-wal"));
            EXPECT_TRUE(logKept) << "the log was not kept as found";
        }
        if (left > 0 && !c.asItLies) {
            EXPECT_NE(r.takenIn, "");
        }
        if (left == 0) {
            EXPECT_TRUE(r.kept.empty()) << r.kept.front().keptAs;
        }
    }
}

// The record as a clean end of the program leaves it when a power cut loses its last write: the
// log ended (deleted), the record synced before naming it still.
std::string recordBeforeTheLogEnded;
fs::path recordWatched;
void keepTheRecordOnTheDisk(rwdb::RecordWriteStage stage) {
    if (stage == rwdb::RecordWriteStage::OnTheDisk)
        recordBeforeTheLogEnded = bytesOf(rwdb::recordPath(recordWatched.string()));
}

// A log gone from beside the file after saves the file does not hold is said: removed after a
// kill, it is refused with every file as it lay, on this boot or another (the record names the
// log's first commit on the disk past those the file holds); beside a file a program that keeps
// no record wrote since (which may have taken the log in), it is said as the file opens. A log
// ended by SQLite once it lay wholly in the file is no log gone: by the program, its record of
// the end lost to a power cut, or by another program.
TEST_F(CheckAfterAKill, ALogGoneWithSavesTheFileLacksIsSaid) {
    enum class Ended { Removed, ByTheProgram, ByAnotherProgram };
    struct Case {
        const char* name;
        Ended ended = Ended::Removed;
        bool anotherBoot = false;
        bool writtenSince = false;
        bool refused = true;
        bool gone = true;
    };
    const Case cases[] = {
        {"removed after a kill"},
        {.name = "removed after a kill, another boot", .anotherBoot = true},
        {.name = "removed after a kill, the file written since by another program",
         .writtenSince = true,
         .refused = false},
        {.name = "ended by the program, the record of its end lost to a power cut",
         .ended = Ended::ByTheProgram,
         .anotherBoot = true,
         .refused = false,
         .gone = false},
        {.name = "ended by another program after a kill, the log wholly in the file",
         .ended = Ended::ByAnotherProgram,
         .refused = false,
         .gone = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_ / "Data");
        int saved = 3;
        switch (c.ended) {
            case Ended::Removed:
                killedAfterSaves(3);
                saved = 0;
                break;
            case Ended::ByTheProgram:
                recordWatched = source();
                recordBeforeTheLogEnded.clear();
                rwdb::setRecordWriteHook(keepTheRecordOnTheDisk);
                killedAfterSaves(3);
                // The connection ended: its checkpoint took the log in and SQLite deleted it.
                rwdb::setRecordWriteHook(nullptr);
                ASSERT_FALSE(fs::exists(source().string() + "-wal"));
                fs::copy_file(source(), working(), fs::copy_options::overwrite_existing);
                std::ofstream(working().string() + "-record", std::ios::binary | std::ios::trunc)
                    << recordBeforeTheLogEnded;
                break;
            case Ended::ByAnotherProgram:
                killedAfterSaves(3, "PRAGMA wal_checkpoint(PASSIVE)");
                // The last connection to end, it finds every frame in the file and deletes the
                // log.
                exec(working(), "SELECT count(*) FROM sqlite_master");
                ASSERT_FALSE(fs::exists(working().string() + "-wal"));
                break;
        }
        fs::remove(working().string() + "-wal");
        fs::remove(working().string() + "-shm");
        if (c.writtenSince) {
            exec(working(), contactSave(3001, 3001));
            ++saved;
        }
        if (c.anotherBoot) recordOfAnotherBoot();
        const auto before = snapshot(folder_ / "Data");

        const rwdb::DatabaseCheck r = check(false);

        EXPECT_EQ(r.logGone, c.gone);
        if (!c.refused) {
            EXPECT_EQ(r.outcome, Outcome::Current) << r.reason;
            EXPECT_EQ(contactsIn(working()), saved);
            continue;
        }
        EXPECT_EQ(r.outcome, Outcome::Unsettled) << r.reason;
        EXPECT_TRUE(r.needsLog);
        EXPECT_FALSE(r.brokenLog || r.olderRecord || r.otherMoment);
        EXPECT_TRUE(snapshot(folder_ / "Data") == before) << "a file was changed or made";
    }
}

}  // namespace
}  // namespace rwtest
