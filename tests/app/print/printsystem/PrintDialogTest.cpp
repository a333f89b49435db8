// The toolkit's own print dialog over a print system that stops answering about the printer
// chosen: either at the program's own question about it or right after, when the toolkit asks the
// same (as it reads the printer chosen, and as Print takes the choices). The toolkit waits a
// minute for each answer on the window's thread; the program asks first, within its own bound,
// and lets the toolkit ask only within that bound too. On Print the wait shows while the toolkit
// asks, and the report is saved as a PDF file within the bound, no job given; another printer
// chosen is not taken: the dialog stays on the printer it had and the clerk is told, and nothing
// is saved unless Print is taken.

#include <QApplication>
#include <QComboBox>
#include <QPrintDialog>
#include <QTimer>
#include <atomic>

#include "PrintSystemFixture.h"
#include "app/data/frmWait.h"
#include "app/print/PrintServices.h"
#include "forms/Label.h"
#include "forms/QtPresenter.h"

namespace {

using namespace printsystemtest;
using Step = rwtest::SchedulerProxy::Step;

constexpr int kGetPrinterAttributes = 0x000B;

// The tests' presenter, but for the print dialog: the toolkit's own.
struct ToolkitsPrintDialog : rwtest::TestPresenter {
    bool printerDialog(QPrinter& printer, const forms::PrintDialogGuard& guard) override {
        return forms::QtPresenter().printerDialog(printer, guard);
    }
};

class PrintDialog : public PrintSystem {
  protected:
    void SetUp() override {
        PrintSystem::SetUp();
        app::InstallPrintServices();
        report::printsystem::setWaitBudget(std::chrono::milliseconds(1500));
    }
    // The print dialog up now, once.
    static QPrintDialog* dialogUp() {
        return qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    }
};

TEST_F(PrintDialog, APrinterThePrintSystemDoesNotAnswerAboutIsNeverLeftToTheToolkit) {
    rwtest::SchedulerProxy& proxy = throughProxy();
    struct Case {
        const char* name;
        bool print;    // Print taken, else the printer "second" chosen
        int answered;  // how many questions about a printer the print system answers after it
    };
    const Case cases[] = {
        {"Print, unanswered at once", true, 0},
        {"Print, unanswered right after the program's question", true, 1},
        {"another printer, unanswered at once", false, 0},
        {"another printer, unanswered right after the program's question", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& f : printouts()) QFile::remove(temp_.filePath("Printouts/" + f));
        const size_t jobsBefore = jobs().size();
        // From the step on, the print system answers `answered` questions about a printer and
        // then none (held; let go a while later, so that a fault costs a wait, not the run).
        std::atomic<bool> stepped{false};
        std::atomic<int> left{c.answered};
        QDeadlineTimer giveUp(QDeadlineTimer::Forever);
        proxy.setHook([&](int op) {
            if (!stepped || op != kGetPrinterAttributes) return Step::Pass;
            if (left > 0) {
                --left;
                return Step::Pass;
            }
            if (giveUp.isForever()) giveUp.setRemainingTime(15000);
            return giveUp.hasExpired() ? Step::Pass : Step::Hold;
        });

        ToolkitsPrintDialog presenter;
        presenter.answerModal([](forms::Form& form) {
            dynamic_cast<report::PreviewWindow&>(form).Print();
            form.Hide();
        });
        presenter.answerMsgBox(forms::vbOK);
        // What the clerk does in the dialog, and what the program shows meanwhile.
        bool done = false, waitShownInDialog = false;
        QString kept;
        QTimer look, drive;
        look.setInterval(10);
        QObject::connect(&look, &QTimer::timeout, [&] {
            const app::frmWait* wait = app::frmWait::Existing();
            if (dialogUp() && done && wait && wait->isVisible()) waitShownInDialog = true;
        });
        look.start();
        drive.setInterval(10);
        QObject::connect(&drive, &QTimer::timeout, [&] {
            QPrintDialog* dialog = dialogUp();
            if (!dialog || done) return;
            done = true;
            stepped = true;
            if (c.print) {
                dialog->accept();
                return;
            }
            auto* list = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            ASSERT_TRUE(list);
            list->setCurrentIndex(list->findText(QStringLiteral("second")));
            kept = list->currentText();
            dialog->reject();
        });
        drive.start();
        printScreen(Screen{}, false);
        drive.stop();
        look.stop();
        proxy.setHook({});

        ASSERT_TRUE(done) << "no print dialog";
        EXPECT_EQ(jobs().size(), jobsBefore) << "a job went to a printer";
        EXPECT_EQ(presenter.pending(), 0u);
        EXPECT_EQ(presenter.messages().size(), 1u);
        const std::string message =
            presenter.messages().empty() ? std::string() : presenter.messages().back();
        if (c.print) {
            EXPECT_TRUE(waitShownInDialog) << "no wait shown while the print dialog waited";
            EXPECT_EQ(printouts().size(), 1);
            EXPECT_TRUE(message.starts_with("The report was saved as\r\n")) << message;
            EXPECT_TRUE(message.ends_with("\r\n(the print system stopped answering)")) << message;
        } else {
            EXPECT_EQ(kept.toStdString(), "keep") << "the dialog took the printer chosen";
            EXPECT_EQ(message,
                      "The printer \"second\" cannot be chosen now: the print system stopped "
                      "answering.");
            EXPECT_TRUE(printouts().isEmpty()) << "a report saved though Print was not taken";
        }
    }
}

}  // namespace
