// Keys typed ahead (TypeAhead.h): the queue, the one rule for their owners, the switch of states.
#include "forms/focus/TypeAhead.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <limits>
#include <optional>
#include <ranges>
#include <vector>

#include "forms/Form.h"
#include "forms/Notice.h"
#include "forms/Presenter.h"
#include "forms/UiJournal.h"
#include "forms/focus/WindowLevel.h"

namespace forms::focus {

namespace {

Q_LOGGING_CATEGORY(lcKeys, "rollwerk.keys", QtWarningMsg)

// How long a key may stay with the screen reader's bridge (its own call to the screen reader
// times out after 100 ms) before the next goes on: one the screen reader keeps never comes.
constexpr int kWithTheScreenReaderMs = 1000;

// What the queue knows of a window: the order of its events by the queue's count, and its kind.
struct WindowRecord {
    quint64 shown = 0;
    quint64 activated = 0;
    quint64 focused = 0;  // the window system's focus seen on it last
    qint64 shownMs = 0;   // the window system's time of its show (0: not known yet)
    bool byCommand = false;
    bool raised = false;  // raised on its own (a box)
};

enum class State { Ready, Coming, Drop };
struct Verdict {
    State state;
    const QWidget* about = nullptr;  // the window the beep is for: compared, never used
    const char* why = "";
};

// Whose a held key is (`id` tells its keys once its window is gone: compared, never used).
struct Owner {
    enum Kind { Undecided, Next, Awaited, Seen } kind = Undecided;
    QPointer<QWidget> window{};
    const QWidget* id = nullptr;
};
struct Held {
    GivenKey key;
    quint64 heldAt = 0;
    Owner owner{};
    bool underNotice = false;  // typed while a notice was up: it waits for the notice
};

// A window being opened, or clicked while not ready: from `at` until it came (`endedAt`); kept from
// the clerk (`declined`, before or after), the keys struck until `keysCountFrom` are its own.
constexpr qint64 kNotYet = std::numeric_limits<qint64>::max();
struct Opening {
    QPointer<QWidget> window;
    quint64 at;
    quint64 endedAt = 0;
    bool declined = false;
    qint64 keysCountFrom = kNotYet;
    qint64 from = 0;  // its map once it came, or the click: its bound runs from it (0: not known)
};

QWidget* widgetOf(QObject* window) {
    auto* handle = qobject_cast<QWindow*>(window);
    return handle ? QWidget::find(handle->winId()) : nullptr;
}

// A key that answers `box` if it is one: Return, Enter, Space, Escape, an arrow, and a button's
// letter struck without Alt, Ctrl or the logo key, which a message box takes as that button's
// click (with Alt it comes as a shortcut).
bool answersABox(const QWidget* box, const QKeyEvent& e) {
    const int key = e.key();
    const auto* message = qobject_cast<const QMessageBox*>(box);
    const auto lettered = [key](const QAbstractButton* b) {
        return !b->shortcut().isEmpty() && b->shortcut()[0].key() == key;
    };
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space ||
           key == Qt::Key_Escape || (key >= Qt::Key_Left && key <= Qt::Key_Down) ||
           (message &&
            !(e.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) &&
            std::ranges::any_of(message->buttons(), lettered));
}

// The queue: an object for its windows' key events, its timers and what it hears of.
class Queue : public QObject {
  public:
    KeySystem system;
    QHash<const QWidget*, WindowRecord> records;
    std::deque<Held> keys;
    std::vector<Opening> expected;
    std::vector<QPointer<QWidget>> boxesNotReady;  // boxes shown that do not take Return yet
    quint64 clock = 0;
    quint64 boxShownAt = 0;
    const QWidget* lastBox = nullptr;    // compared, never used
    QPointer<QAbstractButton> clicking;  // the button clicked by its access key last
    const QWidget* beepedFor = nullptr;
    quint64 beepedAt = 0;
    qint64 droppedStruck = 0;  // the window system's times of the last key dropped: its own
    qint64 droppedNow = -1;    // and the clock's as it was dropped
    qint64 struck = 0;         // that of the key delivered last (its shortcut acts after it)
    QTimer bound;  // wakes the queue at its nearest bound, judged on the window system's clock
    int spells[kSpellKinds] = {};          // the spells of each kind alive
    quint64 spellSince[kSpellKinds] = {};  // when the outermost of each began (an announcement)
    quint64 raisedTakenAt = 0;             // the first window of a RaisedOnItsOwn came
    quint64 clickAt = 0;                   // the clerk's last click, by the queue's count
    const QWidget* clickLeft = nullptr;    // the window with the focus it was off (compared only)
    // KeysDropped's span by the window system's clock: dropFrom to dropUntil, or on while it lives.
    qint64 dropFrom = std::numeric_limits<qint64>::max();
    qint64 dropUntil = 0;
    // The keys the toolkit was given and has not delivered yet; one not plain (GivenKey) is alone.
    std::deque<GivenKey> withToolkit;
    quint64 toolkitKeys = 0;       // the keys given to the toolkit
    std::optional<Held> inFlight;  // the key given again and not back yet
    bool scheduled = false;
    qint64 noticeEnded = 0;  // the window system's time of the last notice's hide (kNotYet: asked)
    quint64 noticeHid = 0;   // and the queue's count as it hid
    std::function<void()> giveUp;    // the notice's way out (offerGiveUp)
    qint64 giveUpFrom = 0;           // the window system's time it was offered at (kNotYet: asked)
    quint64 giveUpOffered = 0;       // and the queue's count then
    QPointer<QWidget> giveUpNotice;  // its notice, until the journal says Escape gives up

