#pragma once
// The ground of the county office residence screen tests: the demo database at P-2 of 2004, the
// staged components, a screen opened with a context of the test's own and an add-record dialog
// that hands back the residences the test lines up, and readers of the stored rows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/data/DataFixture.h"
#include "app/data/modValidationCalculation.h"
#include "app/navigation/NavigationState.h"
#include "app/screens/common/MultiRowScreen.h"
#include "app/screens/common/RecordNavigator.h"
#include "support/StagedComponents.h"
#include "vb/Conversion.h"

namespace coetest {

// The county office of the demo data, and its charter school whose block grant is allocated.
constexpr int32_t kOffice = 10980;
constexpr int32_t kCharter = 9801003;

class ResidenceTest : public apptest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        rwtest::registerStagedComponents();
        ASSERT_TRUE(app::ComponentStatus(2004, 2));
    }
    void TearDown() override {
        screen_.reset();
        app::resetNavigationState();
        DataTest::TearDown();
    }

    static app::ScreenContext context(int formNo, const char* code, int32_t district = 98000,
                                      int32_t school = 0) {
        app::ScreenContext c;
        app::clsGlobalParam& gp = c.param;
        gp.ReportYear = 2004;
        gp.ReportPeriod = 2;
        gp.CountyID = 98;
        gp.DistrictID = district;
        gp.SchoolId = school;
        gp.FormNo = formNo;
        gp.formname = code;
        gp.FormDisplayName = "County Office ADA";
        gp.FiscalYearText = "2004-05";
        gp.PeriodText = "P-2";
        gp.CountyName = "Larchmere County";
        gp.DistrictName = "Larchmere County Office of Education";
        return c;
    }

    // Shows a screen made from the context, its add-record dialog answering from choices_.
    template <class Screen>
    Screen& open(app::ScreenContext c, const std::string& table) {
        return show(std::make_unique<Screen>(std::move(c)), table);
    }
    template <class Screen>
    Screen& show(std::unique_ptr<Screen> made, const std::string& table) {
        Screen& screen = *made;
        screen_ = std::move(made);
        screen.addRecordDialog = [this, table](const app::NewRecordRequest& request) {
            EXPECT_EQ(request.Table, table);
            app::NewRecordResult r;
            if (choices_.empty()) return r;
            r.Added = true;
            r.ResCountyId = 98;
            r.ResDistrictId = choices_.front();
            choices_.erase(choices_.begin());
            return r;
        };
        screen.Show();
        screen.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&screen));
        QApplication::processEvents();
        return screen;
    }

    void type(forms::entry::EntryPage& page, const char* column, const char* text) {
        forms::NumBox* box = page.Box(column);
        ASSERT_TRUE(box && box->isEnabled()) << column;
        box->SetFocus();
        QTest::keyClicks(box, text);
    }
    QString counter() const { return screen_->navigator().Text2->Text(); }

    // The status row's columns joined by "|" ("<Null>" for Null), or "<none>".
    std::string status(int form, const char* columns, int32_t district = 98000,
                       int32_t school = 0) {
        auto rs = query(std::string("SELECT ") + columns +
                        " FROM LEA_FORMS_STATUS WHERE FISCAL_YEAR = 2004 AND PERIOD_ID = 2 AND "
                        "COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = " +
                        std::to_string(district) + " AND SCHOOL_ID = " + std::to_string(school) +
                        " AND FORM_NO = " + std::to_string(form));
        if (rs->RecordCount() == 0) return "<none>";
        rs->MoveFirst();
        std::string out;
        for (long i = 0; i < rs->Fields().Count(); ++i) {
            const vb::Variant v = rs->Fields()[i].Value();
            out += (i ? "|" : "") + (v.isNull() ? std::string("<Null>") : vb::CStr(v));
        }
        return out;
    }

    std::vector<int32_t> choices_;
    std::unique_ptr<app::MultiRowScreen> screen_;
};

}  // namespace coetest
