// The walk along the focus chain (Walker.h).
#include "forms/focus/Walker.h"

#include "forms/Control.h"

namespace forms::focus {

// More controls than any window holds: a chain broken into a loop that misses `from` ends.
constexpr int kMaxSteps = 10000;

QWidget* walkChain(QWidget* from, bool forward, const std::function<bool(const QWidget*)>& takes) {
    if (!from) return nullptr;
    // The chain holds the owners' tab order once it is applied.
    applyPendingTabOrder();
    int steps = 0;
    for (QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain();
         w && w != from && steps < kMaxSteps;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain(), ++steps) {
        if (takes(w)) return w;
    }
    return nullptr;
}

bool takesTab(const QWidget* w, const QWidget* within) {
    return w->isEnabled() && w->isVisibleTo(within) && (w->focusPolicy() & Qt::TabFocus);
}

}  // namespace forms::focus
