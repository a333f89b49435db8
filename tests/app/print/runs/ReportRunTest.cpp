// The "&Reports" command of the main window after a county office logon: the selection rules,
// a run over two programs and two districts with no printer installed (each job a PDF file in
// Printouts/, named in the log), and a run whose step fails.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "WindowsFixture.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/frmWait.h"
#include "app/print/DataReports.h"
#include "app/print/PrintCommands.h"
#include "app/print/PrintState.h"
#include "app/print/modMain.h"
#include "app/shell/frmMain.h"
#include "app/shell/frmStatus.h"
#include "forms/LogView.h"
#include "forms/Menu.h"
#include "report/DataReport.h"
#include "report/PreviewWindow.h"
#include "support/PdfText.h"
#include "support/StatusWindow.h"
#include "win/Printers.h"

namespace {

using app::BlankRun;
using app::frmMain;
using app::SelectionFacts;

// Whether the PDF's first page stands upright ("Page size: 612 x 792 pts").
bool portrait(const QString& pdf) {
    for (const QString& line : rwtest::pdfInfo(pdf).split('\n')) {
        if (!line.startsWith(QStringLiteral("Page size:"))) continue;
        // After the 10 characters of "Page size:" the parts are "612", "x", "792", "pts". Parts 0
        // and 2 are compared, and 612 < 792 means upright. A square page does not count as
        // portrait.
        const QStringList parts = line.mid(10).simplified().split(' ');
        return parts.size() > 2 && parts[0].toDouble() < parts[2].toDouble();
    }
    // Without a "Page size:" line the answer is false, so a PDF that cannot be read fails the
    // check.
    return false;
}

constexpr const char* kLeas = "Select one or more LEA(s) and try again";
constexpr const char* kPrograms = "Select one or more program(s) and try again";

TEST(SelectionRules, FirstRuleThatHoldsDecides) {
    struct Case {
        const char* name;
        // In the cases below the second value says whether an LEA is marked and the fourth whether
        // a program is. The first is false for the summary, which needs no LEA.
        SelectionFacts facts;
        bool proceed;
        const char* message;
        bool withoutLea;
    };
    // With nothing marked, the kind of run decides which message comes: ordinary reports and the
    // blank certification ask for an LEA, blank reports ask for a program. The last value is true
    // only where a blank run goes ahead without an LEA; it stays false when the run is refused or
    // an LEA is marked.
    const Case cases[] = {
        {"reports with both", {true, true, true, true, BlankRun::None}, true, "", false},
        {"reports without LEA", {true, false, true, true, BlankRun::None}, false, kLeas, false},
        {"reports with nothing", {true, false, true, false, BlankRun::None}, false, kLeas, false},
        {"reports without program", {true, true, true, false, BlankRun::None}, false, kPrograms,
         false},
        {"blank reports without LEA", {true, false, true, true, BlankRun::Reports}, true, "",
         true},
        {"blank reports with nothing", {true, false, true, false, BlankRun::Reports}, false,
         kPrograms, false},
        {"blank reports with both", {true, true, true, true, BlankRun::Reports}, true, "", false},
        {"blank certification without LEA", {true, false, true, true, BlankRun::Certification},
         true, "", true},
        {"blank certification with nothing",
         {true, false, true, false, BlankRun::Certification},
         false,
         kLeas,
         false},
        {"summary never asks for an LEA", {false, false, true, true, BlankRun::None}, true, "",
         false},
        {"summary without program", {false, false, true, false, BlankRun::None}, false, kPrograms,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rules work on the facts alone, which is why this test needs neither the window nor
        // the database fixture.
        const app::SelectionOutcome out = app::ApplySelectionRules(c.facts);
        EXPECT_EQ(out.proceed, c.proceed);
        EXPECT_EQ(out.message, c.message);
        EXPECT_EQ(out.blankWithoutLea, c.withoutLea);
    }
}

// Fixture for the ordinary reports command. logOnWithMarks() opens the list and marks its rows,
// runReports() triggers the command and returns the log, and printouts() lists the files made.
// Tests that expect no status window trigger the menu item themselves instead of calling
// runReports().
class ReportRun : public shelltest::WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        ASSERT_TRUE(temp_.isValid());
        report::setPrintoutFolder(temp_.filePath("Printouts"));
        // The folder has to exist before the loop, since QFile::copy does not create missing
        // directories. The layouts are then read from these copies and not from the source tree.
        QDir().mkpath(temp_.filePath("Reports"));
        const QDir source(RW_SOURCE_DIR "/app/print/reports");
        for (const QString& f : source.entryList({"*.json"}, QDir::Files))
            QFile::copy(source.filePath(f), temp_.filePath("Reports/" + f));
        report::setLayoutFolder(temp_.filePath("Reports"));
    }
    void TearDown() override {
        // Both folder settings outlast the fixture object, so they are reset before temp_ removes
        // the directories they name.
        report::setPrintoutFolder(QString());
        report::setLayoutFolder(QString());
        WindowsTest::TearDown();
    }

