// The page focus policy by keys: Tab and Shift+Tab over three pages in a window with a strip, as an
// entry screen holds them (the strip shows the picked page and puts the focus into it; a page's
// end picks the next page).

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <set>
#include <string>
#include <vector>

#include "forms/BoxTip.h"
#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/TabStrip.h"
#include "forms/entry/BoxLook.h"
#include "forms/entry/EntryPage.h"
#include "support/TestPresenter.h"

using forms::entry::EntryPage;
using forms::entry::PageSpec;

namespace {

// Page A: two boxes, a question (an option group) and a check box behind its end, so that they
// come first. Page B: two boxes. Page C: a box, a question between two boxes, and a box.
PageSpec pageA() {
    PageSpec spec;
    spec.module = "ctlA";
    spec.boxes = {{"A1", "", "A1", "", 1, 6820, 960, ""}, {"A2", "", "A2", "", 2, 6820, 1380, ""}};
    spec.frame.exitTabIndex = 10;
    spec.optionGroups = {{{{"AYes", "Yes", 240, 240, 735, "", 11}, {"ANo", "No", 1240, 240, 735, "", 12}}}};
    spec.checks = {{"AWaiver", 3000, 240, "", 13}};
    return spec;
}

PageSpec pageB() {
    PageSpec spec;
    spec.module = "ctlB";
    spec.boxes = {{"B1", "", "B1", "", 1, 6820, 960, ""}, {"B2", "", "B2", "", 2, 6820, 1380, ""}};
    return spec;
}

PageSpec pageC() {
    PageSpec spec;
    spec.module = "ctlC";
    spec.boxes = {{"C1", "", "C1", "", 1, 6820, 960, ""}, {"C2", "", "C2", "", 5, 6820, 1800, ""}};
    spec.optionGroups = {{{{"CYes", "Yes", 240, 1380, 735, "", 2},
                           {"CMaybe", "Maybe", 1240, 1380, 735, "", 3},
                           {"CNo", "No", 2240, 1380, 735, "", 4}}}};
    spec.labels = {{"lblQuestion", -1, "Is this the &question?", 240, 1000, 4000, 255, "",
                    forms::entry::LabelSpec::Plain, "CYes"}};
    return spec;
}

class PagedWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        strip = new forms::TabStrip(&form);
        strip->Move(0, 0, 9000, 300);
        const PageSpec specs[] = {pageA(), pageB(), pageC()};
        for (const PageSpec& spec : specs) {
            auto* page = new EntryPage(spec, &form);
            page->setName(spec.module);
            page->Move(0, 300, 12000, 6000);
            page->setVisible(false);
            QObject::connect(page, &EntryPage::OnReachEnd, [this] {
                strip->setSelectedTab(strip->SelectedTab() % strip->TabCount() + 1);
            });
            QObject::connect(page, &EntryPage::OnEnter, [this, page] { entered.push_back(page); });
            pages.push_back(page);
            strip->AddTab(spec.module);
        }
        QObject::connect(strip, &forms::TabStrip::Click, [this] {
            for (EntryPage* p : pages) p->setVisible(false);
            EntryPage* shown = pages[static_cast<size_t>(strip->SelectedTab() - 1)];
            shown->setVisible(true);
            forms::focusFirstInside(shown);
        });
        form.Move(0, 0, 12300, 7000);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        strip->setFocus();
        pages[0]->setVisible(true);
    }

    QWidget* control(const std::string& name) const {
        for (EntryPage* p : pages) {
            if (forms::Control* c = p->Controls().find(QString::fromStdString(name)))
                return c->asWidget();
        }
        return name == "strip" ? strip : nullptr;
    }
    std::string focusedName() const {
        QWidget* f = QApplication::focusWidget();
        if (f == strip) return "strip";
        auto* c = forms::Control::of(f);
        return c ? c->Name().toStdString() : std::string("?");
    }

    forms::Form form;
    forms::TabStrip* strip = nullptr;
    std::vector<EntryPage*> pages;
    std::vector<EntryPage*> entered;
};

