// The basic aid supplement charter school screen over the demo database: the record list, Add
// New, Cancel, Save, Delete, the Annual lock and the block grant prerequisite.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/data/DataFixture.h"
#include "app/data/modValidationCalculation.h"
#include "app/navigation/NavigationState.h"
#include "app/screens/charter_basicaid/ctlCS_BA_1.h"
#include "app/screens/charter_basicaid/frmCS_BA.h"
#include "app/screens/common/RecordNavigator.h"
#include "app/screens/common/ResidenceHeader.h"
#include "support/ParamRecord.h"
#include "support/StagedComponents.h"
#include "vb/Conversion.h"

namespace {

// Condition for the charter school that context() describes, in period 1. It fits CS_BA and
// LEA_FORMS_STATUS alike, since both carry these five keys, and a query can add to it with AND.
// Rows of another period, such as the Annual one below, fall outside it.
constexpr const char* kLea =
    "FISCAL_YEAR = 2004 AND PERIOD_ID = 1 AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 98765 "
    "AND SCHOOL_ID = 5";

// Checks the button states as a pure function of row count and position, without a screen. Each
// flag in the table stands for a pair: `first` also covers previous, `next` also covers last and
// `remove` also covers save. Add New is expected to be open in every case.
TEST(RecordNavigatorState, FollowsRowsAndPosition) {
    struct Case {
        long count, position;
        const char* counter;
        bool first, next, remove;
    };
    // Nothing to move to or delete in an empty list, whose counter carries a space at either end.
    // A single row can be deleted but has no neighbours. Three rows show the start, the middle and
    // the end.
    const Case cases[] = {
        {0, 0, " 0 of 0 ", false, false, false},
        {1, 1, "1 of 1", false, false, true},
        {3, 1, "1 of 3", false, true, true},
        {3, 2, "2 of 3", true, true, true},
        {3, 3, "3 of 3", true, false, true},
    };
    for (const Case& c : cases) {
        const app::NavigatorState s = app::NavigatorState::of(c.count, c.position);
        EXPECT_EQ(s.counter.toStdString(), c.counter) << c.count << "/" << c.position;
        EXPECT_EQ(s.first, c.first);
        EXPECT_EQ(s.previous, c.first);
        EXPECT_EQ(s.next, c.next);
        EXPECT_EQ(s.last, c.next);
        EXPECT_EQ(s.remove, c.remove);
        EXPECT_EQ(s.save, c.remove);
        EXPECT_TRUE(s.addNew);
    }
}

// Drives the real screen against the demo database. open() builds and shows it with a scripted
// replacement for the add-record dialog, and the tests then click and type as a user would,
// comparing the counter, the buttons and the stored rows. Message boxes are answered from a queue
// that must be filled before the step that raises them.
class CsBaScreen : public apptest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        // The components are registered before ComponentStatus is asked about them and before any
        // screen is built.
        rwtest::registerStagedComponents();
        ASSERT_TRUE(app::ComponentStatus(2004, 1));
        // The status row of form 50 starts without a record count or a modification date, so the
        // values found there later were written by the screen.
        execute(
            "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, FORM_NO, PY_REASON_CODE, PY_FORMS_CORRECTED) "
            "VALUES (2004, 1, 98, 98765, 5, 50, 0, 'No')");
    }
    // The screen goes first, while the navigation state and the database it works with still
    // exist.
    void TearDown() override {
        screen_.reset();
        app::resetNavigationState();
        DataTest::TearDown();
    }

    // The parameters of one charter school. The district type is given in its short form, which
    // the last test relies on.
    app::ScreenContext context(int period = 1) {
        app::ScreenContext c;
        c.param =
            rwtest::ParamRecord(period)
                .lea(98, 98765, 5)
                .names("Larchmere County", "Larchmere Unified School District", "Larchmere Charter")
                .form(50, "CS_BA", "Basic Aid Supplement Charter School")
                .with([](app::clsGlobalParam& g) { g.DistrictType = "UNIF"; });
        return c;
    }

    app::frmCS_BA& open(app::ScreenContext c) {
        screen_ = std::make_unique<app::frmCS_BA>(std::move(c));
        // Stands in for the dialog and takes the next district from choices_, removing it. With no
        // choice left the result keeps its defaults. The lambda holds `this`, so the screen must
        // not outlive the fixture.
        screen_->addRecordDialog = [this](const app::NewRecordRequest& request) {
            EXPECT_EQ(request.Table, "CS_BA");
            app::NewRecordResult r;
            if (choices_.empty()) return r;
            r.Added = true;
            r.ResCountyId = 98;
            r.ResDistrictId = choices_.front();
            choices_.erase(choices_.begin());
            return r;
        };
        screen_->Show();
        screen_->activateWindow();
        // type() sends keys to the focused box, which needs an active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
        QApplication::processEvents();
        return *screen_;
    }
    // Needs open() first, as do counter() and type(), since screen_ is null until then.
    app::ctlCS_BA_1& page() { return *screen_->ctlCS_BA_11(); }
    QString counter() { return screen_->navigator().Text2->Text(); }
    void type(const char* column, const char* text) {
        forms::NumBox* box = page().Box(column);
        // Fails on an unknown column before the pointer is used, and on a closed box, where typing
        // would change nothing.
        ASSERT_TRUE(box && box->isEnabled()) << column;
        box->SetFocus();
        // Real key events, so that the screen takes the change for a user's edit, with the effect
        // on the buttons that this brings.
        QTest::keyClicks(box, text);
    }
    long rows() { return count("CS_BA", kLea); }

    std::vector<int32_t> choices_;
    std::unique_ptr<app::frmCS_BA> screen_;
};

