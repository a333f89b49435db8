// The charter county-program screen over the demo database (Sycamore Ridge Charter Academy of
// district 98765): the days page's enabling, the save's refusals, the track rows a save leaves,
// the supplemental hours totals, a refused write, Delete and Cancel, change tracking, the school
// through Save and Check/Save as its clerk types it, and Print.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include "app/data/AppState.h"
#include "app/data/DataFixture.h"
#include "app/data/modValidationCalculation.h"
#include "app/navigation/NavigationState.h"
#include "app/print/EntryPrint.h"
#include "app/screens/charter_county_program/ScicsPages.h"
#include "app/screens/charter_county_program/frmSciCs.h"
#include "app/status/CertKeys.h"
#include "app/status/CertificateNumber.h"
#include "app/status/clsMyCRC32.h"
#include "app/status/ctlTabCombo.h"
#include "forms/MaskedBox.h"
#include "forms/TabStrip.h"
#include "report/DataReport.h"
#include "report/Layout.h"
#include "report/PreviewWindow.h"
#include "support/ParamRecord.h"
#include "support/PdfText.h"
#include "support/SqliteQuery.h"
#include "support/StagedComponents.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace {

using app::frmSciCs;
using forms::entry::TrackPage;

// Every county, district and school number here is repeated as a literal in open(), storeRecord()
// and storeTrack(), so a change of school has to be made in all four places. The text carries no
// period: where() adds that, and the status count in the refusals test uses it bare to cover all
// periods.
constexpr const char* kLea =
    "FISCAL_YEAR = 2004 AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 98765 AND SCHOOL_ID = 9801001";

// The days page on its own, for each period, answer and content: which controls open.
TEST(ScicsDaysPage, OpensItsControlsByPeriodAnswerAndContent) {
    enum Content { Days, Track, Neither };
    struct Case {
        int period;
        bool ceased;
        Content content;
        // options, waiver, list, D-1, D-2, track boxes
        bool open[6];
    };
    // Period 3 opens the two choices even with ceased false, while period 2 opens them only when
    // ceased is true; with ceased false just a D-1 box that already holds days stays open. The
    // waiver differs too: at period 3 it waits for a track, at period 2 with ceased true it is
    // open whatever the content. Period 1 opens nothing.
    const Case cases[] = {
        {3, false, Days, {true, false, false, true, false, false}},
        {3, false, Track, {true, true, true, false, true, true}},
        {3, false, Neither, {true, false, false, false, false, false}},
        {2, true, Days, {true, true, false, true, false, false}},
        {2, true, Track, {true, true, true, false, true, true}},
        {2, true, Neither, {true, true, false, false, false, false}},
        {2, false, Days, {false, false, false, true, false, false}},
        {2, false, Track, {false, false, false, false, false, false}},
        {1, false, Neither, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        // A new page for each case, so that no option or figure of the case before can hold a
        // control open.
        TrackPage page(app::scics::daysPageSpec());
        // The content goes in before SetLEAType, so the enabling read below is the one worked out
        // with both the content and the period facts in place.
        if (c.content == Days) {
            page.setSingleTrack(true);
            page.setColumnValue("NumberOfSchDayST", 180);
        } else if (c.content == Track) {
            page.setMultiTrack(true);
            page.setSelectedTrack("Track B");
        }
        page.SetLEAType(app::scics::pageFacts(c.period, c.ceased));
        // Where one entry stands for two controls, it is true only if both are open. The order
        // must match that of Case::open, as the loop below compares the two by index.
        const bool seen[6] = {page.Option("Option1")->isEnabled() && page.Option("Option2")->isEnabled(),
                              page.Check("CHECKSBEAppWa")->isEnabled(),
                              page.List("cboTrack")->isEnabled(),
                              page.Box("NumberOfSchDayST")->isEnabled(),
                              page.Box("NumberOfSchDayMT")->isEnabled(),
                              page.Box("ClassSpecializedSchool")->isEnabled() &&
                                  page.Box("OrvWorksAdults")->isEnabled()};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(seen[i], c.open[i])
                << "period " << c.period << " ceased " << c.ceased << " content " << c.content
                << " control " << i;
        }
    }
}

