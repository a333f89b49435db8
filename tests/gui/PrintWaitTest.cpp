// A print run that waits for its job on the desktop: File > Print > Reports for one LEA and one
// screen, to a print system of the test's own whose printer keeps the job printing until the
// test lets it go on. While the run waits, its notice says what it waits for and the clerk
// strikes Escape and clicks on the main window and on the notice; once the job has printed, the
// run's Status window shows with its whole account, the Escape dropped with one beep, never given
// to it, and nothing the clicks were given on opened.

#include <gtest/gtest.h>

#include "gui/DesktopWalk.h"
#include "gui/HeldPrinter.h"

namespace gui {
namespace {

constexpr const char* kScreen = "School District Attendance";

class PrintWait : public DesktopWalk {
  protected:
    void SetUp() override {
        DesktopWalk::SetUp();
        ASSERT_EQ(printer_.failure(), "");
    }
    // The journal's lines of `kind` after the first `after`.
    size_t linesOf(const char* kind, size_t after) const {
        const std::vector<Box> lines = program_.journal();
        size_t n = 0;
        for (size_t i = after; i < lines.size(); ++i) n += lines[i].kind == kind;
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
    ASSERT_TRUE(waitFor([&] { return linesOf("keys", journaled) > 0; }));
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
