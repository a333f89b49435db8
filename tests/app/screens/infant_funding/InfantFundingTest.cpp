// The infant funding screen over the demo SELPA: the preset of allocated units, the record's save
// with its calculation, certificate and later periods, the justification rule, the allocation and
// transfer tabs, the deletes, refused writes, and the group certificate number.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/data/DataFixture.h"
#include "app/data/modValidationCalculation.h"
#include "app/screens/infant_funding/InfantPages.h"
#include "app/screens/infant_funding/frmInfantFunding.h"
#include "app/status/CertificateNumber.h"
#include "app/status/StatusDb.h"
#include "app/status/clsMyCRC32.h"
#include "app/status/ctlTabCombo.h"
#include "forms/ComboBox.h"
#include "forms/Label.h"
#include "forms/Menu.h"
#include "forms/TabStrip.h"
#include "support/ParamRecord.h"
#include "support/SqliteQuery.h"
#include "support/StagedComponents.h"

namespace {

constexpr const char* kLea =
    "FISCAL_YEAR = 2004 AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 10980 AND SCHOOL_ID = 9809001";
// The column list and kKeyVals pair up by position and fix period 1. kLea above names no period,
// so a query for one period has to add its own PERIOD_ID condition.
constexpr const char* kKeyCols = "FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID";
constexpr const char* kKeyVals = "2004, 1, 98, 10980, 9809001";
// Shown when the window opens on an LEA without a record, and again once a full delete has removed
// the record; both places compare the exact text.
constexpr const char* kSaveFirst =
    "Infant Funding data must be saved before data entry into other tabs are allowed";

// Lets the tests build an expected certificate number step by step with the program's own
// checksum. The result is signed, so its text may start with a minus sign.
int32_t crc(const std::string& text) {
    return app::clsMyCRC32().GetCRC32(text);
}

// Holds one window at a time. Tests that loop over cases reset screen_ at the end of each pass, so
// that the next case loads its record from the database afresh.
class InfantFundingScreen : public apptest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        rwtest::registerStagedComponents();
        ASSERT_TRUE(app::ComponentStatus(2004, 1));
        // The presenter is shared beyond this fixture and the lambda captures `this`, so the one
        // it replaces is kept for TearDown to put back.
        previousReport_ = app::setErrorLogReportPresenter(
            [this](const ado::RecordsetPtr& errors, app::clsGlobalParam&) {
                shownFindings_ = errors ? errors->RecordCount() : -1;
            });
        // The three rows differ only in NUM_RECORD: 1 for period 2, Null for periods 1 and 3. That
        // difference is what lets the save test tell a later period whose check is cleared from
        // one whose check is kept.
        for (int period = 1; period <= 3; ++period) {
            execute(std::string("INSERT INTO LEA_FORMS_STATUS (") + kKeyCols +
                    ", FORM_NO, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, "
                    "LAST_EDIT_CHECK_DATE, PY_REASON_CODE, PY_FORMS_CORRECTED) VALUES (2004, " +
                    std::to_string(period) + ", 98, 10980, 9809001, 102, 77, " +
                    (period == 2 ? "1" : "NULL") + ", 4, 2, '2004-10-01 10:00:00', 0, 'No')");
        }
    }
    // The window goes first, while the presenter and the database it was opened on are still
    // there. The presenter is restored before the fixture dies, since the lambda points into it.
    void TearDown() override {
        screen_.reset();
        app::setErrorLogReportPresenter(previousReport_);
        DataTest::TearDown();
    }

    // The LEA and form number 102 must agree with kLea and with the status rows of SetUp;
    // otherwise status() would read rows that the window never writes.
    app::ScreenContext context() {
        app::ScreenContext c;
        c.param = rwtest::ParamRecord(1)
                      .lea(98, 10980, 9809001)
                      .names("Larchmere County", "Larchmere County SELPA")
                      .form(102, "InfantFunding", "Infant Funding");
        return c;
    }

    app::frmInfantFunding& open() {
        screen_ = std::make_unique<app::frmInfantFunding>(context());
        screen_->addRecordDialog = [this](const app::NewRecordRequest& request) {
            requests_.push_back(request);
            app::NewRecordResult r = choice_;
            return r;
        };
        screen_->Show();
        screen_->activateWindow();
        // Keystrokes depend on focus, which needs an active window. The check is an EXPECT because
        // an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
        QApplication::processEvents();
        return *screen_;
    }
    // Takes the tab's number counted from 1, while the control counts from 0: tab(4) selects index
    // 3, the justification page.
    void tab(int number) { screen_->ctlTabCombo1->tabCtl->setCurrentIndex(number - 1); }
    // Sends real key events, so the page reacts as it does to a user. The box's tab must be
    // showing and the box open. Nothing is cleared first: the refused-write test types 9 over a
    // stored 4 and counts on the new key replacing the old content. A failed ASSERT leaves only
    // this helper, not the calling test.
    void type(forms::entry::EntryPage& page, const char* column, const char* text) {
        forms::NumBox* box = page.Box(column);
        ASSERT_TRUE(box && box->isEnabled()) << column;
        box->SetFocus();
        QTest::keyClicks(box, text);
    }
    // This and the next two accessors give references into the current window, so they are good
    // only between open() and the reset of screen_.
    app::ctlInfantFunding_1& page1() { return *screen_->ctlInfantFunding_11(); }
    app::ctlInfantFunding_2& page2() { return *screen_->ctlInfantFunding_22(); }
    app::ctlInfantFunding_3& page3() { return *screen_->ctlInfantFunding_33(); }
    // Answers the column of the first matching row without any ordering, so `where` should pin
    // down a single row. No row at all gives Empty, as opposed to a Null read from a row.
    vb::Variant stored(const std::string& table, const std::string& column,
                       const std::string& where) {
        auto rs = query("SELECT " + column + " AS V FROM " + table + " WHERE " + where);
        return rs->IsEOF() ? vb::Variant::Empty() : rs->Value("V");
    }
    // Reads the status row from the database rather than from the window, so it shows what was
    // committed. Period 1 is the one being edited; 2 and 3 serve as later periods.
    vb::Variant status(const char* column, int period = 1) {
        return stored("LEA_FORMS_STATUS", column,
                      std::string(kLea) + " AND FORM_NO = 102 AND PERIOD_ID = " +
                          std::to_string(period));
    }
    vb::Variant funding(const char* column) {
        return stored("InfantFunding", column, std::string(kLea) + " AND PERIOD_ID = 1");
    }
    // `severe` fills both InSeSDC1 and InOpSDC1, so the row looks already calculated. Units count
    // as redistributed when `alloc` differs from it, for example 5 against 2. `justification` is
    // pasted in as SQL, so callers pass NULL or a text with its own quotes, such as 'why'.
    void storeRecord(double alloc, double severe, const char* justification) {
        execute(std::string("INSERT INTO InfantFunding (") + kKeyCols +
                ", InAllocSDC1, InAllocSDC2, InAllocRs, InAllocDIS, InSeSDC1, InNSeSDC1, "
                "InSeSDC2, InNSeSDC2, InOpRs, InOpDIS, InOpSDC1, InOpSDC2, InPmtType, "
                "Justification, CERT_KEY) VALUES (" + kKeyVals + ", " + std::to_string(alloc) +
                ", 0, 0, 0, " + std::to_string(severe) + ", 0, 0, 0, 0, 0, " +
                std::to_string(severe) + ", 0, 'SELPA AU', " + justification + ", 5)");
    }
    void regionParams() {
        // The region's rows are this fixture's own, not the demo database's.
        execute("DELETE FROM LeaSelpaParams");
        // Only the first row should count towards the region's sums: its SR12 is taken together
        // with the SELPA's own SR98. The 100s mark rows that must stay out, one for the region
        // XY01 and one for the year 2003; a single one leaking in would turn 3.75 into 103.75.
        execute(
            "INSERT INTO LeaSelpaParams (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
            "SELPA_AUREGION, InAllocSDC1, InAllocSDC2, InAllocRs, InAllocDIS) VALUES "
            "(2004, 98, 98765, 1, 'SR12', 2.25, 3, NULL, NULL), "
            "(2004, 98, 98711, 1, 'XY01', 100, 100, 100, 100), "
            "(2003, 98, 10980, 9809001, 'SR98', 100, 100, 100, 100)");
    }

    std::unique_ptr<app::frmInfantFunding> screen_;
    app::NewRecordResult choice_;
    std::vector<app::NewRecordRequest> requests_;
    long shownFindings_ = -2;
    app::ErrorLogReportPresenter previousReport_;
};

