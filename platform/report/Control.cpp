#include "report/Control.h"

#include <cmath>

#include <QFontInfo>

namespace report {

namespace {

// The faces the layouts are designed in, and the families with their metrics that tools/deps
// installs. The installed family is asked for first, so that every machine measures and draws
// the same glyphs whatever its own font configuration substitutes for the design name.
struct MetricTwin {
    const char* design;
    const char* installed;
};
constexpr MetricTwin kTwins[] = {
    {"Arial", "Liberation Sans"},         {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"}, {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},       {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
};

QStringList familiesFor(const QString& name) {
    for (const MetricTwin& t : kTwins)
        if (name.compare(QLatin1String(t.design), Qt::CaseInsensitive) == 0)
            return {QString::fromLatin1(t.installed), name};
    return {name, QStringLiteral("Liberation Sans")};
}

}  // namespace

QFont FontSpec::toQFont() const {
    QFont f;
    f.setFamilies(familiesFor(name));
    // Twip units: 20 twips to the point. Painters draw in twips under a scaling transform.
    f.setPixelSize(std::max(1, int(std::lround(size * 20))));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // The same metrics on the screen, the printer and the PDF writer, so that what the paginator
    // measured is what gets painted.
    f.setHintingPreference(QFont::PreferNoHinting);
    // One glyph per character: no ligatures or other substitutions, so that the text layer of a
    // PDF (searched, copied) holds the captions and values as typed ("fi", not U+FB01).
    f.setStyleStrategy(QFont::PreferNoShaping);
    if (fixedPitch) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::TypeWriter, QFont::PreferNoShaping);
        // A name that resolves to a proportional face gives way to a fixed-pitch one: the
        // layouts that ask for it line figures up in columns by character count.
        if (!QFontInfo(f).fixedPitch())
            f.setFamilies(familiesFor(QStringLiteral("Courier New"))
                          << QStringLiteral("monospace"));
    }
    return f;
}

Control::Control(ControlKind kind, const QString& name) : kind_(kind), name_(name) {
    if (kind == ControlKind::Shape) borderStyle_ = rptBSSolid;
}

}  // namespace report
