// The charter block grant attendance screen over the demo database (Sycamore Ridge Charter
// Academy of the unified district 98765): the header, the empty list, the save's refusals, saves
// at P-2 and Annual read back with their couplings, the tracks, Check/Save's P-2 precondition,
// Cancel and Delete.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/data/AppState.h"
#include "app/data/DataFixture.h"
#include "app/data/modValidationCalculation.h"
#include "app/navigation/NavigationState.h"
#include "app/screens/charter_block_grant/BlockGrantPages.h"
#include "app/screens/charter_block_grant/frmATT_CS_BG_U.h"
#include "app/screens/common/RecordNavigator.h"
#include "app/status/ctlTabCombo.h"
#include "forms/MaskedBox.h"
#include "forms/TabStrip.h"
#include "forms/Label.h"
#include "support/StagedComponents.h"
#include "vb/Conversion.h"

namespace {

using app::frmATT_CS_BG_U;
using forms::entry::TrackPage;

std::string lea(int period) {
    return "FISCAL_YEAR = 2004 AND PERIOD_ID = " + std::to_string(period) +
           " AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 98765 AND SCHOOL_ID = 9801001";
}

constexpr const char* kKeys =
    "FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
    "RES_SCHOOL_DISTRICT_ID, TYPE, FORM_NO";

TEST(BlockGrantCaption, FollowsRecordTypeAndDistrictType) {
    struct Case {
        int type;
        const char* district;
        const char* caption;
    };
    const Case cases[] = {
        {1, "UNIFIED",
         "Block Grant Unified    -    Average Daily Attendance and Days of Operation - Resident"},
        {1, "HIGH", "Block Grant Elementary/High    -    Average Daily Attendance and Days of Operation"},
        {11, "ELEMENTARY",
         "Block Grant Elementary/High    -    Average Daily Attendance and Days of Operation - Non "
         "Resident"},
        {2, "UNIFIED", "Block Grant Unified    -    Supplemental Instructional Hours"},
        // Another district type: no prefix, and type 1 keeps what the label held.
        {1, "Unified", "before"},
        {2, "OTHER", "Supplemental Instructional Hours"},
        {7, "UNIFIED", "Block Grant Unified    -    before"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::recordTypeCaption(c.type, c.district, "before").toStdString(), c.caption)
            << c.type << " " << c.district;
    }
}

TEST(BlockGrantDateBox, TakesTheEmptyMaskAndRealDatesOnly) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"__/__/____", true},  {"01/05/2004", true},  {"02/29/2004", true},
        {"13/01/2004", false}, {"02/30/2004", false},
        {"01/05/20__", false}, {"ab/cd/efgh", false},
    };
    for (const Case& c : cases) EXPECT_EQ(app::frmATT_CS_BG_U::CheckDateBox(c.text), c.ok) << c.text;
}

class AttCsBgUScreen : public apptest::DataTest {
  public:
    TrackPage& days() { return *screen_->ctlATT_CS_BG_U_33(); }
    app::blockgrant::ctlATT_CS_BG_U_2& hours() { return *screen_->ctlATT_CS_BG_U_22(); }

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

