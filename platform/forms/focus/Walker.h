#pragma once
// The one walk along a window's focus chain (the toolkit's order of its controls, which the
// owners' tab order is put into): where the focus goes when no page policy decides it, from a
// control that was closed or hidden, into a container, or off a page's hidden boxes.

#include <QWidget>
#include <functional>

namespace forms::focus {

// The first widget after `from` (before it, when not `forward`) in the focus chain for which
// `takes` holds; nullptr when the chain comes round to `from` without one.
QWidget* walkChain(QWidget* from, bool forward, const std::function<bool(const QWidget*)>& takes);

// Whether `w` takes the focus by Tab inside `within` now: enabled, shown there and a Tab stop.
bool takesTab(const QWidget* w, const QWidget* within);

}  // namespace forms::focus
