#pragma once
// What an entry screen is given by the window that opens it: its own parameter record (a copy,
// never the program-wide one), the LEA's directory row and whether the program runs in
// prior-year correction mode. A screen reads nothing of the main window.

#include <functional>
#include <string>

#include "ado/Recordset.h"
#include "app/data/clsGlobalParam.h"

class QWidget;

namespace app {

struct ScreenContext {
    // The screen's own record: keys, names, period texts, form number and status values, and
    // the LEA's grade span (GradeEditLow, GradeEditHigh).
    clsGlobalParam param;
    // The LEA's QVN_LEAS row of the record's year, or nullptr when the opener has none.
    ado::RecordsetPtr leaRow;
    // A save in this mode records a correction when the screen closes.
    bool correctionMode = false;
};

// The context as the program stands now: a copy of the program-wide record (CopyTo), the LEA's
// directory row, and the correction mode of the stored period setting ("PY..."). For openers
// that have nothing of their own to hand over.
ScreenContext currentScreenContext();

// Opens the entry screen of a form code with a context; the opener table keeps one per screen.
using ScreenOpener = std::function<void(ScreenContext context, QWidget* owner)>;

}  // namespace app
