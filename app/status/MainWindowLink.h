#pragma once
// What the status routines ask of the main window: enable it, arrange it while it loads, and
// re-read its lists after a screen's status changed. The shell installs its main window here;
// the screens and app/status never include the shell. With nothing installed (no main window,
// tests) every request does nothing and the queries answer 0 / false.

#include <cstdint>
#include <string>

#include "vb/Variant.h"

namespace app {

class MainWindowLink {
  public:
    virtual ~MainWindowLink() = default;

    virtual void setWindowEnabled(bool enabled) = 0;
    virtual void setMenuVisible(const std::string& menuName, bool visible) = 0;
    virtual bool menuChecked(const std::string& menuName) = 0;
    // The four buttons of cmdSelection, index 0 to 3.
    virtual void setSelectionButtonVisible(int index, bool visible) = 0;
    virtual void setSelectionButtonEnabled(int index, bool enabled) = 0;
    virtual void setFormsGridEnabled(bool enabled) = 0;

    virtual void RefreshLEAs() = 0;
    // The list of entry screens of one form, or of one category ("A", "CA").
    virtual void refreshFormsByNumber(int32_t formNo) = 0;
    virtual void refreshForms(const std::string& category) = 0;
    virtual void refresh_dgForms() = 0;

    // The text of column "school_id" of the LEA grid's current row.
    virtual vb::Variant leaGridSchoolId() = 0;
    // Puts the LEA grid back on the row it remembered (dgLEARowValue).
    virtual void restoreLeaGridRow() = 0;
};

// The installed main window, or nullptr.
MainWindowLink* mainWindowLink();
// Installs one (not owned; nullptr removes it) and returns the previous.
MainWindowLink* setMainWindowLink(MainWindowLink* link);

}  // namespace app
