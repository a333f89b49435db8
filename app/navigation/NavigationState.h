#pragma once
// The program-wide values of the main window's navigation and of the add-record dialogs. One
// instance for the whole run; every value is 0 or false when the program begins. The LEA grid's
// saved row (SavedLeaPosition) is AppState's gintLeaGridPosition, which the period commands
// already keep.

#include <cstdint>

namespace app {

struct NavigationState {
    // 1-based row of the entry-screen list saved before work that moves it; negative when there
    // was no current row.
    int16_t SavedFormPosition = 0;
    // True only while the certified export has the grids refreshed (its own wait message stays).
    bool CertifiedExportRunning = false;
    // The residence county and district behind every RES_COUNTY_ID / RES_SCHOOL_DISTRICT_ID
    // property of the entry pages and the add-record dialogs: the last value any of them stored.
    int32_t SharedResCountyId = 0;
    int32_t SharedResDistrictId = 0;
    // The one-time revalidation reminder of the dependent screens has been shown.
    bool RevalidateReminderShown = false;
};

NavigationState& navigationState();

// Back to the values of a program start (tests, between cases).
void resetNavigationState();

}  // namespace app
