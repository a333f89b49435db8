/*
 * Shows a read-only text of many unwrapped lines with a caret, a selection, copying and a screen
 * reader's access. setText stores the text with each line break as one '\n' and records the line
 * starts in starts_; a line is laid out only when it is painted, hit or measured, so painting
 * costs by the rows in view and not by the length of the log. Keys, mouse and reader move the
 * caret through moveCaret, which clamps it, tells the reader and scrolls. The vertical scroll bar
 * counts lines, the horizontal one pixels.
 */
#include "forms/LogView.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "forms/EditReader.h"
#include "forms/KeyEvents.h"
#include "forms/ReaderEvents.h"

namespace forms {

namespace {

constexpr int kMargin = 4;      // pixels around the text, as an edit box leaves
constexpr qreal kTabStop = 80;  // pixels, an edit box's tab stops
constexpr int kTabWeight = 8;   // characters a tab counts for when the widest line is guessed

// What a screen reader finds of the log: a read-only edit box of many lines, read through the
// reader of shown text by the log's own lines.
class LogReader : public ShownTextReader {
  public:
    explicit LogReader(LogView* view) : ShownTextReader(view, QAccessible::EditableText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return view()->Text();
        return QAccessibleWidget::text(t);
    }
    using ShownTextReader::text;

    QString shownText() const override { return view()->Text(); }
    int caret() const override { return view()->caret(); }
    void lineAround(int offset, int* start, int* end) const override {
        const int line = view()->lineAt(offset);
        *start = view()->lineStart(line);
        *end = *start + view()->lineLength(line);
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // There is at most one selection, so an index other than 0 gets the empty range.
        if (index != 0 || view()->SelLength() == 0) return;
        *start = view()->SelStart();
        *end = view()->SelStart() + view()->SelLength();
    }
    int selectionCount() const override { return view()->SelLength() > 0 ? 1 : 0; }
    // Adding replaces the selection there is, since the view holds only one.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    // Moving the caret to where it already is brings the anchor to it, which empties the
    // selection.
    void removeSelection(int) override { view()->moveCaret(view()->caret()); }
    void setSelection(int, int start, int end) override {
        // The first move sets caret and anchor to `start`, the second leaves the anchor there.
        // With `end` before `start` the caret stands at the front of the selection.
        view()->moveCaret(start);
        view()->moveCaret(end, true);
    }
    void setCursorPosition(int position) override { view()->moveCaret(position); }
    QRect characterRect(int offset) const override {
        const QRect r = view()->characterRect(offset);
        if (r.isNull()) return QRect();
        return QRect(view()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return view()->offsetAt(view()->viewport()->mapFromGlobal(point));
    }
    // Scrolling is a side effect of moving the caret, so a selection is dropped by it.
    void scrollToSubstring(int start, int) override { view()->moveCaret(start); }

  private:
    LogView* view() const { return static_cast<LogView*>(widget()); }
};

QAccessibleInterface* logReaderFactory(const QString&, QObject* object) {
    // nullptr for another kind of object lets Qt go on to its other factories.
    if (auto* view = qobject_cast<LogView*>(object)) return new LogReader(view);
    return nullptr;
}

}  // namespace

LogView::LogView(QWidget* parent) : Ctl<QAbstractScrollArea>(parent) {
    // A static local is initialised once, so the factory is installed with the first view and not
    // again for later ones.
    static const bool readable = (QAccessible::installFactory(logReaderFactory), true);
    (void)readable;
    starts_.push_back(0);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

LogView::~LogView() = default;

void LogView::setText(const QString& text) {
    const int oldCaret = caret_, oldAnchor = anchor_;
    // Line breaks can only shrink in the copy, so a buffer of the input's length suffices; the
    // unused rest is cut off at the end.
    QString held(text.size(), Qt::Uninitialized);
    QChar* out = held.data();
    const QChar* in = text.constData();
    const QChar* const end = in + text.size();
    std::vector<int> starts{0};
    starts.reserve(size_t(text.size() / 32) + 1);
    // The widest line is guessed as the one of most characters (a tab counting as several);
    // lines laid out later widen the range when they are wider still.
    int guess = 0, most = -1, weight = 0;
    // Closes the line being counted. Its number is starts.size() - 1, which holds only while the
    // next line's start is not yet added, so this runs before the push_back.
    auto lineEnds = [&] {
        if (weight > most) {
            most = weight;
            guess = int(starts.size()) - 1;
        }
        weight = 0;
    };
    for (; in != end; ++in) {
        const char16_t c = in->unicode();
        if (c != u'\n' && c != u'\r') {
            weight += c == u'\t' ? kTabWeight : 1;
            *out++ = *in;
            continue;
        }
        // "\r\n" counts as one break and a lone "\r" as one too: "a\r\nb\rc" becomes "a\nb\nc"
        // with the starts 0, 2, 4.
        if (c == u'\r' && in + 1 != end && in[1] == u'\n') ++in;
        *out++ = QChar(u'\n');
        lineEnds();
        starts.push_back(int(out - held.constData()));
    }
    // The last line has no break to close it.
    lineEnds();
    held.truncate(out - held.constData());
    // The old text is kept for the reader's event below. The new text and its starts must both be
    // in place before lineWidth, which reads them.
    const QString was = std::exchange(text_, std::move(held));
    starts_ = std::move(starts);
    widest_ = lineWidth(guess);
    anchor_ = caret_ = 0;
    // -1 means that no column is kept for moves by lines.
    wantedX_ = -1;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
    if (QAccessible::isActive()) {
        // The toolkit's bridge reads the removed and the inserted text off the event: a text
        // update is always told as one (a plain event of that type is read past its end).
        QAccessibleTextUpdateEvent changed(this, 0, was, text_);
        QAccessible::updateAccessibility(&changed);
    }
    // Told after the text's change, so that the new caret position refers to a text the reader
    // knows.
    tellCaret(oldCaret, oldAnchor);
}

int LogView::lineAt(int offset) const {
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return std::max(0, int(it - starts_.begin()) - 1);
}

int LogView::lineLength(int line) const {
    const size_t next = size_t(line) + 1;
    const int end = next < starts_.size() ? starts_[next] - 1 : int(text_.size());
    return end - starts_[size_t(line)];
}

int LogView::lineHeight() const {
    // Never 0, because visibleLines and offsetAt divide by it.
    return std::max(1, fontMetrics().lineSpacing());
}

// Painting, hit testing and measuring all lay a line out here, so that the caret, the pointer and
// the drawn characters agree on font, tabs and positions.
void LogView::layOut(QTextLayout& layout, int line) const {
    layout.setText(text_.mid(lineStart(line), lineLength(line)));
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(kTabStop);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine l = layout.createLine();
    if (l.isValid()) {
        l.setLineWidth(INT_MAX / 4);
        l.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
}

int LogView::lineWidth(int line) const {
    QTextLayout layout;
    layOut(layout, line);
    return layout.lineCount() ? int(std::ceil(layout.lineAt(0).naturalTextWidth())) : 0;
}

int LogView::firstVisibleLine() const {
    return verticalScrollBar()->value();
}

int LogView::visibleLines() const {
    // Counts whole rows only: a viewport 100 high with rows of 20 gives 92 / 20 = 4. At least 1,
    // so that a page step always moves.
    return std::max(1, (viewport()->height() - 2 * kMargin) / lineHeight());
}

void LogView::updateScrollBars() {
    QScrollBar* v = verticalScrollBar();
    const int page = visibleLines();
    // The value is the first line shown: 100 lines with 20 in view give 0 to 80, and at 80 the
    // last line stands at the bottom.
    v->setRange(0, std::max(0, lineCount() - page));
    v->setPageStep(page);
    v->setSingleStep(1);
    QScrollBar* h = horizontalScrollBar();
    const int width = viewport()->width();
    h->setRange(0, std::max(0, widest_ + 2 * kMargin - width));
    h->setPageStep(std::max(1, width));
    h->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 2));
}

QRect LogView::characterRect(int offset) const {
    // The offset just past the last character is valid, since the caret can stand there.
    if (offset < 0 || offset > int(text_.size())) return QRect();
    const int line = lineAt(offset);
    const int row = line - firstVisibleLine();
    QTextLayout layout;
    layOut(layout, line);
    if (!layout.lineCount()) return QRect();
    const QTextLine l = layout.lineAt(0);
    const int at = offset - lineStart(line);
    // The width reaches to the next caret position. At the line's end there is none, so an average
    // character stands in; the lower bound of 1 also covers right-to-left text, where the next
    // position lies to the left.
    const qreal x = l.cursorToX(at);
    const qreal next =
        at < lineLength(line) ? l.cursorToX(at + 1) : x + fontMetrics().averageCharWidth();
    return QRect(int(x) + kMargin - horizontalScrollBar()->value(), row * lineHeight() + kMargin,
                 std::max(1, int(next - x)), lineHeight());
}

int LogView::offsetAt(const QPoint& point) const {
    // Integer division rounds towards zero, so a point just above the text would count as row 0.
    // With rows of 20, y = -6 gives -10 / 20 = 0, less 1 is -1: the line above, which lets a drag
    // past the top edge scroll up.
    const int row = (point.y() - kMargin) / lineHeight() - (point.y() < kMargin ? 1 : 0);
    const int line = std::clamp(firstVisibleLine() + row, 0, lineCount() - 1);
    QTextLayout layout;
    layOut(layout, line);
    int at = 0;
    if (layout.lineCount())
        at = layout.lineAt(0).xToCursor(point.x() - kMargin + horizontalScrollBar()->value());
    return lineStart(line) + std::clamp(at, 0, lineLength(line));
}

// Callers note caret and anchor before they change them and pass them in, so that only real
// changes are told.
void LogView::tellCaret(int oldCaret, int oldAnchor) {
    if (!QAccessible::isActive()) return;
    if (caret_ != oldCaret) {
        QAccessibleTextCursorEvent moved(this, caret_);
        QAccessible::updateAccessibility(&moved);
    }
    // The selection where there is one or was one (a caret's move alone is no change of it).
    if ((anchor_ != caret_ || oldAnchor != oldCaret) &&
        (std::min(anchor_, caret_) != std::min(oldAnchor, oldCaret) ||
         std::max(anchor_, caret_) != std::max(oldAnchor, oldCaret))) {
        QAccessibleTextSelectionEvent selected(this, SelStart(), SelStart() + SelLength());
        QAccessible::updateAccessibility(&selected);
    }
}

void LogView::moveCaret(int offset, bool keepAnchor) {
    const int oldCaret = caret_, oldAnchor = anchor_;
    caret_ = std::clamp(offset, 0, int(text_.size()));
    if (!keepAnchor) anchor_ = caret_;
    tellCaret(oldCaret, oldAnchor);
    ensureCaretVisible();
    viewport()->update();
}

void LogView::setSelStart(int start) {
    moveCaret(start);
}

// Counts from the selection's lower end, wherever the caret was. A negative length becomes 0, and
// moveCaret cuts one that runs past the text.
void LogView::setSelLength(int length) {
    const int start = SelStart();
    moveCaret(start);
    moveCaret(start + std::max(0, length), true);
}

void LogView::selectAll() {
    const int oldCaret = caret_, oldAnchor = anchor_;
    // Set directly and not through moveCaret, which would scroll the view to the end of the text.
    anchor_ = 0;
    caret_ = int(text_.size());
    viewport()->update();
    tellCaret(oldCaret, oldAnchor);
}

void LogView::copy() const {
    // Without a selection the clipboard keeps what it holds.
    if (SelLength() > 0) QApplication::clipboard()->setText(SelText());
}

void LogView::ensureCaretVisible() {
    // The scroll bars' change kept off the bus (ReadingKeys.h).
    const KeptOffTheBus down(verticalScrollBar());
    const KeptOffTheBus across(horizontalScrollBar());
    const int line = lineAt(caret_);
    QScrollBar* v = verticalScrollBar();
    if (line < v->value())
        v->setValue(line);
    else if (line >= v->value() + visibleLines())
        v->setValue(line - visibleLines() + 1);
    // The rectangle is relative to the present scroll position, so the distance is added to the
    // bar's value. The 2 pixels leave room for the caret itself.
    const QRect r = characterRect(caret_);
    QScrollBar* h = horizontalScrollBar();
    const int width = viewport()->width();
    if (r.left() < kMargin)
        h->setValue(h->value() + r.left() - kMargin);
    else if (r.left() + 2 > width - kMargin)
        h->setValue(h->value() + r.left() + 2 - width + kMargin);
}

int LogView::linesMoved(int caret, int lines) const {
    const int line = lineAt(caret);
    QTextLayout here;
    layOut(here, line);
    if (wantedX_ < 0 && here.lineCount())
        wantedX_ = int(here.lineAt(0).cursorToX(caret - lineStart(line)));
    // A move past either end stops at the first or last line.
    const int target = std::clamp(line + lines, 0, lineCount() - 1);
    QTextLayout there;
    layOut(there, target);
    int at = 0;
    if (there.lineCount()) at = there.lineAt(0).xToCursor(std::max(0, wantedX_));
    return lineStart(target) + std::clamp(at, 0, lineLength(target));
}

void LogView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll)) {
        wantedX_ = -1;
        selectAll();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (const std::optional<ReadingMove> move = readingMove(event, *this, caret_)) {
        // A column kept by Up and Down holds until another key moves the caret.
        if (!move->byLines) wantedX_ = -1;
        moveCaret(move->offset, move->select);
    } else {
        event->ignore();  // Tab, Escape, Enter and the window's keys go on
        return;
    }
    event->accept();
}

