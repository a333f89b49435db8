// A kill or a power cut in the middle of a write to the working database leaves a write-ahead log
// beside it (or a rollback journal, of a database an earlier program left in that mode). The next
// start rolls the journal back or takes the log in, and reaches the logon with every committed row,
// every time, the database in write-ahead mode. What an interrupted write left in a folder the
// start cannot write is named and left as it is.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "CrashFixture.h"
#include "app/data/AppState.h"
#include "app/data/ProgramFolder.h"
#include "app/shell/Main.h"
#include "app/shell/Utilities.h"
#include "app/shell/frmOpenWays.h"
#include "build/Sqlite.h"
#include "forms/Buttons.h"
#include "forms/Label.h"
#include "support/FileBytes.h"
#include "support/PowerCut.h"
#include "support/SqliteQuery.h"
#include "support/Wait.h"
#include "upgrade/DatabaseUpgrade.h"
#include "upgrade/RecordingVfs.h"
#include "upgrade/WriteRecord.h"
#include "win/Settings.h"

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

// The database's write-ahead log holds a frame: a save went through it.
bool logLeft(const fs::path& db) {
    std::error_code ec;
    const auto size = fs::file_size(db.string() + "-wal", ec);
    return !ec && size > 32;
}

using rwtest::bytesOf;

// Byte 18 of the header: 2 in write-ahead mode, 1 in rollback-journal mode.
int modeOf(const fs::path& db) {
    const std::string header = bytesOf(db).substr(0, 20);
    return header.size() == 20 ? header[18] : 0;
}

class CrashRecovery : public CrashTest {
  protected:
    // Kills the child the moment `left` holds for the database (a hot journal, a log with a frame);
    // whether the kill left it so. False when the child ended first.
    static bool killWhen(QProcess& child, const fs::path& db, bool (*left)(const fs::path&)) {
        const QDeadlineTimer deadline(30000);
        while (!left(db)) {
            if (child.waitForFinished(0) || deadline.hasExpired()) return false;
        }
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        child.waitForFinished(30000);
        return left(db);
    }
};

TEST_F(CrashRecovery, AStartAfterAKillInTheMiddleOfAWriteReachesTheLogonWithEveryCommittedRow) {
    struct Case {
        const char* name;
        const char* child;
        bool earlierLayout;  // the start's upgrade is what the child runs
        const char* mode;    // the database's journal mode before
        bool (*left)(const fs::path&);
    };
    const Case cases[] = {
        {"killed during the upgrade", "upgrade", true, "WAL", logLeft},
        {"killed during the upgrade of a database an earlier program left in rollback-journal "
         "mode",
         "upgrade", true, "DELETE", journalLeft},
        {"killed while the start switches a database an earlier program left in rollback-journal "
         "mode into write-ahead mode",
         "mode-switch", false, "DELETE", journalLeft},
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
            rwtest::query(db->databasePath(), std::string("PRAGMA journal_mode = ") + c.mode);
            if (!c.earlierLayout) expected = contents(db->databasePath());
            QProcess child;
            QStringList args{QString::fromLatin1(c.child), native(db->databasePath())};
            if (c.earlierLayout) args << native(db->folder() / "Template" / "RADUZU.mdb");
            startChild(child, args);
            ASSERT_TRUE(waitReady(child)) << child.readAllStandardError().toStdString();
            left = killWhen(child, db->databasePath(), c.left);
        }
        ASSERT_TRUE(left) << "no kill of " << kAttempts << " left a journal or a log";
        useProgramFolder(*db);

        startAgain(false);

        EXPECT_FALSE(journalLeft(db->databasePath()));
        EXPECT_EQ(contents(db->databasePath()), expected);
        EXPECT_EQ(modeOf(db->databasePath()), 2) << "the database is not in write-ahead mode";
        for (const std::string& name : names(db->dataDir()))
            EXPECT_EQ(name.find(".making-"), std::string::npos) << name << " was left";
    }
}

