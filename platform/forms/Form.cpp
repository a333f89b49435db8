#include "forms/Form.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QChildEvent>
#include <QHash>
#include <QSet>
#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QMenuBar>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "forms/Buttons.h"
#include "forms/Menu.h"
#include "forms/Presenter.h"
#include "forms/Scoped.h"
#include "forms/Screen.h"
#include "forms/TabStrip.h"
#include "forms/Twips.h"
#include "forms/UiJournal.h"
#include "forms/focus/HeldKeys.h"
#include "forms/focus/PageFocus.h"
#include "forms/focus/WindowLevel.h"

namespace forms {

// The one program-wide filter of the windows' events, made by the first window. Each event kind
// has one concern, so no concern depends on another's place in an order of filters:
//  - activations (WindowActivate): whether the window active before the one being activated is
//    one of the presenter's dialogs. Closing a message box gives the activation back to its
//    window, and that is no new activation of the window. Followed through the activation
//    events, which every platform sends in the order the windows change; the focus-window signal
//    comes before them under some window managers and after them elsewhere. No window of the
//    program active (the user is in another program) counts as coming from outside, except while
//    a box's return to its window is under way: a window manager slow to hand the activation back
//    after a box closed leaves the program a moment without an active window (before the window
//    is activated, or after the toolkit activated it itself and before the manager does so
//    again). Where the window system reports its own focus (X11), the return is under way until
//    it has focused that window.
//  - input first: keys typed before the window they are for is ready are held, and the windows
//    beneath a modal one take no input (focus/HeldKeys.h, focus/WindowLevel.h).
//  - shortcut overrides: a window's menu shortcuts come before the editing keys of the box that
//    has the focus (under X11 a line edit takes Ctrl+E, end of line, for itself and the window's
//    Clos&e never ran). Each window's actions are looked up once and kept until an action is
//    added or removed.
//  - focus losses: the focus loss of a disabled window's control is a loss of activation (see
//    Form.h); and every focus change is remembered by the control's window.
class WindowEvents : public QObject, public QAbstractNativeEventFilter {
  public:
    static WindowEvents& instance() {
        static auto* events = new WindowEvents;
        return *events;
    }
    bool cameFromPresenterDialog() const { return previousWasPresenter_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (focus::filterInput(watched, event)) return true;
        switch (event->type()) {
            case QEvent::WindowActivate:
                if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
                    auto* w = static_cast<QWidget*>(watched);
                    previousWasPresenter_ = lastWasPresenter_;
                    lastWasPresenter_ = isPresenterDialog(w);
                    lastActive_ = w;
                    returning_ = previousWasPresenter_ && !lastWasPresenter_ &&
                                 systemFocusSeen_ && systemFocus_ != w->internalWinId();
                }
                return false;
            case QEvent::ShortcutOverride:
                return menuShortcutFirst(watched, event);
            case QEvent::FocusOut:
                return focusOutOfDisabledWindow(watched, event);
            case QEvent::ChildAdded:
            case QEvent::ChildRemoved:
                // A menu item or a button's key made or removed: the windows' actions anew.
                if (qobject_cast<QAction*>(static_cast<QChildEvent*>(event)->child()))
                    actions_.clear();
                return false;
            default:
                return false;
        }
    }

