#pragma once
// The main window's print commands under File > Print: "&Reports" (every marked program for
// every marked LEA, straight to the printer), "&ROCP", the "&LEA Status  Report" entries, and
// the checks they share. Each command holds a PrintRunScope (PrintState.h) while it runs.
//
// Without a printer installed the commands print all the same: each job becomes a PDF file in
// Printouts/ and the run's log names the file (JobLines). A job the print system does not take,
// or does not finish (it aborts it, holds it, or has not completed it when the run stops asking),
// is named in the log with its printer and why, and the run's closing line then says how many
// were not printed (PrintTally). The printer-setup message comes only from a job that fails
// without a printer (the reports' error event).

#include <cstdint>
#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "app/data/ParamQuery.h"

#include "app/navigation/SelectionLists.h"
#include "app/print/PrintState.h"

namespace report {
class DataReport;
}

namespace app {

class clsGlobalParam;
class frmMain;

// Connects the commands to the main window's menu items (once, when the menus are made).
void ConnectPrintCommands(frmMain& main);

// The printer check every print command begins with: true, printer or not (see above).
bool CheckPrinter(frmMain& main);

// ---- The selection check

// What the check looks at: whether each list is checked and has a marked row, and which blank
// command runs (from the run context, never from menu check marks).
struct SelectionFacts {
    bool checkLeas;
    bool leaMarked;
    bool checkPrograms;
    bool programMarked;
    BlankRun blank;
};

// The answer of the first selection rule that holds: go on or not, the message shown (empty for
// none), and whether the blank run goes on without an LEA.
struct SelectionOutcome {
    bool proceed;
    std::string message;
    bool blankWithoutLea;
};
SelectionOutcome ApplySelectionRules(const SelectionFacts& facts);

// Scans copies of the two grids' recordsets (their current rows stay), applies the rules, shows
// the message and sets BlankWithoutLea. True when the caller may go on.
bool CheckPrintSelection(frmMain& main, bool checkLeas, bool checkPrograms);

// ---- "&Reports"

void mnuNew_Reports_Click(frmMain& main);
// The run itself: the programs in list order (outer), the LEAs in list order (inner), one print
// per pair by form number, then the status window with the log.
void PrintSelectedReports(frmMain& main);

// ---- "&Blank Reports"
//
// Every marked program for every marked LEA (LEAs outer, programs inner), headed with the LEA
// and without its figures; with programs marked and no LEA, one pass headed without an LEA. The
// run writes nothing to the database: where the LEA has no row to print, its one blank row is
// made by a query over the LEA's directory row alone.

void mnuNew_BlankReports_Click(frmMain& main);

// The LEA a blank form is made for: the LEA list's row, and the record the run prints under.
struct BlankLea {
    int32_t countyId = 0;
    int32_t districtId = 0;
    int32_t schoolId = 0;
    int32_t selpaCounty = 0;
    int32_t reportYear = 0;
    int32_t period = 0;
    int32_t resCountyId = 0;
    int32_t resDistrictId = 0;
    std::string districtType;  // of the LEA current in the LEA grid
};

// The rows a blank form of `table` prints for the LEA: the stored rows of the charter tables
// (ATT_CS_RL, ATTCSBGCOE, SCICS, ATT_CS_BG_U), else one row of the column list beside the
// directory row. Throws vb::Err when the table has no columns.
Statement BlankRecordSource(const std::string& table, const BlankLea& lea);
// The one blank row when the record source yields none: the column list, the form's default
// values and, for the charter tables, CEASE, TYPO and TYPO1, beside the LEA's directory row.
Statement BlankRow(const std::string& table, const BlankLea& lea);

// The heading of one blank form: the LEA's names and ids from the report's current row (or the
// captions alone without an LEA), the form title, fiscal year and period from `record`, the
// footer, the caption, and the job's name (PrintJobName): the program's display name, fiscal
// year, period and the LEA printed (never the last screen or LEA the main window's record saw).
void BlankReportsClick1(report::DataReport& report, const ado::RecordsetPtr& rows,
                        const clsGlobalParam& record, const std::string& formTitle,
                        const std::string& displayName, bool withoutLea);

// ---- "&Summary"
//
// The summaries of the marked programs for the LEA current in the LEA grid: one line per
// program (" - Report Printed" only when the print system took every one of its reports, " -
// Report Saved as PDF" when all went to PDF files), and under it one line per report with its
// title ("School District Attendance Summary, Section 2") and what became of it, with the job
// number; a program whose summary fails says so on its line, the reports before stay said, the
// run's end counts the reports it did not print, and the run goes on.

void mnuNew_SummaryPrint_Click(frmMain& main);

// ---- "&ROCP" and the LEA status entries

void mnu_ROCP_Click(frmMain& main);

// ---- "C&ounty Revenue Limits", "&District Revenue Limits", "Ch&arter Revenue Limits"
// No revenue-limit print window exists: each command says "No report available".

void mnu_CtyLimits_Click(frmMain& main);
void mnu_DstLimits_Click(frmMain& main);
void mnu_CharterLmt_Click(frmMain& main);

}  // namespace app
