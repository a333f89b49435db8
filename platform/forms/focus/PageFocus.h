#pragma once
// The focus policy of a page of a tabbed window: where Tab and Shift+Tab lead among a page's
// controls, and from one page on to the next. The page's toolkit hook (focusNextPrevChild) asks
// it for every Tab among the page's controls; a page switch (the strip, Ctrl+PgDn, a walk) asks
// it where the focus goes into the page.
//
// - The stops are the page's open controls (enabled, shown, taking Tab) in the page's stop order;
//   hidden boxes and frame controls are never stops.
// - An option group is one stop, where its first button stands: Tab lands on its chosen button,
//   else on the one that has the focus, else on its first open one. The arrows move between its
//   buttons and pick, Space picks.
// - Tab off the last stop raises the page's end (FocusPage::endReached): the window goes on to
//   its next page. Shift+Tab off the first stop steps to the previous page. Either way the focus
//   lands on the first (last) stop of the page it reaches, and pages without an open control are
//   passed over, in the same direction, as long as there is a page to go on to. A walk raises a
//   page's entry once, however often the screen shows the page on the way.
// - A page whose end leaves the focus where it was (the page keeps it) takes it round to its
//   first stop: the focus never rests on a control a clerk cannot see.
// - A page shown by a switch (not by a walk) without an open control leaves the focus where it
//   was (on the switch).

#include <QWidget>
#include <vector>

namespace forms::focus {

class FocusPage {
  public:
    virtual ~FocusPage() = default;
    virtual QWidget* pageWidget() = 0;
    // Every control of the page in stop order, open or not.
    virtual std::vector<QWidget*> stopOrder() const = 0;
    // The focus came into the page (the page's entry event).
    virtual void entered() = 0;
    // Tab passed the page's last stop (the page's end event).
    virtual void endReached() = 0;
    // Whether a walk from another page stops here (false: it passes over, as over a closed page).
    virtual bool stopsWalk() const { return true; }
};

// The page's open stops now, one widget per stop (the button that takes an option group's stop).
std::vector<QWidget*> openStops(const FocusPage& page);

// Tab (forward) or Shift+Tab from `from`, a widget inside the page. Always moves the focus to a
// control a clerk can see, or leaves it where it was when there is none.
void tab(FocusPage& page, QWidget* from, bool forward);

// The focused control `from` is closing: the focus to the next stop after it, round to the first,
// raising nothing (the page itself holds it when no other control is open).
void passOn(FocusPage& page, QWidget* from);

// The focus to the stop `control` belongs to (an option group's: its chosen button), as a
// question's access key gives it; false when that stop is closed.
bool focusStop(FocusPage& page, QWidget* control);

// The focus comes into the page from outside: onto its first stop (its last, when a Shift+Tab
// walk reaches it); a page without an open stop is passed over during a walk.
void enter(FocusPage& page, bool forward = true);

// Enter as Tab: the focus moves on from `from` at once, as a Tab typed there would (the page's
// stops inside a page, the window's tab order elsewhere). Nothing is posted: held keys typed
// after the Enter find the focus where the Tab left it.
void enterAsTab(QWidget* from);

// The controls an owner (a form, a page) holds, in its tab order (Control.cpp keeps it).
std::vector<QWidget*> controlsInTabOrder(QWidget* owner);

// The page that `w` lies in, or nullptr.
FocusPage* pageOf(QWidget* w);

}  // namespace forms::focus
