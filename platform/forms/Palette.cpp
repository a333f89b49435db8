// The program's palette (Palette.h).
#include "forms/Palette.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <utility>

namespace forms {

namespace {

double luminance(const QColor& c) {
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableDisabledText(QColor text, const QColor& back) {
    // Worked out once per pair of colours: a page colours hundreds of boxes with the same two.
    static QHash<std::pair<QRgb, QRgb>, QColor> found;
    const std::pair<QRgb, QRgb> key{text.rgba(), back.rgba()};
    if (auto it = found.constFind(key); it != found.constEnd()) return *it;
    constexpr double kMinimum = 4.5;
    const bool darken = luminance(back) > 0.18;
    for (int step = 0; step < 40 && contrastRatio(text, back) < kMinimum; ++step) {
        text = darken ? text.darker(110) : text.lighter(110);
        if (!darken && text.value() == 0) text = QColor(0x40, 0x40, 0x40);
    }
    found.insert(key, text);
    return text;
}

QFont closedFigureFont(QFont font) {
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoAntialias));
    return font;
}

QPalette readablePalette(QPalette p) {
    // A blue under white text at 5.5:1, where the toolkit's lighter blue gives 3.7:1; light
    // enough that the focus mark's dark frame still stands out on it (3.8:1).
    const QColor highlight(0x2a, 0x6a, 0xb0);
    // Disabled text dark enough for the grey of a closed box (0xC0C0C0): 4.8:1 there, 7:1 and
    // more on the window and on white; still apart from the black of open text.
    const QColor disabledText(0x4a, 0x4a, 0x4a);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Highlight, highlight);
        p.setColor(g, QPalette::HighlightedText, Qt::white);
        p.setColor(g, QPalette::PlaceholderText, disabledText);
    }
    for (QPalette::ColorRole r : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, disabledText);
    return p;
}

}  // namespace forms
