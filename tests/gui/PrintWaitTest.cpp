// A print run that waits for its job on the desktop: File > Print > Reports for one LEA and one
// screen, to a print system of the test's own whose printer keeps the job printing until the
// test lets it go on. While the run waits, its notice says what it waits for and the clerk
// strikes Escape and clicks on the main window and on the notice; once the job has printed, the
// run's Status window shows with its whole account, the Escape dropped with one beep, never given
// to it, and nothing the clicks were given on opened. A run that asks the clerk during its wait
// (the county office's choice of report) shows its question uncovered and takes the keys typed to
// it; Blank Certification's Status window survives an Escape struck during its wait. The Status
// window's Print and a report preview's wait under the same notice; a preview's print dialog
// whose print system freezes while it is up, or as the toolkit asks about the printer before it
// opens, saves the report as a PDF file within that wait, the keys struck meanwhile dropped, and
// with the print system answering, its printer chosen and its own checks are as they were.
// Printer Setup's dialog waits for the print system as the preview's does, and says why it
// offers no printer when it does not answer.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <atomic>
#include <filesystem>
#include <string_view>

#include "gui/DesktopWalk.h"
#include "gui/HeldPrinter.h"
#include "support/PdfText.h"

namespace gui {
namespace {

constexpr const char* kScreen = "School District Attendance";

class PrintWait : public DesktopWalk {
  protected:
    void SetUp() override {
        DesktopWalk::SetUp();
        ASSERT_EQ(printer_.failure(), "");
    }

    // Whether the wait window has said a text holding `part` since the journal's first `after`
    // lines (the journal keeps each text it says, in order), waiting for it.
    bool waitSaid(const char* part, size_t after) const {
        return waitFor([&] { return saidAt(part, after).has_value(); });
    }
    // The journal's line where it said it first, if it has.
    std::optional<size_t> saidAt(const char* part, size_t after) const {
        const std::vector<Box> lines = program_.journal();
        for (size_t i = after; i < lines.size(); ++i)
            if (lines[i].kind == "wait" && lines[i].text.contains(part, Qt::CaseInsensitive))
                return i;
        return std::nullopt;
    }

    // The window whose notice text (lblMsg) holds `part`, as the program shows it now (0: none).
    static qulonglong noticeSaying(const Snapshot& s, const char* part) {
        for (const Snapshot::Top& t : s.windows) {
            const Control* text = s.control(t.id, "lblMsg");
            if (text && text->text.contains(part, Qt::CaseInsensitive)) return t.id;
        }
        return 0;
    }
    // The run's Status window once it holds the run's whole account.
    std::optional<Window> statusWithItsAccount(const char* ends = "Print Operation Completed.") {
        const auto status = desktop_.waitForWindow(QRegularExpression("^Status "));
        if (!status) return std::nullopt;
        const auto shown = program_.waitForSnapshot([&](const Snapshot& s) {
            const Control* text = s.control(status->id, "txtStatus");
            return text && text->text.contains(QString::fromLatin1(ends));
        });
        if (!shown) return std::nullopt;
        return status;
    }

    // The screen with a row stored, and the row's report preview, active.
    void previewOfAStoredRow(std::optional<Window>& screen, std::optional<Window>& preview) {
        const Walk& w = walkOf(kScreen);
        screen = screenWithABox(w);
        ASSERT_TRUE(screen);
        desktop_.type("5", 5);
        desktop_.key("ctrl+s", 5);
        ASSERT_TRUE(waitFor([&] { return status(w, "LAST_MODIFIED_DATE") != "<null>"; }));
        desktop_.key("ctrl+p", 5);
        ASSERT_TRUE(waitFor([&] { return (preview = windowBeside(*screen, w)).has_value(); }))
            << "no print preview";
        ASSERT_TRUE(program_.waitActiveInProgram(preview->id));
    }

    // Ctrl+P on the preview: its print dialog, active.
    void printDialogOfThePreview(std::optional<Window>& dialog) {
        desktop_.key("ctrl+p", 5);
        dialog = desktop_.waitForWindow(QRegularExpression("^Print$"));
        ASSERT_TRUE(dialog) << "no print dialog";
        ASSERT_TRUE(desktop_.waitActive(dialog->id));
    }

    // The driver's description is fetched by the program's own questions first, then by the
    // toolkit as it makes the printer: from now on the print system stops at that one (`fetched`
    // counts them), until the relay is told otherwise.
    void stopAtTheToolkitsDriverDescription(std::atomic<int>& fetched) {
        printer_.relay().setBefore([this, &fetched](std::string_view request) {
            if (request.starts_with("GET ") && request.find(".ppd ") != std::string_view::npos &&
                ++fetched == 2)
                printer_.scheduler().hold(true);
        });
    }

