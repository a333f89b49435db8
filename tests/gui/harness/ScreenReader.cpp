// A screen reader beside the program (ScreenReader.h).
#include "gui/harness/ScreenReader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

#include "gui/harness/Desktop.h"

namespace gui {

namespace {

// The Debian interpreter carries the AT-SPI client and orca; another python3 on PATH may not.
QString python() {
    return QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3")
                                             : QStringLiteral("python3");
}

QString script(const char* name) {
    return QStringLiteral(RW_SOURCE_DIR "/tests/gui/atspi/") + QString::fromLatin1(name);
}

// A file that is missing or cannot be opened reads as empty text, so a poll that comes before orca
// has made its log just finds nothing yet.
QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

// ---- The bus

AccessibilityBus::AccessibilityBus(const QString& display) : display_(display) {
    QDir().mkpath(dir_.path() + "/runtime");
    QFile::setPermissions(dir_.path() + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    address_ = "unix:path=" + dir_.path() + "/bus";
    // environment() hands out address_, so the address has to be set before this call; the
    // socket's path is chosen here rather than read back from the daemon.
    bus_.setProcessEnvironment(environment());
    bus_.setStandardErrorFile(dir_.path() + "/bus.log");
    bus_.start("dbus-daemon", {"--session", "--address=" + address_, "--nofork", "--nopidfile"});
    // A started process does not yet listen: the socket file has to appear first, and only then
    // can the registry be asked over it.
    ok_ = bus_.waitForStarted(10000) &&
          waitFor([&] { return QFile::exists(dir_.path() + "/bus"); }) && registryAnswers();
}

AccessibilityBus::~AccessibilityBus() {
    // The listener is a client of the bus, so it ends before the daemon does.
    for (QProcess* p : {&events_, &bus_}) endProcess(*p);
}

QProcessEnvironment AccessibilityBus::environment() const {
    QProcessEnvironment env;
    env.insert("PATH", qEnvironmentVariable("PATH", "/usr/bin:/bin"));
    env.insert("HOME", dir_.path());
    env.insert("XDG_RUNTIME_DIR", dir_.path() + "/runtime");
    env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
    env.insert("DISPLAY", display_);
    return env;
}

void AccessibilityBus::serve(Program& program) const {
    program.setEnvironment("DBUS_SESSION_BUS_ADDRESS", address_);
    program.setEnvironment("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
}

std::vector<Node> AccessibilityBus::tree(qint64 pid) const {
    QProcess reader;
    reader.setProcessEnvironment(environment());
    reader.start(python(), {script("atspi_reader.py"), "tree", QString::number(pid)});
    reader.waitForFinished(120000);
    lastError_ = QString::fromUtf8(reader.readAllStandardError());
    std::vector<Node> nodes;
    for (const QString& line : QString::fromUtf8(reader.readAllStandardOutput()).split('\n')) {
        const QStringList f = line.split('\t');
        // The empty piece after the last newline has one field and is dropped here.
        if (f.size() < 8) continue;
        // The first and last fields, the depth and the place, are taken as they come; the texts
        // between them may hold escaped tabs and newlines.
        nodes.push_back({f[0].toInt(), unescaped(f[1]), unescaped(f[2]), unescaped(f[3]),
                         unescaped(f[4]), unescaped(f[5]), unescaped(f[6]), f[7]});
    }
    return nodes;
}

bool AccessibilityBus::listen(qint64 pid) {
    events_.setProcessEnvironment(environment());
    events_.start(python(), {script("atspi_reader.py"), "events", QString::number(pid)});
    return waitFor([&] {
        read();
        return heard_.startsWith(QLatin1String("ready\n"));
    });
}

bool AccessibilityBus::heard(const std::function<bool(const Event&)>& matches) {
    return waitFor([&] {
        read();
        // All the text heard is parsed again at each poll, so an event that arrived before this
        // call counts too unless forget() dropped it.
        const std::vector<Event> all = events();
        return std::any_of(all.begin(), all.end(), matches);
    });
}

bool AccessibilityBus::heard(const QString& type, const QString& role, const QString& name) {
    return heard(
        [&](const Event& e) { return e.type == type && e.role == role && e.name.contains(name); });
}

bool AccessibilityBus::sync() {
    // Counted before the request is written, so that the answer to an earlier sync cannot pass for
    // this one. Answers and events share one output stream: with one "synced" heard before, the
    // wait ends at the second.
    const qsizetype before = heard_.count(QLatin1String("synced\n"));
    events_.write("sync\n");
    return waitFor([&] {
        read();
        return heard_.count(QLatin1String("synced\n")) > before;
    });
}

std::vector<AccessibilityBus::Event> AccessibilityBus::events() const {
    std::vector<Event> out;
    for (const QString& line : heard_.split('\n')) {
        const QStringList f = line.split('\t');
        // The listener's "ready" and "synced" lines have a single field and are no events.
        if (f.size() < 6) continue;
        out.push_back({f[0], f[1], unescaped(f[2]), unescaped(f[3]), f[4], f[5]});
    }
    return out;
}

AccessibilityBus::Event AccessibilityBus::lastFocus() const {
    // events() builds a new vector at each call, so both ends of the backward search must come
    // from this one copy.
    const std::vector<Event> all = events();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->type == QLatin1String("focus:")) return *it;
    return {};
}

void AccessibilityBus::read() {
    // With no event loop running, this wait is what takes the listener's output from its pipe; it
    // gives up after 100 ms so that the caller's poll can check its deadline.
    events_.waitForReadyRead(100);
    heard_ += QString::fromUtf8(events_.readAllStandardOutput());
}

bool AccessibilityBus::registryAnswers() const {
    // The accessibility bus and its registry up before the program joins it.
    QProcess reader;
    reader.setProcessEnvironment(environment());
    reader.start(python(), {script("atspi_reader.py"), "ready"});
    return reader.waitForFinished(60000) && reader.readAllStandardOutput().startsWith("ready");
}

// ---- orca

Orca::Orca(const AccessibilityBus& bus) : bus_(bus) {
    log_ = bus_.folder() + QStringLiteral("/orca.log");
}

Orca::~Orca() {
    endProcess(orca_);
}

bool Orca::start() {
    const QString prefs = bus_.folder() + QStringLiteral("/orca-prefs");
    QDir().mkpath(prefs);
    orca_.setProcessEnvironment(bus_.environment());
    // Errors go to orca.out along with the normal output, which log() puts before the end of the
    // speech log.
    orca_.setProcessChannelMode(QProcess::MergedChannels);
    orca_.setStandardOutputFile(bus_.folder() + QStringLiteral("/orca.out"));
    orca_.start(python(), {script("orca_logged.py"), log_, prefs});
    if (!orca_.waitForStarted(10000)) return false;
    // Its greeting is the first thing it says once it listens to the bus.
    return waitToHear([](const QString&) { return true; }, 0).has_value();
}

bool Orca::sync(qint64 pid, int ms) {
    // The line end belongs to the answer looked for: without it, sync 1 would also be found in " -
    // SYNC: 12".
    const QString answer = QStringLiteral(" - SYNC: %1\n").arg(++syncs_);
    orca_.write(QStringLiteral("sync %1 %2\n").arg(pid).arg(syncs_).toUtf8());
    // Written now: the tests run no event loop that would write it later.
    orca_.waitForBytesWritten(10000);
    return waitFor([&] { return readAll(log_).contains(answer); }, ms);
}

std::vector<QString> utterancesOf(const QString& log, QStringList* unreadable) {
    // "HH:MM:SS.ffffff - SPEECH OUTPUT: 'text'" and the voice after it, as orca writes it for
    // each way it speaks: a voice's name (" voice=uppercase"), then the voice itself, or the list
    // of voices of a message, straight after the text or, for a character, after a space; an
    // utterance of several lines goes on in lines of its own, indented.
    static const QRegularExpression speech(
        QStringLiteral("^[0-9:.]+ - SPEECH OUTPUT: '(.*)'(?: voice=[a-z-]+)? ?"
                       "(?:\\{.*\\}|\\[.*\\]|None)?$"),
        QRegularExpression::DotMatchesEverythingOption);
    std::vector<QString> out;
    // A log that ends in a newline splits into a last, empty piece, so a finished entry has a line
    // after it: "a\n" gives "a" and "".
    const QStringList lines = log.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].contains(QLatin1String(" - SPEECH OUTPUT: "))) continue;
        QString entry = lines[i];
        // 18 is the width of the time and dash before an entry: 15 characters of "HH:MM:SS.ffffff"
        // and 3 of " - ". A line indented that far continues the entry, and the indent is cut off.
        while (i + 1 < lines.size() && lines[i + 1].startsWith(QString(18, QLatin1Char(' '))))
            entry += QLatin1Char('\n') + lines[++i].mid(18);
        // The last line may be one orca is still writing: it is read once it ends.
        if (i + 1 == lines.size()) break;
        // The text may hold quotes of its own, as may the voice: the match takes the last quote
        // that a whole voice or the entry's end follows. From 'don't' {'rate': 50} it captures
        // don't.
        const QRegularExpressionMatch m = speech.match(entry);
        if (m.hasMatch()) {
            out.push_back(m.captured(1));
        } else if (unreadable) {
            unreadable->append(entry);
        }
    }
    return out;
}

