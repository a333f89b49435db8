#pragma once
// What the program's file dialogs (the toolkit's own, QtPresenter.cpp) list and how they show it.
//   - Filters come as the windows' filters write them ("Text (*.txt)|*.txt|All Files (*.*)|*.*"),
//     each pattern meaning what it means there: "*.*" is every file, "name*.*" takes the name
//     with or without an extension, and "name*." the name without one (a certified export file's
//     name has none, so its filter lists no copy of it with an extension).
//   - The list shows whole names and dates: the name and date columns are as wide as the longest
//     they show, and the dialog widens to them, within the screen. A name still cut (a screen too
//     narrow) shows whole as its tool tip.

#include <QStringList>

class QFileDialog;

namespace forms {

// Gives `dialog` the filters of `vbFilter` and selects the one numbered `filterIndex` (from 1);
// answers them as the dialog names them (none for an empty filter):
// "Text (*.txt)|*.txt|All (*.*)|*.*" -> "Text (*.txt)" and "All (*)"; a filter of names without
// an extension shows its patterns without the dot.
QStringList setNameFilters(QFileDialog& dialog, const QString& vbFilter, int filterIndex);

// Whole names and dates in the dialog's list, as they come in; tool tips for names still cut.
void fitColumns(QFileDialog& dialog);

}  // namespace forms
