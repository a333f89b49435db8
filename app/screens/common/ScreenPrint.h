#pragma once
// The entry screens' Print command hands its record and form code to the print engine, which
// installs itself here. Without one, the screen says "No report available", as the engine does
// for a form without a report.

#include <functional>
#include <string>

namespace app {

class clsGlobalParam;

using ScreenPrintHandler =
    std::function<void(clsGlobalParam& gp, const std::string& formName, bool flag)>;

// Installs the print engine (an empty one removes it) and returns the previous one.
ScreenPrintHandler setScreenPrintHandler(ScreenPrintHandler handler);

// Prints or previews the report of one screen for the record's LEA and period.
void printScreenReport(clsGlobalParam& gp, const std::string& formName, bool flag);

}  // namespace app
