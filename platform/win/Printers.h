#pragma once
#include <functional>

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

// The program's printer: which installed printer its print jobs go to and in which orientation.
// Both are settings of this process only; the system's printers and their defaults are never
// changed. Print jobs take them through ConfigurePrinter.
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
void SetCurrentPrinterName(const QString& name);

// The orientation of the program's print jobs: 1 portrait (the start value) or 2 landscape.
int PrinterOrientation();
// Sets it for the jobs this process prints from now on. False, and nothing changed, for a value
// other than 1 or 2.
bool SetPrinterOrientation(int orientation);

// Points a print job at the current printer (when one is installed) in the current orientation.
void ConfigurePrinter(QPrinter& printer);

// The printer setup dialog: the user picks the printer and its settings for the program's jobs.
// A cancelled dialog changes nothing.
void ShowPrinterSetup(QWidget* parent = nullptr);

// Puts a handler in place of the dialog (tests); an empty function restores the dialog. Without a
// handler, a test run (ROLLWERK_TEST set) shows no dialog, so that no test waits on it.
void SetPrinterSetupHandler(std::function<void(QWidget*)> handler);

}  // namespace win
