// The GATE and high-risk youth screens and the two two-list dialogs over the demo database.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/data/DataFixture.h"
#include "app/data/modValidationCalculation.h"
#include "app/screens/programs/ctlGate_1.h"
#include "app/screens/programs/ctlHighRiskYouthPages.h"
#include "app/screens/programs/frmGate.h"
#include "app/screens/programs/frmHighRiskYouth.h"
#include "app/screens/small_school_funding/DistrictAda.h"
#include "app/screens/small_school_funding/TwoLists.h"
#include "app/screens/small_school_funding/frmFEFHFundingModel.h"
#include "app/screens/small_school_funding/frmGateCharter.h"
#include "app/status/CertificateNumber.h"
#include "forms/DataCombo.h"
#include "forms/ListBox.h"
#include "forms/Menu.h"
#include "support/SqliteQuery.h"
#include "support/StagedComponents.h"
#include "vb/Conversion.h"

namespace {

// Each test opens a screen or dialog on the demo database, drives it through its controls and
// reads the tables back with SQL. The base fixture supplies presenter_, whose scripted answers are
// queued before the click that needs them, and reports_, which several tests expect to stay empty.
// Full screens come from open(), which keeps them in widget_; the picker and funding-model dialogs
// are locals, for which the test fills app::globalParam() first.
class GateAndYouth : public apptest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        rwtest::registerStagedComponents();
        ASSERT_TRUE(app::ComponentStatus(2004, 3));
    }
    void TearDown() override {
        // The screen is destroyed before the base fixture is torn down; left to the member's own
        // destructor, it would outlive DataTest::TearDown().
        widget_.reset();
        DataTest::TearDown();
    }
    // Year 2004, period 2 and county 98 are fixed here and repeated as literals in lea() and
    // gateRow(), so a change to one has to be made in all three or the queries will miss the rows
    // the screen writes.
    app::ScreenContext context(int formNo, int32_t district, int userGroup) {
        app::ScreenContext c;
        app::clsGlobalParam& gp = c.param;
        gp.ReportYear = 2004;
        gp.ReportPeriod = 2;
        gp.CountyID = 98;
        gp.DistrictID = district;
        gp.FormNo = formNo;
        gp.UserGroup = userGroup;
        gp.LogonUserGroup = userGroup;
        gp.FormDisplayName = "Screen";
        gp.FiscalYearText = "FY 2004-05";
        gp.PeriodText = "P-2";
        gp.CountyName = "Larchmere County";
        gp.DistrictName = "District";
        return c;
    }
    // The returned reference stays valid until the next open() or TearDown(), because widget_ owns
    // the screen. It is taken from the concrete type before the move, as widget_ itself knows only
    // forms::Form.
    template <class Screen>
    Screen& open(app::ScreenContext c) {
        auto screen = std::make_unique<Screen>(std::move(c));
        Screen& s = *screen;
        widget_ = std::move(screen);
        s.Show();
        s.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&s));
        QApplication::processEvents();
        return s;
    }
    // ASSERT_TRUE returns from this helper only, so after a missing or disabled box the calling
    // test goes on without the typed value. Selecting the old text first makes the keys replace it
    // instead of adding to it.
    void type(forms::entry::EntryPage& page, const char* column, const char* text) {
        forms::NumBox* box = page.Box(column);
        ASSERT_TRUE(box && box->isEnabled()) << column;
        box->SetFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // Matches every row filed under the district, its charter schools' included, since SCHOOL_ID
    // is left out; callers add SCHOOL_ID = 0 to reach the district's own row.
    std::string lea(int32_t district) {
        return "FISCAL_YEAR = 2004 AND PERIOD_ID = 2 AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = " +
               std::to_string(district);
    }
    // The INSERT names no columns, so the values must follow the table's column order, with the
    // district and school ahead of the participation value.
    void gateRow(int32_t district, int32_t school, int participation) {
        execute("INSERT INTO Gate VALUES (2004, 2, 98, " + std::to_string(district) + ", " +
                std::to_string(school) + ", " + std::to_string(participation) + ", 7)");
    }

    std::unique_ptr<forms::Form> widget_;
};

