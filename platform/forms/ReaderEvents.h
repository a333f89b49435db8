#pragma once
// What the toolkit tells a screen reader of a window disabled or enabled as a whole (a busy
// spell, a command's own setEnabled(false) on its window): the window's own change, and of its
// controls only what the reader may have read otherwise. The toolkit tells the change of every
// control of the window, one after another, each as two events on the accessibility bus (an entry
// screen's window: hundreds). A reader works through each of them, and once its queue is long it
// drops, among others, the showing of a notification that is not where the focus is: the
// "Please Wait" of the spell was said late, without its text, or not at all.
//
// So, with a reader listening: a control's change that follows from its window's own disabling
// (a window that belongs to it, a menu's, counts as its control) is kept off the bus, and so is
// its change back at the window's enabling, unless the reader was told anything else of the
// control while it was disabled (it may have read it disabled then). A control that stays
// disabled when its window is enabled again (disabled on its own during the spell) is told so
// then. A control disabled or enabled on its own, or with a container of an enabled window (a
// box or a frame a rule closes), is told as before.

namespace forms {

// Filters what the toolkit tells the accessibility bus as above, from now on (once per process;
// every window calls it as it is made).
void readWindowsDisabledAsAWhole();

}  // namespace forms
