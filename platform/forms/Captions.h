#pragma once
// The names a screen reader reads for the controls of a window built by hand (the entry pages
// name theirs from their tables, entry/ReadNames.h): a control a clerk reaches that has no name of
// its own is named by the caption beside it, a label of the same container on its row (the
// nearest one left of it, or one just right of a check box), and that label becomes its label
// (buddy). Names given before are kept.

#include <QString>

class QWidget;

namespace forms {

void nameByCaptions(QWidget* window);

// Names `control` for a screen reader, and the edit inside it that takes the focus (a text box's,
// a combo box's that can be typed in): the reader reads the name of the widget that has the focus.
void setReadName(QWidget* control, const QString& name);

}  // namespace forms
