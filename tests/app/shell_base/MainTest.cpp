// Start-up: the installation checks, the program-wide state it leaves, the error handler, and a
// second start of the staged program.

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "ShellFixture.h"
#include "ado/Connection.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/data/frmWait.h"
#include "app/shell/Main.h"
#include "app/shell/Refusals.h"
#include "app/shell/Utilities.h"
#include "app/shell/frmLogon.h"
#include "app/shell/frmMain.h"
#include "app/shell/frmOpenWays.h"
#include "build/DatabaseBuilder.h"
#include "forms/ErrorDialog.h"
#include "forms/Form.h"
#include "support/FileBytes.h"
#include "support/PowerCut.h"
#include "support/ProjectVersion.h"
#include "support/SqliteQuery.h"
#include "support/Wait.h"
#include "upgrade/JournalCheck.h"
#include "upgrade/WriteRecord.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"
#include "win/Settings.h"
#include "win/SingleInstance.h"

#include <fcntl.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace shelltest {
namespace {

namespace fs = std::filesystem;

QString native(const fs::path& p) {
    return QString::fromStdString(p.string());
}

class ShellStart : public ShellTest {
  protected:
    // The staged program, which a second copy runs: the tests of a second copy are skipped where
    // it is not built.
    static QString stagedProgram() { return QStringLiteral(RW_STAGE_DIR "/rollwerk405"); }
    static bool programStaged() { return QFileInfo(stagedProgram()).isExecutable(); }
    // Starts the staged program as a second copy beside this one, with the settings folder
    // `settings` and a component registry of its own.
    void startSecondCopy(QProcess& second, const fs::path& settings) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ROLLWERK_RUNTIME_DIR", native(runtimeDir()));
        env.insert("ROLLWERK_SETTINGS_DIR", native(settings));
        env.insert("ROLLWERK_COMPONENT_REGISTRY", native(temp() / "second-components.ini"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        second.setProcessEnvironment(env);
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(stagedProgram(), {});
    }
    // The settings folder of a second copy that works on `db`, never on the staged program's.
    fs::path settingsFor(const rwtest::TestDatabase& db,
                         const std::string& name = "second-settings") {
        const fs::path settings = temp() / name;
        win::SetSettingsDir(native(settings));
        win::SaveSetting("OSB-QVN", "Setting", "Database", native(db.databasePath()));
        win::SetSettingsDir(settingsDir());
        return settings;
    }
    // Two copies' databases: this copy's, in its settings with its program folder, and a second
    // copy's, with a settings folder of its own named `settings`.
    struct TwoCopies {
        TwoCopies(ShellStart& test, const std::string& settings = "second-settings")
            : secondSettings(test.settingsFor(second, settings)) {
            win::SaveSetting("OSB-QVN", "Setting", "Database", native(first.databasePath()));
            app::setProgramFolder(native(first.folder()));
        }
        rwtest::TestDatabase first{rwtest::TestDatabase::ProgramFolder};
        rwtest::TestDatabase second{rwtest::TestDatabase::ProgramFolder};
        fs::path secondSettings;
    };
    // Counts the requests of second copies to come forward, answered as the program answers them.
    static void countRequests(int& requests) {
        win::SingleInstance::setRaiseObserver([&requests](QWidget* found) {
            ++requests;
            return app::BringProgramForward(found);
        });
    }
    // Whether the second copy has started: it holds the lock and has written its settings.
    static bool hasStarted(QProcess& second, const fs::path& settings) {
        return rwtest::waitFor([&] {
                   return second.state() == QProcess::NotRunning ||
                          rwtest::bytesOf(settings / "OSB-QVN.ini").find("BasePath") !=
                              std::string::npos;
               }) &&
               second.state() != QProcess::NotRunning;
    }
};

using rwtest::bytesOf;

// A folder missing, the database missing, or something other than a file at the settings file's
// name, at its lock's or at the lock that lets one copy run (a folder, a link): one message ends
// the start before a setting is read or written or the database opened, naming what is in the
// way.
TEST_F(ShellStart, FailedCheckShowsItsMessageAndNeverOpensTheDatabase) {
    const QString settings = win::SettingsFile("OSB-QVN");
    const QString lock = settings + ".lock";
    const QString elsewhere = settingsDir() + "/elsewhere.mdb";
    const QString instanceLock =
        native(runtimeDir()) + "/" + QString::fromStdString(app::InstanceMutexName()) + ".lock";
    struct Case {
        const char* name;
        const char* removeFolder;  // nullptr: none
        bool missingDatabase;
        std::function<bool()> plant;  // what goes at the settings file's or a lock's name
        QString problem;              // what the message says of it
        bool instance = false;        // the plant is at the lock that lets one copy run
    };
    const Case cases[] = {
        {"Help missing", "Help", false, nullptr, {}},
        {"Import missing", "Import", false, nullptr, {}},
        {"database missing", nullptr, true, nullptr, {}},
        {"a folder in place of the settings file", nullptr, false,
         [&] { return QFile::remove(settings) && QDir().mkpath(settings); },
         "it is a folder, not a file"},
        {"a link in place of the settings file", nullptr, false,
         [&] { return QFile::rename(settings, elsewhere) && QFile::link(elsewhere, settings); },
         "it is a link, not a file"},
        {"a link that leads nowhere in place of its lock", nullptr, false,
         [&] { return QFile::link(settingsDir() + "/nowhere", lock); },
         "its lock file " + lock + " is a link, not a lock file"},
        {"a folder in place of its lock", nullptr, false, [&] { return QDir().mkpath(lock); },
         "its lock file " + lock + " is a folder, not a lock file"},
        {"a link that leads nowhere in place of the lock that lets one copy run", nullptr, false,
         [&] { return QFile::link(settingsDir() + "/nowhere", instanceLock); },
         "its lock file " + instanceLock + " is a link, not a lock file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::appState() = app::AppState{};
        presenter_.clear();
        rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
        if (c.removeFolder) fs::remove_all(db.folder() / c.removeFolder);
        const fs::path configured =
            c.missingDatabase ? db.folder() / "Data" / "Elsewhere.mdb" : db.databasePath();
        for (const QString& p : {settings, lock, elsewhere, instanceLock}) {
            QFile::remove(p);
            QDir(p).removeRecursively();
        }
        win::SaveSetting("OSB-QVN", "Setting", "Database", native(configured));
        if (c.plant) {
            ASSERT_TRUE(c.plant());
        }
        const std::string elsewhereBefore = bytesOf(elsewhere.toStdString());
        app::setProgramFolder(native(db.folder()));

        presenter_.answerMsgBox(forms::vbOK);
        bool logonShown = false;
        app::StartOptions options;
        options.showLogon = [&] { logonShown = true; };
        EXPECT_EQ(app::Main(options), app::StartResult::Stopped);

        ASSERT_EQ(presenter_.calls().size(), 1u);
        const auto& box = presenter_.last();
        QString expected =
            QStringLiteral("Folder(s) for Export/Import/Help - Missing\r\nCannot continue.");
        if (c.missingDatabase)
            expected = "RADUZU Database is not available at\r\n" + native(configured) +
                       "\r\nCannot continue.";
        if (c.plant)
            expected = "The settings file\r\n" + settings + "\r\ncannot be used: " + c.problem +
                       ". Move it away and start the program again.\r\nCannot continue.";
        if (c.instance)
            expected = "The lock that lets one copy of Rollwerk run cannot be taken: " + c.problem +
                       ". Move it away and start the program again.\r\nCannot continue.";
        EXPECT_EQ(box.kind, forms::ScriptedPresenter::Kind::MsgBox);
        EXPECT_EQ(box.text.toStdString(), expected.toStdString());
        EXPECT_EQ(box.title, "Rollwerk");
        EXPECT_EQ(box.buttons, forms::vbCritical);
        EXPECT_FALSE(app::appState().gAdoUtils) << "the database was opened";
        EXPECT_FALSE(logonShown);
        // A failed folder or settings check stops before anything is kept.
        if (c.removeFolder || c.plant) {
            EXPECT_EQ(app::appState().glngProcessId, 0);
        }
        EXPECT_EQ(bytesOf(elsewhere.toStdString()), elsewhereBefore) << "written through a link";
        EXPECT_FALSE(win::SingleInstance::isHeld() && c.instance) << "ran without its lock";
        app::EndApp();
    }
    for (const QString& p : {settings, lock, elsewhere, instanceLock}) {
        QFile::remove(p);
        QDir(p).removeRecursively();
    }
}

TEST_F(ShellStart, ReachesTheLogonWithTheProgramWideStateInPlace) {
    rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
    win::SaveSetting("OSB-QVN", "Setting", "Database", native(db.databasePath()));
    win::SaveSetting("OSB-QVN", "Setting", "Period", "PY_P2");
    app::setProgramFolder(native(db.folder()));
    registerComponents();

    bool logonShown = false;
    app::StartOptions options;
    options.showLogon = [&] {
        logonShown = true;
        // The database is open while the logon window shows.
        ASSERT_TRUE(app::appState().gAdoUtils);
        EXPECT_EQ(app::adoUtils().Conn()->State(), ado::adStateOpen);
    };
    ASSERT_EQ(app::Main(options), app::StartResult::Ran);
    EXPECT_TRUE(logonShown);
    EXPECT_TRUE(presenter_.calls().empty());

    const app::AppState& st = app::appState();
    EXPECT_EQ(st.gstrVersion, rwtest::windowsVersion());
    EXPECT_EQ(st.glngProcessId, static_cast<int32_t>(::getpid()));
    EXPECT_EQ(st.gstrPeriod, "PY_P2");
    EXPECT_EQ(app::globalParam().ReportPeriod, 2);
    EXPECT_EQ(app::globalParam().BasePath, db.folder().string());
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "BasePath"), native(db.folder()));
    // The components of period 3 are in force after start-up.
    EXPECT_EQ(st.gstrCalculateProgID, "OSBCalculate2004P2.clsCalculate");
    EXPECT_EQ(st.gstrValidateProgID, "OSBValidate2004P2.clsValidate");

