// What a screen reader reads of the program's line edits (EditReader.h).
#include "forms/EditReader.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "forms/Label.h"
#include "forms/LeafReader.h"
#include "forms/ReaderEvents.h"
#include "forms/ReadingKeys.h"

namespace forms {

namespace {

constexpr const char* kReadWhole = "rwReadWhole";
constexpr const char* kReadBlank = "rwReadBlank";

class EditReader : public ShownTextReader, public QAccessibleEditableTextInterface {
  public:
    explicit EditReader(QLineEdit* edit) : ShownTextReader(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return ShownTextReader::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (edit()->isReadOnly()) {
            s.readOnly = true;
        } else {
            s.editable = true;
        }
        if (edit()->echoMode() != QLineEdit::Normal) s.passwordEdit = true;
        s.selectableText = true;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return shownText();
        QString s = QAccessibleWidget::text(t);
        if (t != QAccessible::Description) return s;
        if (s.isEmpty()) s = edit()->placeholderText();
        // A tip that says what the box's name says already (its caption) is not read again.
        const QString said = spokenCaption(s);
        if (!said.isEmpty() && text(QAccessible::Name).contains(said, Qt::CaseInsensitive))
            return QString();
        return s;
    }
    using ShownTextReader::text;
    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        edit()->setText(text);
    }

    // What the edit shows: its text, or the marks of a password.
    QString shownText() const override {
        return edit()->echoMode() == QLineEdit::Normal ? edit()->text() : edit()->displayText();
    }
    int caret() const override { return edit()->cursorPosition(); }

