#pragma once
// The demo contact, LEA and screen each desktop walk uses, in one table so that a change of the
// demo data changes one place. A contact the shipped data lacks is added to the test's own copy
// of the database before the program starts (addContact).

#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gui/harness/Desktop.h"

namespace gui {

struct Walk {
    const char* name;     // the walk, for messages
    const char* contact;  // who logs on
    // The contact's group, county, district and school: used only when the shipped data has no
    // contact of that name.
    int group, county, district, school;
    const char* lea;     // text of the LEA's row in the main window's LEA grid
    const char* screen;  // text of the screen's row in the forms grid
    const char* title;   // the screen window's title begins with it
    const char* table;   // the screen's table
    const char* box;     // a box to type into, its column, and the figure typed
    const char* column;
    const char* figure;
    // The add-record dialog's choices for a new row (empty: the screen opens on its row).
    const char* chooseCounty;
    const char* chooseDistrict;
    // What the screen's first activation says, in order (each once).
    std::vector<std::string> notices;
    // What Check/Save answers with when it cannot check (empty: it checks, and shows its
    // findings or says the data passed).
    std::string checkRefused;
};

// The names of all walks, in table order.
std::vector<std::string> walkNames();

// The walks by name ("multi-row", "single-record", ...).
const Walk& walk(const char* name);

// Adds the walk's contact to the database unless one of that name is there.
void addContact(const std::filesystem::path& database, const Walk& w);

// Starts the program, logs on as the walk's contact (kept in `main`'s window) and opens its screen
// by clicks on the record selectors of the LEA's row and of the screen's; the screen's window.
std::optional<Window> openByClicks(Program& program, const Walk& w, Window& main);

}  // namespace gui
