#pragma once
// The shell's windows on a demo database of their own: a shared connection, the program's
// version, a central handler that fails the test on any trapped error, and a process end that
// only records its exit code.

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "ado/Recordset.h"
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
    // The county office's clerk at P-2 of 2004, with the district attendance list shown.
    app::frmMain& showCountyDistrictList();
    // SELECTED "Yes" on the rows whose `key` is among `keys`, "No" on the others; the current
    // row stays.
    static void markRows(const ado::RecordsetPtr& rs, const char* key, const std::vector<int>& keys);

    std::unique_ptr<rwtest::TestDatabase> db_;
    std::vector<int> exitCodes_;
    std::vector<std::string> trappedErrors_;

  private:
    std::unique_ptr<vb::ScopedErrorHandler> handler_;
};

}  // namespace shelltest
