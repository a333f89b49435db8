// The batch screen driven as a user drives it: the types a logon group may run, Start's checks,
// a run with its log, Delete, Abort and the close request during a run. Every message is
// scripted and read back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BatchFixture.h"
#include "app/batch/BatchScreen.h"
#include "forms/Presenter.h"
#include "support/TestPresenter.h"

namespace batchtest {
namespace {

using app::batch::BatchScreen;

// Drives a BatchScreen through its public calls against the fixture's database, with waiting,
// pumping and log display replaced by callbacks into the fixture. open() builds and loads the
// screen, a test then arranges figures and queues message box answers, and start(),
// deleteWorksheets() or abort() is judged by state(), the messages, the logs and row counts.
// Answers have to be queued before the call that asks for them. Code placed in onPump runs while
// start() is still on the stack, which is how a test acts during a run. The callbacks capture the
// fixture, so a screen must not outlive it.
class Screen : public BatchTest {
  protected:
    // The opener's context: a logon of the group over Larchmere County, P-2 of 2004.
    app::clsGlobalParam context(int group, int district, int school = 0) {
        // The chosen and the logon ids get the same values, so the screen opens on the logon's own
        // district and school.
        app::clsGlobalParam gp;
        gp.LogonUserGroup = group;
        gp.ReportYear = 2004;
        gp.ReportPeriod = 2;
        gp.CountyID = 98;
        gp.DistrictID = district;
        gp.lnglogonCounty = 98;
        gp.lnglogonDistrict = district;
        gp.SchoolId = school;
        gp.lnglogonSchool = school;
        return gp;
    }
    std::unique_ptr<BatchScreen> open(int group, int district, int school = 0) {
        app::batch::BatchScreenServices services;
        services.conn = conn();
        services.calculate = inProcess;
        // Adds up the seconds asked for instead of sleeping, so a run takes no real time and its
        // total wait can be checked.
        services.wait = [this](int seconds) { waited += seconds; };
        // onPump is looked up at each pump, so a test may set or clear it after open(). The test
        // for empty is needed because calling an empty std::function throws.
        services.pump = [this] {
            if (onPump) onPump();
        };
        services.showLog = [this](const std::string& log) { logs.push_back(log); };
        auto screen = std::make_unique<BatchScreen>(context(group, district, school), services);
        screen->load();
        return screen;
    }
    // Worksheet rows the run's clearing would delete.
    void staleRows(int district) {
        // The 99 marks the row as stale, and CERT_KEY stays null, which tells it apart from a row
        // stored by a run.
        exec(
            "INSERT INTO DISTMEALS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, MealsNedy) VALUES (2004, 2, 98, " +
            std::to_string(district) + ", 0, 99)");
    }

