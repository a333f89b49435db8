// What the desktop's screen reader says, heard from orca itself (harness/ScreenReader.h): the
// staged program on a desktop, session bus and accessibility bus of the test's own, orca beside
// it logging every utterance. Each step waits for what orca says, after orca has dealt with
// everything the program told it before the step (Orca::sync).
// - A Tab walk of School District Attendance and of the charter block grant screen: each of ten
//   Tabs is heard with the box's line, its caption and its column, then its figure, once.
// - School District Attendance: a refused key is heard first and alone; a page change says the
//   page; Save says it saved; every line of the edit-check report is heard whole, a finding whose
//   caption wraps as one line.
// - The main window: the screen list taking the focus back from a closed screen is heard with
//   its current row, each cell after its column's heading, and Space toggles the SELECTED cell
//   and is heard.
// - Return on a record navigator's focused Add New opens the Add New Record dialog.
// - A print run that waits for its job: each of its notices is heard as "Please Wait" with its
//   text while the run has the main window disabled.
// - Help: read line by line from the topic; a link heard as a link, and Return on it reads on in
//   its topic; Tab and Shift+Tab go on from the topic; a line that is a link heard by Down as it,
//   Up from a link the line alone; help closed on a screen with no record brings back no notice.
// - The edit-check report, the print preview and the Status window read by the keys of a text:
//   Ctrl+Home and Ctrl+End the first and the last line whole, Page Down and Page Up a screen's
//   height, Ctrl+Right and Ctrl+Left the word; Shift selects in the report, and Ctrl+C copies; a
//   quick Ctrl+Home or Ctrl+End (Ctrl let go at once) heard as the line, as in the toolkit's box.
// - orca's log read whole: a speech line in another form fails the test.
// - Export Certified's trees and Data modification: a tree heard at its current node as the
//   focus comes into it, a node once per move with its check; a question heard with its answer
//   given; the signer's statement once; Ctrl+End in the export's account its last line of text.
// - A preview's date not given heard "blank", its zoom box by what it sets; a figure typed over a
//   selected one heard without "Selection deleted.".
// - Open the Database, for a damaged database with a copy kept beside it: its title, then the way
//   chosen first with what it would hold.
// - The logon's contact typed a letter at a time is said once, whole, as the typing stops.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "gui/HeldPrinter.h"
#include "gui/OrcaBeside.h"
#include "gui/harness/Load.h"
#include "support/SqliteQuery.h"

namespace gui {
namespace {

// A figure box as a reader speaks it when it takes the focus: "A-5 Grades 9 - 12, High School
// text." and its figure after it.
const QRegularExpression& boxHeard() {
    static const QRegularExpression heard(
        QStringLiteral("^([A-Z]-\\d+[a-z]?) (\\S.*), (Elementary|High School) text\\.?$"));
    return heard;
}

// A box heard by its line and caption, and its column where its page has columns: "A-1 Pupils
// who are eligible ... text.".
const QRegularExpression& boxNamed() {
    static const QRegularExpression named(QStringLiteral("^([A-Z]-\\d+[a-z]?) (\\S.*) text\\.?$"));
    return named;
}

size_t walkIndex(const char* screen) {
    return static_cast<size_t>(&walkOf(screen) - walks().data());
}

// orca's log read as orca 43 writes it: each way it speaks read to its text; a speech line in
// any other form is unreadable (and fails the test that reads it), and the line still being
// written at the log's end is neither.
TEST(OrcasLog, EveryUtteranceIsReadAndASpeechLineOfAnotherFormIsUnreadable) {
    const QString voice = QStringLiteral("{'family': {'name': 'english', 'gender': 'male'}}");
    const QStringList log = {
        QStringLiteral("10:00:00.000001 - SYNC: 3"),
        QStringLiteral("10:00:00.000002 - SPEECH OUTPUT: 'Help topics read only document'") + voice,
        QStringLiteral("10:00:00.000003 - SPEECH OUTPUT: 'A-5' voice=uppercase") + voice,
        QStringLiteral("10:00:00.000004 - SPEECH OUTPUT: 'e' ") + voice,
        QStringLiteral("10:00:00.000005 - SPEECH OUTPUT: 'notification Saved.'[") + voice + "]",
        QStringLiteral("10:00:00.000006 - SPEECH OUTPUT: 'blank'None"),
        QStringLiteral("10:00:00.000007 - SPEECH OUTPUT: 'two"),
        QStringLiteral("                  lines'") + voice,
        // Another form: no quotes round the text.
        QStringLiteral("10:00:00.000008 - SPEECH OUTPUT: Printing Reports ") + voice,
        QStringLiteral("10:00:00.000009 - SPEECH OUTPUT: 'still being writ"),
    };
    QStringList unreadable;
    const std::vector<QString> said = utterancesOf(log.join(QLatin1Char('\n')), &unreadable);
    EXPECT_EQ(said, (std::vector<QString>{"Help topics read only document", "A-5", "e",
                                          "notification Saved.", "blank", "two\nlines"}));
    EXPECT_EQ(unreadable, QStringList{log[8]});
}

class WhatOrcaSays : public OrcaBeside {
  protected:
    // Tab, at most `tries` times, until orca names a report's pages: the index of what it said
    // there; nullopt when it never does (or stops dealing with the program's events).
    std::optional<size_t> tabToThePages(int tries) {
        for (int i = 0; i < tries; ++i) {
            if (!orca_.sync(program_.pid())) return std::nullopt;
            const size_t from = orca_.mark();
            desktop_.key("Tab");
            // Heard before the next Tab: orca drops a focus that has moved on by the time it
            // reads it, and the pages would be passed unheard.
            if (!orca_.waitToHear([](const QString&) { return true; }, from)) return std::nullopt;
            if (!orca_.sync(program_.pid())) return std::nullopt;
            const std::vector<QString> said = orca_.said();
            for (size_t j = from; j < said.size(); ++j)
                if (said[j].startsWith(QLatin1String("Pages"))) return j;
        }
        return std::nullopt;
    }

    // The name the reader has for the control of `window` (a title's beginning) with the focus.
    QString focusedReadName(const QString& window) const {
        for (const Node& n : bus_.tree(program_.pid()))
            if (n.window.startsWith(window) && n.role == QLatin1String("text") && n.has("focused"))
                return n.name;
        return {};
    }

    // Help's text as the help file the program ships gives it.
    bool readHelpFile(QTextDocument& topics) const {
        QFile file(QString::fromStdString((program_.folder() / "Help" / "kelphelp.html").string()));
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no help file " << file.fileName().toStdString();
            return false;
        }
        topics.setHtml(QString::fromUtf8(file.readAll()));
        return true;
    }

    // The text of the report's pages shown as the reader finds it, line by line (none when the
    // reader finds no pages with a text).
    QStringList pagesLines() const {
        QStringList lines;
        waitFor([&] {
            for (const Node& n : bus_.tree(program_.pid())) {
                if (n.role != QLatin1String("document frame") || n.text.isEmpty()) continue;
                lines = n.text.split(QLatin1Char('\n'));
                if (lines.back().isEmpty()) lines.removeLast();
                return true;
            }
            return false;
        });
        return lines;
    }

    // The keys of a text shown for reading, on the one with the focus whose lines are `lines`, each
    // heard first as what it reaches: Ctrl+End and Ctrl+Home the last line of text (not the blank
    // lines a log ends with) and the first line whole;
    // Page Down a line a screen's height down (more than the next), Page Up one back above it;
    // Ctrl+Right and Ctrl+Left the first line's first word.
    void readByTheKeys(const QStringList& lines) {
        ASSERT_GT(lines.size(), 2);
        // A line as it is said: an empty one as blank.
        const auto spoken = [](const QString& line) {
            return line.trimmed().isEmpty() ? QStringLiteral("blank") : line.trimmed();
        };
        const auto heard = [&](const char* key) {
            const auto at = keysHeard(key, key, [](const QString&) { return true; });
            return at ? orca_.said()[*at].trimmed() : QString();
        };
        // The first line from `from` on that is said as `said`; -1 where none is.
        const auto lineOf = [&](const QString& said, qsizetype from) {
            for (qsizetype i = from; i < lines.size(); ++i)
                if (spoken(lines[i]) == said) return i;
            return qsizetype(-1);
        };
        const auto lastOfText = std::find_if(
            lines.rbegin(), lines.rend(), [](const QString& l) { return !l.trimmed().isEmpty(); });
        ASSERT_NE(lastOfText, lines.rend());
        EXPECT_EQ(heard("ctrl+End").toStdString(), spoken(*lastOfText).toStdString());
        EXPECT_EQ(heard("ctrl+Home").toStdString(), spoken(lines.front()).toStdString());
        const QString down = heard("Next");
        const qsizetype reached = lineOf(down, 2);
        EXPECT_GE(reached, 2) << "Page Down: \"" << down.toStdString() << "\"";
        const QString up = heard("Prior");
        const qsizetype back = lineOf(up, 0);
        EXPECT_TRUE(back >= 0 && back < reached) << "Page Up: \"" << up.toStdString() << "\"";
        desktop_.key("ctrl+Home");
        const QString first = lines.front().trimmed();
        const QString word = heard("ctrl+Right");
        EXPECT_TRUE(!word.isEmpty() && word.size() < first.size() && first.startsWith(word) &&
                    !first.at(word.size()).isLetterOrNumber())
            << "Ctrl+Right on \"" << first.toStdString() << "\": \"" << word.toStdString() << "\"";
        EXPECT_EQ(heard("ctrl+Left").toStdString(), word.toStdString());
    }

