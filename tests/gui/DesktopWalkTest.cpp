// The program on a desktop with a window manager: log on, make an LEA current, open a screen from
// its row, answer its notices, enter, save, check, print and close, all through the X server.

#include <gtest/gtest.h>

#include "gui/Walks.h"
#include "gui/harness/Desktop.h"
#include "support/SqliteQuery.h"

namespace gui {
namespace {

class DesktopWalk : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(desktop_.ok()) << desktop_.error().toStdString();
    }

    // Starts the program, logs on as the walk's contact and opens its screen; the screen.
    std::optional<Window> openScreen(const Walk& w) {
        if (!program_.start()) return std::nullopt;
        addContact(program_.database(), w);
        const auto main = program_.logOn(w.contact);
        if (!main) return std::nullopt;
        main_ = *main;
        if (!program_.clickRow(main_.id, "dgLEA", w.lea)) return std::nullopt;
        // The forms grid opens once the LEA is current.
        if (!program_.waitForSnapshot([&](const Snapshot& s) {
                const Control* forms = s.control(main_.id, "dgForms");
                return forms && forms->enabled && s.row(main_.id, "dgForms", w.screen);
            })) {
            return std::nullopt;
        }
        if (!program_.clickRow(main_.id, "dgForms", w.screen)) return std::nullopt;
        return desktop_.waitForWindow(
            QRegularExpression("^" + QRegularExpression::escape(w.title) + " \\\\"));
    }

    // The notices shown since `after`.
    std::vector<Box> shownSince(size_t after) const {
        std::vector<Box> all = program_.boxes();
        return std::vector<Box>(all.begin() + std::min(after, all.size()), all.end());
    }

    Desktop desktop_;
    Program program_{desktop_};
    Window main_;
};

TEST_F(DesktopWalk, AMultiRowScreenWithoutRowsAsksForAddNewOnceAndClosesWithItsButton) {
    const Walk& w = walk("multi-row");
    const auto screen = openScreen(w);
    ASSERT_TRUE(screen) << "no window " << w.title;
    ASSERT_TRUE(program_.answerBox("Click Add New to add a new record"));
    // Back in the screen: the closed box is no new activation, so no box comes again.
    ASSERT_TRUE(program_.waitActiveInProgram(screen->id));
    EXPECT_EQ(shownSince(0).size(), 1u);
    ASSERT_TRUE(program_.clickControl(screen->id, "cmdClose"));
    EXPECT_TRUE(waitUntil([&] { return !desktop_.exists(screen->id); }));
}

}  // namespace
}  // namespace gui
