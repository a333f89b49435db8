#pragma once
// The district attendance screen over the demo database: the staged components in a temporary
// registry, the status rows the main window would have made, and the screen opened for the
// demo unified district (98 / 98765) with its own record.

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <memory>

#include "app/data/DataFixture.h"
#include "app/data/modValidationCalculation.h"
#include "app/screens/district_attendance/ctlATT_SD_1.h"
#include "app/screens/district_attendance/frmATT_SD.h"
#include "app/status/CertKeys.h"
#include "app/status/clsMyCRC32.h"
#include "support/SqliteQuery.h"
#include "support/StagedComponents.h"

namespace atttest {

constexpr int kCounty = 98;
constexpr int kDistrict = 98765;
constexpr const char* kLea = "FISCAL_YEAR = 2004 AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 98765";

class AttSdScreen : public apptest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        rwtest::registerStagedComponents();
        ASSERT_TRUE(app::ComponentStatus(2004, 1));
        previousReport_ = app::setErrorLogReportPresenter(
            [this](const ado::RecordsetPtr& errors, app::clsGlobalParam&) {
                shownFindings = errors ? errors->RecordCount() : -1;
            });
    }
    void TearDown() override {
        screen_.reset();
        app::setErrorLogReportPresenter(previousReport_);
        DataTest::TearDown();
    }

    // The status rows of the screen's form (never saved) and of the four dependent forms (edit
    // checked, certified), as the main window leaves them.
    void statusRows(int period) {
        execute(
            "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
            "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, PY_REASON_CODE, PY_FORMS_CORRECTED) "
            "VALUES (2004, " +
            std::to_string(period) + ", 98, 98765, 0, 21, 0, 'No')");
        for (int form : {110, 95, 111, 112}) {
            execute(
                "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, NUM_ERROR, "
                "NUM_WARNING, LAST_EDIT_CHECK_DATE, PY_REASON_CODE, PY_FORMS_CORRECTED) "
                "VALUES (2004, " +
                std::to_string(period) + ", 98, 98765, 0, " + std::to_string(form) +
                ", 77, 3, 1, '2004-10-01 00:00:00', 0, 'No')");
        }
    }

    // A saved row with the columns of the later pages filled (the first page's left at 0).
    void savedRow(int period, const std::string& columns = "", const std::string& values = "") {
        execute(
            "INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, ELEM_REGSCHL_KINDER, ELEM_REGSCHL_GRADE1TO3, HIGH_REGSCHL_GRADE9TO12, "
            "HIGH_REGSCHL_CONT, ELEM_EXT_YEAR_SP_EDU_DAY_CLASS, HIGH_EXT_YEAR_SP_EDU_DAY_CLASS, "
            "ExtSpEdSNF56836Elem, ExtSpEdSNF56836High, "
            "HIGH_REG_OCCU_ADA, HIGH_ADULT_EDU_CONCURR, HIGH_ADULT_EDU_NOT_CONCURR, "
            "HIGH_ADULT_STU_18TH_FULL_STUDY, HIGH_ADULT_EDU_CORRECTIONAL, HIGH_ADA_ORVWORK1, "
            "HIGH_ADA_ORVWORK2, ELEM_ADA_IND_STUDY, HIGH_ADA_IND_STUDY, ELEM_CUM_ADA_TOT, "
            "HIGH_CUM_ADA_TOT" +
            columns + ") VALUES (2004, " + std::to_string(period) +
            ", 98, 98765, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 5, 0, 0, 0, 10, 60" + values +
            ")");
    }

    app::ScreenContext context(int period = 1, int low = 0, int high = 12) {
        app::ScreenContext c;
        app::clsGlobalParam& gp = c.param;
        gp.ReportYear = 2004;
        gp.ReportPeriod = period;
        gp.CountyID = kCounty;
        gp.DistrictID = kDistrict;
        gp.SchoolId = 0;
        gp.FormNo = 21;
        gp.formname = "ATT_SD";
        gp.FormDisplayName = "School District Attendance";
        gp.FiscalYearText = "2004-05";
        gp.PeriodText = period == 3 ? "Annual" : "P-" + std::to_string(period);
        gp.CountyName = "Larchmere County";
        gp.DistrictName = "Larchmere Unified School District";
        gp.GradeEditLow = static_cast<int16_t>(low);
        gp.GradeEditHigh = static_cast<int16_t>(high);
        return c;
    }

    app::frmATT_SD& open(app::ScreenContext c) {
        screen_ = std::make_unique<app::frmATT_SD>(std::move(c));
        screen_->Show();
        screen_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
        QApplication::processEvents();  // the Tab that moves into the first page
        return *screen_;
    }
    app::ctlATT_SD_1& page() { return *screen_->ctlATT_SD_11(); }

    // Types into a box as the user does.
    void type(const char* column, const char* text) {
        forms::NumBox* box = page().Box(column);
        ASSERT_NE(box, nullptr) << column;
        ASSERT_TRUE(box->isEnabled()) << column;
        box->SetFocus();
        QTest::keyClicks(box, text);
    }

    // One value of the district's stored rows.
    vb::Variant stored(const std::string& table, const std::string& column,
                       const std::string& where) {
        auto rs = query("SELECT " + column + " AS V FROM " + table + " WHERE " + where);
        return rs->IsEOF() ? vb::Variant::Empty() : rs->Value("V");
    }
    vb::Variant attSd(const std::string& column, int period = 1) {
        return stored("ATT_SD", column,
                      std::string(kLea) + " AND PERIOD_ID = " + std::to_string(period));
    }
    vb::Variant status(int form, const std::string& column, int period = 1) {
        return stored("LEA_FORMS_STATUS", column,
                      std::string(kLea) + " AND PERIOD_ID = " + std::to_string(period) +
                          " AND FORM_NO = " + std::to_string(form));
    }

    // From now on the database refuses every change of the table's rows.
    void refuseUpdates(const std::string& table) {
        rwtest::query(db_.databasePath(), "CREATE TRIGGER refuse_" + table + " BEFORE UPDATE ON " +
                                              table + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }

    // The checksum of a text, as the keys are made.
    static int32_t crc(const std::string& text) { return app::clsMyCRC32().GetCRC32(text); }

    std::unique_ptr<app::frmATT_SD> screen_;
    long shownFindings = -2;
    app::ErrorLogReportPresenter previousReport_;
};

}  // namespace atttest
