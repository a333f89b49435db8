#pragma once
// A journal of what the program shows, for tests that drive the real program from outside it
// (key presses and clicks through the X server). Off unless ROLLWERK_UI_JOURNAL names a file:
// - every message box, input box and "Exception" dialog the presenter shows appends a line
//   "box<TAB>title<TAB>text" (input boxes "input", file dialogs "file");
// - every activation of a window of the program, once the window has dealt with it (its
//   activation notices shown and answered, or none due), appends "activated<TAB>title<TAB>",
//   "activated<TAB>title<TAB>back from its box" where the window got the activation back from a
//   box of its own (which is no new activation: it shows no notice);
// - every message box, input box and "Exception" dialog, once it takes Return, Space and Escape
//   (a moment after it shows: focus/TypeAhead.h), appends "keys<TAB>title<TAB>", and so does the
//   wait window once Escape gives up its wait (focus::offerGiveUp);
// - every tip a box shows for a refused key or paste (BoxTip.h) appends
//   "tip<TAB>box name<TAB>text";
// - every system beep appends "beep<TAB><TAB>";
// - while the file "<journal>.ask" exists, the program writes a snapshot of its visible windows
//   into "<journal>.snap" (written whole, then renamed) and removes the request:
//   "window<TAB>id<TAB>title<TAB>x<TAB>y<TAB>w<TAB>h<TAB>active",
//   "control<TAB>window
//   id<TAB>name<TAB>class<TAB>x<TAB>y<TAB>w<TAB>h<TAB>enabled<TAB>focus<TAB>text<TAB>decimals<TAB>checked<TAB>question"
//   for each visible named control (decimals: those a numeric box takes, -1 for other controls;
//   checked: 1 or 0 for an option button or check box, empty for other controls; question: the
//   name of the first button, in tab order, of an option button's question, empty for other
//   controls; the text of a tab strip: its tabs' captions between " | ", "*" before the current
//   one and "-" before a closed one; of a text view: its plain text) (a tool bar's button by its
//   action's name, a window's menu bar as "MenuBar"), and for each row in view of a table
//   "row<TAB>window id<TAB>table name<TAB>row<TAB>x<TAB>y<TAB>w<TAB>h<TAB>cells", the rectangle
//   being the row's record selector.
//   Positions are screen pixels; tabs, line ends and backslashes in texts are written as \t, \n and
//   \\.

#include <QString>

namespace forms {

// Starts the snapshot watch when the journal is on (after the QApplication exists).
void startUiJournal();
// Appends a line for a shown box (nothing when the journal is off).
void journalShown(const char* kind, const QString& title, const QString& text);

}  // namespace forms
