// The record-list frame (Infant Funding, a SELPA screen) under the window manager, opened through
// the opener as the main window opens it and driven through the X server: its notice that the
// record must be saved first comes once per activation from another window, never again because
// its own box closed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QMetaObject>
#include <thread>

#include "app/data/DataFixture.h"
#include "app/navigation/ScreenWindows.h"
#include "app/screens/infant_funding/frmInfantFunding.h"
#include "forms/Presenter.h"
#include "forms/QtPresenter.h"
#include "forms/focus/TypeAhead.h"
#include "gui/recordlist/OwnDesktop.h"
#include "support/ParamRecord.h"
#include "support/StagedComponents.h"

namespace {

constexpr const char* kSaveFirst =
    "Infant Funding data must be saved before data entry into other tabs are allowed";

class RecordListOnTheDesktop : public apptest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        rwtest::registerStagedComponents();
        QFile::remove(gui::ownJournal);
    }

    app::ScreenContext context() {
        app::ScreenContext c;
        c.param = rwtest::ParamRecord(1)
                      .lea(98, 10980, 9809001)
                      .names("Larchmere County", "Larchmere County SELPA")
                      .form(102, "InfantFunding", "Infant Funding");
        return c;
    }

    // The journal's lines so far.
    static QStringList journal() {
        QFile f(gui::ownJournal);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // The boxes shown so far whose text contains `text`.
    static int shown(const char* text) {
        int n = 0;
        for (const QString& line : journal()) {
            if (line.startsWith("box\t") && line.contains(QString::fromLatin1(text))) ++n;
        }
        return n;
    }
    // Waits until the screen has dealt with the activation its notice came with and with the one
    // that came back from the notice's box, both after the last box shown; false when a box came
    // again first.
    static bool activationsDealtWith() {
        bool dealt = false;
        const bool settled = gui::waitFor([&] {
            const QStringList lines = journal();
            qsizetype last = -1;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (lines[i].startsWith("box\t")) last = i;
            }
            bool real = false;
            for (qsizetype i = last + 1; i < lines.size(); ++i) {
                if (!lines[i].startsWith("activated\tInfant Funding")) continue;
                if (!lines[i].endsWith("back from its box")) {
                    real = true;
                } else if (real) {
                    dealt = true;
                }
            }
            return dealt;
        });
        return settled && dealt;
    }

    // Runs `work` in the program's event loop (the screen's modal one) and waits for it: once it
    // has run, every event the X server had delivered before has been handled.
    static void inProgram(const std::function<void()>& work) {
        QMetaObject::invokeMethod(qApp, work, Qt::BlockingQueuedConnection);
    }

    // The message box that has the activation answered with Enter; back in `screen`.
    static bool answer(const gui::Desktop& d, qulonglong screen) {
        qulonglong box = 0;
        if (!gui::waitFor([&] {
                box = d.activeWindow();
                return box != 0 && box != screen;
            })) {
            return false;
        }
        // A box takes Return a moment after it shows.
        if (!gui::waitFor([] {
                bool takes = false;
                inProgram([&] {
                    QWidget* modal = QApplication::activeModalWidget();
                    takes = modal && forms::focus::boxTakesKeys(modal);
                });
                return takes;
            })) {
            return false;
        }
        d.key("Return");
        return gui::waitFor([&] { return !d.exists(box); }) && d.waitActive(screen);
    }

    // Whatever is still open closed by the program itself, so that the opener returns.
    static void closeAll() {
        QMetaObject::invokeMethod(qApp, [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) box->done(0);
            }
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* s = dynamic_cast<app::frmInfantFunding*>(w); s && s->isVisible()) s->Unload();
            }
        }, Qt::QueuedConnection);
    }

    forms::QtPresenter real_;
    forms::PresenterScope scope_{real_};
};

TEST_F(RecordListOnTheDesktop, TheSaveFirstNoticeComesOncePerActivationFromAnotherWindow) {
    const gui::Desktop& d = *gui::ownDesktop;
    std::thread clerk([&] {
        const auto screen = d.waitForWindow(QRegularExpression("^Infant Funding \\\\"));
        EXPECT_TRUE(screen) << "no window Infant Funding";
        if (!screen) return closeAll();
        // The first activation's notice, once: its box closing is no activation from elsewhere.
        EXPECT_TRUE(gui::waitFor([] { return shown(kSaveFirst) == 1; }));
        EXPECT_TRUE(answer(d, screen->id));
        EXPECT_TRUE(activationsDealtWith());
        EXPECT_EQ(shown(kSaveFirst), 1);

        // Another program takes the activation; a click brings the screen back, with the notice
        // once more.
        auto other = d.launch("xmessage", {"-name", "otherprogram", "another program"});
        const auto elsewhere = d.waitForWindow(QRegularExpression("^otherprogram$"));
        EXPECT_TRUE(elsewhere && d.waitActive(elsewhere->id));
        // The program has seen its window lose the activation.
        EXPECT_TRUE(gui::waitFor([] {
            bool active = true;
            inProgram([&] { active = QApplication::activeWindow() != nullptr; });
            return !active;
        }));
        const QRect at = d.geometry(screen->id);
        d.click(at.center());
        EXPECT_TRUE(gui::waitFor([] { return shown(kSaveFirst) == 2; }));
        EXPECT_TRUE(answer(d, screen->id));
        EXPECT_TRUE(activationsDealtWith());
        EXPECT_EQ(shown(kSaveFirst), 2);
        other->kill();
        other->waitForFinished(5000);

        d.key("ctrl+e");
        // Where the screen stays (a notice that keeps coming back), the program closes what is
        // open until it has gone, so that the opener returns and the test ends with its failures.
        if (!gui::waitFor([&] { return !d.exists(screen->id); })) {
            gui::waitFor([&] {
                closeAll();
                return !d.exists(screen->id);
            });
        }
    });
    app::OpenInfantFunding(context(), nullptr);
    clerk.join();
}

}  // namespace
