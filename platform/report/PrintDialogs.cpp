// The print system's side of the program's print dialogs (PrintDialogs.h), and Printer Setup's
// dialog (Printing.h, PrinterSetupDialog).
#include "report/PrintDialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <chrono>
#include <utility>

#include "forms/QtPresenter.h"
#include "report/DataReport.h"
#include "report/PrintSystem.h"
#include "report/Printing.h"
#include "win/Dialogs.h"
#include "win/Printers.h"

namespace report {

GuardedDialog::GuardedDialog(printsystem::Session& session,
                             std::function<std::shared_ptr<void>()> waits,
                             std::function<QDeadlineTimer(Step)> bound, std::function<void()> asked)
    : session_(session),
      waits_(std::move(waits)),
      bound_(std::move(bound)),
      asked_(std::move(asked)) {}

forms::PrintDialogGuard GuardedDialog::guard() {
    forms::PrintDialogGuard guard;
    guard.ask = [this](Step step, const QString& printer, const std::function<void()>& toolkit) {
        return ask(step, printer, toolkit);
    };
    guard.back = [this] { clerksAgain(); };
    return guard;
}

void GuardedDialog::dropKeys() {
    if (!dropped_) dropped_.emplace();
}

void GuardedDialog::showWait() {
    if (!wait_ && waits_) wait_ = waits_();
}

void GuardedDialog::clerksAgain() {
    wait_.reset();
    dropped_.reset();
}

bool GuardedDialog::ask(Step step, const QString& printer, const std::function<void()>& toolkit) {
    dropKeys();
    const QDeadlineTimer bound = bound_(step);
    session_.setDeadline(bound);
    QString why;
    // The printer the dialog had again, after a choice the print system stopped answering while
    // the toolkit read it: the toolkit read it before, after the owner's questions.
    if (step == Step::Restore || askFirst(printer, why)) {
        if (letTheToolkitAsk(step, bound, toolkit)) return true;
        // It answered about this printer before (the owner's questions, or the toolkit's).
        why = printsystem::notAnsweredText(true);
    }
    return refuse(step, printer, why);
}

// What the toolkit will ask about the printer, asked first within the step's bound: true when
// the print system answered (a printer it has no longer is an answer too), else `why` not.
bool GuardedDialog::askFirst(const QString& printer, QString& why) {
    const printsystem::PrinterState st = asking([&] {
        printsystem::PrinterState state = session_.printerState(printer);
        // What the toolkit asks besides, by the connections it opens for it.
        if (state.found) {
            const QString unanswered = session_.askAsTheDialogDoes(printer);
            if (!unanswered.isEmpty()) {
                state.found = false;
                state.error = unanswered;
            }
        }
        return state;
    });
    why = st.error;
    return st.found || st.gone;
}

// What the toolkit asks now holds the window's thread: it asks within the bound, and the wait
// shows from inside libcups's own once it lasts, the windows painting meanwhile. False when the
// print system did not answer it within the bound.
bool GuardedDialog::letTheToolkitAsk(Step step, QDeadlineTimer bound,
                                     const std::function<void()>& toolkit) {
    // In the dialog its own checks of the choices (on Print) may ask the clerk, and its list of
    // printers takes their keys: the keys are theirs until the wait shows.
    if (step != Step::Open) dropped_.reset();
    QElapsedTimer asked;
    asked.start();
    const printsystem::DefaultConnectionBound toolkitBound(bound, [&] {
        if (!wait_ && asked.elapsed() >= kDialogAskShownMs) {
            showWait();
            dropKeys();
        }
        if (wait_) forms::waitWithoutInput(0);
    });
    toolkit();
    if (toolkitBound.waitedOut()) return false;
    if (step == Step::Open || step == Step::Print) {
        answered_ = true;
        why_.clear();
    }
    return true;
}

// The print system did not answer about `printer` (`why`): false, as the guard answers then.
bool GuardedDialog::refuse(Step step, const QString& printer, const QString& why) {
    // The dialog ends, cancelled: the choice's refusal told the clerk why.
    if (step == Step::Restore) return false;
    // Unanswered, these end the dialog.
    if (step == Step::Open || step == Step::Print) {
        answered_ = false;
        why_ = why;
        return false;
    }
    clerksAgain();
    forms::MsgBox(QStringLiteral("The printer \"%1\" cannot be chosen now: %2.").arg(printer, why),
                  forms::vbExclamation);
    return false;
}

namespace {

// Printer Setup only chooses: it says why it has no printer to offer within five seconds, the
// bound's four and the fifth of a second in which each wait of the print system's library looks
// at the deadline again.
constexpr std::chrono::milliseconds kQuestionWait{4000};

QDeadlineTimer questionBound() {
    return QDeadlineTimer(std::min(printsystem::waitBudget(), kQuestionWait));
}

// Printer Setup's message when there is no printer to choose (`o` says why, as a print's does):
// why, and where reports go meanwhile.
void tellNoPrinter(const PrintOutcome& o) {
    const bool noPrinter = !o.unreachable;
    forms::MsgBox(savedReason(o) + QStringLiteral(": no printer can be chosen now. ") +
                      (noPrinter ? QStringLiteral("Until one is installed, ")
                                 : QStringLiteral("Until it answers, ")) +
                      QStringLiteral("reports are saved as PDF files in\r\n") +
                      QDir::toNativeSeparators(PrintoutFolder()),
                  forms::vbInformation);
}

}  // namespace

void PrinterSetupDialog(QWidget* parent, const win::PrintDialogParts& parts,
                        const std::function<std::shared_ptr<void>()>& wait) {
    using Step = GuardedDialog::Step;
    // The dialog is open, or the clerk told why not, within one bound from the command; each of
    // its later steps within one of its own.
    const QDeadlineTimer opening = questionBound();
    printsystem::Session session(opening);
    GuardedDialog dialog(session, wait,
                         [&](Step step) { return step == Step::Open ? opening : questionBound(); });
    dialog.dropKeys();
    PrintOutcome o;
    const auto nothingToChoose = [&] {
        dialog.clerksAgain();
        tellNoPrinter(o);
    };
    const printsystem::Printers system = dialog.asking([&] { return session.printers(); });
    if (!system.reachable || system.names.isEmpty()) {
        o.unreachable = !system.reachable;
        o.reason = system.error;
        return nothingToChoose();
    }
    // Printer Setup's choice while it is installed, else the default, else the first.
    const QString chosen = win::ChosenPrinterName();
    const QString printer = system.names.contains(chosen)   ? chosen
                            : !system.defaultName.isEmpty() ? system.defaultName
                                                            : system.names.first();
    // The printer object is made on that printer alone (made without one, it would read the
    // default printer too).
    std::optional<QPrinter> setup;
    dialog.ask(Step::Open, printer, [&] {
        setup.emplace(QPrinterInfo::printerInfo(printer), QPrinter::HighResolution);
        if (parts.configure) parts.configure(*setup);
    });
    bool taken = false;
    if (dialog.answered() && setup) {
        const forms::PrintDialogGuard guard = dialog.guard();
        taken = forms::runPrintDialog(*setup, guard, parts.shape, parent);
    }
    if (!dialog.answered()) {
        o.unreachable = true;
        o.reason = dialog.why();
        return nothingToChoose();
    }
    dialog.clerksAgain();
    if (taken && parts.take) parts.take(*setup);
}

}  // namespace report
