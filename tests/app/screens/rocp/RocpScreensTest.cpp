// The ROC/P screens over the demo database: the small high school screen of Larchmere Unified
// (ROC/P 98901, Larchmere Valley High School), its save, Check/Save prerequisite, a refused
// write and the delete of its last row; the district screen and the estimated-ADA page through
// code.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "app/data/DataFixture.h"
#include "app/data/modValidationCalculation.h"
#include "app/navigation/NavigationState.h"
#include "app/print/rptErrorLog.h"
#include "app/screens/common/RecordNavigator.h"
#include "app/screens/common/ResidenceHeader.h"
#include "app/screens/rocp/RocpPages.h"
#include "app/screens/rocp/frmRocpDistrict.h"
#include "app/screens/rocp/frmRocpSchool.h"
#include "app/status/CertificateNumber.h"
#include "forms/Menu.h"
#include "forms/entry/Viewport.h"
#include "app/status/StatusFlags.h"
#include "app/status/clsMyCRC32.h"
#include "support/SqliteQuery.h"
#include "support/StagedComponents.h"
#include "vb/Conversion.h"

namespace {

// Leaves out SCHOOL_ID because the tables differ in it: a RocpSchool row carries the school's
// number, while the status rows seeded here have 0.
constexpr const char* kLea =
    "FISCAL_YEAR = 2004 AND PERIOD_ID = 1 AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 98765";
// storedRow() spells out this number and kSchool as literals in its SQL, so they have to be
// changed together.
constexpr int32_t kRocp = 98901;
constexpr int32_t kSchool = 9802004;

// Serves both ROC/P screens. SetUp() seeds their status rows and diverts the findings report; a
// test then stores rows and queues answers, opens a screen with openSchool() or openDistrict(),
// and compares the widgets with what status() and row() read from the database.
class RocpScreens : public apptest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        rwtest::registerStagedComponents();
        ASSERT_TRUE(app::ComponentStatus(2004, 1));
        previousReport_ = app::setErrorLogReportPresenter(
            [this](const ado::RecordsetPtr& errors, app::clsGlobalParam&) {
                shownFindings_ = errors ? errors->RecordCount() : -1;
            });
        // Gives both screens a status row whose count, certificate and date columns are null. The
        // tests can then read a column before any save, and a null shows that nothing has been
        // written.
        for (int form : {94, 95}) {
            execute(
                "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, PY_REASON_CODE, PY_FORMS_CORRECTED) "
                "VALUES (2004, 1, 98, 98765, 0, " + std::to_string(form) + ", 0, 'No')");
        }
    }
    void TearDown() override {
        school_.reset();
        district_.reset();
        app::setErrorLogReportPresenter(previousReport_);
        app::resetNavigationState();
        app::statusFlags().PYCorrectionPending = false;
        DataTest::TearDown();
    }

    // Defaults to the small high school form and user group 3. The form number also decides the
    // form name: 94 gives RocpDistrict, any other number RocpSchool. The keys must match kLea.
    app::ScreenContext context(int formNo = 95, int group = 3) {
        app::ScreenContext c;
        app::clsGlobalParam& gp = c.param;
        gp.ReportYear = 2004;
        gp.ReportPeriod = 1;
        gp.CountyID = 98;
        gp.DistrictID = 98765;
        gp.SchoolId = 0;
        gp.FormNo = formNo;
        gp.UserGroup = group;
        gp.formname = formNo == 94 ? "RocpDistrict" : "RocpSchool";
        gp.FormDisplayName = "ROC/P Small High School Allocation";
        gp.FiscalYearText = "2004-05";
        gp.PeriodText = "P-1";
        gp.CountyName = "Larchmere County";
        gp.DistrictName = "Larchmere Unified School District";
        return c;
    }
    // One body for both screen types, which share these members but are held in different
    // pointers. The dialog is replaced before Show(), and the wait for activation is needed for
    // the typing that follows.
    template <class Screen>
    void show(Screen& screen) {
        screen.addRecordDialog = [this](const app::NewRecordRequest&) {
            app::NewRecordResult r;
            // With no choices left the result goes back as constructed, with nothing chosen.
            if (choices_.empty()) return r;
            r = choices_.front();
            choices_.erase(choices_.begin());
            return r;
        };
        screen.Show();
        screen.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&screen));
        QApplication::processEvents();
    }
    app::frmRocpSchool& openSchool(app::ScreenContext c) {
        school_ = std::make_unique<app::frmRocpSchool>(std::move(c));
        show(*school_);
        return *school_;
    }
    app::frmRocpDistrict& openDistrict() {
        district_ = std::make_unique<app::frmRocpDistrict>(context(94));
        show(*district_);
        return *district_;
    }
    // These screens reuse the residence fields of the dialog's result: ResCountyId holds the ROC/P
    // number and ResDistrictId the ROC/P's district. choice(98901, 98722) is thus North Larchmere
    // under ROC/P 98901. The school stays 0 for the district screen.
    static app::NewRecordResult choice(int32_t rop, int32_t district, int32_t school = 0) {
        app::NewRecordResult r;
        r.Added = true;
        r.ResCountyId = rop;
        r.ResDistrictId = district;
        r.SelectedSchoolId = school;
        return r;
    }
    app::ctlRocpSchool_1& schoolPage() { return *school_->ctlRocpSchool_11(); }
    // Selects the old text first, so the keys replace it: 99 typed over a stored 1 gives 99 and
    // not a mix of both. The ASSERT ends only this helper.
    void type(forms::entry::EntryPage& page, const char* column, const char* text) {
        forms::NumBox* box = page.Box(column);
        ASSERT_TRUE(box && box->isEnabled()) << column;
        box->SetFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // A row as an earlier save might have left it. Type 7 and the old names differ from what a new
    // row gets, so a test can see whether a save overwrote them. names is pasted into the SQL and
    // must be three quoted values in the order ROC/P, district, school. CERT_KEY stays null.
    void storedRow(const char* names = "'Old ROP', 'Old district', 'Old school'") {
        execute(std::string("INSERT INTO RocpSchool (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                            "SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP, ROP_DISTRICT, ROCPTYPE, ROPNAME, "
                            "ROPDISTNAME, HIGHSCHOOL, TotalGrades9to12ADASmallHighSchool) VALUES "
                            "(2004, 1, 98, 98765, 9802004, 98901, 98765, 7, ") +
                names + ", 1)");
    }
    // Reads without looking for an empty result, so the form must have a status row. Forms 94 and
    // 95 have one from SetUp(); where form 21 may have lost its row, the test uses count()
    // instead.
    vb::Variant status(int form, const char* column) {
        return query("SELECT " + std::string(column) + " FROM LEA_FORMS_STATUS WHERE " + kLea +
                     " AND FORM_NO = " + std::to_string(form))
            ->Value(column);
    }
    // Has no ORDER BY and reads the first row, so it fits tests that keep a single RocpSchool row.
    vb::Variant row(const char* column) {
        return query("SELECT " + std::string(column) + " FROM RocpSchool WHERE " + kLea)
            ->Value(column);
    }

    // Results for the coming Add New clicks, taken from the front, one per click.
    std::vector<app::NewRecordResult> choices_;
    std::unique_ptr<app::frmRocpSchool> school_;
    std::unique_ptr<app::frmRocpDistrict> district_;
    // Rows in the last findings report. -2 means that no report was asked for, -1 that one came
    // without a recordset.
    long shownFindings_ = -2;
    app::ErrorLogReportPresenter previousReport_;
};