void LogView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    // A click chooses a new column, so the one kept for Up and Down is dropped.
    wantedX_ = -1;
    moveCaret(offsetAt(event->position().toPoint()),
              event->modifiers().testFlag(Qt::ShiftModifier));
}

void LogView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return QAbstractScrollArea::mouseMoveEvent(event);
    // The anchor stays where the press put it. A pointer outside the viewport gives a line beyond
    // the rows shown, and moveCaret scrolls to it.
    moveCaret(offsetAt(event->position().toPoint()), true);
}

void LogView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseDoubleClickEvent(event);
    // The word under the pointer, as in an edit box.
    const int at = offsetAt(event->position().toPoint());
    const int line = lineAt(at);
    const int first = lineStart(line), last = first + lineLength(line);
    // Spreads both ways up to white space or the line's ends. Between "foo" and "bar" in "foo
    // bar", offset 3, the start goes back to 0 and the end stays at 3, so "foo" is selected.
    int from = at, to = at;
    while (from > first && !text_[from - 1].isSpace()) --from;
    while (to < last && !text_[to].isSpace()) ++to;
    moveCaret(from);
    moveCaret(to, true);
}

void LogView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    // Qt shows what follows the tab in the menu's shortcut column. It is text only; the keys
    // themselves are handled in keyPressEvent.
    QAction* copyAction = menu.addAction(tr("&Copy") + QLatin1Char('\t') +
                                         QKeySequence(QKeySequence::Copy).toString());
    copyAction->setEnabled(SelLength() > 0);
    connect(copyAction, &QAction::triggered, this, [this] { copy(); });
    QAction* all = menu.addAction(tr("Select All") + QLatin1Char('\t') +
                                  QKeySequence(QKeySequence::SelectAll).toString());
    all->setEnabled(!text_.isEmpty());
    connect(all, &QAction::triggered, this, [this] { selectAll(); });
    menu.exec(event->globalPos());
}

