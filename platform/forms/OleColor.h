#pragma once
// Colours as the windows give them: 0x00BBGGRR for a fixed colour (&H00C0C0C0 is light grey) and
// 0x800000nn for the system colour with index nn (&H80000005 is the window background). System
// colours follow the application palette, so they change with it.

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace forms {

using OleColor = uint32_t;

constexpr OleColor rgb(int red, int green, int blue) {
    return static_cast<OleColor>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

// The system colours the windows use.
namespace syscolor {
constexpr OleColor ScrollBars = 0x80000000;
constexpr OleColor Desktop = 0x80000001;
constexpr OleColor ActiveTitleBar = 0x80000002;
constexpr OleColor MenuBar = 0x80000004;
constexpr OleColor WindowBackground = 0x80000005;
constexpr OleColor WindowText = 0x80000008;
constexpr OleColor Highlight = 0x8000000D;
constexpr OleColor HighlightText = 0x8000000E;
constexpr OleColor ButtonFace = 0x8000000F;
constexpr OleColor ButtonShadow = 0x80000010;
constexpr OleColor GrayText = 0x80000011;
constexpr OleColor ButtonText = 0x80000012;
constexpr OleColor InfoText = 0x80000017;
constexpr OleColor InfoBackground = 0x80000018;
}  // namespace syscolor

constexpr OleColor kDisabledGrey = 0x00C0C0C0;

inline bool isSystemColor(OleColor c) {
    return (c & 0x80000000u) != 0;
}

// The palette role that stands for a system colour index (5 -> Base, 15 -> Button, ...).
QPalette::ColorRole systemColorRole(int index);

// The colour to paint; system colours are read from `palette` (the application's by default).
QColor toQColor(OleColor c);
QColor toQColor(OleColor c, const QPalette& palette);

// The fixed colour of a QColor (alpha dropped).
OleColor fromQColor(const QColor& c);

}  // namespace forms
