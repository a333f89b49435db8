#pragma once
// The input the X server sends to a window beneath the program's modal window, seen before the
// toolkit, whose modality drops it. A fast clerk types on right after the key that opens a modal
// window, and the window manager gives the new window the focus a moment later: what was typed
// meanwhile reached the window beneath. Those keys are kept, in order, and sent again to the
// modal window once the X server has focused it (every key typed meanwhile waits behind them), so
// that they reach it as typed; beneath a box they are dropped with a beep (HeldKeys.h: a box takes
// only keys typed after it shows). A click on a window beneath beeps and brings the modal window
// back. Off on every platform but X11 (the calls then answer false and do nothing).

#include <QtGlobal>

class QWidget;

namespace forms::focus::x11 {

// A raw event of the X server (the toolkit's xcb_generic_event_t), before the toolkit handles it;
// true when it was kept or dropped here. A key to a menu's window that is gone is readdressed to
// the window the menu belonged to.
bool filterEvent(unsigned char* event);

// A menu is shown: keys the X server gives its window once the command it ran has closed it (typed
// on while it held the keyboard; the toolkit may have dropped the menu's window by then) are taken
// as typed in the window it belongs to, and kept for the modal window that command opened.
void popupShown(QWidget* popup);

// The keys kept for the modal window and not sent again yet.
int keptKeyCount();

// After a window of the program is hidden: where the X server's focus is on a window of the
// program that is shown while the toolkit holds none active, the toolkit is told of that focus
// again. The toolkit takes its own request to activate a window for the activation; a window that
// closes before the window manager has focused it (a dialog answered by keys typed ahead) leaves
// the server's focus on the window beneath, which then hears of no change and would take no
// shortcut until a click.
void regainFocus();

}  // namespace forms::focus::x11
