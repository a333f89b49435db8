// Every screen of README's "To try a screen" filed by keys alone, as a fast clerk files it: the
// screen opened from the logon by keys, every open box of every page typed at 5 ms a key (on each
// row the walk adds), every question answered by keys, a save in the middle and one at the end,
// the edit check, the print from the preview and the close, all by keys; every box that any page
// holds open is one that Tab reaches, and every figure is stored where it was typed.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/DesktopWalk.h"

namespace gui {
namespace {

class EveryScreenByKeys : public DesktopWalk, public ::testing::WithParamInterface<size_t> {};

TEST_P(EveryScreenByKeys, AClerkFilesEveryOpenBoxOfEveryPageAndEveryFigureIsStoredAsTyped) {
    const Walk& w = walks().at(GetParam());
    const auto screen = openScreenByKeys(w);
    ASSERT_TRUE(screen) << "no window " << w.screen;

    // One record, or each row the walk adds; each row's figures are its own (100 apart).
    const size_t records = w.rows.empty() ? 1 : w.rows.size();
    std::vector<std::vector<Stop>> typed;
    for (size_t r = 0; r < records; ++r) {
        const std::string key = w.rows.empty() ? std::string() : w.rows[r].key;
        SCOPED_TRACE(w.rows.empty() ? "the record" : key);
        if (!w.rows.empty()) {
            ASSERT_TRUE(addRowByKeys(*screen, w.rows[r])) << "Add New";
        }
        // Tab by Tab through the pages, the questions answered on the way; where the answers
        // changed what is open, once more, as the figures will be typed.
        std::vector<Stop> stops = learnStops(*screen, w, 100 * r);
        ASSERT_FALSE(stops.empty());
        const OpenControls open = openControls(screen->id);
        if (std::any_of(stops.begin(), stops.end(), [](const Stop& s) { return s.isQuestion(); })) {
            ASSERT_TRUE(waitForStop(screen->id, stops.front()));
            stops = learnStops(*screen, w, 100 * r);
        }
        expectEveryOpenControlReached(w, stops, open);
        ASSERT_TRUE(waitForStop(screen->id, stops.front()))
            << "the first page's entry does not lead to " << stops.front().name.toStdString();
        if (r == 0) {
            typeAllWithASaveBetween(w, stops, key);
            ASSERT_FALSE(HasFatalFailure());
        } else {
            typeStops(stops, 0, stops.size(), false);
        }
        desktop_.key("ctrl+s", 5);
        ASSERT_TRUE(waitFor([&] { return stored(w, "count(*)", key) == "1"; }))
            << "the save stored no row";
        typed.push_back(boxesOf(stops));
    }
    for (size_t r = 0; r < records; ++r)
        expectStored(w, typed[r], w.rows.empty() ? std::string() : w.rows[r].key);

    checkPrintAndCloseByKeys(*screen, w);
    for (size_t r = 0; r < records; ++r)
        expectStored(w, typed[r], w.rows.empty() ? std::string() : w.rows[r].key);
}

// The screens with the most figures and pages, filed the same on a machine whose every core is
// busy (every figure stored where it was typed, at 5 ms a key).
std::vector<size_t> screensFiledUnderLoad() {
    std::vector<size_t> at;
    for (const char* screen : {"School District Attendance", "Supplemental Attendance",
                               "County Office Charter School Block Grant Attendance"}) {
        at.push_back(static_cast<size_t>(&walkOf(screen) - walks().data()));
    }
    return at;
}

INSTANTIATE_TEST_SUITE_P(Readme, EveryScreenByKeys, ::testing::Range<size_t>(0, walks().size()),
                         walkTestName);
INSTANTIATE_TEST_SUITE_P(UnderLoad, EveryScreenByKeys, ::testing::ValuesIn(screensFiledUnderLoad()),
                         walkTestName);

}  // namespace
}  // namespace gui
