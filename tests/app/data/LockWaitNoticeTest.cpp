// The wait window of a call that waits for another program's lock, once the wait is over: it says
// again what it said before (or goes), and the clerk's clicks act again, whether the call was the
// data layer's or one on SQLite's own handle, whose end the layer does not see.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "DataFixture.h"
#include "app/data/frmWait.h"
#include "forms/Label.h"
#include "support/HeldDatabase.h"
#include "support/Wait.h"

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

}  // namespace