TEST_F(GateAndYouth, HighRiskYouthSavesChecksDeletesAndPrintsOnTheDemoDistrict) {
    const std::string own = lea(98722) + " AND SCHOOL_ID = 0";
    auto& screen = open<app::frmHighRiskYouth>(context(132, 98722, 3));
    type(*screen.ctlHighRisk_11(), "NumberOfSchDaysFT", "180");
    // Typed with a thousands separator, which must be gone by the time the value is stored as
    // 1250.
    type(*screen.ctlHighRisk_11(), "DaysOfEnrollmentFT", "1,250");
    type(*screen.ctlHighRisk_22(), "SuppAcademicHoursTY", "40");
    EXPECT_TRUE(screen.Changed());
    screen.cmdRecalculate->click();
    auto row = query("SELECT * FROM HighRiskYouth WHERE " + own);
    ASSERT_EQ(row->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(vb::CDbl(row->Value("NumberOfSchDaysFT")), 180);
    EXPECT_DOUBLE_EQ(vb::CDbl(row->Value("DaysOfEnrollmentFT")), 1250);
    EXPECT_DOUBLE_EQ(vb::CDbl(row->Value("SuppAcademicHoursTY")), 40);
    EXPECT_FALSE(row->Value("CERT_KEY").isNull());
    auto status = query("SELECT * FROM LEA_FORMS_STATUS WHERE " + lea(98722) + " AND FORM_NO = 132");
    ASSERT_EQ(status->RecordCount(), 1);
    EXPECT_TRUE(status->Value("LAST_EDIT_CHECK_DATE").isNull()) << "a save is no edit check";
    EXPECT_EQ(vb::CLng(status->Value("CERTIFICATE_NUMBER")), screen.GParam().CertKey);

    // B-1 is 0 while B-2 holds hours: the rule set finds its one error.
    presenter_.answerModal([](forms::Form& f) { f.Hide(); });
    screen.cmdEditCheck->click();
    status = query("SELECT * FROM LEA_FORMS_STATUS WHERE " + lea(98722) + " AND FORM_NO = 132");
    EXPECT_FALSE(status->Value("LAST_EDIT_CHECK_DATE").isNull());
    EXPECT_EQ(vb::CLng(status->Value("NUM_ERROR")), 1);

    presenter_.answerMsgBox(forms::vbYes);
    screen.cmdDelete_Click();
    EXPECT_EQ(count("HighRiskYouth", own), 0);
    status = query("SELECT * FROM LEA_FORMS_STATUS WHERE " + lea(98722) + " AND FORM_NO = 132");
    EXPECT_TRUE(status->Value("LAST_MODIFIED_DATE").isNull());
    EXPECT_DOUBLE_EQ(screen.ctlHighRisk_11()->ColumnValue("NumberOfSchDaysFT"), 0);
    presenter_.answerMsgBox(forms::vbOK);
    screen.mnuFile_Print_Click();
    EXPECT_EQ(presenter_.messages().back(), "No records to print");
    // The streamed message is evaluated only when the expectation fails, that is when reports_ has
    // at least one entry, so front() is not called on an empty container.
    EXPECT_TRUE(reports_.empty()) << reports_.front().description;
}

TEST_F(GateAndYouth, HighRiskYouthClosedInCorrectionModeAfterADeleteWritesNothingBack) {
    app::ScreenContext c = context(132, 98722, 3);
    c.correctionMode = true;
    auto& screen = open<app::frmHighRiskYouth>(std::move(c));
    type(*screen.ctlHighRisk_11(), "NumberOfSchDaysFT", "175");
    screen.cmdRecalculate->click();
    presenter_.answerMsgBox(forms::vbYes);
    screen.cmdDelete_Click();
    // No correction reason is asked (no modal window is scripted) and the reset row stays.
    screen.cmdClose_Click();
    auto status = query("SELECT * FROM LEA_FORMS_STATUS WHERE " + lea(98722) + " AND FORM_NO = 132");
    // The status row survives the delete with its date and certificate number Null; a write on
    // close would fill them again.
    ASSERT_EQ(status->RecordCount(), 1);
    EXPECT_TRUE(status->Value("LAST_MODIFIED_DATE").isNull());
    EXPECT_TRUE(status->Value("CERTIFICATE_NUMBER").isNull());
}

// The district's row is told apart from its charter rows by SCHOOL_ID = 0, yet the status row
// counts and certifies all of them together. The save therefore has to take in three rows, while
// the delete touches one.
TEST_F(GateAndYouth, GateEditsSavesAndDeletesOnlyTheDistrictsOwnRow) {
    // Two charter rows filed under the district, and none of its own yet.
    gateRow(98765, 9801001, 0);
    gateRow(98765, 9802004, 0);
    auto& screen = open<app::frmGate>(context(131, 98765, 3));
    EXPECT_FALSE(screen.cmdEditCheck->isEnabled());
    EXPECT_FALSE(screen.Menu("mnuFile_SaveAndCheck")->Enabled());
    EXPECT_FALSE(screen.cmdCharter->isEnabled());
    forms::CheckBox* box = screen.ctlGate_11()->txtGateParticipation();
    EXPECT_EQ(box->Value(), forms::CheckBox::Unchecked);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(screen.Changed());
    screen.cmdRecalculate->click();
    auto own = query("SELECT * FROM Gate WHERE " + lea(98765) + " AND SCHOOL_ID = 0");
    ASSERT_EQ(own->RecordCount(), 1) << (reports_.empty() ? "" : reports_.front().description);
    EXPECT_EQ(vb::CLng(own->Value("GateParticipation")), 1);
    auto status = query("SELECT * FROM LEA_FORMS_STATUS WHERE " + lea(98765) + " AND FORM_NO = 131");
    ASSERT_EQ(status->RecordCount(), 1);
    EXPECT_EQ(vb::CLng(status->Value("NUM_RECORD")), 3);
    EXPECT_EQ(vb::CLng(status->Value("NUM_ERROR")), 0);
    // Saving this form also records its edit check, so both dates are the same; frmHighRiskYouth
    // leaves the check date Null on a save.
    EXPECT_EQ(vb::CStr(status->Value("LAST_EDIT_CHECK_DATE")),
              vb::CStr(status->Value("LAST_MODIFIED_DATE")));
    // The number covers all three rows in key order.
    app::clsGlobalParam gp = screen.GParam();
    // The order is 0, 9801001, 9802004, so the district's own row comes first. The expected number
    // is recomputed from the stored rows, not taken from the screen.
    auto all = query("SELECT * FROM Gate WHERE " + lea(98765) + " ORDER BY SCHOOL_ID");
    EXPECT_EQ(vb::CLng(status->Value("CERTIFICATE_NUMBER")),
              app::GetGroupCertKey(all, app::GetSortOrder(gp, "Gate")));

    // Cleared and cancelled: the box shows the saved row again.
    QTest::mouseClick(box, Qt::LeftButton);
    screen.cmdCancel->click();
    EXPECT_EQ(box->Value(), forms::CheckBox::Checked);

    presenter_.answerMsgBox(forms::vbYes);
    screen.cmdDelete_Click();
    EXPECT_EQ(count("Gate", lea(98765) + " AND SCHOOL_ID = 0"), 0);
    EXPECT_EQ(count("Gate", lea(98765) + " AND SCHOOL_ID <> 0"), 2);
    EXPECT_TRUE(reports_.empty()) << reports_.front().description;
}

// For the county office the scope widens from one district to the county: rows filed under 98711
// and 98733 are counted in the status of 10980 (1 + 2 = 3) and go with its delete, whereas a
// district's delete leaves charter rows alone.
TEST_F(GateAndYouth, CountyOfficeDeleteTakesEveryCharterRowOfTheCounty) {
    gateRow(10980, 0, 1);
    gateRow(98711, 9801002, 0);
    gateRow(98733, 9801005, 0);
    auto& screen = open<app::frmGate>(context(131, 10980, 2));
    EXPECT_EQ(screen.ctlGate_11()->txtGateParticipation()->Value(), forms::CheckBox::Checked);
    screen.cmdRecalculate->click();
    auto status = query("SELECT * FROM LEA_FORMS_STATUS WHERE " + lea(10980) + " AND FORM_NO = 131");
    EXPECT_EQ(vb::CLng(status->Value("NUM_RECORD")), 3);
    presenter_.answerMsgBox(forms::vbYes);
    screen.cmdDelete_Click();
    EXPECT_EQ(count("Gate"), 0);
}

TEST_F(GateAndYouth, CharterPickerReplacesTheCountysRowsOrRefusesWhole) {
    // The picker takes no constructor argument, so the shared global parameters have to be set
    // before it is created; g is a reference, and assigning to it changes the shared object.
    app::clsGlobalParam& g = app::globalParam();
    g = context(131, 10980, 2).param;
    // No GATE row in the county yet: refused, nothing written, every school back on the left.
    {
        app::frmGateCharter picker;
        picker.Load();
        ASSERT_EQ(picker.lstSchools->ListCount(), 2);  // the 'N' charter schools
        picker.lstSchools->setSelected(0, true);
        picker.lists().MoveSchoolsRightGate();
        EXPECT_TRUE(picker.Changed());
        presenter_.answerMsgBox(forms::vbOK);
        picker.cmdAddNew_Click();
        EXPECT_EQ(picker.lstSchools->ListCount(), 2);
        EXPECT_FALSE(picker.Changed());
        EXPECT_EQ(count("Gate"), 0);
    }
    gateRow(10980, 0, 1);
    gateRow(98722, 9801004, 0);  // a participating school that is no longer listed left
    app::frmGateCharter picker;
    picker.Load();
    ASSERT_EQ(picker.lstSelected->ListCount(), 1);
    // One school is already on the right and the two from the left join it, which gives the 3
    // charter rows counted after the save. The status row counts 4, as it includes the county
    // office's own row.
    picker.lists().MoveAllSchoolsRightGate();
    presenter_.answerMsgBox(forms::vbOK);
    picker.cmdAddNew_Click();
    EXPECT_EQ(presenter_.messages().back(), "Record(s) saved");
    EXPECT_EQ(count("Gate", "SCHOOL_ID <> 0"), 3);
    // Each under its own district, participation 0.
    EXPECT_EQ(count("Gate", "SCHOOL_ID = 9801005 AND SCHOOL_DISTRICT_ID = 98733 AND "
                            "GateParticipation = 0"), 1);
    auto status = query("SELECT * FROM LEA_FORMS_STATUS WHERE " + lea(10980) + " AND FORM_NO = 131");
    EXPECT_EQ(vb::CLng(status->Value("NUM_RECORD")), 4);
    EXPECT_EQ(vb::CLng(status->Value("CERTIFICATE_NUMBER")), picker.PickerParam().CertKey);

    // A refused write keeps the county's rows as they were and says nothing was saved.
    rwtest::query(db_.databasePath(),
                  "CREATE TRIGGER refuse BEFORE INSERT ON Gate BEGIN SELECT RAISE(ABORT, 'no'); END");
    // The request is now for a single school. Because a save replaces the old rows, a delete that
    // was kept without its insert would leave fewer than 3 charter rows.
    picker.lists().MoveAllSchoolsLeftGate();
    picker.lstSchools->setSelected(0, true);
    picker.lists().MoveSchoolsRightGate();
    answer_ = vb::ErrAction::Ignore;
    // The earlier save already left "Record(s) saved" in the list, so only messages added after
    // this point are examined.
    const size_t before = presenter_.messages().size();
    picker.cmdAddNew_Click();
    EXPECT_EQ(count("Gate", "SCHOOL_ID <> 0"), 3);
    for (size_t i = before; i < presenter_.messages().size(); ++i)
        EXPECT_NE(presenter_.messages()[i], "Record(s) saved");
}

// A school can have two items, one for each table, and they move independently. The item data
// carries both a table index (0 elementary, 1 high school) and the school number, so moving only
// the high school item of 2730133 must set its BRL_SD_NSHS_ADA row to 1 and leave its elementary
// row at 0.
TEST_F(GateAndYouth, FundingModelTakesEachTablesValueFromTheListHoldingItsItem) {
    // School 2730133 has a row in both tables; 9802005 only in the elementary table.
    execute("INSERT INTO QVN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, "
            "SCHOOL_NAME, STAT_TYPE) VALUES (2004, 98, 98765, 2730133, 4, 'Twin Peaks School', 'OPEN')");
    for (const char* t : {"BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA"})
        execute(std::string("INSERT INTO ") + t +
                " (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FundingModel) "
                "VALUES (2004, 2, 98, 98765, 2730133, 0)");
    execute("INSERT INTO BRL_SD_NSES_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, FundingModel) VALUES (2004, 2, 98, 98765, 9802005, 0)");
    // Certificate numbers are read back from these rows after each save, form 111 for the
    // elementary table and 112 for the high school table.
    for (int form : {111, 112})
        execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO) VALUES (2004, 2, 98, 98765, 0, " +
                std::to_string(form) + ")");
    struct Case {
        const char* name;
        std::vector<long> moveRight;  // item data moved to "Fund as Revenue Limit"
        int elementary, high, other;
    };
    const long elem = app::frmFEFHFundingModel::itemData(0, 2730133);
    const long high = app::frmFEFHFundingModel::itemData(1, 2730133);
    const long other = app::frmFEFHFundingModel::itemData(0, 9802005);
    const Case cases[] = {
        {"high school item right, with another school left", {high}, 0, 1, 0},
        {"elementary item right alone", {elem}, 1, 0, 0},
        {"every item right", {elem, high, other}, 1, 1, 1},
        {"every item left", {}, 0, 0, 0},
    };
    app::clsGlobalParam& g = app::globalParam();
    g = context(140, 98765, 3).param;
    g.DistrictName = "Larchmere Unified School District";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A 1 saved by the previous case must not carry over: each case starts from 0 in both
        // tables, with all three items expected in the left list.
        execute("UPDATE BRL_SD_NSES_ADA SET FundingModel = 0");
        execute("UPDATE BRL_SD_NSHS_ADA SET FundingModel = 0");
        app::clsGlobalParam record = g;
        app::frmFEFHFundingModel dialog(record);
        dialog.Load();
        EXPECT_FALSE(dialog.dcoDistrict->isEnabled());
        ASSERT_EQ(dialog.lstNSSSchools->ListCount(), 3);
        for (int i = 0; i < dialog.lstNSSSchools->ListCount(); ++i) {
            const long data = dialog.lstNSSSchools->ItemData(i);
            dialog.lstNSSSchools->setSelected(
                i, std::find(c.moveRight.begin(), c.moveRight.end(), data) != c.moveRight.end());
        }
        dialog.lists().MoveSchoolsRightGate();
        presenter_.answerMsgBox(forms::vbOK);
        dialog.cmdAddNew_Click();
        EXPECT_EQ(presenter_.messages().back(), "Record(s) saved");
        auto model = [&](const char* t, int school) {
            return vb::CLng(query(std::string("SELECT FundingModel FROM ") + t +
                                  " WHERE SCHOOL_ID = " + std::to_string(school))
                                ->Value("FundingModel"));
        };
        EXPECT_EQ(model("BRL_SD_NSES_ADA", 2730133), c.elementary);
        EXPECT_EQ(model("BRL_SD_NSHS_ADA", 2730133), c.high);
        EXPECT_EQ(model("BRL_SD_NSES_ADA", 9802005), c.other);
        for (auto [t, form] : {std::pair{"BRL_SD_NSES_ADA", 111}, std::pair{"BRL_SD_NSHS_ADA", 112}}) {
            auto rows = query(std::string("SELECT * FROM ") + t + " ORDER BY SCHOOL_ID");
            EXPECT_FALSE(rows->Value("CERT_KEY").isNull());
            // The table name is set on a copy, so it does not reach the global parameters through
            // g and affect the next table or case.
            app::clsGlobalParam keyed = g;
            keyed.formname = t;
            const int32_t expected = app::GetGroupCertKey(rows, app::GetSortOrder(keyed, t));
            EXPECT_EQ(vb::CLng(query("SELECT CERTIFICATE_NUMBER FROM LEA_FORMS_STATUS WHERE "
                                     "FORM_NO = " + std::to_string(form))
                                   ->Value("CERTIFICATE_NUMBER")),
                      expected)
                << t;
        }
    }
    EXPECT_TRUE(reports_.empty()) << reports_.front().description;
}