    // How many files `folder` holds (0: none, or no folder).
    static size_t filesIn(const std::filesystem::path& folder) {
        std::error_code ec;
        size_t n = 0;
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec))
            ++n;
        return n;
    }

    HeldPrinter printer_{program_};
};

TEST_F(PrintWait, ARunWaitingForItsJobSaysSoAndAfterAnEscapeAndClicksShowsItsWholeStatus) {
    const Walk& w = walkOf(kScreen);
    // The LEA's row of the screen, which the run prints.
    const auto marked = mainWithTheScreenMarked(w, "ELEM_REGSCHL_KINDER", "10");
    ASSERT_TRUE(marked);
    const GridRow* screenRow = marked->row(main_.id, "dgForms", kScreen);
    const size_t journaled = program_.journal().size();

    desktop_.key("alt+f p r", 5);
    // The notice of the wait, naming what it waits for.
    qulonglong notice = 0;
    const auto waiting = program_.waitForSnapshot([&](const Snapshot& s) {
        for (const Snapshot::Top& t : s.windows) {
            const Control* text = s.control(t.id, "lblMsg");
            if (!text || !text->text.contains("wait", Qt::CaseInsensitive) ||
                !text->text.contains("print job", Qt::CaseInsensitive))
                continue;
            notice = t.id;
            return true;
        }
        return false;
    });
    ASSERT_TRUE(waiting) << "no notice says what the run waits for";
    EXPECT_EQ(waiting->control(notice, "lblMsg")->text.toStdString(),
              "Waiting for 1 print job: 0 of 1 printed");
    // The clerk strikes Escape and clicks: on the screen's row (it would open the screen), and on
    // the notice.
    desktop_.key("Escape", 5);
    desktop_.click(screenRow->selector.center());
    desktop_.click(desktop_.geometry(notice).center());
    // The windows repaint meanwhile: the program answers.
    EXPECT_TRUE(program_.snapshot()) << "the program does not answer while it waits";
    ASSERT_TRUE(printer_.release());

    const auto status = desktop_.waitForWindow(QRegularExpression("^Status "));
    ASSERT_TRUE(status) << "no Status window after the run";
    // It takes its Return, Space and Escape a moment after it shows: the Escape struck during the
    // wait has been dropped by then, with one beep.
    ASSERT_TRUE(waitFor([&] { return program_.linesOf("keys", journaled) > 0; }));
    const auto shown = program_.waitForSnapshot([&](const Snapshot& s) {
        const Control* text = s.control(status->id, "txtStatus");
        return text && text->text.contains("Print Operation Completed.");
    });
    ASSERT_TRUE(shown) << "the Status window does not hold the run's account";
    const QString account = shown->control(status->id, "txtStatus")->text;
    const std::vector<rwtest::PrintScheduler::JobInfo> jobs = printer_.scheduler().jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(account.contains(QStringLiteral("Number of Record(s) Printed = 1 (job %1 on "
                                                "\"slow\")")
                                     .arg(jobs[0].id)))
        << account.toStdString();
    EXPECT_TRUE(desktop_.exists(status->id)) << "the Escape closed the Status window";
    EXPECT_EQ(program_.linesOf("beep", journaled), 1u);
    // Nothing the clicks were given on opened.
    EXPECT_TRUE(desktop_.windows(QRegularExpression("^" + QString(kScreen) + " \\\\")).empty())
        << "a click of the wait opened the screen";
    desktop_.key("alt+e", 5);
    EXPECT_TRUE(waitFor([&] { return !desktop_.exists(status->id); }));
    EXPECT_TRUE(desktop_.waitActive(main_.id));
}

