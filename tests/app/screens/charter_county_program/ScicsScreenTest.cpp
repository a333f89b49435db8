// The charter county-program screen over the demo database (Sycamore Ridge Charter Academy of
// district 98765): the days page's enabling, the save's refusals, the track rows a save leaves,
// the supplemental hours totals, a refused write, Delete and Cancel, and change tracking.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/data/AppState.h"
#include "app/data/DataFixture.h"
#include "app/data/modValidationCalculation.h"
#include "app/navigation/NavigationState.h"
#include "app/screens/charter_county_program/ScicsPages.h"
#include "app/screens/charter_county_program/frmSciCs.h"
#include "support/SqliteQuery.h"
#include "support/StagedComponents.h"
#include "vb/Conversion.h"

namespace {

using app::frmSciCs;
using forms::entry::TrackPage;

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
        TrackPage page(app::scics::daysPageSpec());
        if (c.content == Days) {
            page.setSingleTrack(true);
            page.setColumnValue("NumberOfSchDayST", 180);
        } else if (c.content == Track) {
            page.setMultiTrack(true);
            page.setSelectedTrack("Track B");
        }
        page.SetLEAType(app::scics::pageFacts(c.period, c.ceased));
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

class ScicsScreen : public apptest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        rwtest::registerStagedComponents();
    }
    void TearDown() override {
        screen_.reset();
        app::resetNavigationState();
        DataTest::TearDown();
    }
    frmSciCs& open(int period) {
        EXPECT_TRUE(app::ComponentStatus(2004, period));
        app::ScreenContext c;
        app::clsGlobalParam& gp = c.param;
        gp.ReportYear = 2004;
        gp.ReportPeriod = period;
        gp.CountyID = 98;
        gp.DistrictID = 98765;
        gp.SchoolId = 9801001;
        gp.FormNo = 55;
        gp.formname = "SciCs";
        gp.FormDisplayName = "Charter School County Program Attendance";
        gp.DistrictType = "UNIFIED";
        app::globalParam().ReportYear = 2004;
        app::globalParam().ReportPeriod = period;
        app::globalParam().FormNo = 55;
        screen_ = std::make_unique<frmSciCs>(c);
        screen_->Show();
        QApplication::processEvents();
        return *screen_;
    }
    TrackPage& days() { return *screen_->ctlSciCs_44(); }
    app::scics::ctlSciCs_1& first() { return *screen_->ctlSciCs_11(); }
    void storeRecord(int period, const std::string& columns = "", const std::string& values = "") {
        execute("INSERT INTO SciCs (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                "SCHOOL_ID" + (columns.empty() ? "" : ", " + columns) + ") VALUES (2004, " +
                std::to_string(period) + ", 98, 98765, 9801001" +
                (values.empty() ? "" : ", " + values) + ")");
    }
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
    std::vector<int> trackNumbers(int period) {
        std::vector<int> out;
        auto rs = query("SELECT TrackNumber FROM ScicsTrack WHERE " + where(period) +
                        " ORDER BY TrackNumber");
        for (; !rs->IsEOF(); rs->MoveNext()) out.push_back(vb::CInt(rs->Value("TrackNumber")));
        return out;
    }

    std::unique_ptr<frmSciCs> screen_;
};

// Each refusal names its reason and writes nothing: no row, no track row, no status row.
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
        presenter_.clear();
        frmSciCs& screen = open(c.period);
        if (c.ceased && c.period != 3) {
            presenter_.answerMsgBox(forms::vbOK);  // days of operation must be reported
            first().setOptionDayYes(true);
        }
        if (c.firstYear == 1) first().setOptionYes(true);
        if (c.firstYear == 2) first().setOptionNo(true);
        if (*c.date) first().setDater(c.date);
        if (c.option == Single) days().setSingleTrack(true);
        if (c.option == Multi) days().setMultiTrack(true);
        presenter_.answerMsgBox(forms::vbOK);
        screen.cmdRecalculate_Click();
        ASSERT_FALSE(presenter_.messages().empty());
        EXPECT_EQ(presenter_.messages().back(), c.message) << c.message << " " << c.date;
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
    const Case cases[] = {
        {{1, 2, 3}, Single, "", 180, 0, {0}, 1},
        {{0, 1}, Multi, "Track C", 170, 1, {1, 3}, 1},
        {{2}, Multi, "Track B", 150, 0, {2}, 1},
        {{0, 1}, NotReported, "", 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        execute("DELETE FROM SciCs");
        execute("DELETE FROM ScicsTrack");
        execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 55");
        const int period = c.option == NotReported ? 2 : 3;
        storeRecord(period, "Dater, OptionDay", "'__/__/____', 1");
        for (int t : c.stored) storeTrack(period, t, 100 + t);
        presenter_.clear();
        frmSciCs& screen = open(period);
        first().setOptionNo(true);
        if (c.option == Single) {
            days().setSingleTrack(true);
            days().setColumnValue("NumberOfSchDayST", c.days);
        } else if (c.option == Multi) {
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
            auto shown = query("SELECT * FROM ScicsTrack WHERE " + where(period) +
                               " AND TrackNumber = " + std::to_string(c.track[6] - 'A' + 1));
            EXPECT_DOUBLE_EQ(vb::CDbl(shown->Value("NumberOfSchDayMT")), c.days);
            EXPECT_DOUBLE_EQ(vb::CDbl(shown->Value("NumberOfSchDayST")), 0);
        }
        if (c.option == Single) {
            auto single = query("SELECT * FROM ScicsTrack WHERE " + where(period));
            EXPECT_DOUBLE_EQ(vb::CDbl(single->Value("NumberOfSchDayST")), c.days);
            EXPECT_DOUBLE_EQ(vb::CDbl(single->Value("NumberOfSchDayMT")), 0);
            EXPECT_FALSE(single->Value("CERT_KEY").isNull());
        }
        EXPECT_EQ(count("LEA_FORMS_STATUS", where(period) + " AND FORM_NO = 55"), 1);
        EXPECT_FALSE(screen.Changed());
        screen_.reset();
    }
}

