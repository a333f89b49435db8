#pragma once
// One print job of the program, from the pages to the print system: the printer is the one
// chosen in the printer setup dialog (win::ChosenPrinterName), else the print system's default;
// the job carries its name, paper, orientation and the dialog's job options. A job counts as
// printed only when the print system says it is completed. Without a printer, or without a print
// system that answers, the pages go into a PDF file in PrintoutFolder() instead.
//
// The whole conversation with the print system (printers, the printer's state, the job, and then
// what became of the job) runs on one connection with one bounded wait (printsystem::waitBudget)
// in all, off the window's thread: meanwhile the windows repaint, take no input and show the
// hourglass. Within a PrintRun the print system that stopped answering one job is not waited for
// again, and the jobs are followed to their end once, after the run's last report (see there).
//
// Outcomes, and what holds in each:
//   Printed    the print system says the job is completed: `printer`, `job` (> 0); `notHonoured`
//              the job options the printer ignored or replaced
//   Sent       taken, and not said completed when the print stopped asking: still under way, or
//              the print system stopped answering after it took the job; not printed: `printer`,
//              `job`, `notHonoured`
//   Waiting    taken, but not printed: the print system holds it until it is released (`held`,
//              as a queue with print release at the printer does) or the printer is stopped;
//              `printer`, `job`, `reason` (the job's or the printer's state)
//   Failed     not printed: `printer` (when one was meant), `reason` in words, `err` the
//              runtime's error number (errPrinter; 76 or 75 when the PDF file could not be
//              written: `reason` then says why, `file` the file meant); `job` when the print
//              system took the job and then aborted, cancelled or stopped it (`reason` its words)
//   Saved      written as a PDF file: `file`; `unreachable` when no print system answered
//              (`reason` says how), `noDefault` when printers are installed but none is chosen
//              or the default
//   Cancelled  the print dialog was cancelled: nothing else
// `chosenGone` names the printer chosen in Printer Setup when it is no longer installed; the job
// then went to the default printer.

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QIODevice;
class QPdfWriter;
class QWidget;

namespace win {
struct PrintDialogParts;
}

