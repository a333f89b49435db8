#pragma once
// The window level: which window of the program takes the clerk's input now, on the toolkit's
// own modality. A window shown modally (a window of the program, a message box, a file dialog,
// Printer Setup) is the toolkit's application-modal dialog, the child for its show of the window
// it belongs to: it opens over the middle of that window (a window of the program puts its frame
// there itself: forms/Screen.h, placeOver), the toolkit refuses the keys, clicks, wheel and close
// boxes of every other window of the program while it is up (help, a modality group of its own,
// excepted), the window manager keeps it over its owner (transient for it) and brings it back
// with it, and QApplication::activeModalWidget() answers it. A window beneath that a command
// disabled for its busy spell shows as it was. Keys typed before the window manager gave it the
// focus reach it (TypeAhead.h).
//
// It also puts the focus back after a modal spell (enabled again after a busy spell, activated
// again after a box or window it opened closes) on the control that had it last; one that can no
// longer take it hands it on as Tab would.

#include <Qt>

class QDialog;
class QWidget;

namespace forms::focus {

// Shows `dialog` modally and returns once it is hidden or deleted, with its result (Rejected for
// one deleted). A window opened (not a box) takes the keys typed from the call on.
int runModal(QDialog& dialog);

// A dialog of the toolkit the program opens at the clerk's command (a file dialog, Printer Setup),
// run as runModal runs it; as the presenter's dialog, the window beneath is not activated anew
// when it closes.
int runDialog(QDialog& dialog);

// The window a box or window the program opens now belongs to: the modal window on top, else
// the active window of the program, else the one active last that is still shown.
QWidget* ownerWindow();
// A window of the program was activated (WindowEvents.h).
void noteActivated(QWidget* window);

// The focus back on `last` (the control of `window` that had it last), or on the next control
// in the tab order when it can no longer take it, unless a control of the window has it already.
// False when the window is disabled or no control can take it.
bool focusBack(QWidget& window, QWidget* last, Qt::FocusReason reason);

// `window` is being activated (before the toolkit focuses its focus control): a control the
// program moved the focus to while the window was inactive is entered now, as if focused then;
// the control the window lost while inactive or disabled is put back first. A window without a
// focus control yet comes into a page first in its chain through the page's policy.
void focusOnActivation(QWidget& window, QWidget* last);

}  // namespace forms::focus
