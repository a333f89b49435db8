/*
 * Puts index-based list operations over QListWidget and turns its signals and events into Click,
 * DblClick, KeyPress, GotFocus and LostFocus. multiSelect_ decides what leads to Click: the
 * current row in single selection, the selected set in the other modes. Adding, removing and
 * clearing run with signals blocked, so they raise no Click, while setListIndex and setSelected
 * can. List and TextLength answer a bad index with a value; the other item accessors throw
 * vb::Err.
 */
#include "forms/ListBox.h"

#include <QScrollBar>

#include "forms/KeyEvents.h"
#include "forms/focus/FocusMark.h"
#include "vb/Err.h"

namespace forms {

namespace {
// Roles from Qt::UserRole up are free for the program, so the number sits beside the item's text
// without touching it.
constexpr int kItemDataRole = Qt::UserRole + 1;
}

ListBox::ListBox(QWidget* parent) : Ctl<QListWidget>(parent) {
    setMultiSelect(MultiSelectNone);
    // The view may then measure one item for all, which keeps long lists quick to lay out.
    setUniformItemSizes(true);
    focus::FocusMark::install(this);
    // Row -1 means that no item is current any more, which is no click.
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (multiSelect_ == MultiSelectNone && row >= 0) emit Click();
    });
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (multiSelect_ != MultiSelectNone) emit Click();
    });
}

void ListBox::setMultiSelect(int mode) {
    multiSelect_ = mode;
    setSelectionMode(mode == MultiSelectSimple     ? QAbstractItemView::MultiSelection
                     : mode == MultiSelectExtended ? QAbstractItemView::ExtendedSelection
                                                   : QAbstractItemView::SingleSelection);
}

int ListBox::AddItem(const QString& text, int index) {
    // An index from 0 to count() is taken as given, even in a sorted list; count() itself appends.
    // Anything else, such as the default -1, leaves the place to the list.
    if (index < 0 || index > count()) {
        index = count();
        if (sorted_) {
            index = 0;
            // Equal texts are passed over, so a new item lands after them: "b" added to "A", "B",
            // "C" gets index 2.
            while (index < count() && item(index)->text().compare(text, Qt::CaseInsensitive) <= 0) {
                ++index;
            }
        }
    }
    QSignalBlocker block(this);
    insertItem(index, text);
    newIndex_ = index;
    return index;
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= count()) throw vb::Err(5, "Invalid procedure call or argument");
    // Taking out the current item makes Qt choose another current row; blocked, that change raises
    // no Click.
    QSignalBlocker block(this);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete takeItem(index);
}

void ListBox::Clear() {
    QSignalBlocker block(this);
    clear();
    newIndex_ = -1;
}

QString ListBox::List(int index) const {
    if (index < 0 || index >= count()) return QString();
    return item(index)->text();
}

void ListBox::setList(int index, const QString& text) {
    if (index < 0 || index >= count()) throw vb::Err(381, "Invalid property array index");
    item(index)->setText(text);
}

int ListBox::TextLength(int index) const {
    if (index < 0 || index >= count()) return kNotFound;
    return static_cast<int>(item(index)->text().size());
}

long ListBox::ItemData(int index) const {
    if (index < 0 || index >= count()) throw vb::Err(381, "Invalid property array index");
    return item(index)->data(kItemDataRole).toLongLong();
}

void ListBox::setItemData(int index, long data) {
    if (index < 0 || index >= count()) throw vb::Err(381, "Invalid property array index");
    item(index)->setData(kItemDataRole, static_cast<qlonglong>(data));
}

int ListBox::find(const QString& text, int startAfter, bool exact) const {
    const int n = count();
    if (n == 0) return kNotFound;
    // The search begins after `startAfter` and wraps, so that item is looked at last: with 5 items
    // and startAfter 3 the order is 4, 0, 1, 2, 3. A value out of range begins at 0.
    int start = (startAfter < -1 || startAfter >= n) ? 0 : startAfter + 1;
    for (int k = 0; k < n; ++k) {
        int i = (start + k) % n;
        const QString t = item(i)->text();
        bool hit = exact ? t.compare(text, Qt::CaseInsensitive) == 0
                         : t.startsWith(text, Qt::CaseInsensitive);
        if (hit) return i;
    }
    return kNotFound;
}

int ListBox::FindString(const QString& prefix, int startAfter) const {
    return find(prefix, startAfter, false);
}

int ListBox::FindStringExact(const QString& text, int startAfter) const {
    return find(text, startAfter, true);
}

void ListBox::setListIndex(int index) {
    if (index < -1 || index >= count()) throw vb::Err(380, "Invalid property value");
    if (index < 0) {
        // Current row and selection are separate in Qt, and rows can stay selected with none
        // current, so both are cleared.
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(index);
}

bool ListBox::Selected(int index) const {
    if (index < 0 || index >= count()) throw vb::Err(381, "Invalid property array index");
    return item(index)->isSelected();
}

void ListBox::setSelected(int index, bool selected) {
    if (index < 0 || index >= count()) throw vb::Err(381, "Invalid property array index");
    // In single selection the current row has to move along, so that ListIndex agrees with
    // Selected. Clearing a row that is not current does nothing.
    if (multiSelect_ == MultiSelectNone) {
        if (selected)
            setCurrentRow(index);
        else if (currentRow() == index)
            item(index)->setSelected(false);
        return;
    }
    item(index)->setSelected(selected);
}

int ListBox::SelCount() const {
    return static_cast<int>(selectedItems().size());
}

int ListBox::TopIndex() const {
    // The item just inside the top left corner is the top one. Where none lies there, the answer
    // is row 0, or -1 for an empty list.
    QModelIndex top = indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : (count() > 0 ? 0 : -1);
}

void ListBox::setTopIndex(int index) {
    if (index < 0 || index >= count()) throw vb::Err(380, "Invalid property value");
    scrollToItem(item(index), QAbstractItemView::PositionAtTop);
}

void ListBox::setRedraw(bool on) {
    setUpdatesEnabled(on);
    if (on) viewport()->update();
}

void ListBox::setHorizontalExtent(int pixels) {
    // An extent of 500 in a viewport 200 wide needs a maximum of 300, as the last 200 pixels show
    // at that position. A maximum already larger stays.
    extent_ = std::max(0, pixels);
    // The view scrolls over its widest item by itself; a larger extent widens the range.
    horizontalScrollBar()->setMaximum(
        std::max(horizontalScrollBar()->maximum(), extent_ - viewport()->width()));
}

QString ListBox::Text() const {
    int row = currentRow();
    return row >= 0 ? item(row)->text() : QString();
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    dispatchKeyPress(
        event, [this](int& k) { emit KeyPress(k); },
        [this](QKeyEvent* e) { QListWidget::keyPressEvent(e); });
}

void ListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    if (isFocusMove(event)) emit GotFocus();
}

void ListBox::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    if (isFocusMove(event)) emit LostFocus();
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    emit DblClick();
}

void ListBox::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    // Painted after the items, so that they do not cover the mark.
    focus::FocusMark::of(this)->paint();
}

}  // namespace forms
