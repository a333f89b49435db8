#pragma once
// The one program-wide filter of the windows' events (WindowEvents.cpp), made by the first
// window of the program. Each event kind has one concern:
//  - input first: the windows' shows and activations for the keys typed ahead, the toolkit's
//    delivery of a key, a box's first moment (TypeAhead.h);
//  - activations: whether an activation is a window's coming back from a box of its own (no new
//    activation), followed through the activation events and, where the window system reports
//    its own focus (TypeAhead.h), its focus;
//  - shortcut overrides: a window's menu shortcuts come before the editing keys of its box;
//  - focus losses: the focus loss of a disabled window's control is a loss of activation
//    (Form.h), and every focus change is remembered by the control's window.

#include <QtGlobal>

namespace forms::focus {

class WindowEvents;

// Makes the filter once (every window's constructor asks).
void watchWindowEvents();

// Whether the window being activated now gets the activation back from one of the presenter's
// dialogs (closing a message box gives it back to its window, which is no new activation).
bool activationCameFromBox();

}  // namespace forms::focus
