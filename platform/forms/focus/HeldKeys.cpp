// Held keys (HeldKeys.h).
#include "forms/focus/HeldKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <deque>
#include <vector>

#include "forms/Form.h"
#include "forms/Presenter.h"
#include "forms/focus/WindowLevel.h"

// The toolkit's own way of offering a key to the shortcuts before the control (what it does for a
// key typed): exported by the toolkit's GUI library and declared in its test header.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);
QT_END_NAMESPACE

namespace forms::focus {

namespace {

// What is held and delivered, for a trace of a key that did not arrive (off unless enabled).
Q_LOGGING_CATEGORY(lcKeys, "rollwerk.keys", QtWarningMsg)

QString nameOf(const QObject* o) {
    if (!o) return QStringLiteral("-");
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                     : o->objectName();
}

// A key or a click held.
struct HeldKey {
    QPointer<QWidget> typedTo;    // the window the key reached
    QPointer<QWidget> heldFor;    // the window it is for (nullptr: the one typed to, or one after)
    bool forWindow;               // it was held for a window
    quint64 forShownAt;           // the shows counted for that window when the key was held
    quint64 heldAt;               // the shows counted when it was held
    bool commandsGo;              // a key with Ctrl or Alt is delivered too
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool autoRepeat;
    quint16 count;
    // A click (a press, release or double click of a mouse button) instead of a key.
    QEvent::Type mouse = QEvent::None;
    QPointF global{};
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons{};
};

// The depth of the events being handled, and the depths the loops waiting for input run at.
int g_depth = 0;
std::vector<int>& loops() {
    static std::vector<int> depths;
    return depths;
}
bool g_deferred = false;

// Handling an event right inside a loop that waits for input: no command is under way.
bool atRest() {
    const int base = loops().empty() ? 0 : loops().back();
    return g_depth <= base + 1;
}

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

bool isCommand(Qt::KeyboardModifiers m) {
    return m & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// A window shown without taking the activation is a notice (the wait window): it takes no keys
// of its own.
bool isNotice(const QWidget* window) {
    return window->testAttribute(Qt::WA_ShowWithoutActivating);
}

bool isProgramWindow(const QWidget* window) {
    return qobject_cast<const Form*>(window) != nullptr;
}

constexpr char kAnnouncedProperty[] = "rollwerkAnnouncedDialog";

// A dialog of the toolkit that the program opened at the clerk's command (expectDialog).
bool isAnnounced(const QWidget* window) {
    return window->property(kAnnouncedProperty).toBool();
}

// A notice of a busy spell is up.
bool noticeShown() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && isProgramWindow(w) && isNotice(w)) return true;
    }
    return false;
}

QWidget* widgetOf(QObject* window) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() == window) return w;
    }
    return nullptr;
}

// Whether `window` takes keys now.
bool ready(const QWidget* window) {
    if (!window || QApplication::activeWindow() != window || !window->isVisible() ||
        !window->isEnabled() || isNotice(window)) {
        return false;
    }
    if (const auto* form = qobject_cast<const Form*>(window); form && form->isClosing()) return false;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) return false;
    return !beneathModal(window);
}

class Holding : public QObject {
  public:
    static Holding& instance() {
        static auto* h = new Holding;
        return *h;
    }
    int count() const { return static_cast<int>(held_.size()); }
    int shownWindows() const { return static_cast<int>(shownAt_.size()); }

    void expect(QWidget* window) {
        expected_ = window;
        expectedSince_ = shows_;
    }
    // A dialog is announced (DialogComing) and has not shown yet.
    void dialogComing(bool coming) {
        dialogComing_ = coming;
        if (!coming && !held_.empty()) soon();
    }
    void notExpected(QWidget* window) {
        if (expected_ == window) expected_ = nullptr;
        for (HeldKey& k : held_) {
            if (k.heldFor == window && !window->isVisible()) k.heldFor = nullptr;
        }
        soon();
    }

