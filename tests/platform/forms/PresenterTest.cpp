// The presenter: scripted answers to message boxes and the "Exception" dialog, modal windows
// driven without an event loop, and the window events around unloading.

#include <gtest/gtest.h>

#include <QTest>

#include "ado/Enums.h"
#include "forms/Buttons.h"
#include "forms/CommonDialog.h"
#include "forms/ErrorDialog.h"
#include "forms/Form.h"
#include "support/TestPresenter.h"
#include "vb/Procedure.h"

using namespace forms;
using rwtest::TestPresenter;

// Answers queue up in the order scripted: the first box takes vbNo, the second vbOK. After each
// box, last() describes the call just answered, so it has to be read before the next one.
TEST(Presenter, MsgBoxIsAnsweredAndItsTextRead) {
    TestPresenter p;
    p.answerMsgBox(vbNo).answerMsgBox(vbOK);
    EXPECT_EQ(MsgBox("Do you want to save the data?", vbYesNo + vbQuestion, "Save"), vbNo);
    EXPECT_EQ(p.last().text, "Do you want to save the data?");
    EXPECT_EQ(p.last().title, "Save");
    // The flags were passed as a sum and are compared as an or: the two agree because a button set
    // and an icon share no bits (4 + 32 = 4 | 32 = 36).
    EXPECT_EQ(p.last().buttons, vbYesNo | vbQuestion);
    EXPECT_EQ(MsgBox("Record saved.", vbInformation), vbOK);
    EXPECT_EQ(p.last().title, "Rollwerk");  // the application title
    EXPECT_EQ(p.pending(), 0u);
}

TEST(Presenter, UnscriptedCallsFailInsteadOfBlocking) {
    TestPresenter p;
    QStringList failures;
    // Collecting the failures in a list lets the test count them and read their wording.
    p.onFailure = [&](const QString& m) { failures << m; };
    // Nothing is queued, so the box falls back to a refusing answer its buttons offer: Cancel
    // here, No below where there is no Cancel.
    EXPECT_EQ(MsgBox("Delete?", vbYesNoCancel), vbCancel);
    p.answerInput(QString("x"));
    EXPECT_EQ(MsgBox("Sure?", vbYesNo), vbNo);  // the next answer is of another kind
    EXPECT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures[0].contains("Delete?"));
}

TEST(Presenter, InputBoxAndFileDialog) {
    TestPresenter p;
    // std::nullopt stands for the user cancelling, both here and for the file dialog.
    p.answerInput(QString("42")).answerInput(std::nullopt);
    EXPECT_EQ(InputBox("Enter the year"), "42");
    EXPECT_EQ(InputBox("Enter the year"), "");  // cancelled

    p.answerFile(QString("/tmp/status")).answerFile(std::nullopt);
    CommonDialog dlg;
    dlg.Filter = "Text (*.txt)|*.txt";
    dlg.DefaultExt = "txt";
    dlg.Flags = cdlOFNOverwritePrompt;
    EXPECT_TRUE(dlg.ShowSave());
    // The scripted path has no extension, so DefaultExt is appended: "/tmp/status" becomes
    // "/tmp/status.txt".
    EXPECT_EQ(dlg.FileName, "/tmp/status.txt");
    EXPECT_TRUE(p.last().file.save);
    EXPECT_EQ(p.last().file.flags, cdlOFNOverwritePrompt);
    // With CancelError set, the queued std::nullopt comes out of ShowOpen as a thrown vb::Err with
    // the number cdlCancel, so the line after the call must not be reached.
    dlg.CancelError = true;
    try {
        dlg.ShowOpen();
        ADD_FAILURE() << "cancelling did not raise";
    } catch (const vb::Err& e) {
        EXPECT_EQ(e.Number, cdlCancel);
    }
}

