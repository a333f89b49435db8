// The clerk's keys on a desktop with a window manager, where the toolkit alone behaves otherwise:
// one Enter logs on with a name the list completed, the focus comes back to the screen list's row
// of the screen that closed, a box closed while the window manager is slow to hand the activation
// back brings no notice again, and Escape on an open list closes the list, not its dialog.

#include <gtest/gtest.h>

#include <iostream>

#include "gui/Walks.h"
#include "gui/harness/Desktop.h"

namespace gui {
namespace {

// A single-record screen below the first row of its contact's screen list.
const Walk kAdditionalFunding{"additional funding",
                              "Robin Ostrander",
                              4,
                              98,
                              98765,
                              9801001,
                              "Sycamore Ridge Charter Academy",
                              "Charter School Additional Funding",
                              "Charter School Additional Funding",
                              "EDS_CS",
                              "txtPUPIL_FREE_MEAL",
                              "PUPIL_FREE_MEAL",
                              "7",
                              "",
                              "",
                              {}};

class DesktopKeys : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(desktop_.ok()) << desktop_.error().toStdString(); }

    void TearDown() override {
        desktop_.holdWindowManager(false);
        if (!HasFailure()) return;
        for (const Box& b : program_.boxes())
            std::cerr << "shown: [" << b.title.toStdString() << "] " << b.text.toStdString()
                      << "\n";
        if (const auto s = program_.snapshot(3000)) {
            for (const Snapshot::Top& t : s->windows)
                std::cerr << "window: " << t.title.toStdString() << (t.active ? " (active)" : "")
                          << "\n";
        }
        std::cerr << program_.output().toStdString();
    }

    // A window of the program other than `except` whose title begins with `title`.
    std::optional<Window> otherWindow(const QString& title, qulonglong except) {
        std::optional<Window> found;
        waitUntil([&] {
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
        return waitUntil([&] {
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

    Desktop desktop_;
    Program program_{desktop_};
    Window main_;
};

TEST_F(DesktopKeys, OneEnterLogsOnWithTheNameTheListCompleted) {
    ASSERT_TRUE(program_.start());
    const auto logon = desktop_.waitForWindow(QRegularExpression("^Logon$"));
    ASSERT_TRUE(logon);
    ASSERT_TRUE(program_.waitActiveInProgram(logon->id));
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
    const Walk& w = kAdditionalFunding;
    auto screen = openByClicks(program_, w, main_);
    ASSERT_TRUE(screen) << "no window " << w.title;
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
        ASSERT_TRUE(waitUntil([&] { return !desktop_.exists(screen->id); }));
        ASSERT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
            const Snapshot::Top* t = s.window(main_.id);
            const Control* list = s.control(main_.id, "dgForms");
            return s.windows.size() == 1 && t && t->active && list && list->enabled && list->focus;
        })) << "the screen list does not have the focus";
        desktop_.key("Return", 5);
        screen = otherWindow(w.title, main_.id);
        ASSERT_TRUE(screen) << "Enter did not open the screen again";
    }
}

// The screen's notice comes once on opening: the box's close hands the activation back to the
// screen while the window manager is held, and the manager's own activation of the screen once it
// goes on again is the same return.
TEST_F(DesktopKeys, ABoxClosedWhileTheWindowManagerIsSlowBringsNoNoticeAgain) {
    const Walk& w = walk("multi-row");
    const auto screen = openByClicks(program_, w, main_);
    ASSERT_TRUE(screen);
    ASSERT_EQ(w.notices.size(), 2u);
    ASSERT_TRUE(program_.answerBox(QString::fromStdString(w.notices[0])));
    ASSERT_TRUE(program_.waitForBox(QString::fromStdString(w.notices[1]), 1));
    ASSERT_TRUE(boxActiveOver(screen->id));

    ASSERT_TRUE(desktop_.holdWindowManager(true));
    desktop_.key("Return");
    // The program has seen the X focus leave it before the manager goes on.
    ASSERT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
        for (const Snapshot::Top& t : s.windows) {
            if (t.active) return false;
        }
        return s.window(screen->id) != nullptr;
    }));
    ASSERT_TRUE(desktop_.holdWindowManager(false));

    ASSERT_TRUE(waitUntil([&] {
        return desktop_.activeWindow() == screen->id || program_.boxes().size() > w.notices.size();
    }));
    // One more answer from the program: what the screen's activation started has run.
    ASSERT_TRUE(program_.snapshot());
    EXPECT_EQ(program_.boxes().size(), w.notices.size()) << "the notice came again";
    EXPECT_TRUE(program_.waitActiveInProgram(screen->id));
}

TEST_F(DesktopKeys, EscapeOnTheOpenDistrictListClosesTheListThenTheDialog) {
    const Walk& w = walk("multi-row");
    const auto screen = openByClicks(program_, w, main_);
    ASSERT_TRUE(screen);
    for (size_t i = 0; i < w.notices.size(); ++i) {
        ASSERT_TRUE(program_.answerBox(QString::fromStdString(w.notices[i]), i));
    }
    ASSERT_TRUE(program_.waitActiveInProgram(screen->id));
    desktop_.key("alt+a", 5);
    const auto add = desktop_.waitForWindow(QRegularExpression("^Add New Record$"));
    ASSERT_TRUE(add);
    ASSERT_TRUE(program_.waitActiveInProgram(add->id));
    ASSERT_TRUE(program_.chooseInCombo(add->id, "dcoRES_COUNTY_ID", w.chooseCounty));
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
    ASSERT_TRUE(waitUntil([&] { return !desktop_.exists(add->id); }));
    ASSERT_TRUE(program_.answerBox("Click Add New", shown));
    EXPECT_TRUE(program_.waitActiveInProgram(screen->id));
}

}  // namespace
}  // namespace gui
