// The log box: a long log shows, reads back, selects and copies line for line as it was given,
// whatever line ends it came with.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QStringList>
#include <QTest>

#include "forms/Form.h"
#include "forms/RichTextBox.h"

using namespace forms;

namespace {

// A run's log of `count` lines, each line its own.
QStringList logLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("LEA: 10980-98%1 accepted").arg(i, 5, 10, QLatin1Char('0'));
    return lines;
}

}  // namespace

TEST(RichTextBox, TextReadsBackLineForLineWhateverItsLineEnds) {
    const QStringList forty = logLines(40);
    struct Case {
        const char* name;
        QString text;
        QString read;  // the lines joined by LF
    };
    const Case cases[] = {
        {"one line", "Export Operation Completed.", "Export Operation Completed."},
        {"empty", "", ""},
        {"CR LF, a final one too", "a\r\nb\r\n", "a\nb\n"},
        {"CR alone and LF alone", "a\rb\nc", "a\nb\nc"},
        {"blank lines kept", "a\r\n\r\n\nb", "a\n\n\nb"},
        {"a long log by CR LF", forty.join("\r\n"), forty.join('\n')},
        {"a long log by LF, ending in one", forty.join('\n') + '\n', forty.join('\n') + '\n'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox box;
        box.setText(c.text);
        EXPECT_EQ(box.Text(), c.read);
    }
}

// The caret walks a long log a line at a time, and what the clerk selects of it (a line, lines
// on either side of where the box starts a new paragraph) reads and copies as those lines.
TEST(RichTextBox, ALongLogSelectsAndCopiesLineForLine) {
    const QStringList lines = logLines(40);
    Form form;
    auto* log = new RichTextBox(&form);
    log->setLocked(true);
    log->setText(lines.join("\r\n"));
    log->Move(120, 120, 8000, 5000);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    log->SetFocus();

    auto lineAtCaret = [&] {
        QTest::keyClick(log, Qt::Key_Home);
        QTest::keyClick(log, Qt::Key_End, Qt::ShiftModifier);
        return log->SelText();
    };
    QTest::keyClick(log, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lineAtCaret(), lines[i]) << "line " << i + 1;
        QTest::keyClick(log, Qt::Key_Down);
    }

    for (const auto& [from, to] : {std::pair{0, 2}, {13, 19}, {30, 33}}) {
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
}
