#include "report/Printing.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "files/WorkFile.h"
#include "forms/Application.h"
#include "forms/Presenter.h"
#include "report/DataReport.h"
#include "report/PrintDialogs.h"
#include "report/PrintSystem.h"
#include "win/Printers.h"

Q_DECLARE_LOGGING_CATEGORY(lcReport)

namespace report {
namespace {

// A new file name in the folder: "<name>-<date>-<time>.pdf", numbered when taken.
QString newPrintoutPath(const QString& folder, const QString& name) {
    QString base = name;
    for (QChar& c : base)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    if (base.isEmpty()) base = QStringLiteral("Report");
    base += QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-HHmmss"));
    const QDir dir(folder);
    QString path = dir.filePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1-%2.pdf").arg(base).arg(n));
    return path;
}

QPageLayout pageLayoutOf(const QSizeF& paper, bool landscape) {
    // The paper in portrait, as the page size wants it; the orientation turns it.
    QSizeF portrait = paper;
    if (landscape) portrait.transpose();
    const QPageSize size(portrait / 20.0, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// Why a file could not be written (the system's error number), in words.
QString writeFailure(int error, const QString& folder, qint64 needed) {
    const QString text = QString::fromLocal8Bit(std::strerror(error));
    const QStorageInfo storage(folder);
    if (text.contains(QLatin1String("No space left"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("quota"), Qt::CaseInsensitive) ||
        (storage.isValid() && storage.bytesAvailable() < needed))
        return QStringLiteral("the disk is full");
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("the folder ") + QDir::toNativeSeparators(folder) +
               QStringLiteral(" does not exist");
    if (text.contains(QLatin1String("Read-only file system"), Qt::CaseInsensitive))
        return QStringLiteral("the disk is read-only");
    if (text.contains(QLatin1String("Permission denied"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("not permitted"), Qt::CaseInsensitive))
        return QStringLiteral("the program may not write in the folder ") +
               QDir::toNativeSeparators(folder);
    if (text.isEmpty()) return QStringLiteral("the file cannot be written");
    return text.left(1).toLower() + text.mid(1);
}

// A file descriptor written as a device, each write whole or the system's error kept: the pages
// go to a file as they are painted, never held in memory.
class FileWriter : public QIODevice {
  public:
    explicit FileWriter(int fd) : fd_(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    int error() const { return error_; }
    qint64 written() const { return written_; }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (error_ != 0) return -1;
        error_ = files::WriteAll(fd_, data, size_t(size));
        if (error_ != 0) return -1;
        written_ += size;
        return size;
    }

  private:
    int fd_;
    int error_ = 0;
    qint64 written_ = 0;
};

// The pages in a temporary file of their own (gone with the object); nullptr when they could
// not be painted or written.
std::unique_ptr<QTemporaryFile> pdfPages(const Document& doc, bool reverse) {
    auto file = std::make_unique<QTemporaryFile>(
        QDir::temp().filePath(QStringLiteral("rollwerk-pages-XXXXXX.pdf")));
    if (!file->open()) return nullptr;
    if (!writePdf(doc, *file, reverse) || !file->flush() || file->error() != QFileDevice::NoError)
        return nullptr;
    return file;
}

// The file `path` written whole (as writeFileWhole does) from what `fill` writes into it; "" or
// why it could not be. `fill` answers false for pages that could not be made.
QString writeWholeFrom(const QString& path, const std::function<bool(QIODevice&)>& fill) {
    const std::string target = QFile::encodeName(path).toStdString();
    std::string work;
    const int fd = files::CreateWorkFile(target, 0600, work);
    if (fd < 0) return writeFailure(errno, QFileInfo(path).absolutePath(), 0);
    FileWriter out(fd);
    const bool made = fill(out);
    int error = out.error();
    if (error == 0 && made && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && made) error = files::RenameIntoPlace(work, target);
    if (error != 0 || !made) files::RemoveWork(work);
    if (error != 0) return writeFailure(error, QFileInfo(path).absolutePath(), out.written());
    return made ? QString() : QStringLiteral("the pages could not be made");
}

}  // namespace

// They go into a work file of their own beside it first (files/WorkFile.h), which takes the
// file's name only once all of it is on the disk; a name found taken is never written through.
// What is written holds a clerk's figures: the file is the clerk's alone, whatever the umask.
// (QSaveFile is not used: on a full disk it can leave an empty file and answer success.)
QString writeFileWhole(const QString& path, const QByteArray& bytes) {
    const int error = files::WriteWhole(QFile::encodeName(path).toStdString(), bytes.constData(),
                                        size_t(bytes.size()), 0600);
    return error == 0 ? QString()
                      : writeFailure(error, QFileInfo(path).absolutePath(), bytes.size());
}

namespace {

// A job of the open runs that was under way when its print returned; `doc` names its document.
struct RunJob {
    QString doc;
    PrintOutcome o;
    bool followed = false;
};

// What the prints of the open PrintRuns learnt: whether the print system stopped answering one,
// and the jobs they sent that were still under way.
struct RunState {
    int depth = 0;
    bool waitedOut = false;
    bool answered = false;  // the print system answered one of the run's prints
    std::vector<RunJob> jobs;
};

RunState& runState() {
    static RunState state;
    return state;
}

// A print of a run whose print system stopped answering: it is not asked again.
bool runWaitedOut() {
    return runState().depth > 0 && runState().waitedOut;
}

void noteWait(const printsystem::Session& session) {
    if (runState().depth == 0) return;
    if (session.waitedOut()) runState().waitedOut = true;
    if (session.answered()) runState().answered = true;
}

// A session of the open run: a print system that answered the run and cannot be reached now
// stopped answering, in every line alike.
void joinRun(printsystem::Session& session) {
    if (runState().depth > 0 && runState().answered) session.answeredBefore();
}

// `o` says why no printer takes the document.
PrintOutcome save(const Document& doc, PrintOutcome o, std::unique_ptr<QTemporaryFile> pdf) {
    const QString folder = PrintoutFolder();
    if (!QDir().mkpath(folder)) {
        o.result = PrintOutcome::Result::Failed;
        o.err = errPathNotFound;
        o.reason =
            QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(folder));
        qCWarning(lcReport).noquote() << failedText(o);
        return o;
    }
    const QString path = newPrintoutPath(folder, doc.name);
    // The pages made for a printer are copied a piece at a time; else they are painted straight
    // into the file.
    const QString why = writeWholeFrom(path, [&](QIODevice& out) {
        if (!pdf) return writePdf(doc, out, false);
        if (!pdf->seek(0)) return false;
        char buffer[65536];
        for (qint64 n; (n = pdf->read(buffer, sizeof buffer)) > 0;)
            if (out.write(buffer, n) != n) return true;  // the writer keeps the error
        return pdf->error() == QFileDevice::NoError;
    });
    if (!why.isEmpty()) {
        o.result = PrintOutcome::Result::Failed;
        o.err = errFileAccess;
        o.reason = why;
        o.file = path;
        qCWarning(lcReport).noquote() << failedText(o);
        return o;
    }
    o.result = PrintOutcome::Result::Saved;
    o.file = path;
    qCInfo(lcReport).noquote() << savedReason(o) + QStringLiteral(": ") + doc.name +
                                      QStringLiteral(" written to ") +
                                      QDir::toNativeSeparators(path);
    return o;
}

// What a stopped printer says of itself, in words ("jammed; the reason given: Paper jam"): its
// "paused" is the stop itself, which the line says already.
QString stateText(const printsystem::PrinterState& st) {
    return printsystem::stateInWords(st, {QStringLiteral("paused")});
}

PrintOutcome failed(PrintOutcome o, const QString& reason) {
    o.result = PrintOutcome::Result::Failed;
    o.err = errPrinter;
    o.reason = reason;
    qCWarning(lcReport).noquote() << failureText(o);
    return o;
}

// The job-state-reasons that say how a job ended, as the words after "the job was".
constexpr std::pair<const char*, const char*> kEndedWords[] = {
    {"job-canceled-by-user", "cancelled by its owner"},
    {"job-canceled-by-operator", "cancelled by an operator of the print system"},
    {"job-canceled-at-device", "cancelled at the printer"},
    {"job-aborted-by-system", "aborted by the print system"},
    {"aborted-by-system", "aborted by the print system"},
    {"job-completed-with-errors", "stopped with errors"},
};

QString endedWords(const printsystem::JobState& job) {
    const QStringList reasons = job.reasons.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const auto& [keyword, said] : kEndedWords)
        if (reasons.contains(QLatin1String(keyword))) return QString::fromLatin1(said);
    switch (job.state) {
        case printsystem::JobState::Cancelled:
            return QStringLiteral("cancelled");
        case printsystem::JobState::Aborted:
            return QStringLiteral("aborted");
        default:
            return QStringLiteral("stopped");
    }
}

// Why the print system ended a job unprinted, in words: how, and its printer's message about it
// ("the job was aborted: The device does not answer"), else its other reasons.
QString endedReason(const printsystem::JobState& job) {
    QString text = QStringLiteral("the job was ") + endedWords(job);
    if (!job.message.isEmpty()) return text + QStringLiteral(": ") + job.message;
    // Reasons that say only that the job was under way or has stopped, or how it ended (said
    // already).
    static const char* const going[] = {"none", "job-printing", "processing-to-stop-point",
                                        "job-stopped"};
    const auto said = [](const QString& r) {
        return std::find(std::begin(going), std::end(going), r) != std::end(going) ||
               std::any_of(std::begin(kEndedWords), std::end(kEndedWords),
                           [&](const auto& w) { return r == QLatin1String(w.first); });
    };
    QStringList other;
    for (QString r : job.reasons.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (said(r)) continue;
        if (r.endsWith(QLatin1String("-error"))) r.chop(6);
        other << r.replace(QLatin1Char('-'), QLatin1Char(' '));
    }
    if (!other.isEmpty()) text += QStringLiteral(" (") + other.join(QStringLiteral(", ")) + ')';
    return text;
}

// What the print system's answers say became of a job it took: `o` gets its result (Printed,
// Failed, Waiting or Sent) and reason. False while the job is under way (it is then Sent); true
// when it has come to its end, or when nothing more can be learnt of it (no answer, or a
// scheduler that keeps no history has forgotten it: it is Sent, never said printed).
bool judge(PrintOutcome& o, const printsystem::JobState& job,
           const printsystem::PrinterState& printer) {
    using Result = PrintOutcome::Result;
    o.held = false;
    o.reason.clear();
    o.err = 0;
    auto waits = [&] {
        o.result = Result::Waiting;
        o.reason = stateText(printer);
        return true;
    };
    auto gaveUp = [&] {
        o.result = Result::Failed;
        o.err = errPrinter;
        // The scheduler cancels the jobs of a queue it deletes, as if by their owner.
        o.reason = printer.gone ? QStringLiteral(
                                      "the job was lost with its printer's queue, "
                                      "which was deleted")
                                : endedReason(job);
        return true;
    };
    const bool stopped = printer.found && printer.stopped;
    if (!job.answered || !job.found) {
        if (stopped) return waits();
        // Forgotten with the queue the scheduler deleted: its jobs went with it.
        if (job.answered && printer.gone) return gaveUp();
        o.result = Result::Sent;
        return true;
    }
    switch (job.state) {
        case printsystem::JobState::Completed:
            o.result = Result::Printed;
            return true;
        case printsystem::JobState::Held:
            // Held until released (a queue whose jobs wait for their owner at the printer): the
            // print system has it, and nothing comes out until someone releases it.
            o.result = Result::Waiting;
            o.held = true;
            o.reason = job.reasons;
            return true;
        case printsystem::JobState::Cancelled:
        case printsystem::JobState::Aborted:
            return gaveUp();
        // Stopped with its printer, it goes on when the printer is started; else the print
        // system gave up on it (a driver that failed).
        case printsystem::JobState::Stopped:
            return stopped ? waits() : gaveUp();
        default:
            if (stopped) return waits();
            o.result = Result::Sent;
            return false;
    }
}

// The program's diagnostics of a job's end.
void logOutcome(const QString& doc, const PrintOutcome& o) {
    switch (o.result) {
        case PrintOutcome::Result::Printed:
            qCInfo(lcReport).noquote() << doc + QStringLiteral(" printed (") + jobText(o) + ')';
            break;
        case PrintOutcome::Result::Sent:
            qCWarning(lcReport).noquote()
                << doc + QStringLiteral(" (") + o.title + QStringLiteral("): ") + sentText(o);
            break;
        case PrintOutcome::Result::Waiting:
            qCWarning(lcReport).noquote()
                << doc + QStringLiteral(" (") + o.title + QStringLiteral("): ") + waitingText(o);
            break;
        case PrintOutcome::Result::Failed:
            qCWarning(lcReport).noquote() << failureText(o);
            break;
        default:
            break;
    }
}

// The printer a job goes to: Printer Setup's choice while it is installed, else the default.
// "" when the print system has none to give; `o` learns why.
QString pickPrinter(const printsystem::Printers& system, const QString& chosen, PrintOutcome& o) {
    QString printer = chosen;
    if (!printer.isEmpty() && system.reachable && !system.names.contains(printer)) {
        o.chosenGone = printer;
        printer.clear();
    }
    if (printer.isEmpty()) printer = system.defaultName;
    if (!system.reachable || system.names.isEmpty() || printer.isEmpty()) {
        o.unreachable = !system.reachable;
        o.noDefault = system.reachable && !system.names.isEmpty();
        if (o.unreachable) o.reason = system.error;
        return QString();
    }
    return printer;
}

std::function<void(const Following&)>& jobWaitNotice() {
    static std::function<void(const Following&)> tell;
    return tell;
}

// Told on the window's thread, from the print system's part off it.
void tellJobWait(Following now) {
    if (!jobWaitNotice() || !QCoreApplication::instance()) return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [now] {
            if (jobWaitNotice()) jobWaitNotice()(now);
        },
        Qt::QueuedConnection);
}

// What the print system was asked for one job and what it answered.
struct Exchange {
    printsystem::PrinterState before;
    printsystem::Submitted sent;
    printsystem::JobState job;        // the job's state when the print stopped asking
    printsystem::PrinterState after;  // the printer's then
    bool submitted = false;
};

// The printer's state as last answered: after the job when it was asked then, else before.
const printsystem::PrinterState& printerNow(const Exchange& x) {
    return x.after.found ? x.after : x.before;
}

// `follow`: the job is asked after until it ends or the session's deadline passes.
Exchange exchange(printsystem::Session& session, const printsystem::Job& job, bool follow) {
    Exchange x;
    x.before = session.printerState(job.printer);
    if (!x.before.found || !x.before.accepting) return x;
    x.sent = session.submit(job);
    x.submitted = true;
    // A printer that cannot do what the job asks prints it all the same, its own way: say so.
    auto note = [&](const char* name, const QString& value, const QStringList& supported) {
        const QString said = QString::fromLatin1(name) + QLatin1Char(' ') + value;
        if (!value.isEmpty() && !supported.isEmpty() && !supported.contains(value) &&
            !x.sent.notHonoured.contains(said))
            x.sent.notHonoured << said;
    };
    note("sides", job.sides, x.before.sidesSupported);
    note("media", printsystem::mediaName(job.paper), x.before.mediaSupported);
    // The state after the job: a queue stopped meanwhile holds it too, and a queue that began
    // refusing meanwhile says why.
    if (x.sent.id > 0 || x.sent.notAccepting) x.after = session.printerState(job.printer);
    if (x.sent.id <= 0) return x;
    x.job = x.sent.first;
    PrintOutcome probe;
    for (bool told = false; follow && !judge(probe, x.job, printerNow(x));) {
        // A print of its own waits for its job at its printer: the clerk is told so.
        if (!std::exchange(told, true)) tellJobWait({1, 0});
        if (!session.pause()) break;
        x.job = session.jobState(x.sent.id);
        if (x.job.answered) x.after = session.printerState(job.printer);
    }
    return x;
}

printsystem::Job jobOf(const Document& doc, const QString& printer,
                       const win::JobOptions& options) {
    printsystem::Job job;
    job.printer = printer;
    job.title = doc.title;
    job.paper = doc.paper;
    if (doc.landscape) job.paper.transpose();
    job.landscape = doc.landscape;
    job.copies = options.copies;
    job.collate = options.collate;
    job.sides = options.sides;
    if (job.sides == QLatin1String("two-sided"))
        job.sides = doc.landscape ? QStringLiteral("two-sided-short-edge")
                                  : QStringLiteral("two-sided-long-edge");
    job.monochrome = options.monochrome;
    for (qsizetype i = 0; i + 1 < options.printSystemOptions.size(); i += 2)
        job.options.emplace_back(options.printSystemOptions[i], options.printSystemOptions[i + 1]);
    return job;
}

// `follow`: the print is one of its own (its job was followed); in a run the run follows it.
PrintOutcome outcomeOf(const Document& doc, PrintOutcome o, const Exchange& x, bool follow) {
    if (!x.before.found) return failed(o, x.before.error);
    // The printer's own reason for refusing, when it gives one ("Out for repair").
    auto notAccepting = [&](const printsystem::PrinterState& st) {
        QString reason = QStringLiteral("the printer does not accept jobs");
        if (!st.message.isEmpty()) reason += QStringLiteral(" (") + st.message + ')';
        return failed(o, reason);
    };
    if (!x.before.accepting) return notAccepting(x.before);
    // Refused between the question and the job: the reason is in the state it has now.
    if (x.sent.id <= 0 && x.sent.notAccepting && x.after.found && !x.after.accepting)
        return notAccepting(x.after);
    if (x.sent.id <= 0) return failed(o, x.sent.error);
    o.job = x.sent.id;
    o.notHonoured = x.sent.notHonoured;
    judge(o, x.job, printerNow(x));
    // In a run one under way is followed to its end after the run's last report, and told then.
    if (o.result == PrintOutcome::Result::Sent && !follow) {
        runState().jobs.push_back({doc.name, o});
        return o;
    }
    logOutcome(doc.name, o);
    return o;
}

}  // namespace

bool writePdf(const Document& doc, QIODevice& out, bool reverse) {
    QPdfWriter writer(&out);
    writer.setResolution(1200);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("Rollwerk"));
    writer.setPageLayout(pageLayoutOf(doc.paper, doc.landscape));
    return doc.paint(writer, reverse);
}

QString writePdfFile(const Document& doc, const QString& path) {
    return writeWholeFrom(path, [&](QIODevice& out) { return writePdf(doc, out, false); });
}

namespace {

std::function<std::shared_ptr<void>()>& dialogPrintWait() {
    static std::function<std::shared_ptr<void>()> wait;
    return wait;
}

std::shared_ptr<void> dialogPrintWaits() {
    return dialogPrintWait() ? dialogPrintWait()() : nullptr;
}

}  // namespace

void setDialogPrintWait(std::function<std::shared_ptr<void>()> wait) {
    dialogPrintWait() = std::move(wait);
}

void setJobWaitNotice(std::function<void(const Following&)> tell) {
    jobWaitNotice() = std::move(tell);
}

namespace {

// Why a run's print system is not asked again, in the words its prints said it.
QString runWaitedOutReason() {
    return printsystem::notAnsweredText(runState().answered);
}

// A print without the dialog: the pages first (into a file: a long report is not held in
// memory), then one spell asks the print system everything the job needs.
PrintOutcome printStraight(const Document& doc, PrintOutcome o, bool follow) {
    printsystem::Session session{QDeadlineTimer(printsystem::waitBudget())};
    joinRun(session);
    const QString chosen = win::ChosenPrinterName();
    const win::JobOptions options = win::PrinterJobOptions();
    std::unique_ptr<QTemporaryFile> pdf = pdfPages(doc, options.reverse);
    if (!pdf) return failed(o, QStringLiteral("the pages could not be made"));
    struct Answer {
        PrintOutcome o;
        Exchange x;
    };
    // The time the pages took is not the print system's.
    session.setDeadline(QDeadlineTimer(printsystem::waitBudget()));
    Answer a = inBusySpell([&] {
        Answer in{o, {}};
        const QString printer = pickPrinter(session.printers(), chosen, in.o);
        if (printer.isEmpty()) return in;
        in.o.printer = printer;
        printsystem::Job job = jobOf(doc, printer, options);
        if (!pdf->seek(0)) return in;
        job.pdf = pdf->readAll();
        in.x = exchange(session, job, follow);
        return in;
    });
    noteWait(session);
    if (a.o.printer.isEmpty()) return save(doc, a.o, options.reverse ? nullptr : std::move(pdf));
    return outcomeOf(doc, a.o, a.x, follow);
}

// A print with the print dialog, its questions to the print system guarded as GuardedDialog
// says (PrintDialogs.h), each within the print's bound. A print system that does not answer as
// the dialog opens or on Print has the report saved as a PDF file. From Print on the wait lasts
// until the print is over. From Print... until the dialog is the clerk's, while the print asks its
// own questions and while the wait shows, what is struck is dropped at once (one beep), never
// given to the dialog or to the preview after.
class DialogPrint {
  public:
    using Step = GuardedDialog::Step;