// The database is in write-ahead mode while the program runs, after it ends and after it is
// killed, whatever mode it came in (the build makes it so; an earlier program left it in
// rollback-journal mode): no start or end switches it, so no end and no kill leaves a mode that
// depends on how the run ended.
TEST_F(CrashRecovery, TheDatabaseStaysInWriteAheadModeWhileTheProgramRunsAfterItEndsAndAfterAKill) {
    struct Case {
        const char* name;
        const char* mode;  // the database's journal mode before the first start
    };
    const Case cases[] = {
        {"a database the build made", "WAL"},
        {"a database an earlier program left in rollback-journal mode", "DELETE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
        const fs::path file = db.databasePath();
        rwtest::query(file, std::string("PRAGMA journal_mode = ") + c.mode);
        useProgramFolder(db);

        int running = 0;
        app::StartOptions options;
        options.showLogon = [&] { running = modeOf(file); };
        ASSERT_EQ(app::Main(options), app::StartResult::Ran);
        EXPECT_EQ(running, 2) << "while the program runs";
        app::CleanUpBeforeExit();
        app::appState() = app::AppState{};
        EXPECT_EQ(modeOf(file), 2) << "after the program ended";
        EXPECT_EQ(names(db.dataDir()), std::set<std::string>{"RADUZU.mdb"});
        EXPECT_FALSE(fs::exists(file.string() + "-wal")) << "the log outlived the end";

        QProcess child;
        startChild(child, {QStringLiteral("open"), native(file)});
        ASSERT_TRUE(waitReady(child)) << child.readAllStandardError().toStdString();
        child.kill();
        expectKilled(child);
        EXPECT_EQ(modeOf(file), 2) << "after a kill";

        startAgain(false);

        EXPECT_EQ(modeOf(file), 2) << "after the start that followed the kill";
        EXPECT_EQ(rwtest::scalar(file,
                                 "SELECT CONTACT FROM ImportContactInfo WHERE county_id = 98 AND "
                                 "school_district_id = 98719 AND school_id = 1"),
                  "saved before the kill");
    }
}

// A kill inside the data layer's own batch write (its pages already in the write-ahead log, the
// commit not yet there): the next start reaches the logon with every committed row and none of the
// batch.
TEST_F(CrashRecovery, AKillInsideABatchWriteLeavesEveryCommittedRowAndNoneOfTheBatch) {
    rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
    const fs::path file = db.databasePath();
    rwtest::query(file,
                  "INSERT INTO ImportContactInfo (county_id, school_district_id, school_id, "
                  "FISCAL_YEAR, PERIOD_ID, CONTACT) VALUES (98, 98711, 0, 2004, 2, 'kept')");
    const std::string committed = contents(file);
    QProcess child;
    startChild(child, {QStringLiteral("update-batch"), native(file)});
    expectKilled(child);
    ASSERT_TRUE(logLeft(file)) << "the batch's pages did not reach the log before its commit";
    useProgramFolder(db);

    startAgain(false);

    EXPECT_EQ(rwtest::scalar(file,
                             "SELECT count(*) FROM ImportContactInfo WHERE county_id = 98 AND "
                             "school_district_id = 98712"),
              "0")
        << "a part of the batch was kept";
    EXPECT_TRUE(contents(file) == committed) << "the committed rows are not as they were";
    EXPECT_EQ(rwtest::query(file, "PRAGMA integrity_check").at(0).at(0), "ok");
}

// What the "saves" child said of its saves: the last row it committed, the last it was saving
// (the same when it ended between two saves), and how many writes of the record it made.
struct Saves {
    int committed = 0, saving = 0, recordWrites = -1;
};

Saves savesSaid(const QByteArray& out) {
    Saves s;
    for (const QByteArray& line : out.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 2 && words[0] == "committed") s.committed = words[1].toInt();
        if (words.size() == 2 && words[0] == "saving") s.saving = words[1].toInt();
        if (words.size() == 3 && words[0] == "record") s.recordWrites = words[2].toInt();
    }
    return s;
}

int rowsSaved(const fs::path& db) {
    return std::stoi(rwtest::scalar(db,
                                    "SELECT count(*) FROM ImportContactInfo WHERE county_id = 98 "
                                    "AND school_district_id = 98712 AND FISCAL_YEAR = 2004 AND "
                                    "PERIOD_ID = 2"));
}

