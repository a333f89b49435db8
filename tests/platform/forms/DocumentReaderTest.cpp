// A text shown for reading (help) as a screen reader reads it: a document whose lines are the
// lines the text lays out, each whole, a wrapped paragraph line by line and a paragraph's end a
// line's end; the caret the reader hears where the keys put it; the link the keys are on its one
// child, a link named by its text.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>

#include "forms/EditReader.h"

using namespace forms;

namespace {

// A text of links read as a document, shown with the focus; its keys' moves are followed once
// each key has acted.
struct LinkedText {
    QTextBrowser text;
    QAccessibleInterface* reader = nullptr;
    LinkedText(const QString& html, int width, int height) {
        readAsDocument(&text);
        text.setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
        text.setHtml(html);
        text.resize(width, height);
        text.show();
        text.setFocus();
        reader = QAccessible::queryAccessibleInterface(&text);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(&text, k, m);
        QCoreApplication::processEvents();
    }
    // The document's child: the link the keys are on, by its name.
    QString child() const {
        if (reader->childCount() == 0) return QStringLiteral("<none>");
        QAccessibleInterface* link = reader->child(0);
        if (!link) return QStringLiteral("<null>");
        EXPECT_EQ(link->role(), QAccessible::Link);
        EXPECT_EQ(reader->indexOfChild(link), 0);
        EXPECT_EQ(link->parent(), reader);
        return link->text(QAccessible::Name);
    }
};

TEST(DocumentReader, ReadsTheLinesAsTheTextLaysThemOutEachWhole) {
    QTextBrowser text;
    readAsDocument(&text);
    text.setHtml(QStringLiteral(
        "<h2>Logging On</h2><p>When the program starts it shows the Logon window. Choose your "
        "name in the list of contacts and press Logon. No password is asked.</p><p>Last.</p>"));
    text.resize(220, 400);
    text.show();
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&text);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->role(), QAccessible::Document);
    EXPECT_TRUE(reader->state().readOnly);
    QAccessibleTextInterface* read = reader->textInterface();
    ASSERT_TRUE(read);
    const QString all = text.toPlainText();
    EXPECT_EQ(read->text(0, read->characterCount()), all);

    // The lines as laid out: the paragraph wraps over several in this width.
    const QTextBlock paragraph = text.document()->findBlockByNumber(1);
    const QTextLayout* layout = paragraph.layout();
    ASSERT_GT(layout->lineCount(), 1);
    QStringList laidOut = {QStringLiteral("Logging On")};
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        laidOut << paragraph.text().mid(line.textStart(), line.textLength());
    }
    laidOut << QStringLiteral("Last.");
    // Line after line from the first, as a reader reads down; and at each line's first offset the
    // line itself, with a run of attributes over the whole text.
    int start = 0, end = 0;
    QString line = read->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
    for (qsizetype i = 0; i < laidOut.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(line, laidOut[i]);
        EXPECT_EQ(all.mid(start, end - start), line);
        EXPECT_EQ(read->textAtOffset(start, QAccessible::LineBoundary, &start, &end), line);
        int runStart = -1, runEnd = -1;
        read->attributes(start, &runStart, &runEnd);
        EXPECT_EQ(runStart, 0);
        EXPECT_EQ(runEnd, read->characterCount());
        const int at = start;
        line = read->textAfterOffset(at, QAccessible::LineBoundary, &start, &end);
        if (i > 0) {
            int before = 0, beforeEnd = 0;
            EXPECT_EQ(read->textBeforeOffset(at, QAccessible::LineBoundary, &before, &beforeEnd),
                      laidOut[i - 1]);
        }
    }
    EXPECT_TRUE(line.isEmpty()) << "a line after the last: " << line.toStdString();

    // The caret where the reader puts it, and where the keys put it.
    read->setCursorPosition(paragraph.position() + 5);
    EXPECT_EQ(text.textCursor().position(), paragraph.position() + 5);
    EXPECT_EQ(read->cursorPosition(), paragraph.position() + 5);
}

