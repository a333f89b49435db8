// The desktop harness; what each call does is in Desktop.h.
#include "gui/harness/Desktop.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <csignal>

namespace gui {

namespace {

// Takes x, y, width and height from four fields in a row. QStringList::value gives an empty string
// past the end and toInt turns that into 0, so a short line yields zeros rather than an access out
// of range. With the fields window, 7, Main, 10, 20, 300, 200 and i = 3 the result lies at (10,
// 20), 300 wide and 200 high.
QRect rectAt(const QStringList& f, int i) {
    return QRect(f.value(i).toInt(), f.value(i + 1).toInt(), f.value(i + 2).toInt(),
                 f.value(i + 3).toInt());
}

// A file that cannot be opened reads the same as an empty one, so a journal or log that is not
// there yet simply has no lines.
QString readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return QString();
    return QString::fromUtf8(f.readAll());
}

// A line of the journal that tells of a shown box (not of an activation or anything else).
bool isBox(const Box& line) {
    // Box numbers count these three kinds. boxes(), journalIndexOfBox() and waitForBoxKeys() share
    // this test, so a number from one means the same box in the others.
    return line.kind == "box" || line.kind == "input" || line.kind == "file";
}

// A copy of the staged folder that costs no room for what the program only runs: executables
// and shared libraries are hard links where the file system allows (a sanitizer build's are
// hundreds of megabytes, and several walks run at once); every other file is copied, so what
// the program writes (its database, settings, prints) stays its own.
bool stageCopy(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(to, ec);
    if (ec) return false;
    // A folder is visited before what is in it, so the target's parent exists by the time a file
    // is linked or copied. A failed increment ends the loop through ec and is caught by the check
    // after it.
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        const fs::path target = to / fs::relative(it->path(), from);
        if (it->is_directory()) {
            // The Data folder itself is made even though its contents are skipped; the copy of the
            // shipped database at the end needs it there.
            fs::create_directories(target, ec);
            // The staged working database may hold a developer's own rows: the copy starts
            // from the shipped one.
            if (it->path() == from / "Data") it.disable_recursion_pending();
        } else {
            const auto perms = it->status().permissions();
            // The extension is only what follows the last dot: "libx.so" counts by its name, while
            // "libx.so.6" has the extension ".6" and counts only through its execute bit.
            const bool runs = (perms & fs::perms::owner_exec) != fs::perms::none ||
                              it->path().extension() == ".so";
            // A refused link, as across two file systems, must not end the whole copy, so it has
            // an error code of its own and leads to an ordinary copy. A linked file is the same
            // file as the staged one: writing into it in place would change the stage too.
            std::error_code link;
            if (!runs || (fs::create_hard_link(it->path(), target, link), link)) {
                fs::copy_file(it->path(), target, ec);
            }
        }
        if (ec) return false;
    }
    if (ec) return false;
    // copy_file without options refuses to overwrite. The target is free because the loop did not
    // go into Data.
    fs::copy_file(from / "Template" / "RADUZU.mdb", to / "Data" / "RADUZU.mdb", ec);
    return !ec;
}

}  // namespace

// Undoes the escapes of one journal or snapshot field. Real tabs and newlines separate fields and
// lines, so callers split first and unescape afterwards; the other way round, a tab inside a title
// would shift the fields behind it.
QString unescaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        // Stepping over the escaped character keeps the second backslash of a pair from starting
        // an escape of its own: two backslashes and an n give a backslash and an n, not a newline.
        const QChar next = text[++i];
        out += next == 't' ? QChar('\t') : next == 'n' ? QChar('\n') : next;
    }
    return out;
}

// Asks first and forces after five seconds, so a call may take up to about ten. A process that is
// not running is left alone, which lets an owner stop it and its destructor call this again.
void endProcess(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

// ---- Desktop

Desktop::Desktop(QSize screen) : screen_(screen) {
    if (!home_.isValid()) {
        error_ = QStringLiteral("no temp folder");
        return;
    }
    // display_ is still empty here, so the server's environment carries no DISPLAY; environment()
    // adds it for what is started once the number is known.
    xvfb_.setProcessEnvironment(environment(home_.path()));
    xvfb_.setStandardErrorFile(home_.filePath(QStringLiteral("xvfb.log")));
    // -displayfd: the server takes a display no other server holds and writes its number.
    xvfb_.start(QStringLiteral("Xvfb"),
                {"-displayfd", "1", "-screen", "0",
                 QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), "-nolisten",
                 "tcp", "-noreset"});
    if (!xvfb_.waitForStarted(10000)) {
        error_ = QStringLiteral("Xvfb did not start (tools/deps installs xvfb)");
        return;
    }
    QByteArray number;
    // The number may arrive in pieces, so it counts as complete only with its newline. A server
    // that exits ends the wait at once, and the check below then reports its log.
    waitFor([&] {
        xvfb_.waitForReadyRead(25);
        number += xvfb_.readAllStandardOutput();
        return number.contains('\n') || xvfb_.state() == QProcess::NotRunning;
    });
    if (!number.contains('\n')) {
        error_ = QStringLiteral("Xvfb gave no display: ") +
                 readAll(home_.filePath(QStringLiteral("xvfb.log")));
        return;
    }
    // The output "7" with its newline becomes ":7". This must be set before the window manager
    // starts, since its environment takes DISPLAY from here.
    display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());

    if (!startWindowManager(QStringLiteral("openbox"), {"--sm-disable"})) return;
    // Reached only with both the server and the window manager up. An earlier return leaves the
    // reason in error_, and Program::start() refuses a desktop that is not ok().
    ok_ = true;
}

