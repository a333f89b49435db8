// A tab of the class size window as one page of the focus policy (TabFocusPage.h).
#include "app/screens/class_size/TabFocusPage.h"

#include <QApplication>

namespace app {

TabFocusPage::TabFocusPage(QWidget* parent) : forms::PictureBox(parent), body_(this) {}

TabFocusPage::TabFocusPage(QWidget* parent, TabFocusPage& body)
    : forms::PictureBox(parent), body_(&body) {}

void TabFocusPage::setStops(const std::vector<QWidget*>& stops) {
    body_->stops_.assign(stops.begin(), stops.end());
}

void TabFocusPage::setWayOut(std::function<bool()> wayOut) {
    body_->wayOut_ = std::move(wayOut);
}

std::vector<QWidget*> TabFocusPage::stopOrder() const {
    std::vector<QWidget*> order;
    for (const QPointer<QWidget>& w : body_->stops_) {
        if (w) order.push_back(w.data());
    }
    return order;
}

void TabFocusPage::endReached() {
    if (body_->wayOut_) body_->wayOut_();
}

bool TabFocusPage::focusNextPrevChild(bool next) {
    // The toolkit also moves the focus off a control that is being hidden with the tab: that is
    // no Tab of the clerk's.
    if (!isVisible()) return forms::PictureBox::focusNextPrevChild(next);
    QWidget* from = QApplication::focusWidget();
    const bool inside = from && isAncestorOf(from);
    if (inside && !from->isEnabled()) {
        // A control closing while it has the focus hands it on, as Tab would, raising nothing.
        forms::focus::passOn(*this, from);
        return true;
    }
    if (!next && inside && body_->wayOut_) {
        const std::vector<QWidget*> open = forms::focus::openStops(*this);
        const bool atFirst =
            !open.empty() && (open.front() == from || open.front()->isAncestorOf(from));
        if (atFirst && body_->wayOut_()) return true;
    }
    forms::focus::tab(*this, inside ? from : this, next);
    return true;
}

}  // namespace app