    app::ScreenContext context(int period) {
        EXPECT_TRUE(app::ComponentStatus(2004, period));
        app::ScreenContext c;
        app::clsGlobalParam& gp = c.param;
        gp.ReportYear = 2004;
        gp.ReportPeriod = period;
        gp.CountyID = 98;
        gp.DistrictID = 98765;
        gp.SchoolId = 9801001;
        gp.FormNo = 45;
        gp.formname = "ATT_CS_BG_U";
        gp.FormDisplayName = "Charter School Block Grant Attendance";
        gp.FiscalYearText = "2004-05";
        gp.PeriodText = period == 3 ? "Annual" : "P-2";
        gp.CountyName = "Larchmere County";
        gp.DistrictName = "Larchmere Unified School District";
        gp.SchoolName = "Sycamore Ridge Charter Academy";
        gp.DistrictType = "UNIFIED";
        app::globalParam().ReportYear = 2004;
        app::globalParam().ReportPeriod = period;
        app::globalParam().FormNo = 45;
        app::globalParam().DistrictType = "UNIFIED";
        return c;
    }
    frmATT_CS_BG_U& open(int period) {
        screen_ = std::make_unique<frmATT_CS_BG_U>(context(period));
        screen_->addRecordDialog = [this](const app::NewRecordRequest& request) {
            EXPECT_EQ(request.Table, "ATT_CS_BG_U");
            app::NewRecordResult r;
            if (types_.empty()) return r;
            r.Added = true;
            r.ResCountyId = 98;
            r.ResDistrictId = 98765;
            r.BlockGrantRecordType = static_cast<int16_t>(types_.front());
            types_.erase(types_.begin());
            return r;
        };
        screen_->Show();
        screen_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
        QApplication::processEvents();
        return *screen_;
    }
    void addNew(int type) {
        types_ = {type};
        screen_->navigator().cmdAddNew->click();
    }
    // A stored row of the school: its keys and the given columns.
    void store(int period, int type, const std::string& columns = "", const std::string& values = "") {
        execute(std::string("INSERT INTO ATT_CS_BG_U (") + kKeys + (columns.empty() ? "" : ", ") +
                columns + ") VALUES (2004, " + std::to_string(period) + ", 98, 98765, 9801001, 98, 98765, " +
                std::to_string(type) + ", 45" + (values.empty() ? "" : ", ") + values + ")");
    }
    // A status row of a saved form (a row without a certificate number is a placeholder, which
    // every save purges).
    void status(int period, int form, const std::string& columns, const std::string& values) {
        execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, PY_REASON_CODE, "
                "PY_FORMS_CORRECTED" +
                (columns.empty() ? "" : ", " + columns) + ") VALUES (2004, " +
                std::to_string(period) + ", 98, 98765, 9801001, " + std::to_string(form) +
                ", 12345, 0, 'No'" + (values.empty() ? "" : ", " + values) + ")");
    }
    ado::RecordsetPtr row(int period, int type) {
        return query("SELECT * FROM ATT_CS_BG_U WHERE " + lea(period) +
                     " AND TYPE = " + std::to_string(type));
    }
    ado::RecordsetPtr statusRow(int period, int form) {
        return query("SELECT * FROM LEA_FORMS_STATUS WHERE " + lea(period) +
                     " AND FORM_NO = " + std::to_string(form));
    }
    void type(forms::entry::EntryPage& page, const char* column, const char* text) {
        forms::NumBox* box = page.Box(column);
        ASSERT_TRUE(box && box->isEnabled()) << column;
        box->SetFocus();
        QTest::keyClicks(box, text);
    }
    QString counter() { return screen_->navigator().Text2->Text(); }

    std::vector<int> types_;
    std::unique_ptr<frmATT_CS_BG_U> screen_;
};

TEST_F(AttCsBgUScreen, WithoutRowsThePagesWaitForAddNewAndAnnualReportsDays) {
    for (int period : {2, 3}) {
        presenter_.clear();
        presenter_.answerMsgBox(forms::vbOK);
        frmATT_CS_BG_U& screen = open(period);
        EXPECT_EQ(presenter_.messages(),
                  (std::vector<std::string>{"Click Add New to add a new record"}));
        EXPECT_EQ(counter(), " 0 of 0 ");
        EXPECT_TRUE(screen.Label1->Caption().isEmpty());
        EXPECT_FALSE(screen.ctlTabCombo1->tabCtl->isEnabled());
        for (forms::entry::EntryPage* p : screen.pages()) EXPECT_FALSE(p->isEnabled());
        EXPECT_TRUE(screen.navigator().cmdAddNew->isEnabled());
        EXPECT_FALSE(screen.cmdRecalculate->isEnabled());
        EXPECT_EQ(hours().OptionDayYes(), period == 3);
        EXPECT_EQ(app::appState().DaysOfOperationRequired, period == 3);
        EXPECT_EQ(screen.Caption().toStdString(),
                  "Charter School Block Grant Attendance \\ 2004-05 \\ " +
                      std::string(period == 3 ? "Annual" : "P-2") +
                      " \\ Larchmere County \\ Larchmere Unified School District \\ Sycamore Ridge "
                      "Charter Academy");
        screen_.reset();
    }
}

