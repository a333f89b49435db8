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

#include "ShellFixture.h"
#include "ado/Connection.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/shell/Main.h"
#include "app/shell/Utilities.h"
#include "forms/ErrorDialog.h"
#include "forms/Form.h"
#include "win/Settings.h"
#include "win/SingleInstance.h"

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
    EXPECT_EQ(st.gstrVersion, "4.05");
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
    EXPECT_TRUE(QFileInfo::exists(temp().string().c_str() +
                                  QStringLiteral("/run/Rollwerk-4.0.5_APPLICATION_MUTEX.lock")));
    EXPECT_TRUE(win::SingleInstance::isHeld());
    QWidget* found = win::FindTopLevelWindow(QStringLiteral("ROLLWERK"), false);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, app::ApplicationWindow());
    EXPECT_FALSE(app::AnyProgramWindowVisible());
    EXPECT_FALSE(app::IsAppInstance()) << "the lock is this copy's own";
}

TEST_F(ShellStart, AbortInTheExceptionDialogEndsCleanly) {
    rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
    // A file that is there but holds no database: opening the shared connection fails.
    const fs::path garbage = db.folder() / "Data" / "Garbage.mdb";
    { std::ofstream(garbage.string()) << "not a database, only text\n"; }
    win::SaveSetting("OSB-QVN", "Setting", "Database", native(garbage));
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
    EXPECT_EQ(report.procedure, "OpenConn");
    EXPECT_EQ(report.version, "4.05");
    EXPECT_TRUE(presenter_.last().text.contains("Version: 4.05"))
        << presenter_.last().text.toStdString();
    EXPECT_EQ(exitCode, forms::kAbortExitCode);
    EXPECT_FALSE(lockHeldAtExit) << "the lock outlived Abort";
}

TEST_F(ShellStart, ADatabaseThatCannotBeOpenedIsReportedOnce) {
    rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
    const fs::path empty = db.folder() / "Data" / "Empty.mdb";
    { std::ofstream(empty.string()); }
    win::SaveSetting("OSB-QVN", "Setting", "Database", native(empty));
    app::setProgramFolder(native(db.folder()));
    registerComponents();

    // Ignore goes on: the component check then meets the closed connection and ends start-up.
    presenter_.answerError(forms::vbIgnore);
    presenter_.answerMsgBox(forms::vbOK);
    bool logonShown = false;
    app::StartOptions options;
    options.showLogon = [&] { logonShown = true; };
    EXPECT_EQ(app::Main(options), app::StartResult::Stopped);

    const auto errors = presenter_.of(forms::ScriptedPresenter::Kind::ErrorDialog);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].error.procedure, "OpenConn");
    EXPECT_EQ(presenter_.messages(),
              std::vector<std::string>{"Unknown Error in ComponentStatus - 3709"});
    EXPECT_FALSE(logonShown);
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
