// The ROC/P special education screen (Larchmere Unified) and the charter additional-funding
// screen (Sycamore Ridge Charter Academy) over the demo database.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/data/DataFixture.h"
#include "app/data/modValidationCalculation.h"
#include "app/screens/programs/ctlEDS_CS_1.h"
#include "app/screens/programs/ctlSE_SDCOE_ROCPH_1.h"
#include "app/screens/programs/frmEDS_CS.h"
#include "app/screens/programs/frmSE_SDCOE_ROCPH.h"
#include "app/screens/common/EntryPages.h"
#include "forms/Menu.h"
#include "support/StagedComponents.h"
#include "vb/Conversion.h"

namespace {

// The page is built directly, with no screen and no database, so SetLEAType is exercised alone. Of
// the three periods only 3 opens the expenditure boxes, while the attendance boxes are open in
// each.
TEST(ProgramPages, ExpendituresOpenOnlyAtTheAnnualPeriod) {
    struct Case {
        int period;
        bool expenditures;
    };
    const Case cases[] = {{1, false}, {2, false}, {3, true}};
    for (const Case& c : cases) {
        // Each case needs a new page: the rule does not reopen what it has closed, so a page
        // already used for period 1 would fail the case for period 3.
        app::ctlSE_SDCOE_ROCPH_1 page;
        app::clsGlobalParam gp;
        gp.ReportPeriod = c.period;
        app::SetLEAType(page, gp);
        for (const char* column : {"ADA_HADICAPPED_PERSONS", "ADA_DEAF_PERSONS", "ADA_ORTHO_HANDICAP"}) {
            EXPECT_TRUE(page.Box(column)->isEnabled()) << c.period << column;
        }
        for (const char* column : {"EXP_HADICAPPED_PERSONS", "EXP_DEAF_PERSONS", "EXP_ORTHO_HANDICAP"}) {
            EXPECT_EQ(page.Box(column)->isEnabled(), c.expenditures) << c.period << column;
        }
        // The totals take no input in any period.
        EXPECT_FALSE(page.Box("ADA_TOT")->isEnabled());
        EXPECT_FALSE(page.Box("EXP_TOT")->isEnabled());
    }
    // A box closed for P-1 stays closed when the rule runs again.
    app::ctlSE_SDCOE_ROCPH_1 page;
    app::clsGlobalParam gp;
    gp.ReportPeriod = 1;
    app::SetLEAType(page, gp);
    gp.ReportPeriod = 3;
    app::SetLEAType(page, gp);
    EXPECT_FALSE(page.Box("EXP_DEAF_PERSONS")->isEnabled());
}

// Tests open a screen for one district or school and period, save through cmdRecalculate, then
// compare the stored data row with its LEA_FORMS_STATUS row and with what the screen holds.
class ProgramScreens : public apptest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        rwtest::registerStagedComponents();
        ASSERT_TRUE(app::ComponentStatus(2004, 3));
    }
    void TearDown() override {
        // Emptied first, so that the screen is gone before the base fixture's teardown runs.
        widget_.reset();
        DataTest::TearDown();
    }
    // A school of 0 selects the district's own form. PeriodText reads "Annual" whatever the period
    // argument is, which is why the caption expected for period 1 still contains "Annual".
    app::ScreenContext context(int formNo, int32_t district, int32_t school, int period) {
        app::ScreenContext c;
        app::clsGlobalParam& gp = c.param;
        gp.ReportYear = 2004;
        gp.ReportPeriod = period;
        gp.CountyID = 98;
        gp.DistrictID = district;
        gp.SchoolId = school;
        gp.FormNo = formNo;
        gp.UserGroup = 3;
        gp.FormDisplayName = "Screen";
        gp.FiscalYearText = "2004-05";
        gp.PeriodText = "Annual";
        gp.CountyName = "Larchmere County";
        gp.DistrictName = "Larchmere Unified School District";
        gp.SchoolName = "Sycamore Ridge Charter Academy";
        return c;
    }
    // The screen belongs to widget_, so the returned reference must not be used after another
    // open() or after TearDown().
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
    // A failed ASSERT_TRUE leaves this helper but not the calling test, so later failures there
    // may only be the result of a box that was never filled.
    void type(forms::entry::EntryPage& page, const char* column, const char* text) {
        forms::NumBox* box = page.Box(column);
        ASSERT_TRUE(box && box->isEnabled()) << column;
        box->SetFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    ado::RecordsetPtr rows(const std::string& table, const std::string& where) {
        return query("SELECT * FROM " + table + " WHERE " + where);
    }

    std::unique_ptr<forms::Form> widget_;
};