// The document's child as the keys go: Tab to each link whole, none once they leave it, nor for
// a selection of part of a link.
TEST(DocumentReader, TheLinkTheKeysAreOnIsItsOneChildNamedByItsText) {
    // A link within a paragraph, and links that are their list items' whole text.
    LinkedText shown(QStringLiteral("<p>See <a href=\"#one\">Logging on</a> first.</p><ul><li><a "
                                    "href=\"#two\">Printing</a></li><li><a "
                                    "href=\"#three\">Contacts</a></li></ul>"),
                     300, 200);
    ASSERT_TRUE(shown.reader);
    QTextBrowser& text = shown.text;
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { shown.key(k, m); };
    const auto child = [&] { return shown.child(); };
    EXPECT_EQ(child(), "<none>");
    key(Qt::Key_Tab);
    EXPECT_EQ(child(), "Logging on");
    key(Qt::Key_Tab);
    EXPECT_EQ(child(), "Printing");
    key(Qt::Key_Tab);
    EXPECT_EQ(child(), "Contacts");
    key(Qt::Key_Backtab);
    key(Qt::Key_Backtab);
    EXPECT_EQ(child(), "Logging on");
    // Left of the link: the caret in the text again.
    key(Qt::Key_Left);
    EXPECT_EQ(child(), "<none>");
    // A part of a link selected is no link the keys are on.
    key(Qt::Key_Right);
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(text.textCursor().selectedText().size(), 1);
    EXPECT_EQ(child(), "<none>");
}

// Tab and Shift+Tab go to the next and the previous link from where the caret reads (not the
// text's first link: help's contents come before every topic); Up and Down onto a line that is
// one link whole come to that link as Tab does, and onto a line of text leave the caret in it.
TEST(DocumentReader, TabGoesOnFromTheCaretAndALineThatIsALinkIsComeToAsTheLink) {
    LinkedText shown(
        QStringLiteral(
            "<ul><li><a href=\"#a\">Alpha</a></li><li><a href=\"#b\">Beta</a></li></ul>"
            "<h2>Printing</h2><p>Text of the topic.</p><p>See <a href=\"#c\">Logging on</a> "
            "first.</p><ul><li><a href=\"#d\">Gamma</a></li></ul>"),
        400, 300);
    ASSERT_TRUE(shown.reader);
    QTextBrowser& text = shown.text;
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { shown.key(k, m); };
    const auto child = [&] { return shown.child(); };
    const auto caretAt = [&](const QString& what) {
        QTextCursor c(text.document());
        c.setPosition(int(text.toPlainText().indexOf(what)));
        text.setTextCursor(c);
        QCoreApplication::processEvents();
    };

    struct Case {
        const char* name;
        QString from;  // where the caret reads
        Qt::Key key;
        QString link;  // the link the keys come to
    };
    const Case cases[] = {
        {"Tab from a topic's heading", "Printing", Qt::Key_Tab, "Logging on"},
        {"Tab from a line of text", "Text of", Qt::Key_Tab, "Logging on"},
        {"Shift+Tab from a topic's heading", "Printing", Qt::Key_Backtab, "Beta"},
        {"Tab from within a link", "ging on", Qt::Key_Tab, "Gamma"},
        {"Shift+Tab from within a link", "ging on", Qt::Key_Backtab, "Logging on"},
        {"Up from a heading onto a link's line", "Printing", Qt::Key_Up, "Beta"},
        {"Down onto a link's line", "See", Qt::Key_Down, "Gamma"},
        {"Down onto a line of text", "Printing", Qt::Key_Down, "<none>"},
        {"Down onto a line with a link in its text", "Text of", Qt::Key_Down, "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        caretAt(c.from);
        ASSERT_EQ(child(), "<none>");
        key(c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(child(), c.link);
        if (c.link != QLatin1String("<none>")) {
            EXPECT_EQ(text.textCursor().selectedText(), c.link);
        }
    }
    // From a link come to by Down, Down goes on to the next line and Tab to the next link.
    caretAt(QStringLiteral("Alpha"));
    key(Qt::Key_Down);
    EXPECT_EQ(child(), "Beta");
    key(Qt::Key_Down);
    EXPECT_EQ(child(), "<none>");
    key(Qt::Key_Up);
    key(Qt::Key_Tab);
    EXPECT_EQ(child(), "Logging on");
}

}  // namespace
