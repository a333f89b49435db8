// The NPS/LCI placement screen over the demo SELPA, opened by the test as nothing in the program
// opens it: the type list, Add New through the provider choice, Save and Delete with the status
// row over both types, Check/Save without an edit check, a refused write, the print commands and
// Copy Data. Then the provider choice itself, driven through the presenter.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/data/DataFixture.h"
#include "app/screens/common/RecordNavigator.h"
#include "app/screens/common/ScreenPrint.h"
#include "app/screens/sped_placements/frmSeNpsLci.h"
#include "app/status/CertificateNumber.h"
#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/Label.h"
#include "forms/Menu.h"
#include "forms/TextBox.h"
#include "support/SqliteQuery.h"

namespace {

// Opens the placement screen on rows that each test seeds, acts through its type list, buttons and
// menus, and compares the screen with SeNpsLci and LEA_FORMS_STATUS. The screen shows one
// placement type at a time while the status row covers both, so many checks set a count for the
// shown type against a count for the LEA. The provider dialog is replaced by a stored choice in
// the screen tests, and is driven for real in the last one. Queued answers must be in place before
// the action that raises a message box. The condition below leaves out the period, which callers
// add where it matters.
constexpr const char* kLea =
    "FISCAL_YEAR = 2004 AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 10980 AND SCHOOL_ID = 9809001";
// The column order must match the values that placement() builds, since the two strings are simply
// joined.
constexpr const char* kColumns =
    "INSERT INTO SeNpsLci (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
    "NpsNpaTypeID, UserAddedNpsNpa, Name, Code, LCIName, LCIAddress, LCICity, LCIState, LCIZip, "
    "LCILicenseNumber, UserAddedLci, SelpaLocation, ADA, TuitionCosts, RelatedCosts, PupilCount) "
    "VALUES ";

// A placement of the demo SELPA in period `period`: type 0 NPS, 1 NPA.
std::string placement(int type, const char* code, const char* license, int period = 1,
                      int school = 9809001) {
    // The texts go into the SQL unescaped, so a code or license must not contain a single quote.
    // The name comes from the code, "NPS-9801" giving "Provider NPS-9801", which lets a test tell
    // which placement is shown. The figures are the same in every row: ADA 1.5, tuition 1000,
    // related costs 250, three pupils.
    return "(2004, " + std::to_string(period) + ", 98, 10980, " + std::to_string(school) + ", " +
           std::to_string(type) + ", 0, 'Provider " + code + "', '" + code +
           "', 'Willow House Group Home', '5 Elm Row', 'Larchmere', 'CA', '99802', '" + license +
           "', 0, 98, 1.5, 1000, 250, 3)";
}

// Rows are not seeded in a SetUp, because the tests need different mixes of the two types. A test
// inserts its rows first and then calls open() and pick(), as the screen shows no placement until
// a type is picked.
class NpsLci : public apptest::DataTest {
  protected:
    void TearDown() override {
        // Destroys the screen while the base fixture is still set up; left to the member's
        // destructor, it would go only after the base teardown.
        screen_.reset();
        DataTest::TearDown();
    }
    // Two NPS and three NPA placements in P-1.
    void seed() {
        // The uneven split makes counts telling: 2 is NPS alone, 3 is NPA alone and 5 can only be
        // both.
        execute(std::string(kColumns) + placement(0, "NPS-9801", "LCI-1") + ", " +
                placement(0, "NPS-9802", "LCI-1") + ", " + placement(1, "NPA-1", "LCI-1") + ", " +
                placement(1, "NPA-2", "LCI-1") + ", " + placement(1, "NPA-3", "LCI-1"));
    }

