/*
 * Wraps either a line edit or a plain text edit and gives both the same text, selection and key
 * behaviour. At most one of line_ and plain_ is set, and build() replaces the editor when
 * MultiLine changes. A change of the editor's text, typed or from code, arrives in edited(), which
 * either takes it into kept_ and raises Change or puts kept_ back; byCode_ and restoring_ tell it
 * which case it has. Keys and focus changes pass through eventFilter() before the editor sees
 * them.
 */
#include "forms/TextBox.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QTextCursor>

#include "forms/BoxTip.h"
#include "forms/EditReader.h"
#include "forms/KeyEvents.h"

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
        // The filter comes off before the hide, so the old editor's loss of focus raises no
        // LostFocus. Deletion is deferred because the switch may come from a handler of an event
        // the old editor is still in.
        old->removeEventFilter(this);
        old->deleteLater();
        old->hide();
    }
    line_ = nullptr;
    plain_ = nullptr;
    // In both branches the text goes in before textChanged is connected, so a rebuild raises no
    // Change.
    if (multi_) {
        plain_ = new QPlainTextEdit(this);
        plain_->setPlainText(text);
        plain_->setReadOnly(locked_);
        plain_->setTabChangesFocus(true);
        connect(plain_, &QPlainTextEdit::textChanged, this, [this] { edited(); });
    } else {
        line_ = new QLineEdit(this);
        readWhole(line_);
        line_->setText(text);
        line_->setReadOnly(locked_);
        line_->setFrame(true);
        if (!password_.isEmpty()) line_->setEchoMode(QLineEdit::Password);
        connect(line_, &QLineEdit::textChanged, this, [this] { edited(); });
    }
    kept_ = text;
    QWidget* e = editor();
    e->setAccessibleName(accessibleName());
    e->installEventFilter(this);
    e->setGeometry(rect());
    e->show();
    setFocusProxy(e);
}

void TextBox::setAccessibleName(const QString& name) {
    QWidget::setAccessibleName(name);
    if (QWidget* e = editor()) e->setAccessibleName(name);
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
    // Code is no edit of the user's: what runs past the limit is left out.
    const QString limited = maxLength_ > 0 ? text.left(maxLength_) : text;
    // Rolled back to its former value, not simply cleared: a Change handler that calls setText()
    // again must leave the flag on for the outer call.
    QScopedValueRollback<bool> byCode(byCode_, true);
    if (plain_) {
        plain_->setPlainText(limited);
    } else {
        line_->setText(limited);
    }
}

void TextBox::setMaxLength(int length) {
    maxLength_ = std::max(0, length);
    if (maxLength_ > 0 && Text().size() > maxLength_) setText(Text().left(maxLength_));
}

void TextBox::edited() {
    if (restoring_) return;
    const QString now = Text();
    // With MaxLength 5 and abcde kept, an X typed after ab gives abXcde, six characters: abcde is
    // put back and the caret goes to 2, where the two texts part.
    if (!byCode_ && maxLength_ > 0 && now.size() > maxLength_) {
        // One edit of the user's (a key, a paste, a drop) that runs past the limit is refused
        // whole: the text and the caret as they were before it.
        qsizetype at = 0;
        while (at < kept_.size() && at < now.size() && kept_[at] == now[at]) ++at;
        {
            // Putting the text back fires textChanged and so enters edited() again; the flag makes
            // that inner call return at once, without a Change.
            QScopedValueRollback<bool> restoring(restoring_, true);
            if (plain_) {
                plain_->setPlainText(kept_);
            } else {
                line_->setText(kept_);
            }
            setSelStart(static_cast<int>(at));
        }
        refuseBeyondLength(this, maxLength_);
        return;
    }
    kept_ = now;
    emit Change();
}

void TextBox::setLocked(bool locked) {
    locked_ = locked;
    if (plain_) plain_->setReadOnly(locked);
    if (line_) line_->setReadOnly(locked);
}

void TextBox::setMultiLine(bool on) {
    if (on == multi_) return;
    multi_ = on;
    // Text() goes by the editor that exists, not by multi_, so it still reads the old one here.
    build(Text());
}

void TextBox::setPasswordChar(const QString& ch) {
    // The character only turns masking on or off; Qt draws a mask of its own.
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
    // Placing the caret drops any selection, so set SelStart before SelLength.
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
    QString inserted = text;
    if (maxLength_ > 0) {
        // The room is the limit less the text that stays: with MaxLength 10, 8 characters and 3 of
        // them selected, 5 may go in.
        inserted.truncate(std::max(0, maxLength_ - static_cast<int>(Text().size()) + SelLength()));
    }
    QScopedValueRollback<bool> byCode(byCode_, true);
    if (plain_) {
        QTextCursor c = plain_->textCursor();
        c.insertText(inserted);
        plain_->setTextCursor(c);
    } else {
        line_->insert(inserted);
    }
}

bool TextBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            // The replacement key sent below passes this filter too and must not raise KeyPress a
            // second time.
            if (sending_) return false;
            auto* key = static_cast<QKeyEvent*>(event);
            if (refusedAccessKey(key)) return true;
            const int code = keyAscii(key);
            if (code == 0) return false;
            int changed = code;
            emit KeyPress(changed);
            if (changed == code) return false;  // the editor takes the key as it came
            // A handler that sets 0 drops the key. Another code goes out as a new key press, so 97
            // changed to 65 types A instead of a.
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
