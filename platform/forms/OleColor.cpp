#include "forms/OleColor.h"

#include <QApplication>

namespace forms {

QPalette::ColorRole systemColorRole(int index) {
    switch (index) {
        case 0:
            return QPalette::Button;  // scroll bars
        case 1:
            return QPalette::Window;  // desktop
        case 2:
            return QPalette::Highlight;  // active title bar
        case 3:
            return QPalette::Mid;  // inactive title bar
        case 4:
            return QPalette::Window;  // menu bar
        case 5:
            return QPalette::Base;  // window background
        case 6:
            return QPalette::Shadow;  // window frame
        case 7:
            return QPalette::WindowText;  // menu text
        case 8:
            return QPalette::Text;  // window text
        case 9:
            return QPalette::HighlightedText;  // title bar text
        case 10:
        case 11:
            return QPalette::Window;  // borders
        case 12:
            return QPalette::Dark;  // application workspace
        case 13:
            return QPalette::Highlight;
        case 14:
            return QPalette::HighlightedText;
        case 15:
            return QPalette::Button;  // button face
        case 16:
            return QPalette::Dark;  // button shadow
        case 17:
            return QPalette::PlaceholderText;  // grey text
        case 18:
            return QPalette::ButtonText;
        case 19:
            return QPalette::WindowText;  // inactive title bar text
        case 20:
            return QPalette::Light;  // button highlight
        case 21:
            return QPalette::Shadow;  // 3D dark shadow
        case 22:
            return QPalette::Midlight;  // 3D light
        case 23:
            return QPalette::ToolTipText;
        case 24:
            return QPalette::ToolTipBase;
        default:
            return QPalette::Window;
    }
}

QColor toQColor(OleColor c, const QPalette& palette) {
    if (isSystemColor(c)) return palette.color(QPalette::Active, systemColorRole(c & 0xFF));
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QColor toQColor(OleColor c) {
    return toQColor(c, QApplication::palette());
}

OleColor fromQColor(const QColor& c) {
    return rgb(c.red(), c.green(), c.blue());
}

}  // namespace forms