TEST_F(InfantFundingScreen, NewRecordTakesTheRegionsUnitsOnlyWhenTheSelpaHasItsOwnRow) {
    struct Case {
        const char* name;
        bool ownRow;
        double sdc1, sdc2, rs, dis, total;
    };
    // With its own row the SELPA gets 2.25 + 1.5 = 3.75, 3 + Null = 3, Null + 2 = 2 and Null +
    // 0.25 = 0.25, which make the total of 9.
    const Case cases[] = {
        {"own row: the region's sums, Null as 0", true, 3.75, 3, 2, 0.25, 9},
        {"no own row: the boxes stay cleared", false, 0, 0, 0, 0, 0},
    };
    regionParams();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the row left by the previous case. The row of 2003 stays, so the second case
        // also shows that an earlier year's row does not count as the SELPA's own.
        execute("DELETE FROM LeaSelpaParams WHERE SCHOOL_ID = 9809001 AND FISCAL_YEAR = 2004");
        if (c.ownRow) {
            execute(
                "INSERT INTO LeaSelpaParams (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                "SCHOOL_ID, SELPA_AUREGION, InAllocSDC1, InAllocSDC2, InAllocRs, InAllocDIS) "
                "VALUES (2004, 98, 10980, 9809001, 'SR98', 1.5, NULL, 2, 0.25)");
        }
        // Opening without a stored record raises the save-first notice at once, so its answer has
        // to be waiting.
        presenter_.answerMsgBox(forms::vbOK);
        app::frmInfantFunding& screen = open();
        EXPECT_EQ(presenter_.messages().back(), kSaveFirst);
        EXPECT_DOUBLE_EQ(page1().ColumnValue("InAllocSDC1"), c.sdc1);
        EXPECT_DOUBLE_EQ(page1().ColumnValue("InAllocSDC2"), c.sdc2);
        EXPECT_DOUBLE_EQ(page1().ColumnValue("InAllocRs"), c.rs);
        EXPECT_DOUBLE_EQ(page1().ColumnValue("InAllocDIS"), c.dis);
        EXPECT_DOUBLE_EQ(page1().ColumnValue("InAllocTotal"), c.total);
        EXPECT_FALSE(screen.ctlTabCombo1->tabCtl->isEnabled()) << "tabs locked until saved";
        EXPECT_FALSE(screen.Changed()) << "a preset is no edit";
        // The first keystroke after the preset marks the screen changed.
        type(page1(), "InSeSDC1", "1");
        EXPECT_TRUE(screen.Changed());
        screen_.reset();
    }
    // Neither the preset nor the typed figure reaches the table without a save.
    EXPECT_EQ(count("InfantFunding"), 0);
}

