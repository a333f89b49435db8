#pragma once
// A long log shown read-only as plain text, a screen of lines at a time: the text is held once
// with the start of each line, and only the lines in view are laid out and drawn, so that a log of
// a whole county's run costs what its characters cost to hold. Lines are not wrapped; a line wider
// than the box scrolls sideways.
//
// The clerk reads it as a read-only text box: the caret moves by the keys of a text shown for
// reading (ReadingKeys.h: the arrows, Home and End, Ctrl+Left and Ctrl+Right by word, Page Up and
// Page Down, Ctrl+Home and Ctrl+End), and selects with Shift or the mouse; Ctrl+A (or Select
// All in its menu) selects the whole log and Ctrl+C (Copy) copies the selection, every line of it.
// A screen reader reads it through the text interface an edit box has: the whole text, the line at
// an offset (each line whole), the caret and the selection, told as they move.
//
// Offsets count the characters of Text(), whose lines are joined by LF.

#include <QAbstractScrollArea>
#include <QString>
#include <vector>

#include "forms/Control.h"
#include "forms/ReadingKeys.h"

class QTextLayout;

namespace forms {

class LogView : public Ctl<QAbstractScrollArea>, public ReadingLines {
    Q_OBJECT
  public:
    explicit LogView(QWidget* parent = nullptr);
    ~LogView() override;

    // The lines joined by LF; what setText was given with its line ends (CR LF, CR or LF) read as
    // LF, a final line end kept.
    QString Text() const { return text_; }
    void setText(const QString& text);
    // Always locked: the log is read, never edited.
    bool Locked() const { return true; }

    int SelStart() const { return std::min(anchor_, caret_); }
    void setSelStart(int start);
    int SelLength() const { return std::abs(caret_ - anchor_); }
    void setSelLength(int length);
    QString SelText() const { return text_.mid(SelStart(), SelLength()); }
    void selectAll();
    // The selection to the clipboard (nothing when nothing is selected).
    void copy() const;

    QString readingText() const override { return text_; }
    int lineCount() const override { return int(starts_.size()); }
    // The line holding `offset` (the last line for the end of the text).
    int lineAt(int offset) const override;
    int lineStart(int line) const override { return starts_[size_t(line)]; }
    // Its characters without the line end.
    int lineLength(int line) const override;
    // Up and Down keep the caret's column as near as the line allows; a screen is the lines in
    // view.
    int linesMoved(int caret, int lines) const override;
    int screenMoved(int caret, int step) const override {
        return linesMoved(caret, step * visibleLines());
    }
    int caret() const { return caret_; }
    // The caret to `offset`, with the selection's anchor there too unless `keepAnchor`.
    void moveCaret(int offset, bool keepAnchor = false);
    // The first line in view, and how many fit.
    int firstVisibleLine() const;
    int visibleLines() const;
    // Where the character at `offset` is drawn, in the viewport's coordinates; the offset under a
    // point of the viewport.
    QRect characterRect(int offset) const;
    int offsetAt(const QPoint& point) const;

  signals:
    void GotFocus();
    void LostFocus();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool event(QEvent* event) override;

  private:
    int lineHeight() const;
    // One line laid out in the widget's font (tabs at the text box's stops).
    void layOut(QTextLayout& layout, int line) const;
    int lineWidth(int line) const;
    void updateScrollBars();
    void ensureCaretVisible();
    void tellCaret(int oldCaret, int oldAnchor);

    QString text_;
    std::vector<int> starts_;  // of each line in text_; at least one
    int widest_ = 0;           // pixels: the widest line laid out so far
    int anchor_ = 0, caret_ = 0;
    mutable int wantedX_ = -1;  // the column Up and Down keep, pixels; -1 for the caret's own
};

}  // namespace forms