// Each refusal names its reason and leaves the table as it was.
TEST_F(AttCsBgUScreen, SaveRefusalsNameTheirReasonAndWriteNothing) {
    struct Case {
        const char* name;
        int period;
        int type;
        std::function<void(AttCsBgUScreen&)> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"no track at Annual", 3, 1, [](AttCsBgUScreen&) {}, "Please select a track"},
        {"no days while ceased", 2, 1,
         [](AttCsBgUScreen& t) {
             app::appState().DaysOfOperationRequired = true;
             t.days().setMultiTrack(true);
         },
         "Days of Operation must be reported"},
        {"first year without a date", 2, 2,
         [](AttCsBgUScreen& t) {
             t.hours().setOptionYes(true);
             t.hours().setOptionDayNo(true);
         },
         "Date Range should be between July 1st and June 30th of the current fiscal year."},
        {"impossible date", 2, 2,
         [](AttCsBgUScreen& t) {
             t.hours().setOptionYes(true);
             t.hours().setOptionDayNo(true);
             t.hours().setDater("13/01/2004");
         },
         "Invalid date provided"},
        {"date outside the year", 2, 2,
         [](AttCsBgUScreen& t) {
             t.hours().setOptionYes(true);
             t.hours().setOptionDayNo(true);
             t.hours().setDater("06/30/2004");
         },
         "Date Range should be between July 1st and June 30th of the current fiscal year."},
        {"first-year question open", 2, 2, [](AttCsBgUScreen&) {},
         "Please respond to the question  Is this Charter School in its First Year of Operation?"},
        {"cease question open before Annual", 2, 2,
         [](AttCsBgUScreen& t) { t.hours().setOptionNo(true); },
         "Please answer the question  Did the charter school cease operation during the fiscal "
         "year?"},
        {"tracks at Annual without P-2", 3, 1,
         [](AttCsBgUScreen& t) {
             t.days().setMultiTrack(true);
             t.days().setColumnValue("NumberOfSchDayMT", 100);
         },
         "Data not available for second period. No data should be reported in the tracks.\r\n"
         "Cannot Save Record(s) now."},
    };
    for (const Case& c : cases) {
        presenter_.clear();
        presenter_.answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
        open(c.period);
        addNew(c.type);
        c.arrange(*this);
        screen_->cmdRecalculate->click();
        const std::vector<std::string> shown = presenter_.messages();
        ASSERT_EQ(shown.size(), 2u) << c.name;
        EXPECT_EQ(shown.back(), c.message) << c.name;
        EXPECT_EQ(count("ATT_CS_BG_U"), 0) << c.name;
        EXPECT_EQ(count("LEA_FORMS_STATUS", lea(c.period) + " AND FORM_NO = 45"), 0) << c.name;
        EXPECT_TRUE(screen_->isEnabled()) << c.name;
        screen_->cmdCancel->click();
        screen_.reset();
    }
}

