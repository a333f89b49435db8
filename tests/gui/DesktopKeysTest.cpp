// The clerk's keys on a desktop with a window manager, where the toolkit alone behaves otherwise:
// one Enter logs on with a name the list completed, the focus comes back to the screen list's row
// of the screen that closed, a box closed while the window manager is slow to hand the activation
// back brings no notice again, Escape on an open list closes the list, not its dialog, the New
// User window opens at its Contact Name box however it was left, and figures typed for a window the
// window manager declines to activate never reach its opener, however it declines.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "forms/focus/TypeAhead.h"
#include "gui/DesktopWalk.h"

namespace gui {
namespace {

// A single-record screen below the first row of its contact's screen list, with a box to type
// into.
Walk additionalFunding() {
    for (Walk w : walks()) {
        if (std::string(w.table) != "EDS_CS") continue;
        w.box = "txtPUPIL_FREE_MEAL";
        w.column = "PUPIL_FREE_MEAL";
        w.figure = "7";
        return w;
    }
    throw std::logic_error("no additional funding screen in the walks");
}

class DesktopKeys : public DesktopWalk {
  protected:
    void TearDown() override {
        desktop_.holdWindowManager(false);
        DesktopWalk::TearDown();
    }

    // A window of the program other than `except` whose title begins with `title`.
    std::optional<Window> otherWindow(const QString& title, qulonglong except) {
        std::optional<Window> found;
        waitFor([&] {
            for (const Window& x : desktop_.windows(
                     QRegularExpression("^" + QRegularExpression::escape(title) + " \\\\"))) {
                if (x.id != except) found = x;
            }
            return found.has_value();
        });
        return found;
    }

    // Alt+Y on "Save Data?" once it takes keys: the screen goes, and the walk's figure typed into
    // it is stored.
    void yesStoresTheFigure(const Window& screen, const Walk& w) {
        desktop_.key("alt+y", 5);
        EXPECT_TRUE(waitFor([&] { return !desktop_.exists(screen.id); }));
        EXPECT_TRUE(waitFor([&] {
            return QString::fromStdString(stored(w, w.column)).toDouble() ==
                   QString(w.figure).toDouble();
        })) << "the figure was lost";
    }

    // The active window is one of the program's boxes (not `window`).
    bool boxActiveOver(qulonglong window) {
        return waitFor([&] {
            const qulonglong active = desktop_.activeWindow();
            return active != 0 && active != window;
        });
    }

    // The combo's list, a window of its own without a title, is open or closed.
    bool listShown(bool open) {
        return program_
            .waitForSnapshot([&](const Snapshot& s) {
                bool shown = false;
                for (const Snapshot::Top& t : s.windows) shown = shown || t.title.isEmpty();
                return shown == open;
            })
            .has_value();
    }
};

TEST_F(DesktopKeys, OneEnterLogsOnWithTheNameTheListCompleted) {
    ASSERT_TRUE(program_.start());
    const auto logon = program_.logonWindow();
    ASSERT_TRUE(logon);
    desktop_.type("Dana", 5);
    ASSERT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
        const Control* list = s.control(logon->id, "dcmUser");
        return list && list->text == "Dana Whitfield";
    }));
    desktop_.key("Return");
    EXPECT_TRUE(desktop_.waitForWindow(QRegularExpression("MAIN MENU")))
        << "the Enter did not log on";
}

// Each close ends on the main window with the screen list's focus on the screen's row: Enter
// there opens the same screen again, for the next way of closing it.
TEST_F(DesktopKeys, BackFromAScreenTheFocusIsOnItsRowOfTheScreenList) {
    struct Case {
        const char* name;
        bool typed;          // a figure typed before the close
        const char* answer;  // the key that answers "Save Data?"
    };
    const Case cases[] = {
        {"closed as opened", false, nullptr},
        {"Save Data? No", true, "n"},
    };
    const Walk w = additionalFunding();
    auto screen = openScreen(w);
    ASSERT_TRUE(screen) << "no window " << w.screen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(program_.waitActiveInProgram(screen->id));
        if (c.typed) {
            ASSERT_TRUE(program_.typeInto(screen->id, w.box, w.figure));
            const size_t shown = program_.boxes().size();
            desktop_.key("ctrl+e", 5);
            ASSERT_TRUE(program_.waitForBox("Do you want to save the data?", shown));
            ASSERT_TRUE(boxActiveOver(screen->id));
            ASSERT_TRUE(program_.waitForBoxKeys("Do you want to save the data?", shown));
            desktop_.key(c.answer);
        } else {
            desktop_.key("ctrl+e", 5);
        }
        ASSERT_TRUE(waitFor([&] { return !desktop_.exists(screen->id); }));
        ASSERT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
            const Snapshot::Top* t = s.window(main_.id);
            const Control* list = s.control(main_.id, "dgForms");
            return s.windows.size() == 1 && t && t->active && list && list->enabled && list->focus;
        })) << "the screen list does not have the focus";
        desktop_.key("Return", 5);
        screen = otherWindow(w.screen, main_.id);
        ASSERT_TRUE(screen) << "Enter did not open the screen again";
    }
}

