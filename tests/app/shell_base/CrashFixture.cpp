// The crash tests' fixture (CrashFixture.h).
#include "CrashFixture.h"

#include <spawn.h>

#include <QCoreApplication>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/data/ProgramFolder.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/shell/Main.h"
#include "app/shell/Utilities.h"
#include "support/SqliteQuery.h"
#include "support/StatusWindow.h"
#include "win/Settings.h"

namespace shelltest {

namespace fs = std::filesystem;

QString native(const fs::path& p) {
    return QString::fromStdString(p.string());
}

// Entries of every kind count, subfolders too. A rollback journal is not skipped, so one left
// behind shows up when a test compares the set with the names it expects.
std::set<std::string> names(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        // What SQLite keeps beside the database, and the program's record of its writes to it.
        if (name == "RADUZU.mdb-wal" || name == "RADUZU.mdb-shm" || name == "RADUZU.mdb-record")
            continue;
        out.insert(name);
    }
    return out;
}

// Tables go by name and rows by rowid, so the text of two databases can be compared with ==. Rowid
// order makes a row deleted and inserted again elsewhere count as a change.
std::string contents(const fs::path& db) {
    std::string out;
    // The program's mark, which each of its commits changes, is no row of the clerk's.
    for (const std::string& table :
         rwtest::column(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> "
                            "'RW_SAVE_MARK' ORDER BY name")) {
        out += "[" + table + "]\n";
        for (const auto& row :
             rwtest::query(db, "SELECT * FROM \"" + table + "\" ORDER BY rowid")) {
            // A row of 98 and kept becomes "98|kept|" and a line end.
            for (const std::string& v : row) out += v + "|";
            out += "\n";
        }
    }
    return out;
}

void CrashTest::SetUp() {
    ShellTest::SetUp();
    work_ = temp() / "tmp";
    fs::create_directories(work_);
    registerComponents();
}

void CrashTest::useProgramFolder(const rwtest::TestDatabase& db) {
    win::SaveSetting("OSB-QVN", "Setting", "Database", native(db.databasePath()));
    app::setProgramFolder(native(db.folder()));
}

QProcessEnvironment CrashTest::childEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // startAgain sets the same folder for the next start, which is how that start comes upon what
    // a killed child left there.
    env.insert("TMPDIR", native(work_));
    // Qt's own runtime folder stays out of the folder under test.
    const fs::path runtime = temp() / "child-runtime";
    fs::create_directories(runtime);
    // Qt expects its runtime folder to be open to its owner alone; replace drops the group and
    // other bits that create_directories may have given.
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    env.insert("XDG_RUNTIME_DIR", native(runtime));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The child's settings, and with them the record of its work, are the next start's.
    env.insert("ROLLWERK_SETTINGS_DIR", settingsDir());
    return env;
}

// A failed ASSERT returns from this helper only, so the test itself runs on to its own wait.
void CrashTest::startChild(QProcess& child, const QStringList& args) {
    child.setProcessEnvironment(childEnvironment());
    child.setWorkingDirectory(native(temp()));
    child.start(QCoreApplication::applicationFilePath(), QStringList{"--child"} + args);
    ASSERT_TRUE(child.waitForStarted(10000));
}

pid_t CrashTest::spawnChild(const QStringList& args) {
    std::vector<std::string> argv{QCoreApplication::applicationFilePath().toStdString(), "--child"};
    for (const QString& a : args) argv.push_back(a.toStdString());
    std::vector<std::string> envp;
    for (const QString& e : childEnvironment().toStringList()) envp.push_back(e.toStdString());
    // The pointers lead into the strings themselves, so argv and envp must stay alive and
    // unchanged until posix_spawn has returned. The closing null ends each list.
    auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> p;
        for (std::string& s : strings) p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    };
    std::vector<char*> argp = pointers(argv), envv = pointers(envp);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The folder changes in the child alone; the test process keeps its own.
    posix_spawn_file_actions_addchdir_np(&actions, temp().c_str());
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envv.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number, so rc is read here and not errno.
    EXPECT_EQ(rc, 0) << std::strerror(rc);
    // Callers must check for -1 before they signal or reap: kill and waitpid take it to mean many
    // processes.
    return rc == 0 ? pid : -1;
}

bool CrashTest::waitReady(QProcess& child, QByteArray* said) {
    QByteArray out;
    const bool ready =
        QTest::qWaitFor(
            [&] {
                child.waitForReadyRead(50);
                // Output is gathered over the rounds because "ready" may arrive in pieces. What is
                // read here is gone from the child, so a caller that wants everything it wrote
                // joins `said` with a later read.
                out += child.readAllStandardOutput();
                return out.contains("ready\n") || child.state() == QProcess::NotRunning;
            },
            30000) &&
        out.contains("ready\n");
    if (said) *said = out;
    return ready;
}

void CrashTest::expectKilled(QProcess& child) {
    ASSERT_TRUE(child.state() == QProcess::NotRunning || child.waitForFinished(30000));
    // Qt reports CrashExit for an end by a signal; a child that exits by itself fails here
    // whatever its exit code.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit)
        << "the child reached its end: " << child.readAllStandardError().toStdString();
}

std::string CrashTest::startAgain(bool statusExpected) {
    std::string shown;
    if (statusExpected) {
        // The answer is queued first, since app::Main shows the window before it returns.
        rwtest::answerStatusWindow(presenter_, shown);
    }
    // The children's temporary folder is the program's for this start.
    const char* old = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer getenv gave.
    const std::string previous = old ? old : "";
    setenv("TMPDIR", work_.c_str(), 1);
    // EXPECT, so that a failed start still gets its environment and state put back below.
    EXPECT_EQ(app::Main(app::StartOptions{}), app::StartResult::Ran);
    if (old) {
        setenv("TMPDIR", previous.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
    if (app::appState().gAdoUtils) app::appState().gAdoUtils->CloseConn();
    // Later starts in this same process begin from an empty state, as a new process would.
    app::appState() = app::AppState{};
    app::EndApp();
    // An answer still queued means that a window the test expected never showed.
    EXPECT_EQ(presenter_.pending(), 0u);
    return shown;
}

}  // namespace shelltest
