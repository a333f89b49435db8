#pragma once
// The X server beneath the program, on the xcb platform: the one place that reads its events,
// through xcb's own structures, before the toolkit does. Its keys go to the queue of keys typed
// ahead (TypeAhead.h), given again to the window now focused, tagged, so that the program knows
// them when they come back (a key another client sends, an on-screen keyboard's, is the clerk's).
// It is the queue's KeySystem: the server's focus, the "demands attention" mark, a window unmapped
// while the program shows it, the clerk's clicks (on any client's window; the program's window
// under the pointer for a click on its frame), the server's times (a map's asked as its MapNotify
// is read: a moment after it), the focus given to a window of the program's own. A request to
// activate a window of the program comes back through the root, and the toolkit would take it for
// the activation: it is kept from the toolkit, so that the active window follows the server's
// focus. It leans on the server handling a client's requests in order and giving their events in
// that order, a key sent (SendEvent) taken by the toolkit as typed, the focus set by a program that
// holds it (SetInputFocus), WM_TRANSIENT_FOR, WM_STATE and _NET_WM_STATE_DEMANDS_ATTENTION.

namespace forms::focus::x11 {

// Starts reading once (the first window of the program asks); nothing off X.
void install();

}  // namespace forms::focus::x11
