#pragma once
// The print system (the CUPS scheduler, through libcups): which printers it has, what state a
// printer is in, print jobs handed to it and what became of them. Qt's own print engine hands a
// job over without telling whether the scheduler took it, so the program sends its jobs here,
// and asks after each until the scheduler says how it ended (Printing.h counts a job printed
// only when the scheduler says it is completed).
//
// The scheduler is the one libcups finds (CUPS_SERVER, the client configuration, the local
// socket). A Session is one conversation with it: one connection for all of its questions, and
// one deadline for all of them together, so that a scheduler that accepts and then stalls costs
// one bounded wait, never one per question. A session asks anew whenever it is made: printers
// come and go while the program runs.
//
// Every step takes the same answers as success: the scheduler's "ok", "ok, some attributes
// ignored or substituted" and "ok, conflicting attributes". Anything else, a lost connection or
// the deadline is a failure, told in words: "the print system stopped answering" once it has
// answered the session (or the command it belongs to: answeredBefore), else "the print system
// cannot be reached"; a refusal of the user names the user and says why in words ("the printer
// refused the user \"dana\": it does not let that user print on it"), never the scheduler's
// keyword ("Forbidden").

#include <QByteArray>
#include <QDeadlineTimer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace report::printsystem {

// How long one print may wait for the print system in all. Tests shorten it.
std::chrono::milliseconds waitBudget();
void setWaitBudget(std::chrono::milliseconds budget);  // 0: back to the default (20 s)

// A print system that did not answer, in the words every line and message says it in: "the print
// system stopped answering" when it had answered before, else "the print system cannot be
// reached".
QString notAnsweredText(bool answeredBefore);

struct Printers {
    bool reachable = false;  // false: no scheduler answers; the lists below are empty
    QStringList names;       // empty where the scheduler has no printer installed
    QString defaultName;  // "" when the scheduler has no default printer
    QString error;        // why it is not reachable, in words
};

// A printer's state as the scheduler reports it.
struct PrinterState {
    bool found = false;       // the scheduler knows the printer
    bool gone = false;        // the scheduler answered that it has no such printer (deleted)
    bool accepting = false;   // it takes new jobs
    bool stopped = false;     // its queue is stopped: jobs wait
    QString reasons;          // "paused", "none", ... (comma-separated)
    QString message;          // the administrator's or the printer's last message
    QStringList sidesSupported;  // "one-sided", ... (empty: not said)
    QStringList mediaSupported;  // "iso_a4_210x297mm", ... (empty: not said)
    QString error;            // the reason in words when the question failed
};

// One job: the pages as PDF and the attributes the job carries.
struct Job {
    QString printer;
    QString title;       // the job's name
    QByteArray pdf;
    QSizeF paper;        // the paper in portrait, twips
    bool landscape = false;
    int copies = 1;
    bool collate = true;
    QString sides;       // "one-sided", "two-sided-long-edge", ... ("": the printer's default)
    bool monochrome = false;
    // Further options the printer setup dialog chose for the print system, as name and value.
    std::vector<std::pair<QString, QString>> options;
};

// A job's state as the scheduler reports it.
struct JobState {
    // IPP's job-state values.
    enum State { Pending = 3, Held, Processing, Stopped, Cancelled, Aborted, Completed };
    bool answered = false;  // false: no answer (`error` says why): nothing is known
    bool found = false;     // the scheduler knows the job (one that keeps no history forgets it)
    int state = 0;          // a State
    QString reasons;        // job-state-reasons ("job-canceled-by-user", ...; comma-separated)
    QString message;        // the printer's last message about it ("The device does not answer")
    QString error;
};

struct Submitted {
    int id = 0;          // 0: the scheduler did not take the job
    QString error;       // why not, in words
    // The printer stopped taking jobs after it was asked whether it does: the reason is in its
    // state now, not in the refusal.
    bool notAccepting = false;
    JobState first;  // the job's state once its document was sent (id > 0)
    // The job attributes the scheduler said it ignored or replaced, as "name value" ("sides
    // two-sided-long-edge"), in the order asked.
    QStringList notHonoured;
};

class Session {
  public:
    // The scheduler libcups finds, asked until `deadline`.
    explicit Session(QDeadlineTimer deadline);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A new deadline for the questions still to come (after a dialog the user took time over).
    void setDeadline(QDeadlineTimer deadline);

