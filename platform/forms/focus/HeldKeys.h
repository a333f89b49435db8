#pragma once
// Keys typed before the window they are meant for is ready, held and delivered to it in order.
//
// A key is held when it is typed
//  - while the program opens a window (from the key, command or click that opens it on: a dialog,
//    a screen, the logon window, a message box), until that window has the focus: the key is the
//    opened window's;
//  - to a window beneath a modal window (WindowLevel.h): the modal window's;
//  - while a notice of a busy spell is up (the wait window, shown without taking the focus): the
//    key is for the window that follows it;
//  - to a window that is disabled (a busy spell of its own);
//  - while a dialog of the toolkit is announced and not shown yet (DialogComing);
//  - while keys are held already (the order is kept).
// A held key is delivered, as typed, to the focused control (or the open list or menu) of the
// window it is for once that window is the active one, enabled and shown; a key held for no
// window in particular goes to the window typed to, or to a program window (or a dialog announced
// as one: expectDialog) shown since it was held (never another window that was there already,
// which drops it). Delivery follows the windows' events (shown, hidden, activated, enabled, focused),
// never a timer. Keys with Ctrl or Alt (commands and access keys) are delivered too, except those
// typed to a window busy in a spell of its own: a command must act on what the clerk saw when
// giving it, and is dropped with a beep. A click given while the wait window is up is held the
// same way and lands, once the spell is over, on what the window shows at that place then. The
// logging category "rollwerk.keys" traces what is held, delivered and dropped.

class QEvent;
class QObject;
class QWidget;

namespace forms::focus {

// The program's window events filter (Form.cpp) hands every event here first; true when the
// event was held or dropped.
bool filterInput(QObject* watched, QEvent* event);

// The program opens `window` (before it loads): keys typed from now on are held for it until it
// has the focus. notExpected: it will not show after all (its load unloaded it), or it is done.
void expectWindow(QWidget* window);
void notExpected(QWidget* window);

// The program opens `dialog`, a dialog of the toolkit, at the clerk's command (a file dialog,
// Printer Setup: runDialog in WindowLevel.h): as expectWindow, and it counts as a window of the
// program for the keys held for no window before it showed (typed while the command that opens
// it was under way). No other dialog of the toolkit takes those: a message box shown later is no
// place for a Return typed before it.
void expectDialog(QWidget* dialog);

// The opener of such a dialog whose command lets events through before it makes the dialog (a
// download first) announces it for the scope: keys typed to the program's windows meanwhile are
// held, and go to the dialog once it shows. A box shown instead takes none of them; without a
// dialog they go, once the scope ends, to the window they were typed to.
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
