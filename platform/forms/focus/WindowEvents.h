#pragma once
// The one program-wide filter of the windows' events, made by the first window of the program:
//  - input first, for the keys typed ahead (TypeAhead.h);
//  - activations: whether one is a window's coming back from a box of its own (no new one);
//  - shortcut overrides: a window's menu shortcuts come before the editing keys of its box;
//  - focus losses: the focus loss of a disabled window's control is a loss of activation
//    (Form.h), and every focus change is remembered by the control's window.

#include <QtGlobal>

namespace forms::focus {

// Makes the filter once (every window's constructor asks).
void watchWindowEvents();

// Whether the window being activated now gets the activation back from a presenter's dialog.
bool activationCameFromBox();

}  // namespace forms::focus