// Alt+F4 and the box's Alt+N (No) in one run of keys on a screen with a figure changed: "Save
// Data?" shows, and its No, struck before the box could be read, is dropped with one beep; the box
// stays with nothing answered, and its Yes once it takes keys stores the figure.
TEST_F(DesktopKeys, AnAccessKeyStruckWithTheCloseThatAsksSaveDataAnswersNothing) {
    const Walk w = additionalFunding();
    const auto screen = openScreen(w);
    ASSERT_TRUE(screen) << "no window " << w.screen;
    ASSERT_TRUE(program_.waitActiveInProgram(screen->id));
    ASSERT_TRUE(program_.typeInto(screen->id, w.box, w.figure));
    const size_t shown = program_.boxes().size();
    const size_t journaled = program_.journal().size();
    desktop_.key("alt+F4 alt+n", 5);
    const QString question = QStringLiteral("Do you want to save the data?");
    ASSERT_TRUE(program_.waitForBox(question, shown)) << "no Save Data? box";
    ASSERT_TRUE(program_.waitForBoxKeys(question, shown));
    EXPECT_TRUE(desktop_.exists(screen->id)) << "the No struck at once answered the box";
    EXPECT_EQ(program_.linesOf("beep", journaled), 1u);
    yesStoresTheFigure(*screen, w);
}

// Alt+F4 on a screen with a figure changed, and each key that answers "Save Data?" struck 10 ms
// after the box has the focus, as a clerk typing on strikes it (a client beside openbox strikes
// it: harness/DecliningClient.cpp): struck before the box could be read, it is dropped with one
// beep, and the box stays with nothing answered until it takes keys; Escape then keeps the screen,
// and Alt+Y at last stores the figure. Quiet, and again with every core busy.
class SaveDataAsItComes : public DesktopKeys, public ::testing::WithParamInterface<int> {};

TEST_P(SaveDataAsItComes, EachKeyThatAnswersTheBoxStruckAtItsMapAnswersNothing) {
    // Each button's letter with and without Alt (Yes, No, Cancel), and the keys of every box.
    const char* const keys[] = {"n",        "alt+n", "y",      "alt+y", "c",     "alt+c", "Return",
                                "KP_Enter", "space", "Escape", "Left",  "Right", "Up",    "Down"};
    const Walk w = additionalFunding();
    const auto screen = openScreen(w);
    ASSERT_TRUE(screen) << "no window " << w.screen;
    ASSERT_TRUE(program_.waitActiveInProgram(screen->id));
    ASSERT_TRUE(program_.typeInto(screen->id, w.box, w.figure));
    const QString question = QStringLiteral("Do you want to save the data?");
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(desktop_.startDecliningClient("strike", "Save Data?", {key}))
            << desktop_.error().toStdString();
        const size_t shown = program_.boxes().size();
        const size_t journaled = program_.journal().size();
        desktop_.key("alt+F4", 5);
        ASSERT_TRUE(program_.waitForBox(question, shown)) << "no Save Data? box";
        ASSERT_TRUE(waitFor([&] { return !desktop_.declinedAt().empty(); }))
            << "the client struck nothing";
        ASSERT_TRUE(program_.waitForBoxKeys(question, shown))
            << "the key answered the box before it could be read";
        EXPECT_TRUE(desktop_.exists(screen->id)) << "the key struck at once closed the screen";
        EXPECT_EQ(program_.linesOf("beep", journaled), 1u);
        desktop_.key("Escape", 5);
        ASSERT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
            return s.window(screen->id) && s.window(screen->id)->active &&
                   std::none_of(s.windows.begin(), s.windows.end(),
                                [](const Snapshot::Top& t) { return t.title == "Save Data?"; });
        })) << "Escape did not keep the screen";
    }
    const size_t shown = program_.boxes().size();
    desktop_.key("alt+F4", 5);
    ASSERT_TRUE(program_.waitForBoxKeys(question, shown));
    yesStoresTheFigure(*screen, w);
}

