// The keys of a text shown for reading (ReadingKeys.h).
#include "forms/ReadingKeys.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace forms {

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

namespace {

using Key = QKeySequence::StandardKey;

// Where a move takes the caret at `caret` on `line` of `lines`.
using Offset = int (*)(const ReadingLines& lines, int caret, int line);

// One move: its key, its key with Shift, and where it takes the caret.
struct Move {
    Key move, select;
    bool byLines;
    Offset offset;
};

int lineEnd(const ReadingLines& lines, int line) {
    return lines.lineStart(line) + lines.lineLength(line);
}

const Move kMoves[] = {
    {Key::MoveToNextLine, Key::SelectNextLine, true,
     [](const ReadingLines& l, int caret, int) { return l.linesMoved(caret, 1); }},
    {Key::MoveToPreviousLine, Key::SelectPreviousLine, true,
     [](const ReadingLines& l, int caret, int) { return l.linesMoved(caret, -1); }},
    {Key::MoveToNextPage, Key::SelectNextPage, true,
     [](const ReadingLines& l, int caret, int) { return l.screenMoved(caret, 1); }},
    {Key::MoveToPreviousPage, Key::SelectPreviousPage, true,
     [](const ReadingLines& l, int caret, int) { return l.screenMoved(caret, -1); }},
    {Key::MoveToNextWord, Key::SelectNextWord, false,
     [](const ReadingLines& l, int caret, int) { return wordStart(l.readingText(), caret, 1); }},
    {Key::MoveToPreviousWord, Key::SelectPreviousWord, false,
     [](const ReadingLines& l, int caret, int) { return wordStart(l.readingText(), caret, -1); }},
    {Key::MoveToNextChar, Key::SelectNextChar, false,
     [](const ReadingLines&, int caret, int) { return caret + 1; }},
    {Key::MoveToPreviousChar, Key::SelectPreviousChar, false,
     [](const ReadingLines&, int caret, int) { return caret - 1; }},
    {Key::MoveToStartOfLine, Key::SelectStartOfLine, false,
     [](const ReadingLines& l, int, int line) { return l.lineStart(line); }},
    {Key::MoveToStartOfBlock, Key::SelectStartOfBlock, false,
     [](const ReadingLines& l, int, int line) { return l.lineStart(line); }},
    {Key::MoveToEndOfLine, Key::SelectEndOfLine, false,
     [](const ReadingLines& l, int, int line) { return lineEnd(l, line); }},
    {Key::MoveToEndOfBlock, Key::SelectEndOfBlock, false,
     [](const ReadingLines& l, int, int line) { return lineEnd(l, line); }},
    {Key::MoveToStartOfDocument, Key::SelectStartOfDocument, false,
     [](const ReadingLines&, int, int) { return 0; }},
    // The last line's end: a view whose every line ends in a LF has no line after it.
    {Key::MoveToEndOfDocument, Key::SelectEndOfDocument, false,
     [](const ReadingLines& l, int, int) { return lineEnd(l, l.lineCount() - 1); }},
};

}  // namespace

std::optional<ReadingMove> readingMove(const QKeyEvent* event, const ReadingLines& lines,
                                       int caret) {
    for (const Move& move : kMoves) {
        const bool select = event->matches(move.select);
        if (!select && !event->matches(move.move)) continue;
        const int offset = move.offset(lines, caret, lines.lineAt(caret));
        return ReadingMove{std::clamp(offset, 0, int(lines.readingText().size())), select,
                           move.byLines};
    }
    return std::nullopt;
}

}  // namespace forms
