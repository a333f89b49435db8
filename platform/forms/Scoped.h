#pragma once
// Scoped guards for what a command sets for its duration and must put back however it ends (its
// last step, an error the clerk ignores, an error that ends the command): a flag, and a busy
// spell of a window. An error between a hand-set pair would leave the window disabled and the
// mouse off.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <utility>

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

// A window busy for the scope: disabled, with `pointer` told false at the start and true at every
// exit (the program's mouse; empty for none). A window deleted meanwhile is left alone.
class BusySpell {
  public:
    explicit BusySpell(QWidget& window, std::function<void(bool on)> pointer = {})
        : window_(&window), pointer_(std::move(pointer)) {
        if (pointer_) pointer_(false);
        window.setEnabled(false);
    }
    ~BusySpell() {
        // What enabling runs (the focus coming back) reports its own errors.
        try {
            if (window_) window_->setEnabled(true);
        } catch (...) {
        }
        try {
            if (pointer_) pointer_(true);
        } catch (...) {
        }
    }
    BusySpell(const BusySpell&) = delete;
    BusySpell& operator=(const BusySpell&) = delete;

  private:
    QPointer<QWidget> window_;
    std::function<void(bool)> pointer_;
};

}  // namespace forms
