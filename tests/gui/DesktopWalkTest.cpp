// The program on a desktop with a window manager: log on, make an LEA current, open a screen from
// its row, answer its notices, enter, save, check, print and close, all through the X server.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <iostream>

#include "gui/Walks.h"
#include "gui/harness/Desktop.h"
#include "support/SqliteQuery.h"

namespace gui {
namespace {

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
        const QString shots = qEnvironmentVariable("ROLLWERK_GUI_SHOTS");
        if (!shots.isEmpty()) {
            desktop_.screenshot(shots + "/" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                ".png");
        }
    }

    // Starts the program, logs on as the walk's contact and opens its screen; the screen.
    std::optional<Window> openScreen(const Walk& w) {
        if (!program_.start()) return std::nullopt;
        addContact(program_.database(), w);
        const auto main = program_.logOn(w.contact);
        if (!main) return std::nullopt;
        main_ = *main;
        if (!program_.clickRow(main_.id, "dgLEA", w.lea)) return std::nullopt;
        // The forms grid opens once the LEA is current.
        if (!program_.waitForSnapshot([&](const Snapshot& s) {
                const Control* forms = s.control(main_.id, "dgForms");
                return forms && forms->enabled && s.row(main_.id, "dgForms", w.screen);
            })) {
            return std::nullopt;
        }
        if (!program_.clickRow(main_.id, "dgForms", w.screen)) return std::nullopt;
        return desktop_.waitForWindow(
            QRegularExpression("^" + QRegularExpression::escape(w.title) + " \\\\"));
    }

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

    // A window besides `other` whose title begins as the walk's screen's does (a report preview
    // carries its screen's name).
    std::optional<Window> windowBeside(const Window& other, const Walk& w) {
        std::optional<Window> found;
        waitUntil([&] {
            for (const Window& x : desktop_.windows(QRegularExpression(
                     "^" + QRegularExpression::escape(w.title) + " \\\\"))) {
                if (x.id != other.id) found = x;
            }
            return found.has_value();
        });
        return found;
    }

    // Closes a report preview with its Close button; back in `screen`.
    bool closePreview(const Window& preview, const Window& screen) {
        return program_.clickControl(preview.id, "actClose") &&
               waitUntil([&] { return !desktop_.exists(preview.id); }) &&
               program_.waitActiveInProgram(screen.id);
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

    Desktop desktop_;
    Program program_{desktop_};
    Window main_;
};

TEST_F(DesktopWalk, AMultiRowScreenAsksForAddNewOnceThenTakesARowSavesChecksPrintsAndCloses) {
    const Walk& w = walk("multi-row");
    const auto screen = openScreen(w);
    ASSERT_TRUE(screen) << "no window " << w.title;
    ASSERT_TRUE(program_.answerBox("Click Add New to add a new record"));
    // Back in the screen: the closed box is no new activation, so no box comes again.
    ASSERT_TRUE(program_.waitActiveInProgram(screen->id));
    EXPECT_EQ(program_.boxes().size(), 1u);

    ASSERT_TRUE(addRow(*screen, w));
    ASSERT_TRUE(program_.typeInto(screen->id, w.box, w.figure));
    desktop_.key("ctrl+s");
    EXPECT_TRUE(waitUntil([&] { return stored(w) == w.figure; })) << stored(w);
    // Check/Save shows its findings in a report preview and records the check.
    desktop_.key("ctrl+k");
    const auto findings = windowBeside(*screen, w);
    ASSERT_TRUE(findings) << "no edit check report";
    ASSERT_TRUE(closePreview(*findings, *screen));
    EXPECT_TRUE(waitUntil([&] { return status(w, "LAST_EDIT_CHECK_DATE") != "<null>"; }));

    desktop_.key("ctrl+p");
    const auto printout = windowBeside(*screen, w);
    ASSERT_TRUE(printout) << "no print preview";
    ASSERT_TRUE(closePreview(*printout, *screen));

    // Clos&e's shortcut with the cursor in a box. The screen waits its second before it goes,
    // the main window its own second with "Please wait..." before it takes the keys again.
    ASSERT_TRUE(program_.clickInto(screen->id, w.box));
    QElapsedTimer closing;
    closing.start();
    desktop_.key("ctrl+e");
    EXPECT_TRUE(waitUntil([&] { return !desktop_.exists(screen->id); }));
    EXPECT_LT(closing.elapsed(), 1000 + 400);
    EXPECT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
        const Control* grid = s.control(main_.id, "dgLEA");
        return grid && grid->enabled && s.windows.size() == 1;
    }));
    EXPECT_LT(closing.elapsed(), 2000 + 600);
}

}  // namespace
}  // namespace gui
