#pragma once
// The screens of README's "To try a screen", each with its demo contact and LEA, in one table so
// that a change of the demo data changes one place. Every desktop walk takes its screen from here.

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gui {

// A row a walk adds through the add-record dialog: the entry it chooses in each of the dialog's
// lists (by control name), and the row's key beside the LEA's, as a condition on the screen's
// table. An entry is typed into its list, or, where `keys` are given, chosen with them (a plain
// list's arrows: typing finds an entry by its first letters only).
struct NewRow {
    struct Choice {
        const char* list;
        const char* entry;
        const char* keys = nullptr;
    };
    std::vector<Choice> choices;
    const char* key;
};

struct Walk {
    const char* screen;   // README's name: the screen list's row, the start of the window's title
    const char* contact;  // who logs on
    const char* lea;      // the text of the LEA's row in the main window's LEA grid
    int county, district, school;  // the LEA's keys (every query of a walk is keyed by them)
    const char* table;             // the screen's table
    std::vector<NewRow> rows;      // the rows a walk adds (none: the screen opens on its record)
    // The answer each question of the screen is given (the option button picked, by name); a
    // question without one takes the answer Tab lands on (its chosen one, else its first).
    std::vector<const char*> answers;
    // What the screen's first activation says, in order (each once).
    std::vector<std::string> notices;
    // What Check/Save answers with when it cannot check (empty: it checks, and shows its
    // findings or says the data passed).
    std::string checkRefused;
    // False for a screen without an edit check: its Check/Save is closed, and Save records the
    // check.
    bool editCheck = true;
    // False for a screen whose Print prints its reports at once, without a preview.
    bool preview = true;
    // The keys that answer the screen's choice of report ("Reports") before its preview; empty
    // for a screen that asks none.
    const char* reportChoice = "";
    // The frame walks (EveryFrame) by name, each with a box, its column and a figure typed into
    // it; empty for a screen that none of them walks.
    const char* frame = "";
    const char* box = "";
    const char* column = "";
    const char* figure = "";
};

// Every screen of the table, in README's order; one of them by its README name.
const std::vector<Walk>& walks();
const Walk& walkOf(const std::string& screen);
// A screen's README name as a test's name: its letters and digits.
std::string testNameOf(const std::string& screen);
// The name of the test of the walk numbered `info.param` in walks() (a test suite's parameter).
std::string walkTestName(const ::testing::TestParamInfo<size_t>& info);

// The screens that a frame walk takes, by frame name ("residence", "single-record",
// "multi-row", "track page").
std::vector<std::string> frameNames();
const Walk& frame(const std::string& name);

// "where COUNTY_ID = .. and SCHOOL_DISTRICT_ID = .. and SCHOOL_ID = .." of the walk's LEA, with
// the fiscal year and period (P-2 unless told).
std::string leaKey(const Walk& w, int period = 2);

}  // namespace gui
