// Keys typed ahead (TypeAhead.h): the queue, the one rule for their owners, the table of states.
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
// and what it is as far as the keys go. Kept here, never on the widget.
struct Facts {
    quint64 shown = 0;
    quint64 activated = 0;
    quint64 focused = 0;   // the window system's focus seen on it
    qint64 exposedMs = 0;  // first exposed since shown, for a window system that does not say
    bool byCommand = false;
    bool raised = false;  // raised on its own (a box)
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

// What becomes of a held key now (TypeAhead.h's table): given again, waiting, dropped with one
// beep (Never, Left, Covered, Refused alike), or the next window's (Gone).
enum class State { Ready, Coming, Drop, Gone };
struct Verdict {
    State state;
    const QWidget* about = nullptr;  // the window the beep is for
    const char* why = "";
};

struct Held {
    GivenKey key;
    quint64 heldAt = 0;
    bool decided = false;  // its owner is known
    bool next = false;     // the next window's, else `owner`'s
    QPointer<QWidget> owner;
    const QWidget* ownerId = nullptr;  // to tell its keys once it is gone: compared, never used
    bool seen = false;                 // the owner was shown when the key became its own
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
        inFlight_ = false;
    }
    // The window system's clock.
    qint64 now() const {
        if (system.now) return system.now();
        static QElapsedTimer steady;
        if (!steady.isValid()) steady.start();
        return steady.elapsed();
    }
    int count() const { return static_cast<int>(keys_.size()) + (inFlight_ ? 1 : 0); }

    // The facts of `w`, made on the first ask and gone with the window.
    Facts& facts(const QWidget* w) {
        auto it = facts_.find(w);
        if (it != facts_.end()) return *it;
        connect(w, &QObject::destroyed, this, [this, w] {
            facts_.remove(w);
            // A key in flight to it will not come back.
            if (inFlight_ && inFlightId_ == w) lost();
        });
        return *facts_.insert(w, {});
    }
    Facts factsOf(const QWidget* w) const { return w ? facts_.value(w) : Facts{}; }
    quint64 shownAt(const QWidget* w) const { return factsOf(w).shown; }

    // The window system's time of the map of `w`, shown now (0: not mapped yet).
    qint64 mappedAt(const QWidget* w) const {
        if (!w || !w->isVisible()) return 0;
        return system.mappedAt ? system.mappedAt(*w) : factsOf(w).exposedMs;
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
        if (!mayFollow(k) || inFlight_ ||
            (!keys_.empty() &&
             (!keys_.back().decided || verdict(keys_.back()).state == State::Ready)))
            return hold(std::move(h));
        if (!decide(h)) return true;
        if (keys_.empty() && !h.next && h.owner == k.to && k.to &&
            (ready(k.to) || !takesHeldKeys(k.to))) {
            passed(k.plain, h.key.time);
            return false;
        }
        return hold(std::move(h));
    }

    // The key given again is back: the toolkit takes it, unless a box came over its window
    // since it was given (it was typed before the box showed).
    bool back() {
        if (!inFlight_) return false;
        inFlight_ = false;
        if (boxShownAt_ > inFlightAt_ && lastBoxId_ != inFlightId_) {
            drop(lastBoxId_, shownAt(lastBoxId_), "a box came over its window");
            soon();
            return false;
        }
        passed(inFlightPlain_, inFlightTime_);
        return true;
    }
    // The key given again did not come back by the window system's answer after it, or its
    // window was deleted meanwhile.
    void lost() {
        if (!inFlight_) return;
        inFlight_ = false;
        drop(inFlightId_, inFlightShown_, "it did not come back");
        soon();
    }