TEST_F(InfantFundingScreen, SaveRefusesWithoutRecipientThenCalculatesCertifiesAndClearsLaterChecks) {
    // One answer is for the notice on opening, the other for the refusal of the first save.
    presenter_.answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
    app::frmInfantFunding& screen = open();
    type(page1(), "InSeSDC1", "2");
    type(page1(), "InNSeSDC1", "1");
    screen.cmdRecalculate->click();
    EXPECT_EQ(presenter_.messages().back(), "Please select the payment recipient");
    // The recipient is checked before anything is written: there is no record, the status row is
    // untouched, and the screen still counts as changed so that the entry can be saved later.
    EXPECT_EQ(count("InfantFunding"), 0);
    EXPECT_TRUE(status("LAST_MODIFIED_DATE").isNull());
    EXPECT_TRUE(screen.Changed());

    // Operated 3 against 0 allocated: the justification is required, and asked for.
    presenter_.answerMsgBox(forms::vbOK);
    page1().List("txtInPmtType")->setListIndex(0);
    screen.cmdRecalculate->click();
    EXPECT_EQ(presenter_.messages().back(),
              "Please complete the programmatic justification for redistribution of units");
    // The missing justification does not stop the save. The row is stored with its calculated
    // figures, 2 severe and 1 non-severe giving 3 operated.
    EXPECT_EQ(vb::CDbl(funding("InOpSDC1")), 3);
    EXPECT_EQ(vb::CDbl(funding("InOpTotal")), 3);
    EXPECT_EQ(vb::CStr(funding("InPmtType")), "SELPA AU");
    EXPECT_FALSE(funding("CERT_KEY").isNull());
    EXPECT_DOUBLE_EQ(page1().ColumnValue("InOpSDC1"), 3);
    EXPECT_TRUE(screen.JustificationRequired());
    EXPECT_FALSE(screen.Changed());
    EXPECT_TRUE(screen.ctlTabCombo1->tabCtl->isEnabled());
    // One row, no allocation or transfer: the number is the record's fold alone.
    const int32_t rowKey = vb::CLng(funding("CERT_KEY"));
    // The checksum is taken twice: the inner one folds the keys of a table, here a single key, and
    // the outer one folds the joined results of the tables, here a single result.
    EXPECT_EQ(vb::CLng(status("CERTIFICATE_NUMBER")),
              crc(app::statusdb::num(crc(app::statusdb::num(rowKey)))));
    EXPECT_EQ(vb::CLng(status("NUM_RECORD")), 1);
    // A later period with records loses its check; one without records keeps it.
    EXPECT_EQ(vb::CLng(status("NUM_ERROR", 2)), 0);
    EXPECT_TRUE(status("LAST_EDIT_CHECK_DATE", 2).isNull());
    EXPECT_EQ(vb::CLng(status("NUM_ERROR", 3)), 4);
    EXPECT_FALSE(status("LAST_EDIT_CHECK_DATE", 3).isNull());
}

