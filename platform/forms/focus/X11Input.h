#pragma once
// The X server beneath the program, on the xcb platform: the one place that reads its events,
// through xcb's own structures, before the toolkit does. Its keys go to the queue of keys typed
// ahead (TypeAhead.h), which has them given again as the server gives keys: sent to the window now
// focused, tagged, so that the program knows them when they come back (a key another client sends,
// an on-screen keyboard's, is the clerk's like any other), each followed by a message to a window
// of the reader's own: one that is back before its key says the key is lost. The window the server
// focused last is followed for that queue (which the windows' activations ask too, WindowEvents.h);
// whether the window manager marks a window of the program as demanding attention is asked of the
// server when the queue asks, each change of it waking the queue, and a window unmapped while the
// program shows it is withdrawn (the modal window, the one that takes the clerk's keys, is mapped
// again); a window shown in place of one that goes takes the focus from the program itself, once
// viewable (kRefusedAfterMs by the program's clock at most: TypeAhead.h, windowGoing). A request to
// activate a window of the program comes back to it through the root, and the toolkit takes it for
// the activation itself: the reader keeps it from the toolkit, so that the program's active window
// follows the server's focus (a window manager that declines the request leaves the focus where it
// was). Each key carries the server's time, and so does the toolkit's event of it
// (QKeyEvent::timestamp); each of the program's windows gets the server's time as the program reads
// its MapNotify (the map carries none: a moment after it), and the queue the server's time whenever
// it asks (the program's show of a window, a bound a timer says has run out), for the queue's
// bounds. Nothing on any other platform.

namespace forms::focus::x11 {

// Starts reading once (the first window of the program asks); nothing off X.
void install();

}  // namespace forms::focus::x11
