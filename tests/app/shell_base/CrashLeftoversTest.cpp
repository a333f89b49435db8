// A write path killed half way (a child process, CrashChild.h) leaves copies of the county's data
// behind; the next start of the program removes them, settles an export file that was never
// recorded, and leaves the working database as the killed run found it.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

#include "CrashChild.h"
#include "CrashFixture.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/exchange/Seal.h"
#include "build/DatabaseBuilder.h"
#include "support/FileBytes.h"
#include "support/ProjectVersion.h"
#include "support/SqliteQuery.h"

namespace shelltest {
namespace {

namespace fs = std::filesystem;

using rwtest::bytesOf;

// The frames at the end of the database's write-ahead log that no commit frame closes: the pages
// of a transaction written into the log ahead of its commit. Frames of the log's current run
// carry the salts of its header; a frame of a commit says the database's size.
int uncommittedFrames(const fs::path& db) {
    const std::string log = bytesOf(db.string() + "-wal");
    auto word = [&](size_t at) {
        uint32_t w = 0;
        for (size_t i = 0; i < 4; ++i) w = w << 8 | static_cast<unsigned char>(log[at + i]);
        return w;
    };
    if (log.size() < 32) return 0;
    const size_t frame = 24 + size_t{word(8)};
    int open = 0;
    for (size_t at = 32; at + frame <= log.size(); at += frame) {
        if (log.compare(at + 8, 8, log, 16, 8) != 0) break;
        open = word(at + 4) != 0 ? 0 : open + 1;
    }
    return open;
}

class CrashLeftovers : public CrashTest {
  protected:
    // A status row of the demo district that its certified export takes.
    static void exportableAttendance(const rwtest::TestDatabase& db) {
        rwtest::query(db.databasePath(),
                      "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                      "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, NUM_RECORD, "
                      "NUM_ERROR, LAST_MODIFIED_DATE, LAST_EDIT_CHECK_DATE) VALUES (2004, 2, 98, "
                      "98765, 0, 21, 11, 3, 0, '2004-10-01 10:00:00', '2004-10-01 10:00:00')");
    }
};

TEST_F(CrashLeftovers, ExportsKilledHalfWayLeaveNothingAfterTheNextStart) {
    struct Case {
        const char* name;
        const char* child;
        bool killedBeforeTheName;
    };
    const Case cases[] = {
        {"killed while the export file is written", "export-copy", true},
        {"killed between the file's name and its stamps", "export-record", false},
        {"killed inside the transaction that writes its stamps", "export-inside", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
        useProgramFolder(db);
        exportableAttendance(db);

        QProcess child;
        startChild(child, {QString::fromLatin1(c.child), native(db.folder()), settingsDir()});
        ASSERT_TRUE(waitReady(child)) << child.readAllStandardError().toStdString();
        // The signer's answers are stored: what the run has to leave as it is from here.
        const std::string before = contents(db.databasePath());
        if (c.killedBeforeTheName) {
            expectKilled(child);
            EXPECT_FALSE(fs::is_empty(work_)) << "the run was ended before it made its copy";
        } else if (std::string(c.child) == "export-inside") {
            child.write("go\n");
            expectKilled(child);
            ASSERT_EQ(names(db.exportDir()).size(), 2u) << "the file and its mark";
            // The record's pages were in the log, synced, before its commit was written.
            EXPECT_GT(uncommittedFrames(db.databasePath()), 0)
                << "the kill found the record's transaction in memory alone";
        } else {
            sqlite3* lock = nullptr;
            ASSERT_EQ(sqlite3_open(db.databasePath().c_str(), &lock), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(lock, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
            child.write("go\n");
            const bool named = QTest::qWaitFor(
                [&] {
                    for (const std::string& n : names(db.exportDir()))
                        if (n.rfind("RollwerkV", 0) == 0) return true;
                    return child.state() == QProcess::NotRunning;
                },
                30000);
            child.kill();
            child.waitForFinished(10000);
            sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(lock);
            ASSERT_TRUE(named);
            ASSERT_EQ(names(db.exportDir()).size(), 2u) << "the file and its mark";
        }

        const std::string shown = startAgain(!c.killedBeforeTheName);

        EXPECT_EQ(names(work_), std::set<std::string>{});
        EXPECT_TRUE(fs::is_empty(db.exportDir()));
        EXPECT_EQ(names(db.dataDir()), std::set<std::string>{"RADUZU.mdb"});
        EXPECT_EQ(contents(db.databasePath()), before);
        EXPECT_EQ(rwtest::query(db.databasePath(), "PRAGMA integrity_check").at(0).at(0), "ok");
        if (!c.killedBeforeTheName) {
            EXPECT_NE(shown.find("The certified export file " + db.exportDir().string() +
                                 "/RollwerkV" + rwtest::exportNameVersion() + "_2_98_98765_"),
                      std::string::npos)
                << shown;
            EXPECT_NE(shown.find("export the data again"), std::string::npos) << shown;
        }
    }
}

TEST_F(CrashLeftovers, AnImportAndAMakePermanentKilledHalfWayLeaveNothingAfterTheNextStart) {
    struct Case {
        const char* name;
        const char* child;
        qint64 limit;  // 0: above the working database, below the reconciled one
        std::set<std::string> dataAfter;
    };
    const Case cases[] = {
        {"import killed while the file is decrypted", "import", 256 * 1024, {"RADUZU.mdb"}},
        {"make permanent killed while the working database is kept",
         "permanent",
         256 * 1024,
         {"RADUZU.mdb"}},
        {"make permanent killed while the reconciled file is copied",
         "permanent",
         0,
         {"RADUZU.mdb", "RADUZUOLD.mdb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
        useProgramFolder(db);
        const std::string before = contents(db.databasePath());

        QProcess child;
        if (std::string(c.child) == "import") {
            const fs::path sealed =
                db.importDir() / "RollwerkV4_05_2_98_98765_Jan_05_2005_14_03_22";
            exchange::SealFile(db.databasePath().string(), sealed.string(), "KWZ");
            startChild(child,
                       {QString::fromLatin1(c.child), native(sealed), QString::number(c.limit)});
        } else {
            const fs::path reconciled = temp() / "RADUZU_Recon.mdb";
            fs::copy_file(db.databasePath(), reconciled, fs::copy_options::overwrite_existing);
            rwtest::query(reconciled, "CREATE TABLE Filler (b BLOB)");
            rwtest::query(reconciled, "INSERT INTO Filler VALUES (zeroblob(2000000))");
            const qint64 limit =
                c.limit ? c.limit : qint64(fs::file_size(db.databasePath())) + 512 * 1024;
            startChild(child, {QString::fromLatin1(c.child), native(reconciled),
                               native(db.databasePath()), QString::number(limit)});
        }
        expectKilled(child);
        EXPECT_FALSE(fs::is_empty(work_) && names(db.dataDir()) == c.dataAfter)
            << "the run was ended before it wrote a copy";

        startAgain(false);

        EXPECT_EQ(names(work_), std::set<std::string>{});
        EXPECT_EQ(names(db.dataDir()), c.dataAfter);
        EXPECT_EQ(contents(db.databasePath()), before);
    }
}

// The ASCII export writes its file under a work name of the run's own, in the folder the file goes
// to: the program's Export folder, or one the clerk chose. A run ended half way stands in no later
// export's way, and the next start removes what it left there, and nothing of the clerk's beside
// it.
TEST_F(CrashLeftovers, AnAsciiExportKilledHalfWayLeavesNothingInTheWayOfTheNext) {
    for (const bool clerksFolder : {false, true}) {
        SCOPED_TRACE(clerksFolder ? "a folder the clerk chose" : "the Export folder");
        rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
        useProgramFolder(db);
        rwtest::query(db.databasePath(),
                      "INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                      "SCHOOL_ID, ELEM_REGSCHL_KINDER) VALUES (2004, 2, 98, 98765, 0, 12.25)");
        const fs::path folder = clerksFolder ? temp() / "Clerk's exports" : db.exportDir();
        fs::create_directories(folder);
        // The clerk's own files there, one of them the file of an earlier export.
        const fs::path file = folder / "attendance.txt";
        { std::ofstream(folder / "notes.txt") << "the clerk's own"; }
        { std::ofstream(file) << "an earlier export"; }

        QProcess child;
        startChild(child, {"ascii-export", native(db.folder()), settingsDir(), native(file)});
        ASSERT_TRUE(waitReady(child)) << child.readAllStandardError().toStdString();
        expectKilled(child);
        ASSERT_EQ(names(folder).size(), 3u) << "the run was ended before it made its file";

        startAgain(false);
        EXPECT_EQ(names(folder), (std::set<std::string>{"attendance.txt", "notes.txt"}));
        EXPECT_EQ(bytesOf(file), "an earlier export");
        EXPECT_EQ(bytesOf(folder / "notes.txt"), "the clerk's own");

        // The next export to that file is written.
        app::appState().gGlobalParam = std::make_unique<app::clsGlobalParam>();
        app::clsMyAdoUtils own;
        const app::ascii::ExportResult result = app::ascii::exportAsciiFile(
            own.Conn(), crashtest::districtAttendanceExport(file.string()));
        EXPECT_EQ(result.failure, "");
        EXPECT_TRUE(result.exported);
        EXPECT_EQ(names(folder), (std::set<std::string>{"attendance.txt", "notes.txt"}));
        app::appState() = app::AppState{};
    }
}

// A start removes only what runs of the program recorded as their work: files the clerk named as
// the program names its work, with the id of a process that has ended, stay where they are, in
// the Export folder, beside the database and in the settings folder.
TEST_F(CrashLeftovers, NamesThatMerelyLookLikeTheProgramsWorkAreLeftAlone) {
    rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
    useProgramFolder(db);
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    int status = 0;
    ::waitpid(ended, &status, 0);
    const std::string d = std::to_string(ended);
    const fs::path settings = settingsDir().toStdString();
    const std::string exportName = ".RollwerkV4_05_2_98_98765_Jan_05_2005_14_03_22.rollwerk-" + d;
    const std::vector<fs::path> lookAlikes = {
        db.exportDir() / (exportName + "-Q1w2E3"),
        db.exportDir() / (exportName + ".unrecorded"),
        db.dataDir() / ("RADUZU.mdb.reconciled-" + d),
        db.dataDir() / ("RADUZUOLD.mdb.making-" + d),
        settings / (".OSB-QVN.ini.rollwerk-" + d + "-SeT1n9"),
    };
    for (const fs::path& p : lookAlikes) std::ofstream(p) << "the clerk's own";

    startAgain(false);

    for (const fs::path& p : lookAlikes) EXPECT_EQ(bytesOf(p), "the clerk's own") << p;
}

// A start killed inside the copy an upgrade keeps of the database, and the next start made at once,
// while the killed process still waits for its parent to collect its end: the next start removes
// the work file of that copy (and its record), upgrades the database and keeps its own copy.
TEST_F(CrashLeftovers, AnUpgradesCopyCutShortByAKillGoesAtTheNextStartMadeAtOnce) {
    const auto workLeft = [](const fs::path& folder) {
        for (const std::string& name : names(folder))
            if (name.find(".making-") != std::string::npos) return true;
        return false;
    };
    const auto ended = [](pid_t child, int how) {
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT | how) == 0 &&
               info.si_pid == child;
    };
    std::unique_ptr<rwtest::TestDatabase> db;
    pid_t killed = -1;
    for (int attempt = 0; attempt < 20 && killed < 0; ++attempt) {
        db = std::make_unique<rwtest::TestDatabase>(rwtest::TestDatabase::ProgramFolder);
        makeLayoutOne(*db);
        const pid_t child = spawnChild({"upgrade", native(db->databasePath()),
                                        native(db->folder() / "Template" / "RADUZU.mdb")});
        ASSERT_GT(child, 0);
        // Killed the moment its copy's work file is there, unless it ended first.
        while (!workLeft(db->dataDir()) && !ended(child, WNOHANG)) {
        }
        ::kill(child, SIGKILL);
        // Ended, and not collected: the system still lists it.
        ASSERT_TRUE(ended(child, 0));
        if (workLeft(db->dataDir())) {
            killed = child;
        } else {
            ::waitpid(child, nullptr, 0);
        }
    }
    ASSERT_GT(killed, 0) << "no kill landed inside the copy";
    useProgramFolder(*db);

    startAgain(false);
    const std::set<std::string> after = names(db->dataDir());
    ::waitpid(killed, nullptr, 0);

    EXPECT_EQ(rwtest::scalar(db->databasePath(), "PRAGMA user_version"),
              std::to_string(rwdb::kSchemaVersion));
    int copies = 0;
    for (const std::string& name : after) {
        EXPECT_EQ(name.find(".making-"), std::string::npos) << name << " was left";
        if (name != "RADUZU.mdb") ++copies;
    }
    EXPECT_EQ(copies, 1) << "the next start kept no copy, or kept more than one";
}

TEST_F(CrashLeftovers, AProgramEndedFromTheExceptionDialogTakesItsPrivateFoldersWithIt) {
    QProcess child;
    startChild(child, {"end"});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 3);
    EXPECT_EQ(names(work_), std::set<std::string>{});
}

}  // namespace
}  // namespace shelltest
