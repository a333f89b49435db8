#pragma once
// The entry-screen print engine: mPrintForm prints or previews the data report of one entry
// screen for one LEA, fiscal year and period; GetReport makes the report that prints a screen;
// BuildReportRecordSource gives the rows the report prints; ChooseReportType asks which of two
// reports to print where a screen has two. What differs from screen to screen is a row of the
// entry-report table (EntryReports.h).
//
// Screens call mPrintForm from their Print command with their own parameter record and their
// table name; a report run calls it with PrintRunActive set (PrintState.h) and logs each report.

#include <cstdint>
#include <memory>
#include <string>

#include "app/data/ParamQuery.h"
#include "vb/Variant.h"

namespace report {
class DataReport;
}

namespace app {

class clsGlobalParam;

// ---- Report lookup

// A new report for the form name (compared in upper case, untrimmed), or nullptr when the form
// has none. A report whose layout file is missing is none as well, and the log names the file.
// A report that cannot be made (its layout file is broken) goes to the central error handler
// (modMain, GetReport); passed over, the answer is nullptr.
std::unique_ptr<report::DataReport> GetReport(const std::string& formName);
// Whether the name has a report whose layout files are in place; makes none.
bool HasReport(const std::string& formName);
// The class name of the report GetReport makes for the name ("" when none).
std::string ReportNameFor(const std::string& formName);

// ---- Record sources and captions

// The statement of the rows one entry screen's report prints for one LEA, fiscal year and
// period; every statement that joins QVN_LEAS joins it on the fiscal year too. The table name
// comes from the form catalogue; the key's values (and the tax type) are bound. For ATTCSBGCOE
// with report choice 2 both `formName` and `tableName` become "ATTCSBGCOEADA".
Statement BuildReportRecordSource(std::string& formName, std::string& tableName, int32_t fiscalYear,
                                  int32_t countyId, int32_t periodId, int32_t districtId,
                                  int32_t schoolId, bool detail, int16_t reportChoice,
                                  int16_t taxType);

// Asks which of the two reports of ATTCSBGCOE or DISTRICTLIMITK12 to print: 1 or 2 (ATTCSBGCOE),
// 0 or 3 (DISTRICTLIMITK12), or 999 when the dialog was closed without printing. The answer is
// also kept in ReportTypeChoice.
int16_t ChooseReportType(const std::string& formName);

// lblFormName of "Section1": the title when it contains the display name (case-insensitive),
// else the display name, CR LF and the title; an empty title gives the display name, CR LF and
// the display title.
void SetReportFormNameCaption(const std::string& title, report::DataReport& report,
                              const std::string& displayName, const std::string& displayTitle);

// The text with one line added: the sum of the selected values that are numeric (B when flagB,
// A when flagA), rounded to one decimal and shown "#,##0", or "0" when none is; then CR LF.
std::string AppendSelectedSumLine(const vb::Variant& valueA, const vb::Variant& valueB, bool flagB,
                                  bool flagA, const std::string& text);

// ---- The print

// Prints the report of the screen `gp` names (its formname, LEA, year and period), on the rows of
// the table `formName`. Interactive: a modal preview the user prints from. During a report run:
// straight to the printer, and a line in PrintRunLog. A screen without rows prints nothing and,
// interactively, says "No records to print". `flag` goes to BuildReportRecordSource.
void mPrintForm(clsGlobalParam& gp, std::string& formName, bool flag = false);

// ---- The prints of one report for an LEA and period given by the caller (report runs, blank
// forms, the infant funding report-choice dialog)

struct ScreenReportArgs {
    int32_t countyId = 0;
    std::string countyName;  // the window title only
    int32_t districtId = 0;
    std::string districtName;  // the window title only
    int32_t schoolId = 0;
    int32_t reportYear = 0;
    // "Fiscal Year: " and the year text ("FY 2004-05" gives "Fiscal Year: 2004-05").
    std::string fiscalYearCaption;
    int32_t periodId = 0;
    std::string periodText;
    int16_t formNo = 0;
    std::string formName;
    std::string formDisplayName;
    std::string formDisplayTitle;
    bool printIt = true;     // straight to the printer and a line in PrintRunLog; else a preview
    bool blankForm = false;  // one empty row instead of the LEA's rows
    int16_t blankWithLea = 1;  // blank forms: 1 headed with the LEA and period, 0 generic
};

// The entry-screen report of `formName`: nothing at all when the form has no report.
void PrintEntryScreenReport(const ScreenReportArgs& args);
// The three infant funding reports of a SELPA (each prints its own report, whatever formName).
void PrintInfantFundingAllocationData(const ScreenReportArgs& args);
void PrintInfantFundingTransfer(const ScreenReportArgs& args);
void PrintInfantFundingJustification(const ScreenReportArgs& args);

}  // namespace app
