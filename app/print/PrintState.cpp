#include "app/print/PrintState.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "app/data/frmWait.h"
#include "report/Printing.h"

namespace app {

PrintEngineState& printState() {
    static PrintEngineState state;
    return state;
}

void PrintEngineState::resetRun() {
    PrintRunActive = 0;
    PrintRunLog.clear();
    PrintCaller.clear();
    blankRun = BlankRun::None;
    BlankWithoutLea = 0;
    tally = PrintTally();
}

void PrintTally::add(const report::PrintOutcome& job) {
    if (!job.chosenGone.isEmpty()) chosenGone = job.chosenGone.toStdString();
    // A job the print system holds has not come out: not printed until someone releases it.
    if (job.result == report::PrintOutcome::Result::Failed ||
        job.result == report::PrintOutcome::Result::Waiting)
        ++notPrinted;
    if (job.result == report::PrintOutcome::Result::Saved) {
        ++saved;
        savedFolder = QDir::toNativeSeparators(QFileInfo(job.file).absolutePath()).toStdString();
    }
    if (job.result != report::PrintOutcome::Result::Printed) return;
    ++printed;
    const std::string printer = job.printer.toStdString();
    if (std::find(printers.begin(), printers.end(), printer) == printers.end())
        printers.push_back(printer);
}

std::string PrintTally::closing(const std::string& completed) const {
    const std::string crlf = "\r\n";
    std::string lines;
    if (printed > 0) {
        lines += std::to_string(printed) + " report(s) printed on ";
        for (size_t i = 0; i < printers.size(); ++i)
            lines += (i ? ", \"" : "\"") + printers[i] + "\"";
        lines += "." + crlf;
    }
    if (saved > 0) {
        lines += std::to_string(saved) + " report(s) saved as PDF files in " + savedFolder + "." +
                 crlf;
    }
    if (!chosenGone.empty()) {
        report::PrintOutcome gone;
        gone.chosenGone = QString::fromStdString(chosenGone);
        lines += report::chosenGoneText(gone).toStdString() +
                 (printers.empty() ? "." : "; the reports went to the default printer.") + crlf;
    }
    if (notPrinted == 0) return lines + completed;
    const std::string blanks = completed.substr(0, completed.find_first_not_of(" \t"));
    return lines + blanks + "Print Operation Ended: " + std::to_string(notPrinted) +
           " report(s) not printed.";
}

PrintRunScope::PrintRunScope() {
    printState().resetRun();
}

PrintRunScope::~PrintRunScope() {
    printState().resetRun();
    ShowWaitMsg("");
}

}  // namespace app
