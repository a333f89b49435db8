// The wait window of a call that waits for another program's lock: once the wait is over it says
// again what it said before (or goes), and the clerk's clicks act again, whether the call was the
// data layer's or one on SQLite's own handle, whose end the layer does not see; while it shows
// Give up, Escape gives up and every other key waits for its window.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "DataFixture.h"
#include "app/data/frmWait.h"
#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/focus/TypeAhead.h"
#include "support/HeldDatabase.h"
#include "support/Wait.h"
#include "support/WindowSystemKeys.h"

namespace {

constexpr const char* kLea =
    " WHERE FISCAL_YEAR = 2004 AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 98765";

using LockWaitNotice = apptest::DataTest;

TEST_F(LockWaitNotice, OnceTheWaitIsOverTheWindowSaysWhatItSaidBeforeAndClicksActAgain) {
    struct Case {
        const char* name;
        const char* before;  // the notice up as the wait begins ("": none)
        bool ownHandle;      // the call made on SQLite's own handle
    } cases[] = {
        {"a call of the layer's, no notice up", "", false},
        {"a call of the layer's under a notice", "Loading the screen...", false},
        {"a call on SQLite's own handle, no notice up", "", true},
    };
    app::ShowLockWaits();
    const std::string change = "UPDATE LEA_FORMS_STATUS SET NUM_RECORD = 1" + std::string(kLea);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.before) app::ShowWaitMsg(c.before);
        rwtest::HeldDatabase other(db_.databasePath(), rwtest::HeldDatabase::WriteLock, change);
        // The other program lets go once the wait shows.
        QString said;
        QTimer lettingGo;
        QObject::connect(&lettingGo, &QTimer::timeout, [&] {
            const app::frmWait* w = app::frmWait::Existing();
            if (!other.held() || !w || !w->isVisible()) return;
            said = w->lblMsg->Caption();
            if (said == QLatin1String(app::kLockWait)) other.letGo();
        });
        lettingGo.start(10);
        const ado::ConnectionPtr& conn = app::adoUtils().Conn();
        if (c.ownHandle) {
            EXPECT_EQ(sqlite3_exec(conn->handle(), change.c_str(), nullptr, nullptr, nullptr),
                      SQLITE_OK);
        } else {
            conn->Execute(change);
        }
        lettingGo.stop();
        EXPECT_EQ(said, QLatin1String(app::kLockWait));

        const auto over = [&] {
            const app::frmWait* w = app::frmWait::Existing();
            const bool up = w && w->isVisible();
            return *c.before ? up && w->lblMsg->Caption() == QLatin1String(c.before) : !up;
        };
        ASSERT_TRUE(rwtest::waitFor(over)) << "the wait window did not come back from the wait";
        QPushButton clicked;
        clicked.show();
        int clicks = 0;
        QObject::connect(&clicked, &QPushButton::clicked, [&] { ++clicks; });
        const int beeps = presenter_.beeps();
        QTest::mouseClick(&clicked, Qt::LeftButton);
        EXPECT_EQ(clicks, 1) << "a click after the wait was dropped";
        EXPECT_EQ(presenter_.beeps(), beeps);
        app::ShowWaitMsg("");
    }
    ado::setLockWait({});
}

// The key presses that reach a control, but a modifier's own.
struct PressesSeen : QObject {
    std::vector<std::pair<int, Qt::KeyboardModifiers>> presses;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Shift) presses.emplace_back(key->key(), key->modifiers());
        return false;
    }
};

