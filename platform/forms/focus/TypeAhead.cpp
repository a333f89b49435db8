// Keys typed ahead (TypeAhead.h): the queue, the one rule for their owners, the switch of states.
#include "forms/focus/TypeAhead.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <vector>

#include "forms/Form.h"
#include "forms/Presenter.h"
#include "forms/UiJournal.h"
#include "forms/focus/WindowLevel.h"

namespace forms::focus {

namespace {

Q_LOGGING_CATEGORY(lcKeys, "rollwerk.keys", QtWarningMsg)

// How long a key the toolkit was given may stay with the screen reader's bridge (which holds each
// key until the screen reader answers, or its own call to it times out after 100 ms) before the
// next goes on: a key the screen reader keeps for itself never reaches the window.
constexpr int kWithTheScreenReaderMs = 1000;

// What the queue knows of a window of the program: the order of its events by the queue's count,
// and what it is as far as the keys go.
struct Facts {
    quint64 shown = 0;
    quint64 activated = 0;
    quint64 focused = 0;   // the window system's focus seen on it
    qint64 exposedMs = 0;  // first exposed since shown, for a window system that does not say
    bool byCommand = false;
    bool raised = false;  // raised on its own (a box)
};

enum class State { Ready, Coming, Drop, Gone };
struct Verdict {
    State state;
    const QWidget* about = nullptr;  // the window the beep is for: compared, never used
    const char* why = "";
};

struct Held {
    GivenKey key;
    quint64 heldAt = 0;
    bool decided = false;              // its owner is known
    QPointer<QWidget> owner;           // nullptr once decided: the next window
    const QWidget* ownerId = nullptr;  // to tell its keys once it is gone: compared, never used
    bool seen = false;                 // the owner has shown while the key waited
};

struct Opening {
    QPointer<QWidget> window;
    quint64 at;
};

// The top-level widget whose window is `window`.
QWidget* widgetOf(const QObject* window) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() == window) return w;
    }
    return nullptr;
}

bool noticeShown() {
    const QWidgetList all = QApplication::topLevelWidgets();
    return std::any_of(all.begin(), all.end(), [](const QWidget* w) {
        return w->isVisible() && isNotice(w) && qobject_cast<const Form*>(w);
    });
}

bool answersABox(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space ||
           key == Qt::Key_Escape;
}

// The queue. An object for its windows' key events, its timers and what it hears of; its state
// is the program's one.
class Queue : public QObject {
  public:
    KeySystem system;
    QHash<const QWidget*, Facts> facts;
    std::deque<Held> keys;
    std::vector<Opening> expected;
    std::vector<QPointer<QWidget>> askers;  // windows that ask the clerk during a wait
    std::vector<QPointer<QWidget>> aside;   // the notices stepped aside for them
    std::vector<QPointer<QWidget>> unread;  // boxes shown that do not take Return yet
    quint64 clock = 0;
    quint64 boxShownAt = 0;
    QPointer<QWidget> lastBox;
    const QWidget* lastBoxId = nullptr;
    QPointer<QAbstractButton> clicking;  // the button clicked by its access key last
    const QWidget* beepedFor = nullptr;
    quint64 beepedAt = 0;
    QTimer bound;  // the nearest bound on the window system's clock
    int dialogsComing = 0;
    quint64 comingSince = 0;   // when the announcement began
    int raisedScopes = 0;      // RaisedOnItsOwn scopes alive
    bool raisedTaken = false;  // their first window has come
    int heldOff = 0;           // InputHeldOff scopes alive
    // The keys the toolkit was given and has not delivered yet, by the window system's times.
    std::deque<qint64> withToolkit;
    bool mayChange = false;  // one of them is not plain (GivenKey)
    quint64 passes = 0;      // the keys given to the toolkit
    // The key given again and not back yet.
    bool inFlight = false;
    Held flying;
    bool scheduled = false;

    Queue() {
        bound.setSingleShot(true);
        connect(&bound, &QTimer::timeout, this, [] { soon(); });
    }
    // A key at a window's own events has passed every filter of the whole program's (the screen
    // reader's bridge holds a key there and posts it to the window again once the screen reader
    // has answered).
    bool eventFilter(QObject* watched, QEvent* event) override;
    void visibilityChanged(bool visible) {
        if (QWidget* w = visible ? nullptr : widgetOf(sender())) windowGoing(*w);
    }

