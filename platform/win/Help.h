#pragma once
#include <QHash>
#include <QRect>
#include <QSet>
#include <QString>
#include <vector>

class QTextBrowser;

// The program's help: one HTML file of topics, each under an anchor, and beside it a map file of
// the same name with the suffix ".map" that gives the topic of each context number and keyword:
//   context <number> <anchor>
//   keyword <anchor> <keyword text>
// The help opens in one modeless help window, titled "Rollwerk Help", which every help call reuses:
// an ordinary window of the desktop, listed by its task bar and stacked as the clerk clicks, that
// takes its keys while a window of the program is modal and closes with the window it was asked
// from. It is placed for the window it is asked from (placeHelp), and placed again when asked from
// another window or where it covers that window's buttons, menus or focused control; moved aside
// by the clerk, it stays there otherwise. A screen reader reads its text as a document, line by
// line from the caret, which opens at the topic.
namespace win {

// The keyword of the topic that the main window's Help command opens.
inline constexpr char kMainHelpKeyword[] = "Calling a Help Topic by Keyword";

struct HelpFile {
    QString html;                      // the topics; empty when the file was not found
    QHash<qint32, QString> contexts;   // context number -> anchor
    QHash<QString, QString> keywords;  // keyword in lower case -> anchor
    QSet<QString> anchors;             // the anchors the topics define
};

// The file the program names, as found on disk: "\" read as "/", folder names matched without
// regard to case when the exact name is absent, and the name "kelphelp.hlp" read as the HTML file
// "kelphelp.html" in the same folder. Empty for an empty name.
QString ResolveHelpFile(const QString& file);

// Reads the topics' anchors and the map of a help file (named as for ResolveHelpFile).
HelpFile LoadHelpFile(const QString& file);

// Opens the help window at the topic of the keyword (letter case aside). A keyword without a topic
// opens the contents. False when the keyword has no topic or the file is missing; an empty file
// name shows nothing.
bool ShowHelpKeyword(const QString& file, const QString& keyword);

// Opens the help window at the topic of the context number. A number without a topic opens the
// contents. False when the number has no topic or the file is missing; an empty file name shows
// nothing.
bool ShowHelpContext(const QString& file, qint32 contextId);

// The help window's text (its window() the window), or nullptr while none was opened.
QTextBrowser* HelpWindow();

// Where help's window (its frame, of `size`) goes on the screen's `room`, asked from the window
// whose frame is `owner` (empty: none) with `kept` the places of its buttons, menus, row selectors
// and the control with the focus, and `page` those of the other controls of the page it shows:
// beside the window, to its right, else its left, where the room is (narrower, down to 400 wide,
// where the room beside it is narrower); else over none of `kept` where it can (the least of them
// otherwise), covering the least of `page` and then of the window there (smaller, down to
// 400 x 300, where that covers less). Whole in the room; its top level with the window's where it
// can be.
QRect placeHelp(QSize size, const QRect& room, const QRect& owner, const std::vector<QRect>& kept,
                const std::vector<QRect>& page = {});

}  // namespace win
