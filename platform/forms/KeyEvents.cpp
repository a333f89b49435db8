/*
 * Turns a key press into one character code, lets a handler change or swallow it, and passes the
 * outcome to the control's own key handling. dispatchKeyPress leads: refusedAccessKey looks first,
 * then keyAscii gives the code, and code 0 goes to the base handler without the KeyPress handler
 * being asked. The remaining functions answer focus and selection questions and keep no state.
 */
#include "forms/KeyEvents.h"

#include <QFocusEvent>
#include <QKeySequence>

#include <QApplication>

#include "forms/focus/PageFocus.h"

namespace forms {

namespace {

// The box's own editing commands and the window's Escape: they carry a control character on
// some keyboards, but are no typed characters, so no KeyPress handler that refuses characters
// can take them from a box.
bool isCommandKey(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return true;
    for (QKeySequence::StandardKey k : {QKeySequence::Paste, QKeySequence::Copy, QKeySequence::Cut,
                                        QKeySequence::SelectAll, QKeySequence::Undo}) {
        if (event->matches(k)) return true;
    }
    return false;
}

}  // namespace

int keyAscii(const QKeyEvent* event) {
    // Tab carries a text of its own, "\t", which would otherwise reach the handler as the typed
    // code 9.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) return 0;
    if (isCommandKey(event)) return 0;
    const QString text = event->text();
    if (text.size() != 1) return 0;
    return text.at(0).unicode();
}

bool refusedAccessKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Ctrl together with Alt is how AltGr arrives on some platforms, so such a key goes on as
    // typing.
    if (!(mods & Qt::AltModifier) || (mods & (Qt::ControlModifier | Qt::MetaModifier))) return false;
    const QString text = event->text();
    if (text.size() != 1 || !text.at(0).isPrint()) return false;
    event->accept();
    focus::unclaimedAccessKey(QApplication::focusWidget(), text.at(0));
    return true;
}

bool dispatchKeyPress(QKeyEvent* event, const std::function<void(int&)>& raise,
                      const std::function<void(QKeyEvent*)>& base) {
    if (refusedAccessKey(event)) return false;
    const int code = keyAscii(event);
    if (code == 0) {
        base(event);
        return true;
    }
    int changed = code;
    raise(changed);
    if (changed == 0) {
        event->accept();
        return false;
    }
    if (changed == code) {
        base(event);
        return true;
    }
    const QString text(QChar(static_cast<char16_t>(changed)));
    // The new code needs a matching key as well as its text: 97 ("a") changed to 65 gives
    // Qt::Key_A with the text "A".
    int key = changed == 13  ? Qt::Key_Return
              : changed == 8 ? Qt::Key_Backspace
                             : QKeySequence(text)[0].key();
    QKeyEvent replaced(QEvent::KeyPress, key, event->modifiers() & Qt::ShiftModifier, text);
    base(&replaced);
    // The base handler saw only the copy, so its answer is carried back to the event Qt is still
    // delivering.
    event->setAccepted(replaced.isAccepted());
    return true;
}

bool isFocusMove(const QFocusEvent* event) {
    return event->reason() != Qt::ActiveWindowFocusReason &&
           event->reason() != Qt::PopupFocusReason;
}

bool overflowsMaxLength(const QLineEdit* edit, qsizetype inserted) {
    if (!edit->inputMask().isEmpty()) return false;
    // With a maximum of 10, a text of 9 and 3 of them selected, 4 characters fit (9 - 3 + 4 = 10)
    // and 5 do not.
    return edit->text().size() - edit->selectedText().size() + inserted > edit->maxLength();
}

int selStart(const QLineEdit* edit) {
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

int selLength(const QLineEdit* edit) {
    return static_cast<int>(edit->selectedText().size());
}

void setSelLength(QLineEdit* edit, int length) {
    edit->setSelection(selStart(edit), length);
}

}  // namespace forms