// Keys: T Tab, B Shift+Tab, D Down and U Up (the next and previous button of a group). After each key the
// focus is expected on the next name of `path`.
TEST_F(PagedWindow, TabAndShiftTabFollowThePagesOpenStops) {
    struct Case {
        const char* name;
        std::set<std::string> closed;
        const char* start;
        const char* keys;
        std::vector<std::string> path;
    };
    const Case cases[] = {
        {"the question and the check box behind a page's end come first, then its boxes",
         {}, "AYes", "TTTT", {"AWaiver", "txtA1", "txtA2", "txtB1"}},
        {"a closed box is passed over", {"txtA1"}, "AWaiver", "T", {"txtA2"}},
        {"Tab off a page's last stop goes on into the next page's first", {}, "txtB2", "T", {"txtC1"}},
        {"after the last page the first", {}, "txtC2", "T", {"AYes"}},
        {"a page with every control closed is passed over", {"txtB1", "txtB2"}, "txtA2", "T", {"txtC1"}},
        {"Shift+Tab off a page's first stop goes to the previous page's last", {}, "txtC1", "B",
         {"txtB2"}},
        {"Shift+Tab passes over a closed page too", {"txtB1", "txtB2"}, "txtC1", "B", {"txtA2"}},
        {"Shift+Tab off the first page's first stop goes round to the last page", {}, "AYes",
         "B", {"txtC2"}},
        {"Shift+Tab among a page's stops", {}, "txtA2", "BBB", {"txtA1", "AWaiver", "AYes"}},
        {"an option group is one stop, on its first button while nothing is chosen", {}, "txtC1",
         "TT", {"CYes", "txtC2"}},
        {"an option group is one stop from either side", {}, "txtC2", "B", {"CYes"}},
        {"the arrows move within the group and pick; Tab goes on from the button picked", {},
         "CYes", "DTB", {"CMaybe", "txtC2", "CMaybe"}},
        {"the arrows go round the group", {}, "CYes", "UU", {"CNo", "CMaybe"}},
        {"a closed button of a group is passed over", {"CYes"}, "txtC1", "T", {"CMaybe"}},
        {"a group with every button closed is no stop", {"CYes", "CMaybe", "CNo"}, "txtC1", "T",
         {"txtC2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (EntryPage* p : pages) {
            for (forms::Control* ctl : p->Controls()) {
                if (c.closed.count(ctl->Name().toStdString())) {
                    ctl->asWidget()->setEnabled(false);
                } else {
                    ctl->asWidget()->setEnabled(true);
                }
            }
            p->setOptionValue("AYes", false);
            p->setOptionValue("ANo", false);
            for (const char* o : {"CYes", "CMaybe", "CNo"}) p->setOptionValue(o, false);
        }
        QWidget* start = control(c.start);
        ASSERT_NE(start, nullptr);
        EntryPage* startPage = nullptr;
        for (EntryPage* p : pages) {
            if (p->isAncestorOf(start)) startPage = p;
        }
        {
            QSignalBlocker block(strip);
            strip->setSelectedTab(static_cast<int>(std::find(pages.begin(), pages.end(), startPage) -
                                                   pages.begin()) + 1);
        }
        for (EntryPage* p : pages) p->setVisible(p == startPage);
        start->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), start);
        std::vector<std::string> path;
        for (const char* k = c.keys; *k; ++k) {
            QWidget* at = QApplication::focusWidget();
            switch (*k) {
                case 'T': QTest::keyClick(at, Qt::Key_Tab); break;
                case 'B': QTest::keyClick(at, Qt::Key_Backtab, Qt::ShiftModifier); break;
                case 'D': QTest::keyClick(at, Qt::Key_Down); break;
                case 'U': QTest::keyClick(at, Qt::Key_Up); break;
            }
            path.push_back(focusedName());
        }
        EXPECT_EQ(path, c.path);
        // The strip shows the page the focus is on.
        QWidget* now = QApplication::focusWidget();
        EXPECT_TRUE(pages[static_cast<size_t>(strip->SelectedTab() - 1)]->isAncestorOf(now));
    }
}

TEST_F(PagedWindow, TabLandsOnTheChosenButtonOfAGroup) {
    pages[2]->setOptionValue("CNo", true);
    strip->setSelectedTab(3);
    pages[2]->Box("C1")->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "CNo");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(pages[2]->OptionValue("CNo"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "txtC2");
}

