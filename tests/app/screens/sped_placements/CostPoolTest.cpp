// The extraordinary cost pool screen over the demo SELPA: the claim's save tests, Add New through
// the provider choice, Cancel of a begun claim, and a refused write.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/data/DataFixture.h"
#include "app/screens/common/RecordNavigator.h"
#include "app/screens/sped_placements/frmSeCostPool.h"
#include "support/ParamRecord.h"
#include "support/SqliteQuery.h"
#include "vb/Conversion.h"

namespace {

// Drives the cost pool screen through its own boxes and buttons, then checks both what it shows
// and what SeCostPool and LEA_FORMS_STATUS hold. The fixture seeds two claims before each screen
// test, opens the screen with a scripted provider choice and reads columns back by SQL, so that a
// table check does not rest on the screen's own state. Answers to message boxes are queued before
// the click that raises them. The date check is also tested alone, with no screen or database. The
// condition below picks the one LEA and period that the tests work on.
constexpr const char* kLea =
    "FISCAL_YEAR = 2004 AND PERIOD_ID = 1 AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 10980 AND "
    "SCHOOL_ID = 9809001";

class CostPool : public apptest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        execute(
            "INSERT INTO SeCostPool (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, Name, LicenseNumber, StudentBirthDate, StudentPlacementDate, "
            "VELDRISStudentID, TotalNonPubSinglePlace, UserAdded, SelpaLocation) VALUES "
            "(2004, 1, 98, 10980, 9809001, 'Alder Creek Learning Center', 'NPS-9801', "
            "'03/04/1995', '09/01/2003', 'S1', 1000, 0, 98), "
            "(2004, 1, 98, 10980, 9809001, 'Harbor Light School', 'NPS-9802', '05/06/1996', "
            "'09/02/2003', 'S2', 2000, 0, 98)");
    }
    void TearDown() override {
        // The screen goes first, because as a member it would otherwise live on through the base
        // teardown.
        screen_.reset();
        DataTest::TearDown();
    }

    // The returned reference stays good only while screen_ holds the screen: a second call
    // replaces it, and TearDown ends it.
    app::frmSeCostPool& open() {
        app::ScreenContext c;
        c.param = rwtest::ParamRecord(1)
                      .lea(98, 10980, 9809001)
                      .form(100, "SeCostPool", "Extraordinary Cost Pool");
        c.leaRow = query("SELECT * FROM QVN_LEAS WHERE SCHOOL_ID = 9809001");
        screen_ = std::make_unique<app::frmSeCostPool>(std::move(c));
        // The callback reads provide_ when Add New is clicked, not when the screen opens, so a
        // test can switch it between clicks.
        screen_->providerDialog = [this](const std::string& table) {
            EXPECT_EQ(table, "SeCostPool");
            app::ProviderChoice choice;
            // An untouched choice stands for a user who closed the provider dialog without
            // choosing.
            if (!provide_) return choice;
            choice.chosen = true;
            choice.provider = {"Cedar Path Academy", "1 Oak Lane", "Larchmere", "CA", "99801",
                               "NPS-9899"};
            choice.userAdded = -1;
            return choice;
        };
        screen_->Show();
        QApplication::processEvents();
        return *screen_;
    }
    app::ctlSeCostPool_1& page() { return *screen_->ctlSeCostPool_11(); }
    void fill(const char* birth, const char* placement, const char* id) {
        page().DateBox("StudentBirthDate")->setText(birth);
        page().DateBox("StudentPlacementDate")->setText(placement);
        page().TextField("VELDRISStudentID")->setText(id);
    }
    QString counter() { return screen_->navigator().Text2->Text(); }
    // The condition should match one claim, as only the first row is read. "(none)" tells a
    // missing row from a stored empty value.
    std::string stored(const std::string& where, const char* column = "VELDRISStudentID") {
        auto rs = query(std::string("SELECT ") + column + " AS V FROM SeCostPool WHERE " + kLea +
                        " AND " + where);
        return rs->IsEOF() ? std::string("(none)") : vb::TextOf(rs->Value("V"));
    }

    bool provide_ = true;
    std::unique_ptr<app::frmSeCostPool> screen_;
};