INSTANTIATE_TEST_SUITE_P(Quiet, SaveDataAsItComes, ::testing::Values(0));
INSTANTIATE_TEST_SUITE_P(UnderLoad, SaveDataAsItComes, ::testing::Values(0));

// The clerk's own minimize of a screen (shown modal) by its frame's iconify button stands: the
// program maps again a modal window another client unmaps, never one the clerk minimized.
TEST_F(DesktopKeys, AScreenTheClerkMinimizesStaysMinimized) {
    const auto screen = openScreen(additionalFunding());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(program_.waitActiveInProgram(screen->id));
    const auto mapState = [&] {
        const QString info = desktop_.run("xwininfo", {"-id", QString::number(screen->id)});
        return QRegularExpression("Map State: (\\w+)").match(info).captured(1);
    };
    // Openbox's iconify button (its theme's title layout NLIMC): the third from the title bar's
    // right end, 47 pixels in, halfway down the bar.
    const QRect frame = desktop_.frameGeometry(screen->id);
    const QRect inside = desktop_.geometry(screen->id);
    desktop_.click(QPoint(frame.x() + frame.width() - 47, (frame.top() + inside.top()) / 2));
    ASSERT_TRUE(waitFor([&] { return mapState() == "IsUnMapped"; }))
        << "the click did not minimize";
    // Two answers of the program's after the unmap: it has read it by then.
    ASSERT_TRUE(program_.snapshot());
    ASSERT_TRUE(program_.snapshot());
    EXPECT_EQ(mapState().toStdString(), "IsUnMapped") << "the program undid the clerk's minimize";
}

// The screen's notice comes once on opening: the box's close hands the activation back to the
// screen while the window manager is held, and the manager's own activation of the screen once it
// goes on again is the same return.
TEST_F(DesktopKeys, ABoxClosedWhileTheWindowManagerIsSlowBringsNoNoticeAgain) {
    const Walk& w = frame("multi-row");
    const auto screen = openScreen(w);
    ASSERT_TRUE(screen);
    ASSERT_EQ(w.notices.size(), 2u);
    ASSERT_TRUE(program_.answerBox(QString::fromStdString(w.notices[0])));
    ASSERT_TRUE(program_.waitForBox(QString::fromStdString(w.notices[1]), 1));
    ASSERT_TRUE(boxActiveOver(screen->id));
    ASSERT_TRUE(program_.waitForBoxKeys(QString::fromStdString(w.notices[1]), 1));

    ASSERT_TRUE(desktop_.holdWindowManager(true));
    desktop_.key("Return");
    // The box is closed before the manager goes on (the program hands the focus back to the
    // screen itself).
    ASSERT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
        return s.window(screen->id) &&
               std::none_of(s.windows.begin(), s.windows.end(),
                            [](const Snapshot::Top& t) { return t.title == "Rollwerk"; });
    }));
    ASSERT_TRUE(desktop_.holdWindowManager(false));

    // The activation the notices came with is dealt with, and so is the one the manager gives
    // back once it goes on, a return from the box: only then would a notice that came again be
    // in the journal.
    const auto activated = program_.waitForActivation(w.screen, *program_.journalIndexOfBox(1) + 1);
    ASSERT_TRUE(activated) << "the screen's activation was not dealt with";
    EXPECT_TRUE(program_.waitForActivation(w.screen, *activated + 1, true))
        << "the manager's activation was taken for a new one";
    EXPECT_EQ(program_.boxes().size(), w.notices.size()) << "the notice came again";
    EXPECT_TRUE(program_.waitActiveInProgram(screen->id));
}