    static void soon();
};

Queue& queue() {
    // No parent: a child of the application would tell the application's event filter of its
    // making, and the filter asks for the queue being made.
    static auto* q = new Queue;
    return *q;
}

// The facts of `w`, made on the first ask and gone with the window.
Facts& factsOf(const QWidget* w) {
    Queue& q = queue();
    auto it = q.facts.find(w);
    if (it != q.facts.end()) return *it;
    QObject::connect(w, &QObject::destroyed, &q, [w] {
        queue().facts.remove(w);
        // A key in flight to it will not come back.
        if (queue().inFlight && queue().flying.ownerId == w) keyLost();
    });
    return *q.facts.insert(w, {});
}
Facts known(const QWidget* w) {
    return w ? queue().facts.value(w) : Facts{};
}

// The window system's clock.
qint64 now() {
    if (queue().system.now) return queue().system.now();
    static QElapsedTimer steady;
    if (!steady.isValid()) steady.start();
    return steady.elapsed();
}
// The window system's time of the map of `w`, shown now (0: not mapped yet).
qint64 mappedAt(const QWidget* w) {
    if (!w || !w->isVisible()) return 0;
    const KeySystem& s = queue().system;
    return s.mappedAt ? s.mappedAt(*w) : known(w).exposedMs;
}
// Whether the window system's clock is still before `at`; if so, the queue looks again then.
bool before(qint64 at) {
    const qint64 left = at - now();
    if (left <= 0) return false;
    QTimer& bound = queue().bound;
    if (!bound.isActive() || bound.remainingTime() > left) bound.start(int(left));
    return true;
}
// Whether `box` takes Return, Space and Escape struck at `time`: from kBoxReadyMs after its map,
// both by the window system's clock, however late the program reads the key.
bool boxTakes(const QWidget* box, qint64 time) {
    const qint64 mapped = mappedAt(box);
    return !isBox(box) || (mapped != 0 && time - mapped >= kBoxReadyMs);
}

bool screenReaderListens() {
    const KeySystem& s = queue().system;
    return s.screenReader ? s.screenReader() : QAccessible::isActive();
}
bool focused(const QWidget& w) {
    return !queue().system.focused || queue().system.focused(w);
}
bool clickUnderWay() {
    return queue().clicking && queue().clicking->isDown();
}

// One beep for the keys dropped for one window as it showed last, or beneath one box; none for a
// release alone (the key was struck before, its press given on or beeped for).
void drop(const QWidget* about, const char* why, bool press = true) {
    qCDebug(lcKeys) << "dropped a key:" << why << (press ? "" : "(a release)");
    Queue& q = queue();
    const quint64 shown = known(about).shown;
    if (!press || (about && about == q.beepedFor && shown == q.beepedAt)) return;
    q.beepedFor = about;
    q.beepedAt = shown;
    Beep();
}

// The toolkit was given a key: the next waits until it has delivered it (its window sees it, or
// it acted as a shortcut) or has had its turn to (two rounds of the event loop: a key it drops, a
// release to a window beneath a modal one, is never seen); with a screen reader listening, until
// the screen reader's bridge has had kWithTheScreenReaderMs to give it back. The bridge keeps the
// order of the keys it holds and gives each back to its window, whose focus then takes it: a
// plain key goes on at once behind plain keys it holds (mayFollow).
void settled() {
    queue().withToolkit.clear();
    queue().mayChange = false;
}
void passed(const GivenKey& k) {
    Queue& q = queue();
    q.withToolkit.push_back(k.time);
    q.mayChange = q.mayChange || !k.plain;
    const quint64 pass = ++q.passes;
    const auto later = [](std::function<void()> f) {
        QMetaObject::invokeMethod(&queue(), std::move(f), Qt::QueuedConnection);
    };
    later([pass, later] {
        later([pass] {
            if (queue().withToolkit.empty() || queue().passes != pass) return;
            if (!screenReaderListens()) return focusMoved();
            qCDebug(lcKeys) << "a key is with the screen reader";
            QTimer::singleShot(kWithTheScreenReaderMs, &queue(), [pass] {
                if (queue().passes != pass) return;
                settled();
                focusMoved();
            });
        });
    });
}
// The toolkit delivered the oldest key it was given: the next may go on. The window system's time
// of that key (now, for a key the queue did not see).
qint64 delivered() {
    Queue& q = queue();
    if (q.withToolkit.empty()) return now();
    const qint64 struck = q.withToolkit.front();
    q.withToolkit.pop_front();
    if (q.withToolkit.empty()) q.mayChange = false;
    focusMoved();
    return struck;
}
// Whether `k` may go to the toolkit now: when it has delivered every key it was given; with a
// screen reader listening, a plain key also behind plain keys the bridge still holds.
bool mayFollow(const GivenKey& k) {
    return queue().withToolkit.empty() || (k.plain && !queue().mayChange && screenReaderListens());
}