// A first-year date typed without its leading zeros is the date typed: saved in the form the box
// loads again.
TEST_F(AttCsBgUScreen, AFirstYearDateTypedWithoutLeadingZerosIsSaved) {
    presenter_.answerMsgBox(forms::vbOK);  // no rows yet
    open(2);
    addNew(2);
    hours().setOptionDayNo(true);
    QTest::mouseClick(hours().Option("Opt1"), Qt::LeftButton);
    forms::MaskedBox* date = hours().DateBox("Dater");
    ASSERT_TRUE(date->isEnabled());
    date->SetFocus();
    date->setSelStart(0);
    QTest::keyClicks(date, "9/1/2004");
    EXPECT_EQ(date->Text().toStdString(), "9_/1_/2004");
    presenter_.clear();
    screen_->cmdRecalculate->click();
    EXPECT_TRUE(presenter_.messages().empty()) << presenter_.messages().front();
    auto saved = row(2, 2);
    ASSERT_FALSE(saved->IsEOF());
    EXPECT_EQ(vb::CStr(saved->Value("Dater")), "09/01/2004");
}

// A stored first-year date opens with Yes; a click on No leaves No alone chosen, and the save
// stores the row without the date.
TEST_F(AttCsBgUScreen, NoOnAStoredFirstYearClearsTheYesAndTheDate) {
    store(2, 2, "Dater, OptionDay", "'09/01/2004', 0");
    open(2);
    ASSERT_TRUE(hours().OptionYes());
    QTest::mouseClick(hours().Option("Opt2"), Qt::LeftButton);
    EXPECT_TRUE(hours().OptionNo());
    EXPECT_FALSE(hours().OptionYes());
    EXPECT_EQ(hours().Dater().toStdString(), "__/__/____");
    presenter_.clear();
    screen_->cmdRecalculate->click();
    EXPECT_TRUE(presenter_.messages().empty()) << presenter_.messages().front();
    EXPECT_EQ(vb::CStr(row(2, 2)->Value("Dater")), "__/__/____");
}

// A P-2 save: keys, totals, certification key and status row, the hours row's answer, and the
// couplings: form 50's check cleared, the Annual form 45 check withdrawn.
TEST_F(AttCsBgUScreen, ASaveAtP2WritesTheRowItsStatusAndClearsTheDependentChecks) {
    status(2, 50, "LAST_EDIT_CHECK_DATE, NUM_RECORD", "'2004-11-01 10:00:00', 1");
    status(3, 45, "LAST_EDIT_CHECK_DATE, NUM_ERROR, NUM_WARNING, NUM_RECORD",
           "'2005-08-01 10:00:00', 2, 1, 2");
    presenter_.answerMsgBox(forms::vbOK);
    frmATT_CS_BG_U& screen = open(2);
    addNew(1);
    EXPECT_EQ(counter(), "1 of 1");
    EXPECT_EQ(screen.Label1->Caption().toStdString(),
              "Block Grant Unified    -    Average Daily Attendance and Days of Operation - Resident");
    forms::entry::EntryPage& ada = *screen.ctlATT_CS_BG_U_11();
    type(ada, "Kinder1", "10.5");
    type(ada, "G1to31", "20.25");
    screen.cmdRecalculate->click();
    auto saved = row(2, 1);
    ASSERT_FALSE(saved->IsEOF());
    EXPECT_EQ(vb::CLng(saved->Value("FORM_NO")), 45);
    EXPECT_EQ(vb::CLng(saved->Value("RES_SCHOOL_DISTRICT_ID")), 98765);
    EXPECT_DOUBLE_EQ(vb::CDbl(saved->Value("RES_ELEM_ADA_TOT")), 30.75);
    EXPECT_FALSE(saved->Value("CERT_KEY").isNull());
    EXPECT_DOUBLE_EQ(vb::CDbl(saved->Value("AKADA")), 0);
    EXPECT_EQ(vb::CLng(saved->Value("OptionDay")), 0);
    auto own = statusRow(2, 45);
    EXPECT_EQ(vb::CLng(own->Value("NUM_RECORD")), 1);
    EXPECT_FALSE(own->Value("CERTIFICATE_NUMBER").isNull());
    EXPECT_TRUE(statusRow(2, 50)->Value("LAST_EDIT_CHECK_DATE").isNull());
    auto annual = statusRow(3, 45);
    EXPECT_TRUE(annual->Value("LAST_EDIT_CHECK_DATE").isNull());
    EXPECT_EQ(vb::CLng(annual->Value("NUM_ERROR")), 0);
    EXPECT_EQ(vb::CLng(annual->Value("NUM_RECORD")), 2);
    EXPECT_TRUE(screen.navigator().cmdAddNew->isEnabled());
    EXPECT_FALSE(screen.Changed());

    // The hours row: it begins on its own page; the cease answer Yes is stored as OptionDay 1
    // and opens the days of operation.
    addNew(2);
    EXPECT_TRUE(hours().isVisible());
    EXPECT_EQ(counter(), "2 of 2");
    hours().setOptionNo(true);
    hours().setOptionDayYes(true);
    EXPECT_TRUE(app::appState().DaysOfOperationRequired);
    screen.cmdRecalculate->click();
    EXPECT_EQ(vb::CLng(row(2, 2)->Value("OptionDay")), 1);
    EXPECT_EQ(vb::CLng(statusRow(2, 45)->Value("NUM_RECORD")), 2);
    // Rows in key order: the resident row first, then the hours row.
    screen.navigator().cmdMoveFirst->click();
    EXPECT_EQ(screen.CurrentRecordType(), 1);
    EXPECT_TRUE(app::appState().DaysOfOperationRequired);
    EXPECT_TRUE(days().Option("Option1")->isEnabled());
}

