#pragma once
// The names a screen reader reads for the controls of a window built by hand (the entry pages
// name theirs from their tables, entry/ReadNames.h): a control a clerk reaches that has no name of
// its own is named by the caption on its row (captionOnRow: the one rule of the windows built by
// hand and the entry pages), a label of the same container, and that label becomes its label
// (buddy). Names given before are kept.

#include <QString>
#include <vector>

class QWidget;

namespace forms {

// A place in twips (a window's pixel is 15 twips).
struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

// A caption as laid out: its place and its text as shown.
struct PlacedCaption {
    TwipsRect at;
    QString text;
};

// Whether a caption placed at `caption` stands on the row of a control placed at `control`: its
// middle lies within the control's first line (its top to 420 twips below it, or its bottom when
// it is higher). The one rule of "on the row", for a control's caption, the label of the line it
// stands on and the headings above it.
bool standsOnRow(const TwipsRect& control, const TwipsRect& caption);

// The caption on a control's row among `captions` (those of its container), its index or -1:
//  - one that stands on its row (standsOnRow), else one whose middle lies within 150 twips of
//    its first line (a question's caption just above a date box is not the date box's when the
//    box has a caption of its own on its row);
//  - of those, the nearest either side: one that ends left of the control's middle, or one that
//    begins right of the control (150 twips into it at most) within 600 twips of its edge, a
//    check box's caption; on a tie the one on the right;
//  - where the row has none, the nearest just above the control (its bottom at most two of its
//    heights and 120 twips above the control's top) that overlaps it across.
// A line's label ("A-5", "B-12", "C-3a", "A") and an empty caption are no caption.
int captionOnRow(const TwipsRect& control, const std::vector<PlacedCaption>& captions);

// Whether `caption` is a line's label: "A-5", "B-12", "C-3a", or a line's letter alone ("A").
bool isLineLabel(const QString& caption);

void nameByCaptions(QWidget* window);

// Names `control` for a screen reader, and the edit inside it that takes the focus (a text box's,
// a combo box's that can be typed in): the reader reads the name of the widget that has the focus.
void setReadName(QWidget* control, const QString& name);

// `container` read with only the children it shows: a control it hides (a button shown only
// when its list holds rows) is no control a reader reaches, nor a second one of the same name.
void readShownChildrenOnly(QWidget* container);

// A window of the program read as the top-level window it is (a frame, modal while the program
// holds it modal), a box the program raises on its own as a dialog: a reader says a frame's title
// and then the control with the focus when it is activated, where it reads a dialog's every
// caption. Every window calls it as it is made.
void readAsWindow(QWidget* window);

// `container` read as the group of the controls it holds, named `name`: a reader says it as the
// focus comes into it from outside (answers that share no frame of their own).
void readAsGroup(QWidget* container, const QString& name);

// A page of a window's tab strip, read as a page named by its tab: a reader says the page when
// the focus comes into it from elsewhere (a page change).
void nameAsPage(QWidget* page, const QString& caption);

}  // namespace forms