void LogView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const int height = lineHeight();
    const int first = firstVisibleLine();
    // One row more than the whole ones, for a last line that shows only in part.
    const int last = std::min(lineCount() - 1, first + visibleLines());
    const int dx = kMargin - horizontalScrollBar()->value();
    const int selStart = SelStart(), selEnd = SelStart() + SelLength();
    const QPalette& pal = palette();
    QTextCharFormat selected;
    selected.setBackground(pal.brush(QPalette::Highlight));
    selected.setForeground(pal.brush(QPalette::HighlightedText));
    painter.setPen(pal.color(QPalette::Text));
    int widest = widest_;
    for (int line = first; line <= last; ++line) {
        QTextLayout layout;
        layOut(layout, line);
        const int start = lineStart(line), length = lineLength(line);
        const QPointF at(dx, kMargin + (line - first) * height);
        QList<QTextLayout::FormatRange> ranges;
        // The selection cut to this line and counted from its start: for a line at 10 with 5
        // characters, a selection from 12 to 30 gives 2 to 5. A line outside it ends with `to` not
        // above `from` and gets no range.
        const int from = std::max(selStart, start) - start;
        const int to = std::min(selEnd, start + length) - start;
        if (to > from) ranges.append({from, to - from, selected});
        layout.draw(&painter, at, ranges);
        if (layout.lineCount()) {
            const QTextLine l = layout.lineAt(0);
            widest = std::max(widest, int(std::ceil(l.naturalTextWidth())));
            // A selection that takes the line's end marks it, as an edit box does.
            if (selEnd > start + length && selStart <= start + length)
                painter.fillRect(QRectF(at.x() + l.naturalTextWidth(), at.y(),
                                        fontMetrics().averageCharWidth(), height),
                                 pal.brush(QPalette::Highlight));
        }
        // The end of the line counts as part of it. The next line starts one further, after the
        // break, so the caret is drawn on one line only.
        if (hasFocus() && caret_ >= start && caret_ <= start + length)
            layout.drawCursor(&painter, at, caret_ - start, 1);
    }
    // A line wider than the guess made in setText has been met, so the horizontal range grows.
    // Done after the loop, when all the rows are drawn with the same offset.
    if (widest > widest_) {
        widest_ = widest;
        updateScrollBars();
    }
}

void LogView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Page size and both ranges depend on the viewport's size.
    updateScrollBars();
}

void LogView::scrollContentsBy(int, int) {
    // paintEvent takes its positions from the scroll bars, so a scroll needs nothing but a
    // repaint.
    viewport()->update();
}

void LogView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The caret is drawn only with the focus, so it has to appear or vanish now.
    viewport()->update();
    update();  // the frame's focus mark
    if (isFocusMove(event)) emit GotFocus();
}

void LogView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
    update();
    if (isFocusMove(event)) emit LostFocus();
}

bool LogView::event(QEvent* event) {
    // The base class paints the frame first, and the mark goes over it. Painting of the viewport
    // does not pass here but through paintEvent.
    const bool handled = QAbstractScrollArea::event(event);
    // Marked as a focused line box is, by its frame in the highlight colour: the caret alone is
    // a thin line a clerk looks for.
    if (event->type() == QEvent::Paint && hasFocus() && frameShape() != QFrame::NoFrame) {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Highlight));
        // An outline one pixel wide reaches one pixel past the rectangle's width and height, so it
        // is drawn one smaller to stay inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    return handled;
}

}  // namespace forms
