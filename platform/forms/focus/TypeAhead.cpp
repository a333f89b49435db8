// Keys typed ahead (TypeAhead.h): the queue, the one rule for their owners, the table of states.
#include "forms/focus/TypeAhead.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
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

// The order of events, by the queue's count.
constexpr char kShownAt[] = "rollwerkShownAt";
constexpr char kActivatedAt[] = "rollwerkActivatedAt";
constexpr char kFocusedAt[] = "rollwerkFocusedAt";  // the window system's focus seen on it
// Times by the window system's clock (ms).
// First on the screen since it was shown, for a window system that does not say (KeySystem).
constexpr char kMappedMs[] = "rollwerkMappedMs";
constexpr char kOpenedByCommand[] = "rollwerkOpenedByCommand";
constexpr char kRaisedOnItsOwn[] = "rollwerkRaisedOnItsOwn";
// How often a wait on the clock looks again (a test's clock moves without telling).
constexpr int kLookAgainMs = 100;
// How long a key the toolkit was given may stay with the screen reader's bridge (which holds each
// key until the screen reader answers, or its own call to it times out after 100 ms) before the
// next goes on: a key the screen reader keeps for itself never reaches the window.
constexpr int kWithTheScreenReaderMs = 1000;

quint64 stamp(const QWidget* w, const char* which) {
    return w ? w->property(which).toULongLong() : 0;
}
qint64 stampMs(const QWidget* w, const char* which) {
    return w ? w->property(which).toLongLong() : 0;
}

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

// A window of the program's own, or a dialog its command opened: it waits for keys held for it.
// A box, a menu and help answer their own.
bool takesHeldKeys(const QWidget* w) {
    return !isBox(w) && (qobject_cast<const Form*>(w) || w->property(kOpenedByCommand).toBool());
}

enum class State { Ready, Coming, Never, Left, Covered, Gone, Refused };

struct Held {
    GivenKey key;
    quint64 heldAt = 0;
    bool decided = false;  // its owner is known
    bool next = false;     // the next window's, else `owner`'s
    QPointer<QWidget> owner;
    const QWidget* ownerId = nullptr;  // to tell its keys once it is gone: compared, never used
    bool seen = false;                 // the owner has shown while the key waited
};

class Queue : public QObject {
  public:
    static Queue& instance() {
        // No parent: a child of the application would tell the application's event filter of
        // its making, and the filter asks for the queue being made.
        static auto* q = new Queue;
        return *q;
    }

    KeySystem system;
    int dialogsComing = 0;
    quint64 comingSince = 0;  // when the announcement began
    quint64 clock = 0;
    int raisedScopes = 0;      // RaisedOnItsOwn scopes alive
    int inputHeldOff = 0;      // InputHeldOff scopes alive
    bool raisedTaken = false;  // their first window has come

    void replaceSystem(KeySystem s) {
        system = std::move(s);
        keys_.clear();  // nothing held carries over to another window system
        settled();
        inFlightTo_ = nullptr;
    }
    // The window system's clock.
    qint64 now() const {
        if (system.now) return system.now();
        static QElapsedTimer steady;
        if (!steady.isValid()) steady.start();
        return steady.elapsed();
    }
    int count() const { return static_cast<int>(keys_.size()) + (inFlightTo_ ? 1 : 0); }
    // The window system's time of the map of `w`, shown now (0: not mapped yet).
    qint64 mappedAt(const QWidget* w) const {
        if (!w || !w->isVisible()) return 0;
        return system.mappedAt ? system.mappedAt(*w) : stampMs(w, kMappedMs);
    }
    // Whether `box` takes Return, Space and Escape struck at `time`: from kBoxReadyMs after its
    // map, both by the window system's clock, however late the program reads the key.
    bool boxTakes(const QWidget* box, qint64 time) const {
        if (!isBox(box)) return true;
        const qint64 mapped = mappedAt(box);
        return mapped != 0 && time - mapped >= kBoxReadyMs;
    }

