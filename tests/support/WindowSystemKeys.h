#pragma once
// Keys given as a window system gives them, for tests on the offscreen platform, which has no
// window system beneath the toolkit: each press and release goes first to the program's queue of
// keys typed ahead (forms/focus/TypeAhead.h), as the X server's keys do, and, unless the queue
// holds or drops it, to the window through the toolkit's test functions for windows; a key the
// queue gives again comes back the same way. The window system's focus is the toolkit's focus
// window. One object for the test's span (it is the queue's window system until it ends).
//
// Needs rwforms and Qt6::Test.

#include <QByteArray>
#include <cstring>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "forms/focus/TypeAhead.h"

namespace rwtest {

class WindowSystemKeys {
  public:
    WindowSystemKeys() {
        forms::focus::setKeySystem(
            {[](QWidget& to, const forms::focus::GivenKey& key) {
                 // Back a moment later, as from the X server.
                 QMetaObject::invokeMethod(
                     &to,
                     [&to, key] {
                         forms::focus::keyBack();
                         deliver(to, key);
                     },
                     Qt::QueuedConnection);
             },
             [](const QWidget& w) { return QGuiApplication::focusWindow() == w.windowHandle(); }});
    }
    ~WindowSystemKeys() { forms::focus::setKeySystem({}); }
    WindowSystemKeys(const WindowSystemKeys&) = delete;
    WindowSystemKeys& operator=(const WindowSystemKeys&) = delete;

    // The press and release of `key` given to the window of `w`.
    void key(QWidget& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (const bool press : {true, false}) give(*w.window(), press, key, modifiers);
    }
    // Each character of `text` (digits, letters, '.', ' ') as its key.
    void type(QWidget& w, const char* text) {
        for (const char* c = text; *c; ++c) key(w, QTest::asciiToKey(*c));
    }

  private:
    static void give(QWidget& window, bool press, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QByteArray event;
        event.append(reinterpret_cast<const char*>(&key), sizeof key);
        event.append(reinterpret_cast<const char*>(&modifiers), sizeof modifiers);
        const forms::focus::GivenKey given{&window, press, event};
        if (!forms::focus::keyGiven(given)) deliver(window, given);
    }

    static void deliver(QWidget& window, const forms::focus::GivenKey& given) {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::memcpy(&key, given.event.constData(), sizeof key);
        std::memcpy(&modifiers, given.event.constData() + sizeof key, sizeof modifiers);
        // The window the window system gave it to, as it is now: hidden, it takes nothing.
        QWindow* handle = window.windowHandle();
        if (!handle) return;
        if (given.press) {
            QTest::keyPress(handle, key, modifiers);
        } else {
            QTest::keyRelease(handle, key, modifiers);
        }
    }
};

}  // namespace rwtest
