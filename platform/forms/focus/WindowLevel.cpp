// The window level (WindowLevel.h): the program's own modal loop.
#include "forms/focus/WindowLevel.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <algorithm>
#include <vector>

#include "forms/Form.h"
#include "forms/Presenter.h"
#include "forms/focus/HeldKeys.h"
#include "forms/focus/PageFocus.h"
#include "forms/focus/Walker.h"

namespace forms::focus {

namespace {

// The windows shown modally, the last one on top.
std::vector<QPointer<QWidget>>& stack() {
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

// Ends the loop once its window is hidden or gone.
class LoopEnd : public QObject {
  public:
    LoopEnd(QWidget* window, QEventLoop* loop) : window_(window), loop_(loop) {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, loop, &QEventLoop::quit);
    }
    ~LoopEnd() override {
        if (window_) window_->removeEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Hide && !event->spontaneous())
            loop_->quit();
        return false;
    }

  private:
    QPointer<QWidget> window_;
    QEventLoop* loop_;
};

}  // namespace

int runModal(QDialog& dialog) {
    QPointer<QDialog> self(&dialog);
    // A box takes no key typed before it shows (HeldKeys.h); a window opened takes them.
    if (!isBox(&dialog)) expectWindow(&dialog);
    stack().emplace_back(&dialog);
    {
        QEventLoop loop;
        LoopEnd end(&dialog, &loop);
        dialog.show();
        dialog.raise();
        dialog.activateWindow();
        if (dialog.isVisible()) {
            // The loop waits for input: held keys are delivered inside it.
            waitingLoop(eventDepth());
            loop.exec(QEventLoop::DialogExec);
            waitingLoopEnds();
        }
    }
    auto& s = stack();
    s.erase(std::remove_if(s.begin(), s.end(),
                           [&](const QPointer<QWidget>& w) { return !w || w == self; }),
            s.end());
    if (self) notExpected(self);
    // The window beneath takes its keys again; those held for it go on.
    deliverHeldKeysSoon();
    return self ? self->result() : QDialog::Rejected;
}

int runDialog(QDialog& dialog) {
    markPresenterDialog(&dialog);
    expectDialog(&dialog);
    return runModal(dialog);
}

QWidget* modalTop() {
    auto& s = stack();
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        if (*it && (*it)->isVisible()) return it->data();
    }
    return nullptr;
}

bool beneathModal(const QWidget* window) {
    QWidget* top = modalTop();
    if (!top || !window || window == top || !qobject_cast<const Form*>(window)) return false;
    for (const QWidget* p = top; p; p = p->parentWidget()) {
        if (p == window) return true;  // the top's owner
    }
    for (const QWidget* p = window->parentWidget(); p; p = p->parentWidget()) {
        if (p == top) return false;  // a window the top owns
    }
    return true;
}

bool canTakeFocus(const QWidget* w, const QWidget* window) {
    return w && w != window && w->window() == window && w->isEnabled() && w->isVisibleTo(window) &&
           w->focusPolicy() != Qt::NoFocus;
}

bool focusBack(QWidget& window, QWidget* last, Qt::FocusReason reason) {
    if (!window.isEnabled()) return false;
    QWidget* current = window.focusWidget();
    if (current && current != &window && canTakeFocus(current, &window)) return true;
    if (canTakeFocus(last, &window)) {
        last->setFocus(reason);
        return true;
    }
    if (!last || last->window() != &window) return false;
    // The control was closed or hidden meanwhile: the next one in the tab order, as Tab goes.
    if (FocusPage* page = pageOf(last); page && page->pageWidget()->isVisible()) {
        passOn(*page, last);
        return true;
    }
    QWidget* next = walkChain(last, true, [&window](const QWidget* w) {
        return canTakeFocus(w, &window) && takesTab(w, &window);
    });
    if (!next) return false;
    next->setFocus(Qt::TabFocusReason);
    return true;
}

void focusOnActivation(QWidget& window, QWidget* last) {
    // A window that has had no focus yet gets its first control from the toolkit, which knows
    // nothing of pages: a page first in the window's chain is come into as Tab comes into it.
    if (!last && !window.focusWidget()) {
        windowTab(&window, true, &window);
        return;
    }
    if (QWidget* f = window.focusWidget(); last && f && f != last && canTakeFocus(f, &window)) {
        f->setFocus(Qt::OtherFocusReason);
    } else {
        focusBack(window, last, Qt::ActiveWindowFocusReason);
    }
}

}  // namespace forms::focus