    // The walk's screen stored for its LEA, as a save leaves its status row (saved at 10:00), and
    // checked since where `checkedAt` is given.
    void storeStatusRow(const Walk& w, const std::string& checkedAt = {}) {
        const std::string form = rwtest::scalar(
            program_.database(),
            "SELECT FORM_NO FROM OSB_VEMO_FORMS WHERE FORM_NAME = '" + std::string(w.table) + "'");
        rwtest::exec(program_.database(),
                     "INSERT OR REPLACE INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                     "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, NUM_RECORD, NUM_ERROR, "
                     "LAST_MODIFIED_DATE, LAST_EDIT_CHECK_DATE) VALUES (2004, 2, " +
                         std::to_string(w.county) + ", " + std::to_string(w.district) + ", " +
                         std::to_string(w.school) + ", " + form +
                         ", 1, 0, '2004-10-01 10:00:00', " +
                         (checkedAt.empty() ? "NULL" : "'" + checkedAt + "'") + ")");
    }
};

class WhatOrcaSaysOfAScreen : public WhatOrcaSays, public ::testing::WithParamInterface<size_t> {};

TEST_P(WhatOrcaSaysOfAScreen, TenTabsAreEachHeardWithTheBoxsLineCaptionAndColumn) {
    const Walk& w = walks().at(GetParam());
    ASSERT_TRUE(screenWithABox(w));
    QStringList heard;
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(orca_.sync(program_.pid()));
        const size_t from = orca_.mark();
        const auto at = keysHeard("Tab", "a Tab from box to box",
                                  [](const QString& s) { return boxHeard().match(s).hasMatch(); });
        ASSERT_TRUE(at);
        ASSERT_TRUE(orca_.sync(program_.pid()));
        const std::vector<QString> said = orca_.said();
        const QString box = said[*at];
        // Nothing of the box left before the next ("Text unselected."), and the box's caption
        // once: not said again after its figure (the box's tip).
        const QString caption = boxHeard().match(box).captured(2);
        for (size_t j = from; j < said.size(); ++j) {
            EXPECT_FALSE(said[j].contains(QLatin1String("unselected")) ||
                         said[j].contains(QLatin1String("Selection deleted")))
                << "heard on the way to " << box.toStdString() << ": " << said[j].toStdString();
            if (j != *at) {
                EXPECT_FALSE(said[j].contains(caption))
                    << box.toStdString() << ": its caption again in \"" << said[j].toStdString()
                    << "\"";
            }
        }
        EXPECT_FALSE(heard.contains(box)) << box.toStdString() << " heard twice";
        heard << box;
        // Its figure after it: the box's edit text, selected, as the line edit is heard; and
        // once: not again on its own as the box shows it for editing ("0 selected." then "0").
        ASSERT_LT(*at + 1, said.size()) << box.toStdString() << " without its figure";
        const QRegularExpressionMatch figure =
            QRegularExpression(QStringLiteral("^([\\d.,()-]+) ")).match(said[*at + 1]);
        EXPECT_TRUE(figure.hasMatch())
            << box.toStdString() << " then \"" << said[*at + 1].toStdString() << "\"";
        const QRegularExpression alone(
            QStringLiteral("^%1\\.?$").arg(QRegularExpression::escape(figure.captured(1))));
        for (size_t j = *at + 2; figure.hasMatch() && j < said.size(); ++j) {
            EXPECT_FALSE(alone.match(said[j]).hasMatch())
                << box.toStdString() << ": its figure again in \"" << said[j].toStdString() << "\"";
        }
    }
}

std::vector<size_t> tabWalks() {
    return {walkIndex("School District Attendance"),
            walkIndex("Charter School Block Grant Attendance")};
}

INSTANTIATE_TEST_SUITE_P(Readme, WhatOrcaSaysOfAScreen, ::testing::ValuesIn(tabWalks()),
                         walkTestName);
INSTANTIATE_TEST_SUITE_P(UnderLoad, WhatOrcaSaysOfAScreen,
                         ::testing::Values(walkIndex("School District Attendance")), walkTestName);

TEST_F(WhatOrcaSays, ARefusalThePageSaveAndTheReportsLinesAreHeardAsTheyAre) {
    const Walk& w = walkOf("School District Attendance");
    const auto screen = screenWithABox(w);
    ASSERT_TRUE(screen);

    // The refusal first, and nothing with it: no window or page named before it.
    const auto refusal = keysHeard("x", "a letter in a figure box", [](const QString& s) {
        return s.contains(QLatin1String("Figures only"));
    });
    ASSERT_TRUE(refusal);
    const std::vector<QString> said = orca_.said();
    EXPECT_EQ(said[*refusal].toStdString(), "notification Figures only.")
        << "heard before it:\n"
        << orca_.saidSince(*refusal).toStdString();

    // Ctrl+PgDn and Ctrl+PgUp: the page shown is said, by its tab's caption, and then the box
    // the focus comes to in it, by its line, caption and column.
    for (const auto& [key, page] :
         {std::pair{"ctrl+Next", "ROC/P and Adult ADA page tab."},
          std::pair{"ctrl+Prior", "Regular Elementary and High School ADA page tab."}}) {
        const auto tab = keysHeard(key, key, [&](const QString& s) { return s == page; });
        ASSERT_TRUE(tab);
        EXPECT_TRUE(
            orca_.waitToHear([](const QString& s) { return boxHeard().match(s).hasMatch(); }, *tab))
            << key << ": no box named after the page; orca said\n"
            << orca_.saidSince(*tab).toStdString();
    }

    // Save says that it saved.
    ASSERT_TRUE(program_.typeInto(screen->id, "txtHIGH_REGSCHL_CONT", "5"));
    EXPECT_TRUE(keysHeard("ctrl+s", "Ctrl+S", [](const QString& s) {
        return s == QLatin1String("notification Saved.");
    }));
    EXPECT_EQ(std::stod(stored(w, "HIGH_REGSCHL_CONT")), 5.0);

    // Check/Save: 5 in Continuation Education asks for Grades 9-12 on line A-5. The report's
    // lines are heard one by one as the caret goes down them, each whole.
    ASSERT_TRUE(keysHeard("ctrl+k", "Check/Save", [&](const QString& s) {
        return s.contains(QLatin1String("Edit Check Report"));
    }));
    // Tab to the pages: the report's text, the caret on its first line.
    const std::optional<size_t> pages = tabToThePages(6);
    ASSERT_TRUE(pages) << "Tab did not reach the report's pages";
    const QString finding =
        QStringLiteral("If you have Grades 9-12 ADA to report, do so on line A-5");
    bool found = false;
    for (int line = 0; line < 60 && !found; ++line) {
        const auto at =
            keysHeard("Down", "Down in the report", [](const QString&) { return true; });
        ASSERT_TRUE(at);
        ASSERT_TRUE(orca_.sync(program_.pid()));
        const std::vector<QString> said = orca_.said();
        for (size_t i = *at; i < said.size(); ++i) {
            found = found || said[i].contains(finding);
            // A line heard without its last character: "do so on line A-".
            EXPECT_FALSE(said[i].endsWith(QLatin1String("line A-"))) << said[i].toStdString();
        }
    }
    EXPECT_TRUE(found) << "the finding was never heard whole";
    readByTheKeys(pagesLines());
    desktop_.key("Escape");
    EXPECT_TRUE(program_.waitActiveInProgram(screen->id));
}

// A finding of the edit-check report whose caption wraps to three lines (line D-3's, OrvWORKS ADA
// beyond lines B-3 and B-4) is heard as one line, whole: its line, column, caption, type and
// message, not as a line of blanks and then the caption's.
TEST_F(WhatOrcaSays, AFindingWhoseCaptionWrapsIsHeardAsOneLineWhole) {
    const Walk& w = walkOf("School District Attendance");
    ASSERT_TRUE(mainWithTheScreenListed(w));
    const std::string lea = std::to_string(w.county) + ", " + std::to_string(w.district) + ", " +
                            std::to_string(w.school);
    rwtest::exec(program_.database(),
                 "INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                 "SCHOOL_ID, HIGH_ADA_ORVWORK2) VALUES (2004, 2, " +
                     lea + ", 5)");
    storeStatusRow(w);
    const auto screen = clickScreenRow(w);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(answerNotices(w));
    ASSERT_TRUE(keysHeard("ctrl+k", "Check/Save", [&](const QString& s) {
        return s.contains(QLatin1String("Edit Check Report"));
    }));
    const std::optional<size_t> pages = tabToThePages(6);
    ASSERT_TRUE(pages) << "Tab did not reach the report's pages";
    std::optional<size_t> finding;
    for (int line = 0; line < 40 && !finding; ++line) {
        const auto at =
            keysHeard("Down", "Down in the report", [](const QString&) { return true; });
        ASSERT_TRUE(at);
        ASSERT_TRUE(orca_.sync(program_.pid()));
        const std::vector<QString> said = orca_.said();
        for (size_t i = *at; i < said.size() && !finding; ++i) {
            EXPECT_FALSE(said[i].startsWith(QLatin1String("Line No blank")) ||
                         said[i].contains(QLatin1String("Field Caption blank")))
                << said[i].toStdString();
            if (said[i].startsWith(QLatin1String("D-3"))) finding = i;
        }
    }
    ASSERT_TRUE(finding) << "the finding on line D-3 was never heard";
    // The finding as its rule gives it: line, column, the field's caption, type and message.
    EXPECT_EQ(orca_.said()[*finding].toStdString(),
              "D-3\tB\tADA for Students Participating in the ORVWORKS Program Pursuant to E.C. "
              "33117.5 Included in B-3 and B-4\tE\tOrvWORKS ADA reported on line D-3 cannot exceed "
              "the sum of ADA reported on lines B-3 plus B-4");
    desktop_.key("Escape");
}

