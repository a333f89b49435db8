/*
 * Keeps the shared context of a print run, counts what became of its jobs and puts its log
 * together. Jobs that have ended are counted as they are added, the others are kept with their
 * places. JobsLine likewise writes a line at once or leaves a numbered mark that points into
 * waitingLines. FinishRunLog follows the open jobs, replaces the marks and adds the closing lines.
 * It has to run before the PrintRunScope ends, because resetRun clears both the tally and the
 * waiting lines.
 */
#include "app/print/PrintState.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "app/data/frmWait.h"
#include "app/shell/frmStatus.h"
#include "forms/focus/TypeAhead.h"
#include "report/Printing.h"

namespace app {

PrintEngineState& printState() {
    static PrintEngineState state;
    return state;
}

void PrintEngineState::resetRun() {
    PrintRunActive = 0;
    PrintRunLog.clear();
    PrintCaller.clear();
    blankRun = BlankRun::None;
    BlankWithoutLea = 0;
    tally = PrintTally();
    waitingLines.clear();
}

void PrintTally::add(const report::PrintOutcome& job) {
    using Result = report::PrintOutcome::Result;
    // A cancelled job takes no place and does not count as unprinted.
    if (job.result == Result::Cancelled) return;
    // Ended and open jobs draw places from the same counter, so closing can fit late results into
    // the run's order.
    const int at = added_++;
    if (job.job > 0) {
        ++sent;
        if (job.result == Result::Printed) ++sentPrinted;
    }
    if (job.result == Result::Sent)
        underWay_.emplace_back(at, job);
    else
        ended_.count(job, at);
}

void PrintTally::Ended::count(const report::PrintOutcome& job, int at) {
    using Result = report::PrintOutcome::Result;
    // Jobs are not counted in run order: if job 4 has ended and job 1 is counted only at closing,
    // job 4's value must stay. The saved folder follows the same rule.
    if (!job.chosenGone.isEmpty() && at > chosenGoneAt) {
        chosenGone = job.chosenGone.toStdString();
        chosenGoneAt = at;
    }
    if (job.result == Result::Saved) {
        ++saved;
        if (at > savedAt) {
            savedFolder =
                QDir::toNativeSeparators(QFileInfo(job.file).absolutePath()).toStdString();
            savedAt = at;
        }
    } else if (job.result == Result::Printed) {
        ++printed;
        const std::string printer = job.printer.toStdString();
        auto found = std::find_if(printers.begin(), printers.end(),
                                  [&](const auto& p) { return p.first == printer; });
        // A printer keeps its earliest place: first counted at 3 and later at 0, it is listed by
        // 0.
        if (found == printers.end())
            printers.emplace_back(printer, at);
        else
            found->second = std::min(found->second, at);
    } else {
        // Refused, held, or still under way: nothing has come out.
        ++unprinted;
    }
}

std::string PrintTally::closing(LastLine last) const {
    // Works on a copy, so the open jobs are not added to the stored counts and a second call does
    // not count them twice.
    Ended all = ended_;
    for (const auto& [at, sentJob] : underWay_) all.count(report::Followed(sentJob), at);
    std::stable_sort(all.printers.begin(), all.printers.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<std::string> printers;
    for (const auto& p : all.printers) printers.push_back(p.first);
    const int printed = all.printed, saved = all.saved;
    // One report that made no job and two refused jobs give "Ended: 3 report(s) not printed."
    const int unprinted = notPrinted + all.unprinted;
    const std::string& savedFolder = all.savedFolder;
    const std::string& chosenGone = all.chosenGone;
    const std::string crlf = "\r\n";
    std::string lines;
    if (printed > 0) {
        lines += std::to_string(printed) + " report(s) printed on ";
        for (size_t i = 0; i < printers.size(); ++i)
            lines += (i ? ", \"" : "\"") + printers[i] + "\"";
        lines += "." + crlf;
    }
    if (saved > 0) {
        lines +=
            std::to_string(saved) + " report(s) saved as PDF files in " + savedFolder + "." + crlf;
    }
    if (!chosenGone.empty()) {
        report::PrintOutcome gone;
        gone.chosenGone = QString::fromStdString(chosenGone);
        lines += report::chosenGoneText(gone).toStdString() +
                 (printers.empty() ? "." : "; the reports went to the default printer.") + crlf;
    }
    lines += last == LastLine::AfterABlank ? " Print Operation " : "Print Operation ";
    if (unprinted == 0) return lines + "Completed.";
    return lines + "Ended: " + std::to_string(unprinted) + " report(s) not printed.";
}

namespace {

// A waiting line's mark in the log: characters no log text holds around its number.
constexpr char kMarkOpen = '\x1e';
constexpr char kMarkClose = '\x1f';

std::vector<report::PrintOutcome> ended(const std::vector<report::PrintOutcome>& jobs) {
    std::vector<report::PrintOutcome> out;
    for (const report::PrintOutcome& job : jobs) out.push_back(report::Followed(job));
    return out;
}

}  // namespace

std::string JobsLine(std::vector<report::PrintOutcome> jobs, JobsWriter write) {
    // An empty job list also passes this test, so its line is written at once.
    if (std::none_of(jobs.begin(), jobs.end(), &report::AwaitsFollowing)) return write(ended(jobs));
    std::vector<PrintEngineState::WaitingLine>& waiting = printState().waitingLines;
    waiting.push_back({std::move(jobs), std::move(write)});
    // The number is the index of the entry just pushed: the first waiting line gets 0.
    return kMarkOpen + std::to_string(waiting.size() - 1) + kMarkClose;
}

namespace {

// What the program waits for while it follows print jobs: "Waiting for 2 print jobs: 3 of 5
// printed" (of the `sent` jobs it gave a printer).
void showJobsWait(int underWay, int printed, int sent) {
    ShowWaitMsg("Waiting for " + std::to_string(underWay) +
                (underWay == 1 ? " print job: " : " print jobs: ") + std::to_string(printed) +
                " of " + std::to_string(sent) + " printed");
}

// A run's, of the jobs the run gave a printer.
void showFollowing(const report::Following& now) {
    // With 5 jobs sent, 2 printed on return and 1 since, this shows 3 of 5.
    showJobsWait(now.underWay, now.printed + printState().tally.sentPrinted,
                 printState().tally.sent);
}

}  // namespace

void ShowPrintJobWait(const report::Following& now) {
    showJobsWait(now.underWay, now.printed, now.underWay + now.printed);
}

std::string FinishRunLog(const std::string& log, LastLine last) {
    // Must come first: the waiting lines and the closing counts below both ask for the jobs' final
    // results.
    report::FollowRunJobs(showFollowing);
    const std::vector<PrintEngineState::WaitingLine>& waiting = printState().waitingLines;
    std::string text;
    size_t at = 0;
    // Copies the text before each mark, then the line it stands for. An unclosed mark ends the
    // loop, and the rest of the log is added unchanged.
    for (size_t open; (open = log.find(kMarkOpen, at)) != std::string::npos;) {
        const size_t close = log.find(kMarkClose, open);
        if (close == std::string::npos) break;
        text += log.substr(at, open - at);
        const size_t i = std::stoul(log.substr(open + 1, close - open - 1));
        if (i < waiting.size()) text += waiting[i].write(ended(waiting[i].jobs));
        at = close + 1;
    }
    return text + log.substr(at) + printState().tally.closing(last);
}

void ShowRunStatus(const std::string& log) {
    forms::focus::RaisedOnItsOwn raised;
    TransferStatus(log);
}

PrintRunScope::PrintRunScope() {
    printState().resetRun();
    run_.emplace();
}

PrintRunScope::~PrintRunScope() {
    end();
}

void PrintRunScope::end() {
    // Makes a second call do nothing, so the destructor after an explicit end() does not reset the
    // context again.
    if (!run_) return;
    printState().resetRun();
    ShowWaitMsg("");
    run_.reset();
}

}  // namespace app