    // The county office's district attendance list at P-2, with `districts` and `forms` marked.
    frmMain& logOnWithMarks(const std::vector<int>& districts, const std::vector<int>& forms) {
        frmMain& main = showCountyDistrictList();
        markRows(main.rsDist, "DISTRICT_ID", districts);
        markRows(main.rsForm, "FORM_NO", forms);
        return main;
    }
    // Runs the command, answering the status window; its text without CR.
    std::string runReports(frmMain& main) {
        std::string log;
        // Scripted ahead of the trigger, because the window opens and is answered while trigger()
        // is still running; log is filled through the reference.
        rwtest::answerStatusWindow(presenter_, log);
        main.mnu("mnuNew_Reports").trigger();
        std::erase(log, '\r');
        return log;
    }
    QStringList printouts() const {
        // Gives bare file names, unlike the log, which names each file with its full path.
        return QDir(temp_.filePath("Printouts")).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    }

    QTemporaryDir temp_;
};

TEST_F(ReportRun, NothingMarkedSaysWhatIsMissingAndPrintsNothing) {
    frmMain& main = logOnWithMarks({98765}, {});
    presenter_.answerMsgBox(forms::vbOK);
    main.mnu("mnuNew_Reports").trigger();
    // Messages pile up over the whole test, so the latest one is read with back().
    EXPECT_EQ(presenter_.messages().back(), kPrograms);
    // The second half turns the marks round: no district, but a program. The message must then
    // change from the program's to the LEA's.
    markRows(main.rsDist, "DISTRICT_ID", {});
    markRows(main.rsForm, "FORM_NO", {21});
    presenter_.answerMsgBox(forms::vbOK);
    main.mnu("mnuNew_Reports").trigger();
    EXPECT_EQ(presenter_.messages().back(), kLeas);
    EXPECT_TRUE(printouts().isEmpty());
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(ReportRun, ProgramsOuterLeasInnerEachJobAFileNamedInTheLog) {
    exec("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "ELEM_REGSCHL_KINDER) VALUES (2004, 2, 98, 98765, 0, 10), (2004, 2, 98, 98711, 0, 20)");
    // The program's own orientation is not the jobs' business.
    win::SetPrinterOrientation(win::vbPRORLandscape);
    frmMain& main = logOnWithMarks({98765, 98711}, {21, 22});
    const std::string log = runReports(main);

    // The LEAs in grid order under each program; each file named on its LEA's line.
    EXPECT_EQ(log.rfind("Reports Printing.. Date & Time: ", 0), 0u) << log;
    // No print system answers here (the tests' CUPS_SERVER names no scheduler).
    const std::string saved = ": saved as ";
    const std::string why = " (the print system cannot be reached)";
    // Two programs by two LEAs give four lines. The inserted rows are figures for the first
    // program only, so its lines name a file each, while the second program reports "No Records to
    // Print" twice and makes none. 98711 leads although it was marked last. Each "#" stands where
    // the path is cut out below.
    const std::string expected =
        "\n\nSchool District Attendance\n"
        "\tLEA: 98711\t- Number of Record(s) Saved as PDF = 1" +
        saved + "#" + why +
        "\n"
        "\tLEA: 98765\t- Number of Record(s) Saved as PDF = 1" +
        saved + "#" + why +
        "\n\n\n"
        "Basic Aid Choice Attendance\n"
        "\tLEA: 98711\t- No Records to Print\n"
        "\tLEA: 98765\t- No Records to Print\n\n\n\n"
        "2 report(s) saved as PDF files in " +
        QDir::toNativeSeparators(temp_.filePath("Printouts")).toStdString() +
        ".\n Print Operation Completed.";
    // The log with each file's path as "#".
    std::string shown = log.substr(log.find('\n'));
    QStringList files;
    // Moves each path from the log into files and leaves "#" in its place: ": saved as /x/a.pdf
    // (the print ..." becomes ": saved as # (the print ...". The path is copied before it is
    // overwritten, and the next search starts at the "#", so the same mark is not found twice.
    for (size_t at = shown.find(saved); at != std::string::npos; at = shown.find(saved, at)) {
        at += saved.size();
        const size_t end = shown.find(why + '\n', at);
        files << QString::fromStdString(shown.substr(at, end - at));
        shown.replace(at, end - at, "#");
    }
    EXPECT_EQ(shown, expected);
    ASSERT_EQ(files.size(), 2);
    // The folder holds as many files as the log names, so no file was made without being reported.
    EXPECT_EQ(printouts().size(), 2);
    for (const QString& f : files) {
        ASSERT_TRUE(QFile::exists(f)) << f.toStdString();
        // Portrait, as the district attendance report is laid out.
        EXPECT_TRUE(portrait(f)) << f.toStdString();
        // The dash after the layout's name rules out files of the other program, whose layout name
        // continues with "_BS".
        EXPECT_TRUE(f.startsWith(temp_.filePath("Printouts/rptATT_SD-")));
    }
    // A run keeps its flag and its log in the shared print state. Both have to be cleared at the
    // end, or they would carry over into the next print.
    EXPECT_EQ(app::printState().PrintRunActive, 0);
    EXPECT_TRUE(app::printState().PrintRunLog.empty());
    EXPECT_TRUE(main.isEnabled());
    // The streamed text is evaluated only when the check fails, that is when there is at least one
    // message, so back() is not called on an empty list.
    EXPECT_EQ(presenter_.messages().size(), 0u) << presenter_.messages().back();
}

}  // namespace

