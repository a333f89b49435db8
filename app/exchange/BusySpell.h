#pragma once
// A busy spell of a window: for the guard's lifetime the window is disabled (so that no second
// command begins) and, if asked, the hourglass shows. On every way out of the scope, an error's
// included, the window gets back the enabled state it had and the pointer the one it had, so an
// error between the two ends of a spell never leaves the window dead or the hourglass on.
// Pointer changes made inside the spell (the default pointer while a question is up) are the
// spell's own; end() closes the spell early.

#include <QPointer>
#include <QWidget>

#include "app/data/WindowUtilities.h"
#include "forms/Screen.h"

namespace app {

class BusySpell {
  public:
    enum Pointer { KeepPointer, Hourglass };

    explicit BusySpell(QWidget& window, Pointer pointer = Hourglass)
        : window_(&window),
          wasEnabled_(!window.testAttribute(Qt::WA_ForceDisabled)),
          pointer_(forms::screenMousePointer()) {
        window.setEnabled(false);
        if (pointer == Hourglass) ScreenMouseEnabled(false);
    }
    ~BusySpell() { end(); }
    BusySpell(const BusySpell&) = delete;
    BusySpell& operator=(const BusySpell&) = delete;

    void end() {
        if (ended_) return;
        ended_ = true;
        if (forms::screenMousePointer() != pointer_) forms::setScreenMousePointer(pointer_);
        if (window_) window_->setEnabled(wasEnabled_);
    }

  private:
    QPointer<QWidget> window_;
    bool wasEnabled_;
    int pointer_;
    bool ended_ = false;
};

}  // namespace app