// The edit-check report's pages select with Shift and the keys of a text, as an edit box's text
// does: Shift+Down from the first line selects it, heard with "selected", and Ctrl+C puts it on
// the clipboard for another program.
TEST_F(WhatOrcaSays, ShiftSelectsInTheReportAndCtrlCCopiesIt) {
    const Walk& w = walkOf("School District Attendance");
    const auto screen = screenWithABox(w);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(program_.typeInto(screen->id, "txtHIGH_REGSCHL_CONT", "5"));
    ASSERT_TRUE(keysHeard("ctrl+k", "Check/Save", [&](const QString& s) {
        return s.contains(QLatin1String("Edit Check Report"));
    }));
    ASSERT_TRUE(tabToThePages(6)) << "Tab did not reach the report's pages";
    // The report's first line: its title, as its layout gives it.
    const QString title = QStringLiteral("Edit Check Report");
    desktop_.key("ctrl+Home");
    const auto selected = keysHeard("shift+Down", "Shift+Down from the first line",
                                    [](const QString& s) { return s.endsWith("selected"); });
    ASSERT_TRUE(selected);
    // The text selected, then "selected" (orca says them one after the other).
    const std::vector<QString> said = orca_.said();
    const QString heard = said[*selected] == QLatin1String("selected") && *selected > 0
                              ? said[*selected - 1].trimmed() + QStringLiteral(" selected")
                              : said[*selected].trimmed();
    EXPECT_EQ(heard.toStdString(), (title + " selected").toStdString());
    desktop_.key("ctrl+c");
    EXPECT_TRUE(waitFor([&] { return desktop_.clipboard() == title + QLatin1Char('\n'); }))
        << "the clipboard holds \"" << desktop_.clipboard().toStdString() << "\"";
    desktop_.key("Escape");
}

TEST_F(WhatOrcaSays, TheScreenListTakingTheFocusIsHeardByItsRowAndSpaceTogglesSelected) {
    const Walk& w = walkOf("School District Attendance");
    const auto screen = openScreenPastNotices(w);
    ASSERT_TRUE(screen);
    // Ctrl+E: the main window's screen list has the focus again, on the screen's row.
    const auto closed = keysHeard("ctrl+e", "the screen closing", [&](const QString& s) {
        return s.startsWith(QLatin1String("table with"));
    });
    ASSERT_TRUE(closed);
    ASSERT_TRUE(program_.waitForFocus(main_.id, "dgForms"));
    ASSERT_TRUE(orca_.sync(program_.pid()));
    // Each cell of the row heard with its column's heading as the grid shows it: the screen's
    // name under ENTRY SCREEN NAME, and no figure alone ("1.").
    EXPECT_TRUE(orca_.waitToHear(
        [&](const QString& s) {
            return s == QStringLiteral("ENTRY SCREEN NAME ") + QString::fromLatin1(w.screen) +
                            QLatin1Char('.');
        },
        *closed))
        << "the current row is not heard with its headings:\n"
        << orca_.saidSince(*closed).toStdString();
    ASSERT_TRUE(orca_.sync(program_.pid()));
    const std::vector<QString> said = orca_.said();
    static const QRegularExpression bare(QStringLiteral("^[\\d.,]+\\.?$"));
    for (size_t i = *closed; i < said.size(); ++i)
        EXPECT_FALSE(bare.match(said[i]).hasMatch())
            << "a cell heard without its heading: \"" << said[i].toStdString() << "\"";

    // The row is read from its SELECTED cell; Space there toggles it, heard with its column and
    // the other answer.
    const QString yes = QStringLiteral("SELECTED Yes."), no = QStringLiteral("SELECTED No.");
    const auto selected = std::find_if(said.begin() + long(*closed), said.end(),
                                       [&](const QString& s) { return s == yes || s == no; });
    ASSERT_NE(selected, said.end()) << orca_.saidSince(*closed).toStdString();
    const QString other = *selected == yes ? no : yes;
    EXPECT_TRUE(
        keysHeard("Home space", "Space on SELECTED", [&](const QString& s) { return s == other; }));

    // A cell that shows nothing (the certificate number of a screen not yet saved) is heard as
    // blank, after its column's heading as the grid draws it, the heading said once.
    const auto number = keysHeard("Right Right", "the certificate number", [](const QString& s) {
        return s.startsWith(QLatin1String("CERTIFICATE_NUMBER")) &&
               s.endsWith(QLatin1String(" blank."));
    });
    ASSERT_TRUE(number);
    EXPECT_EQ(orca_.said()[*number].count(QLatin1String("CERTIFICATE_NUMBER")), 1)
        << orca_.said()[*number].toStdString();
}

// A figure typed over the box's selected figure replaces it without a word of the selection
// (no "Selection deleted.", where the clerk sees only the new figure); Delete on a selected
// figure is still heard as the selection deleted.
TEST_F(WhatOrcaSays, AFigureTypedOverASelectedOneIsNoSelectionDeleted) {
    const auto screen = screenWithABox(walkOf("School District Attendance"));
    ASSERT_TRUE(screen);
    // The next box, its figure selected as Tab comes to it.
    const auto next = keysHeard("Tab", "Tab to the next box",
                                [](const QString& s) { return s.endsWith(" selected."); });
    ASSERT_TRUE(next);
    const auto box = program_.waitForSnapshot(
        [&](const Snapshot& s) { return s.focused(screen->id) != nullptr; });
    ASSERT_TRUE(box);
    const QString name = box->focused(screen->id)->name;
    ASSERT_TRUE(orca_.sync(program_.pid()));
    const size_t typed = orca_.mark();
    desktop_.key("7");
    ASSERT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
        const Control* c = s.control(screen->id, name);
        return c && c->text == QLatin1String("7");
    })) << "the figure typed did not replace the selected one";
    ASSERT_TRUE(orca_.sync(program_.pid()));
    const std::vector<QString> said = orca_.said();
    for (size_t i = typed; i < said.size(); ++i)
        EXPECT_FALSE(said[i].contains(QLatin1String("Selection deleted"))) << said[i].toStdString();

    // A key at a time: orca drops a focus it reads only after the focus has moved on, so a
    // second key struck before orca has heard the first would leave it nothing to announce.
    ASSERT_TRUE(keysHeard("shift+Tab", "back to the box before",
                          [](const QString& s) { return !s.isEmpty(); }));
    ASSERT_TRUE(keysHeard("Tab", "back to the box",
                          [](const QString& s) { return s == QLatin1String("7 selected."); }));
    EXPECT_TRUE(keysHeard("Delete", "Delete on the selected figure", [](const QString& s) {
        return s == QLatin1String("Selection deleted.");
    }));
}

int wordsOf(const std::vector<QString>& said, size_t from) {
    int words = 0;
    for (size_t i = from; i < said.size(); ++i)
        words += int(said[i].split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
    return words;
}

// A screen's opening is heard as a plain form of the toolkit's is under the same orca: the
// window's title once and then the box with the focus (with the page it lies in), none of the
// window's other captions; School District Attendance within 40 words.
TEST_F(WhatOrcaSays, AScreenOpensHeardByItsTitleOnceAndTheBoxAsAPlainFormIs) {
    // The plain form: its title, then its box.
    QProcess plain;
    QProcessEnvironment env = bus_.environment();
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    plain.setProcessEnvironment(env);
    size_t from = orca_.mark();
    plain.start(QStringLiteral(RW_PLAIN_FORM), {});
    ASSERT_TRUE(plain.waitForStarted());
    const auto plainBox = orca_.waitToHear(
        [](const QString& s) { return s.startsWith(QLatin1String("A-1 text")); }, from);
    ASSERT_TRUE(plainBox) << orca_.saidSince(from).toStdString();
    ASSERT_TRUE(orca_.sync(plain.processId()));
    std::vector<QString> said = orca_.said();
    const auto plainTitle =
        std::find_if(said.begin() + long(from), said.end(),
                     [](const QString& s) { return s.startsWith(QLatin1String("Plain form")); });
    ASSERT_NE(plainTitle, said.end()) << orca_.saidSince(from).toStdString();
    EXPECT_LT(size_t(plainTitle - said.begin()), *plainBox);
    plain.terminate();
    ASSERT_TRUE(plain.waitForFinished());

    const Walk& w = walkOf("School District Attendance");
    ASSERT_TRUE(mainWithTheScreenListed(w));
    ASSERT_TRUE(orca_.sync(program_.pid()));
    from = orca_.mark();
    const auto screen = clickScreenRow(w);
    ASSERT_TRUE(screen);
    const auto opened = program_.waitForSnapshot([&](const Snapshot& s) {
        const Control* f = s.focused(screen->id);
        return f && f->decimals >= 0 && s.window(screen->id) && s.window(screen->id)->active;
    });
    ASSERT_TRUE(opened);
    const QString title = opened->window(screen->id)->title;
    const auto box =
        orca_.waitToHear([](const QString& s) { return boxHeard().match(s).hasMatch(); }, from);
    ASSERT_TRUE(box) << orca_.saidSince(from).toStdString();
    ASSERT_TRUE(orca_.sync(program_.pid()));
    said = orca_.said();
    std::vector<size_t> titled;
    for (size_t i = from; i < said.size(); ++i)
        if (said[i].contains(title)) titled.push_back(i);
    ASSERT_EQ(titled.size(), 1u) << "the title heard other than once:\n"
                                 << orca_.saidSince(from).toStdString();
    EXPECT_LT(titled.front(), *box);
    EXPECT_LE(wordsOf(said, titled.front()), 40) << orca_.saidSince(titled.front()).toStdString();
    // Between the title and the box, as between the plain form's, nothing but the page the box
    // lies in: no caption of the window.
    for (size_t i = titled.front() + 1; i < *box; ++i)
        EXPECT_TRUE(said[i].endsWith(QLatin1String(" page tab.")))
            << "heard as the screen opened: \"" << said[i].toStdString() << "\"";
}

// The logon's contact typed as a clerk types, a letter at a time, the list completing each: the
// name is said once the typing stops, once and whole, not at every letter.
TEST_F(WhatOrcaSays, TheLogonNameIsSaidOnceTheTypingStops) {
    ASSERT_TRUE(program_.start());
    const auto logon = program_.logonWindow();
    ASSERT_TRUE(logon);
    ASSERT_TRUE(program_.waitForFocus(logon->id, "dcmUser"));
    ASSERT_TRUE(orca_.sync(program_.pid()));
    const size_t from = orca_.mark();
    const QString contact = QString::fromLatin1(walkOf("School District Attendance").contact);
    desktop_.type(contact, 200);
    ASSERT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
        const Control* list = s.control(logon->id, "dcmUser");
        return list && list->text == contact;
    })) << "the name typed is not in the list";
    const auto named =
        orca_.waitToHear([&](const QString& s) { return s.contains(contact); }, from);
    ASSERT_TRUE(named) << orca_.saidSince(from).toStdString();
    ASSERT_TRUE(orca_.sync(program_.pid()));
    const std::vector<QString> said = orca_.said();
    EXPECT_EQ(std::count_if(said.begin() + long(from), said.end(),
                            [&](const QString& s) { return s.contains(contact); }),
              1)
        << orca_.saidSince(from).toStdString();
}

