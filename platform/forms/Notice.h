#pragma once
// A notice a screen reader speaks when it shows: a refusal's tip beside a box ("Figures only"),
// the wait window's "Please Wait", the main window's hint. The notice is a label in the
// notification role, named by its text. Announcing it shows it anew, which the accessibility
// bus passes on as a notification showing (a screen reader speaks such a notification at once,
// wherever the focus is), and raises the toolkit's alert event on it, which other bridges speak.
// The installed toolkit has no announcement event of its own; the bus passes no alert event on,
// nor the text of a changed description or name.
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

}  // namespace forms