    bool given(const GivenKey& k) {
        Held h;
        h.key = k;
        if (h.key.time == 0) h.key.time = now();
        h.heldAt = ++clock;
        // A key before it is still to act (the toolkit has it, or it goes to its window next):
        // whose this one is is decided once that one has acted.
        if (!mayFollow(k) || inFlightTo_ ||
            (!keys_.empty() && (!keys_.back().decided || stateOf(keys_.back()) == State::Ready)))
            return hold(std::move(h));
        if (!decide(h)) return true;
        if (keys_.empty() && !h.next && h.owner == k.to && k.to &&
            (ready(k.to) || !takesHeldKeys(k.to))) {
            passed(k.plain, h.key.time);
            return false;
        }
        return hold(std::move(h));
    }

    void back() {
        inFlightTo_ = nullptr;
        passed(inFlightPlain_, inFlightTime_);
    }
    // The key given again did not come back by the window system's answer after it.
    void lost() {
        if (!inFlightTo_) return;
        drop(inFlightTo_, stamp(inFlightTo_, kShownAt), "it did not come back");
        inFlightTo_ = nullptr;
        soon();
    }

    void expect(QWidget* window) {
        std::erase_if(expected_, [](const Opening& o) { return !o.window; });
        if (asksTheClerk(window) || window->property(kRaisedOnItsOwn).toBool()) return;
        if (raisedScopes > 0 && !raisedTaken) {
            // Shown after a wait the program announced: only what is typed to it is its own.
            raisedTaken = true;
            window->setProperty(kRaisedOnItsOwn, true);
            return;
        }
        // Once, from the first call (its load, then its modal show).
        if (!isExpected(window)) {
            expected_.push_back({window, ++clock});
            handOver(window);
        }
        soon();
    }
    void notExpected(QWidget* window) {
        std::erase_if(expected_, [window](const Opening& o) { return o.window == window; });
        soon();
    }
    // The window system's focus moved: the toolkit routes the keys anew.
    void focusMoved() {
        // The screen reader's bridge gives back what it holds whatever the focus did.
        if (!screenReaderListens()) settled();
        for (QWidget* w : QApplication::topLevelWidgets()) noteFocus(w);
        soon();
    }
    void soon() {
        if (scheduled_) return;
        scheduled_ = true;
        QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
    }

    bool filter(QObject* watched, QEvent* event) {
        auto* w = qobject_cast<QWidget*>(watched);
        switch (event->type()) {
            case QEvent::Show:
                // The program's showing of a window, not the window system's mapping of it.
                if (w && w->isWindow() && !event->spontaneous()) shown(w);
                return false;
            case QEvent::Expose:
                // The window system has mapped it: from now on it is waited for a bounded time.
                if (auto* window = qobject_cast<QWindow*>(watched); window && window->isExposed()) {
                    QWidget* top = widgetOf(window);
                    if (top && stampMs(top, kMappedMs) == 0)
                        top->setProperty(kMappedMs, std::max<qint64>(1, now()));
                }
                return false;
            case QEvent::WindowActivate:
                if (w && w->isWindow()) {
                    w->setProperty(kActivatedAt, ++clock);
                    noteFocus(w);
                }
                soon();
                return false;
            case QEvent::Hide:
                if (w && w->isWindow() && !event->spontaneous()) {
                    w->setProperty(kMappedMs, 0);
                    if (isAsking(w)) comeBackSoon();
                }
                [[fallthrough]];
            case QEvent::EnabledChange:
                soon();
                return false;
            case QEvent::Shortcut:
                // The key acted as a shortcut.
                delivered();
                // A button clicked by its access key shows itself pressed a moment before its
                // click runs: keys typed meanwhile wait for what the click does.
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

    // A key at a window's own events has passed every filter of the whole program's (the screen
    // reader's bridge holds a key there and posts it to the window again once the screen reader
    // has answered): the toolkit delivers the oldest key it was given, and the next may go on. A
    // box refuses Return, Space and Escape struck before it could be read, however the key came;
    // a key the bridge gives back to a window a box has come over since is dropped (it was typed
    // before the box showed).
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        const qint64 struck = delivered();
        QWidget* top = event->type() == QEvent::KeyPress ? widgetOf(watched) : nullptr;
        if (top && !event->spontaneous() && beneathModal(top)) {
            const QWidget* modal = QApplication::activeModalWidget();
            drop(modal, stamp(modal, kShownAt), "given back beneath a window come since");
            return true;
        }
        return top && refusedByBox(top, static_cast<QKeyEvent*>(event)->key(), struck);
    }

    // The window system's focus, on `window` about to hide, to the window being opened once it is
    // mapped (windowGoing).
    void going(QWidget& window) {
        if (!system.takeFocus || !system.holdFocusFor || !system.focused ||
            !system.focused(window))
            return;
        const Opening* o = opening();
        QPointer<QWidget> next = o ? o->window : nullptr;
        if (!next || next == &window || !next->isVisible()) return;
        // The window manager may focus the next window while the one going is still up: a modal
        // one would have the toolkit give the activation back to it.
        system.holdFocusFor(next);
        QElapsedTimer waited;
        waited.start();
        {
            InputHeldOff heldOff;
            // Each pass sleeps until an event comes, the tick's at the latest.
            QTimer tick;
            tick.start(10);
            while (!mapped(next) && waited.elapsed() < kMapWaitMs)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                                QEventLoop::WaitForMoreEvents);
        }
        if (!mapped(next)) {
            system.holdFocusFor(nullptr);
            return;
        }
        qCDebug(lcKeys) << "the focus goes from" << &window << "to" << next.data();
        system.takeFocus(*next);
    }

