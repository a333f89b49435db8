#include "forms/TypeAhead.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "forms/Form.h"
#include "forms/PushKeys.h"

namespace forms {

namespace {

struct HeldKey {
    QPointer<QWidget> typedTo;  // the window the key reached
    quint64 heldAt;             // the shows counted when it was held
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool autoRepeat;
    quint16 count;
};

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

class EarlyKeys : public QObject {
  public:
    static EarlyKeys& instance() {
        static auto* keys = new EarlyKeys;
        return *keys;
    }
    int count() const { return static_cast<int>(held_.size()); }

    bool filter(QObject* watched, QEvent* event) {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow() && qobject_cast<Form*>(watched)) {
            if (!shownAt_.contains(watched)) {
                connect(watched, &QObject::destroyed, this,
                        [this](QObject* gone) { shownAt_.remove(gone); });
            }
            shownAt_[watched] = ++shows_;
            return false;
        }
        // A release types nothing: only presses are held.
        if (event->type() != QEvent::KeyPress || !event->spontaneous() || !watched->isWidgetType())
            return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        const bool programWindow = qobject_cast<Form*>(window) != nullptr;
        // A message box (or any other dialog of the toolkit) answers its own keys.
        if (!programWindow) return false;
        if (held_.empty() && window->isEnabled() && !isNotice(window)) return false;
        auto* k = static_cast<QKeyEvent*>(event);
        held_.push_back({window, shows_, k->key(), k->modifiers(), k->text(), k->isAutoRepeat(),
                         static_cast<quint16>(k->count())});
        // Once the window is ready again (the pushed keys posted before it delivered), and then
        // as long as keys wait.
        QMetaObject::invokeMethod(
            this, [this] { deliver(); }, Qt::QueuedConnection);
        if (!timer_.isActive()) timer_.start();
        return true;
    }

    int shownWindows() const { return static_cast<int>(shownAt_.size()); }

  private:
    EarlyKeys() : QObject(qApp) {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] { deliver(); });
    }

    // The window that takes the held keys now, or nullptr while none is ready.
    // A window shown without taking the activation is a notice (the wait window): it takes no
    // keys of its own.
    static bool isNotice(const QWidget* window) {
        return window->testAttribute(Qt::WA_ShowWithoutActivating);
    }

    static QWidget* readyWindow() {
        QWidget* window = QApplication::activeWindow();
        if (!qobject_cast<Form*>(window) || !window->isEnabled() || !window->isVisible() ||
            isNotice(window)) {
            return nullptr;
        }
        if (pendingPushedKeys() > 0) return nullptr;
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) {
            return nullptr;
        }
        return window;
    }

    void deliver() {
        if (delivering_) return;
        delivering_ = true;
        // One key at a time: a key may start a busy spell or push a key of its own.
        while (!held_.empty()) {
            QWidget* window = readyWindow();
            if (!window) break;
            const HeldKey k = held_.front();
            held_.erase(held_.begin());
            if (isModifierKey(k.key) ||
                (k.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                continue;
            }
            // Only the window typed to, or one opened since: never one that was there already.
            if (window != k.typedTo && shownAt_.value(window, 0) <= k.heldAt) continue;
            QWidget* target = QApplication::focusWidget();
            if (!target || target->window() != window) target = window;
            QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text, k.autoRepeat, k.count);
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text, k.autoRepeat,
                              k.count);
            if (QWidget* now = QApplication::focusWidget()) QApplication::sendEvent(now, &release);
        }
        if (held_.empty()) timer_.stop();
        delivering_ = false;
    }

    std::vector<HeldKey> held_;
    QHash<const QObject*, quint64> shownAt_;
    quint64 shows_ = 0;
    QTimer timer_;
    bool delivering_ = false;
};

}  // namespace

bool holdEarlyKey(QObject* watched, QEvent* event) {
    return EarlyKeys::instance().filter(watched, event);
}

int windowsShownForKeys() {
    return EarlyKeys::instance().shownWindows();
}

int heldKeyCount() {
    return EarlyKeys::instance().count();
}

}  // namespace forms
