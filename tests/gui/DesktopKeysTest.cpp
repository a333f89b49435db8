// The clerk's keys on a desktop with a window manager, where the toolkit alone behaves otherwise:
// one Enter logs on with a name the list completed, the focus comes back to the screen list's row
// of the screen that closed, a box closed while the window manager is slow to hand the activation
// back brings no notice again, Escape on an open list closes the list, not its dialog, the New
// User window opens at its Contact Name box however it was left, and figures typed for a window the
// window manager declines to activate never reach its opener.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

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
    const auto activated =
        program_.waitForActivation(w.screen, *program_.journalIndexOfBox(1) + 1);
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
    const auto boxKeepsItsText = [&] {
        const auto now = program_.snapshot();
        ASSERT_TRUE(now && now->control(screen->id, box.name));
        EXPECT_EQ(now->control(screen->id, box.name)->text, box.text)
            << "the figures typed for the preview reached the screen beneath";
    };
    const size_t journaled = program_.journal().size();
    const auto beeps = [&] {
        const std::vector<Box> lines = program_.journal();
        return std::count_if(lines.begin() + long(journaled), lines.end(),
                             [](const Box& b) { return b.kind == "beep"; });
    };

    ASSERT_TRUE(desktop_.declineNewWindows()) << "the window manager did not take the word";
    desktop_.key("ctrl+p 1 2", 5);
    const auto preview = otherWindow(QString::fromLatin1(w.screen), screen->id);
    ASSERT_TRUE(preview) << "Ctrl+P opened no preview";
    EXPECT_TRUE(waitFor([&] { return beeps() > 0; }))
        << "the figures typed for the declined preview were not dropped with a beep";
    EXPECT_TRUE(desktop_.exists(preview->id));
    EXPECT_NE(desktop_.activeWindow(), preview->id) << "the window manager activated the preview";
    boxKeepsItsText();

    desktop_.run("xdotool", {"windowactivate", QString::number(preview->id)});
    ASSERT_TRUE(program_.waitActiveInProgram(preview->id)) << "the pager's request was refused";
    desktop_.key("Escape", 5);
    ASSERT_TRUE(waitFor([&] { return !desktop_.exists(preview->id); })) << "Escape closed nothing";
    ASSERT_TRUE(program_.waitActiveInProgram(screen->id));
    boxKeepsItsText();
    EXPECT_EQ(beeps(), 1);
}

}  // namespace
}  // namespace gui
