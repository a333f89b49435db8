// Start-up: the installation checks, the program-wide state it leaves, the error handler, and a
// second start of the staged program.

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "ShellFixture.h"
#include "ado/Connection.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/shell/Main.h"
#include "app/shell/Utilities.h"
#include "build/DatabaseBuilder.h"
#include "forms/ErrorDialog.h"
#include "forms/Form.h"
#include "support/ProjectVersion.h"
#include "vb/Conversion.h"
#include "win/Settings.h"
#include "win/SingleInstance.h"

#include <sqlite3.h>
#include <unistd.h>

namespace shelltest {
namespace {

namespace fs = std::filesystem;

QString native(const fs::path& p) {
    return QString::fromStdString(p.string());
}

class ShellStart : public ShellTest {};

TEST_F(ShellStart, FailedCheckShowsItsMessageAndNeverOpensTheDatabase) {
    struct Case {
        const char* name;
        const char* removeFolder;  // nullptr: none
        bool missingDatabase;
    };
    const Case cases[] = {
        {"Help missing", "Help", false},
        {"Import missing", "Import", false},
        {"database missing", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::appState() = app::AppState{};
        presenter_.clear();
        rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
        if (c.removeFolder) fs::remove_all(db.folder() / c.removeFolder);
        const fs::path configured =
            c.missingDatabase ? db.folder() / "Data" / "Elsewhere.mdb" : db.databasePath();
        win::SaveSetting("OSB-QVN", "Setting", "Database", native(configured));
        app::setProgramFolder(native(db.folder()));

        presenter_.answerMsgBox(forms::vbOK);
        bool logonShown = false;
        app::StartOptions options;
        options.showLogon = [&] { logonShown = true; };
        EXPECT_EQ(app::Main(options), app::StartResult::Stopped);

        ASSERT_EQ(presenter_.calls().size(), 1u);
        const auto& box = presenter_.last();
        const QString expected =
            c.missingDatabase
                ? "RADUZU Database is not available at\r\n" + native(configured) +
                      "\r\nCannot continue."
                : QStringLiteral("Folder(s) for Export/Import/Help - Missing\r\nCannot continue.");
        EXPECT_EQ(box.text, expected);
        EXPECT_EQ(box.title, "Rollwerk");
        EXPECT_EQ(box.buttons, forms::vbCritical);
        EXPECT_FALSE(app::appState().gAdoUtils) << "the database was opened";
        EXPECT_FALSE(logonShown);
        // A failed folder check stops before anything is kept.
        if (c.removeFolder) {
            EXPECT_EQ(app::appState().glngProcessId, 0);
        }
        app::EndApp();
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

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void execute(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Whatever file stands where the database should be, the start names it, says what it is not,
// and ends: no "Exception" dialog, no component check, nothing written to the file.
TEST_F(ShellStart, AFileThatIsNotTheProgramsDatabaseIsNamedAndEndsTheStart) {
    struct Case {
        const char* name;
        // Makes the file; `demo` is a working database of this layout.
        std::function<void(const fs::path& file, const fs::path& demo)> make;
        QString says;  // after the file's name
    };
    const QString notOurs = QStringLiteral("is not a Rollwerk database, or it is damaged.");
    const QString later = QString::number(rwdb::kSchemaVersion + 1);
    const Case cases[] = {
        {"an empty file", [](const fs::path& f, const fs::path&) { std::ofstream{f.string()}; },
         notOurs},
        {"a text file",
         [](const fs::path& f, const fs::path&) {
             std::ofstream(f.string()) << "not a database, only text\n";
         },
         notOurs},
        {"another program's database",
         [](const fs::path& f, const fs::path&) {
             execute(f, "CREATE TABLE Expenses (Item TEXT, Amount REAL)");
         },
         notOurs},
        {"a database of a later layout",
         [&](const fs::path& f, const fs::path& demo) {
             fs::copy_file(demo, f);
             execute(f, "PRAGMA user_version = " + later.toStdString());
         },
         "is of layout version " + later + ", later than this program knows (version " +
             QString::number(rwdb::kSchemaVersion) +
             "). It is left as it is: use it with the program that made it, or a later one."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::appState() = app::AppState{};
        presenter_.clear();
        rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
        const fs::path file = db.folder() / "Data" / "Other.mdb";
        c.make(file, db.databasePath());
        const std::string bytes = bytesOf(file);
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
        const QString lead = c.says == notOurs ? "The file" : "The database";
        EXPECT_EQ(box.text,
                  lead + "\r\n" + native(file) + "\r\n" + c.says + "\r\nCannot continue.");
        EXPECT_EQ(box.buttons, forms::vbCritical);
        EXPECT_EQ(box.title, "Rollwerk");
        EXPECT_FALSE(app::appState().gAdoUtils) << "the database was opened";
        EXPECT_TRUE(app::appState().gstrValidateProgID.empty()) << "the components were checked";
        EXPECT_FALSE(logonShown);
        EXPECT_TRUE(bytesOf(file) == bytes) << "the file was written";
        app::EndApp();
    }
}

// A working database of the layout before the residence name renames: the start upgrades it,
// keeps its copy beside it and goes on to the logon on the upgraded database.
TEST_F(ShellStart, AnEarlierLayoutIsUpgradedAndTheStartGoesOn) {
    rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
    {
        rwtest::TestDatabase shipped;
        fs::create_directories(db.folder() / "Template");
        fs::copy_file(shipped.databasePath(), db.folder() / "Template" / "RADUZU.mdb");
    }
    execute(db.databasePath(),
            "ALTER TABLE AttCoeCHCcSe RENAME COLUMN ResCountyName TO Res_County_Name;"
            "ALTER TABLE AttCoeCHCcSe RENAME COLUMN ResSchoolDistName TO Res_School_District_Name;"
            "ALTER TABLE APPSUMMARY DROP COLUMN school_name; DROP TABLE AeCoe;"
            "INSERT INTO AttCoeCHCcSe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, Res_County_Name, "
            "Res_School_District_Name) VALUES (2004, 2, 98, 10980, 9801003, 98, 98765, "
            "'Larchmere', 'Larchmere Unified School District');"
            "PRAGMA user_version = 1");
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

// Waits for the process while this process keeps serving its own events (the raise request).
bool waitServing(QProcess& process, int timeoutMs) {
    if (process.state() == QProcess::NotRunning) return true;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return process.state() == QProcess::NotRunning;
}

TEST_F(ShellStart, SecondStartOfTheProgramEndsAtOnceWithoutAMessage) {
    const QString program = QStringLiteral(RW_STAGE_DIR "/rollwerk405");
    if (!QFileInfo(program).isExecutable()) GTEST_SKIP() << "the staged program is not built";
    rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
    win::SaveSetting("OSB-QVN", "Setting", "Database", native(db.databasePath()));
    app::setProgramFolder(native(db.folder()));
    registerComponents();

    const fs::path secondSettings = temp() / "second-settings";
    QProcess second;
    int exitCode = -1;
    QByteArray output;
    bool finished = false;
    app::StartOptions options;
    bool broughtForward = false;
    options.showLogon = [&] {
        // The first copy's logon window, out of sight: the second start brings it forward.
        forms::Form logon;
        logon.setCaption(QStringLiteral("Logon"));
        logon.showMinimized();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ROLLWERK_RUNTIME_DIR", native(runtimeDir()));
        env.insert("ROLLWERK_SETTINGS_DIR", native(secondSettings));
        env.insert("ROLLWERK_COMPONENT_REGISTRY", native(temp() / "second-components.ini"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        second.setProcessEnvironment(env);
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(program, {});
        finished = waitServing(second, 10000);
        if (!finished) {
            second.kill();
            second.waitForFinished();
        }
        exitCode = second.exitCode();
        output = second.readAll();
        broughtForward = QTest::qWaitFor([&] { return !logon.isMinimized(); }, 3000);
    };
    ASSERT_EQ(app::Main(options), app::StartResult::Ran);
    ASSERT_TRUE(finished) << "the second copy kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(broughtForward) << "the first copy's window stayed where it was";
    // No message, and nothing of its own: no settings were written, so it never came near the
    // database.
    EXPECT_FALSE(output.contains("Cannot continue")) << output.toStdString();
    EXPECT_FALSE(fs::exists(secondSettings / "OSB-QVN.ini"));
}

}  // namespace
}  // namespace shelltest
