#pragma once
// Pushed keys: a Tab (or Shift+Tab) queued inside the program. It reaches the control that has
// the focus when the current event has been handled, and moves the focus as a Tab typed there
// would; no key event ever leaves the program. A pushed Tab belongs to the control that had the
// focus when it was pushed (or to where the Tab pushed before it with it left the focus): when
// code or a click has put the focus elsewhere in the meantime, it is dropped, so that it never
// moves on from a box the user has only just reached.

namespace forms {

void pushTab(bool backward = false);

// Pushed keys not delivered yet. A box that moves on at Enter by itself adds no second Tab when
// its key-press handler has already pushed one.
int pendingPushedKeys();

}  // namespace forms
