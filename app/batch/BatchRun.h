#pragma once
// The batch run engine, without widgets: it walks the LEAs of a query and, for each, a list of
// steps given as data, calling Base_Revenue for each step (once, once when the step's query finds
// rows, or once per row). It runs on the caller's thread and lets events run only where a step
// says so (the view's pump); an abort request is seen at the next abort test of a step, which
// ends the run at once (no further step or LEA, no closing block). Each step that fails is
// logged with its LEA, caption and reason and the run goes on; a run with failures ends with a
// closing line that says so instead of "Operation Completed.".
//
// The runs need the worksheets in the order Charter, District, County (a later run reads what
// the earlier one stored); nothing here enforces it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "app/batch/BaseRevenue.h"
#include "vb/Date.h"

namespace app::batch {

// What a step's query sees: the run and the current LEA.
struct LeaContext {
    const RunOptions& options;
    const ado::ConnectionPtr& conn;
    int32_t district;
    std::vector<std::string>* notes;  // lines for the run's log (a row skipped)
    int32_t school = 0;               // a charter run's school
    std::string fundingType;          // its charterFundingType ("D": direct-funded)
};

struct StepSpec {
    std::string caption;  // shown as "Processing [<caption>]"
    std::string table;
    int16_t formNo = 0;
    // The calls of the step for the LEA: empty means one call with the LEA's arguments. Given,
    // it answers the argument sets, one per call (none: the step calls nothing). A failure of
    // its query fails the step.
    std::function<std::vector<StepArgs>(const LeaContext&, const StepArgs&)> calls;
    bool perRow = false;                  // a row loop: an abort stops it before the next row
    bool abortBeforeCall = false;         // the abort test stands between caption and call
    bool captionOnlyWhenCalled = false;   // no caption and no abort test when nothing is called
    bool progressOnlyWhenCalled = false;  // with the above: nor any progress
    bool abortOnlyWhenCalled = false;     // the abort test is made only when something is called
    std::string percent;                  // progress text and bar width after the step
    int width = 0;
    int pumpsAfter = 1;  // event pumps after the progress
};

// The window the run reports to; every member may be empty.
struct RunView {
    std::function<void(const std::string&)> showStatus;  // the LEA being processed
    std::function<void(const std::string&)> showStep;    // the step caption or state
    std::function<void(const std::string&, int)> showProgress;
    std::function<void()> enableAbort;
    std::function<void()> pump;  // lets pending events run (an Abort click among them)
    std::function<void()> idle;  // puts the window into its idle state on an abort
};

// What sets one run apart from another: its LEA rows, log and the end of each LEA's pass.
struct RunFrame {
    std::string title;  // opens the closing block
    std::string nameColumn = "school_district_name";
    bool bySchool = false;      // the rows are charter schools: school_id and charterFundingType
    bool logFirstOnly = false;  // one "LEA - " line, that of the first row
    int pumpsAfterLog = 1;
    // The progress before and after "Calculation Process Completed" at the end of a pass.
    std::string endPercent = "98 %", fullPercent = "100 %";
    int endWidth = 8700, fullWidth = 8800;
    int pumpsAfterPass = 0;
    std::string emptyList;  // in place of the log when the query finds no LEA, labels cleared
};

struct RunResult {
    bool aborted = false;
    int failures = 0;
    std::string log;           // one line per LEA, one per failed step
    std::string closingBlock;  // empty when aborted
};

class BatchRun {
  public:
    BatchRun(ado::ConnectionPtr conn, RunOptions options, RunView view,
             Calculator calculate = componentCalculator(),
             std::function<vb::Date()> clock = nullptr);

    // Asks the run to stop at its next abort test.
    void requestAbort() { abort_ = true; }
    bool abortRequested() const { return abort_; }

    // Walks the LEAs of `leaQuery` (columns school_district_id, school_district_name) through
    // the steps; `title` opens the closing block.
    RunResult run(const std::string& leaQuery, const std::vector<StepSpec>& steps,
                  const std::string& title);
    RunResult run(const std::string& leaQuery, const std::vector<StepSpec>& steps,
                  const RunFrame& frame);

    // A step alone for one LEA, as run() makes it (abort test included); false when the run
    // is to end there.
    bool runStep(const StepSpec& step, int32_t district, const std::string& leaName,
                 RunResult& result, int32_t school = 0, const std::string& fundingType = {});

  private:
    bool abortTest();
    void pump(int times);
    void show(const std::function<void(const std::string&)>& f, const std::string& text);

    ado::ConnectionPtr conn_;
    RunOptions options_;
    RunView view_;
    Calculator calculate_;
    std::function<vb::Date()> clock_;
    bool abort_ = false;
};

}  // namespace app::batch