    // This copy holds the instance lock under the version's name, and a window titled
    // "Rollwerk" is there for a second copy to find.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(runtimeDir().string() + "/Rollwerk-" +
                                                         rwtest::projectVersion() +
                                                         "_APPLICATION_MUTEX.lock")));
    EXPECT_TRUE(win::SingleInstance::isHeld());
    QWidget* found = win::FindTopLevelWindow(QStringLiteral("ROLLWERK"), false);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, app::ApplicationWindow());
    EXPECT_FALSE(app::AnyProgramWindowVisible());
    EXPECT_FALSE(app::IsAppInstance()) << "the lock is this copy's own";
}

TEST_F(ShellStart, AbortInTheExceptionDialogEndsCleanly) {
    rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
    win::SaveSetting("OSB-QVN", "Setting", "Database", native(db.databasePath()));
    // A period setting edited by hand into something that is no period: reading it fails.
    win::SaveSetting("OSB-QVN", "Setting", "Period", "Second");
    app::setProgramFolder(native(db.folder()));

    presenter_.answerError(forms::vbAbort);
    int exitCode = -1;
    bool lockHeldAtExit = true;
    app::StartOptions options;
    options.endProcess = [&](int code) {
        exitCode = code;
        lockHeldAtExit = win::SingleInstance::isHeld();
    };
    EXPECT_EQ(app::Main(options), app::StartResult::Stopped);

    ASSERT_EQ(presenter_.calls().size(), 1u);
    EXPECT_EQ(presenter_.last().kind, forms::ScriptedPresenter::Kind::ErrorDialog);
    const auto& report = presenter_.last().error;
    EXPECT_EQ(report.procedure, "ReadSettings");
    EXPECT_EQ(report.version, QString::fromStdString(rwtest::windowsVersion()));
    EXPECT_TRUE(presenter_.last().text.contains(
        QString::fromStdString("Version: " + rwtest::windowsVersion())))
        << presenter_.last().text.toStdString();
    EXPECT_EQ(exitCode, forms::kAbortExitCode);
    EXPECT_FALSE(lockHeldAtExit) << "the lock outlived Abort";
    EXPECT_FALSE(app::appState().gAdoUtils) << "the database was opened";
}

