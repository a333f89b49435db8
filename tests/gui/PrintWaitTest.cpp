// A print run that waits for its job on the desktop: File > Print > Reports for one LEA and one
// screen, to a print system of the test's own whose printer keeps the job printing until the
// test lets it go on. While the run waits, its notice says what it waits for and the clerk
// strikes Escape and clicks on the main window and on the notice; once the job has printed, the
// run's Status window shows with its whole account, the Escape dropped with one beep, never given
// to it, and nothing the clicks were given on opened.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <utility>

#include "gui/DesktopWalk.h"
#include "support/PrintScheduler.h"
#include "support/SqliteQuery.h"

namespace gui {
namespace {

constexpr const char* kScreen = "School District Attendance";

class PrintWait : public DesktopWalk {
  protected:
    void SetUp() override {
        DesktopWalk::SetUp();
        ASSERT_TRUE(temp_.isValid());
        scheduler_ = std::make_unique<rwtest::PrintScheduler>(temp_.filePath("cups"));
        ASSERT_TRUE(scheduler_->running()) << scheduler_->errorLog().toStdString();
        gate_ = QDir(scheduler_->folder()).filePath("gate");
        // Its one printer keeps each job printing until the gate is open.
        ASSERT_TRUE(scheduler_->addQueue(
            "slow", scheduler_->gatedDriver("slow", gate_, rwtest::PrintScheduler::kPassDocument),
            "file:///dev/null", {"-o", "printer-is-shared=false"}))
            << scheduler_->lastOutput().toStdString();
        ASSERT_TRUE(scheduler_->client("lpadmin", {"-d", "slow"}));
        program_.setEnvironment("CUPS_SERVER", scheduler_->socket());
    }
    void TearDown() override {
        QFile(gate_).open(QIODevice::WriteOnly);
        DesktopWalk::TearDown();
    }
    // The journal's lines of `kind` after the first `after`.
    size_t linesOf(const char* kind, size_t after) const {
        const std::vector<Box> lines = program_.journal();
        size_t n = 0;
        for (size_t i = after; i < lines.size(); ++i) n += lines[i].kind == kind;
        return n;
    }

    QTemporaryDir temp_;
    std::unique_ptr<rwtest::PrintScheduler> scheduler_;
    QString gate_;
};

TEST_F(PrintWait, ARunWaitingForItsJobSaysSoAndAfterAnEscapeAndClicksShowsItsWholeStatus) {
    const Walk& w = walkOf(kScreen);
    ASSERT_TRUE(mainWithTheScreenListed(w));
    // The LEA's row of the screen, which the run prints.
    rwtest::query(program_.database(),
                  "INSERT INTO " + std::string(w.table) +
                      " (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                      "ELEM_REGSCHL_KINDER) VALUES (2004, 2, " +
                      std::to_string(w.county) + ", " + std::to_string(w.district) + ", " +
                      std::to_string(w.school) + ", 10)");
    // The LEA and the screen marked in their lists by a click on each one's flag.
    const auto flagged = [&](const char* grid, const char* text) {
        return program_.waitForSnapshot([&](const Snapshot& s) {
            const GridRow* r = s.row(main_.id, grid, text);
            return r && r->cells.startsWith("Yes");
        });
    };
    for (const auto& [grid, text] : {std::pair{"dgLEA", w.lea}, std::pair{"dgForms", kScreen}}) {
        const auto s = program_.snapshot();
        ASSERT_TRUE(s);
        const GridRow* r = s->row(main_.id, grid, text);
        ASSERT_TRUE(r) << "no row " << text;
        desktop_.click(QPoint(r->selector.right() + 12, r->selector.center().y()));
        ASSERT_TRUE(flagged(grid, text)) << text << " is not marked";
    }
    const auto marked = program_.waitForSnapshot([&](const Snapshot& s) {
        for (const Snapshot::Top& t : s.windows)
            if (t.title.startsWith(QLatin1String("Please Wait"))) return false;
        return s.window(main_.id) && s.window(main_.id)->active;
    });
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
    ASSERT_TRUE(QFile(gate_).open(QIODevice::WriteOnly));

    const auto status = desktop_.waitForWindow(QRegularExpression("^Status "));
    ASSERT_TRUE(status) << "no Status window after the run";
    // It takes its Return, Space and Escape a moment after it shows: the Escape struck during the
    // wait has been dropped by then, with one beep.
    ASSERT_TRUE(waitFor([&] { return linesOf("keys", journaled) > 0; }));
    const auto shown = program_.waitForSnapshot([&](const Snapshot& s) {
        const Control* text = s.control(status->id, "txtStatus");
        return text && text->text.contains("Print Operation Completed.");
    });
    ASSERT_TRUE(shown) << "the Status window does not hold the run's account";
    const QString account = shown->control(status->id, "txtStatus")->text;
    const std::vector<rwtest::PrintScheduler::JobInfo> jobs = scheduler_->jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(account.contains(QStringLiteral("Number of Record(s) Printed = 1 (job %1 on "
                                                "\"slow\")")
                                     .arg(jobs[0].id)))
        << account.toStdString();
    EXPECT_TRUE(desktop_.exists(status->id)) << "the Escape closed the Status window";
    EXPECT_EQ(linesOf("beep", journaled), 1u);
    // Nothing the clicks were given on opened.
    EXPECT_TRUE(desktop_.windows(QRegularExpression("^" + QString(kScreen) + " \\\\")).empty())
        << "a click of the wait opened the screen";
    desktop_.key("alt+e", 5);
    EXPECT_TRUE(waitFor([&] { return !desktop_.exists(status->id); }));
    EXPECT_TRUE(desktop_.waitActive(main_.id));
}

}  // namespace
}  // namespace gui
