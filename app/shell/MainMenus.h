#pragma once
// The menu tree of the main window with its design state, and the rules that show, hide, enable
// and check items by the logged-on contact's user group. The rules themselves are members of
// frmMain (MainMenus.cpp); this header gives the tree.

#include <vector>

namespace forms {
class Form;
class MenuItem;
}  // namespace forms

namespace app {

struct MenuDesign {
    const char* name;
    const char* caption;  // "-" is a separator
    const char* parent;   // nullptr for a menu of the bar
    bool hidden = false;
    bool disabled = false;
    bool f1 = false;  // shortcut F1
};

// Every item of the main window's menus, in menu order.
const std::vector<MenuDesign>& mainMenuDesign();

// Creates the tree on the window's menu bar.
void buildMainMenus(forms::Form& form);

// Puts every item back into its design state: visible, enabled and without check mark unless the
// design says otherwise.
void applyMainMenuDesign(forms::Form& form);

// The item of that name; vb::Err 730 when the window has none.
forms::MenuItem& menuItem(const forms::Form& form, const char* name);

}  // namespace app