// At Annual with the P-2 report stored: Multi Track, a picked track written into its own
// columns, the other tracks kept; moves, picks and Cancel show the stored tracks.
TEST_F(AttCsBgUScreen, TracksAtAnnualAreWrittenTrackByTrackAndShownAgain) {
    status(2, 45, "NUM_RECORD, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE, NUM_ERROR",
           "1, '2005-01-10 10:00:00', '2005-01-10 10:00:00', 0");
    store(3, 1, "ANumberOfSchDayMT, AKADA, BNumberOfSchDayMT, OptionDay",
          "90, 5.5, NULL, 0");
    frmATT_CS_BG_U& screen = open(3);
    EXPECT_EQ(counter(), "1 of 1");
    EXPECT_TRUE(days().MultiTrack());
    EXPECT_EQ(days().SelectedTrack(), "Track A");
    EXPECT_DOUBLE_EQ(days().ColumnValue("KADA"), 5.5);
    EXPECT_DOUBLE_EQ(days().ColumnValue("NumberOfSchDayMT"), 90);

    days().setSelectedTrack("Track C");
    EXPECT_DOUBLE_EQ(days().ColumnValue("KADA"), 0);
    days().setColumnValue("NumberOfSchDayMT", 60);
    days().setColumnValue("KADA", 7.25);
    screen.cmdRecalculate->click();
    EXPECT_TRUE(presenter_.messages().empty());
    auto saved = row(3, 1);
    EXPECT_DOUBLE_EQ(vb::CDbl(saved->Value("CNumberOfSchDayMT")), 60);
    EXPECT_DOUBLE_EQ(vb::CDbl(saved->Value("CKADA")), 7.25);
    EXPECT_DOUBLE_EQ(vb::CDbl(saved->Value("AKADA")), 5.5);
    // A Null of another track is stored as 0.
    EXPECT_FALSE(saved->Value("BNumberOfSchDayMT").isNull());
    EXPECT_DOUBLE_EQ(vb::CDbl(saved->Value("BNumberOfSchDayMT")), 0);
    EXPECT_DOUBLE_EQ(vb::CDbl(saved->Value("NumberOfSchDayST")), 0);
    // After the save the page stays on the track saved.
    EXPECT_EQ(days().SelectedTrack(), "Track C");

    // Typed figures and Cancel: the stored values of the track shown come back.
    days().setColumnValue("KADA", 99);
    screen.cmdCancel->click();
    EXPECT_EQ(days().SelectedTrack(), "Track C");
    EXPECT_DOUBLE_EQ(days().ColumnValue("KADA"), 7.25);
    days().setSelectedTrack("Track A");
    EXPECT_DOUBLE_EQ(days().ColumnValue("KADA"), 5.5);
}

