#pragma once
// The tip a box shows beside itself when it refuses a key or a paste: what the box takes
// ("Whole numbers only", "At most 2 decimals", "At most 255 characters"). It comes with the beep,
// so that a machine without sound still tells the clerk why nothing happened; a screen reader
// speaks it as a notice beside the box (Notice.h); it is written to the UI journal as
// "tip<TAB>box name<TAB>text" (UiJournal.h).
//
// One tip per window: a label over the window's controls, to the right of the box, or below it
// (above it at the window's foot) where the window has no room on the right. It takes no focus
// and no clicks. It stays until the next key pressed in the box (a key the box refuses shows it
// again), until the focus leaves the box, or the box is hidden.

#include <QString>

class QWidget;

namespace forms {

// Beeps and shows `text` beside `box`. A box that is a window of its own only beeps.
void refuseWithTip(QWidget* box, const QString& text);
// The same for an edit that would run past the box's `maxLength` characters: "At most 255
// characters".
void refuseBeyondLength(QWidget* box, int maxLength);
// The text of the tip shown beside `box` ("" when none is).
QString shownTip(const QWidget* box);

}  // namespace forms
