// The viewport arithmetic in twips: the page layout and the paging of a focused box.

#include <gtest/gtest.h>

#include "forms/entry/ViewportMath.h"

using forms::entry::FrameSettings;
using forms::entry::layoutViewport;
using forms::entry::pageInto;
using forms::entry::ViewportInput;

namespace {

ViewportInput input(int pageW, int pageH, int contentW, int contentH, int hValue = 0,
                    int vValue = 0) {
    ViewportInput in;
    in.pageInnerWidth = pageW;
    in.pageInnerHeight = pageH;
    in.viewportBorderWidth = 30;
    in.viewportBorderHeight = 30;
    in.contentWidth = contentW;
    in.contentHeight = contentH;
    in.hValue = hValue;
    in.vValue = vValue;
    return in;
}

TEST(ViewportMath, LayoutOfTheViewportAndItsBars) {
    const auto l = layoutViewport(input(10830, 6000, 10800, 9480, 40, 500), FrameSettings{});
    EXPECT_EQ(l.contentLeft, -40);
    EXPECT_EQ(l.contentTop, -500);
    EXPECT_EQ(l.viewportLeft, 50);
    EXPECT_EQ(l.viewportWidth, 10730);
    EXPECT_EQ(l.viewportHeight, 5900);
    EXPECT_TRUE(l.vBarVisible);
    EXPECT_TRUE(l.hBarVisible);
    // Bars along the inner edges of the viewport, the corner box between their ends.
    EXPECT_EQ(l.hBarLeft, 0);
    EXPECT_EQ(l.hBarTop, 5870 - 255);
    EXPECT_EQ(l.hBarWidth, 10700 - 255);
    EXPECT_EQ(l.vBarLeft, 10700 - 255);
    EXPECT_EQ(l.vBarTop, 0);
    EXPECT_EQ(l.vBarHeight, 5870 - 255);
    EXPECT_EQ(l.cornerLeft, l.hBarWidth);
    EXPECT_EQ(l.cornerTop, l.hBarTop);
    EXPECT_EQ(l.cornerWidth, 255);
    EXPECT_EQ(l.cornerHeight, 255);
}

struct BarCase {
    const char* what;
    ViewportInput in;
    std::optional<int> vMax, vLarge, vSmall, hForChanges, hLarge, hSmall, hMax;
};

TEST(ViewportMath, BarMaximaAndChanges) {
    const BarCase cases[] = {
        // 3835 / 10 = 383.5 rounds to the even 384; 325 / 10 = 32.5 to 32. The kept horizontal
        // maximum reaches the right edge: 10800 - (10730 - 30) + 255.
        {"content larger both ways", input(10830, 6000, 10800, 9480), 3835, 384, 192, 325, 32, 16,
         355},
        // A negative maximum becomes 20 (changes 2 and 1); the kept horizontal one has no floor.
        {"content smaller both ways", input(12000, 10000, 10800, 4020), 20, 2, 1, 20, 2, 1, -815},
        // 34355 does not fit 16 bits: the bar keeps its maximum; the changes still fit.
        {"too tall for 16 bits", input(10830, 6000, 10800, 40000), std::nullopt, 3436, 1718, 325,
         32, 16, 355},
        // 9 / 20 = 0.45 rounds to 0, which a bar refuses.
        {"change rounding to 0", input(12000, 6000, 10800, 5654), 9, 1, std::nullopt, 20, 2, 1,
         -815},
    };
    for (const BarCase& c : cases) {
        const auto l = layoutViewport(c.in, FrameSettings{});
        EXPECT_EQ(l.vMax, c.vMax) << c.what;
        EXPECT_EQ(l.vLargeChange, c.vLarge) << c.what;
        EXPECT_EQ(l.vSmallChange, c.vSmall) << c.what;
        EXPECT_EQ(l.hMaxForChanges, c.hForChanges) << c.what;
        EXPECT_EQ(l.hLargeChange, c.hLarge) << c.what;
        EXPECT_EQ(l.hSmallChange, c.hSmall) << c.what;
        EXPECT_EQ(l.hMax, c.hMax) << c.what;
    }
    const auto small = layoutViewport(input(12000, 10000, 10800, 4020), FrameSettings{});
    EXPECT_FALSE(small.vBarVisible);
    EXPECT_FALSE(small.hBarVisible);
}

TEST(ViewportMath, CornerHeightIsASettingOfTheFrame) {
    FrameSettings s;
    s.cornerHeight = FrameSettings::CornerHeight::BarWidth;
    EXPECT_EQ(layoutViewport(input(10830, 6000, 10800, 9480), s).cornerHeight, 10700 - 255);
}

struct PageCase {
    const char* what;
    int nearEdge, farEdge, position, contentPos, viewport, content;
    bool backAtNearEdge;
    std::optional<int> to;
    int boxSize = 0;  // with the whole box brought into view
    int shownSize = 0;
};

TEST(ViewportMath, PagingABoxIntoView) {
    const PageCase cases[] = {
        {"inside the band", 0, 5900, 960, 0, 5900, 9480, false, std::nullopt},
        {"on the near edge", 0, 5900, 0, 0, 5900, 9480, false, std::nullopt},
        {"on the far edge", 0, 5900, 5900, 0, 5900, 9480, false, std::nullopt},
        {"on the near edge, paging back there", 3580, 9480, 3580, -3580, 5900, 9480, true, 0},
        {"on the far edge, paging back at the near one", 0, 5900, 5900, 0, 5900, 9480, true,
         std::nullopt},
        {"below: one viewport on", 0, 5900, 6300, 0, 5900, 20000, false, -5900},
        {"below: not past the content's bottom", 0, 5900, 6300, 0, 5900, 9480, false, -3580},
        {"two viewports below: still one", 0, 5900, 13000, 0, 5900, 20000, false, -5900},
        {"above: one viewport back", 11800, 17700, 6000, -11800, 5900, 20000, false, -5900},
        {"above: not past 0", 3580, 9480, 960, -3580, 5900, 9480, false, 0},
        // The whole box: one that runs past what the viewport shows pages on, no further than its
        // own top; one that fits stays; at the content's end nothing moves.
        {"whole box inside", 0, 5900, 5300, 0, 5900, 20000, false, std::nullopt, 300, 5615},
        {"whole box cut: on to its top", 0, 5900, 5400, 0, 5900, 20000, false, -5400, 300, 5615},
        {"whole box cut: to the content's end", 0, 5900, 5400, 0, 5900, 7440, false, -1540, 300,
         5615},
        {"whole box on the far edge", 0, 5900, 5900, 0, 5900, 20000, false, -5900, 300, 5615},
        {"whole box cut at the content's end", 1540, 7440, 7000, -1540, 5900, 7440, false,
         std::nullopt, 300, 5400},
        {"whole box below: one viewport as before", 0, 5900, 13000, 0, 5900, 20000, false, -5900,
         300, 5615},
        // Back (Shift+Tab to the box above the top edge): a whole viewport would leave the box
        // under the bar, wholly out of sight; the content stops where its bottom shows.
        {"whole box above: back until its bottom shows", 5950, 11850, 5700, -5950, 5900, 20000,
         false, -385, 300, 5615},
        {"whole box above: not past 0", 3580, 9480, 960, -3580, 5900, 9480, false, 0, 300, 5615},
        {"whole box above, larger than shown: back to its top", 6000, 11900, 5000, -6000, 5900,
         20000, false, -5000, 6000, 5615},
        {"whole box on the near edge, paging back there", 3580, 9480, 3580, -3580, 5900, 9480, true,
         0, 300, 5615},
        {"whole box on the near edge, paging back: its bottom at the end", 8000, 13900, 8000, -8000,
         5900, 20000, true, -2685, 300, 5615},
    };
    for (const PageCase& c : cases) {
        EXPECT_EQ(pageInto(c.nearEdge, c.farEdge, c.position, c.contentPos, c.viewport, c.content,
                           c.backAtNearEdge, c.boxSize, c.shownSize),
                  c.to)
            << c.what;
    }
}

}  // namespace