    // ---- The text
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || selectionCount() == 0) return;
        *start = edit()->selectionStart();
        *end = *start + int(edit()->selectedText().size());
    }
    int selectionCount() const override {
        return edit()->hasSelectedText() && !edit()->property(kReadBlank).toBool() ? 1 : 0;
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { edit()->deselect(); }
    void setSelection(int, int start, int end) override {
        edit()->setSelection(start, end - start);
    }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QRect characterRect(int offset) const override {
        // Where the line edit draws the character: its text aligned in its contents.
        const QLineEdit* e = edit();
        const QString t = shownText();
        if (offset < 0 || offset >= t.size()) return QRect();
        const QFontMetrics fm(e->font());
        const QRect room = e->contentsRect().marginsRemoved(e->textMargins()).adjusted(2, 0, -2, 0);
        const int whole = fm.horizontalAdvance(t);
        int x = room.left();
        if (e->alignment() & Qt::AlignRight) x = room.right() - whole;
        if (e->alignment() & Qt::AlignHCenter) x = room.left() + (room.width() - whole) / 2;
        x += fm.horizontalAdvance(t.left(offset));
        const QRect r(x, room.top() + (room.height() - fm.height()) / 2,
                      fm.horizontalAdvance(t.at(offset)), fm.height());
        return QRect(e->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override {
        edit()->setCursorPosition(end);
        edit()->setCursorPosition(start);
    }

    // ---- Editing, as the toolkit's line edit is edited
    void deleteText(int start, int end) override {
        edit()->setText(edit()->text().remove(start, end - start));
    }
    void insertText(int offset, const QString& text) override {
        edit()->setText(edit()->text().insert(offset, text));
        edit()->setCursorPosition(offset + int(text.size()));
    }
    void replaceText(int start, int end, const QString& text) override {
        edit()->setText(edit()->text().replace(start, end - start, text));
    }

  private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
};

// A text the toolkit's own reading by words and sentences works over: one line of the text, so
// that a word is found without the whole text being read out for it.
class LineText : public QAccessibleTextInterface {
  public:
    explicit LineText(QString line) : line_(std::move(line)) {}
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return line_.mid(start, end - start); }
    int characterCount() const override { return int(line_.size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return QString();
    }

  private:
    QString line_;
};

// The link of a text read as a document that the keys are on (Tab and Shift+Tab go from link to
// link, selecting it), read as a link named by its text. Made anew for each link the keys come
// to, so that a reader takes each for the new object it is.
class LinkReader : public LeafReader {
  public:
    LinkReader(QTextEdit* text, int start, int end) : LeafReader(text), start_(start), end_(end) {}
    QString text(QAccessible::Text t) const override {
        if (!textEdit() || t != QAccessible::Name) return {};
        QTextCursor c(textEdit()->document());
        c.setPosition(start_);
        c.setPosition(end_, QTextCursor::KeepAnchor);
        return c.selectedText();
    }
    QRect rect() const override {
        if (!textEdit()) return {};
        QTextCursor c(textEdit()->document());
        c.setPosition(start_);
        const QRect r = textEdit()->cursorRect(c);
        return QRect(textEdit()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        s.linked = true;
        s.focused = textEdit() && textEdit()->hasFocus();
        return s;
    }
    bool holds(int start, int end) const { return start == start_ && end == end_; }

  private:
    QTextEdit* textEdit() const { return static_cast<QTextEdit*>(control()); }
    int start_, end_;
};

constexpr const char* kLinkKept = "rwLinkReader";

// The reader of the link the keys are on in `text` (nullptr when they are on none).
LinkReader* linkOf(const QTextEdit* text) {
    const auto id = text->property(kLinkKept).value<QAccessible::Id>();
    return id ? static_cast<LinkReader*>(QAccessible::accessibleInterface(id)) : nullptr;
}

constexpr const char* kReadingKey = "rwReadingKey";

// The keys moved in `text`: where they select a link whole, the link has the focus, told as it
// comes; where they leave it, the focus is the text's again, told with its caret (a link
// followed: the topic's line with the document). A reading key (an arrow, Home, End, a page's)
// that leaves it tells the caret's move alone: a reader told of the text's focus again says the
// document before the line it comes to.
void followLink(QTextEdit* text) {
    const QTextCursor c = text->textCursor();
    // The link of the character at `position` (none for a paragraph's end).
    const auto linkAt = [text](int position) {
        const QTextBlock block = text->document()->findBlock(position);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (position >= f.position() && position < f.position() + f.length())
                return f.charFormat().isAnchor() ? f.charFormat().anchorHref() : QString();
        }
        return QString();
    };
    int start = -1, end = -1;
    if (c.hasSelection()) {
        const QString link = linkAt(c.selectionStart());
        // The link whole, as Tab selects it, and no more.
        if (!link.isEmpty() && linkAt(c.selectionEnd() - 1) == link &&
            (c.selectionStart() == 0 || linkAt(c.selectionStart() - 1) != link) &&
            linkAt(c.selectionEnd()) != link) {
            start = c.selectionStart();
            end = c.selectionEnd();
        }
    }
    LinkReader* known = linkOf(text);
    if (known && known->holds(start, end)) return;
    if (known) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    text->setProperty(kLinkKept, QVariant());
    if (start < 0 && !known) return;
    if (start >= 0) {
        text->setProperty(kLinkKept, QVariant::fromValue(QAccessible::registerAccessibleInterface(
                                         new LinkReader(text, start, end))));
    }
    if (!QAccessible::isActive() || !text->hasFocus()) return;
    if (start < 0 && text->property(kReadingKey).toBool()) {
        // The link's selection gone: a reader reads the text's state afresh for it, and finds
        // the text focused again without a word, so that the caret's move says its line.
        QAccessibleEvent unselected(text, QAccessible::Selection);
        QAccessible::updateAccessibility(&unselected);
        return;
    }
    QAccessibleEvent focus(text, QAccessible::Focus);
    if (start >= 0) focus.setChild(0);
    QAccessible::updateAccessibility(&focus);
}

// A link of a text: its characters from `start` to `end`.
struct LinkSpan {
    int start, end;
};

// The links of `text` in order, each whole (a link drawn in several formats is one).
std::vector<LinkSpan> linksOf(const QTextEdit* text) {
    std::vector<LinkSpan> links;
    QString last;
    for (QTextBlock b = text->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QString href =
                f.charFormat().isAnchor() ? f.charFormat().anchorHref() : QString();
            if (!href.isEmpty() && href == last && links.back().end == f.position()) {
                links.back().end = f.position() + f.length();
            } else if (!href.isEmpty()) {
                links.push_back({f.position(), f.position() + f.length()});
            }
            last = href;
        }
        last.clear();
    }
    return links;
}

// The line `text` lays out around `position`: its first offset and its end.
LinkSpan laidOutLine(const QTextEdit* text, int position) {
    const QTextBlock block = text->document()->findBlock(position);
    const QTextLayout* layout = block.isValid() ? block.layout() : nullptr;
    const QTextLine line =
        layout ? layout->lineForTextPosition(position - block.position()) : QTextLine();
    if (!line.isValid()) return {position, position};
    const int start = block.position() + line.textStart();
    return {start, std::min(start + line.textLength(), block.position() + block.length() - 1)};
}

// The keys on `link` of `text`, selected whole as Tab selects a link, and told as the link's
// focus alone: the toolkit tells no move of the caret as its Tab takes it to a link, and a reader
// told of one says the line or the selection before the link.
void comeToLink(QTextEdit* text, const LinkSpan& link) {
    QTextCursor c(text->document());
    c.setPosition(link.start);
    c.setPosition(link.end, QTextCursor::KeepAnchor);
    {
        const KeptOffTheBus quiet(text);
        const QSignalBlocker once(text);  // followed below, with the bus told
        text->setTextCursor(c);
    }
    followLink(text);
}

// Where a key of a text read as a document takes the keys to a link: Tab and Shift+Tab to the
// next and the previous link from the caret (the toolkit's own begin at the text's first or last
// link while none is selected), and Up and Down to a line that is one link whole, as that link
// (a reader reads a link within a line by the text's hypertext, which the toolkit's bridge does
// not give). nullopt where the key goes on to the toolkit.
std::optional<LinkSpan> linkReached(const QTextEdit* text, const QKeyEvent* key) {
    const bool plain = !(key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier));
    if (!plain) return std::nullopt;
    const QTextCursor c = text->textCursor();
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !c.hasSelection()) {
        const std::vector<LinkSpan> links = linksOf(text);
        const int at = c.position();
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)) {
            for (const LinkSpan& l : links)
                if (l.start >= at) return l;
        } else {
            for (auto l = links.rbegin(); l != links.rend(); ++l)
                if (l->start < at) return *l;
        }
        return std::nullopt;
    }
    if ((key->key() != Qt::Key_Down && key->key() != Qt::Key_Up) ||
        (key->modifiers() & Qt::ShiftModifier))
        return std::nullopt;
    QTextCursor moved = c;
    moved.clearSelection();
    if (!moved.movePosition(key->key() == Qt::Key_Down ? QTextCursor::Down : QTextCursor::Up))
        return std::nullopt;
    const LinkSpan line = laidOutLine(text, moved.position());
    // The line's own text: the whole document's would be copied at every key.
    const QTextBlock block = text->document()->findBlock(line.start);
    const QString own = block.text();
    const auto blank = [&](int from, int to) {
        return own.mid(from - block.position(), to - from).trimmed().isEmpty();
    };
    for (const LinkSpan& l : linksOf(text)) {
        if (l.start < line.start || l.end > line.end) continue;
        if (blank(line.start, l.start) && blank(l.end, line.end)) return l;
    }
    return std::nullopt;
}

