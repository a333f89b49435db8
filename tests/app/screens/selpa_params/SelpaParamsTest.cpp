// The SELPA parameter screen over the demo SELPA's three districts in a forecast database: the
// scope of each logon group, the state's row paired by key, Save with its total and its refusals,
// Cancel, and Restore, whole or not at all.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/data/DataFixture.h"
#include "app/data/ParamQuery.h"
#include "app/screens/common/RecordNavigator.h"
#include "app/screens/selpa_params/ctlLeaSelpaParams_1.h"
#include "app/screens/selpa_params/frmLeaSelpaParams.h"
#include "forms/Menu.h"
#include "support/SqliteQuery.h"
#include "vb/Conversion.h"

namespace {

// Each test starts with five user rows in LeaSelpaParams, the demo SELPA's three and the two added
// here, and with a state copy of them in LeaSelpaParamsActual. A test queues its message box
// answers on presenter_, calls open(), and then works through page(), type() and text(), which all
// use the screen that open() left in screen_. Results are mostly read back from the tables with
// stored() and count(), so they show what was written and not just what a box displays.
class SelpaParams : public apptest::DataTest {
  protected:
    // The inserts come before the copy, so both tables begin with the same five keys.
    void SetUp() override {
        DataTest::SetUp();
        // A district of another SELPA region of the county, and one of another county.
        execute(
            "INSERT INTO LeaSelpaParams (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
            "Au_County, SchoolDistrictName, SELPA_AURegion, SELPA_DistrictRegion, InAllocSDC1) "
            "VALUES (2004, 98, 98733, 0, 98, 'Quillon', 'SR99', 'SR99-01', 1), "
            "(2004, 97, 97001, 0, 97, 'Fenwick', 'SR98', 'SR98-09', 1)");
        // The forecast database's copy of the user's values, the state's values set apart.
        app::paramquery::execute(
            "SELECT LeaSelpaParams.* INTO LeaSelpaParamsActual FROM LeaSelpaParams");
        // The two tables now differ in InAllocSDC1 alone: district 98765 has 12.5 for the user and
        // 112.5 for the state. The user's values stay far below 100, so a value of 100 or more in
        // LeaSelpaParams marks a row that Restore brought in.
        execute("UPDATE LeaSelpaParamsActual SET InAllocSDC1 = InAllocSDC1 + 100");
    }
    // The screen is destroyed before the base class tears down the data it was opened on.
    void TearDown() override {
        screen_.reset();
        DataTest::TearDown();
    }

    static app::clsGlobalParam own(const std::string& region = "SR98", int32_t district = 98765) {
        app::clsGlobalParam gp;
        gp.CountyID = 98;
        gp.DistrictID = district;
        gp.AURegion = region;
        gp.ReportYear = 2004;
        gp.ReportPeriod = 1;
        gp.CountyName = "Larchmere County";
        return gp;
    }

    // The logon group goes into the program-wide record before the screen is built, while the rest
    // of the parameters travel in the context. Answers to messages raised while the screen opens
    // must be queued before this call.
    app::frmLeaSelpaParams& open(int32_t group, app::clsGlobalParam gp = own()) {
        app::globalParam().LogonUserGroup = group;
        app::ScreenContext c;
        c.param = std::move(gp);
        screen_ = std::make_unique<app::frmLeaSelpaParams>(std::move(c));
        screen_->Show();
        QApplication::processEvents();
        return *screen_;
    }
    app::ctlLeaSelpaParams_1& page() { return *screen_->ctlLeaSelpaParams_11(); }
    QString text(const char* box) {
        return page().Controls().get<forms::NumBox>(QString::fromLatin1(box))->Text();
    }
    // Keys go in one by one, as a user types them. The leading backspaces in the callers' strings
    // clear the old value, and surplus ones do nothing: six of them empty "12.5". A failed ASSERT
    // leaves only this helper, so the calling test carries on.
    void type(const char* box, const char* keys) {
        auto* b = page().Controls().get<forms::NumBox>(QString::fromLatin1(box));
        ASSERT_TRUE(b && b->isEnabled()) << box;
        b->SetFocus();
        QTest::keyClicks(b, keys);
    }
    QString counter() { return screen_->navigator().Text2->Text(); }
    // The district number alone selects the row, which is enough while a district has one row in
    // the table.
    double stored(const char* column, int district, const char* table = "LeaSelpaParams") {
        auto rs = query(std::string("SELECT ") + column + " AS V FROM " + table +
                        " WHERE SCHOOL_DISTRICT_ID = " + std::to_string(district));
        return vb::CDbl(rs->Value("V"));
    }

