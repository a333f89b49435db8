#pragma once
// The opener's window table: one row per form code whose entry window exists, giving the entry
// that shows the window modally for a context. A screen issue adds its row here; a form code of
// the opener's rules without a row gets the "currently under process" notice.

#include <string>
#include <vector>

#include "app/screens/common/ScreenContext.h"

namespace app {

struct ScreenWindow {
    const char* code;  // upper case, as the opener compares it
    ScreenOpener open;
};

// The rows, in no particular order. Tests may add rows of their own and remove them again.
std::vector<ScreenWindow>& screenWindows();

// The entry of an upper-case form code, or nullptr.
const ScreenOpener* findScreenWindow(const std::string& code);

}  // namespace app