// A manager still held by SIGSTOP would not act on the request to end until continued, so it is
// released first. The server goes last because the others are its clients.
Desktop::~Desktop() {
    // Programs started with launch() are ended by their owners first.
    holdWindowManager(false);
    endProcess(client_);
    endProcess(wm_);
    endProcess(xvfb_);
}

// Built from nothing rather than from the test's own environment, so variables of the session that
// runs the tests do not reach the programs unless they are named here.
QProcessEnvironment Desktop::environment(const QString& home) const {
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH", "/usr/bin:/bin"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // The test process's own temporary folder (the test main's), not the machine's.
    const QString temp = qEnvironmentVariable("TMPDIR");
    if (!temp.isEmpty()) env.insert(QStringLiteral("TMPDIR"), temp);
    if (!display_.isEmpty()) env.insert(QStringLiteral("DISPLAY"), display_);
    return env;
}

// The process is handed over whether or not it started; the caller owns it and has to look at its
// state. It runs in the desktop's home, not in that of a Program.
std::unique_ptr<QProcess> Desktop::launch(const QString& program, const QStringList& args) const {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(environment(home_.path()));
    p->start(program, args);
    p->waitForStarted(10000);
    return p;
}

// A program that did not start, ran too long, crashed or returned a code other than 0 gives an
// empty string, just like one that printed nothing. The callers parse that into their own
// "nothing": no windows, id 0, an empty rectangle.
QString Desktop::run(const QString& program, const QStringList& args, int ms) const {
    QProcess p;
    p.setProcessEnvironment(environment(home_.path()));
    p.start(program, args);
    if (!p.waitForFinished(ms)) {
        p.kill();
        // Waits for the killed process to be gone before the QProcess on the stack is destroyed.
        p.waitForFinished(1000);
        return QString();
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The search for "." finds visible windows with at least one character in their name, so untitled
// ones are not listed. The caller's expression is then matched against each name and may hit
// anywhere in it; a caller that means the whole title has to anchor it with ^ and $.
std::vector<Window> Desktop::windows(const QRegularExpression& title) const {
    std::vector<Window> found;
    const QStringList ids =
        run("xdotool", {"search", "--onlyvisible", "--name", "."}).split('\n', Qt::SkipEmptyParts);
    for (const QString& id : ids) {
        QString name = run("xdotool", {"getwindowname", id});
        // Only the newline that xdotool adds is taken off; blanks at the end of the title itself
        // stay and take part in the match.
        if (name.endsWith('\n')) name.chop(1);
        if (title.match(name).hasMatch()) found.push_back({id.toULongLong(), name});
    }
    return found;
}

std::optional<Window> Desktop::waitForWindow(const QRegularExpression& title, int ms) const {
    std::optional<Window> w;
    waitFor(
        [&] {
            const auto found = windows(title);
            if (!found.empty()) w = found.front();
            return w.has_value();
        },
        ms);
    return w;
}

std::optional<Window> Desktop::windowBeside(qulonglong other, const QString& title) const {
    // The pattern is the title taken literally, then a blank and a backslash: for "Orders" it
    // finds names that begin with "Orders \". It looks once and does not wait.
    const QRegularExpression titled("^" + QRegularExpression::escape(title) + " \\\\");
    for (const Window& x : windows(titled)) {
        if (x.id != other) return x;
    }
    return std::nullopt;
}

bool Desktop::waitForNoWindow(const QRegularExpression& title, int ms) const {
    return waitFor([&] { return windows(title).empty(); }, ms);
}

// Asks whether the window is mapped and can be seen, not whether its id is still known: a hidden
// window counts as gone.
bool Desktop::exists(qulonglong id) const {
    return run("xwininfo", {"-id", QString::number(id)}).contains("IsViewable");
}

// 0 stands for no active window as well as for a failed call, since an empty string converts to 0.
qulonglong Desktop::activeWindow() const {
    return run("xdotool", {"getactivewindow"}).trimmed().toULongLong();
}

bool Desktop::waitActive(qulonglong id, int ms) const {
    return waitFor([&] { return activeWindow() == id; }, ms);
}

QRect Desktop::geometry(qulonglong id) const {
    const QString info = run("xwininfo", {"-id", QString::number(id)});
    // Picks the number after a label, with a sign because a window may lie partly left of or above
    // the screen. A label that is not found gives 0, so an unknown window has an empty rectangle.
    auto value = [&](const char* label) {
        const QRegularExpression re(QStringLiteral("%1:\\s*(-?\\d+)").arg(label));
        return re.match(info).captured(1).toInt();
    };
    return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                 value("Height"));
}

QRect Desktop::frameGeometry(qulonglong id) const {
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QString extents = run("xprop", {"-id", QString::number(id), "_NET_FRAME_EXTENTS"});
    const QStringList f = extents.section('=', 1).split(',');
    const QRect client = geometry(id);
    // Without the property there are not four numbers, and the window is taken to have no frame.
    if (f.size() != 4) return client;
    // The property lists left, right, top, bottom, but adjusted() wants left, top, right, bottom,
    // hence the order 0, 2, 1, 3. Extents 1, 1, 20, 5 around a client at (100, 100) of 300 by 200
    // give a frame at (99, 80) of 302 by 225.
    return client.adjusted(-f[0].trimmed().toInt(), -f[2].trimmed().toInt(),
                           f[1].trimmed().toInt(), f[3].trimmed().toInt());
}

// The window manager lists its windows from bottom to top, so the last id is the topmost;
// waitActiveOnTop() and above() rely on that order.
std::vector<qulonglong> Desktop::stacking() const {
    // "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x400007, 0x600003"
    const QString list = run("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    std::vector<qulonglong> ids;
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    // The ids are hexadecimal here and decimal from xdotool, so both are turned into numbers
    // before they are compared: 0x400007 is 4194311.
    for (auto it = id.globalMatch(list.section('#', 1)); it.hasNext();)
        ids.push_back(it.next().captured(0).toULongLong(nullptr, 16));
    return ids;
}

bool Desktop::waitActiveOnTop(qulonglong id, int ms) const {
    // Focus and stacking are two separate facts on the server and may change one after the other,
    // so both have to hold in the same look.
    return waitFor(
        [&] {
            const std::vector<qulonglong> order = stacking();
            return activeWindow() == id && !order.empty() && order.back() == id;
        },
        ms);
}

bool Desktop::above(qulonglong upper, qulonglong lower) const {
    const std::vector<qulonglong> order = stacking();
    const auto u = std::find(order.begin(), order.end(), upper);
    const auto l = std::find(order.begin(), order.end(), lower);
    // A window missing from the list is neither above nor below anything: the answer is false
    // either way round.
    return u != order.end() && l != order.end() && u > l;
}

void Desktop::doubleClick(QPoint at, int delayMs) const {
    // The move and both clicks go in one xdotool call, so that starting a second process does not
    // stretch the time between the clicks beyond delayMs.
    run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click",
                    "--repeat", "2", "--delay", QString::number(delayMs), "1"});
}