    bool filter(QObject* watched, QEvent* event) {
        switch (event->type()) {
            case QEvent::Show:
                if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                    shown(static_cast<QWidget*>(watched));
                return false;
            case QEvent::WindowActivate:
            case QEvent::EnabledChange:
                // The window being opened has the focus: the keys typed from now on are its own.
                if (watched == expected_ && QApplication::activeWindow() == expected_ &&
                    expected_->isEnabled()) {
                    expected_ = nullptr;
                }
                if (!held_.empty()) soon();
                return false;
            case QEvent::Hide:
            case QEvent::FocusIn:
                if (!held_.empty()) soon();
                return false;
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress:
                return key(watched, static_cast<QKeyEvent*>(event));
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease:
                return beneath(watched, event) || click(watched, static_cast<QMouseEvent*>(event));
            case QEvent::Wheel:
            case QEvent::Close:
                return beneath(watched, event);
            case QEvent::Shortcut:
                // A button clicked by its access key shows itself pressed for a moment before
                // its click runs: keys typed meanwhile wait for what the click does.
                if (auto* b = qobject_cast<QAbstractButton*>(watched)) {
                    clicking_ = b;
                    connect(b, &QAbstractButton::released, this, [this] { soon(); },
                            Qt::SingleShotConnection);
                }
                return false;
            default:
                return false;
        }
    }

    void soon() {
        if (scheduled_) return;
        scheduled_ = true;
        QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
    }

  private:
    // Made on the first event it is given: the application's ChildAdded does not come back here.
    Holding() : QObject(qApp) {}

    void shown(QWidget* window) {
        if (!shownAt_.contains(window)) {
            connect(window, &QObject::destroyed, this,
                    [this](QObject* gone) { shownAt_.remove(gone); });
        }
        // A box or a window shown takes the keys typed from now on (a notice takes none).
        if (!isNotice(window) && (isProgramWindow(window) || isPresenterDialog(window)) &&
            window != expected_) {
            expect(window);
        }
        shownAt_[window] = ++shows_;
        if (!held_.empty()) soon();
    }

    // The window being opened, while it is not ready yet.
    QWidget* expectedNow() {
        if (!expected_) return nullptr;
        QWidget* w = expected_.data();
        const bool shownSince = shownAt_.value(w, 0) > expectedSince_;
        if ((QApplication::activeWindow() == w && w->isEnabled()) ||
            (shownSince && !w->isVisible())) {
            expected_ = nullptr;
            return nullptr;
        }
        return w;
    }

    // Which key the press in progress is, and whether it was held: the toolkit offers a key typed
    // to a window first to the shortcuts (ShortcutOverride), then to the window, then to its
    // control; the first of them decides for the others.
    enum class Decision { None, Held, Passed };

    bool key(QObject* watched, QKeyEvent* k) {
        if (!k->spontaneous()) return false;
        const bool atWindow = watched->isWindowType();
        const bool override = k->type() == QEvent::ShortcutOverride;
        if (override && !atWindow) return false;
        const bool same = k->key() == decidedKey_ && k->modifiers() == decidedModifiers_;
        if (!override && same && decision_ != Decision::None) {
            const Decision d = decision_;
            // The control's press is the last of the key.
            if (!atWindow || d == Decision::Held) decision_ = Decision::None;
            return d == Decision::Held;
        }
        QWidget* window = atWindow ? widgetOf(watched) : static_cast<QWidget*>(watched)->window();
        if (!window) return false;
        const bool held = hold(window, k);
        decision_ = held ? Decision::Held : Decision::Passed;
        decidedKey_ = k->key();
        decidedModifiers_ = k->modifiers();
        if (!atWindow) decision_ = Decision::None;
        // A held key's override is taken, so that no shortcut of the window beneath runs.
        if (held && override) k->accept();
        return held;
    }

    bool clickUnderWay() const { return clicking_ && clicking_->isDown(); }

    bool hold(QWidget* window, const QKeyEvent* k) {
        QWidget* heldFor = expectedNow();
        // A key that reaches the window being opened is its own already.
        if (heldFor == window) {
            expected_ = nullptr;
            heldFor = nullptr;
        }
        bool commandsGo = true;
        if (!heldFor && beneathModal(window)) heldFor = modalTop();
        if (!heldFor && !noticeShown() && held_.empty() && !clickUnderWay() && !dialogComing_) {
            // A message box (or any other dialog of the toolkit) answers its own keys.
            if (!isProgramWindow(window) || window->isEnabled()) return false;
            commandsGo = false;
        }
        qCDebug(lcKeys).noquote() << "held" << QKeySequence(k->keyCombination()).toString()
                                  << "typed to" << nameOf(window) << "for" << nameOf(heldFor);
        held_.push_back({window, heldFor, heldFor != nullptr, heldFor ? shownAt_.value(heldFor, 0) : 0,
                         shows_, commandsGo, k->key(), k->modifiers(), k->text(),
                         k->isAutoRepeat(), static_cast<quint16>(k->count())});
        soon();
        return true;
    }

