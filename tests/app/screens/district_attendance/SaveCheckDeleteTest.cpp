// The district attendance screen end to end: load, typing, Save, Check/Save, Delete and Print,
// read back from ATT_SD, LEA_FORMS_STATUS and Error_Log.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QSpontaneKeyEvent>
#include <QTimer>

#include "ScreenFixture.h"
#include "ado/Connection.h"
#include "app/data/frmWait.h"
#include "app/navigation/NavigationState.h"
#include "app/screens/common/ScreenPrint.h"
#include "app/status/ctlTabCombo.h"
#include "forms/Buttons.h"
#include "forms/Label.h"
#include "forms/TabStrip.h"
#include "support/HeldDatabase.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace {

using atttest::AttSdScreen;
using Kind = forms::ScriptedPresenter::Kind;

double num(const vb::Variant& v) {
    return vb::CDbl(v);
}

TEST_F(AttSdScreen, OpensOnZerosWithItsTabsAndTheBoxesOfTheGradeSpan) {
    statusRows(1);
    app::frmATT_SD& screen = open(context(1, 0, 8));
    EXPECT_EQ(screen.Caption(),
              "School District Attendance \\ 2004-05 \\ P-1 \\ Larchmere County "
              "\\ Larchmere Unified School District");
    EXPECT_EQ(screen.ctlTabCombo1->tabCtl->TabCount(), 4);
    EXPECT_TRUE(page().Visible());
    EXPECT_EQ(page().Box("ELEM_REGSCHL_KINDER")->Text(), "0");
    EXPECT_TRUE(page().Box("ELEM_REGSCHL_KINDER")->isEnabled());
    EXPECT_FALSE(page().Box("ELEM_REGSCHL_GRADE9TO12")->isEnabled());  // never
    EXPECT_FALSE(page().Box("HIGH_REGSCHL_GRADE9TO12")->isEnabled());  // outside 0 to 8
    EXPECT_FALSE(screen.Changed());
    // The window opens with the focus in the first open box.
    EXPECT_EQ(QApplication::focusWidget(), page().Box("ELEM_REGSCHL_KINDER"));
    // The pages' residence ids are the program's current ones.
    app::navigationState().SharedResCountyId = 19;
    EXPECT_EQ(page().RES_COUNTY_ID(), "19");
    app::resetNavigationState();
    // Cancel on a district without a row shows zeros again.
    type("ELEM_REGSCHL_KINDER", "4");
    EXPECT_TRUE(screen.Changed());
    screen.cmdCancel->click();
    EXPECT_EQ(page().ColumnValue("ELEM_REGSCHL_KINDER"), 0);
    EXPECT_FALSE(screen.Changed());
}

TEST_F(AttSdScreen, TabFromTheLastBoxMovesToTheNextPageWithAnOpenBox) {
    statusRows(1);
    app::frmATT_SD& screen = open(context(1, 0, 8));
    page().Box("ELEM_EXT_YEAR_NONPUB_56836")->SetFocus();  // the last open box of the span
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    // An elementary district has nothing to enter on the second page: the Tab goes on to the
    // third, into its first box.
    forms::entry::EntryPage* third = screen.page("ctlATT_SD_33");
    EXPECT_FALSE(page().Visible());
    EXPECT_TRUE(third->Visible());
    EXPECT_EQ(screen.ctlTabCombo1->CurrentIndex(), 3);
    EXPECT_EQ(QApplication::focusWidget(), third->firstOpenControl());
}

