// The county office screens by district of residence over the demo database: the county
// community school screen (no edit check, Save records it as passed, form 88's results reset,
// columns closed by the residence's grades) and the county-operated charter screen (totals
// calculated, Check/Save runs its check).

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/data/DataFixture.h"
#include "app/data/modValidationCalculation.h"
#include "app/navigation/NavigationState.h"
#include "app/screens/coe_residence/ResidencePages.h"
#include "app/screens/coe_residence/ResidenceScreens.h"
#include "app/screens/common/RecordNavigator.h"
#include "support/StagedComponents.h"
#include "vb/Conversion.h"

namespace {

constexpr const char* kOffice =
    "FISCAL_YEAR = 2004 AND PERIOD_ID = 2 AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 98000 "
    "AND SCHOOL_ID = 0";

class CoeResidenceScreens : public apptest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        rwtest::registerStagedComponents();
        ASSERT_TRUE(app::ComponentStatus(2004, 2));
    }
    void TearDown() override {
        ccse_.reset();
        chccse_.reset();
        app::resetNavigationState();
        DataTest::TearDown();
    }

    app::ScreenContext context(int formNo, const char* code) {
        app::ScreenContext c;
        app::clsGlobalParam& gp = c.param;
        gp.ReportYear = 2004;
        gp.ReportPeriod = 2;
        gp.CountyID = 98;
        gp.DistrictID = 98000;
        gp.SchoolId = 0;
        gp.FormNo = formNo;
        gp.formname = code;
        gp.FormDisplayName = "County Office ADA";
        gp.FiscalYearText = "2004-05";
        gp.PeriodText = "P-2";
        gp.CountyName = "Larchmere County";
        gp.DistrictName = "Larchmere County Office of Education";
        return c;
    }

    template <class Screen>
    void open(std::unique_ptr<Screen>& screen, app::ScreenContext c, const char* table) {
        screen = std::make_unique<Screen>(std::move(c));
        screen->addRecordDialog = [this, table](const app::NewRecordRequest& request) {
            EXPECT_EQ(request.Table, table);
            app::NewRecordResult r;
            if (choices_.empty()) return r;
            r.Added = true;
            r.ResCountyId = 98;
            r.ResDistrictId = choices_.front();
            choices_.erase(choices_.begin());
            return r;
        };
        screen->Show();
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        QApplication::processEvents();
    }
    void type(forms::entry::EntryPage& page, const char* column, const char* text) {
        forms::NumBox* box = page.Box(column);
        ASSERT_TRUE(box && box->isEnabled()) << column;
        box->SetFocus();
        QTest::keyClicks(box, text);
    }
    std::string status(int form, const char* columns) {
        auto rs = query(std::string("SELECT ") + columns +
                        " FROM LEA_FORMS_STATUS WHERE FISCAL_YEAR = 2004 AND PERIOD_ID = 2 AND "
                        "COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 98000 AND FORM_NO = " +
                        std::to_string(form));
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
    std::unique_ptr<app::frmAttCoeCcSe> ccse_;
    std::unique_ptr<app::frmAttCoeCHCcSe> chccse_;
};

TEST_F(CoeResidenceScreens, ResidenceGradesCloseAColumn) {
    struct Case {
        const char* name;
        int32_t district;
        bool elementaryOpen, highOpen;
    } cases[] = {
        {"grades 0 to 8", 98711, true, false},
        {"grades 9 to 12", 98722, false, true},
        {"a district the directory does not hold", 98799, true, false},
    };
    presenter_.answerMsgBox(forms::vbOK);
    open(ccse_, context(88, "ATTCOECCSE"), "AttCoeCcSe");
    app::ctlAttCoeCcSe_1& page = *ccse_->ctlAttCoeCcSe_11();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choices_ = {c.district};
        ccse_->navigator().cmdAddNew->click();
        EXPECT_EQ(page.Box("SpecialDayClassElementary")->isEnabled(), c.elementaryOpen);
        EXPECT_EQ(page.Box("SpecialDayClassHigh")->isEnabled(), c.highOpen);
        EXPECT_FALSE(page.Box("TotalADAElementary")->isEnabled());
        // Cancel drops the begun row: back to the empty list.
        presenter_.answerMsgBox(forms::vbOK);
        ccse_->cmdCancel_Click();
        EXPECT_EQ(ccse_->navigator().Text2->Text(), " 0 of 0 ");
    }
    // A resize keeps the residence's blocking.
    choices_ = {98722};
    ccse_->navigator().cmdAddNew->click();
    ccse_->Resize();
    EXPECT_FALSE(page.Box("SpecialDayClassElementary")->isEnabled());
}

