// The keys of a text shown for reading (ReadingKeys.h).
#include "forms/ReadingKeys.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace forms {

// Turns a key press into the offset the caret should go to, without moving anything itself.
// readingMove tries the event against the platform's standard key bindings one after another, asks
// the ReadingLines it is given where lines and screens lie, and leaves word moves to wordStart.
// wordStart steps from boundary to boundary until one starts a word, so in "ab cd" a step on from
// 0 passes the boundary at 2 and gives 3. The branches may name an offset just outside the text,
// and one clamp at the end brings it back.
int wordStart(const QString& text, int offset, int step) {
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    words.setPosition(std::clamp(offset, 0, int(text.size())));
    for (;;) {
        const qsizetype at = step > 0 ? words.toNextBoundary() : words.toPreviousBoundary();
        if (at < 0) return step > 0 ? int(text.size()) : 0;
        if (words.boundaryReasons() & QTextBoundaryFinder::StartOfItem) return int(at);
    }
}

int ReadingLines::linesMoved(int caret, int lines) const {
    return lineStart(std::clamp(lineAt(caret) + lines, 0, lineCount() - 1));
}

std::optional<ReadingMove> readingMove(const QKeyEvent* event, const ReadingLines& lines,
                                       int caret) {
    // Each move as its key, and with Shift as its selecting key.
    const auto is = [event](QKeySequence::StandardKey move, QKeySequence::StandardKey select,
                            bool* selecting) {
        *selecting = event->matches(select);
        // Every try rewrites `selecting`, so once a branch is taken it tells whether the Shift
        // binding or the plain one matched.
        return *selecting || event->matches(move);
    };
    ReadingMove m;
    const int line = lines.lineAt(caret);
    if (is(QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, &m.select)) {
        // Goes through the virtual call, so a view's own rule for the column applies here too.
        m.offset = lines.linesMoved(caret, 1);
        m.byLines = true;
    } else if (is(QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, &m.select)) {
        m.offset = lines.linesMoved(caret, -1);
        m.byLines = true;
    } else if (is(QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, &m.select)) {
        m.offset = lines.screenMoved(caret, 1);
        m.byLines = true;
    } else if (is(QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, &m.select)) {
        m.offset = lines.screenMoved(caret, -1);
        m.byLines = true;
    } else if (is(QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, &m.select)) {
        m.offset = wordStart(lines.readingText(), caret, 1);
    } else if (is(QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, &m.select)) {
        m.offset = wordStart(lines.readingText(), caret, -1);
    } else if (is(QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, &m.select)) {
        // May be one past the text's end, as the step back may give -1; the clamp before the
        // return settles both.
        m.offset = caret + 1;
    } else if (is(QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, &m.select)) {
        m.offset = caret - 1;
    } else if (is(QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, &m.select) ||
               is(QKeySequence::MoveToStartOfBlock, QKeySequence::SelectStartOfBlock, &m.select)) {
        m.offset = lines.lineStart(line);
    } else if (is(QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, &m.select) ||
               is(QKeySequence::MoveToEndOfBlock, QKeySequence::SelectEndOfBlock, &m.select)) {
        // Stops before the LF: a line starting at 10 with 5 characters gives 15. Line and block
        // bindings are one here, as ReadingLines knows only lines.
        m.offset = lines.lineStart(line) + lines.lineLength(line);
    } else if (is(QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument,
                  &m.select)) {
        m.offset = 0;
    } else if (is(QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument,
                  &m.select)) {
        // The end of the last line of text: a view whose every line ends in a LF has no line
        // after it, and the blank lines a log ends with (its final line ends) are none.
        int last = lines.lineCount() - 1;
        const QString text = lines.readingText();
        const auto blank = [&](int line) {
            return text.mid(lines.lineStart(line), lines.lineLength(line)).trimmed().isEmpty();
        };
        while (last > 0 && blank(last)) --last;
        m.offset = lines.lineStart(last) + lines.lineLength(last);
    } else {
        return std::nullopt;
    }
    // A key that cannot move the caret further still returns a move, to where the caret is, and so
    // is not passed on as unknown.
    m.offset = std::clamp(m.offset, 0, int(lines.readingText().size()));
    return m;
}

}  // namespace forms
