#pragma once
// The main window's print commands under File > Print: "&Reports" (every marked program for
// every marked LEA, straight to the printer), "&ROCP", the "&LEA Status  Report" entries, and
// the checks they share. Each command holds a PrintRunScope (PrintState.h) while it runs.
//
// Without a printer installed the commands print all the same: each job becomes a PDF file in
// Printouts/ and the run's log names the file (TellPrintouts). The printer-setup message comes
// only from a job that fails (the reports' error event).

#include <string>
#include <vector>

#include "app/navigation/SelectionLists.h"
#include "app/print/PrintState.h"

namespace app {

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

// ---- "&ROCP" and the LEA status entries

void mnu_ROCP_Click(frmMain& main);

}  // namespace app