    rwtest::TestPresenter presenter;
    std::vector<std::string> logs;
    int waited = 0;
    std::function<void()> onPump;
};

TEST_F(Screen, TheLogonGroupGivesTheTypesAndTheTaxFrame) {
    // The null MiscFund is deliberate: the screen has to show it as 0.
    exec(
        "INSERT INTO DISTLOREV (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, LoPropTax, MiscFund) VALUES (2004, 2, 98, 98765, 0, 1500000, NULL)");
    // The position of a type depends on the group: chooseType(1) means the charter type for group
    // 3 but the district type for group 2. An empty list leaves the selection at -1.
    struct Case {
        int group;
        std::vector<std::string> types;
        bool tax;
    } cases[] = {
        {2, {"County Revenue Limit", "District Revenue Limit", "Charter Revenue Limit"}, false},
        {3, {"District Revenue Limit", "Charter Revenue Limit"}, true},
        {4, {"Charter Revenue Limit"}, false},
        {5, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        auto screen = open(c.group, 98765);
        EXPECT_EQ(screen->state().types, c.types);
        EXPECT_EQ(screen->state().selected, c.types.empty() ? -1 : 0);
        EXPECT_EQ(screen->state().taxEnabled, c.tax);
        EXPECT_EQ(screen->state().windowHeight, 3075);
    }
    auto district = open(3, 98765);
    EXPECT_EQ(district->state().localPropertyTax, 1500000);
    EXPECT_EQ(district->state().miscFund, 0);
    // Position 1 is the charter type here, which disables the tax frame; going back to 0 restores
    // the district type before taxParam() enlarges the window from 3075 to 4890.
    district->chooseType(1);
    EXPECT_FALSE(district->state().taxEnabled);
    district->chooseType(0);
    district->taxParam();
    EXPECT_EQ(district->state().windowHeight, 4890);
    EXPECT_FALSE(district->state().miscEnabled);  // only the annual period takes it
}

TEST_F(Screen, StartChecksWhatTheRunNeedsBeforeClearingAnything) {
    staleRows(98765);
    staleRows(98722);
    struct Case {
        const char* name;
        int group;
        // Runs after load() and before start(), so the cases that delete TAX rows pass only if
        // Start looks at the table itself. In the district case a local property tax of 0 counts
        // as missing, even with 100 beside it.
        std::function<void(BatchScreen&)> arrange;
        std::vector<int> answers;
        std::vector<std::string> messages;
    } cases[] = {
        {"no type to choose",
         5,
         [](BatchScreen&) {},
         {forms::vbOK},
         {"Please select a Batch process type!"}},
        {"a district without its local property taxes",
         3,
         [](BatchScreen& s) { s.setTaxFigures(0, 100); },
         {forms::vbOK},
         {"Local Property Taxes is required!"}},
        {"a county office without district tax rows",
         2,
         [this](BatchScreen& s) {
             // The cases share one database and deletions stay. This one removes only type 1 rows
             // and so must precede the case that empties TAX.
             exec("DELETE FROM TAX WHERE TaxType = 1");
             s.chooseType(1);
         },
         {forms::vbOK},
         {"Local Property Taxes is required! for District to continue the process"}},
        {"a county office without any tax rows",
         2,
         [this](BatchScreen&) { exec("DELETE FROM TAX"); },
         {forms::vbOK},
         {"Local Property Taxes is required! for County and District to continue the process"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter.clear();
        auto screen = open(c.group, 98765);
        c.arrange(*screen);
        for (int answer : c.answers) presenter.answerMsgBox(answer);
        screen->start();
        EXPECT_EQ(presenter.messages(), c.messages);
        EXPECT_TRUE(screen->state().startEnabled);
        // Both stale rows must survive, which shows that the refused Start cleared nothing.
        EXPECT_EQ(count("DISTMEALS"), 2);
        EXPECT_TRUE(logs.empty());
    }

    // Small schools without a selection in the funding model: No ends Start.
    exec(
        "INSERT INTO BRL_SD_NSHS_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, FundingModel) VALUES (2004, 2, 98, 98765, 9802004, 1)");
    presenter.clear();
    auto screen = open(3, 98765);
    // A nonzero local property tax gets Start past the tax check and on to the small school
    // question.
    screen->setTaxFigures(1000, 0);
    presenter.answerMsgBox(forms::vbNo);
    screen->start();
    ASSERT_EQ(presenter.messages().size(), 1u);
    // rfind from position 0 compares only the beginning, leaving the rest of the message open.
    EXPECT_EQ(presenter.messages()[0].rfind("There were no selections made in the Small School "
                                            "Funding Model.  \r\n",
                                            0),
              0u);
    EXPECT_EQ(count("DISTMEALS"), 2);
}

TEST_F(Screen, StartClearsRunsAndShowsTheLogOfTheDistrictsOwnRun) {
    staleRows(98765);
    staleRows(98722);
    unemploymentInputs(98765, 3000);
    auto screen = open(3, 98765);
    screen->setTaxFigures(1000, 0);
    screen->start();
    EXPECT_TRUE(presenter.messages().empty());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("\tLEA - Larchmere Unified School District\r\n"), std::string::npos);
    EXPECT_NE(logs[0].find("Operation Completed.\r\n"), std::string::npos) << logs[0];
    // The district's stale meals row went with the clearing and the run stored its own; the
    // other district's stays.
    EXPECT_EQ(count("DISTMEALS WHERE SCHOOL_DISTRICT_ID = 98765"), 1);
    // The count of 1 above would also hold if the stale row had simply stayed; a filled CERT_KEY
    // proves that the run wrote this one.
    EXPECT_EQ(count("DISTMEALS WHERE SCHOOL_DISTRICT_ID = 98765 AND CERT_KEY IS NOT NULL"), 1);
    EXPECT_EQ(count("DISTMEALS WHERE SCHOOL_DISTRICT_ID = 98722 AND MealsNedy = 99"), 1);
    EXPECT_EQ(count("REVUNEMPLOYMENT WHERE SCHOOL_DISTRICT_ID = 98765 AND TotUnEmpRev = 2000"), 1);
    EXPECT_EQ(waited, 6);
    EXPECT_EQ(screen->state().step, "Calculation Process Completed");
    EXPECT_EQ(screen->state().percent, "100 %");
    EXPECT_TRUE(screen->state().startEnabled);
    EXPECT_FALSE(screen->state().abortEnabled);
}

TEST_F(Screen, ACharterSchoolsStartRunsItsCharterRun) {
    // No tax figures are set: the charter type starts without them and without a message.
    auto screen = open(4, 98765, 9801001);
    screen->start();
    EXPECT_TRUE(presenter.messages().empty());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("\tLEA - Sycamore Ridge Charter Academy\r\n"), std::string::npos);
    EXPECT_EQ(screen->state().step, "Calculation Process Completed");
    EXPECT_EQ(screen->state().barWidth, 7750);
    EXPECT_TRUE(screen->state().startEnabled);
}

TEST_F(Screen, DeleteAsksThenClearsTheTypesWorksheets) {
    staleRows(98765);
    staleRows(98722);
    auto screen = open(2, 98711);  // a county office whose own district id is 98711
    screen->chooseType(1);
    // The first deletion is answered No and keeps both rows, the second Yes.
    presenter.answerMsgBox(forms::vbNo).answerMsgBox(forms::vbYes);
    screen->deleteWorksheets();
    EXPECT_EQ(count("DISTMEALS"), 2);
    screen->deleteWorksheets();
    EXPECT_EQ(presenter.messages(),
              (std::vector<std::string>(
                  2, "Are you sure you want to delete all calculated district revenue limits ?")));
    // Neither row belongs to the logon's own district 98711, so the county office's deletion
    // reaches other districts' rows.
    EXPECT_EQ(count("DISTMEALS"), 0);
    EXPECT_EQ(screen->state().step, "Deletion Completed...");
}

TEST_F(Screen, AbortOrCloseDuringARunStopsItAtTheNextAbortTest) {
    unemploymentInputs(98765, 3000);
    for (bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "close" : "abort");
        presenter.clear();
        logs.clear();
        auto screen = open(3, 98765);
        screen->setTaxFigures(1000, 0);
        bool asked = false;
        // Pumps before Abort is enabled are passed over. The flag is set before the calls below,
        // so any pump from within them returns at once and the request is made once per run.
        onPump = [&] {
            if (asked || !screen->state().abortEnabled) return;
            asked = true;
            if (byClose) {
                // No refuses the close and lets the run go on; Yes accepts it and also stops the
                // run.
                presenter.answerMsgBox(forms::vbNo).answerMsgBox(forms::vbYes);
                EXPECT_FALSE(screen->closeRequest());
                EXPECT_TRUE(screen->closeRequest());
            } else {
                presenter.answerMsgBox(forms::vbYes);
                screen->abort();
                EXPECT_EQ(screen->state().step, "Stopping ...Please wait");
            }
        };
        screen->start();
        // Without this, a run that never pumped with Abort enabled would not be recognised as
        // such.
        EXPECT_TRUE(asked);
        EXPECT_TRUE(logs.empty());  // no closing block after an abort
        EXPECT_EQ(screen->state().step, "");
        EXPECT_TRUE(screen->state().startEnabled);
        EXPECT_EQ(count("REVUNEMPLOYMENT"), 0);  // stopped before the unemployment step
        // The lambda holds references to locals of this pass, so it must be dropped before they go
        // out of scope.
        onPump = nullptr;
    }
}

}  // namespace
}  // namespace batchtest