// The rule on the calculated row reads the new row itself, which the calculation leaves current.
TEST_F(InfantFundingScreen, TheFirstSaveJudgesTheJustificationOnTheNewRowWithoutAnError) {
    // One answer for the notice on opening and one for the request for a justification, as 2 units
    // are operated against 0 allocated.
    presenter_.answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
    app::frmInfantFunding& screen = open();
    type(page1(), "InSeSDC1", "2");
    page1().List("txtInPmtType")->setListIndex(0);
    screen.cmdRecalculate->click();
    // The streamed text is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(reports_.empty()) << reports_.front().procedure << ": "
                                  << reports_.front().description;
    EXPECT_TRUE(screen.JustificationRequired());
    EXPECT_EQ(vb::CDbl(funding("InOpSDC1")), 2);
}

TEST_F(InfantFundingScreen, JustificationStaysOnlyWhereUnitsWereRedistributed) {
    struct Case {
        const char* name;
        double allocated;
        const char* justification;
        const char* kept;
        bool reminded;
        bool pageOpen;
    };
    // The operated units are 2 in each case, so `allocated` alone decides: 2 means nothing was
    // moved, 5 means units were redistributed.
    const Case cases[] = {
        {"units as allocated: the text goes", 2, "'why'", "", false, false},
        {"redistributed: the text stays", 5, "'why'", "why", false, true},
        // The page shows a text without its surrounding blanks: nothing left to store.
        {"redistributed, blanks only: reminded", 5, "'   '", "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored row has the same key in each case, so the previous one must go before the
        // next is inserted.
        execute("DELETE FROM InfantFunding");
        storeRecord(c.allocated, 2, c.justification);
        app::frmInfantFunding& screen = open();
        tab(4);
        // Before any save, the justification page and its save button already follow the loaded
        // figures: open for 5 against 2, closed for 2 against 2.
        EXPECT_EQ(screen.ctlInfantFunding_44()->isEnabled(), c.allocated != 2);
        EXPECT_EQ(screen.cmdRecalculate->isEnabled(), c.allocated != 2);
        tab(1);
        if (c.reminded) presenter_.answerMsgBox(forms::vbOK);
        // The count is taken just before the click, so that a case without a reminder proves that
        // no message came, not merely that the last one was different.
        const size_t shown = presenter_.messages().size();
        screen.cmdRecalculate->click();
        EXPECT_EQ(presenter_.messages().size(), shown + (c.reminded ? 1 : 0));
        // A cleared justification may be stored as Null or as an empty text; both pass as "nothing
        // kept".
        const vb::Variant text = funding("Justification");
        EXPECT_EQ(text.isNull() ? std::string() : vb::CStr(text), c.kept);
        tab(4);
        EXPECT_EQ(screen.ctlInfantFunding_44()->isEnabled(), c.pageOpen);
        EXPECT_EQ(screen.ctlInfantFunding_44()->Justification().toStdString(), c.kept);
        screen_.reset();
    }
}

TEST_F(InfantFundingScreen, AllocationRowsAddSaveThroughTheMenuAndARefusedWriteKeepsEverything) {
    // A stored record is what unlocks the other tabs; without it the window would stop at the
    // save-first notice.
    storeRecord(2, 2, "NULL");
    presenter_.answerMsgBox(forms::vbOK);
    app::frmInfantFunding& screen = open();
    tab(2);
    EXPECT_EQ(presenter_.messages().back(), "Click Add New to add a new record");
    app::RecordNavigator& nav = screen.allocation().navigator();
    // The counter of an empty list has a blank on each side, unlike "1 of 1" further down, and the
    // comparison is exact.
    EXPECT_EQ(nav.Text2->Text(), " 0 of 0 ");
    EXPECT_FALSE(page2().isEnabled());
    EXPECT_TRUE(nav.cmdAddNew->isEnabled());
    EXPECT_FALSE(nav.cmdRecalculate->isEnabled());

    // A cancelled choice changes nothing.
    nav.cmdAddNew->click();
    EXPECT_FALSE(screen.allocation().NewRow());
    EXPECT_EQ(nav.Text2->Text(), " 0 of 0 ");

    choice_.Added = true;
    choice_.SelpaDistrictId = 98765;
    choice_.SelpaDistrictSchoolId = 0;
    nav.cmdAddNew->click();
    // The cancelled attempt also reached the dialog, so the accepted one is the second request.
    ASSERT_EQ(requests_.size(), 2u);
    EXPECT_EQ(requests_.back().InfantFundingPage, 1);
    EXPECT_EQ(requests_.back().SelpaId, "SR98");
    EXPECT_EQ(nav.Text2->Text(), "1 of 1");
    EXPECT_EQ(page2().DISTRICT_ID().toStdString(), "98765");
    EXPECT_EQ(page2().DistrictName().toStdString(), "Larchmere Unified School District");
    type(page2(), "P1AllocSDC1Se", "4");
    type(page2(), "P2AllocDISOp", "1.5");
    // Saves by the menu here, while the refused save below uses the navigator's button, so both
    // ways of saving an allocation row are tried.
    screen.Menu("mnuFile_Save")->action()->trigger();
    const std::string row = std::string(kLea) + " AND PERIOD_ID = 1 AND SelpaAUDist = 98765";
    EXPECT_EQ(vb::CDbl(stored("InfantFundingAllocation", "P1AllocSDC1Se", row)), 4);
    EXPECT_EQ(vb::CDbl(stored("InfantFundingAllocation", "P2AllocDISOp", row)), 1.5);
    EXPECT_FALSE(stored("InfantFundingAllocation", "CERT_KEY", row).isNull());
    // The status counts the rows of the tables together: one funding record and one allocation.
    EXPECT_EQ(vb::CLng(status("NUM_RECORD")), 2);
    EXPECT_FALSE(screen.Changed());
    EXPECT_EQ(nav.Text2->Text(), "1 of 1");
    const vb::Variant number = status("CERTIFICATE_NUMBER");

    // The database refuses the next change: rows and status stay, the edit stays to retry.
    rwtest::query(db_.databasePath(),
                  "CREATE TRIGGER refuse_alloc BEFORE UPDATE ON InfantFundingAllocation "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    answer_ = vb::ErrAction::Ignore;
    type(page2(), "P1AllocSDC1Se", "9");
    // An unsaved edit locks both the move to another row and the change of tab, so it cannot be
    // left behind unnoticed.
    EXPECT_FALSE(nav.cmdMoveFirst->isEnabled());
    EXPECT_FALSE(screen.ctlTabCombo1->tabCtl->isEnabled());
    presenter_.answerMsgBox(forms::vbCancel);
    nav.cmdRecalculate->click();
    EXPECT_EQ(presenter_.refusedSaves(), 1);
    // The stored 4 and the old certificate number show that nothing was written by halves, while
    // the box still holds the 9 for another try.
    EXPECT_EQ(vb::CDbl(stored("InfantFundingAllocation", "P1AllocSDC1Se", row)), 4);
    EXPECT_EQ(vb::CLng(status("CERTIFICATE_NUMBER")), vb::CLng(number));
    EXPECT_TRUE(screen.Changed());
    EXPECT_DOUBLE_EQ(page2().ColumnValue("P1AllocSDC1Se"), 9);
}

TEST_F(InfantFundingScreen, TransferTabListsTheChosenTypeAndAddsUnderIt) {
    storeRecord(2, 2, "NULL");
    // Two rows of type 1 and one of type 2. District 98765 is inserted before 98711 so that the
    // display order cannot come from the order of insertion, and TrSDC1 differs in each row so
    // that its value tells which row is shown.
    execute(std::string("INSERT INTO InfantFundingTransfer (") + kKeyCols +
            ", SelpaAU, SelpaAuSchoolId, SelpaDist, SelpaDistSchoolId, TrType, TrSDC1, CERT_KEY) "
            "VALUES (" + kKeyVals + ", 10980, 9809001, 98765, 0, 1, 1, 1), (" + kKeyVals +
            ", 10980, 9809001, 98711, 0, 1, 2, 2), (" + kKeyVals +
            ", 10980, 9809001, 98722, 0, 2, 3, 3)");
    app::frmInfantFunding& screen = open();
    tab(3);
    app::RecordNavigator& nav = screen.transfer().navigator();
    EXPECT_TRUE(screen.FrameTransfer->isVisible());
    // Until a type is chosen there is no list to work on: the counter is blank, and adding, saving
    // and typing are closed.
    EXPECT_EQ(nav.Text2->Text(), "");
    EXPECT_FALSE(nav.cmdAddNew->isEnabled());
    EXPECT_FALSE(screen.Menu("mnuFile_Save")->Enabled());
    EXPECT_FALSE(page3().isEnabled());

    struct Case {
        int index;
        const char* counter;
        double first;
        const char* au;
    };
    // In key order: district 98711 before 98765.
    const Case cases[] = {{0, "1 of 2", 2, "Sending SELPA AU"}, {1, "1 of 1", 3, "Receiving SELPA AU"}};
    for (const Case& c : cases) {
        screen.cboTranType->setListIndex(c.index);
        EXPECT_EQ(nav.Text2->Text().toStdString(), c.counter);
        EXPECT_DOUBLE_EQ(page3().ColumnValue("TrSDC1"), c.first);
        EXPECT_EQ(page3().lblAU->Caption().toStdString(), c.au);
        // The inserted rows carry no SelpaAuName, so the page has to find the name from the ids.
        EXPECT_EQ(page3().SelpaAuName().toStdString(), "Larchmere County Office of Education");
    }
    // Choosing the type again starts at its first row. The second is district 98765 with TrSDC1 of
    // 1, and as the last one it closes the button for moving on.
    screen.cboTranType->setListIndex(0);
    nav.cmdMoveNext->click();
    EXPECT_EQ(nav.Text2->Text(), "2 of 2");
    EXPECT_DOUBLE_EQ(page3().ColumnValue("TrSDC1"), 1);
    EXPECT_FALSE(nav.cmdMoveNext->isEnabled());

    // A new "In" row takes the type, the chosen pair and the names the page shows.
    choice_.Added = true;
    choice_.SelpaAuId = 10980;
    choice_.SchoolId = 9809001;
    choice_.SelpaDistrictId = 98733;
    choice_.SelpaDistrictSchoolId = 0;
    nav.cmdAddNew->click();
    EXPECT_EQ(requests_.back().InfantTransferType, 1);
    // The unsaved row is counted and comes last, although its district 98733 would sort between
    // 98711 and 98765.
    EXPECT_EQ(nav.Text2->Text(), "3 of 3");
    type(page3(), "TrRs", "0.5");
    nav.cmdRecalculate->click();
    const std::string row = std::string(kLea) + " AND SelpaDist = 98733";
    EXPECT_EQ(vb::CLng(stored("InfantFundingTransfer", "TrType", row)), 1);
    EXPECT_EQ(vb::CDbl(stored("InfantFundingTransfer", "TrRs", row)), 0.5);
    EXPECT_EQ(vb::CStr(stored("InfantFundingTransfer", "SelpaAuName", row)),
              "Larchmere County Office of Education");
    // One funding record and four transfers, the type 2 row included although the list shows type
    // 1.
    EXPECT_EQ(vb::CLng(status("NUM_RECORD")), 5);
    // The number covers every transfer row whichever type is shown.
    auto fundingRows = query(std::string("SELECT * FROM InfantFunding WHERE ") + kLea);
    auto transferRows = query(std::string("SELECT * FROM InfantFundingTransfer WHERE ") + kLea);
    app::clsGlobalParam gp = context().param;
    EXPECT_EQ(vb::CLng(status("CERTIFICATE_NUMBER")),
              app::getInfantFundingGroupCertKey(gp, fundingRows, nullptr, transferRows));
}

TEST_F(InfantFundingScreen, FullDeleteTakesAllThreeTablesOrNothing) {
    storeRecord(2, 2, "'why'");
    execute(std::string("INSERT INTO InfantFundingAllocation (") + kKeyCols +
            ", SelpaAUDist, SelpaAUDistSchoolId, CERT_KEY) VALUES (" + kKeyVals + ", 98765, 0, 1)");
    execute(std::string("INSERT INTO InfantFundingTransfer (") + kKeyCols +
            ", SelpaAU, SelpaAuSchoolId, SelpaDist, SelpaDistSchoolId, TrType, CERT_KEY) VALUES (" +
            kKeyVals + ", 10980, 9809001, 98765, 0, 1, 1)");
    // Gives the status row figures that fit the three stored rows, so that both keeping and
    // clearing them can be seen.
    execute("UPDATE LEA_FORMS_STATUS SET NUM_RECORD = 3, CERTIFICATE_NUMBER = 77 WHERE PERIOD_ID = 1 "
            "AND FORM_NO = 102");
    const std::string question =
        "This will delete all other infant funding data, if available.\r\nDo you really want to "
        "delete?";

    // Refused half-way: every row and the status row stay.
    rwtest::query(db_.databasePath(),
                  "CREATE TRIGGER refuse_transfer BEFORE DELETE ON InfantFundingTransfer "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    answer_ = vb::ErrAction::Ignore;
    app::frmInfantFunding& screen = open();
    presenter_.answerMsgBox(forms::vbYes);
    screen.cmdDelete->click();
    EXPECT_EQ(presenter_.messages().back(), question);
    // The refusal comes from the transfer table alone, yet the rows of the other two tables must
    // still be there as well: the delete is undone as a whole.
    EXPECT_EQ(count("InfantFunding"), 1);
    EXPECT_EQ(count("InfantFundingAllocation"), 1);
    EXPECT_EQ(count("InfantFundingTransfer"), 1);
    EXPECT_EQ(vb::CLng(status("NUM_RECORD")), 3);

    rwtest::query(db_.databasePath(), "DROP TRIGGER refuse_transfer");
    // The first answer confirms the delete; the second is for the save-first notice, which returns
    // because the window is now without a record.
    presenter_.answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    screen.cmdDelete->click();
    EXPECT_EQ(presenter_.messages().back(), kSaveFirst);
    EXPECT_EQ(count("InfantFunding"), 0);
    EXPECT_EQ(count("InfantFundingAllocation"), 0);
    EXPECT_EQ(count("InfantFundingTransfer"), 0);
    // The figures go back to Null and not to 0, the state of a period for which nothing was
    // entered.
    EXPECT_TRUE(status("NUM_RECORD").isNull());
    EXPECT_TRUE(status("CERTIFICATE_NUMBER").isNull());
    EXPECT_FALSE(screen.ctlTabCombo1->tabCtl->isEnabled());
}

TEST_F(InfantFundingScreen, GroupNumberFoldsEachTableInKeyOrderAndLeavesTheFilter) {
    storeRecord(2, 2, "NULL");
    execute("UPDATE InfantFunding SET CERT_KEY = 11");
    execute(std::string("INSERT INTO InfantFundingTransfer (") + kKeyCols +
            ", SelpaAU, SelpaAuSchoolId, SelpaDist, SelpaDistSchoolId, TrType, CERT_KEY) VALUES (" +
            kKeyVals + ", 2, 0, 1, 0, 2, 7), (" + kKeyVals + ", 1, 0, 1, 0, 1, -3)");
    auto fundingRows = query(std::string("SELECT * FROM InfantFunding WHERE ") + kLea);
    auto allocationRows = query(std::string("SELECT * FROM InfantFundingAllocation WHERE ") + kLea);
    auto transferRows = query(std::string("SELECT * FROM InfantFundingTransfer WHERE ") + kLea);
    // The filter hides the transfer row with key -3, which must be folded in all the same, and it
    // must stand unchanged afterwards, down to its leading blank.
    transferRows->setFilter(vb::Variant(std::string(" TrType = 2")));
    app::clsGlobalParam gp = context().param;
    // The empty allocation table adds nothing; the transfers go in key order (SelpaAU 1 first).
    const int32_t expected = crc(app::statusdb::num(crc("11")) + app::statusdb::num(crc("-37")));
    EXPECT_EQ(app::getInfantFundingGroupCertKey(gp, fundingRows, allocationRows, transferRows),
              expected);
    EXPECT_EQ(vb::CStr(transferRows->Filter()), " TrType = 2");
    EXPECT_EQ(gp.formname, "InfantFunding");
}

}  // namespace
