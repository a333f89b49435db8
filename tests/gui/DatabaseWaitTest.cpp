// A save that waits for another program holding the database's write lock, on the desktop: once
// it has waited a second, the wait window says that another program has the database open, with
// Give up, and that Escape gives up. A click on the screen meanwhile (on its Close) is dropped
// with one beep and a digit struck waits for the screen. Given up (by a click on Give up, or by
// Escape once the journal says it gives up), the box says the record was not saved, the digit is
// dropped with one beep and the screen keeps its figure, the database as it was; let go, the save
// is made and the digit goes on into the box.

#include <gtest/gtest.h>

#include "gui/DesktopWalk.h"
#include "support/HeldDatabase.h"

namespace gui {
namespace {

constexpr const char* kScreen = "School District Attendance";
constexpr const char* kBox = "txtELEM_REGSCHL_KINDER";

using DatabaseWait = DesktopWalk;

// The control `name` of the wait window as the program shows it now with Give up, its text
// ("lblMsg") saying that another program has the database open.
const Control* ofTheWait(const Snapshot& s, const char* name) {
    for (const Snapshot::Top& t : s.windows) {
        const Control* text = s.control(t.id, "lblMsg");
        if (text && s.control(t.id, "cmdGiveUp") &&
            text->text.contains("Another program has the database open"))
            return s.control(t.id, name);
    }
    return nullptr;
}
const Control* giveUp(const Snapshot& s) {
    return ofTheWait(s, "cmdGiveUp");
}

TEST_F(DatabaseWait, ASaveWaitingForAnotherProgramShowsItsWaitAndGivenUpKeepsTheFigure) {
    enum Way { Click, Escape, LetGo };  // Give up clicked, Escape struck, or the lock let go
    struct Case {
        const char* name;
        Way way;
    } cases[] = {{"given up by a click", Click}, {"given up by Escape", Escape}, {"let go", LetGo}};
    const Walk& w = walkOf(kScreen);
    const auto screen = openScreenPastNotices(w);
    ASSERT_TRUE(screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(program_.typeInto(screen->id, kBox, "12"));
        const size_t journaled = program_.journal().size();
        const size_t boxes = program_.boxes().size();
        const std::string savedBefore = status(w, "LAST_MODIFIED_DATE");
        rwtest::HeldDatabase other(program_.database(), rwtest::HeldDatabase::WriteLock,
                                   "UPDATE LEA_FORMS_STATUS SET NUM_RECORD = 99" + leaKey(w));
        const auto before = program_.snapshot();
        ASSERT_TRUE(before && before->control(screen->id, "cmdClose"));
        const QPoint close = before->control(screen->id, "cmdClose")->rect.center();

        desktop_.key("ctrl+s", 5);
        const auto waiting = program_.waitForSnapshot([](const Snapshot& s) { return giveUp(s); });
        ASSERT_TRUE(waiting) << "no wait with Give up";
        const QString said = ofTheWait(*waiting, "lblMsg")->text;
        EXPECT_TRUE(said.contains("Escape gives up.")) << said.toStdString();
        desktop_.click(close);
        desktop_.key("3", 5);
        ASSERT_TRUE(waitFor([&] { return program_.linesOf("beep", journaled) == 1; }))
            << "the click in the wait was not dropped with one beep";
        if (c.way == Escape) {
            ASSERT_TRUE(waitFor([&] { return program_.linesOf("keys", journaled) == 1; }))
                << "the journal never said that Escape gives up";
            desktop_.key("Escape", 5);
        }
        if (c.way != LetGo) {
            if (c.way == Click) desktop_.click(giveUp(*waiting)->rect.center());
            const auto told = program_.waitForBox("not saved", boxes);
            ASSERT_TRUE(told) << "no box says the record was not saved";
            EXPECT_EQ(program_.boxes().size(), boxes + 1) << "another box came";
            EXPECT_TRUE(told->text.contains("still on the screen")) << told->text.toStdString();
            ASSERT_TRUE(program_.waitForBoxKeys("not saved", boxes));
            EXPECT_EQ(program_.linesOf("beep", journaled), 2u) << "the digit was not dropped";
            desktop_.key("Escape", 5);
            const auto back = program_.waitForSnapshot([&](const Snapshot& s) {
                const Snapshot::Top* top = s.window(screen->id);
                return top && top->active && !s.waiting();
            });
            ASSERT_TRUE(back) << "the screen is not back";
            EXPECT_EQ(back->control(screen->id, kBox)->text, "12");
            EXPECT_EQ(status(w, "LAST_MODIFIED_DATE"), savedBefore) << "a save was made";
        } else {
            other.letGo();
            ASSERT_TRUE(waitFor([&] { return status(w, "LAST_MODIFIED_DATE") != savedBefore; }))
                << "the save was not made once the lock was let go";
            EXPECT_EQ(std::stod(stored(w, "ELEM_REGSCHL_KINDER")), 12);
            const auto typedOn = program_.waitForSnapshot([&](const Snapshot& s) {
                const Control* box = s.control(screen->id, kBox);
                return box && box->text.contains("3");
            });
            EXPECT_TRUE(typedOn) << "the digit struck in the wait did not reach the box";
            EXPECT_EQ(program_.boxes().size(), boxes) << "a box came";
            EXPECT_EQ(program_.linesOf("beep", journaled), 1u);
        }
        other.letGo();
        EXPECT_NE(status(w, "NUM_RECORD"), "99") << "the other program's write stayed";
        EXPECT_TRUE(desktop_.exists(screen->id)) << "the click on Close in the wait acted";
    }
}

}  // namespace
}  // namespace gui
