#pragma once
// The harness of the desktop tests: the real staged program on an X server of the test's own
// with a window manager, driven by key presses and clicks through that server.
//
//   gui::Desktop desktop;                  // Xvfb on a free display, openbox on it
//   gui::Program program(desktop);          // a fresh copy of the staged folder, settings of its own
//   program.start();
//   gui::Window main = program.logOn("Dana Whitfield");
//   program.clickRow(main, "dgLEA", "Larchmere Unified School District");
//   desktop.key("ctrl+s");
//   program.waitForBox("could not be saved");
//   rwtest::query(program.database(), "select ...");
//
// What the program shows is read from the X server (window titles, geometry, the active window,
// screenshots) and from the program's journal (forms/UiJournal.h): the texts of its message
// boxes and snapshots of its windows' controls with their positions on the screen. Every wait
// polls a condition until a deadline; a wait that runs out answers false or nullopt, and the
// test says what it waited for.

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "support/Wait.h"

namespace gui {

// Every wait is the tests' one (support/Wait.h), with its deadline.
using rwtest::kWaitMs;
using rwtest::waitFor;

// A field of a tool's line as it was written: "\\t", "\\n" and "\\\\" back to the characters.
QString unescaped(const QString& text);
// Ends a process the test started: asked to end first, killed when it does not.
void endProcess(QProcess& p);

struct Window {
    qulonglong id = 0;
    QString title;
};

// An X server (Xvfb, 1280 x 1024 unless told otherwise) on a display no other run uses, with
// openbox managing its windows (or the tests' own manager: useDecliningWindowManager); both end
// with the object.
class Desktop {
  public:
    explicit Desktop(QSize screen = QSize(1280, 1024));
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // False when the server or the window manager did not start (error() says why).
    bool ok() const { return ok_; }
    QString error() const { return error_; }
    QString display() const { return display_; }
    // The environment of a process on this display: PATH and the given HOME, nothing else of
    // this machine's.
    QProcessEnvironment environment(const QString& home) const;

    // A program of another maker's on this display (the user switching to it), ended with the
    // returned process.
    std::unique_ptr<QProcess> launch(const QString& program, const QStringList& args) const;
    // An X tool run on this display; its standard output (empty when it failed).
    QString run(const QString& program, const QStringList& args, int ms = 10000) const;

    // Visible windows whose title matches.
    std::vector<Window> windows(const QRegularExpression& title) const;
    std::optional<Window> waitForWindow(const QRegularExpression& title, int ms = kWaitMs) const;
    // A window besides `other` whose title begins with `title` and " \" (a screen's report
    // preview carries the screen's name), as the desktop shows it now.
    std::optional<Window> windowBeside(qulonglong other, const QString& title) const;
    bool waitForNoWindow(const QRegularExpression& title, int ms = kWaitMs) const;
    bool exists(qulonglong id) const;
    qulonglong activeWindow() const;
    bool waitActive(qulonglong id, int ms = kWaitMs) const;
    // The window's client area on the screen (xwininfo), and the screen's size.
    QRect geometry(qulonglong id) const;
    // The same with the window manager's frame around it.
    QRect frameGeometry(qulonglong id) const;
    QSize screenSize() const { return screen_; }

    // The program's top-level windows as the window manager stacks them, the bottom one first
    // (_NET_CLIENT_LIST_STACKING).
    std::vector<qulonglong> stacking() const;
    // Waits until `id` is the active window (_NET_ACTIVE_WINDOW) and stacked above every other
    // window the manager holds.
    bool waitActiveOnTop(qulonglong id, int ms = kWaitMs) const;
    // Whether `upper` is stacked above `lower`.
    bool above(qulonglong upper, qulonglong lower) const;

    // Input through the X server, to the window that has the focus.
    void click(QPoint at) const;
    // Keys another client sends to `window` (as an on-screen keyboard may), not typed.
    void sendKeys(qulonglong window, const QString& keys, int delayMs = 5) const;
    // A press at `from`, a move to `to` and the release there.
    void drag(QPoint from, QPoint to) const;
    // Two clicks `delayMs` apart, as a clerk's double-click.
    void doubleClick(QPoint at, int delayMs = 120) const;
    // xdotool key names, one or several: "Return", "ctrl+e", "Tab Tab"; `delayMs` between keys
    // (a fast clerk: 5).
    void key(const QString& keys, int delayMs = 40) const;
    void type(const QString& text, int delayMs = 25) const;

