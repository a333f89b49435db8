#pragma once
// Keys typed before the window they are meant for is ready, held and delivered to it in order.
//
// Each key held gets one owner when it is held, and each owner one queue:
//  - the window being opened: from the key, command or click that opens it on (Form::Show and
//    execModal, its load included; a dialog the clerk's command opens: expectDialog), until it
//    has the focus, keys typed to any window of the program are the opened window's;
//  - the modal window: a key typed to a window beneath a modal window (WindowLevel.h) is the
//    modal window's;
//  - the window typed to: a key typed to a window that has keys waiting already, or that is not
//    the active one yet although the toolkit gives it the keys (the window manager's activation
//    still under way);
//  - the next window: a key typed while the notice of a busy spell is up (the wait window, shown
//    without taking the focus), while a button clicked by its access key still shows itself
//    pressed, while a dialog is announced and not shown yet (DialogComing), to a window busy in a
//    spell of its own (disabled), or to one on its way out: the first window of the program (or
//    dialog announced) shown after the key was held and ready, else the window typed to once it is
//    ready again, else, when that one is gone, the window of the program that follows it.
// A key typed to a window while keys wait for the next window waits behind them. A window whose
// key being delivered opens another window hands the keys still waiting behind that key to the
// window opened (they were typed after the command).
//
// What becomes of a queue, by the state of its owner (one table, kept by deliver()):
//   owner state                                               held keys
//   ready: active, shown, enabled, not closing, not beneath   delivered, in order, as typed, to
//     a modal window, no notice up, no click under way, no     its focused control (or its open
//     command under way (a DoEvents))                          list or menu)
//   coming: not shown yet, or shown and not active yet while  wait
//     no other window of the program took the activation; or
//     disabled; or a notice up, a click under way, a command
//     under way
//   never comes: it was to be opened and its load unloaded    dropped with one beep
//     it before it showed
//   left: another window of the program took the activation  dropped with one beep
//     while it was shown
//   covered: a box, or a window its own keys did not open,    dropped with one beep
//     shows over it
//   gone: hidden or deleted after it showed (its own key      to the window that follows it (the
//     closed it)                                               next window)
//   next window, a box shows                                  dropped with one beep
// A box is a message box, an input box or the "Exception" dialog: the program raises it on its
// own (a refusal, a warning, a question, a notice during a load), so it takes only keys typed
// after it shows, typed to it; a key that reaches a window beneath it was typed before it had the
// focus and is dropped with a beep, like the keys that wait when it shows. A window shows and
// takes its own keys at once, whatever waits for another window.
//
// Keys with Ctrl or Alt (commands and access keys) are delivered too, except those typed to a
// window busy in a spell of its own: a command must act on what the clerk saw when giving it, and
// is dropped with a beep. A click given while the wait window is up, to a window busy in a spell
// of its own, or behind held keys, is held the same way, for the next window, and lands once the
// spell is over on what the window shows at that place then; a held click that lands on another
// window is dropped with a beep. A click on the wait window itself is held for the window it
// covers there.
// Delivery follows the windows' events (shown, hidden, activated, enabled, focused), never a
// timer. The logging category "rollwerk.keys" traces what is held, delivered and dropped.

class QEvent;
class QObject;
class QWidget;

namespace forms::focus {

// The program's window events filter (WindowEvents.cpp) hands every event here first; true when
// the event was held or dropped.
bool filterInput(QObject* watched, QEvent* event);

// The program opens `window` (before it loads): keys typed from now on are held for it until it
// has the focus. notExpected: it will not show after all (its load unloaded it), or it is done.
void expectWindow(QWidget* window);
void notExpected(QWidget* window);

// The program opens `dialog`, a dialog of the toolkit, at the clerk's command (a file dialog,
// Printer Setup: runDialog in WindowLevel.h): as expectWindow, and it counts as a window of the
// program for the keys held for the next window (typed while the command that opens it was under
// way). No box takes those.
void expectDialog(QWidget* dialog);

// Whether `window` is a box the program raises on its own (see above): a message box, an input
// box, the "Exception" dialog.
bool isBox(const QWidget* window);

// Whether `window` is a menu that has closed: keys the window system still gives it were typed on
// while it held the keyboard, before its command closed it.
bool isClosedMenu(const QWidget* window);

// The opener of such a dialog whose command lets events through before it makes the dialog (a
// download first) announces it for the scope: keys typed to the program's windows meanwhile are
// held, and go to the dialog once it shows. A box shown instead drops them; without a dialog they
// go, once the scope ends, to the window they were typed to.
class DialogComing {
  public:
    DialogComing();
    ~DialogComing();
    DialogComing(const DialogComing&) = delete;
    DialogComing& operator=(const DialogComing&) = delete;
};

// The event boundary (Application.cpp) counts the events being handled, one inside another:
// held keys are delivered only where the program waits for input (its main loop, or the loop of
// a modal window), never in the middle of a command that lets events through (DoEvents), whose
// later steps would act on the state from before the key.
void eventBegins();
void eventEnds();
// A loop that waits for input begins or ends at the depth it is run from (WindowLevel.cpp).
int eventDepth();
void waitingLoop(int depth);
void waitingLoopEnds();

// Something that held keys wait on may have changed (a modal loop ended).
void deliverHeldKeysSoon();

// Keys held and not delivered yet.
int heldKeyCount();

// The windows whose last show the holding remembers (a window deleted is forgotten).
int windowsShownForKeys();

}  // namespace forms::focus

namespace forms {
using focus::heldKeyCount;
using focus::windowsShownForKeys;
}  // namespace forms