// The county office's run over its charter block grant screen asks which report to print while its
// "Please Wait" is up: the choice shows uncovered, active, and takes the keys typed to it, by the
// keys the clerk would strike (the choice printed, or Escape for none); the Status window after.
TEST_F(PrintWait, ARunThatAsksItsChoiceOfReportShowsItUncoveredAndTakesItsKeys) {
    struct Case {
        const char* keys;
        size_t jobs;       // the jobs the run gives the printer
        const char* ends;  // the account's last line
    };
    const Case cases[] = {{"space alt+p", 1, "Print Operation Completed."},
                          {"Escape", 0, "Print Operation Ended: 1 report(s) not printed."}};
    const Walk& w = walkOf("County Office Charter School Block Grant Attendance");
    ASSERT_TRUE(mainWithTheScreenMarked(w, "KindergartenElementary", "12"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const size_t journaled = program_.journal().size();
        const size_t jobsBefore = printer_.scheduler().jobs().size();
        ASSERT_TRUE(desktop_.waitActive(main_.id));
        desktop_.key("alt+f p r", 5);
        const auto choice = desktop_.waitForWindow(QRegularExpression("^Reports$"));
        ASSERT_TRUE(choice) << "the run asks no choice of report";
        ASSERT_TRUE(desktop_.waitActive(choice->id)) << "the choice is not the clerk's";
        // Nothing of the program's covers it: the wait's notice stepped aside.
        const auto uncovered = program_.waitForSnapshot([&](const Snapshot& s) {
            return s.window(choice->id) && noticeSaying(s, "Printing Reports") == 0;
        });
        EXPECT_TRUE(uncovered) << "the wait's notice stands over the choice";
        // The keys that answer it a moment after it shows (its journal line says so).
        ASSERT_TRUE(waitFor([&] { return program_.linesOf("keys", journaled) > 0; }));
        desktop_.key(c.keys, 5);
        EXPECT_TRUE(waitFor([&] { return !desktop_.exists(choice->id); }))
            << "the keys did not answer the choice";
        if (c.jobs > 0) {
            ASSERT_TRUE(printer_.release());
        }
        const auto status = statusWithItsAccount(c.ends);
        ASSERT_TRUE(status) << "no Status window with the run's account after the choice";
        EXPECT_EQ(printer_.scheduler().jobs().size(), jobsBefore + c.jobs);
        EXPECT_EQ(program_.linesOf("beep", journaled), 0u);
        // Its access key a moment after it shows, as the choice's (its journal line says so).
        ASSERT_TRUE(waitFor([&] { return program_.linesOf("keys", journaled) > 1; }));
        desktop_.key("alt+e", 5);
        EXPECT_TRUE(waitFor([&] { return !desktop_.exists(status->id); }));
    }
}

// The same run with the choice's keys typed ahead of it, in one stream with the command: the choice
// takes only keys struck once it shows, so Space and Alt+P are dropped with one beep, the choice
// stays up with nothing chosen (no "Please make a selection" over it) and nothing is printed;
// Escape struck once it takes keys ends the run without the report.
TEST_F(PrintWait, KeysTypedAheadOfTheChoiceOfReportAreDroppedAndNothingIsPrinted) {
    const Walk& w = walkOf("County Office Charter School Block Grant Attendance");
    ASSERT_TRUE(mainWithTheScreenMarked(w, "KindergartenElementary", "12"));
    const size_t journaled = program_.journal().size();
    const size_t boxes = program_.boxes().size();
    const size_t jobsBefore = printer_.scheduler().jobs().size();
    ASSERT_TRUE(desktop_.waitActive(main_.id));
    desktop_.key("alt+f p r space alt+p", 5);
    const auto choice = desktop_.waitForWindow(QRegularExpression("^Reports$"));
    ASSERT_TRUE(choice) << "the run asks no choice of report";
    ASSERT_TRUE(waitFor([&] { return program_.linesOf("keys", journaled) > 0; }));
    desktop_.key("Escape", 5);
    EXPECT_TRUE(waitFor([&] { return !desktop_.exists(choice->id); }))
        << "Escape struck once the choice took keys did not close it";
    const auto status = statusWithItsAccount("Print Operation Ended: 1 report(s) not printed.");
    EXPECT_TRUE(status) << "no Status window saying the report was not printed";
    EXPECT_EQ(program_.boxes().size(), boxes) << "a box came: the typed-ahead Alt+P pressed Print";
    EXPECT_EQ(printer_.scheduler().jobs().size(), jobsBefore);
    EXPECT_EQ(program_.linesOf("beep", journaled), 1u);
}

// The Status window's own Print waits under the notice a run shows, and with the print system
// frozen the notice says what it waits for; an Escape struck meanwhile is dropped with one beep,
// as every wait drops it; once the print system answers again the job prints and the Status
// window is the clerk's again, still up.
TEST_F(PrintWait, TheStatusWindowsPrintShowsItsWaitAndSaysWhenThePrintSystemDoesNotAnswer) {
    const Walk& w = walkOf(kScreen);
    ASSERT_TRUE(mainWithTheScreenMarked(w, "ELEM_REGSCHL_KINDER", "10"));
    ASSERT_TRUE(printer_.release());
    const size_t journaled = program_.journal().size();
    desktop_.key("alt+f p r", 5);
    const auto status = statusWithItsAccount();
    ASSERT_TRUE(status) << "no Status window after the run";
    ASSERT_TRUE(waitFor([&] { return program_.linesOf("keys", journaled) > 0; }));
    const size_t jobs = printer_.scheduler().jobs().size();
    ASSERT_TRUE(printer_.scheduler().hold(true));
    const size_t asked = program_.journal().size();
    desktop_.key("alt+p", 5);
    const bool printing = waitSaid("Printing Status", asked);
    const bool frozen = waitSaid("Waiting for the print system", asked);
    if (frozen) desktop_.key("Escape", 5);
    ASSERT_TRUE(printer_.scheduler().hold(false));
    EXPECT_TRUE(printing) << "the Status window's Print shows no wait";
    EXPECT_TRUE(frozen) << "the wait does not say it waits for the print system";
    EXPECT_TRUE(waitFor([&] { return printer_.scheduler().jobs().size() == jobs + 1; }));
    const auto back = program_.waitForSnapshot([&](const Snapshot& s) {
        return noticeSaying(s, "print") == 0 && s.window(status->id) &&
               s.window(status->id)->active;
    });
    EXPECT_TRUE(back) << "the Status window is not the clerk's again after its print";
    EXPECT_TRUE(waitFor([&] { return program_.linesOf("beep", asked) > 0; }))
        << "the Escape struck during the wait was not dropped with a beep";
    EXPECT_TRUE(desktop_.exists(status->id)) << "the Escape struck during the wait closed it";
    EXPECT_EQ(program_.linesOf("beep", asked), 1u);
}

// A print from a report's preview waits under the notice a run shows, and with the print system
// frozen the notice says what it waits for; the print dialog between is never under it; a click
// on the preview's Close during the wait for the job is not lost, and acts only once the print is
// over: the job printed, then the preview closed.
TEST_F(PrintWait, APreviewsPrintShowsItsWaitAndAClickDuringItActsAfterThePrint) {
    std::optional<Window> screen, preview;
    ASSERT_NO_FATAL_FAILURE(previewOfAStoredRow(screen, preview));
    const size_t jobs = printer_.scheduler().jobs().size();

    ASSERT_TRUE(printer_.scheduler().hold(true));
    const size_t asked = program_.journal().size();
    desktop_.key("ctrl+p", 5);
    const bool printing = waitSaid("Printing Report", asked);
    const bool frozen = waitSaid("Waiting for the print system", asked);
    ASSERT_TRUE(printer_.scheduler().hold(false));
    EXPECT_TRUE(printing) << "the preview's print shows no wait";
    EXPECT_TRUE(frozen) << "the wait does not say it waits for the print system";

    const auto dialog = desktop_.waitForWindow(QRegularExpression("^Print$"));
    ASSERT_TRUE(dialog) << "no print dialog";
    ASSERT_TRUE(desktop_.waitActive(dialog->id));
    const auto uncovered = program_.waitForSnapshot(
        [&](const Snapshot& s) { return s.window(dialog->id) && noticeSaying(s, "Print") == 0; });
    EXPECT_TRUE(uncovered) << "the wait's notice stands over the print dialog";
    const size_t printed = program_.journal().size();
    desktop_.key("Return", 5);
    // The printer holds the job: the print waits for it, and says so as a run does, the print
    // system having answered.
    ASSERT_TRUE(waitSaid("Waiting for 1 print job: 0 of 1 printed", printed))
        << "the print of the job does not say it waits for its job";
    const auto told = saidAt("Waiting for 1 print job", printed);
    ASSERT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
        return !s.window(dialog->id) && noticeSaying(s, "print job") != 0;
    })) << "the print of the job shows no wait";
    ASSERT_TRUE(program_.clickControl(preview->id, "cmdClose"));
    EXPECT_TRUE(desktop_.exists(preview->id)) << "the click acted during the wait";
    ASSERT_TRUE(printer_.release());
    EXPECT_TRUE(waitFor([&] {
        const std::vector<rwtest::PrintScheduler::JobInfo> now = printer_.scheduler().jobs();
        return now.size() == jobs + 1 && now.back().state == 9;
    })) << "the job did not print";
    EXPECT_TRUE(waitFor([&] { return !desktop_.exists(preview->id); }))
        << "the click given during the wait was lost";
    EXPECT_TRUE(program_.waitActiveInProgram(screen->id));
    EXPECT_FALSE(saidAt("Waiting for the print system", *told))
        << "the wait said it waited for the print system, which had answered";
}