    // The deadline passed while the session waited for the print system.
    bool waitedOut() const;
    // The print system answered a question of the session.
    bool answered() const;
    // It answered the command this session belongs to before: gone now, it stopped answering.
    void answeredBefore();

    Printers printers();
    PrinterState printerState(const QString& printer);
    // Creates the job, sends its document and asks its state once. A job whose document did not
    // reach the scheduler is cancelled, so that it does not wait for it for ever.
    Submitted submit(const Job& job);
    JobState jobState(int id);
    // What the toolkit's print dialog asks about a printer before it shows it, asked the same
    // way within the session's deadline: the printer's destination with its options and its
    // driver's description (PPD), which libcups fetches on a connection of its own (to the print
    // system's socket, or to a remote queue's own server). They run on a thread of their own,
    // which the session stops waiting for at its deadline and which ends by itself at it. "" when
    // the print system answered them (a printer it has no such printer or no driver for is an
    // answer too), else why not, in words.
    QString askAsTheDialogDoes(const QString& printer);
    // Waits before the next look at a job: a tenth of a second, or until the deadline when that
    // comes sooner. False when the deadline has passed.
    bool pause();

  private:
    struct Conversation;
    std::unique_ptr<Conversation> c_;
};

// While one lives, the questions libcups asks on this thread give up once `deadline` has passed,
// as a session's questions do: those on the connection it keeps for calls given none (the
// toolkit's print dialog asks so, on the window's thread, and waits up to a minute for each
// answer), and those on the connections it makes meanwhile (the driver's description of a printer
// is fetched on one of its own), which connect within the deadline too; its look for printers on
// the network (a second or more, as it lists them or finds a printer the print system did not
// answer about) is cut to the deadline, and once it has passed nothing more is asked. `waiting`,
// when given, is called every fifth of a second a question waits meanwhile (from its first fifth:
// also while libcups waits a second for a request's first answer before it sends the rest), on
// this thread inside libcups's wait: it may let the windows paint (the program's wait without
// input), never ask the print system. It leans on libcups (checked on libcups 2.4.2, Debian's
// 2.4.2-3+deb12u11, under Qt 6.4.2): on its own _cupsConnect, the connection of those calls, which
// is taken as the bound begins and never kept, since libcups frees it when it finds it closed and
// makes another; and on its own calls to httpConnect2, httpReconnect2, cupsGetDests2,
// cupsEnumDests and _httpWait going through the process's symbols, where the program's stand
// before libcups's, bounded on a thread with a bound and libcups's own elsewhere. As it ends, the connection libcups keeps then, whichever it
// is, is closed, so that libcups's next call connects anew in its own state (a connection's wait
// cannot be set back to none). Where libcups lacks _cupsConnect or its calls do not reach the
// program's, available() is false and the calls keep libcups's waits. Nothing else on the thread
// may change the print system's address (cupsSetServer) while one lives.
class DefaultConnectionBound {
  public:
    DefaultConnectionBound(QDeadlineTimer deadline, std::function<void()> waiting = {});
    ~DefaultConnectionBound();
    DefaultConnectionBound(const DefaultConnectionBound&) = delete;
    DefaultConnectionBound& operator=(const DefaultConnectionBound&) = delete;

    // Whether this libcups lets the program bound the connection at all (a test holds it).
    static bool available();
    // A question gave up because the deadline had passed: the print system stopped answering.
    bool waitedOut() const;

  private:
    struct Bound;
    std::unique_ptr<Bound> b_;
};

// The printer's state in the clerk's words: what its state reasons say it is, each once
// ("paused", "out of paper", "jammed", "offline", ...; a reason without words of its own by its
// keyword's words, "fuser over temp"), then what it only warns of (a reason of severity
// "warning"), and the reason its administrator or the printer gave, as it gave it: "paused and
// jammed", "paused; a warning: out of paper", "paused; the reason given: Paper jam". A message
// that only names one of its reasons (the scheduler's own "Paused" for a printer stopped with no
// reason given) is not said again. The reasons `saidElsewhere` names (by keyword) are left to the
// caller's own words ("stopped" for "paused"). "" when it says nothing more.
QString stateInWords(const PrinterState& state, const QStringList& saidElsewhere = {});

// The PWG name of the paper ("na_letter_8.5x11in"), from its portrait size in twips.
QString mediaName(const QSizeF& portraitTwips);
// The paper's common name ("Letter") from its PWG name; the PWG name when it has none.
QString paperName(const QString& media);

}  // namespace report::printsystem
