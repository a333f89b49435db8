// School District Attendance as a screen reader finds it: the staged program with the toolkit's
// accessibility on, on a session bus of the test's own with its accessibility bus, read through
// AT-SPI as a screen reader reads it (gui/atspi/atspi_reader.py, the Debian AT-SPI client). This
// is the bus itself, not the toolkit's tree offscreen (tests/app/window_layout checks that one over
// every window): only the bus shows what the bridge passes on, and it passes no alert event on.
// - every page: each control a clerk reaches has a name, and each figure box's name holds its
//   line and its column, no two alike in the window;
// - 5 in Continuation Education, Check/Save: the edit-check report's window says which report it
//   is, and its message is read from its pages' text;
// - a refused key: a notification shows with the tip's text, which a screen reader speaks.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "gui/DesktopWalk.h"

namespace gui {
namespace {

QString unescape(QString s) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
            const QChar c = s[++i];
            out += c == QLatin1Char('t') ? QChar('\t') : c == QLatin1Char('n') ? QChar('\n') : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

struct Node {
    int depth = 0;
    QString role, name, states, labels, window, text;
    bool has(const char* state) const {
        return states.split(QLatin1Char(',')).contains(QLatin1String(state));
    }
};

// A session bus of the test's own; the accessibility bus starts on it when the program asks.
class AccessibilityBus {
  public:
    explicit AccessibilityBus(const QString& display) : display_(display) {
        QDir().mkpath(dir_.path() + "/runtime");
        QFile::setPermissions(dir_.path() + "/runtime",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        address_ = "unix:path=" + dir_.path() + "/bus";
        bus_.setProcessEnvironment(environment());
        bus_.setStandardErrorFile(dir_.path() + "/bus.log");
        bus_.start("dbus-daemon", {"--session", "--address=" + address_, "--nofork", "--nopidfile"});
        ok_ = bus_.waitForStarted(10000) &&
              waitFor([&] { return QFile::exists(dir_.path() + "/bus"); }) && registryAnswers();
    }
    ~AccessibilityBus() {
        for (QProcess* p : {&events_, &bus_}) {
            p->terminate();
            if (!p->waitForFinished(5000)) p->kill();
            p->waitForFinished(5000);
        }
    }
    bool ok() const { return ok_; }
    QString address() const { return address_; }

    QProcessEnvironment environment() const {
        QProcessEnvironment env;
        env.insert("PATH", qEnvironmentVariable("PATH", "/usr/bin:/bin"));
        env.insert("HOME", dir_.path());
        env.insert("XDG_RUNTIME_DIR", dir_.path() + "/runtime");
        env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
        env.insert("DISPLAY", display_);
        return env;
    }

    // The program's accessible tree as the bus gives it.
    std::vector<Node> tree(qint64 pid) const {
        QProcess reader;
        reader.setProcessEnvironment(environment());
        reader.start(python(), {script(), "tree", QString::number(pid)});
        reader.waitForFinished(120000);
        lastError_ = QString::fromUtf8(reader.readAllStandardError());
        std::vector<Node> nodes;
        for (const QString& line : QString::fromUtf8(reader.readAllStandardOutput()).split('\n')) {
            const QStringList f = line.split('\t');
            if (f.size() < 7) continue;
            nodes.push_back({f[0].toInt(), unescape(f[1]), unescape(f[2]), unescape(f[3]),
                             unescape(f[4]), unescape(f[5]), unescape(f[6])});
        }
        return nodes;
    }

    // Starts listening to the program's events; true once the listener is registered.
    bool listen(qint64 pid) {
        events_.setProcessEnvironment(environment());
        events_.start(python(), {script(), "events", QString::number(pid)});
        return waitFor([&] {
            events_.waitForReadyRead(100);
            heard_ += QString::fromUtf8(events_.readAllStandardOutput());
            return heard_.startsWith(QLatin1String("ready\n"));
        });
    }
    // Waits for an event line of `type` from a source of `role` whose name holds `name`.
    bool heard(const QString& type, const QString& role, const QString& name) {
        return waitFor([&] {
            events_.waitForReadyRead(100);
            heard_ += QString::fromUtf8(events_.readAllStandardOutput());
            for (const QString& line : heard_.split('\n')) {
                const QStringList f = line.split('\t');
                if (f.size() >= 3 && f[0] == type && f[1] == role && unescape(f[2]).contains(name))
                    return true;
            }
            return false;
        });
    }
    QString heardSoFar() const { return heard_; }
    // What the reader said on its standard error the last time (why a tree came out empty).
    QString lastError() const { return lastError_; }

  private:
    // The accessibility bus and its registry up before the program joins it.
    bool registryAnswers() const {
        QProcess reader;
        reader.setProcessEnvironment(environment());
        reader.start(python(), {script(), "ready"});
        return reader.waitForFinished(60000) &&
               reader.readAllStandardOutput().startsWith("ready");
    }
    static QString python() {
        // The Debian interpreter carries the AT-SPI client; another python3 on PATH may not.
        return QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3")
                                                 : QStringLiteral("python3");
    }
    static QString script() { return QStringLiteral(RW_SOURCE_DIR "/tests/gui/atspi/atspi_reader.py"); }

    QTemporaryDir dir_;
    QString display_;
    QString address_;
    QProcess bus_;
    QProcess events_;
    QString heard_;
    mutable QString lastError_;
    bool ok_ = false;
};

class ScreenReader : public DesktopWalk {
  protected:
    void SetUp() override {
        DesktopWalk::SetUp();
        ASSERT_TRUE(bus_.ok()) << "no session bus";
        program_.setEnvironment("DBUS_SESSION_BUS_ADDRESS", bus_.address());
        program_.setEnvironment("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    }

    // The nodes of the top-level window whose name begins with `title`.
    std::vector<Node> windowNodes(const QString& title) const {
        std::vector<Node> out;
        for (const Node& n : bus_.tree(program_.pid()))
            if (n.depth >= 1 && n.window.startsWith(title)) out.push_back(n);
        return out;
    }

    AccessibilityBus bus_{desktop_.display()};
};

TEST_F(ScreenReader, SchoolDistrictAttendanceIsNamedBoxByBoxAndItsEditCheckIsReadFromThePages) {
    const Walk& w = walkOf("School District Attendance");
    const auto screen = openScreenPastNotices(w);
    ASSERT_TRUE(screen) << "no window " << w.screen;
    const QString title = QString::fromLatin1(w.screen);
    // A box is named "<line> <caption>, <column>" as the form prints its lines.
    static const QRegularExpression boxName(
        QStringLiteral("^[A-D]-\\d+ .+, (Elementary|High School)$"));

    QSet<QString> figureNames;
    QStringList faults;
    int pages = 0;
    QSet<QString> pagesSeen;
    for (;;) {
        const std::vector<Node> nodes = windowNodes(title);
        ASSERT_FALSE(nodes.empty()) << "the window is not on the accessibility bus: "
                                    << bus_.lastError().toStdString() << "\n"
                                    << program_.output().toStdString();
        QString shown;
        for (const Node& n : nodes)
            if (n.role == QLatin1String("page tab list")) shown = n.name;  // its page's caption
        if (pagesSeen.contains(shown)) break;
        pagesSeen.insert(shown);
        ++pages;
        for (const Node& n : nodes) {
            if (!n.has("focusable") || !n.has("showing")) continue;
            if (n.name.trimmed().isEmpty())
                faults << QStringLiteral("%1: a %2 has no name").arg(shown, n.role);
            if (n.role != QLatin1String("text")) continue;
            if (!boxName.match(n.name).hasMatch())
                faults << QStringLiteral("%1: \"%2\" names no line and column").arg(shown, n.name);
            if (figureNames.contains(n.name))
                faults << QStringLiteral("%1: two boxes are \"%2\"").arg(shown, n.name);
            figureNames.insert(n.name);
        }
        desktop_.key("ctrl+Next");
        ASSERT_TRUE(waitFor([&] {
            for (const Node& n : windowNodes(title))
                if (n.role == QLatin1String("page tab list")) return n.name != shown;
            return false;
        })) << "Ctrl+PgDn showed no other page than " << shown.toStdString() << ":\n"
            << [&] {
                   QStringList tabs;
                   for (const Node& n : windowNodes(title))
                       if (n.role.contains(QLatin1String("tab"))) tabs << n.role + " " + n.name + " " + n.states;
                   return tabs.join('\n').toStdString();
               }();
    }
    EXPECT_EQ(pages, 4);
    EXPECT_TRUE(figureNames.contains("A-5 Grades 9 - 12, High School"));
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();

    // A refused key: a notification with the tip's text shows.
    ASSERT_TRUE(bus_.listen(program_.pid()));
    ASSERT_TRUE(program_.typeInto(screen->id, "txtHIGH_REGSCHL_CONT", "x"));
    EXPECT_TRUE(bus_.heard("object:state-changed:showing", "notification", "Figures only"))
        << bus_.heardSoFar().toStdString();

    // 5 in Continuation Education, Check/Save: the findings are read from the report's pages.
    ASSERT_TRUE(program_.typeInto(screen->id, "txtHIGH_REGSCHL_CONT", "5"));
    desktop_.key("ctrl+k", 5);
    std::optional<Window> report;
    ASSERT_TRUE(waitFor([&] { return (report = windowBeside(*screen, w)).has_value(); }))
        << "Check/Save showed no report";
    EXPECT_TRUE(report->title.contains("Edit Check Report")) << report->title.toStdString();
    QString text;
    ASSERT_TRUE(waitFor([&] {
        for (const Node& n : windowNodes(title + " \\ Edit Check Report"))
            if (n.role == QLatin1String("document frame")) text = n.text;
        return text.contains("If you have Grades 9-12 ADA to report, do so on line A-5");
    })) << text.toStdString();
    desktop_.key("Escape");
}

}  // namespace
}  // namespace gui