// A damaged working database with a copy kept beside it: "Open the Database" is heard by its
// title, then the way chosen first with what it would hold; Return takes it, and the program goes
// on to its logon.
TEST_F(WhatOrcaSays, OpenTheDatabaseIsHeardByItsTitleThenTheFirstWayWithWhatItHolds) {
    ASSERT_TRUE(program_.start());
    ASSERT_TRUE(program_.logonWindow());
    program_.stop();
    const std::filesystem::path db = program_.database();
    std::filesystem::copy_file(db, db.parent_path() / "RADUZUOLD.mdb");
    for (const char* side : {"-wal", "-shm", "-record"})
        std::filesystem::remove(db.string() + side);
    {
        QFile zeros(QString::fromStdString(db.string()));
        ASSERT_TRUE(zeros.open(QIODevice::WriteOnly | QIODevice::Truncate));
        zeros.write(QByteArray(65536, '\0'));
    }
    const size_t from = orca_.mark();
    ASSERT_TRUE(program_.start());
    const auto way = orca_.waitToHear(
        [](const QString& s) { return s.contains(QLatin1String("Open the copy kept on")); }, from);
    ASSERT_TRUE(way) << orca_.saidSince(from).toStdString();
    ASSERT_TRUE(orca_.sync(program_.pid()));
    const std::vector<QString> said = orca_.said();
    const auto title = std::find_if(said.begin() + long(from), said.end(), [](const QString& s) {
        return s.contains(QLatin1String("Open the Database"));
    });
    ASSERT_NE(title, said.end()) << orca_.saidSince(from).toStdString();
    EXPECT_LE(size_t(title - said.begin()), *way) << orca_.saidSince(from).toStdString();
    bool figures = false;
    for (size_t i = *way; i < said.size(); ++i)
        figures = figures || said[i].contains(QLatin1String("SQLite's check of it passes"));
    EXPECT_TRUE(figures) << "what the way holds was not heard:\n"
                         << orca_.saidSince(*way).toStdString();

    // The box that says what the start did, answered once it is heard.
    const size_t opened = orca_.mark();
    desktop_.key("Return");
    ASSERT_TRUE(orca_.waitToHear(
        [](const QString& s) { return s.contains(QLatin1String("took its place")); }, opened))
        << orca_.saidSince(opened).toStdString();
    EXPECT_TRUE(program_.answerBox(QStringLiteral("took its place")));
    EXPECT_TRUE(program_.logonWindow());
}

// The print preview read line by line: a cell the screen keeps closed (Grades 9 - 12 at the
// elementary level) is heard as blank after its column's heading, not as nothing beside the
// other column's figure.
TEST_F(WhatOrcaSays, AClosedCellOfThePreviewIsHeardBlankByItsColumn) {
    const Walk& w = walkOf("School District Attendance");
    const auto screen = screenWithABox(w);
    ASSERT_TRUE(screen);
    // A row stored, which the preview prints.
    ASSERT_TRUE(program_.typeInto(screen->id, "txtHIGH_REGSCHL_CONT", "5"));
    ASSERT_TRUE(keysHeard("ctrl+s", "Ctrl+S", [](const QString& s) {
        return s == QLatin1String("notification Saved.");
    }));
    desktop_.key("ctrl+p");
    std::optional<Window> preview;
    ASSERT_TRUE(waitFor([&] { return (preview = windowBeside(*screen, w)).has_value(); }));
    ASSERT_TRUE(program_.waitActiveInProgram(preview->id));
    const std::optional<size_t> pages = tabToThePages(8);
    ASSERT_TRUE(pages) << "Tab did not reach the preview's pages";
    std::optional<size_t> line;
    for (int i = 0; i < 80 && !line; ++i) {
        const auto at =
            keysHeard("Down", "Down in the preview", [](const QString&) { return true; });
        ASSERT_TRUE(at);
        ASSERT_TRUE(orca_.sync(program_.pid()));
        const std::vector<QString> said = orca_.said();
        for (size_t j = *at; j < said.size() && !line; ++j)
            if (said[j].startsWith(QLatin1String("A-5"))) line = j;
    }
    ASSERT_TRUE(line) << "no line A-5 heard:\n" << orca_.saidSince(*pages).toStdString();
    EXPECT_TRUE(orca_.said()[*line].contains(QLatin1String("Elementary blank")))
        << orca_.said()[*line].toStdString();
    readByTheKeys(pagesLines());
    desktop_.key("Escape");
}

// County Program's preview of a row whose date instruction commenced is not given: the page
// shows the date box's mask, and its line is heard "blank" after its caption (not under the
// answer printed above it); the preview's zoom box is heard by what it sets, with its choice.
TEST_F(WhatOrcaSays, APreviewsDateNotGivenIsHeardBlankAndItsZoomBoxByWhatItSets) {
    const Walk& w = walkOf("Charter School County Program Attendance");
    ASSERT_TRUE(mainWithTheScreenListed(w));
    // A row stored as the screen stores a date not typed, and the status of a saved screen.
    const std::string lea = std::to_string(w.county) + ", " + std::to_string(w.district) + ", " +
                            std::to_string(w.school);
    rwtest::exec(program_.database(),
                 "INSERT INTO SciCs (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                 "SCHOOL_ID, Dater, OptionDay) VALUES (2004, 2, " +
                     lea + ", '__/__/____', 0)");
    storeStatusRow(w);
    const auto screen = clickScreenRow(w);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(answerNotices(w));
    desktop_.key("ctrl+p");
    std::optional<Window> preview;
    ASSERT_TRUE(waitFor([&] { return (preview = windowBeside(*screen, w)).has_value(); }));
    ASSERT_TRUE(program_.waitActiveInProgram(preview->id));
    const std::optional<size_t> pages = tabToThePages(8);
    ASSERT_TRUE(pages) << "Tab did not reach the preview's pages";
    const QString caption =
        QStringLiteral("Enter Date (month, day, year) that instruction commenced");
    std::optional<QString> line;
    for (int i = 0; i < 20 && !line; ++i) {
        const auto at =
            keysHeard("Down", "Down in the preview", [](const QString&) { return true; });
        ASSERT_TRUE(at);
        if (orca_.said()[*at].startsWith(caption)) line = orca_.said()[*at];
    }
    ASSERT_TRUE(line) << "the date's line never heard:\n" << orca_.saidSince(*pages).toStdString();
    EXPECT_EQ(line->toStdString(), (caption + QStringLiteral("\tblank")).toStdString());

    std::optional<QString> zoom;
    for (int i = 0; i < 3 && !zoom; ++i) {
        const auto at =
            keysHeard("shift+Tab", "Shift+Tab in the preview", [](const QString&) { return true; });
        ASSERT_TRUE(at);
        if (orca_.said()[*at].contains(QLatin1String("combo box"))) zoom = orca_.said()[*at];
    }
    ASSERT_TRUE(zoom) << "Shift+Tab never reached the zoom box";
    EXPECT_EQ(zoom->toStdString(), "Zoom Page Width combo box.");
    desktop_.key("Escape");
}

// A choice in a list of the add-record dialog, made with the list closed, is heard; its
// district-type answers are read as a group of that name.
TEST_F(WhatOrcaSays, AChoiceInTheAddNewRecordDialogsListIsHeard) {
    const Walk& w = walkOf("Charter School Block Grant Attendance");
    ASSERT_GE(w.rows.size(), 2u);
    const auto screen = openScreenPastNotices(w);
    ASSERT_TRUE(screen);
    desktop_.key("alt+a");
    const auto add = desktop_.waitForWindow(QRegularExpression("^Add New Record$"));
    ASSERT_TRUE(add) << "Alt+A showed no Add New Record";
    // Its answers that show the district type are read as their group.
    bool grouped = false;
    for (const Node& n : bus_.tree(program_.pid()))
        grouped = grouped ||
                  (n.window == QLatin1String("Add New Record") &&
                   n.role == QLatin1String("panel") && n.name == QLatin1String("District type"));
    EXPECT_TRUE(grouped) << "no group of the district type's answers";
    // Tab to those answers: heard with their group's name.
    std::optional<QString> answer;
    for (int tab = 0; tab < 10 && !answer; ++tab) {
        ASSERT_TRUE(orca_.sync(program_.pid()));
        const size_t mark = orca_.mark();
        desktop_.key("Tab");
        ASSERT_TRUE(orca_.sync(program_.pid()));
        const std::vector<QString> said = orca_.said();
        for (size_t i = mark; i < said.size() && !answer; ++i) {
            if (!said[i].contains(QLatin1String("radio button"))) continue;
            answer = orca_.saidSince(mark);
            EXPECT_TRUE(std::any_of(said.begin() + long(mark), said.begin() + long(i),
                                    [](const QString& s) { return s.startsWith("District type"); }))
                << "a district type heard without its group:\n"
                << answer->toStdString();
        }
    }
    EXPECT_TRUE(answer) << "Tab never reached the district type's answers";
    const NewRow::Choice& second = w.rows[1].choices.front();
    ASSERT_TRUE(program_.tabTo(add->id, QString::fromLatin1(second.list)));
    desktop_.key("Home");
    EXPECT_TRUE(keysHeard("Down", "Down in the list", [&](const QString& s) {
        return s.contains(QString::fromLatin1(second.entry));
    }));
    desktop_.key("Escape");
}