// A window of the program's own, or a dialog its command opened: it waits for keys held for it.
// A box, a menu and help answer their own.
bool takesHeldKeys(const QWidget* w) {
    return !isBox(w) && (qobject_cast<const Form*>(w) || known(w).byCommand);
}
// The active window of the program that takes keys held for it.
QWidget* activeWindow() {
    QWidget* w = QApplication::activeWindow();
    return w && takesHeldKeys(w) && !isNotice(w) ? w : nullptr;
}

bool ready(const QWidget* w) {
    if (!w || !w->isVisible()) return false;
    // Menus and lists take the keys while they are open (the toolkit gives them to the top one).
    if (w->windowType() == Qt::Popup) return QApplication::activePopupWidget();
    const auto* form = qobject_cast<const Form*>(w);
    return w->isEnabled() && !isNotice(w) && !(form && form->isClosing()) &&
           QApplication::activeWindow() == w && !beneathModal(w) &&
           (focused(*w) || QApplication::activePopupWidget());
}

// The window manager will not activate `w`, shown: it says so, or leaves it without the focus
// for kRefusedAfterMs after mapping it.
bool refused(const QWidget* w) {
    const Facts f = known(w);
    if (f.focused > f.shown) return false;
    const KeySystem& s = queue().system;
    if (s.demandsAttention && s.demandsAttention(*w)) return true;
    const qint64 mapped = mappedAt(w);
    return mapped != 0 && !before(mapped + kRefusedAfterMs);
}

// The window being opened last that is not ready yet (one that is ready, came and went, was
// deleted, showed without the activation or was refused it is no longer being opened). One
// activated since and left already came, even when no key looked while it was ready: the keys
// typed to the window the clerk went back to are that window's.
const Opening* opening() {
    std::vector<Opening>& e = queue().expected;
    std::erase_if(e, [](const Opening& o) {
        if (!o.window || ready(o.window)) return true;
        const Facts f = known(o.window);
        const bool left = f.activated > o.at && QApplication::activeWindow() != o.window;
        if (!o.window->isVisible()) return f.shown > o.at || left;
        return isNotice(o.window) || refused(o.window) || left;
    });
    return e.empty() ? nullptr : &e.back();
}
bool isExpected(const QWidget* w) {
    const std::vector<Opening>& e = queue().expected;
    return std::any_of(e.begin(), e.end(), [w](const Opening& o) { return o.window == w; });
}

bool own(Held& h, QWidget* owner) {
    h.decided = true;
    h.owner = owner;
    h.ownerId = owner;
    h.seen = owner && owner->isVisible();
    return true;
}

// The one rule for the window a key waits for. False: it goes nowhere (dropped).
bool decide(Held& h) {
    QWidget* to = h.key.to;
    if (const Opening* o = opening()) {
        const bool shownSince = to && to != o->window && known(to).shown > o->at;
        if (!shownSince || !ready(to)) return own(h, o->window);
    }
    QWidget* modal = QApplication::activeModalWidget();
    const bool underModal = beneath(to, modal) || (!to && modal);
    if (underModal && isBox(modal)) {
        // Typed before the box showed: it takes only keys typed to it.
        drop(modal, "typed beneath a box", h.key.press);
        return false;
    }
    // A box takes the keys typed to it, whatever notice is up.
    if (to && to->isVisible() && isBox(to)) return own(h, to);
    // Something is about to change what takes the keys.
    if (noticeShown() || queue().dialogsComing > 0 || clickUnderWay()) return own(h, nullptr);
    if (underModal) return own(h, modal);
    if (!to || !to->isVisible() || isNotice(to) || !to->isEnabled()) return own(h, nullptr);
    return own(h, to);
}

