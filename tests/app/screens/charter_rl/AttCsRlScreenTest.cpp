// The charter revenue-limit attendance screen: the days page's enabling, section A's design, and
// the screen over the demo database (Meadowlark Independent Study Charter of district 98711):
// the save's refusals, what page 3 stores, track picks, the Annual gate, the P-2 withdrawal, a
// refused write, change tracking and one save read back whole.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>

#include "app/data/AppState.h"
#include "app/data/DataFixture.h"
#include "app/data/modValidationCalculation.h"
#include "app/navigation/NavigationState.h"
#include "app/screens/charter_rl/RevenueLimitPages.h"
#include "app/screens/charter_rl/frmATT_CS_RL.h"
#include "support/SqliteQuery.h"
#include "support/StagedComponents.h"
#include "vb/Conversion.h"

namespace {

using app::frmATT_CS_RL;
using forms::entry::TrackPage;
namespace rl = app::revenuelimit;

enum class Mode { Neither, Single, Multi };

// The widget's own enabled state (a control on a disabled panel keeps its own).
bool own(const QWidget* w) {
    return w && !w->testAttribute(Qt::WA_ForceDisabled);
}

void setMode(TrackPage& page, Mode mode) {
    if (mode == Mode::Single) {
        page.setSingleTrack(true);
        page.setColumnValue("NumberOfSchDayST", 180);
    } else if (mode == Mode::Multi) {
        page.setMultiTrack(true);
        page.setSelectedTrack("Track C");
    }
}

TEST(RevenueLimitDaysPage, SetLEATypeFollowsPeriodAnswerAndMode) {
    struct Case {
        int period;
        bool ceased;
        Mode mode;
        // panels, options, waiver, list, track boxes, C-2 days, C-1 days
        bool panels, options, waiver, list, tracks, c2, c1;
    };
    const Case cases[] = {
        {3, false, Mode::Single, true, true, false, false, false, false, true},
        // A track shown closes C-1 at Annual too: a multi-track row takes no single-track days.
        {3, true, Mode::Multi, true, true, true, true, true, true, false},
        {3, true, Mode::Neither, true, true, false, false, false, false, false},
        {2, true, Mode::Single, true, true, true, false, false, false, true},
        {1, true, Mode::Multi, true, true, true, true, true, true, false},
        {2, true, Mode::Neither, true, true, true, false, false, false, false},
        {2, false, Mode::Multi, false, false, false, false, false, false, false},
        {2, false, Mode::Neither, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        TrackPage page(rl::daysPageSpec());
        setMode(page, c.mode);
        page.SetLEAType(rl::daysFacts(c.period, c.ceased));
        const std::string at = std::to_string(c.period) + (c.ceased ? " ceased " : " ") +
                               std::to_string(static_cast<int>(c.mode));
        EXPECT_EQ(own(page.picParent()), c.panels) << at;
        EXPECT_EQ(own(page.picParent()->picChild()), c.panels) << at;
        EXPECT_EQ(own(page.Option("Option1")), c.options) << at;
        EXPECT_EQ(own(page.Option("Option2")), c.options) << at;
        EXPECT_EQ(own(page.Check("CHECKSBEAppWa")), c.waiver) << at;
        EXPECT_EQ(own(page.List("cboTrack")), c.list) << at;
        for (const QString& base : page.tracks().bases.mid(1)) {
            EXPECT_EQ(own(page.Box(base)), c.tracks) << at << " " << base.toStdString();
        }
        EXPECT_EQ(own(page.Box("NumberOfSchDayMT")), c.c2) << at;
        // Before Annual without the answer Yes the single-track box keeps its own state on the
        // grey panel; the user reaches nothing.
        if (c.panels) {
            EXPECT_EQ(own(page.Box("NumberOfSchDayST")), c.c1) << at;
        } else {
            EXPECT_FALSE(page.Box("NumberOfSchDayST")->isEnabled()) << at;
        }
    }
}

TEST(RevenueLimitDaysPage, ModeClicksAndPicksOpenTheTrackBoxesWhateverTheirTags) {
    TrackPage page(rl::daysPageSpec());
    page.SetLEAType(rl::daysFacts(3, true));
    int single = 0, waiver = 0;
    QObject::connect(&page, &TrackPage::SingleTrackCheck, [&] { ++single; });
    QObject::connect(&page, &TrackPage::SBEChecked, [&] { ++waiver; });
    page.setMultiTrack(true);
    EXPECT_FALSE(page.Box("AdaKto12Res")->isEnabled());
    page.setSelectedTrack("Track B");
    // C-6 and C-14 are tagged "A" only; they are track boxes all the same.
    for (const char* base : {"AdaKto12Res", "ClassAdaSdcRes", "ClassAdaSdcNRes", "NumberOfSchDayMT"}) {
        EXPECT_TRUE(page.Box(base)->isEnabled()) << base;
    }
    page.setSBEAppWa(1);
    page.setSingleTrack(true);
    EXPECT_EQ(single, 1);
    EXPECT_EQ(waiver, 2);  // checked, then unchecked by Single Track
    EXPECT_EQ(page.SelectedTrack(), "");
    EXPECT_FALSE(page.Box("ClassAdaSdcNRes")->isEnabled());
    EXPECT_TRUE(page.Box("NumberOfSchDayST")->isEnabled());
}

TEST(RevenueLimitSectionA, DesignStateBoxNamesAndTheAnnualQuestion) {
    rl::ctlATT_CS_RL_1 page;
    EXPECT_EQ(page.Columns().size(), 100);
    struct Case {
        const char* column;
        bool open;
    };
    const Case cases[] = {
        {"ELEM_REGSCHL_KINDER", true},  {"HIGH_REGSCHL_KINDER", false},
        {"AdaClassH7to8", false},       {"ELEM_REGSCHL_GRADE9TO12", false},
        {"HIGH_REGSCHL_GRADE9TO12", true}, {"SpDayHigh", true},
        {"ELEM_ADA_TOT", false},        {"ClassTotHigh", false},
        {"HIGH_GRADE1TO12_CUM_ENROLL", true}, {"NRES_HIGH_GRADE7TO8", false},
        {"NRES_ELEM_GRADE9TO12", false}, {"ExtYrNpNS1NRElem", true},
        {"NRES_HIGH_ADA_TOT", false},    {"NRES_ELEM_GRADE1TO12_ENROLL", true},
    };
    for (const Case& c : cases) EXPECT_EQ(page.Box(c.column)->isEnabled(), c.open) << c.column;
    EXPECT_EQ(page.Box("AdaClassEK")->Name(), "txtADAClassEK");
    for (int period : {2, 3}) {
        page.SetLEAType(forms::entry::LeaFacts(0, 12, period));
        EXPECT_EQ(page.Option("OpDayYes")->isEnabled(), period != 3);
        EXPECT_EQ(page.Option("OpDayNo")->isEnabled(), period != 3);
        // The tags select nothing: the design state stands.
        EXPECT_TRUE(page.Box("ELEM_REGSCHL_KINDER")->isEnabled());
        EXPECT_FALSE(page.Box("HIGH_REGSCHL_KINDER")->isEnabled());
    }
}

std::string lea(int period) {
    return "FISCAL_YEAR = 2004 AND PERIOD_ID = " + std::to_string(period) +
           " AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 98711 AND SCHOOL_ID = 9801002";
}

class AttCsRlScreen : public apptest::DataTest {
  public:
    TrackPage& days() { return *screen_->ctlATT_CS_RL_33(); }
    rl::ctlATT_CS_RL_1& sectionA() { return *screen_->ctlATT_CS_RL_11(); }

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
  public:
    app::ScreenContext context(int period) {
        EXPECT_TRUE(app::ComponentStatus(2004, period));
        app::ScreenContext c;
        app::clsGlobalParam& gp = c.param;
        gp.ReportYear = 2004;
        gp.ReportPeriod = period;
        gp.CountyID = 98;
        gp.DistrictID = 98711;
        gp.SchoolId = 9801002;
        gp.FormNo = 41;
        gp.formname = "ATT_CS_RL";
        gp.FormDisplayName = "Charter School Revenue Limit Attendance";
        gp.FiscalYearText = "2004-05";
        gp.PeriodText = period == 3 ? "Annual" : "P-2";
        gp.CountyName = "Larchmere County";
        gp.DistrictName = "Brackenridge School District";
        gp.SchoolName = "Meadowlark Independent Study Charter";
        app::globalParam().ReportYear = 2004;
        app::globalParam().ReportPeriod = period;
        app::globalParam().FormNo = 41;
        return c;
    }
    frmATT_CS_RL& open(int period) {
        screen_ = std::make_unique<frmATT_CS_RL>(context(period));
        screen_->Show();
        screen_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
        QApplication::processEvents();
        return *screen_;
    }
    void store(int period, const std::string& columns = "", const std::string& values = "") {
        execute("INSERT INTO ATT_CS_RL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                "SCHOOL_ID" + (columns.empty() ? "" : ", " + columns) + ") VALUES (2004, " +
                std::to_string(period) + ", 98, 98711, 9801002" +
                (values.empty() ? "" : ", " + values) + ")");
    }
    void status(int period, const std::string& columns, const std::string& values) {
        execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, PY_REASON_CODE, "
                "PY_FORMS_CORRECTED" + (columns.empty() ? "" : ", " + columns) +
                ") VALUES (2004, " + std::to_string(period) + ", 98, 98711, 9801002, 41, 12345, 0, "
                "'No'" + (values.empty() ? "" : ", " + values) + ")");
    }
    ado::RecordsetPtr row(int period) { return query("SELECT * FROM ATT_CS_RL WHERE " + lea(period)); }
    ado::RecordsetPtr statusRow(int period) {
        return query("SELECT * FROM LEA_FORMS_STATUS WHERE " + lea(period) + " AND FORM_NO = 41");
    }
    double number(const ado::RecordsetPtr& rs, const char* column) {
        const vb::Variant v = rs->Value(column);
        return v.isNull() ? -1 : vb::CDbl(v);
    }
    void type(forms::entry::EntryPage& page, const char* column, const char* text) {
        forms::NumBox* box = page.Box(column);
        ASSERT_TRUE(box && box->isEnabled()) << column;
        box->SetFocus();
        QTest::keyClicks(box, text);
    }
    // A pick in the track list as the user makes it.
    void pick(int index) { days().List("cboTrack")->setCurrentIndex(index); }

    std::unique_ptr<frmATT_CS_RL> screen_;
};

TEST_F(AttCsRlScreen, SaveRefusalsNameTheirReasonAndWriteNothing) {
    struct Case {
        int period;
        bool yes;  // the answer to the ceased-operation question (Annual: always Yes)
        Mode mode;
        double singleDays, multiDays;
        const char* message;
    };
    const Case cases[] = {
        {3, true, Mode::Neither, 0, 0, "Please select a track"},
        {2, true, Mode::Neither, 0, 0, "Please select a track"},
        {2, true, Mode::Multi, 0, 0, "Days of Operation must be reported"},
        {3, true, Mode::Single, 0, 0, "Days of Operation must be reported"},
    };
    for (const Case& c : cases) {
        presenter_.clear();
        presenter_.answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
        open(c.period);
        if (c.period != 3 && c.yes) sectionA().setOptionDayYes(true);
        app::appState().DaysOfOperationRequired = c.yes;
        if (c.mode == Mode::Single) days().setSingleTrack(true);
        if (c.mode == Mode::Multi) days().setMultiTrack(true);
        days().setColumnValue("NumberOfSchDayST", c.singleDays);
        days().setColumnValue("NumberOfSchDayMT", c.multiDays);
        screen_->cmdRecalculate->click();
        ASSERT_FALSE(presenter_.messages().empty());
        EXPECT_EQ(presenter_.messages().back(), c.message) << c.period;
        EXPECT_EQ(count("ATT_CS_RL"), 0);
        EXPECT_EQ(count("LEA_FORMS_STATUS", lea(c.period) + " AND FORM_NO = 41"), 0);
        EXPECT_TRUE(screen_->isEnabled());
        screen_.reset();
    }
}

// What a save stores of page 3, read back from the table.
TEST_F(AttCsRlScreen, PageThreeIsStoredByOutcome) {
    struct Case {
        const char* name;
        int period;
        bool yes;
        Mode mode;
        double days;  // C-1 days, or the shown track's days
        const char* track;
        // stored: single-track days, shown track's days and C-3, track A's days, waiver
        double single, shownDays, shownAda, trackA, waiver;
    };
    const Case cases[] = {
        {"not ceased at P-2", 2, false, Mode::Neither, 0, "", 0, 0, 0, 0, 0},
        {"single track", 3, true, Mode::Single, 175, "", 175, 0, 0, 0, 0},
        {"multi track, track C", 3, true, Mode::Multi, 60, "Track C", 0, 60, 4.5, 90, 1},
        {"multi track at P-2 ceased", 2, true, Mode::Multi, 40, "Track C", 0, 40, 4.5, 90, 1},
    };
    for (const Case& c : cases) {
        execute("DELETE FROM ATT_CS_RL");
        // Track A stored before, B with a Null day count; C-1 days 30 on an old single row.
        store(c.period, "ANumberOfSchDayMT, AAdaKto12Res, BNumberOfSchDayMT, NumberOfSchDayST",
              "90, 2, NULL, 0");
        presenter_.clear();
        presenter_.answerMsgBox(forms::vbOK);
        open(c.period);
        if (c.period != 3) {
            if (c.yes) {
                sectionA().setOptionDayYes(true);
            } else {
                sectionA().setOptionDayNo(true);
            }
        }
        if (c.mode == Mode::Single) {
            days().setSingleTrack(true);
            days().setColumnValue("NumberOfSchDayST", c.days);
        } else if (c.mode == Mode::Multi) {
            days().setSelectedTrack(c.track);
            days().setColumnValue("NumberOfSchDayMT", c.days);
            days().setColumnValue("AdaKto12Res", 4.5);
            days().setSBEAppWa(1);
        }
        screen_->cmdRecalculate->click();
        auto saved = row(c.period);
        ASSERT_FALSE(saved->IsEOF()) << c.name;
        EXPECT_DOUBLE_EQ(number(saved, "NumberOfSchDayST"), c.single) << c.name;
        EXPECT_DOUBLE_EQ(number(saved, "CNumberOfSchDayMT"), c.shownDays) << c.name;
        EXPECT_DOUBLE_EQ(number(saved, "CAdaKto12Res"), c.shownAda) << c.name;
        EXPECT_DOUBLE_EQ(number(saved, "ANumberOfSchDayMT"), c.trackA) << c.name;
        // A track never entered, or Null, is stored as 0.
        EXPECT_DOUBLE_EQ(number(saved, "BNumberOfSchDayMT"), 0) << c.name;
        EXPECT_DOUBLE_EQ(number(saved, "EClassAdaExYrNRes"), 0) << c.name;
        EXPECT_DOUBLE_EQ(number(saved, "CHECKSBEAppWa"), c.waiver) << c.name;
        EXPECT_EQ(vb::CLng(saved->Value("OptionDay")), c.yes ? 1 : 0) << c.name;
        EXPECT_FALSE(screen_->Changed()) << c.name;
        screen_.reset();
    }
}

// Picks on a stored multi-track row: an unchanged screen loads the track; a changed one asks.
TEST_F(AttCsRlScreen, TrackPicksLoadOrOfferToSaveFirst) {
    store(3, "ANumberOfSchDayMT, AAdaKto12Res, BNumberOfSchDayMT, BAdaKto12Res, CNumberOfSchDayMT, "
             "CAdaKto12Res, CHECKSBEAppWa",
          "90, 1.5, 80, 2.5, 70, NULL, 1");
    frmATT_CS_RL& screen = open(3);
    EXPECT_TRUE(days().MultiTrack());
    EXPECT_EQ(days().SelectedTrack(), "Track A");
    EXPECT_DOUBLE_EQ(days().ColumnValue("AdaKto12Res"), 1.5);
    EXPECT_EQ(days().SBEAppWa(), 1);
    EXPECT_FALSE(screen.Changed());

    pick(2);  // unchanged: track C's stored values, its Null as 0
    EXPECT_EQ(days().SelectedTrack(), "Track C");
    EXPECT_DOUBLE_EQ(days().ColumnValue("NumberOfSchDayMT"), 70);
    EXPECT_DOUBLE_EQ(days().ColumnValue("AdaKto12Res"), 0);
    EXPECT_FALSE(screen.Changed());

    // No: the page stays on track C with the typed figure.
    type(days(), "AdaKto12Res", "7");
    EXPECT_TRUE(screen.Changed());
    presenter_.answerMsgBox(forms::vbNo);
    pick(1);
    EXPECT_EQ(presenter_.messages().back(), "Do you want to save the data?");
    EXPECT_EQ(days().SelectedTrack(), "Track C");
    EXPECT_DOUBLE_EQ(days().ColumnValue("AdaKto12Res"), 7);
    EXPECT_TRUE(app::appState().TrackSwitchFlag);
    EXPECT_TRUE(screen.Changed());

    // Yes: track C is saved, then track B is shown as stored.
    presenter_.answerMsgBox(forms::vbYes);
    pick(1);
    EXPECT_EQ(days().SelectedTrack(), "Track B");
    EXPECT_DOUBLE_EQ(days().ColumnValue("AdaKto12Res"), 2.5);
    EXPECT_DOUBLE_EQ(number(row(3), "CAdaKto12Res"), 7);
    EXPECT_DOUBLE_EQ(number(row(3), "BAdaKto12Res"), 2.5);
    EXPECT_FALSE(screen.Changed());

    // Yes, but the save is refused: the page keeps track B and its figures.
    days().setColumnValue("NumberOfSchDayMT", 0);
    type(days(), "AdaKto12Res", "9");
    presenter_.answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    pick(0);
    EXPECT_EQ(presenter_.messages().back(), "Days of Operation must be reported");
    EXPECT_EQ(days().SelectedTrack(), "Track B");
    EXPECT_DOUBLE_EQ(days().ColumnValue("AdaKto12Res"), 9);
    EXPECT_TRUE(screen.Changed());
    EXPECT_DOUBLE_EQ(number(row(3), "BAdaKto12Res"), 2.5);
}

// A school without an Annual row walks through its tracks: the first pick asks nothing, a box
// that is open stores what is typed, no track shown leaves the track boxes closed, and a save
// refused at a later pick leaves the page as it was.
TEST_F(AttCsRlScreen, AnnualMultiTrackWalkKeepsEveryTypedFigure) {
    frmATT_CS_RL& screen = open(3);
    type(sectionA(), "ELEM_REGSCHL_KINDER", "12");
    days().Option("Option2")->click();
    ASSERT_TRUE(days().MultiTrack());
    // Multi Track without a track: the track boxes are closed.
    EXPECT_TRUE(days().List("cboTrack")->isEnabled());
    EXPECT_FALSE(days().Box("NumberOfSchDayMT")->isEnabled());
    EXPECT_FALSE(days().Box("AdaKto12Res")->isEnabled());

    // The first pick: nothing of a track is lost, nothing is asked.
    pick(0);
    EXPECT_TRUE(presenter_.messages().empty());
    EXPECT_EQ(days().SelectedTrack(), "Track A");
    EXPECT_TRUE(days().Box("NumberOfSchDayMT")->isEnabled());
    EXPECT_DOUBLE_EQ(sectionA().ColumnValue("ELEM_REGSCHL_KINDER"), 12);
    EXPECT_TRUE(screen.Changed());

    type(days(), "NumberOfSchDayMT", "175");
    type(days(), "AdaKto12Res", "250");
    screen.cmdRecalculate->click();
    EXPECT_TRUE(presenter_.messages().empty());
    EXPECT_DOUBLE_EQ(number(row(3), "ANumberOfSchDayMT"), 175);
    EXPECT_DOUBLE_EQ(number(row(3), "AAdaKto12Res"), 250);
    EXPECT_DOUBLE_EQ(number(row(3), "ELEM_REGSCHL_KINDER"), 12);
    EXPECT_DOUBLE_EQ(days().ColumnValue("NumberOfSchDayMT"), 175);

    // Saved: track B shows without a question, empty.
    pick(1);
    EXPECT_TRUE(presenter_.messages().empty());
    EXPECT_EQ(days().SelectedTrack(), "Track B");
    EXPECT_DOUBLE_EQ(days().ColumnValue("AdaKto12Res"), 0);

    // Figures on track B and no days: the save the question asks for is refused, and the page
    // stays on track B with them.
    type(days(), "AdaKto12Res", "5");
    presenter_.answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    pick(0);
    EXPECT_EQ(presenter_.messages(),
              (std::vector<std::string>{"Do you want to save the data?",
                                        "Days of Operation must be reported"}));
    EXPECT_EQ(days().SelectedTrack(), "Track B");
    EXPECT_TRUE(days().Box("AdaKto12Res")->isEnabled());
    EXPECT_DOUBLE_EQ(days().ColumnValue("AdaKto12Res"), 5);
    EXPECT_TRUE(screen.Changed());
    EXPECT_DOUBLE_EQ(number(row(3), "BAdaKto12Res"), 0);
    EXPECT_DOUBLE_EQ(number(row(3), "AAdaKto12Res"), 250);

    // With its days the save goes through, and track A shows as stored.
    presenter_.clear();
    type(days(), "NumberOfSchDayMT", "90");
    presenter_.answerMsgBox(forms::vbYes);
    pick(0);
    EXPECT_EQ(presenter_.messages(), std::vector<std::string>{"Do you want to save the data?"});
    EXPECT_EQ(days().SelectedTrack(), "Track A");
    EXPECT_DOUBLE_EQ(days().ColumnValue("AdaKto12Res"), 250);
    EXPECT_DOUBLE_EQ(number(row(3), "BAdaKto12Res"), 5);
    EXPECT_DOUBLE_EQ(number(row(3), "BNumberOfSchDayMT"), 90);
    EXPECT_FALSE(screen.Changed());
}

// Check/Save at Annual over the states of the P-2 report: its rows and its status row's check. A
// reset status row (a deleted P-2 report) and none at all both mean nothing saved for P-2.
TEST_F(AttCsRlScreen, AnnualCheckWaitsForAPassedSecondPeriod) {
    struct Case {
        const char* name;
        bool p2Rows;          // the P-2 row is stored
        const char* columns;  // of the P-2 status row; nullptr: none
        const char* values;
        bool multi;
        const char* message;  // nullptr: the check runs
    };
    const char* kA = "Prior period has not passed the edit check process.\r\nCannot process edit check(s) now.";
    const char* kB =
        "Data not available for second period. No data should be reported in the tracks.\r\n"
        "Cannot process edit check(s) now.";
    const char* cols = "NUM_RECORD, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE, NUM_ERROR";
    const Case cases[] = {
        {"no P-2 report, tracks", false, nullptr, nullptr, true, kB},
        {"no P-2 report, single track", false, nullptr, nullptr, false, nullptr},
        {"passed", true, cols, "1, '2005-01-10 10:00:00', '2005-01-10 10:00:00', 0", true, nullptr},
        {"changed since", true, cols, "1, '2005-01-09 10:00:00', '2005-01-10 10:00:00', 0", false, kA},
        {"errors unknown", true, cols, "1, '2005-01-10 10:00:00', '2005-01-10 10:00:00', NULL", false,
         kA},
        {"errors", true, cols, "1, '2005-01-10 10:00:00', '2005-01-10 10:00:00', 2", false, kA},
        {"rows never checked", true, nullptr, nullptr, false, kA},
        {"nothing saved, tracks", false, "NUM_RECORD", "NULL", true, kB},
        {"nothing saved, single track", false, "NUM_RECORD", "NULL", false, nullptr},
        {"a reset row of a deleted report", false, cols, "NULL, NULL, NULL, NULL", true, kB},
    };
    for (const Case& c : cases) {
        execute("DELETE FROM ATT_CS_RL");
        execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 41");
        if (c.columns) status(2, c.columns, c.values);
        if (c.p2Rows) store(2, "NumberOfSchDayST", "175");
        if (c.multi) {
            store(3, "ANumberOfSchDayMT", "90");
        } else {
            store(3, "NumberOfSchDayST", "175");
        }
        presenter_.clear();
        for (int i = 0; i < 3; ++i) presenter_.answerMsgBox(forms::vbOK);
        frmATT_CS_RL& screen = open(3);
        screen.cmdEditCheck->click();
        const std::vector<std::string> shown = presenter_.messages();
        auto own = statusRow(3);
        ASSERT_FALSE(own->IsEOF()) << c.name;  // the save wrote it in every case
        if (c.message) {
            ASSERT_FALSE(shown.empty()) << c.name;
            EXPECT_EQ(shown.back(), c.message) << c.name;
            EXPECT_TRUE(own->Value("LAST_EDIT_CHECK_DATE").isNull()) << c.name;
            if (c.message == kA) {
                EXPECT_EQ(vb::CLng(own->Value("NUM_ERROR")), 0) << c.name;
            }
        } else {
            EXPECT_FALSE(own->Value("LAST_EDIT_CHECK_DATE").isNull()) << c.name;
        }
        EXPECT_TRUE(screen.isEnabled()) << c.name;
        screen_.reset();
    }
}

TEST_F(AttCsRlScreen, ASaveAtP2WithdrawsTheAnnualCheck) {
    status(3, "NUM_RECORD, LAST_EDIT_CHECK_DATE, NUM_ERROR, NUM_WARNING",
           "1, '2005-08-01 10:00:00', 2, 1");
    frmATT_CS_RL& screen = open(2);
    type(sectionA(), "ELEM_REGSCHL_KINDER", "12");
    screen.cmdRecalculate->click();
    auto annual = statusRow(3);
    EXPECT_TRUE(annual->Value("LAST_EDIT_CHECK_DATE").isNull());
    EXPECT_EQ(vb::CLng(annual->Value("NUM_ERROR")), 0);
    EXPECT_EQ(vb::CLng(annual->Value("NUM_WARNING")), 0);
}

TEST_F(AttCsRlScreen, AWriteTheDatabaseRefusesLeavesRowKeyAndStatus) {
    store(2, "ELEM_REGSCHL_KINDER, CERT_KEY", "5, 77");
    status(2, "NUM_RECORD, LAST_MODIFIED_DATE", "1, '2005-01-10 10:00:00'");
    rwtest::query(db_.databasePath(), "CREATE TRIGGER refuse_rl BEFORE UPDATE ON ATT_CS_RL BEGIN "
                                      "SELECT RAISE(ABORT, 'refused'); END");
    presenter_.answerMsgBox(forms::vbOK);
    frmATT_CS_RL& screen = open(2);
    type(sectionA(), "ELEM_REGSCHL_KINDER", "8");
    screen.cmdRecalculate->click();
    EXPECT_EQ(presenter_.messages().size(), 1u);
    auto kept = row(2);
    EXPECT_DOUBLE_EQ(number(kept, "ELEM_REGSCHL_KINDER"), 5);
    EXPECT_EQ(vb::CLng(kept->Value("CERT_KEY")), 77);
    auto st = statusRow(2);
    EXPECT_EQ(vb::CLng(st->Value("CERTIFICATE_NUMBER")), 12345);
    EXPECT_TRUE(screen.Changed());
    EXPECT_DOUBLE_EQ(sectionA().ColumnValue("ELEM_REGSCHL_KINDER"), 8);
}

TEST_F(AttCsRlScreen, ChangesAfterALoadAreTheUsersOnly) {
    store(2, "OptionDay, NumberOfSchDayST, ELEM_REGSCHL_KINDER", "1, 150, 3");
    struct Case {
        const char* name;
        std::function<void(AttCsRlScreen&)> act;
        bool changed;
    };
    const Case cases[] = {
        {"load", [](AttCsRlScreen&) {}, false},
        {"same-value Let", [](AttCsRlScreen& t) { t.sectionA().setColumnValue("ELEM_REGSCHL_KINDER", 3); },
         false},
        {"first keystroke after a Let",
         [](AttCsRlScreen& t) {
             t.sectionA().setColumnValue("ELEM_REGSCHL_KINDER", 4);
             t.type(t.sectionA(), "ELEM_REGSCHL_GRADE1TO3", "1");
         },
         true},
        {"answer click", [](AttCsRlScreen& t) { t.sectionA().Option("OpDayNo")->click(); }, true},
        {"waiver click",
         [](AttCsRlScreen& t) {
             t.days().setMultiTrack(true);
             t.screen_->cmdCancel->click();
             t.days().setMultiTrack(true);
             t.days().SetLEAType(app::revenuelimit::daysFacts(2, true));
             t.days().Check("CHECKSBEAppWa")->click();
         },
         true},
    };
    for (const Case& c : cases) {
        open(2);
        EXPECT_TRUE(sectionA().OptionDayYes()) << c.name;
        EXPECT_TRUE(days().SingleTrack()) << c.name;
        EXPECT_DOUBLE_EQ(days().ColumnValue("NumberOfSchDayST"), 150) << c.name;
        c.act(*this);
        if (std::string(c.name) == "waiver click") {
            EXPECT_TRUE(days().Check("CHECKSBEAppWa")->isEnabled());
        }
        EXPECT_EQ(screen_->Changed(), c.changed) << c.name;
        screen_.reset();
    }
}

// The demo school at P-2: nothing stored, a save of section A, B and the answer, read back
// with the totals, the certification key and the status row, and shown again on reopening.
TEST_F(AttCsRlScreen, OneSaveOnTheDemoSchoolReadsBackWhole) {
    frmATT_CS_RL& screen = open(2);
    EXPECT_EQ(screen.Caption().toStdString(),
              "Charter School Revenue Limit Attendance \\ 2004-05 \\ P-2 \\ Larchmere County \\ "
              "Brackenridge School District \\ Meadowlark Independent Study Charter");
    EXPECT_TRUE(sectionA().OptionDayNo());
    EXPECT_FALSE(app::appState().DaysOfOperationRequired);
    EXPECT_FALSE(days().picParent()->isEnabled());
    type(sectionA(), "ELEM_REGSCHL_KINDER", "10.5");
    type(sectionA(), "ELEM_SP_ED_SP_DAY_CLASS", "2.25");
    type(sectionA(), "HIGH_REGSCHL_GRADE9TO12", "30");
    type(*screen.ctlATT_CS_RL_22(), "HIGH_SUMMERSCHL_GRADEK12_CORE", "40");
    type(*screen.ctlATT_CS_RL_22(), "ELEM_SUMMERSCHL_RET_2TO6", "5");
    presenter_.answerMsgBox(forms::vbOK);
    sectionA().Option("OpDayYes")->click();
    EXPECT_EQ(presenter_.messages().back(), "If you select Yes, days of operation must be reported.");
    EXPECT_TRUE(days().Option("Option1")->isEnabled());
    days().Option("Option1")->click();
    type(days(), "NumberOfSchDayST", "120");
    screen.cmdRecalculate->click();
    auto saved = row(2);
    ASSERT_FALSE(saved->IsEOF());
    EXPECT_DOUBLE_EQ(number(saved, "ELEM_ADA_TOT"), 12.75);
    EXPECT_DOUBLE_EQ(number(saved, "HIGH_ADA_TOT"), 30);
    EXPECT_DOUBLE_EQ(number(saved, "ELEM_SUPPL_INS_HR_TOT"), 5);
    EXPECT_DOUBLE_EQ(number(saved, "HIGH_SUPPL_INS_HR_TOT"), 40);
    EXPECT_DOUBLE_EQ(number(saved, "NumberOfSchDayST"), 120);
    EXPECT_EQ(vb::CLng(saved->Value("OptionDay")), 1);
    EXPECT_FALSE(saved->Value("CERT_KEY").isNull());
    auto st = statusRow(2);
    ASSERT_FALSE(st->IsEOF());
    EXPECT_EQ(vb::CLng(st->Value("NUM_RECORD")), 1);
    EXPECT_FALSE(screen.Changed());
    EXPECT_DOUBLE_EQ(sectionA().ColumnValue("ELEM_ADA_TOT"), 12.75);

    screen_.reset();
    open(2);
    EXPECT_TRUE(sectionA().OptionDayYes());
    EXPECT_TRUE(days().SingleTrack());
    EXPECT_DOUBLE_EQ(days().ColumnValue("NumberOfSchDayST"), 120);
    EXPECT_DOUBLE_EQ(sectionA().ColumnValue("HIGH_REGSCHL_GRADE9TO12"), 30);

    // Delete: row, status and answer go back to a school without a row.
    presenter_.answerMsgBox(forms::vbYes);
    screen_->cmdDelete->click();
    EXPECT_EQ(count("ATT_CS_RL"), 0);
    EXPECT_TRUE(statusRow(2)->Value("LAST_MODIFIED_DATE").isNull());
    EXPECT_TRUE(sectionA().OptionDayNo());
    EXPECT_FALSE(app::appState().DaysOfOperationRequired);
    EXPECT_FALSE(screen_->Changed());
}

}  // namespace