// Holds one screen at a time over the test database. Rows a test wants shown on opening are stored
// before open(), since the screen loads them there; afterwards the test works through the page
// accessors and reads the tables back with SQL.
class ScicsScreen : public apptest::DataTest {
  protected:
    // The base class comes first; the staged components must be registered before open(), which
    // expects ComponentStatus to be true for the period.
    void SetUp() override {
        DataTest::SetUp();
        rwtest::registerStagedComponents();
    }
    // The reverse order of use: the screen goes first, while the navigation state and what the
    // base class set up are still there for its destructor.
    void TearDown() override {
        screen_.reset();
        app::resetNavigationState();
        DataTest::TearDown();
    }
    // The reference returned belongs to screen_ and is dead after screen_.reset() or the next
    // open(). The checks inside are EXPECT, not ASSERT, because a fatal assertion can only stand
    // in a function returning void.
    frmSciCs& open(int period) {
        EXPECT_TRUE(app::ComponentStatus(2004, period));
        app::ScreenContext c;
        // The opener leaves the program-wide record on the screen's LEA, as the screen's own.
        c.param = rwtest::ParamRecord(period)
                      .lea(98, 98765, 9801001)
                      .names("Larchmere County", "Larchmere Unified School District",
                             "Sycamore Ridge Charter Academy")
                      .form(55, "SciCs", "Charter School County Program Attendance")
                      .with([](app::clsGlobalParam& g) { g.DistrictType = "UNIFIED"; })
                      .intoProgram();
        // make_unique builds the new screen before the assignment destroys the old one, so the
        // tests that open in a loop call screen_.reset() at the end of each pass to keep two
        // screens from overlapping.
        screen_ = std::make_unique<frmSciCs>(c);
        screen_->Show();
        screen_->activateWindow();
        // Key clicks and the focus checks need an active window, and showing one is asynchronous
        // on many platforms; the events still waiting are then run before the test touches a
        // control.
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
        QApplication::processEvents();
        return *screen_;
    }
    // Shows a page as the user does, through the tab strip (1-based).
    void tab(int number) { screen_->ctlTabCombo1->tabCtl->setCurrentIndex(number - 1); }
    // Types into an open box as the user does.
    void type(forms::entry::EntryPage& page, const char* column, const char* text) {
        forms::NumBox* box = page.Box(column);
        // A closed box is reported by its column name instead of the keystrokes being lost in
        // silence. ASSERT leaves this helper only: the calling test goes on to its next line.
        ASSERT_TRUE(box && box->isEnabled()) << column;
        box->SetFocus();
        QTest::keyClicks(box, text);
    }
    // The text in more is appended as it stands, so it has to begin with a space and AND, as in "
    // AND FORM_NO = 55".
    ado::RecordsetPtr stored(const std::string& table, int period, const std::string& more = "") {
        return query("SELECT * FROM " + table + " WHERE " + where(period) + more);
    }
    TrackPage& days() { return *screen_->ctlSciCs_44(); }
    app::scics::ctlSciCs_1& first() { return *screen_->ctlSciCs_11(); }
    // Columns and values are two matching lists, the same number in the same order, with text
    // values bringing their own quotes: storeRecord(3, "Dater, OptionDay", "'09/01/2004', 1").
    // Left empty, both drop their comma and only the key columns are written. CERT_KEY is not set
    // unless listed.
    void storeRecord(int period, const std::string& columns = "", const std::string& values = "") {
        execute("INSERT INTO SciCs (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                "SCHOOL_ID" + (columns.empty() ? "" : ", " + columns) + ") VALUES (2004, " +
                std::to_string(period) + ", 98, 98765, 9801001" +
                (values.empty() ? "" : ", " + values) + ")");
    }
    // Track 0 is the single-track row and takes its days in the ST column; other tracks take them
    // in the MT column, with 0 in the other one. CtySchlTutFund is ten times the track number, so
    // a figure on the page tells which row it came from: storeTrack(2, 4, 150) gives 150 days and
    // 40.
    void storeTrack(int period, int track, double days) {
        execute("INSERT INTO ScicsTrack (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                "SCHOOL_ID, TrackNumber, NumberOfSchDayST, NumberOfSchDayMT, CtySchlTutFund) "
                "VALUES (2004, " + std::to_string(period) + ", 98, 98765, 9801001, " +
                std::to_string(track) + ", " + (track == 0 ? std::to_string(days) : "0") + ", " +
                (track == 0 ? "0" : std::to_string(days)) + ", " + std::to_string(track * 10) + ")");
    }
    std::string where(int period) {
        return std::string(kLea) + " AND PERIOD_ID = " + std::to_string(period);
    }
    // Sorted by number so the result can be compared with a literal vector; no rows give an empty
    // one.
    std::vector<int> trackNumbers(int period) {
        std::vector<int> out;
        auto rs = query("SELECT TrackNumber FROM ScicsTrack WHERE " + where(period) +
                        " ORDER BY TrackNumber");
        for (; !rs->IsEOF(); rs->MoveNext()) out.push_back(vb::CInt(rs->Value("TrackNumber")));
        return out;
    }

    // Null until open(), and again after each reset in the looping tests.
    std::unique_ptr<frmSciCs> screen_;
};