TEST(Presenter, ExceptionDialogAnswersRetryAndIgnore) {
    TestPresenter p;
    int exitCode = -1;
    bool cleaned = false;
    // Declared after exitCode and cleaned, which the handler installed below holds by reference,
    // so it is destroyed while both still exist.
    vb::ScopedErrorHandler restore(nullptr);
    installErrorHandler(
        {"Rollwerk", "4.0.5", [&] { cleaned = true; }, [&](int c) { exitCode = c; }, {}});

    // Retry repeats the failing step, Ignore goes on with the next.
    p.answerError(vbRetry).answerError(vbIgnore);
    int tries = 0;
    bool next = false;
    vb::Procedure proc("frmMain", "Form_Load");
    proc.step([&] {
        // The first run throws and is answered Retry, the second throws and is answered Ignore, so
        // tries stops at 2. The third run, which would have succeeded, never happens.
        if (++tries < 3) throw vb::Err(13, "Type mismatch");
    });
    EXPECT_EQ(tries, 2);
    proc.step([&] { next = true; });
    EXPECT_TRUE(next);
    EXPECT_EQ(p.calls().size(), 2u);
    EXPECT_EQ(p.last().title, "Exception");
    EXPECT_EQ(p.last().text,
              "Error No: 13\nDescription: Type mismatch\nProject: Rollwerk\nSource: frmMain\n"
              "Procedure: Form_Load\nVersion: 4.0.5");
    EXPECT_EQ(exitCode, -1);

    // Abort cleans up and ends the program with a non-zero code.
    p.answerError(vbAbort);
    // The exit callback of this test only records the code and returns, so handleError comes back
    // and its Abort can be checked.
    EXPECT_EQ(vb::handleError(vb::Err(5, "Invalid procedure call or argument"), "modMain", "Main"),
              vb::ErrAction::Abort);
    EXPECT_TRUE(cleaned);
    EXPECT_NE(exitCode, 0);
    // -1 is the starting value: any other shows that the exit callback was called.
    EXPECT_NE(exitCode, -1);
}

