// The window level (WindowLevel.h): modal windows on the toolkit's own modality.
#include "forms/focus/WindowLevel.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScopeGuard>
#include <vector>

#include "forms/Form.h"
#include "forms/Presenter.h"
#include "forms/focus/PageFocus.h"
#include "forms/focus/TypeAhead.h"
#include "forms/focus/Walker.h"

namespace forms::focus {

namespace {

QWidget* ownerOf(QDialog& dialog) {
    if (QWidget* p = dialog.parentWidget()) return p->window();
    QWidget* owner = ownerWindow();
    return owner == &dialog ? nullptr : owner;
}

// The windows a modal window belongs to that a command disabled for its busy spell, enabled for
// the modal spell (the modality keeps their input away; a disabled parent would disable it).
auto lookAlike(QWidget* owner) {
    std::vector<QPointer<QWidget>> enabled;
    for (QWidget* w = owner; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w->testAttribute(Qt::WA_ForceDisabled)) enabled.emplace_back(w)->setEnabled(true);
    }
    return qScopeGuard([enabled] {
        for (const QPointer<QWidget>& w : enabled) {
            if (w) w->setEnabled(false);
        }
    });
}

QPointer<QWidget> lastActive;

bool canTakeFocus(const QWidget* w, const QWidget* window) {
    return w && w != window && w->window() == window && w->isEnabled() && w->isVisibleTo(window) &&
           w->focusPolicy() != Qt::NoFocus;
}

}  // namespace

int runModal(QDialog& dialog) {
    QPointer<QDialog> self(&dialog);
    if (!isBox(&dialog)) expectWindow(&dialog);
    // Its opening ends however its show ends.
    const auto ended = qScopeGuard([&self] { notExpected(self); });
    QWidget* owner = ownerOf(dialog);
    // A window of its own the rest of the time is the owner's child for the modal show.
    const bool lent = owner && !dialog.parentWidget();
    const auto look = lookAlike(owner);
    if (lent) dialog.setParent(owner, dialog.windowFlags());
    // Placed by the toolkit over the middle of its owner, however it was placed before.
    dialog.setAttribute(Qt::WA_Moved, false);
    dialog.setWindowModality(Qt::ApplicationModal);
    const int result = dialog.exec();
    if (self) self->setWindowModality(Qt::NonModal);
    if (self && lent) self->setParent(nullptr, self->windowFlags());
    return self ? result : QDialog::Rejected;
}

int runDialog(QDialog& dialog) {
    markPresenterDialog(&dialog);
    markOpenedByCommand(&dialog);
    return runModal(dialog);
}

QWidget* ownerWindow() {
    if (QWidget* top = QApplication::activeModalWidget(); top && top->isVisible()) return top;
    const auto usable = [](QWidget* w) {
        return w && w->isVisible() && qobject_cast<Form*>(w) && !isNotice(w);
    };
    if (QWidget* active = QApplication::activeWindow(); usable(active)) {
        lastActive = active;
        return active;
    }
    return usable(lastActive) ? lastActive.data() : nullptr;
}

void noteActivated(QWidget* window) {
    if (qobject_cast<Form*>(window) && !isNotice(window)) lastActive = window;
}

bool focusBack(QWidget& window, QWidget* last, Qt::FocusReason reason) {
    if (!window.isEnabled()) return false;
    if (canTakeFocus(window.focusWidget(), &window)) return true;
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
    if (next) next->setFocus(Qt::TabFocusReason);
    return next != nullptr;
}

void focusOnActivation(QWidget& window, QWidget* last) {
    // The toolkit, which knows nothing of pages, would give the first control itself.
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
