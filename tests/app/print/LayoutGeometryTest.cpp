// Every report layout of app/print/reports as it prints, in the design fonts: each control lies
// inside the printable width of its paper, each caption fits its box (or the box grows), the
// labels the print fills with an LEA's names fit the longest names of the demo directory, and no
// two texts of a section overlap unless the design lays one over the other.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontMetricsF>

#include "report/Control.h"
#include "report/Layout.h"
#include "report/Paginator.h"
#include "report/Section.h"

namespace {

constexpr double kTolerance = 1.0;  // twips

// Controls the design lays over others: the county-program print's "0.00" labels stand on the
// track cells they replace for a school without tracks.
bool overlaidByDesign(const QString& report, const report::Control& a, const report::Control& b) {
    auto zeroLabel = [](const report::Control& c) {
        return c.Name().startsWith(QLatin1String("lblScics"), Qt::CaseInsensitive);
    };
    return report == QLatin1String("rptSciCsTrack") && (zeroLabel(a) || zeroLabel(b));
}

bool isText(const report::Control& c) {
    return c.Kind() == report::ControlKind::Label || c.Kind() == report::ControlKind::TextBox ||
           c.Kind() == report::ControlKind::Function;
}

// The caption as printed: page tokens at their widest.
QString printed(QString caption, const QString& reportCaption) {
    caption.replace(QLatin1String("%%"), QLatin1String("\x01"));
    caption.replace(QLatin1String("%p"), QLatin1String("88"));
    caption.replace(QLatin1String("%P"), QLatin1String("88"));
    caption.replace(QLatin1String("%d"), QLatin1String("12/28/2004"));
    caption.replace(QLatin1String("%D"), QLatin1String("Wednesday, December 29, 2004"));
    caption.replace(QLatin1String("%t"), QLatin1String("12:59 PM"));
    caption.replace(QLatin1String("%T"), QLatin1String("12:59:59 PM"));
    caption.replace(QLatin1String("%i"), reportCaption);
    caption.replace(QLatin1String("\x01"), QLatin1String("%"));
    caption.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return caption;
}

// A caption the print replaces (the control's own name, as the designs leave them).
bool placeholder(const report::Control& c) {
    return c.Caption().compare(c.Name(), Qt::CaseInsensitive) == 0;
}

double heightOf(const report::Control& c, const QString& text) {
    return report::detail::wrappedHeight(c.Font().toQFont(), c.Width(), c.Alignment(), text);
}

// Where a control's text can stand: for a caption of its own, the width it takes at its
// alignment (labels of one row aligned left, centred and right share it); else the whole box.
QRectF inked(const report::Control& c, const QString& reportCaption) {
    const QRectF box(c.Left(), c.Top(), c.Width(), c.Height());
    if (c.Kind() != report::ControlKind::Label || placeholder(c) || c.Caption().isEmpty() ||
        c.BackStyle() == report::rptBkOpaque)
        return box;
    const QFontMetricsF fm(c.Font().toQFont());
    double width = 0;
    for (const QString& line : printed(c.Caption(), reportCaption).split('\n'))
        width = std::max(width, fm.horizontalAdvance(line));
    width = std::min(width, box.width());
    double left = box.left();
    if (c.Alignment() == report::rptJustifyRight) left = box.right() - width;
    if (c.Alignment() == report::rptJustifyCenter) left = box.center().x() - width / 2;
    return QRectF(left, box.top(), width, box.height());
}

// The longest texts the print puts into the page header's LEA labels.
const std::vector<std::pair<const char*, QString>>& filledLabels() {
    static const std::vector<std::pair<const char*, QString>> labels = {
        {"lblDistrictName", QStringLiteral("District: Larchmere County Office of Education : "
                                           "Larchmere County Community Charter")},
        {"lblCountyName", QStringLiteral("County: Larchmere County")},
    };
    return labels;
}

TEST(LayoutGeometry, EveryControlLiesOnItsPaperItsTextFitsAndTextsDoNotOverlap) {
    const QDir source(RW_SOURCE_DIR "/app/print/reports");
    report::setLayoutFolder(source.path());
    QStringList faults;
    for (const QString& file : source.entryList({"*.json"}, QDir::Files, QDir::Name)) {
        const QString name = file.chopped(5);
        const report::Definition def = report::loadLayout(name);
        const bool landscape = def.orientation == report::rptOrientLandscape;
        const int paper = landscape ? def.page.paperHeight : def.page.paperWidth;
        const int printable = paper - def.page.leftMargin - def.page.rightMargin;
        for (const auto& section : def.sections) {
            const QString where = name + "." + section->Name() + ".";
            std::vector<const report::Control*> texts;
            for (const report::Control& c : section->Controls()) {
                if (!c.Visible()) continue;
                const int right = c.Kind() == report::ControlKind::Line
                                      ? std::max(c.Left(), c.Left() + c.Width())
                                      : c.Left() + c.Width();
                if (c.Left() < 0 || right > printable + kTolerance)
                    faults << where + c.Name() + QStringLiteral(" reaches %1 of %2").arg(right).arg(printable);
                if (!isText(c)) continue;
                texts.push_back(&c);
                if (c.Kind() != report::ControlKind::Label || c.CanGrow()) continue;
                for (const auto& [label, text] : filledLabels()) {
                    if (c.Name().compare(QLatin1String(label), Qt::CaseInsensitive) == 0 &&
                        heightOf(c, text) > c.Height() + kTolerance)
                        faults << where + c.Name() + " cuts \"" + text + "\"";
                }
                if (placeholder(c) || c.Caption().isEmpty()) continue;
                const QString text = printed(c.Caption(), def.caption);
                if (heightOf(c, text) > c.Height() + kTolerance)
                    faults << where + c.Name() + " cuts \"" + text + "\"";
            }
            for (size_t i = 0; i < texts.size(); ++i) {
                for (size_t j = i + 1; j < texts.size(); ++j) {
                    const report::Control& a = *texts[i];
                    const report::Control& b = *texts[j];
                    const QRectF both = inked(a, def.caption).intersected(inked(b, def.caption));
                    if (both.width() <= kTolerance || both.height() <= kTolerance) continue;
                    if (overlaidByDesign(name, a, b)) continue;
                    faults << where + a.Name() + " overlaps " + b.Name();
                }
            }
        }
    }
    report::setLayoutFolder(QString());
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n"
                                  << faults.join('\n').toStdString();
}

}  // namespace