// Each refusal names its reason and writes nothing: no row, no track row, no status row; the
// question it asks for has the focus.
TEST_F(ScicsScreen, SaveRefusalsNameTheirReasonAndWriteNothing) {
    enum Option { None, Single, Multi };
    struct Case {
        int period;
        bool ceased;
        int firstYear;  // 0 unanswered, 1 Yes, 2 No
        const char* date;
        Option option;
        double days;
        const char* message;
    };
    // The first four rows answer No to the first-year question, so the date is out of play and the
    // track and days checks speak. The others fail on the question or the date: 13 is no month and
    // February has no 30th, so both are invalid, while the blank mask and 06/30/2004 get the range
    // message. Fiscal year 2004 runs from 07/01/2004 to 06/30/2005, so 06/30/2004 is one day too
    // early.
    const Case cases[] = {
        {3, true, 2, "", None, 0, "Please select a track"},
        {2, true, 2, "", None, 0, "Please select a track"},
        {2, true, 2, "", Multi, 0, "Please select a track"},
        {2, true, 2, "", Single, 0, "Days of Operation must be reported"},
        {2, false, 0, "", None, 0,
         "Please respond to the question  Is this Charter School in its First Year of Operation?"},
        {2, false, 1, "13/01/2005", None, 0, "Invalid date provided"},
        {2, false, 1, "02/30/2005", None, 0, "Invalid date provided"},
        {2, false, 1, "__/__/____", None, 0,
         "Date Range should be between July 1st and June 30th of the current fiscal year."},
        {2, false, 1, "06/30/2004", None, 0,
         "Date Range should be between July 1st and June 30th of the current fiscal year."},
    };
    for (const Case& c : cases) {
        // Messages pile up in the presenter, so the list is emptied for the checks below to see
        // this case alone.
        presenter_.clear();
        frmSciCs& screen = open(c.period);
        // At period 3 the answer is already Yes and locked, so only period 2 gives it here. Doing
        // so raises a message of its own, which is why the check below looks at the last message
        // and not the first.
        if (c.ceased && c.period != 3) {
            presenter_.answerMsgBox(forms::vbOK);  // days of operation must be reported
            first().setOptionDayYes(true);
        }
        if (c.firstYear == 1) first().setOptionYes(true);
        if (c.firstYear == 2) first().setOptionNo(true);
        // An empty date leaves the box alone; the blank mask is not empty, so that case does set
        // the box to it.
        if (*c.date) first().setDater(c.date);
        if (c.option == Single) days().setSingleTrack(true);
        if (c.option == Multi) days().setMultiTrack(true);
        // The question unanswered: asked for from another page, the focus goes to it.
        const bool question = !c.ceased && c.firstYear == 0;
        // Moves the focus to the second page first, so that finding it on the question afterwards
        // proves the refusal put it there.
        if (question) {
            ASSERT_TRUE(screen.ctlSciCs_22()->showPage());
            ASSERT_TRUE(screen.ctlSciCs_22()->firstOpenControl());
            screen.ctlSciCs_22()->firstOpenControl()->setFocus();
        }
        // The answer is queued ahead of the save because the message box opens, and must be
        // answered, inside the call.
        presenter_.answerMsgBox(forms::vbOK);
        screen.cmdRecalculate_Click();
        // Fatal, since back() on an empty list is undefined.
        ASSERT_FALSE(presenter_.messages().empty());
        EXPECT_EQ(presenter_.messages().back(), c.message) << c.message << " " << c.date;
        // Lets focus changes still in the event queue take effect before the focus is read.
        QApplication::processEvents();
        if (question) {
            EXPECT_EQ(screen.focusWidget(), first().Option(QStringLiteral("Opt1")));
        }
        // Both tables are counted whole, so a row written under a wrong school or period would
        // show up as well.
        EXPECT_EQ(count("SciCs"), 0);
        EXPECT_EQ(count("ScicsTrack"), 0);
        EXPECT_EQ(count("LEA_FORMS_STATUS", std::string(kLea) + " AND FORM_NO = 55"), 0);
        screen_.reset();
    }
}

