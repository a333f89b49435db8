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

#include <string>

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
};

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

}  // namespace
}  // namespace rwtest
