#pragma once
// The program-wide state of rollwerk405: every value that the program keeps for the whole run,
// the program-wide parameter record and the one connection holder. One instance, reached through
// appState(). Each value is empty or 0 when the program begins.

#include <cstdint>
#include <memory>
#include <string>

namespace app {
class clsGlobalParam;
class clsMyAdoUtils;
}  // namespace app

namespace app {

struct AppState {
    AppState();
    ~AppState();
    AppState(AppState&&) noexcept;
    AppState& operator=(AppState&&) noexcept;

    // Start-up.
    std::string gstrVersion;    // "4.05"
    int32_t glngProcessId = 0;  // the program's own process id

    // Settings: the stored period in its stored form ("", "1", "PY_P2", ...).
    std::string gstrPeriod;

    // "LogOut" while the main window closes for a logout.
    std::string gstrLogOut;

    // Mode texts of the reports and of the logon window (forecasting, reconciliation).
    std::string gstrModeCaption;
    std::string gstrModeSplash;

    // The LEA grid's row to return to after a period switch.
    int16_t gintLeaGridPosition = 0;

    // The contact window: its mode ("New User", "Edit", "ImportContact") and the name of a
    // contact just created.
    std::string ContactWindowMode;
    std::string NewContactName;

    // Set by every window before it calls OnFormOpen ("frmMain", a screen's caption, ...).
    std::string CurrentFormCaption;

    // The holder's connection string as it was when the holder was made.
    std::string gstrConnectionString;

    // The components in force, as the last ComponentStatus call left them.
    std::string gstrCalculateProgID;
    std::string gstrValidateProgID;

    // The answer code of the four-button question last answered (0: none).
    int16_t MessageBoxAnswer = 0;

    // The charter screens with days of operation, shared with their track pages: whether the
    // school must report its days of operation (the period is Annual, or the school ceased
    // operation during the year), and whether a track page's list puts the track shown before
    // back when another is picked (a switch refused while the shown track holds unsaved figures).
    bool DaysOfOperationRequired = false;
    bool TrackSwitchFlag = false;

    // The program-wide parameter record, made first by Main, and the connection holder made right
    // after it. Both live until the process ends.
    std::unique_ptr<clsGlobalParam> gGlobalParam;
    std::unique_ptr<clsMyAdoUtils> gAdoUtils;
};

// The one application-state object.
AppState& appState();

// The program-wide parameter record; Err 91 (object not set) before Main made it.
clsGlobalParam& globalParam();

// The connection holder; Err 91 (object not set) before Main made it.
clsMyAdoUtils& adoUtils();

}  // namespace app