TEST_F(DesktopKeys, EscapeOnTheOpenDistrictListClosesTheListThenTheDialog) {
    const Walk& w = frame("multi-row");
    const auto screen = openScreenPastNotices(w);
    ASSERT_TRUE(screen);
    desktop_.key("alt+a", 5);
    const auto add = desktop_.waitForWindow(QRegularExpression("^Add New Record$"));
    ASSERT_TRUE(add);
    ASSERT_TRUE(program_.waitActiveInProgram(add->id));
    ASSERT_TRUE(program_.chooseInCombo(add->id, "dcoRES_COUNTY_ID", "Larchmere County"));
    desktop_.key("Tab", 5);
    ASSERT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
        const Control* c = s.control(add->id, "dcoRES_SCHOOL_DISTRICT_ID");
        return c && c->focus;
    }));

    desktop_.key("F4", 5);
    ASSERT_TRUE(listShown(true));
    desktop_.key("Escape", 5);
    ASSERT_TRUE(listShown(false));
    ASSERT_TRUE(program_.waitActiveInProgram(add->id)) << "the dialog did not stay";

    // With the list closed, Escape is the dialog's Cancel: no row, and the screen says so.
    const size_t shown = program_.boxes().size();
    desktop_.key("Escape", 5);
    ASSERT_TRUE(waitFor([&] { return !desktop_.exists(add->id); }));
    ASSERT_TRUE(program_.answerBox("Click Add New", shown));
    EXPECT_TRUE(program_.waitActiveInProgram(screen->id));
}

// The New User window, left from its E-Mail box and shown again, opens at Contact Name, where its
// tab order begins: the name typed as it opens goes there.
TEST_F(DesktopKeys, NewUserOpensAtTheContactNameHoweverItWasLeft) {
    ASSERT_TRUE(program_.start());
    for (const char* round : {"first", "again"}) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(program_.logonWindow());
        desktop_.key("alt+n", 5);
        const auto user = desktop_.waitForWindow(QRegularExpression("^New User$"));
        ASSERT_TRUE(user);
        ASSERT_TRUE(program_.waitActiveInProgram(user->id));
        desktop_.type("Dana", 5);
        EXPECT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
            const Control* name = s.control(user->id, "txtContact");
            const Control* email = s.control(user->id, "txtEmail");
            return name && email && name->focus && name->text == "Dana" && email->text.isEmpty();
        })) << "the name went elsewhere";
        ASSERT_TRUE(program_.tabTo(user->id, "txtEmail"));
        desktop_.key("Escape", 5);
        ASSERT_TRUE(waitFor([&] { return !desktop_.exists(user->id); }));
    }
}

// A window manager that declines to activate a window the program opens, as focus-stealing
// prevention does (the tests' own, harness/DecliningWm.cpp): the report preview Ctrl+P opens over
// the screen shows on top, marked as demanding attention, and stays inactive however the program
// asks for it. The figures struck right behind Ctrl+P, typed for the preview, are dropped with one
// beep: never the screen's box beneath, not even once the preview, activated at last as a pager
// does, is closed with Escape.
TEST_F(DesktopKeys, FiguresTypedForAWindowTheWindowManagerDoesNotFocusNeverReachItsOpener) {
    ASSERT_TRUE(desktop_.useDecliningWindowManager()) << desktop_.error().toStdString();
    const Walk& w = walkOf("School District Attendance");
    const auto screen = openScreenPastNotices(w);
    ASSERT_TRUE(screen);
    const auto before = program_.waitForSnapshot([&](const Snapshot& s) {
        const Control* f = s.focused(screen->id);
        return f && f->decimals >= 0;
    });
    ASSERT_TRUE(before) << "no box has the focus";
    // A row stored, which the preview shows.
    desktop_.type("5", 5);
    desktop_.key("ctrl+s", 5);
    ASSERT_TRUE(waitFor([&] { return status(w, "LAST_MODIFIED_DATE") != "<null>"; }))
        << "the save stored nothing";
    const auto saved = program_.waitForSnapshot([&](const Snapshot& s) {
        const Control* f = s.focused(screen->id);
        return f && f->decimals >= 0 && !f->text.isEmpty();
    });
    ASSERT_TRUE(saved);
    const Control box = *saved->focused(screen->id);
    // The box holds `text` once the marker typed after the beep has landed (nothing on its way
    // is missed; the preview, shown modal, takes the screen's keys until it is gone).
    const auto boxHolds = [&](const QString& text) {
        if (program_.waitForSnapshot([&](const Snapshot& s) {
                const Control* c = s.control(screen->id, box.name);
                return c && c->text == text;
            }))
            return;
        const auto now = program_.snapshot();
        const Control* c = now ? now->control(screen->id, box.name) : nullptr;
        ADD_FAILURE() << "the box holds \"" << (c ? c->text.toStdString() : "(none)")
                      << "\", not \"" << text.toStdString()
                      << "\": the figures typed for the preview reached the screen beneath";
    };
    const size_t journaled = program_.journal().size();
    const auto beeps = [&] { return program_.linesOf("beep", journaled); };

    ASSERT_TRUE(desktop_.declineNewWindows()) << "the window manager did not take the word";
    desktop_.key("ctrl+p 1 2", 5);
    const auto preview = otherWindow(QString::fromLatin1(w.screen), screen->id);
    ASSERT_TRUE(preview) << "Ctrl+P opened no preview";
    EXPECT_TRUE(waitFor([&] { return beeps() > 0; }))
        << "the figures typed for the declined preview were not dropped with a beep";
    EXPECT_TRUE(desktop_.exists(preview->id));
    EXPECT_NE(desktop_.activeWindow(), preview->id) << "the window manager activated the preview";

    desktop_.run("xdotool", {"windowactivate", QString::number(preview->id)});
    ASSERT_TRUE(program_.waitActiveInProgram(preview->id)) << "the pager's request was refused";
    desktop_.key("Escape", 5);
    ASSERT_TRUE(waitFor([&] { return !desktop_.exists(preview->id); })) << "Escape closed nothing";
    ASSERT_TRUE(program_.waitActiveInProgram(screen->id));
    // The clerk's own figure, in the screen once the preview beneath which it lies is gone.
    desktop_.key("End 8", 5);
    boxHolds(box.text + "8");
    EXPECT_EQ(beeps(), 1);
}