// Keys struck while a preview's print waits for its job (the printer holds it) are dropped with
// one beep, as a run's are: Alt+P opens no second print dialog, and Escape does not close the
// preview once the print is over.
TEST_F(PrintWait, KeysStruckDuringAPreviewsPrintAreDroppedWithOneBeep) {
    std::optional<Window> screen, preview;
    ASSERT_NO_FATAL_FAILURE(previewOfAStoredRow(screen, preview));
    const size_t jobs = printer_.scheduler().jobs().size();
    std::optional<Window> dialog;
    ASSERT_NO_FATAL_FAILURE(printDialogOfThePreview(dialog));
    const size_t journaled = program_.journal().size();
    desktop_.key("Return", 5);
    ASSERT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
        return !s.window(dialog->id) && noticeSaying(s, "Print") != 0;
    })) << "the print of the job shows no wait";
    desktop_.key("alt+p Escape", 5);
    ASSERT_TRUE(printer_.release());
    EXPECT_TRUE(waitFor([&] {
        const std::vector<rwtest::PrintScheduler::JobInfo> now = printer_.scheduler().jobs();
        return now.size() == jobs + 1 && now.back().state == 9;
    })) << "the job did not print";
    EXPECT_TRUE(waitFor([&] { return program_.linesOf("beep", journaled) > 0; }))
        << "the keys struck during the wait were not dropped with a beep";
    ASSERT_TRUE(program_.waitActiveInProgram(preview->id))
        << "the preview is not the clerk's again";
    EXPECT_TRUE(desktop_.windows(QRegularExpression("^Print$")).empty())
        << "the Alt+P struck during the wait opened a second print dialog";
    EXPECT_TRUE(desktop_.exists(preview->id))
        << "the Escape struck during the wait closed the preview";
    EXPECT_EQ(program_.linesOf("beep", journaled), 1u);
    desktop_.key("Escape", 5);
    EXPECT_TRUE(waitFor([&] { return !desktop_.exists(preview->id); }));
}

