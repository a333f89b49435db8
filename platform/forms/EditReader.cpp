// What a screen reader reads of the program's line edits (EditReader.h).
#include "forms/EditReader.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <algorithm>

namespace forms {

namespace {

constexpr const char* kReadWhole = "rwReadWhole";

class EditReader : public QAccessibleWidget,
                   public QAccessibleTextInterface,
                   public QAccessibleEditableTextInterface {
  public:
    explicit EditReader(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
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
        if (t == QAccessible::Value) return shown();
        QString s = QAccessibleWidget::text(t);
        if (s.isEmpty() && t == QAccessible::Description) s = edit()->placeholderText();
        return s;
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        edit()->setText(text);
    }

    // ---- The text
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !edit()->hasSelectedText()) return;
        *start = edit()->selectionStart();
        *end = *start + int(edit()->selectedText().size());
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { edit()->deselect(); }
    void setSelection(int, int start, int end) override {
        edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        return shown().mid(start, std::max(0, end - start));
    }
    int characterCount() const override { return int(shown().size()); }
    QRect characterRect(int offset) const override {
        // Where the line edit draws the character: its text aligned in its contents.
        const QLineEdit* e = edit();
        const QString t = shown();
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
    // One run over the whole text: the program sets no attributes of its own in a line edit.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return QString();
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        return QAccessibleTextInterface::textBeforeOffset(at(offset), type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        return QAccessibleTextInterface::textAfterOffset(at(offset), type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        return QAccessibleTextInterface::textAtOffset(at(offset), type, start, end);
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
    // What the edit shows: its text, or the marks of a password.
    QString shown() const {
        return edit()->echoMode() == QLineEdit::Normal ? edit()->text() : edit()->displayText();
    }
    // The caret's offset where the reader asks for it (-2).
    int at(int offset) const { return offset == -2 ? edit()->cursorPosition() : offset; }
};

QAccessibleInterface* editReaderFactory(const QString&, QObject* object) {
    auto* edit = qobject_cast<QLineEdit*>(object);
    if (edit && edit->property(kReadWhole).toBool()) return new EditReader(edit);
    return nullptr;
}

}  // namespace

void readWhole(QLineEdit* edit) {
    static const bool installed = (QAccessible::installFactory(editReaderFactory), true);
    (void)installed;
    edit->setProperty(kReadWhole, true);
    // One read while it was being made, as the toolkit's line edit or a plain widget, is read
    // afresh.
    if (!QAccessible::isActive()) return;
    if (QAccessibleInterface* read = QAccessible::queryAccessibleInterface(edit);
        read && !dynamic_cast<EditReader*>(read)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(read));
    }
}

}  // namespace forms