TEST_F(GateAndYouth, DistrictAdaLookupsSumTheScreensDistrictAndGiveZeroForNullOrNoRow) {
    app::clsGlobalParam gp = context(111, 98765, 3).param;
    EXPECT_EQ(app::GetElemTotalAda(gp), 0);
    execute("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
            "ELEM_REGSCHL_KINDER, ELEM_REGSCHL_GRADE1TO3, ELEM_REGSCHL_GRADE4TO6, "
            "ELEM_REGSCHL_GRADE7TO8, ELEM_REGSCHL_OPP, ELEM_REGSCHL_HOME, ELEM_SP_EDU_SP_DAY_CLASS, "
            "ELEM_EXT_YEAR_SP_EDU_DAY_CLASS, HIGH_REGSCHL_GRADE9TO12) VALUES "
            "(2004, 2, 98, 98765, 0, 10, 20, 30, 40, 1, 2, 3, 4, 50)");
    // 10 + 20 + 30 + 40 + 1 + 2 + 3 + 4 = 110; the 50 in the high school column stays out.
    EXPECT_DOUBLE_EQ(app::GetElemTotalAda(gp), 110);
    // HIGH_REGSCHL_OPP and the others are Null: the database's sum is Null.
    EXPECT_DOUBLE_EQ(app::GetHighTotalAda(gp), 0);
    // The row for 98765 is still there, so a sum that ignored the district would give 110 here.
    gp.DistrictID = 98711;
    EXPECT_EQ(app::GetElemTotalAda(gp), 0);
}

}  // namespace