    void expect(QWidget* window) {
        std::erase_if(expected_, [](const Opening& o) { return !o.window; });
        if (asksTheClerk(window) || facts(window).raised) return;
        if (raisedScopes > 0 && !raisedTaken) {
            // Shown after a wait the program announced: only what is typed to it is its own.
            raisedTaken = true;
            facts(window).raised = true;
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
    // The window system's focus moved, or a window was mapped: the toolkit routes the keys anew.
    void focusMoved() {
        // The screen reader's bridge gives back what it holds whatever the focus did.
        if (!screenReaderListens()) settled();
        for (QWidget* w : QApplication::topLevelWidgets()) noteFocus(w);
        soon();
    }
    void soon() {
        if (scheduled_) return;
        scheduled_ = true;
        QMetaObject::invokeMethod(
            this, [this] { deliver(); }, Qt::QueuedConnection);
    }

    bool filter(QObject* watched, QEvent* event) {
        auto* w = qobject_cast<QWidget*>(watched);
        switch (event->type()) {
            case QEvent::Show:
                // The program's showing of a window, not the window system's mapping of it.
                if (w && w->isWindow() && !event->spontaneous()) shown(w);
                return false;
            case QEvent::Expose:
                // Mapped: the time of the map, for a window system that does not tell it.
                if (auto* window = qobject_cast<QWindow*>(watched); window && window->isExposed()) {
                    QWidget* top = system.mappedAt ? nullptr : widgetOf(window);
                    if (top && facts(top).exposedMs == 0)
                        facts(top).exposedMs = std::max<qint64>(1, now());
                    soon();
                }
                return false;
            case QEvent::WindowActivate:
                if (w && w->isWindow()) {
                    facts(w).activated = ++clock;
                    noteFocus(w);
                }
                soon();
                return false;
            case QEvent::Hide:
                if (w && w->isWindow() && !event->spontaneous()) {
                    facts(w).exposedMs = 0;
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
                    connect(
                        b, &QAbstractButton::released, this, [this] { soon(); },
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
            drop(modal, shownAt(modal), "given back beneath a window come since");
            return true;
        }
        return top && refusedByBox(top, static_cast<QKeyEvent*>(event)->key(), struck);
    }

    // `window` goes, with the window system's focus on it: the focus to the window the clerk
    // comes back to, the window being opened first (the window system hands it over once it has
    // mapped that one: TypeAhead.h, windowGoing), else the window it belongs to, mapped already.
    // Between one window's going and the window manager's focusing of the next, the window
    // system gives the keys struck to no window of the program.
    void going(QWidget& window) {
        if (!system.takeFocus || !system.focused || window.windowType() == Qt::Popup ||
            !system.focused(window))
            return;
        QWidget* next = comesBackTo(window);
        if (!next) return;
        qCDebug(lcKeys) << "the focus goes from" << &window << "to" << next;
        system.takeFocus(*next);
    }

  private:
    struct Opening {
        QPointer<QWidget> window;
        quint64 at;
    };

    Queue() {
        bound_.setSingleShot(true);
        connect(&bound_, &QTimer::timeout, this, [this] { soon(); });
    }

    // The window the focus goes to when `window` goes (going).
    QWidget* comesBackTo(const QWidget& window) {
        if (const Opening* o = opening(); o && o->window != &window && o->window->isVisible())
            return o->window;
        const QWindow* handle = window.windowHandle();
        const QWindow* up = handle ? handle->transientParent() : nullptr;
        QWidget* owner = up ? widgetOf(up) : nullptr;
        if (!owner || !owner->isVisible() || !mappedAt(owner) || isNotice(owner)) return nullptr;
        // Beneath another modal window the focus is that window's: the window manager's to give.
        const QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != &window && beneath(owner, modal)) return nullptr;
        return owner;
    }

    // A window of the program's own, or a dialog its command opened: it waits for keys held for
    // it. A box, a menu and help answer their own.
    bool takesHeldKeys(const QWidget* w) {
        return !isBox(w) && (qobject_cast<const Form*>(w) || factsOf(w).byCommand);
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
        if (w->isVisible() && focused(*w)) facts(w).focused = ++clock;
    }

    // The window manager will not activate `w`, shown: it says so, or leaves it without the
    // focus for kRefusedAfterMs after mapping it.
    bool refused(const QWidget* w) {
        const Facts f = factsOf(w);
        if (f.focused > f.shown) return false;
        if (system.demandsAttention && system.demandsAttention(*w)) return true;
        const qint64 mapped = mappedAt(w);
        return mapped != 0 && !notBefore(mapped + kRefusedAfterMs);
    }
    // Whether the window system's clock is still before `at`; if so, the queue looks again then.
    bool notBefore(qint64 at) {
        const qint64 left = at - now();
        if (left <= 0) return false;
        if (!bound_.isActive() || bound_.remainingTime() > left) bound_.start(int(left));
        return true;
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
            if (!o.window || ready(o.window)) return true;
            const Facts f = factsOf(o.window);
            if (!o.window->isVisible()) return f.shown > o.at;
            return isNotice(o.window) ||
                   (f.activated > o.at && QApplication::activeWindow() != o.window) ||
                   refused(o.window);
        });
        return expected_.empty() ? nullptr : &expected_.back();
    }
    bool isExpected(const QWidget* w) const {
        return std::any_of(expected_.begin(), expected_.end(),
                           [w](const Opening& o) { return o.window == w; });
    }

    // The active window of the program that takes keys held for it.
    QWidget* activeWindow() {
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
            const bool shownSince = to && to != o->window && shownAt(to) > o->at;
            if (!shownSince || !ready(to)) return own(h, o->window);
        }
        QWidget* modal = QApplication::activeModalWidget();
        const bool underModal = beneath(to, modal) || (!to && modal);
        if (underModal && isBox(modal)) {
            // Typed before the box showed: it takes only keys typed to it.
            drop(modal, shownAt(modal), "typed beneath a box", h.key.press);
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

    // The one switch of states (TypeAhead.h's table).
    Verdict verdict(Held& h) {
        // covered: a box shown since the key was held, over the window it waits for
        if (boxShownAt_ > h.heldAt && (h.next || lastBox_ != h.owner))
            return {State::Drop, lastBoxId_, "a box came over its own"};
        if (h.next) {
            if (noticeShown() || clickUnderWay() || opening()) return {State::Coming};
            QWidget* active = activeWindow();
            // An announced dialog takes them once it shows.
            if (dialogsComing > 0 && shownAt(active) < comingSince) return {State::Coming};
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
        const Facts f = factsOf(w);
        if (beneathModal(w)) {
            const QWidget* modal = QApplication::activeModalWidget();
            return {State::Drop, modal, "a window came over its own"};
        }
        // A button clicked by its access key: what its click does decides where the keys go.
        if (clickUnderWay() && clicking_->window() == w) return {State::Coming};
        if (ready(w)) return {State::Ready};
        // left: it had the focus since it showed, and the clerk activated another window after.
        const QWidget* active = activeWindow();
        if (active && active != w && f.focused > f.shown && factsOf(active).activated > f.focused)
            return {State::Drop, h.ownerId, "the clerk left its window"};
        // refused: typed for that window, never another's.
        if (refused(w)) return {State::Drop, h.ownerId, "the window manager keeps it inactive"};
        return {State::Coming};
    }

    // The table: what becomes of each key held; the first ready one is given again.
    void deliver() {
        scheduled_ = false;
        journalBoxes();
        if (inFlight_ || (withToolkit_ > 0 && (mayChange_ || !screenReaderListens())) ||
            inputHeldOff > 0 || !system.giveAgain)
            return;
        for (auto it = keys_.begin(); it != keys_.end();) {
            Held& h = *it;
            if (!h.decided && !decide(h)) {
                it = keys_.erase(it);
                continue;
            }
            const Verdict v = verdict(h);
            switch (v.state) {
                case State::Ready: {
                    if (!mayFollow(h.key)) return;
                    QWidget* to = h.next ? activeWindow() : h.owner.data();
                    const GivenKey k = std::move(h.key);
                    keys_.erase(it);
                    qCDebug(lcKeys) << "given again to" << to;
                    inFlight_ = true;
                    inFlightTo_ = to;
                    inFlightId_ = to;
                    inFlightShown_ = shownAt(to);
                    inFlightAt_ = clock;
                    inFlightPlain_ = k.plain;
                    inFlightTime_ = k.time;
                    system.giveAgain(*to, k);
                    return;
                }
                case State::Coming:
                    ++it;
                    break;
                case State::Drop:
                    drop(v.about, shownAt(v.about), v.why, h.key.press);
                    it = keys_.erase(it);
                    break;
                case State::Gone:
                    own(h, nullptr);
                    break;
            }
        }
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
        facts(w).raised = true;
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

    void shown(QWidget* w) {
        // Its keys seen at its window's own events (eventFilter); its going before the window
        // system hears of it (going).
        if (QWindow* handle = w->windowHandle()) {
            handle->installEventFilter(this);
            connect(handle, &QWindow::visibleChanged, this, &Queue::visibilityChanged,
                    Qt::UniqueConnection);
        }
        if (isNotice(w)) {
            // Shown again while a window asks the clerk: it stays aside.
            if (askerUp())
                QMetaObject::invokeMethod(
                    this, [this] { stepAside(); }, Qt::QueuedConnection);
        } else if (asksTheClerk(w)) {
            stepAside();
        }
        if (raisedScopes > 0 && !raisedTaken && !isNotice(w) && !isBox(w)) {
            raisedTaken = true;
            facts(w).raised = true;
        }
        facts(w).shown = ++clock;
        for (Held& h : keys_) h.seen = h.seen || h.owner == w;
        if (isBox(w)) {
            // A box takes only keys typed after it shows; Return, Space and Escape a moment later.
            boxShownAt_ = clock;
            lastBox_ = w;
            lastBoxId_ = w;
            unread_.emplace_back(w);
        }
        soon();
    }
    void visibilityChanged(bool visible) {
        if (QWidget* w = visible ? nullptr : widgetOf(sender())) going(*w);
    }

    // The journal says when each box shown takes Return, Space and Escape (by the window
    // system's clock), once the window system has mapped it.
    void journalBoxes() {
        std::erase_if(unread_, [this](const QPointer<QWidget>& box) {
            if (!box || !box->isVisible()) return true;
            const qint64 mapped = mappedAt(box);
            if (mapped == 0 || notBefore(mapped + kBoxReadyMs)) return false;
            journalShown("keys", box->windowTitle(), QString());
            return true;
        });
    }

    bool refusedByBox(QWidget* box, int key, qint64 struck) {
        const bool answers = key == Qt::Key_Return || key == Qt::Key_Enter ||
                             key == Qt::Key_Space || key == Qt::Key_Escape;
        if (!answers || boxTakes(box, struck)) return false;
        drop(box, shownAt(box), "struck before the box could be read");
        return true;
    }

    QHash<const QWidget*, Facts> facts_;
    std::deque<Held> keys_;
    std::vector<Opening> expected_;
    std::vector<QPointer<QWidget>> askers_;  // windows that ask the clerk during a wait
    std::vector<QPointer<QWidget>> aside_;   // the notices stepped aside for them
    std::vector<QPointer<QWidget>> unread_;  // boxes shown that do not take Return yet
    quint64 boxShownAt_ = 0;
    QPointer<QWidget> lastBox_;
    const QWidget* lastBoxId_ = nullptr;  // compared, never used: it may be gone
    QPointer<QAbstractButton> clicking_;  // the button clicked by its access key last
    const QWidget* beepedFor_ = nullptr;  // compared, never used: it may be gone
    quint64 beepedAt_ = 0;
    QTimer bound_;                 // the nearest bound on the window system's clock
    int withToolkit_ = 0;          // keys the toolkit was given and has not delivered yet
    bool mayChange_ = false;       // one of them is not plain (GivenKey)
    std::deque<qint64> struckAt_;  // the window system's times of the keys with the toolkit
    quint64 passes_ = 0;           // the keys given to the toolkit
    // The key given again and not back yet: its window (null once deleted), when it was given.
    bool inFlight_ = false;
    QPointer<QWidget> inFlightTo_;
    const QWidget* inFlightId_ = nullptr;  // compared, never used
    quint64 inFlightShown_ = 0;
    quint64 inFlightAt_ = 0;
    bool inFlightPlain_ = false;
    qint64 inFlightTime_ = 0;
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

bool keyBack() {
    return Queue::instance().back();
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
    Queue::instance().facts(dialog).byCommand = true;
}

bool isBox(const QWidget* window) {
    const Facts f = Queue::instance().factsOf(window);
    return window && ((isPresenterDialog(window) && !f.byCommand) || f.raised);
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