// The chosen option decides the track rows a save leaves at Annual; days not reported leave none.
TEST_F(ScicsScreen, SaveLeavesTheTrackRowsOfTheChosenOption) {
    enum Option { Single, Multi, NotReported };
    struct Case {
        std::vector<int> stored;
        Option option;
        const char* track;
        double days;
        int waiver;
        std::vector<int> after;
        int optionDay;
    };
    // Traced by row: Single drops tracks 1 to 3 and leaves row 0; Track C beside stored rows 0 and
    // 1 drops the single-track row, keeps 1 and adds 3; Track B over a stored 2 updates it without
    // adding a row; days not reported drops both rows and turns the stored OptionDay 1 into 0.
    const Case cases[] = {
        {{1, 2, 3}, Single, "", 180, 0, {0}, 1},
        {{0, 1}, Multi, "Track C", 170, 1, {1, 3}, 1},
        {{2}, Multi, "Track B", 150, 0, {2}, 1},
        {{0, 1}, NotReported, "", 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        // The cases share one database, so the three tables a save writes are cleared of the case
        // before.
        execute("DELETE FROM SciCs");
        execute("DELETE FROM ScicsTrack");
        execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 55");
        // Days can be answered No only at period 2; at period 3 that option is locked on Yes.
        const int period = c.option == NotReported ? 2 : 3;
        storeRecord(period, "Dater, OptionDay", "'__/__/____', 1");
        // Stored days are 100 plus the track number, 102 for track 2, so they can't be mistaken
        // for the 150, 170 or 180 the cases enter.
        for (int t : c.stored) storeTrack(period, t, 100 + t);
        presenter_.clear();
        frmSciCs& screen = open(period);
        first().setOptionNo(true);
        if (c.option == Single) {
            days().setSingleTrack(true);
            days().setColumnValue("NumberOfSchDayST", c.days);
        } else if (c.option == Multi) {
            // The order matters: the option first, then the track, then the days, because picking
            // a track can replace the figures shown with those stored for it.
            days().setMultiTrack(true);
            days().setSelectedTrack(c.track);
            days().setColumnValue("NumberOfSchDayMT", c.days);
            days().setSBEAppWa(c.waiver);
        } else {
            first().setOptionDayNo(true);
        }
        screen.cmdRecalculate_Click();
        EXPECT_EQ(trackNumbers(period), c.after) << c.option;
        auto row = query("SELECT * FROM SciCs WHERE " + where(period));
        ASSERT_FALSE(row->IsEOF());
        EXPECT_EQ(vb::CInt(row->Value("OptionDay")), c.optionDay);
        if (c.option == Multi) {
            EXPECT_EQ(vb::CInt(row->Value("CHECKSBEAppWa")), c.waiver);
            // The letter sits at index 6 of the name, after "Track " with its space, so "Track C"
            // gives 'C' - 'A' + 1 = 3, the TrackNumber to look for.
            auto shown = query("SELECT * FROM ScicsTrack WHERE " + where(period) +
                               " AND TrackNumber = " + std::to_string(c.track[6] - 'A' + 1));
            EXPECT_DOUBLE_EQ(vb::CDbl(shown->Value("NumberOfSchDayMT")), c.days);
            EXPECT_DOUBLE_EQ(vb::CDbl(shown->Value("NumberOfSchDayST")), 0);
        }
        if (c.option == Single) {
            // No track number is needed in the condition: the check above has shown row 0 to be
            // the only one left.
            auto single = query("SELECT * FROM ScicsTrack WHERE " + where(period));
            EXPECT_DOUBLE_EQ(vb::CDbl(single->Value("NumberOfSchDayST")), c.days);
            EXPECT_DOUBLE_EQ(vb::CDbl(single->Value("NumberOfSchDayMT")), 0);
            EXPECT_FALSE(single->Value("CERT_KEY").isNull());
        }
        // The status rows of this form were deleted at the start of the pass, so this one was made
        // by the save.
        EXPECT_EQ(count("LEA_FORMS_STATUS", where(period) + " AND FORM_NO = 55"), 1);
        EXPECT_FALSE(screen.Changed());
        screen_.reset();
    }
}

// A first-year date typed without its leading zeros is the date typed: saved in the form the box
// loads again.
TEST_F(ScicsScreen, AFirstYearDateTypedWithoutLeadingZerosIsSaved) {
    frmSciCs& screen = open(2);
    // With days not reported the save asks for no track, which leaves the date as the one thing
    // under test.
    first().setOptionDayNo(true);
    QTest::mouseClick(first().Option("Opt1"), Qt::LeftButton);
    forms::MaskedBox* date = first().DateBox("Dater");
    ASSERT_TRUE(date->isEnabled());
    date->SetFocus();
    // The mask fills by position, so typing has to start at its first place.
    date->setSelStart(0);
    QTest::keyClicks(date, "9/1/2004");
    // A typed slash moves on to the next part and leaves the placeholder: 9 and 1 each fill one of
    // two places. The save turns "9_/1_/2004" into "09/01/2004", in the row and in the box.
    EXPECT_EQ(date->Text().toStdString(), "9_/1_/2004");
    screen.cmdRecalculate_Click();
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list. The checks on reports_ further down rely on the same.
    EXPECT_TRUE(presenter_.messages().empty()) << presenter_.messages().front();
    auto row = stored("SciCs", 2);
    ASSERT_EQ(row->RecordCount(), 1);
    EXPECT_EQ(vb::CStr(row->Value("Dater")), "09/01/2004");
    EXPECT_EQ(date->Text().toStdString(), "09/01/2004");
}

// Opening shows the stored answers and the first track row.
TEST_F(ScicsScreen, OpeningShowsTheStoredAnswersAndFirstTrack) {
    storeRecord(2, "Dater, OptionDay, CHECKSBEAppWa", "'09/01/2004', 1, 1");
    // No track 1 is stored, so the first track shown has to be the lowest number present, 2 or
    // Track B, and not simply the head of the list.
    storeTrack(2, 2, 160);
    storeTrack(2, 4, 150);
    frmSciCs& screen = open(2);
    EXPECT_TRUE(first().OptionYes());
    EXPECT_TRUE(first().OptionDayYes());
    EXPECT_TRUE(days().MultiTrack());
    EXPECT_EQ(days().SelectedTrack(), "Track B");
    EXPECT_EQ(screen.CurrentTrack(), "Track B");
    EXPECT_DOUBLE_EQ(days().ColumnValue("NumberOfSchDayMT"), 160);
    EXPECT_DOUBLE_EQ(days().ColumnValue("CtySchlTutFund"), 20);
    EXPECT_EQ(days().SBEAppWa(), 1);
    EXPECT_FALSE(screen.Changed());
    // A pick with nothing unsaved shows that track; the pick itself counts as a change.
    days().setSelectedTrack("Track D");
    EXPECT_DOUBLE_EQ(days().ColumnValue("NumberOfSchDayMT"), 150);
    EXPECT_DOUBLE_EQ(days().ColumnValue("CtySchlTutFund"), 40);
}

// The totals of line C-8 are calculated on save and shown again.
TEST_F(ScicsScreen, SaveCalculatesAndShowsTheSupplementalHoursTotals) {
    frmSciCs& screen = open(2);
    first().setOptionNo(true);
    forms::entry::EntryPage& hours = *screen.ctlSciCs_33();
    const char* elem[] = {"GradesKto12CoreInstructionElementary",
                          "Grades712RemedialInstructionElementary", "ELEM_SUMMERSCHL_RET_7TO9",
                          "ELEM_SUMMERSCHL_RET_2TO6", "ELEM_SUMMERSCHL_PLOM_2TO6",
                          "GradesK4IntensiveReadingElementary", "ELEM_SUMMERSCHL_7TO8_INT_PGM"};
    // The seven figures run 10, 20 and so on to 70, so the elementary total is 10 x 28 = 280. With
    // no two alike, a missing one changes the sum by an amount that names it.
    for (int i = 0; i < 7; ++i) hours.setColumnValue(elem[i], 10.0 * (i + 1));
    hours.setColumnValue("GradesKto12CoreInstructionHigh", 100);
    hours.setColumnValue("Grades712RemedialInstructionHigh", 200);
    hours.setColumnValue("HIGH_SUMMERSCHL_RET_7TO9", 300);
    // The apprentice hours stay outside the total: 100 + 200 + 300 = 600, where adding them would
    // give 1600.
    hours.setColumnValue("ApprenticeHoursPursuantHigh", 1000);
    screen.cmdRecalculate_Click();
    auto row = query("SELECT * FROM SciCs WHERE " + where(2));
    ASSERT_FALSE(row->IsEOF());
    EXPECT_DOUBLE_EQ(vb::CDbl(row->Value("ELEM_SUPPL_INS_HR_TOT")), 280);
    EXPECT_DOUBLE_EQ(vb::CDbl(row->Value("HIGH_SUPPL_INS_HR_TOT")), 600);
    EXPECT_DOUBLE_EQ(hours.ColumnValue("ELEM_SUPPL_INS_HR_TOT"), 280);
    EXPECT_DOUBLE_EQ(hours.ColumnValue("HIGH_SUPPL_INS_HR_TOT"), 600);
    // Days were never answered here, and period 2 stores that as 0; with the first-year answer No,
    // the date is stored as the blank mask.
    EXPECT_EQ(vb::CInt(row->Value("OptionDay")), 0);
    EXPECT_EQ(vb::CStr(row->Value("Dater")), "__/__/____");
}

// A write the database refuses leaves the row, its track rows and its status row as they were.
TEST_F(ScicsScreen, RefusedWriteLeavesEverythingAsItWas) {
    // The marks to look for afterwards are 5 and key 77 in the record, 170 days and no key in the
    // track row, and certificate 12345 with no modified date in the status row. A write of one
    // table that outlived the refusal would overwrite its mark.
    storeRecord(3, "Dater, OptionDay, Th8hourADAHigh, CERT_KEY", "'__/__/____', 1, 5, 77");
    storeTrack(3, 0, 170);
    execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, NUM_RECORD) VALUES (2004, 3, 98, 98765, "
            "9801001, 55, 12345, 1)");
    // Fires only for the value 999 entered below, so no other update is refused. In SQLite,
    // RAISE(ABORT) undoes the failing statement alone and keeps earlier ones of the same
    // transaction, so the track and status rows stay as they were only if the save itself takes
    // back what it wrote before.
    rwtest::query(db_.databasePath(),
                  "CREATE TRIGGER refuse_late BEFORE UPDATE ON SciCs WHEN NEW.Th8hourADAHigh = 999 "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    frmSciCs& screen = open(3);
    first().setOptionNo(true);
    screen.ctlSciCs_11()->setColumnValue("Th8hourADAHigh", 999);
    // The stored track row 0 has already chosen the single track, so the entries pass the save's
    // own checks and reach the database.
    days().setColumnValue("NumberOfSchDayST", 180);
    presenter_.answerMsgBox(forms::vbOK);
    EXPECT_FALSE(screen.bSaveRecord());
    auto row = query("SELECT * FROM SciCs WHERE " + where(3));
    EXPECT_DOUBLE_EQ(vb::CDbl(row->Value("Th8hourADAHigh")), 5);
    EXPECT_EQ(vb::CLng(row->Value("CERT_KEY")), 77);
    auto track = query("SELECT * FROM ScicsTrack WHERE " + where(3));
    EXPECT_DOUBLE_EQ(vb::CDbl(track->Value("NumberOfSchDayST")), 170);
    EXPECT_TRUE(track->Value("CERT_KEY").isNull());
    auto status = query("SELECT * FROM LEA_FORMS_STATUS WHERE " + where(3) + " AND FORM_NO = 55");
    EXPECT_EQ(vb::CLng(status->Value("CERTIFICATE_NUMBER")), 12345);
    EXPECT_TRUE(status->Value("LAST_MODIFIED_DATE").isNull());
}

// Delete takes the row and its status; Cancel on a record without track rows clears the days page.
TEST_F(ScicsScreen, DeleteAndCancelOnARecordWithoutTrackRows) {
    storeRecord(2, "Dater, OptionDay, CountySchoolTuitionFundElementary", "'__/__/____', 0, 12.5");
    execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, NUM_RECORD) VALUES (2004, 2, 98, 98765, "
            "9801001, 55, 12345, 1)");
    frmSciCs& screen = open(2);
    EXPECT_TRUE(first().OptionNo());
    EXPECT_DOUBLE_EQ(first().ColumnValue("CountySchoolTuitionFundElementary"), 12.5);
    // Cancel has no track row to load here, so the 99 would stay on the page if it did not clear
    // the figures itself.
    days().setColumnValue("NumberOfSchDayST", 99);
    screen.cmdCancel_Click();
    EXPECT_DOUBLE_EQ(days().ColumnValue("NumberOfSchDayST"), 0);
    presenter_.answerMsgBox(forms::vbYes);
    screen.cmdDelete_Click();
    EXPECT_EQ(count("SciCs", where(2)), 0);
    auto status = query("SELECT * FROM LEA_FORMS_STATUS WHERE " + where(2) + " AND FORM_NO = 55");
    // Two outcomes are accepted: the status row gone, or kept without its certificate number.
    if (!status->IsEOF()) {
        EXPECT_TRUE(status->Value("CERTIFICATE_NUMBER").isNull());
    }
    EXPECT_DOUBLE_EQ(first().ColumnValue("CountySchoolTuitionFundElementary"), 0);
    EXPECT_TRUE(first().OptionDayNo());
    EXPECT_FALSE(days().SingleTrack() || days().MultiTrack());
    // After a real delete the screen counts as unchanged, unlike a delete with nothing stored,
    // which keeps the mark.
    EXPECT_FALSE(screen.Changed());
}