    // A click on a window of the program while the "Please Wait" of a busy spell is up (or
    // behind held keys) is held too: it acts on what the window shows once the spell is over.
    bool click(QObject* watched, const QMouseEvent* m) {
        if (!m->spontaneous() || !watched->isWidgetType()) return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!isProgramWindow(window) || isNotice(window)) return false;
        if (!noticeShown() && held_.empty()) return false;
        HeldKey c{window, nullptr, false, 0, shows_, true, 0, m->modifiers(), {}, false, 1};
        c.mouse = m->type();
        c.global = m->globalPosition();
        c.button = m->button();
        c.buttons = m->buttons();
        held_.push_back(c);
        qCDebug(lcKeys).noquote() << "held a click typed to" << nameOf(window);
        soon();
        return true;
    }

    // Clicks, the wheel and the close box of a window beneath a modal one do nothing; a click
    // beeps and brings the modal window forward.
    bool beneath(QObject* watched, QEvent* event) {
        if (!event->spontaneous() || !watched->isWidgetType()) return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!beneathModal(window)) return false;
        if (event->type() == QEvent::MouseButtonPress) {
            Beep();
            if (QWidget* top = modalTop()) {
                top->raise();
                top->activateWindow();
            }
        }
        event->ignore();
        return true;
    }

    // A key held for a window that has come and gone (or was deleted) is for no window now.
    bool stillFor(const HeldKey& k) const {
        if (!k.forWindow) return false;
        if (!k.heldFor) return false;
        const QWidget* w = k.heldFor.data();
        return w->isVisible() || shownAt_.value(w, 0) <= k.forShownAt;
    }

    static QWidget* activeProgramWindow() {
        QWidget* w = QApplication::activeWindow();
        return ready(w) ? w : nullptr;
    }

    void deliver() {
        scheduled_ = false;
        if (held_.empty()) return;
        if (!atRest()) {
            // Once the command under way is done (eventEnds).
            g_deferred = true;
            return;
        }
        // The wait window is up, or a button's click under way: the program is not done yet.
        if (noticeShown() || clickUnderWay()) return;
        // One key at a time: a key may open a window, start a busy spell or push a key of its own.
        while (!held_.empty()) {
            const HeldKey& front = held_.front();
            QWidget* window = nullptr;
            if (stillFor(front)) {
                if (!ready(front.heldFor)) {
                    qCDebug(lcKeys).noquote() << "waiting for" << nameOf(front.heldFor);
                    return;
                }
                window = front.heldFor;
            } else {
                window = activeProgramWindow();
                if (!window) {
                    qCDebug(lcKeys).noquote() << "waiting: active" << nameOf(QApplication::activeWindow());
                    return;
                }
                // The window typed to, or a program window (or an announced dialog) opened
                // since, or the one that follows the window typed to once that is gone: never
                // another one that was there already.
                const bool opened = shownAt_.value(window, 0) > front.heldAt &&
                                    (isProgramWindow(window) || isAnnounced(window));
                const bool follows = typedToGone(front) && isProgramWindow(window);
                if (window != front.typedTo && !opened && !follows) {
                    qCDebug(lcKeys).noquote() << "dropped: not for" << nameOf(window);
                    held_.pop_front();
                    continue;
                }
            }
            const HeldKey k = held_.front();
            const bool gone = typedToGone(k);
            held_.pop_front();
            if (k.mouse != QEvent::None) {
                sendClick(window, k);
                continue;
            }
            if (isModifierKey(k.key)) continue;
            // A command given to a window busy in a spell of its own is dropped; one given to a
            // window on its way out is for the window that follows it.
            if (isCommand(k.modifiers) && !k.commandsGo && !gone) {
                Beep();
                continue;
            }
            qCDebug(lcKeys).noquote() << "delivered" << QKeySequence(QKeyCombination(k.modifiers, Qt::Key(k.key))).toString() << "to" << nameOf(window);
            send(window, k);
        }
    }

    static bool typedToGone(const HeldKey& k) {
        if (!k.typedTo || !k.typedTo->isVisible()) return true;
        const auto* form = qobject_cast<const Form*>(k.typedTo.data());
        return form && form->isClosing();
    }

    // A held click, at the place of the screen it was given, on what the window shows there now;
    // a click on another window than the one it is for is dropped with a beep.
    static void sendClick(QWidget* window, const HeldKey& c) {
        QWidget* at = QApplication::widgetAt(c.global.toPoint());
        if (!at || at->window() != window) {
            if (c.mouse == QEvent::MouseButtonPress) Beep();
            return;
        }
        qCDebug(lcKeys).noquote() << "delivered a click to" << nameOf(at);
        QMouseEvent e(c.mouse, at->mapFromGlobal(c.global), c.global, c.button, c.buttons,
                      c.modifiers);
        QApplication::sendEvent(at, &e);
    }

    static QWidget* targetIn(QWidget* window) {
        if (QWidget* popup = QApplication::activePopupWidget()) return popup;
        QWidget* target = QApplication::focusWidget();
        return target && target->window() == window ? target : window;
    }

    // As the toolkit delivers a key typed: the shortcuts first, then the control.
    static void send(QWidget* window, const HeldKey& k) {
        QPointer<QWidget> target = targetIn(window);
        if (!qt_sendShortcutOverrideEvent(target, 0, k.key, k.modifiers, k.text, k.autoRepeat,
                                          k.count) &&
            target) {
            QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text, k.autoRepeat, k.count);
            QApplication::sendEvent(target, &press);
        }
        QWidget* now = QApplication::activePopupWidget();
        if (!now) now = QApplication::focusWidget();
        if (now) {
            QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text, k.autoRepeat,
                              k.count);
            QApplication::sendEvent(now, &release);
        }
    }

    std::deque<HeldKey> held_;
    QHash<const QObject*, quint64> shownAt_;
    quint64 shows_ = 0;
    QPointer<QWidget> expected_;
    QPointer<QAbstractButton> clicking_;  // the button clicked by its access key last
    quint64 expectedSince_ = 0;
    bool scheduled_ = false;
    bool dialogComing_ = false;
    Decision decision_ = Decision::None;
    int decidedKey_ = 0;
    Qt::KeyboardModifiers decidedModifiers_;
};

}  // namespace

