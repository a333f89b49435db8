// What orca itself says of the boxes a clerk fills in and of the way out of a screen, heard from
// its log (OrcaBeside.h):
// - Add New Record: a list is heard with its caption and, once one is chosen, its choice; a list
//   with no entries says so as Tab comes to it and as Down finds none; a refusal that asks for a
//   list gives the focus to that list, heard by its caption once the box is answered.
// - An empty date box is heard blank, and nothing said of its prompts selected.
// - A screen closed with its changes not saved ("Save Data?" No) is not heard again on its way
//   out: only the window the focus comes to, its row once, the lists' refresh after it included.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>

#include "gui/OrcaBeside.h"

namespace gui {
namespace {

class WhatOrcaSaysOfBoxes : public OrcaBeside {
  protected:
    // A screen whose rows are added by county and district of residence.
    const Walk& w_ = walkOf("Basic Aid Choice Attendance");

    // The walk's screen open and its Add New Record dialog by Alt+A, the focus on its first list.
    std::optional<Window> addNewRecord() {
        const auto screen = openScreenPastNotices(w_);
        if (!screen) return std::nullopt;
        desktop_.key("alt+a");
        const auto add = desktop_.waitForWindow(QRegularExpression("^Add New Record$"));
        if (!add) return failed("Alt+A showed no Add New Record");
        if (!program_.waitForFocus(add->id, "dcoRES_COUNTY_ID"))
            return failed("Add New Record opened without the focus on its county");
        return add;
    }

    // The entry of the walk's first row in `list`.
    const char* entryOf(const char* list) const {
        for (const NewRow::Choice& c : w_.rows.front().choices)
            if (std::string(c.list) == list) return c.entry;
        return "";
    }

