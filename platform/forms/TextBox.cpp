#include "forms/TextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QTextCursor>
#include <QTextDocument>

#include "forms/KeyEvents.h"
#include "forms/Presenter.h"

namespace forms {

TextBox::TextBox(QWidget* parent) : Ctl<QWidget>(parent) {
    setFocusPolicy(Qt::StrongFocus);
    build(QString());
}

QWidget* TextBox::editor() const {
    if (plain_) return plain_;
    return line_;
}

void TextBox::build(const QString& text) {
    QWidget* old = editor();
    if (old) {
        old->removeEventFilter(this);
        old->deleteLater();
        old->hide();
    }
    line_ = nullptr;
    plain_ = nullptr;
    if (multi_) {
        plain_ = new QPlainTextEdit(this);
        plain_->setPlainText(text);
        plain_->setReadOnly(locked_);
        plain_->setTabChangesFocus(true);
        connect(plain_->document(), &QTextDocument::contentsChange, this,
                [this](int position, int, int added) {
                    addedAt_ = position;
                    added_ = added;
                });
        connect(plain_, &QPlainTextEdit::textChanged, this, [this] {
            enforceMaxLength();
            emit Change();
        });
    } else {
        line_ = new QLineEdit(this);
        line_->setText(text);
        line_->setReadOnly(locked_);
        line_->setFrame(true);
        if (maxLength_ > 0) line_->setMaxLength(maxLength_);
        if (!password_.isEmpty()) line_->setEchoMode(QLineEdit::Password);
        connect(line_, &QLineEdit::textChanged, this, [this] { emit Change(); });
    }
    QWidget* e = editor();
    e->installEventFilter(this);
    e->setGeometry(rect());
    e->show();
    setFocusProxy(e);
}

void TextBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (QWidget* e = editor()) e->setGeometry(rect());
}

QString TextBox::Text() const {
    return plain_ ? plain_->toPlainText() : line_->text();
}

void TextBox::setText(const QString& text) {
    if (Text() == text) return;
    if (plain_) {
        plain_->setPlainText(text);
    } else {
        line_->setText(text);
    }
}

void TextBox::setMaxLength(int length) {
    maxLength_ = std::max(0, length);
    if (line_) line_->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
    enforceMaxLength();
}

void TextBox::enforceMaxLength() {
    if (!plain_ || maxLength_ <= 0) return;
    const QString t = plain_->toPlainText();
    const int excess = static_cast<int>(t.size()) - maxLength_;
    if (excess <= 0) return;
    QSignalBlocker block(plain_);
    if (added_ >= excess && addedAt_ + added_ <= t.size()) {
        // The end of what was just typed or pasted is refused; the text around it stays.
        QTextCursor c(plain_->document());
        c.setPosition(addedAt_ + added_ - excess);
        c.setPosition(addedAt_ + added_, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        plain_->setTextCursor(c);
        Beep();
        return;
    }
    QTextCursor c = plain_->textCursor();
    const int pos = std::min(c.position(), maxLength_);
    plain_->setPlainText(t.left(maxLength_));
    c = plain_->textCursor();
    c.setPosition(pos);
    plain_->setTextCursor(c);
}

void TextBox::setLocked(bool locked) {
    locked_ = locked;
    if (plain_) plain_->setReadOnly(locked);
    if (line_) line_->setReadOnly(locked);
}

void TextBox::setMultiLine(bool on) {
    if (on == multi_) return;
    multi_ = on;
    build(Text());
}

void TextBox::setPasswordChar(const QString& ch) {
    password_ = ch.left(1);
    if (line_) line_->setEchoMode(password_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

int TextBox::SelStart() const {
    if (plain_) return plain_->textCursor().selectionStart();
    return selStart(line_);
}

int TextBox::SelLength() const {
    if (plain_) {
        QTextCursor c = plain_->textCursor();
        return c.selectionEnd() - c.selectionStart();
    }
    return selLength(line_);
}

void TextBox::setSelStart(int start) {
    start = std::clamp(start, 0, static_cast<int>(Text().size()));
    if (plain_) {
        QTextCursor c = plain_->textCursor();
        c.setPosition(start);
        plain_->setTextCursor(c);
    } else {
        line_->setCursorPosition(start);
    }
}

void TextBox::setSelLength(int length) {
    int start = SelStart();
    length = std::clamp(length, 0, static_cast<int>(Text().size()) - start);
    if (plain_) {
        QTextCursor c = plain_->textCursor();
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        plain_->setTextCursor(c);
    } else {
        line_->setSelection(start, length);
    }
}

QString TextBox::SelText() const {
    return plain_ ? plain_->textCursor().selectedText() : line_->selectedText();
}

void TextBox::setSelText(const QString& text) {
    if (plain_) {
        plain_->textCursor().insertText(text);
    } else {
        line_->insert(text);
    }
}

bool TextBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            if (sending_) return false;
            auto* key = static_cast<QKeyEvent*>(event);
            // A paste past the limit: the line takes what fits, and the box says so.
            if (key->matches(QKeySequence::Paste) && line_ && maxLength_ > 0 &&
                overflowsMaxLength(line_, QApplication::clipboard()->text().size())) {
                Beep();
            }
            const int code = keyAscii(key);
            if (code == 0) return false;
            int changed = code;
            emit KeyPress(changed);
            if (changed >= 32 && changed != 127 && line_ && maxLength_ > 0 &&
                overflowsMaxLength(line_, 1)) {
                Beep();
                return true;
            }
            if (changed == code) return false;  // the editor takes the key as it came
            if (changed != 0) {
                QKeyEvent replaced(QEvent::KeyPress, 0, key->modifiers() & Qt::ShiftModifier,
                                   QString(QChar(static_cast<char16_t>(changed))));
                sending_ = true;
                QCoreApplication::sendEvent(editor(), &replaced);
                sending_ = false;
            }
            return true;
        }
        case QEvent::FocusIn:
            if (isFocusMove(static_cast<QFocusEvent*>(event))) emit GotFocus();
            break;
        case QEvent::FocusOut:
            if (isFocusMove(static_cast<QFocusEvent*>(event))) emit LostFocus();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace forms