// Addressed to one window, whichever has the focus; key() instead goes to the window that has it.
// Keys are separated by blanks: "ctrl+Home Down" is two presses.
void Desktop::sendKeys(qulonglong window, const QString& keys, int delayMs) const {
    QStringList args{"key", "--window", QString::number(window), "--delay",
                     QString::number(delayMs)};
    args += keys.split(' ', Qt::SkipEmptyParts);
    run("xdotool", args);
}

void Desktop::drag(QPoint from, QPoint to) const {
    run("xdotool", {"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown",
                    "1", "mousemove", QString::number(to.x()), QString::number(to.y()), "mouseup",
                    "1"});
}

void Desktop::click(QPoint at) const {
    run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

void Desktop::key(const QString& keys, int delayMs) const {
    // The pause after each key adds up, so the call gets a minute: at 100 ms a key that is room
    // for somewhat under 600 keys.
    run("xdotool", QStringList{"key", "--delay", QString::number(delayMs)} +
                       keys.split(' ', Qt::SkipEmptyParts),
        60000);
}

void Desktop::type(const QString& text, int delayMs) const {
    run("xdotool", {"type", "--delay", QString::number(delayMs), text}, 60000);
}

bool Desktop::screenshot(const QString& png, qulonglong window) const {
    QDir().mkpath(QFileInfo(png).absolutePath());
    const QString which = window ? QString::number(window) : QStringLiteral("root");
    run("import", {"-display", display_, "-window", which, png}, 30000);
    // run() does not tell a failure from silence, so the picture itself is the proof.
    return QFileInfo(png).size() > 0;
}

// ---- Snapshot

const Snapshot::Top* Snapshot::window(qulonglong id) const {
    // The pointer leads into this snapshot's own list, as do those of the look-ups below; it is
    // good only while the snapshot lives and is not changed.
    for (const Top& t : windows) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

const Control* Snapshot::control(qulonglong window, const QString& name) const {
    for (const Control& c : controls) {
        if (c.window == window && c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    }
    return nullptr;
}

std::vector<const Control*> Snapshot::controlsOf(qulonglong window) const {
    std::vector<const Control*> out;
    for (const Control& c : controls) {
        if (c.window == window) out.push_back(&c);
    }
    return out;
}

const Control* Snapshot::focused(qulonglong window) const {
    for (const Control& c : controls) {
        if (c.window == window && c.focus) return &c;
    }
    return nullptr;
}

bool Snapshot::waiting() const {
    return std::any_of(windows.begin(), windows.end(), [](const Top& t) {
        return t.title.startsWith(QLatin1String("Please Wait"));
    });
}

const GridRow* Snapshot::row(qulonglong window, const QString& grid, const QString& text) const {
    // With several rows that fit, the first in the snapshot's order is taken.
    for (const GridRow& r : rows) {
        if (r.window == window && r.grid.compare(grid, Qt::CaseInsensitive) == 0 &&
            r.cells.contains(text)) {
            return &r;
        }
    }
    return nullptr;
}

bool Desktop::startWindowManager(const QString& program, const QStringList& args) {
    // Only the file name goes into the log's name, because the program may be given with its full
    // path.
    const QString log = home_.filePath(QFileInfo(program).fileName() + QStringLiteral(".log"));
    wm_.setProcessEnvironment(environment(home_.path()));
    wm_.setStandardOutputFile(log);
    wm_.setStandardErrorFile(log);
    wm_.start(program, args);
    if (!wm_.waitForStarted(10000)) {
        error_ = program + QStringLiteral(" did not start (tools/deps installs openbox, the "
                                          "build the tests' own manager)");
        return false;
    }
    // The manager is up once it has announced itself on the root window.
    if (!waitFor([&] {
            return run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
        })) {
        error_ = program + QStringLiteral(" did not take the screen: ") + readAll(log);
        return false;
    }
    return true;
}

bool Desktop::useDecliningWindowManager() {
    // X lets only one client at a time manage a screen, so the old manager has to be gone before
    // the next one starts.
    endProcess(wm_);
    // Its announcement gone with it (the next one may name a window of the same id).
    run("xprop", {"-root", "-remove", "_NET_SUPPORTING_WM_CHECK"});
    return startWindowManager(QStringLiteral(RW_DECLINING_WM), {});
}

bool Desktop::declineNewWindows() const {
    // Set before the window is mapped, the property reaches the manager before the map request.
    run("xprop", {"-root", "-f", "_RW_DECLINE_NEW_WINDOWS", "32c", "-set",
                  "_RW_DECLINE_NEW_WINDOWS", "1"});
    // The result of setting the property is not looked at; reading it back shows whether it is
    // there.
    return run("xprop", {"-root", "_RW_DECLINE_NEW_WINDOWS"}).contains("= 1");
}

bool Desktop::startDecliningClient(const QString& way, const QString& title,
                                   const QStringList& keys) {
    endProcess(client_);
    // What an earlier client said must go, or its "ready" would pass for the new one's.
    clientSaid_.clear();
    client_.setProcessEnvironment(environment(home_.path()));
    client_.setStandardErrorFile(home_.filePath(QStringLiteral("decliningclient.log")));
    client_.start(QStringLiteral(RW_DECLINING_CLIENT), QStringList{way, title} + keys);
    if (!client_.waitForStarted(10000)) {
        error_ = QStringLiteral("the tests' declining client did not start");
        return false;
    }
    // The wait also ends when the client exits, so its success alone does not mean "ready"; the
    // text is tested once more after it.
    if (!waitFor([&] {
            client_.waitForReadyRead(25);
            clientSaid_ += client_.readAllStandardOutput();
            return clientSaid_.startsWith("ready\n") || client_.state() == QProcess::NotRunning;
        }) ||
        !clientSaid_.startsWith("ready\n")) {
        error_ = QStringLiteral("the tests' declining client did not listen: ") +
                 readAll(home_.filePath(QStringLiteral("decliningclient.log")));
        return false;
    }
    return true;
}

std::vector<qint64> Desktop::declinedAt() const {
    // Read from its pipe now: the test runs no event loop that would.
    client_.waitForReadyRead(0);
    clientSaid_ += client_.readAllStandardOutput();
    std::vector<qint64> times;
    // clientSaid_ keeps everything since the client started, so each call returns the full list
    // and not only what is new. Only lines of exactly three fields count, with the time in the
    // third; "ready" has one field and is passed over.
    for (const QByteArray& line : clientSaid_.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 3) times.push_back(fields[2].toLongLong());
    }
    return times;
}

qint64 Desktop::serverTime() const {
    // Each question carries a new number, and an answer counts only if it repeats that number, so
    // a late answer to an earlier question is not taken. Asked "3", the value "3, 81234" gives
    // 81234. Without an answer the result is -1.
    const QString asked = QString::number(++timesAsked_);
    run("xprop", {"-root", "-f", "_RW_ASK_TIME", "32c", "-set", "_RW_ASK_TIME", asked});
    qint64 time = -1;
    waitFor([&] {
        const QStringList answer =
            run("xprop", {"-root", "_RW_SERVER_TIME"}).section('=', 1).split(',');
        if (answer.size() != 2 || answer[0].trimmed() != asked) return false;
        time = answer[1].trimmed().toLongLong();
        return true;
    });
    return time;
}

bool Desktop::holdWindowManager(bool held) const {
    const qint64 pid = wm_.processId();
    // processId() is 0 when no manager runs, and kill() with 0 would signal the test's whole
    // process group, hence the check. While held, the manager handles nothing and requests to it
    // queue up until it continues.
    return pid > 0 && ::kill(static_cast<pid_t>(pid), held ? SIGSTOP : SIGCONT) == 0;
}

// ---- Program

Program::Program(Desktop& desktop) : desktop_(desktop) {
    journal_ = root_.filePath(QStringLiteral("journal"));
    log_ = root_.filePath(QStringLiteral("program.log"));
    for (const char* dir : {"home", "settings", "config", "data", "cache", "tmp"}) {
        QDir().mkpath(root_.filePath(QString::fromLatin1(dir)));
    }
    const QString runtime = root_.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    // A runtime folder has to belong to its user alone, with no access for others.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
    // DISPLAY is copied here, so the desktop must be up before the Program is made. The home is
    // this Program's own, so two on one desktop do not share files.
    env_ = desktop_.environment(home());
    env_.insert("XDG_CONFIG_HOME", root_.filePath("config"));
    env_.insert("XDG_DATA_HOME", root_.filePath("data"));
    env_.insert("XDG_CACHE_HOME", root_.filePath("cache"));
    env_.insert("XDG_RUNTIME_DIR", runtime);
    // Its work files and its start-up sweep of ended runs' work stay in a folder of its own.
    env_.insert("TMPDIR", root_.filePath("tmp"));
    env_.insert("ROLLWERK_RUNTIME_DIR", runtime);
    env_.insert("ROLLWERK_SETTINGS_DIR", settingsDir());
    env_.insert("ROLLWERK_COMPONENT_REGISTRY", root_.filePath("config/components.ini"));
    env_.insert("ROLLWERK_UI_JOURNAL", journal_);
    // The fonts the windows are designed for, and the X platform whatever the test runs on.
    env_.insert("FONTCONFIG_FILE", QStringLiteral(RW_SOURCE_DIR "/tools/fontconfig/fonts.conf"));
    env_.insert("QT_QPA_PLATFORM", "xcb");
    // No print server: this machine's printers are none of the test's business.
    env_.insert("CUPS_SERVER", root_.filePath("no-print-server"));
    // A trace the test run asks for (the program's logging rules), e.g. "rollwerk.keys=true";
    // by default the keys typed ahead, so that a failed test's output says which rule held,
    // gave again or dropped each key.
    const QString rules = qEnvironmentVariable("ROLLWERK_GUI_LOGGING");
    env_.insert("QT_LOGGING_RULES",
                rules.isEmpty() ? QStringLiteral("rollwerk.keys.debug=true") : rules);
}

Program::~Program() {
    // Runs before the members are destroyed, so the program has ended before its temporary folder
    // is removed.
    stop();
}

void Program::setEnvironment(const QString& name, const QString& value) {
    // Takes effect at the next start(), which hands env_ to the process. A name set by the
    // constructor is replaced.
    env_.insert(name, value);
}

std::filesystem::path Program::folder() const {
    return std::filesystem::path(root_.filePath("program").toStdString());
}

std::filesystem::path Program::database() const {
    return folder() / "Data" / "RADUZU.mdb";
}

QString Program::settingsDir() const {
    return root_.filePath(QStringLiteral("settings"));
}

bool Program::start() {
    if (!desktop_.ok() || !root_.isValid()) return false;
    std::error_code ec;
    // Copied only the first time: a second start() finds the folder and goes on with the database
    // and settings the last run left.
    if (!std::filesystem::exists(folder())) {
        if (!stageCopy(RW_STAGE_DIR, folder())) return false;
    }
    const QString dir = QString::fromStdString(folder().string());
    // The components are registered with the same environment and folder as the program, and this
    // has to finish before the program is launched.
    QProcess reg;
    reg.setProcessEnvironment(env_);
    reg.setWorkingDirectory(dir);
    reg.start(dir + "/rwregsvr", {"OSBCalculate2004P2.so", "OSBValidate2004P2.so"});
    if (!reg.waitForFinished(20000) || reg.exitCode() != 0) return false;

    process_.setProcessEnvironment(env_);
    process_.setWorkingDirectory(dir);
    // Appending keeps the output of earlier runs when the program is started again.
    process_.setStandardOutputFile(log_, QIODevice::Append);
    process_.setStandardErrorFile(log_, QIODevice::Append);
    process_.start(dir + "/rollwerk405", {});
    // Tells only that the process runs; its windows may come later, which logonWindow() waits for.
    return process_.waitForStarted(10000);
}

void Program::stop() {
    endProcess(process_);
}

bool Program::running() const {
    return process_.state() != QProcess::NotRunning;
}

bool Program::waitFinished(int ms) {
    return process_.waitForFinished(ms);
}

QString Program::output() {
    return readAll(log_);
}

// Reads the whole file anew on each call. Positions that callers keep stay right as long as the
// file only grows.
std::vector<Box> Program::journal() const {
    std::vector<Box> out;
    for (const QString& line : readAll(journal_).split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split('\t');
        out.push_back({f.value(0), unescaped(f.value(1)), unescaped(f.value(2))});
    }
    return out;
}

// Here after is a position among all journal lines, as in waitForActivation(), not a number of
// boxes. A position past the end counts 0.
size_t Program::linesOf(const char* kind, size_t after) const {
    const std::vector<Box> lines = journal();
    size_t n = 0;
    for (size_t i = after; i < lines.size(); ++i) n += lines[i].kind == kind;
    return n;
}

std::vector<Box> Program::boxes() const {
    std::vector<Box> out;
    for (const Box& line : journal()) {
        if (isBox(line)) out.push_back(line);
    }
    return out;
}

std::optional<size_t> Program::waitForActivation(const QString& title, size_t after,
                                                 bool back) const {
    // Whichever comes first at or behind the position decides: the activation gives its position,
    // a box gives nothing, and so does running out of time.
    std::optional<size_t> found;
    bool boxFirst = false;
    waitFor([&] {
        const std::vector<Box> all = journal();
        for (size_t i = after; i < all.size(); ++i) {
            if (all[i].kind == "activated") {
                // An activation line with a text is a return to the window, one without is not.
                // With back true an empty text makes both sides true, so the line is passed over.
                if (all[i].title.startsWith(title) && all[i].text.isEmpty() != back) {
                    found = i;
                    return true;
                }
            } else if (isBox(all[i])) {
                boxFirst = true;
                return true;
            }
        }
        return false;
    });
    return boxFirst ? std::nullopt : found;
}

std::optional<size_t> Program::journalIndexOfBox(size_t n) const {
    const std::vector<Box> all = journal();
    for (size_t i = 0; i < all.size(); ++i) {
        // n counts from 0 and goes down only at a box, since && does not reach it otherwise. For
        // the kinds activated, box, keys, input and n = 1 the result is 3.
        if (isBox(all[i]) && n-- == 0) return i;
    }
    return std::nullopt;
}

std::optional<Box> Program::waitForBox(const QString& text, size_t after, int ms) const {
    std::optional<Box> found;
    waitFor(
        [&] {
            const std::vector<Box> all = boxes();
            // after is the number of boxes to skip, so boxes().size() taken before an action
            // limits the wait to boxes that come after it.
            for (size_t i = after; i < all.size(); ++i) {
                if (all[i].text.contains(text)) {
                    found = all[i];
                    return true;
                }
            }
            return false;
        },
        ms);
    return found;
}

std::optional<Snapshot> Program::snapshot(int ms) const {
    const QString ask = journal_ + ".ask";
    const QString snap = journal_ + ".snap";
    // The old answer goes before the question is put. Otherwise it could be read as the new one,
    // or the new one could be deleted.
    QFile::remove(snap);
    // Creating the empty file is the question. The program has answered once that file is gone and
    // the snapshot is there.
    QFile(ask).open(QIODevice::WriteOnly);
    if (!waitFor([&] { return !QFile::exists(ask) && QFile::exists(snap); }, ms)) {
        // The question is withdrawn, so that it does not stand as an open one after the caller has
        // given up.
        QFile::remove(ask);
        return std::nullopt;
    }
    Snapshot s;
    for (const QString& line : readAll(snap).split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split('\t');
        const QString kind = f.value(0);
        const qulonglong id = f.value(1).toULongLong();
        if (kind == "window") {
            s.windows.push_back({id, unescaped(f.value(2)), rectAt(f, 3), f.value(7) == "1"});
        } else if (kind == "control") {
            // A missing field 11 has to become -1 by an explicit default, because converting an
            // empty string would give 0.
            s.controls.push_back({id, f.value(2), f.value(3), rectAt(f, 4), f.value(8) == "1",
                                  f.value(9) == "1", unescaped(f.value(10)),
                                  f.value(11, QStringLiteral("-1")).toInt(), f.value(12),
                                  f.value(13)});
        } else if (kind == "row") {
            s.rows.push_back({id, f.value(2), f.value(3).toInt(), rectAt(f, 4),
                              unescaped(f.value(8))});
        }
    }
    return s;
}

std::optional<Snapshot> Program::waitForSnapshot(
    const std::function<bool(const Snapshot&)>& condition, int ms) const {
    std::optional<Snapshot> last;
    waitFor(
        [&] {
            last = snapshot(ms);
            return last && condition(*last);
        },
        ms);
    // When time runs out, last may hold a snapshot that does not meet the condition. A result
    // therefore always meets it, and callers use the pointers they tested for without a second
    // check. The condition can run twice on one snapshot, so it should have no side effects.
    if (last && !condition(*last)) return std::nullopt;
    return last;
}

bool Program::waitActiveInProgram(qulonglong window, int ms) const {
    // The X server's view comes first, then the program's own: the program learns of its
    // activation by an event and may lag behind the server.
    if (!desktop_.waitActive(window, ms)) return false;
    return waitForSnapshot(
               [&](const Snapshot& s) {
                   const Snapshot::Top* t = s.window(window);
                   return t && t->active;
               },
               ms)
        .has_value();
}

std::optional<Window> Program::logonWindow() const {
    const auto logon = desktop_.waitForWindow(QRegularExpression("^Logon$"));
    if (!logon || !waitActiveInProgram(logon->id)) return std::nullopt;
    return logon;
}

std::optional<Window> Program::logOn(const QString& contact) {
    // The text goes to whatever has the focus, so nothing is typed before the logon window is
    // active in the program as well.
    if (!logonWindow()) return std::nullopt;
    desktop_.type(contact);
    desktop_.key("Return");
    return desktop_.waitForWindow(QRegularExpression("MAIN MENU"));
}

bool Program::clickControl(qulonglong window, const QString& name) const {
    const auto s = waitForSnapshot([&](const Snapshot& s) {
        const Control* c = s.control(window, name);
        return c && c->enabled;
    });
    if (!s) return false;
    // The place comes from the same snapshot that showed the control enabled.
    desktop_.click(s->control(window, name)->rect.center());
    return true;
}

bool Program::clickRow(qulonglong window, const QString& grid, const QString& text) const {
    // As the clerk would: once no wait is up.
    const auto s = waitForSnapshot(
        [&](const Snapshot& s) { return !s.waiting() && s.row(window, grid, text) != nullptr; });
    if (!s) return false;
    desktop_.click(s->row(window, grid, text)->selector.center());
    return true;
}

std::optional<Snapshot> Program::waitForFocus(qulonglong window, const QString& name,
                                              int ms) const {
    return waitForSnapshot(
        [&](const Snapshot& s) {
            const Control* c = s.focused(window);
            return c && c->name.compare(name, Qt::CaseInsensitive) == 0;
        },
        ms);
}

std::optional<Snapshot> Program::keyMovingFocus(qulonglong window, const QString& key,
                                                const QString& from) const {
    // The caller reads from before the key is sent. A key that leaves the focus where it was gives
    // no snapshot once the wait is over.
    desktop_.key(key, 5);
    return waitForSnapshot([&](const Snapshot& s) {
        const Control* now = s.focused(window);
        return now && now->name != from;
    });
}

bool Program::tabTo(qulonglong window, const QString& name) const {
    auto s = waitForSnapshot([&](const Snapshot& x) { return x.focused(window) != nullptr; });
    // At most 40 controls are looked at, so a name that Tab never reaches ends in false instead of
    // going round for ever. Each Tab waits for the focus to move before the next is sent.
    for (int i = 0; s && i < 40; ++i) {
        const QString at = s->focused(window)->name;
        if (at.compare(name, Qt::CaseInsensitive) == 0) return true;
        s = keyMovingFocus(window, QStringLiteral("Tab"), at);
    }
    return false;
}

bool Program::enterRow(qulonglong window, const QString& grid, const QString& text) const {
    if (!tabTo(window, grid)) return false;
    const auto s =
        waitForSnapshot([&](const Snapshot& s) { return s.row(window, grid, text) != nullptr; });
    if (!s) return false;
    QString keys = QStringLiteral("ctrl+Home");
    // Rows count from 0 and ctrl+Home goes to the first, so row 2 gives "ctrl+Home Down Down
    // Return".
    for (int r = 0; r < s->row(window, grid, text)->row; ++r) keys += QStringLiteral(" Down");
    desktop_.key(keys + QStringLiteral(" Return"), 5);
    return true;
}

bool Program::clickInto(qulonglong window, const QString& name) const {
    if (!clickControl(window, name)) return false;
    return waitForSnapshot([&](const Snapshot& s) {
               const Control* c = s.control(window, name);
               return c && c->focus;
           })
        .has_value();
}

bool Program::typeInto(qulonglong window, const QString& name, const QString& text) const {
    if (!clickInto(window, name)) return false;
    // Selects what the field holds from its end back to its start, so the typed text replaces it.
    desktop_.key("End shift+Home");
    desktop_.type(text);
    return true;
}

bool Program::chooseInCombo(qulonglong window, const QString& name, const QString& text) const {
    // A click opens the list as a window of its own, without a title; typed letters find the
    // entry in it, Enter takes it.
    if (!clickControl(window, name)) return false;
    const auto listed = waitForSnapshot([&](const Snapshot& s) {
        for (const Snapshot::Top& t : s.windows) {
            if (t.title.isEmpty() && t.active) return true;
        }
        return false;
    });
    if (!listed) return false;
    desktop_.type(text);
    desktop_.key("Return");
    // The list is done with only when the control shows exactly the wanted text and the window
    // itself is active again; keys sent earlier could still go to the list.
    return waitForSnapshot([&](const Snapshot& s) {
               const Control* c = s.control(window, name);
               const Snapshot::Top* t = s.window(window);
               return c && c->text == text && t && t->active;
           })
        .has_value();
}

bool Program::waitForBoxKeys(const QString& text, size_t after, int ms) const {
    return waitFor(
        [&] {
            const std::vector<Box> all = journal();
            size_t n = 0;
            std::optional<size_t> at;
            for (size_t i = 0; i < all.size(); ++i) {
                if (!isBox(all[i])) continue;
                // n goes up at every box, whether its text fits or not, because it stands left of
                // the &&. With after = 1 the first box is skipped and the second is the first one
                // looked at, just as in waitForBox().
                if (n++ >= after && all[i].text.contains(text)) {
                    at = i;
                    break;
                }
            }
            if (!at) return false;
            // Only a "keys" line behind the box with the same title counts, so one left by an
            // earlier box of that title does not.
            for (size_t i = *at + 1; i < all.size(); ++i) {
                if (all[i].kind == "keys" && all[i].title == all[*at].title) return true;
            }
            return false;
        },
        ms);
}

bool Program::answerBox(const QString& text, size_t after, int ms) const {
    const auto box = waitForBox(text, after, ms);
    if (!box) return false;
    qulonglong id = 0;
    const QRegularExpression title(QStringLiteral("^%1$").arg(QRegularExpression::escape(box->title)));
    if (!waitFor(
            [&] {
                for (const Window& w : desktop_.windows(title)) {
                    // Several windows may bear the box's title; the active one is taken, since the
                    // Return will go to it.
                    if (desktop_.activeWindow() == w.id) id = w.id;
                }
                return id != 0;
            },
            ms)) {
        return false;
    }
    // The window being active is not enough: Return is held back until the journal has its "keys"
    // line for this box.
    if (!waitForBoxKeys(text, after, ms)) return false;
    desktop_.key("Return");
    // The box counts as answered only when its window is gone, so the next step does not meet it
    // still open.
    return waitFor([&] { return !desktop_.exists(id); }, ms);
}

}  // namespace gui
