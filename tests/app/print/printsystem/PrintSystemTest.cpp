// Printing to a print system of the test's own: a report run and an entry screen's preview reach
// the queue with their pages, paper, orientation and job name, Printer Setup's copies and choice
// go with the jobs and last to the next start, the copies chosen in a preview's print dialog go
// with its job, the status window's log prints as a job named as every job is; and when the queue
// refuses jobs, is stopped, holds its jobs until they are released or is removed, no printer is
// the default or none is installed, or the scheduler is down, the log (or the preview's message)
// says what happened and nothing the print system did not print is reported printed.

#include "PrintSystemFixture.h"
#include "support/LogCapture.h"

namespace {

using namespace printsystemtest;

TEST_F(PrintSystem, ARunAndAPreviewReachTheQueueWithTheirPagesPaperOrientationAndName) {
    const std::string log = runReports();
    std::vector<Job> queued = jobs();
    ASSERT_EQ(queued.size(), 1u);
    const Job& run = queued[0];
    EXPECT_EQ(log, kHead + "\t- Number of Record(s) Printed = 1 (job " + std::to_string(run.id) +
                       " on \"keep\")\n\n\n\n1 report(s) printed on \"keep\".\n"
                       " Print Operation Completed.");
    EXPECT_EQ(run.printer, "keep");
    EXPECT_EQ(run.media, kLetter);  // the queue's own default is A4
    EXPECT_EQ(run.orientation, IPP_ORIENT_PORTRAIT);
    EXPECT_EQ(run.copies, 1);
    EXPECT_TRUE(run.name.startsWith("School District Attendance"))
        << run.name.toStdString();
    ASSERT_TRUE(scheduler_->waitDone(run.id));
    const QString kept = scheduler_->keptFile("keep");
    EXPECT_EQ(rwtest::pdfPages(kept), 2);
    EXPECT_EQ(pageSize(kept), "612 x 792");
    EXPECT_TRUE(rwtest::pdfText(kept).contains("Larchmere Unified School District"));
    EXPECT_TRUE(printouts().isEmpty());

    // Printer Setup chose the second printer, two copies and landscape: the preview's dialog
    // opens on it, and the report keeps its own orientation.
    choose("second", 2);
    win::SetPrinterOrientation(win::vbPRORLandscape);
    printFromPreview("second");
    queued = jobs();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(presenter_.calls().back().text, "second");  // the dialog's printer on opening
    const Job& preview = queued[1];
    EXPECT_EQ(preview.printer, "second");
    EXPECT_EQ(preview.copies, 2);
    EXPECT_EQ(preview.orientation, IPP_ORIENT_PORTRAIT);
    EXPECT_EQ(preview.media, kLetter);
    ASSERT_TRUE(scheduler_->waitDone(preview.id));
    EXPECT_EQ(rwtest::pdfPages(scheduler_->keptFile("second")), 2);

    // A report in the program's orientation (landscape since Printer Setup) turns on the job as
    // on the page.
    QFile layout(temp_.filePath("Reports/rptTurned.json"));
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.write(R"({"name": "rptTurned", "orientation": "default", "sections": [
        {"name": "Section3", "kind": "Detail", "height": 300, "controls": [
          {"type": "label", "name": "lblText", "caption": "Turned", "width": 3000,
           "height": 240}]}]})");
    layout.close();
    auto landscape = report::New<report::DataReport>(QStringLiteral("rptTurned"));
    landscape->setCaption("Landscape");
    landscape->PrintReport(false);
    ASSERT_EQ(landscape->LastPrint().result, report::PrintOutcome::Result::Printed);
    queued = jobs();
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[2].name, "Landscape");
    EXPECT_EQ(queued[2].orientation, IPP_ORIENT_LANDSCAPE);
    ASSERT_TRUE(scheduler_->waitDone(queued[2].id));
    EXPECT_EQ(pageSize(scheduler_->keptFile("second")), "792 x 612");
}

TEST_F(PrintSystem, ThePreviewsPrintDialogOpensOnPrinterSetupsCopiesAndItsOwnChoiceGoesWithItsJob) {
    choose("keep", 3);
    int offered = 0;
    printFromPreview("second", 0, [&](QPrinter& dialog) {
        offered = dialog.copyCount();
        dialog.setCopyCount(2);
    });
    EXPECT_EQ(offered, 3);
    // The dialog's choice is this job's; the next print takes Printer Setup's again.
    printFromPreview("keep");
    const std::vector<Job> queued = jobs();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].printer, "second");
    EXPECT_EQ(queued[0].copies, 2);
    EXPECT_EQ(queued[1].printer, "keep");
    EXPECT_EQ(queued[1].copies, 3);
}