TEST_F(AttSdScreen, SaveAddsTheRowWithItsTotalsKeysAndStatus) {
    statusRows(1);
    app::frmATT_SD& screen = open(context());
    type("ELEM_REGSCHL_KINDER", "10.5");
    type("ELEM_REGSCHL_GRADE1TO3", "100");
    type("SpEdSNF56836Elem", "1.25");
    type("HIGH_REGSCHL_GRADE9TO12", "50");
    screen.cmdRecalculate->click();
    EXPECT_TRUE(reports_.empty()) << reports_.front().description;

    EXPECT_EQ(count("ATT_SD", atttest::kLea), 1);
    EXPECT_EQ(num(attSd("SCHOOL_ID")), 0);
    EXPECT_EQ(num(attSd("ELEM_REGSCHL_KINDER")), 10.5);
    EXPECT_EQ(num(attSd("HIGH_REGSCHL_KINDER")), 0);  // a closed box is saved as well
    EXPECT_EQ(num(attSd("ELEM_ADA_TOT")), 111.75);
    // The row's key covers its values and totals; the certificate number folds the key.
    auto row = query(std::string("SELECT * FROM ATT_SD WHERE ") + atttest::kLea);
    const int32_t key = crc(app::fcnGetStringForCertKey("ATT_SD", *row));
    EXPECT_EQ(vb::CLng(row->Value("CERT_KEY")), key);
    EXPECT_EQ(screen.GParam().CertKey, crc(std::to_string(key)));
    EXPECT_EQ(vb::CLng(status(21, "CERTIFICATE_NUMBER")), screen.GParam().CertKey);
    EXPECT_EQ(vb::CLng(status(21, "NUM_RECORD")), 1);
    EXPECT_FALSE(status(21, "LAST_MODIFIED_DATE").isNull());
    EXPECT_TRUE(status(21, "LAST_EDIT_CHECK_DATE").isNull());
    // At P-1 all four dependent forms lose their edit check.
    for (int form : {110, 95, 111, 112}) {
        EXPECT_TRUE(status(form, "NUM_ERROR").isNull()) << form;
        EXPECT_TRUE(status(form, "LAST_EDIT_CHECK_DATE").isNull()) << form;
    }
    EXPECT_FALSE(screen.Changed());
}

TEST_F(AttSdScreen, CheckSaveStoresTheFindingsAndCountsThemInTheStatusRow) {
    statusRows(1);
    savedRow(1);
    app::frmATT_SD& screen = open(context());
    type("ELEM_REGSCHL_GRADE1TO3", "100");  // above the cumulative enrollment of 10: an error
    type("HIGH_REGSCHL_GRADE9TO12", "50");  // without continuation ADA: a warning
    screen.cmdEditCheck->click();
    EXPECT_TRUE(reports_.empty()) << reports_.front().description;
    EXPECT_EQ(shownFindings, 2);

    EXPECT_EQ(num(attSd("ELEM_ADA_TOT")), 100);
    EXPECT_EQ(num(attSd("HIGH_ADA_TOT")), 55);  // with the ROC/P ADA of the second page
    auto log = query("SELECT LineName, ErrorType, ErrorMsg FROM Error_Log ORDER BY LineName");
    ASSERT_EQ(log->RecordCount(), 2);
    EXPECT_EQ(vb::CStr(log->Value("LineName")), "A-5");
    EXPECT_EQ(vb::Trim(vb::CStr(log->Value("ErrorType"))), "W");
    EXPECT_EQ(vb::CStr(log->Value("ErrorMsg")),
              "If you have Continuation Education ADA to report, do so on line A-6");
    log->MoveNext();
    EXPECT_EQ(vb::CStr(log->Value("LineName")), "D-5");
    EXPECT_EQ(vb::Trim(vb::CStr(log->Value("ErrorType"))), "E");
    EXPECT_EQ(vb::CLng(status(21, "NUM_ERROR")), 1);
    EXPECT_EQ(vb::CLng(status(21, "NUM_WARNING")), 1);
    EXPECT_FALSE(status(21, "LAST_EDIT_CHECK_DATE").isNull());
    EXPECT_EQ(vb::CLng(status(21, "CERTIFICATE_NUMBER")), screen.GParam().CertKey);
}

