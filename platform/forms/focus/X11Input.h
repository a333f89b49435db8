#pragma once
// The input the X server sends to a window beneath the program's modal window, seen before the
// toolkit, whose modality drops it. A fast clerk types on right after the key that opens a modal
// window, and the window manager gives the new window the focus a moment later: what was typed
// meanwhile reached the window beneath. Those keys are kept, in order, and sent again to the
// modal window once the X server has focused it (every key typed meanwhile waits behind them), so
// that they reach it as typed; beneath a box they are dropped with a beep (HeldKeys.h: a box takes
// only keys typed after it shows). A click on a window beneath beeps and brings the modal window
// back. Off on every platform but X11 (the calls then answer false and do nothing).

#include <QtGlobal>

namespace forms::focus::x11 {

// A raw event of the X server (the toolkit's xcb_generic_event_t), before the toolkit handles it;
// true when it was kept or dropped here.
bool filterEvent(const unsigned char* event);

// The keys kept for the modal window and not sent again yet.
int keptKeyCount();

}  // namespace forms::focus::x11
