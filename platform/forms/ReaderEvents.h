#pragma once
// What the toolkit tells a screen reader of a window disabled or enabled as a whole (a busy
// spell, a command's own setEnabled(false) on its window): the window's own change, and of its
// controls only what the reader may have read otherwise. The toolkit tells the change of every
// control of the window, one after another, each as two events on the accessibility bus (an entry
// screen's window: hundreds). A reader works through each of them, and once its queue is long it
// drops, among others, the showing of a notification that is not where the focus is: the
// "Please Wait" of the spell was said late, without its text, or not at all.
//
// So, with a reader listening: a control's change that follows from its window's own disabling
// (a window that belongs to it, a menu's, counts as its control) is kept off the bus, and so is
// its change back at the window's enabling, unless the reader was told anything else of the
// control while it was disabled (it may have read it disabled then). A control that stays
// disabled when its window is enabled again (disabled on its own during the spell) is told so
// then. A control disabled or enabled on its own, or with a container of an enabled window (a
// box or a frame a rule closes), is told as before. No focus of a control of a window disabled as
// a whole is told (the toolkit tells one as the disabling takes it, and one of a table's current
// cell as its rows are read afresh meanwhile): the clerk has none there.
//
// The focus, too, is told as a reader can follow it. A focus that moves on within one pass of the
// event loop (a page shown anew hands it to its tab strip and back to the box) is told once, at
// the end of the pass, where it ends, and the caret and selection of the control it ends on are
// told after it, those it had as it took the focus included: a reader skips a focus that comes
// again later as a duplicate, and one that hears a box's caret move before its focus takes the
// box for the one it is in already and says only its figure. The focus of a grid's or a list's
// cell is told as it comes (its index is the model's now), after a focus held before it. The text
// and caret of a control not shown (a box whose page went, its figure written again as it lost
// the focus) are kept off the bus, and so are those of the box the focus leaves until the next
// is told; a notice window shown again as it was heard is not told again (Notice.h). The removal
// of a selection that a key typed over it replaces is not told (a reader would say "Selection
// deleted." where the clerk sees the figure typed): only the insertion; a removal on its own
// (Delete, Backspace) is told as it is.
//
// The filter passes an event on through the toolkit's own call with no handler on its hook (the
// one way to the bus without the toolkit's private headers): off the hook for that call alone,
// back on however the call ends. So an event raised inside that call (by the bus) reaches the
// bus unfiltered: the toolkit gives no hook there. The filter is the only handler the program
// installs, and it installs none before it. A table's model change is never passed on: the
// toolkit has brought the table's record up to date before the filter runs, and passing it would
// do it twice.

#include <QPointer>

namespace forms {

// Filters what the toolkit tells the accessibility bus as above, from now on (once per process;
// every window calls it as it is made).
void readWindowsDisabledAsAWhole();

// While it lives, nothing the toolkit tells of `control` reaches the bus: a move the program
// makes of a control that a reader is told of in another way (the keys come to a link of a text
// read as a document, EditReader.h, told as the link's focus). Filters as above from then on.
class KeptOffTheBus {
  public:
    explicit KeptOffTheBus(QObject* control);
    ~KeptOffTheBus();
    KeptOffTheBus(const KeptOffTheBus&) = delete;
    KeptOffTheBus& operator=(const KeptOffTheBus&) = delete;

  private:
    QPointer<QObject> control_;
};

}  // namespace forms
