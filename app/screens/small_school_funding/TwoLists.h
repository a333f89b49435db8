#pragma once
// Two list boxes with four move buttons between them (">>", ">", "<", "<<"), shared by the
// small-school funding model dialog and the GATE charter school picker. Items keep their text and
// their item data as they move; a move never checks for duplicates.
//
// Moving the selected items walks the source list from its last item to its first, so that they
// arrive after the target's items in the reverse of their order; moving all keeps their order.
// A move that moves something reports it (moved); one with nothing to move changes nothing. A
// double click in a list moves its selected items across. After a move to the right the right
// list's horizontal extent covers its widest item again; a move to the left leaves the left
// list's extent as it was.

#include <functional>

#include "forms/ListBox.h"

namespace forms {
class CommandButton;
}

namespace app {

class TwoLists {
  public:
    TwoLists(forms::ListBox* left, forms::ListBox* right, forms::CommandButton* rightAll,
             forms::CommandButton* rightOne, forms::CommandButton* leftOne,
             forms::CommandButton* leftAll);

    // Called after every move that moved at least one item.
    std::function<void()> moved;

    void MoveSchoolsRightGate();
    void MoveAllSchoolsRightGate();
    void MoveSchoolsLeftGate();
    void MoveAllSchoolsLeftGate();

    // The list's horizontal extent from its items' widths: the running width starts as the first
    // item's and becomes an item's width plus 100 twips whenever that item is wider; the extent is
    // that width in pixels.
    static void lstAddHScroll(forms::ListBox& list);

    // The four move buttons on or off.
    void setMovesEnabled(bool on);

  private:
    void moveSelected(forms::ListBox& from, forms::ListBox& to);
    void moveAll(forms::ListBox& from, forms::ListBox& to);

    forms::ListBox* left_;
    forms::ListBox* right_;
    forms::CommandButton* buttons_[4];
};

}  // namespace app
