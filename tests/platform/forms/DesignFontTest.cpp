// The design font: a sans of Arial's metrics at the layouts' 8.25 points, the default of every
// control that sets no font of its own.

#include <gtest/gtest.h>

#include <QFontInfo>

#include "forms/DesignFont.h"
#include "forms/Label.h"

TEST(DesignFont, ControlsTakeTheArialMetricSansAtTheLayoutsSize) {
    forms::useDesignFont();
    forms::Label label;
    EXPECT_EQ(QFontInfo(label.font()).family(), "Liberation Sans");
    EXPECT_EQ(label.font().pixelSize(), 11);  // 165 twips at 15 twips per pixel
    EXPECT_EQ(forms::designFont(6.75).pixelSize(), 9);
}