// Each key of a text read as a document: once it has acted, the link the keys are on followed.
class LinkKeys : public QObject {
  public:
    explicit LinkKeys(QTextEdit* text) : QObject(text), text_(text) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Until the key has acted and its move is followed.
        text_->setProperty(kReadingKey, isReadingKey(key));
        QMetaObject::invokeMethod(
            this,
            [this] {
                followLink(text_);
                text_->setProperty(kReadingKey, false);
            },
            Qt::QueuedConnection);
        const std::optional<LinkSpan> link = linkReached(text_, key);
        if (!link) return false;
        comeToLink(text_, *link);
        return true;
    }

  private:
    static bool isReadingKey(const QKeyEvent* key) {
        switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                return true;
            default:
                return false;
        }
    }

    QTextEdit* text_;
};

// A text shown for reading: its lines are those it lays out (a paragraph wraps over several);
// the link the keys are on is its one child.
class DocumentReader : public ShownTextReader {
  public:
    explicit DocumentReader(QTextEdit* text) : ShownTextReader(text, QAccessible::Document) {}

    int childCount() const override { return linkOf(text()) ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? linkOf(text()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child == linkOf(text()) ? 0 : -1;
    }
    QAccessibleInterface* focusChild() const override {
        return text()->hasFocus() ? linkOf(text()) : nullptr;
    }

    // Its plain text has a character for every place of the caret (a paragraph's end a LF).
    QString shownText() const override { return text()->toPlainText(); }
    int caret() const override { return text()->textCursor().position(); }
    void lineAround(int offset, int* start, int* end) const override {
        const QTextBlock block = text()->document()->findBlock(offset);
        const QTextLayout* layout = block.isValid() ? block.layout() : nullptr;
        const QTextLine line =
            layout ? layout->lineForTextPosition(offset - block.position()) : QTextLine();
        if (!line.isValid()) return ShownTextReader::lineAround(offset, start, end);
        *start = block.position() + line.textStart();
        *end = std::min(*start + line.textLength(), block.position() + block.length() - 1);
    }

    void selection(int index, int* start, int* end) const override {
        const QTextCursor c = text()->textCursor();
        *start = *end = 0;
        if (index != 0 || !c.hasSelection()) return;
        *start = c.selectionStart();
        *end = c.selectionEnd();
    }
    int selectionCount() const override { return text()->textCursor().hasSelection() ? 1 : 0; }
    void setCursorPosition(int position) override {
        QTextCursor c(text()->document());
        c.setPosition(std::clamp(position, 0, characterCount()));
        text()->setTextCursor(c);
    }
    QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount()) return QRect();
        QTextCursor c(text()->document());
        c.setPosition(offset);
        QRect r = text()->cursorRect(c);
        r.setWidth(QFontMetrics(text()->font()).horizontalAdvance(shownText().at(offset)));
        return QRect(text()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return text()->cursorForPosition(text()->viewport()->mapFromGlobal(point)).position();
    }
    void scrollToSubstring(int start, int) override {
        setCursorPosition(start);
        text()->ensureCursorVisible();
    }