// The demo ROC/P school end to end: the warning and prompt of an empty list, Add New through the
// dialog's choice, the three key headers, Save, a second Save, help and Print.
TEST_F(RocpScreens, DemoSmallHighSchoolFromAddNewToSecondSave) {
    // An empty list brings two boxes, the revalidation warning and then the prompt. Tests that
    // store a row first get only the warning and queue one answer.
    presenter_.answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
    app::frmRocpSchool& screen = openSchool(context());
    EXPECT_EQ(presenter_.messages(),
              (std::vector<std::string>{
                  "If you change the School District Attendance data, \r\n"
                  "you must revalidate Small High School ROC/P ADA/Service Allocation",
                  "Click Add New to add a new record"}));
    EXPECT_EQ(screen.navigator().Text2->Text(), " 0 of 0 ");
    EXPECT_FALSE(schoolPage().isEnabled());
    EXPECT_FALSE(screen.Menu("mnuFile_SaveAndCheck")->Enabled());

    choices_ = {choice(kRocp, 98765, kSchool)};
    screen.navigator().cmdAddNew->click();
    EXPECT_EQ(screen.navigator().Text2->Text(), "1 of 1");
    EXPECT_EQ(schoolPage().header().keyText(0), "98901");
    EXPECT_EQ(schoolPage().RopName(), "Larchmere Valley Regional Occupational Program");
    EXPECT_EQ(schoolPage().SDName(), "Larchmere Unified School District");
    EXPECT_EQ(schoolPage().SchoolName(), "Larchmere Valley High School");
    EXPECT_TRUE(screen.cmdEditCheck->isEnabled());
    // The added row enables the check button, but the menu entry stays disabled, so the state of
    // one does not tell that of the other.
    EXPECT_FALSE(screen.Menu("mnuFile_SaveAndCheck")->Enabled());
    type(schoolPage(), "TotalGrades9to12ADASmallHighSchool", "310.25");
    screen.cmdRecalculate->click();
    // The streamed part is evaluated only when the expectation fails, which is when reports_ has a
    // first entry to read.
    EXPECT_TRUE(reports_.empty()) << reports_.front().description;
    ASSERT_EQ(count("RocpSchool", kLea), 1);
    EXPECT_EQ(vb::CLng(row("ROCPTYPE")), 1);
    EXPECT_EQ(vb::CStr(row("HIGHSCHOOL")), "Larchmere Valley High School");
    EXPECT_DOUBLE_EQ(vb::CDbl(row("TotalGrades9to12ADASmallHighSchool")), 310.25);
    EXPECT_EQ(vb::CLng(status(95, "NUM_RECORD")), 1);
    // The save leaves the same number in two places, the status row and the screen's parameters.
    EXPECT_EQ(vb::CLng(status(95, "CERTIFICATE_NUMBER")), screen.GParam().CertKey);

    // The second save updates the same row.
    type(schoolPage(), "NumberROCPCertifiedEmployeesSmallHighSchool", "2.5");
    screen.cmdRecalculate->click();
    EXPECT_EQ(count("RocpSchool", kLea), 1);
    EXPECT_DOUBLE_EQ(vb::CDbl(row("NumberROCPCertifiedEmployeesSmallHighSchool")), 2.5);
    EXPECT_EQ(screen.navigator().Text2->Text(), "1 of 1");
    EXPECT_FALSE(screen.Changed());
}

