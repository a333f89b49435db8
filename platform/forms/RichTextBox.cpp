#include "forms/RichTextBox.h"

#include <QFile>
#include <QPainter>
#include <QTextCursor>

#include "files/WorkFile.h"
#include "forms/KeyEvents.h"
#include "vb/Err.h"

namespace forms {

namespace {

// The document's cost is per block: a log of twenty thousand lines made as as many paragraphs
// takes tens of milliseconds to hold. Lines are held this many to a block, those inside a block
// ended by line separators, which show, move the caret, wrap and read back (Text, a copy, a
// selection) as the line breaks they stand for.
constexpr int kLinesPerBlock = 16;

QString linesInBlocks(const QString& text) {
    QString held(text.size(), Qt::Uninitialized);
    QChar* out = held.data();
    const QChar* in = text.constData();
    const QChar* const end = in + text.size();
    int line = 0;
    for (; in != end; ++in) {
        const char16_t c = in->unicode();
        // A line ends at LF, CR LF, CR or a paragraph separator, as in the document's own
        // reading of plain text.
        if (c != u'\n' && c != u'\r' && c != QChar::ParagraphSeparator) {
            *out++ = *in;
            continue;
        }
        if (c == u'\r' && in + 1 != end && in[1] == u'\n') ++in;
        *out++ = ++line % kLinesPerBlock ? QChar(QChar::LineSeparator) : QChar(u'\n');
    }
    held.truncate(out - held.constData());
    return held;
}

}  // namespace

RichTextBox::RichTextBox(QWidget* parent) : Ctl<QTextEdit>(parent) {
    setAcceptRichText(false);
    setTabChangesFocus(true);
    connect(this, &QTextEdit::textChanged, this, [this] { emit Change(); });
}

void RichTextBox::setLocked(bool locked) {
    setReadOnly(locked);
    // Read-only, the toolkit hides the caret and lets the mouse alone select.
    if (locked) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void RichTextBox::setText(const QString& text) {
    setPlainText(linesInBlocks(text));
}

int RichTextBox::SelStart() const {
    return textCursor().selectionStart();
}

void RichTextBox::setSelStart(int start) {
    QTextCursor c = textCursor();
    c.setPosition(std::clamp(start, 0, static_cast<int>(toPlainText().size())));
    setTextCursor(c);
}

int RichTextBox::SelLength() const {
    QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void RichTextBox::setSelLength(int length) {
    QTextCursor c = textCursor();
    int start = c.selectionStart();
    int end = std::clamp(start + length, start, static_cast<int>(toPlainText().size()));
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextBox::SelText() const {
    // The document's paragraph and line separators read back as the line breaks they stand for.
    return textCursor()
        .selectedText()
        .replace(QChar::ParagraphSeparator, '\n')
        .replace(QChar::LineSeparator, '\n');
}

void RichTextBox::setSelText(const QString& text) {
    textCursor().insertText(text);
}

void RichTextBox::LoadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw vb::Err(75, "Path/File access error");
    setText(QString::fromUtf8(f.readAll()));
}

void RichTextBox::SaveFile(const QString& path) const {
    // Whole or not at all (files/WorkFile.h): an earlier file is replaced only by the new one.
    const QByteArray bytes = toPlainText().toUtf8();
    if (files::WriteWhole(QFile::encodeName(path).toStdString(), bytes.constData(),
                          size_t(bytes.size()), 0600) != 0)
        throw vb::Err(75, "Path/File access error");
}

void RichTextBox::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    update();  // the frame's focus mark
    if (isFocusMove(event)) emit GotFocus();
}

void RichTextBox::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    update();
    if (isFocusMove(event)) emit LostFocus();
}

bool RichTextBox::event(QEvent* event) {
    const bool handled = QTextEdit::event(event);
    // The style marks a focused line box by its frame, in the highlight colour, and a text box
    // of several lines not at all: this box is marked as a line box is (its caret alone is a
    // thin line a clerk looks for).
    if (event->type() == QEvent::Paint && hasFocus() && frameShape() != QFrame::NoFrame) {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Highlight));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    return handled;
}

}  // namespace forms