// Return on a record navigator's Add New with the focus presses it, as Space does: the Add New
// Record dialog opens, heard by its title.
TEST_F(WhatOrcaSays, ReturnOnAFocusedAddNewOpensTheAddNewRecordDialog) {
    const Walk& w = walkOf("Charter School Block Grant Attendance");
    const auto screen = openScreenPastNotices(w);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(program_.tabTo(screen->id, QStringLiteral("cmdAddNew")));
    EXPECT_TRUE(keysHeard("Return", "Return on Add New", [](const QString& s) {
        return s.startsWith(QLatin1String("Add New Record")) &&
               !s.contains(QLatin1String("button"));
    }));
    const auto add = desktop_.waitForWindow(QRegularExpression("^Add New Record$"));
    ASSERT_TRUE(add) << "Return on Add New showed no Add New Record";
    desktop_.key("Escape");
    EXPECT_TRUE(waitFor([&] { return !desktop_.exists(add->id); }));
}

// The chance that, of `misheard + other` strokes misheard among two runs of `strokes` each that
// are misheard alike, the first run takes `misheard` or more (one-sided Fisher's exact test).
double chanceOfAsManyMore(int misheard, int other, int strokes) {
    const auto lnChoose = [](int n, int k) {
        return std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0);
    };
    const int all = misheard + other;
    double chance = 0;
    for (int k = misheard; k <= std::min(all, strokes); ++k)
        chance += std::exp(lnChoose(strokes, k) + lnChoose(strokes, all - k) -
                           lnChoose(2 * strokes, all));
    return chance;
}

TEST(QuickKeysCompared, AFewMoreMisheardIsChanceAndTheFaultOfOldIsNot) {
    // The report's fault of old: 8 of 20 quiet, 12 of 20 loaded, where the toolkit's box gave none.
    const struct { int report, toolkit; bool chance; } cases[] = {
        {0, 0, true}, {3, 2, true}, {2, 3, true}, {5, 0, true}, {8, 0, false}, {12, 2, false}};
    for (const auto& c : cases)
        EXPECT_EQ(chanceOfAsManyMore(c.report, c.toolkit, 20) > 0.01, c.chance)
            << c.report << " against " << c.toolkit;
    EXPECT_NEAR(chanceOfAsManyMore(8, 0, 20), 125970.0 / 76904685.0, 1e-9);
}

// A quick Ctrl+End or Ctrl+Home, Ctrl let go at once and the key a moment later: each heard as the
// line it comes to, the last or the first line of text whole, in the edit-check report's pages at
// least as often as in the toolkit's own text box struck the same way, but for chance.
class WhatOrcaSaysOfQuickKeys : public WhatOrcaSays, public ::testing::WithParamInterface<int> {
  protected:
    // Ctrl+End and Ctrl+Home in turn, `strokes` of them, on the text with the focus in the program
    // of `pid`, whose first and last lines of text are `first` and `last`: what each was heard as
    // first, and how many were heard otherwise than as the line.
    int misheard(qint64 pid, const QString& first, const QString& last, QStringList* heard) {
        int wrong = 0;
        for (int i = 0; i < GetParam(); ++i) {
            const bool end = i % 2 == 0;
            if (!orca_.sync(pid)) return GetParam();
            const size_t from = orca_.mark();
            desktop_.keyLettingModifierGo("ctrl", end ? "End" : "Home", 80);
            const auto at = orca_.waitToHear([](const QString&) { return true; }, from);
            const QString said = at ? orca_.said()[*at].trimmed() : QString();
            *heard << said;
            if (said != (end ? last : first).trimmed()) ++wrong;
        }
        return wrong;
    }
};

TEST_P(WhatOrcaSaysOfQuickKeys, AQuickCtrlHomeOrEndInTheReportIsHeardAsTheLineAsInTheToolkitsBox) {
#if defined(__SANITIZE_ADDRESS__)
    // The race compared is the program's key against orca's hearing Ctrl let go: with the program
    // instrumented and the toolkit not, and every core busy, the two sides no longer race alike.
    if (runningUnderLoad()) GTEST_SKIP() << "not like for like under the sanitizers and load";
#endif
    // The toolkit's text box, in a plain form of the toolkit beside the program.
    const QStringList lines = {QStringLiteral("The first of the lines"),
                               QStringLiteral("A line between them"),
                               QStringLiteral("The last of the lines")};
    QProcess plain;
    QProcessEnvironment env = bus_.environment();
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    plain.setProcessEnvironment(env);
    size_t from = orca_.mark();
    plain.start(QStringLiteral(RW_PLAIN_FORM), lines);
    ASSERT_TRUE(plain.waitForStarted());
    ASSERT_TRUE(orca_.waitToHear(
        [](const QString& s) { return s.startsWith(QLatin1String("A-1 text")); }, from))
        << orca_.saidSince(from).toStdString();
    ASSERT_TRUE(orca_.sync(plain.processId()));
    from = orca_.mark();
    desktop_.key("Tab");
    ASSERT_TRUE(orca_.waitToHear(
        [](const QString& s) { return s.startsWith(QLatin1String("Lines")); }, from))
        << orca_.saidSince(from).toStdString();
    QStringList toolkitHeard;
    const int toolkit = misheard(plain.processId(), lines.front(), lines.back(), &toolkitHeard);
    plain.terminate();
    ASSERT_TRUE(plain.waitForFinished());

    // The edit-check report of School District Attendance.
    const auto screen = screenWithABox(walkOf("School District Attendance"));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(program_.typeInto(screen->id, "txtHIGH_REGSCHL_CONT", "5"));
    ASSERT_TRUE(keysHeard("ctrl+k", "Check/Save", [&](const QString& s) {
        return s.contains(QLatin1String("Edit Check Report"));
    }));
    ASSERT_TRUE(tabToThePages(6)) << "Tab did not reach the report's pages";
    QStringList pages = pagesLines();
    while (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    ASSERT_GT(pages.size(), 2);
    QStringList reportHeard;
    const int report = misheard(program_.pid(), pages.front(), pages.back(), &reportHeard);
    // Both are misheard now and then on a loaded machine (orca hears Ctrl let go before it comes
    // to the caret's move): "no worse" is a count the toolkit's own could not give by chance.
    EXPECT_GT(chanceOfAsManyMore(report, toolkit, GetParam()), 0.01)
        << report << " misheard against " << toolkit << "\nthe report:\n"
                               << reportHeard.join('\n').toStdString()
                               << "\nthe toolkit's text box:\n"
                               << toolkitHeard.join('\n').toStdString();
    desktop_.key("Escape");
}

INSTANTIATE_TEST_SUITE_P(Readme, WhatOrcaSaysOfQuickKeys, ::testing::Values(20));
INSTANTIATE_TEST_SUITE_P(UnderLoad, WhatOrcaSaysOfQuickKeys, ::testing::Values(20));

// A print run that waits for its job, to a printer of the test's own that keeps it printing
// until the test lets it go on (HeldPrinter.h): the run disables the main window, and with it
// every control of the window, while its "Please Wait" is up.
class WhatOrcaSaysOfAWait : public WhatOrcaSays {
  protected:
    void SetUp() override {
        WhatOrcaSays::SetUp();
        ASSERT_EQ(printer_.failure(), "");
    }

    HeldPrinter printer_{program_};
};

// File > Print > Reports: the notice of the printing ("Printing Reports", shown as the run
// disables the main window) and then the one of the wait for the job are each heard as one
// utterance with "Please Wait" and the notice's text, while the main window keeps the
// activation, the first once; the Status window's account is read line by line, each line
// whole, and Ctrl+End and Ctrl+Home from down it say its last and its first line whole; once
// the run is over, the control a Tab reaches in the main window is not heard as disabled.
TEST_F(WhatOrcaSaysOfAWait, EachNoticeOfAPrintRunIsHeardOnceAndItsAccountLineByLine) {
    const Walk& w = walkOf("School District Attendance");
    ASSERT_TRUE(mainWithTheScreenMarked(w, "ELEM_REGSCHL_KINDER", "10"));
    ASSERT_TRUE(orca_.sync(program_.pid())) << orca_.log().toStdString();
    const size_t from = orca_.mark();
    desktop_.key("alt+f p r");
    const QString waiting = QStringLiteral("Waiting for 1 print job: 0 of 1 printed");
    for (const QString& text : {QStringLiteral("Printing Reports"), waiting}) {
        const auto heard = orca_.waitToHear(
            [&](const QString& s) {
                return s.contains(QLatin1String("Please Wait")) && s.contains(text);
            },
            from);
        EXPECT_TRUE(heard) << "\"Please Wait\" with \"" << text.toStdString() << "\"; orca said\n"
                           << orca_.saidSince(from).toStdString();
    }
    // Said while the run waits, the main window active beneath the notice.
    EXPECT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
        bool up = false;
        for (const Snapshot::Top& t : s.windows)
            if (const Control* c = s.control(t.id, "lblMsg")) up = up || c->text == waiting;
        return up && s.window(main_.id) && s.window(main_.id)->active;
    })) << "the run does not wait with the main window active";

    ASSERT_TRUE(printer_.release());
    const auto status = desktop_.waitForWindow(QRegularExpression("^Status "));
    ASSERT_TRUE(status) << "no Status window after the run";
    ASSERT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
        const Control* text = s.control(status->id, "txtStatus");
        return text && text->text.contains("Print Operation Completed.");
    })) << "the Status window does not hold the run's account";
    // Each notice said once as it showed.
    ASSERT_TRUE(orca_.sync(program_.pid()));
    const std::vector<QString> run = orca_.said();
    EXPECT_EQ(std::count_if(run.begin() + long(from), run.end(),
                            [](const QString& s) {
                                return s.contains(QLatin1String("Please Wait")) &&
                                       s.contains(QLatin1String("Printing Reports"));
                            }),
              1)
        << orca_.saidSince(from).toStdString();

    // The Status window's account read line by line as the caret goes down it, each line whole
    // as the window holds it.
    const auto account = program_.waitForSnapshot(
        [&](const Snapshot& s) { return s.control(status->id, "txtStatus") != nullptr; });
    ASSERT_TRUE(account);
    const QStringList lines =
        account->control(status->id, "txtStatus")->text.split(QLatin1Char('\n'));
    // A line as it is said: an empty one as blank.
    const auto spoken = [](const QString& line) {
        return line.trimmed().isEmpty() ? QStringLiteral("blank") : line.trimmed();
    };
    ASSERT_TRUE(program_.tabTo(status->id, "txtStatus"));
    desktop_.key("ctrl+Home");
    for (qsizetype i = 1; i < std::min<qsizetype>(lines.size(), 12); ++i) {
        const QString line = spoken(lines[i]);
        EXPECT_TRUE(keysHeard("Down", "Down in the account",
                              [&](const QString& s) { return s.trimmed() == line; }))
            << "line " << i << ": \"" << line.toStdString() << "\"";
    }
    // From down the account, the other keys: Ctrl+End and Ctrl+Home its last line and then its
    // first, each whole and first (not a letter of it alone), and the rest.
    readByTheKeys(lines);
    desktop_.key("alt+e");
    ASSERT_TRUE(waitFor([&] { return !desktop_.exists(status->id); }));
    ASSERT_TRUE(program_.waitActiveInProgram(main_.id));
    const auto tab = keysHeard("Tab", "a Tab in the main window after the run",
                               [](const QString&) { return true; });
    ASSERT_TRUE(tab);
    ASSERT_TRUE(orca_.sync(program_.pid()));
    const std::vector<QString> said = orca_.said();
    for (size_t i = *tab; i < said.size(); ++i)
        EXPECT_FALSE(said[i].contains(QLatin1String("grayed"))) << said[i].toStdString();
}

