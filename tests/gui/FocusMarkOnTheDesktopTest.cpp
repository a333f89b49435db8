// The focus on the main window's two grids as the desktop shows it: the grid with the focus
// frames its current row so that it stands out plainly (a contrast of 3 or more against the
// grid's own background on the screen), and the other grid shows no frame.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "forms/Palette.h"
#include "gui/DesktopWalk.h"

namespace gui {
namespace {

// The contrast ratio of two colours as the accessibility guidelines measure it (1 to 21).
double contrast(const QColor& a, const QColor& b) {
    return forms::contrastRatio(a, b);
}

constexpr double kPlain = 3.0;

class FocusMarkOnTheDesktop : public DesktopWalk {
  protected:
    QImage screen() {
        const QString png = shots_.filePath(QStringLiteral("screen.png"));
        return desktop_.screenshot(png) ? QImage(png) : QImage();
    }

    // The left edge of the grid's current row (just right of its record selector) and the
    // grid's background below its rows.
    struct Edge {
        std::vector<QColor> edge;
        QColor background;
    };
    static std::optional<Edge> edgeOf(const QImage& shot, const Snapshot& s, qulonglong window,
                                      const QString& grid, const QString& rowText) {
        const GridRow* row = s.row(window, grid, rowText);
        const Control* control = s.control(window, grid);
        if (!row || !control || shot.isNull()) return std::nullopt;
        Edge e;
        e.background = shot.pixelColor(row->selector.right() + 40, control->rect.bottom() - 30);
        for (int dx = 1; dx <= 3; ++dx)
            e.edge.push_back(
                shot.pixelColor(row->selector.right() + dx, row->selector.center().y()));
        return e;
    }
    // How plainly one look of the edge differs from another (or from the background).
    static double plainest(const Edge& a, const std::vector<QColor>& b) {
        double best = 0;
        for (size_t i = 0; i < a.edge.size() && i < b.size(); ++i)
            best = std::max(best, contrast(a.edge[i], b[i]));
        return best;
    }
    static double againstBackground(const Edge& a) {
        return plainest(a, std::vector<QColor>(a.edge.size(), a.background));
    }

    QTemporaryDir shots_;
};

TEST_F(FocusMarkOnTheDesktop, TheGridWithTheFocusFramesItsRowAndTheOtherShowsNone) {
    ASSERT_TRUE(program_.start());
    const auto main = program_.logOn("Dana Whitfield");
    ASSERT_TRUE(main);
    main_ = *main;
    const QString lea = QStringLiteral("Larchmere Unified");
    const QString screenRow = QStringLiteral("School District Attendance");
    // The LEA's record selector opens the screen list; the LEA list keeps the focus.
    ASSERT_TRUE(program_.clickRow(main_.id, "dgLEA", lea));
    const auto opened = program_.waitForSnapshot([&](const Snapshot& s) {
        const Control* list = s.control(main_.id, "dgForms");
        const Control* focus = s.focused(main_.id);
        return list && list->enabled && focus && focus->name == "dgLEA" &&
               s.row(main_.id, "dgForms", screenRow);
    });
    ASSERT_TRUE(opened) << "the screen list did not open with the focus on the LEA list";

    // The screen with the focus on each grid in turn, once the grid has drawn it: its row
    // coloured, the other's not.
    const QString grids[] = {QStringLiteral("dgLEA"), QStringLiteral("dgForms")};
    const QString rows[] = {lea, screenRow};
    std::optional<Edge> edges[2][2];  // [grid with the focus][grid looked at]
    for (int f = 0; f < 2; ++f) {
        SCOPED_TRACE(grids[f].toStdString());
        ASSERT_TRUE(program_.tabTo(main_.id, grids[f]));
        const auto s = program_.waitForFocus(main_.id, grids[f]);
        ASSERT_TRUE(s);
        const bool drawn = waitFor([&] {
            const QImage shot = screen();
            for (int g = 0; g < 2; ++g) edges[f][g] = edgeOf(shot, *s, main_.id, grids[g], rows[g]);
            return edges[f][f] && edges[f][1 - f] && againstBackground(*edges[f][f]) >= kPlain &&
                   againstBackground(*edges[f][1 - f]) < kPlain;
        });
        ASSERT_TRUE(drawn) << "the grid with the focus does not show its row coloured";
    }
    // Each grid's row with the focus against the same row without it: the frame, plainly.
    for (int g = 0; g < 2; ++g) {
        const double differs = plainest(*edges[g][g], edges[1 - g][g]->edge);
        EXPECT_GE(differs, kPlain)
            << grids[g].toStdString()
            << ": the row with the focus differs from the row without it by " << differs;
        if (differs < kPlain) shot("unframed-" + grids[g].toStdString());
    }
}

}  // namespace
}  // namespace gui