// The one switch of states (TypeAhead.h's table).
Verdict verdict(Held& h) {
    const Queue& q = queue();
    if (q.boxShownAt > h.heldAt && (!h.ownerId || q.lastBox != h.owner))
        return {State::Drop, q.lastBoxId, "a box came over its own"};
    if (!h.ownerId) {
        if (noticeShown() || clickUnderWay() || opening()) return {State::Coming};
        QWidget* active = activeWindow();
        // An announced dialog takes them once it shows.
        if (q.dialogsComing > 0 && known(active).shown < q.comingSince) return {State::Coming};
        return {ready(active) ? State::Ready : State::Coming};
    }
    QWidget* w = h.owner;
    if (!w || !w->isVisible()) {
        if (h.seen) return {State::Gone};
        if (w && isExpected(w)) return {State::Coming};
        return {State::Drop, h.ownerId, "its window never came"};
    }
    h.seen = true;
    if (isNotice(w)) return {State::Gone};
    if (beneathModal(w)) {
        const bool byBox = q.boxShownAt > h.heldAt && q.lastBox;
        return {State::Drop, byBox ? q.lastBoxId : QApplication::activeModalWidget(), "covered"};
    }
    // A button clicked by its access key: what its click does decides where the keys go.
    if (clickUnderWay() && q.clicking->window() == w) return {State::Coming};
    if (ready(w)) return {State::Ready};
    // Left by the clerk: it had the focus since it showed, and another window was activated after.
    const Facts f = known(w);
    const QWidget* active = activeWindow();
    if (active && active != w && f.focused > f.shown && known(active).activated > f.focused)
        return {State::Drop, h.ownerId, "the clerk left its window"};
    // Typed for that window: never another's.
    if (refused(w)) return {State::Drop, h.ownerId, "the window manager keeps it inactive"};
    return {State::Coming};
}

// The journal says when each box shown takes Return, Space and Escape (by the window system's
// clock), once the window system has mapped it.
void journalBoxes() {
    std::erase_if(queue().unread, [](const QPointer<QWidget>& box) {
        if (!box || !box->isVisible()) return true;
        const qint64 mapped = mappedAt(box);
        if (mapped == 0 || before(mapped + kBoxReadyMs)) return false;
        journalShown("keys", box->windowTitle(), QString());
        return true;
    });
}

// What becomes of each key held; the first ready one is given again.
void deliver() {
    Queue& q = queue();
    q.scheduled = false;
    journalBoxes();
    if (q.inFlight || (!q.withToolkit.empty() && (q.mayChange || !screenReaderListens())) ||
        q.heldOff > 0 || !q.system.giveAgain)
        return;
    for (auto it = q.keys.begin(); it != q.keys.end();) {
        Held& h = *it;
        if (!h.decided && !decide(h)) {
            it = q.keys.erase(it);
            continue;
        }
        const Verdict v = verdict(h);
        if (v.state == State::Coming) {
            ++it;
        } else if (v.state == State::Gone) {
            own(h, nullptr);
        } else if (v.state == State::Drop) {
            drop(v.about, v.why, h.key.press);
            it = q.keys.erase(it);
        } else {
            if (!mayFollow(h.key)) return;
            QWidget* to = h.ownerId ? h.owner.data() : activeWindow();
            own(h, to);
            q.flying = std::move(h);
            q.inFlight = true;
            q.keys.erase(it);
            qCDebug(lcKeys) << "given again to" << to;
            q.system.giveAgain(*to, q.flying.key);
            return;
        }
    }
}

void Queue::soon() {
    Queue& q = queue();
    if (std::exchange(q.scheduled, true)) return;
    QMetaObject::invokeMethod(&q, &deliver, Qt::QueuedConnection);
}

