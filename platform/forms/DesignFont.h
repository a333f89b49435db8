#pragma once
// The font the windows and pages were designed with: a sans of Arial's metrics (the layouts'
// twips were measured with it) at 8.25 points. At the layouts' 15 twips per pixel that is 11
// pixels; the size is set in pixels so that text keeps its proportion to the twips geometry
// whatever DPI the screen reports. Text is drawn without ligatures or other shaping
// substitutions, and fully hinted, so that a caption takes the same width on every machine.

#include <QFont>

namespace forms {

constexpr double kDesignPoints = 8.25;

QFont designFont(double points = kDesignPoints);

// Makes the design font the program's default, the font of every widget that sets none.
void useDesignFont();

}  // namespace forms