// Every save of the first claim with other entries: refused ones write nothing, the others
// store the entries.
TEST_F(CostPool, SaveTestsTheDatesAndTheStudentId) {
    struct Case {
        const char* birth;
        const char* placement;
        const char* id;
        const char* message;  // "" when the claim is saved
    };
    // The cases run in this order on one open screen. February 2004 has 29 days, so 02/30 is
    // refused and 02/29 is saved. "s2" clashes with the other claim's "S2", so case does not
    // matter, and an id of three spaces is saved although an empty one is refused.
    const Case cases[] = {
        {"__/__/____", "09/01/2003", "S1", "Invalid date provided"},
        {"03/04/1995", "13/01/2004", "S1", "Invalid date provided"},
        {"02/30/2004", "09/01/2003", "S1", "Invalid date provided"},
        {"03/04/1995", "09/01/2003", "", "Must enter a VELDRIS Student ID"},
        {"03/04/1995", "09/01/2003", "s2", "VELDRIS Student ID already exists"},
        {"03/04/1995", "09/01/2003", "   ", ""},
        {"02/29/2004", "09/01/2003", "S1", ""},
    };
    app::frmSeCostPool& screen = open();
    EXPECT_EQ(counter(), "1 of 2");
    EXPECT_EQ(page().shownProvider().name, "Alder Creek Learning Center");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.birth) + " " + c.placement + " [" + c.id + "]");
        const size_t before = presenter_.messages().size();
        // Only a refused case queues an answer; a saving case must raise no box at all, which the
        // message count checks.
        if (*c.message) presenter_.answerMsgBox(forms::vbOK);
        fill(c.birth, c.placement, c.id);
        screen.cmdRecalculate->click();
        const auto messages = presenter_.messages();
        if (*c.message) {
            // Stops here on a wrong count, since back() on an empty list would be undefined.
            ASSERT_EQ(messages.size(), before + 1);
            EXPECT_EQ(messages.back(), c.message);
            EXPECT_TRUE(screen.Changed());
        } else {
            EXPECT_EQ(messages.size(), before);
            EXPECT_FALSE(screen.Changed());
            EXPECT_EQ(stored("Name = 'Alder Creek Learning Center'"), c.id);
            EXPECT_EQ(stored("Name = 'Alder Creek Learning Center'", "StudentBirthDate"), c.birth);
        }
        // Whether saved or refused, the claim is updated in place: no row is added and the other
        // claim keeps its id.
        EXPECT_EQ(count("SeCostPool", kLea), 2);
        EXPECT_EQ(stored("Name = 'Harbor Light School'"), "S2");
    }
    // Two of the cases save, yet they share one status row.
    EXPECT_EQ(count("LEA_FORMS_STATUS", std::string(kLea) + " AND FORM_NO = 100"), 1);
}

TEST_F(CostPool, AddNewTakesTheProviderAndCancelEndsIt) {
    app::frmSeCostPool& screen = open();
    screen.navigator().cmdAddNew->click();
    // The begun claim is counted at once, as the third of three, while the table still holds two
    // rows.
    EXPECT_EQ(counter(), "3 of 3");
    EXPECT_EQ(page().shownProvider().name, "Cedar Path Academy");
    EXPECT_EQ(page().DateText("StudentBirthDate"), "__/__/____");
    // Cancel ends the begun claim: the next save writes the claim shown, adds none.
    screen.cmdCancel->click();
    EXPECT_FALSE(screen.NewRecord());
    EXPECT_EQ(counter(), "1 of 2");
    EXPECT_EQ(page().shownProvider().name, "Alder Creek Learning Center");
    screen.cmdRecalculate->click();
    EXPECT_EQ(count("SeCostPool", kLea), 2);

    // A new claim whose id another claim has is refused; with its own id it is added.
    screen.navigator().cmdAddNew->click();
    presenter_.answerMsgBox(forms::vbOK);
    fill("01/02/1997", "08/15/2003", "S1");
    screen.cmdRecalculate->click();
    EXPECT_EQ(presenter_.messages().back(), "VELDRIS Student ID already exists");
    EXPECT_EQ(count("SeCostPool", kLea), 2);
    // Only the id is replaced. The dates typed before the refusal must still be in their boxes, or
    // this save would be refused for them.
    page().TextField("VELDRISStudentID")->setText("S3");
    screen.cmdRecalculate->click();
    EXPECT_EQ(count("SeCostPool", kLea), 3);
    EXPECT_EQ(stored("VELDRISStudentID = 'S3'", "Name"), "Cedar Path Academy");
    EXPECT_EQ(stored("VELDRISStudentID = 'S3'", "LicenseNumber"), "NPS-9899");
    EXPECT_EQ(stored("VELDRISStudentID = 'S3'", "UserAdded"), "-1");
    EXPECT_EQ(stored("VELDRISStudentID = 'S3'", "SelpaLocation"), "98");
    EXPECT_FALSE(screen.NewRecord());

    // An abandoned choice with claims present changes nothing.
    provide_ = false;
    // provide_ is off by now, so the callback returns no provider and no new claim may begin.
    screen.navigator().cmdAddNew->click();
    EXPECT_FALSE(screen.NewRecord());
    EXPECT_EQ(count("SeCostPool", kLea), 3);
}

TEST_F(CostPool, ARefusedWriteLeavesTheClaimAndTheStatusAsTheyWere) {
    // The trigger fires on UPDATE alone, so the seeded inserts are untouched and the refusal comes
    // when the screen saves an existing claim.
    rwtest::query(db_.databasePath(),
                  "CREATE TRIGGER refuse BEFORE UPDATE ON SeCostPool BEGIN SELECT "
                  "RAISE(ABORT, 'refused'); END");
    app::frmSeCostPool& screen = open();
    fill("03/04/1995", "09/01/2003", "S9");
    presenter_.answerMsgBox(forms::vbCancel);
    screen.cmdRecalculate->click();
    EXPECT_TRUE(screen.Changed());
    EXPECT_EQ(stored("Name = 'Alder Creek Learning Center'"), "S1");
    // The status row must not be written when the claim's own write fails, or it would describe a
    // save that never happened.
    EXPECT_EQ(count("LEA_FORMS_STATUS", std::string(kLea) + " AND FORM_NO = 100"), 0);
    EXPECT_EQ(presenter_.refusedSaves(), 1);
}

// A date needs a real day and the full two, two and four digits: 02/29 passes in 2004 but not in
// 2003, and 1/2/2004 fails for its missing zeros although the day exists.
TEST(CheckDateBox, AcceptsRealDaysOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"02/29/2004", true},  {"12/31/1999", true},  {"02/29/2003", false},
        {"13/01/2004", false}, {"00/10/2004", false}, {"__/__/____", false},
        {"1/2/2004", false},   {"01/02/04__", false},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(app::frmSeCostPool::CheckDateBox(text), valid) << text;
}

}  // namespace
