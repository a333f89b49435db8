// The program-wide filter of the windows' events (WindowEvents.h).
#include "forms/focus/WindowEvents.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>
#include <vector>

#include "forms/Form.h"
#include "forms/Presenter.h"
#include "forms/focus/TypeAhead.h"
#include "forms/focus/WindowLevel.h"
#include "forms/focus/X11Input.h"

namespace forms::focus {

// Activations follow the activation events, which every platform sends in the order the windows
// change (the focus-window signal comes before them under some window managers, after elsewhere).
// No window of the program active counts as coming from outside, except while a box's return is
// under way: a window manager slow to hand the activation back leaves the program a moment without
// an active window (before the toolkit activates the window, or before the manager does again);
// where the window system reports its focus, until it focused it. Shortcut overrides: under X11
// a line edit takes Ctrl+E (end of line) for itself, and the window's Clos&e never ran.
class WindowEvents : public QObject {
  public:
    static WindowEvents& instance() {
        static auto* events = new WindowEvents;
        return *events;
    }
    bool cameFromPresenterDialog() const { return previousWasPresenter_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (filterInput(watched, event)) return true;
        switch (event->type()) {
            case QEvent::WindowActivate:
                if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow()) {
                    noteActivated(w);
                    previousWasPresenter_ = lastWasPresenter_;
                    lastWasPresenter_ = isPresenterDialog(w);
                    lastActive_ = w;
                    returning_ = previousWasPresenter_ && !lastWasPresenter_;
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

  private:
    WindowEvents() : QObject(qApp) {
        qApp->installEventFilter(this);
        x11::install();
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
            // A window that has gone (a box that closed) leaves the activation to the next one;
            // a window still shown has lost it, unless its return from a box is under way.
            if (w || !lastActive_ || !lastActive_->isVisible()) return;
            lastWasPresenter_ = returning_ && !focusedSinceActivated(lastActive_);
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
            connect(form, &QObject::destroyed, this, &WindowEvents::forget, Qt::UniqueConnection);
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
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
            return false;
        auto* form = qobject_cast<Form*>(w->window());
        if (!form || form == w || form->isEnabled()) return false;
        QFocusEvent asDeactivation(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(w, &asDeactivation);
        return true;
    }

    QPointer<QWidget> lastActive_;       // the window active now (or last)
    bool lastWasPresenter_ = false;      // it is a presenter dialog
    bool previousWasPresenter_ = false;  // the one active before it was
    bool returning_ = false;             // it came back from a box
    void forget(QObject* window) { actions_.remove(window); }

    QHash<const QObject*, std::vector<QPointer<QAction>>> actions_;
};

void watchWindowEvents() {
    WindowEvents::instance();
}

bool activationCameFromBox() {
    return WindowEvents::instance().cameFromPresenterDialog();
}

}  // namespace forms::focus