// Whatever file stands where the database should be, or beside it, the start names it, says what
// happened and what to do, and ends: no "Exception" dialog, no component check, nothing written to
// the file and nothing left beside it. A damaged one with no copy kept beside it says so; a
// journal of another copy beside it, and another start that holds the file for its upgrade, are
// said as what they are.
TEST_F(ShellStart, AFileThatIsNotTheProgramsDatabaseIsNamedAndEndsTheStart) {
    struct Case {
        const char* name;
        // Makes the file; `demo` is a working database of this layout.
        std::function<void(const fs::path& file, const fs::path& demo)> make;
        QString says;  // after the file's name; "<folder>" stands for the file's folder
    };
    // Another start's upgrade of the file, holding it while this start looks at it.
    sqlite3* upgrading = nullptr;
    const QString later = QString::number(rwdb::kSchemaVersion + 1);
    // A power cut in the middle of a write, on a disk that did not keep a page it had answered
    // for: the log left beside the file, and a page of the file written over.
    auto damage = [](const fs::path& f, const fs::path& demo) {
        rwtest::query(demo, "PRAGMA journal_mode = WAL");
        rwtest::overwritePageOf(demo, "CONTACTS");
        rwtest::powerCutImage(
            demo, f,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
            "INSERT INTO ImportContactInfo (county_id, school_district_id, school_id, "
            "FISCAL_YEAR, PERIOD_ID, CONTACT) SELECT 98, 98711, i, 2004, 2, 'typed' FROM n");
    };
    const QString damaged =
        QStringLiteral("is damaged: some of it cannot be read. It is left as it is.\r\n");
    const QString laterLayout =
        "is of layout version " + later + ", later than this program knows (version " +
        QString::number(rwdb::kSchemaVersion) +
        "). It is left as it is: use it with the program that made it, or a later one.";
    const Case cases[] = {
        {"an empty file", [](const fs::path& f, const fs::path&) { std::ofstream{f.string()}; },
         "is not a Rollwerk database: it is empty."},
        {"a text file",
         [](const fs::path& f, const fs::path&) {
             std::ofstream(f.string()) << "not a database, only text\n";
         },
         "is not a Rollwerk database: it is not a database file."},
        {"another program's database",
         [](const fs::path& f, const fs::path&) {
             rwtest::exec(f, "CREATE TABLE Expenses (Item TEXT, Amount REAL)");
         },
         "is not a Rollwerk database: it carries no layout version of the program."},
        {"a database of a later layout",
         [&](const fs::path& f, const fs::path& demo) {
             fs::copy_file(demo, f);
             rwtest::exec(f, "PRAGMA user_version = " + later.toStdString());
         },
         laterLayout + "\r\nNo copy of it from before an upgrade is kept beside it."},
        {"a damaged database that a power cut left, without copies", damage,
         damaged + "No copy of it is kept beside it."},
        // What a disk fault or a power cut on some file systems leaves of the database (with
        // copies kept beside it, here and for a later layout, the clerk chooses one:
        // OpenWaysTest.cpp).
        {"a file of zeros",
         [&](const fs::path& f, const fs::path&) {
             std::ofstream(f.string(), std::ios::binary) << std::string(65536, '\0');
         },
         "is damaged: it holds nothing but zero bytes. It is left as it is.\r\nNo copy of it is "
         "kept beside it."},
        {"a link at the name of the record the program keeps beside it",
         [&](const fs::path& f, const fs::path& demo) {
             fs::copy_file(demo, f);
             fs::create_symlink(demo.parent_path() / "elsewhere", f.string() + "-record");
         },
         "cannot be used: the record the program keeps beside it of what it writes to "
         "it,\r\n<folder>/Other.mdb-record\r\ncannot be written: a link is at its name. Nothing "
         "of it was changed."},
        {"another start upgrading it",
         [&](const fs::path& f, const fs::path& demo) {
             fs::copy_file(demo, f);
             rwtest::exec(f, "PRAGMA user_version = 1");
             const fs::path templates = demo.parent_path().parent_path() / "Template";
             fs::create_directories(templates);
             fs::copy_file(demo, templates / "RADUZU.mdb");
             ASSERT_EQ(sqlite3_open(f.c_str(), &upgrading), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(upgrading, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
                       SQLITE_OK);
         },
         "cannot be used now: another start of the program is bringing it to this program's "
         "layout, or another program is writing it. Nothing of it was changed.\r\nWait until "
         "that is done, then start the program again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::appState() = app::AppState{};
        presenter_.clear();
        rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
        const fs::path file = db.folder() / "Data" / "Other.mdb";
        c.make(file, db.databasePath());
        const std::string bytes = bytesOf(file);
        const auto files = std::distance(fs::directory_iterator(file.parent_path()), {});
        win::SaveSetting("OSB-QVN", "Setting", "Database", native(file));
        app::setProgramFolder(native(db.folder()));
        registerComponents();

        presenter_.answerMsgBox(forms::vbOK);
        bool logonShown = false;
        app::StartOptions options;
        options.showLogon = [&] { logonShown = true; };
        EXPECT_EQ(app::Main(options), app::StartResult::Stopped);

        ASSERT_EQ(presenter_.calls().size(), 1u);
        const auto& box = presenter_.last();
        EXPECT_EQ(box.kind, forms::ScriptedPresenter::Kind::MsgBox);
        const QString lead = c.says.startsWith("is not a") ? "The file" : "The database";
        QString says = c.says;
        says.replace("<folder>", native(file.parent_path()));
        EXPECT_EQ(box.text, lead + "\r\n" + native(file) + "\r\n" + says + "\r\nCannot continue.");
        EXPECT_EQ(box.buttons, forms::vbCritical);
        EXPECT_EQ(box.title, "Rollwerk");
        EXPECT_FALSE(app::appState().gAdoUtils) << "the database was opened";
        EXPECT_TRUE(app::appState().gstrValidateProgID.empty()) << "the components were checked";
        EXPECT_FALSE(logonShown);
        EXPECT_TRUE(bytesOf(file) == bytes) << "the file was written";
        EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), {}), files)
            << "a file was left beside it";
        if (upgrading) sqlite3_close(std::exchange(upgrading, nullptr));
        app::EndApp();
    }
}