std::vector<QString> Orca::said() const {
    QStringList unreadable;
    std::vector<QString> out = utterancesOf(readAll(log_), &unreadable);
    // An utterance the reader cannot read would pass every "not said" check unheard.
    for (const QString& entry : std::as_const(unreadable)) {
        // Waits call said() at each poll and read the whole log again, so without this set one bad
        // entry would be reported over and over.
        if (reported_.contains(entry)) continue;
        reported_.insert(entry);
        ADD_FAILURE() << "orca said what its log's reader cannot read:\n" << entry.toStdString();
    }
    return out;
}

// The search starts again at `from` on each poll, so `matches` may see an utterance several times
// and should keep no count of its own. To look for a later utterance, pass the returned index plus
// one as the next `from`.
std::optional<size_t> Orca::waitToHear(const std::function<bool(const QString&)>& matches,
                                       size_t from, int ms) {
    std::optional<size_t> found;
    waitFor(
        [&] {
            const std::vector<QString> all = said();
            for (size_t i = from; i < all.size(); ++i) {
                if (matches(all[i])) {
                    found = i;
                    return true;
                }
            }
            return false;
        },
        std::max(ms, 0));
    return found;
}

QString Orca::saidSince(size_t from) const {
    const std::vector<QString> all = said();
    QStringList out;
    // A `from` at or past the end adds no line, and the answer is then "(nothing)".
    for (size_t i = from; i < all.size(); ++i) out << QStringLiteral("  \"%1\"").arg(all[i]);
    return out.isEmpty() ? QStringLiteral("  (nothing)") : out.join(QLatin1Char('\n'));
}

QString Orca::log() const {
    // orca.out is given whole, but only the last 6000 characters of the debug log, which grows
    // with all that orca does.
    return readAll(bus_.folder() + QStringLiteral("/orca.out")) + readAll(log_).right(6000);
}

}  // namespace gui
