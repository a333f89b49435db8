#pragma once
#include <functional>

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

// The program's printer: which installed printer its print jobs go to, in which orientation and
// with which job options, as the printer setup dialog chose them. Only the choice of printer
// outlasts the process (KeepPrinterChoiceIn); the system's printers and their defaults are never
// changed. Print jobs read them here; ConfigurePrinter puts them on a dialog's printer.
namespace win {

// Page orientations, as the program's code numbers them.
constexpr int vbPRORPortrait = 1;
constexpr int vbPRORLandscape = 2;

// The names of the installed printers (empty when none is installed).
QStringList PrinterNames();
int PrinterCount();

// The program's current printer: the one last chosen in the printer setup dialog, else the
// system's default printer; empty when there is none (print jobs then write PDF files).
QString CurrentPrinterName();
// An empty name takes the choice back: the system's default printer again.
void SetCurrentPrinterName(const QString& name);
// The printer chosen in the printer setup dialog (or by SetCurrentPrinterName), whether or not
// it is still installed; empty when none was chosen.
QString ChosenPrinterName();
// Keeps the printer the setup dialog chooses in the settings store (GetSetting/SaveSetting)
// under that name, for the next start, and takes the one kept there now. The system's default
// printer is never changed.
void KeepPrinterChoiceIn(const QString& appName, const QString& section, const QString& key);

// The orientation of the program's print jobs: 1 portrait (the start value) or 2 landscape.
int PrinterOrientation();
// Sets it for the jobs this process prints from now on. False, and nothing changed, for a value
// other than 1 or 2.
bool SetPrinterOrientation(int orientation);

// Points a print job (or the setup dialog) at the current printer (when one is installed) in the
// current orientation, with the job options.
void ConfigurePrinter(QPrinter& printer);

// What the printer setup dialog chose for the program's jobs besides printer and orientation.
// The paper is not among them: every report is laid out for its own paper.
struct JobOptions {
    int copies = 1;
    bool collate = true;
    // "one-sided", "two-sided-long-edge", "two-sided-short-edge", "two-sided" (the edge that
    // suits the job's orientation); "" the printer's default.
    QString sides;
    bool monochrome = false;
    bool reverse = false;  // last page first
    // The print system's options the dialog set (pages per sheet, banners, the printer's own
    // options), name and value after each other.
    QStringList printSystemOptions;
};
JobOptions PrinterJobOptions();
void SetPrinterJobOptions(const JobOptions& options);
// Puts the job options on `printer`, so that a print dialog opens on them; set its printer
// first, as a change of printer takes back some of them.
void ApplyJobOptions(QPrinter& printer, const JobOptions& options);
// The job options a print dialog left on `printer` (the options that would change the paper or
// the orientation left out).
JobOptions JobOptionsOf(QPrinter& printer);

// Takes what a printer setup dialog chose on `printer` for the program's jobs: the printer, the
// orientation and the job options.
void TakePrinterSetup(QPrinter& printer);

// The printer setup dialog: the user picks the printer and its settings for the program's jobs.
// A cancelled dialog changes nothing. The program makes and runs it through the window level
// (Dialogs.h, DialogLevel::printDialog), which asks the print system around the toolkit's
// questions; without the level's way the toolkit's own dialog stands in.
void ShowPrinterSetup(QWidget* parent = nullptr);

// Puts a handler in place of the dialog (tests); an empty function restores the dialog. Without a
// handler or the level's way, a test run (ROLLWERK_TEST set) shows no dialog, so that no test
// waits on it.
void SetPrinterSetupHandler(std::function<void(QWidget*)> handler);

}  // namespace win
