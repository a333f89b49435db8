// Keys typed ahead (TypeAhead.h): the queue, the one rule for their owners, the table of states.
#include "forms/focus/TypeAhead.h"

#include <QAbstractButton>
#include <QApplication>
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

namespace forms::focus {

namespace {

Q_LOGGING_CATEGORY(lcKeys, "rollwerk.keys", QtWarningMsg)

constexpr char kShownAt[] = "rollwerkShownAt";
constexpr char kActivatedAt[] = "rollwerkActivatedAt";
constexpr char kOpenedByCommand[] = "rollwerkOpenedByCommand";
constexpr char kBoxReady[] = "rollwerkBoxReady";

quint64 stamp(const QWidget* w, const char* which) {
    return w ? w->property(which).toULongLong() : 0;
}

// Shown, it will not be given the activation: its keys are the window's that has it.
bool shownInactive(const QWidget* w) {
    return w->isVisible() && (isNotice(w) || (w->windowFlags() & Qt::WindowDoesNotAcceptFocus));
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

enum class State { Ready, Coming, Never, Left, Covered, Gone };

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

    void replaceSystem(KeySystem s) {
        system = std::move(s);
        keys_.clear();  // nothing held carries over to another window system
        pending_ = false;
        inFlightTo_ = nullptr;
    }
    int count() const { return static_cast<int>(keys_.size()) + (inFlightTo_ ? 1 : 0); }

    bool given(const GivenKey& k) {
        Held h;
        h.key = k;
        h.heldAt = ++clock;
        // A key before it is still to act (the toolkit has it, or it goes to its window next):
        // whose this one is is decided once that one has acted.
        if (pending_ || inFlightTo_ ||
            (!keys_.empty() && (!keys_.back().decided || stateOf(keys_.back()) == State::Ready)))
            return hold(std::move(h));
        if (!decide(h)) return true;
        if (keys_.empty() && !h.next && h.owner == k.to && k.to &&
            (ready(k.to) || !takesHeldKeys(k.to))) {
            passed();
            return false;
        }
        return hold(std::move(h));
    }

    void back() {
        inFlightTo_ = nullptr;
        passed();
    }

    void expect(QWidget* window) {
        std::erase_if(expected_, [](const Opening& o) { return !o.window; });
        // Once, from the first call (its load, then its modal show).
        if (!isExpected(window)) expected_.push_back({window, ++clock});
        soon();
    }
    void notExpected(QWidget* window) {
        std::erase_if(expected_, [window](const Opening& o) { return o.window == window; });
        soon();
    }
    // The window system's focus moved: the toolkit routes the keys anew.
    void focusMoved() {
        pending_ = false;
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
            case QEvent::WindowActivate:
                if (w && w->isWindow()) w->setProperty(kActivatedAt, ++clock);
                [[fallthrough]];
            case QEvent::Hide:
            case QEvent::EnabledChange:
                soon();
                return false;
            case QEvent::Shortcut:
                // A button clicked by its access key shows itself pressed a moment before its
                // click runs: keys typed meanwhile wait for what the click does.
                if (auto* b = qobject_cast<QAbstractButton*>(watched)) {
                    clicking_ = b;
                    connect(b, &QAbstractButton::released, this, [this] { soon(); },
                            Qt::SingleShotConnection);
                }
                return false;
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                if (!event->spontaneous()) return false;
                if (watched->isWindowType()) {
                    // The toolkit delivers the key it was given last: the next may go on.
                    if (pending_) focusMoved();
                    return false;
                }
                return event->type() == QEvent::KeyPress && w &&
                       refusedByBox(w->window(), static_cast<QKeyEvent*>(event)->key());
            default:
                return false;
        }
    }

  private:
    struct Opening {
        QPointer<QWidget> window;
        quint64 at;
    };

    Queue() = default;