// A wait is announced: a notice is up, or one the program still shows stepped aside.
bool waitAnnounced() {
    std::erase_if(queue().aside, [](const QPointer<QWidget>& n) {
        const auto* form = qobject_cast<const Form*>(n.data());
        return !form || !form->Loaded() || form->isVisible();
    });
    return noticeShown() || !queue().aside.empty();
}
bool askerUp() {
    std::erase_if(queue().askers, [](const QPointer<QWidget>& a) { return !a || !a->isVisible(); });
    return !queue().askers.empty();
}
bool isAsking(const QWidget* w) {
    const auto& a = queue().askers;
    return std::find(a.begin(), a.end(), w) != a.end();
}
// The notices up go aside while a window asks the clerk: nothing covers what it asks.
void stepAside() {
    if (!askerUp()) return;
    for (QWidget* n : QApplication::topLevelWidgets()) {
        if (!n->isVisible() || !isNotice(n) || !qobject_cast<Form*>(n)) continue;
        qCDebug(lcKeys) << "the notice steps aside for a window that asks the clerk";
        queue().aside.emplace_back(n);
        n->hide();
    }
}
// Once no window asks the clerk any more, the notices the program still shows come back.
void comeBackSoon() {
    QMetaObject::invokeMethod(
        &queue(),
        [] {
            if (askerUp() || !waitAnnounced()) return;
            for (const QPointer<QWidget>& n : std::exchange(queue().aside, {})) {
                n->show();
                n->raise();
            }
        },
        Qt::QueuedConnection);
}
// A window of the program opened or shown while a wait is announced asks the clerk (a print run's
// choice of report, a box): it is raised on its own, what was typed during the wait dropped with a
// beep, and the notice steps aside for it. One opened before the wait began (a window whose load
// announces one) is not.
bool asksTheClerk(QWidget* w) {
    if (isAsking(w)) return true;
    if (isNotice(w) || isExpected(w) || !qobject_cast<QDialog*>(w) || !waitAnnounced())
        return false;
    queue().askers.emplace_back(w);
    factsOf(w).raised = true;
    QObject::connect(w, &QObject::destroyed, &queue(), [] { comeBackSoon(); });
    return true;
}
void shown(QWidget* w) {
    Queue& q = queue();
    // Its keys seen at its window's own events (eventFilter); its going before the window system
    // hears of it (windowGoing).
    if (QWindow* handle = w->windowHandle()) {
        handle->installEventFilter(&q);
        QObject::connect(handle, &QWindow::visibleChanged, &q, &Queue::visibilityChanged,
                         Qt::UniqueConnection);
    }
    if (isNotice(w)) {
        // Shown again while a window asks the clerk: it stays aside.
        if (askerUp()) QMetaObject::invokeMethod(&q, &stepAside, Qt::QueuedConnection);
    } else if (asksTheClerk(w)) {
        stepAside();
    }
    if (q.raisedScopes > 0 && !q.raisedTaken && !isNotice(w) && !isBox(w)) {
        q.raisedTaken = true;
        factsOf(w).raised = true;
    }
    factsOf(w).shown = ++q.clock;
    for (Held& h : q.keys) h.seen = h.seen || h.owner == w;
    if (isBox(w)) {
        // A box takes only keys typed after it shows; Return, Space and Escape a moment later.
        q.boxShownAt = q.clock;
        q.lastBox = w;
        q.lastBoxId = w;
        q.unread.emplace_back(w);
    }
    Queue::soon();
}

// `window` is being opened: the keys held for the window it belongs to, behind the key or click
// given there that opens it, are its own.
void handOver(QWidget* window) {
    QWidget* parent = window->parentWidget();
    QWidget* opener = parent ? parent->window() : ownerWindow();
    if (!opener || opener == window) return;
    for (Held& h : queue().keys) {
        if (!h.decided || h.owner != opener) continue;
        qCDebug(lcKeys) << "a key held for" << opener << "goes to" << window;
        own(h, window);
    }
}