TEST_F(PrintSystem, WithNoPrinterToTakeItThePrintIsSavedAndSaysWhy) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string reason;
        std::string closing;  // before " Print Operation Completed."
        std::string setup;    // Printer Setup's message ("": its dialog opens)
    };
    const Case cases[] = {
        {"none chosen",
         [&] { ASSERT_TRUE(scheduler_->client("lpadmin", {"-x", "keep"})); },
         "No printer is chosen in Printer Setup and there is no default printer", "", ""},
        {"the chosen one removed",
         [&] {
             choose("second");
             ASSERT_TRUE(scheduler_->client("lpadmin", {"-x", "second"}));
             ASSERT_TRUE(scheduler_->addQueue("third", false, false));
         },
         "The printer chosen in Printer Setup, \"second\", is no longer installed and there "
         "is no default printer",
         "The printer chosen in Printer Setup, \"second\", is no longer installed.\n", ""},
        // The scheduler answers, and has none at all.
        {"no printer installed",
         [&] { ASSERT_TRUE(scheduler_->client("lpadmin", {"-x", "third"})); },
         "No printer is installed",
         "The printer chosen in Printer Setup, \"second\", is no longer installed.\n",
         "No printer is installed: no printer can be chosen now. Until one is installed, "
         "reports are saved as PDF files in\r\n" +
             QDir::toNativeSeparators(temp_.filePath("Printouts")).toStdString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        ASSERT_TRUE(scheduler_->client("lpstat", {"-d"}));
        ASSERT_TRUE(scheduler_->lastOutput().contains("no system default"))
            << scheduler_->lastOutput().toStdString();
        for (const QString& f : printouts()) QFile::remove(temp_.filePath("Printouts/" + f));

        EXPECT_EQ(runReports(), kHead + "\t- Number of Record(s) Saved as PDF = 1: saved as # (" +
                                    lowerFirst(c.reason) + ")\n\n\n\n" +
                                    "1 report(s) saved as PDF files in Printouts.\n" + c.closing +
                                    " Print Operation Completed.");
        ASSERT_EQ(printouts().size(), 1);
        // From a preview the message says the same and where the file is.
        printFromPreview(QString(), 1);
        ASSERT_EQ(printouts().size(), 2);
        EXPECT_TRUE(
            QString::fromStdString(presenter_.messages().back())
                .startsWith("The report was saved as\r\n" +
                            QDir::toNativeSeparators(temp_.filePath("Printouts/rptATT_SD-"))))
            << presenter_.messages().back();
        EXPECT_TRUE(jobs().empty());
        if (!c.setup.empty()) {
            EXPECT_EQ(printerSetupRefusal(), c.setup);
        }
    }
}

TEST_F(PrintSystem, TheChosenPrinterLastsToTheNextStartAndTheSystemDefaultStays) {
    win::KeepPrinterChoiceIn("OSB-QVN", "Setting", "Printer");
    choose("second");
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "Printer"), "second");
    win::SetCurrentPrinterName(QString());
    EXPECT_EQ(win::ChosenPrinterName(), "");
    win::KeepPrinterChoiceIn("OSB-QVN", "Setting", "Printer");  // the next start
    EXPECT_EQ(win::ChosenPrinterName(), "second");
    ASSERT_TRUE(scheduler_->client("lpstat", {"-d"}));
    EXPECT_TRUE(scheduler_->lastOutput().contains("keep")) << scheduler_->lastOutput().toStdString();
}

