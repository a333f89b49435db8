/*
 * Gives ComboBase entries edited by index, a number stored with each, and the Click and Change
 * events. Click follows the current index whenever it moves to a row, by the user or by code,
 * while adding, removing and clearing block signals and so raise none. Change comes from typing,
 * or from setText where the text can be typed. Index -1 means nothing chosen.
 */
#include "forms/ComboBox.h"

#include <QLineEdit>

#include "vb/Err.h"

namespace forms {

namespace {
constexpr int kItemDataRole = Qt::UserRole + 1;
}

ComboBox::ComboBox(QWidget* parent, int style) : ComboBase(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) emit Click();
    });
    // Called here rather than in the base constructor, where the virtual lineEditMade would not
    // yet reach this class.
    setStyle(style);
}

void ComboBox::lineEditMade(QLineEdit* edit) {
    connect(edit, &QLineEdit::textEdited, this, [this] { emit Change(); });
}

void ComboBox::AddItem(const QString& text, int index) {
    if (index < 0 || index > count()) index = count();
    if (sorted_ && index == count()) {
        // Only an appended item is sorted; an index below count() is kept as given. With "Adams"
        // and "Clark" listed, "baker" stops at 1; an equal text goes after those present.
        index = 0;
        while (index < count() && itemText(index).compare(text, Qt::CaseInsensitive) <= 0) ++index;
    }
    QSignalBlocker block(this);  // adding an item to an empty list chooses nothing
    int before = currentIndex();
    insertItem(index, text);
    setItemData(index, 0L);
    if (before < 0) setCurrentIndex(-1);
    newIndex_ = index;
}

void ComboBox::RemoveItem(int index) {
    if (index < 0 || index >= count()) throw vb::Err(5, "Invalid procedure call or argument");
    // Removing the chosen item leaves nothing chosen; no Click either way.
    QSignalBlocker block(this);
    bool wasCurrent = index == currentIndex();
    removeItem(index);
    // The toolkit would otherwise move the choice to a neighbouring row.
    if (wasCurrent) setCurrentIndex(-1);
}

void ComboBox::Clear() {
    QSignalBlocker block(this);
    clear();
    if (lineEdit()) lineEdit()->clear();
    newIndex_ = -1;
}

QString ComboBox::List(int index) const {
    if (index < 0 || index >= count()) return QString();
    return itemText(index);
}

void ComboBox::setList(int index, const QString& text) {
    if (index < 0 || index >= count()) throw vb::Err(381, "Invalid property array index");
    setItemText(index, text);
}

long ComboBox::ItemData(int index) const {
    if (index < 0 || index >= count()) throw vb::Err(381, "Invalid property array index");
    return itemData(index, kItemDataRole).toLongLong();
}

void ComboBox::setItemData(int index, long data) {
    if (index < 0 || index >= count()) throw vb::Err(381, "Invalid property array index");
    QComboBox::setItemData(index, static_cast<qlonglong>(data), kItemDataRole);
}

void ComboBox::setListIndex(int index) {
    if (index < -1 || index >= count()) throw vb::Err(380, "Invalid property value");
    setCurrentIndex(index);
    // With -1 already current, setCurrentIndex changes nothing and typed text would stay.
    if (index < 0 && lineEdit()) lineEdit()->clear();
}

QString ComboBox::Text() const {
    return currentText();
}

void ComboBox::setText(const QString& text) {
    if (Style() == DropdownList) {
        // The first match wins, and Click is raised only if the row differs from the current one.
        for (int i = 0; i < count(); ++i) {
            if (itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
                setCurrentIndex(i);
                return;
            }
        }
        if (text.isEmpty()) {
            setCurrentIndex(-1);
            return;
        }
        throw vb::Err(383, "'Text' property is read-only");
    }
    if (lineEdit()->text() == text) return;
    lineEdit()->setText(text);
    // QLineEdit emits textEdited for typing only, so a change from code is announced here.
    emit Change();
}

}  // namespace forms
