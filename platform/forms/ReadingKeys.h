#pragma once
// The keys of a text shown for reading a screen of lines at a time (the Status window's log box,
// a report's pages in its preview, the edit-check report's among them): one flow for every such
// view, so that each key moves its caret alike and a screen reader hears what it reaches as in an
// edit box (it reads the line after a line's or a page's move and after Ctrl+Home and Ctrl+End,
// the word after Ctrl+Left and Ctrl+Right): the arrows, Home and End, Ctrl+Left and Ctrl+Right
// from word to word, Page Up and Page Down by the view's height, Ctrl+Home and Ctrl+End to the
// first and the last line of text (not the blank lines a log ends with); each with Shift
// selecting.
//
// A view gives its lines and where its height takes the caret; the flow gives the offset a key
// takes the caret to. The view moves its caret there and tells a reader of the move alone (its
// selection only where it has or had one), then brings its line into view with the scroll bars'
// change kept off the bus: a reader deals with every event it is told before it comes to the
// caret's move, and by then it has heard a quick clerk let Ctrl go, and takes Ctrl+Home for Home
// (it says the letter at the caret, not the line).

#include <QString>
#include <optional>

class QKeyEvent;

namespace forms {

// A text's lines as a view shows them; offsets count the characters of the text, whose lines are
// joined by LF.
class ReadingLines {
  public:
    virtual ~ReadingLines() = default;
    virtual QString readingText() const = 0;
    virtual int lineCount() const = 0;  // at least one
    // The line holding `offset` (the last for the text's end).
    virtual int lineAt(int offset) const = 0;
    virtual int lineStart(int line) const = 0;
    // Its characters without its LF.
    virtual int lineLength(int line) const = 0;
    // The offset `lines` lines on from `caret` (back where negative), the first and the last line
    // the furthest: by default the line's start; a view that keeps the caret's column keeps it.
    virtual int linesMoved(int caret, int lines) const;
    // The offset the view's height takes `caret` to, down (1) or up (-1).
    virtual int screenMoved(int caret, int step) const = 0;
};

struct ReadingMove {
    int offset = 0;
    bool select = false;   // Shift held: the selection's anchor stays
    bool byLines = false;  // up or down (a line, a screen): a column the view keeps stays
};

// The start of the first word after `offset` in `text` (step 1; the text's end after the last), or
// of the last word before it (step -1; 0 before the first): the words Ctrl+Right and Ctrl+Left go
// by, and a reader reads by (EditReader.h).
int wordStart(const QString& text, int offset, int step);

// Where `event` takes the caret at `caret`; nullopt for a key that is none of the above (Tab,
// Escape, Return and the window's keys go on to the window).
std::optional<ReadingMove> readingMove(const QKeyEvent* event, const ReadingLines& lines,
                                       int caret);

}  // namespace forms