// Another copy's log beside the working database (the program had used it: its record is there):
// the start sets the log aside under a name of its own, says so once with both names, and goes on
// to the logon with the database as it lies.
TEST_F(ShellStart, AnotherCopysLogIsSetAsideNamedInANoticeAndTheStartGoesOn) {
    rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
    win::SaveSetting("OSB-QVN", "Setting", "Database", native(db.databasePath()));
    app::setProgramFolder(native(db.folder()));
    registerComponents();
    ASSERT_EQ(app::Main(app::StartOptions{}), app::StartResult::Ran);
    app::CleanUpBeforeExit();
    app::appState() = app::AppState{};
    const std::string contacts =
        "SELECT count(*) FROM CONTACTS WHERE COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 98765";
    const std::string before = rwtest::scalar(db.databasePath(), contacts);
    ASSERT_NE(before, "0");

    // Another copy, killed after a save that emptied the district's contacts.
    const fs::path other = temp() / "Other copy.mdb";
    fs::copy_file(db.databasePath(), other);
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer,
                           "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; DELETE FROM "
                           "CONTACTS WHERE COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 98765",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const fs::path log = db.databasePath().string() + "-wal";
    fs::copy_file(other.string() + "-wal", log);
    sqlite3_close(writer);
    const std::string bytes = bytesOf(log);

    presenter_.answerMsgBox(forms::vbOK);
    bool logonShown = false;
    app::StartOptions options;
    options.showLogon = [&] { logonShown = true; };
    EXPECT_EQ(app::Main(options), app::StartResult::Ran);

    EXPECT_TRUE(logonShown);
    ASSERT_EQ(presenter_.calls().size(), 1u);
    const auto& box = presenter_.last();
    EXPECT_EQ(box.buttons, forms::vbInformation);
    EXPECT_TRUE(box.text.startsWith("Beside the database\r\n" + native(db.databasePath())))
        << box.text.toStdString();
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(db.dataDir())) {
        if (e.path().filename().string().starts_with("RADUZU.mdb-wal-unknown-"))
            kept.push_back(e.path());
    }
    ASSERT_EQ(kept.size(), 1u) << "the log is not kept beside the database";
    EXPECT_TRUE(bytesOf(kept.front()) == bytes) << "the log is not kept as it was";
    EXPECT_TRUE(box.text.contains(native(log) + "\r\nis kept as\r\n" + native(kept.front()) +
                                  "\r\nbecause the program did not write it for this file"))
        << box.text.toStdString();
    EXPECT_FALSE(box.text.contains("move")) << "the clerk is asked to move a file";
    EXPECT_EQ(rwtest::scalar(db.databasePath(), contacts), before)
        << "the other copy's save was taken in";
    app::EndApp();
}

