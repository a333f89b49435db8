#include "report/Control.h"

#include <cmath>

#include <QFontInfo>

namespace report {

QFont FontSpec::toQFont() const {
    QFont f(name);
    // Twip units: 20 twips to the point. Painters draw in twips under a scaling transform.
    f.setPixelSize(std::max(1, int(std::lround(size * 20))));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // The same metrics on the screen, the printer and the PDF writer, so that what the paginator
    // measured is what gets painted.
    f.setHintingPreference(QFont::PreferNoHinting);
    if (fixedPitch) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::TypeWriter);
        // A name that resolves to a proportional face gives way to a fixed-pitch one: the
        // layouts that ask for it line figures up in columns by character count.
        if (!QFontInfo(f).fixedPitch())
            f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("monospace")});
    }
    return f;
}

Control::Control(ControlKind kind, const QString& name) : kind_(kind), name_(name) {
    if (kind == ControlKind::Shape) borderStyle_ = rptBSSolid;
}

}  // namespace report
