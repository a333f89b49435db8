/*
 * Gives each test a demo database, a main window and logon windows to drive, and clears them away
 * afterwards. SetUp opens the database before it installs the error handler and the recorded
 * process end; TearDown closes the windows while all of that is still in place. The helpers act as
 * a user would: they find or open a logon window, enter a contact and press the button, after
 * which the main window must be visible. Errors and exit codes collect in the fixture's members.
 */
#include "WindowsFixture.h"

#include <algorithm>

#include <QApplication>
#include <QPointer>

#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/frmWait.h"
#include "app/shell/frmLogon.h"
#include "app/shell/frmMain.h"
#include "app/shell/frmNewUser.h"
#include "forms/Buttons.h"
#include "forms/DataCombo.h"
#include "support/ParamRecord.h"

namespace shelltest {

void WindowsTest::SetUp() {
    ShellTest::SetUp();
    db_ = std::make_unique<rwtest::TestDatabase>();
    openDatabase(*db_);
    app::appState().gstrVersion = "4.05";
    handler_ = std::make_unique<vb::ScopedErrorHandler>(
        [this](const vb::Err& e, std::string_view module, std::string_view procedure) {
            trappedErrors_.push_back(std::string(module) + "." + std::string(procedure) + ": " +
                                     e.Description);
            // The failure is recorded at once, while Ignore lets the program run on, so one test
            // can report several errors.
            ADD_FAILURE() << trappedErrors_.back();
            return vb::ErrAction::Ignore;
        });
    app::setEndOwnProcess([this](int code) { exitCodes_.push_back(code); });
}

void WindowsTest::TearDown() {
    closeWindows();
    app::setEndOwnProcess({});
    handler_.reset();
    // db_ goes last, after the base class has finished with the state that used it.
    ShellTest::TearDown();
    db_.reset();
}

void WindowsTest::closeWindows() {
    app::ShowWaitMsg("");
    app::frmMain::DestroyInstance();
    app::frmNewUser::DestroyShared();
    closeLogons();
}

void WindowsTest::closeLogons() {
    // Windows already waiting for deleteLater are deleted now, so they do not turn up in the list
    // below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Deleting a window deletes its popups too, which are top-level widgets of their own.
    QList<QPointer<app::frmLogon>> logons;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* logon = dynamic_cast<app::frmLogon*>(w)) logons << logon;
    }
    // A QPointer turns null when its window dies with an earlier one, and deleting null does
    // nothing.
    for (const QPointer<app::frmLogon>& logon : logons) delete logon.data();
}

app::frmLogon* WindowsTest::openLogon() {
    auto* logon = new app::frmLogon;
    logon->Show();
    return logon;
}

app::frmLogon* WindowsTest::shownLogon() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* logon = dynamic_cast<app::frmLogon*>(w);
        if (logon && logon->isVisible()) return logon;
    }
    return nullptr;
}

void WindowsTest::logOnAs(const QString& contact) {
    app::frmLogon* logon = shownLogon();
    // A logon window already on the screen is used again.
    if (!logon) logon = openLogon();
    logon->dcmUser->setText(contact);
    ASSERT_EQ(logon->dcmUser->Text(), contact);
    logon->cmdLogon->click();
    ASSERT_TRUE(app::frmMain::Instance().isVisible());
}

void WindowsTest::logOut() {
    // Set before the unload, which has to see it to count as a logout.
    app::appState().gstrLogOut = "LogOut";
    ASSERT_TRUE(app::frmMain::Instance().Unload());
}

app::frmMain& WindowsTest::showCountyDistrictList() {
    // The program's current values are copied first, so the period, LEA and user set after them
    // win.
    rwtest::ParamRecord(2)
        .with([](app::clsGlobalParam& g) { app::globalParam().CopyTo(g); })
        .period(2)
        .lea(98, 10980, 0)
        .with([](app::clsGlobalParam& g) {
            g.Username = "County Clerk";
            g.LogonUserGroup = 2;
            g.UserGroup = 2;
        })
        .intoProgram();
    app::frmMain& main = app::frmMain::Instance();
    main.Show();
    main.mnuLEA_SD_Attendance_Click();
    return main;
}

void WindowsTest::markRows(const ado::RecordsetPtr& rs, const char* key,
                           const std::vector<int>& keys) {
    ASSERT_TRUE(rs);
    // The loop moves the current row, so its place is kept and restored at the end if it was a
    // real row, counted from 1.
    const long at = rs->AbsolutePosition();
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
        const bool on = std::find(keys.begin(), keys.end(), vb::CLng(rs->Value(key))) != keys.end();
        rs->setValue("SELECTED", vb::Variant(on ? "Yes" : "No"));
    }
    if (at > 0) rs->setAbsolutePosition(at);
}

}  // namespace shelltest
