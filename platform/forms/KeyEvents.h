#pragma once
// The KeyPress protocol of the controls: the handler gets the character code (KeyAscii) before
// the control acts on the key, may change it, or set it to 0 to swallow the key.

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>

namespace forms {

// The character code of a key press (13 for Enter, 8 for Backspace), or 0 for a key without one
// (arrows, function keys, Tab, modifier keys alone) and for the keys every box and window handles
// the same whatever a KeyPress handler takes: Escape, and the editing commands (Ctrl+V, Ctrl+C,
// Ctrl+X, Ctrl+A, Ctrl+Z).
int keyAscii(const QKeyEvent* event);

// An access key (Alt and a character) that reached a box: no question shown took it (its question
// is closed, or on a page not shown). It types nothing: the page policy takes it
// (focus::unclaimedAccessKey: the question's page shown when it is open, else the beep). True when
// `event` was such a key.
bool refusedAccessKey(QKeyEvent* event);

// Raises `raise` for a character key, then hands the key (or its replacement) to `base`.
// Returns false when the handler swallowed the key.
bool dispatchKeyPress(QKeyEvent* event, const std::function<void(int&)>& raise,
                      const std::function<void(QKeyEvent*)>& base);

// GotFocus and LostFocus are raised when the focus moves between controls, not when the window
// is deactivated or a popup menu opens over the control.
bool isFocusMove(const QFocusEvent* event);

// Whether `inserted` characters typed or pasted into the line edit (replacing its selection) run
// past its maximum length: the line edit takes only what fits, and the box beeps.
bool overflowsMaxLength(const QLineEdit* edit, qsizetype inserted);

// SelStart and SelLength of a line edit: the caret when nothing is selected.
int selStart(const QLineEdit* edit);
int selLength(const QLineEdit* edit);
void setSelLength(QLineEdit* edit, int length);

}  // namespace forms
