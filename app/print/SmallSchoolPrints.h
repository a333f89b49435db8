#pragma once
// The grouped prints of the necessary small school summaries (forms 111, 112 and 110) and of the
// charter county-program attendance report (form 55), for the LEA, year and period of the
// program-wide record. The print mode of the run context (PrintCaller) decides: "FORM" (a
// screen's Print) previews; any other prints without a dialog and adds a line to PrintRunLog.
// Without rows a screen's print says "No records to print" (the continuation and county-program
// prints say nothing: the county-program print previews its empty report), and a run logs
// "-  No Records to Print".

#include <cstdint>
#include <string>

namespace app {

void PrintNsesReport(int32_t districtId);
void PrintNshsReport(int32_t districtId);
void PrintNschsReport(int32_t districtId);

// The parent fields of the county-program print's grouping, each in single quotes.
std::string BuildSciCsShapeFields();
void PrintSciCsReport(int32_t districtId, const std::string& printMode);

}  // namespace app
