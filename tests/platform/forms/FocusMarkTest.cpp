// The focus on every kind of list the windows show (grid, list box, tree), drawn and looked at:
// the mark must stand out against the list's background plainly, measured by the contrast ratio
// of the colours on the screen, and it must be gone when the focus leaves.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "ado/Recordset.h"
#include "forms/DataGrid.h"
#include "forms/Form.h"
#include "forms/ListBox.h"
#include "forms/Palette.h"
#include "forms/TreeView.h"
#include "forms/focus/FocusMark.h"

using namespace forms;

namespace {

// The contrast ratio of two colours as the accessibility guidelines measure it (1 to 21); a mark
// that shows where the focus is wants 3 or more against what is next to it.
double contrast(const QColor& a, const QColor& b) {
    return contrastRatio(a, b);
}

constexpr double kPlain = 3.0;

ado::RecordsetPtr districts() {
    auto rs = std::make_shared<ado::Recordset>();
    rs->Fields().Append("SELECTED", ado::adVarWChar, 3);
    rs->Fields().Append("DISTRICT_NAME", ado::adVarWChar, 40);
    rs->setCursorLocation(ado::adUseClient);
    rs->setLockType(ado::adLockBatchOptimistic);
    rs->Open();
    for (const char* name : {"Alpha", "Beta", "Gamma", "Delta"}) {
        rs->AddNew();
        rs->setValue("SELECTED", "No");
        rs->setValue("DISTRICT_NAME", name);
        rs->Update();
    }
    rs->MoveFirst();
    rs->Move(1);
    return rs;
}

struct Kind {
    const char* name;
    // Makes the control, filled, with its current row or item set.
    std::function<QAbstractItemView*(QWidget* parent, ado::RecordsetPtr& keep)> make;
};

const Kind kKinds[] = {
    {"DataGridRow",
     [](QWidget* parent, ado::RecordsetPtr& keep) -> QAbstractItemView* {
         auto* grid = new DataGrid(parent);
         keep = districts();
         grid->setDataSource(keep);
         return grid;
     }},
    {"ListBoxItem",
     [](QWidget* parent, ado::RecordsetPtr&) -> QAbstractItemView* {
         auto* list = new ListBox(parent);
         for (const char* s : {"Alpha Elementary", "Beta High", "Gamma Middle"}) list->AddItem(s);
         list->setListIndex(1);
         return list;
     }},
    {"MultiSelectListBoxItem",
     [](QWidget* parent, ado::RecordsetPtr&) -> QAbstractItemView* {
         auto* list = new ListBox(parent);
         list->setMultiSelect(ListBox::MultiSelectExtended);
         for (const char* s : {"Alpha Elementary", "Beta High", "Gamma Middle"}) list->AddItem(s);
         list->setSelected(0, true);
         list->setCurrentRow(2, QItemSelectionModel::Select);
         return list;
     }},
    {"TreeViewNode",
     [](QWidget* parent, ado::RecordsetPtr&) -> QAbstractItemView* {
         auto* tree = new TreeView(parent);
         TreeNode* root = tree->AddNode("", "C98", "Larchmere County");
         tree->AddNode("C98", "D1", "Larchmere Unified");
         TreeNode* child = tree->AddNode("C98", "D2", "Brookvale Elementary");
         root->setExpanded(true);
         tree->setSelectedItem(child);
         return tree;
     }},
    // Nothing to frame: the list's inside edge shows the focus.
    {"EmptyListBox",
     [](QWidget* parent, ado::RecordsetPtr&) -> QAbstractItemView* { return new ListBox(parent); }},
};

void PrintTo(const Kind& kind, std::ostream* out) {
    *out << kind.name;
}

class FocusMarkTest : public ::testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        view = GetParam().make(&form, keep);
        view->setGeometry(0, 0, 400, 160);
        other = new QPushButton("Next", &form);
        other->setGeometry(0, 170, 80, 24);
        form.resize(420, 210);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Where the mark must be: the current row's or item's rectangle, or the inside of a list
    // without one.
    QRect expected() const {
        const QModelIndex current = view->currentIndex();
        return current.isValid() ? view->visualRect(current) : view->viewport()->rect();
    }

    // Points on the frame away from any text: the left edge halfway down, the top edge a little
    // right of the corner.
    std::vector<QPoint> markPoints() const {
        const QRect r = expected();
        return {QPoint(r.left(), r.center().y()), QPoint(r.left() + 1, r.center().y()),
                QPoint(r.left() + 3, r.top())};
    }

    QImage look() {
        QApplication::processEvents();
        return view->viewport()->grab().toImage();
    }

    Form form;
    ado::RecordsetPtr keep;
    QAbstractItemView* view = nullptr;
    QPushButton* other = nullptr;
};

}  // namespace

