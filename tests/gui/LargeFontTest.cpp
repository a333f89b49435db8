// The desktop's larger font (QT_FONT_DPI=144): the toolkit then draws every window half as large
// again, its design's twips included. On a 1280 x 1024 screen the main window, each screen of
// README's table and its add-record dialog, opened by keys as a clerk does, lie whole on the
// screen, frame and all.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "gui/DesktopWalk.h"

namespace gui {
namespace {

class LargeFont : public DesktopWalk, public ::testing::WithParamInterface<size_t> {};

TEST_P(LargeFont, TheMainWindowTheScreenAndItsDialogLieWholeOnTheScreen) {
    const Walk& w = walks().at(GetParam());
    program_.setEnvironment("QT_FONT_DPI", "144");
    const auto screen = openScreenByKeys(w);
    ASSERT_TRUE(screen) << "no window " << w.screen;
    const QRect whole(QPoint(0, 0), desktop_.screenSize());
    auto expectWhole = [&](qulonglong id, const char* what) {
        const QRect frame = desktop_.frameGeometry(id);
        EXPECT_TRUE(whole.contains(frame))
            << what << " lies at " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
            << frame.height() << " on a screen of " << whole.width() << "x" << whole.height();
    };
    expectWhole(main_.id, "the main window");
    expectWhole(screen->id, w.screen);
    if (w.rows.empty()) return;
    desktop_.key("alt+a", 5);
    const auto add = desktop_.waitForWindow(QRegularExpression("^Add New Record$"));
    ASSERT_TRUE(add) << "Alt+A showed no Add New Record";
    expectWhole(add->id, "Add New Record");
    desktop_.key("Escape");
    EXPECT_TRUE(desktop_.waitForNoWindow(QRegularExpression("^Add New Record$")));
}

INSTANTIATE_TEST_SUITE_P(Readme, LargeFont, ::testing::Range<size_t>(0, walks().size()),
                         walkTestName);

}  // namespace
}  // namespace gui
