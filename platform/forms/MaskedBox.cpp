#include "forms/MaskedBox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include "forms/BoxTip.h"
#include "forms/EditReader.h"
#include "forms/KeyEvents.h"
#include "vb/Err.h"

namespace forms {

namespace {

// VB mask character -> Qt input mask character.
QChar qtMaskChar(QChar vbChar) {
    switch (vbChar.unicode()) {
        case '9':
            return '0';  // optional digit
        case '0':
            return '9';  // required digit
        case '#':
            return '#';  // digit or sign, optional
        case '?':
            return 'A';  // letter, required
        case 'A':
            return 'N';  // letter or digit, required
        case 'a':
            return 'n';  // letter or digit, optional
        case '&':
            return 'X';  // any character, required
        case 'C':
            return 'x';  // any character, optional
        default:
            return QChar();
    }
}

bool isQtMeta(QChar c) {
    return QStringLiteral("AaNnXx90Dd#HhBb><!{}[];\\").contains(c);
}

}  // namespace

MaskedBox::MaskedBox(QWidget* parent) : Ctl<QLineEdit>(parent) {
    readWhole(this);
    connect(this, &QLineEdit::textChanged, this, [this] {
        readBlankWhileEmpty();
        edited();
    });
}

void MaskedBox::readBlankWhileEmpty() {
    readAsBlank(this, !slots_.isEmpty() && ClipText().isEmpty());
}

void MaskedBox::edited() {
    if (restoring_) return;
    const QString now = QLineEdit::text();
    if (!byCode_ && slots_.isEmpty() && maxLength_ > 0 && now.size() > maxLength_) {
        // A user's edit past the limit is refused whole: the text and the caret as before it.
        qsizetype at = 0;
        while (at < kept_.size() && at < now.size() && kept_[at] == now[at]) ++at;
        {
            QScopedValueRollback<bool> restoring(restoring_, true);
            QLineEdit::setText(kept_);
            setCursorPosition(static_cast<int>(at));
        }
        refuseBeyondLength(this, maxLength_);
        return;
    }
    kept_ = now;
    emit Change();
}

void MaskedBox::setMask(const QString& mask) {
    mask_ = mask;
    slots_.clear();
    for (int i = 0; i < mask.size(); ++i) {
        QChar c = mask[i];
        if (c == '\\' && i + 1 < mask.size()) {
            slots_.append({mask[++i], QChar()});
        } else if (!qtMaskChar(c).isNull()) {
            slots_.append({QChar(), c});
        } else {
            slots_.append({c, QChar()});
        }
    }
    applyMask();
}

void MaskedBox::setMaxLength(int length) {
    maxLength_ = std::max(0, length);
    if (slots_.isEmpty() && maxLength_ > 0 && Text().size() > maxLength_) {
        setText(Text().left(maxLength_));
    }
}

void MaskedBox::setPromptChar(const QString& prompt) {
    prompt_ = prompt.isEmpty() ? QStringLiteral(" ") : prompt.left(1);
    applyMask();
}

void MaskedBox::applyMask() {
    if (slots_.isEmpty()) {
        QScopedValueRollback<bool> byCode(byCode_, true);
        setInputMask(QString());
        // The limit is the box's own (edited): the line edit's would cut a paste silently.
        QLineEdit::setMaxLength(32767);
        kept_ = QLineEdit::text();
        readBlankWhileEmpty();
        return;
    }
    QString qt;
    for (const Slot& s : slots_) {
        if (s.literal.isNull()) {
            qt += qtMaskChar(s.kind);
        } else {
            if (isQtMeta(s.literal)) qt += '\\';
            qt += s.literal;
        }
    }
    {
        QSignalBlocker block(this);
        setInputMask(qt + ';' + prompt_);
    }
    readBlankWhileEmpty();
}

bool MaskedBox::accepts(QChar kind, QChar c) {
    switch (kind.unicode()) {
        case '9':
        case '0':
            return c.isDigit();
        case '#':
            return c.isDigit() || c == '+' || c == '-';
        case '?':
            return c.isLetter();
        case 'A':
        case 'a':
            return c.isLetterOrNumber();
        default:
            return true;
    }
}

bool MaskedBox::fits(const QString& text) const {
    if (slots_.isEmpty()) return true;
    if (text.size() != slots_.size()) return false;
    for (int i = 0; i < text.size(); ++i) {
        const Slot& s = slots_[i];
        if (!s.literal.isNull()) {
            if (text[i] != s.literal) return false;
        } else if (text[i] != prompt_[0] && !accepts(s.kind, text[i])) {
            return false;
        }
    }
    return true;
}

QString MaskedBox::Text() const {
    if (slots_.isEmpty()) return QLineEdit::text();
    return displayText();
}

void MaskedBox::setText(const QString& text) {
    passedLiteral_ = false;
    QScopedValueRollback<bool> byCode(byCode_, true);
    if (text.isEmpty()) {
        QLineEdit::clear();
        return;
    }
    if (!fits(text)) throw vb::Err(380, "Invalid property value");
    if (text == Text()) return;
    if (slots_.isEmpty()) {
        // Code is no edit of the user's: what runs past the limit is left out.
        QLineEdit::setText(maxLength_ > 0 ? text.left(maxLength_) : text);
        return;
    }
    QString plain = text;
    plain.replace(prompt_[0], ' ');
    QLineEdit::setText(plain);
}

QString MaskedBox::ClipText() const {
    QString t = Text();
    QString out;
    for (int i = 0; i < t.size() && i < slots_.size(); ++i) {
        if (slots_[i].literal.isNull() && t[i] != prompt_[0]) out += t[i];
    }
    return slots_.isEmpty() ? t : out;
}

int MaskedBox::SelStart() const {
    return selStart(this);
}

void MaskedBox::setSelStart(int start) {
    passedLiteral_ = false;
    setCursorPosition(start);
}

int MaskedBox::SelLength() const {
    return static_cast<int>(selectedText().size());
}

void MaskedBox::setSelLength(int length) {
    setSelection(SelStart(), length);
}

bool MaskedBox::isLiteral(int position) const {
    return position >= 0 && position < slots_.size() && !slots_[position].literal.isNull();
}

bool MaskedBox::isOpen(int position) const {
    const QString t = Text();
    return position < t.size() && !isLiteral(position) && t[position] == prompt_[0];
}

void MaskedBox::keyPressEvent(QKeyEvent* event) {
    const bool passed = passedLiteral_;
    passedLiteral_ = false;
    dispatchKeyPress(
        event,
        [this, passed](int& k) {
            // Seen by the handler as it stood before this key.
            passedLiteral_ = passed;
            emit KeyPress(k);
            passedLiteral_ = false;
        },
        [this](QKeyEvent* e) {
            const QString before = Text();
            const int from = cursorPosition();
            QLineEdit::keyPressEvent(e);
            if (slots_.isEmpty() || keyAscii(e) < 32 || Text() == before) return;
            const int caret = cursorPosition();
            passedLiteral_ = caret > from + 1 && isLiteral(caret - 1) && !isLiteral(from);
        });
}

void MaskedBox::mousePressEvent(QMouseEvent* event) {
    passedLiteral_ = false;
    keepSelection_ = (event->modifiers() & Qt::ShiftModifier) != 0;
    pressedAt_ = event->position().toPoint();
    QLineEdit::mousePressEvent(event);
    // The click that brought the focus has placed the caret: GotFocus now, so that a handler that
    // pumps events (and with them this click's release) sees the click's own order.
    if (gotFocusPending_) {
        gotFocusPending_ = false;
        emit GotFocus();
    }
}

void MaskedBox::mouseMoveEvent(QMouseEvent* event) {
    // A selection dragged; the hand's tremble during a click is none.
    if ((event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - pressedAt_).manhattanLength() >=
            QApplication::startDragDistance()) {
        keepSelection_ = true;
    }
    QLineEdit::mouseMoveEvent(event);
}

void MaskedBox::mouseDoubleClickEvent(QMouseEvent* event) {
    keepSelection_ = true;
    QLineEdit::mouseDoubleClickEvent(event);
}

void MaskedBox::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || keepSelection_ || slots_.isEmpty()) return;
    caretAfterClick(event->position().toPoint());
}

void MaskedBox::caretAfterClick(QPoint at) {
    // The first open position, where the next digit goes; in a full box, where the click was
    // (whatever a GotFocus handler selected meanwhile).
    const QString t = Text();
    for (int i = 0; i < t.size(); ++i) {
        if (isOpen(i)) {
            setCursorPosition(i);
            return;
        }
    }
    setCursorPosition(cursorPositionAt(at));
}

void MaskedBox::focusInEvent(QFocusEvent* event) {
    passedLiteral_ = false;
    QLineEdit::focusInEvent(event);
    if (!isFocusMove(event)) return;
    if (event->reason() == Qt::MouseFocusReason) {
        // The press that gives the focus is handled next (mousePressEvent raises GotFocus); a
        // focus given by mouse without a press to this box raises it once the events in hand
        // are through.
        gotFocusPending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!gotFocusPending_) return;
                gotFocusPending_ = false;
                emit GotFocus();
            },
            Qt::QueuedConnection);
        return;
    }
    emit GotFocus();
}

void MaskedBox::focusOutEvent(QFocusEvent* event) {
    gotFocusPending_ = false;
    QLineEdit::focusOutEvent(event);
    if (isFocusMove(event)) emit LostFocus();
}

}  // namespace forms
