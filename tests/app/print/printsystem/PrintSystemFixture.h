#pragma once
// The print-system tests' fixture: a scheduler of the test's own with two keeping queues
// ("keep", the default, and "second"), the layouts in a folder of the test's own, the county
// office's district 98765 with a row of form 21, and the runs and prints a clerk starts.

#include <cups/cups.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <cctype>
#include <functional>
#include <memory>
#include <regex>

#include "WindowsFixture.h"
#include "app/data/WindowUtilities.h"
#include "app/data/clsGlobalParam.h"
#include "app/print/PrintServices.h"
#include "app/print/PrintState.h"
#include "app/print/modMain.h"
#include "app/shell/frmMain.h"
#include "app/shell/frmStatus.h"
#include "forms/Buttons.h"
#include "forms/LogView.h"
#include "forms/Menu.h"
#include "report/DataReport.h"
#include "report/PreviewWindow.h"
#include "report/PrintSystem.h"
#include "support/PdfText.h"
#include "support/PrintScheduler.h"
#include "support/StatusWindow.h"
#include "support/ParamRecord.h"
#include "win/Dialogs.h"
#include "win/Printers.h"
#include "win/Settings.h"

namespace printsystemtest {

using app::frmMain;
using Job = rwtest::PrintScheduler::JobInfo;

constexpr const char* kLetter = "na_letter_8.5x11in";
// The head of a reports run's log (runReports) for district 98765 and form 21.
inline const std::string kHead = "\n\nSchool District Attendance\n\tLEA: 98765";

// A reason as a line says it after the file ("No printer is installed" as "no printer ...").
inline std::string lowerFirst(std::string text) {
    if (!text.empty()) text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// "Page size: 612 x 792 pts (letter)" of the PDF's first page, as "612 x 792".
inline QString pageSize(const QString& pdf) {
    for (const QString& line : rwtest::pdfInfo(pdf).split('\n')) {
        if (!line.startsWith(QStringLiteral("Page size:"))) continue;
        const QStringList parts = line.mid(10).simplified().split(' ');
        return parts.size() > 2 ? parts[0] + " x " + parts[2] : QString();
    }
    return QString();
}

// An entry screen of an LEA of county 98 at P-2, as its Print command prints it.
struct Screen {
    int district = 98765;
    int school = 0;
    int formNo = 21;
    const char* table = "ATT_SD";
    const char* displayName = "School District Attendance";
};

class PrintSystem : public shelltest::WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        ASSERT_TRUE(temp_.isValid());
        scheduler_ = std::make_unique<rwtest::PrintScheduler>(temp_.filePath("cups"));
        ASSERT_TRUE(scheduler_->running()) << scheduler_->errorLog().toStdString();
        // The program finds the scheduler as it finds any: through libcups.
        previousServer_ = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", scheduler_->socket().toUtf8());
        cupsSetServer(scheduler_->socket().toUtf8().constData());
        resetPrinterSetup();
        ASSERT_TRUE(scheduler_->addQueue("keep", true, true)) << scheduler_->lastOutput().toStdString();
        ASSERT_TRUE(scheduler_->addQueue("second", true, false)) << scheduler_->lastOutput().toStdString();

        report::setPrintoutFolder(temp_.filePath("Printouts"));
        QDir().mkpath(temp_.filePath("Reports"));
        const QDir source(RW_SOURCE_DIR "/app/print/reports");
        for (const QString& f : source.entryList({"*.json"}, QDir::Files))
            QFile::copy(source.filePath(f), temp_.filePath("Reports/" + f));
        report::setLayoutFolder(temp_.filePath("Reports"));
        exec("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
             "SCHOOL_ID, ELEM_REGSCHL_KINDER) VALUES (2004, 2, 98, 98765, 0, 10)");
    }
    void TearDown() override {
        proxy_.reset();
        report::printsystem::setWaitBudget(std::chrono::milliseconds(0));
        scheduler_.reset();
        cupsSetServer(nullptr);
        qputenv("CUPS_SERVER", previousServer_);
        resetPrinterSetup();
        win::SetDialogLevel({});
        report::setPrintoutFolder(QString());
        report::setLayoutFolder(QString());
        WindowsTest::TearDown();
    }
    static void resetPrinterSetup() {
        win::SetCurrentPrinterName(QString());
        win::SetPrinterJobOptions(win::JobOptions());
        win::SetPrinterOrientation(win::vbPRORPortrait);
    }
    // What the printer setup dialog leaves on its printer when the user chooses.
    static void choose(const QString& printer, int copies = 1) {
        QPrinter chosen(QPrinter::HighResolution);
        chosen.setPrinterName(printer);
        chosen.setCopyCount(copies);
        win::TakePrinterSetup(chosen);
    }

