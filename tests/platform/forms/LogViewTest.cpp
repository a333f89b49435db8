// The log box: a long log shows, reads back, selects and copies line for line as it was given,
// whatever line ends it came with, and a screen reader reads it line by line, each line whole.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QStringList>
#include <QTest>

#include "forms/Form.h"
#include "forms/LogView.h"

using namespace forms;

namespace {

// A run's log of `count` lines, each line its own.
QStringList logLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("\t\tLEA: 10980-98%1\t-- accepted").arg(i, 5, 10, QLatin1Char('0'));
    return lines;
}

// The box in a shown, active window, with the focus.
struct Shown {
    Form form;
    LogView* log = new LogView(&form);
    explicit Shown(const QString& text) {
        log->setText(text);
        log->Move(120, 120, 8000, 3000);
        form.show();
        form.activateWindow();
    }
    bool ready() {
        if (!QTest::qWaitForWindowActive(&form)) return false;
        log->SetFocus();
        return QApplication::focusWidget() == log;
    }
};

}  // namespace

TEST(LogView, TextReadsBackLineForLineWhateverItsLineEnds) {
    const QStringList forty = logLines(40);
    struct Case {
        const char* name;
        QString text;
        QString read;  // the lines joined by LF
        int lines;
    };
    const Case cases[] = {
        {"one line", "Export Operation Completed.", "Export Operation Completed.", 1},
        {"empty", "", "", 1},
        {"CR LF, a final one too", "a\r\nb\r\n", "a\nb\n", 3},
        {"CR alone and LF alone", "a\rb\nc", "a\nb\nc", 3},
        {"blank lines kept", "a\r\n\r\n\nb", "a\n\n\nb", 4},
        {"a long log by CR LF", forty.join("\r\n"), forty.join('\n'), 40},
        {"a long log by LF, ending in one", forty.join('\n') + '\n', forty.join('\n') + '\n', 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogView box;
        box.setText(c.text);
        EXPECT_EQ(box.Text(), c.read);
        ASSERT_EQ(box.lineCount(), c.lines);
        const QStringList read = c.read.split('\n');
        for (int l = 0; l < box.lineCount(); ++l)
            EXPECT_EQ(box.Text().mid(box.lineStart(l), box.lineLength(l)), read[l]) << l;
    }
}

// The caret walks a long log a line at a time, and what the clerk selects of it (a line, lines
// below what the window shows) reads and copies as those lines; Select All copies the whole log.
TEST(LogView, ALongLogSelectsAndCopiesLineForLine) {
    const QStringList lines = logLines(400);
    Shown shown(lines.join("\r\n"));
    ASSERT_TRUE(shown.ready());
    LogView* log = shown.log;
    ASSERT_LT(log->visibleLines(), 100) << "the window shows the whole log";

    auto lineAtCaret = [&] {
        QTest::keyClick(log, Qt::Key_Home);
        QTest::keyClick(log, Qt::Key_End, Qt::ShiftModifier);
        return log->SelText();
    };
    QTest::keyClick(log, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lineAtCaret(), lines[i]) << "line " << i + 1;
        // The caret's line is in view.
        ASSERT_GE(i, log->firstVisibleLine());
        ASSERT_LT(i, log->firstVisibleLine() + log->visibleLines());
        QTest::keyClick(log, Qt::Key_Down);
    }

    for (const auto& [from, to] : {std::pair{0, 2}, {13, 19}, {250, 399}}) {
        SCOPED_TRACE(from);
        const QString wanted = lines.mid(from, to - from + 1).join('\n');
        const int start = static_cast<int>(lines.mid(0, from).join('\n').size()) + (from ? 1 : 0);
        log->setSelStart(start);
        log->setSelLength(static_cast<int>(wanted.size()));
        EXPECT_EQ(log->SelText(), wanted);
        QApplication::clipboard()->clear();
        QTest::keyClick(log, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), wanted);
    }

    QTest::keyClick(log, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->clear();
    QTest::keyClick(log, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), lines.join('\n'));

    // Page Down moves a screen of lines; Ctrl+End reaches the last line.
    QTest::keyClick(log, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(log, Qt::Key_PageDown);
    EXPECT_EQ(log->lineAt(log->caret()), log->visibleLines());
    QTest::keyClick(log, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(log->caret(), log->Text().size());
    EXPECT_EQ(log->firstVisibleLine(), log->verticalScrollBar()->maximum());
}

// Ctrl+End takes the caret to the end of the log's last line of text, where the reader reads that
// line: not past the line ends a log ends with, onto a line that holds nothing.
TEST(LogView, CtrlEndReachesTheLastLineOfText) {
    struct Case {
        const char* name;
        QString text;
        int caret;  // where Ctrl+End puts it
    };
    const Case cases[] = {
        {"no final line end", "a\r\nbc", 4},
        {"a final line end", "a\r\nbc\r\n", 4},
        {"blank lines at the end", "a\r\nbc\r\n\r\n  \r\n", 4},
        {"a blank line within", "a\r\n\r\nbc", 5},
        {"nothing but line ends", "\r\n\r\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shown shown(c.text);
        ASSERT_TRUE(shown.ready());
        QTest::keyClick(shown.log, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(shown.log->caret(), c.caret);
    }
}

// A screen reader hears the log as an edit box's text: all of it, and the line at any offset
// whole, the lines before and after it, the caret and the selection, and each line in one run
// of attributes.
TEST(LogView, AScreenReaderReadsEachLineWhole) {
    const QStringList lines = logLines(300);
    Shown shown(lines.join("\r\n") + "\r\n");
    ASSERT_TRUE(shown.ready());
    LogView* log = shown.log;
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(log);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->role(), QAccessible::EditableText);
    EXPECT_TRUE(reader->state().readOnly);
    EXPECT_TRUE(reader->state().multiLine);
    QAccessibleTextInterface* text = reader->textInterface();
    ASSERT_TRUE(text);
    const QString all = lines.join('\n') + '\n';
    ASSERT_EQ(text->characterCount(), all.size());
    EXPECT_EQ(text->text(0, text->characterCount()), all);

    for (int l : {0, 1, 150, 299}) {
        SCOPED_TRACE(l);
        const int first = static_cast<int>(lines.mid(0, l).join('\n').size()) + (l ? 1 : 0);
        for (int offset : {first, first + 5, first + int(lines[l].size()) - 1}) {
            int start = -1, end = -1;
            EXPECT_EQ(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end),
                      lines[l]);
            EXPECT_EQ(start, first);
            EXPECT_EQ(end, first + lines[l].size());
        }
        int start = -1, end = -1;
        if (l > 0) {
            EXPECT_EQ(text->textBeforeOffset(first, QAccessible::LineBoundary, &start, &end),
                      lines[l - 1]);
        }
        EXPECT_EQ(text->textAfterOffset(first, QAccessible::LineBoundary, &start, &end),
                  l + 1 < lines.size() ? lines[l + 1] : QString());
        // The word up to the next one's start, as a reader takes a word.
        EXPECT_EQ(text->textAtOffset(first + 3, QAccessible::WordBoundary, &start, &end),
                  QStringLiteral("LEA: "));
        // The line within one run of attributes: a reader speaks a line run by run, and a run
        // that ends where it begins leaves out the line's last character.
        text->attributes(first, &start, &end);
        EXPECT_LE(start, first);
        EXPECT_GE(end, first + lines[l].size());
    }

    QTest::keyClick(log, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(log, Qt::Key_Down);
    QTest::keyClick(log, Qt::Key_End, Qt::ShiftModifier);
    const int second = static_cast<int>(lines[0].size()) + 1;
    EXPECT_EQ(text->cursorPosition(), second + lines[1].size());
    ASSERT_EQ(text->selectionCount(), 1);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(text->text(start, end), lines[1]);

    // What the reader sets is the clerk's selection too.
    text->setSelection(0, 0, static_cast<int>(lines[0].size()));
    EXPECT_EQ(log->SelText(), lines[0]);
}

// Ctrl+Right and Ctrl+Left move from word to word, across lines too: the export's file-name line
// is read word by word (a path's parts, its name and its extension), not spelled.
TEST(LogView, CtrlRightAndCtrlLeftMoveFromWordToWord) {
    Shown shown(QStringLiteral("Exported to /home/clerk/10980.dat\r\nDone."));
    ASSERT_TRUE(shown.ready());
    LogView* log = shown.log;
    // The words' starts: "Exported", "to", "home", "clerk", "10980", "dat", then "Done" after
    // the line end; the text's end after the last.
    const std::vector<int> starts = {9, 13, 18, 24, 30, 34, 39};
    QTest::keyClick(log, Qt::Key_Home, Qt::ControlModifier);
    for (int start : starts) {
        QTest::keyClick(log, Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(log->caret(), start);
    }
    // A reader reads each word up to the next one's start within its line, as the key passes
    // it: "Exported ", "to /", ..., "dat".
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(log)->textInterface();
    ASSERT_TRUE(text);
    const QString all = log->Text();
    for (size_t i = 0; i < 6; ++i) {  // the first line's six words
        const int from = i == 0 ? 0 : starts[i - 1];
        int start = -1, end = -1;
        EXPECT_EQ(text->textAtOffset(from + 1, QAccessible::WordBoundary, &start, &end),
                  all.mid(from, std::min(starts[i], 33) - from));
    }
    for (auto start = starts.rbegin() + 1; start != starts.rend(); ++start) {
        QTest::keyClick(log, Qt::Key_Left, Qt::ControlModifier);
        EXPECT_EQ(log->caret(), *start);
    }
    QTest::keyClick(log, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(log->caret(), 0);
    // With Shift, the words passed are selected.
    QTest::keyClick(log, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(log->SelText(), QStringLiteral("Exported "));
}