// Nothing marks the screen changed while it loads; a user's keystroke or answer does.
TEST_F(ScicsScreen, UserChangesMarkTheScreenChangedLoadsDoNot) {
    storeRecord(3, "Dater, OptionDay", "'09/01/2004', 1");
    storeTrack(3, 1, 150);
    struct Case {
        const char* what;
        std::function<void(frmSciCs&)> act;
    };
    // The actions go through the widgets with real keys and clicks, because it is the user's path
    // that has to set the mark; the setter used in the loop below must not set it for an equal
    // value.
    const Case cases[] = {
        {"page 1 box",
         [](frmSciCs& s) {
             forms::NumBox* box = s.ctlSciCs_11()->Box("CountySchoolTuitionFundHigh");
             box->SetFocus();
             QTest::keyClicks(box, "5");
         }},
        {"page 2 box",
         [](frmSciCs& s) {
             forms::NumBox* box = s.ctlSciCs_22()->Box("ROCPHigh");
             box->SetFocus();
             QTest::keyClicks(box, "5");
         }},
        {"first-year answer",
         [](frmSciCs& s) { QTest::mouseClick(s.ctlSciCs_11()->Option("Opt2"), Qt::LeftButton); }},
        {"waiver",
         [](frmSciCs& s) {
             QTest::mouseClick(s.ctlSciCs_44()->Check("CHECKSBEAppWa"), Qt::LeftButton);
         }},
    };
    for (const Case& c : cases) {
        frmSciCs& screen = open(3);
        EXPECT_FALSE(screen.Changed()) << c.what;
        // A Let of the value shown marks nothing.
        screen.ctlSciCs_44()->setColumnValue("NumberOfSchDayMT", 150);
        EXPECT_FALSE(screen.Changed()) << c.what;
        c.act(screen);
        EXPECT_TRUE(screen.Changed()) << c.what;
        // Cancel drops the change before the screen is destroyed, and the presenter is emptied so
        // nothing is carried into the next pass.
        screen.cmdCancel_Click();
        presenter_.clear();
        screen_.reset();
    }
}