// Runs the same edit and save on a new row and on a stored one. Only the new row takes type 1 and
// the directory's name; the stored one keeps 7 and "Old ROP", while the typed 12 and a certificate
// key reach both.
TEST_F(RocpScreens, SaveWritesKeysAndNamesOnlyOnANewRow) {
    struct Case {
        bool stored;
        const char* ropName;
        int rocpType;
    };
    const Case cases[] = {
        {false, "Larchmere Valley Regional Occupational Program", 1},
        // A stored row keeps its keys, type and names, though the directory's names changed.
        {true, "Old ROP", 7},
    };
    for (const Case& c : cases) {
        execute("DELETE FROM RocpSchool");
        if (c.stored) storedRow();
        presenter_.answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
        app::frmRocpSchool& screen = openSchool(context());
        if (!c.stored) {
            choices_ = {choice(kRocp, 98765, kSchool)};
            screen.navigator().cmdAddNew->click();
        }
        type(schoolPage(), "ConcurrentlyEnrolledAnnualROCPADASmallHighSchool", "12");
        screen.cmdRecalculate->click();
        ASSERT_EQ(count("RocpSchool", kLea), 1) << c.stored;
        EXPECT_EQ(vb::CStr(row("ROPNAME")), c.ropName);
        EXPECT_EQ(vb::CLng(row("ROCPTYPE")), c.rocpType);
        EXPECT_EQ(vb::CLng(row("SCHOOL_ID")), kSchool);
        EXPECT_DOUBLE_EQ(vb::CDbl(row("ConcurrentlyEnrolledAnnualROCPADASmallHighSchool")), 12);
        // This column is not typed into, so the stored row keeps its 1 and the new row is written
        // with 0.
        EXPECT_EQ(vb::CDbl(row("TotalGrades9to12ADASmallHighSchool")), c.stored ? 1 : 0);
        EXPECT_FALSE(row("CERT_KEY").isNull());
        // openSchool() builds the next screen before the assignment destroys the old one.
        // Resetting here closes the old screen before the next case clears the table under it.
        school_.reset();
    }
}

