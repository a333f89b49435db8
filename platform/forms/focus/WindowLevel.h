#pragma once
// The window level: which window of the program takes the clerk's input now. A window shown
// modally runs through the level's own loop, not the toolkit's: the toolkit drops every key that
// reaches a window beneath a modal one, and the window manager hands the new window the focus a
// moment after it is shown, so the keys a fast clerk typed right after the key that opened it
// were lost (or, typed before it was shown, reached the window beneath). Here the windows beneath
// take no key of their own: a key typed to one of them is held for the modal window and reaches
// it once it has the focus (HeldKeys.h); a click on one of them beeps and brings the modal window
// forward; their close boxes do nothing. Windows that are not the program's own (help, the
// toolkit's dialogs) are left alone; the toolkit's dialogs that the program opens (message boxes,
// file dialogs, Printer Setup) run through the level's loop too.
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
