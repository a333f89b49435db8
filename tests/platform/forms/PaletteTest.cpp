// The program's palette against the contrast the accessibility guidelines ask of text (4.5:1): a
// table of the pairs the windows paint, text on its background, the toolkit's own and the grey of
// a closed box included. The toolkit's defaults fail three of them (its highlight, its disabled
// text on the window and on a closed box).

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>

#include "forms/OleColor.h"
#include "forms/Palette.h"

namespace {

TEST(Palette, EveryTextStandsAtLeastFourAndAHalfToOneAgainstWhatItIsPaintedOn) {
    const QPalette p = forms::readablePalette(QApplication::style()->standardPalette());
    const QColor closedBox = forms::toQColor(forms::kDisabledGrey, p);
    struct Pair {
        const char* what;
        QColor text;
        QColor background;
    };
    const Pair pairs[] = {
        {"a figure in an open box", p.color(QPalette::Active, QPalette::Text),
         p.color(QPalette::Active, QPalette::Base)},
        {"a caption on the window", p.color(QPalette::Active, QPalette::WindowText),
         p.color(QPalette::Active, QPalette::Window)},
        {"a button's caption", p.color(QPalette::Active, QPalette::ButtonText),
         p.color(QPalette::Active, QPalette::Button)},
        {"the selected row of a grid with the focus",
         p.color(QPalette::Active, QPalette::HighlightedText),
         p.color(QPalette::Active, QPalette::Highlight)},
        {"the selected row of a grid without it",
         p.color(QPalette::Inactive, QPalette::HighlightedText),
         p.color(QPalette::Inactive, QPalette::Highlight)},
        {"a closed figure or a computed total", p.color(QPalette::Disabled, QPalette::Text),
         closedBox},
        {"a placeholder cell's grey text", p.color(QPalette::Active, QPalette::PlaceholderText),
         closedBox},
        {"a caption of a page closed before Add New",
         p.color(QPalette::Disabled, QPalette::WindowText),
         p.color(QPalette::Disabled, QPalette::Window)},
        {"a closed box's figure on white", p.color(QPalette::Disabled, QPalette::Text),
         p.color(QPalette::Disabled, QPalette::Base)},
        {"a closed button's caption", p.color(QPalette::Disabled, QPalette::ButtonText),
         p.color(QPalette::Disabled, QPalette::Button)},
        {"a tip", p.color(QPalette::Active, QPalette::ToolTipText),
         p.color(QPalette::Active, QPalette::ToolTipBase)},
    };
    for (const Pair& pair : pairs) {
        const double ratio = forms::contrastRatio(pair.text, pair.background);
        EXPECT_GE(ratio, 4.5) << pair.what << ": " << pair.text.name().toStdString() << " on "
                              << pair.background.name().toStdString() << " is " << ratio << ":1";
    }
}

TEST(Palette, TheContrastRatioIsTheGuidelinesOne) {
    EXPECT_DOUBLE_EQ(forms::contrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(forms::contrastRatio(Qt::white, Qt::white), 1.0);
    EXPECT_NEAR(forms::contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
}

}  // namespace
