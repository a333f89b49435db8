#pragma once
// frmWait: the program's one wait window, a one-line notice ("Please wait...") shown without an
// owner while the program works. ShowWaitMsg shows and hides it; a wait for another program's lock
// on the database shows it with Give up (ShowLockWaits).

#include <memory>
#include <optional>
#include <string>

#include <QObject>

#include "forms/Form.h"

namespace forms {
class CommandButton;
class Label;
}  // namespace forms

namespace app {

class frmWait : public forms::Form {
  public:
    // The one wait window, made on first use.
    static frmWait& Instance();
    // The wait window when one was made, else nullptr.
    static frmWait* Existing();

    forms::Label* lblMsg = nullptr;
    forms::CommandButton* cmdGiveUp = nullptr;

    // Give up shown below the notice, the window taking clicks (on it) and Escape while it shows;
    // hidden, the window is transparent to input again. On a window shown: the window system takes
    // clicks on it as large as it is at the call.
    void showGiveUp(bool on);

  private:
    frmWait();
    QWidget* border_ = nullptr;
};

// While one lives, a wait for the print system that the clerk sees once it has lasted
// kPrintSystemSlowMs: the notice up then says kPrintSystemWait (a notice that tells the jobs a
// print waits for says the print system answered, and stays), or one of its own shows when none
// is up (Printer Setup's question); as it ends, the notice up says again what it said before, or
// its own goes. Its timer is heard while the windows repaint (forms::waitWithoutInput).
class PrintSystemWait {
  public:
    PrintSystemWait();
    ~PrintSystemWait();
    PrintSystemWait(const PrintSystemWait&) = delete;
    PrintSystemWait& operator=(const PrintSystemWait&) = delete;

  private:
    std::unique_ptr<QObject> timer_;
    std::optional<std::string> before_;  // what the notice said when it said the wait ("": none)
};
inline constexpr int kPrintSystemSlowMs = 1000;
inline constexpr const char* kPrintSystemWait = "Waiting for the print system";

// The program's answer to a call that waits for another program's lock on the database
// (ado::setLockWait), for the calls of the window's thread; a wait on another thread is left to
// the busy timeout. Once a call has waited ado::kQuietLockWaitMs, the wait window says kLockWait
// (over what it said, which it says again once the wait is over) with Give up, until the lock is
// let go or the clerk gives up. Meanwhile the program's events go through as in a wait without
// input, and of the clerk's input only a click on the wait window is taken: any other press of a
// mouse button is dropped, one beep a wait (so is a key, where the keys are not held below the
// toolkit), and no window of the program closes at the window manager's asking. Keys wait for the
// window they were typed to, as under any notice, but Escape, which gives up as the click does
// from a moment after Give up shows (forms/focus/TypeAhead.h, offerGiveUp); Give up ends the wait,
// the call fails as given up, and the box that says so drops the keys that waited.
void ShowLockWaits();
inline constexpr const char* kLockWait =
    "Another program has the database open. Waiting until it lets go of it... Escape gives up.";

// A notice of at least one character: shows it in the wait window (a second call only changes
// the notice) and lets the window paint before the caller goes on. An empty notice unloads the
// window and gives every window its default mouse pointer again. Never fails its caller.
void ShowWaitMsg(const std::string& notice);

}  // namespace app
