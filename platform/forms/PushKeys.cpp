#include "forms/PushKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "forms/Control.h"

namespace forms {

namespace {

int g_pending = 0;

class PushedTab : public QEvent {
  public:
    static QEvent::Type type() {
        static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
        return t;
    }
    explicit PushedTab(bool backward) : QEvent(type()), backward(backward) {}
    bool backward;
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
        applyPendingTabOrder();
        QWidget* target = QApplication::focusWidget();
        if (!target) return true;
        const bool back = static_cast<PushedTab*>(e)->backward;
        const int key = back ? Qt::Key_Backtab : Qt::Key_Tab;
        const auto mods = back ? Qt::ShiftModifier : Qt::NoModifier;
        QKeyEvent press(QEvent::KeyPress, key, mods, QStringLiteral("\t"));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, QStringLiteral("\t"));
        if (QWidget* now = QApplication::focusWidget()) QApplication::sendEvent(now, &release);
        return true;
    }

  private:
    Deliverer() : QObject(qApp) {}
};

}  // namespace

void pushTab(bool backward) {
    ++g_pending;
    QCoreApplication::postEvent(&Deliverer::instance(), new PushedTab(backward));
}

int pendingPushedKeys() {
    return g_pending;
}

}  // namespace forms
