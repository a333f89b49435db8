// Faults of the print system at each step of a job, through a proxy the test steers: a document
// no filter takes, a job cancelled or aborted at once, a scheduler that dies while the document
// goes or stalls; a job the print system ends unprinted or has not finished after it took it (a
// driver that refuses, a queue that aborts, a job still processing, a scheduler frozen), in every
// kind of print and in a screen's own run; every step takes the scheduler's "ok, attributes
// ignored" as success; a summary run broken part-way or missing one report's layout, and one
// whose jobs complete after its last report; a scheduler frozen under a run; a queue that begins
// refusing in the middle of a run; options the printer cannot honour; every kind of job named
// for what it prints. Each is told in the clerk's words, no job is left waiting for its
// document, and nothing the print system did not complete counts as printed.

#include <QTimer>
#include <atomic>
#include <regex>

#include "PrintSystemFixture.h"
#include "app/certify/CertificationPrints.h"
#include "app/data/frmWait.h"
#include "forms/Label.h"
#include "support/StatusWindow.h"
#include "vb/DateTime.h"

namespace {

using namespace printsystemtest;
using Step = rwtest::SchedulerProxy::Step;

constexpr int kCreateJob = 0x0005;
constexpr int kSendDocument = 0x0006;
constexpr int kGetJobAttributes = 0x0009;

class PrintFaults : public PrintSystem {
  protected:
    void SetUp() override {
        PrintSystem::SetUp();
        QFile layout(temp_.filePath("Reports/rptFault.json"));
        ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
        layout.write(R"({"name": "rptFault", "orientation": "portrait", "sections": [
            {"name": "Section3", "kind": "Detail", "height": 300, "controls": [
              {"type": "label", "name": "lblText", "caption": "Fault", "width": 3000,
               "height": 240}]}]})");
    }
    // A queue whose driver passes each job on once the file its answer names (the gate) exists:
    // until then its jobs are processing. The gate's path, "" when the queue was not made.
    QString gatedQueue(const char* name) {
        const QString gate = QDir(scheduler_->folder()).filePath("gate");
        const bool made = scheduler_->addQueue(
            name, scheduler_->gatedDriver(name, gate, rwtest::PrintScheduler::kPassDocument),
            "file:///dev/null", {});
        return made ? gate : QString();
    }
    // One job of a report of its own, as a screen's print makes it.
    report::PrintOutcome printOne() {
        auto r = report::New<report::DataReport>(QStringLiteral("rptFault"));
        r->setCaption("Fault");
        r->setQuietPrintFailures(true);
        r->PrintReport(false);
        return r->LastPrint();
    }
    // Whether every job the scheduler has is done (completed, cancelled or aborted).
    bool allDone() const {
        const std::vector<Job> all = jobs();
        return std::all_of(all.begin(), all.end(),
                           [](const Job& j) { return j.state >= IPP_JSTATE_CANCELED; });
    }
    int lastJobState() const {
        const std::vector<Job> all = jobs();
        return all.empty() ? 0 : all.back().state;
    }
    // File > Print > Summary of form 21 for the county, its log as runReports gives it.
    std::string runSummary() {
        return runPrint("mnuNew_SummaryPrint", "saved as /[^\n]* \\(", "saved as # (");
    }
    // The directory's names of an LEA of county 98 in 2004 (the school's for a school).
    std::string leaNames(int district, int school) {
        ado::RecordsetPtr lea = rows(
            "select county_name, school_district_name, school_name from QVN_LEAS where "
            "FISCAL_YEAR = 2004 and COUNTY_ID = 98 and SCHOOL_DISTRICT_ID = " +
            std::to_string(district) + " and SCHOOL_ID = " + std::to_string(school));
        EXPECT_EQ(lea->RecordCount(), 1);
        std::string names = " \\ " + vb::TextOf(lea->Value("county_name")) + " \\ " +
                            vb::TextOf(lea->Value("school_district_name"));
        if (school != 0) names += " \\ " + vb::TextOf(lea->Value("school_name"));
        return names;
    }
    // What follows a job's subject in its name: the record's fiscal year and period, and the LEA.
    static std::string periodOf() {
        return " \\ " + app::globalParam().FiscalYearText + " \\ " + app::globalParam().PeriodText;
    }
    // A county office's summary is of its county.
    std::string summaryOf() {
        ado::RecordsetPtr county = rows(
            "select county_name from QVN_LEAS where FISCAL_YEAR = 2004 and COUNTY_ID = 98 and "
            "SCHOOL_DISTRICT_ID = 98765 and SCHOOL_ID = 0");
        return periodOf() + " \\ " + vb::TextOf(county->Value("county_name"));
    }
    // The names of the jobs the scheduler got from `print`, in order.
    std::vector<std::string> jobsOf(const std::function<void()>& print) {
        const size_t before = jobs().size();
        print();
        std::vector<std::string> names;
        const std::vector<Job> all = jobs();
        for (size_t i = before; i < all.size(); ++i) names.push_back(all[i].name.toStdString());
        return names;
    }
};

