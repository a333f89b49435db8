#pragma once
// A notice a screen reader speaks when it shows: a refusal's tip beside a box ("Figures only"),
// the main window's hint, the wait window ("Please Wait ... Printing Reports"). The notice is a
// label in the notification role, named by its text, or a window of its own in that role.
// Announcing it shows it anew, which the accessibility bus passes on as a notification showing (a
// screen reader speaks such a notification at once, wherever the focus is), and raises the
// toolkit's alert event on it, which other bridges speak. The installed toolkit has no announcement
// event of its own; the bus passes no alert event on, nor the text of a changed description or
// name.
//
// A wait's notice steps aside for a window that asks the clerk while the wait is announced (a print
// run's choice of report, a box): nothing covers what it asks (asksTheClerk).
//
// A reader says a notice after the names of the window and the page it lies in, wherever they
// differ from the control the clerk is in: a refusal's tip, which lies over the window, is read
// as standing beside the box it refuses (in the box's container), so that the refusal is heard
// at once and alone.

class QLabel;
class QString;
class QWidget;

namespace forms {

// Says `text` to a screen reader as a notice beside `control` (the one with the focus), one
// that the window does not show: what a clerk who sees the window sees by its change (a saved
// row's figures shown again) is said so. Each call is said.
void sayNotice(QWidget* control, const QString& text);

// Makes `label` a notice; call it before the label is first shown.
void markAsNotice(QLabel* label);
// Shows the notice (again, when it shows already) and raises the alert event on it; with
// `beside`, it is read as standing beside that control until it is announced again.
void announceNotice(QLabel* label, QWidget* beside = nullptr);

// Makes `window`, a window of its own that never takes the focus (the wait window), a notice:
// named by its caption and the text of `text` (a label of it) as one, and read by itself, with
// no other window's name before it (a reader names the window of a notice in a dialog, as the
// main window is, even where the focus is in that window). Call it before the window is first
// shown.
void markAsNoticeWindow(QWidget* window, QLabel* text);
// Tells a reader the notice window's caption and text as they are now, as a notice showing; call
// it before the window is shown, whose showing tells it, or once its text has changed while it
// shows. The name stays as told until the next call: a reader that comes to the notice after the
// window went (behind a flood of other events) still hears it whole.
void announceNoticeWindow(QWidget* window);
// Notes a showing of `window` as heard: whether it is told to a reader (always, but for a notice
// window shown again as a reader heard it last, back from stepping aside for a window that asks
// the clerk, which is one wait said once).
bool noteShowing(QWidget* window);

// A window the program opens or shows: told here as it is opened and as it shows (the key queue,
// forms/focus/TypeAhead.h, does so for every window but one being opened since before the wait
// began). A dialog opened or shown while a wait is announced (a notice window is up, or one that
// stepped aside is still the program's) asks the clerk: true, and the notices up step aside
// (hidden) while any window that asks is up, and come back after, once none is, if the program
// still shows them. A notice shown again while a window asks stays aside.
bool asksTheClerk(QWidget& window);
// Whether a notice window of the program shows (the wait's, a busy spell's).
bool noticeUp();

}  // namespace forms
