#pragma once
// Keys given as a window system gives them, for tests on the offscreen platform, which has no
// window system beneath the toolkit: each press and release goes first to the program's queue of
// keys typed ahead (forms/focus/TypeAhead.h), as the X server's keys do, and, unless the queue
// holds or drops it, to the window through the toolkit's test functions for windows; a key the
// queue gives again comes back the same way. The window system's focus is the toolkit's focus
// window, but for a window the test's window manager declines to activate. One object for the
// test's span (it is the queue's window system until it ends).
//
// Each key carries the window system's clock's time, and each window the time it was first
// exposed at as its map's, unless the test says when a key was struck or a window mapped (keyAt(),
// mapAt()); the window system's focus moves with the toolkit's focus window. What a test may drive
// instead of racing it: the window system's clock (Driven: it stands until advance(); else it runs
// as the program's steady clock does), a window manager that declines to activate a window
// (decline()), a key whose echo never comes (loseNextEcho()) or comes after something happened to
// its window (beforeNextEcho()) or after a pass of events without input
// (passWhileNextKeyInFlight()); a toolkit that holds the keys given it until later, as it does
// through a pass of events that takes no input (holdDeliveries()); whether a screen reader listens
// (screenReaderListens()). The toolkit delivers each key with its window system's time, as the X
// server's keys carry theirs.
//
// Needs rwforms and Qt6::Test.

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "forms/focus/TypeAhead.h"

namespace rwtest {

class WindowSystemKeys {
  public:
    enum Clock { Steady, Driven };

    explicit WindowSystemKeys(Clock clock = Steady) : state_(std::make_shared<State>()) {
        std::shared_ptr<State> st = state_;
        forms::focus::KeySystem system;
        system.giveAgain = [st](QWidget& to, const forms::focus::GivenKey& key) {
            // Back a moment later, as from the X server, and then the answer to a request sent
            // after it: a key not back by then never is (lost: it never comes back).
            const quint64 serial = st->inFlight = ++st->given;
            const bool lost = std::exchange(st->loseNext, false);
            const auto pass = std::exchange(st->passInFlight, {});
            if (auto before = std::exchange(st->beforeEcho, {})) {
                QMetaObject::invokeMethod(
                    qApp,
                    [before, w = QPointer<QWidget>(&to)] {
                        if (w) before(*w);
                    },
                    Qt::QueuedConnection);
            }
            const auto answer = [st, serial] {
                if (st->inFlight == serial) {
                    st->inFlight = 0;
                    forms::focus::keyLost();
                }
            };
            QMetaObject::invokeMethod(
                &to,
                [st, &to, key, lost, pass, answer, serial] {
                    // A pass of events without input holds the key back, not the answer.
                    if (pass) {
                        QMetaObject::invokeMethod(qApp, answer, Qt::QueuedConnection);
                        pass();
                    }
                    if (lost) return answer();
                    // One given up as lost already is not the toolkit's.
                    if (std::exchange(st->inFlight, 0) != serial) return;
                    if (forms::focus::keyBack()) toToolkit(*st, to, key);
                },
                Qt::QueuedConnection);
        };
        // A key the toolkit delivers carries its time; one a screen reader's bridge posts again
        // carries none.
        system.struck = [st](const QKeyEvent& key) {
            return key.spontaneous() ? st->delivering : qint64(0);
        };
        system.focused = [st](const QWidget& w) {
            return QGuiApplication::focusWindow() == w.windowHandle() && !st->declined(&w);
        };
        system.keptAway = [st](const QWidget& w) { return st->marks && st->declined(&w); };
        st->driven = clock == Driven;
        if (!st->driven) st->steady.start();
        system.now = [st] { return st->now(); };
        system.stamp = [st](std::function<void(qint64)> heard) {
            if (heard) heard(st->now());
        };
        system.declinedAt = [st](const QWidget&, std::function<void(qint64)> heard) {
            heard(st->now());
        };
        system.mappedAt = [st](const QWidget& w) {
            const auto at = st->mapped.find(&w);
            return at == st->mapped.end() ? qint64(0) : at->second;
        };
        maps_ = std::make_unique<MapFilter>(st);
        qApp->installEventFilter(maps_.get());
        // The window system's focus moves as the toolkit's focus window does.
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, maps_.get(),
                         [] { forms::focus::focusMoved(); });
        system.screenReader = [st] { return st->screenReader; };
        forms::focus::setKeySystem(std::move(system));
    }
    ~WindowSystemKeys() { forms::focus::setKeySystem({}); }
    WindowSystemKeys(const WindowSystemKeys&) = delete;
    WindowSystemKeys& operator=(const WindowSystemKeys&) = delete;

    // The press and release of `key` given to the window of `w`.
    void key(QWidget& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        keyAt(w, key, state_->now(), modifiers);
    }
    // The same, struck at the window system's time `ms` (earlier than now: read late).
    void keyAt(QWidget& w, Qt::Key key, qint64 ms,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (const bool press : {true, false}) give(*w.window(), press, key, modifiers, ms);
    }
    // The window system mapped `w` at its time `ms` (the driven clock's).
    void mapAt(QWidget& w, qint64 ms) {
        state_->mapped[&w] = ms;
        forms::focus::focusMoved();
    }
    qint64 now() const { return state_->now(); }
    // Each character of `text` (digits, letters, '.', ' ') as its key.
    void type(QWidget& w, const char* text) {
        for (const char* c = text; *c; ++c) key(w, QTest::asciiToKey(*c));
    }