    // Replaces the screen of an earlier call, so references to that one must not be used
    // afterwards. Only the period varies; the LEA and the form number match kLea and
    // statusValue().
    app::frmSeNpsLci& open(int period = 1) {
        app::ScreenContext c;
        app::clsGlobalParam& gp = c.param;
        gp.ReportYear = 2004;
        gp.ReportPeriod = period;
        gp.CountyID = 98;
        gp.DistrictID = 10980;
        gp.SchoolId = 9809001;
        gp.FormNo = 101;
        gp.formname = "SeNpsLci";
        gp.FormDisplayName = "NPS/LCI Placements";
        c.leaRow = query("SELECT * FROM QVN_LEAS WHERE SCHOOL_ID = 9809001");
        screen_ = std::make_unique<app::frmSeNpsLci>(std::move(c));
        // Records the type the screen asks for and hands back choice_ as it stands at the click,
        // so a test may change the choice while the screen is open.
        screen_->providerDialog = [this](int16_t type) {
            types_.push_back(type);
            return choice_;
        };
        screen_->Show();
        QApplication::processEvents();
        return *screen_;
    }
    // Picks a type as the user does; `message` is the notice expected ("" for none).
    void pick(const char* type, const char* message = "") {
        // The answer is queued first because setting the text can raise the notice before the call
        // returns.
        if (*message) presenter_.answerMsgBox(forms::vbOK);
        const size_t before = presenter_.messages().size();
        screen_->cboType->setText(type);
        // A failed ASSERT here leaves only pick(), not the calling test, which runs on with the
        // type as it is.
        ASSERT_EQ(presenter_.messages().size(), before + (*message ? 1 : 0)) << type;
        if (*message) {
            EXPECT_EQ(presenter_.messages().back(), message);
        }
    }
    app::ctlSeNpsLci_1& page() { return *screen_->ctlSeNpsLci_11(); }
    QString counter() { return screen_->navigator().Text2->Text(); }
    // The box's own state, whether or not the page is open.
    bool boxOpen(const char* column) { return page().Box(column)->Enabled(); }
    // Reads period 1 only, whatever period the screen was opened for. "(no row)" differs from an
    // empty string, which means that the row exists and the column holds nothing.
    std::string statusValue(const char* column) {
        auto rs = query(std::string("SELECT ") + column + " AS V FROM LEA_FORMS_STATUS WHERE " +
                        kLea + " AND PERIOD_ID = 1 AND FORM_NO = 101");
        return rs->IsEOF() ? std::string("(no row)") : vb::TextOf(rs->Value("V"));
    }
    // The certificate number of the LEA's P-1 placements as the table holds them.
    std::string expectedCertificate() {
        // Works the number out again from the rows now in the table, using the program's own
        // functions. A match therefore shows that the right rows were certified, not that the
        // formula itself is correct.
        app::clsGlobalParam gp;
        gp.formname = "SeNpsLci";
        auto rows = query(std::string("SELECT * FROM SeNpsLci WHERE ") + kLea + " AND PERIOD_ID = 1");
        return std::to_string(app::GetGroupCertKey(rows, app::GetSortOrder(gp, "")));
    }