// The print system frozen while a preview's print dialog is up: the dialog's Print, or another
// printer chosen in it (whose state and options the dialog reads), waits for the print system
// within the program's wait, as a print without the dialog does. The notice says what it waits
// for, and an Escape struck during the wait is dropped with one beep. Once the wait's bound has
// passed, Print saves the report as a PDF file and tells the clerk where, no job given to a
// printer; the printer chosen is not taken: the clerk is told so, the dialog stays theirs on the
// printer it had, and nothing is saved until Print. The preview stays.
TEST_F(PrintWait, APreviewsPrintDialogWithThePrintSystemFrozenSavesThePdfWithinTheWait) {
    // The dialog's list of printers goes to "annex" by its first letter.
    ASSERT_TRUE(printer_.scheduler().addQueue("annex", "", "file:///dev/null", {}));
    struct Case {
        const char* keys;
        const char* told;  // the box's text begins so
        bool saved;        // the report saved as a PDF file (else the dialog is still up)
    };
    const Case cases[] = {
        {"Return", "The report was saved as", true},
        {"alt+n a",
         "The printer \"annex\" cannot be chosen now: the print system stopped "
         "answering.",
         false},
    };
    std::optional<Window> screen, preview;
    ASSERT_NO_FATAL_FAILURE(previewOfAStoredRow(screen, preview));
    const size_t jobs = printer_.scheduler().jobs().size();
    const std::filesystem::path printouts = program_.folder() / "Printouts";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        std::optional<Window> dialog;
        ASSERT_NO_FATAL_FAILURE(printDialogOfThePreview(dialog));
        ASSERT_TRUE(printer_.scheduler().hold(true));
        const size_t journaled = program_.journal().size();
        const size_t boxes = program_.boxes().size();
        const size_t saved = filesIn(printouts);
        desktop_.key(c.keys, 5);
        const bool said = waitSaid("Waiting for the print system", journaled);
        const bool shown = said && program_.waitForSnapshot([&](const Snapshot& s) {
            return noticeSaying(s, "Waiting for the print system") != 0;
        });
        if (said) desktop_.key("Escape", 5);
        // The print system's bound (20 s) and the default wait after it.
        const auto box = said ? program_.waitForBox(c.told, boxes, 20000 + kWaitMs) : std::nullopt;
        ASSERT_TRUE(printer_.scheduler().hold(false));
        ASSERT_TRUE(said) << "the dialog does not say it waits for the print system";
        EXPECT_TRUE(shown) << "the notice of the wait does not show";
        ASSERT_TRUE(box) << "the wait did not end with the clerk told";
        EXPECT_TRUE(box->text.startsWith(c.told)) << box->text.toStdString();
        if (c.saved) {
            const QString file = box->text.section(QStringLiteral("saved as"), 1)
                                     .section(QStringLiteral("\n("), 0, 0)
                                     .trimmed();
            EXPECT_TRUE(box->text.endsWith("(the print system stopped answering)"))
                << box->text.toStdString();
            EXPECT_EQ(QFileInfo(file).absolutePath(), QString::fromStdString(printouts.string()));
            EXPECT_FALSE(rwtest::pdfText(file).trimmed().isEmpty())
                << "no PDF file " << file.toStdString();
        }
        ASSERT_TRUE(program_.answerBox(c.told, boxes));
        if (!c.saved) {
            // The dialog is the clerk's again, on the printer it had, and nothing was saved.
            EXPECT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
                const Control* list = s.control(dialog->id, "printers");
                return s.window(dialog->id) && s.window(dialog->id)->active && list &&
                       list->text == "slow";
            })) << "the dialog is not the clerk's again on the printer it had";
            EXPECT_EQ(filesIn(printouts), saved) << "a report was saved though Print was not taken";
            desktop_.key("Escape", 5);
            EXPECT_TRUE(waitFor([&] { return !desktop_.exists(dialog->id); }));
        }
        EXPECT_TRUE(program_.waitActiveInProgram(preview->id))
            << "the preview is not the clerk's again after its print";
        EXPECT_TRUE(desktop_.exists(preview->id))
            << "the Escape struck during the wait closed the preview";
        EXPECT_EQ(program_.linesOf("beep", journaled), 1u);
        EXPECT_EQ(printer_.scheduler().jobs().size(), jobs) << "a job went to a printer";
    }
}