// Help asked from a screen (F1) is read as a document from its topic: each Down says the next
// line of help's own text, as the help file gives it.
TEST_F(WhatOrcaSays, HelpIsReadLineByLineFromTheScreensTopic) {
    const auto screen = screenWithABox(walkOf("School District Attendance"));
    ASSERT_TRUE(screen);
    QTextDocument topics;
    ASSERT_TRUE(readHelpFile(topics));
    const QString text = topics.toPlainText().simplified();
    const auto opened = keysHeard("F1", "F1 on the screen", [](const QString& s) {
        return s.startsWith(QLatin1String("Help topics read only document"));
    });
    ASSERT_TRUE(opened);
    ASSERT_TRUE(desktop_.waitForWindow(QRegularExpression("^Rollwerk Help$")));
    // The caret at the topic: its heading said with the document.
    EXPECT_TRUE(orca_.said()[*opened].contains(QLatin1String("District Attendance: Regular")))
        << orca_.said()[*opened].toStdString();
    QStringList lines;
    for (int down = 0; down < 2; ++down) {
        const auto line = keysHeard("Down", "Down in help", [](const QString&) { return true; });
        ASSERT_TRUE(line);
        const QString said = orca_.said()[*line].simplified();
        EXPECT_FALSE(said.isEmpty());
        EXPECT_TRUE(text.contains(said)) << "not a line of help: \"" << said.toStdString() << "\"";
        EXPECT_FALSE(lines.contains(said)) << "the same line again: " << said.toStdString();
        lines << said;
    }
    desktop_.key("Escape");
    EXPECT_TRUE(desktop_.waitForNoWindow(QRegularExpression("^Rollwerk Help$")));
}

// Help asked from a screen that holds no record, its notice ("Click Add New to add a new record")
// answered as it opened, and closed: the screen is back as the clerk left it, with no box, and
// nothing of the notice is said again.
TEST_F(WhatOrcaSays, HelpClosedOnAnEmptyScreenBringsTheScreenBackWithNoBox) {
    const Walk& w = walkOf("Basic Aid Choice Attendance");
    ASSERT_FALSE(w.notices.empty());
    const QString notice = QString::fromLatin1(w.notices.front());
    const auto screen = openScreenPastNotices(w);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(keysHeard("F1", "F1 on the screen", [](const QString& s) {
        return s.startsWith(QLatin1String("Help topics read only document"));
    }));
    const auto help = desktop_.waitForWindow(QRegularExpression("^Rollwerk Help$"));
    ASSERT_TRUE(help);
    ASSERT_TRUE(orca_.sync(program_.pid()));
    const size_t from = orca_.mark();
    const size_t lines = program_.journal().size();
    const size_t boxes = program_.boxes().size();
    desktop_.key("Escape");
    ASSERT_TRUE(waitFor([&] { return !desktop_.exists(help->id); }));
    // The screen's activation dealt with, or a box shown first.
    ASSERT_TRUE(waitFor([&] {
        const std::vector<Box> j = program_.journal();
        for (size_t i = lines; i < j.size(); ++i)
            if (j[i].kind == QLatin1String("activated") &&
                j[i].title.startsWith(QString::fromLatin1(w.screen)))
                return true;
        return program_.boxes().size() > boxes;
    })) << "the screen was not activated again";
    const std::vector<Box> shown = program_.boxes();
    EXPECT_EQ(shown.size(), boxes) << "a box came back: " << shown.back().text.toStdString();
    EXPECT_TRUE(program_.waitActiveInProgram(screen->id));
    ASSERT_TRUE(orca_.sync(program_.pid()));
    const std::vector<QString> said = orca_.said();
    for (size_t i = from; i < said.size(); ++i)
        EXPECT_FALSE(said[i].contains(notice)) << orca_.saidSince(from).toStdString();
    if (shown.size() > boxes) program_.answerBox(notice, boxes);
}

// Help read from a screen's topic: Tab goes to the next link from there (not to the first of the
// contents, which come before every topic) and Shift+Tab to the one before it, each heard as a
// link; a line that is a link, read by Down, is heard as that link.
TEST_F(WhatOrcaSays, HelpsTabGoesOnFromTheTopicAndALinkReadByDownIsHeardAsALink) {
    const auto screen = screenWithABox(walkOf("School District Attendance"));
    ASSERT_TRUE(screen);
    QTextDocument topics;
    ASSERT_TRUE(readHelpFile(topics));
    // Help's links in order, where each begins and whether it is its line's whole text; where
    // the screen's topic begins.
    struct Link {
        int at;
        QString text;
        bool whole;
    };
    std::vector<Link> links;
    int topic = -1;
    for (QTextBlock b = topics.begin(); b.isValid(); b = b.next()) {
        if (topic < 0 && b.text().startsWith(QLatin1String("District Attendance: Regular")))
            topic = b.position();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().anchorHref().isEmpty()) continue;
            links.push_back({f.position(), f.text(), f.text() == b.text()});
        }
    }
    const auto next = std::find_if(links.begin(), links.end(),
                                   [&](const Link& l) { return topic >= 0 && l.at >= topic; });
    ASSERT_TRUE(next != links.end() && next != links.begin()) << "no link after the topic";
    const auto firstWhole =
        std::find_if(links.begin(), links.end(), [](const Link& l) { return l.whole; });
    ASSERT_TRUE(firstWhole != links.end() && firstWhole + 1 != links.end() && firstWhole[1].whole);

    ASSERT_TRUE(keysHeard("F1", "F1 on the screen", [](const QString& s) {
        return s.startsWith(QLatin1String("Help topics read only document"));
    }));
    ASSERT_TRUE(desktop_.waitForWindow(QRegularExpression("^Rollwerk Help$")));
    const auto isLink = [](const QString& s) { return s.endsWith(QLatin1String(" link.")); };
    for (const auto& [key, link] : {std::pair{"Tab", next->text}, {"shift+Tab", next[-1].text}}) {
        const auto heard = keysHeard(key, key, isLink);
        ASSERT_TRUE(heard);
        EXPECT_EQ(orca_.said()[*heard].toStdString(), (link + " link.").toStdString())
            << "heard after " << key << ":\n"
            << orca_.saidSince(*heard).toStdString();
    }
    // Up from the link: the line above it, as help's text gives it, and nothing of the
    // document again.
    const auto up = keysHeard("Up", "Up from the link", [](const QString&) { return true; });
    ASSERT_TRUE(up);
    ASSERT_TRUE(orca_.sync(program_.pid()));
    const QString line = orca_.said()[*up].simplified();
    EXPECT_TRUE(!line.isEmpty() && topics.toPlainText().simplified().contains(line))
        << "not a line of help: \"" << line.toStdString() << "\"";
    const std::vector<QString> afterUp = orca_.said();
    for (size_t i = *up; i < afterUp.size(); ++i)
        EXPECT_FALSE(afterUp[i].startsWith(QLatin1String("Help topics")))
            << orca_.saidSince(*up).toStdString();

    // Down from help's beginning to its first line that is a link: heard as the link, and the
    // next line, a link too.
    desktop_.key("ctrl+Home");
    std::optional<size_t> heard;
    for (int down = 0; down < 8 && !heard; ++down) {
        const auto line = keysHeard("Down", "Down in help", [](const QString&) { return true; });
        ASSERT_TRUE(line);
        if (isLink(orca_.said()[*line])) heard = line;
    }
    ASSERT_TRUE(heard) << "Down read no link";
    EXPECT_EQ(orca_.said()[*heard].toStdString(), (firstWhole->text + " link.").toStdString());
    const auto second =
        keysHeard("Down", "Down to the next link", [](const QString&) { return true; });
    ASSERT_TRUE(second);
    EXPECT_EQ(orca_.said()[*second].toStdString(), (firstWhole[1].text + " link.").toStdString());
    desktop_.key("Escape");
    EXPECT_TRUE(desktop_.waitForNoWindow(QRegularExpression("^Rollwerk Help$")));
}

