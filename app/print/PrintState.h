#pragma once
// The values the print engine and the report runs share for the whole run of the program: the
// report chosen in the report-choice dialog, whether a report run is printing, and the run's log.
// All of them are read and written on the user-interface thread only.

#include <cstdint>
#include <string>

namespace app {

// ReportTypeChoice: no choice made.
inline constexpr int16_t kNoReportChoice = 999;

struct PrintEngineState {
    // The report picked in the report-choice dialog: 999 none, 1 "Block Grant COE",
    // 2 "ADA Allocation", 0 "District Revenue Limit Adjustments", 3 "Certified District Revenue
    // Limit Data Collection Fields". 0 when the program begins; kept between prints.
    int16_t ReportTypeChoice = 0;
    // -1 while a report run prints (straight to the printer, each report logged), else 0.
    int16_t PrintRunActive = 0;
    // The lines a report run collects about the reports it printed.
    std::string PrintRunLog;
};

PrintEngineState& printState();

}  // namespace app