// Opening shows the stored answers and the first track row.
TEST_F(ScicsScreen, OpeningShowsTheStoredAnswersAndFirstTrack) {
    storeRecord(2, "Dater, OptionDay, CHECKSBEAppWa", "'09/01/2004', 1, 1");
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
    for (int i = 0; i < 7; ++i) hours.setColumnValue(elem[i], 10.0 * (i + 1));
    hours.setColumnValue("GradesKto12CoreInstructionHigh", 100);
    hours.setColumnValue("Grades712RemedialInstructionHigh", 200);
    hours.setColumnValue("HIGH_SUMMERSCHL_RET_7TO9", 300);
    hours.setColumnValue("ApprenticeHoursPursuantHigh", 1000);
    screen.cmdRecalculate_Click();
    auto row = query("SELECT * FROM SciCs WHERE " + where(2));
    ASSERT_FALSE(row->IsEOF());
    EXPECT_DOUBLE_EQ(vb::CDbl(row->Value("ELEM_SUPPL_INS_HR_TOT")), 280);
    EXPECT_DOUBLE_EQ(vb::CDbl(row->Value("HIGH_SUPPL_INS_HR_TOT")), 600);
    EXPECT_DOUBLE_EQ(hours.ColumnValue("ELEM_SUPPL_INS_HR_TOT"), 280);
    EXPECT_DOUBLE_EQ(hours.ColumnValue("HIGH_SUPPL_INS_HR_TOT"), 600);
    EXPECT_EQ(vb::CInt(row->Value("OptionDay")), 0);
    EXPECT_EQ(vb::CStr(row->Value("Dater")), "__/__/____");
}

// A write the database refuses leaves the row, its track rows and its status row as they were.
TEST_F(ScicsScreen, RefusedWriteLeavesEverythingAsItWas) {
    storeRecord(3, "Dater, OptionDay, Th8hourADAHigh, CERT_KEY", "'__/__/____', 1, 5, 77");
    storeTrack(3, 0, 170);
    execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, NUM_RECORD) VALUES (2004, 3, 98, 98765, "
            "9801001, 55, 12345, 1)");
    rwtest::query(db_.databasePath(),
                  "CREATE TRIGGER refuse_late BEFORE UPDATE ON SciCs WHEN NEW.Th8hourADAHigh = 999 "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    frmSciCs& screen = open(3);
    first().setOptionNo(true);
    screen.ctlSciCs_11()->setColumnValue("Th8hourADAHigh", 999);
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
    days().setColumnValue("NumberOfSchDayST", 99);
    screen.cmdCancel_Click();
    EXPECT_DOUBLE_EQ(days().ColumnValue("NumberOfSchDayST"), 0);
    presenter_.answerMsgBox(forms::vbYes);
    screen.cmdDelete_Click();
    EXPECT_EQ(count("SciCs", where(2)), 0);
    auto status = query("SELECT * FROM LEA_FORMS_STATUS WHERE " + where(2) + " AND FORM_NO = 55");
    if (!status->IsEOF()) {
        EXPECT_TRUE(status->Value("CERTIFICATE_NUMBER").isNull());
    }
    EXPECT_DOUBLE_EQ(first().ColumnValue("CountySchoolTuitionFundElementary"), 0);
    EXPECT_TRUE(first().OptionDayNo());
    EXPECT_FALSE(days().SingleTrack() || days().MultiTrack());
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
        screen.cmdCancel_Click();
        presenter_.clear();
        screen_.reset();
    }
}

}  // namespace
