// The county office charter block grant screen over the demo database (Larchmere County
// Community Charter of the county office 10980): opening by period and stored answers, the save's
// refusals, saves read back with their totals, date, tracks and couplings, the track switch, the
// Annual gate, the certificate over the allocation rows, Delete, the allocation dialog and the
// change marks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/data/AppState.h"
#include "app/data/DataFixture.h"
#include "app/data/modValidationCalculation.h"
#include "app/navigation/NavigationState.h"
#include "app/navigation/ScreenWindows.h"
#include "app/screens/charter_bg_coe/CoeBlockGrantPages.h"
#include "app/screens/charter_bg_coe/frmAttCsBgCoe.h"
#include "app/status/CertificateNumber.h"
#include "app/status/ctlTabCombo.h"
#include "forms/BoxTip.h"
#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/Label.h"
#include "forms/TabStrip.h"
#include "support/SqliteQuery.h"
#include "support/StagedComponents.h"
#include "vb/Conversion.h"

namespace {

using app::frmAttCsBgCoe;
using app::coeblockgrant::ctlAttCsBgCoe_1;
using forms::entry::TrackPage;

constexpr const char* kKeys = "FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID";

std::string lea(int period) {
    return "FISCAL_YEAR = 2004 AND PERIOD_ID = " + std::to_string(period) +
           " AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 10980 AND SCHOOL_ID = 9801003";
}

class CoeScreen : public apptest::DataTest {
  public:
    ctlAttCsBgCoe_1& first() { return *screen_->ctlAttCsBgCoe_11(); }
    forms::entry::EntryPage& hours() { return *screen_->ctlAttCsBgCoe_22(); }
    TrackPage& days() { return *screen_->ctlAttCsBgCoe_33(); }
    void type(forms::entry::EntryPage& page, const char* column, const char* text) {
        forms::NumBox* box = page.Box(column);
        ASSERT_TRUE(box && box->isEnabled()) << column;
        box->SetFocus();
        QTest::keyClicks(box, text);
    }
    void click(forms::entry::EntryPage& page, const char* option) {
        forms::OptionButton* b = page.Option(option);
        ASSERT_TRUE(b && b->isEnabled()) << option;
        b->click();
    }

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
        gp.DistrictID = 10980;
        gp.SchoolId = 9801003;
        gp.FormNo = 49;
        gp.formname = "ATTCSBGCOE";
        gp.FormDisplayName = "Charter School Block Grant COE";
        gp.FiscalYearText = "2004-05";
        gp.PeriodText = period == 3 ? "Annual" : (period == 2 ? "P-2" : "P-1");
        gp.CountyName = "Larchmere County";
        gp.DistrictName = "Larchmere County Office of Education";
        gp.SchoolName = "Larchmere County Community Charter";
        app::globalParam().ReportYear = 2004;
        app::globalParam().ReportPeriod = period;
        return c;
    }
    frmAttCsBgCoe& open(int period) {
        screen_ = std::make_unique<frmAttCsBgCoe>(context(period));
        screen_->Show();
        screen_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
        QApplication::processEvents();
        return *screen_;
    }
    // A stored row of the school: its keys and the given columns.
    void store(int period, const std::string& columns = "", const std::string& values = "") {
        execute(std::string("INSERT INTO AttCsBgCoe (") + kKeys + (columns.empty() ? "" : ", ") +
                columns + ") VALUES (2004, " + std::to_string(period) + ", 98, 10980, 9801003" +
                (values.empty() ? "" : ", ") + values + ")");
    }
    void allocation(int period, long district) {
        execute(std::string("INSERT INTO AttCsBgCoeAda (") + kKeys +
                ", RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, KindergartenElementary, CERT_KEY) VALUES "
                "(2004, " +
                std::to_string(period) + ", 98, 10980, 9801003, 98, " + std::to_string(district) +
                ", 2.5, " + std::to_string(district % 1000) + ")");
    }
    void status(int period, int form, const std::string& columns, const std::string& values) {
        execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, PY_REASON_CODE, "
                "PY_FORMS_CORRECTED" +
                (columns.empty() ? "" : ", " + columns) + ") VALUES (2004, " +
                std::to_string(period) + ", 98, 10980, 9801003, " + std::to_string(form) +
                ", 12345, 0, 'No'" + (values.empty() ? "" : ", " + values) + ")");
    }
    ado::RecordsetPtr row(int period) {
        return query("SELECT * FROM AttCsBgCoe WHERE " + lea(period));
    }
    ado::RecordsetPtr statusRow(int period, int form) {
        return query("SELECT * FROM LEA_FORMS_STATUS WHERE " + lea(period) +
                     " AND FORM_NO = " + std::to_string(form));
    }
    double number(const ado::RecordsetPtr& rs, const std::string& column) {
        const vb::Variant v = rs->Value(column);
        return v.isNull() ? -999 : vb::CDbl(v);
    }

    std::unique_ptr<frmAttCsBgCoe> screen_;
};

