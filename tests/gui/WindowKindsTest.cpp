// What the window manager and a task bar are told of the program's windows: the logon window, the
// main window and help are ordinary windows of the desktop (not dialogs, not transient for a
// hidden leader); help opens beside the window it was asked from, not over its middle nor over
// the box with the focus, stays over it when the clerk clicks there and closes with a screen it
// was asked from; help already open is placed again for another window it is asked from, or where
// the clerk moved it over the box with the focus, and stays where the clerk moved it aside; the
// main window's status bar lies within it; a box is modal, over its owner, and asks for no
// minimise or maximise.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "gui/DesktopWalk.h"

namespace gui {
namespace {

class WindowKinds : public DesktopWalk {
  protected:
    WindowKinds() = default;
    explicit WindowKinds(QSize screen) : DesktopWalk(screen) {}
    QString property(qulonglong id, const char* name) const {
        return desktop_.run("xprop", {"-id", QString::number(id), QString::fromLatin1(name)})
            .section(QLatin1Char('='), 1)
            .trimmed();
    }
    // The window a window is transient for (0: none).
    qulonglong transientFor(qulonglong id) const {
        const QString line =
            desktop_.run("xprop", {"-id", QString::number(id), "WM_TRANSIENT_FOR"});
        const int at = line.indexOf(QLatin1String("0x"));
        return at < 0 ? 0 : line.mid(at).section(QLatin1Char(' '), 0, 0).toULongLong(nullptr, 16);
    }
    // An ordinary window of the desktop: no dialog, transient for no window.
    void expectOrdinary(qulonglong id, const char* what) const {
        EXPECT_EQ(property(id, "_NET_WM_WINDOW_TYPE").toStdString(), "_NET_WM_WINDOW_TYPE_NORMAL")
            << what;
        EXPECT_EQ(transientFor(id), 0u) << what << " is transient for a window";
    }
    // What help keeps clear of on `window`, as `shown` has it, on the screen in the X server's
    // pixels (the journal's are the toolkit's, `scale` of them to a pixel at a larger font): its
    // buttons, its menu bar, the control with the focus and its grids' row selectors, and with
    // `boxes` every box of the page shown, each where it lies within the window.
    std::vector<std::pair<QString, QRect>> keptOf(const Snapshot& shown, const Window& window,
                                                  double scale = 1, bool boxes = false) const {
        const QRect inside = desktop_.geometry(window.id);
        const auto pixels = [scale](const QRect& r) {
            return QRect(
                QPoint(int(std::floor(r.left() * scale)), int(std::floor(r.top() * scale))),
                QPoint(int(std::ceil((r.right() + 1) * scale)) - 1,
                       int(std::ceil((r.bottom() + 1) * scale)) - 1));
        };
        std::vector<std::pair<QString, QRect>> kept;
        for (const Control* c : shown.controlsOf(window.id)) {
            if (c->className.endsWith(QLatin1String("CommandButton")) || c->name == "MenuBar" ||
                c->focus || (boxes && c->decimals >= 0)) {
                const QRect at = pixels(c->rect) & inside;
                if (!at.isEmpty()) kept.emplace_back(c->name, at);
            }
        }
        for (const GridRow& r : shown.rows) {
            const QRect at = pixels(r.selector) & inside;
            if (r.window == window.id && !at.isEmpty())
                kept.emplace_back(r.grid + "'s row selector " + QString::number(r.row), at);
        }
        return kept;
    }
    // Help's frame covers none of `window`'s buttons nor its menu bar (as the journal shows them
    // now).
    void expectOverNoneOfItsButtonsOrMenus(const Window& window, const QRect& help) {
        const auto shown = program_.snapshot();
        ASSERT_TRUE(shown);
        ASSERT_TRUE(shown->control(window.id, "MenuBar")) << "no menu bar";
        for (const auto& [name, at] : keptOf(*shown, window))
            EXPECT_FALSE(help.intersects(at)) << "help covers " << name.toStdString();
    }
    // The box that says `text` (any box for ""), once it is up: active, on top, modal and
    // transient for `owner`.
    std::optional<std::pair<Box, Window>> modalBoxOver(const Window& owner, const QString& text) {
        const auto told = program_.waitForBox(text);
        if (!told) return std::nullopt;
        const auto box = desktop_.waitForWindow(
            QRegularExpression("^" + QRegularExpression::escape(told->title) + "$"));
        if (!box || !desktop_.waitActiveOnTop(box->id)) return std::nullopt;
        EXPECT_EQ(transientFor(box->id), owner.id) << "the box is not its owner's";
        EXPECT_TRUE(property(box->id, "_NET_WM_STATE").contains("_NET_WM_STATE_MODAL"));
        return std::pair{*told, *box};
    }
};

TEST_F(WindowKinds, TheLogonWindowIsAnOrdinaryWindowAndItsBoxIsModalOverIt) {
    ASSERT_TRUE(program_.start());
    const auto logon = program_.logonWindow();
    ASSERT_TRUE(logon);
    expectOrdinary(logon->id, "the logon window");

    // Logon with no contact chosen: "Please select Username", modal over the logon window.
    desktop_.key("alt+l");
    const auto box = modalBoxOver(*logon, "Please select Username");
    ASSERT_TRUE(box);
    ASSERT_TRUE(program_.answerBox(box->first.text));
}

TEST_F(WindowKinds, TheMainWindowAndHelpAreOrdinaryWindowsAndHelpStaysBesideTheProgram) {
    const auto main = mainWithTheScreenListed(walkOf("School District Attendance"));
    ASSERT_TRUE(main);
    // The status bar's panels lie within the window, the last (the date) as far inside its
    // right edge as the first is inside its left.
    const auto bar = program_.snapshot();
    ASSERT_TRUE(bar);
    const QRect inside = desktop_.geometry(main->id);
    const Control* first = bar->control(main->id, "Panel1");
    const Control* date = bar->control(main->id, "Panel5");
    ASSERT_TRUE(first && date);
    EXPECT_TRUE(inside.contains(date->rect)) << "the date panel runs past the window's edge";
    EXPECT_EQ(inside.right() - date->rect.right(), first->rect.left() - inside.left());
    expectOrdinary(main->id, "the main window");

    desktop_.key("F1");
    const auto help = desktop_.waitForWindow(QRegularExpression("^Rollwerk Help$"));
    ASSERT_TRUE(help);
    ASSERT_TRUE(desktop_.waitActiveOnTop(help->id));
    expectOrdinary(help->id, "help");
    const QRect mainFrame = desktop_.frameGeometry(main->id);
    const QRect helpFrame = desktop_.frameGeometry(help->id);
    EXPECT_FALSE(helpFrame.contains(mainFrame.center())) << "help opened over the main window";
    EXPECT_TRUE(QRect(QPoint(0, 0), desktop_.screenSize()).contains(helpFrame));
    expectOverNoneOfItsButtonsOrMenus(*main, helpFrame);

    // A click on the main window where help leaves it free: the main window has the keys, and
    // comes above help, as any window of the desktop does.
    QPoint free(mainFrame.left() + 40, mainFrame.center().y());
    if (helpFrame.contains(free)) free = QPoint(mainFrame.right() - 40, mainFrame.bottom() - 40);
    desktop_.click(free);
    ASSERT_TRUE(desktop_.waitActive(main->id));
    EXPECT_TRUE(waitFor([&] { return desktop_.above(main->id, help->id); }))
        << "help stays over the main window";
}

// Help asked from an entry screen with the focus in its first box, on a large and a small
// screen: beside the screen where the screen leaves room, else over none of its buttons and menus
// nor the box with the focus; below the screen after a click on the screen; and gone when the
// screen closes.
class HelpFromAScreen : public WindowKinds, public ::testing::WithParamInterface<QSize> {
  protected:
    HelpFromAScreen() : WindowKinds(GetParam()) {}
};

TEST_P(HelpFromAScreen, LeavesItsButtonsMenusAndFocusedBoxFreeGoesBelowItOnAClickAndClosesWithIt) {
    const auto screen = openScreenPastNotices(walkOf("School District Attendance"));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(program_.clickInto(screen->id, "txtELEM_REGSCHL_KINDER"));
    const auto before = program_.waitForFocus(screen->id, "txtELEM_REGSCHL_KINDER");
    ASSERT_TRUE(before);
    const QRect box = before->control(screen->id, "txtELEM_REGSCHL_KINDER")->rect;

    desktop_.key("F1");
    const auto help = desktop_.waitForWindow(QRegularExpression("^Rollwerk Help$"));
    ASSERT_TRUE(help);
    ASSERT_TRUE(desktop_.waitActiveOnTop(help->id));
    const QRect screenFrame = desktop_.frameGeometry(screen->id);
    const QRect helpFrame = desktop_.frameGeometry(help->id);
    const QRect room(QPoint(0, 0), desktop_.screenSize());
    EXPECT_TRUE(room.contains(helpFrame)) << "help is not whole on the screen";
    EXPECT_FALSE(helpFrame.intersects(box)) << "help covers the box with the focus";
    // Beside the screen where the screen leaves room for help's width.
    const bool roomBeside = room.right() - screenFrame.right() >= helpFrame.width() ||
                            screenFrame.left() - room.left() >= helpFrame.width();
    if (roomBeside) {
        EXPECT_FALSE(helpFrame.intersects(screenFrame)) << "help covers the screen";
    }

    expectOverNoneOfItsButtonsOrMenus(*screen, helpFrame);

    // A click on the screen where help leaves it free: the screen has the keys and comes above
    // help.
    QPoint free(screenFrame.left() + 40, screenFrame.top() + 40);
    if (helpFrame.contains(free))
        free = QPoint(screenFrame.right() - 40, screenFrame.bottom() - 40);
    ASSERT_FALSE(helpFrame.contains(free));
    desktop_.click(free);
    ASSERT_TRUE(desktop_.waitActive(screen->id));
    EXPECT_TRUE(waitFor([&] { return desktop_.above(screen->id, help->id); }))
        << "help stays over the screen";

    // The screen closed: help goes with it.
    ASSERT_NO_FATAL_FAILURE(closeToMainWindow(*screen));
    EXPECT_TRUE(desktop_.waitForNoWindow(QRegularExpression("^Rollwerk Help$")))
        << "help stayed after its screen closed";
}

INSTANTIATE_TEST_SUITE_P(Screens, HelpFromAScreen,
                         ::testing::Values(QSize(1280, 1024), QSize(1024, 768)),
                         [](const auto& info) {
                             return "At" + std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

// Help opened from the main window (the focus in its screen list) and then asked from a screen
// with the focus in a box, on a small, a large and a large-font desktop: over none of the main
// window's buttons, menus, screen list or row selectors; placed again for the screen, over none of
// its buttons, its menu bar or the box with the focus; its frame whole on the screen. Moved by the
// clerk over that box, it is placed again at the next F1; moved aside, it stays where the clerk put
// it.
struct HelpDesktop {
    const char* name;
    QSize screen;
    int dpi;
};

const HelpDesktop kHelpDesktops[] = {
    {"At1024x768", {1024, 768}, 96},
    {"At1280x1024", {1280, 1024}, 96},
    {"At1280x1024At144Dpi", {1280, 1024}, 144},
};

const char* const kHelpScreens[] = {
    "Charter School Block Grant Attendance",
    "Charter School Additional Funding",
    "Charter School County Program Attendance",
};

class HelpPlacedAgain : public WindowKinds,
                        public ::testing::WithParamInterface<std::tuple<HelpDesktop, const char*>> {
  protected:
    HelpPlacedAgain() : WindowKinds(std::get<0>(GetParam()).screen) {}
    double scale() const { return std::get<0>(GetParam()).dpi / 96.0; }
    // A point of `window`'s title bar that `help` leaves free (its middle, else nearer an end;
    // neither the window menu at its left nor the buttons at its right).
    QPoint freeOnTitle(const Window& window, const QRect& help) const {
        const QRect frame = desktop_.frameGeometry(window.id);
        const int y = (frame.top() + desktop_.geometry(window.id).top()) / 2;
        for (const int x : {frame.center().x(), frame.left() + 60, frame.right() - 120})
            if (!help.contains(QPoint(x, y))) return QPoint(x, y);
        ADD_FAILURE() << "help covers the whole title bar";
        return frame.center();
    }
    // Waits until help's frame is whole on the screen and over none of `kept`; then says what it
    // covers, if anything.
    void expectClearOf(const Window& help, const std::vector<std::pair<QString, QRect>>& kept,
                       const char* when) const {
        const QRect room(QPoint(0, 0), desktop_.screenSize());
        const auto clear = [&](const QRect& frame) {
            if (!room.contains(frame)) return false;
            for (const auto& k : kept)
                if (frame.intersects(k.second)) return false;
            return true;
        };
        waitFor([&] { return clear(desktop_.frameGeometry(help.id)); });
        const QRect frame = desktop_.frameGeometry(help.id);
        EXPECT_TRUE(room.contains(frame))
            << when << ": help's frame " << frame.x() << "," << frame.y() << " " << frame.width()
            << "x" << frame.height() << " is not whole on the screen";
        for (const auto& [name, at] : kept)
            EXPECT_FALSE(frame.intersects(at)) << when << ": help covers " << name.toStdString();
    }
    // F1 in `window` with the focus as `before` has it: help active on top, clear of the window's
    // buttons, menu bar and focused control (and with `boxes`, of every box of its page).
    void expectHelpClear(const Window& window, const Snapshot& before, const char* when,
                         bool boxes = false) {
        desktop_.key("F1");
        const auto help = desktop_.waitForWindow(QRegularExpression("^Rollwerk Help$"));
        ASSERT_TRUE(help) << when;
        help_ = *help;
        ASSERT_TRUE(desktop_.waitActiveOnTop(help->id)) << when;
        ASSERT_TRUE(before.focused(window.id)) << when << ": nothing has the focus";
        expectClearOf(*help, keptOf(before, window, scale(), boxes), when);
    }
    // Help moved by the clerk (the window manager's move) so that its frame lies at `to`.
    bool moveHelp(QPoint to) const {
        const QRect frame = desktop_.frameGeometry(help_.id);
        const QPoint inside = to + (desktop_.geometry(help_.id).topLeft() - frame.topLeft());
        desktop_.run("xdotool", {"windowmove", QString::number(help_.id),
                                 QString::number(inside.x()), QString::number(inside.y())});
        return waitFor([&] { return desktop_.frameGeometry(help_.id).topLeft() == to; });
    }
    // A click on the screen's title bar where help leaves it free: the screen takes the keys
    // again, its focus where it was.
    bool backTo(const Window& screen) {
        desktop_.click(freeOnTitle(screen, desktop_.frameGeometry(help_.id)));
        return desktop_.waitActive(screen.id) && program_.waitActiveInProgram(screen.id);
    }
    Window help_;
};

TEST_P(HelpPlacedAgain, FromTheMainWindowThenAScreenCoversNoneOfItsButtonsMenusOrFocusedBox) {
    const Walk& w = walkOf(std::get<1>(GetParam()));
    if (std::get<0>(GetParam()).dpi != 96)
        program_.setEnvironment("QT_FONT_DPI", QString::number(std::get<0>(GetParam()).dpi));
    // By keys: the toolkit's pixels are not the X server's at the larger font. The focus in the
    // screen list, so that help keeps clear of it and of the LEA list's row selectors.
    const auto main = mainWithTheScreenListedByKeys(w);
    ASSERT_TRUE(main);
    ASSERT_TRUE(program_.tabTo(main->id, "dgForms"));
    const auto atMain = program_.snapshot();
    ASSERT_TRUE(atMain);
    ASSERT_NO_FATAL_FAILURE(expectHelpClear(*main, *atMain, "from the main window"));

    // The clerk goes back to the main window and opens the screen; help stays open.
    desktop_.click(freeOnTitle(*main, desktop_.frameGeometry(help_.id)));
    ASSERT_TRUE(desktop_.waitActive(main->id));
    const auto screen = enterScreenRow(w);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(focusOnABox(*screen, w));
    ASSERT_FALSE(desktop_.windows(QRegularExpression("^Rollwerk Help$")).empty());
    const auto atScreen = program_.snapshot();
    ASSERT_TRUE(atScreen);
    // Each of these pages leaves help room over its captions' column where the room beside the
    // screen is short: it covers none of the page's boxes either.
    ASSERT_NO_FATAL_FAILURE(expectHelpClear(*screen, *atScreen, "from the screen", true));

    // Moved over the box with the focus, help is placed again at the next F1.
    const auto kept = keptOf(*atScreen, *screen, scale());
    const auto box = std::find_if(kept.begin(), kept.end(), [&](const auto& k) {
        return k.first == atScreen->focused(screen->id)->name;
    });
    ASSERT_NE(box, kept.end());
    const QRect room(QPoint(0, 0), desktop_.screenSize());
    QRect over = desktop_.frameGeometry(help_.id);
    over.moveCenter(box->second.center());
    over.moveLeft(std::clamp(over.left(), 0, room.right() - over.width() + 1));
    over.moveTop(std::clamp(over.top(), 0, room.bottom() - over.height() + 1));
    ASSERT_TRUE(moveHelp(over.topLeft()));
    ASSERT_TRUE(backTo(*screen));
    ASSERT_NO_FATAL_FAILURE(expectHelpClear(*screen, *atScreen, "moved over the box"));

    // Moved aside, a little, where it still covers none of them: it stays there.
    const QRect placed = desktop_.frameGeometry(help_.id);
    std::optional<QPoint> aside;
    for (const QPoint by : {QPoint(0, 16), QPoint(0, -16), QPoint(16, 0), QPoint(-16, 0)}) {
        const QRect moved = placed.translated(by);
        if (room.contains(moved) && std::none_of(kept.begin(), kept.end(), [&](const auto& k) {
                return moved.intersects(k.second);
            })) {
            aside = moved.topLeft();
            break;
        }
    }
    ASSERT_TRUE(aside) << "no room to move help aside";
    ASSERT_TRUE(moveHelp(*aside));
    ASSERT_TRUE(backTo(*screen));
    desktop_.key("F1");
    ASSERT_TRUE(desktop_.waitActiveOnTop(help_.id));
    EXPECT_EQ(desktop_.frameGeometry(help_.id).topLeft(), *aside)
        << "help moved aside was placed again";
}

INSTANTIATE_TEST_SUITE_P(Table, HelpPlacedAgain,
                         ::testing::Combine(::testing::ValuesIn(kHelpDesktops),
                                            ::testing::ValuesIn(kHelpScreens)),
                         [](const auto& info) {
                             return testNameOf(std::get<1>(info.param)) +
                                    std::get<0>(info.param).name;
                         });

TEST_F(WindowKinds, ABoxIsModalOverItsOwnerWithoutMinimiseOrMaximise) {
    const auto main = mainWithTheScreenListed(walkOf("School District Attendance"));
    ASSERT_TRUE(main);
    // File > Printer Setup: this desktop's print system cannot be reached, and a box says so.
    desktop_.key("alt+f u", 40);
    const auto up = modalBoxOver(*main, "");
    ASSERT_TRUE(up);
    const auto& [told, box] = *up;
    // The box's own word to the window manager ("_MOTIF_WM_HINTS = flags, functions, ..."): it
    // can be moved and closed, not minimised or maximised.
    const QStringList hints = property(box.id, "_MOTIF_WM_HINTS").split(QLatin1Char(','));
    ASSERT_GE(hints.size(), 2);
    const uint functions = hints.at(1).trimmed().toUInt(nullptr, 16);
    constexpr uint kMinimise = 0x8;
    constexpr uint kMaximise = 0x10;
    EXPECT_EQ(functions & (kMinimise | kMaximise), 0u)
        << "the box asks to be minimised or maximised";
    EXPECT_FALSE(property(box.id, "_NET_WM_ALLOWED_ACTIONS").contains("MAXIMIZE"));
    ASSERT_TRUE(program_.answerBox(told.text));
}

}  // namespace
}  // namespace gui