// The status window's log prints as every report does, its job named in the one form: what it
// prints, the year, the period and the logon's LEA.
TEST_F(PrintSystem, TheStatusLogPrintsAsAJobNamedAsEveryJobIsOnLetter) {
    rwtest::ParamRecord(2)
        .with([](app::clsGlobalParam& g) {
            g.FiscalYearText = "FY 2004-05";
            g.LogonUserGroup = 4;
            g.LogonCountyName = "Larchmere County";
            g.LogonDistrictName = "Larchmere Unified School District";
            g.SchoolName = "Sycamore Ridge Charter Academy";
        })
        .intoProgram();
    presenter_.answerModal([](forms::Form& f) {
        auto& status = dynamic_cast<app::frmStatus&>(f);
        status.cmdPrint->Click();
        f.Unload();
    });
    app::TransferStatus("Reports Printing..\r\nPrint Operation Completed.");
    const std::vector<Job> queued = jobs();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].name.toStdString(),
              "Status \\ FY 2004-05 \\ P-2 \\ Larchmere County \\ Larchmere Unified School "
              "District \\ Sycamore Ridge Charter Academy");
    EXPECT_EQ(queued[0].media, kLetter);
    ASSERT_TRUE(scheduler_->waitDone(queued[0].id));
    EXPECT_EQ(pageSize(scheduler_->keptFile("keep")), "612 x 792");
    EXPECT_TRUE(rwtest::pdfText(scheduler_->keptFile("keep")).contains("Print Operation Completed"));
}

TEST_F(PrintSystem, ARefusingQueueIsNamedWithItsReasonAndNothingCountsAsPrinted) {
    ASSERT_TRUE(scheduler_->client("cupsreject", {"-r", "Out for repair", "keep"}));
    const std::string log = runReports();
    EXPECT_EQ(log, kHead + "\t- Print failed on printer \"keep\": the printer does not accept "
                           "jobs (Out for repair)\n\n\n\n"
                           " Print Operation Ended: 1 report(s) not printed.");
    EXPECT_TRUE(jobs().empty());
    EXPECT_TRUE(printouts().isEmpty());

    // From a preview the runtime's message says the same.
    printFromPreview("keep", 1);
    EXPECT_EQ(presenter_.messages().back(),
              "Print failed on printer \"keep\": the printer does not accept jobs (Out for repair)");
    EXPECT_TRUE(jobs().empty());
}