TEST(CoeBlockGrantPages, TheFirstPageHasItsSixtyLinesWithFillersAndItsDisabledTotals) {
    ctlAttCsBgCoe_1 page;
    int fillers = 0;
    for (forms::Control* c : page.Controls()) {
        if (c->Name().startsWith("GTMaskNum")) {
            ++fillers;
            EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
        }
    }
    EXPECT_EQ(fillers, 60);
    // The NPS section's heading names its code section.
    bool npsHeading = false;
    for (forms::Control* c : page.Controls()) {
        auto* label = dynamic_cast<const forms::Label*>(c->asWidget());
        if (label && label->Caption() ==
                         "Special Ed - Nonpublic, Nonsectarian Schools ADA [E.C. 56366(a)(7)]") {
            npsHeading = true;
        }
    }
    EXPECT_TRUE(npsHeading);
    // The boxes of are column properties like their neighbours.
    for (const char* column : {"Grades1to3Elementary", "ClassG9to122", "AdaKNpsLci",
                               "ClassAda9to12Nps", "Kinder4"}) {
        ASSERT_NE(page.Box(column), nullptr) << column;
        EXPECT_TRUE(page.Box(column)->isEnabled()) << column;
    }
    for (const char* total : {"ADATotalsElementary", "ADATotalshigh", "ClassTotElem",
                              "ClassTotHigh"}) {
        ASSERT_NE(page.Box(total), nullptr) << total;
        EXPECT_FALSE(page.Box(total)->isEnabled()) << total;
    }
    forms::entry::EntryPage hoursPage(app::coeblockgrant::hoursPageSpec());
    for (const char* closed : {"HIGH_SUMMERSCHL_RET_2TO6", "HIGH_SUMMERSCHL_PLOM_2TO6",
                               "TotalSupplementalInstructionalHoursHigh",
                               "TotalSupplementalInstructionalHoursElementary"}) {
        EXPECT_FALSE(hoursPage.Box(closed)->isEnabled()) << closed;
    }
    // The elementary column holds the total the row keeps under "...High".
    EXPECT_LT(hoursPage.Box("TotalSupplementalInstructionalHoursHigh")->Left(),
              hoursPage.Box("TotalSupplementalInstructionalHoursElementary")->Left());
}

// The ceased answer and the days page by period and the stored answer; a fresh screen counts as
// unchanged.
TEST_F(CoeScreen, OpeningSetsTheAnswersByPeriodAndStoredRow) {
    struct Case {
        const char* name;
        int period;
        const char* columns;
        const char* values;
        bool ceased;
        int firstYear;  // 1 Yes, 0 No, -1 unanswered
        bool daysOpen;
    };
    const Case cases[] = {
        {"no row at P-2", 2, "", "", false, -1, false},
        {"no row at Annual", 3, "", "", true, -1, true},
        {"ceased at P-1", 1, "OptionDay, Dater", "1, '08/15/2004'", true, 1, true},
        {"OptionDay Null at P-2", 2, "Dater", "'__/__/____'", false, 0, false},
        {"OptionDay 0 at Annual", 3, "OptionDay", "0", true, 0, true},
    };
    for (const Case& c : cases) {
        execute("DELETE FROM AttCsBgCoe");
        if (*c.columns) store(c.period, c.columns, c.values);
        open(c.period);
        EXPECT_EQ(app::appState().DaysOfOperationRequired, c.ceased) << c.name;
        EXPECT_EQ(first().OptionDayYes(), c.ceased) << c.name;
        EXPECT_EQ(first().OptionDayNo(), !c.ceased) << c.name;
        EXPECT_EQ(first().OptionYes(), c.firstYear == 1) << c.name;
        EXPECT_EQ(first().OptionNo(), c.firstYear == 0) << c.name;
        EXPECT_EQ(first().Option("OpDayYes")->isEnabled(), c.period != 3) << c.name;
        EXPECT_EQ(days().Option("Option1")->isEnabled(), c.daysOpen) << c.name;
        EXPECT_FALSE(screen_->Changed()) << c.name;
        EXPECT_TRUE(presenter_.messages().empty()) << c.name;
        screen_.reset();
    }
}

