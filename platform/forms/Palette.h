#pragma once
// The program's colours where the toolkit's own fall short of the contrast the accessibility
// guidelines ask of text (4.5:1): the highlight of a selected row, disabled text (closed figures,
// computed totals, the captions of a page closed before Add New) and grey text. Every other colour
// stays the toolkit's. The one home of the program's palette and of its contrast rules: the
// application sets the palette at start; a control given its own back colour takes its disabled
// text from readableDisabledText.

#include <QColor>
#include <QFont>
#include <QPalette>

namespace forms {

// `base` with the program's colours.
QPalette readablePalette(QPalette base);

// The contrast ratio of two colours as the guidelines measure it (1 to 21).
double contrastRatio(const QColor& a, const QColor& b);

// The style's grey for disabled text, darkened (or lightened on a dark back colour) until it
// reads against `back`: a box closed on a back colour of its own still shows its figure, as a
// total box must.
QColor readableDisabledText(QColor text, const QColor& back);

// `font` as a closed box draws its figure in: without smoothing, so that every stem fills whole
// pixels of the disabled text colour. Smoothed, the thin stems of a figure at the design size
// come out lighter than the colour, 3.7:1 on a closed box's grey as drawn at 96 dpi.
QFont closedFigureFont(QFont font);

}  // namespace forms
