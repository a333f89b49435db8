// The charter and the county runs as their step lists make them: which worksheets each LEA gets,
// in which order, the conditions of single steps, the progress and the log, the abort tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BatchFixture.h"
#include "app/batch/BatchRun.h"
#include "app/batch/CharterRun.h"
#include "app/batch/CountyRun.h"

namespace batchtest {
namespace {

using app::batch::BatchRun;
using app::batch::RunResult;

class OtherRuns : public BatchTest {
  protected:
    app::batch::RunView view() {
        app::batch::RunView v;
        v.showStep = [this](const std::string& s) { shown.push_back(s); };
        v.showProgress = [this](const std::string& p, int w) {
            shown.push_back(p + " " + std::to_string(w));
        };
        v.pump = [this] {
            if (onPump) onPump();
        };
        return v;
    }
    // Every call of a calculation as "<school>:<table>", answered true.
    app::batch::Calculator recorder() {
        return [this](const std::string& table, ado::RecordsetPtr& rs, const ParamCollectionPtr&,
                      std::string*) {
            rs->MoveFirst();
            calls.push_back(vb::CStr(rs->Value("SCHOOL_ID")) + ":" + table);
            return true;
        };
    }
    static app::batch::RunOptions options(const char* type, int16_t group) {
        auto o = districtRun(group);
        o.batchType = type;
        return o;
    }
    bool called(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    std::vector<std::string> shown, calls;
    std::function<void()> onPump;
};

TEST_F(OtherRuns, TheCharterRunTakesEachOpenCharterSchoolThroughItsWorksheets) {
    exec(
        "INSERT INTO SciCs (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
        "VALUES (2004, 2, 98, 10980, 9801003), (2004, 2, 98, 98722, 9801004)");
    exec(
        "INSERT INTO ATT_CS_RL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID) VALUES (2004, 2, 98, 98722, 9801004)");
    const auto o = options(app::batch::kCharterType, 2);
    BatchRun run(conn(), o, view(), recorder());
    const RunResult r = run.run(app::batch::charterLeaQuery(o, 0, 0), app::batch::charterSteps(),
                                app::batch::charterFrame());
    EXPECT_FALSE(r.aborted);
    // Schools in name order, one log line each, every step given the school.
    const size_t harborview = r.log.find("\tLEA - Harborview Charter High School\r\n");
    const size_t sycamore = r.log.find("\tLEA - Sycamore Ridge Charter Academy\r\n");
    ASSERT_NE(harborview, std::string::npos);
    ASSERT_NE(sycamore, std::string::npos);
    EXPECT_LT(harborview, sycamore);
    const auto first = [&](const std::string& school) {
        return std::find_if(calls.begin(), calls.end(),
                            [&](const std::string& c) { return c.rfind(school, 0) == 0; }) -
               calls.begin();
    };
    EXPECT_LT(first("9801004:"), first("9801001:"));
    // The county-program ADA only for the schools of the county office (district ids that
    // begin with 10); the supplemental instruction only for direct-funded schools.
    EXPECT_TRUE(called("9801003:ADAScics"));
    EXPECT_FALSE(called("9801004:ADAScics"));
    EXPECT_TRUE(called("9801001:SuppIns"));
    EXPECT_FALSE(called("9801004:SuppIns"));
    EXPECT_EQ(shown.back(), "100 % 7750");
    EXPECT_EQ(r.closingBlock.rfind("Charter Revenue Limits - Batch Process.. Date & Time:  ", 0),
              0u);
}

// The basic aid supplement step is made for a school whose district is unified, elementary or
// high in the run's year and county; otherwise nothing of it shows.
TEST_F(OtherRuns, TheBasicAidSupplementStepNeedsTheDistrictsTypeOfTheYear) {
    const auto o = options(app::batch::kCharterType, 2);
    const app::batch::StepSpec& supplement = app::batch::charterSteps()[24];
    ASSERT_EQ(supplement.table, "AdaCsBa");
    for (bool typed : {true, false}) {
        SCOPED_TRACE(typed);
        if (!typed) {
            // Unified only in another year's directory.
            exec("UPDATE QVN_LEAS SET DISTRICT_TYPE = 'COMMON' WHERE SCHOOL_DISTRICT_ID = 98765");
            exec(
                "INSERT INTO QVN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                "LEA_TYPE, STAT_TYPE, DISTRICT_TYPE, CHARTER_ID) VALUES (2003, 98, 98765, "
                "9801001, 4, 'OPEN', 'UNIFIED', 'Y')");
        }
        shown.clear();
        BatchRun run(conn(), o, view(), recorder());
        RunResult r;
        EXPECT_TRUE(run.runStep(supplement, 98765, "Sycamore", r, 9801001));
        EXPECT_EQ(shown.empty(), !typed);
    }
}

TEST_F(OtherRuns, AScopeWithoutCharterSchoolsSaysSo) {
    auto o = options(app::batch::kCharterType, 4);
    BatchRun run(conn(), o, view(), recorder());
    const RunResult r = run.run(app::batch::charterLeaQuery(o, 98765, 0),
                                app::batch::charterSteps(), app::batch::charterFrame());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(shown, (std::vector<std::string>{"", " 0"}));
    EXPECT_NE(r.closingBlock.find("\r\n\r\nNo Charter listed\r\n\r\nOperation Completed."),
              std::string::npos);
}

TEST_F(OtherRuns, TheCountyRunCalculatesTheCountyOfficeWithItsBarInTwentyTwoParts) {
    const auto o = options(app::batch::kCountyType, 2);
    BatchRun run(conn(), o, view(), recorder());
    const RunResult r = run.run(app::batch::countyLeaQuery(o), app::batch::countySteps(),
                                app::batch::countyFrame());
    EXPECT_FALSE(r.aborted);
    EXPECT_EQ(r.log.rfind("\tLEA - Larchmere County Office of Education\r\n", 0), 0u);
    // The local revenue and the revenue limit twice, in that order.
    std::vector<std::string> twice;
    for (const std::string& c : calls)
        if (c == "0:CtyLocRev" || c == "0:CtyRevLmt") twice.push_back(c);
    EXPECT_EQ(twice, (std::vector<std::string>{"0:CtyLocRev", "0:CtyRevLmt", "0:CtyLocRev",
                                               "0:CtyRevLmt"}));
    std::vector<std::string> percents;
    for (const std::string& s : shown)
        if (s.find(" %") != std::string::npos) percents.push_back(s.substr(0, s.find(' ')));
    EXPECT_EQ(percents, (std::vector<std::string>{"5",  "9",  "14", "18", "23", "27", "32", "36",
                                                  "41", "45", "50", "55", "59", "64", "68", "73",
                                                  "77", "82", "86", "91", "95", "100"}));
    EXPECT_EQ(shown.back(), "100 % 7815");
}

// The county office's adult education lines reach its adult education worksheet and, through
// it, the office's apportionment summary; every step of the run calculates.
TEST_F(OtherRuns, TheCountyRunTakesTheOfficesAdultEducationLinesIntoItsSummary) {
    exec(
        "INSERT INTO AeCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, Ada) VALUES (2004, 2, 98, 10980, 0, 98, 98765, 4), "
        "(2004, 2, 98, 10980, 0, 98, 98711, 7.5)");
    const auto o = options(app::batch::kCountyType, 2);
    BatchRun run(conn(), o, view(), inProcess);
    const RunResult r = run.run(app::batch::countyLeaQuery(o), app::batch::countySteps(),
                                app::batch::countyFrame());
    EXPECT_EQ(r.failures, 0) << r.log;
    EXPECT_EQ(vb::CDbl(value("SELECT AdultEdADA FROM COUNTYADULTED WHERE SCHOOL_DISTRICT_ID = "
                             "10980 AND PERIOD_ID = 2")),
              11.5);
    const double adultEd = vb::CDbl(value("SELECT AdultEdRevAdjusted FROM COUNTYADULTED"));
    EXPECT_GT(adultEd, 0);
    EXPECT_GE(vb::CDbl(value("SELECT AdltEd FROM APPSUMMARY WHERE SCHOOL_DISTRICT_ID = 10980 AND "
                             "SCHOOL_ID = 0 AND PERIOD_ID = 2")),
              adultEd);
}

// The county run's abort tests: before the call of steps 3, 9 and 10, after the call elsewhere.
TEST_F(OtherRuns, TheCountyRunStopsAtTheNextAbortTest) {
    struct Case {
        const char* pumpedAfter;  // the progress after which Abort is clicked
        const char* lastShown;
    } cases[] = {
        {"5 % ", "Processing [County Office Begining Teachers Salary]"},  // called, then tested
        {"9 % ", "Processing [County Community Day School Funding]"},     // tested before the call
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pumpedAfter);
        shown.clear();
        calls.clear();
        const auto o = options(app::batch::kCountyType, 2);
        BatchRun run(conn(), o, view(), recorder());
        onPump = [&] {
            if (!shown.empty() && shown.back().rfind(c.pumpedAfter, 0) == 0) run.requestAbort();
        };
        const RunResult r = run.run(app::batch::countyLeaQuery(o), app::batch::countySteps(),
                                    app::batch::countyFrame());
        EXPECT_TRUE(r.aborted);
        EXPECT_TRUE(r.closingBlock.empty());
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), "0:CtyBTS");
        EXPECT_EQ(shown.back(), c.lastShown);
        onPump = nullptr;
    }
}

}  // namespace
}  // namespace batchtest
