// The toolkit's own print dialog over a print system that stops answering about the printer
// chosen: at the program's own questions about it or right after, when the toolkit asks the same
// (as the printer object and the dialog are made on it, as it reads the printer chosen, and as
// Print takes the choices), its driver's description among them. The toolkit waits a minute for
// each answer on the window's thread; the program asks first, within its own bound, and lets the
// toolkit ask only within that bound too. As the dialog opens and on Print the wait shows while
// the toolkit asks, the windows painting, and the report is saved as a PDF file within the bound,
// no job given; another printer chosen is not taken: the dialog stays on the printer it had,
// list and pane alike, and the clerk is told, and nothing is saved unless Print is taken.

#include <cups/ppd.h>
#include <unistd.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QTimer>
#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PrintSystemFixture.h"
#include "app/data/frmWait.h"
#include "app/print/PrintServices.h"
#include "forms/Label.h"
#include "forms/QtPresenter.h"

namespace {

using namespace printsystemtest;
using Step = rwtest::SchedulerProxy::Step;

constexpr int kGetPrinterAttributes = 0x000B;
constexpr int kGetFile = rwtest::SchedulerProxy::kGetFile;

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
    // From the clerk's step on (`stepped`), the print system answers `answered` questions of the
    // kind `op` and then none (held; let go a while later, so that a fault costs a wait, not the
    // run); `holding` once it holds one.
    struct Freeze {
        std::atomic<bool> stepped{false}, holding{false};
        std::atomic<int> left{0};
        QDeadlineTimer giveUp{QDeadlineTimer::Forever};
    };
    // Runs `call`; meanwhile, every hundredth of a second, `look`, and `act` on the print dialog
    // the first time one is up (on a timer of its own: `look` goes on while `act` waits). True
    // when one was.
    static bool withTheDialog(const std::function<void()>& call, const std::function<void()>& look,
                              const std::function<void(QPrintDialog&)>& act) {
        bool up = false;
        QTimer looking, acting;
        looking.setInterval(10);
        acting.setInterval(10);
        QObject::connect(&looking, &QTimer::timeout, look);
        QObject::connect(&acting, &QTimer::timeout, [&] {
            QPrintDialog* dialog = dialogUp();
            if (dialog && !std::exchange(up, true)) act(*dialog);
        });
        looking.start();
        acting.start();
        call();
        return up;
    }
    static void freeze(rwtest::SchedulerProxy& proxy, Freeze& f, int op, int answered) {
        f.left = answered;
        proxy.setHook([&f, op](int asked) {
            if (!f.stepped || asked != op) return Step::Pass;
            if (f.left > 0) {
                --f.left;
                return Step::Pass;
            }
            f.holding = true;
            if (f.giveUp.isForever()) f.giveUp.setRemainingTime(15000);
            return f.giveUp.hasExpired() ? Step::Pass : Step::Hold;
        });
    }
};

