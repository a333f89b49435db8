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
#include "gui/recordlist/OwnDesktop.h"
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
        app::clsGlobalParam& gp = c.param;
        gp.ReportYear = 2004;
        gp.ReportPeriod = 1;
        gp.CountyID = 98;
        gp.DistrictID = 10980;
        gp.SchoolId = 9809001;
        gp.FormNo = 102;
        gp.formname = "InfantFunding";
        gp.FormDisplayName = "Infant Funding";
        gp.FiscalYearText = "2004-05";
        gp.PeriodText = "P-1";
        gp.CountyName = "Larchmere County";
        gp.DistrictName = "Larchmere County SELPA";
        return c;
    }

    // The boxes shown so far whose text contains `text`.
    static int shown(const char* text) {
        QFile f(gui::ownJournal);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
        return static_cast<int>(QString::fromUtf8(f.readAll()).count(QString::fromLatin1(text)));
    }

    // Runs `work` in the program's event loop (the screen's modal one) and waits for it: once it
    // has run, every event the X server had delivered before has been handled.
    static void inProgram(const std::function<void()>& work) {
        QMetaObject::invokeMethod(qApp, work, Qt::BlockingQueuedConnection);
    }

    // The message box that has the activation answered with Enter; back in `screen`.
    static bool answer(const gui::Desktop& d, qulonglong screen) {
        qulonglong box = 0;
        if (!gui::waitUntil([&] {
                box = d.activeWindow();
                return box != 0 && box != screen;
            })) {
            return false;
        }
        d.key("Return");
        return gui::waitUntil([&] { return !d.exists(box); }) && d.waitActive(screen);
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
        EXPECT_TRUE(gui::waitUntil([] { return shown(kSaveFirst) == 1; }));
        EXPECT_TRUE(answer(d, screen->id));
        inProgram([] {});
        inProgram([] {});
        EXPECT_EQ(shown(kSaveFirst), 1);

        // Another program takes the activation; a click brings the screen back, with the notice
        // once more.
        auto other = d.launch("xmessage", {"-name", "otherprogram", "another program"});
        const auto elsewhere = d.waitForWindow(QRegularExpression("^otherprogram$"));
        EXPECT_TRUE(elsewhere && d.waitActive(elsewhere->id));
        // The program has seen its window lose the activation.
        EXPECT_TRUE(gui::waitUntil([] {
            bool active = true;
            inProgram([&] { active = QApplication::activeWindow() != nullptr; });
            return !active;
        }));
        const QRect at = d.geometry(screen->id);
        d.click(at.center());
        EXPECT_TRUE(gui::waitUntil([] { return shown(kSaveFirst) == 2; }));
        EXPECT_TRUE(answer(d, screen->id));
        inProgram([] {});
        inProgram([] {});
        EXPECT_EQ(shown(kSaveFirst), 2);
        other->kill();
        other->waitForFinished(5000);

        d.key("ctrl+e");
        if (!gui::waitUntil([&] { return !d.exists(screen->id); })) closeAll();
    });
    app::OpenInfantFunding(context(), nullptr);
    clerk.join();
}

}  // namespace
