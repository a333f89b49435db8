#pragma once
// Keys queued for a window as the window system hands them over: each press and release goes, once
// the queue is run, to the control that has the focus when it comes, not to the one that had it
// when the keys were typed.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>
#include <initializer_list>
#include <utility>

namespace rwtest {

inline void queueKeys(QWindow* window,
                      std::initializer_list<std::pair<Qt::Key, const char*>> keys) {
    for (const auto& [key, text] : keys) {
        for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QCoreApplication::postEvent(
                window, new QKeyEvent(type, key, Qt::NoModifier, QString::fromLatin1(text)));
        }
    }
}

}  // namespace rwtest