// A job the print system holds has not come out: a stopped queue holds it until the printer is
// started, a queue with print release at the printer until its owner releases it. Its line names
// the report, the job and why it waits, and when it prints; the run does not end "Completed".
// Started or released afterwards, the queue prints what waited.
TEST_F(PrintSystem, AJobThePrintSystemHoldsIsNotPrintedAndItsLineSaysWhyItWaits) {
    ASSERT_TRUE(scheduler_->addQueue("held", true, false));
    ASSERT_TRUE(scheduler_->client("lpadmin", {"-p", "held", "-o",
                                               "job-hold-until-default=indefinite"}))
        << scheduler_->lastOutput().toStdString();
    struct Case {
        const char* name;
        const char* printer;
        std::function<void()> arrange;
        int state;            // the job's in the queue afterwards
        std::string waits;    // after "job N "
        std::string notice;   // the preview's message after "Job N "
        std::function<void(int job)> release;  // lets the waiting job go on
    };
    const Case cases[] = {
        {"a stopped queue", "keep",
         [&] {
             ASSERT_TRUE(scheduler_->client("cupsdisable", {"-r", "Paper jam", "keep"}));
         },
         IPP_JSTATE_PENDING,
         "waits at printer \"keep\", which is stopped (the reason given: Paper jam); it "
         "prints when the printer is started",
         "waits at printer \"keep\", which is stopped (the reason given: Paper jam); it "
         "prints when the printer is started.",
         [&](int) { ASSERT_TRUE(scheduler_->client("cupsenable", {"keep"})); }},
        // Stopped with no reason given: the scheduler's own "Paused" is the stop, said already.
        {"a queue stopped with no reason", "keep",
         [&] { ASSERT_TRUE(scheduler_->client("cupsdisable", {"keep"})); }, IPP_JSTATE_PENDING,
         "waits at printer \"keep\", which is stopped; it prints when the printer is started",
         "waits at printer \"keep\", which is stopped; it prints when the printer is started.",
         [&](int) { ASSERT_TRUE(scheduler_->client("cupsenable", {"keep"})); }},
        {"a queue that holds every job until it is released", "held", [] {}, IPP_JSTATE_HELD,
         "is held at printer \"held\" until it is released",
         "is held at printer \"held\" until it is released; it prints once it is released.",
         [&](int job) {
             ASSERT_TRUE(scheduler_->client("lp", {"-i", QString::number(job), "-H", "resume"}))
                 << scheduler_->lastOutput().toStdString();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        choose(c.printer);
        rwtest::LogCapture diagnostics;
        const size_t before = jobs().size();
        const std::string log = runReports();
        const std::vector<Job> queued = jobs();
        ASSERT_EQ(queued.size(), before + 1);
        const Job& job = queued.back();
        const std::string id = std::to_string(job.id);
        // The line names the report as its job is named in the queue.
        const std::string name = job.name.toStdString();
        EXPECT_TRUE(name.starts_with("School District Attendance \\ ")) << name;
        EXPECT_EQ(job.printer.toStdString(), c.printer);
        EXPECT_EQ(log, kHead + "\t- " + name + ": not printed: job " + id + " " + c.waits +
                           "\n\n\n\n Print Operation Ended: 1 report(s) not printed.");
        EXPECT_EQ(job.state, c.state);
        // The program's diagnostics name the report and the job too.
        const QStringList held =
            rwtest::LogCapture::lines().filter("Job " + QString::number(job.id));
        ASSERT_EQ(held.size(), 1) << rwtest::LogCapture::lines().join('\n').toStdString();
        EXPECT_TRUE(held[0].startsWith("rptATT_SD (" + job.name + "): Job " +
                                       QString::fromStdString(id)))
            << held[0].toStdString();

        printFromPreview(c.printer, 1);
        const int previewJob = jobs().back().id;
        EXPECT_EQ(presenter_.messages().back(),
                  "Job " + std::to_string(previewJob) + " " + c.notice);

        // What the lines said: both print once the queue lets them go.
        for (const int waiting : {job.id, previewJob}) {
            c.release(waiting);
            ASSERT_TRUE(scheduler_->waitDone(waiting));
            EXPECT_EQ(stateOf(waiting), IPP_JSTATE_COMPLETED);
        }
    }
}

TEST_F(PrintSystem, ARemovedChosenPrinterIsNamedAndTheRunGoesToTheDefault) {
    choose("second");
    ASSERT_TRUE(scheduler_->client("lpadmin", {"-x", "second"}));
    const std::string log = runReports();
    const std::vector<Job> queued = jobs();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(log, kHead + "\t- Number of Record(s) Printed = 1 (job " +
                       std::to_string(queued[0].id) +
                       " on \"keep\")\n\n\n\n"
                       "1 report(s) printed on \"keep\".\n"
                       "The printer chosen in Printer Setup, \"second\", is no longer "
                       "installed; the reports went to the default printer.\n"
                       " Print Operation Completed.");
    EXPECT_EQ(queued[0].printer, "keep");
}

TEST_F(PrintSystem, WithTheSchedulerDownEveryPrintIsSavedInPrintoutsAndSaysWhy) {
    scheduler_->stop();
    const std::string log = runReports();
    EXPECT_EQ(log, kHead +
                       "\t- Number of Record(s) Saved as PDF = 1: saved as # (the print system "
                       "cannot be reached)\n\n\n\n"
                       "1 report(s) saved as PDF files in Printouts.\n"
                       " Print Operation Completed.");
    ASSERT_EQ(printouts().size(), 1);
    EXPECT_TRUE(printouts()[0].startsWith("rptATT_SD-"));

    // The status window saves its log in the same folder.
    presenter_.answerModal([](forms::Form& f) {
        dynamic_cast<app::frmStatus&>(f).cmdPrint->Click();
        f.Unload();
    });
    presenter_.answerMsgBox(forms::vbOK);
    app::TransferStatus("line");
    EXPECT_EQ(printouts().size(), 2);
    EXPECT_TRUE(QString::fromStdString(presenter_.messages().back())
                    .startsWith("The status was saved as\r\n" +
                                QDir::toNativeSeparators(temp_.filePath("Printouts/Status-"))));
    EXPECT_TRUE(QString::fromStdString(presenter_.messages().back())
                    .endsWith(".pdf\r\n(the print system cannot be reached)"))
        << presenter_.messages().back();

    // Printer Setup has nothing to offer: it says why, and where the reports go meanwhile.
    EXPECT_EQ(printerSetupRefusal(),
              "The print system cannot be reached: no printer can be chosen now. Until it "
              "answers, reports are saved as PDF files in\r\n" +
                  QDir::toNativeSeparators(temp_.filePath("Printouts")).toStdString());
}

}  // namespace