    // District 98765 and form 21 marked in the county office's lists.
    frmMain& logOn() {
        frmMain& main = showCountyDistrictList();
        markRows(main.rsDist, "DISTRICT_ID", {98765});
        markRows(main.rsForm, "FORM_NO", {21});
        return main;
    }
    // The log of the print command `menu` over the marks, without CR and its first line, with
    // each saved file's path (what `saved` matches) as `as` and the folder of the printouts as
    // "Printouts".
    std::string runPrint(const char* menu, const char* saved, const char* as) {
        frmMain& main = logOn();
        std::string log;
        rwtest::answerStatusWindow(presenter_, log);
        main.mnu(menu).trigger();
        std::erase(log, '\r');
        log = std::regex_replace(log, std::regex(saved), as);
        const std::string folder = QDir::toNativeSeparators(temp_.filePath("Printouts")).toStdString();
        for (size_t at; (at = log.find(folder)) != std::string::npos;)
            log.replace(at, folder.size(), "Printouts");
        return log.substr(log.find('\n'));
    }
    // File > Print > Reports, each saved file's path as "#".
    std::string runReports() {
        return runPrint("mnuNew_Reports", "saved as /[^\n]* \\(", "saved as # (");
    }
    // The screen's print: in a report run straight to the printer, else its preview.
    static void printScreen(const Screen& s, bool reportRun) {
        app::clsGlobalParam gp =
            rwtest::ParamRecord()
                .with([](app::clsGlobalParam& g) { app::globalParam().CopyTo(g); })
                .period(2)
                .lea(98, s.district, s.school)
                .form(s.formNo, s.table, s.displayName)
                .intoProgram();
        std::string table = s.table;
        if (!reportRun) return app::mPrintForm(gp, table, false);
        app::PrintRunScope run;
        app::printState().PrintRunActive = -1;
        app::mPrintForm(gp, table, false);
    }
    // The screen's print from its preview (the district attendance screen of 98765 unless told),
    // where the user presses Print and picks `printer` (and what `choose` sets) in the print
    // dialog, which does not open when `printer` is empty; `messages` message boxes are answered
    // OK after that.
    void printFromPreview(const QString& printer, int messages = 0,
                          std::function<void(QPrinter&)> choose = {}, const Screen& screen = {}) {
        presenter_.answerModal([](forms::Form& form) {
            dynamic_cast<report::PreviewWindow&>(form).Print();
            form.Hide();
        });
        if (!printer.isEmpty()) presenter_.answerPrinter(printer, std::move(choose));
        for (int i = 0; i < messages; ++i) presenter_.answerMsgBox(forms::vbOK);
        printScreen(screen, false);
    }
    // From here on Printer Setup's dialog is made and run as the program runs it (its start sets
    // the window level so).
    static void printerSetupAsTheProgramRunsIt() {
        win::DialogLevel level;
        level.printDialog = app::RunPrinterSetupDialog;
        win::SetDialogLevel(level);
    }
    // The print dialog up now, once.
    static QPrintDialog* dialogUp() {
        return qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    }
    // Printer Setup when it has no printer to offer: its message (the dialog must not open: one
    // that does is closed at once).
    std::string printerSetupRefusal() {
        printerSetupAsTheProgramRunsIt();
        bool dialog = false;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QPrintDialog* up = dialogUp()) {
                dialog = true;
                up->reject();
            }
        });
        watch.start();
        presenter_.answerMsgBox(forms::vbOK);
        app::ShowPrinterSetup();
        watch.stop();
        EXPECT_FALSE(dialog);
        return presenter_.messages().empty() ? std::string() : presenter_.messages().back();
    }
    std::vector<Job> jobs() const { return scheduler_->jobs(); }
    // The scheduler's state of the job (IPP job-state), 0 when it has no such job.
    int stateOf(int id) const {
        for (const Job& j : jobs())
            if (j.id == id) return j.state;
        return 0;
    }
    // From here on the program reaches the scheduler through a proxy the test steers.
    rwtest::SchedulerProxy& throughProxy() {
        proxy_ = std::make_unique<rwtest::SchedulerProxy>(temp_.path(), scheduler_->socket());
        EXPECT_TRUE(proxy_->listening());
        qputenv("CUPS_SERVER", proxy_->socket().toUtf8());
        cupsSetServer(proxy_->socket().toUtf8().constData());
        return *proxy_;
    }
    QStringList printouts() const {
        return QDir(temp_.filePath("Printouts")).entryList({"*.pdf"}, QDir::Files);
    }

    QTemporaryDir temp_;
    std::unique_ptr<rwtest::PrintScheduler> scheduler_;
    std::unique_ptr<rwtest::SchedulerProxy> proxy_;
    QByteArray previousServer_;
};

}  // namespace printsystemtest
