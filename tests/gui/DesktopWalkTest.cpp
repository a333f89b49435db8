// The program on a desktop with a window manager: log on, make an LEA current, open a screen from
// its row, answer its notices, enter, save, check, print and close, all through the X server.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <cmath>
#include <iostream>

#include "gui/Walks.h"
#include "gui/harness/Desktop.h"
#include "support/SqliteQuery.h"

namespace gui {
namespace {

#ifdef RW_SLOW_BUILD
constexpr bool kTimed = false;
#else
constexpr bool kTimed = true;
#endif

class DesktopWalk : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(desktop_.ok()) << desktop_.error().toStdString(); }

    void TearDown() override {
        if (!HasFailure()) return;
        // What the program showed, to tell why a wait ran out.
        for (const Box& b : program_.boxes())
            std::cerr << "shown: " << b.kind.toStdString() << " [" << b.title.toStdString()
                      << "] " << b.text.toStdString() << "\n";
        if (const auto s = program_.snapshot(3000)) {
            for (const Snapshot::Top& t : s->windows)
                std::cerr << "window: " << t.title.toStdString() << (t.active ? " (active)" : "")
                          << "\n";
        }
        std::cerr << program_.output().toStdString();
        // ROLLWERK_GUI_SHOTS names a folder that keeps a picture of the screen at a failure.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name) {
            if (c == '/') c = '-';
        }
        shot("failed-" + name);
    }

    // Starts the program, logs on as the walk's contact and opens its screen; the screen.
    std::optional<Window> openScreen(const Walk& w) { return openByClicks(program_, w, main_); }

    // The add-record dialog answered with the walk's choices.
    bool addRow(const Window& screen, const Walk& w) {
        if (!program_.clickControl(screen.id, "cmdAddNew")) return false;
        const auto add = desktop_.waitForWindow(QRegularExpression("^Add New Record$"));
        if (!add || !program_.waitActiveInProgram(add->id)) return false;
        if (!program_.chooseInCombo(add->id, "dcoRES_COUNTY_ID", w.chooseCounty)) return false;
        if (!program_.chooseInCombo(add->id, "dcoRES_SCHOOL_DISTRICT_ID", w.chooseDistrict))
            return false;
        if (!program_.clickControl(add->id, "cmdAddNew")) return false;
        return waitUntil([&] { return !desktop_.exists(add->id); }) &&
               program_.waitActiveInProgram(screen.id);
    }

    std::optional<Window> windowBeside(const Window& other, const Walk& w, int ms = kWaitMs) {
        return desktop_.windowBeside(other.id, w.title, ms);
    }

    // With ROLLWERK_GUI_SHOTS set, a picture of the screen (or one window) into that folder.
    void shot(const std::string& name, qulonglong window = 0) {
        const QString shots = qEnvironmentVariable("ROLLWERK_GUI_SHOTS");
        if (shots.isEmpty()) return;
        desktop_.screenshot(shots + "/" + QString::fromStdString(name) + ".png", window);
    }

    // Closes a report preview with its Close button; back in `screen`.
    bool closePreview(const Window& preview, const Window& screen) {
        return program_.clickControl(preview.id, "cmdClose") &&
               waitUntil([&] { return !desktop_.exists(preview.id); }) &&
               program_.waitActiveInProgram(screen.id);
    }

    // Print: the preview, its Print without a printer writes a PDF and says where.
    void printAndClose(const Window& screen, const Walk& w) {
        desktop_.key("ctrl+p");
        const auto preview = windowBeside(screen, w);
        ASSERT_TRUE(preview) << "no print preview";
        const size_t shown = program_.boxes().size();
        ASSERT_TRUE(program_.clickControl(preview->id, "cmdPrint"));
        const auto told = program_.waitForBox("The report was saved as", shown);
        ASSERT_TRUE(told);
        const QString file = told->text.section('\n', 1).trimmed();
        EXPECT_TRUE(file.startsWith(QString::fromStdString(program_.folder().string())));
        QFile pdf(file);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_EQ(pdf.read(5), "%PDF-");
        ASSERT_TRUE(program_.answerBox("The report was saved as", shown));
        ASSERT_TRUE(closePreview(*preview, screen));
    }

    std::string status(const Walk& w, const std::string& column) const {
        const auto rows = rwtest::query(
            program_.database(),
            "select " + column + " from LEA_FORMS_STATUS s join OSB_VEMO_FORMS f on f.FORM_NO = "
            "s.FORM_NO where f.FORM_NAME = '" + w.table + "'");
        return rows.empty() ? std::string() : rows[0][0];
    }

    std::string stored(const Walk& w) const {
        const auto rows = rwtest::query(program_.database(), std::string("select ") + w.column +
                                                                 " from " + w.table);
        return rows.empty() ? std::string() : rows[0][0];
    }

    // ---- By keyboard, as a clerk who files by the keys alone

    // A step of a walk that did not come about, named in the test's failure.
    std::optional<Window> failed(const std::string& why) {
        ADD_FAILURE() << why;
        return std::nullopt;
    }

    // Logs on, makes the walk's LEA current and opens its screen, every step by key; the screen
    // once its notices are answered with Enter. `annual`: the Annual period is chosen first, from
    // the Period menu by its keys.
    std::optional<Window> openScreenByKeys(const Walk& w, bool annual = false) {
        if (!program_.start()) return failed("the program did not start");
        addContact(program_.database(), w);
        const auto main = program_.logOn(w.contact);
        if (!main) return failed("no main window after the logon");
        main_ = *main;
        if (annual) {
            desktop_.key("alt+p a");
            if (!program_.waitForSnapshot([&](const Snapshot& s) {
                    const Snapshot::Top* t = s.window(main_.id);
                    return t && t->title.endsWith(QLatin1String("\\ Annual"));
                })) {
                return failed("Alt+P, A did not make Annual the period");
            }
        }
        if (!program_.enterRow(main_.id, "dgLEA", w.lea))
            return failed("the LEA row was not reached");
        if (!program_.waitForSnapshot([&](const Snapshot& s) {
                // The screen list is open, and the "Please Wait" of making the LEA current is
                // over: keys typed before then would reach the main window in the middle of it.
                const Control* forms = s.control(main_.id, "dgForms");
                const Snapshot::Top* main = s.window(main_.id);
                for (const Snapshot::Top& t : s.windows)
                    if (t.title.startsWith(QLatin1String("Please Wait"))) return false;
                return forms && forms->enabled && main && main->active &&
                       s.row(main_.id, "dgForms", w.screen);
            })) {
            return failed("the screen list did not list the screen");
        }
        if (!program_.enterRow(main_.id, "dgForms", w.screen))
            return failed("the screen row was not reached");
        const auto screen = desktop_.waitForWindow(
            QRegularExpression("^" + QRegularExpression::escape(w.title) + " \\\\"));
        if (!screen) return failed("Enter on the screen row opened no window");
        for (size_t i = 0; i < w.notices.size(); ++i) {
            if (!program_.answerBox(QString::fromStdString(w.notices[i]), i))
                return failed("no notice " + w.notices[i]);
        }
        if (!program_.waitActiveInProgram(screen->id)) return failed("the screen did not become active");
        return screen;
    }

    // A control as Tab reaches it; for an open box, its decimals and the figure typed into it.
    struct Stop {
        QString box;
        int decimals = -1;  // -1: no box, Tab passes on
        QString typed;
    };

    // The controls from the one with the focus on, in the order Tab reaches them across the
    // pages, up to the bottom row or a control met before; a box among them takes a figure.
    std::vector<Stop> tabStops(qulonglong window) {
        std::vector<Stop> stops;
        auto s = program_.snapshot();
        for (int i = 0; s && i < 400; ++i) {
            const Control* at = s->focused(window);
            if (!at || at->name.startsWith(QLatin1String("cmd")) || at->name == "tabCtl") break;
            bool seen = false;
            for (const Stop& stop : stops) seen = seen || stop.box == at->name;
            if (seen) break;
            const bool box = at->decimals >= 0 && at->name.startsWith(QLatin1String("txt"));
            stops.push_back({at->name, box ? at->decimals : -1, {}});
            const QString was = at->name;
            desktop_.key("Tab");
            s = program_.waitForSnapshot(
                [&](const Snapshot& x) {
                    const Control* now = x.focused(window);
                    return !now || now->name != was;
                },
                3000);
        }
        return stops;
    }

    // Learns the stops, gives each box its figure (`first` on), and goes back to the first.
    std::vector<Stop> learnStops(qulonglong window, size_t first = 0) {
        std::vector<Stop> stops = tabStops(window);
        size_t n = first;
        for (Stop& stop : stops) {
            if (stop.decimals >= 0) stop.typed = figureFor(n++, stop.decimals);
        }
        if (stops.empty()) return stops;
        for (int i = 0; i < 6; ++i) {
            if (program_.waitForFocus(window, stops[0].box, i == 0 ? 300 : 1000)) return stops;
            desktop_.key("ctrl+Prior");
        }
        ADD_FAILURE() << "Ctrl+PgUp did not lead back to " << stops[0].box.toStdString();
        return {};
    }

    // The stops that are no box, by name, for a failure message.
    static std::string notBoxes(const std::vector<Stop>& stops) {
        std::string names;
        for (const Stop& stop : stops) {
            if (stop.decimals < 0) names += " " + stop.box.toStdString();
        }
        return names;
    }

    static std::vector<Stop> boxesOf(const std::vector<Stop>& stops, size_t to = SIZE_MAX) {
        std::vector<Stop> boxes;
        for (size_t i = 0; i < stops.size() && i < to; ++i) {
            if (stops[i].decimals >= 0) boxes.push_back(stops[i]);
        }
        return boxes;
    }

    // The figure typed into the n-th box: decimals in a decimal box, a whole figure in a
    // whole-number box, and every fifth past a thousand with its group separator.
    static QString figureFor(size_t n, int decimals) {
        const int whole = n % 5 == 4 ? 1000 + 37 * static_cast<int>(n) : 3 + static_cast<int>(n);
        QString text = QString::number(whole);
        if (whole >= 1000) text.insert(text.size() - 3, ',');
        if (decimals > 0) {
            const int cents = static_cast<int>(n * 13 % 100);
            text += '.' + QString::number(cents).rightJustified(2, '0').left(std::min(decimals, 2));
        }
        return text;
    }

    // The figures typed, Tab between them (and past the other controls), at 5 ms a key.
    void typeStops(const std::vector<Stop>& stops, size_t from, size_t to, bool tabFirst) {
        QString text = tabFirst ? QStringLiteral("\t") : QString();
        for (size_t i = from; i < to; ++i) {
            if (i > from) text += '\t';
            text += stops[i].typed;
        }
        desktop_.type(text, 5);
    }

    // The add-record dialog by keys: Alt+A, the county and the district typed into their lists
    // (Enter takes an entry from an open list), Enter for Add Record.
    bool addRowByKeys(const Window& screen, const Walk& w, const char* district) {
        desktop_.key("alt+a", 5);
        const auto add = desktop_.waitForWindow(QRegularExpression("^Add New Record$"));
        if (!add || !program_.waitActiveInProgram(add->id)) return false;
        const auto chosen = [&](const char* combo, const char* text) {
            return program_.waitForSnapshot(
                       [&](const Snapshot& s) {
                           const Control* c = s.control(add->id, combo);
                           const Snapshot::Top* t = s.window(add->id);
                           bool list = false;
                           for (const Snapshot::Top& x : s.windows) list = list || x.title.isEmpty();
                           return c && c->text == text && t && t->active && !list;
                       },
                       1500)
                .has_value();
        };
        bool first = true;
        for (const auto& [combo, text] :
             {std::pair{"dcoRES_COUNTY_ID", w.chooseCounty},
              std::pair{"dcoRES_SCHOOL_DISTRICT_ID", district}}) {
            if (!first) desktop_.key("Tab", 5);
            first = false;
            if (!program_.waitForFocus(add->id, combo)) return false;
            desktop_.type(text, 5);
            if (!chosen(combo, text)) {
                desktop_.key("Return", 5);
                if (!chosen(combo, text)) return false;
            }
        }
        desktop_.key("Return", 5);
        return waitUntil([&] { return !desktop_.exists(add->id); }) &&
               program_.waitActiveInProgram(screen.id);
    }

    // Check/Save, Escape on its report (or Enter on its box), the print preview with Ctrl+P,
    // its print with Ctrl+P, Escape, and Ctrl+E: every step by key.
    void checkPrintAndCloseByKeys(const Window& screen, const Walk& w) {
        const QString checked = program_.checkByKeys(screen.id, w.title);
        ASSERT_TRUE(checked.isEmpty()) << checked.toStdString();
        const QString printed = program_.printByKeys(screen.id, w.title);
        ASSERT_TRUE(printed.isEmpty()) << printed.toStdString();

        closeToMainWindow(screen);
    }

    // Ctrl+E: the screen waits its second before it goes; the main window then waits its own
    // second with "Please wait..." and takes the keys again (active, enabled, the screen list with
    // the focus) a few tenths after, with room for the test's own polling on a busy machine.
    void closeToMainWindow(const Window& screen) {
        QElapsedTimer closing;
        closing.start();
        desktop_.key("ctrl+e", 5);
        ASSERT_TRUE(waitUntil([&] { return !desktop_.exists(screen.id); }));
        EXPECT_LT(closing.elapsed(), kTimed ? 1000 + 600 : 10000);
        ASSERT_TRUE(desktop_.waitActive(main_.id));
        ASSERT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
            const Snapshot::Top* t = s.window(main_.id);
            const Control* grid = s.control(main_.id, "dgForms");
            return s.windows.size() == 1 && t && t->active && grid && grid->enabled && grid->focus;
        }));
        EXPECT_LT(closing.elapsed(), kTimed ? 2000 + 600 : 15000);
    }

    // Every stored figure of the screen's row equals the one typed into its box.
    void expectStored(const Walk& w, const std::vector<Stop>& stops, const std::string& where = "") {
        std::string columns;
        for (const Stop& stop : stops) {
            columns += (columns.empty() ? "" : ", ") + stop.box.mid(3).toStdString();
        }
        const auto rows =
            rwtest::query(program_.database(), "select " + columns + " from " + w.table + where);
        ASSERT_EQ(rows.size(), 1u) << w.table << where;
        int wrong = 0;
        for (size_t i = 0; i < stops.size(); ++i) {
            const double typed = QString(stops[i].typed).remove(QLatin1Char(',')).toDouble();
            const double got = QString::fromStdString(rows[0][i]).toDouble();
            if (std::abs(typed - got) > 1e-9 || rows[0][i] == "<null>") {
                ++wrong;
                ADD_FAILURE() << stops[i].box.toStdString() << ": typed "
                              << stops[i].typed.toStdString() << ", stored " << rows[0][i];
            }
        }
        EXPECT_EQ(wrong, 0) << "of " << stops.size() << " figures";
    }

    // Types every stop's figure with a save in the middle of the first page and typing on at
    // once, then checks, prints and closes by keys; every figure is stored as typed.
    void fileByKeys(const Window& screen, const Walk& w, const std::vector<Stop>& stops) {
        const size_t middle = 6;
        typeStops(stops, 0, middle, false);
        desktop_.key("ctrl+s", 5);
        typeStops(stops, middle, stops.size(), true);
        // The save stored what was typed before it.
        EXPECT_TRUE(waitUntil([&] { return status(w, "LAST_MODIFIED_DATE") != "<null>"; }));
        expectStored(w, boxesOf(stops, middle));

        checkPrintAndCloseByKeys(screen, w);
        expectStored(w, boxesOf(stops));
    }

    Desktop desktop_;
    Program program_{desktop_};
    Window main_;
};