// Nothing beside the database was set aside by the start, nor (unless `keptAsFound`) kept as a
// start keeps what it cannot vouch for.
void nothingSetAside(const fs::path& folder, bool keptAsFound = false) {
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        for (const char* kind :
             {"-unknown-", "-stale-", "-of-another-", "-not-taken-in-", "-index-", "-as-found-"}) {
            if (keptAsFound && std::string(kind) == "-as-found-") continue;
            EXPECT_EQ(name.find(kind), std::string::npos)
                << e.path() << ": the program's own log or journal was set aside or kept";
        }
    }
}

// The working database and what lies beside it copied to `to` as files of their own (a copy of
// the folder: other inodes, the same bytes).
void copyTheDatabaseFolder(const fs::path& from, const fs::path& to) {
    for (const char* side : {"", "-wal", "-shm", "-record"}) {
        const fs::path file = from.string() + side;
        if (fs::exists(file))
            fs::copy_file(file, to.string() + side, fs::copy_options::overwrite_existing);
    }
}

// A folder for a program folder on another file system than the tests' temporary one (another
// device number), where the machine has one this user may write; empty where it has none.
fs::path otherDeviceFolder(const fs::path& near) {
    struct stat here {
    }, there{};
    const fs::path shm = "/dev/shm";
    if (::stat(near.c_str(), &here) != 0 || ::stat(shm.c_str(), &there) != 0 ||
        here.st_dev == there.st_dev || ::access(shm.c_str(), W_OK) != 0)
        return {};
    char name[] = "/dev/shm/rwtest-device-XXXXXX";
    return ::mkdtemp(name) ? fs::path(name) : fs::path();
}

