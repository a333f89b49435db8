// Held keys (HeldKeys.h): one queue per owner, and the table of what becomes of it.
#include "forms/focus/HeldKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <list>
#include <vector>

#include "forms/Form.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "forms/focus/WindowLevel.h"
#include "forms/focus/X11Input.h"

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
struct Item {
    QPointer<QWidget> typedTo;  // the window the key reached
    bool commandsGo;            // a key with Ctrl or Alt is delivered too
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

// The keys of one owner: a window, or the next window (owner null, `next` set).
struct Queue {
    QPointer<QWidget> owner;
    bool next = false;
    bool ownerSet = false;  // a window owns it (a deleted owner leaves `owner` null)
    quint64 since = 0;      // the shows counted when the queue was made
    // A queue of the next window that a window gone handed on: no window typed to waits.
    bool follows = false;
    std::deque<Item> items;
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
    return window && window->property(kAnnouncedProperty).toBool();
}

// A window that takes keys held for it: the program's own, or a dialog it announced.
bool takesHeldKeys(const QWidget* window) {
    return window && !isNotice(window) && (isProgramWindow(window) || isAnnounced(window));
}

bool isClosing(const QWidget* window) {
    const auto* form = qobject_cast<const Form*>(window);
    return form && form->isClosing();
}

// The program's window a notice covers at a point of the screen, for a click given on the notice:
// the modal window where it is there (it lies over the windows it belongs to), else the active
// one, else the only one there; none where that cannot be told.
QWidget* coveredAt(const QPoint& global) {
    auto there = [&](QWidget* w) {
        return w && w->isVisible() && isProgramWindow(w) && !isNotice(w) &&
               windowFrame(*w).contains(global);
    };
    if (QWidget* top = modalTop(); there(top)) return top;
    if (QWidget* active = QApplication::activeWindow(); there(active)) return active;
    QWidget* only = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!there(w)) continue;
        if (only) return nullptr;
        only = w;
    }
    return only;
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
        !window->isEnabled() || isNotice(window) || isClosing(window)) {
        return false;
    }
    return !beneathModal(window);
}

class Holding : public QObject {
  public:
    static Holding& instance() {
        static auto* h = new Holding;
        return *h;
    }
    int count() const {
        size_t n = 0;
        for (const Queue& q : queues_) n += q.items.size();
        return static_cast<int>(n);
    }
    int shownWindows() const { return static_cast<int>(shownAt_.size()); }

    void expect(QWidget* window) {
        std::erase_if(expected_, [window](const Expected& e) { return !e.window || e.window == window; });
        expected_.push_back({window, false, shows_});
        // A key being delivered opens the window: what was typed after it is the window's.
        if (sending_.empty()) return;
        Queue* from = find(sending_.back());
        if (!from || from->items.empty() || from->owner == window) return;
        Queue& to = queueFor(window);
        qCDebug(lcKeys).noquote() << from->items.size() << "keys handed on to" << nameOf(window);
        to.items.insert(to.items.begin(), from->items.begin(), from->items.end());
        from->items.clear();
        prune();
    }
    // A dialog is announced (DialogComing) and has not shown yet.
    void dialogComing(bool coming) {
        dialogComing_ = coming;
        soon();
    }
    void notExpected(QWidget* window) {
        const auto it = std::find_if(expected_.begin(), expected_.end(),
                                     [window](const Expected& e) { return e.window == window; });
        if (it == expected_.end()) return soon();
        const bool shown = it->shown;
        expected_.erase(it);
        // It never came: nothing waits for it.
        if (!shown && !window->isVisible()) {
            drop([window](const Queue& q) { return q.owner == window; }, "never came");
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
                if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                    activated(static_cast<QWidget*>(watched));
                soon();
                return false;
            case QEvent::Hide:
                // A window minimised is still there: its keys wait for it.
                if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
                    !event->spontaneous())
                    hidden(static_cast<QWidget*>(watched));
                soon();
                return false;
            case QEvent::EnabledChange:
            case QEvent::FocusIn:
                soon();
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
            case QEvent::Timer:
                return pressBeneath(watched);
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
        if (scheduled_ || count() == 0) return;
        scheduled_ = true;
        QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
    }

