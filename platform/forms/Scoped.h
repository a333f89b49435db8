#pragma once
// Scoped guards for what a command sets for its duration and must put back however it ends (its
// last step, an error the clerk ignores, an error that ends the command): a flag, and a busy
// spell of a window. An error between a hand-set pair would leave the window disabled and the
// mouse off.

#include <QPointer>
#include <QWidget>
#include <utility>

#include "forms/Screen.h"

namespace forms {

// Sets `target` to `value` for the scope; the previous value comes back on every exit.
template <class T>
class ScopedValue {
  public:
    ScopedValue(T& target, T value) : target_(target), previous_(std::move(target)) {
        target_ = std::move(value);
    }
    ~ScopedValue() { target_ = std::move(previous_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

  private:
    T& target_;
    T previous_;
};

// A window busy for the scope: disabled (no second command begins) and, unless told to keep the
// pointer, the program's hourglass on. On every exit, an error's included, the window gets back
// the enabled state it had and the program the pointer it had: a spell inside another leaves the
// outer one's state alone, and pointer changes made inside the spell (the default pointer while a
// question is up) are the spell's own. end() closes the spell early. A window deleted meanwhile
// is left alone.
class BusySpell {
  public:
    enum Pointer { KeepPointer, Hourglass };

    explicit BusySpell(QWidget& window, Pointer pointer = Hourglass)
        : window_(&window),
          wasEnabled_(!window.testAttribute(Qt::WA_ForceDisabled)),
          pointer_(screenMousePointer()) {
        window.setEnabled(false);
        if (pointer == Hourglass) setScreenMousePointer(vbHourglass);
    }
    ~BusySpell() {
        // What enabling runs (the focus coming back) reports its own errors.
        try {
            end();
        } catch (...) {
        }
    }
    BusySpell(const BusySpell&) = delete;
    BusySpell& operator=(const BusySpell&) = delete;

    void end() {
        if (ended_) return;
        ended_ = true;
        if (screenMousePointer() != pointer_) setScreenMousePointer(pointer_);
        if (window_) window_->setEnabled(wasEnabled_);
    }

  private:
    QPointer<QWidget> window_;
    bool wasEnabled_;
    int pointer_;
    bool ended_ = false;
};

}  // namespace forms
