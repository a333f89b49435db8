#include "forms/entry/ViewportMath.h"

#include <algorithm>
#include <cmath>

namespace forms::entry {

std::optional<int> barNumber(double value) {
    const double rounded = std::nearbyint(value);  // the default mode rounds halves to even
    if (rounded < -32768 || rounded > 32767) return std::nullopt;
    return static_cast<int>(rounded);
}

namespace {

// A large or small change: the bar refuses one below 1.
std::optional<int> change(double value) {
    auto n = barNumber(value);
    if (n && *n < 1) return std::nullopt;
    return n;
}

}  // namespace

ViewportLayout layoutViewport(const ViewportInput& in, const FrameSettings& s) {
    ViewportLayout out;
    out.contentLeft = -in.hValue;
    out.contentTop = -in.vValue;
    out.viewportLeft = s.viewportLeft;
    out.viewportWidth = in.pageInnerWidth - s.viewportMargin;
    out.viewportHeight = in.pageInnerHeight - s.viewportMargin;
    out.vBarVisible = in.contentHeight > out.viewportHeight;
    out.hBarVisible = in.contentWidth > out.viewportWidth;

    const int innerWidth = out.viewportWidth - in.viewportBorderWidth;
    const int innerHeight = out.viewportHeight - in.viewportBorderHeight;
    out.hBarWidth = innerWidth - in.vBarWidth;
    out.vBarHeight = innerHeight - in.hBarHeight;
    out.hBarLeft = 0;
    out.hBarTop = innerHeight - in.hBarHeight;
    out.vBarLeft = innerWidth - in.vBarWidth;
    out.vBarTop = 0;

    int vMax = in.contentHeight - out.viewportHeight + in.hBarHeight;
    int hMax = in.contentWidth - out.viewportWidth + in.vBarWidth;
    if (vMax < 0) vMax = 20;
    if (hMax < 0) hMax = 20;
    out.vMax = barNumber(vMax);
    out.hMaxForChanges = barNumber(hMax);
    out.vLargeChange = change(vMax / 10.0);
    out.vSmallChange = change(vMax / 20.0);
    out.hLargeChange = change(hMax / 10.0);
    out.hSmallChange = change(hMax / 20.0);
    out.hMax = barNumber(in.contentWidth - innerWidth + in.vBarWidth);

    out.cornerTop = out.hBarTop;
    out.cornerLeft = out.hBarWidth;
    out.cornerWidth = in.vBarWidth;
    out.cornerHeight =
        s.cornerHeight == FrameSettings::CornerHeight::BarWidth ? out.hBarWidth : in.hBarHeight;
    return out;
}

std::optional<int> pageInto(int nearEdge, int farEdge, int position, int contentPos,
                            int viewportSize, int contentSize, bool backAtNearEdge, int boxSize,
                            int shownSize) {
    const bool cut =
        boxSize > 0 && position >= nearEdge && position + boxSize > nearEdge + shownSize;
    if (nearEdge < position && position < farEdge && !cut) return std::nullopt;
    if (position < nearEdge || (backAtNearEdge && position == nearEdge)) {
        int p = contentPos + viewportSize;
        if (boxSize > 0) {
            // No further back than shows the box's far edge at the end of what the viewport
            // shows (its near edge at the start, for a box larger than that).
            const int limit = std::max(shownSize - position - boxSize, -position);
            if (p > limit) p = limit;
            if (p <= contentPos) return std::nullopt;
        }
        if (p > 0) p = 0;
        return p;
    }
    if (position > farEdge || cut) {
        int p = contentPos - viewportSize;
        const int bound = viewportSize - contentSize;
        if (p < bound) p = bound;
        if (position <= farEdge) {
            // Cut at the far edge only: as far as the box's near edge, and no move back.
            if (p < -position) p = -position;
            if (p >= contentPos) return std::nullopt;
        }
        return p;
    }
    return std::nullopt;
}

}  // namespace forms::entry