TEST_F(AttSdScreen, ARefusedWriteStopsTheSaveAndCancelShowsTheSavedRow) {
    statusRows(1);
    savedRow(1);
    refuseUpdates("ATT_SD");
    app::frmATT_SD& screen = open(context());
    type("ELEM_REGSCHL_KINDER", "7");
    // Retry sends the row again; Cancel stops the save.
    presenter_.answerMsgBox(forms::vbRetry).answerMsgBox(forms::vbCancel);
    screen.cmdRecalculate->click();
    EXPECT_TRUE(reports_.empty()) << reports_.front().description;
    ASSERT_EQ(presenter_.refusedSaves(), 2);
    const auto& told = presenter_.last();
    EXPECT_EQ(told.text, "The record could not be saved.\r\nThe database refused the change.");
    EXPECT_EQ(told.buttons, forms::vbRetryCancel | forms::vbExclamation);
    // The database's own text and the statement, for whoever looks into it.
    EXPECT_TRUE(told.detail.startsWith("refused\nStatement: UPDATE ")) << told.detail.toStdString();
    // Nothing after the refused write: no totals, no key, no status row.
    EXPECT_EQ(num(attSd("ELEM_REGSCHL_KINDER")), 0);
    EXPECT_TRUE(attSd("CERT_KEY").isNull());
    EXPECT_TRUE(status(21, "LAST_MODIFIED_DATE").isNull());
    EXPECT_EQ(vb::CLng(status(110, "NUM_ERROR")), 3);
    EXPECT_TRUE(screen.Changed());
    screen.cmdCancel->click();
    EXPECT_EQ(page().ColumnValue("ELEM_REGSCHL_KINDER"), 0);
}

