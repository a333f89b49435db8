// A tab of the class size window as one page of the focus policy (TabFocusPage.h).
#include "app/screens/class_size/TabFocusPage.h"

namespace app {

// The body is its own body: body_ points at itself, so one set of methods serves both the body and
// its button panel without asking which is which.
TabFocusPage::TabFocusPage(QWidget* parent) : forms::PictureBox(parent), body_(this) {}

// The panel keeps a bare pointer to the body, so the body has to exist for as long as the panel is
// used.
TabFocusPage::TabFocusPage(QWidget* parent, TabFocusPage& body)
    : forms::PictureBox(parent), body_(&body) {}

void TabFocusPage::setStops(const std::vector<QWidget*>& stops) {
    body_->stops_.assign(stops.begin(), stops.end());
}

void TabFocusPage::setWayOut(std::function<void()> wayOut) {
    body_->wayOut_ = std::move(wayOut);
}

// A control destroyed after setStops leaves a null QPointer, which is passed over here.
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

void TabFocusPage::firstPassed() {
    if (body_->wayOut_) body_->wayOut_();
}

bool TabFocusPage::focusNextPrevChild(bool next) {
    return forms::focus::pageTab(*this, *this, next) || forms::PictureBox::focusNextPrevChild(next);
}

}  // namespace app
