#pragma once
// A notice a screen reader speaks when it shows: a refusal's tip beside a box ("Figures only"),
// the wait window's "Please Wait". The notice is a label in the notification role, named by its
// text. Announcing it shows it anew, which the accessibility bus passes on as a notification
// showing (a screen reader speaks such a notification at once, wherever the focus is), and
// raises the toolkit's alert event on it, which other bridges speak. The installed toolkit has no
// announcement event of its own; the bus passes no alert event on.

class QLabel;

namespace forms {

// Makes `label` a notice; call it before the label is first shown.
void markAsNotice(QLabel* label);
// Shows the notice (again, when it shows already) and raises the alert event on it.
void announceNotice(QLabel* label);

}  // namespace forms