// The attendance form is judged on its own rows and its last edit check: a status row left by a
// delete, or none at all, is no attendance.
TEST_F(RocpScreens, AttendancePrerequisiteByUserGroup) {
    const char* const kNoRecords =
        "No records in School District Attendance.\r\nCannot process edit check(s) now.";
    const char* const kNotPassed =
        "School District Attendance has not passed the edit check process.\r\n"
        "Cannot process edit check(s) now.";
    const char* const kCoeNoRecords =
        "No records in Attendance COE.\r\nCannot process edit check(s) now.";
    const char* const kCoeNotPassed =
        "Attendance COE has not passed the edit check process.\r\n"
        "Cannot process edit check(s) now.";
    struct Case {
        int group;
        const char* rows;    // the attendance table holding the LEA's row, nullptr for none
        int form;            // the status row written, 0 for none
        const char* values;  // NUM_RECORD, NUM_ERROR, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE
        const char* refusal;
    };
    // Rows come first: with none in the group's table the answer is "no records", whatever the
    // status row says. After that the error count must be 0 and the check no older than the last
    // change. Checked and changed both at 10:00:00 passes, a change at 10:00:01 does not, a null
    // change date passes and a null error count does not.
    const Case cases[] = {
        {3, nullptr, 0, "", kNoRecords},
        {3, "ATT_SD", 21, "1, 0, '2004-10-01 10:00:00', '2004-10-01 10:00:00'", ""},
        {3, "ATT_SD", 21, "1, 0, '2004-10-01 10:00:00', NULL", ""},
        // A delete's reset row, with or without counts.
        {3, nullptr, 21, "0, 0, '2004-10-01 10:00:00', '2004-10-01 10:00:00'", kNoRecords},
        {3, nullptr, 21, "NULL, NULL, NULL, NULL", kNoRecords},
        {3, "ATT_SD", 21, "2, 1, '2004-10-01 10:00:00', '2004-10-01 10:00:00'", kNotPassed},
        {3, "ATT_SD", 21, "2, 0, '2004-10-01 10:00:00', '2004-10-01 10:00:01'", kNotPassed},
        {3, "ATT_SD", 21, "2, NULL, '2004-10-01 10:00:00', NULL", kNotPassed},
        {3, "ATT_SD", 0, "", kNotPassed},
        // The county office's prerequisite is its own attendance form; the district's does not
        // count for it.
        {2, "ATT_SD", 21, "2, 0, '2004-10-01 10:00:00', NULL", kCoeNoRecords},
        {2, "ATTCOE", 26, "2, 1, '2004-10-01 10:00:00', NULL", kCoeNotPassed},
        {2, "ATTCOE", 26, "2, 0, '2004-10-01 10:00:00', NULL", ""},
        {4, nullptr, 26, "2, 1, '2004-10-01 10:00:00', NULL", ""},
    };
    for (const Case& c : cases) {
        // Each case starts without attendance rows or attendance status, so nothing left by the
        // case before can decide the result.
        execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO IN (21, 26)");
        execute("DELETE FROM ATT_SD");
        execute("DELETE FROM ATTCOE");
        if (c.rows) {
            execute(std::string("INSERT INTO ") + c.rows +
                    " (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) VALUES "
                    "(2004, 1, 98, 98765, 0)");
        }
        // Form 0 leaves the status row out, and values is then unused. Otherwise values supplies
        // the four columns from NUM_RECORD to LAST_MODIFIED_DATE, in that order.
        if (c.form != 0) {
            execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                    "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, NUM_RECORD, NUM_ERROR, "
                    "LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE, PY_REASON_CODE, "
                    "PY_FORMS_CORRECTED) VALUES (2004, 1, 98, 98765, 0, " +
                    std::to_string(c.form) + ", " + c.values + ", 0, 'No')");
        }
        app::clsGlobalParam gp = context(95, c.group).param;
        EXPECT_EQ(app::attendanceRefusal(gp).toStdString(), c.refusal)
            << c.group << " " << (c.rows ? c.rows : "-") << " " << c.values;
    }
}