class EveryFrame : public DesktopWalk, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryFrame, OpensWithItsNoticesOnceThenTakesAFigureSavesChecksPrintsAndCloses) {
    const Walk& w = walk(GetParam().c_str());
    const auto screen = openScreen(w);
    ASSERT_TRUE(screen) << "no window " << w.title;
    for (size_t i = 0; i < w.notices.size(); ++i) {
        ASSERT_TRUE(program_.answerBox(QString::fromStdString(w.notices[i]), i)) << w.notices[i];
    }
    // Back in the screen: a closed box is no new activation, so none comes again.
    ASSERT_TRUE(program_.waitActiveInProgram(screen->id));
    EXPECT_EQ(program_.boxes().size(), w.notices.size());

    const std::string tag = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string frame = tag.substr(tag.rfind('/') + 1);
    shot(frame + "-opened", screen->id);
    if (*w.chooseCounty) {
        ASSERT_TRUE(addRow(*screen, w));
        shot(frame + "-after-add-new", screen->id);
    }
    ASSERT_TRUE(program_.typeInto(screen->id, w.box, w.figure));
    desktop_.key("ctrl+s");
    EXPECT_TRUE(waitUntil([&] { return stored(w) == w.figure; })) << stored(w);
    EXPECT_TRUE(waitUntil([&] { return status(w, "LAST_MODIFIED_DATE") != "<null>"; }));

