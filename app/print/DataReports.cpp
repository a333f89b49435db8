#include "app/print/DataReports.h"

#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/shell/Main.h"
#include "forms/Presenter.h"
#include "vb/Procedure.h"
#include "win/Printers.h"

namespace app {

QString PrinterSetupMessage() {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Cannot print due to a problem with the current printer setup.") + crlf +
           QStringLiteral("Try one or more of the following:") + crlf +
           QStringLiteral("*Check the printer by printing a test page from Windows.") + crlf +
           QStringLiteral("*Make sure the printer is turned on and online.") + crlf +
           QStringLiteral("*Reinstall the printer driver.");
}

void ShowPrinterSetupMessage() {
    forms::MsgBox(PrinterSetupMessage(), forms::vbInformation | forms::vbOKOnly,
                  QString::fromLatin1(kAppTitle));
}

ProgramReport::ProgramReport(const char* name, PrinterErrors errors)
    : report::DataReport(QString::fromLatin1(name)), errors_(errors) {}

void ProgramReport::DataReport_Error(int JobType, long Cookie, const vb::Err& ErrObj,
                                     bool& ShowError) {
    (void)Cookie;
    // A PDF that could not be written is no printer's problem: the runtime's message says why
    // in words ("the disk is full"). Else only the printer count decides: without a printer
    // every failure is a set-up problem.
    if (errors_ == PrinterErrors::None) return;
    if (ErrObj.Number == report::errFileAccess || ErrObj.Number == report::errPathNotFound) return;
    // A job the print system refused on a printer it named had a printer: asking for the count
    // again would wait once more for a print system that may have stopped answering.
    if (JobType == report::rptAsyncPrint && !LastPrint().printer.isEmpty()) return;
    if (errors_ == PrinterErrors::Compact) {
        if (win::PrinterCount() == 0) {
            ShowPrinterSetupMessage();
            ShowError = false;
        }
        return;
    }
    vb::Procedure proc(Name().toStdString(), "DataReport_Error");
    int printers = 0;
    // A count that failed and was passed over counts as no printer.
    proc.step([&] { printers = win::PrinterCount(); });
    if (printers > 0) return;
    proc.step([&] { ShowPrinterSetupMessage(); });
    ShowError = false;
}

void ApplyCeaseLineRule(report::DataReport& report) {
    report::Section& detail = report.Sections(QStringLiteral("Section3"));
    const char* const names[] = {"txt200", "ln200", "lbl200"};
    for (const char* name : names) detail.Controls(QString::fromLatin1(name)).setVisible(false);
    if (globalParam().ReportPeriod == 3) return;
    for (const char* name : names) detail.Controls(QString::fromLatin1(name)).setVisible(true);
}

void rptATT_CS_RL::DataReport_Initialize() {
    ApplyCeaseLineRule(*this);
}

void rptAttCsBgCoe::DataReport_Initialize() {
    ApplyCeaseLineRule(*this);
}

void rptATT_CS_BG_U_33::DataReport_Initialize() {
    if (globalParam().ReportPeriod == 3) return;
    report::Section& detail = Sections(QStringLiteral("Section3"));
    for (const char* name : {"txt200", "ln200", "lbl200"})
        detail.Controls(QString::fromLatin1(name)).setVisible(true);
}

void rptATT_CS_BG_U_33::Init() {
    ApplyCeaseLineRule(*this);
}

void LandscapeSummary::DataReport_Initialize() {
    setOrientation(report::rptOrientLandscape);
}

}  // namespace app