  private:
    QTextEdit* text() const { return static_cast<QTextEdit*>(widget()); }
};

constexpr const char* kReadAsDocument = "rwReadAsDocument";

QAccessibleInterface* editReaderFactory(const QString&, QObject* object) {
    auto* edit = qobject_cast<QLineEdit*>(object);
    if (edit && edit->property(kReadWhole).toBool()) return new EditReader(edit);
    auto* text = qobject_cast<QTextEdit*>(object);
    if (text && text->property(kReadAsDocument).toBool()) return new DocumentReader(text);
    return nullptr;
}

void installFactory() {
    static const bool installed = (QAccessible::installFactory(editReaderFactory), true);
    (void)installed;
}

// `w` read afresh where it was read already, as the toolkit's or a plain widget.
template <typename Reader>
void readAfresh(QWidget* w) {
    if (!QAccessible::isActive()) return;
    if (QAccessibleInterface* read = QAccessible::queryAccessibleInterface(w);
        read && !dynamic_cast<Reader*>(read)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(read));
    }
}

}  // namespace

QAccessible::State ShownTextReader::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

void* ShownTextReader::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void ShownTextReader::lineAround(int offset, int* start, int* end) const {
    const QString all = shownText();
    const int at = std::clamp(offset, 0, int(all.size()));
    // The line an offset on a line end belongs to is the one that end closes.
    *start = at == 0 ? 0 : int(all.lastIndexOf(QLatin1Char('\n'), at - 1)) + 1;
    const qsizetype lf = all.indexOf(QLatin1Char('\n'), at);
    *end = lf < 0 ? int(all.size()) : int(lf);
}

QString ShownTextReader::text(int start, int end) const {
    return shownText().mid(start, std::max(0, end - start));
}

