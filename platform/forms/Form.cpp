#include "forms/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScopeGuard>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "forms/Buttons.h"
#include "forms/Captions.h"
#include "forms/Menu.h"
#include "forms/Presenter.h"
#include "forms/ReaderEvents.h"
#include "forms/Scoped.h"
#include "forms/Screen.h"
#include "forms/TabStrip.h"
#include "forms/Twips.h"
#include "forms/UiJournal.h"
#include "forms/focus/PageFocus.h"
#include "forms/focus/TypeAhead.h"
#include "forms/focus/WindowEvents.h"
#include "forms/focus/WindowLevel.h"

namespace forms {

Form::Form(QWidget* parent) : Ctl<QDialog>(parent) {
    // A window with a close box and a title, no "?" button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(false);
    focus::watchWindowEvents();
    readWindowsDisabledAsAWhole();
    readAsWindow(this);
    const std::pair<const char*, int> pageKeys[] = {{"Ctrl+Tab", 1},
                                                    {"Ctrl+PgDown", 1},
                                                    {"Ctrl+Shift+Tab", -1},
                                                    {"Ctrl+Shift+Backtab", -1},
                                                    {"Ctrl+PgUp", -1}};
    for (const auto& [key, delta] : pageKeys) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(key)), this);
        connect(shortcut, &QShortcut::activated, this, [this, delta = delta] { stepPage(delta); });
    }
}

bool Form::stepPage(int delta) {
    for (TabStrip* strip : findChildren<TabStrip*>()) {
        if (strip->window() != this || !strip->isVisible() || !strip->isEnabled()) continue;
        const int count = strip->TabCount();
        if (count < 1) continue;
        const int current = std::max(1, strip->SelectedTab());
        strip->setSelectedTab((current - 1 + delta % count + count) % count + 1);
        return true;
    }
    return false;
}

Form::~Form() = default;

void Form::setMousePointer(int pointer) {
    pointer_ = pointer;
    forms::setMousePointer(this, pointer);
}

void Form::Load() {
    if (loaded_) return;
    loaded_ = true;
    Form_Load();
    // What the window built stands: a control without a name takes its caption's.
    nameByCaptions(this);
}

bool Form::loadToShow() {
    focus::expectWindow(this);
    auto unopened = qScopeGuard([this] { focus::notExpected(this); });
    Load();
    if (loaded_) unopened.dismiss();
    return loaded_;
}

void Form::Show(int modal) {
    if (!loadToShow()) return;
    if (modal == vbModal) {
        presenter().showModal(*this);
        return;
    }
    applyPendingTabOrder();
    show();
    raise();
    activateWindow();
}

void Form::execModal() {
    if (!loadToShow()) return;
    applyPendingTabOrder();
    ++modalDepth_;
    QPointer<Form> self(this);
    focus::runModal(*this);
    if (self) --modalDepth_;
}

bool Form::Unload() {
    return unloadWith(vbFormCode);
}

bool Form::unloadWith(int mode) {
    if (!loaded_) {
        hide();
        return true;
    }
    int cancel = 0;
    {
        // A window on its way out takes no held keys (its unload may let events through).
        ScopedValue<bool> closing(closing_, true);
        Form_QueryUnload(cancel, mode);
        if (!cancel) Form_Unload(cancel);
    }
    if (cancel) return false;
    // A window shown in its place takes the keys struck from now on.
    focus::windowGoing(*this);
    loaded_ = false;
    if (modalDepth_ > 0) {
        QDialog::done(0);
    } else {
        hide();
    }
    // It loads afresh: shown again, it starts at the first control of its tab order, not at the
    // one that had the focus when it went (hidden, that control takes no focus-out from this).
    lastFocus_ = nullptr;
    if (QWidget* f = focusWidget()) f->clearFocus();
    emit Unloaded();
    if (deleteOnUnload_) deleteLater();
    return true;
}

void Form::SetFocus() {
    applyPendingTabOrder();
    if (!focus::focusBack(*this, lastFocus_.data(), Qt::OtherFocusReason)) focusFirstInside(this);
}

