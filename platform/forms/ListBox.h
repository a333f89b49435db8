#pragma once
#include <QListWidget>

#include "forms/Control.h"

namespace forms {

// A list box with the item operations of the window system's list-box messages: add (at the end
// or, Sorted, in order), insert at an index, delete, the text and its length, find (prefix or
// exact, without regard to case, from after an index and wrapping), the selected state of an
// item, the top index, the count, redraw off/on and the horizontal extent. MultiSelect 0 none,
// 1 simple, 2 extended (ranges with Shift, single additions with Ctrl). Click is raised when the
// current item or the selection changes, by the user or by code. The focus shows as every
// list's does (forms/focus/FocusMark.h).
class ListBox : public Ctl<QListWidget> {
    Q_OBJECT
  public:
    enum : int { MultiSelectNone = 0, MultiSelectSimple = 1, MultiSelectExtended = 2 };
    static constexpr int kNotFound = -1;  // LB_ERR

    explicit ListBox(QWidget* parent = nullptr);

    int MultiSelect() const { return multiSelect_; }
    void setMultiSelect(int mode);
    bool Sorted() const { return sorted_; }
    void setSorted(bool sorted) { sorted_ = sorted; }

    // Returns the index the item got (NewIndex).
    int AddItem(const QString& text, int index = -1);
    int InsertItem(int index, const QString& text) { return AddItem(text, index); }
    void RemoveItem(int index);  // vb::Err 5 out of range
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const;  // "" out of range
    void setList(int index, const QString& text);
    int TextLength(int index) const;  // -1 out of range
    long ItemData(int index) const;
    void setItemData(int index, long data);
    int NewIndex() const { return newIndex_; }

    int FindString(const QString& prefix, int startAfter = -1) const;
    int FindStringExact(const QString& text, int startAfter = -1) const;

    int ListIndex() const { return currentRow(); }
    void setListIndex(int index);
    bool Selected(int index) const;
    void setSelected(int index, bool selected);
    int SelCount() const;
    int TopIndex() const;
    void setTopIndex(int index);

    // Redraw off while many items move; on again repaints.
    void setRedraw(bool on);
    // Width in pixels that the horizontal scroll bar scrolls over (0: none needed).
    int HorizontalExtent() const { return extent_; }
    void setHorizontalExtent(int pixels);
    QString Text() const;

  signals:
    void Click();
    void DblClick();
    void KeyPress(int& KeyAscii);
    void GotFocus();
    void LostFocus();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    int find(const QString& text, int startAfter, bool exact) const;
    int multiSelect_ = MultiSelectNone;
    bool sorted_ = false;
    int newIndex_ = -1;
    int extent_ = 0;
};

}  // namespace forms
