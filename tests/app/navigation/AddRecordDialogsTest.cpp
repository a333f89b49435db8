// The add-record dialogs as an entry screen opens them: the choice is checked, a choice the
// screen's table already holds is refused, and the choice comes back as the dialog's result.

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QTest>

#include "NavFixture.h"
#include "app/navigation/frmAddSchool.h"
#include "app/navigation/frmNewRec.h"
#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/DataCombo.h"
#include "forms/Label.h"

namespace navtest {
namespace {

using app::frmNewRec;
using app::NewRecordRequest;
using app::NewRecordResult;

class AddRecordDialogsTest : public NavTest {
  protected:
    void SetUp() override {
        NavTest::SetUp();
        exec(
            "CREATE TABLE NewRecTarget (county_id LONG, school_district_id LONG, fiscal_year "
            "LONG, period_id LONG, school_id LONG, res_county_id LONG, res_school_district_id "
            "LONG, ROP LONG, ROP_district LONG, TaxType LONG, type LONG, form_no LONG)");
        exec(
            "CREATE TABLE IF NOT EXISTS InfantFundingAllocation (county_id LONG, "
            "school_district_id LONG, fiscal_year LONG, period_id LONG, school_id LONG, "
            "SelpaAUDist LONG, SelpaAUDistSchoolId LONG)");
    }