// The other ways a window manager declines a new window (harness/DecliningWm.cpp): it gives the
// focus back to the window that had it as soon as the new one has it, as a client of
// focus-stealing prevention does at each map, or keeps the new window minimized at its map. On
// County Office Charter School Block Grant Attendance with 9 in its first box, Ctrl+A, F1 and
// "1 2 3" at 5 ms: the figures were typed for the help, which the window manager keeps from the
// clerk; they are dropped with one beep, and the box beneath still holds 9. The program's own
// active window is the screen, as the window manager keeps it, and a figure typed into the screen
// a second after the help showed (by the X server's clock) lands in the box after the 9; so does
// one typed once the help, brought by a pager, is closed. Each figure is a marker: only once it
// has landed is the box judged.
struct Declining {
    const char* name;
    const char* how;  // the value of _RW_DECLINE_NEW_WINDOWS
    bool mapped;      // the help is on the screen
};
const Declining kDeclining[] = {
    {"FocusGivenBack", "2", true},
    {"MinimizedAtItsMap", "3", false},
};

class DesktopDeclined : public DesktopKeys, public ::testing::WithParamInterface<size_t> {};

TEST_P(DesktopDeclined, FiguresTypedForTheHelpTheWindowManagerKeepsFromTheClerkNeverReachTheBox) {
    const Declining& way = kDeclining[GetParam()];
    ASSERT_TRUE(desktop_.useDecliningWindowManager()) << desktop_.error().toStdString();
    const Walk& w = walkOf("County Office Charter School Block Grant Attendance");
    const auto screen = openScreenPastNotices(w);
    ASSERT_TRUE(screen);
    // Line A-1.
    const QString box = QStringLiteral("txtKindergartenElementary");
    ASSERT_TRUE(program_.clickInto(screen->id, box)) << "no box A-1";
    desktop_.key("ctrl+a 9", 5);
    const auto boxHolds = [&](const QString& text) {
        const auto s = program_.waitForSnapshot([&](const Snapshot& s) {
            const Control* c = s.control(screen->id, box);
            return c && c->text == text;
        });
        const auto now = s ? s : program_.snapshot();
        const Control* c = now ? now->control(screen->id, box) : nullptr;
        return ::testing::AssertionResult(c && c->text == text)
               << "the box holds \"" << (c ? c->text.toStdString() : "(none)") << "\"";
    };
    ASSERT_TRUE(boxHolds("9")) << "the box does not hold the 9";
    const size_t journaled = program_.journal().size();
    const auto beeps = [&] { return program_.linesOf("beep", journaled); };

    desktop_.run("xprop", {"-root", "-f", "_RW_DECLINE_NEW_WINDOWS", "32c", "-set",
                           "_RW_DECLINE_NEW_WINDOWS", way.how});
    ASSERT_TRUE(desktop_.run("xprop", {"-root", "_RW_DECLINE_NEW_WINDOWS"})
                    .contains(QStringLiteral("= ") + way.how))
        << "the window manager did not take the word";
    desktop_.key("ctrl+a F1 1 2 3", 5);
    ASSERT_TRUE(program_.waitForSnapshot([](const Snapshot& s) {
        return std::any_of(s.windows.begin(), s.windows.end(),
                           [](const Snapshot::Top& t) { return t.title == "Rollwerk Help"; });
    })) << "F1 opened no help";
    EXPECT_TRUE(waitFor([&] { return beeps() > 0; }))
        << "the figures typed for the help were not dropped with a beep";
    EXPECT_TRUE(desktop_.waitActive(screen->id))
        << "the window manager did not keep the screen active";
    EXPECT_TRUE(program_.waitActiveInProgram(screen->id))
        << "the program holds another window active than the window manager";
    const qint64 shown = desktop_.serverTime();
    ASSERT_GE(shown, 0) << "the window manager did not tell the server's time";
    ASSERT_TRUE(waitFor([&] { return desktop_.serverTime() - shown > 1000; }));
    // The clerk's figure after the 9: had a figure typed for the help reached the box, the box
    // would hold more.
    desktop_.key("End 4", 5);
    EXPECT_TRUE(boxHolds("94")) << "the figures typed for the help reached the box beneath, or "
                                   "the figure typed into the screen did not reach its box";

    // The help activated at last, as a pager does, and closed: nothing that waited comes after.
    EXPECT_EQ(!desktop_.windows(QRegularExpression("^Rollwerk Help$")).empty(), way.mapped)
        << "the help is not as the window manager left it";
    const auto id = program_.waitForSnapshot([](const Snapshot& s) {
        return std::any_of(s.windows.begin(), s.windows.end(),
                           [](const Snapshot::Top& t) { return t.title == "Rollwerk Help"; });
    });
    ASSERT_TRUE(id);
    for (const Snapshot::Top& t : id->windows) {
        if (t.title == "Rollwerk Help")
            desktop_.run("xdotool", {"windowactivate", QString::number(t.id)});
    }
    ASSERT_TRUE(desktop_.waitForWindow(QRegularExpression("^Rollwerk Help$")))
        << "the pager's request did not bring the help";
    desktop_.key("Escape", 5);
    ASSERT_TRUE(desktop_.waitForNoWindow(QRegularExpression("^Rollwerk Help$")))
        << "Escape did not close the help";
    ASSERT_TRUE(program_.waitActiveInProgram(screen->id));
    desktop_.key("End 7", 5);
    EXPECT_TRUE(boxHolds("947")) << "the figures typed for the help reached the box beneath";
    EXPECT_EQ(beeps(), 1);
}