    // Check/Save records the check, and shows its findings in a report preview or says that the
    // data passed.
    const size_t shown = program_.boxes().size();
    desktop_.key("ctrl+k");
    std::optional<Window> findings;
    ASSERT_TRUE(waitUntil([&] {
        findings = windowBeside(*screen, w, 0);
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
        EXPECT_TRUE(waitUntil([&] { return status(w, "LAST_EDIT_CHECK_DATE") != "<null>"; }));
    }

    printAndClose(*screen, w);

    // Clos&e's shortcut with the cursor in a box.
    ASSERT_TRUE(program_.clickInto(screen->id, w.box));
    closeToMainWindow(*screen);
}

// The whole filing of a single-record screen by the keys alone, at the speed of a clerk who
// files hundreds of figures: every open box of its four pages, a save in the middle of the first
// page, the edit check, the report and the print, and every figure stored where it was typed.
TEST_F(DesktopWalk, AClerkFilesEveryBoxOfTheDistrictScreenByKeysAndEveryFigureIsStoredAsTyped) {
    const Walk& w = walk("single-record");
    const auto screen = openScreenByKeys(w);
    ASSERT_TRUE(screen) << "no window " << w.title;

    // Where Tab leads, learnt by Tab alone; then back to the first page, its first box.
    const std::vector<Stop> stops = learnStops(screen->id);
    ASSERT_GT(boxesOf(stops).size(), 50u);

    fileByKeys(*screen, w, stops);
}

// The same on a screen of several rows: three rows added and typed by keys, the navigator's keys
// between them, and one deleted by its key.
TEST_F(DesktopWalk, AClerkAddsTypesNavigatesAndDeletesRowsOfAMultiRowScreenByKeys) {
    const Walk& w = walk("multi-row");
    const auto screen = openScreenByKeys(w);
    ASSERT_TRUE(screen) << "no window " << w.title;
    const char* districts[] = {"Brackenridge Elementary School District",
                               "North Larchmere Union High School District",
                               "Quillon Elementary School District"};
    // The row's figures begin at 100 times its number, so that each row's are its own.
    const char* ids[] = {"98711", "98722", "98733"};
    std::vector<std::vector<Stop>> rows;
    for (size_t r = 0; r < 3; ++r) {
        ASSERT_TRUE(addRowByKeys(*screen, w, districts[r])) << districts[r];
        // The new row's first open box has the focus.
        rows.push_back(learnStops(screen->id, 100 * r));
        ASSERT_EQ(boxesOf(rows[r]).size(), 6u);
        typeStops(rows[r], 0, rows[r].size(), false);
        desktop_.key("ctrl+s", 5);
        ASSERT_TRUE(waitUntil([&] {
            return rwtest::scalar(program_.database(),
                                  std::string("select count(*) from ") + w.table +
                                      " where RES_SCHOOL_DISTRICT_ID = " + ids[r]) == "1";
        })) << districts[r];
    }
    for (size_t r = 0; r < 3; ++r) {
        expectStored(w, boxesOf(rows[r]), std::string(" where RES_SCHOOL_DISTRICT_ID = ") + ids[r]);
    }

    // The navigator's keys: the first row, the next, the last, the previous. A row is known by
    // the figure of its first box.
    const auto shows = [&](size_t r) {
        const Stop first = boxesOf(rows[r]).front();
        return program_.waitForSnapshot([&](const Snapshot& s) {
                   const Control* c = s.control(screen->id, first.box);
                   return c && QString(c->text).remove(',').toDouble() ==
                                   QString(first.typed).remove(',').toDouble();
               }).has_value();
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
    EXPECT_TRUE(waitUntil([&] {
        return rwtest::scalar(program_.database(),
                              std::string("select count(*) from ") + w.table +
                                  " where RES_SCHOOL_DISTRICT_ID = " + ids[1]) == "0";
    }));
    ASSERT_TRUE(program_.waitActiveInProgram(screen->id));

    checkPrintAndCloseByKeys(*screen, w);
    expectStored(w, boxesOf(rows[0]), std::string(" where RES_SCHOOL_DISTRICT_ID = ") + ids[0]);
    expectStored(w, boxesOf(rows[2]), std::string(" where RES_SCHOOL_DISTRICT_ID = ") + ids[2]);
}

// The same on a screen with a days-of-operation page: before Annual every box of that page is
// closed, and Tab passes over it from the last page's end back to the first. Besides the boxes
// Tab stops once on the cease-operation question, on its chosen answer.
TEST_F(DesktopWalk, AClerkFilesATrackPageScreenByKeysAndEveryFigureIsStoredAsTyped) {
    const Walk& w = walk("track page");
    const auto screen = openScreenByKeys(w);
    ASSERT_TRUE(screen) << "no window " << w.title;
    const std::vector<Stop> stops = learnStops(screen->id);
    ASSERT_EQ(notBoxes(stops), " OpDayNo") << "Tab led onto a control that is no box, or passed "
                                              "over the cease-operation question";
    ASSERT_EQ(boxesOf(stops).size(), 80u);
    for (const Stop& stop : stops) EXPECT_NE(stop.box, "txtNumberOfSchDayST");

    fileByKeys(*screen, w, stops);
}

// At Annual, before a track is chosen, the days page's only open controls are its track
// choices: Tab from the last page before it stops on Single Track, Space picks it, Tab goes into
// the days box it opened and from there on to the first page; every figure is stored as typed.
TEST_F(DesktopWalk, AtAnnualAClerkReachesTheTrackChoiceByTabPicksItByKeyAndGoesOn) {
    const Walk& w = walk("track page");
    const auto screen = openScreenByKeys(w, true);
    ASSERT_TRUE(screen) << "no window " << w.title;
    std::vector<Stop> stops = learnStops(screen->id);
    ASSERT_GT(stops.size(), 50u);
    ASSERT_EQ(stops.back().box, "Option1") << "Tab did not stop on the track choice";
    stops.pop_back();
    ASSERT_EQ(boxesOf(stops).size(), stops.size())
        << "Tab led onto a control that is no box:" << notBoxes(stops);

    typeStops(stops, 0, stops.size(), false);
    desktop_.key("Tab", 5);
    ASSERT_TRUE(program_.waitForFocus(screen->id, "Option1"));
    desktop_.key("space", 5);
    desktop_.key("Tab", 5);
    ASSERT_TRUE(program_.waitForFocus(screen->id, "txtNumberOfSchDayST"));
    const Stop days{"txtNumberOfSchDayST", 0, "180"};
    desktop_.type(days.typed + "\t", 5);
    ASSERT_TRUE(program_.waitForFocus(screen->id, stops.front().box))
        << "Tab did not go on to the first page";

    desktop_.key("ctrl+s", 5);
    EXPECT_TRUE(waitUntil([&] { return status(w, "LAST_MODIFIED_DATE") != "<null>"; }));
    stops.push_back(days);
    expectStored(w, stops);
    closeToMainWindow(*screen);
}

TEST_F(DesktopWalk, AScreensNoticeComesAgainWhenTheUserComesBackFromAnotherProgram) {
    const Walk& w = walk("residence");
    const auto screen = openScreen(w);
    ASSERT_TRUE(screen);
    const QString notice = QString::fromStdString(w.notices.at(0));
    ASSERT_TRUE(program_.answerBox(notice, 0));
    ASSERT_TRUE(program_.waitActiveInProgram(screen->id));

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
    ASSERT_TRUE(program_.answerBox(notice, 1));
    ASSERT_TRUE(program_.waitActiveInProgram(screen->id));
    EXPECT_EQ(program_.boxes().size(), 2u);
    other->kill();
    other->waitForFinished(5000);
}

TEST_F(DesktopWalk, HelpFromAScreenOpensWholeOnTheScreenAboveItAndTakesTheKeys) {
    const Walk& w = walk("residence");
    const auto screen = openScreen(w);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(program_.answerBox(QString::fromStdString(w.notices.at(0)), 0));
    ASSERT_TRUE(program_.waitActiveInProgram(screen->id));
    desktop_.key("F1");
    const auto help = desktop_.waitForWindow(QRegularExpression("^Rollwerk Help$"));
    ASSERT_TRUE(help);
    // Not blocked by the modal screen: the program lets it be the active window.
    EXPECT_TRUE(program_.waitActiveInProgram(help->id));
    const QRect whole(QPoint(0, 0), desktop_.screenSize());
    EXPECT_TRUE(whole.contains(desktop_.frameGeometry(help->id)));
}

INSTANTIATE_TEST_SUITE_P(Walks, EveryFrame, ::testing::ValuesIn(walkNames()),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace gui
