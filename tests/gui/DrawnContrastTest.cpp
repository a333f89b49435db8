// The contrast of closed figures and totals as the desktop draws them, at 96 dpi and at the
// desktop's larger font (144 dpi): a colour of 4.5:1 against its background is not enough where
// the strokes are smoothed and thin stems come out lighter. School District Attendance opened by
// keys, its window read from the screen: in a closed box (A-5 Elementary, closed for this
// district's grade span) and in a computed total, the darkest pixel of each glyph stands at 4.5:1
// or more against the box's background.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <map>

#include "forms/Palette.h"
#include "gui/DesktopWalk.h"

namespace gui {
namespace {

double contrast(const QColor& a, const QColor& b) {
    return forms::contrastRatio(a, b);
}

struct Glyph {
    int left;
    double darkest;  // contrast of its darkest pixel against the background
};

// The glyphs drawn in `inside` of `shot` on `back`: runs of columns holding a pixel apart from
// the background, each with its darkest pixel.
std::vector<Glyph> glyphsIn(const QImage& shot, const QRect& inside, const QColor& back) {
    std::vector<Glyph> glyphs;
    bool inGlyph = false;
    for (int x = inside.left(); x <= inside.right(); ++x) {
        double darkest = 1.0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            darkest = std::max(darkest, contrast(shot.pixelColor(x, y), back));
        const bool ink = darkest > 1.1;
        if (ink && !inGlyph) glyphs.push_back({x - inside.left(), darkest});
        if (ink && inGlyph) glyphs.back().darkest = std::max(glyphs.back().darkest, darkest);
        inGlyph = ink;
    }
    return glyphs;
}

// The colour most of `inside` has: the background the figure is drawn on.
QColor mostOf(const QImage& shot, const QRect& inside) {
    std::map<QRgb, int> count;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) ++count[shot.pixel(x, y)];
    const auto most =
        std::max_element(count.begin(), count.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    return QColor::fromRgb(most->first);
}

class DrawnContrast : public DesktopWalk, public ::testing::WithParamInterface<int> {
  protected:
    // The glyphs of the closed box `name` of `window` once the screen shows its figure (three
    // glyphs and more: "0.00"), and the box's background; the box's place is in the program's
    // pixels, the screen's larger by the font's scale.
    std::vector<Glyph> drawnFigure(qulonglong window, const char* name, QColor& back) {
        const double scale = GetParam() / 96.0;
        std::vector<Glyph> glyphs;
        QTemporaryDir dir;
        // A picture without a gamma of its own: the pixels as the server holds them.
        const QString picture = dir.filePath(QStringLiteral("screen.ppm"));
        const bool drawn = waitFor([&] {
            const auto snap = program_.snapshot();
            const Control* box = snap ? snap->control(window, QString::fromLatin1(name)) : nullptr;
            if (!box || box->enabled || !desktop_.screenshot(picture)) return false;
            const QImage shot(picture);
            const QRect at(QPoint(int(box->rect.left() * scale), int(box->rect.top() * scale)),
                           QPoint(int(box->rect.right() * scale), int(box->rect.bottom() * scale)));
            const int frame = int(std::ceil(3 * scale));
            const QRect inside = at.adjusted(frame, frame, -frame, -frame);
            if (shot.isNull() || !shot.rect().contains(inside)) return false;
            back = mostOf(shot, inside);
            glyphs = glyphsIn(shot, inside, back);
            return glyphs.size() >= 3;
        });
        if (!drawn) ADD_FAILURE() << name << ": no closed box showing a figure";
        return glyphs;
    }

    void expectReadable(qulonglong window, const char* name) {
        QColor back;
        for (const Glyph& g : drawnFigure(window, name, back)) {
            EXPECT_GE(g.darkest, 4.5)
                << name << " at " << GetParam() << " dpi: the glyph " << g.left
                << " pixels in reaches " << g.darkest << ":1 on " << back.name().toStdString();
        }
    }
};

TEST_P(DrawnContrast, EveryGlyphOfAClosedFigureAndATotalReachesFourAndAHalfToOne) {
    const int dpi = GetParam();
    if (dpi != 96) program_.setEnvironment("QT_FONT_DPI", QString::number(dpi));
    const Walk& w = walkOf("School District Attendance");
    const auto screen = openScreenByKeys(w);
    ASSERT_TRUE(screen);
    expectReadable(screen->id, "txtELEM_REGSCHL_GRADE9TO12");
    // The next page's ADA total.
    desktop_.key("ctrl+Next");
    expectReadable(screen->id, "txtHIGH_ADA_TOT");
}

INSTANTIATE_TEST_SUITE_P(Dpi, DrawnContrast, ::testing::Values(96, 144));

}  // namespace
}  // namespace gui
