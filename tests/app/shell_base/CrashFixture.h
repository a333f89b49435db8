#pragma once
// The crash tests' fixture: a child process of the test program (CrashChild.h) runs one of the
// program's write paths on a program folder and is ended half way, by the system or by the test;
// then the program starts again on the folder, as a clerk's next start would.

#include <sys/types.h>

#include <QProcess>
#include <QString>
#include <filesystem>
#include <set>
#include <string>

#include "ShellFixture.h"
#include "support/TestDatabase.h"

namespace shelltest {

QString native(const std::filesystem::path& p);

// The names in a folder, without the live database's own side files (they come and go with its
// connections).
std::set<std::string> names(const std::filesystem::path& folder);

// Every row of every table, as text.
std::string contents(const std::filesystem::path& db);

class CrashTest : public ShellTest {
  protected:
    void SetUp() override;

    // A program folder whose working database is the one the settings name.
    void useProgramFolder(const rwtest::TestDatabase& db);
    // Starts the child "--child <args>" with the children's temporary folder.
    void startChild(QProcess& child, const QStringList& args);
    // The same child as a plain process of this one that nothing collects when it ends: it stays
    // in the system's table (a zombie) until the caller reaps it (waitpid). Its id.
    pid_t spawnChild(const QStringList& args);
    // Until the child wrote "ready" (false: it ended first); `said` gets what it wrote till then.
    static bool waitReady(QProcess& child, QByteArray* said = nullptr);
    // Waits until the child has been ended by the system. It may have ended while its "ready"
    // was read, and a wait on a child already ended answers false.
    static void expectKilled(QProcess& child);
    // The next start of the program on the folder the settings name, with the status window's
    // text if it shows; the start must reach the logon.
    std::string startAgain(bool statusExpected);

    // The children's environment.
    QProcessEnvironment childEnvironment();

    std::filesystem::path work_;  // the temporary folder of the children and of the next start
};

}  // namespace shelltest