TEST_F(AttSdScreen, ARefusedStatusWriteUndoesTheWholeSaveAndKeepsWhatWasTyped) {
    statusRows(1);
    rwtest::query(db_.databasePath(),
                  "CREATE TRIGGER refuse_status BEFORE UPDATE ON LEA_FORMS_STATUS "
                  "WHEN OLD.FORM_NO = 21 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    app::frmATT_SD& screen = open(context());
    type("ELEM_REGSCHL_KINDER", "10.5");
    presenter_.answerMsgBox(forms::vbCancel);
    screen.cmdRecalculate->click();
    EXPECT_EQ(presenter_.refusedSaves(), 1);
    // No row without its status row, and the dependent forms keep their edit checks.
    EXPECT_EQ(count("ATT_SD", atttest::kLea), 0);
    EXPECT_TRUE(status(21, "LAST_MODIFIED_DATE").isNull());
    EXPECT_EQ(vb::CLng(status(110, "NUM_ERROR")), 3);
    EXPECT_TRUE(screen.Changed());
    EXPECT_EQ(page().ColumnValue("ELEM_REGSCHL_KINDER"), 10.5);

    // Once the database takes it, the next Save writes what was typed, once.
    rwtest::query(db_.databasePath(), "DROP TRIGGER refuse_status");
    reports_.clear();
    screen.cmdRecalculate->click();
    EXPECT_TRUE(reports_.empty()) << reports_.front().description;
    EXPECT_EQ(count("ATT_SD", atttest::kLea), 1);
    EXPECT_EQ(num(attSd("ELEM_REGSCHL_KINDER")), 10.5);
    EXPECT_EQ(vb::CLng(status(21, "CERTIFICATE_NUMBER")), screen.GParam().CertKey);
    EXPECT_FALSE(screen.Changed());
}

TEST_F(AttSdScreen, ASaveThatWaitsForAnotherProgramShowsItAndGivenUpIsNotMadeKeepingTheFigures) {
    struct Case {
        const char* name;
        bool giveUp;  // else the other program lets go once the wait shows
    } cases[] = {{"given up", true}, {"let go", false}};
    app::ShowLockWaits();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rwtest::query(db_.databasePath(), std::string("DELETE FROM ATT_SD WHERE ") + atttest::kLea);
        rwtest::query(db_.databasePath(),
                      std::string("DELETE FROM LEA_FORMS_STATUS WHERE ") + atttest::kLea);
        statusRows(1);
        savedRow(1);
        app::frmATT_SD& screen = open(context());
        type("ELEM_REGSCHL_KINDER", "7");
        const int beepsBefore = presenter_.beeps();
        // Another program holds the write lock, with a change of its own to the row.
        rwtest::HeldDatabase other(
            db_.databasePath(), rwtest::HeldDatabase::WriteLock,
            std::string("UPDATE ATT_SD SET ELEM_REGSCHL_KINDER = 99 WHERE ") + atttest::kLea);
        // The clerk, once the wait shows: a click on Save again and the window manager's close
        // of the screen (refused: the screen is in the middle of its save), then Give up (or the
        // other program lets go).
        QString said;
        QTimer clerk;
        QObject::connect(&clerk, &QTimer::timeout, [&] {
            app::frmWait* w = app::frmWait::Existing();
            if (!w || !w->isVisible() || !w->cmdGiveUp->isVisible() || !said.isEmpty()) return;
            said = w->lblMsg->Caption();
            QTest::mouseClick(screen.cmdRecalculate, Qt::LeftButton);
            QCloseEvent close;
            QSpontaneKeyEvent::setSpontaneous(&close);
            QApplication::sendEvent(screen.windowHandle(), &close);
            if (c.giveUp) {
                QTest::mouseClick(w->cmdGiveUp, Qt::LeftButton);
            } else {
                other.letGo();
            }
        });
        clerk.start(10);
        if (c.giveUp) presenter_.answerMsgBox(forms::vbCancel);
        const size_t callsBefore = presenter_.calls().size();
        screen.cmdRecalculate->click();
        clerk.stop();
        other.letGo();

        EXPECT_TRUE(said.contains("Another program has the database open")) << said.toStdString();
        EXPECT_EQ(presenter_.beeps() - beepsBefore, 1) << "the click on Save in the wait";
        const app::frmWait* w = app::frmWait::Existing();
        EXPECT_FALSE(w && w->isVisible()) << "the wait still shows";
        EXPECT_TRUE(!w || w->windowFlags().testFlag(Qt::WindowTransparentForInput));
        EXPECT_TRUE(reports_.empty()) << reports_.front().description;
        EXPECT_TRUE(screen.isVisible()) << "the screen closed in the middle of its save";
        if (c.giveUp) {
            ASSERT_EQ(presenter_.calls().size(), callsBefore + 1);
            const auto& told = presenter_.last();
            EXPECT_TRUE(told.text.contains("not saved")) << told.text.toStdString();
            EXPECT_TRUE(told.text.contains("still on the screen")) << told.text.toStdString();
            EXPECT_TRUE(told.detail.contains("given up")) << told.detail.toStdString();
            // Nothing of the save, the other program's change gone with it; the figure kept.
            EXPECT_EQ(num(attSd("ELEM_REGSCHL_KINDER")), 0);
            EXPECT_TRUE(status(21, "LAST_MODIFIED_DATE").isNull());
            EXPECT_EQ(vb::CLng(status(110, "NUM_ERROR")), 3);
            EXPECT_TRUE(screen.Changed());
            EXPECT_EQ(page().ColumnValue("ELEM_REGSCHL_KINDER"), 7);
        } else {
            EXPECT_EQ(presenter_.calls().size(), callsBefore) << "a box came";
            EXPECT_EQ(num(attSd("ELEM_REGSCHL_KINDER")), 7);
            EXPECT_FALSE(status(21, "LAST_MODIFIED_DATE").isNull());
            EXPECT_FALSE(screen.Changed());
        }
        screen_.reset();
    }
    ado::setLockWait({});
}

