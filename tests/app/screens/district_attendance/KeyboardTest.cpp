// The district attendance screen by keyboard alone: figures typed on after Save, Check/Save and
// Cancel land in the box that had the focus; figures typed while it opens in its first boxes; the
// page keys.

#include <gtest/gtest.h>

#include <QApplication>

#include "ScreenFixture.h"
#include "app/status/ctlTabCombo.h"
#include "forms/focus/TypeAhead.h"
#include "support/WindowSystemKeys.h"
#include "vb/Conversion.h"

namespace {

using atttest::AttSdScreen;

// Types into whatever has the focus at that moment rather than into a named box, so a test sees
// where the focus really went. Something must have the focus when it is called.
void keys(const char* text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
}
// Runs the waiting events after the key, so that a focus or page change it queued is done before
// the next key looks up the focus.
void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, mods);
    QApplication::processEvents();
}

// The 1 goes into the first box and Tab moves to the second, where the command is given. The focus
// must come back there, so 11.25 belongs to GRADE1TO3 and, one Tab on, 12.25 to GRADE4TO6.
TEST_F(AttSdScreen, FiguresTypedOnAfterACommandLandInTheBoxThatHadTheFocus) {
    struct Case {
        const char* name;
        std::function<void(app::frmATT_SD&)> command;
        // Cancel throws the unsaved 1 away, so the last save stores 0; after the two saving
        // commands it stays 1.
        double kinder;  // A-1 stored at the end
    };
    const Case cases[] = {
        {"Save by Ctrl+S", [](app::frmATT_SD&) { key(Qt::Key_S, Qt::ControlModifier); }, 1},
        {"Check/Save by Ctrl+K",
         [this](app::frmATT_SD&) {
             presenter_.answerMsgBox(forms::vbOK);  // the check passed
             key(Qt::Key_K, Qt::ControlModifier);
         },
         1},
        {"Cancel", [](app::frmATT_SD& s) { s.cmdCancel->click(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from empty tables; otherwise a row saved by the case before could
        // satisfy the checks at the end.
        execute("DELETE FROM ATT_SD");
        execute("DELETE FROM LEA_FORMS_STATUS");
        statusRows(1);
        app::frmATT_SD& screen = open(context());
        ASSERT_EQ(QApplication::focusWidget(), page().Box("ELEM_REGSCHL_KINDER"));
        keys("1");
        key(Qt::Key_Tab);
        c.command(screen);
        keys("11.25");
        key(Qt::Key_Tab);
        keys("12.25");
        key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(reports_.empty()) << reports_.front().description;
        EXPECT_EQ(vb::CDbl(attSd("ELEM_REGSCHL_KINDER")), c.kinder);
        EXPECT_EQ(vb::CDbl(attSd("ELEM_REGSCHL_GRADE1TO3")), 11.25);
        EXPECT_EQ(vb::CDbl(attSd("ELEM_REGSCHL_GRADE4TO6")), 12.25);
        // Destroys the screen before the next case deletes the rows under it and opens another.
        screen_.reset();
    }
}

TEST_F(AttSdScreen, KeysTypedWhileTheScreenOpensReachItsFirstBoxes) {
    statusRows(1);
    // The window the screen is opened from, disabled while it opens the screen.
    rwtest::WindowSystemKeys given;
    forms::Form opener;
    opener.show();
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    // The window must be active before it is disabled, as the wait above would have nothing to
    // wait for otherwise.
    opener.setEnabled(false);
    given.type(opener, "7");
    given.key(opener, Qt::Key_Tab);
    given.type(opener, "8.5");
    open(context());
    // The held keys are handed on from the event loop, so the boxes can be read once none is left.
    EXPECT_TRUE(QTest::qWaitFor([] { return forms::heldKeyCount() == 0; }));
    EXPECT_EQ(page().ColumnValue("ELEM_REGSCHL_KINDER"), 7);
    EXPECT_EQ(page().ColumnValue("ELEM_REGSCHL_GRADE1TO3"), 8.5);
    // The Tab between the two figures was held and replayed as well, in its place.
    EXPECT_EQ(QApplication::focusWidget(), page().Box("ELEM_REGSCHL_GRADE1TO3"));
}

TEST_F(AttSdScreen, CtrlTabAndCtrlPageKeysChangeThePageInEitherView) {
    statusRows(1);
    app::frmATT_SD& screen = open(context());
    const auto page = [&] { return screen.ctlTabCombo1->CurrentIndex(); };
    for (bool listView : {false, true}) {
        SCOPED_TRACE(listView ? "list view" : "tab view");
        if (listView) screen.ctlTabCombo1->cmdCombo->click();
        // Taken after the view is switched, since the second round goes on from wherever the first
        // one ended.
        const int start = page();
        key(Qt::Key_Tab, Qt::ControlModifier);
        // Pages count from 1 to 4 and wrap: page 1 gives 1 % 4 + 1 = 2, and page 4 gives 1.
        EXPECT_EQ(page(), start % 4 + 1);
        key(Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(page(), (start + 1) % 4 + 1);
        // Qt reports Shift+Tab as a key of its own, Backtab.
        key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(page(), start % 4 + 1);
        key(Qt::Key_PageUp, Qt::ControlModifier);
        key(Qt::Key_PageUp, Qt::ControlModifier);
        // From a start on page 1 the keys lead through 2, 3, 2 and 1 to 4, and (1 + 2) % 4 + 1 =
        // 4.
        EXPECT_EQ(page(), (start + 2) % 4 + 1);  // before the first, the last
        EXPECT_TRUE(screen.page(screen.spec().pages[static_cast<size_t>(page() - 1)].instanceName)
                        ->isVisible());
    }
}

}  // namespace
