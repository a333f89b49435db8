// The logon window: who can log on, what a logon copies into the program-wide record, and how
// the window is prepared.

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "WindowsFixture.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/shell/frmLogon.h"
#include "app/shell/frmMain.h"
#include "forms/Buttons.h"
#include "forms/DataCombo.h"
#include "forms/Label.h"

namespace shelltest {
namespace {

using app::appState;
using app::globalParam;

// Tests that put contacts straight into the database, log on with them through the logon window
// and compare the program-wide record with what the rows say. The phone, fax, address and fiscal
// year are the same for each added contact, so an expected fax of 9165550101 below marks one that
// addContact made.
class LogonTest : public WindowsTest {
  protected:
    void addContact(const std::string& name, int group, int county, int district, int school) {
        exec(
            "INSERT INTO CONTACTS (CONTACT, USER_GROUP, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, PHONE, FAX, EMAIL, FISCAL_YEAR) VALUES ('" +
            name + "', " + std::to_string(group) + ", " + std::to_string(county) + ", " +
            std::to_string(district) + ", " + std::to_string(school) +
            ", '9165550100', '9165550101', 'x@example.org', 2004)");
    }
};

TEST_F(LogonTest, ListsOnlyDistrictAndCharterContactsOfKnownCounties) {
    // The first three are left out for their groups 2, 5 and 7, although their county is known.
    // The next has an accepted group but an unknown county, and the last meets both conditions and
    // must appear.
    addContact("Casey County", 2, 98, 10980, 0);
    addContact("Sam Selpa", 5, 98, 10980, 9809001);
    addContact("Alex Auditor", 7, 98, 10980, 0);
    addContact("Nowhere Ned", 3, 55, 55001, 0);  // a county the LEA directory does not know
    addContact("Avery Brackenridge", 3, 98, 98711, 0);

    app::frmLogon* logon = openLogon();
    // Taken in the order of the list, so the comparison checks the sorting as well: Avery
    // Brackenridge is added last but must stand first.
    QStringList listed;
    for (int i = 0; i < logon->dcmUser->ListCount(); ++i) listed << logon->dcmUser->itemText(i);
    EXPECT_EQ(listed, (QStringList{"Avery Brackenridge", "Dana Whitfield", "Elena Marchetti",
                                   "Felix Amundsen", "Helen Vasquez", "June Okafor",
                                   "Lena Sorensen", "Marcus Delaney", "Owen Pritchard",
                                   "Robin Ostrander", "Tomas Ferreira"}));
    EXPECT_EQ(logon->Caption(), "Logon");
    EXPECT_EQ(logon->lblVersion->Caption(), "Version 2004-4.05");
    EXPECT_EQ(logon->lblSplashName->Caption(), "\n2004 - 05\nTessary\nRollwerk");
}

TEST_F(LogonTest, CopiesTheChosenContactsScopeAndNothingOfThePreviousOne) {
    addContact("Away District", 3, 98, 98799, 0);
    // This district lies in county 98 while its AU_COUNTY is 97. That difference is what must set
    // bDifferentSelpaLocation for its contact.
    exec(
        "INSERT INTO QVN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, "
        "COUNTY_NAME, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, STAT_TYPE, SELPA_AU_REGION, AU_COUNTY) "
        "VALUES (2004, 98, 98799, 0, 3, 'Larchmere County', 'Away Valley School District', "
        "'Away Valley School District', 'OPEN', 'SR97', 97)");
    addContact("Selpa District", 3, 98, 10980, 0);
    // A district number of 0 has no district to look up; the record then shows "County
    // Superintendent" as its name.
    addContact("County Super", 3, 98, 0, 0);
    // District 55555 gets no row in QVN_LEAS here, so the logon must succeed with an empty
    // district name and region.
    addContact("Closed District", 3, 98, 55555, 0);

    struct Case {
        const char* contact;
        int group, county, district, school;
        const char* region;
        bool selpaAu, otherCounty;
        const char* districtName;
        const char* fax;
    };
    // The order matters: one record is filled again and again, so a value that a logon forgets to
    // reset shows up in the next case. Dana Whitfield leaves region SR98 and a fax behind, and the
    // case after it expects both to be empty.
    const Case cases[] = {
        {"Dana Whitfield", 3, 98, 98765, 0, "SR98", false, false,
         "Larchmere Unified School District", "9165550143"},
        // After a contact with a SELPA region and a fax: neither survives.
        {"Robin Ostrander", 4, 98, 98765, 9801001, "", false, false,
         "Larchmere Unified School District", ""},
        {"Away District", 3, 98, 98799, 0, "SR97", false, true, "Away Valley School District",
         "9165550101"},
        {"Selpa District", 3, 98, 10980, 0, "SR98", true, false,
         "Larchmere County Office of Education", "9165550101"},
        {"County Super", 3, 98, 0, 0, "", false, false, "County Superintendent", "9165550101"},
        {"Closed District", 3, 98, 55555, 0, "", false, false, "", "9165550101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contact);
        logOnAs(c.contact);
        const app::clsGlobalParam& g = globalParam();
        EXPECT_EQ(g.Username, c.contact);
        EXPECT_EQ(g.EditContact, c.contact);
        EXPECT_EQ(g.LogonUserGroup, c.group);
        EXPECT_EQ(g.UserGroup, c.group);
        EXPECT_EQ(g.CountyID, c.county);
        EXPECT_EQ(g.LogonCountyID, c.county);
        // The same county must reach three fields, and the district and the school two each,
        // because the working scope and the logon scope are kept separately and can part later.
        EXPECT_EQ(g.lnglogonCounty, c.county);
        EXPECT_EQ(g.DistrictID, c.district);
        EXPECT_EQ(g.lnglogonDistrict, c.district);
        EXPECT_EQ(g.SchoolId, c.school);
        EXPECT_EQ(g.EditSchool, c.school);
        EXPECT_EQ(g.CountyName, "Larchmere County");
        EXPECT_EQ(g.LogonCountyName, "Larchmere County");
        EXPECT_EQ(g.AURegion, c.region);
        EXPECT_EQ(g.bSelpaAu, c.selpaAu);
        EXPECT_EQ(g.bDifferentSelpaLocation, c.otherCounty);
        // Stays 0 in each case, even for the district whose row has 97 in AU_COUNTY; the
        // difference is reported through the flag above alone.
        EXPECT_EQ(g.AuCountyId, 0);
        EXPECT_EQ(g.UserDistrictName, c.districtName);
        EXPECT_EQ(g.DistrictName, c.districtName);
        EXPECT_EQ(g.LogonDistrictName, c.districtName);
        EXPECT_EQ(g.EditDistrictName, c.districtName);
        EXPECT_EQ(g.UserFax, c.fax);
        // A record that had no period yet works in P-1.
        EXPECT_EQ(g.ReportPeriod, 1);
        EXPECT_EQ(g.PeriodText, "P-1");
        // Logs out so that the next case starts at a logon window again, with the values of this
        // case still able to leak into it.
        logOut();
    }
    // An error that was trapped on the way would not have stopped the logon, so it is looked for
    // separately.
    EXPECT_TRUE(trappedErrors_.empty());
}

TEST_F(LogonTest, CharterContactGetsItsSchoolsName) {
    logOnAs("Robin Ostrander");
    // The contact's row holds just the school's number, 9801001; the name has to be looked up from
    // it during the logon.
    EXPECT_EQ(globalParam().EditSchoolName, "Sycamore Ridge Charter Academy");
    EXPECT_EQ(globalParam().logonUserid, 2);
}

TEST_F(LogonTest, NoContactChosenAsksForOne) {
    app::frmLogon* logon = openLogon();
    presenter_.answerMsgBox(forms::vbOK);
    logon->cmdLogon->click();
    EXPECT_EQ(presenter_.last().text, "Please select Username");
    EXPECT_EQ(presenter_.last().title, "Rollwerk");
    EXPECT_EQ(presenter_.last().buttons, forms::vbInformation);
    EXPECT_TRUE(logon->isVisible());
    // The main window must not even have been created, which is stricter than its being hidden.
    EXPECT_EQ(app::frmMain::Existing(), nullptr);
}

TEST_F(LogonTest, AFailedCopyStaysInTheLogonWindow) {
    // A complete logon first, so that the record holds a region that the failed one must clear.
    logOnAs("Dana Whitfield");
    logOut();
    app::frmLogon* logon = shownLogon();
    ASSERT_NE(logon, nullptr);
    logon->dcmUser->setText("Robin Ostrander");
    // With the table renamed, the logon fails when it looks up the district. The table gets its
    // name back before the first assertion, because a failed ASSERT leaves the test at once and
    // would leave it renamed.
    exec("ALTER TABLE QVN_LEAS RENAME TO QVN_LEAS_AWAY");
    presenter_.answerMsgBox(forms::vbOK);
    logon->cmdLogon->click();
    exec("ALTER TABLE QVN_LEAS_AWAY RENAME TO QVN_LEAS");

    // One message for the whole failure, and then the user is back in the logon window, free to
    // try again.
    ASSERT_EQ(presenter_.calls().size(), 1u);
    EXPECT_TRUE(presenter_.last().text.startsWith("The logon could not be completed"));
    EXPECT_TRUE(logon->isVisible());
    EXPECT_FALSE(app::frmMain::Instance().isVisible());
    // The previous contact's district is gone from the record all the same.
    EXPECT_EQ(globalParam().AURegion, "");
}

TEST_F(LogonTest, EnterLogsOn) {
    app::frmLogon* logon = openLogon();
    logon->dcmUser->setText("Dana Whitfield");
    logon->dcmUser->setFocus();
    // The key goes to the edit field inside the list, which is where a user's typing arrives.
    QTest::keyClick(logon->dcmUser->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(app::frmMain::Instance().isVisible());
    EXPECT_EQ(globalParam().Username, "Dana Whitfield");
}

TEST_F(LogonTest, PreselectsANewContactExceptInAMode) {
    appState().NewContactName = "Robin Ostrander";
    app::frmLogon* logon = openLogon();
    EXPECT_EQ(logon->dcmUser->Text(), "Robin Ostrander");
    // The name is used up by the first opening, so a later logon window does not select it again.
    EXPECT_EQ(appState().NewContactName, "");
    EXPECT_EQ(appState().gstrModeCaption, "");

    // Sets the name a second time, now with a mode on: the same name must no longer be selected.
    appState().NewContactName = "Robin Ostrander";
    appState().gstrModeSplash = "Forecasting Mode\r\n2004 - 05";
    appState().gstrModeCaption = "Forecasting Mode 2004 - 05";
    globalParam().ForecastingMode = true;
    logon = openLogon();
    EXPECT_EQ(logon->dcmUser->Text(), "");
    // The mode text follows the usual lines after a blank one and keeps its own line break, so
    // both kinds of line break stand in one caption.
    EXPECT_EQ(logon->lblSplashName->Caption(),
              "2004 - 05\nTessary\nRollwerk\n\nForecasting Mode\r\n2004 - 05");
    EXPECT_EQ(appState().gstrModeCaption, "Forecasting Mode 2004 - 05");
}

TEST_F(LogonTest, ByKeyOneEnterLogsOnOnceTheShownNameIsAContacts) {
    struct Case {
        const char* typed;
        const char* contact;  // who is logged on; nullptr: nobody, the name is asked for
    };
    // In the second case the box completes "dana" in the letters typed, yet the record must get
    // the listed spelling. In the last, Q departs from "Dana Whitfield", so the completion falls
    // away and no contact matches.
    const Case cases[] = {
        {"Dana", "Dana Whitfield"},  // completed by the list
        {"dana", "Dana Whitfield"},  // completed in the case typed, taken as listed
        {"Dana Whitfield", "Dana Whitfield"},
        {"Dana Q", nullptr},  // typed on past the completion: no contact of that name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        app::frmLogon* logon = openLogon();
        // The keys are sent to whichever box has the focus, so the window must be active before
        // they are typed.
        logon->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(logon));
        ASSERT_EQ(QApplication::focusWidget(), logon->dcmUser);  // the list comes first
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
        // The presenter is not cleared between cases, so the messages are counted from here.
        const size_t asked = presenter_.calls().size();
        if (!c.contact) presenter_.answerMsgBox(forms::vbOK);
        // A single Enter has to both accept the completed name and log on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (c.contact) {
            EXPECT_FALSE(logon->isVisible());
            ASSERT_TRUE(app::frmMain::Instance().isVisible());
            EXPECT_EQ(globalParam().Username, c.contact);
            EXPECT_EQ(presenter_.calls().size(), asked);
            logOut();
        } else {
            ASSERT_EQ(presenter_.calls().size(), asked + 1);
            EXPECT_EQ(presenter_.last().text, "Please select Username");
            EXPECT_TRUE(logon->isVisible());
            // The cases before this one have already created the main window, so here it may exist
            // as long as it is hidden.
            EXPECT_FALSE(app::frmMain::Existing() && app::frmMain::Existing()->isVisible());
        }
        closeLogons();
    }
}

}  // namespace
}  // namespace shelltest