    // The driven clock moves on by `ms`.
    void advance(qint64 ms) {
        state_->ms += ms;
        forms::focus::clockMoved();
    }
    // The window manager will not activate `window` (the toolkit here activates every window it
    // shows: the activation goes back to `stays`, as the window manager leaves it there), and,
    // with `marked`, marks it as demanding attention.
    void decline(QWidget& window, QWidget& stays, bool marked) {
        state_->refused.emplace_back(&window);
        state_->marks = marked;
        QPointer<QWidget> back(&stays);
        QObject::connect(
            qGuiApp, &QGuiApplication::focusWindowChanged, &stays,
            [st = state_, back](QWindow* now) {
                for (const auto& r : st->refused)
                    if (r && now && r->windowHandle() == now && back) back->activateWindow();
            },
            Qt::QueuedConnection);
    }
    // The next key given again is lost: its echo never comes.
    void loseNextEcho() { state_->loseNext = true; }
    // `pass` (a pass of events that takes no input) runs while the next key given again is on its
    // way back: the window system's answer after the key comes during it, the key after it.
    void passWhileNextKeyInFlight(std::function<void()> pass) {
        state_->passInFlight = std::move(pass);
    }
    // `what` is done to the window the next key is given again to before its echo comes back.
    void beforeNextEcho(std::function<void(QWidget&)> what) {
        state_->beforeEcho = std::move(what);
    }
    // The toolkit holds the keys given it from now on (with false: delivers them, in order).
    void holdDeliveries(bool hold) {
        state_->holding = hold;
        while (!hold && !state_->held.empty()) {
            const auto [window, key] = state_->held.front();
            state_->held.erase(state_->held.begin());
            if (window) deliver(*state_, *window, key);
        }
    }
    // A screen reader listens to the keys (or no longer).
    void screenReaderListens(bool listens) { state_->screenReader = listens; }

  private:
    struct State {
        bool driven = false;
        qint64 ms = 1000;
        QElapsedTimer steady;  // the clock that is not driven
        qint64 now() const { return driven ? ms : ms + steady.elapsed(); }
        bool loseNext = false;
        std::function<void()> passInFlight;
        quint64 given = 0;     // keys given again
        quint64 inFlight = 0;  // the number of the one on its way back (0: none)
        std::function<void(QWidget&)> beforeEcho;
        bool marks = false;
        bool screenReader = false;
        bool holding = false;
        std::vector<std::pair<QPointer<QWidget>, forms::focus::GivenKey>> held;
        qint64 delivering = 0;  // the time of the key the toolkit delivers now
        std::vector<QPointer<const QWidget>> refused;
        std::map<const QWidget*, qint64> mapped;  // the driven clock's time of each map
        bool declined(const QWidget* w) const {
            for (const auto& r : refused)
                if (r == w) return true;
            return false;
        }
    };

    // A window is mapped as it is first exposed, unmapped as it is no longer.
    class MapFilter : public QObject {
      public:
        explicit MapFilter(std::shared_ptr<State> st) : st_(std::move(st)) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* window = qobject_cast<QWindow*>(watched);
            if (!window || event->type() != QEvent::Expose) return false;
            for (const QWidget* w : QApplication::topLevelWidgets()) {
                if (w->windowHandle() != window) continue;
                if (!window->isExposed()) {
                    st_->mapped.erase(w);
                } else if (!st_->mapped.count(w)) {
                    st_->mapped[w] = st_->now();
                }
            }
            return false;
        }

      private:
        std::shared_ptr<State> st_;
    };

    void give(QWidget& window, bool press, Qt::Key key, Qt::KeyboardModifiers modifiers,
              qint64 time) {
        QByteArray event;
        event.append(reinterpret_cast<const char*>(&key), sizeof key);
        event.append(reinterpret_cast<const char*>(&modifiers), sizeof modifiers);
        const bool escape = press && key == Qt::Key_Escape && modifiers == Qt::NoModifier;
        const forms::focus::GivenKey given{&window, press, event, plain(press, key, modifiers),
                                           time,    escape};
        if (!forms::focus::keyGiven(given)) toToolkit(*state_, window, given);
    }
    static void toToolkit(State& st, QWidget& window, const forms::focus::GivenKey& given) {
        if (st.holding) {
            st.held.emplace_back(&window, given);
        } else {
            deliver(st, window, given);
        }
    }

    // As the X layer tells a plain key (forms/focus/TypeAhead.h, GivenKey).
    static bool plain(bool press, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        if (!press) return key != Qt::Key_Alt && key != Qt::Key_Meta;
        if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        if (key > Qt::Key_Space && key <= Qt::Key_ydiaeresis) return true;
        switch (key) {
            case Qt::Key_Backspace:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Delete:
            case Qt::Key_Shift:
            case Qt::Key_Control:
                return true;
            default:
                return false;
        }
    }

    static void deliver(State& st, QWidget& window, const forms::focus::GivenKey& given) {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::memcpy(&key, given.event.constData(), sizeof key);
        std::memcpy(&modifiers, given.event.constData() + sizeof key, sizeof modifiers);
        // The window the window system gave it to, as it is now: hidden, it takes nothing.
        QWindow* handle = window.windowHandle();
        if (!handle) return;
        st.delivering = given.time;
        if (given.press) {
            QTest::keyPress(handle, key, modifiers);
        } else {
            QTest::keyRelease(handle, key, modifiers);
        }
        st.delivering = 0;
    }

    std::shared_ptr<State> state_;
    std::unique_ptr<MapFilter> maps_;
};

}  // namespace rwtest