// A page written over without a crash is no concern of the start's check: the first read that
// meets it, in a step of the program's, shows no "Exception" box. The program closes the database,
// checks it whole and shows the ways: with a copy kept beside it, Return takes the copy, which is
// put in place, and the step runs again on it; with none, the program says it cannot continue and
// ends with status 1. Either way the next start checks the file whole.
TEST_F(ShellStart, ADamagedPageMetAtWorkShowsTheWaysAndTheStepRunsAgainOnTheCopyTaken) {
    for (const bool copyBeside : {true, false}) {
        SCOPED_TRACE(copyBeside ? "a copy beside it" : "no copy beside it");
        rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
        const fs::path old = db.dataDir() / "RADUZUOLD.mdb";
        if (copyBeside) fs::copy_file(db.databasePath(), old);
        rwtest::overwritePageOf(db.databasePath(), "CONTACTS");
        win::SaveSetting("OSB-QVN", "Setting", "Database", native(db.databasePath()));
        app::setProgramFolder(native(db.folder()));
        registerComponents();
        int exitCode = -1;
        app::StartOptions options;
        options.endProcess = [&](int code) { exitCode = code; };
        ASSERT_EQ(app::Main(options), app::StartResult::Ran);
        const std::string contact =
            "SELECT CONTACT FROM CONTACTS WHERE COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 98765 AND "
            "SCHOOL_ID = 0";
        bool windowShown = false;
        if (copyBeside)
            presenter_.answerModal([&](forms::Form& form) {
                auto* window = dynamic_cast<app::frmOpenWays*>(&form);
                ASSERT_TRUE(window);
                windowShown = true;
                ASSERT_TRUE(rwtest::waitFor([&] { return window->WorkedOut(); }));
                window->cmdOpen_Click();
            });
        presenter_.answerMsgBox(forms::vbOK);  // the copy took its place, or: cannot continue
        int runs = 0;
        std::string read;
        bool done = false, ended = false;
        try {
            done = vb::Procedure("frmMain", "Form_Load").step([&] {
                ++runs;
                read =
                    vb::CStr(app::adoUtils().Conn()->Execute(contact)->Fields().Item(0).Value());
            });
        } catch (const vb::Abort&) {
            ended = true;  // the process's end, replaced here, returned
        }

        for (const auto& call : presenter_.calls())
            EXPECT_NE(call.kind, forms::ScriptedPresenter::Kind::ErrorDialog) << "an Exception box";
        if (!copyBeside) {
            EXPECT_FALSE(windowShown);
            EXPECT_TRUE(ended);
            EXPECT_EQ(exitCode, 1);
            EXPECT_NE(presenter_.last().text.indexOf("No copy of it is kept beside it."), -1)
                << presenter_.last().text.toStdString();
            const rwdb::RecordRead record = rwdb::readWriteRecord(db.databasePath().string());
            ASSERT_TRUE(record.record);
            EXPECT_TRUE(record.record->checkOwed) << "the next start does not check it whole";
            app::EndApp();
            continue;
        }
        EXPECT_TRUE(windowShown);
        EXPECT_TRUE(done);
        EXPECT_EQ(runs, 2);
        EXPECT_EQ(read, rwtest::scalar(old, contact));
        EXPECT_EQ(rwtest::scalar(db.databasePath(), "PRAGMA integrity_check"), "ok");
        app::EndApp();
    }
}

// A working database of the layout before the residence name renames: the start upgrades it,
// keeps its copy beside it and goes on to the logon on the upgraded database.
TEST_F(ShellStart, AnEarlierLayoutIsUpgradedAndTheStartGoesOn) {
    rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
    makeLayoutOne(db);
    win::SaveSetting("OSB-QVN", "Setting", "Database", native(db.databasePath()));
    app::setProgramFolder(native(db.folder()));
    registerComponents();

    bool logonShown = false;
    app::StartOptions options;
    options.showLogon = [&] { logonShown = true; };
    ASSERT_EQ(app::Main(options), app::StartResult::Ran);
    EXPECT_TRUE(logonShown);
    EXPECT_TRUE(presenter_.calls().empty());

    // The shared connection reads the residence names under their new names.
    auto rs = app::adoUtils().Conn()->Execute(
        "SELECT ResCountyName, ResSchoolDistName FROM AttCoeCHCcSe WHERE FISCAL_YEAR = 2004 AND "
        "PERIOD_ID = 2 AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 10980 AND SCHOOL_ID = 9801003 "
        "AND RES_COUNTY_ID = 98 AND RES_SCHOOL_DISTRICT_ID = 98765");
    ASSERT_FALSE(rs->IsEOF());
    EXPECT_EQ(vb::CStr(rs->Value("ResCountyName")), "Larchmere");
    EXPECT_EQ(vb::CStr(rs->Value("ResSchoolDistName")), "Larchmere Unified School District");
    int copies = 0;
    for (const auto& entry : fs::directory_iterator(db.folder() / "Data")) {
        if (entry.path().filename().string().rfind("RADUZU-version1-", 0) == 0) ++copies;
    }
    EXPECT_EQ(copies, 1);
    app::EndApp();
}