  private:
    // Made on the first event it is given: the application's ChildAdded does not come back here.
    Holding() : QObject(qApp) {}

    Queue* find(const QWidget* owner) {
        for (Queue& q : queues_) {
            if (!q.next && q.owner == owner) return &q;
        }
        return nullptr;
    }
    Queue* nextQueue() {
        for (Queue& q : queues_) {
            if (q.next && !q.items.empty()) return &q;
        }
        return nullptr;
    }
    Queue& queueFor(QWidget* owner) {
        if (Queue* q = find(owner)) return *q;
        Queue q;
        q.owner = owner;
        q.ownerSet = true;
        q.since = shows_;
        queues_.push_back(std::move(q));
        return queues_.back();
    }
    Queue& newNext(bool follows) {
        Queue q;
        q.next = true;
        q.follows = follows;
        q.since = shows_;
        queues_.push_back(std::move(q));
        return queues_.back();
    }
    void prune() {
        queues_.remove_if([](const Queue& q) { return q.items.empty(); });
    }

    // Drops, with one beep, the queues `which` picks.
    template <class Pick>
    void drop(Pick which, const char* why) {
        bool any = false;
        for (Queue& q : queues_) {
            if (q.items.empty() || !which(q)) continue;
            qCDebug(lcKeys).noquote() << "dropped" << q.items.size() << "for"
                                      << (q.next ? QStringLiteral("the next window")
                                                 : nameOf(q.owner))
                                      << "-" << why;
            any = true;
            q.items.clear();
        }
        prune();
        if (any) Beep();
    }

    void shown(QWidget* window) {
        if (!shownAt_.contains(window)) {
            connect(window, &QObject::destroyed, this, [this](QObject* gone) {
                shownAt_.remove(gone);
                soon();
            });
        }
        shownAt_[window] = ++shows_;
        for (Expected& e : expected_) {
            if (e.window == window) e.shown = true;
        }
        if (isNotice(window)) return;
        if (isBox(window)) {
            // A box takes only keys typed after it shows.
            drop([](const Queue&) { return true; }, "a box showed");
            return;
        }
        // A window shown over the owners of other keys, that their own keys did not open.
        if (modalTop() == window) {
            drop([window](const Queue& q) {
                return q.owner && q.owner != window && q.owner->isVisible() &&
                       beneathModal(q.owner);
            }, "covered");
        }
        soon();
    }

    // Another window of the program took the activation: the clerk has left the windows shown
    // that keys wait for.
    void activated(QWidget* window) {
        if (!isProgramWindow(window) || isNotice(window)) return;
        drop([window](const Queue& q) {
            return q.owner && q.owner != window && q.owner->isVisible() && !isNotice(q.owner) &&
                   !beneathModal(q.owner);
        }, "left");
    }

    // A window hidden with keys still waiting for it hands them to the window that follows.
    void hidden(QWidget* window) {
        Queue* q = find(window);
        if (!q || q->items.empty() || shownAt_.value(window, 0) <= q->since) return;
        Queue& to = nextQueue() ? *nextQueue() : newNext(true);
        to.follows = true;
        to.items.insert(to.items.end(), q->items.begin(), q->items.end());
        q->items.clear();
        prune();
    }