// Picking another track while figures of the shown one are unsaved asks first; No keeps them.
TEST_F(AttCsBgUScreen, ATrackSwitchWithUnsavedFiguresAsksFirst) {
    store(3, 1, "ANumberOfSchDayMT, AKADA, CKADA", "90, 5.5, 3");
    presenter_.answerMsgBox(forms::vbNo);
    open(3);
    ASSERT_EQ(days().SelectedTrack(), "Track A");
    screen_->ctlTabCombo1->NextControl();
    screen_->ctlTabCombo1->NextControl();
    type(days(), "KADA", "1");
    EXPECT_TRUE(screen_->Changed());
    forms::ComboBox* list = days().List("cboTrack");
    list->setCurrentIndex(2);  // the user's pick of Track C
    EXPECT_EQ(presenter_.messages().back(),
              "The figures entered for the track shown have not been saved.\r\n"
              "Do you want to show the other track without them?");
    EXPECT_EQ(days().SelectedTrack(), "Track A");
    EXPECT_TRUE(app::appState().TrackSwitchFlag);

    presenter_.answerMsgBox(forms::vbYes);
    list->setCurrentIndex(2);
    EXPECT_EQ(days().SelectedTrack(), "Track C");
    EXPECT_DOUBLE_EQ(days().ColumnValue("KADA"), 3);
    EXPECT_FALSE(app::appState().TrackSwitchFlag);
}

// A track counts as edited only where a figure of it was typed: Multi Track on a row without
// tracks and the first pick after it ask nothing and show the picked track; a bare pick on a
// stored multi-track row leaves the screen unchanged; a typed figure makes the next pick ask.
TEST_F(AttCsBgUScreen, OnlyATypedFigureMarksATrackEdited) {
    store(3, 1, "OptionDay", "0");
    open(3);
    screen_->ctlTabCombo1->NextControl();
    screen_->ctlTabCombo1->NextControl();
    ASSERT_TRUE(days().Option("Option2")->isEnabled());
    days().Option("Option2")->click();
    EXPECT_TRUE(screen_->Changed());  // a track choice is a change
    days().List("cboTrack")->setCurrentIndex(1);  // the user's first pick
    EXPECT_TRUE(presenter_.messages().empty());
    EXPECT_EQ(days().SelectedTrack(), "Track B");
    EXPECT_TRUE(days().Box("KADA")->isEnabled());
    EXPECT_FALSE(app::appState().TrackSwitchFlag);
    screen_->cmdCancel->click();
    screen_.reset();

    execute("DELETE FROM ATT_CS_BG_U WHERE " + lea(3));
    store(3, 1, "ANumberOfSchDayMT, AKADA, CNumberOfSchDayMT, CKADA", "90, 5.5, 80, 3");
    open(3);
    ASSERT_EQ(days().SelectedTrack(), "Track A");
    forms::ComboBox* list = days().List("cboTrack");
    list->setCurrentIndex(2);
    EXPECT_TRUE(presenter_.messages().empty());
    EXPECT_DOUBLE_EQ(days().ColumnValue("KADA"), 3);
    EXPECT_FALSE(screen_->Changed());
    screen_->ctlTabCombo1->NextControl();
    screen_->ctlTabCombo1->NextControl();
    type(days(), "KADA", "1");
    presenter_.answerMsgBox(forms::vbNo);
    list->setCurrentIndex(0);
    EXPECT_EQ(presenter_.messages().size(), 1u);
    EXPECT_EQ(days().SelectedTrack(), "Track C");
    EXPECT_TRUE(screen_->Changed());
}