    // The toolkit was given a key: the next waits until it has delivered it (its window sees it)
    // or has had its turn to (two rounds of the event loop: a key it drops, a release to a window
    // beneath a modal one, is never seen).
    void passed() {
        pending_ = true;
        const quint64 pass = ++passes_;
        QMetaObject::invokeMethod(
            this,
            [this, pass] {
                QMetaObject::invokeMethod(
                    this,
                    [this, pass] {
                        if (pending_ && passes_ == pass) focusMoved();
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

    bool clickUnderWay() const { return clicking_ && clicking_->isDown(); }
    bool focused(const QWidget& w) const { return !system.focused || system.focused(w); }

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
    // deleted or showed without the activation is no longer being opened).
    const Opening* opening() {
        std::erase_if(expected_, [this](const Opening& o) {
            return !o.window || ready(o.window) || shownInactive(o.window) ||
                   (!o.window->isVisible() && stamp(o.window, kShownAt) > o.at);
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
            drop(modal, stamp(modal, kShownAt), "typed beneath a box");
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
        if (shownInactive(w)) return State::Gone;
        if (beneathModal(w)) return State::Covered;
        if (ready(w)) return State::Ready;
        QWidget* active = activeWindow();
        if (active && active != w && stamp(active, kActivatedAt) > stamp(w, kShownAt))
            return State::Left;
        return State::Coming;
    }

    bool hold(Held h) {
        qCDebug(lcKeys) << "held a key typed to" << h.key.to;
        keys_.push_back(std::move(h));
        soon();
        return true;
    }

    // One beep for the keys dropped for one window as it showed last, or beneath one box.
    void drop(const QWidget* about, quint64 shown, const char* why) {
        qCDebug(lcKeys) << "dropped a key:" << why;
        if (about && about == beepedFor_ && shown == beepedAt_) return;
        beepedFor_ = about;
        beepedAt_ = shown;
        Beep();
    }

    // The table: what becomes of each key held; the first ready one is given again.
    void deliver() {
        scheduled_ = false;
        if (inFlightTo_ || pending_ || !system.giveAgain) return;
        for (auto it = keys_.begin(); it != keys_.end();) {
            Held& h = *it;
            if (!h.decided && !decide(h)) {
                it = keys_.erase(it);
                continue;
            }
            const State state = stateOf(h);
            switch (state) {
                case State::Ready: {
                    QWidget* to = h.next ? activeWindow() : h.owner.data();
                    const GivenKey k = std::move(h.key);
                    keys_.erase(it);
                    qCDebug(lcKeys) << "given again to" << to;
                    inFlightTo_ = to;
                    system.giveAgain(*to, k);
                    return;
                }
                case State::Coming:
                    ++it;
                    break;
                case State::Never:
                case State::Left:
                    drop(h.ownerId, h.owner ? stamp(h.owner, kShownAt) : 0,
                         "its window is not there");
                    it = keys_.erase(it);
                    break;
                case State::Covered: {
                    // By a box shown since it was held, else by the modal window over it.
                    QWidget* over = boxShownAt_ > h.heldAt && lastBox_
                                        ? lastBox_.data()
                                        : QApplication::activeModalWidget();
                    drop(over, stamp(over, kShownAt), "a window came over its own");
                    it = keys_.erase(it);
                    break;
                }
                case State::Gone:
                    own(h, nullptr);
                    break;
            }
        }
    }

    void shown(QWidget* w) {
        w->setProperty(kShownAt, ++clock);
        for (Held& h : keys_) h.seen = h.seen || h.owner == w;
        if (isBox(w)) {
            // A box takes only keys typed after it shows; Return, Space and Escape a moment later.
            boxShownAt_ = clock;
            lastBox_ = w;
            w->setProperty(kBoxReady, false);
            QTimer::singleShot(kBoxReadyMs, w, [w] {
                w->setProperty(kBoxReady, true);
                journalShown("keys", w->windowTitle(), QString());
            });
        }
        soon();
    }

    bool refusedByBox(QWidget* box, int key) {
        const bool answers = key == Qt::Key_Return || key == Qt::Key_Enter ||
                             key == Qt::Key_Space || key == Qt::Key_Escape;
        if (!answers || boxTakesKeys(box)) return false;
        drop(box, stamp(box, kShownAt), "struck before the box could be read");
        return true;
    }

    std::deque<Held> keys_;
    std::vector<Opening> expected_;
    quint64 boxShownAt_ = 0;
    QPointer<QWidget> lastBox_;
    QPointer<QAbstractButton> clicking_;  // the button clicked by its access key last
    const QWidget* beepedFor_ = nullptr;  // compared, never used: it may be gone
    quint64 beepedAt_ = 0;
    bool pending_ = false;   // a key the toolkit was given and has not delivered yet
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

void focusMoved() {
    Queue::instance().focusMoved();
}

void expectWindow(QWidget* window) {
    Queue::instance().expect(window);
}

void notExpected(QWidget* window) {
    Queue::instance().notExpected(window);
}

void markOpenedByCommand(QWidget* dialog) {
    dialog->setProperty(kOpenedByCommand, true);
}

bool isBox(const QWidget* window) {
    return window && isPresenterDialog(window) && !window->property(kOpenedByCommand).toBool();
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
    const QVariant ready = box ? box->property(kBoxReady) : QVariant();
    return !isBox(box) || !ready.isValid() || ready.toBool();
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