TEST_F(PrintDialog, APrinterThePrintSystemDoesNotAnswerAboutIsNeverLeftToTheToolkit) {
    rwtest::SchedulerProxy& proxy = throughProxy();
    // What the clerk does: Print... on the preview (the dialog opens, unless the print system
    // stops answering first), Print in the dialog, or the printer "second" chosen in it.
    enum class Clerk { Opens, Prints, Chooses };
    struct Case {
        const char* name;
        Clerk clerk;
        int op;        // the kind of question the print system stops answering
        int answered;  // how many of that kind it answers after the clerk's step
    };
    // The program asks three questions about a printer before the toolkit asks (its state, its
    // destination and its driver's description, which is then fetched as a file); the toolkit
    // asks the last two so as it makes the printer object, its engine and the dialog, as Print
    // takes the choices and as another printer is chosen.
    const Case cases[] = {
        {"Print..., unanswered as the toolkit fetches the driver's description", Clerk::Opens,
         kGetFile, 1},
        {"Print..., unanswered as the toolkit makes the dialog", Clerk::Opens, kGetFile, 4},
        {"Print, unanswered at once", Clerk::Prints, kGetPrinterAttributes, 0},
        {"Print, unanswered right after the program's first question", Clerk::Prints,
         kGetPrinterAttributes, 1},
        {"Print, unanswered as the toolkit asks", Clerk::Prints, kGetPrinterAttributes, 3},
        {"Print, unanswered as the toolkit fetches the driver's description", Clerk::Prints,
         kGetFile, 1},
        {"another printer, unanswered at once", Clerk::Chooses, kGetPrinterAttributes, 0},
        {"another printer, unanswered right after the program's first question", Clerk::Chooses,
         kGetPrinterAttributes, 1},
        // The toolkit read the printer chosen in part: the dialog cannot read the one it had
        // again either, and ends, cancelled.
        {"another printer, unanswered as the toolkit asks", Clerk::Chooses, kGetPrinterAttributes,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& f : printouts()) QFile::remove(temp_.filePath("Printouts/" + f));
        const size_t jobsBefore = jobs().size();
        Freeze frozen;
        freeze(proxy, frozen, c.op, c.answered);

        ToolkitsPrintDialog presenter;
        presenter.answerModal([&](forms::Form& form) {
            frozen.stepped = c.clerk == Clerk::Opens;
            dynamic_cast<report::PreviewWindow&>(form).Print();
            form.Hide();
        });
        presenter.answerMsgBox(forms::vbOK);
        // What the clerk does in the dialog, and whether the program's wait showed, the windows
        // painting, while a question went unanswered and the print still waited for it (nothing
        // saved yet), in the dialog or before it opens.
        bool done = false, waitShown = false;
        QString kept;
        withTheDialog([] { printScreen(Screen{}, false); },
                      [&] {
                          const app::frmWait* wait = app::frmWait::Existing();
                          const bool inDialog = dialogUp() && done;
                          if (frozen.holding && wait && wait->isVisible() &&
                              inDialog == (c.clerk != Clerk::Opens) && printouts().isEmpty())
                              waitShown = true;
                      },
                      [&](QPrintDialog& dialog) {
                          done = true;
                          frozen.stepped = true;
                          if (c.clerk == Clerk::Opens) return dialog.reject();
                          if (c.clerk == Clerk::Prints) return dialog.accept();
                          auto* list = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
                          ASSERT_TRUE(list);
                          list->setCurrentIndex(list->findText(QStringLiteral("second")));
                          kept = list->currentText();
                          dialog.reject();
                      });
        proxy.setHook({});

        EXPECT_EQ(done, c.clerk != Clerk::Opens) << "the dialog showed: " << done;
        EXPECT_EQ(jobs().size(), jobsBefore) << "a job went to a printer";
        EXPECT_EQ(presenter.pending(), 0u);
        EXPECT_EQ(presenter.messages().size(), 1u);
        const std::string message =
            presenter.messages().empty() ? std::string() : presenter.messages().back();
        if (c.clerk != Clerk::Chooses) {
            EXPECT_TRUE(waitShown) << "no wait shown while the print system was waited for";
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

// Printer Setup's dialog over the same print system, as the program runs it: its questions, and
// the toolkit's as the printer object and the dialog are made, on OK and as another printer is
// chosen, are bounded alike. Unanswered as it opens or on OK, the wait shows while the question
// waits and Printer Setup ends within the bound with its one message, why no printer can be
// chosen now, nothing taken; another printer unanswered is not taken, as in a print's dialog; all
// answered, OK takes the printer chosen.
TEST_F(PrintDialog, PrinterSetupsQuestionsAreBoundAsAPrintsDialogsAndAnUnansweredOneIsSaid) {
    rwtest::SchedulerProxy& proxy = throughProxy();
    printerSetupAsTheProgramRunsIt();
    constexpr int kGetPrinters = 0x4002;
    const std::string none =
        ": no printer can be chosen now. Until it answers, reports are saved as PDF files in\r\n" +
        QDir::toNativeSeparators(temp_.filePath("Printouts")).toStdString();
    const std::string stopped = "The print system stopped answering" + none;
    // What the clerk does: File > Printer Setup (the dialog opens, unless the print system stops
    // answering first), OK in the dialog, or the printer "second" chosen in it (then Escape, or
    // OK).
    enum class Clerk { Opens, TakesOK, Chooses, ChoosesAndTakesOK };
    struct Case {
        const char* name;
        Clerk clerk;
        int op;             // the kind of question the print system stops answering (0: none)
        int answered;       // how many of that kind it answers after the clerk's step
        std::string told;   // the message ("": none)
        const char* taken;  // the printer Printer Setup has chosen after
    };
    const Case cases[] = {
        {"Printer Setup, unanswered at once", Clerk::Opens, kGetPrinters, 0,
         "The print system cannot be reached" + none, ""},
        {"Printer Setup, unanswered as the toolkit fetches the driver's description", Clerk::Opens,
         kGetFile, 1, stopped, ""},
        {"Printer Setup, unanswered as the toolkit makes the dialog", Clerk::Opens, kGetFile, 4,
         stopped, ""},
        {"OK, unanswered at once", Clerk::TakesOK, kGetPrinterAttributes, 0, stopped, ""},
        {"OK, unanswered as the toolkit asks", Clerk::TakesOK, kGetPrinterAttributes, 3, stopped,
         ""},
        {"another printer, unanswered at once", Clerk::Chooses, kGetPrinterAttributes, 0,
         "The printer \"second\" cannot be chosen now: the print system stopped answering.", ""},
        {"another printer and OK, answered", Clerk::ChoosesAndTakesOK, 0, 0, "", "second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPrinterSetup();
        const size_t messages = presenter_.messages().size();
        Freeze frozen;
        frozen.stepped = c.clerk == Clerk::Opens;
        freeze(proxy, frozen, c.op, c.answered);
        if (!c.told.empty()) presenter_.answerMsgBox(forms::vbOK);
        // What the clerk does in the dialog, and whether the program's wait showed while a
        // question went unanswered and Printer Setup still waited for it (nothing said yet).
        bool waitShown = false;
        QString kept;
        const bool shown =
            withTheDialog([] { app::ShowPrinterSetup(); },
                          [&] {
                              const app::frmWait* wait = app::frmWait::Existing();
                              if (frozen.holding && wait && wait->isVisible() &&
                                  wait->lblMsg->Caption() == QLatin1String(app::kPrintSystemWait) &&
                                  presenter_.messages().size() == messages)
                                  waitShown = true;
                          },
                          [&](QPrintDialog& dialog) {
                              frozen.stepped = true;
                              EXPECT_EQ(dialog.windowTitle().toStdString(), "Printer Setup");
                              if (c.clerk == Clerk::Opens) return dialog.reject();
                              if (c.clerk == Clerk::TakesOK) return dialog.accept();
                              auto* list = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
                              ASSERT_TRUE(list);
                              list->setCurrentIndex(list->findText(QStringLiteral("second")));
                              kept = list->currentText();
                              if (c.clerk == Clerk::ChoosesAndTakesOK) return dialog.accept();
                              dialog.reject();
                          });
        proxy.setHook({});

        EXPECT_EQ(shown, c.clerk != Clerk::Opens) << "the dialog showed: " << shown;
        EXPECT_EQ(presenter_.pending(), 0u);
        std::vector<std::string> said = presenter_.messages();
        said.erase(said.begin(), said.begin() + long(messages));
        EXPECT_EQ(said,
                  c.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.told});
        EXPECT_EQ(win::ChosenPrinterName().toStdString(), c.taken);
        if (c.clerk == Clerk::Opens || c.clerk == Clerk::TakesOK) {
            EXPECT_TRUE(waitShown) << "no wait shown while the print system was waited for";
        }
        if (c.clerk == Clerk::Chooses) {
            EXPECT_EQ(kept.toStdString(), "keep") << "the dialog took the printer chosen";
        }
    }
}

// The toolkit's dialog lets its caller ask first whenever it is about to read a printer: as it is
// made on the printer it opens on and as another printer is chosen. A choice the caller refuses
// leaves the list and the pane on the printer they had: refused before the toolkit read the one
// chosen, or after it had read it in part (the print system stopped answering meanwhile), when
// the toolkit reads the one it had again. Where the toolkit's list, pane or slot are not as this
// program knows them, nothing asks before a choice, and this fails.
TEST_F(PrintDialog, TheToolkitsDialogAsksItsCallerBeforeItReadsAPrinterAndKeepsListAndPaneAlike) {
    using GuardStep = forms::PrintDialogGuard::Step;
    enum class Answer { Yes, NoBeforeTheToolkit, NoAfterTheToolkit };
    struct Case {
        const char* name;
        Answer choice;                   // the caller's answer about "second"
        const char* shown;               // the printer the list and the pane show after
        std::vector<std::string> asked;  // step and printer, in order
    };
    const Case cases[] = {
        {"answered", Answer::Yes, "second", {"open keep", "choice second"}},
        {"refused before the toolkit read it",
         Answer::NoBeforeTheToolkit,
         "keep",
         {"open keep", "choice second"}},
        {"refused after the toolkit read it in part",
         Answer::NoAfterTheToolkit,
         "keep",
         {"open keep", "choice second", "restore keep"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> asked;
        forms::PrintDialogGuard guard;
        guard.ask = [&](GuardStep step, const QString& printer,
                        const std::function<void()>& toolkit) {
            static const char* const steps[] = {"open", "print", "choice", "restore"};
            asked.push_back(std::string(steps[int(step)]) + " " + printer.toStdString());
            if (step == GuardStep::Choice && c.choice == Answer::NoBeforeTheToolkit) return false;
            toolkit();
            return step != GuardStep::Choice || c.choice == Answer::Yes;
        };
        QPrinter printer(QPrinterInfo::printerInfo(QStringLiteral("keep")));
        QString list;
        bool done = false;
        QTimer drive;
        drive.setInterval(10);
        QObject::connect(&drive, &QTimer::timeout, [&] {
            QPrintDialog* dialog = dialogUp();
            if (!dialog || done) return;
            done = true;
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            ASSERT_TRUE(printers);
            printers->setCurrentIndex(printers->findText(QStringLiteral("second")));
            list = printers->currentText();
            dialog->reject();
        });
        drive.start();
        EXPECT_FALSE(forms::QtPresenter().printerDialog(printer, guard));
        drive.stop();
        ASSERT_TRUE(done) << "no print dialog";
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(list.toStdString(), c.shown);
        // The pane's printer: the toolkit names the printer it read on the printer object.
        EXPECT_EQ(printer.printerName().toStdString(), c.shown);
    }
}

// The toolkit's questions give up at the print's bound, on libcups's own connection (a
// printer's destination) and on one libcups makes for the question (its driver's description,
// fetched as a file), and the bound leaves no connection behind with its wait: libcups's next
// question connects anew, in libcups's own state; once the bound has passed nothing more is
// asked. A libcups whose connections the program cannot bound fails here.
TEST_F(PrintDialog, TheToolkitsQuestionsEndAtTheBoundAndLibcupsConnectsAnewAfterIt) {
    ASSERT_TRUE(report::printsystem::DefaultConnectionBound::available());
    rwtest::SchedulerProxy& proxy = throughProxy();
    // As the toolkit asks after a printer.
    const std::function<bool()> named = [] {
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, "keep", nullptr);
        cupsFreeDests(dest ? 1 : 0, dest);
        return dest != nullptr;
    };
    const std::function<bool()> described = [] {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        const char* ppd = cupsGetPPD("keep");
#pragma GCC diagnostic pop
        if (ppd) ::unlink(ppd);
        return ppd != nullptr;
    };
    ASSERT_TRUE(named());
    ASSERT_TRUE(described());
    struct Case {
        const char* name;
        std::function<bool()> ask;
        int stopsAt;  // the kind of request from which on none is answered (0: none)
    };
    const Case cases[] = {
        {"its destination, answered", named, 0},
        {"its destination, unanswered", named, kGetPrinterAttributes},
        {"its driver's description, answered", described, 0},
        {"its driver's description, unanswered on libcups's own connection", described,
         kGetPrinterAttributes},
        {"its driver's description, unanswered on the connection made for it", described, kGetFile},
    };
    std::atomic<int> stopsAt{0};
    std::atomic<bool> stopped{false};
    proxy.setHook([&](int op) {
        stopped = stopped || op == stopsAt;
        return stopped ? Step::Hold : Step::Pass;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stopsAt = c.stopsAt;
        {
            const report::printsystem::DefaultConnectionBound bound(QDeadlineTimer(1500));
            EXPECT_EQ(c.ask(), c.stopsAt == 0);
            EXPECT_EQ(bound.waitedOut(), c.stopsAt != 0);
        }
        stopsAt = 0;
        stopped = false;
        const int before = proxy.connections();
        EXPECT_TRUE(named());
        EXPECT_EQ(proxy.connections(), before + 1) << "the bound's connection was kept";
    }

    // The program hears of a question held from its first fifth of a second on, so that its wait
    // shows within a second: also while libcups waits a second for a first answer to the request
    // before it reads the answer, here longer than the whole bound.
    {
        int heard = 0;
        stopsAt = kGetPrinterAttributes;
        {
            const report::printsystem::DefaultConnectionBound bound(QDeadlineTimer(900),
                                                                    [&] { ++heard; });
            EXPECT_FALSE(named());
            EXPECT_TRUE(bound.waitedOut());
        }
        EXPECT_GT(heard, 0) << "the program did not hear of the held question within its bound";
        stopsAt = 0;
        stopped = false;
    }

    // Past the bound libcups makes no connection, so asks nothing, not even for the list of
    // printers, which it would look for on the network for seconds besides.
    const std::function<bool()> listed = [] {
        cups_dest_t* dests = nullptr;
        const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        cupsFreeDests(count, dests);
        return count > 0;
    };
    ASSERT_TRUE(listed());
    cupsSetServer(proxy.socket().toUtf8().constData());  // no connection kept
    std::atomic<int> asked{0};
    proxy.setHook([&](int) {
        ++asked;
        return Step::Pass;
    });
    const int before = proxy.connections();
    {
        const report::printsystem::DefaultConnectionBound bound(QDeadlineTimer(0));
        EXPECT_FALSE(named());
        EXPECT_FALSE(described());
        EXPECT_FALSE(listed());
        EXPECT_TRUE(bound.waitedOut());
    }
    EXPECT_EQ(asked.load(), 0);
    EXPECT_EQ(proxy.connections(), before);
    proxy.setHook({});
}

}  // namespace
