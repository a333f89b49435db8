#pragma once
// Positions and sizes are given in twips, as the windows were designed; the screen has 15 twips
// per pixel.

#include <cmath>

namespace forms {

constexpr int kTwipsPerPixel = 15;

inline int twipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}
inline int pixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

}  // namespace forms