// Help's links: Tab onto one is heard as a link by its text; Return on it says the topic it
// leads to by its heading, and Down reads on in that topic, not in the list the link stood in.
TEST_F(WhatOrcaSays, AHelpLinkIsHeardAsALinkAndFollowingItReadsOnInItsTopic) {
    ASSERT_TRUE(mainWithTheScreenListed(walkOf("School District Attendance")));
    QTextDocument topics;
    ASSERT_TRUE(readHelpFile(topics));
    // The link to the logon topic, its heading and the paragraph after it, as the file has them.
    QString link, heading, paragraph;
    for (QTextBlock b = topics.begin(); b.isValid(); b = b.next()) {
        bool named = b.charFormat().anchorNames().contains(QStringLiteral("logon"));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (link.isEmpty() && f.anchorHref() == QLatin1String("#logon"))
                link = it.fragment().text();
            named = named || f.anchorNames().contains(QStringLiteral("logon"));
        }
        if (named && heading.isEmpty()) {
            heading = b.text().simplified();
            paragraph = b.next().text().simplified();
        }
    }
    ASSERT_FALSE(link.isEmpty() || heading.isEmpty() || paragraph.isEmpty());

    ASSERT_TRUE(keysHeard("F1", "F1 in the main window", [](const QString& s) {
        return s.startsWith(QLatin1String("Help topics read only document"));
    }));
    ASSERT_TRUE(desktop_.waitForWindow(QRegularExpression("^Rollwerk Help$")));
    // From help's beginning, its contents, Tab goes from link to link.
    desktop_.key("ctrl+Home");
    std::optional<size_t> onLink;
    for (int tab = 0; tab < 6 && !onLink; ++tab) {
        const auto heard =
            keysHeard("Tab", "Tab in help", [](const QString& s) { return s.endsWith(" link."); });
        ASSERT_TRUE(heard);
        if (orca_.said()[*heard] == link + QStringLiteral(" link.")) onLink = heard;
    }
    ASSERT_TRUE(onLink) << "Tab never came to \"" << link.toStdString() << "\"";
    const auto topic = keysHeard("Return", "Return on the link", [](const QString& s) {
        return s.startsWith(QLatin1String("Help topics"));
    });
    ASSERT_TRUE(topic);
    EXPECT_TRUE(orca_.said()[*topic].endsWith(heading + QLatin1Char('.')))
        << orca_.said()[*topic].toStdString();
    const auto line = keysHeard("Down", "Down in the topic", [](const QString&) { return true; });
    ASSERT_TRUE(line);
    const QString said = orca_.said()[*line].simplified();
    EXPECT_FALSE(said.isEmpty());
    EXPECT_TRUE(paragraph.contains(said))
        << "not a line of the topic: \"" << said.toStdString() << "\"";
    desktop_.key("Escape");
    EXPECT_TRUE(desktop_.waitForNoWindow(QRegularExpression("^Rollwerk Help$")));
}

// The certified export of a screen whose check passed since its last change, the LEA and the
// screen marked in its trees: "Export Certified" open on the LEA's tree, then "Data modification".
class WhatOrcaSaysOfTheExport : public WhatOrcaSays {
  protected:
    const Walk& w_ = walkOf("Charter School Revenue Limit Attendance");

    // The main window with the walk's LEA current and its screen's status row exportable (a row
    // stored and checked after it), then File > Export > Certified Data.
    std::optional<Window> exportCertified() {
        if (!mainWithTheScreenListed(w_)) return std::nullopt;
        storeStatusRow(w_, "2004-10-01 10:30:00");
        desktop_.key("alt+f e c");
        const auto window = desktop_.waitForWindow(QRegularExpression("^Export Certified$"));
        if (!window) return failed("File > Export > Certified Data showed no Export Certified");
        if (!program_.waitActiveInProgram(window->id)) return failed("Export Certified not active");
        return window;
    }
};

// Export Certified: each tree is heard by what it chooses; Space on a node with the focus says
// its check as the node now has it, checked and then not checked, and a group with some of its
// nodes checked is heard partly checked.
TEST_F(WhatOrcaSaysOfTheExport, EachTreeIsHeardByWhatItChoosesAndSpaceSaysANodesCheck) {
    const size_t from = orca_.mark();
    ASSERT_TRUE(exportCertified());
    EXPECT_TRUE(
        orca_.waitToHear([](const QString& s) { return s.startsWith("LEA(s) tree"); }, from))
        << orca_.saidSince(from).toStdString();
    ASSERT_TRUE(keysHeard("Tab", "Tab to the program tree",
                          [](const QString& s) { return s.startsWith("Program(s) tree"); }));
    // Down to the first family, open it, and down to its first screen.
    ASSERT_TRUE(keysHeard("Down", "Down to the first family", [](const QString& s) {
        return s.contains(QLatin1String("not checked"));
    }));
    desktop_.key("Right");
    const auto screen = keysHeard("Down", "Down to the family's first screen",
                                  [](const QString& s) { return s.contains("check box"); });
    ASSERT_TRUE(screen);
    EXPECT_TRUE(orca_.said()[*screen].endsWith(QLatin1String("check box not checked.")))
        << orca_.said()[*screen].toStdString();
    for (const char* state : {"checked.", "not checked."}) {
        EXPECT_TRUE(keysHeard("space", "Space on the screen's node",
                              [&](const QString& s) { return s == QLatin1String(state); }))
            << "Space did not say \"" << state << "\"";
    }
    desktop_.key("space");
    // Its family, one of whose screens is checked now.
    EXPECT_TRUE(keysHeard("Up", "Up to the family", [](const QString& s) {
        return s.endsWith(QLatin1String("check box partially checked."));
    }));
    desktop_.key("Escape");
}

// Export Certified's trees: each is heard at its current node with its check as the focus comes
// into it (the window's opening, Tab); a move says the node it comes to once, with its check and,
// for a node that opens, whether it is open; Right and Left say the node opened and closed.
TEST_F(WhatOrcaSaysOfTheExport, ATreeIsHeardAtItsCurrentNodeAndAMoveSaysTheNodeOnce) {
    const auto checkOf = [](const QString& s) { return s.contains(QLatin1String(" check box ")); };
    size_t from = orca_.mark();
    const auto window = exportCertified();
    ASSERT_TRUE(window);
    for (const char* name : {"LEA(s)", "Program(s)"}) {
        SCOPED_TRACE(name);
        const auto tree = orca_.waitToHear(
            [&](const QString& s) { return s.startsWith(QLatin1String(name) + " tree"); }, from);
        ASSERT_TRUE(tree) << orca_.saidSince(from).toStdString();
        const auto node = orca_.waitToHear(checkOf, *tree);
        ASSERT_TRUE(node) << "no node heard as the focus came into the tree:\n"
                          << orca_.saidSince(*tree).toStdString();
        EXPECT_EQ(orca_.said()[*node].toStdString(), std::string(name) + " check box not checked.");
        if (std::string(name) == "LEA(s)") {
            ASSERT_TRUE(orca_.sync(program_.pid()));
            from = orca_.mark();
            desktop_.key("Tab");
        }
    }
    desktop_.key("shift+Tab");
    ASSERT_TRUE(program_.waitForFocus(window->id, "tvwLEA"));

    // Down to the root's first child, a node that opens: its name once.
    const auto moved = keysHeard("Down", "Down in the LEA's tree", checkOf);
    ASSERT_TRUE(moved);
    ASSERT_TRUE(orca_.sync(program_.pid()));
    const std::vector<QString> said = orca_.said();
    const QString name = said[*moved].left(said[*moved].indexOf(QLatin1String(" check box ")));
    ASSERT_FALSE(name.isEmpty()) << said[*moved].toStdString();
    for (size_t i = *moved + 1; i < said.size(); ++i)
        EXPECT_FALSE(said[i].contains(name))
            << name.toStdString() << " again: " << said[i].toStdString();
    EXPECT_TRUE(std::find(said.begin() + long(*moved), said.end(), QStringLiteral("collapsed.")) !=
                said.end())
        << orca_.saidSince(*moved).toStdString();
    for (const auto& [key, state] :
         {std::pair{"Right", "expanded."}, std::pair{"Left", "collapsed."}})
        EXPECT_TRUE(keysHeard(key, key, [&](const QString& s) { return s == state; }));
    desktop_.key("Escape");
}

// Data modification: the window's opening says what the signer certifies; each Tab that reaches
// an answer says its question with it; the answer that opens OK says so.
TEST_F(WhatOrcaSaysOfTheExport, EachAnswerOfDataModificationIsHeardWithItsQuestion) {
    const auto exporting = exportCertified();
    ASSERT_TRUE(exporting);
    // The LEA's tree and the program tree checked whole.
    desktop_.key("space Tab space");
    ASSERT_TRUE(orca_.sync(program_.pid()));
    const size_t from = orca_.mark();
    desktop_.key("alt+e");
    const auto questions = desktop_.waitForWindow(QRegularExpression("^Data modification$"));
    ASSERT_TRUE(questions) << "Export showed no Data modification";
    const auto first = orca_.waitToHear(
        [](const QString& s) { return s.contains(QLatin1String("radio button")); }, from);
    ASSERT_TRUE(first) << orca_.saidSince(from).toStdString();
    const auto statement = orca_.waitToHear(
        [](const QString& s) {
            return s.startsWith(QLatin1String("As an official of the charter school"));
        },
        from);
    EXPECT_TRUE(statement && *statement < *first)
        << "the signer's statement is not heard as the window opens:\n"
        << orca_.saidSince(from).toStdString();
    // Tab round the window: each answer Tab reaches is heard after its question.
    const std::vector<QString> wanted = {
        QStringLiteral("1. Have you verified the certificate numbers for each program?"),
        QStringLiteral("2. Do you wish to note any exceptions to the data you are certifying and "
                       "submitting?")};
    std::vector<bool> heard(wanted.size(), false);
    // The question heard from `since` up to the answer heard at `answer`, if any: marked heard.
    auto askedBefore = [&](size_t answer, size_t since) {
        const std::vector<QString> said = orca_.said();
        bool asked = false;
        for (size_t q = 0; q < wanted.size(); ++q)
            for (size_t i = since; i < answer; ++i)
                if (said[i].startsWith(wanted[q])) asked = heard[q] = true;
        return asked;
    };
    EXPECT_TRUE(askedBefore(*first, from)) << orca_.saidSince(from).toStdString();
    // The certificate numbers verified: OK opens, and is heard to.
    EXPECT_TRUE(keysHeard("space", "Space on the first answer", [](const QString& s) {
        return s == QLatin1String("notification OK available.");
    }));
    for (int tab = 0; tab < 4; ++tab) {
        ASSERT_TRUE(orca_.sync(program_.pid()));
        const size_t mark = orca_.mark();
        desktop_.key("Tab");
        ASSERT_TRUE(orca_.sync(program_.pid()));
        const std::vector<QString> said = orca_.said();
        for (size_t i = mark; i < said.size(); ++i) {
            if (said[i].contains(QLatin1String("radio button"))) {
                EXPECT_TRUE(askedBefore(i, mark)) << "an answer heard without its question:\n"
                                                  << orca_.saidSince(mark).toStdString();
            }
        }
    }
    for (size_t q = 0; q < wanted.size(); ++q)
        EXPECT_TRUE(heard[q]) << "never heard: " << wanted[q].toStdString();
    desktop_.key("alt+c");
    EXPECT_TRUE(waitFor([&] { return !desktop_.exists(questions->id); }));
}

