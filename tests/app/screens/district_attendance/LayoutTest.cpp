// What a person sees of the four pages: every caption shows its whole text in its label, no text
// runs into another text or into a box, and Tab through the screen shows every open box whole.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <memory>

#include "ScreenFixture.h"
#include "app/status/ctlTabCombo.h"

#include "app/screens/district_attendance/ctlATT_SD_1.h"
#include "app/screens/district_attendance/ctlATT_SD_2.h"
#include "app/screens/district_attendance/ctlATT_SD_3.h"
#include "app/screens/district_attendance/ctlATT_SD_4.h"
#include "forms/Label.h"
#include "forms/NumBox.h"
#include "forms/ScrollBar.h"
#include "forms/entry/Viewport.h"

namespace {

using atttest::AttSdScreen;
using forms::Label;
using forms::NumBox;

// Where a label's text is drawn, in the content panel's pixels.
QRect textRect(const Label& label) {
    const QRect area = label.geometry();
    const QFontMetrics fm(label.font());
    const int flags = Qt::AlignLeft | Qt::AlignTop | (label.wordWrap() ? Qt::TextWordWrap : 0);
    QRect text = fm.boundingRect(QRect(0, 0, label.wordWrap() ? area.width() : 100000, 100000),
                                 flags, label.text());
    if (label.alignment() & Qt::AlignHCenter) text.moveLeft((area.width() - text.width()) / 2);
    return text.translated(area.topLeft());
}

QString nameOf(const forms::Control& c) {
    return c.Index() >= 0 ? QString("%1(%2)").arg(c.Name()).arg(c.Index()) : c.Name();
}

TEST(AttSdLayout, EveryCaptionShowsWhole) {
    std::unique_ptr<forms::entry::EntryPage> pages[] = {
        std::make_unique<app::ctlATT_SD_1>(), std::make_unique<app::ctlATT_SD_2>(),
        std::make_unique<app::ctlATT_SD_3>(), std::make_unique<app::ctlATT_SD_4>()};
    for (const auto& page : pages) {
        const std::string module = page->spec().module.toStdString();
        QList<Label*> labels;
        QList<NumBox*> boxes;
        for (forms::Control* c : page->Controls()) {
            if (auto* l = dynamic_cast<Label*>(c); l && !l->text().isEmpty()) labels << l;
            if (auto* b = dynamic_cast<NumBox*>(c)) boxes << b;
        }
        for (Label* l : labels) {
            const QRect text = textRect(*l);
            const QRect area = l->geometry();
            EXPECT_TRUE(area.contains(text))
                << module << " " << nameOf(*l).toStdString() << " '" << l->text().toStdString()
                << "' needs " << text.width() << "x" << text.height() << ", has " << area.width()
                << "x" << area.height();
            for (NumBox* b : boxes) {
                EXPECT_FALSE(text.intersects(b->geometry()))
                    << module << " " << nameOf(*l).toStdString() << " runs into "
                    << b->Name().toStdString();
            }
            for (Label* other : labels) {
                if (other == l) continue;
                EXPECT_FALSE(text.intersects(textRect(*other)))
                    << module << " " << nameOf(*l).toStdString() << " runs into "
                    << nameOf(*other).toStdString();
            }
        }
    }
}

// The screen at its own size for a unified district: Tab from box to box through all four pages;
// each box that takes the focus lies wholly inside what its page's viewport shows.
// A resize of the window lays the pages out as a resize of a page does: the horizontal position
// back at 0, also when a box scrolled into view has the focus.
TEST_F(AttSdScreen, AWindowResizeReturnsThePagesToTheirLeftEdge) {
    app::frmATT_SD& screen = open(context(1, 0, 12));
    forms::entry::Viewport* v = page().picParent();
    NumBox* box = page().Box("HIGH_REGSCHL_GRADE9TO12");
    ASSERT_TRUE(box->isEnabled());
    // As narrow as the window allows (its row of buttons whole): narrower than its page, so
    // that the box scrolls into view.
    screen.resize(1, screen.height());
    QApplication::processEvents();
    ASSERT_LT(v->width(), v->picChild()->width());
    box->SetFocus();
    QApplication::processEvents();
    ASSERT_GT(v->HScroll1()->Value(), 0);
    ASSERT_LT(v->picChild()->Left(), 0);
    screen.resize(screen.width() + 30, screen.height());
    QApplication::processEvents();
    EXPECT_EQ(v->HScroll1()->Value(), 0);
    EXPECT_EQ(v->picChild()->Left(), 0);
    EXPECT_TRUE(box->hasFocus());
}

TEST_F(AttSdScreen, TabShowsEveryOpenBoxWhole) {
    app::frmATT_SD& screen = open(context(1, 0, 12));
    // A resize sets the pages up again; the focus stays in its box, on its page.
    screen.Move(0, 0, 760 * 15, 560 * 15);
    QApplication::processEvents();
    EXPECT_EQ(screen.ctlTabCombo1->CurrentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), page().Box("ELEM_REGSCHL_KINDER"));
    screen.Move(0, 0, 740 * 15, 520 * 15);
    QApplication::processEvents();
    int seen = 0;
    bool left = false;
    for (int step = 0; step < 120; ++step) {
        QWidget* focused = QApplication::focusWidget();
        auto* box = dynamic_cast<NumBox*>(focused);
        if (box) {
            auto* viewport =
                dynamic_cast<forms::entry::Viewport*>(box->parentWidget()->parentWidget());
            ASSERT_NE(viewport, nullptr);
            QRect shown = viewport->contentsRect();
            if (viewport->HScroll1()->Visible()) shown.setBottom(viewport->HScroll1()->y() - 1);
            if (viewport->VScroll1()->Visible()) shown.setRight(viewport->VScroll1()->x() - 1);
            const QRect at(box->mapTo(viewport, QPoint(0, 0)), box->size());
            EXPECT_TRUE(shown.contains(at)) << box->Name().toStdString();
            ++seen;
        }
        QTest::keyClick(focused, Qt::Key_Tab);
        QApplication::processEvents();  // what the page's switch left queued
        // Round the pages, back to the first.
        if (screen.ctlTabCombo1->CurrentIndex() != 1) left = true;
        if (left && screen.ctlTabCombo1->CurrentIndex() == 1) break;
    }
    // 28 on the first page, 5 on the second, 8 on the third and 18 on the fourth: the program-wide
    // record names no district, so no adult-education row closes B-2 to B-4 and no apprenticeship
    // row opens D-4.
    EXPECT_EQ(seen, 28 + 5 + 8 + 18);
}

}  // namespace