bool filterInput(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowActivate:
        case QEvent::EnabledChange:
        case QEvent::FocusIn:
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::Close:
        case QEvent::Shortcut:
            return Holding::instance().filter(watched, event);
        default:
            return false;
    }
}

void expectWindow(QWidget* window) {
    Holding::instance().expect(window);
}

void notExpected(QWidget* window) {
    Holding::instance().notExpected(window);
}

void expectDialog(QWidget* dialog) {
    dialog->setProperty(kAnnouncedProperty, true);
    Holding::instance().dialogComing(false);
    Holding::instance().expect(dialog);
}

DialogComing::DialogComing() {
    Holding::instance().dialogComing(true);
}

DialogComing::~DialogComing() {
    Holding::instance().dialogComing(false);
}

void eventBegins() {
    ++g_depth;
}

void eventEnds() {
    --g_depth;
    // The command that let the events through is done: back in the loop.
    const int base = loops().empty() ? 0 : loops().back();
    if (g_deferred && g_depth <= base) {
        g_deferred = false;
        Holding::instance().soon();
    }
}

int eventDepth() {
    return g_depth;
}

void waitingLoop(int depth) {
    loops().push_back(depth);
}

void waitingLoopEnds() {
    if (!loops().empty()) loops().pop_back();
}

void deliverHeldKeysSoon() {
    Holding::instance().soon();
}

int heldKeyCount() {
    return Holding::instance().count();
}

int windowsShownForKeys() {
    return Holding::instance().shownWindows();
}

}  // namespace forms::focus
