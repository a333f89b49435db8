#pragma once
#include "forms/ComboBase.h"

namespace forms {

// A combo box with its own items. Click is raised whenever the chosen item changes, by the user or
// by code (ListIndex, Text); Change when the text of a dropdown combo is typed or set by code. Each
// item carries ItemData, a VB Long; a list-only combo keeps the bound value of an item there.
class ComboBox : public ComboBase {
    Q_OBJECT
  public:
    // A list-only combo is best made as one: making the line edit of a dropdown combo and taking
    // it away again costs as much as a page's boxes.
    explicit ComboBox(QWidget* parent = nullptr, int style = DropdownCombo);

    bool Sorted() const { return sorted_; }
    void setSorted(bool sorted) { sorted_ = sorted; }

    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);  // vb::Err 5 for an index out of range
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const;  // "" out of range
    void setList(int index, const QString& text);
    long ItemData(int index) const;  // vb::Err 381 out of range
    void setItemData(int index, long data);
    int NewIndex() const { return newIndex_; }

    int ListIndex() const { return currentIndex(); }
    void setListIndex(int index);  // -1 chooses nothing; vb::Err 380 past the end
    // The typed text (dropdown combo) or the chosen item's text (list). Setting the text of a
    // list-only combo chooses the item with that text (compared without regard to case) and raises
    // vb::Err 383 when there is none.
    QString Text() const;
    void setText(const QString& text);

  signals:
    void Click();
    void Change();

  protected:
    void lineEditMade(QLineEdit* edit) override;

  private:
    bool sorted_ = false;
    int newIndex_ = -1;
};

}  // namespace forms