// Delete with nothing stored: the days page lets its track choice, list and figures go and closes
// what the choice had opened; what the other pages show stays, and so does the changed mark.
TEST_F(ScicsScreen, DeleteWithNothingStoredResetsTheDaysPageOnly) {
    frmSciCs& screen = open(3);
    type(first(), "CountySchoolTuitionFundHigh", "4");
    tab(4);
    QTest::mouseClick(days().Option("Option2"), Qt::LeftButton);
    // The list index counts from 0, so 2 is Track C; the demo test below uses 1 for Track B.
    days().List("cboTrack")->setCurrentIndex(2);
    EXPECT_EQ(screen.CurrentTrack(), "Track C");
    type(days(), "CtySchlTutFund", "7");
    presenter_.answerMsgBox(forms::vbOK);
    // Clicks the button itself, so its connection to the handler is covered too and not just the
    // handler.
    screen.cmdDelete->click();
    EXPECT_EQ(presenter_.messages().back(), "No record(s) to delete");
    EXPECT_FALSE(days().SingleTrack() || days().MultiTrack());
    EXPECT_EQ(days().SelectedTrack(), "");
    EXPECT_EQ(screen.CurrentTrack(), "");
    EXPECT_DOUBLE_EQ(days().ColumnValue("CtySchlTutFund"), 0);
    // Neither option chosen: the choices stay open, the days and track boxes closed.
    EXPECT_TRUE(days().Option("Option1")->isEnabled());
    EXPECT_FALSE(days().Box("NumberOfSchDayST")->isEnabled());
    EXPECT_FALSE(days().Box("CtySchlTutFund")->isEnabled());
    EXPECT_DOUBLE_EQ(first().ColumnValue("CountySchoolTuitionFundHigh"), 4);
    EXPECT_TRUE(screen.Changed());
    EXPECT_EQ(count("SciCs"), 0);
}