    // Everything orca said from `from` on, once it has dealt with the program's events.
    std::vector<QString> saidFrom(size_t from) {
        EXPECT_TRUE(orca_.sync(program_.pid()));
        const std::vector<QString> said = orca_.said();
        return {said.begin() + long(std::min(from, said.size())), said.end()};
    }
};

// The district list before a county is chosen holds nothing: Tab to it and Down say it is empty.
// With a county chosen, Tab back to the county's list says the county with the list's caption.
TEST_F(WhatOrcaSaysOfBoxes, AListIsHeardWithItsChoiceAndAnEmptyOneAsEmpty) {
    const auto add = addNewRecord();
    ASSERT_TRUE(add);
    const auto empty = keysHeard("Tab", "Tab to the district", [](const QString& s) {
        return s.startsWith(QLatin1String("District of Residence"));
    });
    ASSERT_TRUE(empty);
    EXPECT_TRUE(orca_.waitToHear(
        [](const QString& s) { return s.contains(QLatin1String("empty"), Qt::CaseInsensitive); },
        *empty))
        << "Tab to the empty list: " << orca_.saidSince(*empty).toStdString();
    EXPECT_TRUE(keysHeard("Down", "Down in the empty district list", [](const QString& s) {
        return s.contains(QLatin1String("empty"), Qt::CaseInsensitive);
    }));

    const QString county = QString::fromLatin1(entryOf("dcoRES_COUNTY_ID"));
    ASSERT_TRUE(program_.chooseInCombo(add->id, "dcoRES_COUNTY_ID", county));
    ASSERT_TRUE(program_.waitForFocus(add->id, "dcoRES_COUNTY_ID"));
    ASSERT_TRUE(keysHeard("Tab", "Tab to the district", [](const QString& s) {
        return s.startsWith(QLatin1String("District of Residence"));
    }));
    const auto back = keysHeard("shift+Tab", "Shift+Tab back to the county", [](const QString& s) {
        return s.startsWith(QLatin1String("County of Residence"));
    });
    ASSERT_TRUE(back);
    EXPECT_TRUE(orca_.said()[*back].contains(county)) << orca_.saidSince(*back).toStdString();
}

// Add Record with a list left empty: the box that asks for it, and then the focus on that list,
// heard by its caption (not left on Add Record).
TEST_F(WhatOrcaSaysOfBoxes, ARefusalThatAsksForAListGivesThatListTheFocus) {
    const auto add = addNewRecord();
    ASSERT_TRUE(add);
    struct Case {
        const char* chosen;  // the list given its entry first, if any
        const char* asked;
        const char* list;
        const char* caption;
    };
    for (const Case& c : {Case{nullptr, "Please select County of Residence", "dcoRES_COUNTY_ID",
                               "County of Residence"},
                          Case{"dcoRES_COUNTY_ID", "Please select District of Residence",
                               "dcoRES_SCHOOL_DISTRICT_ID", "District of Residence"}}) {
        SCOPED_TRACE(c.asked);
        if (c.chosen) {
            ASSERT_TRUE(
                program_.chooseInCombo(add->id, c.chosen, QString::fromLatin1(entryOf(c.chosen))));
        }
        ASSERT_TRUE(program_.tabTo(add->id, "cmdAddNew"));
        const size_t boxes = program_.boxes().size();
        ASSERT_TRUE(keysHeard("Return", "Add Record", [&](const QString& s) {
            return s.contains(QLatin1String(c.asked));
        }));
        ASSERT_TRUE(orca_.sync(program_.pid()));
        const size_t answered = orca_.mark();
        ASSERT_TRUE(program_.answerBox(QString::fromLatin1(c.asked), boxes));
        EXPECT_TRUE(program_.waitForFocus(add->id, c.list));
        EXPECT_TRUE(orca_.waitToHear(
            [&](const QString& s) { return s.startsWith(QLatin1String(c.caption)); }, answered))
            << orca_.saidSince(answered).toStdString();
    }
    desktop_.key("Escape");
}

// County Program's first year answered Yes opens its date box, which holds no date: Tab to it
// says its name and then that it is blank, and nothing of a selection ("selected.").
TEST_F(WhatOrcaSaysOfBoxes, AnEmptyDateBoxIsHeardBlank) {
    const Walk& w = walkOf("Charter School County Program Attendance");
    const auto screen = openScreenPastNotices(w);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(program_.clickControl(screen->id, "Opt1"));
    ASSERT_TRUE(program_.waitForFocus(screen->id, "Opt1"));
    const auto date = keysHeard("Tab", "Tab to the date box", [](const QString& s) {
        return s.startsWith(QLatin1String("Enter Date")) && s.endsWith(QLatin1String(" text."));
    });
    ASSERT_TRUE(date);
    ASSERT_TRUE(program_.waitForFocus(screen->id, "txtDater"));
    EXPECT_TRUE(
        orca_.waitToHear([](const QString& s) { return s == QLatin1String("blank."); }, *date))
        << orca_.saidSince(*date).toStdString();
    // Nothing of a selection: the box shows no figure to be selected.
    for (const QString& s : saidFrom(*date))
        EXPECT_FALSE(s.contains(QLatin1String("selected"))) << orca_.saidSince(*date).toStdString();
}

// A figure typed, and Ctrl+E: "Save Data?" answered No closes the screen; what is heard then is
// the main window the focus comes back to, not the screen's title once more, and the screen
// list's row once: not again as the lists are refreshed under their wait's notice.
TEST_F(WhatOrcaSaysOfBoxes, AScreenClosedWithoutSavingIsNotHeardAgain) {
    const Walk& w = walkOf("School District Attendance");
    const auto screen = screenWithABox(w);
    ASSERT_TRUE(screen);
    const auto shown = program_.snapshot();
    ASSERT_TRUE(shown && shown->window(screen->id));
    const QString title = shown->window(screen->id)->title;
    ASSERT_TRUE(program_.typeInto(screen->id, "txtHIGH_REGSCHL_CONT", "5"));
    ASSERT_TRUE(keysHeard("ctrl+e", "Ctrl+E", [](const QString& s) {
        return s.contains(QLatin1String("Do you want to save the data?"));
    }));
    ASSERT_TRUE(program_.waitForBoxKeys(QStringLiteral("Do you want to save the data?")));
    ASSERT_TRUE(orca_.sync(program_.pid()));
    const size_t answered = orca_.mark();
    const size_t lines = program_.journal().size();
    desktop_.key("n");
    ASSERT_TRUE(desktop_.waitForNoWindow(
        QRegularExpression("^" + QRegularExpression::escape(title) + "$")));
    ASSERT_TRUE(program_.waitForFocus(main_.id, "dgForms"));
    ASSERT_TRUE(orca_.waitToHear(
        [](const QString& s) { return s.startsWith(QLatin1String("table with")); }, answered))
        << orca_.saidSince(answered).toStdString();
    // The main window's lists refreshed after the screen, under their wait's notice, and the
    // window given back to the clerk: everything said of the way back is said by then.
    ASSERT_TRUE(waitFor([&] {
        const std::vector<Box> j = program_.journal();
        return std::any_of(j.begin() + long(std::min(lines, j.size())), j.end(),
                           [](const Box& b) { return b.kind == QLatin1String("wait"); });
    })) << "no refresh of the lists after the screen";
    ASSERT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
        const Control* list = s.control(main_.id, "dgForms");
        return !s.waiting() && list && list->enabled && list->focus;
    }));
    const std::vector<QString> said = saidFrom(answered);
    for (const QString& s : said)
        EXPECT_FALSE(s.contains(title)) << "the closed screen heard again: " << s.toStdString();
    // The screen list's row it comes back to, once, and its table once.
    const QString row =
        QStringLiteral("ENTRY SCREEN NAME ") + QString::fromLatin1(w.screen) + QLatin1Char('.');
    EXPECT_EQ(std::count(said.begin(), said.end(), row), 1)
        << orca_.saidSince(answered).toStdString();
    EXPECT_EQ(std::count_if(said.begin(), said.end(),
                            [](const QString& s) { return s.startsWith("table with"); }),
              1)
        << orca_.saidSince(answered).toStdString();
}

}  // namespace
}  // namespace gui