TEST_F(RocpScreens, CheckSaveSavesFirstThenRunsTheCheckOnlyAfterAPassedAttendance) {
    storedRow();
    execute("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID) VALUES (2004, 1, 98, 98765, 0)");
    // The attendance has its row and a check date but 3 errors, so the refusal must be the one for
    // a check not passed and not the one for missing records.
    execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, LAST_EDIT_CHECK_DATE, "
            "PY_REASON_CODE, PY_FORMS_CORRECTED) VALUES (2004, 1, 98, 98765, 0, 21, 161, 1, 3, "
            "'2004-10-01', 0, 'No')");
    presenter_.answerMsgBox(forms::vbOK);
    app::frmRocpSchool& screen = openSchool(context());
    type(schoolPage(), "TotalGrades9to12ADASmallHighSchool", "40");
    // Makes sure that the prerequisite really fails; otherwise the click below would run the check
    // and the test would prove nothing about the refusal.
    ASSERT_FALSE(app::attendanceRefusal(screen.GParam()).isEmpty());
    presenter_.answerMsgBox(forms::vbOK);
    screen.cmdEditCheck->click();
    EXPECT_EQ(presenter_.messages().back(),
              "School District Attendance has not passed the edit check process.\r\n"
              "Cannot process edit check(s) now.");
    // The row stays saved and the status row reads saved, not checked.
    EXPECT_DOUBLE_EQ(vb::CDbl(row("TotalGrades9to12ADASmallHighSchool")), 40);
    EXPECT_EQ(vb::CLng(status(95, "NUM_RECORD")), 1);
    EXPECT_TRUE(status(95, "LAST_EDIT_CHECK_DATE").isNull());
    // Still the starting value, so the refused check did not get as far as a findings report.
    EXPECT_EQ(shownFindings_, -2);

    // Only the error count changes. The same click now gets past the prerequisite, which the check
    // date in this form's own status row shows.
    execute("UPDATE LEA_FORMS_STATUS SET NUM_ERROR = 0 WHERE FORM_NO = 21");
    presenter_.answerMsgBox(forms::vbOK);
    screen.cmdEditCheck->click();
    EXPECT_TRUE(reports_.empty()) << reports_.front().description;
    EXPECT_FALSE(status(95, "LAST_EDIT_CHECK_DATE").isNull());

    // The district deletes its attendance: its status row is reset, and the next status write
    // (this screen's own save) purges it. The check is refused all the same.
    execute("DELETE FROM ATT_SD");
    execute("UPDATE LEA_FORMS_STATUS SET CERTIFICATE_NUMBER = NULL, NUM_RECORD = NULL, "
            "NUM_ERROR = NULL, LAST_EDIT_CHECK_DATE = NULL WHERE FORM_NO = 21");
    // The messages are compared as a whole list below, so the earlier ones have to go first.
    presenter_.clear();
    presenter_.answerMsgBox(forms::vbOK);
    screen.cmdEditCheck->click();
    // The status row of form 21 is gone by the time the prerequisite is judged. A test of that row
    // alone could not tell deleted attendance from attendance never checked, so the refusal has to
    // come from the empty ATT_SD.
    EXPECT_EQ(count("LEA_FORMS_STATUS", "FORM_NO = 21"), 0);
    EXPECT_EQ(presenter_.messages(),
              std::vector<std::string>{
                  "No records in School District Attendance.\r\nCannot process edit check(s) now."});
}