std::string nameOfWay(const ::testing::TestParamInfo<size_t>& info) {
    return kDeclining[info.param].name;
}

// Quiet, and again with every core of the machine busy.
INSTANTIATE_TEST_SUITE_P(Quiet, DesktopDeclined, ::testing::Range<size_t>(0, 2), nameOfWay);
INSTANTIATE_TEST_SUITE_P(UnderLoad, DesktopDeclined, ::testing::Range<size_t>(0, 2), nameOfWay);

// Under openbox, which maps and focuses each new window, a client beside it keeps the window a
// burst of keys opens from the clerk once openbox has done so (harness/DecliningClient.cpp): it
// gives the focus back to the opener 10 ms after openbox gave it, iconifies the window at its map,
// or withdraws it at its map; where a row says so, the clerk clicks the window's title bar 0.9 s
// later and types on at once, and the client gives the focus back again. The keys struck for that
// window are dropped with one beep a burst and never reach another window; the clerk's own keys
// struck 0.3 s after the client acted last (by the X server's clock) reach the window that has the
// focus, or the modal window the program brings back. Each row types such a marker and waits for
// it to land: only then are the windows judged.
struct Way {
    const char* name;
    const char* how;  // DecliningClient's word
};
const Way kWays[] = {
    {"FocusGivenBack", "back"}, {"Iconified", "iconify"}, {"Withdrawn", "withdraw"}};

