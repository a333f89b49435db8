// The necessary small school screens over the demo database: the three configurations, the
// warnings and the approval date, the Check/Save prerequisites, the school picker and the
// screens driven through their controls.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/data/DataFixture.h"
#include "app/data/AppState.h"
#include "app/navigation/NavigationState.h"
#include "app/screens/common/RecordNavigator.h"
#include "app/screens/small_schools/frmSmallSchool.h"
#include "app/status/StatusFlags.h"
#include "forms/Buttons.h"
#include "forms/DataCombo.h"
#include "forms/Label.h"
#include "vb/Conversion.h"
#include "vb/Format.h"
#include "forms/MaskedBox.h"

namespace {

using app::SmallSchoolKind;

// The result of the lookup is dereferenced unchecked, so formNo must be 110, 111 or 112; other
// numbers, such as 24, have no entry and give null.
const SmallSchoolKind& kind(int formNo) {
    return *app::smallSchoolKind(formNo);
}

// Pins the configuration of each form number. The page's instance name is derived from the table,
// so form 112 must yield "ctlBRL_SD_NSHS_ADA_11".
TEST(SmallSchoolKinds, TheThreeScreensDifferOnlyInTheirTable) {
    struct Case {
        int formNo;
        const char* table;
        const char* adaColumn;
        int help;
        const char* pickerLabel;
        const char* noChoice;
        // In order: the screen asks for an approval date, the district's ADA is checked before
        // Check/Save, and the row carries a funding model. Form 110 has the first only, the other
        // two forms have the last two.
        bool date, adaRule, funding;
    };
    const Case cases[] = {
        {110, "BRL_SD_NSCHS_ADA", "HIGH_ADA", 55, "School List",
         "Please select a continuation high school", true, false, false},
        {111, "BRL_SD_NSES_ADA", "ELEM_ADA_GRADEK8", 56, "Small Elementary School",
         "Please select an elementary school", false, true, true},
        {112, "BRL_SD_NSHS_ADA", "HIGH_ADA_GRADE9TO12", 57, "Small High School",
         "Please select a high school", false, true, true},
    };
    for (const Case& c : cases) {
        const SmallSchoolKind& k = kind(c.formNo);
        EXPECT_STREQ(k.table, c.table);
        EXPECT_STREQ(k.adaColumn, c.adaColumn);
        EXPECT_EQ(k.helpContext, c.help);
        EXPECT_STREQ(k.pickerLabel, c.pickerLabel);
        EXPECT_STREQ(k.pickerNoChoice, c.noChoice);
        EXPECT_EQ(k.approvalDate, c.date) << c.table;
        EXPECT_EQ(k.districtAdaRule, c.adaRule) << c.table;
        EXPECT_EQ(k.fundingModel, c.funding) << c.table;
        const app::EntryScreenSpec spec = app::frmSmallSchool::Spec(k);
        EXPECT_EQ(spec.pages.at(0).instanceName.toStdString(),
                  std::string("ctl") + c.table + "_11");
        // None of the three screens has a calculate step.
        EXPECT_FALSE(spec.calculate);
    }
    EXPECT_EQ(app::smallSchoolKind(24), nullptr);
}

// Each value is given to both checks, once as a number of teachers and once as an ADA. Teachers
// pass from 1 to 15 on form 110, above 0 up to 15 on form 112, and above 0 up to 4 on form 111.
// The ADA passes above 0 and below 286.5, or below 96.5 on form 111. So 286.49 on form 112 warns
// as teachers but not as ADA, and 286.5 warns as both.
TEST(SmallSchoolKinds, WarningsAtAndAroundEachLimit) {
    struct Case {
        int formNo;
        double value;
        bool fteWarns, adaWarns;
    };
    // clang-format off
    const Case cases[] = {
        {110, 0, true, true},      {110, 0.5, true, false},   {110, 1, false, false},
        {110, 15, false, false},   {110, 15.01, true, false}, {110, 286.49, true, false},
        {110, 286.5, true, true},  {110, -1, true, true},
        {112, 0.5, false, false},  {112, 15, false, false},   {112, 15.01, true, false},
        {112, 286.49, true, false}, {112, 286.5, true, true}, {112, 0.01, false, false},
        {111, 0.5, false, false},  {111, 4, false, false},    {111, 4.01, true, false},
        {111, 96.49, true, false}, {111, 96.5, true, true},   {111, 0, true, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(app::fteWarns(kind(c.formNo), c.value), c.fteWarns) << c.formNo << " " << c.value;
        EXPECT_EQ(app::adaWarns(kind(c.formNo), c.value), c.adaWarns) << c.formNo << " " << c.value;
    }
}

// Fiscal year 2004 runs from 07/01/2004 to 06/30/2005 with both ends included, so the days just
// outside them are refused for their range. The text arrives as the masked box holds it, with "_"
// in unfilled places: "7_/4_/2004" is a complete date and becomes "07/04/2004", but the short year
// in "01/15/05__" makes the date invalid.
TEST(ApprovalDate, RealDatesInsideTheFiscalYearOnly) {
    const std::string invalid = "Invalid date provided";
    const std::string range =
        "Date Range should be between July 1st and June 30th of the current fiscal year.";
    struct Case {
        const char* text;
        // An empty refusal means that the date is accepted. The normalized text is filled in only
        // then and stays empty on a refusal.
        std::string refusal;
        const char* normalized;
    };
    const Case cases[] = {
        {"__/__/____", invalid, ""},
        {"13/01/2004", invalid, ""},
        {"02/30/2005", invalid, ""},
        {"01/15/05__", invalid, ""},
        {"06/30/2004", range, ""},
        {"07/01/2005", range, ""},
        {"07/01/2004", "", "07/01/2004"},
        {"06/30/2005", "", "06/30/2005"},
        {"7_/4_/2004", "", "07/04/2004"},
    };
    for (const Case& c : cases) {
        QString normalized;
        EXPECT_EQ(app::approvalDateRefusal(c.text, 2004, &normalized).toStdString(), c.refusal)
            << c.text;
        EXPECT_EQ(normalized.toStdString(), c.normalized) << c.text;
    }
}

// The statement breaks off after the county. Whoever uses it must append the district, the school,
// the form number, the four status values and the two PY values, in that order, and close the
// bracket.
constexpr const char* kStatusColumns =
    "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
    "SCHOOL_ID, FORM_NO, NUM_RECORD, NUM_ERROR, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE, "
    "PY_REASON_CODE, PY_FORMS_CORRECTED) VALUES (2004, 1, 98, ";

// Holds what the data tests of these screens share: a context for a form and district, and the
// attendance status row that Check/Save looks at.
class SmallSchoolData : public apptest::DataTest {
  protected:
    // The screen goes first, while the navigation state and the data it was opened on still exist.
    // The navigation state is program-wide, so without the reset it would carry over into the next
    // test of the same process.
    void TearDown() override {
        screen_.reset();
        app::resetNavigationState();
        DataTest::TearDown();
    }

    // Besides returning the context, this call overwrites the program-wide record. Calling it
    // again therefore switches the current form and district, as the picker test does to move on
    // to district 98722.
    app::ScreenContext context(int formNo, int32_t district) {
        app::ScreenContext c;
        app::clsGlobalParam& gp = c.param;
        gp.ReportYear = 2004;
        gp.ReportPeriod = 1;
        gp.CountyID = 98;
        gp.DistrictID = district;
        gp.SchoolId = 0;
        gp.FormNo = formNo;
        gp.formname = kind(formNo).table;
        gp.FormDisplayName = "Necessary Small Schools";
        gp.FiscalYearText = "2004-05";
        gp.PeriodText = "P-1";
        gp.CountyName = "Larchmere County";
        gp.DistrictName = "Larchmere Unified School District";
        // The picker's lists read the program-wide record, as the opener leaves it.
        gp.CopyTo(app::globalParam());
        return c;
    }
    // Form 21 at school 0 is the status row of the School District Attendance. The values text
    // must supply exactly four items: record count, error count, last check and last change.
    void attendanceStatus(int32_t district, const char* values) {
        execute(std::string(kStatusColumns) + std::to_string(district) + ", 0, 21, " + values +
                ", 0, 'No')");
    }

    std::unique_ptr<app::frmSmallSchool> screen_;
};

// The refusals come in a fixed order: a missing attendance row, then a check that was not passed,
// then the district's ADA. A passed check needs a record count, an error count of exactly 0 and a
// check date no older than the last change: a change one second after the check refuses, while an
// equal time or no change at all passes.
TEST_F(SmallSchoolData, CheckSaveWaitsForThePassedAttendanceAndTheDistrictAda) {
    const std::string none =
        "No records in School District Attendance.\r\nCannot process edit check(s) now.";
    const std::string notPassed =
        "School District Attendance has not passed the edit check process.\r\nCannot process "
        "edit check(s) now.";
    const std::string ada =
        "School District Attendance ADA (Elementary + High) must be greater than 0 and less than "
        "2501 to be eligible to complete this entry screen.\r\nCannot process edit check(s) now.";
    // The district's attendance is judged on its own row and its last edit check: a status row
    // left by a delete, or none at all, is no attendance.
    struct Case {
        bool rows;           // the district's attendance row is stored
        const char* status;  // num_record, num_error, last check, last change; "" for no row
        bool exception;      // the district carries the 2501 exception
        double districtAda;
        // The expected refusal for the high school form 112 and for the continuation form 110,
        // which has no ADA rule. With the exception set, 2500.99 passes both, while 2501 and 0 are
        // refused on form 112 alone. Without the exception even an ADA of 0 passes.
        std::string high, continuation;
    };
    const Case cases[] = {
        {false, "", false, 100, none, none},
        {false, "0, 0, '2004-10-01 10:00:00', '2004-10-01 10:00:00'", false, 100, none, none},
        {false, "NULL, 0, '2004-10-01 10:00:00', NULL", false, 100, none, none},
        {true, "", false, 100, notPassed, notPassed},
        {true, "1, 0, '2004-10-01 10:00:00', '2004-10-01 10:00:00'", false, 0, "", ""},
        {true, "1, 0, '2004-10-01 10:00:00', NULL", false, 100, "", ""},
        {true, "1, 0, '2004-10-01 10:00:00', '2004-10-01 10:00:01'", false, 100, notPassed,
         notPassed},
        {true, "1, NULL, '2004-10-01 10:00:00', NULL", false, 100, notPassed, notPassed},
        {true, "1, 2, '2004-10-01 10:00:00', NULL", false, 100, notPassed, notPassed},
        {true, "1, 0, NULL, NULL", false, 100, notPassed, notPassed},
        {true, "1, 0, NULL, NULL", true, 100, notPassed, notPassed},
        {true, "1, 0, '2004-10-01 10:00:00', NULL", true, 2500.99, "", ""},
        {true, "1, 0, '2004-10-01 10:00:00', NULL", true, 2501, ada, ""},
        {true, "1, 0, '2004-10-01 10:00:00', NULL", true, 0, ada, ""},
    };
    app::clsGlobalParam gp = context(112, 98765).param;
    for (const Case& c : cases) {
        // The attendance row and its status left by the previous case would decide this one, so
        // both are removed before each round.
        execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 21");
        execute("DELETE FROM ATT_SD");
        if (c.rows) {
            execute("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                    "SCHOOL_ID) VALUES (2004, 1, 98, 98765, 0)");
        }
        // An empty text means no status row at all, which is a different case from a row full of
        // nulls.
        if (*c.status) attendanceStatus(98765, c.status);
        execute(std::string("UPDATE QVN_LEAS SET EXCEPTION_SD_2501 = ") +
                (c.exception ? "-1" : "0") + " WHERE SCHOOL_DISTRICT_ID = 98765 AND LEA_TYPE = 3");
        // Stands in for the district total, so the limits can be tried without storing attendance
        // to match. It hides the message of the same name, which the cases have already copied.
        auto ada = [&](const app::clsGlobalParam&) { return c.districtAda; };
        EXPECT_EQ(app::checkSaveRefusal(kind(112), gp, ada).toStdString(), c.high)
            << c.rows << " " << c.status;
        EXPECT_EQ(app::checkSaveRefusal(kind(110), gp, ada).toStdString(), c.continuation)
            << c.rows << " " << c.status;
    }
}

// With no attendance row the total is 0 and not an error. With one it adds the elementary and high
// columns: 1000.1 + 500.2 + 0.3 + 1000.39 = 2500.99, just under the limit of 2501. The sum of
// binary fractions need not be exact, hence the comparison with a tolerance.
TEST_F(SmallSchoolData, DistrictAdaIsTheElementaryAndHighAttendance) {
    app::clsGlobalParam gp = context(111, 98765).param;
    EXPECT_EQ(app::districtAdaTotal(gp), 0);
    execute(
        "INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "ELEM_REGSCHL_KINDER, ELEM_REGSCHL_GRADE1TO3, ELEM_REGSCHL_GRADE4TO6, "
        "ELEM_REGSCHL_GRADE7TO8, ELEM_REGSCHL_OPP, ELEM_REGSCHL_HOME, ELEM_SP_EDU_SP_DAY_CLASS, "
        "ELEM_EXT_YEAR_SP_EDU_DAY_CLASS, HIGH_REGSCHL_GRADE9TO12, HIGH_REGSCHL_OPP, "
        "HIGH_REGSCHL_HOME, HIGH_SP_EDU_SP_DAY_CLASS, HIGH_EXT_YEAR_SP_EDU_DAY_CLASS) VALUES "
        "(2004, 1, 98, 98765, 0, 1000.1, 500.2, 0.3, 0, 0, 0, 0, 0, 1000.39, 0, 0, 0, 0)");
    EXPECT_DOUBLE_EQ(app::districtAdaTotal(gp), 2500.99);
}

class SmallSchoolPicker : public SmallSchoolData {
  protected:
    // PickSchool shows its dialog modally, so the steps are queued first and run on the dialog
    // once it is up. They have to end it themselves, through an accepted Add New or through
    // Cancel. The cast to a reference throws if some other dialog appears, so the steps cannot run
    // on the wrong form.
    app::SchoolPick pick(const app::clsGlobalParam& gp,
                         std::function<void(app::frmBRL_SD_NSES_ADA_NewRec&)> use) {
        presenter_.answerModal([use](forms::Form& f) {
            use(dynamic_cast<app::frmBRL_SD_NSES_ADA_NewRec&>(f));
        });
        return app::frmBRL_SD_NSES_ADA_NewRec::PickSchool(gp);
    }
};

// One dialog class serves all the forms and takes its label, list and messages from the form in
// the parameters. The first pick succeeds, the second meets a stored row of the same year and
// period, and the third uses another form and district.
TEST_F(SmallSchoolPicker, ListsTheYearsSchoolsOnceAndRefusesAStoredOne) {
    // The same school in the directory of another year is listed once.
    rwtest::execute(db_.connectionString(),
                    {"CREATE TEMP TABLE lastYear AS SELECT * FROM QVN_LEAS WHERE SCHOOL_ID = 9802004",
                     "UPDATE lastYear SET FISCAL_YEAR = 2003",
                     "INSERT INTO QVN_LEAS SELECT * FROM lastYear"});
    // Makes sure that the directory really holds the school twice; otherwise a list of one entry
    // would prove nothing.
    ASSERT_EQ(count("QVN_LEAS", "SCHOOL_ID = 9802004"), 2);
    // The school stored for another period does not count; for this one it does.
    execute(
        "INSERT INTO BRL_SD_NSHS_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID) VALUES (2004, 2, 98, 98765, 9802004)");
    const app::clsGlobalParam gp = context(112, 98765).param;
    app::SchoolPick first = pick(gp, [&](app::frmBRL_SD_NSES_ADA_NewRec& d) {
        EXPECT_EQ(d.lblSchool->Caption().toStdString(), "Small High School");
        EXPECT_EQ(d.dcoSCHOOL->ListCount(), 1);
        // Add New without a choice raises the message and leaves the dialog open, so the same
        // dialog can go on to a valid choice.
        presenter_.answerMsgBox(forms::vbOK);
        d.cmdAddNew->click();
        EXPECT_EQ(presenter_.last().text.toStdString(), "Please select a high school");
        d.dcoSCHOOL->setText("Larchmere Valley High School");
        d.cmdAddNew->click();
    });
    EXPECT_TRUE(first.accepted);
    EXPECT_EQ(first.schoolId, 9802004);

    // This row differs from the earlier one only in its period, now 1 like the parameters, and
    // that alone turns the same choice into a refusal.
    execute(
        "INSERT INTO BRL_SD_NSHS_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID) VALUES (2004, 1, 98, 98765, 9802004)");
    app::SchoolPick refused = pick(gp, [&](app::frmBRL_SD_NSES_ADA_NewRec& d) {
        d.dcoSCHOOL->setText("Larchmere Valley High School");
        presenter_.answerMsgBox(forms::vbOK);
        d.cmdAddNew->click();
        EXPECT_EQ(presenter_.last().text.toStdString(), "Record already exists for this selection");
        EXPECT_FALSE(d.CloseMode());
        // The dialog is still open after the refusal and has to be cancelled for PickSchool to
        // return.
        d.cmdCancel->click();
    });
    EXPECT_FALSE(refused.accepted);

    // The continuation screen's list: the continuation school, without the 2501 flag.
    const app::clsGlobalParam high = context(110, 98722).param;
    pick(high, [&](app::frmBRL_SD_NSES_ADA_NewRec& d) {
        EXPECT_EQ(d.lblSchool->Caption().toStdString(), "School List");
        ASSERT_EQ(d.dcoSCHOOL->ListCount(), 1);
        d.cmdCancel->click();
    });
}

class SmallSchoolScreen : public SmallSchoolData {
  protected:
    // The form's status row is inserted before the screen opens, and it carries neither a count
    // nor dates, so whatever the tests find there later was written by the screen. Answers to the
    // opening messages must be queued before the call.
    app::frmSmallSchool& open(int formNo, int32_t district, bool correction = false) {
        execute(std::string("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                            "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, PY_REASON_CODE, "
                            "PY_FORMS_CORRECTED) VALUES (2004, 1, 98, ") +
                std::to_string(district) + ", 0, " + std::to_string(formNo) + ", 0, 'No')");
        app::ScreenContext c = context(formNo, district);
        c.correctionMode = correction;
        screen_ = std::make_unique<app::frmSmallSchool>(kind(formNo), std::move(c));
        // Replaces the school dialog, so that Add New takes the next number from picks_ without a
        // modal window. It has to be set before the user can reach Add New. With picks_ empty it
        // hands back a pick left at its defaults.
        screen_->pickSchool = [this](const app::clsGlobalParam& gp) {
            EXPECT_EQ(gp.DistrictID, screen_->GParam().DistrictID);
            app::SchoolPick p;
            if (picks_.empty()) return p;
            p.accepted = true;
            p.schoolId = picks_.front();
            picks_.erase(picks_.begin());
            return p;
        };
        screen_->Show();
        screen_->activateWindow();
        // A fatal ASSERT is not possible here, because the function returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
        QApplication::processEvents();
        return *screen_;
    }
    app::SmallSchoolPage& page() { return *screen_->schoolPage(); }
    QString counter() { return screen_->navigator().Text2->Text(); }
    // Nothing is cleared first, so the keys are added to what the box already holds. That suits
    // the empty boxes of a new record.
    void type(const char* column, const char* text) {
        forms::NumBox* box = page().Box(column);
        ASSERT_TRUE(box && box->isEnabled()) << column;
        box->SetFocus();
        QTest::keyClicks(box, text);
    }
    void typeDate(const char* text) {
        forms::MaskedBox* box = page().DateBox("DaterApproved");
        ASSERT_TRUE(box);
        box->SetFocus();
        // The mask has fixed places, so typing must start at the first one wherever the focus left
        // the caret.
        box->setSelStart(0);
        QTest::keyClicks(box, text);
    }
    // Reads the row anew on each call, so a test sees the state after its latest step. Callers use
    // the result without checking for an empty set, relying on the row that open() inserted.
    ado::RecordsetPtr status(int formNo, int32_t district) {
        return query("SELECT * FROM LEA_FORMS_STATUS WHERE FISCAL_YEAR = 2004 AND PERIOD_ID = 1 "
                     "AND SCHOOL_DISTRICT_ID = " + std::to_string(district) +
                     " AND SCHOOL_ID = 0 AND FORM_NO = " + std::to_string(formNo));
    }

    // School numbers for the coming Add New clicks, used up from the front, one for each click.
    std::vector<int32_t> picks_;
};

// Follows one record through its whole life: an empty screen, Add New, a save that warns, a
// Check/Save that is refused, and the deletion, with the status row read along the way.
TEST_F(SmallSchoolScreen, ElementarySchoolsAddedSavedRefusedACheckAndDeleted) {
    // Opening raises two messages, the reminder about the attendance data and the hint to add a
    // record, and each needs its answer.
    presenter_.answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
    app::frmSmallSchool& screen = open(111, 98765, true);
    EXPECT_EQ(presenter_.messages(),
              (std::vector<std::string>{
                  "If you change the School District Attendance data, \r\n"
                  "you must revalidate Necessary Small Elementary School - ADA",
                  "Click Add New to add a new record"}));
    EXPECT_EQ(counter(), " 0 of 0 ");
    // With no record there is nothing to type into or to save; Add New is the way on.
    EXPECT_FALSE(page().isEnabled());
    EXPECT_TRUE(page().SCHOOL_ID().isEmpty());
    EXPECT_FALSE(screen.cmdRecalculate->isEnabled());

    picks_ = {9802005};
    screen.navigator().cmdAddNew->click();
    EXPECT_EQ(counter(), "1 of 1");
    EXPECT_EQ(page().SCHOOL_ID(), "9802005");
    EXPECT_EQ(page().header().schoolName(), "Larchmere Elementary School");
    // A second record cannot be started until this one is saved.
    EXPECT_FALSE(screen.navigator().cmdAddNew->isEnabled());
    // Five teachers lie above the limit of 4 for this form, while an ADA of 50 stays below 96.5,
    // so the save brings one warning.
    type("NumberOfTeacher", "5");
    type("ELEM_ADA_GRADEK8", "50");
    // Five teachers bring the warning; the row is saved all the same.
    presenter_.answerMsgBox(forms::vbOK);
    screen.cmdRecalculate->click();
    EXPECT_EQ(presenter_.last().text.toStdString(), kind(111).fteWarning);
    auto row = query("SELECT * FROM BRL_SD_NSES_ADA WHERE SCHOOL_DISTRICT_ID = 98765");
    ASSERT_TRUE(row && !row->IsEOF());
    EXPECT_EQ(vb::CLng(row->Value("SCHOOL_ID")), 9802005);
    // The funding model and the certificate key were not typed; the save fills them in.
    EXPECT_EQ(vb::CLng(row->Value("FundingModel")), 1);
    EXPECT_DOUBLE_EQ(vb::CDbl(row->Value("NumberOfTeacher")), 5);
    EXPECT_DOUBLE_EQ(vb::CDbl(row->Value("ELEM_ADA_GRADEK8")), 50);
    EXPECT_FALSE(row->Value("CERT_KEY").isNull());
    // The save also keeps the record count in the form's status row, at school 0 and not at the
    // school just added.
    EXPECT_EQ(vb::CLng(status(111, 98765)->Value("NUM_RECORD")), 1);
    EXPECT_EQ(counter(), "1 of 1");
    EXPECT_FALSE(screen.Changed());

    // Check/Save without a district attendance status: saved, not checked.
    presenter_.answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
    screen.cmdEditCheck->click();
    EXPECT_EQ(presenter_.last().text.toStdString(),
              "No records in School District Attendance.\r\nCannot process edit check(s) now.");
    // The two dates tell the outcomes apart: a change date shows that the row was saved, and the
    // missing check date that the edit checks did not run.
    EXPECT_TRUE(status(111, 98765)->Value("LAST_EDIT_CHECK_DATE").isNull());
    EXPECT_FALSE(status(111, 98765)->Value("LAST_MODIFIED_DATE").isNull());

    // The last row deleted: the status row is reset, and closing in correction mode leaves it
    // so instead of writing the deleted row's count back.
    presenter_.answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    screen.cmdDelete->click();
    EXPECT_EQ(count("BRL_SD_NSES_ADA", "SCHOOL_DISTRICT_ID = 98765"), 0);
    EXPECT_EQ(counter(), " 0 of 0 ");
    // The correction is still pending when the screen closes, so the nulls read afterwards show
    // that closing did not write to the reset row.
    EXPECT_TRUE(app::statusFlags().PYCorrectionPending);
    screen.cmdClose_Click();
    auto after = status(111, 98765);
    EXPECT_TRUE(after->Value("NUM_RECORD").isNull());
    EXPECT_TRUE(after->Value("LAST_MODIFIED_DATE").isNull());
    EXPECT_TRUE(after->Value("CERTIFICATE_NUMBER").isNull());
}

// The date is checked before anything is written, so a refused date leaves no row behind and the
// edits stay on the screen.
TEST_F(SmallSchoolScreen, ContinuationSchoolsNeedAnApprovalDateOfTheYear) {
    presenter_.answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
    app::frmSmallSchool& screen = open(110, 98722);
    picks_ = {9802003};
    screen.navigator().cmdAddNew->click();
    EXPECT_EQ(page().header().schoolName(), "Millrace Continuation High School");
    // An untouched date box holds the bare mask, not an empty text, and that is what the check has
    // to refuse.
    EXPECT_EQ(page().DateText("DaterApproved"), "__/__/____");
    // Three teachers and an ADA of 40 are both inside the limits of form 110, so the date is the
    // only thing left to complain about.
    type("NumberOfTeacher", "3");
    type("HIGH_ADA", "40");
    presenter_.answerMsgBox(forms::vbOK);
    screen.cmdRecalculate->click();
    EXPECT_EQ(presenter_.last().text.toStdString(), "Invalid date provided");
    EXPECT_EQ(count("BRL_SD_NSCHS_ADA", "SCHOOL_DISTRICT_ID = 98722"), 0);
    EXPECT_TRUE(screen.Changed());

    // "/" moves on to the day and the year.
    typeDate("7/4/2004");
    EXPECT_EQ(page().DateText("DaterApproved"), "7_/4_/2004");
    // The box still holds "7_/4_/2004" at this point. The save turns it into 07/04/2004, stores
    // that and writes it back to the box.
    screen.cmdRecalculate->click();
    auto row = query("SELECT * FROM BRL_SD_NSCHS_ADA WHERE SCHOOL_DISTRICT_ID = 98722");
    ASSERT_TRUE(row && !row->IsEOF());
    EXPECT_EQ(vb::CLng(row->Value("SCHOOL_ID")), 9802003);
    EXPECT_EQ(vb::Format(row->Value("DATERAPPROVED"), "mm/dd/yyyy"), "07/04/2004");
    EXPECT_EQ(page().DateText("DaterApproved"), "07/04/2004");
    EXPECT_FALSE(screen.Changed());
    // The date written back on save does not swallow the next edit.
    type("HIGH_ADA", "1");
    EXPECT_TRUE(screen.Changed());
    // Add New is blocked again, which shows that the screen as a whole has noticed the edit.
    EXPECT_FALSE(screen.navigator().cmdAddNew->isEnabled());
}

}  // namespace
