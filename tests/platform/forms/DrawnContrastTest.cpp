// Exploration.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <iostream>

#include "forms/NumBox.h"
#include "forms/OleColor.h"
#include "forms/Palette.h"
#include "forms/entry/BoxLook.h"

namespace {

// Draws a disabled number box, splits its picture into runs of neighbouring inked columns, and
// prints each run's strongest contrast with the background. The weakest of those peaks is printed
// last. The results go to stderr and an image file, to be read by eye.
TEST(DrawnContrast, Explore) {
    QWidget window;
    window.resize(400, 100);
    auto* box = new forms::NumBox(&window);
    box->setGeometry(10, 10, 120, 20);
    box->setFormat("#,##0.00;(#,##0.00)");
    box->setText("1234567.89");
    forms::entry::DisableControl(*box);
    window.show();
    QImage img = box->grab().toImage();
    img.save("/tmp/contrast/box96.png");
    // Every later comparison is against this one pixel, so it must lie clear of text and frame.
    const QColor back = img.pixelColor(3, img.height() / 2);
    // glyph columns
    double worst = 99;
    int x = 0;
    const int w = img.width();
    while (x < w) {
        auto inkCol = [&](int cx) {
            // Leaving out three rows at top and bottom keeps a horizontal border from joining all
            // columns into one run.
            for (int y = 3; y < img.height() - 3; ++y)
                if (img.pixelColor(cx, y) != back) return true;
            return false;
        };
        if (!inkCol(x)) {
            ++x;
            continue;
        }
        // The run is half-open: ink in columns 5 to 7 prints as 5-8. Touching glyphs count as one.
        int x0 = x;
        while (x < w && inkCol(x)) ++x;
        QColor darkest = back;
        double best = 1;
        for (int cx = x0; cx < x; ++cx)
            for (int y = 3; y < img.height() - 3; ++y) {
                const double r = forms::contrastRatio(img.pixelColor(cx, y), back);
                if (r > best) {
                    best = r;
                    darkest = img.pixelColor(cx, y);
                }
            }
        std::cerr << "glyph " << x0 << "-" << x << " darkest " << darkest.name().toStdString()
                  << " " << best << "\n";
        // Taking each run's peak keeps pale antialiased edges from counting; without any ink,
        // worst stays 99.
        worst = std::min(worst, best);
    }
    std::cerr << "back " << back.name().toStdString() << " worst " << worst << "\n";
}

}  // namespace
