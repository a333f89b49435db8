// What the window manager and a task bar are told of the program's windows: the logon window, the
// main window and help are ordinary windows of the desktop (not dialogs, not transient for a
// hidden leader); help opens beside the window it was asked from, not over its middle nor over
// the box with the focus, stays over it when the clerk clicks there and closes with a screen it
// was asked from; the main window's status bar lies within it; a box is modal, over its owner,
// and asks for no minimise or maximise.

#include <gtest/gtest.h>

#include <optional>
#include <utility>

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
    // Help's frame covers none of `window`'s buttons (as the journal shows them) nor its menu
    // bar (the top of the window, below its title).
    void expectOverNoneOfItsButtonsOrMenus(const Window& window, const QRect& help) {
        const auto shown = program_.snapshot();
        ASSERT_TRUE(shown);
        for (const Control& c : shown->controls) {
            if (c.window == window.id && c.className.endsWith(QLatin1String("CommandButton"))) {
                EXPECT_FALSE(help.intersects(c.rect)) << "help covers " << c.name.toStdString();
            }
        }
        const QRect inside = desktop_.geometry(window.id);
        EXPECT_FALSE(help.intersects(QRect(inside.topLeft(), QSize(inside.width(), 20))))
            << "help covers the menu bar";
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