// Follows a save that the database rejects. Row, certificate key and status must stay untouched,
// and the screen must still count its edits as unsaved.
TEST_F(RocpScreens, ARefusedWriteLeavesRowsAndStatusAsTheyWere) {
    storedRow();
    // SQLite aborts every UPDATE of RocpSchool from here on. INSERT is not affected, so the test
    // needs a stored row for its save to be an update.
    rwtest::query(db_.databasePath(), "CREATE TRIGGER refuse BEFORE UPDATE ON RocpSchool "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    presenter_.answerMsgBox(forms::vbOK);
    app::frmRocpSchool& screen = openSchool(context());
    type(schoolPage(), "TotalGrades9to12ADASmallHighSchool", "99");
    // Answers the box that the rejected save puts up.
    presenter_.answerMsgBox(forms::vbCancel);
    screen.cmdRecalculate->click();
    EXPECT_EQ(presenter_.refusedSaves(), 1);
    EXPECT_DOUBLE_EQ(vb::CDbl(row("TotalGrades9to12ADASmallHighSchool")), 1);
    EXPECT_TRUE(row("CERT_KEY").isNull());
    EXPECT_TRUE(status(95, "LAST_MODIFIED_DATE").isNull());
    EXPECT_TRUE(status(95, "CERTIFICATE_NUMBER").isNull());
    EXPECT_TRUE(screen.Changed());
    // Closing with Yes keeps the window open with the edits.
    presenter_.answerMsgBox(forms::vbYes).answerMsgBox(forms::vbCancel);
    EXPECT_FALSE(screen.Unload());
    EXPECT_TRUE(screen.Changed());
    EXPECT_TRUE(status(95, "LAST_MODIFIED_DATE").isNull());
}

// Cancel on a row shows it as stored and leaves the focus on A-1 at once, with no key posted to
// get it there: keys typed right after Cancel reach A-1.
TEST_F(RocpScreens, CancelOnARowLeavesTheFocusOnA1WithNoKeyPosted) {
    storedRow();
    presenter_.answerMsgBox(forms::vbOK);
    app::frmRocpSchool& screen = openSchool(context());
    type(schoolPage(), "TotalGrades9to12ADASmallHighSchool", "99");
    // The focus is put on the button first, so the screen has to move it itself.
    screen.cmdCancel->SetFocus();
    screen.cmdCancel->click();
    EXPECT_EQ(QApplication::focusWidget(),
              schoolPage().Box("PriorYearConcurrentlyEnrolledAnnualROCP"));
    // The focus is checked before and after the event queue runs: the first check shows that it
    // moved within the click, the second that no waiting event moves it away again.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(),
              schoolPage().Box("PriorYearConcurrentlyEnrolledAnnualROCP"));
    // The 1 from storedRow() replaces the typed 99.
    EXPECT_EQ(schoolPage().Box("TotalGrades9to12ADASmallHighSchool")->Text(), "1");
    EXPECT_FALSE(screen.Changed());
}