// The program killed after saves past a complete checkpoint (the saves after it wrote page 1 into
// the log), and after saves past SQLite's automatic checkpoint (which began a new log): the next
// start takes the log in, with every committed row, and sets nothing aside.
TEST_F(CrashRecovery, AKillAfterCheckpointsLeavesTheNextStartEveryCommittedRow) {
    struct Case {
        const char* name;
        const char* end;
    };
    const Case cases[] = {
        {"killed after a complete checkpoint and saves that wrote page 1", "checkpointed"},
        {"killed after saves past the automatic checkpoint", "past"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
        const fs::path file = db.databasePath();
        QProcess child;
        startChild(child, {QStringLiteral("saves"), native(file), QString::fromLatin1(c.end)});
        QByteArray out;
        ASSERT_TRUE(waitReady(child, &out)) << child.readAllStandardError().toStdString();
        ASSERT_TRUE(logLeft(file)) << "the saves left no log";
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        expectKilled(child);
        const Saves said = savesSaid(out + child.readAllStandardOutput());
        ASSERT_GT(said.committed, 0);
        useProgramFolder(db);

        startAgain(false);

        EXPECT_EQ(rowsSaved(file), said.committed);
        nothingSetAside(db.dataDir());
        EXPECT_EQ(modeOf(file), 2);
    }
}

// The same saves killed at each write of the database's record: before it, with half of it written
// (a power cut in the middle of the write), and once it is on the disk. The next start takes what
// was left in, with every committed row and none of a save that was not, and sets nothing aside.
TEST_F(CrashRecovery, AKillAtEachWriteOfTheRecordLeavesTheNextStartEveryCommittedRow) {
    int writes = 0;
    {
        rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
        QProcess child;
        startChild(child,
                   {QStringLiteral("saves"), native(db.databasePath()), QStringLiteral("count")});
        QByteArray out;
        ASSERT_TRUE(waitReady(child, &out)) << child.readAllStandardError().toStdString();
        child.kill();
        child.waitForFinished(30000);
        writes = savesSaid(out).recordWrites;
        ASSERT_GT(writes, 4) << "the saves wrote the record too seldom to be a test of it";
    }
    for (int n = 1; n <= writes; ++n) {
        for (const char* stage : {"before", "half", "synced"}) {
            SCOPED_TRACE("record write " + std::to_string(n) + ", " + stage);
            rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
            const fs::path file = db.databasePath();
            QProcess child;
            startChild(child, {QStringLiteral("saves"), native(file),
                               QStringLiteral("record:%1:%2").arg(n).arg(stage)});
            expectKilled(child);
            const Saves said = savesSaid(child.readAllStandardOutput());
            useProgramFolder(db);

            startAgain(false);

            const int rows = rowsSaved(file);
            EXPECT_TRUE(rows == said.committed || rows == said.saving)
                << rows << " rows; committed " << said.committed << ", saving " << said.saving;
            nothingSetAside(db.dataDir());
        }
    }
}

// File > Exit killed at each write of its checkpoint into the database file, and the folder then
// copied (a backup, a snapshot restored, a move to another disk): the copy started, on the same
// file system or on another (another device number, where the machine has one), opens with every
// save, passes SQLite's integrity check and has nothing set aside.
TEST_F(CrashRecovery, AKillAtEachWriteOfTheCheckpointAtExitThenACopyOfTheFolderKeepsEverySave) {
    int writes = 0;
    {
        rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
        QProcess child;
        startChild(child, {QStringLiteral("exit"), native(db.databasePath()), "count"});
        ASSERT_TRUE(child.waitForFinished(60000));
        ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
            if (line.startsWith("database writes ")) writes = line.mid(16).toInt();
        ASSERT_GT(writes, 2) << "the checkpoint wrote too little to be a test of it";
    }
    for (int n = 1; n <= writes; ++n) {
        for (const bool otherDevice : {false, true}) {
            SCOPED_TRACE("killed at write " + std::to_string(n) +
                         (otherDevice ? ", copied to another device" : ", copied"));
            rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
            QProcess child;
            startChild(child,
                       {QStringLiteral("exit"), native(db.databasePath()), QString::number(n)});
            expectKilled(child);
            ASSERT_EQ(savesSaid(child.readAllStandardOutput()).committed, 5);
            rwtest::TestDatabase copy(rwtest::TestDatabase::ProgramFolder);
            fs::path folder = copy.folder(), file = copy.databasePath();
            fs::path device;
            if (otherDevice) {
                device = otherDeviceFolder(copy.folder());
                if (device.empty()) continue;
                fs::copy(copy.folder(), device / "program", fs::copy_options::recursive);
                folder = device / "program";
                file = folder / "Data" / "RADUZU.mdb";
            }
            fs::remove(file);
            copyTheDatabaseFolder(db.databasePath(), file);
            win::SaveSetting("OSB-QVN", "Setting", "Database", native(file));
            app::setProgramFolder(native(folder));

            startAgain(false);

            EXPECT_EQ(rowsSaved(file), 5);
            EXPECT_EQ(rwtest::query(file, "PRAGMA integrity_check").at(0).at(0), "ok");
            nothingSetAside(file.parent_path());
            if (!device.empty()) fs::remove_all(device);
        }
    }
}

// Another program on the working database, seen through SQLite's own locks of it: a release of
// this program that keeps its record (an earlier one still running), or any SQLite program. The
// start beside it opens the database, and first writes in the record that another program has
// the file; the clerk logs on and ends. The other program then dies (killed, a power cut): the
// next start takes its log in with all its saves, and sets nothing aside.
TEST_F(CrashRecovery, AStartBesideAnotherProgramOnTheFileLeavesItsSavesToTheNextStart) {
    struct Case {
        const char* name;
        QStringList child;  // after the database
        const char* saved;  // its rows
    };
    const Case cases[] = {
        {"another release of the program",
         {QStringLiteral("open")},
         "SELECT count(*) FROM ImportContactInfo WHERE county_id = 98 AND school_district_id = "
         "98719"},
        {"a SQLite program",
         {QStringLiteral("foreign"), QStringLiteral("plain")},
         "SELECT count(*) FROM ImportContactInfo WHERE county_id = 98 AND school_district_id = "
         "98714"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
        const fs::path file = db.databasePath();
        QProcess child;
        startChild(child, QStringList{c.child.front(), native(file)} + c.child.mid(1));
        ASSERT_TRUE(waitReady(child)) << child.readAllStandardError().toStdString();
        ASSERT_TRUE(logLeft(file)) << "the other program's saves are not in the log";
        useProgramFolder(db);

        {
            rwdb::stopKeepingWriteRecord(file.string());
            const rwdb::DatabaseCheck beside = rwdb::checkWorkingDatabase(
                file.string(), (db.folder() / "Template" / "RADUZU.mdb").string());
            ASSERT_EQ(beside.outcome, rwdb::DatabaseCheck::Outcome::Current) << beside.reason;
            EXPECT_NE(beside.openIn.find("process " + std::to_string(child.processId())),
                      std::string::npos)
                << beside.openIn;
            const std::optional<rwdb::WriteRecord> r = rwdb::readWriteRecord(file.string()).record;
            ASSERT_TRUE(r);
            EXPECT_TRUE(r->others) << "the record does not say another program has the file";
            rwdb::stopKeepingWriteRecord(file.string());
        }
        // The clerk's start beside it: to the logon and out again.
        startAgain(false);
        rwdb::stopKeepingWriteRecord(file.string());
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        expectKilled(child);
        // A release of the program named its log in the record; what a SQLite program wrote is
        // in no record: its log is taken in as SQLite takes it, the files kept first, and the
        // start says so.
        const bool recorded = c.child.front() == "open";
        if (!recorded) presenter_.answerMsgBox(forms::vbOK);

        startAgain(false);

        if (!recorded) {
            EXPECT_TRUE(presenter_.last().text.contains("another program had the file open"))
                << presenter_.last().text.toStdString();
        }
        EXPECT_EQ(rwtest::scalar(file, c.saved), recorded ? "1" : "3");
        EXPECT_EQ(rwtest::query(file, "PRAGMA integrity_check").at(0).at(0), "ok");
        nothingSetAside(db.dataDir(), !recorded);
    }
}

// A log begun by another program while the program has the file open (it emptied the last one and
// saved into a new one): the program, reading the file, sees the log in SQLite's index and names
// it in the record; a copy of the folder made then (both still running, as a power cut leaves the
// disk) starts with that program's saves, and nothing is set aside.
TEST_F(CrashRecovery, ALogAnotherProgramBeganWhileTheProgramHasTheFileIsTakenIn) {
    rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
    const fs::path file = db.databasePath();
    ASSERT_EQ(rwdb::keepWriteRecord(file.string()), 0);
    rwdb::Database program(file.string(), SQLITE_OPEN_READWRITE);
    program.exec(
        "INSERT INTO ImportContactInfo (county_id, school_district_id, school_id, FISCAL_YEAR, "
        "PERIOD_ID, CONTACT) VALUES (98, 98712, 1, 2004, 2, 'the program'); "
        "PRAGMA wal_checkpoint(TRUNCATE)");
    QProcess child;
    startChild(child, {QStringLiteral("foreign"), native(file), QStringLiteral("restart")});
    ASSERT_TRUE(waitReady(child)) << child.readAllStandardError().toStdString();
    ASSERT_TRUE(logLeft(file));
    {
        rwdb::Statement read(program.handle(), "SELECT count(*) FROM ImportContactInfo");
        read.step();
    }
    rwtest::TestDatabase copy(rwtest::TestDatabase::ProgramFolder);
    fs::remove(copy.databasePath());
    copyTheDatabaseFolder(file, copy.databasePath());
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    expectKilled(child);
    program.close();
    rwdb::stopKeepingWriteRecord(file.string());
    useProgramFolder(copy);

    startAgain(false);

    EXPECT_EQ(rwtest::scalar(copy.databasePath(),
                             "SELECT count(*) FROM ImportContactInfo WHERE county_id = 98 AND "
                             "school_district_id = 98714"),
              "3");
    EXPECT_EQ(rowsSaved(copy.databasePath()), 1);
    nothingSetAside(copy.dataDir());
}

// A checkpoint cut short by a reader's snapshot (the program killed then, or at a write of that
// checkpoint into the file): the start takes the log it was taking in with all 360 rows and keeps
// nothing; the log of 100 rows put back, or no log, is refused: the window of the ways names the
// log the file needs as a way the program does not have, and Cancel leaves every file as it lay;
// with the command line's option the first way is taken, the files kept byte for byte first, and
// the start says it opened the file as it lay.
TEST_F(CrashRecovery, ACheckpointCutShortIsCompletedOnlyByTheLogItWasTakingIn) {
    struct Case {
        const char* name;
        const char* log;   // "honest", "older", "between" or "none"
        const char* kill;  // the checkpoint's write the child is killed at ("": after it)
        bool asItLies;
    };
    const Case cases[] = {
        {"the log the checkpoint was taking in", "honest", "", false},
        {"killed at the checkpoint's third write, the log it was taking in", "honest", "3", false},
        {"the log of 100 rows put back", "older", "", false},
        {"killed at the checkpoint's third write, the log of 100 rows put back", "older", "3",
         false},
        // It reaches the frame the checkpoint set out to take in, not the last save.
        {"the log of 260 rows, copied after the reader began, put back", "between", "", false},
        {"no log", "none", "", false},
        {"the log of 100 rows put back, opened as it lies", "older", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
        const fs::path file = db.databasePath();
        const fs::path older = work_ / "older-wal";
        QProcess child;
        startChild(child, {QStringLiteral("cut-short"), native(file), native(older),
                           QString::fromLatin1(c.kill)});
        if (std::string(c.kill).empty()) {
            ASSERT_TRUE(waitReady(child)) << child.readAllStandardError().toStdString();
            ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        }
        expectKilled(child);
        const fs::path log = file.string() + "-wal";
        if (std::string(c.log) == "older")
            fs::copy_file(older, log, fs::copy_options::overwrite_existing);
        if (std::string(c.log) == "between")
            fs::copy_file(older.string() + "-between", log, fs::copy_options::overwrite_existing);
        if (std::string(c.log) == "none") fs::remove(log);
        std::map<std::string, std::string> before;
        for (const auto& e : fs::directory_iterator(db.dataDir()))
            before[e.path().filename().string()] = bytesOf(e.path());
        useProgramFolder(db);

        if (std::string(c.log) == "honest") {
            startAgain(false);
            EXPECT_EQ(rowsSaved(file), 360);
            nothingSetAside(db.dataDir());
            continue;
        }
        // The window that lists the ways: what it says once it has worked them out, then
        // Cancel.
        std::string shown;
        bool workedOut = false;
        if (c.asItLies) {
            presenter_.answerMsgBox(forms::vbOK);
        } else {
            presenter_.answerModal([&](forms::Form& form) {
                auto& window = dynamic_cast<app::frmOpenWays&>(form);
                workedOut = rwtest::waitFor([&] { return window.WorkedOut(); });
                shown = window.lblFound->Caption().toStdString();
                for (const forms::OptionButton* way : window.optWay)
                    shown += "\n" + way->Caption().remove('&').toStdString() + ": " +
                             way->accessibleDescription().toStdString();
                window.cmdCancel->Click();
            });
        }
        app::StartOptions options;
        options.openAsItLies = c.asItLies;
        const app::StartResult result = app::Main(options);
        if (app::appState().gAdoUtils) app::appState().gAdoUtils->CloseConn();
        app::appState() = app::AppState{};
        app::EndApp();
        rwdb::stopKeepingWriteRecord(file.string());
        if (c.asItLies) {
            // The way it would take first, without a window.
            shown = presenter_.last().text.toStdString();
            EXPECT_EQ(result, app::StartResult::Ran);
            EXPECT_NE(shown.find("was opened as it lay"), std::string::npos) << shown;
            for (const auto& [name, bytes] : before) {
                if (name.ends_with("-shm")) continue;
                const fs::path kept = db.dataDir() / name;
                bool found = false;
                for (const auto& e : fs::directory_iterator(db.dataDir())) {
                    const std::string n = e.path().filename().string();
                    if (n.rfind(name + "-as-found-", 0) == 0 && bytesOf(e.path()) == bytes)
                        found = true;
                }
                EXPECT_TRUE(found) << kept << " was not kept as it lay";
            }
            continue;
        }
        EXPECT_EQ(result, app::StartResult::Stopped);
        EXPECT_TRUE(workedOut) << "the ways were never worked out";
        EXPECT_NE(shown.find(log.string() + " up to its frame "), std::string::npos) << shown;
        if (std::string(c.log) == "between") {
            EXPECT_NE(shown.find("a copy taken before the last save the program knows"),
                      std::string::npos)
                << shown;
        }
        // Ways the program takes itself; the one it cannot is the log it does not have.
        EXPECT_TRUE(shown.find("Open it without the log") != std::string::npos ||
                    shown.find("Open it as it is") != std::string::npos)
            << shown;
        EXPECT_NE(shown.find("the log that completes the database"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("--open-as-it-lies"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("put that log back"), std::string::npos) << shown;
        std::map<std::string, std::string> after;
        for (const auto& e : fs::directory_iterator(db.dataDir()))
            after[e.path().filename().string()] = bytesOf(e.path());
        EXPECT_TRUE(after == before) << "a file was changed or made";
    }
}

// The files as a power cut inside a transaction leaves them: copied at that instant, the
// transaction's frames in the log (write-ahead mode), or its pages already in the file (a database
// an earlier program left in rollback-journal mode). The next start opens the database at its last
// commit, in write-ahead mode.
TEST_F(CrashRecovery, APowerCutImageOpensAtItsLastCommit) {
    for (const char* mode : {"WAL", "DELETE"}) {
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
        EXPECT_EQ(modeOf(to), 2);
    }
}

// A power cut in the middle of a save, the database's folder read-only at the next start (a disk
// mounted read-only, a folder this user may not write): the start cannot settle the save. It says
// so, naming the file and what to do, and leaves the file, its journal and the folder as they are.
TEST_F(CrashRecovery, AnInterruptedSaveInAFolderThatCannotBeWrittenIsNamedAndLeftAsItIs) {
    rwtest::TestDatabase source;
    rwtest::query(source.databasePath(), "PRAGMA journal_mode = DELETE");
    rwtest::TestDatabase image(rwtest::TestDatabase::ProgramFolder);
    const fs::path file = image.databasePath();
    rwtest::powerCutImage(source.databasePath(), file,
                          "UPDATE ImportContactInfo SET CONTACT = 'changed'; DELETE FROM CONTACTS; "
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                          "i < 3000) INSERT INTO ImportContactInfo (county_id, school_district_id, "
                          "school_id, FISCAL_YEAR, PERIOD_ID, CONTACT) SELECT 98, 98711, i, 2004, "
                          "2, 'never committed' FROM n");
    ASSERT_TRUE(journalLeft(file));
    useProgramFolder(image);
    std::map<std::string, std::string> before;
    for (const std::string& name : names(image.dataDir()))
        before[name] = bytesOf(image.dataDir() / name);

    QProcess child;
    startChild(child, {QStringLiteral("start-readonly"), native(image.folder()), settingsDir()});
    ASSERT_TRUE(child.waitForFinished(60000));
    const std::string shown = child.readAllStandardOutput().toStdString();
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();

    EXPECT_EQ(shown, "The database\r\n" + file.string() +
                         "\r\nwas being saved when the program or the machine stopped, and what "
                         "that save left beside it (" +
                         file.string() + "-journal) cannot be settled: its folder " +
                         image.dataDir().string() +
                         " cannot be written. Nothing was changed.\r\nStart the program where the "
                         "folder and the file can be written (or have them made writable for "
                         "this user): the save is then settled, and the database opens as its "
                         "last completed save left it.\r\nCannot continue.\nshown\n");
    std::map<std::string, std::string> after;
    for (const std::string& name : names(image.dataDir()))
        after[name] = bytesOf(image.dataDir() / name);
    EXPECT_TRUE(after == before) << "the file or its journal was changed, or a file was made";
}

}  // namespace
}  // namespace shelltest