TEST_F(AttSdScreen, DeleteRemovesTheRowThenResetsStatusAndNotes) {
    statusRows(1);
    savedRow(1);
    execute(
        "UPDATE LEA_FORMS_STATUS SET CERTIFICATE_NUMBER = 5, NUM_RECORD = 1 WHERE FORM_NO = 21");
    execute("INSERT INTO VEMO_FORM_NOTES VALUES (2004, 1, 98, 98765, 0, 'ATT_SD', 'a note')");
    app::frmATT_SD& screen = open(context());
    EXPECT_EQ(page().ColumnValue("ELEM_REGSCHL_KINDER"), 0);

    presenter_.answerMsgBox(forms::vbNo);
    screen.cmdDelete->click();
    EXPECT_EQ(count("ATT_SD", atttest::kLea), 1);

    presenter_.answerMsgBox(forms::vbYes);
    screen.cmdDelete->click();
    EXPECT_EQ(presenter_.last().text, "Do you really want to delete?");
    EXPECT_EQ(presenter_.last().title, "Delete?");
    EXPECT_EQ(presenter_.last().buttons, forms::vbQuestion | forms::vbYesNo);
    EXPECT_EQ(count("ATT_SD", atttest::kLea), 0);
    EXPECT_TRUE(status(21, "CERTIFICATE_NUMBER").isNull());
    EXPECT_TRUE(status(21, "NUM_RECORD").isNull());
    for (int form : {110, 111, 112, 95}) EXPECT_TRUE(status(form, "NUM_ERROR").isNull()) << form;
    EXPECT_EQ(count("VEMO_FORM_NOTES", atttest::kLea), 0);

    presenter_.answerMsgBox(forms::vbOK);
    screen.cmdDelete->click();
    EXPECT_EQ(presenter_.last().text, "No record(s) to delete");
}

TEST_F(AttSdScreen, ARefusedStatusResetKeepsTheDeletedRow) {
    statusRows(1);
    savedRow(1);
    execute(
        "UPDATE LEA_FORMS_STATUS SET CERTIFICATE_NUMBER = 5, NUM_RECORD = 1 WHERE FORM_NO = 21");
    execute("INSERT INTO VEMO_FORM_NOTES VALUES (2004, 1, 98, 98765, 0, 'ATT_SD', 'a note')");
    rwtest::query(db_.databasePath(),
                  "CREATE TRIGGER refuse_status BEFORE UPDATE ON LEA_FORMS_STATUS "
                  "WHEN OLD.FORM_NO = 21 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    app::frmATT_SD& screen = open(context());
    presenter_.answerMsgBox(forms::vbYes);
    screen.cmdDelete->click();
    ASSERT_FALSE(reports_.empty());
    EXPECT_EQ(count("ATT_SD", atttest::kLea), 1);
    EXPECT_EQ(vb::CLng(status(21, "CERTIFICATE_NUMBER")), 5);
    EXPECT_EQ(vb::CLng(status(110, "NUM_ERROR")), 3);
    EXPECT_EQ(count("VEMO_FORM_NOTES", atttest::kLea), 1);

    // The screen still stands on the row: the next Delete takes it.
    rwtest::query(db_.databasePath(), "DROP TRIGGER refuse_status");
    presenter_.answerMsgBox(forms::vbYes);
    screen.cmdDelete->click();
    EXPECT_EQ(count("ATT_SD", atttest::kLea), 0);
    EXPECT_TRUE(status(21, "CERTIFICATE_NUMBER").isNull());
}

TEST_F(AttSdScreen, PrintNeedsASavedFormWithoutUnsavedChanges) {
    statusRows(1);
    std::vector<std::string> printed;
    auto previous = app::setScreenPrintHandler(
        [&](app::clsGlobalParam&, const std::string& form, bool) { printed.push_back(form); });
    app::frmATT_SD& screen = open(context());
    presenter_.answerMsgBox(forms::vbOK);
    screen.mnuFile_Print_Click();
    EXPECT_EQ(presenter_.last().text, "No records to print");

    type("ELEM_REGSCHL_KINDER", "1");
    presenter_.answerMsgBox(forms::vbOK);
    screen.mnuFile_Print_Click();
    EXPECT_EQ(presenter_.last().text, "Current record not saved and cannot be printed");
    EXPECT_EQ(presenter_.last().buttons, forms::vbInformation);

    screen.cmdRecalculate->click();
    screen.mnuFile_Print_Click();
    EXPECT_EQ(printed, std::vector<std::string>{"ATT_SD"});
    app::setScreenPrintHandler(previous);
}

}  // namespace