namespace {

TEST_F(ReportRun, AFailingStepIsReportedAndLeavesNoRunBehind) {
    exec("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "ELEM_REGSCHL_KINDER) VALUES (2004, 2, 98, 98765, 0, 10)");
    frmMain& main = logOnWithMarks({98765}, {21, 22});
    // The second program's catalogue row is gone by the time the run reaches it.
    exec("DELETE FROM OSB_VEMO_FORMS WHERE FORM_NO = 22");
    std::vector<std::string> trapped;
    // Takes the error in place of the usual reporting until the end of the test, and notes where
    // it was trapped. Ignore lets the command return normally, so the state it leaves can be
    // examined.
    vb::ScopedErrorHandler handler([&](const vb::Err& e, std::string_view module,
                                       std::string_view procedure) {
        trapped.push_back(std::string(module) + "." + std::string(procedure));
        (void)e;
        // Existing() may give null, which is as good here as a hidden window: the wait window must
        // be gone by the time the error is reported.
        const app::frmWait* wait = app::frmWait::Existing();
        EXPECT_TRUE(!wait || !wait->isVisible()) << "the wait window outlived the run";
        return vb::ErrAction::Ignore;
    });
    main.mnu("mnuNew_Reports").trigger();  // no status window: the presenter has no answer for one
    // Exactly one entry, at the menu command itself: the error of the inner step travels up to the
    // click handler and is reported there once.
    EXPECT_EQ(trapped, std::vector<std::string>{"frmMain.mnuNew_Reports_Click"});
    EXPECT_EQ(app::printState().PrintRunActive, 0);
    EXPECT_TRUE(app::printState().PrintRunLog.empty());
    EXPECT_TRUE(main.isEnabled());

    // A print of the screen afterwards is a preview again.
    bool previewed = false;
    // Has to be in place before mPrintForm opens its window. Hiding the form ends the modal
    // display; if no window came up at all, previewed would stay false and the test would fail.
    presenter_.answerModal([&](forms::Form& f) {
        previewed = dynamic_cast<report::PreviewWindow*>(&f) != nullptr;
        f.Hide();
    });
    app::clsGlobalParam gp;
    // Works on a copy, so that setting formname does not alter the global parameters.
    app::globalParam().CopyTo(gp);
    gp.formname = "ATT_SD";
    std::string table = "ATT_SD";
    app::mPrintForm(gp, table, false);
    EXPECT_TRUE(previewed);
}

TEST_F(ReportRun, APdfThatCannotBeWrittenIsToldInWordsOnItsLineWithoutABox) {
    exec("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "ELEM_REGSCHL_KINDER) VALUES (2004, 2, 98, 98765, 0, 10)");
    // No folder can be made there: the job fails.
    QFile blocker(temp_.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Replaces the folder chosen in SetUp for this test; TearDown resets it as usual.
    report::setPrintoutFolder(temp_.filePath("blocker/Printouts"));
    frmMain& main = logOnWithMarks({98765}, {21});
    const std::string log = runReports(main);
    // Not the printer set-up's advice: the disk is no printer's problem.
    EXPECT_TRUE(presenter_.messages().empty());
    const std::string folder =
        QDir::toNativeSeparators(temp_.filePath("blocker/Printouts")).toStdString();
    // The reason stands on the LEA's own line under its program, and it names the folder that
    // could not be made.
    EXPECT_NE(log.find("School District Attendance\n\tLEA: 98765\t- Not printed: The PDF could not "
                       "be written: the folder " + folder + " cannot be made\n"),
              std::string::npos)
        << log;
    // One program for one LEA is one job, so the closing line counts one report not printed.
    EXPECT_NE(log.find(" Print Operation Ended: 1 report(s) not printed."), std::string::npos)
        << log;
    // A failed job must clear the run's state just as a successful one does.
    EXPECT_EQ(app::printState().PrintRunActive, 0);
    EXPECT_TRUE(app::printState().PrintRunLog.empty());
}

}  // namespace

namespace {

TEST_F(ReportRun, CommandsWithoutAReportSayNothingPrintsAndLeaveNoMark) {
    frmMain& main = logOnWithMarks({98765}, {21});
    struct Case {
        const char* item;
        const char* message;  // nullptr: none
    };
    const Case cases[] = {{"mnu_ROCP", nullptr},
                          {"mnu_CtyLimits", "No report available"},
                          {"mnu_DstLimits", "No report available"},
                          {"mnu_CharterLmt", "No report available"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // The presenter keeps the messages of the earlier cases, so each case is measured against
        // the count before it.
        const size_t before = presenter_.messages().size();
        if (c.message) presenter_.answerMsgBox(forms::vbOK);
        // Made visible first, so the case does not depend on whether the menu shows the item after
        // this logon.
        main.mnu(c.item).setVisible(true);
        main.mnu(c.item).trigger();
        // Also covers the silent command, where the count must not move. As an assertion it keeps
        // back() from reading an earlier case's message.
        ASSERT_EQ(presenter_.messages().size(), before + (c.message ? 1 : 0));
        if (c.message) {
            EXPECT_EQ(presenter_.messages().back(), c.message);
        }
        EXPECT_FALSE(main.mnu(c.item).Checked());
    }
    EXPECT_TRUE(printouts().isEmpty());
}

}  // namespace

namespace {

TEST_F(ReportRun, AnLeaWhoseDirectoryRowIsClosedIsNamedWithTheReasonAndTheRunGoesOn) {
    exec("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "ELEM_REGSCHL_KINDER) VALUES (2004, 2, 98, 98765, 0, 10), (2004, 2, 98, 98711, 0, 20)");
    frmMain& main = logOnWithMarks({98765, 98711}, {21});
    // Closed after the list was read, as by a directory update meanwhile.
    exec("UPDATE QVN_LEAS SET STAT_TYPE = 'CLOSED' WHERE SCHOOL_DISTRICT_ID = 98711 AND "
         "SCHOOL_ID = 0");
    // 98711 comes first in the list, so the closed LEA is met before the open one. A file for
    // 98765 therefore shows that the run went on after the refusal.
    const std::string log = runReports(main);
    EXPECT_NE(log.find("\tLEA: 98711\t- not printed: its LEA directory row of 2004 is not open "
                       "(CLOSED)\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\tLEA: 98765\t- Number of Record(s) Saved as PDF = 1: saved as "),
              std::string::npos)
        << log;
    // The refused LEA counts as one report not printed, which changes the closing line even though
    // the other was saved.
    EXPECT_NE(log.find(" Print Operation Ended: 1 report(s) not printed."), std::string::npos)
        << log;
    // The one file belongs to 98765; the closed LEA leaves none, although it has figures in
    // ATT_SD.
    EXPECT_EQ(printouts().size(), 1);
    EXPECT_TRUE(main.isEnabled());
}

}  // namespace