// One row's life from an empty list to an empty list. The steps build on one another, so their
// order matters.
TEST_F(CsBaScreen, EmptyListAddNewSaveCancelMoveAndDelete) {
    // Two answers for the two messages an empty list raises on opening: the block grant notice and
    // the prompt to add a record.
    presenter_.answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
    app::frmCS_BA& screen = open(context());
    EXPECT_EQ(presenter_.messages(),
              (std::vector<std::string>{
                  "If you change any of the Attendance Charter School Block Grant data, \r\n"
                  "you must revalidate Basic Aid Supplement Charter School",
                  "Click Add New to add a new record"}));
    EXPECT_EQ(screen.Caption().toStdString(),
              "Basic Aid Supplement Charter School \\ FY 2004-05 \\ P-1 \\ Larchmere County \\ "
              "Larchmere Unified School District \\ Larchmere Charter");
    EXPECT_EQ(counter(), " 0 of 0 ");
    EXPECT_FALSE(page().isEnabled());
    EXPECT_TRUE(screen.navigator().cmdAddNew->isEnabled());
    EXPECT_FALSE(screen.cmdDelete->isEnabled());
    EXPECT_FALSE(screen.cmdRecalculate->isEnabled());

    // A new row for Brackenridge: the residence header, then the stored keys and names.
    choices_ = {98711, 98722};
    screen.navigator().cmdAddNew->click();
    EXPECT_EQ(counter(), "1 of 1");
    EXPECT_EQ(page().header().countyIdText(), "98");
    EXPECT_EQ(page().header().districtNameText(), "Brackenridge Elementary School District");
    EXPECT_EQ(page().header().countyNameText(), "Larchmere County");
    // Add New stays closed while the new row is unsaved.
    EXPECT_FALSE(screen.navigator().cmdAddNew->isEnabled());
    type("ADA_TOT", "12.5");
    screen.cmdRecalculate->click();
    // Recalculate also stores the row, which is why no separate save is clicked.
    ASSERT_EQ(rows(), 1);
    auto stored = query("SELECT * FROM CS_BA WHERE " + std::string(kLea));
    EXPECT_EQ(vb::CLng(stored->Value("RES_SCHOOL_DISTRICT_ID")), 98711);
    EXPECT_EQ(vb::CStr(stored->Value("RES_SCHOOL_DISTRICT_NAME")),
              "Brackenridge Elementary School District");
    EXPECT_DOUBLE_EQ(vb::CDbl(stored->Value("ADA_TOT")), 12.5);
    EXPECT_FALSE(stored->Value("CERT_KEY").isNull());
    EXPECT_EQ(counter(), "1 of 1");

    // Add New, then Cancel: the stored row comes back, and the next Add New is the second row.
    choices_ = {98722};
    screen.navigator().cmdAddNew->click();
    // The unsaved row is already counted, while the table still holds one row.
    EXPECT_EQ(counter(), "2 of 2");
    EXPECT_EQ(page().ColumnValue("ADA_TOT"), 0);
    screen.cmdCancel->click();
    EXPECT_EQ(counter(), "1 of 1");
    EXPECT_EQ(page().header().districtIdText(), "98711");
    EXPECT_DOUBLE_EQ(page().ColumnValue("ADA_TOT"), 12.5);
    EXPECT_TRUE(screen.navigator().cmdAddNew->isEnabled());

    choices_ = {98722};
    screen.navigator().cmdAddNew->click();
    type("ExtyrADA", "3");
    screen.cmdRecalculate->click();
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(counter(), "2 of 2");
    EXPECT_TRUE(screen.navigator().cmdMoveFirst->isEnabled());
    EXPECT_FALSE(screen.navigator().cmdMoveNext->isEnabled());
    // A typed change closes the list until it is saved or cancelled.
    type("ExtyrADA", "4");
    EXPECT_FALSE(screen.navigator().cmdMoveFirst->isEnabled());
    EXPECT_FALSE(screen.cmdDelete->isEnabled());
    // The cancel has to come before the move, because the typed change has closed the move
    // buttons.
    screen.cmdCancel->click();
    screen.navigator().cmdMoveFirst->click();
    EXPECT_EQ(counter(), "1 of 2");
    EXPECT_EQ(page().header().districtIdText(), "98711");

    // Delete with a row left: the first row shown, the status row counts one.
    presenter_.answerMsgBox(forms::vbYes);
    // One answer is enough here: it confirms the deletion, and with a row left no prompt follows.
    // The first row, 98711, is current and goes, so 98722 moves up.
    screen.cmdDelete->click();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(counter(), "1 of 1");
    EXPECT_EQ(page().header().districtIdText(), "98722");
    auto status = query("SELECT * FROM LEA_FORMS_STATUS WHERE " + std::string(kLea) +
                        " AND FORM_NO = 50");
    EXPECT_EQ(vb::CLng(status->Value("NUM_RECORD")), 1);
    EXPECT_FALSE(status->Value("LAST_MODIFIED_DATE").isNull());

    // Delete of the last row: the status row reset, an empty list and the prompt.
    presenter_.answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    // Two answers this time, the confirmation and then the prompt that the empty list brings back.
    screen.cmdDelete->click();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(counter(), " 0 of 0 ");
    EXPECT_FALSE(page().isEnabled());
    EXPECT_EQ(presenter_.messages().back(), "Click Add New to add a new record");
    status = query("SELECT * FROM LEA_FORMS_STATUS WHERE " + std::string(kLea) +
                   " AND FORM_NO = 50");
    EXPECT_TRUE(status->Value("LAST_MODIFIED_DATE").isNull());
}

