// Screen notes and prior-year corrections, driven through their dialogs with scripted answers.
#include <gtest/gtest.h>

#include "StatusFixture.h"
#include "app/status/FormNotes.h"
#include "app/status/PYCorrection.h"
#include "app/status/StatusFlags.h"
#include "app/status/frmCORRECTION_REASON.h"
#include "app/status/frmFormNote.h"
#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/Presenter.h"
#include "forms/TextBox.h"
#include "vb/Conversion.h"

using namespace app;

namespace rwtest {
namespace {

class Notes : public StatusTest {
  protected:
    void SetUp() override {
        StatusTest::SetUp();
        gp = leaRecord(21, "ATT_SD");
        gp.FormDisplayName = "School District Attendance";
        gp.FiscalYearText = "2004-05";
        gp.PeriodText = "P-2";
        gp.CountyName = "Larchmere County";
        gp.DistrictName = "Larchmere Unified";
    }
    void screenData(int period = 2) {
        exec(
            "INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
            "CERT_KEY) VALUES (2004, " +
            std::to_string(period) + ", 98, 98765, 0, 1)");
    }
    // Opens the note dialog and runs `action` on it while it is shown.
    void withDialog(const std::function<void(frmFormNote&)>& action) {
        presenter.answerModal([action](forms::Form& f) { action(dynamic_cast<frmFormNote&>(f)); });
        ShowFormNote(gp);
    }
    vb::Variant storedNote() {
        return value(
            "select FORM_NOTE from VEMO_FORM_NOTES where FISCAL_YEAR = 2004 and "
            "COUNTY_ID = 98 and SCHOOL_DISTRICT_ID = 98765 and FORM_NAME = 'ATT_SD'");
    }

