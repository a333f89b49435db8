// Faults of the print system at each step of a job, through a proxy the test steers: a document
// no filter takes, a job cancelled or aborted at once, a scheduler that dies while the document
// goes or stalls; every step takes the scheduler's "ok, attributes ignored" as success; a
// summary run broken part-way; options the printer cannot honour; a job named for what it
// prints. Each is told in the clerk's words, no job is left waiting for its document, and
// nothing the scheduler did not keep counts as printed.

#include <QTimer>
#include <regex>

#include "PrintSystemFixture.h"
#include "support/StatusWindow.h"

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
    // One job of a report of its own, as a screen's print makes it.
    report::PrintOutcome printOne() {
        auto r = report::New<report::DataReport>(QStringLiteral("rptFault"));
        r->setCaption("Fault");
        r->setQuietPrintFailures(true);
        r->PrintReport(false);
        return r->LastPrint();
    }
    int lastJobState() const {
        const std::vector<Job> all = jobs();
        return all.empty() ? 0 : all.back().state;
    }
    // File > Print > Summary of form 21 for the county, its log as runReports gives it.
    std::string runSummary() {
        return runPrint("mnuNew_SummaryPrint", "saved as /[^\n]* \\(", "saved as # (");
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

    struct Case {
        const char* name;
        const char* printer;
        std::function<Step(int)> hook;
        std::string message;  // the outcome's words; a "..." at the end: they begin so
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
         "Print failed on printer \"second\": the job was cancelled...", IPP_JSTATE_CANCELED},
        {"a job aborted at once by its device", "broken",
         [&](int op) {
             return op == kGetJobAttributes && lastJobState() != IPP_JSTATE_ABORTED ? Step::Hold
                                                                                   : Step::Pass;
         },
         "Print failed on printer \"broken\": the job was aborted: The device does not answer",
         IPP_JSTATE_ABORTED},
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
        if (c.message.ends_with("...")) {
            EXPECT_EQ(said.rfind(c.message.substr(0, c.message.size() - 3), 0), 0u) << said;
        } else {
            EXPECT_EQ(said, c.message);
        }
        EXPECT_TRUE(painted);
        if (c.jobState) {
            ASSERT_FALSE(jobs().empty());
            EXPECT_EQ(lastJobState(), c.jobState);
        }
    }
    EXPECT_TRUE(printouts().isEmpty());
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
         {"Print failed on printer \"keep\": ",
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
         {"Print failed on printer \"keep\": the print system stopped answering",
          "saved as # (the print system cannot be reached)",
          "saved as # (the print system cannot be reached)"},
         "2 report(s) printed on \"keep\".\n2 report(s) saved as PDF files in Printouts.\n"
         " Print Operation Ended: 1 report(s) not printed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!scheduler_->running()) {
            scheduler_->stop();
            ASSERT_TRUE(scheduler_->start());
        }
        std::vector<Job> before = jobs();
        for (const Job& j : before) scheduler_->waitDone(j.id);
        if (!scheduler_->client("lpstat", {"-p", "keep"})) {
            ASSERT_TRUE(scheduler_->addQueue("keep", true, true));
        }
        ASSERT_TRUE(scheduler_->client("cupsaccept", {"keep"}));
        int created = 0;
        std::vector<Job> taken;  // the jobs the scheduler had when the third came
        proxy.setHook([&](int op) {
            if (op != kCreateJob || ++created != 3) return Step::Pass;
            taken = jobs();
            return c.third();
        });
        const std::string log = runSummary();
        proxy.setHook(nullptr);
        taken.erase(taken.begin(), taken.begin() + qsizetype(before.size()));
        ASSERT_EQ(taken.size(), 2u) << log;
        std::string expected = program + c.outcome + "\n";
        for (int i = 0; i < 2; ++i) {
            const std::string title = "School District Attendance Summary, Section " +
                                      std::to_string(i + 1);
            EXPECT_EQ(taken[size_t(i)].name.toStdString(), title);
            expected += report + std::to_string(i + 1) + ": printed as job " +
                        std::to_string(taken[size_t(i)].id) + " on \"keep\"\n";
        }
        const size_t at = log.find(program);
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.substr(at, expected.size()), expected) << log;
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
              "The report was printed as job " + std::to_string(jobs().back().id) +
                  " on \"a4\"; the printer ignored or changed: the paper (Letter).");
}

TEST_F(PrintFaults, ABlankFormsJobIsNamedForTheFormAndLeaItPrintsWhateverTheMainWindowSawBefore) {
    frmMain& main = logOn();
    // What the main window's record kept of an earlier logon.
    main.GParam.FormDisplayName = "Earlier Screen";
    main.GParam.CountyName = "Earlier County";
    main.GParam.DistrictName = "Earlier District";
    presenter_.answerModal([](forms::Form& f) { f.Unload(); });
    main.mnu("mnuNew_BlankReports").trigger();
    const std::vector<Job> queued = jobs();
    ASSERT_EQ(queued.size(), 1u);
    ado::RecordsetPtr lea = rows(
        "select county_name, school_district_name from QVN_LEAS where FISCAL_YEAR = 2004 and "
        "COUNTY_ID = 98 and SCHOOL_DISTRICT_ID = 98765 and SCHOOL_ID = 0");
    ASSERT_EQ(lea->RecordCount(), 1);
    const QString name = queued[0].name;
    EXPECT_TRUE(name.startsWith("School District Attendance \\ ")) << name.toStdString();
    EXPECT_TRUE(name.endsWith(QString::fromStdString(" \\ " + vb::TextOf(lea->Value("county_name")) +
                                                     " \\ " +
                                                     vb::TextOf(lea->Value("school_district_name")))))
        << name.toStdString();
    EXPECT_FALSE(name.contains("Earlier")) << name.toStdString();
}

}  // namespace