TEST_F(RocpScreens, DeletingTheLastRowThenClosingInCorrectionModeKeepsTheStatusReset) {
    storedRow();
    execute("INSERT INTO VEMO_FORM_NOTES (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, FORM_NAME, FORM_NOTE) VALUES (2004, 1, 98, 98765, 0, 'RocpSchool', 'n')");
    app::ScreenContext c = context();
    c.correctionMode = true;
    presenter_.answerMsgBox(forms::vbOK);
    app::frmRocpSchool& screen = openSchool(std::move(c));
    type(schoolPage(), "TotalGrades9to12ADASmallHighSchool", "5");
    screen.cmdRecalculate->click();
    // The correction has to be pending for the rest to mean anything, since the test is about what
    // closing does after a save in correction mode.
    ASSERT_TRUE(app::statusFlags().PYCorrectionPending);
    // Yes confirms the delete; OK answers the prompt that comes up once the list is empty.
    presenter_.answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    screen.cmdDelete->click();
    EXPECT_EQ(count("RocpSchool", kLea), 0);
    EXPECT_EQ(count("VEMO_FORM_NOTES", "FORM_NAME = 'RocpSchool'"), 0);
    EXPECT_EQ(screen.navigator().Text2->Text(), " 0 of 0 ");
    // Closing could write the correction back and fill the status row that the delete has just
    // reset. The nulls below show that it does not, and the flag is down afterwards.
    EXPECT_TRUE(screen.Unload());
    EXPECT_TRUE(status(95, "CERTIFICATE_NUMBER").isNull());
    EXPECT_TRUE(status(95, "NUM_RECORD").isNull());
    EXPECT_TRUE(status(95, "LAST_MODIFIED_DATE").isNull());
    EXPECT_FALSE(app::statusFlags().PYCorrectionPending);
}

// Saving on this screen records the edit check as well, so the check button and its menu entry
// stay disabled even with rows on view.
TEST_F(RocpScreens, DistrictScreenRecordsEverySaveAsCheckedAndKeepsNotes) {
    execute("INSERT INTO VEMO_FORM_NOTES (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, FORM_NAME, FORM_NOTE) VALUES (2004, 1, 98, 98765, 0, 'RocpDistrict', 'n')");
    presenter_.answerMsgBox(forms::vbOK);
    app::frmRocpDistrict& screen = openDistrict();
    EXPECT_EQ(presenter_.messages(), (std::vector<std::string>{"Click Add New to add a new record"}));
    EXPECT_FALSE(screen.cmdEditCheck->isEnabled());

    // The loop below takes one choice per Add New: 98722 is saved with 1234.5, then 98765 with -2.
    choices_ = {choice(kRocp, 98722), choice(kRocp, 98765)};
    for (const char* ada : {"1234.5", "-2"}) {
        screen.navigator().cmdAddNew->click();
        type(*screen.ctlRocpDistrict_11(), "AllocatedADA", ada);
        screen.cmdRecalculate->click();
    }
    EXPECT_TRUE(reports_.empty()) << reports_.front().description;
    EXPECT_FALSE(screen.cmdEditCheck->isEnabled());
    EXPECT_FALSE(screen.Menu("mnuFile_SaveAndCheck")->Enabled());
    // Ordered by district, so the first row is 98722, North Larchmere, with 1234.5.
    auto rows = query("SELECT * FROM RocpDistrict WHERE " + std::string(kLea) + " ORDER BY ROP_DISTRICT");
    ASSERT_EQ(rows->RecordCount(), 2);
    EXPECT_EQ(vb::CStr(rows->Value("ROPDISTNAME")), "North Larchmere Union High School District");
    EXPECT_EQ(vb::CLng(rows->Value("SCHOOL_ID")), 0);
    EXPECT_DOUBLE_EQ(vb::CDbl(rows->Value("AllocatedADA")), 1234.5);
    EXPECT_EQ(vb::CLng(status(94, "NUM_RECORD")), 2);
    // The negative figure counts as neither an error nor a warning, because the save writes zeros
    // for both.
    EXPECT_EQ(vb::CLng(status(94, "NUM_ERROR")), 0);
    EXPECT_EQ(vb::CLng(status(94, "NUM_WARNING")), 0);
    // Equal dates mean checked as of the last change, the same relation that attendanceRefusal()
    // accepts for the attendance forms.
    EXPECT_EQ(vb::CStr(status(94, "LAST_EDIT_CHECK_DATE")), vb::CStr(status(94, "LAST_MODIFIED_DATE")));

    // Deleting both rows resets the status row and keeps the note.
    presenter_.answerMsgBox(forms::vbYes);
    screen.cmdDelete->click();
    // This delete empties the list, so the prompt follows the confirmation and needs its own
    // answer.
    presenter_.answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    screen.cmdDelete->click();
    EXPECT_EQ(count("RocpDistrict", kLea), 0);
    EXPECT_TRUE(status(94, "LAST_MODIFIED_DATE").isNull());
    // The small high school screen removes its notes with the last row; this one leaves them.
    EXPECT_EQ(count("VEMO_FORM_NOTES", "FORM_NAME = 'RocpDistrict'"), 1);
}