// The window the focus goes to when `window` goes (windowGoing).
QWidget* comesBackTo(const QWidget& window) {
    if (const Opening* o = opening(); o && o->window != &window && o->window->isVisible())
        return o->window;
    const QWindow* handle = window.windowHandle();
    const QWindow* up = handle ? handle->transientParent() : nullptr;
    QWidget* owner = up ? widgetOf(up) : nullptr;
    if (!owner || !mappedAt(owner) || isNotice(owner)) return nullptr;
    // Beneath another modal window the focus is that window's: the window manager's to give.
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != &window && beneath(owner, modal) ? nullptr : owner;
}

bool Queue::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    // The toolkit delivers the oldest key it was given, and the next may go on. A box refuses
    // Return, Space and Escape struck before it could be read, however the key came; a key the
    // bridge gives back to a window a box has come over since is dropped (it was typed before the
    // box showed).
    const qint64 struck = delivered();
    QWidget* top = event->type() == QEvent::KeyPress ? widgetOf(watched) : nullptr;
    if (top && !event->spontaneous() && beneathModal(top)) {
        drop(QApplication::activeModalWidget(), "given back beneath a window come since");
        return true;
    }
    if (!top || !answersABox(static_cast<QKeyEvent*>(event)->key()) || boxTakes(top, struck))
        return false;
    drop(top, "struck before the box could be read");
    return true;
}

}  // namespace

bool filterInput(QObject* watched, QEvent* event) {
    Queue& q = queue();
    auto* w = qobject_cast<QWidget*>(watched);
    const bool window = w && w->isWindow();
    switch (event->type()) {
        case QEvent::Show:
            // The program's showing of a window, not the window system's mapping of it.
            if (window && !event->spontaneous()) shown(w);
            return false;
        case QEvent::Expose:
            // Mapped: the time of the map, for a window system that does not tell it.
            if (auto* handle = qobject_cast<QWindow*>(watched); handle && handle->isExposed()) {
                QWidget* top = widgetOf(handle);
                if (top && known(top).exposedMs == 0)
                    factsOf(top).exposedMs = std::max<qint64>(1, now());
                Queue::soon();
            }
            return false;
        case QEvent::WindowActivate:
            if (window) {
                factsOf(w).activated = ++q.clock;
                if (w->isVisible() && focused(*w)) factsOf(w).focused = ++q.clock;
            }
            Queue::soon();
            return false;
        case QEvent::Hide:
            if (window && !event->spontaneous()) {
                factsOf(w).exposedMs = 0;
                if (isAsking(w)) comeBackSoon();
            }
            Queue::soon();
            return false;
        case QEvent::EnabledChange:
            Queue::soon();
            return false;
        case QEvent::Shortcut:
            // The key acted as a shortcut.
            delivered();
            // A button clicked by its access key shows itself pressed a moment before its click
            // runs: keys typed meanwhile wait for what the click does.
            if (auto* b = qobject_cast<QAbstractButton*>(watched)) {
                q.clicking = b;
                QObject::connect(
                    b, &QAbstractButton::released, &q, [] { Queue::soon(); },
                    Qt::SingleShotConnection);
            }
            return false;
        default:
            return false;
    }
}

void setKeySystem(KeySystem system) {
    Queue& q = queue();
    q.system = std::move(system);
    q.keys.clear();  // nothing held carries over to another window system
    settled();
    q.inFlight = false;
}

bool keyGiven(const GivenKey& key) {
    Queue& q = queue();
    Held h;
    h.key = key;
    if (h.key.time == 0) h.key.time = now();
    h.heldAt = ++q.clock;
    // A key before it is still to act (the toolkit has it, or it goes to its window next): whose
    // this one is is decided once that one has acted.
    const auto behind = [&q] {
        return !q.keys.empty() &&
               (!q.keys.back().decided || verdict(q.keys.back()).state == State::Ready);
    };
    if (mayFollow(key) && !q.inFlight && !behind()) {
        if (!decide(h)) return true;
        if (q.keys.empty() && h.ownerId && h.owner == key.to &&
            (ready(key.to) || !takesHeldKeys(key.to))) {
            passed(h.key);
            return false;
        }
    }
    qCDebug(lcKeys) << "held a key typed to" << key.to;
    q.keys.push_back(std::move(h));
    Queue::soon();
    return true;
}