    // Left as it is, the choice counts as abandoned; tests that add a placement fill it in first.
    app::ProviderChoice choice_;
    std::vector<int16_t> types_;
    std::unique_ptr<app::frmSeNpsLci> screen_;
};

TEST_F(NpsLci, OpeningWaitsForATypeAndEachTypeShowsItsOwnPlacements) {
    // Only NPS rows are seeded, so that NPA serves as the type without placements.
    execute(std::string(kColumns) + placement(0, "NPS-9801", "LCI-1") + ", " +
            placement(0, "NPS-9802", "LCI-1"));
    app::frmSeNpsLci& screen = open();
    // -1 means that no type is picked yet, as 0 and 1 are both real types.
    EXPECT_EQ(screen.NpsNpaType(), -1);
    EXPECT_TRUE(counter().isEmpty());
    EXPECT_FALSE(page().isEnabled());
    for (forms::CommandButton* b : {screen.navigator().cmdAddNew, screen.cmdDelete,
                                    screen.cmdCancel, screen.cmdRecalculate, screen.cmdEditCheck}) {
        EXPECT_FALSE(b->isEnabled()) << b->Name().toStdString();
    }
    EXPECT_TRUE(screen.cboType->isEnabled());
    EXPECT_EQ(page().Text("NpsName"), "");

    struct Case {
        const char* type;
        const char* message;
        const char* counter;
        const char* nameCaption;
        bool npsBoxesOpen;
        bool pageOpen;
    };
    // NPS comes round twice on purpose: the second time shows that whatever the empty NPA type
    // closed or cleared is opened and filled again.
    const Case cases[] = {
        {"NPS", "", "1 of 2", "NPS Name", true, true},
        {"NPA", "Click Add New to add a new record", " 0 of 0 ", "NPA Name", false, false},
        {"NPS", "", "1 of 2", "NPS Name", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        pick(c.type, c.message);
        EXPECT_EQ(counter(), c.counter);
        EXPECT_EQ(page().Controls().get<forms::Label>("lblFields", 1001)->Caption(), c.nameCaption);
        // ADA and TuitionCosts belong to NPS placements only, so their boxes follow the type.
        EXPECT_EQ(boxOpen("ADA"), c.npsBoxesOpen);
        EXPECT_EQ(boxOpen("TuitionCosts"), c.npsBoxesOpen);
        // These two boxes stay enabled for either type. With NPA they still cannot be used here,
        // because the page around them is closed.
        EXPECT_TRUE(boxOpen("PupilCount"));
        EXPECT_TRUE(boxOpen("RelatedCosts"));
        EXPECT_EQ(page().isEnabled(), c.pageOpen);
        // Add New must work even for a type with no placements, or the first one could never be
        // entered; saving needs a placement on the page.
        EXPECT_TRUE(screen.navigator().cmdAddNew->isEnabled());
        EXPECT_EQ(screen.cmdRecalculate->isEnabled(), c.pageOpen);
        EXPECT_EQ(page().Text("NpsName"), c.pageOpen ? "Provider NPS-9801" : "");
        EXPECT_EQ(page().Text("LCILicense"), c.pageOpen ? "LCI-1" : "");
        EXPECT_FALSE(screen.Changed());
    }
    // The Check/Save menu item stays closed; the button checks.
    EXPECT_FALSE(screen.Menu("mnuFile_SaveAndCheck")->Enabled());
    EXPECT_TRUE(screen.cmdEditCheck->isEnabled());
}

// A save on either type counts and certifies the placements of both; an edit closes the type list
// until the save.
TEST_F(NpsLci, SaveWritesTheFiguresAndAStatusRowOverBothTypes) {
    seed();
    app::frmSeNpsLci& screen = open();
    pick("NPA");
    // Moves off the first placement, so that the counter after the save can show that the screen
    // stayed where it was.
    screen.navigator().cmdMoveNext->click();
    EXPECT_EQ(counter(), "2 of 3");
    page().Box("RelatedCosts")->setText("777.25");
    EXPECT_TRUE(screen.Changed());
    EXPECT_FALSE(screen.cboType->isEnabled());
    // Moving on is blocked as well while an edit is pending, so the edit cannot be left behind
    // unsaved.
    EXPECT_FALSE(screen.navigator().cmdMoveNext->isEnabled());
    screen.cmdRecalculate->click();
    EXPECT_FALSE(screen.Changed());
    EXPECT_TRUE(screen.cboType->isEnabled());
    EXPECT_EQ(counter(), "2 of 3");
    // The name and ADA are part of the condition because the save must keep the columns that were
    // not edited: ADA stays 1.5 although its box is closed for NPA.
    EXPECT_EQ(count("SeNpsLci", std::string(kLea) + " AND Code = 'NPA-2' AND RelatedCosts = 777.25 "
                                                   "AND Name = 'Provider NPA-2' AND ADA = 1.5"),
              1);
    // Two NPS and three NPA placements make 5, though the screen was showing NPA alone.
    EXPECT_EQ(statusValue("NUM_RECORD"), "5");
    EXPECT_EQ(statusValue("CERTIFICATE_NUMBER"), expectedCertificate());
    // A plain save leaves the edit check date empty.
    EXPECT_EQ(statusValue("LAST_EDIT_CHECK_DATE"), "");
    EXPECT_TRUE(reports_.empty());
}

TEST_F(NpsLci, AddNewSavesTheChosenProviderAndLciAndCancelEndsIt) {
    seed();
    app::frmSeNpsLci& screen = open();
    pick("NPA");
    choice_.chosen = true;
    choice_.provider = {"Larchmere Speech Associates", "", "", "", "", "NPA-9801"};
    // The two flags differ, 0 for the provider and -1 for the LCI, so that a save that mixed them
    // up would be noticed.
    choice_.userAdded = 0;
    choice_.lci = {"Birch Lane Home", "9 Birch Lane", "Larchmere", "CA", "99803", "LCI-77"};
    choice_.userAddedLci = -1;

    // Cancel ends the begun placement: the next save adds none.
    screen.navigator().cmdAddNew->click();
    // The dialog was asked once, for type 1, the type picked in the list.
    EXPECT_EQ(types_, std::vector<int16_t>{1});
    // The three stored NPA placements and the begun one make four, before anything is written.
    EXPECT_EQ(counter(), "4 of 4");
    EXPECT_FALSE(screen.cboType->isEnabled());
    EXPECT_EQ(page().Text("LCIName"), "Birch Lane Home");
    screen.cmdCancel->click();
    EXPECT_FALSE(screen.NewRecord());
    EXPECT_TRUE(screen.cboType->isEnabled());
    EXPECT_EQ(counter(), "1 of 3");
    EXPECT_EQ(page().Text("LCIName"), "Willow House Group Home");
    // This save has to write the placement shown again after Cancel; a new record left over would
    // make the count 6.
    screen.cmdRecalculate->click();
    EXPECT_EQ(count("SeNpsLci", kLea), 5);

    screen.navigator().cmdAddNew->click();
    page().Box("PupilCount")->setText("4");
    // The box takes a grouping comma, and the value is stored as the number 1200.5.
    page().Box("RelatedCosts")->setText("1,200.50");
    screen.cmdRecalculate->click();
    EXPECT_FALSE(screen.NewRecord());
    EXPECT_EQ(counter(), "4 of 4");
    // The whole row is matched in one condition, so a single wrong column brings the count to 0.
    // ADA is 0 because its box is not open for NPA.
    EXPECT_EQ(count("SeNpsLci", std::string(kLea) +
                                    " AND NpsNpaTypeID = 1 AND UserAddedNpsNpa = 0 AND "
                                    "Name = 'Larchmere Speech Associates' AND Code = 'NPA-9801' AND "
                                    "LCIName = 'Birch Lane Home' AND LCIAddress = '9 Birch Lane' AND "
                                    "LCIZip = '99803' AND LCILicenseNumber = 'LCI-77' AND "
                                    "UserAddedLci = -1 AND SelpaLocation = 98 AND PupilCount = 4 AND "
                                    "RelatedCosts = 1200.5 AND ADA = 0"),
              1);
    // Five seeded placements and the new one, again over both types.
    EXPECT_EQ(statusValue("NUM_RECORD"), "6");

    // A choice without an LCI begins nothing.
    choice_.lci.name = " ";
    screen.navigator().cmdAddNew->click();
    EXPECT_FALSE(screen.NewRecord());
    EXPECT_EQ(counter(), "4 of 4");
    EXPECT_TRUE(screen.cboType->isEnabled());
}

TEST_F(NpsLci, CheckSaveSavesAndRecordsNoEditCheck) {
    seed();
    app::frmSeNpsLci& screen = open();
    pick("NPS");
    page().Box("ADA")->setText("2.25");
    // Even a successful Check/Save raises a box, so it needs a queued answer, unlike the plain
    // save.
    presenter_.answerMsgBox(forms::vbOK);
    screen.cmdEditCheck->click();
    EXPECT_EQ(presenter_.messages().back(),
              "The data has been saved. There is no edit check for NPS/LCI placements, so no edit "
              "check was run or recorded.");
    EXPECT_FALSE(screen.Changed());
    EXPECT_EQ(count("SeNpsLci", std::string(kLea) + " AND Code = 'NPS-9801' AND ADA = 2.25"), 1);
    // The save part still writes the status row over both types, while the edit check columns stay
    // at no date and no errors.
    EXPECT_EQ(statusValue("NUM_RECORD"), "5");
    EXPECT_EQ(statusValue("LAST_EDIT_CHECK_DATE"), "");
    EXPECT_EQ(statusValue("NUM_ERROR"), "0");
    EXPECT_TRUE(reports_.empty());
}

// A write the database refuses, of an edited placement or of a new one whose key another has: the
// table and the status row stay as they were, the edit stays on the screen, and Cancel goes back.
TEST_F(NpsLci, ARefusedWriteLeavesThePlacementsAndTheStatusAsTheyWere) {
    struct Case {
        const char* name;
        bool addsDuplicate;
    };
    for (const Case c : {Case{"refused update", false}, Case{"duplicate key", true}}) {
        SCOPED_TRACE(c.name);
        // Both cases run in one test on one database, so the rows and the trigger of the first are
        // removed before the second seeds its own. Without the drop, the second refusal might not
        // come from the key.
        execute("DELETE FROM SeNpsLci");
        execute("DROP TRIGGER IF EXISTS refuse");
        seed();
        // The update case uses a trigger to make the database refuse; the duplicate case needs
        // none, as its insert is refused for the key.
        if (!c.addsDuplicate) {
            rwtest::query(db_.databasePath(),
                          "CREATE TRIGGER refuse BEFORE UPDATE ON SeNpsLci BEGIN SELECT "
                          "RAISE(ABORT, 'refused'); END");
        }
        reports_.clear();
        app::frmSeNpsLci& screen = open();
        pick("NPS");
        if (c.addsDuplicate) {
            choice_.chosen = true;
            // The code and the LCI license repeat the seeded NPS-9802 placement, so the new row
            // clashes with it.
            choice_.provider = {"Provider NPS-9802", "", "", "", "", "NPS-9802"};
            choice_.lci = {"Willow House Group Home", "", "", "", "", "LCI-1"};
            screen.navigator().cmdAddNew->click();
        }
        page().Box("TuitionCosts")->setText("5000");
        // Drops what the earlier steps left in the presenter, so that the one refused save checked
        // below is the one made by this click.
        presenter_.clear();
        presenter_.answerMsgBox(forms::vbCancel);
        screen.cmdRecalculate->click();
        // The entry is still pending after the refusal, which also keeps the type list closed.
        EXPECT_TRUE(screen.Changed());
        EXPECT_FALSE(screen.cboType->isEnabled());
        EXPECT_EQ(count("SeNpsLci", kLea), 5);
        EXPECT_EQ(count("SeNpsLci", "TuitionCosts = 5000"), 0);
        // Neither opening the screen nor a failed save may create the status row.
        EXPECT_EQ(statusValue("NUM_RECORD"), "(no row)");
        EXPECT_EQ(presenter_.refusedSaves(), 1);
        screen.cmdCancel->click();
        EXPECT_FALSE(screen.Changed());
        // Both cases end on the first of the two NPS placements: the duplicate case drops its
        // begun third one, and the update case gets back the stored tuition of 1000.
        EXPECT_EQ(counter(), "1 of 2");
        EXPECT_EQ(page().ColumnValue("TuitionCosts"), 1000);
        screen_.reset();
    }
}

// The status row certifies the placements of both types: the delete of a type's last placement
// resets it (and takes the notes) only when the other type has none either.
TEST_F(NpsLci, DeleteKeepsTheStatusWhileTheOtherTypeHasPlacements) {
    struct Case {
        const char* name;
        bool withNpa;
        const char* records;  // the status row's count after the delete
        long notes;
    };
    // One NPS placement is deleted in both cases. With an NPA row beside it the count goes from 2
    // to 1 and the note stays; without one the count is emptied and the note is removed.
    const Case cases[] = {
        {"NPA placements left", true, "1", 1},
        {"none left", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execute("DELETE FROM SeNpsLci");
        execute("DELETE FROM VEMO_FORM_NOTES");
        execute(std::string(kColumns) + placement(0, "NPS-9801", "LCI-1") +
                (c.withNpa ? ", " + placement(1, "NPA-1", "LCI-1") : std::string()));
        execute("INSERT INTO VEMO_FORM_NOTES VALUES (2004, 1, 98, 10980, 9809001, 'SeNpsLci', 'n')");
        app::frmSeNpsLci& screen = open();
        pick("NPS");
        // Saves before deleting, so that there is a status row for the delete to update or reset.
        screen.cmdRecalculate->click();
        // Two boxes come in turn: Yes lets the delete go on, and OK closes the notice that the
        // type now has no placements.
        presenter_.answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
        screen.cmdDelete->click();
        EXPECT_EQ(presenter_.messages().back(), "Click Add New to add a new record");
        EXPECT_EQ(counter(), " 0 of 0 ");
        EXPECT_EQ(count("SeNpsLci", "NpsNpaTypeID = 0"), 0);
        EXPECT_EQ(statusValue("NUM_RECORD"), c.records);
        if (c.withNpa) {
            // Worked out from the NPA row that is left, so a number still covering the deleted
            // placement would not match.
            EXPECT_EQ(statusValue("CERTIFICATE_NUMBER"), expectedCertificate());
        }
        EXPECT_EQ(count("VEMO_FORM_NOTES", "FORM_NAME = 'SeNpsLci'"), c.notes);
        screen_.reset();
    }
}

TEST_F(NpsLci, ReportAndSummaryPrintOnlyASavedForm) {
    seed();
    std::vector<std::pair<std::string, bool>> printed;
    // The handler takes the place of real printing and keeps the earlier one to be put back. It
    // refers to a local list, so it must not stay set after the test has ended.
    auto previous = app::setScreenPrintHandler(
        [&](app::clsGlobalParam&, const std::string& form, bool flag) {
            printed.emplace_back(form, flag);
        });
    app::frmSeNpsLci& screen = open();
    pick("NPS");
    forms::MenuItem* report = screen.Menu("mnu_Report");
    forms::MenuItem* summary = screen.Menu("mnu_Summary");
    ASSERT_TRUE(report && summary);
    EXPECT_EQ(report->ParentItem()->Name(), "mnuFile_Print");

    presenter_.answerMsgBox(forms::vbOK);
    // Placements are in the table, but none has been saved through the screen yet, and that is not
    // enough to print.
    report->trigger();
    EXPECT_EQ(presenter_.messages().back(), "No records to print");
    // A pending edit brings a different refusal from the one above, so the two states are told
    // apart.
    page().Box("ADA")->setText("3");
    presenter_.answerMsgBox(forms::vbOK);
    summary->trigger();
    EXPECT_EQ(presenter_.messages().back(), "Current record not saved and cannot be printed");
    EXPECT_TRUE(printed.empty());

    screen.cmdRecalculate->click();
    report->trigger();
    summary->trigger();
    // Both commands print the same form; the flag is false for the report and true for the
    // summary.
    const std::vector<std::pair<std::string, bool>> expected{{"SeNpsLci", false},
                                                             {"SeNpsLci", true}};
    EXPECT_EQ(printed, expected);
    app::setScreenPrintHandler(previous);
}

// Copy Data reads the previous period's placements of the county and district, of any school and
// type, and copies none; P-1 has nothing before it.
TEST_F(NpsLci, CopyDataSaysWhatThePreviousPeriodHoldsAndCopiesNothing) {
    // The rows differ in school and in type, so a count of 2 is reached only if neither narrows
    // the search.
    execute(std::string(kColumns) + placement(1, "NPA-1", "LCI-1", 1, 9809002) + ", " +
            placement(0, "NPS-1", "LCI-1", 1));
    struct Case {
        int period;
        const char* message;
    };
    // Period 2 looks back at period 1, where both rows are. Period 3 looks back at period 2, which
    // is empty, and does not search further back.
    const Case cases[] = {
        {2, "The previous period holds 2 placement(s) for this LEA, but copying them is not "
            "available: no data was copied."},
        {3, "Data does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        app::frmSeNpsLci& screen = open(c.period);
        forms::MenuItem* copy = screen.Menu("mnu_Copy");
        ASSERT_TRUE(copy && copy->Enabled());
        presenter_.answerMsgBox(forms::vbOK);
        copy->trigger();
        EXPECT_EQ(presenter_.messages().back(), c.message);
        EXPECT_TRUE(screen.isEnabled());
        // Counted over the whole table, so a copy written to another period or school would show
        // as well.
        EXPECT_EQ(count("SeNpsLci"), 2);
        screen_.reset();
    }
    app::frmSeNpsLci& first = open(1);
    // The window is made active and its events are run before the menu item is read, so the check
    // sees the state that a user would meet.
    first.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&first));
    QApplication::processEvents();
    EXPECT_FALSE(first.Menu("mnu_Copy")->Enabled());
}

// The provider choice, as the presenter shows it: a list entry gives name and code (user-added
// 0), typed values give a new provider (-1); the NPS/LCI choice lists by type and asks for an LCI.
class ProviderChoiceDialog : public apptest::DataTest {};

TEST_F(ProviderChoiceDialog, ListEntriesAndTypedProvidersAreHandedBack) {
    struct Case {
        const char* name;
        const char* table;
        int16_t type;
        int providerEntry;  // 0: typed
        int lciEntry;
        app::Provider provider;  // expected
        int16_t userAdded;
        app::Provider lci;
        int16_t userAddedLci;
    };
    // The expected values also serve as the input to type. A list entry supplies just the name and
    // code, so the address parts are typed even when the provider or the LCI is a listed one.
    const Case cases[] = {
        {"cost pool, from the list", "SeCostPool", 0, 2, 0,
         {"Harbor Light School", "1 Quay St", "Larchmere", "CA", "99801", "NPS-9802"}, 0, {}, 0},
        {"cost pool, typed", "SeCostPool", 0, 0, 0,
         {"Typed School", "1 Quay St", "Larchmere", "CA", "99801", "T-1"}, -1, {}, 0},
        {"NPA and a listed LCI", "SeNpsLci", 1, 1, 1,
         {"Larchmere Speech Associates", "", "", "", "", "NPA-9801"}, 0,
         {"Willow House Group Home", "2 Fir Rd", "Larchmere", "CA", "99804", "LCI-9801"}, 0},
        {"NPS and a typed LCI", "SeNpsLci", 0, 1, 0,
         {"Alder Creek Learning Center", "", "", "", "", "NPS-9801"}, 0,
         {"Typed Home", "2 Fir Rd", "Larchmere", "CA", "99804", "L-9"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler is queued before the call because the dialog is modal: chooseProvider()
        // returns only once the handler has clicked a button.
        presenter_.answerModal([&](forms::Form& form) {
            auto& d = dynamic_cast<app::frmProviderChoice&>(form);
            EXPECT_EQ(d.withLci(), c.lci.name.size() > 0);
            // The entry is set before any typing, as it decides whether the name box is locked.
            // Entry 0 is the typed one, so listed providers start at 1.
            d.cboProvider->setListIndex(c.providerEntry);
            if (c.providerEntry == 0) {
                d.txtName->setText(c.provider.name);
                d.txtCode->setText(c.provider.code);
            }
            // The address boxes may be absent. The NPS and NPA cases expect an empty provider
            // address, while the cost pool cases expect the typed one.
            if (d.txtAddress) {
                d.txtAddress->setText(c.provider.address);
                d.txtCity->setText(c.provider.city);
                d.txtState->setText(c.provider.state);
                d.txtZip->setText(c.provider.zip);
            }
            if (d.withLci()) {
                d.cboLci->setListIndex(c.lciEntry);
                if (c.lciEntry == 0) {
                    d.txtLCIName->setText(c.lci.name);
                    d.txtLCILicense->setText(c.lci.code);
                }
                // Two spaces are added on purpose; the expected address has none, so the dialog
                // must trim what it hands back.
                d.txtLCIAddress->setText(c.lci.address + "  ");
                d.txtLCICity->setText(c.lci.city);
                d.txtLCIState->setText(c.lci.state);
                d.txtLCIZip->setText(c.lci.zip);
            }
            d.cmdOK->click();
        });
        const app::ProviderChoice got = app::chooseProvider(c.table, c.type);
        EXPECT_TRUE(got.chosen);
        // Pairs each result with its expected value, so the same checks cover provider and LCI.
        // For the cost pool the expected LCI is empty, which shows that none is made up.
        const app::Provider* pairs[][2] = {{&got.provider, &c.provider}, {&got.lci, &c.lci}};
        for (const auto& [g, e] : pairs) {
            EXPECT_EQ(g->name, e->name);
            EXPECT_EQ(g->address, e->address);
            EXPECT_EQ(g->city, e->city);
            EXPECT_EQ(g->state, e->state);
            EXPECT_EQ(g->zip, e->zip);
            EXPECT_EQ(g->code, e->code);
        }
        EXPECT_EQ(got.userAdded, c.userAdded);
        EXPECT_EQ(got.userAddedLci, c.userAddedLci);
    }
    // A listed provider's name and code are the list's; Cancel hands back nothing.
    presenter_.answerModal([](forms::Form& form) {
        auto& d = dynamic_cast<app::frmProviderChoice&>(form);
        // Goes to a listed provider and back to the typed entry, so that both the locking and the
        // unlocking of the name box are seen.
        d.cboProvider->setListIndex(1);
        EXPECT_TRUE(d.txtName->Locked());
        d.cboProvider->setListIndex(0);
        EXPECT_FALSE(d.txtName->Locked());
        d.txtName->setText("Someone");
        d.cmdCancel->click();
    });
    // A name had been typed before Cancel, and still the choice comes back as not chosen.
    EXPECT_FALSE(app::chooseProvider("SeCostPool").chosen);
}

}  // namespace
