/*
 * Fills a combo from a recordset, storing each row's bound value as text in an item role beside
 * the shown text. Each change of row source or field reads the whole list again and then tries to
 * choose the row with the former bound value. Look-ups by value or text scan the items from the
 * top and choose through one helper. New text is compared with lastText_, so that the same text is
 * not reported twice.
 */
#include "forms/DataCombo.h"

#include <QLineEdit>

#include "vb/Conversion.h"

namespace forms {

namespace {
constexpr int kBoundRole = Qt::UserRole + 1;
}

DataCombo::DataCombo(QWidget* parent) : ComboBase(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Losing the choice (index -1) is no click.
        if (index >= 0) emit Click();
    });
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (text == lastText_) return;
        lastText_ = text;
        emit Change();
    });
    setStyle(DropdownCombo);
}

void DataCombo::setRowSource(ado::RecordsetPtr recordset) {
    rows_ = std::move(recordset);
    ReFill();
}

void DataCombo::setListField(const QString& field) {
    listField_ = field;
    ReFill();
}

void DataCombo::setBoundColumn(const QString& field) {
    boundColumn_ = field;
    ReFill();
}

void DataCombo::ReFill() {
    // Taken before clear(), which would lose it.
    const QString keep = BoundText();
    {
        // Keeps the clearing and the adding of rows from raising Click and Change; the block ends
        // before the former row is chosen again.
        QSignalBlocker block(this);
        clear();
        if (rows_ && rows_->State() == ado::adStateOpen && !listField_.isEmpty()) {
            // A clone reads the rows without moving the row source.
            ado::RecordsetPtr reader = rows_->Clone();
            reader->setFilter(rows_->Filter());
            reader->setSort(rows_->Sort());
            const std::string list = listField_.toStdString();
            const std::string bound =
                (boundColumn_.isEmpty() ? listField_ : boundColumn_).toStdString();
            // An empty recordset is at BOF and EOF at once and has no first row to move to.
            if (!reader->IsBOF() || !reader->IsEOF()) reader->MoveFirst();
            for (; !reader->IsEOF(); reader->MoveNext()) {
                vb::Variant shown = reader->Value(list);
                vb::Variant value = reader->Value(bound);
                addItem(shown.isNull() ? QString() : QString::fromStdString(vb::CStr(shown)));
                setItemData(count() - 1,
                            value.isNull() ? QString() : QString::fromStdString(vb::CStr(value)),
                            kBoundRole);
            }
        }
        setCurrentIndex(-1);
        if (lineEdit()) lineEdit()->clear();
    }
    if (!keep.isEmpty()) setBoundText(keep);
    // Catches what the blocked part left unreported, such as the text going empty because the
    // former row is no longer listed.
    if (currentText() != lastText_) {
        lastText_ = currentText();
        emit Change();
    }
}

QString DataCombo::BoundText() const {
    int i = currentIndex();
    // In a dropdown combo the typed text can differ from the item still current; that item then
    // does not count as chosen.
    if (i < 0 || itemText(i) != currentText()) return QString();
    return itemData(i, kBoundRole).toString();
}

void DataCombo::choose(int index) {
    setCurrentIndex(index);
    // Setting -1 when the index is -1 already changes nothing in Qt, so typed text would stay
    // without this.
    if (index < 0 && lineEdit()) lineEdit()->clear();
}

void DataCombo::setBoundText(const QString& value) {
    for (int i = 0; i < count(); ++i) {
        if (itemData(i, kBoundRole).toString() == value) {
            choose(i);
            return;
        }
    }
    choose(-1);
}

void DataCombo::setText(const QString& text) {
    for (int i = 0; i < count(); ++i) {
        // Where entries differ only in case, the first one is chosen.
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            choose(i);
            return;
        }
    }
    if (lineEdit()) {
        // Not listed: the typed text stands, nothing is chosen.
        QSignalBlocker block(this);
        setCurrentIndex(-1);
        lineEdit()->setText(text);
        if (text != lastText_) {
            lastText_ = text;
            emit Change();
        }
    } else {
        choose(-1);
    }
}

}  // namespace forms
