#pragma once
// The two looks of an entry box: closed (not enabled, light grey &H00C0C0C0) and open (enabled,
// the window background &H80000005). Each sets Enabled, then BackColor; a step that fails is
// skipped and the next one runs.

namespace forms {
class Control;
}

namespace forms::entry {

void DisableControl(Control& control);
void EnableControl(Control& control);

}  // namespace forms::entry
