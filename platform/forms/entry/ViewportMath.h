#pragma once
// The arithmetic of an entry page's scrolling viewport, in twips: where the viewport, the content
// panel, the two scroll bars and the corner box go when the page is laid out, and where the
// content goes when a focused box lies outside the visible band. Kept apart from the widgets so
// that each rule can be checked by itself.
//
// Scroll-bar settings are 16-bit: a maximum or change that does not fit (or a change below 1,
// which a bar refuses) comes back empty, and the bar keeps what it had.

#include <optional>

#include "forms/entry/PageSpec.h"

namespace forms::entry {

struct ViewportInput {
    int pageInnerWidth = 0;
    int pageInnerHeight = 0;
    // The viewport's border: its outer size minus its inner size.
    int viewportBorderWidth = 0;
    int viewportBorderHeight = 0;
    int contentWidth = 0;
    int contentHeight = 0;
    int hBarHeight = 255;  // thickness of the horizontal bar
    int vBarWidth = 255;   // thickness of the vertical bar
    int hValue = 0;
    int vValue = 0;
};

struct ViewportLayout {
    int contentLeft = 0;
    int contentTop = 0;
    int viewportLeft = 0;
    int viewportWidth = 0;  // outer size
    int viewportHeight = 0;
    bool hBarVisible = false;
    bool vBarVisible = false;
    int hBarLeft = 0, hBarTop = 0, hBarWidth = 0;
    int vBarLeft = 0, vBarTop = 0, vBarHeight = 0;
    std::optional<int> vMax, vLargeChange, vSmallChange;
    std::optional<int> hLargeChange, hSmallChange;
    // The horizontal maximum: the one the changes are computed from, then the one the bar keeps
    // (the content's width beyond the viewport's inner width plus the vertical bar, so that the
    // right edge can be reached; no floor).
    std::optional<int> hMaxForChanges, hMax;
    int cornerLeft = 0, cornerTop = 0, cornerWidth = 0, cornerHeight = 0;
};

// The page layout (ResizeIt). The horizontal bar returns to 0, so contentLeft is always 0 after
// the bar has been reset; contentLeft here is the position from the bar's value before.
ViewportLayout layoutViewport(const ViewportInput& in, const FrameSettings& settings);

// Bringing a box into view along one axis (Vertical_Scroll, Horizontal_Scroll). The band is
// [nearEdge, farEdge] in content coordinates and `position` the box's near edge. A box strictly
// inside the band stays; one before it pages the content back by one viewport (not past 0), one
// after it pages on by one viewport (not past the content's far edge). With `backAtNearEdge` a
// box on the near edge also pages back. Returns the content's new position, or nothing.
//
// With a `boxSize`, a box that begins in the band but runs past what the viewport shows
// (`shownSize`, its inner size less the other bar) pages on as well, but never so far that its
// near edge leaves the viewport; and paging back goes no further than brings the box's far edge
// into what the viewport shows: the focused box is seen whole either way.
std::optional<int> pageInto(int nearEdge, int farEdge, int position, int contentPos,
                            int viewportSize, int contentSize, bool backAtNearEdge, int boxSize = 0,
                            int shownSize = 0);

// A computed bar value rounded to a whole number, halves to even; nothing outside 16 bits.
std::optional<int> barNumber(double value);

}  // namespace forms::entry