    // The screen (or one window) as a PNG file.
    bool screenshot(const QString& png, qulonglong window = 0) const;

    // A window manager slow to answer (a busy machine): while held it does nothing, so that a
    // window that closes leaves the X focus on no window of the program until it is let go.
    bool holdWindowManager(bool held) const;
    // The window manager replaced by the tests' own (harness/DecliningWm.cpp), which focuses a
    // window as it maps and as its program asks, as openbox does, until declineNewWindows().
    // Before the program starts.
    bool useDecliningWindowManager();
    // From now on that manager declines every window mapped, as focus-stealing prevention does:
    // it shows the window on top without the focus, marked _NET_WM_STATE_DEMANDS_ATTENTION, and
    // refuses its program's asking to activate it; xdotool's windowactivate (a pager's request)
    // still activates it. False when the manager did not take the word.
    bool declineNewWindows() const;
    // A client of the tests' own beside openbox (harness/DecliningClient.cpp) that keeps every
    // window whose title begins with `title` from the clerk 10 ms after openbox has mapped and
    // focused it, in the way given: "back" (the focus set back to the window that had it),
    // "iconify" or "withdraw"; or "strike": it strikes `keys` (xdotool's key names) at it then,
    // once. It ends with the desktop or as another is started; false when it did not start
    // listening.
    bool startDecliningClient(const QString& way, const QString& title,
                              const QStringList& keys = {});
    // The X server's time just after each act of that client's took effect, in order.
    std::vector<qint64> declinedAt() const;
    // The X server's time now, as that client or the tests' window manager tells it (-1 when
    // neither answers).
    qint64 serverTime() const;

  private:
    // Starts the window manager and waits until it has announced itself (else error() says why).
    bool startWindowManager(const QString& program, const QStringList& args);

    QTemporaryDir home_;
    QSize screen_;
    QProcess xvfb_;
    QProcess wm_;
    mutable QProcess client_;  // read as it speaks
    mutable QByteArray clientSaid_;
    mutable int timesAsked_ = 0;
    QString display_;
    bool ok_ = false;
    QString error_;
};

// A shown box, as the journal holds it.
struct Box {
    QString kind;  // "box", "input", "file" ("activated" in the journal)
    QString title;
    QString text;
};

struct Control {
    qulonglong window = 0;
    QString name;
    QString className;
    QRect rect;  // on the screen
    bool enabled = false;
    bool focus = false;
    QString text;
    int decimals = -1;  // the decimals a numeric box takes; -1 for other controls
    QString checked;    // "1" or "0" for an option button or check box, empty for others
    QString question;   // an option button's question: its first button's name; empty for others
};

struct GridRow {
    qulonglong window = 0;
    QString grid;
    int row = 0;
    QRect selector;  // the row's record selector on the screen
    QString cells;   // the visible cells, " | " between them
};

struct Snapshot {
    struct Top {
        qulonglong id = 0;
        QString title;
        QRect rect;
        bool active = false;
    };
    std::vector<Top> windows;
    std::vector<Control> controls;
    std::vector<GridRow> rows;

    const Top* window(qulonglong id) const;
    // The visible control of that window by name ("cmdSave", "lblFields(3)").
    const Control* control(qulonglong window, const QString& name) const;
    std::vector<const Control*> controlsOf(qulonglong window) const;
    // The control of that window that has the focus (nullptr for none).
    const Control* focused(qulonglong window) const;
    // The first row in view of that grid whose cells contain `text`.
    const GridRow* row(qulonglong window, const QString& grid, const QString& text) const;
    // A wait's "Please Wait" notice shows: a click struck now is dropped once the wait is over.
    bool waiting() const;
};

// The staged program (RW_STAGE_DIR) in a fresh copy of its folder, with settings, lock folder,
// component registry and home of its own, started on the desktop's display with the xcb
// platform and the journal on. The destructor ends it and removes every file it made.
class Program {
  public:
    explicit Program(Desktop& desktop);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Set before start(): further variables of the program's environment (a D-Bus session).
    void setEnvironment(const QString& name, const QString& value);
    bool start();
    // Ends the program (the test's own end of it, not the user's).
    void stop();
    bool running() const;
    bool waitFinished(int ms = kWaitMs);
    // The program's process id (0 when it is not running).
    qint64 pid() const { return process_.processId(); }

