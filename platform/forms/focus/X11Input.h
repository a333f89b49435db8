#pragma once
// The X server beneath the program, on the xcb platform: the one place that reads its events,
// through xcb's own structures, before the toolkit does. Its keys go to the queue of keys typed
// ahead (TypeAhead.h), which has them given again as the server gives keys: sent to the window now
// focused, tagged, so that the program knows them when they come back (a key another client sends,
// an on-screen keyboard's, is the clerk's like any other). It tells the queue, as its KeySystem,
// the window the server focused last, the window manager's "demands attention" mark (asked when the
// queue asks, each change waking it), a window unmapped while the program shows it (withdrawn; the
// modal window is mapped again, unless the clerk's last press, no key since, was on it: the
// clerk's own iconify), the clerk's clicks (on any client's window; the program's window under
// the pointer for a click on its frame; the wheel's none), the server's time of each key and of
// each map (read with the MapNotify: a moment after it), the time of each event read, and the focus
// given to a window of the program's own. A request to activate a window of the program comes back
// to it through the root, and the toolkit takes it for the activation itself: the reader keeps it
// from the toolkit, so that the program's active window follows the server's focus (a window
// manager that declines the request leaves the focus where it was). Nothing on any other platform.

namespace forms::focus::x11 {

// Starts reading once (the first window of the program asks); nothing off X.
void install();

}  // namespace forms::focus::x11