    // Opens the dialog for the program-wide record; `use` plays the user.
    NewRecordResult ask(std::function<void(frmNewRec&)> use, int16_t infantPage = 0) {
        presenter_.answerModal([use](forms::Form& f) { use(dynamic_cast<frmNewRec&>(f)); });
        NewRecordRequest request;
        g().CopyTo(request.GParam);
        request.Table = "NewRecTarget";
        request.InfantFundingPage = infantPage;
        request.SelpaId = "SR98";
        return frmNewRec::AddNewRecord(request);
    }
    // The residence dialog of a unified district's screen, shown and active, the county of
    // residence chosen; `use` plays the user.
    NewRecordResult askShown(std::function<void(frmNewRec&)> use) {
        app::clsGlobalParam& p = atLea(3, 3, 98765);
        p.FormNo = 22;
        p.DistrictType = "UNIF";
        return ask([use](frmNewRec& d) {
            d.show();
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            d.dcoRES_COUNTY_ID->setText("Larchmere County");
            use(d);
        });
    }
    // Presses Add Record expecting the message.
    void addRefused(frmNewRec& d, const char* message) {
        presenter_.answerMsgBox(forms::vbOK);
        d.cmdAddNew->click();
        EXPECT_EQ(presenter_.last().text.toStdString(), message);
        EXPECT_TRUE(d.isVisible());
    }
};

TEST_F(AddRecordDialogsTest, ResidenceChoiceIsCheckedRefusedAsDuplicateAndHandedBack) {
    app::clsGlobalParam& p = atLea(3, 3, 98765);
    p.FormNo = 22;
    p.DistrictType = "UNIF";
    p.CountyName = "Larchmere County";
    NewRecordResult r = ask([&](frmNewRec& d) {
        addRefused(d, "Please select County of Residence");
        d.dcoRES_COUNTY_ID->setText("Larchmere County");
        // The lower list follows the county: the districts whose grades overlap, not basic aid.
        EXPECT_EQ(d.dcoRES_SCHOOL_DISTRICT_ID->ListCount(), 3);
        addRefused(d, "Please select District of Residence");
        d.dcoRES_SCHOOL_DISTRICT_ID->setText("Larchmere Unified School District");
        addRefused(d,
                   "The residence school district can not be the same as the school district "
                   "attendance. Please select a different district of residence");
        d.dcoRES_SCHOOL_DISTRICT_ID->setText("North Larchmere Union High School District");
        d.cmdAddNew->click();
    });
    EXPECT_TRUE(r.Added);
    EXPECT_EQ(r.ResCountyId, 98);
    EXPECT_EQ(r.ResDistrictId, 98722);
    EXPECT_EQ(count("NewRecTarget"), 0);  // the dialog writes nothing

    exec(
        "insert into NewRecTarget (county_id, school_district_id, fiscal_year, period_id, "
        "school_id, res_county_id, res_school_district_id) values (98, 98765, 2004, 1, 0, 98, "
        "98722)");
    r = ask([&](frmNewRec& d) {
        d.dcoRES_COUNTY_ID->setText("Larchmere County");
        d.dcoRES_SCHOOL_DISTRICT_ID->setText("North Larchmere Union High School District");
        addRefused(d, "Record already exists for this selection");
        d.cmdCancel->click();
    });
    EXPECT_FALSE(r.Added);
    EXPECT_EQ(r.ResCountyId, 0);
}

TEST_F(AddRecordDialogsTest, EnterInAListPressesAddRecord) {
    NewRecordResult r = askShown([&](frmNewRec& d) {
        d.dcoRES_SCHOOL_DISTRICT_ID->setText("North Larchmere Union High School District");
        d.dcoRES_SCHOOL_DISTRICT_ID->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(r.Added);
    EXPECT_EQ(r.ResDistrictId, 98722);
}

// Escape with the district list open closes the list, wherever the key is delivered: to the list
// (as the toolkit delivers a typed key), to the combo, or to the window (as keys typed ahead are
// delivered once the window is ready); with the list closed it is the dialog's Cancel.
TEST_F(AddRecordDialogsTest, EscapeOnTheOpenListClosesTheListOnly) {
    NewRecordResult r = askShown([&](frmNewRec& d) {
        QComboBox* list = d.dcoRES_SCHOOL_DISTRICT_ID;
        list->setFocus();
        const std::pair<const char*, QWidget*> deliveries[] = {
            {"to the list", list->view()},
            {"to the combo", list},
            {"to the window", &d},
        };
        for (const auto& [name, receiver] : deliveries) {
            SCOPED_TRACE(name);
            list->showPopup();
            ASSERT_TRUE(QTest::qWaitFor([&] { return list->view()->isVisible(); }));
            QTest::keyClick(receiver, Qt::Key_Escape);
            EXPECT_FALSE(list->view()->isVisible());
            ASSERT_TRUE(d.isVisible());
        }
        QTest::keyClick(list, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_FALSE(r.Added);
}

TEST_F(AddRecordDialogsTest, SelpaChoicesComeBackAsWholeIds) {
    // A SELPA AU of the county: its district, school and the county it lies in.
    atLea(2, 2, 10980).FormNo = 88;
    NewRecordResult r = ask([&](frmNewRec& d) {
        EXPECT_FALSE(d.dcoRES_COUNTY_ID->isVisible());
        EXPECT_EQ(d.Label1->Caption(), "SELPA");
        addRefused(d, "Please select a SELPA");
        d.dcoRES_SCHOOL_DISTRICT_ID->setText("Larchmere County SELPA");
        d.cmdAddNew->click();
    });
    EXPECT_TRUE(r.Added);
    EXPECT_EQ(r.ResDistrictId, 10980);
    EXPECT_EQ(r.SelectedSchoolId, 9809001);
    EXPECT_EQ(r.ResCountyId, 98);

    // Infant funding: the allocation page chooses a SELPA member district of the LEA's region.
    atLea(5, 5, 10980, 9809001).FormNo = 102;
    r = ask(
        [&](frmNewRec& d) {
            EXPECT_EQ(d.Label1->Caption(), "Select SELPA district");
            addRefused(d, "Please select a SELPA district");
            d.dcoRES_SCHOOL_DISTRICT_ID->setText("Larchmere Unified School District");
            d.cmdAddNew->click();
        },
        1);
    EXPECT_EQ(r.SelpaDistrictId, 98765);
    EXPECT_EQ(r.SelpaDistrictSchoolId, 0);
    // Neither page: no list at all.
    r = ask([&](frmNewRec& d) {
        addRefused(d, "Please select District of Residence");
        d.cmdCancel->click();
    });
    EXPECT_FALSE(r.Added);
}

TEST_F(AddRecordDialogsTest, BlockGrantTypesAndTheTaxSentence) {
    app::clsGlobalParam& p = atLea(4, 4, 98711, 9801002);
    p.DistrictType = "ELEMENTARY";
    p.CountyName = "Larchmere County";
    p.DistrictName = "Brackenridge Elementary School District";
    // The unified form and the elementary and high school form open the same screen.
    for (int32_t form : {45, 43}) {
        SCOPED_TRACE(form);
        p.FormNo = form;
        NewRecordResult r = ask([&](frmNewRec& d) {
            EXPECT_EQ(d.Combo1->ListCount(), 2);
            EXPECT_TRUE(d.Option1->Value());
            addRefused(d, "Please select a Type");
            d.Combo1->setText("Supplemental Instructional Hours");
            d.cmdAddNew->click();
        });
        EXPECT_TRUE(r.Added);
        EXPECT_EQ(r.BlockGrantRecordType, 2);
        EXPECT_EQ(r.ResDistrictId, 98711);
    }
    p.DistrictType = "SELPA AU";
    ask([&](frmNewRec& d) {
        EXPECT_EQ(d.Combo1->ListCount(), 0);
        addRefused(d, "Please select a Type");
        d.cmdCancel->click();
    });

    atLea(2, 2, 10980).FormNo = 29;
    for (int period : {1, 3}) {
        g().ReportPeriod = period;
        ask([&](frmNewRec& d) {
            EXPECT_EQ(d.Label5->Caption(), "Report amount of taxes being ");
            EXPECT_EQ(d.Label6->Caption(), period == 3 ? "received from :" : "disbursed to :");
            d.cmdCancel->click();
        });
    }
}

TEST_F(AddRecordDialogsTest, AddSchoolOffersSchoolsOfAPassedAdaScreen) {
    exec(
        "CREATE TABLE AddSchoolTarget (county_id LONG, school_district_id LONG, fiscal_year "
        "LONG, period_id LONG, school_id LONG, Type LONG)");
    atLea(3, 3, 98765);
    app::AddSchoolRequest request;
    request.SmallSchoolKind = 1;
    request.Table = "AddSchoolTarget";
    auto open = [&](std::function<void(app::frmAddSchool&)> use, bool refused = false) {
        g().CopyTo(request.GParam);
        presenter_.answerModal([use](forms::Form& f) {
            // The refusals come when the dialog becomes active.
            QEvent activate(QEvent::WindowActivate);
            if (f.Loaded()) QApplication::sendEvent(&f, &activate);
            QCoreApplication::sendPostedEvents(&f, QEvent::MetaCall);  // the window's Activate
            if (f.Loaded()) use(dynamic_cast<app::frmAddSchool&>(f));
        });
        if (refused) presenter_.answerMsgBox(forms::vbOK);
        return app::frmAddSchool::AddSchool(request);
    };
    auto refusedAtOnce = [&](const char* message) {
        EXPECT_FALSE(open([](app::frmAddSchool&) { ADD_FAILURE() << "the dialog stayed"; }, true));
        EXPECT_EQ(presenter_.last().text.toStdString(), message);
    };
    refusedAtOnce("You must have data in Necessary Small Elementary School - ADA\r\n");

    exec(
        "insert into BRL_SD_NSES_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID) values (2004, 1, 98, 98765, 9802005)");
    exec(
        "insert into LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, FORM_NO, NUM_RECORD, NUM_ERROR, LAST_MODIFIED_DATE, LAST_EDIT_CHECK_DATE) "
        "values (2004, 1, 98, 98765, 0, 111, 1, 0, '2004-10-01 10:00:00', '2004-09-30')");
    refusedAtOnce(
        "Necessary Small Elementary School - ADA has not passed the edit check process.\r\nRecord "
        "cannot be added.\r\n");

    // Checked at the very time of the last change: passed.
    exec(
        "update LEA_FORMS_STATUS set LAST_EDIT_CHECK_DATE = LAST_MODIFIED_DATE where FORM_NO = "
        "111");
    exec("insert into AddSchoolTarget values (98, 98765, 2004, 1, 9802005, 1)");
    std::optional<int32_t> school = open([&](app::frmAddSchool& d) {
        presenter_.answerMsgBox(forms::vbOK);
        d.cmdAddNew->click();
        EXPECT_EQ(presenter_.last().text, "Select a school");
        d.dcoSchool_name->setText("Larchmere Elementary School");
        presenter_.answerMsgBox(forms::vbOK);
        d.cmdAddNew->click();
        EXPECT_EQ(presenter_.last().text, "Record already exists for this selection");
        // A row of another kind is no duplicate.
        exec("update AddSchoolTarget set Type = 2");
        d.cmdAddNew->click();
    });
    EXPECT_EQ(school, 9802005);
    EXPECT_TRUE(app::navigationState().RevalidateReminderShown);
}

}  // namespace
}  // namespace navtest
