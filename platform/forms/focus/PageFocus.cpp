// The page focus policy (PageFocus.h).
#include "forms/focus/PageFocus.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QPointer>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabBar>
#include <algorithm>
#include <utility>

#include "forms/Control.h"
#include "forms/Form.h"
#include "forms/Presenter.h"
#include "forms/focus/Walker.h"

namespace forms::focus {

namespace {

// A walk from one page's end on to the pages after it (before it, for Shift+Tab).
struct Walk {
    bool forward;
    int passes = 0;
    // The page come into last: shown again on the way, it raises no second entry.
    const FocusPage* entered = nullptr;
};
thread_local Walk* walk = nullptr;
thread_local EnterPress* g_enterPress = nullptr;

// More pages than a switcher holds: a walk that meets no open page ends.
constexpr int kMaxPasses = 110;

// The exclusive group an option button belongs to (nullptr for any other control).
const QObject* groupOf(const QWidget* w) {
    const auto* radio = qobject_cast<const QRadioButton*>(w);
    if (!radio) return nullptr;
    if (const QButtonGroup* g = radio->group(); g && g->exclusive()) return g;
    return radio->autoExclusive() ? radio->parentWidget() : nullptr;
}

bool isOpen(const QWidget* w, const QWidget* page) {
    // The toolkit keeps Tab on the button of a group that had the focus last and takes it off
    // the others; the group's stop is the policy's to choose.
    if (!groupOf(w)) return takesTab(w, page);
    return w->isEnabled() && w->isVisibleTo(page) && w->focusPolicy() != Qt::NoFocus;
}

struct Stop {
    QWidget* widget;  // the control that takes the focus for the stop
    size_t position;  // its place in the page's order (a group's: its first open button's)
    const QObject* group;
};

std::vector<Stop> stopsOf(const FocusPage& page, const std::vector<QWidget*>& order) {
    const QWidget* pageWidget = const_cast<FocusPage&>(page).pageWidget();
    const QWidget* focused = QApplication::focusWidget();
    std::vector<Stop> stops;
    for (size_t i = 0; i < order.size(); ++i) {
        QWidget* w = order[i];
        if (!w || !isOpen(w, pageWidget)) continue;
        const QObject* group = groupOf(w);
        const auto same = std::find_if(stops.begin(), stops.end(), [group](const Stop& s) {
            return group && s.group == group;
        });
        if (same == stops.end()) {
            stops.push_back({w, i, group});
            continue;
        }
        // The group's stop: its chosen button, else the one with the focus, else its first.
        const auto* held = static_cast<const QAbstractButton*>(same->widget);
        const auto* candidate = static_cast<const QAbstractButton*>(w);
        const bool heldWins = held->isChecked() || (held == focused && !candidate->isChecked());
        if (!heldWins && (candidate->isChecked() || candidate == focused)) same->widget = w;
    }
    return stops;
}

void focusOn(QWidget* w, bool forward) {
    w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// The toolkit tells a screen reader of a focus once the control's focus-in has returned: a page
// entered from inside the switch's would leave the switch the last focus heard. The control that
// holds the focus then is told again; a switch by its current tab, as the toolkit tells a pick.
void tellFocusOnceSettled(QWidget* control) {
    static QPointer<QWidget> told;
    static bool queued = false;
    if (!QAccessible::isActive() || !control) return;
    told = control;
    if (queued) return;
    queued = true;
    const auto tell = [] {
        queued = false;
        QWidget* w = told.data();
        if (!w || !w->hasFocus()) return;
        // The control itself or the edit it hands the focus to.
        QAccessibleEvent focus(QApplication::focusWidget(), QAccessible::Focus);
        if (auto* strip = qobject_cast<QTabBar*>(QApplication::focusWidget()))
            focus.setChild(strip->currentIndex());
        QAccessible::updateAccessibility(&focus);
    };
    QMetaObject::invokeMethod(qApp, tell, Qt::QueuedConnection);
}

bool stepWindow(FocusPage& page, bool forward) {
    auto* form = qobject_cast<Form*>(page.pageWidget()->window());
    return form && form->stepPage(forward ? 1 : -1);
}

// The focus off the page's hidden boxes onto the window's next control outside the page.
void leave(FocusPage& page, bool forward) {
    QWidget* pageWidget = page.pageWidget();
    QWidget* from = QApplication::focusWidget();
    if (!from || !pageWidget->isAncestorOf(from)) return;
    QWidget* window = pageWidget->window();
    if (QWidget* w = walkChain(from, forward, [&](const QWidget* c) {
            return c != window && !pageWidget->isAncestorOf(c) && c->window() == window &&
                   isOpen(c, window);
        })) {
        focusOn(w, forward);
    }
}

// The page's stopOrder() with each follower moved right after its question.
std::vector<QWidget*> policyOrder(const FocusPage& page) {
    std::vector<QWidget*> order = page.stopOrder();
    for (const FocusPage::Follower& f : page.followers()) {
        const auto at = std::find(order.begin(), order.end(), f.control);
        if (!f.question || at == order.end()) continue;
        order.erase(at);
        // Behind the question's last button in the order.
        const QObject* group = groupOf(f.question);
        long last = -1;
        for (size_t i = 0; i < order.size(); ++i) {
            if (order[i] == f.question || (group && groupOf(order[i]) == group))
                last = static_cast<long>(i);
        }
        order.insert(last < 0 ? order.end() : order.begin() + last + 1, f.control);
    }
    return order;
}

// The page's stops, and where `from` stands in its order (its own place, its container's, or its
// group's stop; -1 for a control outside the order: a hidden box, the page).
std::pair<std::vector<Stop>, long> placeOf(const FocusPage& page, QWidget* from) {
    const std::vector<QWidget*> order = policyOrder(page);
    const std::vector<Stop> stops = stopsOf(page, order);
    if (const QObject* group = from ? groupOf(from) : nullptr) {
        for (const Stop& s : stops) {
            if (s.group == group) return {stops, static_cast<long>(s.position)};
        }
    }
    for (QWidget* w = from; w; w = w->parentWidget()) {
        const auto at = std::ranges::find(order, w);
        if (at != order.end()) return {stops, static_cast<long>(at - order.begin())};
    }
    return {stops, -1};
}

// The control that takes the focus for the stop of `control` (focusStop); nullptr when that stop
// is closed, whether or not the page is shown.
QWidget* stopFor(const FocusPage& page, const QWidget* control) {
    const QObject* group = control ? groupOf(control) : nullptr;
    for (const Stop& s : stopsOf(page, policyOrder(page))) {
        if (s.widget == control || (group && s.group == group)) return s.widget;
    }
    return nullptr;
}

// The focus is on a control of the page a clerk can see.
bool onStop(FocusPage& page) {
    QWidget* now = QApplication::focusWidget();
    return now && page.pageWidget()->isAncestorOf(now) && stopFor(page, now);
}

}  // namespace

void FocusPage::firstPassed() {
    stepWindow(*this, false);
}

bool pageTab(FocusPage& page, QWidget& self, bool next) {
    if (!self.isVisible()) return false;
    QWidget* from = QApplication::focusWidget();
    const bool inside = from && self.isAncestorOf(from);
    if (inside && !from->isEnabled()) {
        passOn(page, from);
        return true;
    }
    tab(page, inside ? from : &self, next);
    return true;
}

std::vector<QWidget*> openStops(const FocusPage& page) {
    std::vector<QWidget*> widgets;
    for (const Stop& s : stopsOf(page, policyOrder(page))) widgets.push_back(s.widget);
    return widgets;
}

void tab(FocusPage& page, QWidget* from, bool forward) {
    const auto [stops, at] = placeOf(page, from);
    // The first stop after it, or the last before it.
    const Stop* next = nullptr;
    for (const Stop& s : stops) {
        const long place = static_cast<long>(s.position);
        if (forward ? place > at && !next : at < 0 || place < at) next = &s;
    }
    if (next) {
        focusOn(next->widget, forward);
        return;
    }
    QPointer<QWidget> before = QApplication::focusWidget();
    {
        // A page's end raised during a walk is that walk's.
        Walk own{forward};
        const QScopedValueRollback<Walk*> scope(walk, walk ? walk : &own);
        forward ? page.endReached() : page.firstPassed();
    }
    // The page kept the focus (or left it on a hidden box): round to its first (last) stop.
    QWidget* now = QApplication::focusWidget();
    if (now != before.data() && !(now && page.pageWidget()->isAncestorOf(now) && !onStop(page)))
        return;
    const std::vector<QWidget*> open = openStops(page);
    if (!open.empty()) {
        focusOn(forward ? open.front() : open.back(), forward);
    } else {
        leave(page, forward);
    }
}

void passOn(FocusPage& page, QWidget* from) {
    const auto [stops, at] = placeOf(page, from);
    // The first stop after it, else round to the first.
    const auto other = [from](const Stop& s) { return s.widget != from; };
    auto next = std::find_if(stops.begin(), stops.end(), [&](const Stop& s) {
        return other(s) && static_cast<long>(s.position) > at;
    });
    if (next == stops.end()) next = std::find_if(stops.begin(), stops.end(), other);
    if (next != stops.end()) {
        focusOn(next->widget, true);
    } else {
        page.pageWidget()->setFocus(Qt::OtherFocusReason);
    }
}

bool focusStop(FocusPage& page, QWidget* control) {
    QWidget* stop = stopFor(page, control);
    if (stop) stop->setFocus(Qt::ShortcutFocusReason);
    return stop != nullptr;
}

void accessKey(FocusPage& page, QWidget* control) {
    if (!control || !focusStop(page, control)) Beep();
}

void unclaimedAccessKey(QWidget* from, QChar letter) {
    QWidget* window = from ? from->window() : nullptr;
    const QList<QWidget*> widgets = window ? window->findChildren<QWidget*>() : QList<QWidget*>{};
    for (QWidget* w : widgets) {
        auto* page = dynamic_cast<FocusPage*>(w);
        if (!page || page->pageWidget()->isVisible()) continue;
        QWidget* target = page->accessKeyTarget(letter);
        if (!target) continue;
        // A closed question takes the key with the beep: its page is not shown for it.
        if (page->pageWidget()->isEnabled() && stopFor(*page, target) && page->showPage() &&
            page->pageWidget()->isVisible() && focusStop(*page, target)) {
            return;
        }
        break;
    }
    Beep();
}

void enter(FocusPage& page, bool forward) {
    if (!walk || walk->entered != &page) page.entered();
    if (walk) walk->entered = &page;
    const bool ahead = walk ? walk->forward : forward;
    const std::vector<QWidget*> open =
        walk && !page.stopsWalk() ? std::vector<QWidget*>{} : openStops(page);
    if (!open.empty()) {
        QWidget* stop = ahead ? open.front() : open.back();
        focusOn(stop, ahead);
        tellFocusOnceSettled(stop);
        return;
    }
    if (walk) {
        if (walk->passes++ < kMaxPasses) stepWindow(page, ahead);
        return;
    }
    // Shown by a switch: the switch keeps the focus; none rests on the page's hidden boxes.
    leave(page, ahead);
    tellFocusOnceSettled(QApplication::focusWidget());
}

bool windowTab(QWidget* from, bool forward, const QWidget* within) {
    // A control hidden or closing hands the focus on by the toolkit's rules; in a page, its own.
    if (!from || !from->isVisible() || pageOf(from)) return false;
    QWidget* window = from->window();
    if (!within) within = window;
    // Pages already passed over on the way (none of their controls counts any more).
    std::vector<const QWidget*> passed;
    const auto inPassed = [&](const QWidget* c) {
        return std::any_of(passed.begin(), passed.end(),
                           [c](const QWidget* p) { return p == c || p->isAncestorOf(c); });
    };
    const auto pageAt = [&](const QWidget* c) -> FocusPage* {
        FocusPage* page = pageOf(const_cast<QWidget*>(c));
        const QWidget* w = page ? page->pageWidget() : nullptr;
        return w && !inPassed(w) && w->isVisibleTo(window) && w->isEnabled() ? page : nullptr;
    };
    bool metPage = false;
    for (;;) {
        QWidget* hit = walkChain(from, forward, [&](const QWidget* c) {
            if (c == window || !within->isAncestorOf(c) || inPassed(c)) return false;
            // A page is reached where the chain meets one of its Tab controls, open or closed
            // (the chain holds only those in tab order; the page's other widgets lie anywhere).
            if ((c->focusPolicy() & Qt::TabFocus) && pageAt(c)) return true;
            return takesTab(c, window);
        });
        if (!hit) return metPage;
        FocusPage* page = pageAt(hit);
        if (!page) {
            if (metPage) focusOn(hit, forward);
            return metPage;
        }
        metPage = true;
        QPointer<QWidget> before = QApplication::focusWidget();
        enter(*page, forward);
        if (QApplication::focusWidget() != before.data()) return true;
        passed.push_back(page->pageWidget());
    }
}

EnterPress::EnterPress() : outer_(g_enterPress) {
    g_enterPress = this;
}

EnterPress::~EnterPress() {
    g_enterPress = outer_;
}

void enterAsTab(QWidget* from) {
    if (!from) return;
    if (g_enterPress) g_enterPress->moved_ = true;
    applyPendingTabOrder();
    // The page's policy inside a page, else the window's own Tab, else the window's tab order.
    if (FocusPage* page = pageOf(from); page && page->pageWidget()->isVisible()) {
        if (from->isEnabled()) {
            tab(*page, from, true);
        } else {
            passOn(*page, from);
        }
        return;
    }
    if (windowTab(from, true)) return;
    QWidget* window = from->window();
    QWidget* next = walkChain(from, true, [window](const QWidget* w) {
        return w != window && w->window() == window && w->focusPolicy() != Qt::NoFocus &&
               takesTab(w, window);
    });
    if (next) next->setFocus(Qt::TabFocusReason);
}

FocusPage* pageOf(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (auto* p = dynamic_cast<FocusPage*>(w)) return p;
        if (w->isWindow()) break;
    }
    return nullptr;
}

}  // namespace forms::focus