// The print system stops as the toolkit fetches the printer's driver description for a preview's
// Print..., just after the program's own questions about the printer were answered: the wait
// shows and says it waits for the print system, and Return and Escape struck meanwhile, which
// would answer the dialog, are dropped with one beep. Stopped for good, the wait ends within its
// bound as every print's wait does, the report saved as a PDF file and the clerk told, no dialog
// shown; answering again before that, the dialog opens and is the clerk's, the keys struck during
// the wait never given to it.
TEST_F(PrintWait,
       APreviewsPrintWithThePrintSystemStoppingAsTheToolkitAsksShowsItsWaitAndDropsKeys) {
    struct Case {
        const char* name;
        bool answersAgain;  // the print system answers again once the keys are struck
    };
    const Case cases[] = {{"stopped for good", false}, {"answering again", true}};
    std::optional<Window> screen, preview;
    ASSERT_NO_FATAL_FAILURE(previewOfAStoredRow(screen, preview));
    const size_t jobs = printer_.scheduler().jobs().size();
    const std::filesystem::path printouts = program_.folder() / "Printouts";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> fetched{0};
        stopAtTheToolkitsDriverDescription(fetched);
        const size_t journaled = program_.journal().size();
        const size_t boxes = program_.boxes().size();
        const size_t saved = filesIn(printouts);
        desktop_.key("ctrl+p", 5);
        const bool said = waitSaid("Waiting for the print system", journaled);
        if (said) desktop_.key("Return Escape", 5);
        std::optional<Box> box;
        std::optional<Window> dialog;
        if (!c.answersAgain && said) {
            // The print system's bound (20 s) and the default wait after it.
            box = program_.waitForBox("The report was saved as", boxes, 20000 + kWaitMs);
        } else if (said) {
            // The keys are the X server's before it answers again: struck during the wait.
            EXPECT_TRUE(printer_.scheduler().hold(false));
            dialog = desktop_.waitForWindow(QRegularExpression("^Print$"));
        }
        EXPECT_TRUE(printer_.scheduler().hold(false));
        printer_.relay().setBefore({});
        ASSERT_TRUE(said) << "the wait does not say it waits for the print system";
        EXPECT_GE(fetched.load(), 2) << "the toolkit fetched no driver's description";
        if (c.answersAgain) {
            ASSERT_TRUE(dialog) << "no print dialog once the print system answered again";
            ASSERT_TRUE(desktop_.waitActive(dialog->id));
            // The clerk's own key in it, which comes after anything struck before: the Options.
            desktop_.key("alt+o", 5);
            EXPECT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
                return s.control(dialog->id, "pagesRadioButton") != nullptr;
            })) << "the dialog does not take the clerk's keys";
            EXPECT_TRUE(desktop_.exists(dialog->id)) << "a key struck during the wait closed it";
            EXPECT_TRUE(waitFor([&] { return program_.linesOf("beep", journaled) > 0; }))
                << "the keys struck during the wait were not dropped with a beep";
            desktop_.key("Escape", 5);
            EXPECT_TRUE(waitFor([&] { return !desktop_.exists(dialog->id); }));
        } else {
            ASSERT_TRUE(box) << "the wait did not end with the clerk told";
            EXPECT_TRUE(box->text.endsWith("(the print system stopped answering)"))
                << box->text.toStdString();
            EXPECT_EQ(filesIn(printouts), saved + 1) << "the report was not saved as a PDF file";
            EXPECT_TRUE(desktop_.windows(QRegularExpression("^Print$")).empty())
                << "a print dialog showed";
            ASSERT_TRUE(program_.answerBox("The report was saved as", boxes));
        }
        EXPECT_TRUE(program_.waitActiveInProgram(preview->id))
            << "the preview is not the clerk's again after its print";
        EXPECT_EQ(program_.linesOf("beep", journaled), 1u);
        EXPECT_EQ(printer_.scheduler().jobs().size(), jobs) << "a job went to a printer";
    }
}