    DialogPrint(const Document& doc, PrintOutcome o, bool follow)
        : doc_(doc),
          follow_(follow),
          session_(QDeadlineTimer(printsystem::waitBudget())),
          o_(std::move(o)),
          dialog_(
              session_, dialogPrintWaits,
              [](Step) { return QDeadlineTimer(printsystem::waitBudget()); },
              [this] { noteWait(session_); }) {
        joinRun(session_);
        options_ = win::PrinterJobOptions();
    }

    PrintOutcome run() {
        dialog_.dropKeys();
        if (!pickThePrinter()) return save(doc_, o_, nullptr);
        // The dialog opens on the job's printer with Printer Setup's options; what the user
        // chooses there holds for this job only. The printer object is made on that printer
        // alone (made without one, it would read the default printer too).
        std::optional<QPrinter> chooser;
        dialog_.ask(Step::Open, printer_, [&] {
            chooser.emplace(QPrinterInfo::printerInfo(printer_));
            win::ApplyJobOptions(*chooser, options_);
        });
        if (!dialog_.answered() || !chooser) return unanswered();
        const bool taken = forms::presenter().printerDialog(*chooser, dialog_.guard());
        // Saved only as the dialog opened or from Print, when the print system did not answer
        // then.
        if (!dialog_.answered()) return unanswered();
        if (!taken) {
            o_.result = PrintOutcome::Result::Cancelled;
            return o_;
        }
        return sendTheJob(*chooser);
    }

