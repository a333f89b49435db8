// The county office's charter screens whose first-year question a save insists on, filed by the
// keys alone on a desktop with a window manager, the question reached by its label's access key:
// the screen opened from the logon by keys, the question's access key and an arrow key and Space
// for its answer, Tab on in the page's order, the page's figures typed with Tab between them at
// 5 ms a key, the save, the check, the print from the preview and the close. Every figure is
// stored where it was typed, keyed by the screen's LEA. (EveryScreenByKeys reaches the same
// question by Tab alone.)

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "gui/DesktopWalk.h"

namespace gui {
namespace {

struct Filing {
    const char* screen;  // README's name (Walks.h)
    // The stops Tab reaches from the answered question, one by one, up to the page's first box
    // (the date box of a first year stays closed).
    std::vector<const char*> onFromAnswer;
};

void PrintTo(const Filing& f, std::ostream* os) {
    *os << f.screen;
}

class KeyboardFiling : public DesktopWalk, public ::testing::WithParamInterface<Filing> {
  protected:
    // The boxes Tab reaches from the one with the focus, `count` of them, each given its figure;
    // then Shift+Tab, one at a time, leads back to the first.
    std::vector<Stop> boxesByTab(qulonglong window, size_t count) {
        std::vector<Stop> boxes;
        auto s = program_.waitForSnapshot(
            [&](const Snapshot& x) { return x.focused(window) != nullptr; });
        while (s && boxes.size() < count) {
            const Control* c = s->focused(window);
            if (c->decimals < 0) {
                ADD_FAILURE() << "Tab went from box to " << c->name.toStdString();
                return {};
            }
            boxes.push_back(
                {c->name, c->className, c->decimals, {}, figureFor(boxes.size(), c->decimals)});
            if (boxes.size() < count) s = program_.keyMovingFocus(window, "Tab", c->name);
        }
        for (size_t i = boxes.size(); s && i > 1; --i)
            s = program_.keyMovingFocus(window, "shift+Tab", boxes[i - 1].name);
        if (!s || boxes.size() < count || s->focused(window)->name != boxes.front().name) {
            ADD_FAILURE() << "Shift+Tab did not lead back over the " << boxes.size() << " boxes";
            return {};
        }
        return boxes;
    }
};

TEST_P(KeyboardFiling, TheQuestionByItsAccessKeyTheFiguresByTabAndEverySaveCheckPrintByKeys) {
    const Filing& f = GetParam();
    const Walk& w = walkOf(f.screen);
    const auto screen = openScreenByKeys(w);
    ASSERT_TRUE(screen);

    // From the page's first box, the question's access key puts the focus on its first answer;
    // the arrow key moves to No, Space picks it, and Tab goes on in the page's order to the box.
    ASSERT_TRUE(program_.tabTo(screen->id, f.onFromAnswer.back()));
    desktop_.key("alt+y", 5);
    ASSERT_TRUE(program_.waitForFocus(screen->id, "Opt1")) << "Alt+Y did not reach the answers";
    desktop_.key("Right", 5);
    ASSERT_TRUE(program_.waitForFocus(screen->id, "Opt2"));
    desktop_.key("space", 5);
    for (const char* stop : f.onFromAnswer) {
        desktop_.key("Tab", 5);
        ASSERT_TRUE(program_.waitForFocus(screen->id, stop)) << "Tab did not reach " << stop;
    }

    const std::vector<Stop> boxes = boxesByTab(screen->id, 4);
    ASSERT_EQ(boxes.size(), 4u);
    typeStops(boxes, 0, boxes.size(), false);
    desktop_.key("ctrl+s", 5);
    ASSERT_TRUE(waitFor([&] { return status(w, "LAST_MODIFIED_DATE") != "<null>"; }))
        << "the save stored nothing";
    expectStored(w, boxes);

    checkByKeys(*screen, w);
    ASSERT_FALSE(HasFatalFailure());
    // The print (through the screen's choice of report where it asks one) and Ctrl+E, which
    // closes the saved screen without a question.
    printAndCloseByKeys(*screen, w);
    expectStored(w, boxes);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, KeyboardFiling,
    ::testing::Values(Filing{"County Office Charter School Block Grant Attendance",
                             {"OpDayNo", "txtKindergartenElementary"}},
                      Filing{"Charter School County Program Attendance",
                             {"txtCountySchoolTuitionFundElementary"}}),
    [](const auto& info) { return testNameOf(info.param.screen); });

}  // namespace
}  // namespace gui
