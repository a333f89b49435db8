#include "forms/Buttons.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <algorithm>
#include <vector>

#include "forms/KeyEvents.h"
#include "forms/Presenter.h"
#include "forms/focus/TypeAhead.h"
#include "vb/Err.h"

namespace forms {

CommandButton::CommandButton(QWidget* parent) : Ctl<QPushButton>(parent) {
    // Enter on another control clicks the Default button only (no button becomes the default by
    // having had the focus); on a button set to, it presses that one (keyPressEvent).
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (animated_ && focus::beneathModal(this)) {
            Beep();
            return;
        }
        emit Click();
    });
}

void CommandButton::timerEvent(QTimerEvent* event) {
    animated_ = true;
    QPushButton::timerEvent(event);
    animated_ = false;
}

void CommandButton::setDefault(bool on) {
    if (on) {
        // One default button per window.
        for (auto* other : window()->findChildren<CommandButton*>()) {
            if (other != this) other->QPushButton::setDefault(false);
        }
    }
    QPushButton::setDefault(on);
}

void CommandButton::setValue(bool on) {
    if (on) click();
}

void CommandButton::focusInEvent(QFocusEvent* event) {
    QPushButton::focusInEvent(event);
    if (isFocusMove(event)) emit GotFocus();
}

void CommandButton::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    if (isFocusMove(event)) emit LostFocus();
}

void CommandButton::keyPressEvent(QKeyEvent* event) {
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (returnPresses_ && plain &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

CheckBox::CheckBox(QWidget* parent) : Ctl<QCheckBox>(parent) {
    connect(this, &QCheckBox::stateChanged, this, [this](int) { emit Click(); });
}

int CheckBox::Value() const {
    switch (checkState()) {
        case Qt::Checked:
            return Checked;
        case Qt::PartiallyChecked:
            return Grayed;
        default:
            return Unchecked;
    }
}

void CheckBox::setValue(int value) {
    if (value < 0 || value > 2) throw vb::Err(380, "Invalid property value");
    if (value == Grayed) setTristate(true);
    setCheckState(value == Checked  ? Qt::Checked
                  : value == Grayed ? Qt::PartiallyChecked
                                    : Qt::Unchecked);
}

void CheckBox::nextCheckState() {
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void CheckBox::focusInEvent(QFocusEvent* event) {
    QCheckBox::focusInEvent(event);
    if (isFocusMove(event)) emit GotFocus();
}

void CheckBox::focusOutEvent(QFocusEvent* event) {
    QCheckBox::focusOutEvent(event);
    if (isFocusMove(event)) emit LostFocus();
}

OptionButton::OptionButton(QWidget* parent) : Ctl<QRadioButton>(parent) {
    joinContainerGroup();
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        tabToTheChoice();
        emit Click();
    });
}

// Tab comes into an exclusive group at its chosen button, so that a reader hears the answer given
// as the focus reaches it: the toolkit keeps Tab on a group's button that took the focus last;
// a choice the program made (a stored answer) takes it too.
void OptionButton::tabToTheChoice() {
    QButtonGroup* g = group();
    if (!g || !g->exclusive()) return;
    for (QAbstractButton* b : g->buttons()) {
        const Qt::FocusPolicy policy = b->focusPolicy();
        if (policy == Qt::NoFocus) continue;
        b->setFocusPolicy(b == this ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                    : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
}

// The toolkit's own grouping takes every radio button below the parent, those of nested frames
// too, so that a choice in one question could clear the answer of another and leave its own
// partner on. An explicit group per container holds exactly the container's own buttons.
void OptionButton::joinContainerGroup() {
    static const QString kGroupName = QStringLiteral("optionGroup");
    QWidget* container = parentWidget();
    QButtonGroup* current = group();
    if (current && current->parent() == container) return;
    if (current) current->removeButton(this);
    if (!container) return;
    auto* g = container->findChild<QButtonGroup*>(kGroupName, Qt::FindDirectChildrenOnly);
    if (!g) {
        g = new QButtonGroup(container);
        g->setObjectName(kGroupName);
    }
    g->addButton(this);
}

bool OptionButton::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) joinContainerGroup();
    return QRadioButton::event(event);
}

void OptionButton::setValue(bool on) {
    if (on || !isChecked()) {
        setChecked(on);
        return;
    }
    // The chosen button of an exclusive group refuses to be cleared; clearing it leaves the
    // group without a choice.
    QButtonGroup* g = group();
    if (g) g->setExclusive(false);
    setChecked(false);
    if (g) g->setExclusive(true);
}

// The arrows go round the buttons of the question in their tab order, whatever way they are laid
// out, and pick the one they reach (the toolkit looks for a button in the arrow's direction only).
void OptionButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left ||
                       key == Qt::Key_Right;
    QButtonGroup* g = group();
    if (!arrow || !g || event->modifiers() != Qt::NoModifier) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    std::vector<OptionButton*> open;
    for (QAbstractButton* b : g->buttons()) {
        auto* o = qobject_cast<OptionButton*>(b);
        if (o && (o == this || (o->isEnabled() && o->isVisibleTo(window())))) open.push_back(o);
    }
    std::stable_sort(open.begin(), open.end(), [](OptionButton* a, OptionButton* b) {
        return a->TabIndex() < b->TabIndex();
    });
    const auto at = std::find(open.begin(), open.end(), this) - open.begin();
    const long n = static_cast<long>(open.size());
    const long step = key == Qt::Key_Up || key == Qt::Key_Left ? -1 : 1;
    OptionButton* next = open[static_cast<size_t>(((at + step) % n + n) % n)];
    if (next == this) return;
    next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    next->click();
}

void OptionButton::focusInEvent(QFocusEvent* event) {
    QRadioButton::focusInEvent(event);
    if (isFocusMove(event)) emit GotFocus();
}

void OptionButton::focusOutEvent(QFocusEvent* event) {
    QRadioButton::focusOutEvent(event);
    if (isFocusMove(event)) emit LostFocus();
}

}  // namespace forms