// Needs no fixture, as the page is shown alone, with no screen or database. The window must be
// active for the key press to reach the box.
TEST(RocpPages, EstimatedAnnualAdaPageRaisesPropChangedForTypingOnly) {
    app::ctlRocpSchool_2 page;
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    int changes = 0;
    QObject::connect(&page, &forms::entry::EntryPage::PropChanged, [&] { ++changes; });
    // A value set by code shows in the box but raises no PropChanged, so loading a record would
    // not mark it as edited. One typed key raises it exactly once.
    page.setColumnValue("EstimatedAnnualADA", 1234);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(page.ColumnValue("EstimatedAnnualADA"), 1234);
    page.Box("EstimatedAnnualADA")->SetFocus();
    QTest::keyClick(page.Box("EstimatedAnnualADA"), Qt::Key_5);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(page.Columns(), QStringList{"EstimatedAnnualADA"});
}

TEST_F(RocpScreens, EstimatedAnnualAdaLookUpsReadTheLeasRows) {
    execute("INSERT INTO RocpSchoolAda (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "ROP, EstAnnualROCPADA, CERT_KEY) VALUES (2004, 1, 98, 98765, 98901, 412.5, 77)");
    // Another LEA's estimate for the same ROC/P is not this LEA's.
    execute("INSERT INTO RocpSchoolAda (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "ROP, EstAnnualROCPADA, CERT_KEY) VALUES (2004, 1, 98, 98722, 98901, 9, 5)");
    presenter_.answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
    app::frmRocpSchool& screen = openSchool(context());
    EXPECT_DOUBLE_EQ(screen.getEstAnnualROCPAda("98901"), 412.5);
    // A number with no estimate and a text that is no number both give 0, so a caller cannot tell
    // either from a stored estimate of 0.
    EXPECT_EQ(screen.getEstAnnualROCPAda("98000"), 0);
    EXPECT_EQ(screen.getEstAnnualROCPAda("x"), 0);
    // No school rows: the number is the CRC of the estimate rows' number alone.
    const int32_t b = app::GetGroupCertKey(
        query("SELECT * FROM RocpSchoolAda WHERE " + std::string(kLea)),
        app::GetSortOrder(screen.GParam(), "ROCPSCHOOLADA"));
    EXPECT_EQ(screen.getRocpSmallGroupCertKey(), app::clsMyCRC32().GetCRC32(std::to_string(b)));
}

}  // namespace

namespace {

// Every field the small high school report prints is a column of the screen's table.
TEST_F(RocpScreens, ReportLayoutPrintsTheScreensColumns) {
    // RW_REPORT_LAYOUTS has to be a string literal supplied by the build, since it is joined to
    // the file name at compile time.
    QFile layout(QStringLiteral(RW_REPORT_LAYOUTS "/rptRocpSchool.json"));
    ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(layout.readAll()).object();
    EXPECT_EQ(root.value("name").toString(), "rptRocpSchool");
    std::vector<std::string> fields;
    for (const QJsonValue& section : root.value("sections").toArray()) {
        for (const QJsonValue& control : section.toObject().value("controls").toArray()) {
            // A control without a dataField gives an empty text and is skipped.
            const QString field = control.toObject().value("dataField").toString();
            if (!field.isEmpty()) fields.push_back(field.toStdString());
        }
    }
    // Guards the loop below: a layout that did not parse gives an empty object and no fields, and
    // the loop would then pass without checking anything. A field added to the report or taken out
    // of it means changing this number.
    ASSERT_EQ(fields.size(), 7u);
    // The condition is never true, so the query brings back the table's columns without a row. It
    // works on an empty table too.
    auto columns = query("SELECT * FROM RocpSchool WHERE 1 = 0");
    for (const std::string& f : fields) EXPECT_NO_THROW(columns->Fields().Item(f)) << f;
}

}  // namespace