    Queue() {
        bound.setSingleShot(true);
        // The window system is asked its time: the bound is judged on what it answers.
        connect(&bound, &QTimer::timeout, this, [this] {
            if (system.stamp) system.stamp({});
            deliverSoon();
        });
    }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void visibilityChanged(bool visible);

    static void deliverSoon();
};

Queue& queue() {
    // No parent: a child of the application would tell the application's event filter of its
    // making, and the filter asks for the queue being made.
    static auto* q = new Queue;
    return *q;
}
bool during(SpellKind kind) {
    return queue().spells[kind] > 0;
}
// Struck during a wait that takes no keys (KeysDropped), by the window system's times.
bool duringKeysDropped(qint64 time) {
    const Queue& q = queue();
    return time >= q.dropFrom && (during(kKeysDropped) || time <= q.dropUntil);
}

// The record of `w`, made on the first ask and gone with the window.
WindowRecord& record(const QWidget* w) {
    Queue& q = queue();
    auto it = q.records.find(w);
    if (it != q.records.end()) return *it;
    QObject::connect(w, &QObject::destroyed, &q, [w] {
        queue().records.remove(w);
        // A window made later at its address gets a beep of its own.
        if (queue().beepedFor == w) queue().beepedFor = nullptr;
        // A key in flight to it will not come back.
        if (queue().inFlight && queue().inFlight->owner.id == w) keyLost();
    });
    return *q.records.insert(w, {});
}
WindowRecord known(const QWidget* w) {
    return w ? queue().records.value(w) : WindowRecord{};
}

qint64 now() {
    if (queue().system.now) return queue().system.now();
    static QElapsedTimer steady;
    if (!steady.isValid()) steady.start();
    return steady.elapsed();
}
// `heard` is given the window system's time now, or that of `declined`'s decline (declinedAt).
void askTime(std::function<void(qint64 time)> heard, const QWidget* declined = nullptr) {
    const KeySystem& s = queue().system;
    if (declined && s.declinedAt) return s.declinedAt(*declined, std::move(heard));
    if (declined || !s.stamp) return heard(now());
    s.stamp(std::move(heard));
}
qint64 mappedAt(const QWidget* w) {
    const KeySystem& s = queue().system;
    return w && w->isVisible() && s.mappedAt ? s.mappedAt(*w) : 0;
}
// `end` is kNotYet until the window system's time now comes, unless `mark` has moved on by then.
void timeTheEnd(qint64& end, const quint64& mark) {
    end = kNotYet;
    askTime([&end, &mark, at = mark](qint64 time) { end = mark == at ? time : end; });
}
void Queue::visibilityChanged(bool visible) {
    QWidget* w = visible ? nullptr : widgetOf(sender());
    if (!w) return;
    // Its unmap is asked: a notice's end is timed by a stamp after it (clicked).
    if (isNotice(w)) timeTheEnd(noticeEnded, noticeHid = ++clock);
    windowGoing(*w);
}
// Whether the window system's clock is still before `at`; if so, the queue is woken then.
bool waitsUntil(qint64 at) {
    const qint64 left = at - now();
    if (left <= 0) return false;
    QTimer& bound = queue().bound;
    if (!bound.isActive() || bound.remainingTime() > left) bound.start(int(left));
    return true;
}
// Whether `box` takes a key struck at `time` (`answers`: one that answers it), by the box rule.
bool boxTakes(const QWidget* box, qint64 time, bool answers) {
    const qint64 mapped = mappedAt(box);
    return !isBox(box) || !queue().system.mappedAt ||
           (mapped != 0 && time - mapped >= (answers ? kBoxReadyMs : 0));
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
// The window system's focus seen where it is now: the window that has it.
const QWidget* focusSeen() {
    const QWidget* had = nullptr;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !focused(*w)) continue;
        record(w).focused = ++queue().clock;
        had = w;
    }
    return had;
}

// One beep for the keys dropped together (TypeAhead.h) for one window as it showed last, beneath
// one box, or in one wait (`group` its start); none for a release.
void drop(const QWidget* about, const char* why, bool press, qint64 struck, quint64 group = 0) {
    qCDebug(lcKeys) << "dropped a key:" << why << (press ? "" : "(a release)");
    Queue& q = queue();
    if (group == 0) group = known(about).shown;
    if (!press) return;
    const bool together = about == q.beepedFor && group == q.beepedAt &&
                          (now() == q.droppedNow || struck - q.droppedStruck < kOneBurstMs);
    q.droppedStruck = struck;
    q.droppedNow = now();
    if (together) return;
    q.beepedFor = about;
    q.beepedAt = group;
    Beep();
}
// A key to `top` that its box does not take yet is dropped: true then.
bool tooSoonForBox(const QWidget* top, qint64 struck, bool answers) {
    if (boxTakes(top, struck, answers)) return false;
    drop(top, "struck before the box could be read", true, struck);
    return true;
}

// The toolkit was given a key: the next waits until it was delivered or had its turn (two rounds
// of the event loop: a key it drops, as a release beneath a modal window, is never seen).
void givenToToolkit(const GivenKey& k) {
    Queue& q = queue();
    q.withToolkit.push_back(k);
    const quint64 given = ++q.toolkitKeys;
    const auto later = [](std::function<void()> f) {
        QMetaObject::invokeMethod(&queue(), std::move(f), Qt::QueuedConnection);
    };
    later([given, later] {
        later([given] {
            if (queue().withToolkit.empty() || queue().toolkitKeys != given) return;
            if (!screenReaderListens()) return focusMoved();
            qCDebug(lcKeys) << "a key is with the screen reader";
            QTimer::singleShot(kWithTheScreenReaderMs, &queue(), [given] {
                if (queue().toolkitKeys != given) return;
                queue().withToolkit.clear();
                focusMoved();
            });
        });
    });
}
// The toolkit delivered the oldest key it was given: the next may go on. Its time (else now).
qint64 delivered() {
    Queue& q = queue();
    if (q.withToolkit.empty()) return now();
    const qint64 struck = q.withToolkit.front().time;
    q.withToolkit.pop_front();
    focusMoved();
    return struck;
}
// Whether a key may go to the toolkit now (TypeAhead.h: plain keys behind the bridge's).
bool mayFollow(bool plain) {
    const std::deque<GivenKey>& given = queue().withToolkit;
    return given.empty() || (plain && given.front().plain && screenReaderListens());
}

// A window of the program's, or a dialog its command opened, waits for keys held for it; a box,
// a menu and help answer their own.
bool takesHeldKeys(const QWidget* w) {
    return !isBox(w) && (qobject_cast<const Form*>(w) || known(w).byCommand);
}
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

// Whether the bound of a window that runs from `since` (0: not known yet) has run out.
bool boundOver(qint64 since) {
    return since != 0 && !waitsUntil(since + kRefusedAfterMs);
}

// Whether `w`, shown and not ready, is away from the clerk (TypeAhead.h's table), judged from
// `since` (the queue's count of the click on it, else of its show), its bound running from `from`
// (the click's time, else its map's, else its show's): kept away, or left by the clerk's click.
enum class Away { No, Left, Kept };
Away away(const QWidget* w, quint64 since = 0, qint64 from = 0) {
    const WindowRecord r = known(w);
    const KeySystem& s = queue().system;
    since = std::max(since, r.shown);
    if (!w->isVisible() || ready(w)) return Away::No;
    if (w->isMinimized() || (s.keptAway && s.keptAway(*w))) return Away::Kept;
    if (queue().clickLeft == w && queue().clickAt > since) return Away::Left;
    if (r.focused > since && s.focused) {
        // On a window shown before it: one shown since (opened from it) takes its own keys.
        const auto before = [&](const QWidget* o) {
            return o != w && o->isVisible() && o->windowType() != Qt::Popup && focused(*o) &&
                   known(o).shown < r.shown;
        };
        return std::ranges::any_of(QApplication::topLevelWidgets(), before) ? Away::Kept : Away::No;
    }
    return boundOver(from ? from : mappedAt(w) ? mappedAt(w) : r.shownMs) ? Away::Kept : Away::No;
}

// The openings whose window has come (ready, shown and gone, a notice) or is away from the clerk
// are so from now on; one the clerk left is forgotten.
void endOpenings() {
    Queue& q = queue();
    for (Opening& o : q.expected) {
        QWidget* w = o.window;
        if (!w || o.keysCountFrom != kNotYet || o.declined) continue;
        if (!o.endedAt && (w->isVisible() ? ready(w) || isNotice(w) : known(w).shown > o.at))
            o.endedAt = ++q.clock;
        if (o.endedAt && !o.from) o.from = mappedAt(w);
        const Away a = o.endedAt && boundOver(o.from) ? Away::No : away(w, o.at, o.from);
        if (a == Away::No) continue;
        if (!o.endedAt) o.endedAt = ++q.clock;
        if (a == Away::Left) {
            o.window = nullptr;
            continue;
        }
        o.declined = true;
        // The rest of the burst typed for it, by the window system's time of the decline (one
        // asked as the program reads of it runs late with the program).
        const auto heard = [w](qint64 time) {
            for (Opening& e : queue().expected) {
                if (e.window == w && e.declined) e.keysCountFrom = time + kKeptForItMs;
            }
            Queue::deliverSoon();
        };
        askTime(heard, w);
    }
}

// The window being opened last that `h` was typed for. Openings no key can be typed for any
// more, and that can no longer be kept from the clerk, are forgotten.
const Opening* opening(const Held& h) {
    std::vector<Opening>& e = queue().expected;
    std::erase_if(e, [](const Opening& o) {
        if (!o.window) return true;
        const auto undecided = [&o](const Held& k) {
            return k.owner.kind == Owner::Undecided && k.heldAt < o.endedAt;
        };
        if (!o.endedAt || std::ranges::any_of(queue().keys, undecided)) return false;
        if (o.declined) return o.keysCountFrom != kNotYet && !waitsUntil(o.keysCountFrom);
        return !o.window->isVisible() || boundOver(o.from);
    });
    for (auto it = e.rbegin(); it != e.rend(); ++it) {
        if (!it->endedAt || h.heldAt < it->endedAt) return &*it;
        if (it->declined && h.key.time < it->keysCountFrom) return &*it;
    }
    return nullptr;
}
bool isExpected(const QWidget* w) {
    return std::ranges::any_of(queue().expected, [w](const Opening& o) { return o.window == w; });
}

void setOwner(Held& h, QWidget* owner) {
    const auto kind = !owner ? Owner::Next : owner->isVisible() ? Owner::Seen : Owner::Awaited;
    h.owner = {kind, owner, owner};
}

void decide(Held& h) {
    QWidget* to = h.key.to;
    if (const Opening* o = opening(h)) {
        if (o->keysCountFrom == kNotYet && o->declined) return;  // decided once it is known
        const bool shownSince = to && to != o->window && known(to).shown > o->at;
        if (!shownSince || !ready(to)) return setOwner(h, o->window);
    }
    QWidget* modal = QApplication::activeModalWidget();
    // Typed to a window beneath a box, the key is that window's, covered (verdict).
    if ((beneath(to, modal) || (!to && modal)) && !isBox(modal)) return setOwner(h, modal);
    if (during(kDialogComing) || clickUnderWay() || !to || !to->isVisible() || isNotice(to))
        return setOwner(h, nullptr);
    setOwner(h, to);
}

Verdict verdict(Held& h) {
    const Queue& q = queue();
    QWidget* w = h.owner.window;
    const QWidget* id = h.owner.id;
    QWidget* box = QApplication::activeModalWidget();
    const bool over = isBox(box) && box != w && (!w || beneath(w, box));
    if (over || (q.boxShownAt > h.heldAt && (!id || q.lastBox != id))) {
        const QWidget* about = over ? box : q.lastBox;
        return {State::Drop, about,
                h.heldAt > known(about).shown ? "typed to a window beneath a box"
                                              : "typed before the box showed"};
    }
    const Opening* o = opening(h);
    if (o && o->declined && h.key.to != o->window && (!id || o->window == w)) {
        if (o->keysCountFrom == kNotYet) return {State::Coming};
        return {State::Drop, o->window, "its window is not the clerk's"};
    }
    if (!id) {
        if (noticeUp() || clickUnderWay() || o) return {State::Coming};
        QWidget* active = activeWindow();
        // An announced dialog takes them once it shows.
        if (during(kDialogComing) && known(active).shown < q.spellSince[kDialogComing])
            return {State::Coming};
        return {ready(active) ? State::Ready : State::Coming};
    }
    const bool shown = w && w->isVisible();
    if (!shown && h.owner.kind != Owner::Seen) {
        if (w && isExpected(w)) return {State::Coming};
        return {State::Drop, id, "its window never came"};
    }
    if (!shown || isNotice(w)) {
        setOwner(h, nullptr);
        return verdict(h);
    }
    if (beneathModal(w)) return {State::Drop, QApplication::activeModalWidget(), "covered"};
    // A button clicked by its access key: what its click does decides where the keys go.
    if ((clickUnderWay() && q.clicking->window() == w) || (h.underNotice && noticeUp()))
        return {State::Coming};
    if (ready(w)) return {State::Ready};
    if (away(w) != Away::No) return {State::Drop, id, "its window is not the clerk's"};
    return {State::Coming};
}

// The journal says when each box shown takes the keys that answer it, once it is mapped, and
// when Escape gives up the notice's wait.
void journalBoxes() {
    Queue& q = queue();
    if (q.giveUpNotice && q.giveUpFrom != kNotYet && !waitsUntil(q.giveUpFrom + kBoxReadyMs))
        journalShown("keys", std::exchange(q.giveUpNotice, nullptr)->windowTitle(), QString());
    std::erase_if(q.boxesNotReady, [](const QPointer<QWidget>& box) {
        if (!box || !box->isVisible()) return true;
        if (!boxTakesKeys(box)) {
            waitsUntil(mappedAt(box) + kBoxReadyMs);  // looked at again then
            return false;
        }
        journalShown("keys", box->windowTitle(), QString());
        return true;
    });
}

// What becomes of each key held; the first ready one is given again.
void deliver() {
    Queue& q = queue();
    q.scheduled = false;
    journalBoxes();
    if (q.inFlight || !mayFollow(true) || during(kInputHeldOff) || !q.system.giveAgain) return;
    for (auto it = q.keys.begin(); it != q.keys.end();) {
        Held& h = *it;
        if (h.owner.kind == Owner::Undecided) decide(h);
        const Verdict v = verdict(h);
        if (v.state == State::Coming) {
            ++it;
        } else if (v.state == State::Drop) {
            drop(v.about, v.why, h.key.press, h.key.time);
            it = q.keys.erase(it);
        } else {
            if (!mayFollow(h.key.plain)) return;
            QWidget* to = h.owner.id ? h.owner.window.data() : activeWindow();
            setOwner(h, to);
            q.inFlight = std::move(h);
            q.keys.erase(it);
            qCDebug(lcKeys) << "given again to" << to;
            q.system.giveAgain(*to, q.inFlight->key);
            return;
        }
    }
}

void Queue::deliverSoon() {
    Queue& q = queue();
    endOpenings();
    if (std::exchange(q.scheduled, true)) return;
    QMetaObject::invokeMethod(&q, &deliver, Qt::QueuedConnection);
}

// Raised on its own (isBox); a window that asks the clerk only where it was not being opened.
bool raisedOnItsOwn(QWidget& w) {
    Queue& q = queue();
    WindowRecord& r = record(&w);
    const bool asks = !isExpected(&w) && asksTheClerk(w);
    const bool first =
        during(kRaisedOnItsOwn) && q.raisedTakenAt < q.spellSince[kRaisedOnItsOwn] && !isBox(&w);
    if (first) q.raisedTakenAt = q.clock;
    r.raised = r.raised || asks || first;
    return r.raised;
}

void shown(QWidget* w) {
    Queue& q = queue();
    // Its keys seen at its window's events (eventFilter); its going as the unmap is asked.
    if (QWindow* handle = w->windowHandle()) {
        handle->installEventFilter(&q);
        QObject::connect(handle, &QWindow::visibleChanged, &q, &Queue::visibilityChanged,
                         Qt::UniqueConnection);
    }
    if (isNotice(w))
        asksTheClerk(*w);  // shown again while a window asks the clerk: it stays aside
    else
        raisedOnItsOwn(*w);
    WindowRecord& r = record(w);
    r.shown = ++q.clock;
    r.shownMs = 0;
    // The window system's time of the show, for the bound of a window it never maps.
    askTime([w = QPointer<QWidget>(w), shown = r.shown](qint64 time) {
        if (w && known(w).shown == shown) record(w).shownMs = time;
    });
    for (Held& h : q.keys) {
        if (h.owner.kind == Owner::Awaited && h.owner.window == w) h.owner.kind = Owner::Seen;
    }
    if (isBox(w)) {
        q.boxShownAt = q.clock;
        q.lastBox = w;
        q.boxesNotReady.emplace_back(w);
    }
    Queue::deliverSoon();
}

// `window` is being opened: the keys held for the window it belongs to are its own (TypeAhead.h).
void giveOpenerKeysTo(QWidget* window) {
    QWidget* parent = window->parentWidget();
    QWidget* opener = parent ? parent->window() : ownerWindow();
    if (!opener || opener == window) return;
    for (Held& h : queue().keys) {
        if (h.owner.kind == Owner::Undecided || h.owner.window != opener) continue;
        qCDebug(lcKeys) << "a key held for" << opener << "goes to" << window;
        setOwner(h, window);
    }
}

// The window the focus goes to when `window` goes (windowGoing).
QWidget* comesBackTo(const QWidget& window) {
    for (const Opening& o : std::views::reverse(queue().expected)) {
        if (o.window && !o.endedAt && o.window != &window && o.window->isVisible()) return o.window;
    }
    const QWindow* handle = window.windowHandle();
    QWidget* owner = widgetOf(handle ? handle->transientParent() : nullptr);
    if (!owner || !mappedAt(owner) || isNotice(owner)) return nullptr;
    // Beneath another modal window the focus is that window's: the window manager's to give.
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != &window && beneath(owner, modal) ? nullptr : owner;
}

// A key at a window's own events has passed every filter of the program's (the screen reader's
// bridge's too): delivered. The box's guard by the time it carries, else the time it was given.
bool Queue::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    const qint64 given = delivered();
    const auto* key = static_cast<QKeyEvent*>(event);
    const qint64 carried = system.struck ? system.struck(*key) : 0;
    struck = carried ? carried : given;
    QWidget* top = event->type() == QEvent::KeyPress ? widgetOf(watched) : nullptr;
    if (top && !event->spontaneous() && beneathModal(top)) {
        drop(QApplication::activeModalWidget(), "given back beneath a window come since", true,
             struck);
        return true;
    }
    return top && tooSoonForBox(top, struck, answersABox(top, *key));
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
        case QEvent::WindowActivate:
            if (window) record(w).activated = ++q.clock;
            [[fallthrough]];
        case QEvent::Expose:
        case QEvent::Hide:
        case QEvent::EnabledChange:
        case QEvent::WindowStateChange:
            Queue::deliverSoon();
            return false;
        case QEvent::Shortcut:
            // The key acted as a shortcut (before its window saw it, or after: delivered there);
            // a box's access key only where struck once the box could be read.
            if (!q.withToolkit.empty()) q.struck = delivered();
            if (tooSoonForBox(w ? w->window() : nullptr, q.struck, true)) return true;
            // A button clicked by its access key shows itself pressed a moment before its click
            // runs: keys typed meanwhile wait for what the click does.
            if (auto* b = qobject_cast<QAbstractButton*>(watched)) {
                q.clicking = b;
                QObject::connect(b, &QAbstractButton::released, &q, &Queue::deliverSoon,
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
    q.withToolkit.clear();
    q.inFlight.reset();
}

bool keyGiven(const GivenKey& key) {
    Queue& q = queue();
    Held h{.key = key, .heldAt = ++q.clock, .underNotice = noticeUp()};
    if (h.key.time == 0) h.key.time = now();
    if (key.escape && q.giveUp && noticeUp() && h.key.time - q.giveUpFrom >= kBoxReadyMs) {
        qCDebug(lcKeys) << "Escape gave up the wait";
        q.giveUp();
        return true;
    }
    if (duringKeysDropped(h.key.time)) {
        drop(nullptr, "struck during a wait", key.press, h.key.time, q.spellSince[kKeysDropped]);
        return true;
    }
    const auto behind = [&q] {
        return !q.keys.empty() && (q.keys.back().owner.kind == Owner::Undecided ||
                                   verdict(q.keys.back()).state == State::Ready);
    };
    if (mayFollow(key.plain) && !q.inFlight && !behind()) {
        decide(h);
        const State now = verdict(h).state;
        if (q.keys.empty() && h.owner.id && h.owner.window == key.to &&
            (now == State::Ready || (!takesHeldKeys(key.to) && now != State::Drop))) {
            givenToToolkit(h.key);
            return false;
        }
    }
    qCDebug(lcKeys) << "held a key typed to" << key.to;
    q.keys.push_back(std::move(h));
    Queue::deliverSoon();
    return true;
}

bool keyBack() {
    Queue& q = queue();
    std::optional<Held> h = std::exchange(q.inFlight, std::nullopt);
    if (!h) return false;
    // Judged again by what became of its window on the way (covered, the toolkit refusing it
    // silently; hidden, the toolkit giving it to the window it focuses next): held again, first.
    if (verdict(*h).state == State::Ready) {
        givenToToolkit(h->key);
        return true;
    }
    q.keys.push_front(std::move(*h));
    Queue::deliverSoon();
    return false;
}

void keyLost() {
    Queue& q = queue();
    std::optional<Held> h = std::exchange(q.inFlight, std::nullopt);
    if (!h) return;
    // A wait without input holds its echo back.
    if (during(kInputHeldOff)) {
        q.keys.push_front(std::move(*h));
    } else {
        drop(h->owner.id, "it did not come back", h->key.press, h->key.time);
    }
    Queue::deliverSoon();
}

void clockMoved() {
    Queue::deliverSoon();
}

bool clicked(QWidget* on, qint64 time) {
    Queue& q = queue();
    if (on && time < q.noticeEnded && !duringKeysDropped(time) && !beneathModal(on)) {
        drop(nullptr, "clicked during a wait", true, time, q.noticeHid);
        return true;
    }
    q.clickAt = ++q.clock;
    const QWidget* had = focusSeen();
    q.clickLeft = had != on ? had : nullptr;
    // On a window of the program's not ready: its keys from now on, its bound from the click.
    if (!on || !on->isVisible() || ready(on) || isNotice(on) || isBox(on) || beneathModal(on) ||
        on->windowType() == Qt::Popup)
        return false;
    std::erase_if(q.expected, [on](const Opening& o) { return o.window == on && o.endedAt; });
    if (!isExpected(on)) q.expected.push_back({.window = on, .at = q.clickAt, .from = time});
    Queue::deliverSoon();
    return false;
}

void focusMoved() {
    // The screen reader's bridge gives back what it holds whatever the focus did.
    if (!screenReaderListens()) queue().withToolkit.clear();
    focusSeen();
    Queue::deliverSoon();
}

void expectWindow(QWidget* window) {
    Queue& q = queue();
    if (raisedOnItsOwn(*window)) return;
    // Once, from the first call (its load, then its modal show); again once it has gone.
    std::erase_if(q.expected, [window](const Opening& o) {
        return o.window == window && o.endedAt && !window->isVisible();
    });
    if (!isExpected(window)) {
        q.expected.push_back({window, ++q.clock});
        giveOpenerKeysTo(window);
    }
    Queue::deliverSoon();
}

void notExpected(QWidget* window) {
    std::erase_if(queue().expected, [window](const Opening& o) { return o.window == window; });
    Queue::deliverSoon();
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
    record(dialog).byCommand = true;
}

bool isBox(const QWidget* window) {
    const WindowRecord r = known(window);
    return window && ((isPresenterDialog(window) && !r.byCommand) || r.raised);
}

bool focusedSinceActivated(const QWidget* window) {
    const WindowRecord r = known(window);
    return r.focused > r.activated || (window && window->isVisible() && focused(*window));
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
    return boxTakes(box, now(), true);
}

void spellBegins(SpellKind kind) {
    Queue& q = queue();
    if (q.spells[kind]++ > 0) return;
    q.spellSince[kind] = ++q.clock;
    if (kind == kKeysDropped) q.dropFrom = now();
}

void spellEnds(SpellKind kind) {
    Queue& q = queue();
    if (--q.spells[kind] > 0) return;
    // Until the window system's time now, as it answers (the keys of the span come out first).
    if (kind == kKeysDropped) timeTheEnd(q.dropUntil, q.spellSince[kind]);
    Queue::deliverSoon();
}

void offerGiveUp(QWidget* notice, std::function<void()> giveUp) {
    Queue& q = queue();
    q.giveUp = notice ? std::move(giveUp) : nullptr;
    q.giveUpNotice = notice;
    timeTheEnd(q.giveUpFrom, q.giveUpOffered = ++q.clock);
}

int heldKeyCount() {
    return static_cast<int>(queue().keys.size()) + (queue().inFlight ? 1 : 0);
}

}  // namespace forms::focus