// Each refusal names its reason and leaves the tables as they were.
TEST_F(CoeScreen, SaveRefusalsNameTheirReasonAndWriteNothing) {
    struct Case {
        const char* name;
        int period;
        std::function<void(CoeScreen&)> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"first-year question open", 2, [](CoeScreen&) {},
         "Please respond to the question  Is this Charter School in its First Year of Operation?"},
        {"ceased without a track", 2,
         [](CoeScreen& t) {
             t.first().setOptionNo(true);
             t.first().setOptionDayYes(true);
         },
         "Please select a track"},
        {"ceased, single track without days", 2,
         [](CoeScreen& t) {
             t.first().setOptionNo(true);
             t.first().setOptionDayYes(true);
             t.days().setSingleTrack(true);
         },
         "Days of Operation must be reported"},
        {"ceased, negative days", 2,
         [](CoeScreen& t) {
             t.first().setOptionNo(true);
             t.first().setOptionDayYes(true);
             t.days().setSingleTrack(true);
             t.days().setColumnValue("NumberOfSchDayST", -5);
         },
         "Days of Operation must be reported"},
        {"Annual, multi track with no days on the track shown", 3,
         [](CoeScreen& t) {
             t.first().setOptionNo(true);
             t.days().setMultiTrack(true);
             t.days().setSelectedTrack("Track B");
         },
         "Days of Operation must be reported"},
        {"first year without a date", 2,
         [](CoeScreen& t) { t.first().setOptionYes(true); },
         "Date Range should be between July 1st and June 30th of the current fiscal year."},
        {"impossible date", 2,
         [](CoeScreen& t) {
             t.first().setOptionYes(true);
             t.first().setDater("02/30/2005");
         },
         "Invalid date provided"},
    };
    for (const Case& c : cases) {
        presenter_.clear();
        presenter_.answerMsgBox(forms::vbOK);
        open(c.period);
        {
            // The screen's own handlers stay out of the arrangement (no notice to answer).
            c.arrange(*this);
        }
        presenter_.clear();
        presenter_.answerMsgBox(forms::vbOK);
        screen_->cmdRecalculate->click();
        const std::vector<std::string> shown = presenter_.messages();
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(shown.back(), c.message) << c.name;
        EXPECT_EQ(count("AttCsBgCoe"), 0) << c.name;
        EXPECT_EQ(count("LEA_FORMS_STATUS", lea(c.period) + " AND FORM_NO = 49"), 0) << c.name;
        EXPECT_TRUE(screen_->isEnabled()) << c.name;
        screen_.reset();
    }
}

// A P-2 save of a new row: its keys, the date in one form, the totals (hours totals under the
// other column's name), the certification key, the status row, and the Annual check withdrawn.
TEST_F(CoeScreen, ASaveAtP2WritesTheRowTotalsDateAndStatusAndWithdrawsTheAnnualCheck) {
    status(3, 49, "LAST_EDIT_CHECK_DATE, NUM_ERROR, NUM_WARNING, NUM_RECORD",
           "'2005-08-01 10:00:00', 2, 1, 1");
    status(3, 45, "LAST_EDIT_CHECK_DATE, NUM_ERROR, NUM_WARNING, NUM_RECORD",
           "'2005-08-01 10:00:00', 2, 1, 1");
    frmAttCsBgCoe& screen = open(2);
    click(first(), "Opt1");
    forms::MaskedBox* date = first().DateBox("Dater");
    ASSERT_TRUE(date->isEnabled());
    first().setDater("1_/5_/2005");
    type(first(), "KindergartenElementary", "10.5");
    type(first(), "Grades1to3Elementary", "20.25");
    type(first(), "G9to124", "4");
    type(first(), "ClassG9to122", "1.5");
    type(first(), "ClassAdaKNps", "0.5");
    screen.ctlTabCombo1->NextControl();
    type(hours(), "GradesK12CoreInstructionElementary", "100");
    type(hours(), "ELEM_SUMMERSCHL_RET_2TO6", "7");
    type(hours(), "GradesK12CoreInstructionHigh", "30");
    screen.cmdRecalculate->click();
    EXPECT_TRUE(presenter_.messages().empty());
    EXPECT_FALSE(screen.Changed());

    auto r = row(2);
    ASSERT_FALSE(r->IsEOF());
    EXPECT_EQ(vb::TextOf(r->Value("Dater")), "01/05/2005");
    EXPECT_EQ(vb::CLng(r->Value("OptionDay")), 0);
    EXPECT_DOUBLE_EQ(number(r, "ADATotalsElementary"), 30.75);
    EXPECT_DOUBLE_EQ(number(r, "ADATotalshigh"), 4);
    EXPECT_DOUBLE_EQ(number(r, "ClassTotElem"), 0.5);
    EXPECT_DOUBLE_EQ(number(r, "ClassTotHigh"), 1.5);
    EXPECT_DOUBLE_EQ(number(r, "TotalSupplementalInstructionalHoursHigh"), 107);
    EXPECT_DOUBLE_EQ(number(r, "TotalSupplementalInstructionalHoursElementary"), 30);
    EXPECT_DOUBLE_EQ(number(r, "NumberOfSchDayST"), 0);
    for (const char* column : {"ANumberOfSchDayMT", "CKADA", "EClassAda9to12NpsLciMulti"})
        EXPECT_DOUBLE_EQ(number(r, column), 0) << column;
    EXPECT_FALSE(r->Value("CERT_KEY").isNull());
    // The pages show what the calculation stored.
    EXPECT_DOUBLE_EQ(first().ColumnValue("ADATotalsElementary"), 30.75);
    EXPECT_DOUBLE_EQ(hours().ColumnValue("TotalSupplementalInstructionalHoursHigh"), 107);
    EXPECT_EQ(first().Dater(), "01/05/2005");

    auto own = statusRow(2, 49);
    ASSERT_FALSE(own->IsEOF());
    EXPECT_EQ(vb::CLng(own->Value("NUM_RECORD")), 1);
    EXPECT_EQ(vb::CLng(own->Value("CERTIFICATE_NUMBER")), screen.GParam().CertKey);
    auto annual = statusRow(3, 49);
    EXPECT_EQ(vb::CLng(annual->Value("NUM_ERROR")), 0);
    EXPECT_TRUE(annual->Value("LAST_EDIT_CHECK_DATE").isNull());
    EXPECT_EQ(vb::CLng(annual->Value("NUM_RECORD")), 1);
    EXPECT_EQ(vb::CLng(statusRow(3, 45)->Value("NUM_ERROR")), 2);

    // Opened again, the date reads as a first year.
    screen_.reset();
    open(2);
    EXPECT_TRUE(first().OptionYes());
    EXPECT_EQ(first().Dater(), "01/05/2005");
    EXPECT_TRUE(first().DateBox("Dater")->isEnabled());
}

