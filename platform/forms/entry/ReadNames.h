#pragma once
// What a screen reader calls the controls of an entry page, read from the page's own tables (its
// lines, boxes and labels as laid out), so that every page is named the same way without a word
// of its own:
//  - a figure box by its line label, its line's caption and the heading of its column:
//    "A-5 Grades 9 - 12, High School" (a part the page lacks is left out), its own name and no
//    label's, since a reader speaks a control's label in its name's place;
//  - another control (a check box, a list, a date or text box) by the caption on its row, by
//    the rule of every window (forms/Captions.h, captionOnRow);
//  - a question's answers by the question, the label whose access key leads to one of them.
// Captions are read as shown: without their access-key marks and a closing colon.

#include <QString>

#include "forms/Captions.h"
#include "forms/entry/PageSpec.h"

namespace forms::entry {

// A control's place in the content panel, in twips.
using Place = TwipsRect;

// The heading over a box's column: a label above the box whose middle lies within half a box's
// width of the box's middle (a section heading spanning the page is no column heading); the
// nearest such label when several stand above. nullptr when the page has none.
const LabelSpec* columnHeading(const PageSpec& laidOut, const Place& box);

// The caption on a control's row among the page's labels (captionOnRow), or nullptr.
const LabelSpec* rowCaption(const PageSpec& laidOut, const Place& control);

// The label whose access key leads to the option button `button` (its question), or nullptr.
const LabelSpec* questionOf(const PageSpec& laidOut, const char* button);

// The caption of a label as a reader speaks it.
QString spokenCaption(const char* caption);

// A figure box's name: "<line> <caption>, <column>", from a page whose lines are laid out.
QString boxReadName(const PageSpec& laidOut, const BoxSpec& box);
// The same from its parts: a box at `place` with the label and caption of its line ("" for
// none) and its tip, read in place of a caption it lacks; a box with neither (a line's unused
// cell) takes the caption on its row.
QString boxReadName(const PageSpec& laidOut, const Place& place, const char* lineLabel,
                    const char* lineCaption, const char* tip);

}  // namespace forms::entry
