#pragma once
// What the program's print dialogs share inside the report runtime (a print's with its dialog,
// DialogPrint in Printing.cpp, and Printer Setup's, PrinterSetupDialog in PrintDialogs.cpp): the
// print system's part of a print run off the window's thread (inBusySpell), and the print
// system's side of a dialog's guard (GuardedDialog).

#include <QCoreApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "forms/Application.h"
#include "forms/Presenter.h"
#include "forms/focus/TypeAhead.h"

namespace report {

namespace printsystem {
class Session;
}

// Runs the print system's part of a print off the window's thread, in the program's one wait
// without input: the windows keep painting meanwhile, take no input and show the hourglass. The
// work bounds its own wait.
template <class F>
auto inBusySpell(F work) -> decltype(work()) {
    if (!QCoreApplication::instance()) return work();
    std::optional<decltype(work())> result;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        result.emplace(work());
        done = true;
        // Wakes the wait.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    });
    const bool cursor = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (cursor) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    forms::waitWithoutInput(-1, [&] { return done.load(); });
    worker.join();
    if (cursor) QGuiApplication::restoreOverrideCursor();
    return std::move(*result);
}

// The print system's side of a print dialog's guard (forms::PrintDialogGuard). The toolkit asks
// the print system with no bound of its own, on the window's thread (about the printer as the
// printer object and the dialog are made on it, as the dialog's Print or OK is taken and as
// another printer is chosen): each time, the dialog's owner asks it the same first on its
// session, within the step's bound, and lets the toolkit ask only within that bound too
// (printsystem::DefaultConnectionBound). The wait (`waits`) shows once the print system keeps a
// question waiting, and while it shows, and while the owner's own questions are asked, what is
// struck is dropped at once (one beep), never given to the dialog. Another printer chosen that the
// print system does not answer about is not taken: the clerk is told, and the dialog is theirs
// again on the printer it had. As the dialog opens and on its Print, one that does not answer
// ends the dialog: answered() is false then, and why() says why.
class GuardedDialog {
  public:
    using Step = forms::PrintDialogGuard::Step;

    // `bound`: the bound of a step's questions, taken as the step begins. `asked`: after each of
    // the owner's questions (a run notes what the print system did).
    GuardedDialog(printsystem::Session& session, std::function<std::shared_ptr<void>()> waits,
                  std::function<QDeadlineTimer(Step)> bound, std::function<void()> asked = {});

    // The guard the dialog asks; it lives no longer than this object.
    forms::PrintDialogGuard guard();
    // PrintDialogGuard::ask.
    bool ask(Step step, const QString& printer, const std::function<void()>& toolkit);

    // `work` off the window's thread (inBusySpell), the wait showing once it keeps the dialog's
    // owner waiting.
    template <class F>
    auto asking(F work) -> decltype(work());

    // The print system answered as the dialog opened and on its Print.
    bool answered() const { return answered_; }
    // Why not, in words ("the print system stopped answering").
    const QString& why() const { return why_; }

    // What is struck is dropped from now on, until the dialog is the clerk's again.
    void dropKeys();
    // The wait shows from now on, until the dialog is the clerk's again.
    void showWait();
    // The dialog is the clerk's again: the wait goes, and the keys are theirs.
    void clerksAgain();

  private:
    bool askFirst(const QString& printer, QString& why);
    bool letTheToolkitAsk(Step step, QDeadlineTimer bound, const std::function<void()>& toolkit);
    bool refuse(Step step, const QString& printer, const QString& why);

    printsystem::Session& session_;
    std::function<std::shared_ptr<void>()> waits_;
    std::function<QDeadlineTimer(Step)> bound_;
    std::function<void()> asked_;
    std::shared_ptr<void> wait_;
    std::optional<forms::focus::KeysDropped> dropped_;
    bool answered_ = true;
    QString why_;
};

// How long a dialog's question to the print system goes without the wait's notice: one that
// answers at once shows none (choosing another printer is no print yet).
constexpr int kDialogAskShownMs = 300;

template <class F>
auto GuardedDialog::asking(F work) -> decltype(work()) {
    QTimer slow;
    slow.setSingleShot(true);
    QObject::connect(&slow, &QTimer::timeout, [this] { showWait(); });
    slow.start(kDialogAskShownMs);
    auto result = inBusySpell(std::move(work));
    if (asked_) asked_();
    return result;
}

}  // namespace report
