// The batch run engine (BatchRun.h).

#include "app/batch/BatchRun.h"

#include <exception>

#include "app/data/ParamQuery.h"
#include "vb/DateTime.h"
#include "vb/Err.h"
#include "vb/Format.h"

namespace app::batch {

// Walks a list of LEAs through a list of steps and gathers log lines and failures into one result,
// from which the closing block is built. run() reads the list and hands each row to runStep(),
// which works out the step's calls and makes them one after another. All of it happens on the
// caller's thread, so an Abort click gets in only while the view's pump lets events run. The click
// sets a plain flag that the next abort test reads. Nothing here clears that flag, so an object
// once aborted stays aborted.
BatchRun::BatchRun(ado::ConnectionPtr conn, RunOptions options, RunView view, Calculator calculate,
                   std::function<vb::Date()> clock)
    : conn_(std::move(conn)),
      options_(std::move(options)),
      view_(std::move(view)),
      calculate_(std::move(calculate)),
      clock_(std::move(clock)) {}

void BatchRun::show(const std::function<void(const std::string&)>& f, const std::string& text) {
    if (f) f(text);
}

void BatchRun::pump(int times) {
    for (int i = 0; i < times; ++i)
        if (view_.pump) view_.pump();
}

bool BatchRun::abortTest() {
    if (!abort_) return false;
    if (view_.idle) view_.idle();
    return true;
}

// False means only that an abort test ended the run. A failing step still returns true, so the
// next step follows. Failures are counted per call: a row step with 3 calls of which 2 fail adds
// 2.
bool BatchRun::runStep(const StepSpec& step, int32_t district, const std::string& leaName,
                       RunResult& result, int32_t school, const std::string& fundingType) {
    auto fail = [&](const std::string& reason) {
        ++result.failures;
        result.log += "\t\tFAILED: " + leaName + " - " + step.caption + ": " + reason + "\r\n";
    };
    StepArgs base;
    base.table = step.table;
    base.district = district;
    base.formNo = step.formNo;
    base.school = school;

    std::vector<StepArgs> calls;
    try {
        std::vector<std::string> notes;
        calls = step.calls
                    ? step.calls(LeaContext{options_, conn_, district, &notes, school, fundingType},
                                 base)
                    : std::vector<StepArgs>{base};
        for (const std::string& note : notes)
            result.log += "\t\t" + leaName + " - " + step.caption + ": " + note + "\r\n";
    } catch (const vb::Err& e) {
        // The calls stay empty after a failed query, so the step goes on below as one that calls
        // nothing.
        fail(e.Description);
    } catch (const std::exception& e) {
        fail(e.what());
    }

    const bool silent = step.captionOnlyWhenCalled && calls.empty();
    if (!silent) {
        if (step.captionOnlyWhenCalled) pump(1);
        show(view_.showStep, "Processing [" + step.caption + "]");
    }
    // With no calls, captionOnlyWhenCalled drops both caption and test, while abortOnlyWhenCalled
    // keeps the caption and drops only the test. A pending abort then waits for a later test.
    const bool tested = !silent && !(step.abortOnlyWhenCalled && calls.empty());
    if (tested && step.abortBeforeCall && abortTest()) return false;
    for (const StepArgs& args : calls) {
        // The pump after the previous row may have brought in an Abort click. Rows already done
        // stay saved, because each call commits its own transaction.
        if (step.perRow && abort_) break;
        const StepResult r = BaseRevenue(conn_, options_, args, calculate_);
        if (r.outcome == StepOutcome::Failed) fail(r.reason);
        for (const std::string& note : r.notes)
            result.log += "\t\t" + leaName + " - " + step.caption + ": " + note + "\r\n";
        if (step.perRow) pump(1);
    }
    if (tested && !step.abortBeforeCall && abortTest()) return false;
    if (silent && step.progressOnlyWhenCalled) return true;
    if (view_.showProgress) view_.showProgress(step.percent, step.width);
    pump(step.pumpsAfter);
    return true;
}

RunResult BatchRun::run(const std::string& leaQuery, const std::vector<StepSpec>& steps,
                        const std::string& title) {
    RunFrame frame;
    frame.title = title;
    frame.pumpsAfterLog = 2;
    return run(leaQuery, steps, frame);
}

RunResult BatchRun::run(const std::string& leaQuery, const std::vector<StepSpec>& steps,
                        const RunFrame& frame) {
    RunResult result;
    ado::RecordsetPtr leas;
    try {
        leas = paramquery::readDetached(conn_, leaQuery);
    } catch (const vb::Err& e) {
        // The list stays null here, so no LEA is walked, yet the closing block is still built and
        // reports 1 failed step.
        ++result.failures;
        result.log += "\tFAILED: the list of LEAs: " + e.Description + "\r\n";
    }
    if (view_.enableAbort) view_.enableAbort();
    // Taken before the loop, since afterwards the list stands at its end whether or not it had
    // rows.
    const bool none = leas && leas->IsEOF();
    auto text = [&](const char* column) {
        const vb::Variant v = leas->Value(column);
        return v.isNull() ? std::string() : v.asString();
    };
    for (bool first = true; leas && !leas->IsEOF(); leas->MoveNext(), first = false) {
        const vb::Variant id = leas->Value("school_district_id");
        // The constant 0 lets rows of a run that is not by school pass the null test below.
        const vb::Variant school = frame.bySchool ? leas->Value("school_id") : vb::Variant(0);
        const std::string name = text(frame.nameColumn.c_str());
        if (id.isNull() || school.isNull()) {
            result.log += "\tLEA - " + name + " skipped: it has no " +
                          (id.isNull() ? "district" : "school") + " id\r\n";
            continue;
        }
        const std::string fundingType = frame.bySchool ? text("charterFundingType") : "";
        show(view_.showStatus, name);
        pump(1);
        if (first || !frame.logFirstOnly) result.log += "\tLEA - " + name + "\r\n";
        // One pump was already spent before the log line: a setting of 2 gives one there and one
        // here, a setting of 1 gives none here.
        pump(frame.pumpsAfterLog - 1);
        for (const StepSpec& step : steps) {
            if (!runStep(step, id.asLong(), name, result, school.asLong(), fundingType)) {
                result.aborted = true;
                return result;
            }
        }
        if (view_.showProgress) view_.showProgress(frame.endPercent, frame.endWidth);
        show(view_.showStep, "Calculation Process Completed");
        if (view_.showProgress) view_.showProgress(frame.fullPercent, frame.fullWidth);
        pump(frame.pumpsAfterPass);
    }
    if (none && !frame.emptyList.empty()) {
        show(view_.showStep, "");
        if (view_.showProgress) view_.showProgress("", 0);
        result.log = frame.emptyList;
    }
    // Catches a request that came in after the last abort test, such as during the final pumps, so
    // that this run too ends without a closing block.
    if (abort_) {
        result.aborted = true;
        return result;
    }
    auto now = [this] { return vb::Variant(clock_ ? clock_() : vb::Now()); };
    // For 5 March 2024 at 14:02:09 the title is followed by "Mar-05-2024 14:02:09", then the log
    // and the closing line.
    result.closingBlock =
        frame.title + vb::Format(now(), "mmm") + "-" + vb::Format(now(), "dd") + "-" +
        vb::Format(now(), "yyyy") + " " + vb::Format(now(), "hh:mm:ss") + "\r\n\r\n" + result.log +
        "\r\n\r\n" +
        (result.failures == 0 ? std::string("Operation Completed.")
                              : "Operation Completed with " + std::to_string(result.failures) +
                                    " failed step(s): their rows were not saved (see the "
                                    "FAILED lines above).") +
        "\r\n";
    return result;
}

}  // namespace app::batch