bool keyBack() {
    Queue& q = queue();
    if (!std::exchange(q.inFlight, false)) return false;
    // Judged again by what became of its window on the way: covered by a box or a modal window
    // (the toolkit would refuse it silently), left, hidden (the toolkit would give it to the
    // window it focuses next) or not ready yet.
    const Verdict v = verdict(q.flying);
    if (v.state == State::Ready) {
        passed(q.flying.key);
        return true;
    }
    if (v.state == State::Drop) {
        drop(v.about, v.why, q.flying.key.press);
    } else {
        if (v.state == State::Gone) own(q.flying, nullptr);
        q.keys.push_front(std::move(q.flying));
    }
    Queue::soon();
    return false;
}

void keyLost() {
    Queue& q = queue();
    if (!std::exchange(q.inFlight, false)) return;
    drop(q.flying.ownerId, "it did not come back", q.flying.key.press);
    Queue::soon();
}

void clockMoved() {
    Queue::soon();
}

void focusMoved() {
    // The screen reader's bridge gives back what it holds whatever the focus did.
    if (!screenReaderListens()) settled();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && focused(*w)) factsOf(w).focused = ++queue().clock;
    }
    Queue::soon();
}

void expectWindow(QWidget* window) {
    Queue& q = queue();
    std::erase_if(q.expected, [](const Opening& o) { return !o.window; });
    if (asksTheClerk(window) || known(window).raised) return;
    if (q.raisedScopes > 0 && !q.raisedTaken) {
        // Shown after a wait the program announced: only what is typed to it is its own.
        q.raisedTaken = true;
        factsOf(window).raised = true;
        return;
    }
    // Once, from the first call (its load, then its modal show).
    if (!isExpected(window)) {
        q.expected.push_back({window, ++q.clock});
        handOver(window);
    }
    Queue::soon();
}

void notExpected(QWidget* window) {
    std::erase_if(queue().expected, [window](const Opening& o) { return o.window == window; });
    Queue::soon();
}

void windowGoing(QWidget& window) {
    const KeySystem& s = queue().system;
    if (!s.takeFocus || !s.focused || window.windowType() == Qt::Popup || !s.focused(window))
        return;
    QWidget* next = comesBackTo(window);
    if (!next) return;
    qCDebug(lcKeys) << "the focus goes from" << &window << "to" << next;
    s.takeFocus(*next);
}

void markOpenedByCommand(QWidget* dialog) {
    factsOf(dialog).byCommand = true;
}

bool isBox(const QWidget* window) {
    const Facts f = known(window);
    return window && ((isPresenterDialog(window) && !f.byCommand) || f.raised);
}

bool focusedSinceActivated(const QWidget* window) {
    const Facts f = known(window);
    return f.focused > f.activated;
}

bool isNotice(const QWidget* window) {
    return window->testAttribute(Qt::WA_ShowWithoutActivating);
}

bool beneath(const QWidget* w, const QWidget* modal) {
    if (!modal || !w) return false;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p == modal) return false;
    }
    const QWindow* up = w->windowHandle();
    return !(up && modal->windowHandle() &&
             modal->windowHandle()->isAncestorOf(up, QWindow::IncludeTransients));
}

bool beneathModal(const QWidget* w) {
    return beneath(w, QApplication::activeModalWidget());
}

bool boxTakesKeys(const QWidget* box) {
    return boxTakes(box, now());
}

RaisedOnItsOwn::RaisedOnItsOwn() {
    if (queue().raisedScopes++ == 0) queue().raisedTaken = false;
}

RaisedOnItsOwn::~RaisedOnItsOwn() {
    --queue().raisedScopes;
}

InputHeldOff::InputHeldOff() {
    ++queue().heldOff;
}

InputHeldOff::~InputHeldOff() {
    if (--queue().heldOff == 0) Queue::soon();
}

DialogComing::DialogComing() {
    if (queue().dialogsComing++ == 0) queue().comingSince = ++queue().clock;
}

DialogComing::~DialogComing() {
    --queue().dialogsComing;
    Queue::soon();
}

int heldKeyCount() {
    return static_cast<int>(queue().keys.size()) + (queue().inFlight ? 1 : 0);
}

}  // namespace forms::focus