// Period 3 is the Annual report. The row is inserted before the screen opens, so the list is not
// empty and just the block grant notice needs an answer.
TEST_F(CsBaScreen, AnnualClosesTheRegularAdaLines) {
    execute(
        "INSERT INTO CS_BA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ADA_TOT) VALUES (2004, 3, 98, 98765, 5, 98, 98711, 1)");
    presenter_.answerMsgBox(forms::vbOK);
    open(context(3));
    EXPECT_FALSE(page().Box("ADA_TOT")->isEnabled());
    EXPECT_FALSE(page().Box("ClassADA")->isEnabled());
    EXPECT_TRUE(page().Box("SpEdRegADA")->isEnabled());
    EXPECT_EQ(counter(), "1 of 1");
}

// Calls the check directly, without a screen, and changes one condition at a time. An empty string
// means that the edit check may go ahead.
TEST_F(CsBaScreen, BlockGrantPrerequisite) {
    execute(
        "CREATE TABLE IF NOT EXISTS ATT_CS_BG_U (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, "
        "SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG, Type LONG)");
    app::clsGlobalParam gp = context().param;
    const QString noRecords =
        "No records in Attendance Charter School Block Grant.\r\nCannot process edit check(s) now.";
    EXPECT_EQ(app::blockGrantRefusal(gp, "UNIFIED"), noRecords);
    execute(
        "INSERT INTO ATT_CS_BG_U (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, TYPE) VALUES (2004, 1, 98, 98765, 5, 1)");
    // The check and the last change carry the same second, and that still counts as checked. One
    // second more on the change, set further down, is refused.
    execute(
        "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, FORM_NO, NUM_RECORD, NUM_ERROR, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE, "
        "PY_REASON_CODE, PY_FORMS_CORRECTED) VALUES (2004, 1, 98, 98765, 5, 45, 1, 0, "
        "'2004-10-01 10:00:00', '2004-10-01 10:00:00', 0, 'No')");
    // Resident rows checked after the last change pass; a unified district needs type 11 rows.
    EXPECT_EQ(app::blockGrantRefusal(gp, "ELEMENTARY"), "");
    // The same data passes for an elementary district, because the one row present has type 1.
    EXPECT_TRUE(app::blockGrantRefusal(gp, "UNIFIED").contains("non resident"));
    execute("UPDATE LEA_FORMS_STATUS SET LAST_MODIFIED_DATE = '2004-10-01 10:00:01' WHERE FORM_NO = 45");
    EXPECT_TRUE(app::blockGrantRefusal(gp, "HIGH").contains("NPS/LCI"));
    // With no change date and no error count the form does not pass either, even when the district
    // type is blank.
    execute("UPDATE LEA_FORMS_STATUS SET LAST_MODIFIED_DATE = NULL, NUM_ERROR = NULL WHERE FORM_NO = 45");
    EXPECT_TRUE(app::blockGrantRefusal(gp, "").contains("NPS/LCI"));
    // A record count of 0 lifts the refusal, also for a unified district without type 11 rows.
    execute("UPDATE LEA_FORMS_STATUS SET NUM_RECORD = 0 WHERE FORM_NO = 45");
    EXPECT_EQ(app::blockGrantRefusal(gp, "UNIFIED"), "");
}

// context() passes UNIF, while the block grant check is called with the long word. The screen has
// to translate it for the type 11 rule to apply.
TEST_F(CsBaScreen, UnifiedShortFormReachesTheCheckAsUnified) {
    presenter_.answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
    app::frmCS_BA& screen = open(context());
    EXPECT_EQ(screen.DistrictType(), "UNIFIED");
}

}  // namespace