    // `window` is being unmapped (its window is hidden, and the window system not told yet): with
    // the window system's focus on it, the focus goes first to the window the clerk comes back to,
    // mapped already: the window being opened, else the window it belongs to. Between one
    // window's unmapping and the window manager's focusing of the next, the window system gives
    // the keys struck to no window of the program.
    void hiding(QWidget& window) {
        if (!system.takeFocus || !system.focused || window.windowType() == Qt::Popup ||
            !system.focused(window))
            return;
        QWidget* next = returnsTo(window);
        if (!next) return;
        qCDebug(lcKeys) << "the focus goes from" << &window << "to" << next;
        system.takeFocus(*next);
    }

  private:
    struct Opening {
        QPointer<QWidget> window;
        quint64 at;
    };

    void visibilityChanged(bool visible) {
        if (QWidget* w = visible ? nullptr : widgetOf(sender())) hiding(*w);
    }
    static bool mapped(const QWidget* w) {
        return w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed();
    }
    // The mapped window the focus goes back to when `window` goes (hiding).
    QWidget* returnsTo(const QWidget& window) {
        if (const Opening* o = opening(); o && o->window != &window && mapped(o->window))
            return o->window;
        const QWindow* handle = window.windowHandle();
        const QWindow* up = handle ? handle->transientParent() : nullptr;
        QWidget* owner = up ? widgetOf(up) : nullptr;
        if (!mapped(owner) || isNotice(owner)) return nullptr;
        // Beneath another modal window the focus is that window's: the window manager's to give.
        const QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != &window && beneath(owner, modal)) return nullptr;
        return owner;
    }

    Queue() {
        lookAgain_.setSingleShot(true);
        connect(&lookAgain_, &QTimer::timeout, this, [this] { soon(); });
    }

    // The toolkit was given a key: the next waits until it has delivered it (its window sees it,
    // or it acted as a shortcut) or has had its turn to (two rounds of the event loop: a key it
    // drops, a release to a window beneath a modal one, is never seen); with a screen reader
    // listening, until the screen reader's bridge has had kWithTheScreenReaderMs to give it back.
    // The bridge keeps the order of the keys it holds and gives each back to its window, whose
    // focus then takes it: a plain key goes on at once behind plain keys it holds (mayFollow).
    void passed(bool plain, qint64 time) {
        ++withToolkit_;
        struckAt_.push_back(time);
        if (!plain) mayChange_ = true;
        const quint64 pass = ++passes_;
        auto later = [this](std::function<void()> f) {
            QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
        };
        later([this, pass, later] { later([this, pass] { notSeen(pass); }); });
    }
    // The key given to the toolkit as `pass` has had its two rounds without being seen.
    void notSeen(quint64 pass) {
        if (withToolkit_ == 0 || passes_ != pass) return;
        if (!screenReaderListens()) return focusMoved();
        qCDebug(lcKeys) << "a key is with the screen reader";
        QTimer::singleShot(kWithTheScreenReaderMs, this, [this, pass] {
            if (passes_ != pass) return;
            settled();
            focusMoved();
        });
    }
    // The toolkit delivered the oldest key it was given: the next may go on. The window
    // system's time of that key (now, for a key the queue did not see).
    qint64 delivered() {
        if (withToolkit_ == 0) return now();
        const qint64 struck = struckAt_.empty() ? now() : struckAt_.front();
        if (!struckAt_.empty()) struckAt_.pop_front();
        if (--withToolkit_ == 0) mayChange_ = false;
        focusMoved();
        return struck;
    }
    void settled() {
        withToolkit_ = 0;
        struckAt_.clear();
        mayChange_ = false;
    }
    // Whether `k` may go to the toolkit now: when it has delivered every key it was given; with a
    // screen reader listening, a plain key also behind plain keys the bridge still holds.
    bool mayFollow(const GivenKey& k) const {
        return withToolkit_ == 0 || (k.plain && !mayChange_ && screenReaderListens());
    }

    bool screenReaderListens() const {
        return system.screenReader ? system.screenReader() : QAccessible::isActive();
    }
    bool clickUnderWay() const { return clicking_ && clicking_->isDown(); }
    bool focused(const QWidget& w) const { return !system.focused || system.focused(w); }
    void noteFocus(QWidget* w) {
        if (w->isVisible() && focused(*w)) w->setProperty(kFocusedAt, ++clock);
    }

    // The window manager will not activate `w`, shown: it says so, or leaves it without the
    // focus for kRefusedAfterMs after mapping it.
    bool refused(const QWidget* w) {
        if (stamp(w, kFocusedAt) > stamp(w, kShownAt)) return false;
        if (system.demandsAttention && system.demandsAttention(*w)) return true;
        const qint64 mapped = mappedAt(w);
        if (mapped == 0) return false;
        const qint64 left = mapped + kRefusedAfterMs - now();
        if (left <= 0) return true;
        lookAgain(left);
        return false;
    }
    // deliver() again within `ms`, at most kLookAgainMs from now.
    void lookAgain(qint64 ms) {
        if (lookAgain_.isActive()) return;
        lookAgain_.start(int(std::clamp<qint64>(ms, 1, kLookAgainMs)));
    }

    // `window` is being opened: the keys held for the window it belongs to, behind the key or
    // click given there that opens it, are its own.
    void handOver(QWidget* window) {
        QWidget* parent = window->parentWidget();
        QWidget* opener = parent ? parent->window() : ownerWindow();
        if (!opener || opener == window) return;
        for (Held& h : keys_) {
            if (!h.decided || h.next || h.owner != opener) continue;
            qCDebug(lcKeys) << "a key held for" << opener << "goes to" << window;
            own(h, window);
        }
    }

    bool ready(const QWidget* w) const {
        if (!w || !w->isVisible()) return false;
        // Menus and lists take the keys while they are open (the toolkit gives them to the top
        // one).
        if (w->windowType() == Qt::Popup) return QApplication::activePopupWidget();
        const auto* form = qobject_cast<const Form*>(w);
        return w->isEnabled() && !isNotice(w) && !(form && form->isClosing()) &&
               QApplication::activeWindow() == w && !beneathModal(w) &&
               (focused(*w) || QApplication::activePopupWidget());
    }

    // The window being opened last that is not ready yet (one that is ready, came and went, was
    // deleted, showed without the activation or was refused it is no longer being opened). One
    // activated since and left already came, even when no key looked while it was ready: the keys
    // typed to the window the clerk went back to are that window's.
    const Opening* opening() {
        std::erase_if(expected_, [this](const Opening& o) {
            return !o.window || ready(o.window) || (o.window->isVisible() && isNotice(o.window)) ||
                   (!o.window->isVisible() && stamp(o.window, kShownAt) > o.at) ||
                   (stamp(o.window, kActivatedAt) > o.at &&
                    QApplication::activeWindow() != o.window) ||
                   (o.window->isVisible() && refused(o.window));
        });
        return expected_.empty() ? nullptr : &expected_.back();
    }
    bool isExpected(const QWidget* w) const {
        return std::any_of(expected_.begin(), expected_.end(),
                           [w](const Opening& o) { return o.window == w; });
    }

    // The active window of the program that takes keys held for it.
    static QWidget* activeWindow() {
        QWidget* w = QApplication::activeWindow();
        return w && takesHeldKeys(w) && !isNotice(w) ? w : nullptr;
    }

    static bool own(Held& h, QWidget* owner) {
        h.decided = true;
        h.next = !owner;
        h.owner = owner;
        h.ownerId = owner;
        h.seen = owner && owner->isVisible();
        return true;
    }

    // The one rule for the window a key waits for. False: it goes nowhere (dropped).
    bool decide(Held& h) {
        QWidget* to = h.key.to;
        if (const Opening* o = opening()) {
            const bool shownSince = to && to != o->window && stamp(to, kShownAt) > o->at;
            if (!shownSince || !ready(to)) return own(h, o->window);
        }
        QWidget* modal = QApplication::activeModalWidget();
        const bool underModal = beneath(to, modal) || (!to && modal);
        if (underModal && isBox(modal)) {
            // Typed before the box showed: it takes only keys typed to it.
            drop(modal, stamp(modal, kShownAt), "typed beneath a box", h.key.press);
            return false;
        }
        // A box takes the keys typed to it, whatever notice is up.
        if (to && to->isVisible() && isBox(to)) return own(h, to);
        // Something is about to change what takes the keys.
        if (noticeShown() || dialogsComing > 0 || clickUnderWay()) return own(h, nullptr);
        if (underModal) return own(h, modal);
        if (!to || !to->isVisible() || isNotice(to) || !to->isEnabled()) return own(h, nullptr);
        return own(h, to);
    }

    State stateOf(Held& h) {
        if (boxShownAt_ > h.heldAt && (h.next || lastBox_ != h.owner)) return State::Covered;
        if (h.next) {
            if (noticeShown() || clickUnderWay() || opening()) return State::Coming;
            QWidget* active = activeWindow();
            // An announced dialog takes them once it shows.
            if (dialogsComing > 0 && stamp(active, kShownAt) < comingSince) return State::Coming;
            return ready(active) ? State::Ready : State::Coming;
        }
        QWidget* w = h.owner;
        if (!w || !w->isVisible()) {
            if (h.seen) return State::Gone;
            return w && isExpected(w) ? State::Coming : State::Never;
        }
        h.seen = true;
        if (isNotice(w)) return State::Gone;
        if (beneathModal(w)) return State::Covered;
        // A button clicked by its access key: what its click does decides where the keys go.
        if (clickUnderWay() && clicking_->window() == w) return State::Coming;
        if (ready(w)) return State::Ready;
        // Left by the clerk: it had the focus since it showed, and another window was activated
        // after that.
        QWidget* active = activeWindow();
        const quint64 focusedAt = stamp(w, kFocusedAt);
        if (active && active != w && focusedAt > stamp(w, kShownAt) &&
            stamp(active, kActivatedAt) > focusedAt)
            return State::Left;
        if (refused(w)) return State::Refused;
        return State::Coming;
    }

    // A wait is announced: a notice is up, or one the program still shows stepped aside.
    bool waitAnnounced() {
        std::erase_if(aside_, [](const QPointer<QWidget>& n) {
            const auto* form = qobject_cast<const Form*>(n.data());
            return !form || !form->Loaded() || form->isVisible();
        });
        return noticeShown() || !aside_.empty();
    }
    bool isAsking(const QWidget* w) const {
        return std::find(askers_.begin(), askers_.end(), w) != askers_.end();
    }
    bool askerUp() {
        std::erase_if(askers_, [](const QPointer<QWidget>& a) { return !a || !a->isVisible(); });
        return !askers_.empty();
    }
    // A window of the program opened or shown while a wait is announced asks the clerk (a print
    // run's choice of report, a box): it is raised on its own, what was typed during the wait
    // dropped with a beep, and the notice steps aside for it. One opened before the wait began
    // (a window whose load announces one) is not.
    bool asksTheClerk(QWidget* w) {
        if (isAsking(w)) return true;
        if (isNotice(w) || isExpected(w) || !qobject_cast<QDialog*>(w) || !waitAnnounced())
            return false;
        std::erase_if(askers_, [](const QPointer<QWidget>& a) { return !a; });
        askers_.emplace_back(w);
        w->setProperty(kRaisedOnItsOwn, true);
        connect(w, &QObject::destroyed, this, [this] { comeBackSoon(); });
        return true;
    }
    // The notices up go aside while a window asks the clerk: nothing covers what it asks.
    void stepAside() {
        if (!askerUp()) return;
        for (QWidget* n : QApplication::topLevelWidgets()) {
            if (!n->isVisible() || !isNotice(n) || !qobject_cast<Form*>(n)) continue;
            qCDebug(lcKeys) << "the notice steps aside for a window that asks the clerk";
            aside_.emplace_back(n);
            n->hide();
        }
    }
    // Once no window asks the clerk any more, the notices the program still shows come back.
    void comeBackSoon() {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (askerUp() || !waitAnnounced()) return;
                const std::vector<QPointer<QWidget>> back = std::exchange(aside_, {});
                for (const QPointer<QWidget>& n : back) {
                    n->show();
                    n->raise();
                }
            },
            Qt::QueuedConnection);
    }

    bool hold(Held h) {
        qCDebug(lcKeys) << "held a key typed to" << h.key.to;
        keys_.push_back(std::move(h));
        soon();
        return true;
    }

    // One beep for the keys dropped for one window as it showed last, or beneath one box; none
    // for a release alone (the key was struck before, its press given on or beeped for).
    void drop(const QWidget* about, quint64 shown, const char* why, bool press = true) {
        qCDebug(lcKeys) << "dropped a key:" << why << (press ? "" : "(a release)");
        if (!press) return;
        if (about && about == beepedFor_ && shown == beepedAt_) return;
        beepedFor_ = about;
        beepedAt_ = shown;
        Beep();
    }

    // The table: what becomes of each key held; the first ready one is given again.
    void deliver() {
        scheduled_ = false;
        if (inFlightTo_ || (withToolkit_ > 0 && (mayChange_ || !screenReaderListens())) ||
            inputHeldOff > 0 || !system.giveAgain)
            return;
        for (auto it = keys_.begin(); it != keys_.end();) {
            Held& h = *it;
            if (!h.decided && !decide(h)) {
                it = keys_.erase(it);
                continue;
            }
            const State state = stateOf(h);
            switch (state) {
                case State::Ready: {
                    if (!mayFollow(h.key)) return;
                    QWidget* to = h.next ? activeWindow() : h.owner.data();
                    const GivenKey k = std::move(h.key);
                    keys_.erase(it);
                    qCDebug(lcKeys) << "given again to" << to;
                    inFlightTo_ = to;
                    inFlightPlain_ = k.plain;
                    inFlightTime_ = k.time;
                    system.giveAgain(*to, k);
                    return;
                }
                case State::Coming:
                    ++it;
                    break;
                case State::Never:
                case State::Left:
                    drop(h.ownerId, h.owner ? stamp(h.owner, kShownAt) : 0,
                         "its window is not there", h.key.press);
                    it = keys_.erase(it);
                    break;
                case State::Covered: {
                    // By a box shown since it was held, else by the modal window over it.
                    QWidget* over = boxShownAt_ > h.heldAt && lastBox_
                                        ? lastBox_.data()
                                        : QApplication::activeModalWidget();
                    drop(over, stamp(over, kShownAt), "a window came over its own", h.key.press);
                    it = keys_.erase(it);
                    break;
                }
                case State::Gone:
                    own(h, nullptr);
                    break;
                case State::Refused:
                    // Typed for that window: never another's.
                    drop(h.ownerId, stamp(h.owner, kShownAt),
                         "the window manager keeps it inactive", h.key.press);
                    it = keys_.erase(it);
                    break;
            }
        }
    }

    void shown(QWidget* w) {
        // Its keys seen at its window's own events (eventFilter); its unmapping before the window
        // system hears of it (hiding).
        if (QWindow* handle = w->windowHandle()) {
            handle->installEventFilter(this);
            connect(handle, &QWindow::visibleChanged, this, &Queue::visibilityChanged,
                    Qt::UniqueConnection);
        }
        if (isNotice(w)) {
            // Shown again while a window asks the clerk: it stays aside.
            if (askerUp())
                QMetaObject::invokeMethod(this, [this] { stepAside(); }, Qt::QueuedConnection);
        } else if (asksTheClerk(w)) {
            stepAside();
        }
        if (raisedScopes > 0 && !raisedTaken && !isNotice(w) && !isBox(w)) {
            raisedTaken = true;
            w->setProperty(kRaisedOnItsOwn, true);
        }
        w->setProperty(kShownAt, ++clock);
        for (Held& h : keys_) h.seen = h.seen || h.owner == w;
        if (isBox(w)) {
            // A box takes only keys typed after it shows; Return, Space and Escape a moment later.
            boxShownAt_ = clock;
            lastBox_ = w;
            journalWhenReady(w);
        }
        soon();
    }

    // The journal says when the box takes Return, Space and Escape (by the window system's clock).
    void journalWhenReady(QWidget* box) {
        const qint64 mapped = mappedAt(box);
        const qint64 left = mapped == 0 ? kLookAgainMs : mapped + kBoxReadyMs - now();
        QTimer::singleShot(int(std::clamp<qint64>(left, 1, kLookAgainMs)), box, [this, box] {
            if (!box->isVisible()) return;
            if (!boxTakesKeys(box)) return journalWhenReady(box);
            journalShown("keys", box->windowTitle(), QString());
        });
    }

    bool refusedByBox(QWidget* box, int key, qint64 struck) {
        const bool answers = key == Qt::Key_Return || key == Qt::Key_Enter ||
                             key == Qt::Key_Space || key == Qt::Key_Escape;
        if (!answers || boxTakes(box, struck)) return false;
        drop(box, stamp(box, kShownAt), "struck before the box could be read");
        return true;
    }

    std::deque<Held> keys_;
    std::vector<Opening> expected_;
    std::vector<QPointer<QWidget>> askers_;  // windows that ask the clerk during a wait
    std::vector<QPointer<QWidget>> aside_;   // the notices stepped aside for them
    quint64 boxShownAt_ = 0;
    QPointer<QWidget> lastBox_;
    QPointer<QAbstractButton> clicking_;  // the button clicked by its access key last
    const QWidget* beepedFor_ = nullptr;  // compared, never used: it may be gone
    quint64 beepedAt_ = 0;
    QTimer lookAgain_;       // a wait on the clock
    int withToolkit_ = 0;    // keys the toolkit was given and has not delivered yet
    bool mayChange_ = false;  // one of them is not plain (GivenKey)
    bool inFlightPlain_ = false;
    qint64 inFlightTime_ = 0;
    std::deque<qint64> struckAt_;  // the window system's times of the keys with the toolkit
    quint64 passes_ = 0;     // the keys given to the toolkit
    // The window of a key given again and not back yet (null once it is back or its window went).
    QPointer<QWidget> inFlightTo_;
    bool scheduled_ = false;
};

}  // namespace

