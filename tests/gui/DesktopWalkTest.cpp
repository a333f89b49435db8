// The program on a desktop with a window manager: log on, make an LEA current, open a screen from
// its row, answer its notices, enter, save, check, print and close, all through the X server.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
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
    std::optional<Window> windowBeside(const Window& other, const Walk& w, int ms = kWaitMs) {
        std::optional<Window> found;
        waitUntil(
            [&] {
            for (const Window& x : desktop_.windows(QRegularExpression(
                     "^" + QRegularExpression::escape(w.title) + " \\\\"))) {
                if (x.id != other.id) found = x;
            }
            return found.has_value();
            },
            ms);
        return found;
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

    // Clos&e's shortcut with the cursor in a box. The screen waits its second before it goes;
    // the main window then waits its own second with "Please wait..." and takes the keys again.
    ASSERT_TRUE(program_.clickInto(screen->id, w.box));
    QElapsedTimer closing;
    closing.start();
    desktop_.key("ctrl+e");
    EXPECT_TRUE(waitUntil([&] { return !desktop_.exists(screen->id); }));
    // A few tenths beside the wait, with room for the test's own polling on a busy machine.
    if (kTimed) EXPECT_LT(closing.elapsed(), 1000 + 600);
    EXPECT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
        const Control* grid = s.control(main_.id, "dgLEA");
        return grid && grid->enabled && s.windows.size() == 1;
    }));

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