// A question's access key gives the focus to its answers: the chosen one, else the first; only
// while its page is shown.
TEST_F(PagedWindow, AQuestionsAccessKeyFocusesItsAnswer) {
    const auto altQ = [this] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::AltModifier); };
    pages[0]->Box("A1")->SetFocus();
    altQ();
    EXPECT_EQ(focusedName(), "txtA1");  // page C is not shown
    strip->setSelectedTab(3);
    altQ();
    EXPECT_EQ(focusedName(), "CYes");
    EXPECT_FALSE(pages[2]->OptionValue("CYes"));  // the key picks nothing
    pages[2]->setOptionValue("CNo", true);
    ASSERT_TRUE(pages[2]->OptionValue("CNo"));
    ASSERT_FALSE(pages[2]->OptionValue("CYes"));
    pages[2]->Box("C2")->SetFocus();
    altQ();
    EXPECT_EQ(focusedName(), "CNo");
}

// An access key that no open question takes types nothing into the box with the focus: its
// question closed, or on a page not shown, the key beeps and the focus and every box stay.
TEST_F(PagedWindow, AnAccessKeyNoOpenQuestionTakesTypesNothingAndBeeps) {
    struct Case {
        const char* name;
        int shown;  // the page shown (1..3)
        const char* from;
        bool questionOpen;
        const char* focused;  // afterwards
        bool beeps;
    } cases[] = {
        {"the question on a page not shown", 1, "txtA1", true, "txtA1", true},
        {"the question closed", 3, "txtC2", false, "txtC2", true},
        {"the question open", 3, "txtC2", true, "CYes", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rwtest::TestPresenter presenter;
        for (const char* o : {"CYes", "CMaybe", "CNo"}) control(o)->setEnabled(c.questionOpen);
        strip->setSelectedTab(c.shown);
        control(c.from)->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(focusedName(), c.from);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::AltModifier);
        EXPECT_EQ(focusedName(), c.focused);
        for (EntryPage* p : pages) {
            for (const QString& column : p->Columns()) {
                EXPECT_TRUE(p->Box(column)->Text().isEmpty()) << column.toStdString();
                EXPECT_TRUE(forms::shownTip(p->Box(column)).isEmpty()) << column.toStdString();
            }
        }
        EXPECT_EQ(presenter.beeps() > 0, c.beeps);
    }
}

