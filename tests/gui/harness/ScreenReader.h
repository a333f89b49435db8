#pragma once
// A screen reader beside the program on the desktop (harness/Desktop.h), for the desktop tests of
// what a clerk who cannot see the windows is told:
//
//   gui::AccessibilityBus bus(desktop.display());   // a session bus of the test's own
//   bus.serve(program);                             // before program.start()
//   gui::Orca orca(bus);                             // the desktop's own screen reader on it
//   orca.start();
//   orca.sync(program.pid());                  // all it says of what went before is said
//   const size_t from = orca.mark();
//   desktop.key("Tab");
//   orca.waitToHear([](const QString& s) { return s.contains("A-2"); }, from);
//
// The bus side reads the program's accessible tree and its events through AT-SPI as a reader
// finds them (gui/atspi/atspi_reader.py); Orca is orca itself (gui/atspi/orca_logged.py), whose
// utterances are read from its log as it says them. Every wait polls a condition until the
// default deadline (support/Wait.h) and answers whether it came.

#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <vector>

#include "support/Wait.h"

namespace gui {

class Program;

// An object of the program's accessible tree: its depth, role, name, states, the names of its
// labels (labelled-by), its top-level window, the text of a report page (or a table's column
// headers) and its place on the screen ("x,y,width,height").
struct Node {
    int depth = 0;
    QString role, name, states, labels, window, text, place;
    bool has(const char* state) const {
        return states.split(QLatin1Char(',')).contains(QLatin1String(state));
    }
};

// A session bus of the test's own; the accessibility bus starts on it when the program asks.
class AccessibilityBus {
  public:
    explicit AccessibilityBus(const QString& display);
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    bool ok() const { return ok_; }
    QString address() const { return address_; }
    // The environment of a process on this bus and the desktop's display: PATH, a home and a
    // runtime folder of the bus's own, nothing else of this machine's.
    QProcessEnvironment environment() const;
    QString folder() const { return dir_.path(); }
    // Set before `program` starts: it joins this bus with the toolkit's accessibility on.
    void serve(Program& program) const;

    // The program's accessible tree as the bus gives it.
    std::vector<Node> tree(qint64 pid) const;

    // Starts listening to the program's events; true once the listener is registered.
    bool listen(qint64 pid);
    // One event line: its type, the source's role and name, its text, detail and table row.
    struct Event {
        QString type, role, name, data, detail, row;
    };
    // Waits for an event, heard since the last forget(), that `matches`.
    bool heard(const std::function<bool(const Event&)>& matches);
    // Waits for an event line of `type` from a source of `role` whose name holds `name`.
    bool heard(const QString& type, const QString& role, const QString& name);
    QString heardSoFar() const { return heard_; }
    // Every event the program sent before it answered the reader's call, heard: true once they
    // are read.
    bool sync();
    // What was heard so far no longer counts.
    void forget() { heard_.clear(); }
    std::vector<Event> events() const;
    // The last focus the listener heard of (an empty event when none).
    Event lastFocus() const;
    // What the tree reader said on its standard error the last time (why a tree came out empty).
    QString lastError() const { return lastError_; }

  private:
    void read();
    bool registryAnswers() const;

    QTemporaryDir dir_;
    QString display_;
    QString address_;
    QProcess bus_;
    QProcess events_;
    QString heard_;
    mutable QString lastError_;
    bool ok_ = false;
};

// What orca said, in order, read from its debug log `log`: one utterance each, the text it spoke
// without its voice. A speech line of the log that is not in the form orca writes goes to
// `unreadable` (a line still being written at the log's end is neither).
std::vector<QString> utterancesOf(const QString& log, QStringList* unreadable);

// orca on the bus, with no speech server, no braille and no echo of the keys typed: what it
// would say is what its log says, one utterance at a time, in order.
class Orca {
  public:
    explicit Orca(const AccessibilityBus& bus);
    ~Orca();
    Orca(const Orca&) = delete;
    Orca& operator=(const Orca&) = delete;

    // Starts orca; true once it has said that it is on (it then follows the focus and the
    // windows of every program on the bus).
    bool start();
    // Waits until orca has dealt with every event the program of process `pid` sent so far:
    // what it says of them is said by then. False when orca did not answer within `ms`: a
    // window that opens tells orca of each of its controls and of every box's text, and orca
    // works through them one at a time, slowly on a machine whose every core is busy.
    bool sync(qint64 pid, int ms = 4 * rwtest::kWaitMs);
    // Everything orca has said so far, one utterance each, in order. A speech line that cannot
    // be read fails the test, once.
    std::vector<QString> said() const;
    // How many utterances were said so far: what comes after it is said after this moment.
    size_t mark() const { return said().size(); }
    // Waits for an utterance from the `from`-th on that `matches` (for `ms` at most); its index,
    // or nullopt.
    std::optional<size_t> waitToHear(const std::function<bool(const QString&)>& matches,
                                     size_t from, int ms = rwtest::kWaitMs);
    // The utterances from the `from`-th on, one per line (for a failure's message).
    QString saidSince(size_t from) const;
    // orca's log and what it printed, for a failure's message when it did not start.
    QString log() const;

  private:
    const AccessibilityBus& bus_;
    QString log_;
    QProcess orca_;
    int syncs_ = 0;
    mutable QSet<QString> reported_;
};

}  // namespace gui