  private:
    // The printer the dialog opens on: false when the print system has none to give (`o_` says
    // why).
    bool pickThePrinter() {
        std::shared_ptr<void> wait = dialogPrintWaits();
        const printsystem::Printers system = inBusySpell([&] { return session_.printers(); });
        noteWait(session_);
        printer_ = pickPrinter(system, win::ChosenPrinterName(), o_);
        return !printer_.isEmpty();
    }

    // The print system did not answer as the dialog opened or on Print: the report is saved as a
    // PDF file.
    PrintOutcome unanswered() {
        o_.unreachable = true;
        o_.reason = dialog_.why();
        return save(doc_, o_, nullptr);
    }

    // The job as the dialog left it, to the printer chosen there.
    PrintOutcome sendTheJob(QPrinter& chooser) {
        if (chooser.outputFormat() == QPrinter::NativeFormat && !chooser.printerName().isEmpty())
            printer_ = chooser.printerName();
        options_ = win::JobOptionsOf(chooser);
        o_.printer = printer_;
        dialog_.dropKeys();
        dialog_.showWait();
        const std::unique_ptr<QTemporaryFile> pdf = pdfPages(doc_, options_.reverse);
        if (!pdf || !pdf->seek(0)) return failed(o_, QStringLiteral("the pages could not be made"));
        printsystem::Job job = jobOf(doc_, printer_, options_);
        job.pdf = pdf->readAll();
        // The time the user took in the dialog is not the print system's.
        session_.setDeadline(QDeadlineTimer(printsystem::waitBudget()));
        const Exchange x = inBusySpell([&] { return exchange(session_, job, follow_); });
        noteWait(session_);
        return outcomeOf(doc_, o_, x, follow_);
    }

