#pragma once
// The tests' one wait for a condition outside the test's own thread of events (a process, a
// server, another program's window): it looks again and again until the condition holds or the
// deadline has passed, running this process's events between looks where it has an event loop,
// so that its own windows and sockets go on meanwhile. A wait that runs out answers false, and the
// test says what it waited for; no test waits for a time instead of a condition.
//
// The default deadline is long enough for a machine whose every core is busy; a wait that is
// meant to give up sooner (asking whether something did NOT happen) has no place in a test: it
// waits for the program to say that it is done instead.
//
// Needs Qt6::Core.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <functional>

namespace rwtest {

constexpr int kWaitMs = 30000;

inline bool waitFor(const std::function<bool()>& condition, int ms = kWaitMs) {
    const QDeadlineTimer deadline(ms);
    for (;;) {
        if (condition()) return true;
        if (deadline.hasExpired()) return false;
        if (QCoreApplication::instance()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        QThread::msleep(10);
    }
}

}  // namespace rwtest
