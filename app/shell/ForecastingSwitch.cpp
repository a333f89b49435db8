// The main window's side of the forecasting switch.

#include "app/shell/Forecasting.h"
#include "app/shell/frmMain.h"
#include "forms/Menu.h"

namespace app {

// The position in `years` is the year index, so the names must stay in year order. The window's
// own mintForecastFY is passed by reference, so a forced return leaves it at -1.
void ToggleForecastingMode(frmMain& window, bool force) {
    ForecastingMenus menus;
    const char* years[] = {"mnuFY0", "mnuFY1", "mnuFY2", "mnuFY3"};
    for (size_t i = 0; i < menus.mnuFY.size(); ++i) menus.mnuFY[i] = &window.mnu(years[i]);
    menus.mnuTools_Forecasting_Param = &window.mnu("mnuTools_Forecasting_Param");
    menus.mnuNew_Logout_Click = [&window] { window.mnuNew_Logout_Click(); };
    ToggleForecastingMode(force, window.mintForecastFY, menus);
}

// Must run before the window's switch is used.
void installForecastingSwitch() {
    frmMain::forecastingSwitch() = [](frmMain& window, bool force) {
        ToggleForecastingMode(window, force);
    };
}

}  // namespace app