TEST_P(FocusMarkTest, TheFocusedRowStandsOutPlainlyAndTheMarkGoesWithTheFocus) {
    const QColor background = view->palette().color(QPalette::Base);
    other->setFocus(Qt::TabFocusReason);
    const QImage unfocused = look();
    view->setFocus(Qt::TabFocusReason);
    const QImage focused = look();
    ASSERT_TRUE(view->hasFocus());
    for (const QPoint& p : markPoints()) {
        SCOPED_TRACE(QStringLiteral("at %1,%2").arg(p.x()).arg(p.y()).toStdString());
        const QColor on = focused.pixelColor(p);
        const QColor off = unfocused.pixelColor(p);
        EXPECT_GE(contrast(on, background), kPlain)
            << "the mark " << on.name().toStdString() << " on the background "
            << background.name().toStdString();
        EXPECT_GE(contrast(on, off), kPlain)
            << "focused " << on.name().toStdString() << ", unfocused " << off.name().toStdString();
    }
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(look(), unfocused) << "the mark stays after the focus left";
}

// A box over the window: one frame on the screen, the box's; the window's list keeps its row
// in the focus colours and gets the frame back with the activation.
TEST_P(FocusMarkTest, TheFrameLeavesWithTheActivationAndTheRowKeepsItsColours) {
    other->setFocus(Qt::TabFocusReason);
    const QImage unfocused = look();
    view->setFocus(Qt::TabFocusReason);
    const QImage focused = look();
    {
        QWidget box;
        box.resize(100, 60);
        box.show();
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        const QImage behindTheBox = look();
        for (const QPoint& p : markPoints()) {
            EXPECT_GE(contrast(behindTheBox.pixelColor(p), focused.pixelColor(p)), kPlain)
                << "a frame behind the box at " << p.x() << "," << p.y();
        }
        const QModelIndex current = view->currentIndex();
        if (current.isValid() && view->selectionModel()->isSelected(current)) {
            const QPoint inside = expected().center();
            EXPECT_NE(behindTheBox.pixelColor(inside), unfocused.pixelColor(inside))
                << "the row behind the box is grey, as without the focus";
        }
    }
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const QImage back = look();
    for (const QPoint& p : markPoints()) {
        EXPECT_EQ(back.pixelColor(p), focused.pixelColor(p)) << "at " << p.x() << "," << p.y();
    }
}

TEST_P(FocusMarkTest, TheMarkStaysWhileTheMenusAreWalkedByKeyAndGoesWhenTheFocusMovesOn) {
    auto* menus = new QMenuBar(&form);
    menus->addMenu("&File")->addAction("E&xit");
    menus->setGeometry(200, 170, 200, 24);
    menus->show();
    view->setFocus(Qt::TabFocusReason);
    const QImage focused = look();
    menus->setFocus(Qt::MenuBarFocusReason);  // what Alt does
    const QImage inTheMenus = look();
    for (const QPoint& p : markPoints()) {
        EXPECT_EQ(inTheMenus.pixelColor(p), focused.pixelColor(p))
            << "at " << p.x() << "," << p.y();
    }
    other->setFocus(Qt::OtherFocusReason);  // a menu command that puts the focus elsewhere
    const QImage after = look();
    const QColor background = view->palette().color(QPalette::Base);
    for (const QPoint& p : markPoints()) {
        EXPECT_LT(contrast(after.pixelColor(p), background), kPlain)
            << "the mark stays at " << p.x() << "," << p.y();
    }
}

// A list destroyed while it has the focus (its window closed by a key): the focus leaves it from
// the list's own destruction, and its mark must not touch what is already gone.
TEST_P(FocusMarkTest, AListDestroyedWithTheFocusLeavesTheWindowWorking) {
    view->setFocus(Qt::TabFocusReason);
    look();
    ASSERT_TRUE(view->hasFocus());
    delete view;
    view = nullptr;
    QApplication::processEvents();
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(other->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfList, FocusMarkTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return std::string(info.param.name);
                         });

// The arrows move the mark: the row left behind shows no frame (the frame reaches past the
// item the view repaints by itself).
TEST(FocusMarkMoves, TheRowLeftByTheArrowsKeepsNoFrame) {
    Form form;
    auto* list = new ListBox(&form);
    list->setGeometry(0, 0, 400, 160);
    for (const char* s : {"Alpha", "Beta", "Gamma"}) list->AddItem(s);
    list->setListIndex(0);
    auto* other = new QPushButton("Next", &form);
    other->setGeometry(0, 170, 80, 24);
    form.resize(420, 210);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const QRect first = list->visualRect(list->model()->index(0, 0));
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->ListIndex(), 1);
    QApplication::processEvents();
    const QImage after = list->viewport()->grab().toImage();
    const QColor background = list->palette().color(QPalette::Base);
    // The right end of each row, where only the frame can be drawn.
    const int right = list->viewport()->width() - 1;
    const QColor left = after.pixelColor(right, first.center().y());
    const QColor reached =
        after.pixelColor(right, list->visualRect(list->model()->index(1, 0)).center().y());
    EXPECT_LT(contrast(left, background), 1.5)
        << "the row left shows " << left.name().toStdString();
    EXPECT_GE(contrast(reached, background), kPlain)
        << "the row reached shows " << reached.name().toStdString();
}
