#include "forms/MaskedBox.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>

#include "forms/KeyEvents.h"
#include "forms/Presenter.h"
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
    connect(this, &QLineEdit::textChanged, this, [this] { emit Change(); });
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
    if (slots_.isEmpty()) QLineEdit::setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

void MaskedBox::setPromptChar(const QString& prompt) {
    prompt_ = prompt.isEmpty() ? QStringLiteral(" ") : prompt.left(1);
    applyMask();
}

void MaskedBox::applyMask() {
    if (slots_.isEmpty()) {
        setInputMask(QString());
        QLineEdit::setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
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
    QSignalBlocker block(this);
    setInputMask(qt + ';' + prompt_);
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
    if (text.isEmpty()) {
        QLineEdit::clear();
        return;
    }
    if (!fits(text)) throw vb::Err(380, "Invalid property value");
    if (text == Text()) return;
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
            if (maxLength_ > 0 && slots_.isEmpty()) {
                const bool paste = e->matches(QKeySequence::Paste);
                const qsizetype inserted = paste ? QApplication::clipboard()->text().size()
                                           : keyAscii(e) >= 32 && keyAscii(e) != 127 ? 1
                                                                                     : 0;
                if (inserted > 0 && overflowsMaxLength(this, inserted)) {
                    Beep();
                    if (!paste) return;  // a paste still takes what fits
                }
            }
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
    QLineEdit::mousePressEvent(event);
}

void MaskedBox::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (slots_.isEmpty() || hasSelectedText()) return;
    // A caret past everything typed would take no digit: it goes to the first open position.
    const QString t = Text();
    const int caret = cursorPosition();
    for (int i = caret; i < t.size(); ++i) {
        if (!isLiteral(i) && t[i] != prompt_[0]) return;
    }
    for (int i = 0; i < caret && i < t.size(); ++i) {
        if (isOpen(i)) {
            setCursorPosition(i);
            return;
        }
    }
}

void MaskedBox::focusInEvent(QFocusEvent* event) {
    passedLiteral_ = false;
    QLineEdit::focusInEvent(event);
    if (isFocusMove(event)) emit GotFocus();
}

void MaskedBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (isFocusMove(event)) emit LostFocus();
}

}  // namespace forms