// What a save writes of the days page: the tracks by mode, Nulls as 0, the waiver, OptionDay.
TEST_F(CoeScreen, TheDaysPageGoesIntoTheTrackColumnsByMode) {
    struct Case {
        const char* name;
        int period;
        bool ceased;  // answered Yes before Annual
        std::function<void(CoeScreen&)> arrange;
        double single;
        double aDays, cDays, cKada, bKada;
        int waiver;
        int optionDay;
    };
    const Case cases[] = {
        {"single track at Annual", 3, true,
         [](CoeScreen& t) {
             t.days().setSingleTrack(true);
             t.days().setColumnValue("NumberOfSchDayST", 180);
         },
         180, 0, 0, 0, 0, 0, 1},
        {"track C at Annual", 3, true,
         [](CoeScreen& t) {
             t.days().setSelectedTrack("Track C");
             t.days().setColumnValue("NumberOfSchDayMT", 175);
             t.days().setColumnValue("KADA", 3.25);
             t.days().setSBEAppWa(1);
         },
         0, 90, 175, 3.25, 0, 1, 1},
        {"not ceased at P-2", 2, false, [](CoeScreen&) {}, 0, 0, 0, 0, 0, 0, 0},
        {"ceased at P-2, track A", 2, true,
         [](CoeScreen& t) {
             t.days().setMultiTrack(true);
             t.days().setSelectedTrack("Track A");
             t.days().setColumnValue("NumberOfSchDayMT", 60);
         },
         0, 60, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        execute("DELETE FROM AttCsBgCoe");
        // A multi-track row: track A with days, track C's kindergarten and a Null track B.
        store(c.period, "Dater, OptionDay, ANumberOfSchDayMT, CKADA, CHECKSBEAppWa",
              std::string("'__/__/____', ") + (c.ceased ? "1" : "0") + ", 90, 2, 0");
        presenter_.clear();
        open(c.period);
        if (c.period == 3) {
            EXPECT_TRUE(days().MultiTrack()) << c.name;
            EXPECT_EQ(days().SelectedTrack(), "Track A") << c.name;
            EXPECT_DOUBLE_EQ(days().ColumnValue("NumberOfSchDayMT"), 90) << c.name;
        }
        c.arrange(*this);
        screen_->cmdRecalculate->click();
        EXPECT_TRUE(presenter_.messages().empty()) << c.name;
        auto r = row(c.period);
        EXPECT_DOUBLE_EQ(number(r, "NumberOfSchDayST"), c.single) << c.name;
        EXPECT_DOUBLE_EQ(number(r, "ANumberOfSchDayMT"), c.aDays) << c.name;
        EXPECT_DOUBLE_EQ(number(r, "CNumberOfSchDayMT"), c.cDays) << c.name;
        EXPECT_DOUBLE_EQ(number(r, "CKADA"), c.single > 0 || !c.ceased ? 0 : (c.cKada ? c.cKada : 2))
            << c.name;
        EXPECT_DOUBLE_EQ(number(r, "BKADA"), c.bKada) << c.name;
        EXPECT_EQ(vb::CLng(r->Value("CHECKSBEAppWa")), c.waiver) << c.name;
        EXPECT_EQ(vb::CLng(r->Value("OptionDay")), c.optionDay) << c.name;
        screen_.reset();
    }
}

// A pick over typed figures asks first; without them it loads the track. Single Track forgets the
// track shown, so that picking it again after Multi Track loads it.
TEST_F(CoeScreen, ATrackSwitchAsksOverTypedFiguresAndSingleTrackForgetsTheTrack) {
    store(3, "Dater, ANumberOfSchDayMT, AKADA, CKADA, CHECKSBEAppWa", "'__/__/____', 90, 5.5, 3, 1");
    open(3);
    ASSERT_EQ(days().SelectedTrack(), "Track A");
    EXPECT_EQ(days().SBEAppWa(), 1);
    forms::ComboBox* list = days().List("cboTrack");
    // Another page's edit is no figure of the track.
    type(first(), "Kinder2", "1");
    list->setCurrentIndex(2);  // the user's pick of Track C
    EXPECT_TRUE(presenter_.messages().empty());
    EXPECT_EQ(days().SelectedTrack(), "Track C");
    EXPECT_DOUBLE_EQ(days().ColumnValue("KADA"), 3);

    screen_->ctlTabCombo1->NextControl();
    screen_->ctlTabCombo1->NextControl();
    type(days(), "KADA", "8");
    presenter_.answerMsgBox(forms::vbNo);
    list->setCurrentIndex(0);
    EXPECT_EQ(presenter_.messages().back(),
              "The figures entered for the track shown have not been saved.\r\n"
              "Do you want to show the other track without them?");
    EXPECT_EQ(days().SelectedTrack(), "Track C");
    EXPECT_DOUBLE_EQ(days().ColumnValue("KADA"), 8);
    EXPECT_TRUE(app::appState().TrackSwitchFlag);

    presenter_.answerMsgBox(forms::vbYes);
    list->setCurrentIndex(0);
    EXPECT_EQ(days().SelectedTrack(), "Track A");
    EXPECT_DOUBLE_EQ(days().ColumnValue("KADA"), 5.5);
    EXPECT_FALSE(app::appState().TrackSwitchFlag);

    click(days(), "Option1");
    EXPECT_TRUE(days().SelectedTrack().isEmpty());
    EXPECT_DOUBLE_EQ(days().ColumnValue("KADA"), 0);
    EXPECT_EQ(days().SBEAppWa(), 0);
    click(days(), "Option2");
    const size_t asked = presenter_.messages().size();
    list->setCurrentIndex(0);
    EXPECT_EQ(presenter_.messages().size(), asked);
    EXPECT_DOUBLE_EQ(days().ColumnValue("KADA"), 5.5);
    EXPECT_TRUE(days().Box("KADA")->isEnabled());
}

// Check/Save at Annual waits for the school's passed P-2 check, and for P-2 records when tracks
// are reported; a refusal keeps the saved row.
TEST_F(CoeScreen, CheckSaveAtAnnualNeedsAPassedP2Check) {
    struct Case {
        const char* name;
        bool p2Row;           // the P-2 row is stored
        const char* columns;  // of the P-2 status row; nullptr: none
        const char* values;
        bool multi;
        const char* refusal;  // nullptr: the check runs
    };
    constexpr const char* kNotPassed =
        "Prior period has not passed the edit check process.\r\nCannot process edit check(s) now.";
    constexpr const char* kNoP2 =
        "Data not available for second period. No data should be reported in the tracks.\r\n"
        "Cannot process edit check(s) now.";
    const Case cases[] = {
        {"no P-2 report, single track", false, nullptr, nullptr, false, nullptr},
        {"no P-2 report, tracks", false, nullptr, nullptr, true, kNoP2},
        {"passed", true, "NUM_RECORD, NUM_ERROR, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE",
         "1, 0, '2005-01-10 10:00:00', '2005-01-10 10:00:00'", true, nullptr},
        {"checked before the last change", true,
         "NUM_RECORD, NUM_ERROR, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE",
         "1, 0, '2005-01-10 09:59:59', '2005-01-10 10:00:00'", false, kNotPassed},
        {"errors", true, "NUM_RECORD, NUM_ERROR, LAST_EDIT_CHECK_DATE",
         "1, 2, '2005-01-10 10:00:00'", false, kNotPassed},
        {"never checked", true, "NUM_RECORD, NUM_ERROR", "1, 0", false, kNotPassed},
        {"no P-2 records, single track", false, "NUM_ERROR", "0", false, nullptr},
        {"no P-2 records, tracks", false, "NUM_ERROR", "0", true, kNoP2},
    };
    for (const Case& c : cases) {
        execute("DELETE FROM AttCsBgCoe");
        execute("DELETE FROM LEA_FORMS_STATUS");
        if (c.columns) status(2, 49, c.columns, c.values);
        if (c.p2Row) store(2, "Dater, OptionDay", "'__/__/____', 0");
        store(3, c.multi ? "Dater, ANumberOfSchDayMT" : "Dater, NumberOfSchDayST",
              "'__/__/____', 180");
        presenter_.clear();
        // The check's outcome: its notice, or the error log shown.
        presenter_.answerMsgBox(forms::vbOK);
        presenter_.answerModal([](forms::Form& f) { f.Unload(); });
        open(3);
        screen_->cmdEditCheck->click();
        const std::vector<std::string> shown = presenter_.messages();
        auto own = statusRow(3, 49);
        ASSERT_FALSE(own->IsEOF()) << c.name;
        if (c.refusal) {
            ASSERT_FALSE(shown.empty()) << c.name;
            EXPECT_EQ(shown.back(), c.refusal) << c.name;
            EXPECT_TRUE(own->Value("LAST_EDIT_CHECK_DATE").isNull()) << c.name;
        } else {
            EXPECT_FALSE(own->Value("LAST_EDIT_CHECK_DATE").isNull()) << c.name;
        }
        EXPECT_FALSE(row(3)->IsEOF()) << c.name;
        EXPECT_TRUE(screen_->isEnabled()) << c.name;
        screen_.reset();
    }
}

// Form 49's certificate number folds the row and its allocation rows, and counts them all.
TEST_F(CoeScreen, TheCertificateCoversTheAllocationRows) {
    store(2, "Dater, OptionDay", "'__/__/____', 0");
    allocation(2, 98711);
    allocation(2, 98733);
    frmAttCsBgCoe& screen = open(2);
    type(first(), "KindergartenElementary", "5");
    screen.cmdRecalculate->click();
    auto own = statusRow(2, 49);
    EXPECT_EQ(vb::CLng(own->Value("NUM_RECORD")), 3);
    app::clsGlobalParam gp = screen.GParam();
    const int32_t expected = app::getAttCsBgCoeGroupCertKey(gp, row(2), true);
    EXPECT_EQ(vb::CLng(own->Value("CERTIFICATE_NUMBER")), expected);
    // Without the allocation rows the number differs.
    execute("DELETE FROM AttCsBgCoeAda");
    EXPECT_NE(app::getAttCsBgCoeGroupCertKey(gp, row(2), true), expected);
}

// Delete asks about the allocation rows when there are any and takes them with the row, the
// status and the screen's notes in one transaction; a refusal half way leaves everything.
TEST_F(CoeScreen, DeleteTakesTheAllocationRowsStatusAndNotesTogether) {
    constexpr const char* kWithAllocation =
        "This will delete the ADA allocation.\r\nDo you really want to delete?";
    struct Case {
        const char* name;
        bool allocated;
        int answer;
        bool refuseRow;  // the database refuses the row's delete
        bool deleted;
    };
    const Case cases[] = {
        {"allocated, No", true, forms::vbNo, false, false},
        {"allocated, Yes", true, forms::vbYes, false, true},
        {"not allocated, Yes", false, forms::vbYes, false, true},
        {"allocated, refused half way", true, forms::vbYes, true, false},
    };
    for (const Case& c : cases) {
        execute("DELETE FROM AttCsBgCoe");
        execute("DELETE FROM AttCsBgCoeAda");
        execute("DELETE FROM LEA_FORMS_STATUS");
        execute("DELETE FROM VEMO_FORM_NOTES");
        rwtest::query(db_.databasePath(), "DROP TRIGGER IF EXISTS refuse_delete");
        store(2, "Dater, OptionDay", "'__/__/____', 1");
        if (c.allocated) allocation(2, 98711);
        status(2, 49, "NUM_RECORD, LAST_MODIFIED_DATE", "2, '2005-01-10 10:00:00'");
        for (const char* form : {"AttCsBgCoe", "AttCoeCHCcSe"}) {
            execute(std::string("INSERT INTO VEMO_FORM_NOTES (Fiscal_Year, Period_ID, County_ID, "
                                "School_District_ID, SCHOOL_ID, Form_Name, FORM_NOTE) VALUES "
                                "(2004, 2, 98, 10980, 9801003, '") +
                    form + "', 'note')");
        }
        if (c.refuseRow) {
            rwtest::query(db_.databasePath(),
                          "CREATE TRIGGER refuse_delete BEFORE DELETE ON AttCsBgCoe BEGIN "
                          "SELECT RAISE(ABORT, 'refused'); END");
        }
        presenter_.clear();
        open(2);
        presenter_.answerMsgBox(c.answer);
        if (c.refuseRow) presenter_.answerMsgBox(forms::vbOK).answerError(forms::vbIgnore);
        screen_->cmdDelete->click();
        ASSERT_FALSE(presenter_.messages().empty()) << c.name;
        EXPECT_EQ(presenter_.messages().front(),
                  c.allocated ? kWithAllocation : "Do you really want to delete?")
            << c.name;
        const long expected = c.deleted ? 0 : 1;
        EXPECT_EQ(count("AttCsBgCoe"), expected) << c.name;
        EXPECT_EQ(count("AttCsBgCoeAda"), c.allocated && !c.deleted ? 1 : 0) << c.name;
        EXPECT_EQ(count("VEMO_FORM_NOTES", "Form_Name = 'AttCsBgCoe'"), expected) << c.name;
        EXPECT_EQ(count("VEMO_FORM_NOTES", "Form_Name = 'AttCoeCHCcSe'"), 1) << c.name;
        EXPECT_EQ(statusRow(2, 49)->Value("NUM_RECORD").isNull(), c.deleted) << c.name;
        if (c.deleted) {
            // The screen shows the school as without a row: first year No, not ceased.
            EXPECT_TRUE(first().OptionNo()) << c.name;
            EXPECT_TRUE(first().OptionDayNo()) << c.name;
            EXPECT_FALSE(app::appState().DaysOfOperationRequired) << c.name;
            EXPECT_FALSE(days().Option("Option1")->isEnabled()) << c.name;
        }
        screen_.reset();
        rwtest::query(db_.databasePath(), "DROP TRIGGER IF EXISTS refuse_delete");
    }
}

// The dialog opens only over a stored row, with the screen's school; the screen then takes the
// certificate number, count and date the dialog left in the status row.
TEST_F(CoeScreen, TheAllocationDialogOpensOverAStoredRowWithTheScreensSchool) {
    frmAttCsBgCoe& screen = open(2);
    presenter_.answerMsgBox(forms::vbOK);
    screen.cmdADA->click();
    EXPECT_EQ(presenter_.messages().back(),
              "Attendance Charter School Block Grant COE data must be saved before access to ADA "
              "allocation is allowed.");
    screen_.reset();

    store(2, "Dater, OptionDay", "'__/__/____', 0");
    status(2, 49, "NUM_RECORD, LAST_MODIFIED_DATE", "1, '2005-01-10 10:00:00'");
    open(2);
    type(first(), "Kinder3", "2");  // unsaved edits do not hold the dialog back
    app::clsGlobalParam seen;
    presenter_.answerModal([&](forms::Form& dialog) {
        auto& d = dynamic_cast<app::frmAttCoeBgADA&>(dialog);
        seen = d.GParam();
        // The dialog's save rewrote form 49's status row.
        execute("UPDATE LEA_FORMS_STATUS SET CERTIFICATE_NUMBER = 777, NUM_RECORD = 3 WHERE " +
                lea(2) + " AND FORM_NO = 49");
        dialog.Unload();
    });
    // The dialog, without allocation rows, asks for the first one.
    presenter_.answerMsgBox(forms::vbOK);
    screen_->cmdADA->click();
    EXPECT_EQ(seen.SchoolId, 9801003);
    EXPECT_EQ(seen.DistrictID, 10980);
    EXPECT_EQ(seen.ReportPeriod, 2);
    EXPECT_EQ(seen.FormNo, 49);
    EXPECT_EQ(screen_->GParam().CertKey, 777);
    EXPECT_EQ(screen_->GParam().NumRecord, 3);
    EXPECT_TRUE(screen_->Changed());
    EXPECT_DOUBLE_EQ(first().ColumnValue("Kinder3"), 2);
}

// What marks the screen changed: typing in any box (A-3 and A-20 too), an answer, the waiver, a
// track choice; loading marks nothing, and neither does a pick that shows another track.
TEST_F(CoeScreen, UserChangesMarkTheScreenAndLoadsDoNot) {
    store(3, "Dater, ANumberOfSchDayMT", "'__/__/____', 90");
    struct Case {
        const char* name;
        std::function<void(CoeScreen&)> act;
        bool changed;
    };
    const Case cases[] = {
        {"A-3", [](CoeScreen& t) { t.type(t.first(), "Grades1to3Elementary", "1"); }, true},
        {"A-20", [](CoeScreen& t) { t.type(t.first(), "ClassG9to122", "1"); }, true},
        {"first-year answer", [](CoeScreen& t) { t.click(t.first(), "Opt1"); }, true},
        {"waiver", [](CoeScreen& t) { t.days().Check("CHECKSBEAppWa")->click(); }, true},
        {"track mode", [](CoeScreen& t) { t.click(t.days(), "Option1"); }, true},
        {"track pick", [](CoeScreen& t) { t.days().List("cboTrack")->setCurrentIndex(1); }, false},
    };
    for (const Case& c : cases) {
        open(3);
        EXPECT_FALSE(screen_->Changed()) << c.name;
        c.act(*this);
        EXPECT_EQ(screen_->Changed(), c.changed) << c.name;
        screen_->cmdCancel->click();
        EXPECT_FALSE(screen_->Changed()) << c.name;
        screen_.reset();
    }
    EXPECT_TRUE(presenter_.messages().empty());
}

// The opener's window table opens the screen for the demo charter; a save there reaches the
// table and the status row, and Close asks nothing after it.
TEST_F(CoeScreen, TheOpenerShowsTheScreenForTheDemoCharter) {
    const app::ScreenOpener* opener = app::findScreenWindow("ATTCSBGCOE");
    ASSERT_NE(opener, nullptr);
    presenter_.answerModal([this](forms::Form& form) {
        auto& screen = dynamic_cast<frmAttCsBgCoe&>(form);
        EXPECT_EQ(screen.Caption().toStdString(),
                  "Charter School Block Grant COE \\ 2004-05 \\ Annual \\ Larchmere County \\ "
                  "Larchmere County Office of Education \\ Larchmere County Community Charter");
        screen.ctlAttCsBgCoe_11()->setOptionNo(true);
        screen.ctlAttCsBgCoe_33()->setSingleTrack(true);
        screen.ctlAttCsBgCoe_33()->setColumnValue("NumberOfSchDayST", 175);
        screen.ctlAttCsBgCoe_11()->setColumnValue("Grades9to12High", 12.5);
        screen.cmdRecalculate->click();
        screen.cmdClose->click();
    });
    (*opener)(context(3), nullptr);
    EXPECT_TRUE(presenter_.messages().empty());
    auto r = row(3);
    ASSERT_FALSE(r->IsEOF());
    EXPECT_DOUBLE_EQ(number(r, "NumberOfSchDayST"), 175);
    EXPECT_DOUBLE_EQ(number(r, "ADATotalshigh"), 12.5);
    EXPECT_EQ(vb::CLng(r->Value("OptionDay")), 1);
    EXPECT_FALSE(statusRow(3, 49)->IsEOF());
}

}  // namespace

