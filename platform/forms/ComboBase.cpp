#include "forms/ComboBase.h"

#include <QLineEdit>

#include "forms/KeyEvents.h"

namespace forms {

ComboBase::ComboBase(QWidget* parent) : Ctl<QComboBox>(parent) {
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
}

void ComboBase::setStyle(int style) {
    style_ = style;
    setEditable(style != DropdownList);
    QLineEdit* e = lineEdit();
    if (!e || e == hooked_) return;
    hooked_ = e;
    e->installEventFilter(this);
    lineEditMade(e);
}

int ComboBase::SelStart() const {
    return lineEdit() ? selStart(lineEdit()) : 0;
}

void ComboBase::setSelStart(int start) {
    if (QLineEdit* e = lineEdit()) e->setCursorPosition(start);
}

int ComboBase::SelLength() const {
    return lineEdit() ? selLength(lineEdit()) : 0;
}

void ComboBase::setSelLength(int length) {
    if (QLineEdit* e = lineEdit()) forms::setSelLength(e, length);
}

bool ComboBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const int code = keyAscii(static_cast<QKeyEvent*>(event));
        if (code != 0) {
            int changed = code;
            emit KeyPress(changed);
            if (changed == 0) return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void ComboBase::keyPressEvent(QKeyEvent* event) {
    if (lineEdit()) {
        QComboBox::keyPressEvent(event);  // the line edit's filter raised KeyPress
        return;
    }
    dispatchKeyPress(
        event, [this](int& k) { emit KeyPress(k); },
        [this](QKeyEvent* e) { QComboBox::keyPressEvent(e); });
}

void ComboBase::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    if (isFocusMove(event) && !inFocus_) {
        inFocus_ = true;
        emit GotFocus();
    }
}

void ComboBase::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (isFocusMove(event) && inFocus_) {
        inFocus_ = false;
        emit LostFocus();
    }
}

void ComboBase::showPopup() {
    emit DropDown();
    QComboBox::showPopup();
}

}  // namespace forms