    std::unique_ptr<app::frmLeaSelpaParams> screen_;
};

// Each logon group sees its scope, in district-region order, and Restore replaces exactly those
// rows by the state's.
TEST_F(SelpaParams, EachGroupSeesAndRestoresItsScope) {
    struct Case {
        int32_t group;
        std::string region;
        int32_t district;
        std::vector<int> shown;  // school_district_id in order
    };
    // Group 2 gets the whole county, group 3 its own district, group 5 its region, and group 4 no
    // scope at all. District 97001 is also in region SR98 but in county 97, so its absence from
    // the group 5 row shows that the county limits the scope too. The apostrophe in O'Brien has to
    // reach the database as data; it matches no region and gives an empty list instead of an SQL
    // error.
    const Case cases[] = {
        {2, "", 0, {98765, 98711, 98722, 98733}},
        {3, "SR98", 98711, {98711}},
        {5, "SR98", 0, {98765, 98711, 98722}},
        {5, "SR99", 0, {98733}},
        {5, "O'Brien", 0, {}},
        {4, "SR98", 98765, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        SCOPED_TRACE(c.region);
        // Every user row is set to 7, a value no state row has, so after Restore the rows that are
        // not 7 are exactly the replaced ones. This also wipes out what the previous case
        // restored.
        execute("UPDATE LeaSelpaParams SET InAllocSDC1 = 7");
        const auto scope = app::selpaScope("select * from LeaSelpaParams", c.group,
                                           own(c.region, c.district));
        ASSERT_EQ(scope.has_value(), c.group != 4);
        // Without a scope there is nothing to read or open, so the group 4 case ends here.
        if (!scope) continue;
        app::Statement ordered = *scope;
        ordered.sql += " order by SELPA_DistrictRegion";
        auto rs = app::paramquery::readDetached(ordered);
        std::vector<int> shown;
        for (; rs && !rs->IsEOF(); rs->MoveNext())
            shown.push_back(vb::CLng(rs->Value("school_district_id")));
        EXPECT_EQ(shown, c.shown);

        // The order of the answers matters: an empty scope raises its message while the screen
        // opens, before Restore asks its question.
        if (c.shown.empty()) presenter_.answerMsgBox(forms::vbOK);
        presenter_.answerMsgBox(forms::vbYes);
        app::frmLeaSelpaParams& screen = open(c.group, own(c.region, c.district));
        if (c.shown.empty()) {
            EXPECT_EQ(counter(), " 0 of 0 ");
        }
        screen.cmdRestore->click();
        const long restored = count("LeaSelpaParams", "InAllocSDC1 <> 7");
        EXPECT_EQ(restored, static_cast<long>(c.shown.size()));
        for (int d : c.shown) EXPECT_EQ(stored("InAllocSDC1", d), stored("InAllocSDC1", d, "LeaSelpaParamsActual"));
        EXPECT_EQ(count("LeaSelpaParams"), 5) << "rows outside the scope stay";
        // open() builds the new screen before it lets go of the old one, so the old one is dropped
        // here to keep two from existing at once.
        screen_.reset();
    }
}

TEST_F(SelpaParams, TheStateRowIsPairedByKeyNotByPosition) {
    // Out of step: no state row for Brackenridge, one the user does not have.
    execute("DELETE FROM LeaSelpaParamsActual WHERE SCHOOL_DISTRICT_ID = 98711");
    execute(
        "INSERT INTO LeaSelpaParamsActual (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, Au_County, SELPA_AURegion, SELPA_DistrictRegion, InAllocSDC1) "
        "VALUES (2004, 98, 98700, 0, 98, 'SR98', 'SR98-00', 55)");
    app::frmLeaSelpaParams& screen = open(5);
    EXPECT_EQ(screen.Caption(), "SELPA Parameters");
    EXPECT_EQ(counter(), "1 of 3");
    EXPECT_EQ(page().headerText("lblCtyId"), "98");
    EXPECT_EQ(page().headerText("lblCtyName"), "Larchmere County");
    EXPECT_EQ(page().headerText("lblDistId"), "98765");
    EXPECT_EQ(page().headerText("lblDistName"), "Larchmere Unified School District");
    EXPECT_EQ(page().headerText("lblSelpaCode"), "SR98-01");
    EXPECT_EQ(text("txtInAllocSDC1"), "12.5");
    EXPECT_EQ(text("txtInAllocSDC1Actual"), "112.5");
    EXPECT_EQ(text("txtNPSECPEntitlementActual"), "25000");
    // The state's boxes and the total are for display only, and this screen neither adds nor
    // deletes rows.
    EXPECT_FALSE(page().Controls().get<forms::NumBox>("txtInAllocSDC1Actual")->isEnabled());
    EXPECT_FALSE(page().Controls().get<forms::NumBox>("txtInAllocTotal")->isEnabled());
    EXPECT_FALSE(screen.navigator().cmdAddNew->isEnabled());
    EXPECT_FALSE(screen.cmdDelete->isEnabled());

    screen.navigator().cmdMoveNext->click();
    EXPECT_EQ(page().headerText("lblDistId"), "98711");
    EXPECT_EQ(text("txtInAllocSDC1"), "1.5") << "the user's row stays whole";
    // A missing state row shows as blanks, not zeros, which would read as values of the state.
    EXPECT_EQ(text("txtInAllocSDC1Actual"), "");
    EXPECT_EQ(text("txtSSRActual"), "");
    screen.navigator().cmdMoveNext->click();
    EXPECT_EQ(counter(), "3 of 3");
    EXPECT_EQ(text("txtInAllocSDC1Actual"), "103");
    // Moving between rows refills every box, and that must not count as an edit.
    EXPECT_FALSE(screen.Changed());

    // Saving the row without a partner writes the user's values only.
    screen.navigator().cmdMovePrevious->click();
    type("txtInAllocRs", "\b\b\b\b\b\b5");
    // cmdRecalculate is the button that saves: the typed 5 is in the table right after the click.
    screen.cmdRecalculate->click();
    EXPECT_EQ(stored("InAllocRs", 98711), 5);
    EXPECT_EQ(stored("InAllocSDC1", 98711), 1.5);
    // The save must not create the missing state row either.
    EXPECT_EQ(count("LeaSelpaParamsActual", "SCHOOL_DISTRICT_ID = 98711"), 0);
}

// One box is typed and two are set by code, so the save has to read both plain and formatted text.
// DecGrowth is stored as -1.5 but is no part of the total.
TEST_F(SelpaParams, SaveStoresTheUserRowWithItsTotalAndNothingElse) {
    app::frmLeaSelpaParams& screen = open(5);
    type("txtInAllocSDC1", "\b\b\b\b\b\b10.1");
    EXPECT_TRUE(screen.Changed());
    // Leaving the row is blocked while it has unsaved edits; the save below opens the way again.
    EXPECT_FALSE(screen.navigator().cmdMoveNext->isEnabled());
    // Set by code in the display forms: a formatted and a negative number.
    auto* sdc2 = page().Controls().get<forms::NumBox>("txtInAllocSDC2");
    sdc2->setText("1,020.20");
    page().Controls().get<forms::NumBox>("txtDecGrowth")->setText("(1.50)");
    screen.cmdRecalculate->click();
    EXPECT_FALSE(screen.Changed());
    EXPECT_TRUE(screen.navigator().cmdMoveNext->isEnabled());
    EXPECT_EQ(stored("InAllocSDC1", 98765), 10.1);
    EXPECT_EQ(stored("InAllocSDC2", 98765), 1020.2);
    EXPECT_EQ(stored("DecGrowth", 98765), -1.5);
    // 10.1 + 1020.2 + 9.25 + 6, exact to the cent.
    EXPECT_EQ(stored("InAllocTotal", 98765), 1045.55);
    EXPECT_EQ(text("txtInAllocTotal"), "1045.55");
    EXPECT_EQ(stored("InAllocSDC1", 98765, "LeaSelpaParamsActual"), 112.5);
    // Saving parameters leaves the form status table alone, unlike a screen that keeps a status
    // row.
    EXPECT_EQ(count("LEA_FORMS_STATUS", "FORM_NO = 0 OR SCHOOL_DISTRICT_ID = 98765"), 0);
    EXPECT_EQ(stored("InAllocSDC1", 98711), 1.5);

    // Cancel shows the row as last saved.
    type("txtInAllocSDC1", "\b\b\b\b\b\b\b3");
    // Cancel returns to 10.1, the value of the last save, not to the 12.5 the screen opened with.
    screen.cmdCancel->click();
    EXPECT_EQ(text("txtInAllocSDC1"), "10.1");
    EXPECT_FALSE(screen.Changed());
}

// Tab from a box that got the focus by code, or by a click, as the screen has just opened, goes
// to the next open box of the page, as a run of Tabs does.
TEST_F(SelpaParams, TabFromABoxFocusedByCodeOrClickMovesOneStop) {
    // Finds a box by its printed line label, by way of the column name that selpaLines() pairs
    // with it. An unknown label gives null.
    auto box = [&](const char* label) {
        for (const app::SelpaLine& l : app::selpaLines()) {
            if (std::string(l.label) == label) {
                return page().Controls().get<forms::NumBox>(QStringLiteral("txt") + l.column);
            }
        }
        return static_cast<forms::NumBox*>(nullptr);
    };
    struct Case {
        const char* from;
        bool click;
        const char* to;
    };
    // A-4 leads on to A-6, so Tab does not stop at A-5.
    const Case cases[] = {
        {"A-3", false, "A-4"}, {"A-4", false, "A-6"}, {"A-3", true, "A-4"},
        {"A-4", true, "A-6"},  {"A-10", false, "A-11"},
    };
    for (const Case& c : cases) {
        app::frmLeaSelpaParams& screen = open(5);
        screen.activateWindow();
        // Qt reports a focus widget only while one of the application's windows is active, so the
        // focus checks mean nothing before this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        forms::NumBox* from = box(c.from);
        ASSERT_TRUE(from && from->isEnabled()) << c.from;
        if (c.click) {
            QTest::mouseClick(from, Qt::LeftButton);
        } else {
            from->SetFocus();
        }
        // The key is sent to the widget that holds the focus, as a real keyboard would do, and not
        // to the box the test aimed at.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), box(c.to))
            << c.from << (c.click ? " clicked" : " by code");
        // Each case needs a newly opened screen, since a Tab pressed earlier could change where
        // the next one goes.
        screen_.reset();
    }
}

// A negative typed as the box shows one is stored negative.
TEST_F(SelpaParams, ANegativeTypedAsShownIsStoredNegative) {
    app::frmLeaSelpaParams& screen = open(5);
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    auto* b = page().Controls().get<forms::NumBox>("txtInAllocSDC2");
    b->SetFocus();
    b->selectAll();
    // The selection is replaced by the first key. The box has to let every step of the typing
    // through, from the lone "(" to the closing bracket, which setText in the save test does not
    // exercise.
    QTest::keyClicks(b, "(1,234.50)");
    screen.cmdRecalculate->click();
    EXPECT_EQ(stored("InAllocSDC2", 98765), -1234.5);
}

// Empty and blank text count as 0, while text that is a number only in part is refused as a whole:
// "12abc" gives no value, not 12.
TEST(SelpaBoxNumber, ReadsTheBoxFormsAndRefusesText) {
    struct Case {
        const char* text;
        std::optional<double> number;
    };
    const Case cases[] = {
        {"1,234.50", 1234.5}, {"(1.50)", -1.5}, {"-2.25", -2.25}, {"", 0.0},
        {"  ", 0.0},          {"abc", std::nullopt}, {"12abc", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(app::selpaBoxNumber(c.text), c.number) << c.text;
}

TEST_F(SelpaParams, ARefusedSaveKeepsTheEditsAndTheStoredRow) {
    rwtest::query(db_.databasePath(),
                  "CREATE TRIGGER refuse BEFORE UPDATE ON LeaSelpaParams BEGIN SELECT "
                  "RAISE(ABORT, 'refused'); END");
    app::frmLeaSelpaParams& screen = open(5);
    type("txtInAllocSDC1", "\b\b\b\b\b\b4");
    presenter_.answerMsgBox(forms::vbCancel);
    screen.cmdRecalculate->click();
    EXPECT_TRUE(screen.Changed());
    EXPECT_EQ(stored("InAllocSDC1", 98765), 12.5);
    EXPECT_EQ(text("txtInAllocSDC1"), "4");
    EXPECT_EQ(presenter_.refusedSaves(), 1) << "the refusal is told";
    // Closing with Yes and a refused save keeps the window open.
    presenter_.answerMsgBox(forms::vbYes).answerMsgBox(forms::vbCancel);
    EXPECT_FALSE(screen.close());
    EXPECT_EQ(stored("InAllocSDC1", 98765), 12.5);
}

// The state table takes the duplicate because it was made by SELECT INTO and has no key, while
// LeaSelpaParams refuses it. The user's rows are already deleted at that point, so only undoing
// the delete brings the count back to 5.
TEST_F(SelpaParams, ARestoreRefusedHalfWayLeavesBothTablesAsTheyWere) {
    // Two state rows of one key: the insert is refused after the delete ran.
    execute(
        "INSERT INTO LeaSelpaParamsActual SELECT * FROM LeaSelpaParamsActual WHERE "
        "SCHOOL_DISTRICT_ID = 98722");
    presenter_.answerMsgBox(forms::vbNo);
    app::frmLeaSelpaParams& screen = open(5);
    screen.cmdRestore->click();  // No: nothing happens
    EXPECT_EQ(count("LeaSelpaParams", "InAllocSDC1 >= 100"), 0);
    presenter_.answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    // Standing on the last row makes a reload visible, because a successful restore goes back to
    // "1 of 3".
    screen.navigator().cmdMoveLast->click();
    screen.cmdRestore->click();
    EXPECT_EQ(presenter_.messages().back(),
              "The original parameters could not be restored. Your parameters were left as "
              "they were.");
    EXPECT_EQ(count("LeaSelpaParams"), 5);
    EXPECT_EQ(count("LeaSelpaParams", "InAllocSDC1 >= 100"), 0);
    EXPECT_EQ(count("LeaSelpaParamsActual"), 6);
    EXPECT_EQ(counter(), "3 of 3") << "the screen stays as it was";

    // The duplicate was inserted last and so has the highest rowid. Without it the same restore
    // can succeed.
    execute("DELETE FROM LeaSelpaParamsActual WHERE rowid = (SELECT max(rowid) FROM "
            "LeaSelpaParamsActual)");
    presenter_.answerMsgBox(forms::vbYes);
    // An edit is left pending on purpose: Restore discards it along with the old rows, and a
    // single Yes is enough.
    type("txtInAllocSDC1", "\b\b\b\b9");
    screen.cmdRestore->click();
    // Three of the five rows are the state's now; 98733 and 97001 lie outside region SR98 and keep
    // the user's values.
    EXPECT_EQ(count("LeaSelpaParams", "InAllocSDC1 >= 100"), 3);
    EXPECT_EQ(counter(), "1 of 3");
    EXPECT_EQ(text("txtInAllocSDC1"), "112.5");
    EXPECT_FALSE(screen.Changed());
}

TEST_F(SelpaParams, AnEmptyScopeSaysSoAndOffersNoSave) {
    presenter_.answerMsgBox(forms::vbOK);
    app::frmLeaSelpaParams& screen = open(5, own("SR42"));
    EXPECT_EQ(presenter_.messages(),
              (std::vector<std::string>{
                  "No matching parameters available for this login. Cannot continue.."}));
    EXPECT_EQ(counter(), " 0 of 0 ");
    EXPECT_FALSE(screen.cmdRecalculate->isEnabled());
    EXPECT_FALSE(screen.Menu("mnuFile_Save")->Enabled());
    EXPECT_FALSE(screen.cmdCancel->isEnabled());
    // Restore stays enabled, as it works from the scope and not from a row on the screen.
    EXPECT_TRUE(screen.cmdRestore->isEnabled());
    EXPECT_FALSE(screen.Menu("mnuFile_Print")->Visible());
}

}  // namespace
