// A kill or a power cut in the middle of a write to the working database leaves a rollback journal
// or a write-ahead log beside it. The next start rolls the journal back or takes the log in, and
// reaches the logon with every committed row, every time.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CrashFixture.h"
#include "support/PowerCut.h"
#include "support/SqliteQuery.h"
#include "upgrade/DatabaseUpgrade.h"

namespace shelltest {
namespace {

namespace fs = std::filesystem;

// A kill may land just after a journal went; each attempt starts again from a fresh folder.
constexpr int kAttempts = 100;

// The database has a hot rollback journal: one whose header SQLite has completed (it writes the
// header's magic number only once the journal's pages are on the disk, before it touches the file).
bool journalLeft(const fs::path& db) {
    static const unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    unsigned char header[8] = {};
    const int fd = ::open((db.string() + "-journal").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool read = ::pread(fd, header, sizeof header, 0) == sizeof header;
    ::close(fd);
    return read && std::memcmp(header, kMagic, sizeof kMagic) == 0;
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CrashRecovery : public CrashTest {
  protected:
    // Kills the child the moment the database has a hot journal; whether the kill left it there.
    // False when the child ended first.
    static bool killWithJournal(QProcess& child, const fs::path& db) {
        const QDeadlineTimer deadline(30000);
        while (!journalLeft(db)) {
            if (child.waitForFinished(0) || deadline.hasExpired()) return false;
        }
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        child.waitForFinished(30000);
        return journalLeft(db);
    }
};

TEST_F(CrashRecovery, AStartAfterAKillInTheMiddleOfAWriteReachesTheLogonWithEveryCommittedRow) {
    struct Case {
        const char* name;
        const char* child;
        bool earlierLayout;  // the start's upgrade is what the child runs
    };
    const Case cases[] = {
        {"killed during the upgrade's step", "upgrade", true},
        {"killed while a connection switches the file into or out of write-ahead mode",
         "wal-switch", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string expected;
        if (c.earlierLayout) {
            // The same database upgraded without a kill.
            rwtest::TestDatabase reference(rwtest::TestDatabase::ProgramFolder);
            makeLayoutOne(reference);
            const rwdb::DatabaseCheck r = rwdb::checkWorkingDatabase(
                reference.databasePath().string(),
                (reference.folder() / "Template" / "RADUZU.mdb").string());
            ASSERT_EQ(r.outcome, rwdb::DatabaseCheck::Outcome::Upgraded) << r.reason;
            expected = contents(reference.databasePath());
        }
        std::unique_ptr<rwtest::TestDatabase> db;
        int attempts = 0;
        bool left = false;
        while (!left && attempts++ < kAttempts) {
            db = std::make_unique<rwtest::TestDatabase>(rwtest::TestDatabase::ProgramFolder);
            if (c.earlierLayout) makeLayoutOne(*db);
            // As the program leaves it when it ends: in rollback-journal mode.
            rwtest::query(db->databasePath(), "PRAGMA journal_mode = DELETE");
            if (!c.earlierLayout) expected = contents(db->databasePath());
            QProcess child;
            QStringList args{QString::fromLatin1(c.child), native(db->databasePath())};
            if (c.earlierLayout) args << native(db->folder() / "Template" / "RADUZU.mdb");
            startChild(child, args);
            ASSERT_TRUE(waitReady(child)) << child.readAllStandardError().toStdString();
            left = killWithJournal(child, db->databasePath());
        }
        ASSERT_TRUE(left) << "no kill of " << kAttempts << " left a journal";
        useProgramFolder(*db);

        startAgain(false);

        EXPECT_FALSE(journalLeft(db->databasePath()));
        EXPECT_EQ(contents(db->databasePath()), expected);
        for (const std::string& name : names(db->dataDir()))
            EXPECT_EQ(name.find(".making-"), std::string::npos) << name << " was left";
    }
}

// A kill inside the data layer's own batch write (its pages already in the write-ahead log, the
// commit not yet there): the next start reaches the logon with every committed row and none of the
// batch. A kill that came after the commit leaves the whole batch, and the test tries again.
TEST_F(CrashRecovery, AKillInsideABatchWriteLeavesEveryCommittedRowAndNoneOfTheBatch) {
    constexpr int kBatchAttempts = 20;
    constexpr std::uintmax_t kLogGrown = 1 << 20;  // well past an empty log's header
    bool inside = false;
    for (int attempt = 0; !inside && attempt < kBatchAttempts; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
        const fs::path file = db.databasePath();
        rwtest::query(file,
                      "INSERT INTO ImportContactInfo (county_id, school_district_id, school_id, "
                      "FISCAL_YEAR, PERIOD_ID, CONTACT) VALUES (98, 98711, 0, 2004, 2, 'kept')");
        rwtest::query(file, "PRAGMA journal_mode = DELETE");
        const std::string committed = contents(file);
        QProcess child;
        startChild(child, {QStringLiteral("update-batch"), native(file)});
        ASSERT_TRUE(waitReady(child)) << child.readAllStandardError().toStdString();
        const fs::path log = file.string() + "-wal";
        const QDeadlineTimer deadline(60000);
        std::error_code ec;
        while (!(fs::exists(log, ec) && fs::file_size(log, ec) > kLogGrown)) {
            ASSERT_FALSE(child.waitForFinished(0))
                << "the child ended: " << child.readAllStandardError().toStdString();
            ASSERT_FALSE(deadline.hasExpired()) << "the batch never reached the log";
        }
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        child.waitForFinished(30000);
        useProgramFolder(db);

        startAgain(false);

        const auto batch = rwtest::query(
            file,
            "SELECT count(*) FROM ImportContactInfo WHERE county_id = 98 AND "
            "school_district_id = 98712");
        ASSERT_EQ(batch.size(), 1u);
        if (batch[0][0] == "40000") continue;  // the commit came before the kill
        inside = true;
        EXPECT_EQ(batch[0][0], "0") << "a part of the batch was kept";
        EXPECT_TRUE(contents(file) == committed) << "the committed rows are not as they were";
        EXPECT_EQ(rwtest::query(file, "PRAGMA integrity_check").at(0).at(0), "ok");
    }
    EXPECT_TRUE(inside) << "no kill of " << kBatchAttempts << " came before the batch's commit";
}

// The files as a power cut inside a transaction leaves them: copied at that instant, the
// transaction's pages already in the file (rollback journal) or its frames in the log (write-ahead
// mode). The next start opens the database at its last commit.
TEST_F(CrashRecovery, APowerCutImageOpensAtItsLastCommit) {
    for (const char* mode : {"DELETE", "WAL"}) {
        SCOPED_TRACE(mode);
        rwtest::TestDatabase source;
        const fs::path from = source.databasePath();
        rwtest::query(from, std::string("PRAGMA journal_mode = ") + mode);
        rwtest::query(from,
                      "INSERT INTO ImportContactInfo (county_id, school_district_id, school_id, "
                      "FISCAL_YEAR, PERIOD_ID, CONTACT) VALUES (98, 98711, 0, 2004, 2, 'kept')");
        const std::string committed = contents(from);

        rwtest::TestDatabase image(rwtest::TestDatabase::ProgramFolder);
        const fs::path to = image.databasePath();
        rwtest::powerCutImage(
            from, to,
            "UPDATE ImportContactInfo SET CONTACT = 'changed'; DELETE FROM CONTACTS; "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
            "INSERT INTO ImportContactInfo (county_id, school_district_id, school_id, "
            "FISCAL_YEAR, PERIOD_ID, CONTACT) SELECT 98, 98711, i, 2004, 2, 'never committed' "
            "FROM n");
        if (std::string(mode) == "DELETE") {
            ASSERT_TRUE(journalLeft(to));
            ASSERT_NE(bytesOf(to), bytesOf(from)) << "the transaction wrote nothing into the file";
        } else {
            ASSERT_GT(fs::file_size(to.string() + "-wal"), 0u);
        }
        useProgramFolder(image);

        startAgain(false);

        EXPECT_FALSE(journalLeft(to));
        EXPECT_EQ(contents(to), committed);
    }
}

}  // namespace
}  // namespace shelltest
