/*
 * Moves items between two list boxes. The buttons and double clicks all end in moveSelected() or
 * moveAll(), with source and target swapped for the direction. Both hold back redrawing and the
 * mouse while they work, and report through moved only when the lists are ready again.
 */
#include "app/screens/small_school_funding/TwoLists.h"

#include <QFontMetrics>
#include <cmath>

#include "app/data/WindowUtilities.h"
#include "forms/Buttons.h"
#include "forms/Twips.h"

namespace app {

// The handlers capture this, while their connections last as long as the controls. The object must
// therefore stay at its address and live as long as the controls can send clicks.
TwoLists::TwoLists(forms::ListBox* left, forms::ListBox* right, forms::CommandButton* rightAll,
                   forms::CommandButton* rightOne, forms::CommandButton* leftOne,
                   forms::CommandButton* leftAll)
    : left_(left), right_(right), buttons_{rightAll, rightOne, leftOne, leftAll} {
    for (forms::ListBox* l : {left_, right_}) {
        l->setMultiSelect(forms::ListBox::MultiSelectExtended);
        // Unsorted lists keep items in the order in which they arrive.
        l->setSorted(false);
    }
    QObject::connect(rightAll, &forms::CommandButton::Click, rightAll,
                     [this] { MoveAllSchoolsRightGate(); });
    QObject::connect(rightOne, &forms::CommandButton::Click, rightOne,
                     [this] { MoveSchoolsRightGate(); });
    QObject::connect(leftOne, &forms::CommandButton::Click, leftOne,
                     [this] { MoveSchoolsLeftGate(); });
    QObject::connect(leftAll, &forms::CommandButton::Click, leftAll,
                     [this] { MoveAllSchoolsLeftGate(); });
    QObject::connect(left_, &forms::ListBox::DblClick, left_, [this] { MoveSchoolsRightGate(); });
    QObject::connect(right_, &forms::ListBox::DblClick, right_,
                     [this] { MoveSchoolsLeftGate(); });
}

void TwoLists::setMovesEnabled(bool on) {
    for (forms::CommandButton* b : buttons_) b->setEnabled(on);
}

void TwoLists::moveSelected(forms::ListBox& from, forms::ListBox& to) {
    // Taken before the loop, which removes the selected items.
    const bool any = from.SelCount() > 0;
    ScreenMouseEnabled(false);
    right_->setRedraw(false);
    left_->setRedraw(false);
    // Going downwards, a removal shifts only items already visited. With items 1 and 3 selected, 3
    // moves first and 1 follows it.
    for (int i = from.ListCount() - 1; i >= 0; --i) {
        if (!from.Selected(i)) continue;
        const int at = to.AddItem(from.List(i));
        to.setItemData(at, from.ItemData(i));
        from.RemoveItem(i);
    }
    right_->setRedraw(true);
    left_->setRedraw(true);
    if (&to == right_ && right_->ListCount() > 0) lstAddHScroll(*right_);
    ScreenMouseEnabled(true);
    if (any && moved) moved();
}

void TwoLists::moveAll(forms::ListBox& from, forms::ListBox& to) {
    ScreenMouseEnabled(false);
    right_->setRedraw(false);
    left_->setRedraw(false);
    // Counted before Clear() empties the source.
    const bool any = from.ListCount() > 0;
    for (int i = 0; i < from.ListCount(); ++i) {
        const int at = to.AddItem(from.List(i));
        to.setItemData(at, from.ItemData(i));
    }
    from.Clear();
    right_->setRedraw(true);
    left_->setRedraw(true);
    if (&to == right_ && right_->ListCount() > 0) lstAddHScroll(*right_);
    ScreenMouseEnabled(true);
    if (any && moved) moved();
}

void TwoLists::MoveSchoolsRightGate() {
    moveSelected(*left_, *right_);
}

void TwoLists::MoveAllSchoolsRightGate() {
    moveAll(*left_, *right_);
}

void TwoLists::MoveSchoolsLeftGate() {
    moveSelected(*right_, *left_);
}

void TwoLists::MoveAllSchoolsLeftGate() {
    moveAll(*right_, *left_);
}

void TwoLists::lstAddHScroll(forms::ListBox& list) {
    if (list.ListCount() == 0) return;
    const QFontMetrics metrics(list.font());
    auto width = [&](int i) {
        return std::nearbyint(double(metrics.horizontalAdvance(list.List(i))) *
                              forms::kTwipsPerPixel);
    };
    double running = width(0);
    for (int i = 0; i < list.ListCount(); ++i) {
        const double w = width(i);
        // Widths of 1500, 1450 and 1600 twips give 1500, 1500 and then 1700. A following item of
        // 1650 changes nothing, as it is compared with the padded width.
        if (w > running) running = std::nearbyint(w + 100);
    }
    list.setHorizontalExtent(int(std::nearbyint(running / forms::kTwipsPerPixel)));
}

}  // namespace app
