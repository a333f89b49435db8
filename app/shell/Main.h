#pragma once
// Start-up of rollwerk405: one copy per version, the installation checks (folders, database,
// components), the program-wide record and the shared connection, then the logon window.

#include <QString>
#include <functional>

#include "app/data/ProgramFolder.h"

class QWidget;

namespace app {

// The application title: message box titles, the instance lock's name, the window a second copy
// brings forward.
inline constexpr char kAppTitle[] = "Rollwerk";

struct StartOptions {
    // Shows the logon window modally and returns when it has been unloaded. Empty: no logon
    // window (the start ends after the checks).
    std::function<void()> showLogon;
    // Ends the process after Abort in the "Exception" dialog, once the lock is released and the
    // connection closed. Empty: win::EndProcess.
    std::function<void(int exitCode)> endProcess;
    // Where the start cannot open the working database as it lies (a checkpoint part way through
    // without the log that completes it, a record and log of an earlier moment than the database,
    // a database no moment of the checkpoint they describe), the way "Open the Database" would
    // choose first is taken with no window (--open-as-it-lies): every file at its name is kept
    // byte for byte beside it first.
    bool openAsItLies = false;
};

// The command-line option that opens the working database as it lies (StartOptions).
inline constexpr char kOpenAsItLiesOption[] = "open-as-it-lies";

enum class StartResult {
    SecondCopy,  // another copy of this version runs: it was asked to come forward
    // The program did not start: a check failed (its message was shown), the clerk stopped it
    // (Cancel, Escape or the close box of "Open the Database", Cancel of a wait), or the steps
    // were abandoned.
    Stopped,
    Ran,  // the logon window was shown and has been unloaded
};

// The exit status of a start that did not run (Main answered other than Ran): 1 where it stopped,
// as a start with no display ends; 0 for a second copy, whose asking the copy that runs to come
// forward is what it was started for.
inline int ExitStatus(StartResult result) {
    return result == StartResult::Stopped ? 1 : 0;
}

// The program's entry point. The process goes on only while a window of the program is loaded
// after this returns Ran.
StartResult Main(const StartOptions& options = {});

// Whether the program has a display to show its windows on: a platform named (QT_QPA_PLATFORM),
// or an X or Wayland display.
bool DisplayAvailable();

// A start with no display (a core application in place of the toolkit's): prints to standard
// output what "Open the Database" would show where the working database cannot be opened as it
// lies, else that there is no display, having only read the files. The exit status: 1.
int StartWithoutDisplay();

// The window titled exactly "Rollwerk" that a second copy asks for: visible for the search but
// never drawn on the screen; a request to bring it forward brings forward the window the user
// works in. nullptr before Main took the instance lock.
QWidget* ApplicationWindow();

// What the program does with a request of a second copy to come forward, `found` being the window
// the request named: the window the user works in comes forward. False when the program has no
// window to bring forward: it is ending (a ProgramEnding below is in force, whatever windows are
// still up; or its last window is being unloaded, or is gone).
bool BringProgramForward(QWidget* found);

// The program's end, begun by File > Exit (the main window's unload with no logout asked, or the
// window closed) and by the logon window's Exit before either closes a window, for the scope of
// the object, which lasts until the process ends: meanwhile BringProgramForward answers that the
// program has no window, so a start made then waits for this copy to end and starts, instead of
// bringing forward a window that is about to go. `ends` false: nothing (a logout).
class ProgramEnding {
  public:
    explicit ProgramEnding(bool ends = true);
    ~ProgramEnding();
    ProgramEnding(const ProgramEnding&) = delete;
    ProgramEnding& operator=(const ProgramEnding&) = delete;

  private:
    bool previous_;
};

// Whether a window of the program other than the one above is loaded and visible.
bool AnyProgramWindowVisible();

// What Abort in the "Exception" dialog does before the process ends: releases the instance lock
// and closes the shared connection.
void CleanUpBeforeExit();

}  // namespace app
