#pragma once
// The focus policy of a page of a tabbed window: where Tab and Shift+Tab lead among a page's
// controls, and from one page on to the next. The page's toolkit hook (focusNextPrevChild) asks
// it for every Tab among the page's controls; a page switch (the strip, Ctrl+PgDn, a walk) asks
// it where the focus goes into the page.
//
// - The stops are the page's open controls (enabled, shown, taking Tab) in its stop order; hidden
//   boxes and frame controls are never stops.
// - A control that a question's answer opens (the date box a first-year Yes opens) is the next
//   stop after that question, wherever the page's order puts it.
// - An option group is one stop, where its first button stands: Tab lands on its chosen button,
//   else on the one that has the focus, else on its first open one. The arrows move between its
//   buttons and pick, as on the desktop (kept on purpose); Space picks the focused answer.
// - Tab off the last stop raises the page's end (FocusPage::endReached): the window goes on to
//   its next page; Shift+Tab off the first steps to the previous page. The focus lands on the
//   first (last) stop of the page reached, pages without an open control passed over in the same
//   direction while there is a page to go on to. A walk raises a page's entry once, however often
//   the screen shows the page on the way.
// - A page whose end leaves the focus where it was takes it round to its first stop: the focus
//   never rests on a control a clerk cannot see.
// - A page without an open control shown by a switch (not a walk) leaves the focus on the switch.
// - A screen reader hears last of where the entry leaves the focus (the stop, or the switch's
//   current tab), also when entered from inside the switch's own focus-in.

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
    // Shift+Tab passed the page's first stop: by default the window steps to its previous page.
    virtual void firstPassed();
    // Whether a walk from another page stops here (false: it passes over, as over a closed page).
    virtual bool stopsWalk() const { return true; }
    // The controls the page's questions open, each right after its `question` (any of its buttons).
    struct Follower {
        const QWidget* question;
        QWidget* control;
    };
    virtual std::vector<Follower> followers() const { return {}; }
    // The control that the page's question with the access key `letter` stands at (its label's
    // buddy); nullptr when the page has none.
    virtual QWidget* accessKeyTarget(QChar /*letter*/) const { return nullptr; }
    // Shows the page as a pick on the window's switch would; false when the window cannot.
    virtual bool showPage() { return false; }
};

// The page's open stops now, one widget per stop (the button that takes an option group's stop).
std::vector<QWidget*> openStops(const FocusPage& page);

// Tab (forward) or Shift+Tab from `from`, a widget inside the page.
void tab(FocusPage& page, QWidget* from, bool forward);

// The focused control `from` is closing: the focus to the next stop, round to the first, raising
// nothing (the page itself holds it when no other control is open).
void passOn(FocusPage& page, QWidget* from);

// The focus to the stop `control` belongs to (an option group's: its chosen button), as a
// question's access key gives it; false when that stop is closed.
bool focusStop(FocusPage& page, QWidget* control);

// A question's access key (Alt and the letter of its caption): the focus to its stop; a closed
// question takes the key with the system beep, and nothing is typed anywhere.
void accessKey(FocusPage& page, QWidget* control);

// An access key that no question shown took, pressed in `from` (KeyEvents.h, refusedAccessKey):
// when a page of the window not shown has the open question of that letter, the window shows that
// page and the focus goes to the question; else only the system beep. Nothing is typed.
void unclaimedAccessKey(QWidget* from, QChar letter);

// The page's toolkit hook (the focusNextPrevChild of `self`, the page's widget or one that stands
// for it); a control closing while it has the focus hands it on. False while `self` is hidden:
// the toolkit moves the focus off a control hidden with it, which is no Tab of the clerk's.
bool pageTab(FocusPage& page, QWidget& self, bool next);

// The focus comes into the page from outside (its last stop when a Shift+Tab walk reaches it).
void enter(FocusPage& page, bool forward = true);

// The window's own Tab (Shift+Tab) from `from`, a control outside the window's pages (the strip,
// a button), along its focus chain: a shown page it comes to takes the focus through enter(), the
// one way into a page by Tab. False when the chain meets no page before the next control that
// takes Tab. With `within`, only the controls inside it count: the way into a container.
bool windowTab(QWidget* from, bool forward, const QWidget* within = nullptr);

// Enter as Tab: the focus moves on from `from` at once, as a Tab typed there would, through the
// same policy; no key is sent, so no filter or key handler hears a Tab. Keys typed after the
// Enter, in the same turn of the event loop or later, find the focus where the move left it.
void enterAsTab(QWidget* from);

// The press of a key that moves on at Enter by itself (a numeric box), for its scope: whether its
// KeyPress handler moved already (enterAsTab), so that one Enter never moves twice.
class EnterPress {
  public:
    EnterPress();
    ~EnterPress();
    EnterPress(const EnterPress&) = delete;
    EnterPress& operator=(const EnterPress&) = delete;
    bool moved() const { return moved_; }

  private:
    friend void enterAsTab(QWidget* from);
    EnterPress* outer_;
    bool moved_ = false;
};

// The controls an owner (a form, a page) holds, in its tab order (Control.cpp keeps it).
std::vector<QWidget*> controlsInTabOrder(QWidget* owner);

// The page that `w` lies in, or nullptr.
FocusPage* pageOf(QWidget* w);

}  // namespace forms::focus