// File > Printer Setup with the print system frozen from the command on, or stopping as the
// toolkit fetches the printer's driver description, just after the program's own questions about
// it were answered: the wait shows and says it waits for the print system, and Return and Escape
// struck meanwhile, which would answer the dialog, are dropped with one beep. Frozen for good, the
// wait ends within Printer Setup's bound with its message, why no printer can be chosen now, no
// dialog shown; answering again before that, the dialog opens and is the clerk's, the keys struck
// during the wait never given to it.
TEST_F(PrintWait, PrinterSetupWithThePrintSystemStoppingShowsItsWaitAndDropsKeys) {
    struct Case {
        const char* name;
        bool atOnce;        // frozen from the command (else at the toolkit's driver description)
        bool answersAgain;  // the print system answers again once the keys are struck
        const char* told;   // the message's beginning, frozen for good
    };
    const Case cases[] = {
        {"frozen from the command", true, false,
         "The print system cannot be reached: no printer can be chosen now."},
        {"stopped as the toolkit asks, for good", false, false,
         "The print system stopped answering: no printer can be chosen now."},
        {"stopped as the toolkit asks, answering again", false, true, ""},
    };
    const auto main = mainWithTheScreenListed(walkOf(kScreen));
    ASSERT_TRUE(main);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(desktop_.waitActive(main->id));
        std::atomic<int> fetched{0};
        stopAtTheToolkitsDriverDescription(fetched);
        if (c.atOnce) {
            ASSERT_TRUE(printer_.scheduler().hold(true));
        }
        const size_t journaled = program_.journal().size();
        const size_t boxes = program_.boxes().size();
        desktop_.key("alt+f u", 5);
        const bool said = waitSaid("Waiting for the print system", journaled);
        if (said) desktop_.key("Return Escape", 5);
        std::optional<Box> box;
        std::optional<Window> dialog;
        if (!c.answersAgain && said) {
            box = program_.waitForBox(c.told, boxes);
        } else if (said) {
            // The keys are the X server's before it answers again: struck during the wait.
            EXPECT_TRUE(printer_.scheduler().hold(false));
            dialog = desktop_.waitForWindow(QRegularExpression("^Printer Setup$"));
        }
        EXPECT_TRUE(printer_.scheduler().hold(false));
        printer_.relay().setBefore({});
        ASSERT_TRUE(said) << "the wait does not say it waits for the print system";
        if (c.answersAgain) {
            EXPECT_GE(fetched.load(), 2) << "the toolkit fetched no driver's description";
            ASSERT_TRUE(dialog) << "no Printer Setup once the print system answered again";
            ASSERT_TRUE(desktop_.waitActive(dialog->id));
            EXPECT_TRUE(waitFor([&] { return program_.linesOf("beep", journaled) > 0; }))
                << "the keys struck during the wait were not dropped with a beep";
            EXPECT_TRUE(desktop_.exists(dialog->id)) << "a key struck during the wait closed it";
            desktop_.key("Escape", 5);
            EXPECT_TRUE(waitFor([&] { return !desktop_.exists(dialog->id); }))
                << "the dialog does not take the clerk's keys";
        } else {
            ASSERT_TRUE(box) << "the wait did not end with the clerk told";
            EXPECT_TRUE(box->text.startsWith(c.told)) << box->text.toStdString();
            EXPECT_TRUE(desktop_.windows(QRegularExpression("^Printer Setup$")).empty())
                << "Printer Setup's dialog showed";
            ASSERT_TRUE(program_.answerBox(c.told, boxes));
        }
        EXPECT_TRUE(program_.waitActiveInProgram(main->id))
            << "the main window is not the clerk's again after Printer Setup";
        EXPECT_EQ(program_.linesOf("beep", journaled), 1u);
    }
}