namespace {

// Cancel shows the held row again, every value of the track shown included; closing with a save
// that is refused keeps the screen open with its edits.
TEST_F(CoeScreen, CancelRestoresTheTrackAndARefusedSaveKeepsTheScreenOpen) {
    store(3, "Dater, ANumberOfSchDayMT, AAdaKExYrMulti, CHECKSBEAppWa", "'__/__/____', 90, 1.5, 1");
    frmAttCsBgCoe& screen = open(3);
    days().setColumnValue("AdaKExYrMulti", 9);
    days().setColumnValue("NumberOfSchDayMT", 10);
    days().setSBEAppWa(0);
    screen.cmdCancel->click();
    EXPECT_DOUBLE_EQ(days().ColumnValue("AdaKExYrMulti"), 1.5);
    EXPECT_DOUBLE_EQ(days().ColumnValue("NumberOfSchDayMT"), 90);
    EXPECT_EQ(days().SBEAppWa(), 1);
    EXPECT_FALSE(screen.Changed());

    // No first-year answer can be saved: the close question's Yes leaves the screen open.
    click(first(), "Opt2");
    first().setOptionNo(false);
    type(first(), "Kinder4", "3");
    presenter_.answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    screen.cmdClose->click();
    EXPECT_EQ(presenter_.messages().back(),
              "Please respond to the question  Is this Charter School in its First Year of "
              "Operation?");
    EXPECT_TRUE(screen.isVisible());
    EXPECT_DOUBLE_EQ(first().ColumnValue("Kinder4"), 3);
    EXPECT_TRUE(screen.Changed());
}

}  // namespace

