// The window level (WindowLevel.h): the program's own modal loop.
#include "forms/focus/WindowLevel.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "forms/Form.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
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

// The window `window` belongs to as a modal window: its parent's, else the owner now.
QWidget* ownerOf(QWidget& window) {
    if (QWidget* p = window.parentWidget()) return p->window();
    QWidget* owner = ownerWindow();
    return owner == &window ? nullptr : owner;
}

// Over the middle of its owner, whole on the owner's screen.
void placeOver(QWidget& window, const QWidget& owner) {
    QScreen* screen = owner.screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const QRect over = windowFrame(owner);
    QRect frame = windowFrame(window);
    // A window not shown yet has no frame: its size stands for it.
    if (!window.testAttribute(Qt::WA_WState_Created) || frame.size().isEmpty())
        frame = QRect(QPoint(), window.size());
    frame.moveCenter(over.center());
    if (!room.isEmpty()) {
        frame.moveRight(std::min(frame.right(), room.right()));
        frame.moveBottom(std::min(frame.bottom(), room.bottom()));
        frame.moveLeft(std::max(frame.left(), room.left()));
        frame.moveTop(std::max(frame.top(), room.top()));
    }
    window.move(frame.topLeft());
}

// The window whose window `w` belongs to (its transient parent's widget), nullptr for none.
QWidget* ownerAbove(const QWidget* w) {
    const QWindow* handle = w->windowHandle();
    const QWindow* up = handle ? handle->transientParent() : nullptr;
    if (!up) return nullptr;
    for (QWidget* t : QApplication::topLevelWidgets()) {
        if (t->windowHandle() == up) return t;
    }
    return nullptr;
}

// The windows beneath a modal window that the command opening it disabled (a busy spell), shown
// as they were for the modal spell: the toolkit's modality keeps their input away meanwhile.
class LookAlike {
  public:
    explicit LookAlike(QWidget* owner) {
        std::vector<QWidget*> seen;
        for (QWidget* w = owner; w && std::find(seen.begin(), seen.end(), w) == seen.end();
             w = ownerAbove(w)) {
            seen.push_back(w);
            if (w->testAttribute(Qt::WA_ForceDisabled) && qobject_cast<Form*>(w)) {
                w->setEnabled(true);
                windows_.emplace_back(w);
            }
        }
    }
    ~LookAlike() {
        for (const QPointer<QWidget>& w : windows_) {
            if (w) w->setEnabled(false);
        }
    }
    LookAlike(const LookAlike&) = delete;
    LookAlike& operator=(const LookAlike&) = delete;

  private:
    std::vector<QPointer<QWidget>> windows_;
};

// The last window of the program that was active (for ownerWindow()).
QPointer<QWidget>& lastActive() {
    static QPointer<QWidget> window;
    return window;
}

}  // namespace

int runModal(QDialog& dialog) {
    QPointer<QDialog> self(&dialog);
    // A box takes no key typed before it shows (HeldKeys.h); a window opened takes them.
    if (!isBox(&dialog)) expectWindow(&dialog);
    QWidget* owner = ownerOf(dialog);
    dialog.setResult(QDialog::Rejected);
    dialog.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    if (owner) {
        dialog.winId();
        owner->winId();
        if (QWindow* handle = dialog.windowHandle()) handle->setTransientParent(owner->windowHandle());
        // A box sizes itself to its text only as it shows, and the toolkit then centres it over
        // its parent; placed now, by the size it has before that, it would hang off the owner's
        // middle to the lower right.
        const bool sizedAtShow = dialog.parentWidget() && !dialog.isVisible() &&
                                 !dialog.testAttribute(Qt::WA_Resized) &&
                                 !dialog.testAttribute(Qt::WA_Moved);
        if (!sizedAtShow) placeOver(dialog, *owner);
    }
    stack().emplace_back(&dialog);
    {
        LookAlike look(owner);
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
    if (self) {
        notExpected(self);
        self->setWindowModality(Qt::NonModal);
    }
    // The window beneath takes its keys again; those held for it go on.
    deliverHeldKeysSoon();
    return self ? self->result() : QDialog::Rejected;
}

int runDialog(QDialog& dialog) {
    markPresenterDialog(&dialog);
    expectDialog(&dialog);
    return runModal(dialog);
}

QWidget* ownerWindow() {
    if (QWidget* top = modalTop()) return top;
    const auto usable = [](QWidget* w) {
        return w && w->isVisible() && qobject_cast<Form*>(w) &&
               !w->testAttribute(Qt::WA_ShowWithoutActivating);
    };
    if (QWidget* active = QApplication::activeWindow(); usable(active)) {
        lastActive() = active;
        return active;
    }
    return usable(lastActive()) ? lastActive().data() : nullptr;
}

void noteActivated(QWidget* window) {
    if (qobject_cast<Form*>(window) && !window->testAttribute(Qt::WA_ShowWithoutActivating))
        lastActive() = window;
}

void raiseModalChain() {
    QWidget* top = modalTop();
    if (!top) return;
    std::vector<QWidget*> chain;
    for (QWidget* w = top; w && std::find(chain.begin(), chain.end(), w) == chain.end();
         w = ownerAbove(w)) {
        chain.push_back(w);
    }
    // From the bottom up, so that each stands over the one it belongs to.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if ((*it)->isMinimized()) (*it)->showNormal();
        (*it)->raise();
    }
    top->activateWindow();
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
