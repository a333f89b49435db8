#pragma once
// What a screen reader reads of the program's own line edits: a figure box, a date box, the line
// of a text box. It is the toolkit's reading of a line edit (its name, its text, the caret and
// the selection, editable as a line edit is), but with the text's attributes one run over the
// whole text. The toolkit gives each offset a run that ends where it begins, and a reader that
// speaks a line run by run leaves out its last character: a box holding "0" was heard without
// its figure, "A-15" as "A-1".

class QLineEdit;

namespace forms {

// Reads `edit` so from now on; call it before the edit is first read (its constructor).
void readWhole(QLineEdit* edit);

}  // namespace forms
