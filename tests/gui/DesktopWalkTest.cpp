// The program on a desktop with a window manager: log on, make an LEA current, open a screen from
// its row, answer its notices, enter, save, check, print and close, all through the X server.

#include <gtest/gtest.h>

#include "gui/DesktopWalk.h"
#include "support/SqliteQuery.h"

namespace gui {
namespace {

class EveryFrame : public DesktopWalk, public ::testing::WithParamInterface<std::string> {
  protected:
    // The add-record dialog answered with clicks, with the walk's first row.
    bool addRow(const Window& screen, const Walk& w) {
        if (!program_.clickControl(screen.id, "cmdAddNew")) return false;
        const auto add = desktop_.waitForWindow(QRegularExpression("^Add New Record$"));
        if (!add || !program_.waitActiveInProgram(add->id)) return false;
        for (const NewRow::Choice& choice : w.rows.at(0).choices) {
            if (!program_.chooseInCombo(add->id, choice.list, choice.entry)) return false;
        }
        if (!program_.clickControl(add->id, "cmdAddNew")) return false;
        return waitFor([&] { return !desktop_.exists(add->id); }) &&
               program_.waitActiveInProgram(screen.id);
    }
};

TEST_P(EveryFrame, OpensWithItsNoticesOnceThenTakesAFigureSavesChecksPrintsAndCloses) {
    const Walk& w = frame(GetParam());
    const auto screen = openScreenPastNotices(w);
    ASSERT_TRUE(screen);

    const std::string frameName = GetParam();
    shot(frameName + "-opened", screen->id);
    const std::string rowKey = w.rows.empty() ? std::string() : w.rows[0].key;
    if (!w.rows.empty()) {
        ASSERT_TRUE(addRow(*screen, w));
        shot(frameName + "-after-add-new", screen->id);
    }
    ASSERT_TRUE(program_.typeInto(screen->id, w.box, w.figure));
    desktop_.key("ctrl+s");
    EXPECT_TRUE(waitFor([&] {
        return QString::fromStdString(stored(w, w.column, rowKey)).toDouble() ==
               QString(w.figure).toDouble();
    })) << stored(w, w.column, rowKey);
    EXPECT_TRUE(waitFor([&] { return status(w, "LAST_MODIFIED_DATE") != "<null>"; }));

    // Check/Save records the check, and shows its findings in a report preview or says that the
    // data passed.
    const size_t shown = program_.boxes().size();
    desktop_.key("ctrl+k");
    std::optional<Window> findings;
    ASSERT_TRUE(waitFor([&] {
        findings = windowBeside(*screen, w);
        return findings || program_.boxes().size() > shown;
    })) << "Check/Save showed nothing";
    if (!w.checkRefused.empty()) {
        ASSERT_TRUE(program_.answerBox(QString::fromStdString(w.checkRefused), shown));
        EXPECT_EQ(status(w, "LAST_EDIT_CHECK_DATE"), "<null>");
    } else {
        if (findings) {
            ASSERT_TRUE(closePreview(*findings, *screen));
        } else {
            ASSERT_TRUE(program_.answerBox("The data has passed the edit check process", shown));
        }
        EXPECT_TRUE(waitFor([&] { return status(w, "LAST_EDIT_CHECK_DATE") != "<null>"; }));
    }

    printAndClose(*screen, w);

    // Clos&e's shortcut with the cursor in a box.
    ASSERT_TRUE(program_.clickInto(screen->id, w.box));
    closeToMainWindow(*screen);
}

// The same on a screen of several rows: three rows added and typed by keys, the navigator's keys
// between them, and one deleted by its key.
TEST_F(DesktopWalk, AClerkAddsTypesNavigatesAndDeletesRowsOfAMultiRowScreenByKeys) {
    const Walk& w = frame("multi-row");
    const auto screen = openScreenByKeys(w);
    ASSERT_TRUE(screen) << "no window " << w.screen;
    const std::vector<NewRow> added = {
        {{{"dcoRES_COUNTY_ID", "Larchmere County"},
          {"dcoRES_SCHOOL_DISTRICT_ID", "Brackenridge Elementary School District"}},
         "RES_SCHOOL_DISTRICT_ID = 98711"},
        {{{"dcoRES_COUNTY_ID", "Larchmere County"},
          {"dcoRES_SCHOOL_DISTRICT_ID", "North Larchmere Union High School District"}},
         "RES_SCHOOL_DISTRICT_ID = 98722"},
        {{{"dcoRES_COUNTY_ID", "Larchmere County"},
          {"dcoRES_SCHOOL_DISTRICT_ID", "Quillon Elementary School District"}},
         "RES_SCHOOL_DISTRICT_ID = 98733"},
    };
    std::vector<std::vector<Stop>> rows;
    for (size_t r = 0; r < added.size(); ++r) {
        ASSERT_TRUE(addRowByKeys(*screen, added[r])) << added[r].key;
        // The new row's first open box has the focus; the row's figures begin at 100 times its
        // number, so that each row's are its own.
        rows.push_back(learnStops(*screen, w, 100 * r));
        expectEveryOpenControlReached(w, rows[r], openControls(screen->id));
        ASSERT_TRUE(waitForStop(screen->id, rows[r].front()));
        typeStops(rows[r], 0, rows[r].size(), false);
        desktop_.key("ctrl+s", 5);
        ASSERT_TRUE(waitFor([&] { return stored(w, "count(*)", added[r].key) == "1"; }))
            << added[r].key;
    }
    for (size_t r = 0; r < added.size(); ++r) expectStored(w, boxesOf(rows[r]), added[r].key);

    // The navigator's keys: the first row, the next, the last, the previous. A row is known by
    // the figure of its first box.
    const auto shows = [&](size_t r) {
        const Stop first = boxesOf(rows[r]).front();
        return program_
            .waitForSnapshot([&](const Snapshot& s) {
                const Control* c = s.control(screen->id, first.name);
                return c && QString(c->text).remove(',').toDouble() ==
                                QString(first.typed).remove(',').toDouble();
            })
            .has_value();
    };
    desktop_.key("alt+Home", 5);
    EXPECT_TRUE(shows(0));
    desktop_.key("alt+Next", 5);
    EXPECT_TRUE(shows(1));
    desktop_.key("alt+End", 5);
    EXPECT_TRUE(shows(2));
    desktop_.key("alt+Prior", 5);
    ASSERT_TRUE(shows(1));

    // Delete by its key, the question answered with Enter.
    const size_t shown = program_.boxes().size();
    desktop_.key("alt+d", 5);
    const auto asked = program_.waitForBox("", shown);
    ASSERT_TRUE(asked);
    ASSERT_TRUE(program_.answerBox(asked->text, shown));
    EXPECT_TRUE(waitFor([&] { return stored(w, "count(*)", added[1].key) == "0"; }));
    ASSERT_TRUE(program_.waitActiveInProgram(screen->id));

    checkPrintAndCloseByKeys(*screen, w);
    expectStored(w, boxesOf(rows[0]), added[0].key);
    expectStored(w, boxesOf(rows[2]), added[2].key);
}

// At Annual, before a track is chosen, the days page's only open controls are its track
// choices: Tab from the last page before it stops on Single Track, Space picks it, Tab goes into
// the days box it opened and from there on to the first page; every figure is stored as typed.
TEST_F(DesktopWalk, AtAnnualAClerkReachesTheTrackChoiceByTabPicksItByKeyAndGoesOn) {
    const Walk& w = frame("track page");
    const auto screen = openScreenByKeys(w, true);
    ASSERT_TRUE(screen) << "no window " << w.screen;
    // The walk picks the choice Tab reaches (Single Track) with Space as it learns the stops.
    const std::vector<Stop> stops = learnStops(*screen, w);
    ASSERT_GE(stops.size(), 3u);
    EXPECT_EQ(stops[stops.size() - 2].name.toStdString(), "Option1")
        << "Tab did not stop on the track choice";
    EXPECT_EQ(stops.back().name.toStdString(), "txtNumberOfSchDayST")
        << "Tab from the choice did not go into the days box it opened";
    EXPECT_EQ(boxesOf(stops).size(), stops.size() - 1) << "Tab led onto a control that is no box";
    ASSERT_TRUE(waitForStop(screen->id, stops.front()))
        << "Tab from the days box did not go on to the first page";
    const OpenControls open = openControls(screen->id);
    // With the choice made, where Tab leads now; the figures go there.
    ASSERT_TRUE(waitForStop(screen->id, stops.front()));
    const std::vector<Stop> typed = learnStops(*screen, w);
    expectEveryOpenControlReached(w, typed, open);
    ASSERT_TRUE(waitForStop(screen->id, typed.front()));

    typeStops(typed, 0, typed.size(), false);
    desktop_.key("ctrl+s", 5);
    EXPECT_TRUE(waitFor([&] { return status(w, "LAST_MODIFIED_DATE", 3) != "<null>"; }));
    expectStored(w, boxesOf(typed), {}, 3);
    closeToMainWindow(*screen);
}

TEST_F(DesktopWalk, AScreensNoticeComesAgainWhenTheUserComesBackFromAnotherProgram) {
    const Walk& w = frame("residence");
    const auto screen = openScreenPastNotices(w);
    ASSERT_TRUE(screen);

    // Another program takes the focus, then a click brings the screen back.
    auto other = desktop_.launch("xmessage", {"-name", "otherprogram", "another program"});
    const auto elsewhere = desktop_.waitForWindow(QRegularExpression("^otherprogram$"));
    ASSERT_TRUE(elsewhere);
    ASSERT_TRUE(desktop_.waitActive(elsewhere->id));
    ASSERT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
        const Snapshot::Top* t = s.window(screen->id);
        return t && !t->active;
    }));
    ASSERT_TRUE(program_.clickControl(screen->id, "Text2"));
    const QString notice = QString::fromStdString(w.notices.at(0));
    ASSERT_TRUE(program_.answerBox(notice, 1));
    // Once this activation and the coming back from its box are dealt with, the notice came
    // once more, not twice.
    const auto activated = program_.waitForActivation(w.screen, *program_.journalIndexOfBox(1) + 1);
    ASSERT_TRUE(activated);
    ASSERT_TRUE(program_.waitForActivation(w.screen, *activated + 1, true));
    EXPECT_EQ(program_.boxes().size(), 2u);
    other->kill();
    other->waitForFinished(5000);
}

TEST_F(DesktopWalk, HelpFromAScreenOpensWholeOnTheScreenAboveItAndTakesTheKeys) {
    const Walk& w = frame("residence");
    const auto screen = openScreenPastNotices(w);
    ASSERT_TRUE(screen);
    desktop_.key("F1");
    const auto help = desktop_.waitForWindow(QRegularExpression("^Rollwerk Help$"));
    ASSERT_TRUE(help);
    // Not blocked by the modal screen: the program lets it be the active window.
    EXPECT_TRUE(program_.waitActiveInProgram(help->id));
    const QRect whole(QPoint(0, 0), desktop_.screenSize());
    EXPECT_TRUE(whole.contains(desktop_.frameGeometry(help->id)));
}

INSTANTIATE_TEST_SUITE_P(Walks, EveryFrame, ::testing::ValuesIn(frameNames()),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace gui
