#pragma once
// The tool tip a list, tree or table shows over an item, asked as the pointer resting there asks
// it. Needs Qt6::Widgets.

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include "support/Wait.h"

namespace rwtest {

// The tip over `index`, "" when none shows (any tip shown before is hidden first).
inline QString toolTipAt(QAbstractItemView& view, const QModelIndex& index) {
    QToolTip::hideText();
    waitFor([] { return !QToolTip::isVisible(); });
    const QPoint at = view.visualRect(index).center();
    QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace rwtest