    // An X11 FocusIn (wire code 9; the detail byte 5 is a focus that only follows the pointer):
    // the window system has focused that window.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* bytes = static_cast<const unsigned char*>(message);
        if ((bytes[0] & 0x7f) != 9 || bytes[1] == 5) return false;
        quint32 window = 0;
        std::memcpy(&window, bytes + 4, sizeof window);
        systemFocusSeen_ = true;
        systemFocus_ = window;
        if (lastActive_ && lastActive_->internalWinId() == window) returning_ = false;
        return false;
    }

  private:
    WindowEvents() : QObject(qApp) {
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
            // A window that has gone (a box that closed) leaves the activation to the next one;
            // a window still shown has lost it, unless its return from a box is under way.
            if (w || !lastActive_ || !lastActive_->isVisible()) return;
            lastWasPresenter_ = returning_;
        });
        connect(qApp, &QApplication::focusChanged, this, [](QWidget*, QWidget* now) {
            if (!now) return;
            auto* form = qobject_cast<Form*>(now->window());
            if (!form || form == now) return;
            form->lastFocus_ = now;
            // The style draws the focus mark once the focus has moved by key; a clerk needs to
            // see it however it came.
            form->setAttribute(Qt::WA_KeyboardFocusChange);
        });
    }

    bool menuShortcutFirst(QObject* watched, QEvent* event) {
        if (!watched->isWidgetType()) return false;
        auto* form = qobject_cast<Form*>(static_cast<QWidget*>(watched)->window());
        if (!form || !form->hasMenus()) return false;
        auto it = actions_.find(form);
        if (it == actions_.end()) {
            std::vector<QPointer<QAction>> found;
            for (QAction* a : form->findChildren<QAction*>()) {
                if (!a->shortcuts().isEmpty()) found.emplace_back(a);
            }
            it = actions_.insert(form, found);
            // Once per window, however often its actions are looked up anew.
            if (!watched_.contains(form)) {
                watched_.insert(form);
                connect(form, &QObject::destroyed, this, [this, form] {
                    actions_.remove(form);
                    watched_.remove(form);
                });
            }
        }
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QPointer<QAction>& a : *it) {
            if (a && a->isEnabled() && a->isVisible() && a->shortcuts().contains(pressed)) {
                // Left unaccepted, the key goes on to the window's shortcut.
                event->ignore();
                return true;
            }
        }
        return false;
    }

    static bool focusOutOfDisabledWindow(QObject* watched, QEvent* event) {
        if (!watched->isWidgetType()) return false;
        auto* focusOut = static_cast<QFocusEvent*>(event);
        if (focusOut->reason() == Qt::ActiveWindowFocusReason) return false;
        auto* w = static_cast<QWidget*>(watched);
        auto* form = qobject_cast<Form*>(w->window());
        if (!form || form == w || form->isEnabled()) return false;
        QFocusEvent asDeactivation(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(w, &asDeactivation);
        return true;
    }

    QPointer<QWidget> lastActive_;       // the window active now (or last)
    bool lastWasPresenter_ = false;      // it is a presenter dialog
    bool previousWasPresenter_ = false;  // the one active before it was
    bool returning_ = false;             // it came back from a box; not yet focused by the system
    bool systemFocusSeen_ = false;       // the window system reports its focus
    WId systemFocus_ = 0;                // the window it focused last
    QHash<const QObject*, std::vector<QPointer<QAction>>> actions_;
    QSet<const QObject*> watched_;  // the windows whose end forgets their actions
};

Form::Form(QWidget* parent) : Ctl<QDialog>(parent) {
    // A window with a close box and a title, no "?" button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(false);
    WindowEvents::instance();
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
}

void Form::Show(int modal) {
    // Keys typed from here on are the window's, its load included.
    focus::expectWindow(this);
    Load();
    if (!loaded_) {  // Form_Load unloaded the window again
        focus::notExpected(this);
        return;
    }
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
    focus::expectWindow(this);
    Load();
    if (!loaded_) {
        focus::notExpected(this);
        return;
    }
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
    if (cancel) {
        focus::deliverHeldKeysSoon();
        return false;
    }
    loaded_ = false;
    if (modalDepth_ > 0) {
        QDialog::done(0);
    } else {
        hide();
    }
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
                [this, fromOwnBox = WindowEvents::instance().cameFromPresenterDialog()] {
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
        return QString(b->text()).remove(QLatin1Char('&')).trimmed().compare(
                   QLatin1String(word), Qt::CaseInsensitive) == 0;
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
    if (leastSizeKept_ || event->spontaneous()) return;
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
