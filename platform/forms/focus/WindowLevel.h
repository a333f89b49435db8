#pragma once
// The window level: which window of the program takes the clerk's input now. A window shown
// modally (a window of the program, a message box, a file dialog, Printer Setup) runs through the
// level's own loop, and is modal to the toolkit and the window manager as well: modal to the
// window it belongs to (window modality, with that window as its transient parent), so that the
// window manager keeps it over its owner, refuses the frame and close box beneath, brings it back
// with its owner, and QApplication::activeModalWidget() answers it. It opens placed over the
// window it belongs to, with its result cleared. The level's own filter still sees every key
// first: the toolkit drops a key that reaches a window beneath a modal one once its shortcuts
// were asked, and the window manager hands the new window the focus a moment after it is shown,
// so a key a fast clerk typed right after the key that opened it is held for the modal window
// when the shortcuts are asked, and reaches it once it has the focus (HeldKeys.h). A click on a
// window beneath beeps and brings the modal window forward; its close box does nothing. Windows
// that are not the program's own (help) are left alone: they belong to no window. The windows
// beneath a modal window look alike, whatever its command did: a window disabled by the command
// that opened it (a busy spell) shows as it was until the modal window closes, the toolkit's
// modality keeping its input away meanwhile.
//
// The level also puts the focus back after a modal spell: when a window is enabled again after a
// busy spell, or activated again after a box or window it opened closes, the focus is back on the
// control that had it last; one that can no longer take it hands it on as Tab would.

#include <Qt>

class QDialog;
class QWidget;

namespace forms::focus {

// Shows `dialog` (raised and activated) and returns once it is hidden or deleted, with its result
// (Rejected for one deleted). Keys typed from the call on are held for it until it has the focus.
int runModal(QDialog& dialog);

// A dialog of the toolkit that the program opens at the clerk's command (a file dialog, Printer
// Setup), run as runModal runs it: the keys typed while the command that opens it was under way
// (right after the key that gave it) are its own too (expectDialog, HeldKeys.h). It counts as the
// presenter's dialog: the window beneath is not activated anew when it closes.
int runDialog(QDialog& dialog);

// The window shown through runModal last that is still up (nullptr when none).
QWidget* modalTop();

// The window a box or window the program opens now belongs to: the modal window on top, else
// the active window of the program, else the one active last that is still shown.
QWidget* ownerWindow();
// A window of the program was activated (the window events' filter says so).
void noteActivated(QWidget* window);

// The modal window on top, and every window between it and the window it belongs to, shown
// again (restored when minimised), raised, the top activated.
void raiseModalChain();

// Whether `window` is a window of the program beneath the modal top (not the top itself, nor a
// window that the top owns).
bool beneathModal(const QWidget* window);

// Whether control `w` can take the focus in `window` now.
bool canTakeFocus(const QWidget* w, const QWidget* window);

// The focus back on `last` (the control of `window` that had it last), or on the next control
// in the tab order when it can no longer take it, unless a control of the window has it already.
// False when the window is disabled or no control can take it.
bool focusBack(QWidget& window, QWidget* last, Qt::FocusReason reason);

// `window` is being activated (before the toolkit focuses its focus control): a control the
// program moved the focus to while the window was inactive is entered now, as if focused then;
// the control the window lost while inactive or disabled is put back first.
// A window without a focus control yet whose chain begins with a page: the focus comes into the
// page through its policy (its first open stop, its entry raised).
void focusOnActivation(QWidget& window, QWidget* last);

}  // namespace forms::focus