// Data modification with question 2 answered No as it opens: Tab to it is heard with that answer,
// chosen; the signer's statement is heard as the window opens and not again as the window comes
// back from the box that OK raises (a Yes without its details).
TEST_F(WhatOrcaSaysOfTheExport, DataModificationSaysTheGivenAnswerAndItsStatementOnce) {
    ASSERT_TRUE(exportCertified());
    desktop_.key("space Tab space");
    ASSERT_TRUE(orca_.sync(program_.pid()));
    const size_t from = orca_.mark();
    desktop_.key("alt+e");
    const auto questions = desktop_.waitForWindow(QRegularExpression("^Data modification$"));
    ASSERT_TRUE(questions) << "Export showed no Data modification";
    const auto isStatement = [](const QString& s) {
        return s.startsWith(QLatin1String("As an official of the charter school"));
    };
    ASSERT_TRUE(orca_.waitToHear(isStatement, from)) << orca_.saidSince(from).toStdString();
    ASSERT_TRUE(keysHeard("space", "Space on the first answer", [](const QString& s) {
        return s == QLatin1String("notification OK available.");
    }));

    // Tab to question 2: its No, as the window shows it.
    const auto answer = keysHeard("Tab", "Tab to question 2", [](const QString& s) {
        return s.contains(QLatin1String("radio button"));
    });
    ASSERT_TRUE(answer);
    const std::vector<QString> said = orca_.said();
    EXPECT_EQ(said[*answer].toStdString(), "selected radio button");
    ASSERT_GE(*answer, 2u);
    EXPECT_EQ(said[*answer - 1].toStdString(), "No.");
    EXPECT_TRUE(
        said[*answer - 2].startsWith(QLatin1String("2. Do you wish to note any exceptions")))
        << said[*answer - 2].toStdString();

    // Yes without details: OK's box, then the window back.
    desktop_.key("Left");
    ASSERT_TRUE(program_.waitForFocus(questions->id, "txtQn1CommentsCharter"));
    ASSERT_TRUE(keysHeard("alt+o", "OK without the details",
                          [](const QString& s) { return s.startsWith(QLatin1String("alert")); }));
    const size_t back = orca_.mark();
    ASSERT_TRUE(program_.answerBox(QStringLiteral("Please provide details of any exceptions")));
    ASSERT_TRUE(program_.waitActiveInProgram(questions->id));
    ASSERT_TRUE(orca_.waitToHear(
        [](const QString& s) { return s.startsWith(QLatin1String("Data modification")); }, back))
        << orca_.saidSince(back).toStdString();
    ASSERT_TRUE(orca_.sync(program_.pid()));
    const std::vector<QString> after = orca_.said();
    EXPECT_EQ(std::count_if(after.begin() + long(from), after.end(), isStatement), 1)
        << orca_.saidSince(from).toStdString();
    desktop_.key("alt+c");
    EXPECT_TRUE(waitFor([&] { return !desktop_.exists(questions->id); }));
}

// The export run (Data modification answered): its account in the Status window ends with a line
// end, and Ctrl+End there says the account's last line of text, whole, not the nothing after it.
TEST_F(WhatOrcaSaysOfTheExport, CtrlEndInTheExportsAccountSaysItsLastLineOfText) {
    ASSERT_TRUE(exportCertified());
    desktop_.key("space Tab space");
    desktop_.key("alt+e");
    const auto questions = desktop_.waitForWindow(QRegularExpression("^Data modification$"));
    ASSERT_TRUE(questions) << "Export showed no Data modification";
    ASSERT_TRUE(program_.waitActiveInProgram(questions->id));
    ASSERT_TRUE(keysHeard("space", "Space on the first answer", [](const QString& s) {
        return s == QLatin1String("notification OK available.");
    }));
    desktop_.key("alt+o");
    const auto status = desktop_.waitForWindow(QRegularExpression("^Status "));
    ASSERT_TRUE(status) << "no Status window after the export";
    const auto account = program_.waitForSnapshot([&](const Snapshot& s) {
        const Control* text = s.control(status->id, "txtStatus");
        return text && text->text.startsWith(QLatin1String("Export Date & Time"));
    });
    ASSERT_TRUE(account) << "the Status window does not hold the export's account";
    const QString text = account->control(status->id, "txtStatus")->text;
    ASSERT_TRUE(text.endsWith(QLatin1Char('\n'))) << text.toStdString();
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty()) lines.removeLast();
    ASSERT_FALSE(lines.isEmpty());
    ASSERT_TRUE(program_.tabTo(status->id, "txtStatus"));
    desktop_.key("ctrl+Home");
    const auto end =
        keysHeard("ctrl+End", "Ctrl+End in the account", [](const QString&) { return true; });
    ASSERT_TRUE(end);
    EXPECT_EQ(orca_.said()[*end].trimmed().toStdString(), lines.back().trimmed().toStdString());
    desktop_.key("alt+e");
    EXPECT_TRUE(waitFor([&] { return !desktop_.exists(status->id); }));
}

// Tab from box to box round a screen and across its pages comes back to the box it began on:
// every box the focus reaches is heard by its line, caption and column, the first one again
// too, as it was named when the round began; so is the stop Shift+Tab reaches back round from
// the first box, where it is a box.
class WhatOrcaSaysRoundAScreen : public WhatOrcaSays, public ::testing::WithParamInterface<size_t> {
  protected:
    // `key` from the control `from` of `screen`: the control it reaches, once orca has dealt
    // with the move; a box is heard named (the failure says what orca said instead).
    std::optional<Control> keyHeard(const Window& screen, const char* key, const QString& from) {
        if (!orca_.sync(program_.pid())) return std::nullopt;
        const size_t mark = orca_.mark();
        const auto moved = program_.keyMovingFocus(screen.id, QString::fromLatin1(key), from);
        if (!moved || !moved->focused(screen.id)) {
            ADD_FAILURE() << key << " from " << from.toStdString() << " moved no focus";
            return std::nullopt;
        }
        const Control to = *moved->focused(screen.id);
        if (to.decimals >= 0 &&
            !orca_.waitToHear([](const QString& s) { return boxNamed().match(s).hasMatch(); },
                              mark)) {
            ADD_FAILURE() << key << " to " << to.name.toStdString()
                          << " is not heard by its line, caption and column; orca said\n"
                          << orca_.saidSince(mark).toStdString();
        }
        return to;
    }
};

TEST_P(WhatOrcaSaysRoundAScreen, TabRoundTheScreenNamesEveryBoxAndTheFirstAgain) {
    const Walk& w = walks().at(GetParam());
    const auto screen = screenWithABox(w);
    ASSERT_TRUE(screen);
    const auto at = program_.waitForSnapshot(
        [&](const Snapshot& s) { return s.focused(screen->id) != nullptr; });
    ASSERT_TRUE(at);
    const QString first = at->focused(screen->id)->name;
    const QString firstRead = focusedReadName(QString::fromLatin1(w.screen));
    ASSERT_TRUE(boxNamed().match(firstRead + QStringLiteral(" text.")).hasMatch())
        << "the first box is read as \"" << firstRead.toStdString() << "\"";

    // Shift+Tab back round, and Tab to the first box again.
    const auto last = keyHeard(*screen, "shift+Tab", first);
    ASSERT_TRUE(last);
    ASSERT_TRUE(keyHeard(*screen, "Tab", last->name));

    QString now = program_.waitForSnapshot([&](const Snapshot& s) {
        const Control* f = s.focused(screen->id);
        return f && f->name == first;
    })
                      ? first
                      : QString();
    ASSERT_EQ(now, first) << "Tab after Shift+Tab did not come back to " << first.toStdString();
    for (int stops = 0; stops < 200; ++stops) {
        ASSERT_TRUE(orca_.sync(program_.pid()));
        const size_t mark = orca_.mark();
        const auto to = keyHeard(*screen, "Tab", now);
        ASSERT_TRUE(to);
        now = to->name;
        if (now != first) continue;
        // Round: the first box heard as it was named.
        EXPECT_TRUE(orca_.waitToHear(
            [&](const QString& s) { return s == firstRead + QStringLiteral(" text."); }, mark))
            << "Tab round to " << first.toStdString() << " said\n"
            << orca_.saidSince(mark).toStdString();
        return;
    }
    FAIL() << "Tab did not come round to " << first.toStdString();
}

std::vector<size_t> roundWalks() {
    return {walkIndex("Charter School Additional Funding"),
            walkIndex("Basic Aid Supplement Charter School"),
            walkIndex("County-Operated Charter Community School ADA"),
            walkIndex("Charter School Block Grant Attendance")};
}

INSTANTIATE_TEST_SUITE_P(Readme, WhatOrcaSaysRoundAScreen, ::testing::ValuesIn(roundWalks()),
                         walkTestName);

}  // namespace
}  // namespace gui