namespace report {

struct PrintOutcome {
    enum class Result { Printed, Sent, Waiting, Failed, Saved, Cancelled };
    Result result = Result::Failed;
    QString title;  // the job's name (the document's title)
    QString printer;
    QString chosenGone;
    int job = 0;
    QString reason;
    QString file;
    bool unreachable = false;
    bool noDefault = false;
    long err = 0;
    bool held = false;  // Waiting: held until released (else: at a stopped printer)
    // "sides two-sided-long-edge": the job options the printer ignored or replaced.
    QStringList notHonoured;
};

struct Document {
    QString name;   // the PDF file's name begins with it ("rptATT_SD", "Status")
    QString title;  // the job's name
    QSizeF paper;   // as printed, orientation applied, twips
    bool landscape = false;
    // Paints the pages on the writer, whose page layout is set; `reverse`: last page first.
    // False when the pages could not be painted.
    std::function<bool(QPdfWriter& writer, bool reverse)> paint;
};

constexpr long errPathNotFound = 76;
constexpr long errFileAccess = 75;

// Writes the document as a PDF (the page layout from its paper and orientation). False when the
// pages could not be painted or written.
bool writePdf(const Document& document, QIODevice& out, bool reverse = false);

// Writes the document as the PDF file `path`, whole or not at all (no empty or partial file is
// left). "" when written, else why not in words: "the disk is full", "the program may not write
// in the folder ...", "the pages could not be made".
QString writePdfFile(const Document& document, const QString& path);
// Writes the bytes as the file `path`, whole or not at all; "" or why not, in words.
QString writeFileWhole(const QString& path, const QByteArray& bytes);

// Prints the document; with `showDialog` the presenter's print dialog first picks the printer
// and the job options for this job, opening on Printer Setup's (only when there is a printer
// to pick). The print asks the print system about the printer chosen (its state, destination
// and driver's description: Session::askAsTheDialogDoes) before the dialog lets the toolkit ask
// the same (as the dialog is made on it, as its Print is taken, as another printer is chosen;
// the toolkit asks on the window's thread with no bound of its own), and lets the toolkit ask
// only within the print's wait (printsystem::DefaultConnectionBound). One that does not answer
// within it is not left to the toolkit: as the dialog opens and on Print the document is saved
// as a PDF file (Saved, `unreachable`); another printer chosen is not taken ("The printer \"X\"
// cannot be chosen now: the print system stopped answering."), the dialog the clerk's again on
// the printer it had, its list and its pane alike (cancelled when the toolkit cannot read that
// printer again within the wait).
PrintOutcome printDocument(const Document& document, bool showDialog);

// The program's wait for a print the clerk asks with the print dialog (a report's preview): while
// what it returns lives, the print system is being asked, before the dialog opens (never over
// it), from the dialog while it keeps the dialog waiting, and from the dialog's Print on for the
// job, and the program shows its wait. Set once at start-up; unset, none.
void setDialogPrintWait(std::function<std::shared_ptr<void>()> wait);

struct Following;
// How a print of its own (outside a PrintRun) stands while it follows its job: told on the window's
// thread once the print system has taken the job and it waits at its printer ({1, 0}), so that the
// clerk is told what the print waits for as a run tells it. Set once at start-up; unset, nothing.
void setJobWaitNotice(std::function<void(const Following&)> tell);

// The prints of one command (a report run, the reports of one screen): while one lives, a print
// system that did not answer one of its jobs (its wait ran out) is not asked again by the rest,
// which are saved as PDF files at once, said as that one was ("the print system stopped
// answering", or "cannot be reached" when it never answered the run); the command waits for the
// print system once, never once per report. A print system that refuses, or that no connection
// reaches at all, is asked anew by each job: that costs no wait. Runs nest: the outermost one
// ends what they learnt. On the window's thread only.
//
// A job of a run that the print system has taken, and not yet ended, is Sent when its print
// returns: the run goes on with its next report. After its last report the outermost run
// follows its jobs still under way (FollowRunJobs) until the print system says how each ended,
// within one wait of printsystem::waitBudget for all of them, and none at all once the print
// system stopped answering the run; Followed then gives each job's end.
class PrintRun {
  public:
    PrintRun();
    ~PrintRun();
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;
};

// How the following of a run's jobs stands: those still under way, and those of the jobs followed
// that have printed so far.
struct Following {
    int underWay = 0;
    int printed = 0;
};
// Follows the jobs of the outermost open run that were under way when they were sent, as
// PrintRun says; inside an inner run it does nothing (the outermost one follows them all).
// Each job is followed once. `progress`, on the window's thread, hears how the wait stands when
// it begins and whenever a job ends while it lasts (never when there is nothing to follow, nor
// once it has returned), so that the clerk is told what the program waits for.
void FollowRunJobs(const std::function<void(const Following&)>& progress = {});
// A job of the open run that the run has still to follow: Sent, and not yet asked after by
// FollowRunJobs. What is said of it waits for that.
bool AwaitsFollowing(const PrintOutcome& outcome);
// A job of the open run as it ended: Printed, Failed (aborted, cancelled or stopped, with the
// print system's reason), Waiting, or Sent still (under way when the run stopped asking). Any
// outcome the run did not follow comes back as it is.
PrintOutcome Followed(const PrintOutcome& outcome);

// Printer Setup's dialog (win::ShowPrinterSetup's `parts`, which the program runs through the
// window level, win::DialogLevel::printDialog), over `parent`. It asks the print system first
// whether it has a printer to offer, then about the printer the dialog opens on (Printer Setup's
// choice while it is installed, else the default, else the first), and lets the toolkit ask as
// a print's dialog does (GuardedDialog, PrintDialogs.h): the dialog opens, or the clerk is told
// why not, within five seconds of the command whatever the print system does (four, less when
// printsystem::waitBudget is shorter, and the fifth of a second in which libcups looks at the
// deadline again), and each later step (another printer chosen, OK) within as long again. `wait`
// makes the program's wait, shown once a question keeps it waiting; from the command until the
// dialog is the clerk's, and while the wait shows, what is struck is dropped with one beep. A
// print system that has no printer to offer, or does not answer as the dialog opens or on OK,
// leaves the choice as it was and is said in one message: why ("No printer is installed", "The
// print system cannot be reached", "The print system stopped answering") and where reports go
// meanwhile.
void PrinterSetupDialog(QWidget* parent, const win::PrintDialogParts& parts,
                        const std::function<std::shared_ptr<void>()>& wait);

// ---- The outcome in the clerk's words (no line ends)

// Why the document was saved: "No printer is installed", "The print system cannot be reached",
// "No printer is chosen in Printer Setup and there is no default printer" (or the chosen
// printer's gone, with no default printer).
QString savedReason(const PrintOutcome& outcome);
// Where a saved document went and why, in every line and message that says so: "saved as
// <file> (the print system stopped answering)", savedReason's words; `gap` between the words,
// the file and the reason (a message puts the file on a line of its own) (Saved).
QString savedText(const PrintOutcome& outcome, const QString& gap = QStringLiteral(" "));
// "Print failed on printer \"X\" (job 14): <reason>" (Failed, errPrinter; the job's number when
// the print system took it).
QString failureText(const PrintOutcome& outcome);
// "The PDF could not be written: <reason>" (a PDF file's reason in words).
QString pdfFailureText(const QString& reason);
// What a failed job's message says: failureText, or for a PDF file pdfFailureText and the file.
QString failedText(const PrintOutcome& outcome);
// "job 14 on \"X\"", and what the printer did not honour ("; the printer ignored or changed:
// two-sided printing") (Printed, Waiting); a job printed is said with it in brackets after the
// words that say it printed ("printed (job 14 on \"X\")"), in every line and message alike.
QString jobText(const PrintOutcome& outcome);
// "Job 14 waits at printer \"X\", which is stopped (jammed; a warning: out of paper; the reason
// given: <message>)", the printer's state in words (printsystem::stateInWords, its "paused" being
// the stop), "Job 14 is held at printer \"X\" until it is released" (Waiting).
QString waitingText(const PrintOutcome& outcome);
// When a waiting job prints: "it prints when the printer is started", "it prints once it is
// released" (Waiting).
QString whenItPrints(const PrintOutcome& outcome);
// "sent to \"X\" as job 14, not yet printed" (Sent).
QString sentText(const PrintOutcome& outcome);
// What the clerk is told after a single print of `what` ("report", "status"), "" when nothing:
// where its PDF file is and why ("The report was saved as", savedText), that its job waits or is
// not yet printed, how the printer printed it when not as asked ("The report was printed
// (jobText)."), or why it failed.
QString printNotice(const PrintOutcome& outcome, const QString& what);
// "The printer chosen in Printer Setup, \"Y\", is no longer installed" (chosenGone set).
QString chosenGoneText(const PrintOutcome& outcome);

}  // namespace report
