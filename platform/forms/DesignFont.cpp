/*
 * Turns a point size into a whole pixel size, at least 1, for a font that can become the
 * application's default.
 */
#include "forms/DesignFont.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

#include "forms/Twips.h"

namespace forms {

QFont designFont(double points) {
    QFont font(QStringLiteral("Arial"));
    // Where Arial is missing, the hint steers font matching to another sans.
    font.setStyleHint(QFont::SansSerif);
    // A point is 20 twips.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 20 / kTwipsPerPixel))));
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void useDesignFont() {
    QApplication::setFont(designFont());
}

}  // namespace forms
