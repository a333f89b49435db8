// The infant funding pages on their own: the tag-word rule of SetLEAType, Tab cycling within a
// page, the justification box, and the unit grid that no screen hosts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/screens/infant_funding/InfantPages.h"
#include "forms/entry/EntryPage.h"

namespace {

using forms::entry::EntryPage;
using forms::entry::LeaFacts;

// Runs the pages by themselves, with neither the screen nor a database behind them. Facts with a
// chosen district type go into SetLEAType, and the boxes that end up disabled are counted. The
// other tests show a page, send it keys and count its signals, which stand for what a hosting
// screen would be told. Those pages must be the active window before any key is sent, or focus
// would not follow.
LeaFacts ofType(const char* type) {
    LeaFacts f;
    f.districtType = type;
    return f;
}

// Looks only at the numeric boxes behind Columns(), so a list such as txtInPmtType has to be
// checked apart. A box also counts as closed when a widget above it is disabled.
std::vector<std::string> closedBoxes(EntryPage& page) {
    std::vector<std::string> closed;
    for (const QString& column : page.Columns()) {
        if (!page.Box(column)->isEnabled()) closed.push_back(column.toStdString());
    }
    return closed;
}

TEST(InfantPages, TagWordRuleClosesByExactDistrictType) {
    struct Case {
        const char* type;
        size_t gridClosed;  // of the unit grid's twelve boxes
        size_t transferClosed;
    };
    // Only the exact spelling "Elem" closes anything: the grid goes from the 6 boxes closed by
    // design to all 12, and the transfer page from 0 to 4. Other letter case, a longer word or an
    // empty type changes nothing.
    const Case cases[] = {
        {"Elem", 12, 4},  {"ELEM", 6, 0}, {"ELEMENTARY", 6, 0},
        {"high", 6, 0},   {"HIGH", 6, 0}, {"", 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Both pages are made anew for each case, because boxes once closed by the rule would stay
        // closed for the next.
        app::ctlSeInfantFunding_1 grid;
        app::ctlInfantFunding_3 transfer;
        // By design the allocated column and the two operated special day class boxes are closed.
        EXPECT_EQ(closedBoxes(grid).size(), 6u);
        grid.SetLEAType(ofType(c.type));
        transfer.SetLEAType(ofType(c.type));
        EXPECT_EQ(closedBoxes(grid).size(), c.gridClosed);
        EXPECT_EQ(closedBoxes(transfer).size(), c.transferClosed);
        // The rule never opens a box: a second call changes nothing.
        grid.SetLEAType(ofType("high"));
        EXPECT_EQ(closedBoxes(grid).size(), c.gridClosed);
    }
    app::ctlInfantFunding_1 funding;
    funding.SetLEAType(ofType("Elem"));
    EXPECT_EQ(closedBoxes(funding).size(), 16u);
    EXPECT_TRUE(funding.List("txtInPmtType")->isEnabled()) << "the list's tag is cbo";
}

TEST(InfantPages, TabCyclesWithinThePageBackToTheFirstEntryBox) {
    struct Case {
        const char* name;
        // Makes the page only when its case runs; the loop's unique_ptr then owns it, so one page
        // at a time is alive.
        std::function<EntryPage*()> make;
        const char* last;
        const char* first;
    };
    const Case cases[] = {
        {"Infant Funding", [] { return new app::ctlInfantFunding_1; }, "txtInPmtType", "txtInSeSDC1"},
        {"Allocation", [] { return new app::ctlInfantFunding_2; }, "txtInDTSClass",
         "txtP1AllocSDC1Se"},
        {"Transfer", [] { return new app::ctlInfantFunding_3; }, "txtTrDIS", "txtTrSDC1"},
        {"Justification", [] { return new app::ctlInfantFunding_4; }, "txtJustification",
         "txtJustification"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<EntryPage> page(c.make());
        int reachedEnd = 0;
        // Counted to show that Tab on the last box wraps round inside the page and does not report
        // its end.
        QObject::connect(page.get(), &EntryPage::OnReachEnd, [&] { ++reachedEnd; });
        // The host's answer to OnEnter: one Tab press.
        QObject::connect(page.get(), &EntryPage::OnEnter, [&] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        });
        page->show();
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        QWidget* last = page->findChild<QWidget*>(c.last);
        ASSERT_TRUE(last);
        last->setFocus();
        QTest::keyClick(last, Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        QWidget* first = page->findChild<QWidget*>(c.first);
        ASSERT_TRUE(focused && first);
        // A box may hand its focus to an inner editor, so a focused widget inside the expected box
        // is accepted too.
        EXPECT_TRUE(focused == first || first->isAncestorOf(focused)) << c.first;
        EXPECT_EQ(reachedEnd, 0);
    }
}

TEST(InfantPages, JustificationKeepsLinesUpTo255CharactersAndAWriteRaisesNothing) {
    app::ctlInfantFunding_4 page;
    int changes = 0;
    QObject::connect(&page, &EntryPage::PropChanged, [&] { ++changes; });
    // A write through the setter is silent, so loading a record does not look like an edit.
    page.setJustification(QStringLiteral("set by code"));
    EXPECT_EQ(changes, 0);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    forms::TextBox* box = page.TextField(QStringLiteral("Justification"));
    ASSERT_TRUE(box);
    box->setFocus();
    // Writes to the box itself, past the page's setter, and so has to be reported as a change.
    box->setText(QString());
    const int afterClear = changes;
    EXPECT_GE(afterClear, 1) << "a change that is no write by code counts";
    // Keys must go to the widget that really has the focus, which may be an editor inside the box.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor == box || box->isAncestorOf(editor));
    QTest::keyClicks(editor, "one");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "two");
    EXPECT_EQ(page.Justification().toStdString(), "one\ntwo");
    // The text already holds 7 characters, the line break counted as one, so only 248 of the 300
    // typed fit.
    QTest::keyClicks(editor, QString(300, QLatin1Char('x')));
    EXPECT_EQ(page.Justification().size(), 255);
    // Closing and reopening the page must leave the text as it was.
    page.Disable();
    EXPECT_FALSE(box->isEnabled());
    page.Enable();
    EXPECT_EQ(page.Justification().size(), 255);
}

TEST(InfantPages, UnitGridReadsLeadingNumbersAndWritesWithoutPropChanged) {
    app::ctlSeInfantFunding_1 grid;
    int changes = 0;
    QObject::connect(&grid, &EntryPage::PropChanged, [&] { ++changes; });
    // The allocated box is closed to the user, but a write by code still reaches it. The -3 below
    // is likewise kept, though a minus typed into this grid is refused.
    grid.setColumnValue(QStringLiteral("SDC1Allocated"), 12.5);
    grid.setColumnValue(QStringLiteral("DISOperated"), -3);
    EXPECT_EQ(changes, 0);
    EXPECT_DOUBLE_EQ(grid.ColumnValue(QStringLiteral("SDC1Allocated")), 12.5);
    EXPECT_DOUBLE_EQ(grid.ColumnValue(QStringLiteral("DISOperated")), -3);
    // A box that was never filled reads as 0.
    EXPECT_DOUBLE_EQ(grid.ColumnValue(QStringLiteral("RSPOperated")), 0);
    grid.show();
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    forms::NumBox* box = grid.Box(QStringLiteral("SDC1Severe"));
    box->setFocus();
    QTest::keyClicks(box, "4");
    // One key gives exactly one signal, and the two writes by code above added none.
    EXPECT_EQ(changes, 1);
}

}  // namespace
