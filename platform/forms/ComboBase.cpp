#include "forms/ComboBase.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <optional>

#include "forms/KeyEvents.h"
#include "forms/Label.h"
#include "forms/Notice.h"
#include "forms/ReaderEvents.h"

namespace forms {

namespace {
const QString kEmpty = QStringLiteral("The list is empty");
// How long the keys typed into a list that completes them pause before the text is said.
constexpr int kTypingPause = 600;  // ms
}  // namespace

ComboBase::ComboBase(QWidget* parent) : Ctl<QComboBox>(parent) {
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    // A choice made with the list closed (an arrow key, a letter) is told to a screen reader,
    // which hears a closed list only as it takes the focus.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && hasFocus() && !view()->isVisible() && !isEditable())
            sayNotice(this, currentText());
    });
    connect(this, &QComboBox::currentTextChanged, this, [this] { readCaptionsWithChoice(); });
}

void ComboBase::readCaptionsWithChoice() {
    QWidget* container = parentWidget();
    if (!container) return;
    const QString choice = currentText().trimmed();
    // The labels a reader takes for this list's: those beside it whose buddy it is.
    for (QLabel* label : container->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->buddy() != this) continue;
        const QString caption = spokenCaption(label->text());
        label->setAccessibleName(choice.isEmpty() ? caption : caption + QLatin1Char(' ') + choice);
    }
}

void ComboBase::readEmptiness() {
    const QString now = count() == 0 ? kEmpty : QString();
    if (accessibleDescription() != now) setAccessibleDescription(now);
}

bool ComboBase::saysEmpty(QKeyEvent* key) {
    if (count() > 0 || (key->modifiers() & ~Qt::KeypadModifier)) return false;
    // Home and End of a combo that can be typed in are its text's.
    const bool moves = key->key() == Qt::Key_Down || key->key() == Qt::Key_Up ||
                       key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp ||
                       (!lineEdit() && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End));
    if (!moves) return false;
    sayNotice(this, kEmpty);
    key->accept();
    return true;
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

// Enter on a name the list completed as it was typed takes the completion and goes on to the
// window (its default button) at once: left to the line edit, the completion would eat that
// Enter and a second one would be needed.
void ComboBase::takeInlineCompletion(QKeyEvent* key) {
    QLineEdit* e = lineEdit();
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter || (key->modifiers() & ~Qt::KeypadModifier) || !e || !e->hasSelectedText()) return;
    if (!completesInline()) return;
    QCompleter* c = e->completer();
    if (e->selectionEnd() != e->text().size() || c->currentCompletion().isEmpty()) return;
    // The entry as listed, not in the case typed.
    e->setText(c->currentCompletion());
}

bool ComboBase::completesInline() const {
    const QCompleter* c = lineEdit() ? lineEdit()->completer() : nullptr;
    return c && c->completionMode() == QCompleter::InlineCompletion;
}

QTimer* ComboBase::typingPause() {
    if (typing_) return typing_;
    typing_ = new QTimer(this);
    typing_->setSingleShot(true);
    typing_->setInterval(kTypingPause);
    connect(typing_, &QTimer::timeout, this, [this] {
        if (hasFocus() && lineEdit() && !lineEdit()->text().isEmpty())
            sayNotice(this, lineEdit()->text());
    });
    return typing_;
}

bool ComboBase::listOpen() const {
    return view() && view()->isVisible();
}

bool ComboBase::closesList(QKeyEvent* key) {
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !listOpen()) {
        return false;
    }
    hidePopup();
    key->accept();
    return true;
}

bool ComboBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::KeyPress) {
        return closesList(static_cast<QKeyEvent*>(event));
    }
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        if (refusedAccessKey(static_cast<QKeyEvent*>(event))) return true;
        takeInlineCompletion(static_cast<QKeyEvent*>(event));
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
    if (closesList(event)) return;
    if (refusedAccessKey(event)) return;
    if (saysEmpty(event)) return;
    if (lineEdit()) {
        takeInlineCompletion(event);
        // A character typed into a text the list completes: the completion writes the whole text
        // anew, kept off the bus with the key's own edit; the text is said as the typing stops.
        std::optional<KeptOffTheBus> quiet;
        if (QAccessible::isActive() && keyAscii(event) >= 32 && completesInline())
            quiet.emplace(lineEdit());
        QComboBox::keyPressEvent(event);  // the line edit's filter raised KeyPress
        if (quiet) typingPause()->start();
        return;
    }
    dispatchKeyPress(
        event, [this](int& k) { emit KeyPress(k); },
        [this](QKeyEvent* e) { QComboBox::keyPressEvent(e); });
}

void ComboBase::focusInEvent(QFocusEvent* event) {
    // Before the reader hears of the focus: a caption changed since the last choice is read as
    // it is now, and a list with no entries as empty.
    readCaptionsWithChoice();
    readEmptiness();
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
    // With nothing chosen the toolkit still makes the first row the list's current one, unmarked,
    // so that the first Down would take the second; the first Down takes the first.
    if (currentIndex() < 0 && view() && view()->selectionModel())
        view()->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    // An Escape that reaches the window while the list is open (a key typed ahead and delivered
    // to the window) is the list's too.
    if (listOpen()) window()->installEventFilter(this);
}

}  // namespace forms
