#pragma once
// Keys typed before a window is ready. A key the user types while the window it reaches is
// disabled (a busy spell, a window being opened from it) would be dropped. Such keys are held,
// and every key typed after them too, in order; once the active window is a window of the program
// that is enabled and has no pushed key pending (the Tab that moves a page's focus into its first
// box), they are delivered to its focused control as typed, when it is the window they were typed
// to or one opened since (never another window that was there already). A message box takes its
// own keys meanwhile. Keys with Ctrl or Alt (commands and access keys) are not delivered late: a
// command must act on the window the user saw when giving it.

class QEvent;
class QObject;

namespace forms {

// The window events filter (Form.cpp) hands every event here first; true when a key was held.
// Keys typed to a notice shown without activation (the wait window) are held for the window
// that follows it, as keys typed while a window opens are.
bool holdEarlyKey(QObject* watched, QEvent* event);

// Keys held and not delivered yet.
int heldKeyCount();

// The windows whose last show the holding remembers (a window deleted is forgotten).
int windowsShownForKeys();

}  // namespace forms