// The demo charter school at Annual as its clerk fills it in: the four pages typed, the answers
// given, Save, then a change and Check/Save; read back from SciCs, ScicsTrack, the status row and
// the error log.
TEST_F(ScicsScreen, DemoSchoolThroughSaveAndCheckSave) {
    // Starts at -1 for a report never shown; -2 means it was shown without a recordset. A wrong
    // result thus tells which of the two happened.
    long shownFindings = -1;
    auto previousReport = app::setErrorLogReportPresenter(
        [&](const ado::RecordsetPtr& errors, app::clsGlobalParam&) {
            shownFindings = errors ? errors->RecordCount() : -2;
        });
    frmSciCs& screen = open(3);
    EXPECT_EQ(
        screen.Caption().toStdString(),
        "Charter School County Program Attendance \\ FY 2004-05 \\ Annual \\ Larchmere County "
        "\\ Larchmere Unified School District \\ Sycamore Ridge Charter Academy");
    // At Annual days are reported and the cease-operation answer is Yes, locked.
    EXPECT_TRUE(first().OptionDayYes());
    EXPECT_FALSE(first().Option("OpDayNo")->isEnabled());

    QTest::mouseClick(first().Option("Opt1"), Qt::LeftButton);  // first year: Yes
    forms::MaskedBox* date = first().DateBox("Dater");
    ASSERT_TRUE(date->isEnabled());
    date->SetFocus();
    date->setSelStart(0);
    // Digits alone are enough here: the mask supplies the slashes and the row holds 09/01/2004.
    QTest::keyClicks(date, "09012004");
    type(first(), "CountySchoolTuitionFundElementary", "12.5");
    // 15 against 12.5 on A-1. The save accepts it all the same: the finding appears only with
    // Check/Save.
    type(first(), "ClassCountySchoolTuitionFundElementary", "15");  // above A-1: an error
    tab(2);
    type(*screen.ctlSciCs_22(), "ROCPHigh", "4");  // without B-9: a warning
    tab(3);
    forms::entry::EntryPage& hours = *screen.ctlSciCs_33();
    // These give the totals checked after the save: 10 + 5 = 15 elementary and 7 high.
    type(hours, "GradesKto12CoreInstructionElementary", "10");
    type(hours, "ELEM_SUMMERSCHL_RET_2TO6", "5");  // whole hours
    type(hours, "HIGH_SUMMERSCHL_RET_7TO9", "7");
    tab(4);
    QTest::mouseClick(days().Option("Option2"), Qt::LeftButton);
    days().List("cboTrack")->setCurrentIndex(1);
    type(days(), "NumberOfSchDayMT", "175");
    type(days(), "CtySchlTutFund", "3");
    type(days(), "ClassCtySchlTutFund", "4");  // above D-3: an error of Track B
    QTest::mouseClick(days().Check("CHECKSBEAppWa"), Qt::LeftButton);
    EXPECT_TRUE(screen.Changed());

    screen.cmdRecalculate->click();
    EXPECT_TRUE(reports_.empty()) << reports_.front().description;
    EXPECT_FALSE(screen.Changed());
    auto row = stored("SciCs", 3);
    ASSERT_EQ(row->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(vb::CDbl(row->Value("CountySchoolTuitionFundElementary")), 12.5);
    EXPECT_DOUBLE_EQ(vb::CDbl(row->Value("ClassCountySchoolTuitionFundElementary")), 15);
    EXPECT_DOUBLE_EQ(vb::CDbl(row->Value("ROCPHigh")), 4);
    EXPECT_DOUBLE_EQ(vb::CDbl(row->Value("ELEM_SUPPL_INS_HR_TOT")), 15);
    EXPECT_DOUBLE_EQ(vb::CDbl(row->Value("HIGH_SUPPL_INS_HR_TOT")), 7);
    EXPECT_DOUBLE_EQ(hours.ColumnValue("ELEM_SUPPL_INS_HR_TOT"), 15);
    EXPECT_EQ(vb::CStr(row->Value("Dater")), "09/01/2004");
    EXPECT_EQ(vb::CInt(row->Value("OptionDay")), 1);
    EXPECT_EQ(vb::CInt(row->Value("CHECKSBEAppWa")), 1);
    auto track = stored("ScicsTrack", 3);
    ASSERT_EQ(track->RecordCount(), 1);
    EXPECT_EQ(vb::CInt(track->Value("TrackNumber")), 2);
    EXPECT_DOUBLE_EQ(vb::CDbl(track->Value("NumberOfSchDayMT")), 175);
    EXPECT_DOUBLE_EQ(vb::CDbl(track->Value("NumberOfSchDayST")), 0);
    EXPECT_DOUBLE_EQ(vb::CDbl(track->Value("CtySchlTutFund")), 3);
    EXPECT_DOUBLE_EQ(vb::CDbl(track->Value("ClassCtySchlTutFund")), 4);
    // Each row's key covers what it holds; the certificate folds both tables as stored.
    app::clsMyCRC32 crc;
    // The key is worked out again from the row read back, so it agrees only if it was made from
    // the values as stored.
    EXPECT_EQ(vb::CLng(row->Value("CERT_KEY")),
              crc.GetCRC32(app::fcnGetStringForCertKey("SCICS", *row)));
    EXPECT_EQ(vb::CLng(track->Value("CERT_KEY")),
              crc.GetCRC32(app::fcnGetStringForCertKey("SCICSTRACK", *track)));
    app::clsGlobalParam folded;
    // The group key is worked out on a copy, which keeps the test from altering the screen's own
    // record.
    screen.GParam().CopyTo(folded);
    const int32_t certificate = app::getSciCsGroupCertKey(folded, row);
    auto status = stored("LEA_FORMS_STATUS", 3, " AND FORM_NO = 55");
    ASSERT_EQ(status->RecordCount(), 1);
    EXPECT_EQ(vb::CLng(status->Value("CERTIFICATE_NUMBER")), certificate);
    EXPECT_EQ(vb::CLng(status->Value("NUM_RECORD")), 1);
    // A plain Save sets the modified date but not the edit check date; that one appears after
    // Check/Save below.
    EXPECT_FALSE(status->Value("LAST_MODIFIED_DATE").isNull());
    EXPECT_TRUE(status->Value("LAST_EDIT_CHECK_DATE").isNull());

    tab(1);
    type(first(), "CountySchoolTuitionFundHigh", "2");
    screen.cmdEditCheck->click();
    EXPECT_TRUE(reports_.empty()) << reports_.front().description;
    EXPECT_EQ(shownFindings, 3);
    // The 2 was typed after the last Save, so finding it in the row shows that Check/Save stores
    // before it checks.
    EXPECT_DOUBLE_EQ(vb::CDbl(stored("SciCs", 3)->Value("CountySchoolTuitionFundHigh")), 2);
    auto log = query("SELECT LineName, ErrorType, ErrorMsg FROM Error_Log ORDER BY LineName");
    std::vector<std::string> findings;
    for (; !log->IsEOF(); log->MoveNext()) {
        findings.push_back(vb::CStr(log->Value("LineName")) + " " +
                           vb::Trim(vb::CStr(log->Value("ErrorType"))) + " " +
                           vb::CStr(log->Value("ErrorMsg")));
    }
    // Sorted by line name: 15 over 12.5 on A-1, the 4 of ROC/P on B-1 with B-9 empty, and 4 over 3
    // on D-3, whose message names the track since D lines belong to one. The two E and one W are
    // the counts the status row must hold.
    EXPECT_EQ(findings,
              (std::vector<std::string>{
                  "A-2 E Line A-2 must be less than or equal to line A-1",
                  "B-9 W If you have ADA included in Line B-1 (ROC/P) to report, do so on Line B-9",
                  "D-3 E Line D-4 must be less than or equal to line D-3 Track - B"}));
    status = stored("LEA_FORMS_STATUS", 3, " AND FORM_NO = 55");
    EXPECT_EQ(vb::CLng(status->Value("NUM_ERROR")), 2);
    EXPECT_EQ(vb::CLng(status->Value("NUM_WARNING")), 1);
    EXPECT_FALSE(status->Value("LAST_EDIT_CHECK_DATE").isNull());
    // The second save changed a figure, so the stored certificate is compared with the one the
    // screen now holds and not with the value worked out earlier.
    EXPECT_EQ(vb::CLng(status->Value("CERTIFICATE_NUMBER")), screen.GParam().CertKey);
    EXPECT_FALSE(screen.Changed());
    // The presenter set above refers to the local shownFindings, so the previous one is put back
    // before that variable ends.
    app::setErrorLogReportPresenter(previousReport);
}

// Print previews the county-program report of the saved school: its track, figures and
// certificate number, with no print engine installed.
TEST_F(ScicsScreen, PrintPreviewsTheSavedSchoolsReport) {
    // Takes the printouts and the exported PDF, and is deleted with its contents when the test
    // ends.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    report::setLayoutFolder(RW_SOURCE_DIR "/app/print/reports");
    report::setPrintoutFolder(temp.filePath("Printouts"));
    frmSciCs& screen = open(3);
    // Nothing is stored yet, so the first print has to stop with a message instead of opening a
    // preview.
    presenter_.answerMsgBox(forms::vbOK);
    screen.mnuFile_Print_Click();
    EXPECT_EQ(presenter_.messages().back(), "No records to print");

    first().setOptionNo(true);
    days().setMultiTrack(true);
    days().setSelectedTrack("Track D");
    days().setColumnValue("NumberOfSchDayMT", 180);
    days().setColumnValue("CtySchlTutFund", 6.25);
    screen.cmdRecalculate->click();
    // Fatal, because the report is meant to show saved figures and the checks below would say
    // little about an unsaved screen.
    ASSERT_FALSE(screen.Changed());
    const QString pdf = temp.filePath("preview.pdf");
    // Queued before the print, as the preview is modal and runs inside that call. The export has
    // to happen in here while the preview exists; hiding the form then lets the call return.
    presenter_.answerModal([pdf](forms::Form& form) {
        auto* preview = dynamic_cast<report::PreviewWindow*>(&form);
        ASSERT_NE(preview, nullptr) << form.Name().toStdString();
        EXPECT_TRUE(preview->report().ExportPdf(pdf));
        form.Hide();
    });
    // The earlier refusal is still in the list, so the check is that the count has not grown and
    // not that the list is empty.
    const size_t messages = presenter_.messages().size();
    screen.mnuFile_Print_Click();
    EXPECT_EQ(presenter_.messages().size(), messages) << presenter_.messages().back();
    const QString text = rwtest::lines(rwtest::pdfText(pdf)).join('\n');
    EXPECT_TRUE(text.contains("Track D")) << text.toStdString();
    EXPECT_TRUE(text.contains("6.25")) << text.toStdString();
    EXPECT_TRUE(text.contains("Sycamore Ridge Charter Academy")) << text.toStdString();
    // The number depends on the stored rows, so it is read from the status row and put through the
    // same caption function instead of being written here.
    const vb::Variant certificate = stored("LEA_FORMS_STATUS", 3, " AND FORM_NO = 55")
                                        ->Value("CERTIFICATE_NUMBER");
    EXPECT_TRUE(text.contains(QString::fromStdString(app::CertificateCaption(certificate))))
        << text.toStdString();
    EXPECT_TRUE(reports_.empty()) << reports_.front().description;
    // These folder settings outlast the test while the temporary folder does not, so they must not
    // be left pointing to it.
    report::setLayoutFolder(QString());
    report::setPrintoutFolder(QString());
}

}  // namespace
