// The program as a screen reader finds it: the staged program with the toolkit's accessibility on,
// on a session bus of the test's own with its accessibility bus, read through AT-SPI as a screen
// reader reads it (gui/atspi/atspi_reader.py, the Debian AT-SPI client). This is the bus itself,
// not the toolkit's tree offscreen (tests/app/window_layout checks that one over every window, the
// names of each box by its page's tables included): only the bus shows what the bridge passes on
// and in which order, and it passes no alert event on. A screen reader follows the focus by the
// focus events it hears, not by the focus state, so the order of the events is what counts.
// - School District Attendance: every page, each control a clerk reaches has a name, and each
//   figure box's name holds its line and its column, no two alike in the window; 5 in
//   Continuation Education, Check/Save: the edit-check report's window says which report it is,
//   and its message is read from its pages' text; a refused key: a notification shows with the
//   tip's text, which a screen reader speaks.
// - Every screen of README's table, opened as a clerk opens it (its first row added where it
//   starts with Add New): on every page each control a clerk reaches has a name and no two boxes
//   share one; on opening and after each Ctrl+PgDn the last focus the reader heard is the
//   control that has the focus, not the page strip.
// - The main window: making an LEA current is said; the grids are read by the columns they draw
//   (Right from SELECTED goes to the LEA's county), and a move to another row is heard as a cell
//   of that row.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>
#include <map>

#include "gui/DesktopWalk.h"
#include "gui/harness/ScreenReader.h"

namespace gui {
namespace {

// The window's page tab list, named by the caption of the page shown; nullptr when it has none.
const Node* pageTabs(const std::vector<Node>& nodes) {
    for (const Node& n : nodes)
        if (n.role == QLatin1String("page tab list")) return &n;
    return nullptr;
}

// The tabs of the window's page tab list (a page itself is read as a page tab too, outside it).
long pageCount(const std::vector<Node>& nodes) {
    const Node* list = pageTabs(nodes);
    if (!list) return 0;
    long tabs = 0;
    for (auto n = nodes.begin() + (list - nodes.data()) + 1;
         n != nodes.end() && n->depth > list->depth; ++n)
        if (n->depth == list->depth + 1 && n->role == QLatin1String("page tab")) ++tabs;
    return tabs;
}

// The caption of the page shown.
QString shownPage(const std::vector<Node>& nodes) {
    const Node* tabs = pageTabs(nodes);
    return tabs ? tabs->name : QString();
}

// The controls a clerk reaches on the page `shown`: a fault for each without a name; the text
// boxes among them.
std::vector<const Node*> reachedBoxes(const std::vector<Node>& nodes, const QString& shown,
                                      QStringList& faults) {
    std::vector<const Node*> boxes;
    for (const Node& n : nodes) {
        if (!n.has("focusable") || !n.has("showing")) continue;
        if (n.name.trimmed().isEmpty())
            faults << QStringLiteral("%1: a %2 has no name").arg(shown, n.role);
        if (n.role == QLatin1String("text")) boxes.push_back(&n);
    }
    return boxes;
}

class ScreenReader : public DesktopWalk {
  protected:
    void SetUp() override {
        DesktopWalk::SetUp();
        ASSERT_TRUE(bus_.ok()) << "no session bus";
        bus_.serve(program_);
    }

    // The nodes of the top-level window whose name begins with `title`.
    std::vector<Node> windowNodes(const QString& title) const {
        std::vector<Node> out;
        for (const Node& n : bus_.tree(program_.pid()))
            if (n.depth >= 1 && n.window.startsWith(title)) out.push_back(n);
        return out;
    }

    // Once every event sent so far is heard: what is wrong when the last focus the reader heard
    // is not the control of `nodes` (a window's, read after the events) that has the focus.
    QString lastFocusFault(const std::vector<Node>& nodes, const QString& when) {
        if (!bus_.sync()) return when + QStringLiteral(": the reader did not answer");
        const Node* focused = nullptr;
        for (const Node& n : nodes)
            if (n.has("focused")) focused = &n;
        const AccessibilityBus::Event heard = bus_.lastFocus();
        if (!focused || (heard.role == focused->role && heard.name == focused->name)) return {};
        return QStringLiteral(
                   "%1: the focus is on the %2 \"%3\", the reader heard last of the %4 "
                   "\"%5\"")
            .arg(when, focused->role, focused->name, heard.role, heard.name);
    }

