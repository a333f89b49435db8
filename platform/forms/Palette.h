#pragma once
// The program's colours where the toolkit's own fall short of the contrast the accessibility
// guidelines ask of text (4.5:1): the highlight of a selected row, disabled text (closed figures,
// computed totals, the captions of a page closed before Add New) and grey text. Every other colour
// stays the toolkit's. The one home of the program's palette; the application sets it at start.

#include <QColor>
#include <QPalette>

namespace forms {

// `base` with the program's colours.
QPalette readablePalette(QPalette base);

// The contrast ratio of two colours as the guidelines measure it (1 to 21).
double contrastRatio(const QColor& a, const QColor& b);

}  // namespace forms