TEST_F(CoeResidenceScreens, CountyCommunitySchoolSaveRecordsTheCheckAndResetsForm88) {
    presenter_.answerMsgBox(forms::vbOK);
    open(ccse_, context(88, "ATTCOECCSE"), "AttCoeCcSe");
    EXPECT_FALSE(ccse_->cmdEditCheck->isEnabled());
    choices_ = {98711};
    ccse_->navigator().cmdAddNew->click();
    EXPECT_FALSE(ccse_->cmdEditCheck->isEnabled());
    app::ctlAttCoeCcSe_1& page = *ccse_->ctlAttCoeCcSe_11();
    type(page, "CountyCommunitySchoolsElemantary", "10.1");
    type(page, "SpecialDayClassElementary", "20.2");
    ccse_->cmdRecalculate_Click();
    EXPECT_EQ(count("AttCoeCcSe", kOffice), 1);
    auto row = query("SELECT ResCountyName, ResSchoolDistName, TotalADAElementary, CERT_KEY "
                     "FROM AttCoeCcSe WHERE " + std::string(kOffice));
    row->MoveFirst();
    EXPECT_EQ(vb::CStr(row->Value("ResSchoolDistName")), "Brackenridge Elementary School District");
    EXPECT_EQ(vb::CStr(row->Value("TotalADAElementary")), "30.3");
    EXPECT_FALSE(row->Value("CERT_KEY").isNull());
    // The check counts as passed, dated with the save.
    EXPECT_EQ(status(88, "NUM_RECORD, NUM_ERROR, NUM_WARNING, "
                         "LAST_EDIT_CHECK_DATE = LAST_MODIFIED_DATE"),
              "1|0|0|1");
    // Check/Save does nothing.
    ccse_->cmdEditCheck_Click();
    EXPECT_EQ(status(88, "NUM_ERROR"), "0");

    // Deleting the last row resets the status; form 88's results read unchecked.
    presenter_.answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    ccse_->cmdDelete_Click();
    EXPECT_EQ(count("AttCoeCcSe", kOffice), 0);
    EXPECT_EQ(status(88, "NUM_RECORD, NUM_ERROR, LAST_EDIT_CHECK_DATE"), "<Null>|<Null>|<Null>");
}

TEST_F(CoeResidenceScreens, CharterScreenCalculatesTotalsAndChecksItsRows) {
    presenter_.answerMsgBox(forms::vbOK);
    open(chccse_, context(47, "ATTCOECHCCSE"), "AttCoeCHCcSe");
    EXPECT_EQ(chccse_->spec().pages.front().helpContext, 144);
    choices_ = {98722};
    chccse_->navigator().cmdAddNew->click();
    app::ctlAttCoeCHCcSe_1& page = *chccse_->ctlAttCoeCHCcSe_11();
    type(page, "CountyCommunitySchoolsHigh", "5");
    type(page, "ClassCountyCommunitySchoolsHigh", "6");
    // The check finds A-2 above A-1 in the high-school column and shows its list.
    presenter_.answerModal([](forms::Form& list) { list.Unload(); });
    chccse_->cmdEditCheck_Click();
    auto row = query("SELECT TotalADAHigh, ClassTotalADAHigh, Res_School_District_Name FROM "
                     "AttCoeCHCcSe WHERE " + std::string(kOffice));
    ASSERT_EQ(row->RecordCount(), 1);
    row->MoveFirst();
    EXPECT_EQ(vb::CStr(row->Value("TotalADAHigh")), "5");
    EXPECT_EQ(vb::CStr(row->Value("ClassTotalADAHigh")), "6");
    EXPECT_EQ(status(47, "NUM_RECORD, NUM_ERROR"), "1|1");
    EXPECT_EQ(count("Error_Log", "LineName = 'A-2' AND ResSchoolID = 98722"), 1);
}

}  // namespace