    AccessibilityBus bus_{desktop_.display()};
};

class ScreenReaderOfEveryScreen : public ScreenReader,
                                  public ::testing::WithParamInterface<size_t> {};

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
        ASSERT_FALSE(nodes.empty())
            << "the window is not on the accessibility bus: " << bus_.lastError().toStdString()
            << "\n"
            << program_.output().toStdString();
        const QString shown = shownPage(nodes);
        if (pagesSeen.contains(shown)) break;
        pagesSeen.insert(shown);
        ++pages;
        for (const Node* n : reachedBoxes(nodes, shown, faults)) {
            if (!boxName.match(n->name).hasMatch())
                faults << QStringLiteral("%1: \"%2\" names no line and column").arg(shown, n->name);
            if (figureNames.contains(n->name))
                faults << QStringLiteral("%1: two boxes are \"%2\"").arg(shown, n->name);
            figureNames.insert(n->name);
        }
        desktop_.key("ctrl+Next");
        ASSERT_TRUE(waitFor([&] {
            const std::vector<Node> now = windowNodes(title);
            const Node* tabs = pageTabs(now);
            return tabs && tabs->name != shown;
        })) << "Ctrl+PgDn showed no other page than "
            << shown.toStdString() << ":\n"
            << [&] {
                   QStringList tabs;
                   for (const Node& n : windowNodes(title))
                       if (n.role.contains(QLatin1String("tab")))
                           tabs << n.role + " " + n.name + " " + n.states;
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

TEST_P(ScreenReaderOfEveryScreen, EveryControlIsNamedAndTheReaderHearsTheFocusLastWhereItIs) {
    const Walk& w = walks().at(GetParam());
    ASSERT_TRUE(mainWithTheScreenListed(w));
    ASSERT_TRUE(bus_.listen(program_.pid()));
    const auto screen = clickScreenRow(w);
    ASSERT_TRUE(screen) << "no window " << w.screen;
    ASSERT_TRUE(answerNotices(w));
    ASSERT_TRUE(program_.waitActiveInProgram(screen->id));
    // A screen of rows opens its pages with a row.
    if (!w.rows.empty()) {
        ASSERT_TRUE(addRowByKeys(*screen, w.rows.front())) << "Add New";
    }
    const QString title = QString::fromLatin1(w.screen);

    QStringList faults;
    std::map<QString, QString> boxes;  // a box's name and where it stands: one control, one name
    QSet<QString> pagesSeen;
    QString when = w.rows.empty() ? QStringLiteral("opened") : QStringLiteral("after Add New");
    for (;;) {
        // The events first: the tree is read after them, as the reader would ask.
        if (!bus_.sync()) faults << when + QStringLiteral(": the reader did not answer");
        const std::vector<Node> nodes = windowNodes(title);
        ASSERT_FALSE(nodes.empty())
            << "the window is not on the accessibility bus: " << bus_.lastError().toStdString();
        const QString shown = shownPage(nodes);
        if (pagesSeen.contains(shown)) break;
        pagesSeen.insert(shown);
        const QString focusFault = lastFocusFault(nodes, when);
        if (!focusFault.isEmpty()) faults << focusFault;
        for (const Node* n : reachedBoxes(nodes, shown, faults)) {
            const auto seen = boxes.find(n->name);
            if (seen != boxes.end() && seen->second != n->place)
                faults << QStringLiteral("%1: two boxes are \"%2\"").arg(shown, n->name);
            boxes.emplace(n->name, n->place);
        }
        if (pageCount(nodes) < 2) break;  // a window of one page
        desktop_.key("ctrl+Next");
        ASSERT_TRUE(waitFor([&] { return shownPage(windowNodes(title)) != shown; }))
            << "Ctrl+PgDn showed no other page than " << shown.toStdString();
        when = QStringLiteral("Ctrl+PgDn from ") + shown;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Readme, ScreenReaderOfEveryScreen,
                         ::testing::Range<size_t>(0, walks().size()), walkTestName);

// The main window as a clerk who cannot see it works it: making the LEA current is said with the
// hint that names it; no hidden button is read; the grids' tables hold only the columns the window
// draws (none of those it makes 0 wide or invisible: the year and county of location, the LEA type,
// the correction columns, the SELPA columns of a district's list, the screen list's form codes and
// titles); Right from SELECTED goes to the county, the next column drawn; Down in the screen list
// is heard as a cell of the next row.
TEST_F(ScreenReader, TheMainWindowSaysTheCurrentLeaAndIsReadByTheColumnsItDraws) {
    const Walk& w = walkOf("School District Attendance");
    ASSERT_TRUE(program_.start());
    const auto main = program_.logOn(w.contact);
    ASSERT_TRUE(main);
    main_ = *main;
    ASSERT_TRUE(bus_.listen(program_.pid()));
    ASSERT_TRUE(program_.enterRow(main_.id, "dgLEA", w.lea));
    EXPECT_TRUE(bus_.heard("object:state-changed:showing", "notification",
                           QStringLiteral("Entry Screens of ") + QString::fromLatin1(w.lea)))
        << bus_.heardSoFar().toStdString();

    std::map<QString, QStringList> undrawn = {
        {"LEA List",
         {"FISCAL_YEAR", "LOCATION_COUNTY_ID", "lea_type", "CORRECTED", "SELPA_AU_REGION",
          "SELPA_ID"}},
        {"Entry Screens",
         {"CORRECTED", "REASON_CODE", "PROGRAM_TYPE", "FORM_TITLE1", "FORM_NAME", "FORM_NO",
          "PY_CORRECTION_NOTE", "PY_REASON_CODE"}},
    };
    for (const Node& n : bus_.tree(program_.pid())) {
        // A button the window hides is none a reader finds (the LEA list's selection buttons
        // while it holds one row).
        if (n.role == QLatin1String("push button") &&
            (n.name == QLatin1String("Select All") || n.name == QLatin1String("Deselect All"))) {
            EXPECT_TRUE(n.has("showing")) << "a hidden " << n.name.toStdString() << " is read";
        }
        if (n.role != QLatin1String("table") || !undrawn.count(n.name)) continue;
        const QStringList columns = n.text.split(QStringLiteral(" | "));
        for (const QString& column : undrawn[n.name]) {
            EXPECT_FALSE(columns.contains(column))
                << n.name.toStdString() << " reads " << column.toStdString();
        }
        undrawn.erase(n.name);
    }
    EXPECT_TRUE(undrawn.empty()) << "a grid is not on the bus";

    // Each key's cell is heard last, once the key is dealt with.
    auto cellHeard = [&](const std::function<bool(const AccessibilityBus::Event&)>& cell) {
        const auto isCell = [&](const AccessibilityBus::Event& e) {
            return e.type == QLatin1String("focus:") && e.role == QLatin1String("table cell") &&
                   cell(e);
        };
        return bus_.heard(isCell) && bus_.sync() && isCell(bus_.lastFocus());
    };
    ASSERT_TRUE(program_.tabTo(main_.id, "dgLEA"));
    ASSERT_TRUE(bus_.sync());
    bus_.forget();
    desktop_.key("ctrl+Home Right");
    // The cell a move along its row comes to is read by what it shows: a reader says the
    // heading of its column with it, from the table's headings as the grid draws them.
    const QString county = QString::number(w.county);
    EXPECT_TRUE(cellHeard([&](const AccessibilityBus::Event& e) { return e.name == county; }))
        << "Right from SELECTED:\n"
        << bus_.heardSoFar().toStdString();

    ASSERT_TRUE(program_.tabTo(main_.id, "dgForms"));
    ASSERT_TRUE(bus_.sync());
    bus_.forget();
    desktop_.key("ctrl+Home Down");
    EXPECT_TRUE(cellHeard([](const AccessibilityBus::Event& e) { return e.row == "1"; }))
        << "Down from the first screen:\n"
        << bus_.heardSoFar().toStdString();
}

}  // namespace
}  // namespace gui
