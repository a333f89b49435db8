// The run engine over the demo county: the LEAs of the scope, each step's call, the log of
// failed steps, the closing block, and the abort at each place a run tests for it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BatchFixture.h"
#include "app/batch/BatchRun.h"
#include "app/batch/DistrictRun.h"
#include "vb/DateTime.h"

namespace batchtest {
namespace {

using app::batch::BatchRun;
using app::batch::districtLeaQuery;
using app::batch::LeaContext;
using app::batch::RunResult;
using app::batch::StepArgs;
using app::batch::StepSpec;

// Leaves abortBeforeCall, perRow and calls at their defaults, which gives a step called once per
// LEA with its abort test after the call.
StepSpec spec(const std::string& caption, const std::string& table, int16_t form,
              const std::string& percent, int width) {
    StepSpec s;
    s.caption = caption;
    s.table = table;
    s.formNo = form;
    s.percent = percent;
    s.width = width;
    return s;
}

// A date serial counts whole days and a time serial is a fraction of one, so their sum is a
// moment: 15:05:07 is 54307 of 86400 seconds, about 0.6286. A fixed clock lets the closing block
// be compared word for word.
vb::Date fixedNow() {
    return vb::Date::fromSerial(vb::DateSerial(2004, 9, 30).serial +
                                vb::TimeSerial(15, 5, 7).serial);
}

// Stands in for the batch window. Every display call goes into one list, so a test can check the
// order between captions, progress and idle, and the pump hook lets a test act in the middle of a
// run.
class Run : public BatchTest {
  protected:
    // The callbacks hold a pointer to the fixture and look up onPump at each call, so a hook set
    // after the view was made still takes effect.
    app::batch::RunView view() {
        app::batch::RunView v;
        // The prefix keeps the LEA caption apart from step captions, which are stored as they
        // come.
        v.showStatus = [this](const std::string& s) { shown.push_back("status " + s); };
        v.showStep = [this](const std::string& s) { shown.push_back(s); };
        v.showProgress = [this](const std::string& p, int w) {
            shown.push_back(p + " " + std::to_string(w));
        };
        v.pump = [this] {
            // Counted before the hook runs, so the hook sees the number of the pump under way,
            // starting at 1.
            ++pumps;
            // Most tests set no hook, and calling an empty std::function throws.
            if (onPump) onPump();
        };
        v.idle = [this] { shown.push_back("idle"); };
        return v;
    }
    // Not cleared between runs; a test that runs more than once either clears it or looks only at
    // its end.
    std::vector<std::string> shown;
    int pumps = 0;
    std::function<void()> onPump;
};

// One step that works and one that cannot, over four districts: four failures, and still four
// saved rows of 3000 - 1000 = 2000. A failed step neither undoes the step before it nor keeps the
// run from the next district.
TEST_F(Run, EachOpenDistrictIsCalculatedAndEveryFailedStepIsLogged) {
    for (int district : {98711, 98722, 98733, 98765}) unemploymentInputs(district, 3000);
    const std::vector<StepSpec> steps = {
        spec("Unemployment Insurance", "RevUnemployment", 124, "35 %", 1100),
        spec("Not a worksheet", "NoSuchWorksheet", 999, "40 %", 1200),
    };
    BatchRun run(conn(), districtRun(), view(), inProcess, fixedNow);
    // District 0 asks for all districts of the county; the tests for a district user pass that
    // district's number instead.
    const RunResult r =
        run.run(districtLeaQuery(districtRun(), 0), steps, app::batch::kDistrictTitle);
    EXPECT_FALSE(r.aborted);
    EXPECT_EQ(r.failures, 4);
    EXPECT_EQ(count("REVUNEMPLOYMENT WHERE TotUnEmpRev = 2000"), 4);
    EXPECT_NE(r.log.find("\tLEA - Quillon Elementary School District\r\n"), std::string::npos);
    EXPECT_NE(r.log.find("\t\tFAILED: Brackenridge Elementary School District - Not a "
                         "worksheet: "),
              std::string::npos);
    // rfind with start position 0 can match only at the very beginning, so this checks how the
    // block starts without fixing the rest.
    EXPECT_EQ(r.closingBlock.rfind("District Revenue Limits - Batch Process.. Date & Time:  "
                                   "Sep-30-2004 15:05:07\r\n\r\n\tLEA - Brackenridge",
                                   0),
              0u);
    // The full stop matters: the text of a run with failures goes on with "with 4 failed step(s)"
    // and so does not contain this one.
    EXPECT_EQ(r.closingBlock.find("Operation Completed.\r\n"), std::string::npos);
    EXPECT_NE(r.closingBlock.find("Operation Completed with 4 failed step(s)"), std::string::npos);
    // The first district's pass, as the window shows it.
    const std::vector<std::string> firstPass(shown.begin(), shown.begin() + 8);
    // Eight entries make one district's pass: its status caption, a caption and a progress entry
    // for each of the two steps, and three closing entries. Adding a step means taking two more
    // from the list.
    EXPECT_EQ(firstPass,
              (std::vector<std::string>{"status Brackenridge Elementary School District",
                                        "Processing [Unemployment Insurance]", "35 % 1100",
                                        "Processing [Not a worksheet]", "40 % 1200", "98 % 8700",
                                        "Calculation Process Completed", "100 % 8800"}));
}

TEST_F(Run, ADistrictUserRunsItsOwnDistrictAndACleanRunSaysCompleted) {
    unemploymentInputs(98722, 3000);
    BatchRun run(conn(), districtRun(3), view(), inProcess, fixedNow);
    const RunResult r =
        run.run(districtLeaQuery(districtRun(3), 98722),
                {spec("Unemployment Insurance", "RevUnemployment", 124, "35 %", 1100)},
                app::batch::kDistrictTitle);
    // Compared whole, so the blank lines and CRLF endings count too. One LEA line appears because
    // the query was narrowed to district 98722.
    EXPECT_EQ(r.closingBlock,
              "District Revenue Limits - Batch Process.. Date & Time:  Sep-30-2004 15:05:07\r\n"
              "\r\n\tLEA - North Larchmere Union High School District\r\n\r\n\r\n"
              "Operation Completed.\r\n");
    EXPECT_EQ(count("REVUNEMPLOYMENT"), 1);
}

// Steps: A once (test after the call), B once (test before the call), C a row loop over two
// schools; an abort asked for at a pump is seen by the next test.
TEST_F(Run, AnAbortIsSeenAtTheNextAbortTest) {
    StepSpec a = spec("A", "DistMeals", 67, "1 %", 100);
    StepSpec b = spec("B", "PersSfty", 68, "2 %", 200);
    // Moves this step's abort test ahead of its call, so an abort asked for at its own pump keeps
    // it from being called at all.
    b.abortBeforeCall = true;
    StepSpec c = spec("C", "BrlSdNshs", 66, "3 %", 300);
    c.perRow = true;
    // Each call starts as a copy of the base arguments, so table, form and district stay the
    // step's own and only the school and type vary.
    c.calls = [](const LeaContext&, const StepArgs& base) {
        std::vector<StepArgs> calls;
        for (int32_t school : {9802004, 9802005}) {
            StepArgs args = base;
            args.school = school;
            args.feFhType = 1;
            calls.push_back(args);
        }
        return calls;
    };
    struct Case {
        const char* name;
        // Pump 2 belongs to A and pump 3 to B. An abort at pump 1 still lets A run, because A
        // tests only after its call; one at pump 3 stops B, which tests first.
        int abortAtPump;  // 1: after the status caption; then one per step or row
        std::vector<std::string> called;
    } cases[] = {
        {"before the first step", 1, {"DistMeals/0"}},
        {"after the first step", 3, {"DistMeals/0"}},
        {"between the rows of a loop", 5, {"DistMeals/0", "PersSfty/0", "BrlSdNshs/9802004"}},
        {"after the loop",
         6,
         {"DistMeals/0", "PersSfty/0", "BrlSdNshs/9802004", "BrlSdNshs/9802005"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::string> called;
        // abortAtPump counts from the start of a run, so the counter has to begin again for each
        // case.
        pumps = 0;
        shown.clear();
        BatchRun* current = nullptr;
        // The hook refers to this pass's local variables and is valid only until the pass ends;
        // the next pass replaces it before its own run starts.
        onPump = [&] {
            if (pumps == k.abortAtPump) current->requestAbort();
        };
        BatchRun run(
            conn(), districtRun(3), view(),
            [&](const std::string& table, ado::RecordsetPtr& rs, const ParamCollectionPtr&,
                std::string*) {
                // Reads the row the cursor stands on at entry, one entry per call; the school
                // number tells the two rows of C apart.
                called.push_back(table + "/" + vb::CStr(rs->Value("SCHOOL_ID")));
                return true;
            },
            fixedNow);
        // Must be set before run.run, since in the first case the very first pump already goes
        // through this pointer.
        current = &run;
        const RunResult r =
            run.run(districtLeaQuery(districtRun(3), 98765), {a, b, c}, app::batch::kDistrictTitle);
        EXPECT_TRUE(r.aborted);
        // An aborted run gives no closing block, neither the completed text nor the one counting
        // failures.
        EXPECT_TRUE(r.closingBlock.empty());
        EXPECT_EQ(called, k.called);
        // The window must be told it is idle after an abort as well, whichever test saw it.
        EXPECT_EQ(shown.back(), "idle");
    }
}

// The district run over the demo county as it stands: every worksheet is calculated from the
// demo year's figures, and a step that cannot calculate fails with its reason; the program-wide
// record keeps the selection.
TEST_F(Run, TheDistrictRunCalculatesTheDemoDistrictAndLogsAStepThatCannot) {
    program().DistrictID = 98733;
    program().formname = "ATT_SD";
    BatchRun run(conn(), districtRun(3), view(), inProcess, fixedNow);
    RunResult r = run.run(districtLeaQuery(districtRun(3), 98765), app::batch::districtSteps(),
                          app::batch::kDistrictTitle);
    EXPECT_FALSE(r.aborted);
    // Prints the log when the check fails, which names the steps and their reasons.
    EXPECT_EQ(r.failures, 0) << r.log;
    EXPECT_NE(r.closingBlock.find("Operation Completed.\r\n"), std::string::npos);

    // Takes away the preloaded figures of this district only, then repeats the run on the same
    // BatchRun object.
    exec("DELETE FROM Preload WHERE SCHOOL_DISTRICT_ID = 98765");
    r = run.run(districtLeaQuery(districtRun(3), 98765), app::batch::districtSteps(),
                app::batch::kDistrictTitle);
    // Not an exact number, since how many steps need the preloaded figures depends on the list of
    // district steps.
    EXPECT_GT(r.failures, 0);
    EXPECT_NE(r.log.find("Larchmere Unified School District - School District Adult Education: "),
              std::string::npos);
    EXPECT_EQ(program().DistrictID, 98733);
    EXPECT_EQ(program().formname, "ATT_SD");
    // A run with failed steps still goes to full progress; the list holds both runs, and its last
    // entry is the second one's.
    EXPECT_EQ(shown.back(), "100 % 8800");
}

}  // namespace
}  // namespace batchtest

namespace batchtest {
namespace {

// The four ROC/P steps of the district run over Larchmere Unified: two small high schools of
// ROC/Ps 98901 and 98999 (98999 has no directory row) and the district's two ROC/Ps.
TEST_F(Run, TheRocpStepsWalkTheDistrictsRocpRows) {
    // The second school's row has no ROPDISTNAME, to show that a Null there reaches the worksheet
    // as an empty name and does not fail the step.
    exec(
        "INSERT INTO ROCPSCHOOLREVLOCAL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, ROP, ROP_DISTRICT, ROPNAME, ROPDISTNAME, HIGHSCHOOL) VALUES "
        "(2004, 2, 98, 98765, 9802004, 98901, 98765, 'Larchmere ROP', 'Larchmere Unified', "
        "'Larchmere Valley'), (2004, 2, 98, 98765, 9802005, 98999, 98765, 'Other ROP', NULL, "
        "'Larchmere Elementary')");
    // Stored with 98999 ahead of 98901, the reverse of the order expected below, so the steps have
    // to sort by ROP and cannot rely on the order of storage.
    exec(
        "INSERT INTO ROCPLOCAL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, ROP, ROP_DISTRICT, ROPNAME, ROPDISTNAME) VALUES (2004, 2, 98, 98765, 0, "
        "98999, 98765, 'Other ROP', 'Larchmere Unified'), (2004, 2, 98, 98765, 0, 98901, 98765, "
        "'Larchmere ROP', 'Larchmere Unified')");
    exec("UPDATE QVN_LEAS SET ROCP_TYPE = 2 WHERE SCHOOL_DISTRICT_ID = 98901");
    exec(
        "INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "ELEM_REG_OCCU_ADA, HIGH_REG_OCCU_ADA) VALUES (2004, 2, 98, 98765, 0, 3, 15)");
    std::vector<StepSpec> steps;
    // Picks the steps from the real district list, so their order and settings are those of the
    // program and not the test's own.
    for (const StepSpec& s : app::batch::districtSteps())
        if (s.formNo == 36 || s.formNo == 32 || s.formNo == 33 || s.formNo == 31)
            steps.push_back(s);
    // Guards the filter: a form dropped from the list or entered twice would change what is
    // expected below.
    ASSERT_EQ(steps.size(), 4u);
    std::vector<std::string> called;
    BatchRun run(
        conn(), districtRun(3), view(),
        [&](const std::string& table, ado::RecordsetPtr& rs, const ParamCollectionPtr&,
            std::string*) {
            std::string row = table + " " + vb::CStr(rs->Value("SCHOOL_ID")) + " " +
                              vb::CStr(rs->Value("ROP")) + " " + vb::CStr(rs->Value("ROPNAME"));
            // The worksheets differ in their columns, so school and district name are added only
            // where the table has them; that is why the RocpAll entries are shorter.
            if (rs->Fields().Contains("ROPSCHOOL")) row += " " + vb::CStr(rs->Value("ROPSCHOOL"));
            if (rs->Fields().Contains("ROPDISTNAME"))
                row += " (" + vb::CStr(rs->Value("ROPDISTNAME")) + ")";
            called.push_back(row);
            return true;
        },
        fixedNow);
    const RunResult r =
        run.run(districtLeaQuery(districtRun(3), 98765), steps, app::batch::kDistrictTitle);
    EXPECT_EQ(r.failures, 0) << r.log;
    // Each step goes through all its rows before the next step begins. In SchA the district name
    // of 98999 is expected empty although its ROCPLOCAL row holds one.
    EXPECT_EQ(called,
              (std::vector<std::string>{
                  "RocpAllSmallSchl 9802004 98901 Larchmere ROP Larchmere Valley (Larchmere "
                  "Unified)",
                  "RocpAllSmallSchl 9802005 98999 Other ROP Larchmere Elementary ()",
                  "RocpAll 0 98901 Larchmere ROP", "RocpAll 0 98999 Other ROP",
                  "RocpAllSmall 0 98901 Larchmere ROP", "RocpAllSmall 0 98999 Other ROP",
                  "SchA 0 98901 Larchmere ROP (Larchmere Unified)", "SchA 0 98999 Other ROP ()"}));
    // A missing directory row is noted in the log but is not a failure, so the log can have
    // entries while failures is 0.
    EXPECT_NE(r.log.find("ROC/P 98999 has no directory row"), std::string::npos);
    // 3 elementary plus 15 high school ADA from ATT_SD make 18. The calculator here computes
    // nothing, so the step itself must put the sum into both rows.
    EXPECT_EQ(count("ROCPALLSMALL WHERE EstAnnADA = 18"), 2);
}

}  // namespace
}  // namespace batchtest