MenuBar* Form::Menus() {
    if (!menus_) {
        auto* bar = new QMenuBar(this);
        menus_ = new MenuBar(bar);
        client_ = new QWidget(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->setMenuBar(bar);
        layout->addWidget(client_);
    }
    return menus_;
}

MenuItem* Form::Menu(const QString& name, int index) const {
    return menus_ ? menus_->find(name, index) : nullptr;
}

int Form::ScaleWidth() const {
    return pixelsToTwips(client()->contentsRect().width());
}
int Form::ScaleHeight() const {
    return pixelsToTwips(client()->contentsRect().height());
}

bool Form::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::WindowActivate:
            // Before the toolkit focuses the window's focus control.
            focus::focusOnActivation(*this, lastFocus_.data());
            // Once the activation is complete: a message box that Form_Activate shows in the
            // middle of it takes no key or click under a window manager. The journal then says
            // that this activation is dealt with, notice or none.
            QMetaObject::invokeMethod(
                this,
                [this, fromOwnBox = focus::activationCameFromBox()] {
                    if (!fromOwnBox && isVisible()) Form_Activate();
                    journalShown("activated", windowTitle(),
                                 fromOwnBox ? QStringLiteral("back from its box") : QString());
                },
                Qt::QueuedConnection);
            break;
        case QEvent::WindowDeactivate:
            // Losing the activation to a message box of the presenter is no deactivation either.
            if (!isPresenterDialog(QApplication::activeWindow())) Form_Deactivate();
            break;
        default:
            break;
    }
    return QDialog::event(event);
}

void Form::changeEvent(QEvent* event) {
    Ctl<QDialog>::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && isEnabled()) {
        focus::focusBack(*this, lastFocus_.data(), Qt::ActiveWindowFocusReason);
    }
}

void Form::closeEvent(QCloseEvent* event) {
    if (!loaded_ || unloadWith(vbFormControlMenu)) {
        event->accept();
    } else {
        event->ignore();
    }
}

void Form::reject() {
    unloadWith(vbFormControlMenu);
}

CommandButton* Form::escapeButton() const {
    // The caption without its access key mark, as a clerk reads it.
    const auto reads = [](const CommandButton* b, const char* word) {
        return QString(b->text())
                   .remove(QLatin1Char('&'))
                   .trimmed()
                   .compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    const auto open = [this](const CommandButton* b) {
        return b->window() == this && b->isVisible() && b->isEnabled();
    };
    const QList<CommandButton*> buttons = findChildren<CommandButton*>();
    for (CommandButton* b : buttons) {
        if (b->Cancel() && open(b)) return b;
    }
    // A window's Close before its Cancel: where a window has both (an entry screen), Cancel
    // throws the typed figures away, and Close asks first.
    for (const char* word : {"Close", "Cancel"}) {
        for (CommandButton* b : buttons) {
            if (open(b) && reads(b, word)) return b;
        }
    }
    return nullptr;
}

void Form::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (CommandButton* b = escapeButton()) b->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool Form::focusNextPrevChild(bool next) {
    QWidget* from = QApplication::focusWidget();
    if (from && from->window() == this && focus::windowTab(from, next)) return true;
    return Ctl<QDialog>::focusNextPrevChild(next);
}

void Form::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    keepLeastSize();
    // A modal window over the middle of the window it belongs to (WindowLevel.h), whole on its
    // screen however the screen scales the design (Screen.h).
    if (isModal() && parentWidget()) placeOver(*this, *parentWidget()->window());
    fitToScreen(*this);
}

void Form::keepLeastSize() {
    if (leastSizeKept_) return;
    leastSizeKept_ = true;
    // A window of one size, or one whose controls' area has a least size already, is left as it
    // is (the menus' layout gives a window with menus a least size of its own: its area counts).
    QWidget* area = client();
    if (minimumSize() == maximumSize() || !area->minimumSize().isNull()) return;
    QRect buttons;
    for (CommandButton* b : area->findChildren<CommandButton*>()) {
        if (b->window() != this || !b->isVisibleTo(this)) continue;
        bool nested = false;
        for (QWidget* w = b->parentWidget(); w && w != area && !nested; w = w->parentWidget())
            nested = dynamic_cast<ControlOwner*>(w) != nullptr;
        if (!nested) buttons |= QRect(b->mapTo(area, QPoint(0, 0)), b->size());
    }
    if (buttons.isNull()) return;
    // Never more than the window's own size: the rule makes no window larger than designed.
    area->setMinimumSize(std::min(buttons.right() + 1, area->width()),
                         std::min(buttons.bottom() + 1, area->height()));
}

}  // namespace forms
