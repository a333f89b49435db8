#pragma once
// What a screen reader reads of the text the program shows: a line edit's (a figure box, a date
// box, the line of a text box), the log box's, the pages of a report or a preview. One reader
// serves them all (ShownTextReader): the text whole, the line at an offset whole (a line of many
// ends at its line end), the words (each up to the next one's start, as a reader takes a word
// that Ctrl+Right passes) and sentences within that line, the caret where the control
// has it, and the text's attributes as one run over the whole text. The toolkit gives each offset
// a run that ends where it begins, and a reader that speaks a line run by run leaves out its last
// character: a box holding "0" was heard without its figure, "A-15" as "A-1", a line of the
// Status window without its last letter.

#include <QAccessibleWidget>
#include <QString>

class QLineEdit;
class QTextEdit;

namespace forms {

// Reads `edit` so from now on; call it before the edit is first read (its constructor).
void readWhole(QLineEdit* edit);
// While `blank`, `edit` (read whole) is read as showing nothing: "blank" (its description) and
// nothing selected, where all it shows is a mask's prompts (a reader told of their selection says
// "selected." of nothing).
void readAsBlank(QLineEdit* edit, bool blank);

// Reads `text`, a read-only text the program shows for reading (help), as a document: its lines
// as it lays them out, each whole, from the caret the clerk's keys move (the keys select text
// too). The link the keys are on is read as a link by its text, its focus told as the keys come
// to it (and nothing of the caret's move) and the text's again as they leave it (a link
// followed: the caret at its topic), but for a reading key (an arrow, Home, End, a page's), which
// tells the line it comes to alone. Tab and Shift+Tab take the keys to the next and the previous
// link from the caret, or from the link they are on; Up and Down onto a line that is one link
// whole take them to that link, selected as Tab selects it. Call it before the text is first
// read.
void readAsDocument(QTextEdit* text);

// The reader of a control's shown text. A control gives its text (lines joined by LF), its caret
// and, where it has them, its selection, the places of its characters and its own lines (a long
// log keeps where each begins); the rest is read here.
class ShownTextReader : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    ShownTextReader(QWidget* control, QAccessible::Role role) : QAccessibleWidget(control, role) {}

    void* interface_cast(QAccessible::InterfaceType type) override;
    // A text of many lines to read, not to edit (a control that is edited says so itself).
    QAccessible::State state() const override;

    // ---- What the control gives
    virtual QString shownText() const = 0;
    virtual int caret() const = 0;
    // The line holding `offset`: its first offset and the offset of its end (its LF, or the end
    // of the text). By the LFs of the text unless the control keeps its lines.
    virtual void lineAround(int offset, int* start, int* end) const;

    // ---- The text interface
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return caret(); }
    QString text(int start, int end) const override;
    int characterCount() const override { return int(shownText().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // One run over the whole text: the program sets no attributes a reader speaks.
    QString attributes(int offset, int* start, int* end) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override;

  private:
    // The piece of text of `type` at `offset`, or the one before (-1) or after (1) it; the caret's
    // offset where the reader asks for it (-2).
    QString around(int offset, QAccessible::TextBoundaryType type, int step, int* start,
                   int* end) const;
};

}  // namespace forms
