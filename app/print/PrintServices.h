#pragma once
// What the print side puts in place when the program starts: the edit check shows its findings
// on the error-log report, and the entry screens' Print command prints through mPrintForm (the
// necessary small school screens through their district's summary); a print from a report's
// preview waits under the program's notice as a print run does.

class QWidget;

namespace win {
struct PrintDialogParts;
}

namespace app {

// Call once at start-up, before the first window opens.
void InstallPrintServices();

// Printer Setup's dialog as the program runs it (win::DialogLevel::printDialog, which the start
// sets): report::PrinterSetupDialog, its wait the program's notice that it waits for the print
// system (kPrintSystemWait).
void RunPrinterSetupDialog(QWidget* parent, const win::PrintDialogParts& parts);

}  // namespace app