// Check/Save at Annual: the edit check waits for a passed P-2 check; the refusal leaves the
// saved row and a status row with 0 errors.
TEST_F(AttCsBgUScreen, CheckSaveAtAnnualNeedsAPassedP2Check) {
    store(2, 1);
    status(2, 45, "NUM_RECORD, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE, NUM_ERROR",
           "1, '2005-01-09 10:00:00', '2005-01-10 10:00:00', 0");
    store(3, 1, "NumberOfSchDayST, OptionDay", "175, 0");
    presenter_.answerMsgBox(forms::vbOK);
    frmATT_CS_BG_U& screen = open(3);
    EXPECT_TRUE(days().SingleTrack());
    EXPECT_DOUBLE_EQ(days().ColumnValue("NumberOfSchDayST"), 175);
    screen.cmdEditCheck->click();
    EXPECT_EQ(presenter_.messages().back(),
              "Prior period has not passed the edit check process.\r\nCannot process edit check(s) "
              "now.");
    auto own = statusRow(3, 45);
    EXPECT_EQ(vb::CLng(own->Value("NUM_ERROR")), 0);
    EXPECT_TRUE(own->Value("LAST_EDIT_CHECK_DATE").isNull());
    EXPECT_DOUBLE_EQ(vb::CDbl(row(3, 1)->Value("NumberOfSchDayST")), 175);
    EXPECT_TRUE(screen.isEnabled());
}

// Delete clears form 50's check like a save; the last row takes the status row and the note.
TEST_F(AttCsBgUScreen, DeleteClearsTheDependentCheckAndTheLastRowItsStatus) {
    store(2, 1);
    store(2, 2, "OptionDay", "0");
    status(2, 45, "NUM_RECORD, LAST_MODIFIED_DATE", "2, '2005-01-10 10:00:00'");
    status(2, 50, "LAST_EDIT_CHECK_DATE, NUM_RECORD", "'2004-11-01 10:00:00', 1");
    frmATT_CS_BG_U& screen = open(2);
    EXPECT_EQ(counter(), "1 of 2");
    presenter_.answerMsgBox(forms::vbYes);
    screen.cmdDelete->click();
    EXPECT_EQ(count("ATT_CS_BG_U", lea(2)), 1);
    EXPECT_EQ(counter(), "1 of 1");
    EXPECT_EQ(screen.CurrentRecordType(), 2);
    EXPECT_TRUE(statusRow(2, 50)->Value("LAST_EDIT_CHECK_DATE").isNull());
    EXPECT_EQ(vb::CLng(statusRow(2, 45)->Value("NUM_RECORD")), 1);

    presenter_.answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    screen.cmdDelete->click();
    EXPECT_EQ(count("ATT_CS_BG_U", lea(2)), 0);
    EXPECT_EQ(counter(), " 0 of 0 ");
    EXPECT_TRUE(screen.Label1->Caption().isEmpty());
    EXPECT_TRUE(statusRow(2, 45)->Value("NUM_RECORD").isNull());
}

}  // namespace

TEST_F(AttCsBgUScreen, ATabWalkPassesOverThePagesWhereEveryBoxIsClosed) {
    presenter_.answerMsgBox(forms::vbOK);
    frmATT_CS_BG_U& screen = open(2);
    addNew(1);  // an attendance row: the days and hours pages are closed at P-2
    QApplication::processEvents();
    std::vector<int> pages;
    for (int step = 0; step < 80; ++step) {
        auto* box = dynamic_cast<forms::NumBox*>(QApplication::focusWidget());
        ASSERT_TRUE(box && box->isEnabled()) << "step " << step;
        const int page = screen.ctlTabCombo1->CurrentIndex();
        if (pages.empty() || pages.back() != page) pages.push_back(page);
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();  // what the page's switch left queued
    }
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 1}));
}