TEST_F(ProgramScreens, SpecialEducationSaveStoresTheTotalsAndItsStatus) {
    const std::string lea =
        "FISCAL_YEAR = 2004 AND PERIOD_ID = 3 AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 98765";
    auto& screen = open<app::frmSE_SDCOE_ROCPH>(context(130, 98765, 0, 3));
    auto& page = *screen.ctlSE_SDCOE_ROCPH_11();
    type(page, "ADA_HADICAPPED_PERSONS", "1.25");
    type(page, "ADA_DEAF_PERSONS", "2.5");
    // This box accepts typing because the screen was opened for period 3; at 1 or 2 it would be
    // disabled and type() would fail.
    type(page, "EXP_ORTHO_HANDICAP", "1000");
    screen.cmdRecalculate->click();
    EXPECT_TRUE(reports_.empty()) << reports_.front().description;
    auto row = rows("SE_SDCOE_ROCPH", lea);
    ASSERT_EQ(row->RecordCount(), 1);
    EXPECT_EQ(vb::CLng(row->Value("SCHOOL_ID")), 0);
    // 1.25 + 2.5 = 3.75; the attendance box left untouched adds nothing.
    EXPECT_DOUBLE_EQ(vb::CDbl(row->Value("ADA_TOT")), 3.75);
    EXPECT_DOUBLE_EQ(vb::CDbl(row->Value("EXP_TOT")), 1000);
    EXPECT_DOUBLE_EQ(page.ColumnValue("ADA_TOT"), 3.75);
    auto status = rows("LEA_FORMS_STATUS", lea + " AND FORM_NO = 130");
    EXPECT_EQ(vb::CLng(status->Value("NUM_RECORD")), 1);
    EXPECT_EQ(vb::CLng(status->Value("CERTIFICATE_NUMBER")), screen.GParam().CertKey);
    // A save does not record an edit check for this form, in contrast to frmEDS_CS below.
    EXPECT_TRUE(status->Value("LAST_EDIT_CHECK_DATE").isNull());
    EXPECT_FALSE(screen.Changed());
}

TEST_F(ProgramScreens, AdditionalFundingSaveRecordsTheCheckAndUpdatesItsOneRow) {
    const std::string lea =
        "FISCAL_YEAR = 2004 AND PERIOD_ID = 1 AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 98765 "
        "AND SCHOOL_ID = 9801001";
    auto& screen = open<app::frmEDS_CS>(context(48, 98765, 9801001, 1));
    // No separate check is offered on this screen. The save records one itself, with zero errors
    // and warnings and a check date equal to the modification date.
    EXPECT_FALSE(screen.cmdEditCheck->isEnabled());
    EXPECT_FALSE(screen.Menu("mnuFile_SaveAndCheck")->Enabled());
    EXPECT_EQ(screen.Caption().toStdString(),
              "Screen \\ 2004-05 \\ Annual \\ Larchmere County \\ Larchmere Unified School District "
              "\\ Sycamore Ridge Charter Academy");
    auto& page = *screen.ctlEDS_CS_11();
    // The form is saved twice, and the second pass must update the row written by the first,
    // leaving one row with 135. Without the selectAll() in type(), the new digits would be added
    // to the old 120.
    for (const char* count : {"120", "135"}) {
        type(page, "PUPIL_FREE_MEAL", count);
        type(page, "ENGLISH_LEARNERS", "40");
        screen.cmdRecalculate->click();
    }
    EXPECT_TRUE(reports_.empty()) << reports_.front().description;
    auto row = rows("EDS_CS", lea);
    ASSERT_EQ(row->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(vb::CDbl(row->Value("PUPIL_FREE_MEAL")), 135);
    EXPECT_DOUBLE_EQ(vb::CDbl(row->Value("ENGLISH_LEARNERS")), 40);
    EXPECT_FALSE(row->Value("CERT_KEY").isNull());
    // The same filter serves both tables, as the status row for this form is kept under the school
    // 9801001.
    auto status = rows("LEA_FORMS_STATUS", lea + " AND FORM_NO = 48");
    EXPECT_EQ(vb::CLng(status->Value("NUM_RECORD")), 1);
    EXPECT_EQ(vb::CLng(status->Value("NUM_ERROR")), 0);
    EXPECT_EQ(vb::CLng(status->Value("NUM_WARNING")), 0);
    EXPECT_EQ(vb::CStr(status->Value("LAST_EDIT_CHECK_DATE")),
              vb::CStr(status->Value("LAST_MODIFIED_DATE")));
    EXPECT_EQ(vb::CLng(status->Value("CERTIFICATE_NUMBER")), screen.GParam().CertKey);
}

}  // namespace