    clsGlobalParam gp;
    TestPresenter presenter;
};

// A note that cannot be stored yet is not let go unasked: closing asks, a Yes that cannot be
// carried out keeps the window with the text, and only a No closes it.
TEST_F(Notes, SavingNeedsTheScreensDataAndTheTextStaysUntilLetGo) {
    bool stayedWithTheText = false;
    withDialog([&](frmFormNote& dlg) {
        EXPECT_EQ(dlg.Caption().toStdString(),
                  "Notes for School District Attendance \\ 2004-05 \\ P-2 \\ Larchmere County \\ "
                  "Larchmere Unified");
        dlg.txtformnote->setText("my note");
        presenter.answerMsgBox(forms::vbOK);
        dlg.cmdSave->click();
        presenter.answerMsgBox(forms::vbYes);
        presenter.answerMsgBox(forms::vbOK);
        dlg.cmdClose->click();
        stayedWithTheText = dlg.isVisible() && dlg.txtformnote->Text() == "my note";
        presenter.answerMsgBox(forms::vbNo);
        dlg.cmdClose->click();
    });
    EXPECT_TRUE(stayedWithTheText);
    EXPECT_EQ(presenter.messages(),
              (std::vector<std::string>{"Cannot save now!", "Do you want to save the data?",
                                        "Cannot save now!", "Do you want to save the data?"}));
    EXPECT_EQ(count("VEMO_FORM_NOTES"), 0);
}

TEST_F(Notes, SaveUpdateCloseAndDelete) {
    screenData();
    withDialog([&](frmFormNote& dlg) {
        dlg.txtformnote->setText("  hello  ");
        presenter.answerMsgBox(forms::vbOK);
        dlg.cmdSave->click();
        dlg.txtformnote->setText("bye");
        presenter.answerMsgBox(forms::vbOK);
        dlg.cmdSave->click();
        dlg.cmdClose->click();
    });
    EXPECT_EQ(count("VEMO_FORM_NOTES"), 1);  // the same row twice
    EXPECT_EQ(vb::CStr(storedNote()), "bye");

    // Blanked and closed with the button: the stored note stays, nothing is asked.
    withDialog([&](frmFormNote& dlg) {
        EXPECT_EQ(dlg.txtformnote->Text(), "bye");
        dlg.txtformnote->setText("   ");
        dlg.cmdClose->click();
    });
    EXPECT_EQ(vb::CStr(storedNote()), "bye");

    // Blanked and closed with the close box: asked, and Yes stores the empty note.
    withDialog([&](frmFormNote& dlg) {
        dlg.txtformnote->setText("");
        presenter.answerMsgBox(forms::vbYes);
        dlg.close();
    });
    EXPECT_EQ(presenter.calls().back().title.toStdString(), "Save Data?");
    EXPECT_EQ(vb::CStr(storedNote()), "");

    // Delete: an empty box has nothing to delete; a typed text is deleted after the question.
    withDialog([&](frmFormNote& dlg) {
        presenter.answerMsgBox(forms::vbOK);
        dlg.cmdDelete->click();
        dlg.txtformnote->setText("x");
        presenter.answerMsgBox(forms::vbYes);
        dlg.cmdDelete->click();
        EXPECT_EQ(dlg.txtformnote->Text(), "");
        dlg.cmdClose->click();
    });
    EXPECT_EQ(presenter.messages()[presenter.messages().size() - 2], "Nothing to delete");
    EXPECT_EQ(count("VEMO_FORM_NOTES"), 0);
}

// The dialog works in a clamped copy of the period and leaves the screen's record alone.
TEST_F(Notes, PeriodIsClampedInTheDialogOnly) {
    gp.ReportPeriod = 5;
    screenData(3);
    withDialog([&](frmFormNote& dlg) {
        dlg.txtformnote->setText("late");
        presenter.answerMsgBox(forms::vbOK);
        dlg.cmdSave->click();
        dlg.cmdClose->click();
    });
    EXPECT_EQ(gp.ReportPeriod, 5);
    EXPECT_EQ(vb::CLng(value("select PERIOD_ID from VEMO_FORM_NOTES")), 3);
}

TEST_F(Notes, DeletingAScreensNotesIgnoresTheCaseOfItsCode) {
    exec("INSERT INTO VEMO_FORM_NOTES VALUES (2004, 2, 98, 98765, 0, 'GATE', 'n')");
    exec("INSERT INTO VEMO_FORM_NOTES VALUES (2004, 3, 98, 98765, 0, 'GATE', 'other period')");
    VemoNotesDeletion(2004, 98765, 98, 0, "Gate", 2);
    EXPECT_EQ(count("VEMO_FORM_NOTES"), 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

class Corrections : public StatusTest {
  protected:
    void SetUp() override {
        StatusTest::SetUp();
        exec("DELETE FROM LEA_FORMS_STATUS");
        exec(
            "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, PY_FORMS_CORRECTED, PY_REASON_CODE) VALUES "
            "(2003, 2, 98, 98765, 0, 21, 1, 'No', 0)");
        // Codes that are not 1, 2, 3 ... in the order they were added.
        exec("INSERT INTO PY_CORRECTION_REASON VALUES (7, 'Other')");
        exec("INSERT INTO PY_CORRECTION_REASON VALUES (5, 'Late data')");
    }
    std::string status = "LEA_FORMS_STATUS where FORM_NO = 21";
    vb::Variant column(const char* c) {
        return value(std::string("select ") + c + " from " + status);
    }
    // The answer runs later, in the caller's ShowCorrectionDialog: it keeps its own copy of the action.
    void withDialog(const std::function<void(frmCORRECTION_REASON&)>& action) {
        // The answer runs later, when the dialog shows: it keeps its own copy of the action.
        presenter.answerModal(
            [action](forms::Form& f) { action(dynamic_cast<frmCORRECTION_REASON&>(f)); });
    }

    const CorrectionKey key = correctionKey(2003, 2, 98, 98765, 0, 21);
    TestPresenter presenter;
};

TEST_F(Corrections, MainWindowModeStoresTheReasonsCode) {
    withDialog([&](frmCORRECTION_REASON& dlg) {
        ASSERT_EQ(dlg.cboRCode->ListCount(), 5);
        EXPECT_EQ(dlg.cboRCode->List(3), "Late data");  // ordered by code: 1 2 3 5 7
        EXPECT_FALSE(dlg.cmdDelete->isEnabled());
        dlg.cboRCode->setListIndex(3);
        dlg.txtnotes->setText("fixed the count");
        presenter.answerMsgBox(forms::vbOK);
        dlg.cmdSave->click();
        EXPECT_TRUE(dlg.cmdDelete->isEnabled());
        dlg.cmdClose->click();  // saved: no question
    });
    ShowCorrectionDialog(key, false);
    EXPECT_EQ(presenter.messages(), (std::vector<std::string>{"Correction details saved"}));
    EXPECT_EQ(vb::CStr(column("PY_FORMS_CORRECTED")), "Yes");
    EXPECT_EQ(vb::CLng(column("PY_REASON_CODE")), 5);
    EXPECT_EQ(vb::CStr(column("PY_CORRECTION_NOTE")), "fixed the count");

    // Opened again: the stored reason and note; Delete resets the three columns.
    withDialog([&](frmCORRECTION_REASON& dlg) {
        EXPECT_EQ(dlg.cboRCode->ListIndex(), 3);
        EXPECT_EQ(dlg.txtnotes->Text(), "fixed the count");
        presenter.answerMsgBox(forms::vbYes);
        dlg.cmdDelete->click();
        EXPECT_EQ(dlg.cboRCode->ListIndex(), -1);
        EXPECT_FALSE(dlg.cmdDelete->isEnabled());
        dlg.cmdClose->click();
    });
    ShowCorrectionDialog(key, false);
    EXPECT_EQ(presenter.calls().back().title.toStdString(), "Delete?");
    EXPECT_EQ(vb::CStr(column("PY_FORMS_CORRECTED")), "No");
    EXPECT_TRUE(column("PY_CORRECTION_NOTE").isNull());
    EXPECT_EQ(vb::CLng(column("PY_REASON_CODE")), 0);

    // A changed reason is asked about on Close; No drops it.
    withDialog([&](frmCORRECTION_REASON& dlg) {
        dlg.cboRCode->setListIndex(0);
        presenter.answerMsgBox(forms::vbNo);
        dlg.cmdClose->click();
    });
    ShowCorrectionDialog(key, false);
    EXPECT_EQ(presenter.calls().back().text.toStdString(), "Do you want to save the data?");
    EXPECT_EQ(vb::CStr(column("PY_FORMS_CORRECTED")), "No");
}

// Closing a saved screen: the dialog insists on a reason and a note, saves silently, and the
// LEA's flag follows.
TEST_F(Corrections, ScreenCloseModeSavesOnClose) {
    exec(
        "UPDATE LEA_FORMS_STATUS SET PY_FORMS_CORRECTED = 'Yes', PY_REASON_CODE = 2, "
        "PY_CORRECTION_NOTE = 'first' WHERE FORM_NO = 21");
    withDialog([&](frmCORRECTION_REASON& dlg) {
        EXPECT_EQ(dlg.cboRCode->ListIndex(), 1);
        EXPECT_EQ(dlg.txtnotes->Text(), "first");
        EXPECT_FALSE(dlg.cmdSave->isEnabled());
        EXPECT_FALSE(dlg.cmdDelete->isEnabled());
        dlg.txtnotes->setText("   ");
        presenter.answerMsgBox(forms::vbOK);
        dlg.cmdClose->click();
        EXPECT_TRUE(dlg.isVisible());  // refused: stays open
        dlg.txtnotes->setText("second");
        dlg.cmdClose->click();
    });
    exec(
        "INSERT INTO QVN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, "
        "PY_LEA_CORRECTED) VALUES (2003, 98, 98765, 0, 3, 'No')");
    EXPECT_TRUE(UpdatePYCorrectionStatus(3, 2003, 2, 98, 98765, 0, 21, true, true, true));
    EXPECT_EQ(presenter.messages(),
              (std::vector<std::string>{"Reason Code / Notes cannot be blank"}));
    EXPECT_EQ(vb::CStr(column("PY_CORRECTION_NOTE")), "second");
    EXPECT_EQ(vb::CLng(column("PY_REASON_CODE")), 2);
    EXPECT_EQ(vb::CStr(value("select PY_LEA_CORRECTED from QVN_LEAS where FISCAL_YEAR = 2003")),
              "Yes");

    // No rows on the screen: nothing happens.
    EXPECT_FALSE(UpdatePYCorrectionStatus(0, 2003, 2, 98, 98765, 0, 21, true, true, true));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A save that finds no status row to write is no success.
TEST_F(Corrections, SavedOnlyWhenTheOneRowWasWritten) {
    withDialog([&](frmCORRECTION_REASON& dlg) {
        exec("DELETE FROM LEA_FORMS_STATUS");
        dlg.cboRCode->setListIndex(0);
        dlg.txtnotes->setText("note");
        dlg.cmdSave->click();
        EXPECT_TRUE(dlg.Changed());
        presenter.answerMsgBox(forms::vbNo);
        dlg.cmdClose->click();
    });
    ShowCorrectionDialog(key, false);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(presenter.messages(), (std::vector<std::string>{"Do you want to save the data?"}));
}

TEST_F(Corrections, LeaFlagFollowsThePeriodLastWorkedOn) {
    exec(
        "INSERT INTO QVN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, "
        "PY_LEA_CORRECTED) VALUES (2003, 98, 98765, 0, 3, 'No')");
    auto flag = [&] {
        return vb::CStr(value("select PY_LEA_CORRECTED from QVN_LEAS where FISCAL_YEAR = 2003"));
    };
    exec("UPDATE LEA_FORMS_STATUS SET PY_FORMS_CORRECTED = 'Yes'");  // corrected in P-2 (2)
    ApplyLeaCorrectionRule(2003, 2, 98, 98765, 0);
    EXPECT_EQ(flag(), "Yes");
    ApplyLeaCorrectionRule(2003, 3, 98, 98765, 0);  // nothing corrected in the Annual
    EXPECT_EQ(flag(), "No");
}

TEST(PYCorrectionFlag, OnlyThePriorYearPeriodsAskForAReason) {
    const std::pair<const char*, bool> cases[] = {{"PY_P2", true},  {"PY_ANNUAL", true},
                                                  {"py_p2", false}, {"1", false},
                                                  {"3", false},     {"", false}};
    for (const auto& [period, pending] : cases) {
        appState().gstrPeriod = period;
        SetPYCorrectionFlag();
        EXPECT_EQ(statusFlags().PYCorrectionPending, pending) << period;
    }
    appState().gstrPeriod.clear();
    statusFlags().PYCorrectionPending = false;
}

}  // namespace
}  // namespace rwtest