class KeptFromTheClerk : public DesktopKeys, public ::testing::WithParamInterface<size_t> {
  public:
    // The control of `window` named `name` holds `text`.
    bool holds(qulonglong window, const QString& name, const QString& text) {
        return program_
            .waitForSnapshot([&](const Snapshot& s) {
                const Control* c = s.control(window, name);
                return c && c->text == text;
            })
            .has_value();
    }
    Program& program() { return program_; }
    Desktop& desktop() { return desktop_; }
    std::optional<Window> screenOpen(const Walk& w) { return openScreenPastNotices(w); }
    std::optional<Window> screenOpened(const Walk& w) { return openScreen(w); }
    const Window& mainWindow() const { return main_; }
    // What the window beneath held before the burst.
    QString focusWas;
    size_t boxesWere = 0;
};

// A window a burst of keys opens, and what the marker must make of the windows.
struct Opened {
    const char* name;
    const char* title;  // the start of the title of the window kept from the clerk
    // Up to the burst: the window it is typed in (nullopt when a step failed, and says so).
    std::function<std::optional<Window>(KeptFromTheClerk&)> before;
    const char* burst;
    const char* marker;
    // Waits until the marker has landed where it must, and nothing typed for the window kept
    // from the clerk has.
    std::function<bool(KeptFromTheClerk&, const Window& beneath)> landed;
    const char* fault;  // what it is when the marker does not land so
};

const QString kFirstBox = QStringLiteral("txtKindergartenElementary");  // A-1 of the walk below

const Opened kOpened[] = {
    // On County Office Charter School Block Grant Attendance with 9 in A-1, Ctrl+A F1 1 2 3: the
    // figures were typed for the help; End 5 a second later makes 95.
    {"Help", "Rollwerk Help",
     [](KeptFromTheClerk& t) -> std::optional<Window> {
         const auto screen =
             t.screenOpen(walkOf("County Office Charter School Block Grant Attendance"));
         if (!screen || !t.program().clickInto(screen->id, kFirstBox)) return std::nullopt;
         t.desktop().key("ctrl+a 9", 5);
         if (!t.holds(screen->id, kFirstBox, "9")) return std::nullopt;
         return screen;
     },
     "ctrl+a F1 1 2 3", "End 5",
     [](KeptFromTheClerk& t, const Window& screen) { return t.holds(screen.id, kFirstBox, "95"); },
     "A-1 does not hold the 9 and the clerk's 5"},
    // From the screen list's row of Charter School Additional Funding, Return and two Tabs for
    // the screen: the screen, the window that takes the keys while it is up, is brought back, and
    // the clerk's Ctrl+E a second later closes it; the list still has the focus.
    {"EntryScreen", "Charter School Additional Funding",
     [](KeptFromTheClerk& t) -> std::optional<Window> {
         const auto screen = t.screenOpened(additionalFunding());
         if (!screen || !t.program().waitActiveInProgram(screen->id)) return std::nullopt;
         t.desktop().key("ctrl+e", 5);
         if (!waitFor([&] { return !t.desktop().exists(screen->id); }) ||
             !t.program().waitForFocus(t.mainWindow().id, "dgForms"))
             return std::nullopt;
         return t.mainWindow();
     },
     "Return Tab Tab", "ctrl+e",
     [](KeptFromTheClerk& t, const Window& main) {
         return t.program()
             .waitForSnapshot([&](const Snapshot& s) {
                 const Control* list = s.control(main.id, "dgForms");
                 return s.windows.size() == 1 && s.window(main.id) && s.window(main.id)->active &&
                        list && list->focus;
             })
             .has_value();
     },
     "the main window is not alone and active with its screen list's focus"},
    // Add New Record over a screen of several rows, and picks for it: the dialog, the one window
    // that takes keys while it is up, is brought back, and the clerk's Escape a second later
    // cancels it (the screen says so, and Enter answers that); the screen's focus is where it was.
    {"AddNewRecord", "Add New Record",
     [](KeptFromTheClerk& t) -> std::optional<Window> {
         const auto screen = t.screenOpen(frame("multi-row"));
         if (!screen) return std::nullopt;
         const auto was = t.program().snapshot();
         if (!was || !was->focused(screen->id)) return std::nullopt;
         t.focusWas = was->focused(screen->id)->name;
         t.boxesWere = t.program().boxes().size();
         return screen;
     },
     "alt+a Down Tab Down", "Escape",
     [](KeptFromTheClerk& t, const Window& screen) {
         return t.program().answerBox("Click Add New", t.boxesWere) &&
                t.program().waitForFocus(screen.id, t.focusWas).has_value();
     },
     "Escape did not cancel Add New Record, or the screen's focus moved"},
};