bool filterInput(QObject* watched, QEvent* event) {
    return Queue::instance().filter(watched, event);
}

void setKeySystem(KeySystem system) {
    Queue::instance().replaceSystem(std::move(system));
}

bool keyGiven(const GivenKey& key) {
    return Queue::instance().given(key);
}

void keyBack() {
    Queue::instance().back();
}

void keyLost() {
    Queue::instance().lost();
}

void clockMoved() {
    Queue::instance().soon();
}

void focusMoved() {
    Queue::instance().focusMoved();
}

void expectWindow(QWidget* window) {
    Queue::instance().expect(window);
}

void notExpected(QWidget* window) {
    Queue::instance().notExpected(window);
}

void windowGoing(QWidget& window) {
    Queue::instance().going(window);
}

void markOpenedByCommand(QWidget* dialog) {
    dialog->setProperty(kOpenedByCommand, true);
}

bool isBox(const QWidget* window) {
    return window && ((isPresenterDialog(window) && !window->property(kOpenedByCommand).toBool()) ||
                      window->property(kRaisedOnItsOwn).toBool());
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
    return Queue::instance().boxTakes(box, Queue::instance().now());
}

RaisedOnItsOwn::RaisedOnItsOwn() {
    Queue& q = Queue::instance();
    if (q.raisedScopes++ == 0) q.raisedTaken = false;
}

RaisedOnItsOwn::~RaisedOnItsOwn() {
    --Queue::instance().raisedScopes;
}

InputHeldOff::InputHeldOff() {
    ++Queue::instance().inputHeldOff;
}

InputHeldOff::~InputHeldOff() {
    if (--Queue::instance().inputHeldOff == 0) Queue::instance().soon();
}

DialogComing::DialogComing() {
    Queue& q = Queue::instance();
    if (q.dialogsComing++ == 0) q.comingSince = ++q.clock;
}

DialogComing::~DialogComing() {
    --Queue::instance().dialogsComing;
    Queue::instance().soon();
}

int heldKeyCount() {
    return Queue::instance().count();
}

}  // namespace forms::focus