// At Annual, before a choice, the days page's only open controls are the track choices, its first
// stop: Tab and the page keys lead onto them (never onto the page's hidden end boxes). The page
// goes on to the next only with a choice made: before, Tab goes round to the choices. Space picks
// one, and Tab goes on from it into the box the choice opened and from there to the next page.
TEST_F(AttCsRlScreen, AtAnnualTabAndThePageKeysReachTheTrackChoicesAndTabGoesOnFromThem) {
    frmATT_CS_RL& screen = open(3);
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
        QApplication::processEvents();
    };
    QWidget* single = days().Option("Option1");
    ASSERT_TRUE(single && single->isEnabled());
    forms::NumBox* lastHours = screen.pages()[1]->Box("HIGH_SUMMERSCHL_RET_7TO9");
    forms::NumBox* a1 = sectionA().Box("ELEM_REGSCHL_KINDER");

    // Tab off the last box of the hours page, then Tab off the choices: round to them.
    press(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_TRUE(screen.pages()[1]->isVisible());
    lastHours->SetFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), single);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), single);
    press(Qt::Key_PageDown, Qt::ControlModifier);  // round to the first page
    ASSERT_EQ(QApplication::focusWidget(), a1);

    // Ctrl+PgUp from the first page (round to the last) and Ctrl+PgDn from the hours page.
    for (const int from : {0, 1}) {
        SCOPED_TRACE(from);
        if (from == 1) {
            press(Qt::Key_PageUp, Qt::ControlModifier);
            ASSERT_TRUE(screen.pages()[1]->isVisible());
        }
        press(from == 0 ? Qt::Key_PageUp : Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_TRUE(days().isVisible());
        EXPECT_EQ(QApplication::focusWidget(), single);
        // Shift+Tab off the page's first stop: the hours page's last box.
        press(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), lastHours);
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), single);
    }

    // Space picks Single Track; Tab goes into its days box, and on from there to the first page.
    press(Qt::Key_Space);
    ASSERT_TRUE(days().SingleTrack());
    press(Qt::Key_Tab);
    forms::NumBox* daysBox = days().Box("NumberOfSchDayST");
    ASSERT_EQ(QApplication::focusWidget(), daysBox);
    QTest::keyClicks(daysBox, "180");
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), a1);
    EXPECT_DOUBLE_EQ(days().ColumnValue("NumberOfSchDayST"), 180);

    // Back on the page, the choice made takes the focus, not the hidden entry box; Tab leads on
    // to its days box. Down on the choices picks Multi Track; the option group is one stop:
    // Shift+Tab leads to the waiver box before it, Tab back to the option that is on, and from
    // there into the track list.
    press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), single);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), daysBox);
    single->setFocus();
    press(Qt::Key_Down);
    ASSERT_TRUE(days().MultiTrack());
    QWidget* multi = days().Option("Option2");
    EXPECT_EQ(QApplication::focusWidget(), multi);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), days().Check("CHECKSBEAppWa"));
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), multi);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), days().List("cboTrack"));
}