// Another printer chosen in a preview's print dialog, the print system answering, is the job's:
// the dialog asks the print system before the toolkit reads the printer's options, and shows no
// wait for an answer that comes at once.
TEST_F(PrintWait, APrinterChosenInAPreviewsPrintDialogPrintsTheJob) {
    ASSERT_TRUE(printer_.scheduler().addQueue("annex", "", "file:///dev/null", {"-L", "Annex"}));
    std::optional<Window> screen, preview, dialog;
    ASSERT_NO_FATAL_FAILURE(previewOfAStoredRow(screen, preview));
    ASSERT_NO_FATAL_FAILURE(printDialogOfThePreview(dialog));
    const size_t journaled = program_.journal().size();
    desktop_.key("alt+n a", 5);
    // The dialog shows where the printer chosen stands once it has read its options.
    ASSERT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
        const Control* list = s.control(dialog->id, "printers");
        const Control* location = s.control(dialog->id, "location");
        return list && list->text == "annex" && location && location->text == "Annex";
    })) << "the dialog does not show the printer chosen";
    desktop_.key("Return", 5);
    EXPECT_TRUE(waitFor([&] {
        const std::vector<rwtest::PrintScheduler::JobInfo> now = printer_.scheduler().jobs();
        return !now.empty() && now.back().printer == "annex" && now.back().state == 9;
    })) << "the job did not print on the printer chosen in the dialog";
    EXPECT_TRUE(program_.waitActiveInProgram(preview->id));
    EXPECT_EQ(program_.linesOf("beep", journaled), 0u);
}

// The dialog's own check of its choices, after the print system has answered its Print (a page
// range it cannot read), asks the clerk as it always did: its box takes its keys, and the dialog
// is the clerk's again after it, with no wait shown and nothing dropped.
TEST_F(PrintWait, APreviewsPrintDialogsOwnCheckOfItsChoicesTakesItsKeys) {
    std::optional<Window> screen, preview, dialog;
    ASSERT_NO_FATAL_FAILURE(previewOfAStoredRow(screen, preview));
    ASSERT_NO_FATAL_FAILURE(printDialogOfThePreview(dialog));
    desktop_.key("alt+o", 5);
    ASSERT_TRUE(program_.waitForSnapshot(
        [&](const Snapshot& s) { return s.control(dialog->id, "pagesRadioButton") != nullptr; }));
    ASSERT_TRUE(program_.clickControl(dialog->id, "pagesRadioButton"));
    const size_t journaled = program_.journal().size();
    // Pages, and none named.
    desktop_.key("Return", 5);
    const auto box = desktop_.waitForWindow(QRegularExpression("^Invalid Pages Definition$"));
    ASSERT_TRUE(box) << "the dialog did not check its page range";
    ASSERT_TRUE(desktop_.waitActive(box->id));
    desktop_.key("Return", 5);
    EXPECT_TRUE(waitFor([&] { return !desktop_.exists(box->id); })) << "Return did not answer it";
    EXPECT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
        return s.window(dialog->id) && s.window(dialog->id)->active && noticeSaying(s, "") == 0;
    })) << "the dialog is not the clerk's again, without a wait";
    EXPECT_EQ(program_.linesOf("beep", journaled), 0u);
    desktop_.key("Escape", 5);
    EXPECT_TRUE(waitFor([&] { return !desktop_.exists(dialog->id); }));
    EXPECT_TRUE(program_.waitActiveInProgram(preview->id));
}

// Blank Certification's letters wait for their job like any run: an Escape struck meanwhile is
// dropped with one beep, and the run's Status window comes after and stays.
TEST_F(PrintWait, BlankCertificationsStatusWindowOutlastsAnEscapeStruckDuringItsWait) {
    const Walk& w = walkOf(kScreen);
    ASSERT_TRUE(mainWithTheScreenMarked(w, "ELEM_REGSCHL_KINDER", "10"));
    const size_t journaled = program_.journal().size();
    desktop_.key("alt+f p k", 5);
    const auto waiting = program_.waitForSnapshot(
        [&](const Snapshot& s) { return noticeSaying(s, "print job") != 0; });
    ASSERT_TRUE(waiting) << "no notice says the letters wait for their job";
    desktop_.key("Escape", 5);
    ASSERT_TRUE(printer_.release());
    const auto status = statusWithItsAccount();
    ASSERT_TRUE(status) << "no Status window after the letters";
    ASSERT_TRUE(waitFor([&] { return program_.linesOf("keys", journaled) > 0; }));
    ASSERT_TRUE(waitFor([&] { return program_.linesOf("beep", journaled) > 0; }));
    EXPECT_TRUE(desktop_.exists(status->id)) << "the Escape closed the Status window";
    EXPECT_EQ(program_.linesOf("beep", journaled), 1u);
}

}  // namespace
}  // namespace gui