TEST_F(PrintFaults, EveryStepThatFailsIsToldInWordsAndNoJobIsLeftWaitingForItsDocument) {
    rwtest::SchedulerProxy& proxy = throughProxy();
    ASSERT_TRUE(scheduler_->addQueue("none", "application/x-rollwerk-none 0 -", "file:///dev/null", {}))
        << scheduler_->lastOutput().toStdString();
    ASSERT_TRUE(scheduler_->addQueue("broken", QString(), rwtest::PrintScheduler::kFailingDevice,
                                     {"-o", "printer-error-policy=abort-job"}))
        << scheduler_->lastOutput().toStdString();
    // A job waits at the stopped queue until someone cancels it.
    ASSERT_TRUE(scheduler_->client("cupsdisable", {"second"}));
    // A queue that refuses the user the program prints as.
    const std::string user = cupsUser();
    ASSERT_TRUE(scheduler_->addQueue("denied", false, false))
        << scheduler_->lastOutput().toStdString();
    ASSERT_TRUE(scheduler_->client("lpadmin",
                                   {"-p", "denied", "-u", "deny:" + QString::fromStdString(user)}))
        << scheduler_->lastOutput().toStdString();

    struct Case {
        const char* name;
        const char* printer;
        std::function<Step(int)> hook;
        std::string message;  // the outcome's words ("#": the job's number); a "..." at the end:
                              // they begin so
        int jobState;         // the scheduler's last job afterwards (0: not asked)
    };
    bool cancelled = false;
    const Case cases[] = {
        {"a document no filter takes", "none", nullptr,
         "Print failed on printer \"none\": Unsupported document-format \"application/pdf\".",
         IPP_JSTATE_CANCELED},
        {"a job cancelled at once", "second",
         [&](int op) {
             if (op == kGetJobAttributes && !cancelled) {
                 cancelled = scheduler_->client("cancel", {"-a", "second"});
             }
             return Step::Pass;
         },
         "Print failed on printer \"second\" (job #): the job was cancelled...",
         IPP_JSTATE_CANCELED},
        {"a job aborted at once by its device", "broken",
         [&](int op) {
             return op == kGetJobAttributes && lastJobState() != IPP_JSTATE_ABORTED ? Step::Hold
                                                                                   : Step::Pass;
         },
         "Print failed on printer \"broken\" (job #): the job was aborted: The device does not "
         "answer",
         IPP_JSTATE_ABORTED},
        {"a printer that refuses the user", "denied", nullptr,
         "Print failed on printer \"denied\": the printer refused the user \"" + user +
             "\": it does not let that user print on it (its print system's administrator "
             "decides who may)",
         0},
        {"a scheduler that stalls once the job is asked for", "keep",
         [&](int op) { return op == kCreateJob ? Step::Hold : Step::Pass; },
         "Print failed on printer \"keep\": the print system stopped answering", 0},
        {"a scheduler that dies while the document goes", "keep",
         [&](int op) {
             if (op != kSendDocument) return Step::Pass;
             scheduler_->kill();
             return Step::Cut;
         },
         "Print failed on printer \"keep\": the print system stopped answering", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        win::SetCurrentPrinterName(c.printer);
        proxy.setHook(c.hook);
        // The stalled scheduler gets a short wait; the windows paint meanwhile.
        report::printsystem::setWaitBudget(std::chrono::milliseconds(c.jobState ? 0 : 1500));
        bool painted = false;
        QTimer::singleShot(0, [&] { painted = true; });
        const report::PrintOutcome o = printOne();
        proxy.setHook(nullptr);
        EXPECT_EQ(o.result, report::PrintOutcome::Result::Failed);
        const std::string said = report::failedText(o).toStdString();
        std::string message = c.message;
        if (const size_t at = message.find('#'); at != std::string::npos)
            message.replace(at, 1, std::to_string(o.job));
        if (message.ends_with("...")) {
            EXPECT_EQ(said.rfind(message.substr(0, message.size() - 3), 0), 0u) << said;
        } else {
            EXPECT_EQ(said, message);
        }
        EXPECT_TRUE(painted);
        if (c.jobState) {
            ASSERT_FALSE(jobs().empty());
            EXPECT_EQ(lastJobState(), c.jobState);
        }
    }
    EXPECT_TRUE(printouts().isEmpty());
}

// A job is printed only when the print system says it is completed. A driver that refuses every
// job (the scheduler stops it with errors), a device whose queue aborts every job, a job still
// processing when the print stops asking, a scheduler frozen once it took the job: every kind of
// print says the job was not printed (a reports run and a summary run, each report's line and the
// run's last line; a preview's print; the status window's), and a job that was under way prints
// afterwards, as its line said it might. The program's one wait is shortened where it runs out
// (still long enough for a busy scheduler to take the job).
TEST_F(PrintFaults, OnlyAJobThePrintSystemCompletedIsSaidPrinted) {
    rwtest::SchedulerProxy& proxy = throughProxy();
    ASSERT_TRUE(scheduler_->addQueue(
        "refusing",
        scheduler_->driver("refuse", "echo 'ERROR: The driver refuses the job' >&2\nexit 1"),
        "file:///dev/null", {}))
        << scheduler_->lastOutput().toStdString();
    ASSERT_TRUE(scheduler_->addQueue("aborting", QString(), rwtest::PrintScheduler::kFailingDevice,
                                     {"-o", "printer-error-policy=abort-job"}))
        << scheduler_->lastOutput().toStdString();
    // Its driver keeps each job processing until the test opens the gate.
    const QString gate = gatedQueue("slow");
    ASSERT_FALSE(gate.isEmpty()) << scheduler_->lastOutput().toStdString();
    std::atomic<bool> freeze{false}, frozen{false};
    // The scheduler freezes when it is first asked about a job it took.
    proxy.setHook([&](int op) {
        if (op == kGetJobAttributes && freeze && !frozen) frozen = scheduler_->hold(true);
        return Step::Pass;
    });

    struct Case {
        const char* name;
        const char* printer;
        int budget;        // the program's one wait in ms (0: its own)
        bool underWay;     // the job was taken and is not done when the print stops asking
        std::string said;  // what each print says of the job after its subject ("#": its number)
        int state;         // the job's in the queue once the test let it go on
        std::function<void()> release = {};  // lets a job under way go on
    };
    const Case cases[] = {
        // The end of these reasons is the printer's last message, which the scheduler may not
        // have read yet when the job ends.
        {"a driver that refuses every job", "refusing", 0, false,
         "Print failed on printer \"refusing\" (job #): the job was stopped with errors",
         IPP_JSTATE_STOPPED},
        {"a device whose queue aborts every job", "aborting", 0, false,
         "Print failed on printer \"aborting\" (job #): the job was aborted", IPP_JSTATE_ABORTED},
        {"a job processing past the print's wait", "slow", 3000, true,
         "sent to \"slow\" as job #, not yet printed", IPP_JSTATE_COMPLETED,
         [&] {
             QFile open(gate);
             ASSERT_TRUE(open.open(QIODevice::WriteOnly));
         }},
        {"a scheduler frozen once it took the job", "keep", 3000, true,
         "sent to \"keep\" as job #, not yet printed", IPP_JSTATE_COMPLETED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        report::printsystem::setWaitBudget(std::chrono::milliseconds(c.budget));
        freeze = std::string_view(c.printer) == "keep";
        choose(c.printer);
        presenter_.clear();
        std::vector<int> sent;  // the jobs of the prints below
        // The last print's job; a frozen scheduler goes on before the test asks it anything.
        auto lastJob = [&] {
            if (frozen.exchange(false)) {
                EXPECT_TRUE(scheduler_->hold(false));
            }
            sent.push_back(jobs().back().id);
            return sent.back();
        };
        // `text` says of `job`, after `head`, what the case says, and ends in `tail`.
        auto expectSaid = [&](const std::string& text, const std::string& head, int job,
                              const std::string& tail) {
            std::string said = c.said;
            if (const size_t at = said.find('#'); at != std::string::npos)
                said.replace(at, 1, std::to_string(job));
            if (c.underWay) {
                EXPECT_EQ(text, head + said + tail);
                return;
            }
            EXPECT_EQ(text.rfind(head + said, 0), 0u) << text;
            EXPECT_TRUE(text.ends_with(tail)) << text;
        };

        // The message a print showed, "" when it showed none; what was scripted for it goes.
        auto lastMessage = [&] {
            const std::vector<std::string> shown = presenter_.messages();
            EXPECT_EQ(presenter_.pending(), 0u);
            presenter_.clear();
            return shown.empty() ? std::string() : shown.back();
        };

        const std::string reports = runReports();
        int job = lastJob();
        const std::string name = jobs().back().name.toStdString();
        expectSaid(reports, kHead + "\t- " + (c.underWay ? name + ": " : ""), job,
                   "\n\n\n\n Print Operation Ended: 1 report(s) not printed.");

        // A summary's five reports: the program's line counts each as it ended, and the jobs
        // still under way after the last report are followed in one conversation with the print
        // system. (A frozen one is waited for once and the rest saved at once: another test.)
        if (!freeze) {
            const size_t before = jobs().size();
            const int sessions = proxy.connections();
            std::string summary = runSummary();
            const std::vector<Job> all = jobs();
            ASSERT_EQ(all.size(), before + 5) << summary;
            if (c.underWay) {
                EXPECT_EQ(proxy.connections() - sessions, 5 + 1);
            }
            const std::string program =
                "\n\n\tSchool District Attendance\t\t\t\t - No report printed: 5 not printed\n";
            EXPECT_EQ(summary.rfind(program, 0), 0u) << summary;
            summary.erase(0, program.size());
            for (size_t i = 0; i < 5; ++i) {
                sent.push_back(all[before + i].id);
                const std::string line = summary.substr(0, summary.find('\n') + 1);
                summary.erase(0, line.size());
                expectSaid(line,
                           "\t- School District Attendance Summary, Section " +
                               std::to_string(i + 1) + ": ",
                           sent.back(), "\n");
            }
            EXPECT_EQ(summary, "\n\n\n Print Operation Ended: 5 report(s) not printed.");
        }

        printFromPreview(c.printer, 1);
        job = lastJob();
        expectSaid(lastMessage(), c.underWay ? "The report was " : "", job, c.underWay ? "." : "");

        // The status window's print, whose job ends as a preview's does. (One under way would
        // cost one more of the program's waits; its words are the preview's.)
        if (!c.underWay) {
            presenter_.answerModal([](forms::Form& f) {
                dynamic_cast<app::frmStatus&>(f).cmdPrint->Click();
                f.Unload();
            });
            presenter_.answerMsgBox(forms::vbOK);
            app::TransferStatus("line");
            job = lastJob();
            expectSaid(lastMessage(), "", job, "");
        }

        // What the print system made of each job, once let go on.
        if (c.release) c.release();
        for (const int id : sent) {
            if (c.underWay) {
                ASSERT_TRUE(scheduler_->waitDone(id)) << id;
            }
            EXPECT_EQ(stateOf(id), c.state) << id;
        }
    }
}

// A run that follows its jobs after its last report says what it waits for while it waits, and
// its Status window comes with the whole account. That window's own Print is a print of its own:
// it follows its job as a preview's print does. A job lost with its queue, deleted while the run
// waited for it, says so with its number.
TEST_F(PrintFaults, ARunWaitingForItsJobsSaysSoAndItsStatusWindowsPrintFollowsItsOwnJob) {
    const QString gate = gatedQueue("slow");
    ASSERT_FALSE(gate.isEmpty()) << scheduler_->lastOutput().toStdString();
    struct Case {
        const char* name;
        // Done once the wait is told: lets the job go on, or deletes its queue.
        std::function<void()> during;
        std::string line;  // the report's line after its dash ("#": the job's number)
    };
    const Case cases[] = {
        {"the job prints once the wait is told", [&] { QFile(gate).open(QIODevice::WriteOnly); },
         "Number of Record(s) Printed = 1 (job # on \"slow\")"},
        {"the queue is deleted while the run waits for its job",
         [&] {
             EXPECT_TRUE(scheduler_->client("lpadmin", {"-x", "slow"}));
         },
         "Print failed on printer \"slow\" (job #): the job was lost with its printer's queue, "
         "which was deleted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(gate);
        choose("slow");
        presenter_.clear();
        // What the wait window says while the run waits; the case's step once it says so. The
        // job is known by its own number, taken then: a queue deleted before its job began
        // printing takes the job with it, and the scheduler's list no longer has it after.
        QString told;
        int job = 0;
        QTimer look;
        look.setInterval(10);
        QObject::connect(&look, &QTimer::timeout, [&] {
            const app::frmWait* wait = app::frmWait::Existing();
            if (!wait || !wait->isVisible() || !wait->lblMsg->Caption().startsWith("Waiting"))
                return;
            told = wait->lblMsg->Caption();
            look.stop();
            for (const Job& j : jobs())
                if (j.printer == "slow") job = j.id;
            c.during();
        });
        look.start();
        // The Status window: read, printed with its own Print on the keeping queue, closed.
        std::string log;
        bool printed = false;
        presenter_.answerModal([&](forms::Form& form) {
            auto& status = dynamic_cast<app::frmStatus&>(form);
            log = status.txtStatus->Text().toStdString();
            choose("keep");
            status.cmdPrint_Click();
            printed = true;
            status.cmdClose_Click();
        });
        logOn().mnu("mnuNew_Reports").trigger();
        look.stop();
        EXPECT_EQ(told.toStdString(), "Waiting for 1 print job: 0 of 1 printed");
        ASSERT_TRUE(printed) << "no Status window";
        ASSERT_GT(job, 0);
        const std::vector<Job> all = jobs();
        ASSERT_FALSE(all.empty());
        std::string line = c.line;
        line.replace(line.find('#'), 1, std::to_string(job));
        EXPECT_NE(log.find("\t- " + line + "\n"), std::string::npos) << log;
        // The Status window's job printed as asked: nothing to tell.
        EXPECT_TRUE(scheduler_->waitDone(all.back().id));
        EXPECT_EQ(all.back().printer.toStdString(), "keep");
        EXPECT_TRUE(presenter_.messages().empty()) << presenter_.messages().front();
        EXPECT_EQ(presenter_.pending(), 0u);
    }
}

// The jobs of a run still under way when their queue is deleted: the scheduler cancels the job it
// was printing and forgets the others with the queue. Each is lost with its queue, said so, never
// "not yet printed" (the print system no longer knows a forgotten one).
TEST_F(PrintFaults, EveryJobOfADeletedQueueIsLostWithIt) {
    const QString gate = gatedQueue("slow");
    ASSERT_FALSE(gate.isEmpty()) << scheduler_->lastOutput().toStdString();
    choose("slow");
    report::PrintRun run;
    const report::PrintOutcome first = printOne(), second = printOne();
    ASSERT_EQ(first.result, report::PrintOutcome::Result::Sent)
        << report::failedText(first).toStdString();
    ASSERT_EQ(second.result, report::PrintOutcome::Result::Sent);
    ASSERT_TRUE(scheduler_->client("lpadmin", {"-x", "slow"}))
        << scheduler_->lastOutput().toStdString();
    report::FollowRunJobs();
    for (const report::PrintOutcome& sent : {first, second}) {
        SCOPED_TRACE(sent.job);
        const report::PrintOutcome ended = report::Followed(sent);
        EXPECT_EQ(ended.result, report::PrintOutcome::Result::Failed);
        EXPECT_EQ(report::failedText(ended).toStdString(),
                  "Print failed on printer \"slow\" (job " + std::to_string(sent.job) +
                      "): the job was lost with its printer's queue, which was deleted");
    }
}

// A summary's line counts each report as its job ended: jobs still under way after the run's
// last report that the print system then completes are printed, and the run ends "Completed".
TEST_F(PrintFaults, ASummarysLineCountsEachReportAsItsJobEnded) {
    rwtest::SchedulerProxy& proxy = throughProxy();
    // Its driver keeps each job waiting until the test opens the gate.
    const QString gate = gatedQueue("gated");
    ASSERT_FALSE(gate.isEmpty()) << scheduler_->lastOutput().toStdString();
    choose("gated");
    // The gate opens when the run, its five reports sent, asks after their jobs again.
    int asked = 0;
    proxy.setHook([&](int op) {
        if (op == kGetJobAttributes && ++asked == 5 + 1) QFile(gate).open(QIODevice::WriteOnly);
        return Step::Pass;
    });
    const std::string log = runSummary();
    proxy.setHook(nullptr);
    const std::vector<Job> all = jobs();
    ASSERT_EQ(all.size(), 5u) << log;
    std::string expected = "\n\n\tSchool District Attendance\t\t\t\t - Report Printed\n";
    for (size_t i = 0; i < all.size(); ++i)
        expected += "\t- School District Attendance Summary, Section " + std::to_string(i + 1) +
                    ": printed (job " + std::to_string(all[i].id) + " on \"gated\")\n";
    EXPECT_EQ(log,
              expected + "\n\n\n5 report(s) printed on \"gated\".\n Print Operation Completed.");
}

// The charter block grant screen's Print is a run of its own: a job the print system took and
// ended unprinted only afterwards (the run's first look found it under way) is told the clerk
// once the run has followed it.
TEST_F(PrintFaults, AScreensOwnRunTellsAJobThePrintSystemEndedAfterTakingIt) {
    rwtest::SchedulerProxy& proxy = throughProxy();
    // Its driver refuses its job once the test opens the gate.
    const QString gate = QDir(scheduler_->folder()).filePath("gate");
    ASSERT_TRUE(scheduler_->addQueue(
        "late",
        scheduler_->gatedDriver("late", gate,
                                "echo 'ERROR: The driver refuses the job' >&2\nexit 1"),
        "file:///dev/null", {}))
        << scheduler_->lastOutput().toStdString();
    choose("late");
    // The gate opens when the run asks after the job a second time, once it has sent it.
    int asked = 0;
    proxy.setHook([&](int op) {
        if (op == kGetJobAttributes && ++asked == 2) QFile(gate).open(QIODevice::WriteOnly);
        return Step::Pass;
    });
    exec(
        "INSERT INTO ATT_CS_BG_U (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, TYPE, Kinder1) VALUES (2004, 2, 98, 98765, 9801001, 1, 12.5)");
    presenter_.answerMsgBox(forms::vbOK);
    printScreen({98765, 9801001, 45, "ATT_CS_BG_U", "Charter School Block Grant Attendance"},
                false);
    proxy.setHook(nullptr);
    const std::vector<Job> queued = jobs();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].state, IPP_JSTATE_STOPPED);
    ASSERT_EQ(presenter_.messages().size(), 1u);
    EXPECT_EQ(presenter_.messages()[0].rfind("Print failed on printer \"late\" (job " +
                                                 std::to_string(queued[0].id) +
                                                 "): the job was stopped with errors",
                                             0),
              0u)
        << presenter_.messages()[0];
}

TEST_F(PrintFaults, EveryStepTakesTheSchedulersOkWithAttributesIgnoredAsSuccess) {
    rwtest::SchedulerProxy& proxy = throughProxy();
    for (const int op : {kCreateJob, kSendDocument, kGetJobAttributes}) {
        SCOPED_TRACE(op);
        proxy.setAnswer([op](int asked) {
            return asked == op ? int(IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED) : -1;
        });
        const report::PrintOutcome o = printOne();
        proxy.setAnswer(nullptr);
        EXPECT_EQ(o.result, report::PrintOutcome::Result::Printed) << report::failedText(o).toStdString();
        ASSERT_TRUE(scheduler_->waitDone(o.job));
        EXPECT_EQ(lastJobState(), IPP_JSTATE_COMPLETED);
    }
}

TEST_F(PrintFaults, ASummaryRunBrokenPartWaySaysWhatBecameOfEachOfItsReports) {
    rwtest::SchedulerProxy& proxy = throughProxy();
    const std::string program = "\n\n\tSchool District Attendance\t\t\t\t - ";
    const std::string report = "\t- School District Attendance Summary, Section ";
    struct Case {
        const char* name;
        std::function<Step()> third;  // at the third job's Create-Job
        std::string outcome;          // the program's line after its dash
        std::vector<std::string> last3;  // the lines of reports 3 to 5 after their titles
        std::string closing;
        std::function<void()> before = {};  // before the run
    };
    const std::string removed =
        "saved as # (no printer is chosen in Printer Setup and there is no default printer)";
    const Case cases[] = {
        {"the queue refuses from the third on",
         [&] {
             EXPECT_TRUE(scheduler_->client("cupsreject", {"-r", "Out for repair", "keep"}));
             return Step::Pass;
         },
         "Not all reports printed: 2 printed, 3 not printed",
         // The third was refused after its printer said it took jobs: its reason all the same.
         {"Print failed on printer \"keep\": the printer does not accept jobs (Out for repair)",
          "Print failed on printer \"keep\": the printer does not accept jobs (Out for repair)",
          "Print failed on printer \"keep\": the printer does not accept jobs (Out for repair)"},
         "2 report(s) printed on \"keep\".\n Print Operation Ended: 3 report(s) not printed."},
        {"the queue is deleted before the third",
         [&] {
             EXPECT_TRUE(scheduler_->client("lpadmin", {"-x", "keep"}));
             return Step::Pass;
         },
         "Not all reports printed: 2 printed, 2 saved as PDF, 1 not printed",
         {"Print failed on printer \"keep\": ", removed, removed},
         "2 report(s) printed on \"keep\".\n2 report(s) saved as PDF files in Printouts.\n"
         " Print Operation Ended: 1 report(s) not printed."},
        {"the scheduler is killed at the third",
         [&] {
             scheduler_->kill();
             return Step::Cut;
         },
         "Not all reports printed: 2 printed, 2 saved as PDF, 1 not printed",
         // Gone once it answered the run: it stopped answering, in every line alike.
         {"Print failed on printer \"keep\": the print system stopped answering",
          "saved as # (the print system stopped answering)",
          "saved as # (the print system stopped answering)"},
         "2 report(s) printed on \"keep\".\n2 report(s) saved as PDF files in Printouts.\n"
         " Print Operation Ended: 1 report(s) not printed."},
        // The third job is then the fourth report's.
        {"the third report's layout is missing",
         [] { return Step::Pass; },
         "Not all reports printed: 4 printed, 1 not printed",
         {"not printed: no report available", "printed (job ", "printed (job "},
         "4 report(s) printed on \"keep\".\n Print Operation Ended: 1 report(s) not printed.",
         [&] { ASSERT_TRUE(QFile::remove(temp_.filePath("Reports/rptATT_SDSUMMARY_33.json"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) c.before();
        if (!scheduler_->running()) {
            scheduler_->stop();
            ASSERT_TRUE(scheduler_->start());
        }
        std::vector<Job> before = jobs();
        for (const Job& j : before) scheduler_->waitDone(j.id);
        if (!scheduler_->client("lpstat", {"-p", "keep"})) {
            ASSERT_TRUE(scheduler_->addQueue("keep", true, true))
                << scheduler_->lastOutput().toStdString();
        }
        ASSERT_TRUE(scheduler_->client("cupsaccept", {"keep"}));
        int created = 0;
        std::vector<Job> taken;  // the jobs the scheduler had when the third came
        proxy.setHook([&](int op) {
            // A job is asked after once the scheduler is done with it: its line then says what
            // the scheduler did with it, never how far it had come when the run asked.
            if (op == kGetJobAttributes) return allDone() ? Step::Pass : Step::Hold;
            if (op != kCreateJob || ++created != 3) return Step::Pass;
            taken = jobs();
            return c.third();
        });
        const std::string log = runSummary();
        proxy.setHook(nullptr);
        taken.erase(taken.begin(), taken.begin() + qsizetype(before.size()));
        ASSERT_EQ(taken.size(), 2u) << log << scheduler_->errorLog().toStdString();
        std::string expected = program + c.outcome + "\n";
        for (int i = 0; i < 2; ++i) {
            const std::string title = "School District Attendance Summary, Section " +
                                      std::to_string(i + 1);
            EXPECT_EQ(taken[size_t(i)].name.toStdString(), title + summaryOf());
            expected += report + std::to_string(i + 1) + ": printed (job " +
                        std::to_string(taken[size_t(i)].id) + " on \"keep\")\n";
        }
        const size_t at = log.find(program);
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.substr(at, expected.size()), expected)
            << log << scheduler_->errorLog().toStdString();
        // Reports 3 to 5, each on its own line, then the run's end.
        std::string rest = log.substr(at + expected.size());
        for (int i = 0; i < 3; ++i) {
            const std::string head = report + std::to_string(i + 3) + ": " + c.last3[size_t(i)];
            EXPECT_EQ(rest.rfind(head, 0), 0u) << rest;
            EXPECT_EQ(rest.find("Success"), std::string::npos) << rest;
            rest = rest.substr(std::min(rest.size(), rest.find('\n') + 1));
        }
        EXPECT_EQ(rest, "\n\n\n" + c.closing);
    }
}

TEST_F(PrintFaults, AFrozenPrintSystemIsWaitedForOnceAndTheRestOfTheRunIsSavedAtOnce) {
    rwtest::SchedulerProxy& proxy = throughProxy();
    // The program's own bound on its wait, short here; the test waits for the run to end.
    report::printsystem::setWaitBudget(std::chrono::milliseconds(1500));
    ASSERT_TRUE(scheduler_->hold(true));
    // One print alone: what one wait for the frozen print system takes.
    EXPECT_EQ(printOne().result, report::PrintOutcome::Result::Saved);
    const int one = proxy.connections();
    ASSERT_GT(one, 0);
    const std::string log = runSummary();
    // Five reports, and the print system asked as for one of them: the first.
    EXPECT_EQ(proxy.connections() - one, one);
    std::string expected = "\n\n\tSchool District Attendance\t\t\t\t - Report Saved as PDF\n";
    // Frozen before it ever answered: it cannot be reached (it never stopped answering), in
    // every line and in Printer Setup's message alike.
    for (int i = 1; i <= 5; ++i)
        expected += "\t- School District Attendance Summary, Section " + std::to_string(i) +
                    ": saved as # (the print system cannot be reached)\n";
    expected += "\n\n\n5 report(s) saved as PDF files in Printouts.\n Print Operation Completed.";
    EXPECT_EQ(log, expected);
    EXPECT_EQ(printouts().size(), 6);

    // Printer Setup says why it offers no printer, and where the reports go meanwhile; while it
    // waits for the print system, the wait shows, and it is gone before the message.
    QString said;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        const app::frmWait* wait = app::frmWait::Existing();
        if (wait && wait->isVisible()) said = wait->lblMsg->Caption();
    });
    look.start();
    EXPECT_EQ(printerSetupRefusal(),
              "The print system cannot be reached: no printer can be chosen now. Until it "
              "answers, reports are saved as PDF files in\r\n" +
                  QDir::toNativeSeparators(temp_.filePath("Printouts")).toStdString());
    look.stop();
    EXPECT_EQ(said.toStdString(), "Waiting for the print system");
    EXPECT_FALSE(app::frmWait::Existing() && app::frmWait::Existing()->isVisible());

    // What a run learnt ends with it: the next run prints on the scheduler that answers again.
    ASSERT_TRUE(scheduler_->hold(false));
    EXPECT_TRUE(jobs().empty());
    const std::string next = runReports();
    ASSERT_EQ(jobs().size(), 1u);
    EXPECT_NE(next.find("\t- Number of Record(s) Printed = 1 (job " + std::to_string(jobs()[0].id) +
                        " on \"keep\")\n"),
              std::string::npos)
        << next;
}

TEST_F(PrintFaults, EveryKindOfRunGivesThePrintersReasonWhenItBeginsToRefuseMidRun) {
    rwtest::SchedulerProxy& proxy = throughProxy();
    const std::string refused =
        "Print failed on printer \"keep\": the printer does not accept jobs (rejected mid-run)\n";
    struct Case {
        const char* name;
        const char* menu;
        std::string line;  // the first report's
        std::string closing;
    };
    const Case cases[] = {
        {"reports", "mnuNew_Reports", "\tLEA: 98765\t- " + refused,
         " Print Operation Ended: 1 report(s) not printed."},
        // Its last line begins without a blank, as the run's own form has it.
        {"blank reports", "mnuNew_BlankReports", "\t- School District Attendance: " + refused,
         "\nPrint Operation Ended: 1 report(s) not printed."},
        {"summary", "mnuNew_SummaryPrint",
         "\t- School District Attendance Summary, Section 1: " + refused,
         " Print Operation Ended: 5 report(s) not printed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(scheduler_->client("cupsaccept", {"keep"}));
        // The queue is asked whether it takes jobs, says yes, and refuses the job itself.
        std::atomic<bool> rejected{false};
        proxy.setHook([&](int op) {
            if (op == kCreateJob && !rejected)
                rejected = scheduler_->client("cupsreject", {"-r", "rejected mid-run", "keep"});
            return Step::Pass;
        });
        const std::string log = runPrint(c.menu, "saved as /[^\n]* \\(", "saved as # (");
        proxy.setHook(nullptr);
        EXPECT_TRUE(rejected);
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        EXPECT_TRUE(log.ends_with(c.closing)) << log;
    }
    EXPECT_TRUE(jobs().empty());
}

TEST_F(PrintFaults, WhatThePrinterCannotHonourIsSaidWithItsJob) {
    win::JobOptions options;
    options.sides = "two-sided";
    win::SetPrinterJobOptions(options);
    const report::PrintOutcome o = printOne();
    ASSERT_EQ(o.result, report::PrintOutcome::Result::Printed);
    // The keeping queue prints on one side only.
    EXPECT_EQ(report::jobText(o).toStdString(),
              "job " + std::to_string(o.job) +
                  " on \"keep\"; the printer ignored or changed: printing on both sides");

    // A run's line says it; so does a message after the preview's print.
    const std::string log = runReports();
    EXPECT_NE(log.find("\t- Number of Record(s) Printed = 1 (job " + std::to_string(jobs().back().id) +
                       " on \"keep\"; the printer ignored or changed: printing on both sides)\n"),
              std::string::npos)
        << log;
    // A printer without the report's paper, from the preview.
    ASSERT_TRUE(scheduler_->addQueue("a4", QString(), "file:///dev/null", {}, false))
        << scheduler_->lastOutput().toStdString();
    win::SetPrinterJobOptions(win::JobOptions());
    printFromPreview("a4", 1);
    ASSERT_FALSE(presenter_.messages().empty());
    EXPECT_EQ(presenter_.messages().back(),
              "The report was printed (job " + std::to_string(jobs().back().id) +
                  " on \"a4\"; the printer ignored or changed: the paper (Letter)).");
}

TEST_F(PrintFaults, EveryKindOfPrintNamesItsJobForWhatItPrintsThePeriodAndTheLea) {
    logOn();
    // A charter school of the district, with a row of its basic aid supplement form.
    exec("INSERT INTO CS_BA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ADA_TOT) VALUES (2004, 2, 98, 98765, 9801001, 98, "
         "98711, 10)");
    // The main window with what its record kept of an earlier logon, which names no job.
    auto earlier = [&]() -> frmMain& {
        frmMain& main = logOn();
        main.GParam.FormDisplayName = "Earlier Screen";
        main.GParam.CountyName = "Earlier County";
        main.GParam.DistrictName = "Earlier District";
        return main;
    };
    const std::string district = leaNames(98765, 0);
    const std::string charter = leaNames(98765, 9801001);
    const Screen basicAid{98765, 9801001, 50, "CS_BA", "Basic Aid Supplement Charter School"};
    struct Case {
        const char* name;
        std::function<void()> print;
        std::vector<std::string> names;
    };
    const std::string summary = "School District Attendance Summary, Section ";
    const Case cases[] = {
        {"a report run", [&] { runReports(); }, {"School District Attendance" + periodOf() + district}},
        {"a charter school's preview", [&] { printFromPreview("keep", 0, {}, basicAid); },
         {"Basic Aid Supplement Charter School" + periodOf() + charter}},
        {"a charter school in a report run", [&] { printScreen(basicAid, true); },
         {"Basic Aid Supplement Charter School" + periodOf() + charter}},
        {"a summary", [&] { runSummary(); },
         {summary + "1" + summaryOf(), summary + "2" + summaryOf(), summary + "3" + summaryOf(),
          summary + "4" + summaryOf(), summary + "5" + summaryOf()}},
        {"blank forms",
         [&] {
             frmMain& main = earlier();
             presenter_.answerModal([](forms::Form& f) { f.Unload(); });
             main.mnu("mnuNew_BlankReports").trigger();
         },
         {"School District Attendance" + periodOf() + district}},
        {"a blank certification",
         [&] {
             app::PrintBlankCertification(earlier().GParam, {{"98765", "0", "", ""}},
                                          {{"School District Attendance", "21"}}, false,
                                          vb::Now());
         },
         {"School District Attendance Certification" + periodOf() + district}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jobsOf(c.print), c.names);
    }
}

}  // namespace