namespace {

// A stored row opens with the boxes its stored answers open: a multi-track row shows its first
// track with the track boxes and the list open and the single-track days C-1 closed; a
// single-track row the other way round.
TEST_F(AttCsRlScreen, AReopenedRowShowsTheBoxesItsStoredTrackChoiceOpens) {
    struct Case {
        const char* name;
        int period;
        const char* columns;
        const char* values;
        bool multi;
    } cases[] = {
        {"multi track at Annual", 3, "OptionDay, ANumberOfSchDayMT, AAdaKto12Res", "1, 90, 2", true},
        {"multi track at P-2, ceased", 2, "OptionDay, ANumberOfSchDayMT, AAdaKto12Res", "1, 90, 2",
         true},
        {"single track at Annual", 3, "OptionDay, NumberOfSchDayST", "1, 175", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execute("DELETE FROM ATT_CS_RL");
        store(c.period, c.columns, c.values);
        open(c.period);
        ASSERT_EQ(days().MultiTrack(), c.multi);
        ASSERT_EQ(days().SingleTrack(), !c.multi);
        EXPECT_EQ(days().Box("NumberOfSchDayST")->isEnabled(), !c.multi) << "C-1";
        EXPECT_EQ(days().Box("NumberOfSchDayMT")->isEnabled(), c.multi) << "the track's days";
        EXPECT_EQ(days().List("cboTrack")->isEnabled(), c.multi) << "the track list";
        EXPECT_EQ(days().SelectedTrack().toStdString(), c.multi ? "Track A" : "");
        screen_.reset();
    }
}

}  // namespace