    std::filesystem::path folder() const;
    std::filesystem::path database() const;
    QString settingsDir() const;
    QString home() const { return root_.path() + QStringLiteral("/home"); }
    // Everything the program printed on its standard output and error so far.
    QString output();

    // The boxes shown so far, in order.
    std::vector<Box> boxes() const;
    // Every line of the journal so far, in order: the boxes, and each activation of a window
    // once the window has dealt with it (kind "activated", the window's title).
    std::vector<Box> journal() const;
    // The journal's lines of `kind` ("beep", "keys") after the first `after`.
    size_t linesOf(const char* kind, size_t after = 0) const;
    // Waits until the program has dealt with an activation of the window whose title begins
    // with `title` (`back`: one that came back from a box of its own), journaled after the first
    // `after` lines; the line's index, or nullopt when a box came first or none came.
    std::optional<size_t> waitForActivation(const QString& title, size_t after,
                                            bool back = false) const;
    // The index in the journal of the n-th box (counted from 0) shown.
    std::optional<size_t> journalIndexOfBox(size_t n) const;
    // Waits for the box after the first `after` boxes whose text contains `text`.
    std::optional<Box> waitForBox(const QString& text, size_t after = 0, int ms = kWaitMs) const;
    // A snapshot of the program's windows (nullopt when the program did not answer).
    std::optional<Snapshot> snapshot(int ms = kWaitMs) const;
    // Waits for a snapshot in which `condition` holds (the last one taken, or nullopt).
    std::optional<Snapshot> waitForSnapshot(const std::function<bool(const Snapshot&)>& condition,
                                            int ms = kWaitMs) const;
    // Waits until the program itself holds `window` as its active window.
    bool waitActiveInProgram(qulonglong window, int ms = kWaitMs) const;

    // The logon window once it shows and the program holds it active.
    std::optional<Window> logonWindow() const;
    // The logon window answered as a user does (the name typed, Enter); the main window.
    std::optional<Window> logOn(const QString& contact);
    // A click in the middle of a control / in the record selector of a grid row; false when
    // there is no such control or row in view.
    bool clickControl(qulonglong window, const QString& name) const;
    bool clickRow(qulonglong window, const QString& grid, const QString& text) const;
    // A click into a box; true once it has the focus.
    bool clickInto(qulonglong window, const QString& name) const;
    // A click into a box, then its text replaced by `text` as typed.
    bool typeInto(qulonglong window, const QString& name, const QString& text) const;
    // Chooses the entry of a list combo box that reads `text`: a click opens its list, the text
    // typed finds the entry, Enter takes it; false when the combo did not take it.
    bool chooseInCombo(qulonglong window, const QString& name, const QString& text) const;
    // ---- By keys alone: one fixed key at a time, each step waiting for what the program shows
    // Waits until the control `name` (without regard to case) of `window` has the focus.
    std::optional<Snapshot> waitForFocus(qulonglong window, const QString& name,
                                         int ms = kWaitMs) const;
    // Presses `key` and waits until the focus is on another control of `window` than `from`.
    std::optional<Snapshot> keyMovingFocus(qulonglong window, const QString& key,
                                           const QString& from) const;
    // Tab, one at a time, until the control `name` of `window` has the focus; false when it
    // does not come within a round of 40 stops.
    bool tabTo(qulonglong window, const QString& name) const;
    // Makes the row of the grid that reads `text` current with Ctrl+Home and the arrow keys
    // (Tab first leads to the grid) and presses Enter on it; false when it is not there.
    bool enterRow(qulonglong window, const QString& grid, const QString& text) const;

    // Waits until the box after the first `after` whose text contains `text` takes Return, Space
    // and Escape (a moment after it shows: forms/focus/TypeAhead.h).
    bool waitForBoxKeys(const QString& text, size_t after = 0, int ms = kWaitMs) const;
    // Waits for a message box, checks that it says `text`, and answers it with Enter once it takes
    // it; false when no such box came.
    bool answerBox(const QString& text, size_t after = 0, int ms = kWaitMs) const;

    Desktop& desktop() const { return desktop_; }

  private:
    Desktop& desktop_;
    QTemporaryDir root_;
    QProcess process_;
    QProcessEnvironment env_;
    QString journal_;
    QString log_;
};

}  // namespace gui
