#pragma once
// The values the print engine and the report runs share for the whole run of the program: the
// report chosen in the report-choice dialog, and the context of the print run in progress.
// All of them are read and written on the user-interface thread only.
//
// The run context (PrintRunActive, PrintRunLog, PrintCaller, BlankRun, the tally and the lines
// that wait for its jobs) belongs to one run at a time. A run holds a PrintRunScope for as long
// as it works: however the run ends (done, an early end, an error on its way to the central
// handler), the scope puts the context back to "no run" and takes the wait window away, so that
// a later single print previews again. A run that ends as planned writes its log through
// FinishRunLog, which follows its jobs to their end first.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "report/Printing.h"

namespace app {

// How a run's last line begins, as each run's form has it: after a blank (" Print Operation
// Completed.": the reports, the summaries, Blank Certification), or at the line's start (the
// blank reports, the certification letters).
enum class LastLine { AfterABlank, AtTheStart };

// What the jobs of one run came to, each job as it ended (report::Followed): how many the print
// system printed and on which printers, how many were saved as PDF files instead and where, the
// printer chosen in Printer Setup when it was gone, and how many were not printed. A job that has
// ended when its print returns is counted then, in its place among the run's jobs; one still
// under way is kept until the run's end, when the run has followed it. A county's run of some
// thousands of reports saved as files holds a few counts, not an outcome per report.
struct PrintTally {
    // Reports that made no job: the program's own checks refused them, or they could not be made.
    int notPrinted = 0;
    // Of the jobs given to the print system: how many, and how many of them had printed when
    // their prints returned.
    int sent = 0, sentPrinted = 0;

    void add(const report::PrintOutcome& job);
    // The run's last lines: how many printed and where ("2 report(s) printed on \"Office2\"."),
    // how many were saved as PDF files and where, that the chosen printer is gone, then
    // "Print Operation Completed.", or, when a report was not printed, "Print Operation Ended:
    // 3 report(s) not printed." (every run's last line in these words alike), after a blank where
    // the run's form has one.
    std::string closing(LastLine last = LastLine::AfterABlank) const;

  private:
    // The counts of the jobs that ended, each place in the run's order that decides between
    // jobs (the printers in the order their first prints came, the last saved file's folder,
    // the last printer found gone).
    struct Ended {
        int printed = 0, saved = 0, unprinted = 0;
        std::vector<std::pair<std::string, int>> printers;  // by the first job printed there
        std::string savedFolder, chosenGone;
        int savedAt = -1, chosenGoneAt = -1;
        void count(const report::PrintOutcome& job, int at);
    };
    int added_ = 0;
    Ended ended_;
    std::vector<std::pair<int, report::PrintOutcome>> underWay_;  // with their places
};

// A line of the run's log about `jobs`, as `write` gives it from the jobs as they ended. It is
// written at once when none of them awaits the run's following (report::AwaitsFollowing); else a
// mark stands for it in the log until FinishRunLog writes it there.
using JobsWriter = std::function<std::string(const std::vector<report::PrintOutcome>& ended)>;
std::string JobsLine(std::vector<report::PrintOutcome> jobs, JobsWriter write);
// The run's log as the clerk reads it: the run's jobs still under way followed to their end
// (report::FollowRunJobs), each line that waited for them written in its place, and the run's last
// lines (PrintTally::closing, its last line as `last` says) after it. While it follows them the
// wait window says what the run waits for ("Waiting for 2 print jobs: 3 of 5 printed"), and stays
// up after.
std::string FinishRunLog(const std::string& log, LastLine last = LastLine::AfterABlank);

// The wait window while a print of its own follows its job at its printer, as a run says it
// ("Waiting for 1 print job: 0 of 1 printed"): report::setJobWaitNotice's notice.
void ShowPrintJobWait(const report::Following& now);

// The run's Status window with the run's whole log, once the run has ended (PrintRunScope::end:
// the window's own Print is then a print of its own, which follows its job). It comes after a
// wait the run announced, so it is raised on its own (forms/focus/TypeAhead.h): keys struck
// during the run are dropped with one beep, never given to it. Returns when it is closed.
void ShowRunStatus(const std::string& log);

// ReportTypeChoice: no choice made.
inline constexpr int16_t kNoReportChoice = 999;

// Which blank command is running: the selection check lets these go on without an LEA.
enum class BlankRun { None, Reports, Certification };

struct PrintEngineState {
    // The report picked in the report-choice dialog: 999 none, 1 "Block Grant COE",
    // 2 "ADA Allocation", 0 "District Revenue Limit Adjustments", 3 "Certified District Revenue
    // Limit Data Collection Fields". 0 when the program begins; kept between prints.
    int16_t ReportTypeChoice = 0;

    // ---- The run context
    // -1 while a report run prints (straight to the printer, each report logged), else 0.
    int16_t PrintRunActive = 0;
    // The lines a report run collects about the reports it printed.
    std::string PrintRunLog;
    // "MAIN" while the report run calls a small-school print; "FORM" while a screen prints.
    std::string PrintCaller;
    // The blank command in progress.
    BlankRun blankRun = BlankRun::None;
    // 1 when the selection check let a blank run go on without an LEA (its forms are headed
    // without one), else 0; set by every selection check.
    int32_t BlankWithoutLea = 0;
    // The jobs of the run so far.
    PrintTally tally;
    // The lines that wait for the run's jobs to end (JobsLine), by their marks' numbers.
    struct WaitingLine {
        std::vector<report::PrintOutcome> jobs;
        JobsWriter write;
    };
    std::vector<WaitingLine> waitingLines;

    // Back to "no run": the context above, the report choice kept.
    void resetRun();
};

PrintEngineState& printState();

// Holds a run: resets the run context and closes the wait window when it goes out of scope, or
// earlier at end(). Its prints are one report::PrintRun: a print system that stopped answering is
// waited for once.
class PrintRunScope {
  public:
    PrintRunScope();
    ~PrintRunScope();
    PrintRunScope(const PrintRunScope&) = delete;
    PrintRunScope& operator=(const PrintRunScope&) = delete;

    // The run is over (its log made): the context back to "no run", the wait window closed, its
    // report::PrintRun ended.
    void end();

  private:
    std::optional<report::PrintRun> run_;
};

}  // namespace app