QString ShownTextReader::attributes(int, int* start, int* end) const {
    *start = 0;
    *end = characterCount();
    return QString();
}

QString ShownTextReader::textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                                      int* end) const {
    return around(offset, type, 0, start, end);
}

QString ShownTextReader::textBeforeOffset(int offset, QAccessible::TextBoundaryType type,
                                          int* start, int* end) const {
    return around(offset, type, -1, start, end);
}

QString ShownTextReader::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                                         int* end) const {
    return around(offset, type, 1, start, end);
}

QString ShownTextReader::around(int offset, QAccessible::TextBoundaryType type, int step,
                                int* start, int* end) const {
    const QString all = shownText();
    const int count = int(all.size());
    if (offset == -2) offset = caret();
    if (offset == -1) offset = count;
    *start = *end = -1;
    if (offset < 0 || offset > count || count == 0) return QString();
    if (type == QAccessible::NoBoundary) {
        if (step != 0) return QString();
        *start = 0;
        *end = count;
        return all;
    }
    if (type == QAccessible::CharBoundary) {
        const int at = offset + step;
        if (at < 0 || at >= count) return QString();
        *start = at;
        *end = at + 1;
        return all.mid(at, 1);
    }
    int first = 0, last = 0;
    lineAround(offset, &first, &last);
    if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary) {
        if (step < 0) {
            if (first == 0) return QString();
            lineAround(first - 1, &first, &last);
        } else if (step > 0) {
            if (last >= count) return QString();
            lineAround(last + 1, &first, &last);
        }
        *start = first;
        *end = last;
        return all.mid(first, last - first);
    }
    if (type == QAccessible::WordBoundary) {
        // A word of the line runs to the next one's start (the spaces and marks after it its
        // own), as a reader takes a word: one told of a word that ends before the next one's
        // start says nothing of the Ctrl+Right that passed it. Before the line's first word, its
        // spaces.
        const QString line = all.mid(first, last - first);
        QList<int> starts = {first};
        for (int at = wordStart(line, 0, 1); at < line.size(); at = wordStart(line, at, 1))
            starts << first + at;
        starts << last;
        const int i = std::clamp(
            int(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1 + step,
            -1, int(starts.size()) - 1);
        if (i < 0 || i + 1 >= starts.size()) return QString();
        *start = starts[i];
        *end = starts[i + 1];
        return all.mid(*start, *end - *start);
    }
    // Sentences within the line.
    const LineText piece(all.mid(first, last - first));
    const int at = offset - first;
    const QString found = step < 0   ? piece.textBeforeOffset(at, type, start, end)
                          : step > 0 ? piece.textAfterOffset(at, type, start, end)
                                     : piece.textAtOffset(at, type, start, end);
    if (*start >= 0) *start += first;
    if (*end >= 0) *end += first;
    return found;
}

void readWhole(QLineEdit* edit) {
    installFactory();
    edit->setProperty(kReadWhole, true);
    // One read while it was being made is read afresh.
    readAfresh<EditReader>(edit);
}

void readAsBlank(QLineEdit* edit, bool blank) {
    edit->setProperty(kReadBlank, blank);
    const QString description = blank ? QStringLiteral("blank") : QString();
    if (edit->accessibleDescription() != description) edit->setAccessibleDescription(description);
}

void readAsDocument(QTextEdit* text) {
    installFactory();
    text->setProperty(kReadAsDocument, true);
    readAfresh<DocumentReader>(text);
    // The caret's moves, and the keys: Tab and Shift+Tab take the keys to a link without a word
    // of it from the text.
    QObject::connect(text, &QTextEdit::cursorPositionChanged, text, [text] { followLink(text); });
    text->installEventFilter(new LinkKeys(text));
    // The link's reader goes with its text.
    QObject::connect(text, &QObject::destroyed, [](QObject* gone) {
        if (const auto id = gone->property(kLinkKept).value<QAccessible::Id>())
            QAccessible::deleteAccessibleInterface(id);
    });
}

}  // namespace forms