// A save killed before it was taken in, beside a database on a disk with no room left for the
// copies the start keeps before it takes in what it cannot vouch for: the start refuses the file
// with nothing changed and says to free room on the disk, not to make the folder writable.
TEST_F(ShellStart, WithNoRoomForTheCopiesItKeepsTheStartSaysToFreeRoomOnTheDisk) {
    rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
    const fs::path disk = temp() / "small-disk";
    fs::create_directories(disk);
    // A small file system of its own, in a mount namespace private to this test process.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=8m") != 0)
        GTEST_SKIP() << "the test process may not mount a file system: " << std::strerror(errno);
    const fs::path file = disk / "RADUZU.mdb";
    {
        // Another program's save (no record kept), its log left as a kill leaves it.
        sqlite3* writer = nullptr;
        ASSERT_EQ(sqlite3_open(db.databasePath().c_str(), &writer), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(writer,
                               "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; UPDATE "
                               "CONTACTS SET PHONE = '9165550122' WHERE COUNTY_ID = 98",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        for (const char* side : {"", "-wal"})
            fs::copy_file(db.databasePath().string() + side, file.string() + side);
        sqlite3_close(writer);
    }
    {
        const int fd = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        char block[4096] = {};
        while (fd >= 0 && ::write(fd, block, sizeof block) > 0) {
        }
        if (fd >= 0) ::close(fd);
    }
    const std::string before = bytesOf(file) + bytesOf(file.string() + "-wal");
    win::SaveSetting("OSB-QVN", "Setting", "Database", native(file));
    app::setProgramFolder(native(db.folder()));

    presenter_.answerMsgBox(forms::vbOK);
    EXPECT_EQ(app::Main({}), app::StartResult::Stopped);

    ASSERT_EQ(presenter_.calls().size(), 1u);
    const std::string shown = presenter_.last().text.toStdString();
    EXPECT_NE(shown.find("free room on that disk"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("writable"), std::string::npos) << shown;
    EXPECT_EQ(bytesOf(file) + bytesOf(file.string() + "-wal"), before) << "the files were changed";
    app::EndApp();
    ::umount2(disk.c_str(), MNT_DETACH);
}

// Waits for the process while this process keeps serving its own events (the raise request).
bool waitServing(QProcess& process, int timeoutMs) {
    if (process.state() == QProcess::NotRunning) return true;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return process.state() == QProcess::NotRunning;
}

// An upgrade beside another program on the file (sqlite3 holding it open): once the clerk chose OK
// in the box that says so, the wait is shown until it ends, and a start made meanwhile ends, as a
// second copy does, saying in its log that the first start waits for that program. Once the
// program ends the upgrade goes on and the logon shows.
TEST_F(ShellStart, AnUpgradeWaitingForAnotherProgramShowsItsWaitAndTellsASecondStart) {
    if (!programStaged()) GTEST_SKIP() << "the staged program is not built";
    rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
    makeLayoutOne(db);
    rwtest::exec(db.databasePath(), "PRAGMA journal_mode = WAL");
    win::SaveSetting("OSB-QVN", "Setting", "Database", native(db.databasePath()));
    app::setProgramFolder(native(db.folder()));
    registerComponents();
    QProcess other;
    other.start(QStringLiteral("sqlite3"), {native(db.databasePath())});
    ASSERT_TRUE(other.waitForStarted());
    other.write("SELECT count(*) FROM sqlite_master;\n");
    ASSERT_TRUE(rwtest::waitFor([&] {
        return rwdb::heldElsewhere(db.databasePath().string()) == long(other.processId());
    }));

    presenter_.answerMsgBox(forms::vbOK);
    bool waitShown = false, logonShown = false;
    QByteArray secondSaid;
    bool secondEnded = false;
    // Runs at the first events the start lets through once the clerk chose to wait.
    QTimer::singleShot(0, [&] {
        const app::frmWait* wait = app::frmWait::Existing();
        waitShown = wait && wait->isVisible();
        QProcess second;
        startSecondCopy(second, temp() / "second-settings");
        secondEnded = waitServing(second, 20000);
        if (!secondEnded) second.kill();
        second.waitForFinished();
        secondSaid = second.readAll();
        other.closeWriteChannel();
        other.waitForFinished();
    });
    app::StartOptions options;
    options.showLogon = [&] {
        logonShown = true;
        EXPECT_FALSE(app::frmWait::Existing() && app::frmWait::Existing()->isVisible())
            << "the wait is still shown";
    };
    ASSERT_EQ(app::Main(options), app::StartResult::Ran);
    ASSERT_EQ(presenter_.calls().size(), 1u);
    EXPECT_NE(presenter_.last().text.indexOf("is open in sqlite3 (process "), -1)
        << presenter_.last().text.toStdString();
    EXPECT_TRUE(waitShown) << "nothing was shown while the start waited";
    EXPECT_TRUE(secondEnded) << "the second start kept running";
    EXPECT_NE(secondSaid.indexOf("which waits for sqlite3 (process "), -1)
        << secondSaid.toStdString();
    EXPECT_TRUE(logonShown);
    EXPECT_EQ(rwtest::scalar(db.databasePath(), "PRAGMA user_version"),
              std::to_string(rwdb::kSchemaVersion));
    app::EndApp();
}

TEST_F(ShellStart, SecondStartOfTheProgramEndsAtOnceWithoutAMessage) {
    if (!programStaged()) GTEST_SKIP() << "the staged program is not built";
    rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
    win::SaveSetting("OSB-QVN", "Setting", "Database", native(db.databasePath()));
    app::setProgramFolder(native(db.folder()));
    registerComponents();

    // The window out of sight when the second copy starts, and the one it must bring forward.
    struct Case {
        const char* name;
        bool modalUp;  // false: the logon window alone, minimized; true: a modal window over it
    };
    const Case cases[] = {
        {"the logon window minimized", false},
        {"a modal window minimized over the logon window", true},
    };
    struct Outcome {
        bool finished = false;
        QProcess::ExitStatus status = QProcess::CrashExit;
        int exitCode = -1;
        QByteArray output;
        bool broughtForward = false;
        bool settingsWritten = true;
    };
    std::vector<Outcome> outcomes;
    const auto startSecond = [&](const fs::path& settings, const QWidget& expected) {
        Outcome o;
        QProcess second;
        startSecondCopy(second, settings);
        o.finished = waitServing(second, 10000);
        if (!o.finished) {
            second.kill();
            second.waitForFinished();
        }
        o.status = second.exitStatus();
        o.exitCode = second.exitCode();
        o.output = second.readAll();
        o.broughtForward = QTest::qWaitFor([&] { return !expected.isMinimized(); }, 3000);
        o.settingsWritten = fs::exists(settings / "OSB-QVN.ini");
        return o;
    };
    app::StartOptions options;
    options.showLogon = [&] {
        for (const Case& c : cases) {
            const fs::path settings = temp() / ("second-settings-" + std::to_string(&c - cases));
            forms::Form logon;
            logon.setCaption(QStringLiteral("Logon"));
            if (!c.modalUp) {
                logon.showMinimized();
                outcomes.push_back(startSecond(settings, logon));
                continue;
            }
            logon.show();
            forms::Form box(&logon);
            box.setCaption(QStringLiteral("Modal"));
            QTimer::singleShot(0, &box, [&] {
                box.showMinimized();
                outcomes.push_back(startSecond(settings, box));
                box.hide();
            });
            box.execModal();
        }
    };
    ASSERT_EQ(app::Main(options), app::StartResult::Ran);
    ASSERT_EQ(outcomes.size(), std::size(cases));
    for (size_t i = 0; i < outcomes.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Outcome& o = outcomes[i];
        ASSERT_TRUE(o.finished) << "the second copy kept running";
        EXPECT_EQ(o.status, QProcess::NormalExit);
        EXPECT_EQ(o.exitCode, 0);
        EXPECT_TRUE(o.broughtForward) << "the first copy's window stayed where it was";
        // No message, and nothing of its own: no settings were written, so it never came near
        // the database.
        EXPECT_FALSE(o.output.contains("Cannot continue")) << o.output.toStdString();
        EXPECT_FALSE(o.settingsWritten);
    }
}

// The main window of a copy that is ending: its unload runs (the clerk chose Exit) and lets events
// through, as the program's own does, until `ending` returns.
class EndingWindow : public forms::Form {
  public:
    std::function<void()> ending;

  protected:
    void Form_Unload(int&) override { ending(); }
};

// A start made while the first copy ends (its window's unload runs, the lock not yet given up)
// waits for it to end and then starts, instead of ending at once with nothing shown.
TEST_F(ShellStart, AStartWhileTheFirstCopyEndsWaitsForItAndStarts) {
    if (!programStaged()) GTEST_SKIP() << "the staged program is not built";
    const TwoCopies copies(*this);
    const fs::path& secondSettings = copies.secondSettings;
    registerComponents();

    QProcess second;
    bool started = false;
    app::StartOptions options;
    options.showLogon = [&] {
        int requests = 0;
        countRequests(requests);
        EndingWindow main;
        main.setCaption(QStringLiteral("Main"));
        main.Show();
        main.ending = [&] {
            startSecondCopy(second, secondSettings);
            // The second copy's request comes while the window goes; then the lock is given up.
            ASSERT_TRUE(rwtest::waitFor(
                [&] { return requests > 0 || second.state() == QProcess::NotRunning; }));
            app::EndApp();
        };
        main.Unload();
        started = hasStarted(second, secondSettings);
    };
    ASSERT_EQ(app::Main(options), app::StartResult::Ran);
    const QByteArray output = second.readAll();
    second.kill();
    second.waitForFinished();
    EXPECT_TRUE(started) << "the second copy ended with status " << second.exitCode() << ": "
                         << output.toStdString();
}

// A start whose request the first copy answers by bringing its logon forward, just before the
// clerk's Exit, typed before the start, reaches that copy and ends it: the start takes the lock
// the first copy gives up and starts, instead of ending with no copy left running.
TEST_F(ShellStart, AStartAnsweredByACopyThatThenEndsStartsAfterAll) {
    if (!programStaged()) GTEST_SKIP() << "the staged program is not built";
    const TwoCopies copies(*this);
    const fs::path& secondSettings = copies.secondSettings;
    registerComponents();

    QProcess second;
    bool cameForward = false, started = false;
    app::StartOptions options;
    options.showLogon = [&] {
        forms::Form logon;
        logon.setCaption(QStringLiteral("Logon"));
        logon.show();
        win::SingleInstance::setRaiseObserver([&](QWidget* found) {
            cameForward = app::BringProgramForward(found);
            // The Exit the clerk typed comes next: the window goes and the lock is given up.
            QTimer::singleShot(0, &logon, [&] {
                logon.hide();
                app::EndApp();
            });
            return cameForward;
        });
        startSecondCopy(second, secondSettings);
        started = hasStarted(second, secondSettings);
    };
    ASSERT_EQ(app::Main(options), app::StartResult::Ran);
    const QByteArray output = second.readAll();
    second.kill();
    second.waitForFinished();
    EXPECT_TRUE(cameForward) << "the first copy did not bring its logon forward";
    EXPECT_TRUE(started) << "the second copy ended with status " << second.exitCode() << ": "
                         << output.toStdString();
}

// A window of the program that is still up while the main window's unload runs: the unload
// closes it, and `unloading` runs as it goes.
class WindowStillUp : public forms::Form {
  public:
    std::function<void()> unloading;

  protected:
    void Form_Unload(int&) override {
        if (unloading) unloading();
    }
};

// A start made right after Exit, while the window it was chosen in ends and other windows of the
// program are still up (File > Exit in the main window, Exit in the logon window): the ending
// copy brings none of them forward and answers that it has no window, so the start waits for it
// to end and starts, instead of ending at once as a second copy with nothing shown.
TEST_F(ShellStart, AStartRightAfterExitWaitsForTheCopyThatEndsAndStarts) {
    if (!programStaged()) GTEST_SKIP() << "the staged program is not built";
    struct Case {
        const char* name;
        bool logon;  // Exit in the logon window; else File > Exit in the main window
    };
    const Case cases[] = {
        {"File > Exit", false},
        {"the logon window's Exit", true},
    };
    registerComponents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::appState() = app::AppState{};
        const TwoCopies copies(*this, "second-settings-" + std::to_string(&c - cases));
        const fs::path& secondSettings = copies.secondSettings;

        QProcess second;
        bool started = false;
        std::vector<int> exitCodes;
        app::StartOptions options;
        options.showLogon = [&] {
            int requests = 0;
            countRequests(requests);
            const auto previous =
                app::setEndOwnProcess([&](int code) { exitCodes.push_back(code); });
            app::frmLogon* logon = c.logon ? new app::frmLogon : nullptr;
            if (logon) {
                logon->Show();
            } else {
                app::frmMain::Instance().Show();
            }
            WindowStillUp help, status;
            help.setCaption(QStringLiteral("Help"));
            status.setCaption(QStringLiteral("Status"));
            help.Show();
            status.Show();
            // The first of them to go starts the second copy and lets its request through while
            // the other is still up.
            bool asked = false;
            auto secondCopyAsks = [&] {
                if (asked) return;
                asked = true;
                startSecondCopy(second, secondSettings);
                ASSERT_TRUE(rwtest::waitFor(
                    [&] { return requests > 0 || second.state() == QProcess::NotRunning; }));
            };
            help.unloading = status.unloading = secondCopyAsks;
            if (logon) {
                logon->cmdExit_Click();
            } else {
                app::frmMain::Instance().mnuNew_Exit_Click();
            }
            started = hasStarted(second, secondSettings);
            app::setEndOwnProcess(previous);
            if (!logon) app::frmMain::DestroyInstance();
        };
        ASSERT_EQ(app::Main(options), app::StartResult::Ran);
        const QByteArray output = second.readAll();
        second.kill();
        second.waitForFinished();
        EXPECT_EQ(exitCodes, std::vector<int>{0}) << "the first copy did not end";
        EXPECT_TRUE(started) << "the second copy ended with status " << second.exitCode() << ": "
                             << output.toStdString();
    }
}

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

// The table of causes: each refusal the start cannot settle by itself shows the window of the ways
// with those of the log it has, in the words of what happened; the others do not.
TEST(Refusals, EachCauseThatTheClerkSettlesShowsTheWindowInItsOwnWords) {
    using Outcome = rwdb::DatabaseCheck::Outcome;
    struct Case {
        const char* name;
        std::function<void(rwdb::DatabaseCheck&)> make;
        bool window, logWays;
        const char* says;  // in what the start found
    };
    const Case cases[] = {
        {"a log changed before its last saves",
         [](rwdb::DatabaseCheck& r) { r.brokenLog = true; }, true, true,
         "SQLite reads it only up to the change"},
        {"a log gone after a kill",
         [](rwdb::DatabaseCheck& r) { r.needsLog = r.logGone = true; }, true, true,
         "The log of saves the program wrote beside it is gone"},
        {"a checkpoint's log gone",
         [](rwdb::DatabaseCheck& r) { r.needsLog = r.logGone = r.checkpointCut = true; }, true,
         true, "while the program was taking its log of saves into the database"},
        {"an older record and log put back",
         [](rwdb::DatabaseCheck& r) { r.olderRecord = true; }, true, true,
         "older ones put back beside it"},
        {"a folder that may not be written", [](rwdb::DatabaseCheck&) {}, false, false,
         "cannot be settled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rwdb::DatabaseCheck r;
        r.outcome = Outcome::Unsettled;
        r.stray = "/nowhere/RADUZU.mdb-wal";
        r.reason = "the record says so";
        c.make(r);
        const QString path = QStringLiteral("/nowhere/RADUZU.mdb");
        EXPECT_EQ(app::ShowsTheWays(path, r), c.window);
        EXPECT_EQ(app::WaysAskedFor(path, r).ofTheLog, c.logWays);
        EXPECT_NE(app::RefusalFound(path, r).indexOf(QString::fromUtf8(c.says)), -1)
            << app::RefusalFound(path, r).toStdString();
    }
}

}  // namespace
}  // namespace shelltest
