// The first page's table against the screen's rules: which boxes each grade span opens, and the
// order in which Tab runs through them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include "app/screens/common/EntryPages.h"
#include "app/screens/district_attendance/ctlATT_SD_1.h"
#include "forms/Buttons.h"
#include "forms/Form.h"
#include "support/QueuedKeys.h"

namespace {

using forms::entry::LeaFacts;

// These are the endings of the ELEM_REGSCHL_ columns. The closed lists below must spell them the
// same way: a name that matches none of them would be passed over, and its line expected to be
// open.
const char* const kElementaryLines[] = {"KINDER",     "GRADE1TO3", "GRADE4TO6", "GRADE7TO8",
                                        "GRADE9TO12", "CONT",      "OPP",       "HOME"};

TEST(ctlATT_SD_1, GradeSpansOpenTheirLines) {
    struct Case {
        int low, high;
        // Lists what is closed, so any line left out is expected to be open.
        std::vector<std::string> closedElementary;  // of the lines above
        bool highOpen;
    };
    // A line of grades opens when the span touches it: 3-3 opens GRADE1TO3 and no other grade
    // line, while 7-8 opens GRADE7TO8. OPP and HOME open with any elementary grade. GRADE9TO12 and
    // CONT stay closed in the elementary column for all these spans.
    const Case cases[] = {
        {0, 8, {"GRADE9TO12", "CONT"}, false},
        {0, 12, {"GRADE9TO12", "CONT"}, true},
        {9,
         12,
         {"KINDER", "GRADE1TO3", "GRADE4TO6", "GRADE7TO8", "GRADE9TO12", "CONT", "OPP", "HOME"},
         true},
        {0, 6, {"GRADE7TO8", "GRADE9TO12", "CONT"}, false},
        {7, 8, {"KINDER", "GRADE1TO3", "GRADE4TO6", "GRADE9TO12", "CONT"}, false},
        {3, 3, {"KINDER", "GRADE4TO6", "GRADE7TO8", "GRADE9TO12", "CONT"}, false},
        {12,
         12,
         {"KINDER", "GRADE1TO3", "GRADE4TO6", "GRADE7TO8", "GRADE9TO12", "CONT", "OPP", "HOME"},
         true},
    };
    // One page goes through all the spans, so SetLEAType has to close boxes as well as open them:
    // 9-12 must shut what 0-12 opened, and 0-6 must open part of it again.
    app::ctlATT_SD_1 page;
    // 17 lines with an elementary and a high school box each.
    EXPECT_EQ(page.Columns().size(), 34);
    for (const Case& c : cases) {
        page.SetLEAType(LeaFacts{c.low, c.high});
        // The lower grade alone decides: 7-8 and 3-3 count as elementary, 9-12 and 12-12 do not.
        const bool elementarySpan = c.low <= 8;
        for (const char* line : kElementaryLines) {
            const bool closed = std::find(c.closedElementary.begin(), c.closedElementary.end(),
                                          line) != c.closedElementary.end();
            EXPECT_EQ(page.Box(QString("ELEM_REGSCHL_") + line)->Enabled(), !closed)
                << c.low << "-" << c.high << " " << line;
        }
        // The special education and extended-year lines follow the elementary grades as a whole.
        for (const char* column :
             {"ELEM_SP_EDU_SP_DAY_CLASS", "SpEdSNF56836Elem", "ELEM_EXT_YEAR_SP_EDU_DAY_CLASS",
              "ExtSpEdSNF56836Elem", "ELEM_EXT_YEAR_NONPUB_56836"}) {
            EXPECT_EQ(page.Box(column)->Enabled(), elementarySpan) << c.low << " " << column;
        }
        for (const QString& column : page.Columns()) {
            // High school columns are known by their start or by their end, as SpEdSNF56836High
            // and its extended-year partner lack the HIGH_ prefix.
            if (!column.startsWith("HIGH_") && !column.endsWith("High")) continue;
            // The high school boxes on the four lines of grades up to 8 stay closed whatever the
            // span, which leaves 13 of the 17 to open.
            const bool neverOpen = column.contains("KINDER") || column.contains("1TO3") ||
                                   column.contains("4TO6") || column.contains("7TO8");
            EXPECT_EQ(page.Box(column)->Enabled(), c.highOpen && !neverOpen)
                << c.low << "-" << c.high << " " << column.toStdString();
        }
    }
    // The high school tip of line A-12 is shorter than its caption.
    EXPECT_EQ(page.Box("HIGH_SP_EDU_NONPUB_56836")->ToolTipText(),
              "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56836.16]");
}

TEST(ctlATT_SD_1, TabRunsDownTheElementaryColumnThenTheHighSchoolColumn) {
    forms::Form form;
    // Gives Tab a place to start from ahead of the page, so that the first key press enters it
    // from outside.
    auto* before = new forms::CommandButton(&form);
    auto* page = new app::ctlATT_SD_1(&form);
    app::hostEntryPage(*page);
    page->Move(0, 400, 12615, 10425);
    page->SetLEAType(LeaFacts{0, 12});
    // Larger than the page, which ends at 400 + 10425 = 10825, so the page fits on the form whole.
    form.Move(0, 0, 13000, 11500);
    form.show();
    form.activateWindow();
    // Without an active window QApplication has no focus widget, and the keys below would have no
    // target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    before->SetFocus();

    QStringList order;
    // The limit of 40 lies above the 28 boxes expected, so it just stops a run that never comes
    // back to a box already seen.
    for (int i = 0; i < 40 && order.size() < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        // The page alone on its window has no next page: Tab off its last box goes round.
        auto* c = forms::Control::of(QApplication::focusWidget());
        // Control names carry three characters in front of the column name, which mid(3) takes
        // off. The round ends at the first name met again, or when the focus is on something that
        // is not one of the program's controls.
        if (!c || order.contains(c->Name().mid(3))) break;
        order << c->Name().mid(3);
    }
    // For 0-12 these are 15 elementary boxes and then 13 high school boxes. Tab passes over the
    // closed ones, so GRADE9TO12 and CONT are absent from the first part and the lines from KINDER
    // to GRADE7TO8 from the second.
    const QStringList expected = {"ELEM_REGSCHL_KINDER",
                                  "ELEM_REGSCHL_GRADE1TO3",
                                  "ELEM_REGSCHL_GRADE4TO6",
                                  "ELEM_REGSCHL_GRADE7TO8",
                                  "ELEM_REGSCHL_OPP",
                                  "ELEM_REGSCHL_HOME",
                                  "ELEM_SP_EDU_SP_DAY_CLASS",
                                  "SpEdSNF56836Elem",
                                  "ELEM_SP_EDU_NONPUB_56366",
                                  "ELEM_SP_EDU_NONPUB_56836",
                                  "ELEM_COMM_DAYSCHL",
                                  "ELEM_EXT_YEAR_SP_EDU_DAY_CLASS",
                                  "ExtSpEdSNF56836Elem",
                                  "ELEM_EXT_YEAR_NONPUB_56366",
                                  "ELEM_EXT_YEAR_NONPUB_56836",
                                  "HIGH_REGSCHL_GRADE9TO12",
                                  "HIGH_REGSCHL_CONT",
                                  "HIGH_REGSCHL_OPP",
                                  "HIGH_REGSCHL_HOME",
                                  "HIGH_SP_EDU_SP_DAY_CLASS",
                                  "SpEdSNF56836High",
                                  "HIGH_SP_EDU_NONPUB_56366",
                                  "HIGH_SP_EDU_NONPUB_56836",
                                  "HIGH_COMM_DAYSCHL",
                                  "HIGH_EXT_YEAR_SP_EDU_DAY_CLASS",
                                  "ExtSpEdSNF56836High",
                                  "HIGH_EXT_YEAR_NONPUB_56366",
                                  "HIGH_EXT_YEAR_NONPUB_56836"};
    // Compared as one text, so that a failure prints both orders in full.
    EXPECT_EQ(order.join(' ').toStdString(), expected.join(' ').toStdString());
}

// Enter in a box moves on at once through the program's key routine: what is typed right behind
// it, queued for the window in the same turn, lands in the next box.
TEST(ctlATT_SD_1, EnterMovesOnAtOnceAndWhatIsTypedNextLandsInTheNextBox) {
    forms::Form form;
    auto* page = new app::ctlATT_SD_1(&form);
    app::hostEntryPage(*page);
    page->Move(0, 0, 12615, 10425);
    // The span must open both KINDER and GRADE1TO3, since a closed second box could not take the
    // focus from Enter.
    page->SetLEAType(LeaFacts{0, 12});
    form.Move(0, 0, 13000, 11000);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    page->Box("ELEM_REGSCHL_KINDER")->SetFocus();
    // Both keys wait in the queue before either is handled. If Enter merely posted the move for
    // later, the 5 would arrive while KINDER still had the focus.
    rwtest::queueKeys(form.windowHandle(), {{Qt::Key_Return, "\r"}, {Qt::Key_5, "5"}});
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();  // anything the keys left queued
    EXPECT_EQ(QApplication::focusWidget(), page->Box("ELEM_REGSCHL_GRADE1TO3"));
    EXPECT_EQ(page->Box("ELEM_REGSCHL_GRADE1TO3")->Text(), "5");
    // Shows that neither the 5 nor the Enter character was left behind in the first box.
    EXPECT_EQ(page->Box("ELEM_REGSCHL_KINDER")->Text(), "");
}

}  // namespace
