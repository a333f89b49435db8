// Keys typed with orca listening (harness/ScreenReader.h): the toolkit's bridge to orca holds
// each key until orca answers. Forty figures of School District Attendance typed at 5 ms a key,
// Tab between them, still reach their boxes in the order typed, across its pages, and the save's
// Ctrl+S typed right behind them acts after them: every figure is stored where it was typed.
// (How their pace compares with a plain form of the toolkit under the same orca is measured by
// bench/bench_orca_keys, not tested.)

#include <gtest/gtest.h>

#include <QStringList>

#include "gui/DesktopWalk.h"
#include "gui/harness/ScreenReader.h"

namespace gui {
namespace {

class OrcaListening : public DesktopWalk {
  protected:
    void SetUp() override {
        DesktopWalk::SetUp();
        ASSERT_TRUE(bus_.ok()) << "no session bus";
        bus_.serve(program_);
    }

    AccessibilityBus bus_{desktop_.display()};
    Orca orca_{bus_};
};

TEST_F(OrcaListening, FortyFiguresAtFiveMsReachTheirBoxesInOrderAndTheSaveBehindThemActsAfter) {
    const Walk& w = walkOf("School District Attendance");
    const auto screen = screenWithABox(w);
    ASSERT_TRUE(screen);
    // The boxes learnt before orca listens (it would speak each of them, and slowly).
    const std::vector<Stop> boxes = boxesByTab(screen->id, 40);
    ASSERT_EQ(boxes.size(), 40u);
    ASSERT_TRUE(orca_.start()) << "orca did not start:\n" << orca_.log().toStdString();
    ASSERT_TRUE(orca_.sync(program_.pid())) << "orca did not catch up:\n"
                                            << orca_.log().toStdString();
    // One burst: the figures, Tab between them, and Ctrl+S right behind the last.
    QStringList keys;
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (i > 0) keys << QStringLiteral("Tab");
        for (const QChar c : boxes[i].typed)
            keys << (c == '.'   ? QStringLiteral("period")
                     : c == ',' ? QStringLiteral("comma")
                                : QString(c));
    }
    keys << QStringLiteral("ctrl+s");
    desktop_.key(keys.join(' '), 5);
    ASSERT_TRUE(waitFor([&] { return status(w, "LAST_MODIFIED_DATE") != "<null>"; }))
        << "the save stored nothing";
    expectStored(w, boxes);
}

}  // namespace
}  // namespace gui