// The rows, the ways each is tried in, and the keys typed with the clerk's click on the window's
// title bar 0.9 s after the client acted (none: no click). The screen and Add New Record are shown
// modal: where the focus is given back to the window beneath them, the program gives it to them
// again (the toolkit's modality), and the client and the program trade it for the client's 3 s;
// what a key reaches then is a race of the two, not a rule of the program's.
struct Kept {
    size_t opened;
    size_t way;
    const char* withClick = nullptr;
};
const Kept kKept[] = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {0, 0, "4 5 6"}};

TEST_P(KeptFromTheClerk, KeysStruckForTheWindowAreDroppedAndTheClerksNextKeysLand) {
    const Kept& kept = kKept[GetParam()];
    const Opened& row = kOpened[kept.opened];
    const auto beneath = row.before(*this);
    ASSERT_TRUE(beneath) << "the row's window could not be made ready for the burst";
    ASSERT_TRUE(desktop_.startDecliningClient(kWays[kept.way].how, row.title))
        << desktop_.error().toStdString();
    // One beep for each burst of keys dropped; none where every key struck for the window reached
    // it in its moment of focus.
    size_t journaled = program_.journal().size();
    const auto atMostOneBeep = [&] {
        const std::vector<Box> lines = program_.journal();
        EXPECT_LE(std::count_if(lines.begin() + long(journaled), lines.end(),
                                [](const Box& b) { return b.kind == "beep"; }),
                  1);
        journaled = lines.size();
    };

    desktop_.key(row.burst, 5);
    ASSERT_TRUE(waitFor([&] { return !desktop_.declinedAt().empty(); }))
        << "the client did not act on " << row.title;
    qint64 acted = desktop_.declinedAt().back();
    if (kept.withClick) {
        ASSERT_TRUE(waitFor([&] { return desktop_.serverTime() > acted + 900; }))
            << "the X server's clock did not move on";
        atMostOneBeep();
        const auto window = desktop_.waitForWindow(
            QRegularExpression("^" + QRegularExpression::escape(row.title) + "$"));
        ASSERT_TRUE(window) << row.title << " is not shown";
        const QRect frame = desktop_.frameGeometry(window->id);
        const QRect inside = desktop_.geometry(window->id);
        const size_t acts = desktop_.declinedAt().size();
        // The click and the keys in one run of the tool: struck at once after the click.
        QStringList args{"mousemove",
                         QString::number(inside.center().x()),
                         QString::number((frame.top() + inside.top()) / 2),
                         "click",
                         "1",
                         "key",
                         "--delay",
                         "5"};
        args += QString::fromLatin1(kept.withClick).split(' ');
        desktop_.run("xdotool", args);
        ASSERT_TRUE(waitFor([&] { return desktop_.declinedAt().size() > acts; }))
            << "the client did not act again after the click";
        acted = desktop_.declinedAt().back();
    }
    ASSERT_TRUE(waitFor([&] { return desktop_.serverTime() > acted + 300; }))
        << "the X server's clock did not move on";
    desktop_.key(row.marker, 5);
    EXPECT_TRUE(row.landed(*this, *beneath)) << row.fault;
    atMostOneBeep();
}

std::string nameOfKept(const ::testing::TestParamInfo<size_t>& info) {
    const Kept& kept = kKept[info.param];
    return std::string(kOpened[kept.opened].name) + "_" + kWays[kept.way].name +
           (kept.withClick ? "_ClickedAgain" : "");
}

// Quiet, and again with every core of the machine busy.
INSTANTIATE_TEST_SUITE_P(Quiet, KeptFromTheClerk, ::testing::Range<size_t>(0, std::size(kKept)),
                         nameOfKept);
INSTANTIATE_TEST_SUITE_P(UnderLoad, KeptFromTheClerk, ::testing::Range<size_t>(0, std::size(kKept)),
                         nameOfKept);

}  // namespace
}  // namespace gui
