#pragma once
// The shell's windows on a demo database of their own: a shared connection, the program's
// version, a central handler that fails the test on any trapped error, and a process end that
// only records its exit code.

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "support/SharedConnection.h"
#include "vb/ErrorHandler.h"
#include "vb/Variant.h"

namespace app {
class frmLogon;
class frmMain;
}  // namespace app

namespace shelltest {

// exec, rows, value and count work on the shared connection.
class WindowsTest : public ShellTest, public rwtest::SharedConnectionAccess {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A new logon window, shown as after a logout.
    app::frmLogon* openLogon();
    // The logon window on the screen (nullptr when none).
    app::frmLogon* shownLogon();
    // Chooses the contact in the shown logon window and presses Logon.
    void logOnAs(const QString& contact);
    // Closes the main window as the Logout command does, without its one-second notice.
    void logOut();
    // Deletes every window the test left behind.
    void closeWindows();
    // Deletes the logon windows only.
    void closeLogons();

    std::unique_ptr<rwtest::TestDatabase> db_;
    std::vector<int> exitCodes_;
    std::vector<std::string> trappedErrors_;

  private:
    std::unique_ptr<vb::ScopedErrorHandler> handler_;
};

}  // namespace shelltest