// Keys struck at a window of the program's while the wait shows Give up, given as the window
// system gives them (its clock driven): Escape alone, struck a moment after Give up showed, gives
// up as the click does (the call fails as given up, the database as it was, no key reaches the
// window, no beep). Escape a moment short of it, or struck before the wait showed and read only
// then, Shift+Escape and a digit wait for the window, as under any notice, and reach it once the
// lock is let go. A screen reader reads the notice as saying that Escape gives up.
TEST_F(LockWaitNotice, EscapeAMomentAfterGiveUpShowsGivesUpAndEveryOtherKeyWaitsForItsWindow) {
    constexpr qint64 kMoment = forms::focus::kBoxReadyMs;
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        qint64 struck;  // by the window system's clock, from Give up's showing
        qint64 read;    // as the program reads it, likewise
        bool givesUp;
    } cases[] = {
        {"Escape a moment after", Qt::Key_Escape, Qt::NoModifier, kMoment, kMoment, true},
        {"Escape a moment short of it", Qt::Key_Escape, Qt::NoModifier, kMoment - 1, kMoment - 1,
         false},
        {"Escape struck in the quiet second, read a moment after", Qt::Key_Escape, Qt::NoModifier,
         -ado::kQuietLockWaitMs / 2, kMoment, false},
        {"Shift+Escape a moment after", Qt::Key_Escape, Qt::ShiftModifier, kMoment, kMoment, false},
        {"a digit a moment after", Qt::Key_4, Qt::NoModifier, kMoment, kMoment, false},
    };
    app::ShowLockWaits();
    rwtest::WindowSystemKeys keys(rwtest::WindowSystemKeys::Driven);
    execute(
        "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, FORM_NO, NUM_RECORD) VALUES (2004, 1, 98, 98765, 0, 21, 0)");
    const std::string row = std::string(kLea) + " AND PERIOD_ID = 1 AND FORM_NO = 21";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms::Form window;
        auto* box = new QLineEdit(&window);
        PressesSeen seen;
        box->installEventFilter(&seen);
        const auto active = [&] {
            window.activateWindow();
            return QApplication::activeWindow() == &window &&
                   QGuiApplication::focusWindow() == window.windowHandle();
        };
        window.show();
        box->setFocus();
        ASSERT_TRUE(rwtest::waitFor(active));
        const int beeps = presenter_.beeps();
        rwtest::HeldDatabase other(db_.databasePath(), rwtest::HeldDatabase::WriteLock,
                                   "UPDATE LEA_FORMS_STATUS SET NUM_RECORD = 99" + row);
        // The clerk strikes the key once Give up shows; the other program lets go after it.
        QString heard;
        QTimer clerk;
        QObject::connect(&clerk, &QTimer::timeout, [&] {
            app::frmWait* w = app::frmWait::Existing();
            if (!other.held() || !w || !w->isVisible() || !w->cmdGiveUp->isVisible()) return;
            // A wait that goes on after the key is ended: the call reads that it was not given up.
            if (!heard.isEmpty()) return other.letGo();
            heard = QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
            const qint64 shown = keys.now();
            keys.advance(c.read);
            keys.keyAt(window, c.key, shown + c.struck, c.modifiers);
            if (!c.givesUp) other.letGo();
        });
        clerk.start(10);
        std::string error;
        try {
            app::adoUtils().Conn()->Execute("UPDATE LEA_FORMS_STATUS SET NUM_RECORD = 1" + row);
        } catch (const vb::Err& e) {
            error = e.Description;
        }
        clerk.stop();
        other.letGo();
        EXPECT_TRUE(seen.presses.empty()) << "a key reached the window in the wait";

        EXPECT_TRUE(heard.contains("Escape gives up.")) << heard.toStdString();
        EXPECT_EQ(ado::lockWaitGivenUp(error), c.givesUp) << error;
        EXPECT_EQ(vb::CLng(query("SELECT NUM_RECORD AS N FROM LEA_FORMS_STATUS" + row)->Value("N")),
                  c.givesUp ? 0 : 1);
        // The wait over, the window takes its keys again.
        ASSERT_TRUE(rwtest::waitFor(active));
        ASSERT_TRUE(rwtest::waitFor([] { return forms::heldKeyCount() == 0; }));
        QApplication::processEvents();
        if (c.givesUp) {
            EXPECT_TRUE(seen.presses.empty()) << "Escape reached the window";
        } else {
            ASSERT_EQ(seen.presses.size(), 1u) << "the key did not reach the window";
            EXPECT_EQ(seen.presses[0].first, c.key);
            EXPECT_EQ(seen.presses[0].second, c.modifiers);
        }
        EXPECT_EQ(presenter_.beeps(), beeps);
        execute("UPDATE LEA_FORMS_STATUS SET NUM_RECORD = 0" + row);
    }
    ado::setLockWait({});
}

}  // namespace
