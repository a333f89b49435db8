// The close question, and the Annual Check/Save question about the necessary small schools.

#include <gtest/gtest.h>

#include <functional>

#include "ScreenFixture.h"
#include "app/status/StatusFlags.h"
#include "vb/Conversion.h"

namespace {

using atttest::AttSdScreen;
using Kind = forms::ScriptedPresenter::Kind;

// The cases run against one database, so the Yes case has to come last: the three before it must
// leave ATT_SD empty, and its count of 1 then shows that the save on close stored the row.
TEST_F(AttSdScreen, CloseAsksToSaveAChangedScreenAndCancelKeepsItOpen) {
    struct Case {
        const char* what;
        bool change;
        int answer;  // 0: no question expected
        bool staysOpen;
        long rows;
    };
    const Case cases[] = {
        {"unchanged", false, 0, false, 0},
        {"No", true, forms::vbNo, false, 0},
        {"Cancel", true, forms::vbCancel, true, 0},
        {"Yes", true, forms::vbYes, false, 1},
    };
    statusRows(1);
    for (const Case& c : cases) {
        // Forgets the calls of the case before, so that the count of 1 below covers this case
        // alone.
        presenter_.clear();
        app::frmATT_SD& screen = open(context());
        if (c.change) type("ELEM_REGSCHL_KINDER", "3");
        // The answer has to be waiting before the click, because the question comes up while
        // cmdClose is still being handled.
        if (c.answer) presenter_.answerMsgBox(c.answer);
        screen.cmdClose->click();
        if (c.answer) {
            // A missing question ends the test here, before last() would read from an empty list
            // of calls.
            ASSERT_EQ(presenter_.calls().size(), 1u) << c.what;
            EXPECT_EQ(presenter_.last().text, "Do you want to save the data?");
            EXPECT_EQ(presenter_.last().title, "Save Data?");
            EXPECT_EQ(presenter_.last().buttons, forms::vbQuestion | forms::vbYesNoCancel);
        } else {
            EXPECT_TRUE(presenter_.calls().empty()) << c.what;
        }
        EXPECT_EQ(screen.Loaded(), c.staysOpen) << c.what;
        EXPECT_EQ(count("ATT_SD", atttest::kLea), c.rows) << c.what;
    }
    // The save on close calculates and writes the status row, without an edit check.
    EXPECT_EQ(vb::CDbl(attSd("ELEM_ADA_TOT")), 3);
    EXPECT_FALSE(status(21, "LAST_MODIFIED_DATE").isNull());
    EXPECT_TRUE(status(21, "LAST_EDIT_CHECK_DATE").isNull());
    EXPECT_EQ(count("Error_Log"), 0);
}

TEST_F(AttSdScreen, ASaveInCorrectionModeAsksForTheReasonWhenTheScreenCloses) {
    statusRows(1);
    // The context is a named variable here because the correction mode must be set in it before
    // the screen is opened.
    app::ScreenContext c = context();
    c.correctionMode = true;
    app::frmATT_SD& screen = open(std::move(c));
    type("ELEM_REGSCHL_KINDER", "2");
    screen.cmdRecalculate->click();
    // Unloads the dialog without entering a reason; the screen must still close afterwards.
    presenter_.answerModal([](forms::Form& dialog) { dialog.Unload(); });
    screen.cmdClose->click();
    // One call in all: the save has already cleared the changes, so the reason dialog comes up
    // without the save question before it.
    ASSERT_EQ(presenter_.calls().size(), 1u);
    EXPECT_EQ(presenter_.last().kind, Kind::ModalForm);
    EXPECT_EQ(presenter_.last().title, "frmCORRECTION_REASON");
    EXPECT_FALSE(screen.Loaded());
    // This flag belongs to the whole program, not to the screen, so one left set would outlive the
    // closed form.
    EXPECT_FALSE(app::statusFlags().PYCorrectionPending);
}

// At the Annual period: a saved row, one necessary small elementary school, and form 111
// certified.
class AnnualCheck : public AttSdScreen {
  protected:
    void SetUp() override {
        AttSdScreen::SetUp();
        statusRows(3);
        savedRow(3);
        // The values follow the table's own column order, as no columns are named. The school
        // starts with 3 teachers, and the tests tell a zeroed record from an untouched one by that
        // number.
        execute("INSERT INTO BRL_SD_NSES_ADA VALUES (2004, 3, 98, 98765, 9802005, 3, 40.5, 1, 12)");
    }
    // Reads the school's record back from the database; kLea is a piece of SQL condition, which
    // the period narrows to the Annual row.
    vb::Variant school(const std::string& column) {
        return stored("BRL_SD_NSES_ADA", column, std::string(atttest::kLea) + " AND PERIOD_ID = 3");
    }
};

// Expected when both the elementary and the high school figures for the extended year are zero, as
// on a screen where just a kindergarten figure was typed. The text is compared whole, line breaks
// included.
const char* const kBothQuestion =
    "Saving zero data for Extended Year Special Day Class and Extended\r\n"
    "Year SNF will zero all Necessary Small School records.\r\n"
    "Do you wish to continue?";
const char* const kElementaryQuestion =
    "Saving zero elementary data for Extended Year Special Day Class and Extended\r\n"
    "Year SNF will zero all Necessary Small Elementary School records.\r\n"
    "Do you wish to continue?";

// No gives up the whole command: the typed 9 goes back to the stored 0, the school keeps its 3
// teachers and form 21 gets no edit check date. A single answer is enough because no edit check
// message follows.
TEST_F(AnnualCheck, NoCancelsTheEditsAndWritesNothing) {
    app::frmATT_SD& screen = open(context(3));
    type("ELEM_REGSCHL_KINDER", "9");
    type("ExtSpEdSNF56836High", "1");  // the high school pair is not zero: the elementary question
    presenter_.answerMsgBox(forms::vbNo);
    screen.cmdEditCheck->click();
    ASSERT_EQ(presenter_.calls().size(), 1u);
    EXPECT_EQ(presenter_.last().text, kElementaryQuestion);
    EXPECT_EQ(presenter_.last().buttons, forms::vbExclamation | forms::vbYesNo);
    EXPECT_EQ(presenter_.last().title, "Rollwerk");
    EXPECT_EQ(page().ColumnValue("ELEM_REGSCHL_KINDER"), 0);
    EXPECT_FALSE(screen.Changed());
    EXPECT_EQ(vb::CDbl(attSd("ELEM_REGSCHL_KINDER", 3)), 0);
    EXPECT_EQ(vb::CDbl(school("NumberOfTeacher")), 3);
    EXPECT_TRUE(status(21, "LAST_EDIT_CHECK_DATE", 3).isNull());
}

TEST_F(AnnualCheck, YesZeroesTheSchoolsRenewsTheirCertificateAndChecks) {
    app::frmATT_SD& screen = open(context(3));
    type("ELEM_REGSCHL_KINDER", "9");
    // The answers are used in the order given: Yes for the question about the schools, then OK for
    // the message that the check has passed.
    presenter_.answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    screen.cmdEditCheck->click();
    EXPECT_TRUE(reports_.empty()) << reports_.front().description;
    EXPECT_EQ(presenter_.calls().front().text, kBothQuestion);
    EXPECT_EQ(presenter_.last().text, "The data has passed the edit check process");

    for (const char* column : {"NumberOfTeacher", "ELEM_ADA_GRADEK8", "FundingModel"}) {
        EXPECT_EQ(vb::CDbl(school(column)), 0) << column;
    }
    auto row = query(std::string("SELECT * FROM BRL_SD_NSES_ADA WHERE ") + atttest::kLea);
    // Works the key out again from the stored, already zeroed row. The form's certificate is in
    // turn the checksum of the keys written as decimal text, which with one school is the text of
    // this single key.
    const int32_t key = crc(app::fcnGetStringForCertKey("BRL_SD_NSES_ADA", *row));
    EXPECT_EQ(vb::CLng(row->Value("CERT_KEY")), key);
    EXPECT_EQ(vb::CLng(status(111, "CERTIFICATE_NUMBER", 3)), crc(std::to_string(key)));
    EXPECT_EQ(vb::CStr(status(111, "LAST_EDIT_CHECK_DATE", 3)),
              vb::CStr(status(111, "LAST_MODIFIED_DATE", 3)));
    // 77 is the number the form had before the command; form 111 still has it too when the zeroing
    // fails.
    EXPECT_EQ(vb::CLng(status(112, "CERTIFICATE_NUMBER", 3)), 77);  // no high school rows
    // Then the Check/Save itself; at the Annual period forms 111 and 112 keep their status.
    EXPECT_EQ(vb::CDbl(attSd("ELEM_REGSCHL_KINDER", 3)), 9);
    EXPECT_FALSE(status(21, "LAST_EDIT_CHECK_DATE", 3).isNull());
    EXPECT_EQ(vb::CLng(status(112, "NUM_ERROR", 3)), 3);
    EXPECT_TRUE(status(110, "NUM_ERROR", 3).isNull());
}

// Unlike No, a failure keeps the typed 9 and leaves the screen changed, so nothing the user
// entered is lost. In the database the 3 teachers, the 77 on form 111 and the stored 0 all stay.
TEST_F(AnnualCheck, AFailedZeroingIsUndoneAndKeepsTheEdits) {
    refuseUpdates("BRL_SD_NSES_ADA");
    app::frmATT_SD& screen = open(context(3));
    type("ELEM_REGSCHL_KINDER", "9");
    presenter_.answerMsgBox(forms::vbYes);
    screen.cmdEditCheck->click();
    ASSERT_FALSE(reports_.empty());
    EXPECT_EQ(page().ColumnValue("ELEM_REGSCHL_KINDER"), 9);
    EXPECT_TRUE(screen.Changed());
    EXPECT_EQ(vb::CDbl(school("NumberOfTeacher")), 3);
    EXPECT_EQ(vb::CLng(status(111, "CERTIFICATE_NUMBER", 3)), 77);
    EXPECT_EQ(vb::CDbl(attSd("ELEM_REGSCHL_KINDER", 3)), 0);
}

TEST_F(AnnualCheck, NoQuestionOutsideAnnualWithoutASavedRowOrWithoutACertifiedForm) {
    struct Case {
        const char* what;
        // Changes the database just before the case opens its screen. The P-2 case adds rows for
        // period 2 and leaves the Annual rows alone, so there it is the period that rules the
        // question out.
        std::function<void()> prepare;
        int period;
    };
    // In this order: each case leaves the database as the next one expects it.
    const Case cases[] = {
        {"P-2",
         [this] {
             statusRows(2);
             savedRow(2);
         },
         2},
        {"no saved row", [this] { execute("DELETE FROM ATT_SD WHERE PERIOD_ID = 3"); }, 3},
        {"no certificate on 111 or 112",
         [this] {
             execute(
                 "UPDATE LEA_FORMS_STATUS SET CERTIFICATE_NUMBER = NULL WHERE FORM_NO IN "
                 "(111, 112)");
         },
         3},
    };
    for (const Case& c : cases) {
        c.prepare();
        presenter_.clear();
        app::frmATT_SD& screen = open(context(c.period));
        // One answer for one message: if the question about the schools came up as well, the count
        // of calls below would no longer be 1.
        presenter_.answerMsgBox(forms::vbOK);  // the edit check passes
        screen.cmdEditCheck->click();
        ASSERT_EQ(presenter_.calls().size(), 1u) << c.what;
        EXPECT_EQ(presenter_.last().text, "The data has passed the edit check process") << c.what;
        EXPECT_EQ(vb::CDbl(school("NumberOfTeacher")), 3) << c.what;
    }
}

}  // namespace