// In a window that shows a page for a question's access key: an open question's page is shown
// with the focus on its answers; a closed question's key beeps, and the page shown and the focus
// stay as they were, so that the figures typed next still reach the box the clerk was in.
TEST_F(PagedWindow, AClosedQuestionsAccessKeyLeavesThePageAndTheFocusWhereTheyWere) {
    for (size_t i = 0; i < pages.size(); ++i) {
        pages[i]->ShowPage = [this, i] {
            strip->setSelectedTab(static_cast<int>(i) + 1);
            return true;
        };
    }
    struct Case {
        const char* name;
        bool questionOpen;
        const char* focused;  // afterwards
        int shown;            // the page shown afterwards
        bool beeps;
    } cases[] = {
        {"the question open on a page not shown", true, "CYes", 3, false},
        {"the question closed on a page not shown", false, "txtA1", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rwtest::TestPresenter presenter;
        for (const char* o : {"CYes", "CMaybe", "CNo"}) control(o)->setEnabled(c.questionOpen);
        strip->setSelectedTab(1);
        control("txtA1")->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(focusedName(), "txtA1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::AltModifier);
        EXPECT_EQ(focusedName(), c.focused);
        EXPECT_EQ(strip->SelectedTab(), c.shown);
        EXPECT_EQ(presenter.beeps() > 0, c.beeps);
    }
}

// The page's entry event is raised whenever the focus comes into it, also on a page passed over.
TEST_F(PagedWindow, EveryPageTheFocusComesIntoRaisesItsEntry) {
    for (const char* name : {"txtB1", "txtB2"}) control(name)->setEnabled(false);
    pages[0]->Box("A2")->SetFocus();
    entered.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "txtC1");
    EXPECT_EQ(entered, (std::vector<EntryPage*>{pages[1], pages[2]}));
}

// A page picked on the strip takes the focus onto its first stop; one with nothing open leaves
// it on the strip, where a clerk sees it, and is not passed over.
TEST_F(PagedWindow, APagePickedOnTheStripWithNothingOpenLeavesTheFocusOnTheStrip) {
    for (const char* name : {"txtB1", "txtB2"}) control(name)->setEnabled(false);
    strip->setFocus();
    strip->setSelectedTab(2);
    EXPECT_TRUE(pages[1]->isVisible());
    EXPECT_EQ(focusedName(), "strip");
    strip->setSelectedTab(3);
    EXPECT_EQ(focusedName(), "txtC1");
}

// A box one of a question's answers opens is the next stop after the question, though the
// design's order puts it elsewhere (here: before the question, at the page's head), from either
// side; closed, it is passed over as any box.
TEST(PageFocus, ABoxAQuestionOpensIsTheNextStopAfterTheQuestion) {
    struct Case {
        const char* name;
        bool opened;
        const char* start;
        bool forward;
        std::vector<std::string> path;
    } cases[] = {
        {"Tab from the question into the box it opens, then on", true, "QYes", true,
         {"txtD2", "QWaiver", "txtD1"}},
        {"Shift+Tab comes back the same way", true, "txtD1", false, {"QWaiver", "txtD2", "QYes"}},
        {"closed, the box is passed over", false, "QYes", true, {"QWaiver", "txtD1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageSpec spec;
        spec.module = "ctlQ";
        spec.boxes = {{"D1", "", "D1", "", 1, 6820, 960, ""}, {"D2", "", "D2", "", 2, 6820, 1380, ""}};
        spec.frame.exitTabIndex = 10;
        spec.optionGroups = {{{{"QYes", "Yes", 240, 240, 735, "", 11}, {"QNo", "No", 1240, 240, 735, "", 12}}}};
        spec.optionGroups[0].opens = {"txtD2"};
        spec.checks = {{"QWaiver", 3000, 240, "", 13}};
        forms::Form form;
        auto* page = new EntryPage(spec, &form);
        page->Move(0, 0, 12000, 6000);
        form.Move(0, 0, 12300, 6600);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        page->Box("D2")->setEnabled(c.opened);
        forms::Control* start = page->Controls().find(c.start);
        ASSERT_NE(start, nullptr);
        start->asWidget()->setFocus(Qt::OtherFocusReason);
        std::vector<std::string> path;
        for (size_t i = 0; i < c.path.size(); ++i) {
            if (c.forward) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            } else {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            }
            auto* now = forms::Control::of(QApplication::focusWidget());
            path.push_back(now ? now->Name().toStdString() : "?");
        }
        EXPECT_EQ(path, c.path);
    }
}

// A page whose end keeps the focus (its end raises nothing, or the screen's rule stays) takes it
// round to its first stop; one that hands it to a box of its own goes there.
TEST(PageFocus, APageThatKeepsItsEndTakesTheFocusRound) {
    struct Case {
        const char* name;
        bool raises;
        const char* exitBox;
        const char* expected;
    } cases[] = {
        {"the end raises nothing", false, "", "txtA1"},
        {"the end is raised and nobody moves on", true, "", "txtA1"},
        {"the end hands the focus to a box of the page", true, "txtA2", "txtA2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageSpec spec = pageB();
        spec.boxes = {{"A1", "", "A1", "", 1, 6820, 960, ""},
                      {"A2", "", "A2", "", 2, 6820, 1380, ""},
                      {"A3", "", "A3", "", 3, 6820, 1800, ""}};
        spec.frame.exitFocusBox = c.exitBox;
        const bool raises = c.raises;
        spec.frame.raisesReachEnd = [raises](const EntryPage&) { return raises; };
        forms::Form form;
        auto* page = new EntryPage(spec, &form);
        int ends = 0;
        QObject::connect(page, &EntryPage::OnReachEnd, [&] { ++ends; });
        page->Move(0, 0, 12000, 6000);
        form.Move(0, 0, 12300, 6600);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        page->Box("A3")->SetFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(forms::Control::of(QApplication::focusWidget())->Name(), c.expected);
        EXPECT_EQ(ends, c.raises && !*c.exitBox ? 1 : 0);
    }
}

}  // namespace
