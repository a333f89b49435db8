#pragma once
// The window level: which window of the program takes the clerk's input now. A window shown
// modally runs through the level's own loop, not the toolkit's: the toolkit drops every key that
// reaches a window beneath a modal one, and the window manager hands the new window the focus a
// moment after it is shown, so the keys a fast clerk typed right after the key that opened it
// were lost (or, typed before it was shown, reached the window beneath). Here the windows beneath
// take no key of their own: a key typed to one of them is held for the modal window and reaches
// it once it has the focus (HeldKeys.h); a click on one of them beeps and brings the modal window
// forward; their close boxes do nothing. Windows that are not the program's own (help, the
// toolkit's dialogs) are left alone.

class QDialog;
class QWidget;

namespace forms::focus {

// Shows `dialog` (raised and activated) and returns once it is hidden or deleted, with its result
// (Rejected for one deleted). Keys typed from the call on are held for it until it has the focus.
int runModal(QDialog& dialog);

// The window shown through runModal last that is still up (nullptr when none).
QWidget* modalTop();

// Whether `window` is a window of the program beneath the modal top (not the top itself, nor a
// window that the top owns).
bool beneathModal(const QWidget* window);

}  // namespace forms::focus
