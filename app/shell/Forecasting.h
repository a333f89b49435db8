#pragma once
// Forecasting mode: the user works on a copy of the working database that stands for one of the
// fiscal years 2004-05 to 2007-08, while the working database stays untouched. Every switch ends
// in a logout, so that the next logon builds every window on the database then in use.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace forms {
class MenuItem;
}

namespace app {

class frmMain;

// What the switch touches of the main window.
struct ForecastingMenus {
    std::array<forms::MenuItem*, 4> mnuFY{};                // FY 2004-05 ... FY 2007-08
    forms::MenuItem* mnuTools_Forecasting_Param = nullptr;  // enabled while forecasting
    std::function<void()> mnuNew_Logout_Click;
};

// With `force` the return to certification mode (mintForecastFY becomes -1); otherwise the year
// in mintForecastFY (0 to 3): entering forecasting mode for it, or leaving it when its item
// carries the check mark. Any failure returns to certification mode. The report year, period and
// every other field of the program-wide record stay as they were; only ForecastingMode changes.
void ToggleForecastingMode(bool force, int16_t& mintForecastFY, const ForecastingMenus& menus);

// The main window's switch (frmMain::ToggleForecastingMode runs it).
void ToggleForecastingMode(frmMain& window, bool force);
// Makes the main window's Forecasting year items run the switch above.
void installForecastingSwitch();

// The year text of a year index: "2004 - 05" for 0.
std::string ForecastYearText(int yearIndex);
// The forecast database of a year index: BasePath/Data/RADUZU_Forecast2004 - 05.mdb for 0.
std::string ForecastDatabase(int yearIndex);

// A whole-file copy of a database through SQLite's backup, consistent even while other
// connections have the source open. The target is replaced. False, with the reason, when the
// source cannot be read or the target cannot be written; no partial target is left.
bool CopyDatabase(const std::string& source, const std::string& target, std::string* error);

// Removes a database file with its journal files. False, with the reason, when the file is in
// use by a connection or cannot be removed.
bool DeleteDatabase(const std::string& path, std::string* error);

}  // namespace app