    // The window being opened last, while it is not ready yet (the windows that are ready, or
    // came and went, are no longer being opened).
    QWidget* expectedNow() {
        std::erase_if(expected_, [](const Expected& e) {
            QWidget* w = e.window.data();
            return !w || (QApplication::activeWindow() == w && w->isEnabled()) ||
                   (e.shown && !w->isVisible());
        });
        return expected_.empty() ? nullptr : expected_.back().window.data();
    }
    bool coming(const QWidget* window) const {
        return std::any_of(expected_.begin(), expected_.end(),
                           [window](const Expected& e) { return e.window == window; });
    }
    quint64 expectedSince(const QWidget* window) const {
        for (const Expected& e : expected_) {
            if (e.window == window) return e.since;
        }
        return 0;
    }
    void notOpening(const QWidget* window) {
        std::erase_if(expected_, [window](const Expected& e) { return e.window == window; });
    }

    // Which key the press in progress is, and whether it was held: the toolkit offers a key typed
    // to a window first to the shortcuts (ShortcutOverride), then to the window, then to its
    // control; the first of them decides for the others. A window beneath a modal one gets the
    // override only: the toolkit takes the press from it.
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
        const bool held = hold(window, k, atWindow);
        decision_ = held ? Decision::Held : Decision::Passed;
        decidedKey_ = k->key();
        decidedModifiers_ = k->modifiers();
        if (!atWindow) decision_ = Decision::None;
        // A held key's override is taken, so that no shortcut of the window beneath runs.
        if (held && override) k->accept();
        return held;
    }

    bool clickUnderWay() const { return clicking_ && clicking_->isDown(); }

    // The owner of a key typed to `window` now: the queue it joins, or nullptr when it goes to the
    // window at once. `beep` is set for a key dropped instead.
    // `atWindow`: the window system gave the key to the window (a window hidden meanwhile gets it
    // when its focus is not handed on yet); a key sent to a control itself is the control's.
    Queue* ownerOf(QWidget* window, bool atWindow, bool& commandsGo, bool& dropIt) {
        commandsGo = true;
        dropIt = false;
        // The wait window takes no keys: they are for the window after it. Nor does a menu closed
        // by the command it ran, given keys typed on while it held the keyboard: they are for the
        // window the command opens, or the one that keeps the activation.
        if ((isProgramWindow(window) && isNotice(window)) || (atWindow && isClosedMenu(window)))
            return nextQueue() ? nextQueue() : &newNext(false);
        // A box, or any other window of the toolkit, answers its own keys.
        if (!takesHeldKeys(window)) return nullptr;
        if (beneathModal(window)) {
            QWidget* top = modalTop();
            // Typed before the box had the focus.
            if (isBox(top)) {
                dropIt = true;
                return nullptr;
            }
            return &queueFor(top);
        }
        QWidget* opening = expectedNow();
        if (opening == window) {
            // A key that reaches the window being opened is its own already.
            notOpening(window);
            opening = nullptr;
        }
        // A window shown since that one began to be opened (a window its load opened) takes its
        // own keys.
        if (opening && shownAt_.value(window, 0) > expectedSince(opening) && window->isVisible())
            opening = nullptr;
        if (opening) return &queueFor(opening);
        if (Queue* next = nextQueue()) return next;
        if (Queue* own = find(window); own && !own->items.empty()) return own;
        if (noticeShown() || clickUnderWay() || dialogComing_ || isClosing(window) ||
            (atWindow && !window->isVisible())) {
            return &newNext(false);
        }
        if (!window->isEnabled()) {
            commandsGo = false;
            return &newNext(false);
        }
        return nullptr;
    }

    bool hold(QWidget* window, const QKeyEvent* k, bool atWindow) {
        bool commandsGo = true;
        bool dropIt = false;
        Queue* q = ownerOf(window, atWindow, commandsGo, dropIt);
        if (dropIt) {
            qCDebug(lcKeys).noquote() << "dropped" << QKeySequence(k->keyCombination()).toString()
                                      << "typed beneath a box";
            if (!isModifierKey(k->key())) Beep();
            return true;
        }
        if (!q) return false;
        qCDebug(lcKeys).noquote() << "held" << QKeySequence(k->keyCombination()).toString()
                                  << "typed to" << nameOf(window) << "for"
                                  << (q->next ? QStringLiteral("the next window") : nameOf(q->owner));
        q->items.push_back({window, commandsGo, k->key(), k->modifiers(), k->text(),
                            k->isAutoRepeat(), static_cast<quint16>(k->count())});
        soon();
        return true;
    }

    // A click on a window of the program while the "Please Wait" of a busy spell is up, on a
    // window busy in a spell of its own (disabled: the wait window may be gone while the spell
    // goes on), or behind held keys, is held too: it acts on what the window shows once the
    // spell is over. A click on the wait window itself is the covered window's: the clerk aimed
    // at what lay beneath it.
    bool click(QObject* watched, const QMouseEvent* m) {
        if (!m->spontaneous() || !watched->isWidgetType()) return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!isProgramWindow(window)) return false;
        if (isNotice(window)) {
            window = coveredAt(m->globalPosition().toPoint());
            if (!window) return false;
        }
        Queue* q = nextQueue();
        if (!q && m->type() == QEvent::MouseButtonRelease && pressHeld_) {
            // The press was held: so is its release, whatever came between.
            q = &newNext(false);
        }
        if (!q && !noticeShown() && window->isEnabled()) {
            pressHeld_ = false;
            return false;
        }
        if (!q) q = &newNext(false);
        Item c{window, true, 0, m->modifiers(), {}, false, 1};
        c.mouse = m->type();
        c.global = m->globalPosition();
        c.button = m->button();
        c.buttons = m->buttons();
        q->items.push_back(c);
        pressHeld_ = m->type() != QEvent::MouseButtonRelease;
        qCDebug(lcKeys).noquote() << "held a click typed to" << nameOf(window);
        soon();
        return true;
    }

    // Clicks, the wheel and the close box of a window beneath a modal one do nothing (the
    // toolkit's modality takes what the window system sends; this takes what reaches the
    // controls in other ways); a click beeps and brings the modal window forward.
    static bool beneath(QObject* watched, QEvent* event) {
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

    // A button beneath a modal window pressed in a way that goes past the window system (an
    // assistive tool's press, which animates a click): its click does nothing.
    static bool pressBeneath(QObject* watched) {
        auto* b = qobject_cast<QAbstractButton*>(watched);
        if (!b || !b->isDown() || !beneathModal(b->window())) return false;
        b->setDown(false);
        Beep();
        return true;
    }

    static QWidget* activeProgramWindow() {
        QWidget* w = QApplication::activeWindow();
        return ready(w) && takesHeldKeys(w) ? w : nullptr;
    }

    // The window a queue of the next window goes to now, or nullptr while it waits. `dropIt` is
    // set when its first key can go nowhere.
    QWidget* nextWindow(const Queue& q, bool& dropIt) {
        dropIt = false;
        // Not while a notice, a click under way or an announcement says a window may come.
        if (noticeShown() || clickUnderWay() || dialogComing_) return nullptr;
        if (expectedNow()) return nullptr;
        QWidget* window = activeProgramWindow();
        if (!window) return nullptr;
        const Item& front = q.items.front();
        const bool opened = shownAt_.value(window, 0) > q.since;
        const bool typedToGone =
            !front.typedTo || !front.typedTo->isVisible() || isClosing(front.typedTo);
        if (opened || window == front.typedTo || typedToGone || q.follows) return window;
        dropIt = true;
        return nullptr;
    }

    // The queue to deliver from now and its window; nullptr when every queue waits.
    Queue* deliverable(QWidget*& window) {
        for (auto it = queues_.begin(); it != queues_.end(); ++it) {
            Queue& q = *it;
            if (q.items.empty()) continue;
            if (q.next) {
                bool dropIt = false;
                window = nextWindow(q, dropIt);
                if (dropIt) {
                    qCDebug(lcKeys).noquote() << "dropped: no window for"
                                              << q.items.size() << "keys";
                    q.items.clear();
                    Beep();
                    continue;
                }
                if (window) return &q;
                continue;
            }
            if (q.ownerSet && !q.owner) {
                // Deleted before it took them: to the window that follows.
                Queue moved = std::move(q);
                queues_.erase(it);
                Queue& to = nextQueue() ? *nextQueue() : newNext(true);
                to.follows = true;
                to.items.insert(to.items.end(), moved.items.begin(), moved.items.end());
                return deliverable(window);
            }
            if (ready(q.owner)) {
                window = q.owner;
                return &q;
            }
            expectedNow();
            if (!q.owner->isVisible() && !coming(q.owner)) {
                if (shownAt_.value(q.owner, 0) > q.since) {
                    // Gone after it showed: to the window that follows.
                    hidden(q.owner);
                    return deliverable(window);
                }
                qCDebug(lcKeys).noquote() << "dropped" << q.items.size() << "for"
                                          << nameOf(q.owner) << "- never came";
                q.items.clear();
                Beep();
            }
        }
        return nullptr;
    }

    void deliver() {
        scheduled_ = false;
        prune();
        if (queues_.empty()) return;
        if (!atRest()) {
            // Once the command under way is done (eventEnds).
            g_deferred = true;
            return;
        }
        // The wait window is up, or a button's click under way: the program is not done yet.
        if (noticeShown() || clickUnderWay()) return;
        // One key at a time: a key may open a window, start a busy spell or close its window.
        for (;;) {
            QWidget* window = nullptr;
            Queue* q = deliverable(window);
            if (!q) break;
            const Item k = q->items.front();
            q->items.pop_front();
            const bool gone = !k.typedTo || !k.typedTo->isVisible() || isClosing(k.typedTo);
            // The keys behind it are the window's from now on (a window it opens takes them over).
            QPointer<QWidget> owner = window;
            if (q->next && !q->items.empty()) {
                Queue& own = queueFor(window);
                if (&own != q) {
                    own.items.insert(own.items.begin(), q->items.begin(), q->items.end());
                    q->items.clear();
                }
            }
            prune();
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
            qCDebug(lcKeys).noquote()
                << "delivered" << QKeySequence(QKeyCombination(k.modifiers, Qt::Key(k.key))).toString()
                << "to" << nameOf(window);
            sending_.push_back(owner);
            send(window, k);
            sending_.pop_back();
        }
        prune();
    }

    // A held click, at the place of the screen it was given, on what the window shows there now;
    // a click on another window than the one it is for is dropped with a beep.
    static void sendClick(QWidget* window, const Item& c) {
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
    static void send(QWidget* window, const Item& k) {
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

    std::list<Queue> queues_;
    QHash<const QObject*, quint64> shownAt_;
    quint64 shows_ = 0;
    // The windows being opened, the last one latest.
    struct Expected {
        QPointer<QWidget> window;
        bool shown;     // it has shown since
        quint64 since;  // the shows counted when it was expected
    };
    std::vector<Expected> expected_;
    QPointer<QAbstractButton> clicking_;  // the button clicked by its access key last
    std::vector<QPointer<QWidget>> sending_;  // the owners whose keys are being delivered
    bool scheduled_ = false;
    bool dialogComing_ = false;
    bool pressHeld_ = false;
    Decision decision_ = Decision::None;
    int decidedKey_ = 0;
    Qt::KeyboardModifiers decidedModifiers_;
};

}  // namespace

bool isClosedMenu(const QWidget* window) {
    return window && !window->isVisible() && window->windowType() == Qt::Popup;
}

bool isBox(const QWidget* window) {
    return window && isPresenterDialog(window) && !isAnnounced(window);
}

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
        case QEvent::Timer:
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
    return Holding::instance().count() + x11::keptKeyCount();
}

int windowsShownForKeys() {
    return Holding::instance().shownWindows();
}

}  // namespace forms::focus
