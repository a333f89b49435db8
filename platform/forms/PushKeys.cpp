#include "forms/PushKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "forms/Control.h"
#include "forms/focus/HeldKeys.h"

namespace forms {

namespace {

int g_pending = 0;
// The last pushed key delivered: the control it was pushed from and where it left the focus.
QPointer<QWidget> g_lastOrigin;
QPointer<QWidget> g_lastLanding;

class PushedTab : public QEvent {
  public:
    static QEvent::Type type() {
        static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
        return t;
    }
    PushedTab(bool backward, QWidget* origin)
        : QEvent(type()), backward(backward), origin(origin), hadOrigin(origin != nullptr) {}
    bool backward;
    QPointer<QWidget> origin;
    bool hadOrigin;
};

class Deliverer : public QObject {
  public:
    static Deliverer& instance() {
        static auto* d = new Deliverer;
        return *d;
    }
    bool event(QEvent* e) override {
        if (e->type() != PushedTab::type()) return QObject::event(e);
        --g_pending;
        // Keys held behind the pushed one go on once it has moved the focus.
        if (g_pending == 0) focus::deliverHeldKeysSoon();
        applyPendingTabOrder();
        auto* pushed = static_cast<PushedTab*>(e);
        QWidget* target = QApplication::focusWidget();
        if (!target) return true;
        if (pushed->hadOrigin && target != pushed->origin &&
            !(pushed->origin == g_lastOrigin && target == g_lastLanding)) {
            return true;  // the focus has moved since: the key is no longer its
        }
        const bool back = pushed->backward;
        const int key = back ? Qt::Key_Backtab : Qt::Key_Tab;
        const auto mods = back ? Qt::ShiftModifier : Qt::NoModifier;
        QKeyEvent press(QEvent::KeyPress, key, mods, QStringLiteral("\t"));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, QStringLiteral("\t"));
        if (QWidget* now = QApplication::focusWidget()) QApplication::sendEvent(now, &release);
        g_lastOrigin = pushed->origin;
        g_lastLanding = QApplication::focusWidget();
        return true;
    }

  private:
    Deliverer() : QObject(qApp) {}
};

}  // namespace

void pushTab(bool backward) {
    ++g_pending;
    QCoreApplication::postEvent(&Deliverer::instance(),
                                new PushedTab(backward, QApplication::focusWidget()));
}

int pendingPushedKeys() {
    return g_pending;
}

}  // namespace forms
