// The county office screens by district of residence over the demo database: the county
// community school screen (no edit check, Save records it as passed, form 88's results reset,
// columns closed by the residence's grades) and the county-operated charter screen (totals
// calculated, Check/Save runs its check).

#include "ResidenceFixture.h"
#include "app/screens/coe_residence/ResidencePages.h"
#include "app/screens/coe_residence/ResidenceScreens.h"

namespace {

constexpr const char* kOffice =
    "FISCAL_YEAR = 2004 AND PERIOD_ID = 2 AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 98000 "
    "AND SCHOOL_ID = 0";

using CoeResidenceScreens = coetest::ResidenceTest;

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
    auto& ccse = open<app::frmAttCoeCcSe>(context(88, "ATTCOECCSE"), "AttCoeCcSe");
    app::ctlAttCoeCcSe_1& page = *ccse.ctlAttCoeCcSe_11();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choices_ = {c.district};
        ccse.navigator().cmdAddNew->click();
        EXPECT_EQ(page.Box("SpecialDayClassElementary")->isEnabled(), c.elementaryOpen);
        EXPECT_EQ(page.Box("SpecialDayClassHigh")->isEnabled(), c.highOpen);
        EXPECT_FALSE(page.Box("TotalADAElementary")->isEnabled());
        // Cancel drops the begun row: back to the empty list.
        presenter_.answerMsgBox(forms::vbOK);
        ccse.cmdCancel_Click();
        EXPECT_EQ(ccse.navigator().Text2->Text(), " 0 of 0 ");
    }
    // A resize keeps the residence's blocking.
    choices_ = {98722};
    ccse.navigator().cmdAddNew->click();
    ccse.Resize();
    EXPECT_FALSE(page.Box("SpecialDayClassElementary")->isEnabled());
}

TEST_F(CoeResidenceScreens, CountyCommunitySchoolSaveRecordsTheCheckAndResetsForm88) {
    presenter_.answerMsgBox(forms::vbOK);
    auto& ccse = open<app::frmAttCoeCcSe>(context(88, "ATTCOECCSE"), "AttCoeCcSe");
    EXPECT_FALSE(ccse.cmdEditCheck->isEnabled());
    choices_ = {98711};
    ccse.navigator().cmdAddNew->click();
    EXPECT_FALSE(ccse.cmdEditCheck->isEnabled());
    app::ctlAttCoeCcSe_1& page = *ccse.ctlAttCoeCcSe_11();
    type(page, "CountyCommunitySchoolsElemantary", "10.1");
    type(page, "SpecialDayClassElementary", "20.2");
    ccse.cmdRecalculate_Click();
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
    ccse.cmdEditCheck_Click();
    EXPECT_EQ(status(88, "NUM_ERROR"), "0");

    // Deleting the last row resets the status; form 88's results read unchecked.
    presenter_.answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    ccse.cmdDelete_Click();
    EXPECT_EQ(count("AttCoeCcSe", kOffice), 0);
    EXPECT_EQ(status(88, "NUM_RECORD, NUM_ERROR, LAST_EDIT_CHECK_DATE"), "<Null>|<Null>|<Null>");
}

TEST_F(CoeResidenceScreens, CharterScreenCalculatesTotalsAndChecksItsRows) {
    presenter_.answerMsgBox(forms::vbOK);
    auto& chccse = open<app::frmAttCoeCHCcSe>(context(47, "ATTCOECHCCSE"), "AttCoeCHCcSe");
    EXPECT_EQ(chccse.spec().pages.front().helpContext, 144);
    choices_ = {98722};
    chccse.navigator().cmdAddNew->click();
    app::ctlAttCoeCHCcSe_1& page = *chccse.ctlAttCoeCHCcSe_11();
    type(page, "CountyCommunitySchoolsHigh", "5");
    type(page, "ClassCountyCommunitySchoolsHigh", "6");
    // The check finds A-2 above A-1 in the high-school column and shows its list.
    presenter_.answerModal([](forms::Form& list) { list.Unload(); });
    chccse.cmdEditCheck_Click();
    auto row = query("SELECT TotalADAHigh, ClassTotalADAHigh, ResCountyName, ResSchoolDistName "
                     "FROM AttCoeCHCcSe WHERE " + std::string(kOffice));
    ASSERT_EQ(row->RecordCount(), 1);
    row->MoveFirst();
    // The new row takes its residence's names into the table's own name columns.
    EXPECT_EQ(vb::CStr(row->Value("ResCountyName")), "Larchmere County");
    EXPECT_EQ(vb::CStr(row->Value("ResSchoolDistName")), "North Larchmere Union High School District");
    EXPECT_EQ(vb::CStr(row->Value("TotalADAHigh")), "5");
    EXPECT_EQ(vb::CStr(row->Value("ClassTotalADAHigh")), "6");
    EXPECT_EQ(status(47, "NUM_RECORD, NUM_ERROR"), "1|1");
    EXPECT_EQ(count("Error_Log", "LineName = 'A-2' AND ResSchoolID = 98722"), 1);
}

}  // namespace
