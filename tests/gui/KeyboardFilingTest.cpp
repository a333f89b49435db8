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

class KeyboardFiling : public DesktopWalk, public ::testing::WithParamInterface<Filing> {};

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

// A page turned by Tab in one burst: the county office charter screen's first-year question
// answered by keys, then every figure of its first page from its first box on and the first
// four of the next, each with Tab after it at 5 ms a key; every figure is stored in the box Tab
// reached it in.
class PageTurnFiling : public KeyboardFiling {
  protected:
    // The current page of the window's tab strip.
    static QString pageOf(const Snapshot& s, qulonglong window) {
        const Control* strip = s.control(window, "tabCtl");
        if (!strip) return QString();
        for (const QString& tab : strip->text.split(QStringLiteral(" | ")))
            if (tab.startsWith('*')) return tab.mid(1);
        return QString();
    }
    // The boxes Tab reaches from the one with the focus up to the `next`-th of the page after
    // the turn, each given its figure; then Shift+Tab leads back to the first.
    std::vector<Stop> boxesAcrossTheTurn(qulonglong window, size_t next) {
        std::vector<Stop> boxes;
        auto s = program_.waitForSnapshot(
            [&](const Snapshot& x) { return x.focused(window) != nullptr; });
        if (!s) return {};
        const QString first = pageOf(*s, window);
        size_t onNext = 0;
        while (s && onNext < next && boxes.size() < 120) {
            const Control* c = s->focused(window);
            if (c->decimals < 0) {
                ADD_FAILURE() << "Tab went from box to " << c->name.toStdString();
                return {};
            }
            if (pageOf(*s, window) != first) ++onNext;
            boxes.push_back(
                {c->name, c->className, c->decimals, {}, figureFor(boxes.size(), c->decimals)});
            if (onNext < next) s = program_.keyMovingFocus(window, "Tab", c->name);
        }
        for (size_t i = boxes.size(); s && i > 1; --i)
            s = program_.keyMovingFocus(window, "shift+Tab", boxes[i - 1].name);
        if (!s || onNext < next || s->focused(window)->name != boxes.front().name) {
            ADD_FAILURE() << "Tab and Shift+Tab did not go across the page and back";
            return {};
        }
        return boxes;
    }
};

TEST_P(PageTurnFiling, FiguresTypedWithTabAcrossAPageTurnAreEachStored) {
    const Filing& f = GetParam();
    const Walk& w = walkOf(f.screen);
    // The boxes learnt on a first opening of the screen; the figures go into a second one, whose
    // next page has not been shown before the burst turns to it.
    auto screen = openScreenByKeys(w);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(program_.tabTo(screen->id, f.onFromAnswer.back()));
    const std::vector<Stop> boxes = boxesAcrossTheTurn(screen->id, 4);
    ASSERT_FALSE(boxes.empty());
    ASSERT_NO_FATAL_FAILURE(closeToMainWindow(*screen));
    const size_t shown = program_.boxes().size();
    const size_t journaled = program_.journal().size();
    ASSERT_TRUE(program_.enterRow(main_.id, "dgForms", w.screen));
    screen = desktop_.waitForWindow(
        QRegularExpression("^" + QRegularExpression::escape(w.screen) + " \\\\"));
    ASSERT_TRUE(screen) << "Enter on the screen row opened no window";
    ASSERT_TRUE(answerNotices(w, shown, journaled));
    ASSERT_TRUE(program_.waitActiveInProgram(screen->id));

    ASSERT_TRUE(program_.tabTo(screen->id, f.onFromAnswer.back()));
    desktop_.key("alt+y", 5);
    ASSERT_TRUE(program_.waitForFocus(screen->id, "Opt1")) << "Alt+Y did not reach the answers";
    desktop_.key("Right space", 5);
    ASSERT_TRUE(program_.waitForFocus(screen->id, "Opt2"));
    for (const char* stop : f.onFromAnswer) {
        desktop_.key("Tab", 5);
        ASSERT_TRUE(program_.waitForFocus(screen->id, stop)) << "Tab did not reach " << stop;
    }
    QString text;
    for (const Stop& b : boxes) text += b.typed + '\t';
    desktop_.type(text, 5);
    // The last Tab leaves the focus on the box after the last figure.
    ASSERT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
        const Control* c = s.focused(screen->id);
        const Control* last = s.control(screen->id, boxes.back().name);
        return c && c->name != boxes.back().name && last && last->text == boxes.back().typed;
    })) << "the figures did not all come";
    desktop_.key("ctrl+s", 5);
    ASSERT_TRUE(waitFor([&] { return status(w, "LAST_MODIFIED_DATE") != "<null>"; }))
        << "the save stored nothing";
    expectStored(w, boxes);
}

const Filing kCountyOfficeCharter{"County Office Charter School Block Grant Attendance",
                                  {"OpDayNo", "txtKindergartenElementary"}};

INSTANTIATE_TEST_SUITE_P(Table, PageTurnFiling, ::testing::Values(kCountyOfficeCharter),
                         [](const auto& info) { return testNameOf(info.param.screen); });
INSTANTIATE_TEST_SUITE_P(UnderLoad, PageTurnFiling, ::testing::Values(kCountyOfficeCharter),
                         [](const auto& info) { return testNameOf(info.param.screen); });

INSTANTIATE_TEST_SUITE_P(
    Screens, KeyboardFiling,
    ::testing::Values(Filing{"County Office Charter School Block Grant Attendance",
                             {"OpDayNo", "txtKindergartenElementary"}},
                      Filing{"Charter School County Program Attendance",
                             {"txtCountySchoolTuitionFundElementary"}}),
    [](const auto& info) { return testNameOf(info.param.screen); });

}  // namespace
}  // namespace gui