// A click on the days tab ends on the days page: the focus on the track choice when it can be
// made (Annual), else on the strip, where a clerk sees it (nothing on the page is open).
TEST_F(CoeScreen, AClickOnTheDaysTabKeepsThatPageAndTheFocusInIt) {
    struct Case {
        int period;
        const char* focus;  // the control that takes the focus; nullptr: the strip
    } cases[] = {{1, nullptr}, {3, "Option1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        open(c.period);
        app::ctlTabCombo* strip = screen_->ctlTabCombo1;
        QTest::mouseClick(strip->tabCtl, Qt::LeftButton, {}, strip->tabCtl->tabRect(2).center());
        QApplication::processEvents();
        EXPECT_TRUE(days().isVisible());
        EXPECT_FALSE(first().isVisible());
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (c.focus) {
            EXPECT_EQ(focus, days().Option(c.focus));
        } else {
            EXPECT_EQ(focus, strip->tabCtl);
        }
        EXPECT_EQ(strip->CurrentIndex(), 3);
        screen_.reset();
    }
    // Tabbing off the hours page still walks through the closed days page on to the first.
    open(1);
    app::ctlTabCombo* strip = screen_->ctlTabCombo1;
    QTest::mouseClick(strip->tabCtl, Qt::LeftButton, {}, strip->tabCtl->tabRect(1).center());
    ASSERT_TRUE(hours().isVisible());
    hours().Box("Grades7to9PupilsRetainedHigh")->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(first().isVisible());
    EXPECT_TRUE(first().isAncestorOf(QApplication::focusWidget()));
}

namespace {

// The window opens on the first-year question: Space answers Yes, which opens the date box, and
// Tab goes into that box, so that a date typed next lands there; No leaves it closed and Tab goes
// on to the cease question.
TEST_F(CoeScreen, TabAfterTheFirstYearYesGoesIntoTheDateBoxItOpened) {
    struct Case {
        const char* name;
        Qt::Key answer;  // Space on Yes, or Right (picks No)
        const char* afterTab;
        const char* date;
    } cases[] = {
        {"Yes: the date box", Qt::Key_Space, "txtDater", "09/01/2004"},
        {"No: the cease question", Qt::Key_Right, "OpDayNo", "__/__/____"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execute("DELETE FROM AttCsBgCoe");
        open(2);
        ASSERT_EQ(QApplication::focusWidget(), first().Option("Opt1"));
        QTest::keyClick(QApplication::focusWidget(), c.answer);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* focused = forms::Control::of(QApplication::focusWidget());
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->Name().toStdString(), c.afterTab);
        QTest::keyClicks(QApplication::focusWidget(), "09012004");
        EXPECT_EQ(first().DateText("Dater").toStdString(), c.date);
        screen_.reset();
    }
}

}  // namespace

namespace {

// An access key of a question on another page picks that page, as the strip does, and gives the
// question the focus; nothing is typed into the box the key was pressed in.
TEST_F(CoeScreen, AnAccessKeyOfAQuestionOnAnotherPageGoesToThatPage) {
    open(2);
    app::ctlTabCombo* strip = screen_->ctlTabCombo1;
    QTest::mouseClick(strip->tabCtl, Qt::LeftButton, {}, strip->tabCtl->tabRect(1).center());
    ASSERT_TRUE(hours().isVisible());
    forms::NumBox* box = hours().Box("GradesK12CoreInstructionElementary");
    ASSERT_NE(box, nullptr);
    box->SetFocus();
    const int beeps = presenter_.beeps();
    const QString before = box->Text();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::AltModifier);
    EXPECT_TRUE(first().isVisible());
    EXPECT_EQ(strip->CurrentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), first().Option("Opt1"));
    EXPECT_EQ(box->Text(), before);
    EXPECT_TRUE(forms::shownTip(box).isEmpty());
    EXPECT_EQ(presenter_.beeps(), beeps);
}

}  // namespace