    const Document& doc_;
    const bool follow_;
    printsystem::Session session_;
    win::JobOptions options_;
    PrintOutcome o_;
    QString printer_;
    GuardedDialog dialog_;
};

}  // namespace

PrintOutcome printDocument(const Document& doc, bool showDialog) {
    PrintOutcome o;
    o.title = doc.title;
    // A run's print system that did not answer one of its prints is not asked again.
    if (runWaitedOut()) {
        o.unreachable = true;
        o.reason = runWaitedOutReason();
        return save(doc, o, nullptr);
    }
    // A print of its own follows its job within its wait; a run's prints leave theirs to the run.
    const bool follow = runState().depth == 0;
    if (!showDialog) return printStraight(doc, o, follow);
    return DialogPrint(doc, o, follow).run();
}

PrintRun::PrintRun() {
    ++runState().depth;
}

PrintRun::~PrintRun() {
    if (--runState().depth > 0) return;
    runState().waitedOut = false;
    runState().answered = false;
    runState().jobs.clear();
}

void FollowRunJobs(const std::function<void(const Following&)>& progress) {
    RunState& run = runState();
    if (run.depth != 1) return;
    // The jobs asked after, as copies the work off the window's thread may change.
    std::vector<size_t> at;
    for (size_t i = 0; i < run.jobs.size(); ++i)
        if (!run.jobs[i].followed) at.push_back(i);
    if (at.empty()) return;
    std::vector<RunJob> open;
    for (const size_t i : at) open.push_back(run.jobs[i]);
    // A print system that stopped answering the run is not waited for a second time: its jobs
    // stay as they were sent.
    if (!run.waitedOut) {
        printsystem::Session session{QDeadlineTimer(printsystem::waitBudget())};
        joinRun(session);
        // How the wait stands, told on the window's thread while the wait lasts.
        auto live = std::make_shared<std::atomic<bool>>(true);
        const auto tell = [&progress, live](Following now) {
            if (!progress || !QCoreApplication::instance()) return;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [&progress, live, now] {
                    if (*live) progress(now);
                },
                Qt::QueuedConnection);
        };
        if (progress) progress({int(open.size()), 0});
        inBusySpell([&] {
            Following told{int(open.size()), 0};
            for (bool underWay = true; underWay;) {
                underWay = false;
                Following now;
                std::map<QString, printsystem::PrinterState> printers;  // asked once a round
                for (RunJob& j : open) {
                    if (!j.followed) {
                        const printsystem::JobState st = session.jobState(j.o.job);
                        if (st.answered && !printers.count(j.o.printer))
                            printers[j.o.printer] = session.printerState(j.o.printer);
                        j.followed = judge(j.o, st, printers[j.o.printer]);
                    }
                    underWay = underWay || !j.followed;
                    now.underWay += j.followed ? 0 : 1;
                    now.printed += j.followed && j.o.result == PrintOutcome::Result::Printed;
                }
                if (now.underWay != told.underWay) tell(told = now);
                underWay = underWay && session.pause();
            }
            return 0;
        });
        *live = false;
        noteWait(session);
    }
    for (size_t n = 0; n < at.size(); ++n) {
        open[n].followed = true;
        logOutcome(open[n].doc, open[n].o);
        run.jobs[at[n]] = open[n];
    }
}

namespace {

// The open run's job a print sent and left under way; nullptr for any other outcome.
const RunJob* runJobOf(const PrintOutcome& outcome) {
    if (outcome.result != PrintOutcome::Result::Sent) return nullptr;
    for (const RunJob& j : runState().jobs)
        if (j.o.job == outcome.job && j.o.printer == outcome.printer) return &j;
    return nullptr;
}

}  // namespace

bool AwaitsFollowing(const PrintOutcome& outcome) {
    const RunJob* j = runJobOf(outcome);
    return j && !j->followed;
}

PrintOutcome Followed(const PrintOutcome& outcome) {
    const RunJob* j = runJobOf(outcome);
    return j && j->followed ? j->o : outcome;
}

}  // namespace report
