// The signer's questions driven through their controls, against the answers stored.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <functional>

#include "../status/StatusFixture.h"
#include "app/certify/CertificationQuestions.h"
#include "app/certify/frmQuestions.h"
#include "forms/Buttons.h"
#include "forms/Containers.h"
#include "forms/BoxTip.h"
#include "forms/TextBox.h"

namespace {

using app::frmQuestions;

// Drives the frmQuestions window through its own controls and compares the rows in VemoLeaNotes
// with what was entered. A test queues its action with the presenter before the window is shown,
// so checks inside the action see the open form and checks after it see what reached the file. The
// logon group decides which panel appears and which TYPE is stored: 3 answers as DISTRICT, 2 as
// COUNTY, 7 as TAX, and 6 gets no panel. The last two tests enter through
// RunCertificationQuestions, which puts one window in front of several LEAs. The cancelled flag is
// shared by the whole program, so it is reset before each test.
class Questions : public rwtest::StatusTest {
  protected:
    void SetUp() override {
        StatusTest::SetUp();
        // Tests for another group overwrite this after SetUp and before the window opens, as the
        // form goes by the group current at that time.
        program().LogonUserGroup = 3;
        // The flag outlives the form that set it, so a cancel in an earlier test could otherwise
        // still read as true here.
        app::QuestionsCancelled() = false;
    }
    // Opens the questions for district 61630 of county 7, P-2 of 2004, and runs `action` in them.
    void withQuestions(const std::function<void(frmQuestions&)>& action,
                       const std::string& districtName = "Alder") {
        // The key fields are filled before Show because the stored answers for this key are
        // already on the controls when the action runs.
        frmQuestions form;
        form.CtyId = 7;
        form.distid = 61630;
        form.YearId = 2004;
        form.PeriodId = 2;
        form.SchId = 0;
        form.SchDistName = districtName;
        // Queued before Show, since the modal call plays the action before it returns. The cast to
        // a reference throws if some other form turns up, so an action is not run on the wrong
        // window.
        presenter.answerModal([action](forms::Form& f) { action(dynamic_cast<frmQuestions&>(f)); });
        form.Show(forms::vbModal);
    }
    // Rows as "a|b" lines, read from the file.
    std::string table(const std::string& sql) {
        std::string out;
        for (const auto& row : rwtest::query(db.databasePath(), sql)) {
            if (!out.empty()) out += "\n";
            // The separator goes before each column but the first, so empty texts keep their
            // place: 0, empty, empty reads "0||". A Null reads "<null>", which tells it from an
            // empty text.
            for (size_t i = 0; i < row.size(); ++i) out += (i ? "|" : "") + row[i];
        }
        return out;
    }
    // Filters by county and type only, not by year, period or district, so a second row written by
    // mistake shows up as an extra line or as a count of 2.
    std::string stored(const std::string& columns, const std::string& type = "DISTRICT") {
        return table("SELECT " + columns + " FROM VemoLeaNotes WHERE COUNTY_ID = 7 AND TYPE = '" +
                     type + "'");
    }
    // ASSERT_NE needs a void function and leaves only this one: a missing button is reported and
    // the caller goes on with its next line.
    static void click(forms::OptionButton* b) {
        ASSERT_NE(b, nullptr);
        b->setValue(true);
    }
    rwtest::TestPresenter presenter;
};

// With nothing stored, both questions start at No, which already counts as an answer. The choice
// between Option3 and Option4 is then all that OK depends on.
TEST_F(Questions, FirstExportStartsAtNoAndOkWaitsForTheCertificateNumbers) {
    withQuestions([&](frmQuestions& q) {
        EXPECT_TRUE(q.panel("fraDistrict")->isVisible());
        EXPECT_FALSE(q.panel("fraCounty")->isVisible());
        for (const char* name : {"optNo1District", "optNo2District"})
            EXPECT_TRUE(q.option(name)->Value()) << name;
        // A comment belongs to a Yes, so its box stays disabled while No is chosen.
        EXPECT_FALSE(q.commentBox("txtQn1CommentsDistrict")->isEnabled());
        EXPECT_FALSE(q.cmdOK->isEnabled());
        click(q.option("Option4"));
        EXPECT_TRUE(q.cmdOK->isEnabled());
        // Going back to Option3 must disable OK again; a form that only ever unlocked the button
        // would pass the check before this one and fail here.
        click(q.option("Option3"));
        EXPECT_FALSE(q.cmdOK->isEnabled());
        click(q.option("Option4"));
        q.cmdOK->click();
        EXPECT_FALSE(q.Loaded());
    });
    EXPECT_FALSE(app::QuestionsCancelled());
    // Both No answers are stored as 0 with empty comments, and the unset school name as empty
    // text, while Qn3 and its comment stay Null. That is why the expected line ends in
    // "0|0|||<null>|<null>".
    EXPECT_EQ(stored("SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, TYPE, Qn1, "
                     "Qn2, Qn1Comments, Qn2Comments, Qn3, Qn3Comments"),
              "61630|0|Alder||DISTRICT|0|0|||<null>|<null>");
}

// Two openings over one row: the first is refused once and then inserts, the second reads that row
// back and updates it.
TEST_F(Questions, YesNeedsACommentAndReopeningShowsTheStoredAnswers) {
    withQuestions([&](frmQuestions& q) {
        click(q.option("Option4"));
        click(q.option("optYes2District"));
        EXPECT_TRUE(q.commentBox("txtQn2CommentsDistrict")->isEnabled());
        // Blanks alone do not count as a comment: OK shows the message, leaves the window open and
        // writes no row.
        q.commentBox("txtQn2CommentsDistrict")->setText("   ");
        // The reply has to be waiting before the click, because the message box opens while OK is
        // being handled.
        presenter.answerMsgBox(forms::vbOK);
        q.cmdOK->click();
        EXPECT_TRUE(q.Loaded());
        EXPECT_EQ(presenter.messages().back(),
                  "Please provide details of any data modified by you received from any charter "
                  "school");
        EXPECT_EQ(stored("COUNT(*)"), "0");
        // The outer blanks matter: the check looks past them, but the text is stored and later
        // shown untrimmed.
        q.commentBox("txtQn2CommentsDistrict")->setText(" Grades moved ");
        q.cmdOK->click();
    });
    EXPECT_EQ(stored("Qn1, Qn2, Qn2Comments"), "0|1| Grades moved ");

    // A later OK keeps key, names and type, and Yes after No brings back what was read.
    withQuestions(
        [&](frmQuestions& q) {
            EXPECT_TRUE(q.option("optYes2District")->Value());
            EXPECT_TRUE(q.commentBox("txtQn2CommentsDistrict")->isEnabled());
            EXPECT_EQ(q.commentBox("txtQn2CommentsDistrict")->Text(), " Grades moved ");
            // The stored answers come back, the certificate choice does not, so Option4 has to be
            // picked at each opening before OK is enabled.
            EXPECT_FALSE(q.cmdOK->isEnabled());
            // This text gets lost on purpose of the check: No empties the box, and Yes then
            // restores " Grades moved " as it was read at opening, not "typed".
            q.commentBox("txtQn2CommentsDistrict")->setText("typed");
            click(q.option("optNo2District"));
            EXPECT_EQ(q.commentBox("txtQn2CommentsDistrict")->Text(), "");
            EXPECT_FALSE(q.commentBox("txtQn2CommentsDistrict")->isEnabled());
            click(q.option("optYes2District"));
            EXPECT_EQ(q.commentBox("txtQn2CommentsDistrict")->Text(), " Grades moved ");
            click(q.option("optYes1District"));
            // A lone line break passes where three blanks were refused, so only blanks are
            // discounted. It is stored as it stands.
            q.commentBox("txtQn1CommentsDistrict")->setText("\n");
            click(q.option("Option4"));
            q.cmdOK->click();
        },
        "Other name");
    // One row with the name Alder shows an update in place: the second opening carried "Other
    // name", and the stored name was left alone.
    EXPECT_EQ(stored("COUNT(*), SCHOOL_DISTRICT_NAME, Qn1, Qn1Comments, Qn2"), "1|Alder|1|\n|1");
}

// A comment takes at most what its column holds (255 characters): a key past it is refused and a
// paste past it refused whole, also onto a stored comment of full length, with the tip naming the
// limit; OK then stores it instead of failing.
TEST_F(Questions, ACommentTakesAtMostWhatItsColumnHolds) {
    // Five characters more than the column holds, so the box should stop at 255 and refuse the
    // last five keys.
    const std::string typed(260, 'x');
    withQuestions([&](frmQuestions& q) {
        click(q.option("Option4"));
        click(q.option("optYes1District"));
        forms::TextBox* box = q.commentBox("txtQn1CommentsDistrict");
        box->SetFocus();
        QTest::keyClicks(box->plainEdit(), QString::fromStdString(typed));
        EXPECT_EQ(box->Text().size(), 255);
        EXPECT_GT(presenter.beeps(), 0);
        EXPECT_EQ(forms::shownTip(box), "At most 255 characters");
        q.cmdOK->click();
        EXPECT_FALSE(q.Loaded());
    });
    EXPECT_EQ(stored("LENGTH(Qn1Comments)"), "255");
    // Drops what the first opening recorded, so that the beep check in the second one cannot be
    // met by the earlier beeps.
    presenter.clear();
    withQuestions([&](frmQuestions& q) {
        forms::TextBox* box = q.commentBox("txtQn1CommentsDistrict");
        ASSERT_EQ(box->Text().size(), 255);
        box->SetFocus();
        // Puts the caret behind the last character with nothing selected. The 11 pasted characters
        // would make 266, so the paste has no room and the text must stay as it was.
        box->setSelStart(255);
        QApplication::clipboard()->setText(" and a word");
        QTest::keyClick(box->plainEdit(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->Text().toStdString(), std::string(255, 'x'));
        EXPECT_GT(presenter.beeps(), 0);
        EXPECT_EQ(forms::shownTip(box), "At most 255 characters");
        // A comment pasted whole that runs past the column is refused whole, not cut.
        box->setText("");
        QApplication::clipboard()->setText(QString(300, 'y'));
        QTest::keyClick(box->plainEdit(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->Text(), "");
        EXPECT_EQ(forms::shownTip(box), "At most 255 characters");
        // Exactly 255 is the longest text that fits, and OK must be able to write it back over the
        // stored one.
        box->setText(QString(255, 'x'));
        click(q.option("Option4"));
        q.cmdOK->click();
        EXPECT_FALSE(q.Loaded());
    });
    EXPECT_EQ(stored("COUNT(*), LENGTH(Qn1Comments)"), "1|255");
}

TEST_F(Questions, CancelWritesNothingAndSignersKeepTheirOwnRows) {
    withQuestions([&](frmQuestions& q) {
        click(q.option("Option4"));
        // Option4 was chosen first, so OK would have been possible. The empty table is then due to
        // Cancel and not to an incomplete form.
        q.cmdCancel->click();
    });
    EXPECT_TRUE(app::QuestionsCancelled());
    EXPECT_EQ(stored("COUNT(*)"), "0");

    // A county answer under the same year, period and LEA. The tax signer must neither see its Yes
    // nor overwrite it, so TYPE has to be part of both the lookup and the write.
    exec(
        "INSERT INTO VemoLeaNotes (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, TYPE, Qn1, Qn1Comments) VALUES (2004, 2, 7, 61630, 0, 'COUNTY', 1, 'county')");
    program().LogonUserGroup = 7;
    withQuestions([&](frmQuestions& q) {
        EXPECT_TRUE(q.panel("fraTax")->isVisible());
        EXPECT_TRUE(q.option("optNo1Tax")->Value());
        // Option8 does on the tax panel what Option4 does on the district one: with it chosen, OK
        // goes through.
        click(q.option("Option8"));
        q.cmdOK->click();
    });
    EXPECT_EQ(stored("Qn1, Qn1Comments", "COUNTY"), "1|county");
    EXPECT_EQ(stored("Qn1, Qn1Comments", "TAX"), "0|");
}

// Null, 0 and 2 all read as No and 1 alone as Yes. The 2 is the telling case: a plain test for
// nonzero would turn it into a Yes.
TEST_F(Questions, OnlyAStoredOneIsYes) {
    program().LogonUserGroup = 2;
    struct Case {
        const char* value;
        bool yes;
    };
    for (const Case& c :
         {Case{"NULL", false}, Case{"0", false}, Case{"2", false}, Case{"1", true}}) {
        SCOPED_TRACE(c.value);
        // Leaves a single row per case, so the form cannot pick up the value of the case before.
        exec("DELETE FROM VemoLeaNotes");
        exec(std::string("INSERT INTO VemoLeaNotes (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                         "SCHOOL_DISTRICT_ID, SCHOOL_ID, TYPE, Qn3, Qn3Comments) VALUES (2004, 2, "
                         "7, 61630, 0, 'COUNTY', ") +
             c.value + ", 'x')");
        withQuestions([&](frmQuestions& q) {
            EXPECT_EQ(q.option("optYes3County")->Value(), c.yes);
            EXPECT_EQ(q.option("optNo3County")->Value(), !c.yes);
            q.cmdCancel->click();
        });
    }
}

// With no panel there is nothing to answer, so OK stays disabled. Cancel still closes the window
// and sets the flag, so the caller learns that nothing was signed.
TEST_F(Questions, AGroupWithoutSignerCanOnlyCancel) {
    program().LogonUserGroup = 6;
    withQuestions([&](frmQuestions& q) {
        for (const char* f : {"fraCounty", "fraDistrict", "fraCharter", "fraSELPA", "fraTax"})
            EXPECT_FALSE(q.panel(f)->isVisible()) << f;
        EXPECT_FALSE(q.cmdOK->isEnabled());
        q.cmdCancel->click();
    });
    EXPECT_TRUE(app::QuestionsCancelled());
}

TEST_F(Questions, ARefusedWriteKeepsTheQuestionsOpen) {
    // The abort comes from the database itself, after the form's own checks have passed, so this
    // exercises a failing write and not a missing answer.
    rawSql(
        "CREATE TRIGGER refuse BEFORE INSERT ON VemoLeaNotes BEGIN SELECT RAISE(ABORT, "
        "'disk refused'); END");
    withQuestions([&](frmQuestions& q) {
        click(q.option("Option4"));
        q.cmdOK->click();
        EXPECT_TRUE(q.Loaded());
        // A refused write does not count as answered, even though OK was clicked with complete
        // input.
        EXPECT_FALSE(q.answered());
        // With the trigger gone, a second click is enough: the choices made before the failure are
        // still on the form.
        rawSql("DROP TRIGGER refuse");
        q.cmdOK->click();
        EXPECT_FALSE(q.Loaded());
    });
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(stored("COUNT(*)"), "1");
}

// An export of several LEAs is signed once: one window, showing the first LEA's stored answers,
// and the signer's answers stored for every LEA (each once, whatever its form groups); a row
// already there keeps its key and names.
TEST_F(Questions, AnExportIsSignedOnceForAllItsLeas) {
    // Only the first of the three LEAs has a row beforehand, so one OK must both update and
    // insert.
    exec(
        "INSERT INTO VemoLeaNotes (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, SCHOOL_DISTRICT_NAME, TYPE, Qn1, Qn1Comments, Qn2) VALUES (2004, 2, 7, 61630, "
        "0, 'Alder then', 'DISTRICT', 1, 'Earlier', 0)");
    // The first two pairs name the same LEA and differ only in form group, so four pairs lead to
    // three rows.
    const std::vector<app::CertificationPair> pairs{{7, 61630, 0, "ATT_SD"},
                                                    {7, 61630, 0, "TAX"},
                                                    {7, 61700, 0, "ATT_SD"},
                                                    {8, 61800, 4, "ATT_CS_RL"}};
    // This name goes into the newly inserted rows, whichever LEA they belong to. The existing row
    // keeps "Alder then".
    const app::CertificationContext context{2004, 2, "Alder", ""};
    presenter.answerModal([](forms::Form& f) {
        auto& q = dynamic_cast<frmQuestions&>(f);
        EXPECT_TRUE(q.option("optYes1District")->Value());
        EXPECT_EQ(q.commentBox("txtQn1CommentsDistrict")->Text(), "Earlier");
        q.commentBox("txtQn1CommentsDistrict")->setText("Grades moved");
        q.option("Option4")->setValue(true);
        q.cmdOK->click();
    });
    EXPECT_TRUE(app::RunCertificationQuestions(pairs, context));
    // The one queued answer was used up and a single modal form recorded, so the window was not
    // repeated per pair.
    EXPECT_EQ(presenter.pending(), 0u);
    EXPECT_EQ(presenter.of(rwtest::TestPresenter::Kind::ModalForm).size(), 1u);
    // Sorting by the second column, the district number, fixes the line order that the comparisons
    // below rely on.
    const std::string all =
        "SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_DISTRICT_NAME, "
        "Qn1, Qn1Comments, Qn2 FROM VemoLeaNotes ORDER BY 2";
    EXPECT_EQ(table(all),
              "7|61630|0|Alder then|1|Grades moved|0\n"
              "7|61700|0|Alder|1|Grades moved|0\n"
              "8|61800|4|Alder|1|Grades moved|0");

    // Cancel stores nothing for any of them.
    presenter.answerModal([](forms::Form& f) {
        auto& q = dynamic_cast<frmQuestions&>(f);
        // The answer is changed before the cancel, so a write would be visible: Qn1 of 61700 would
        // turn to 0 and 61900 would gain a row.
        q.option("optNo1District")->setValue(true);
        q.cmdCancel->click();
    });
    EXPECT_FALSE(app::RunCertificationQuestions({{7, 61700, 0, "ATT_SD"}, {7, 61900, 0, "ATT_SD"}},
                                                context));
    EXPECT_TRUE(app::QuestionsCancelled());
    EXPECT_EQ(table(all),
              "7|61630|0|Alder then|1|Grades moved|0\n"
              "7|61700|0|Alder|1|Grades moved|0\n"
              "8|61800|4|Alder|1|Grades moved|0");
}

// The answers of all the LEAs go in one write: one LEA's row refused stores none, and OK again
// stores each LEA's row once.
TEST_F(Questions, ARefusedRowOfOneLeaStoresNoneAndTheRetryStoresEachOnce) {
    // The refused LEA stands in the middle of the list, so a count of 0 also shows that the row of
    // 61630 listed before it was not kept.
    rawSql(
        "CREATE TRIGGER refuse BEFORE INSERT ON VemoLeaNotes WHEN NEW.SCHOOL_DISTRICT_ID = "
        "61700 BEGIN SELECT RAISE(ABORT, 'disk refused'); END");
    const std::vector<app::CertificationPair> pairs{
        {7, 61630, 0, "ATT_SD"}, {7, 61700, 0, "ATT_SD"}, {7, 61800, 0, "ATT_SD"}};
    presenter.answerModal([&](forms::Form& f) {
        auto& q = dynamic_cast<frmQuestions&>(f);
        q.option("Option4")->setValue(true);
        q.cmdOK->click();
        EXPECT_TRUE(q.Loaded());
        EXPECT_EQ(table("SELECT COUNT(*) FROM VemoLeaNotes"), "0");
        rawSql("DROP TRIGGER refuse");
        q.cmdOK->click();
        EXPECT_FALSE(q.Loaded());
    });
    // The result follows how the window ended: true, although the first OK failed.
    EXPECT_TRUE(app::RunCertificationQuestions(pairs, {2004, 2, "Alder", ""}));
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(table("SELECT SCHOOL_DISTRICT_ID, COUNT(*) FROM VemoLeaNotes GROUP BY 1"),
              "61630|1\n61700|1\n61800|1");
}

}  // namespace