TEST(Presenter, AFailureOfTheDatabaseIsToldInWordsWithItsOwnTextAsTheDetail) {
    struct Case {
        long number;
        const char* description;
        const char* reason;  // empty: not the database's, the description stays
    };
    // The wording decides as well as the number. Two rows share adErrProvider and "database is
    // locked" but differ in reason, because in one the wait was given up; the NOT NULL row is
    // recognised even with number 0. A provider error with no known wording gets the general
    // "refused the change", while 13 and 5 are not taken for the database's, though the latter
    // names a table.
    const Case cases[] = {
        {ado::adErrProvider,
         "attempt to write a readonly database\nStatement: UPDATE ATT_SD SET X = ?",
         "the database is read-only: the program may not change its file or folder"},
        {ado::adErrProvider, "database or disk is full\nStatement: INSERT INTO ATT_SD VALUES (?)",
         "the disk is full"},
        {ado::adErrProvider,
         "The database is in use by another connection and stayed locked (database is locked)"
         "\nStatement: UPDATE LEA_FORMS_STATUS SET NUM_ERROR = 0",
         "another program has the database file locked; try again when it has finished"},
        {ado::adErrProvider,
         "The wait for another program that has the database open was given up (database is "
         "locked)\nStatement: BeginTrans",
         "you gave up waiting for another program that has the database open"},
        {ado::adErrRowNotLocated,
         "Row cannot be located for updating. Some values may have been changed since it was "
         "last read.\nStatement: UPDATE ATT_SD SET X = ? WHERE Y = ?",
         "the record was changed by someone else since it was read; close the screen and open it "
         "again"},
        {ado::adErrProvider,
         "UNIQUE constraint failed: ATT_SD.FISCAL_YEAR, ATT_SD.PERIOD_ID\nStatement: INSERT INTO "
         "ATT_SD (FISCAL_YEAR) VALUES (?)",
         "a record with the same key is stored already"},
        {0, "NOT NULL constraint failed: ATT_SD.SCHOOL_DISTRICT_ID\nStatement: INSERT INTO ATT_SD",
         "a value the record must have is missing"},
        {ado::adErrFieldTooSmall,
         "The field 'NOTE' is too small for the text: 300 characters, at most 255",
         "a text is longer than its field can hold"},
        {ado::adErrProvider, "refused\nStatement: UPDATE ATT_SD SET X = ?",
         "the database refused the change"},
        {13, "Type mismatch", ""},
        {5, "ATT_SD has no primary key", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const FailureText t = describeFailure(c.number, c.description);
        EXPECT_EQ(t.database, *c.reason != '\0');
        EXPECT_EQ(t.reason.toStdString(), *c.reason ? c.reason : c.description);
        // The full original text moves to the detail only when a reason replaces it; otherwise it
        // is already the reason and the detail stays empty.
        EXPECT_EQ(t.detail.toStdString(), *c.reason ? c.description : "");
    }
    // sentence() turns the reason, kept in lower case without a full stop, into one that can stand
    // alone.
    EXPECT_EQ(describeFailure(ado::adErrProvider, "database or disk is full").sentence(),
              "The disk is full.");

    // The "Exception" dialog: the reason as its description, the database's text as its detail.
    TestPresenter p;
    vb::ScopedErrorHandler restore(nullptr);
    installErrorHandler({"Rollwerk", "4.0.5", {}, [](int) {}, {}});
    p.answerError(vbIgnore);
    vb::handleError(vb::Err(ado::adErrProvider, cases[0].description), "clsDataAccess",
                    "SubmitRecordset");
    EXPECT_EQ(p.last().text,
              "Error No: -2147467259\nDescription: The database is read-only: the program may not "
              "change its file or folder.\nProject: Rollwerk\nSource: clsDataAccess\nProcedure: "
              "SubmitRecordset\nVersion: 4.0.5");
    // The statement that failed is absent from the dialog's text but kept here.
    EXPECT_EQ(p.last().detail.toStdString(), cases[0].description);
}

namespace {

// Logs its load and unload events in order. Its two buttons end a modal show differently: ok
// unloads the window, cancel merely hides it.
class Dialog : public Form {
  public:
    Dialog() {
        setName("frmDialog");
        setCaption("Pick");
        ok = new CommandButton(this);
        ok->setDefault(true);
        cancel = new CommandButton(this);
        cancel->setCancel(true);
        QObject::connect(ok, &CommandButton::Click, [this] { Unload(); });
        QObject::connect(cancel, &CommandButton::Click, [this] { Hide(); });
    }
    void Form_Load() override { log << "Load"; }
    void Form_QueryUnload(int& cancelIt, int mode) override {
        log << QString("QueryUnload %1").arg(mode);
        // A non-zero cancelIt vetoes the unload, and Form_Unload is then not expected to follow.
        cancelIt = refuse ? 1 : 0;
    }
    void Form_Unload(int&) override { log << "Unload"; }
    CommandButton* ok;
    CommandButton* cancel;
    QStringList log;
    bool refuse = false;
};

}  // namespace

TEST(Presenter, ModalShowRunsTheScriptInsteadOfWaiting) {
    TestPresenter p;
    Dialog d;
    // The script must be queued before Show, which runs it in place of waiting for a user. The
    // cast holds because the only form shown here is a Dialog.
    p.answerModal([](Form& f) { static_cast<Dialog&>(f).ok->click(); });
    d.Show(vbModal);
    // Mode 1 means that code asked for the unload, here the Click handler of ok, rather than the
    // user closing the window.
    EXPECT_EQ(d.log.join(","), "Load,QueryUnload 1,Unload");
    EXPECT_FALSE(d.Loaded());
    EXPECT_EQ(p.last().title, "frmDialog");
    EXPECT_EQ(p.last().text, "Pick");

    // Esc clicks the Cancel button, which only hides: the show returns with the window loaded.
    p.answerModal([](Form& f) { QTest::keyClick(&f, Qt::Key_Escape); });
    // The same object is shown again after its unload, which loads it anew.
    d.Show(vbModal);
    EXPECT_TRUE(d.Loaded());
    EXPECT_FALSE(d.isVisible());

    // A refused unload keeps the window.
    d.refuse = true;
    // Unload reports the veto by returning false.
    EXPECT_FALSE(d.Unload());
    EXPECT_TRUE(d.Loaded());
}
