#include "report/PagePainter.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <deque>

#include "vb/Format.h"

namespace report::detail {
namespace {

QString formatted(const vb::Date& d, const char* format) {
    return QString::fromStdString(vb::Format(vb::Variant(d), format));
}

QPen borderPen(const Control& c) {
    QPen pen(c.BorderColor());
    pen.setWidthF(std::max(1, c.BorderWidth()));
    return pen;
}

// The text an item shows: a label's with its tokens filled in; none for an item that shows no
// text (a line, a shape, an image).
QString shownText(const PageItem& it, const PageContext& ctx) {
    switch (it.control.Kind()) {
        case ControlKind::Label:
            return expandTokens(it.text, ctx);
        case ControlKind::TextBox:
        case ControlKind::Function:
            return it.text;
        default:
            return {};
    }
}

void paintText(QPainter& p, const PageItem& it, const PageContext& ctx) {
    const Control& c = it.control;
    if (c.BackStyle() == rptBkOpaque) p.fillRect(it.rect, c.BackColor());
    if (c.BorderStyle() == rptBSSolid) {
        p.setPen(borderPen(c));
        p.setBrush(Qt::NoBrush);
        p.drawRect(it.rect);
    }
    const QString text = shownText(it, ctx);
    if (text.isEmpty()) return;
    p.save();
    if (it.clip) p.setClipRect(it.rect, Qt::IntersectClip);
    p.setPen(c.ForeColor());
    drawWrapped(p, it.rect, c.Font().toQFont(), c.Alignment(), text);
    p.restore();
}

void paintItem(QPainter& p, const PageItem& it, const PageContext& ctx) {
    const Control& c = it.control;
    switch (c.Kind()) {
        case ControlKind::Label:
        case ControlKind::TextBox:
        case ControlKind::Function:
            paintText(p, it, ctx);
            break;
        case ControlKind::Line:
            p.setPen(borderPen(c));
            p.drawLine(it.rect.topLeft(), it.rect.bottomRight());
            break;
        case ControlKind::Shape:
            p.setPen(c.BorderStyle() == rptBSSolid ? borderPen(c) : QPen(Qt::NoPen));
            p.setBrush(c.BackStyle() == rptBkOpaque ? QBrush(c.BackColor()) : QBrush(Qt::NoBrush));
            if (c.Shape() == ShapeKind::Ellipse)
                p.drawEllipse(it.rect);
            else
                p.drawRect(it.rect);
            break;
        case ControlKind::Image: {
            if (c.Picture().isEmpty()) break;
            const QImage image(QDir(ctx.pictureFolder).filePath(c.Picture()));
            if (image.isNull()) break;
            QSizeF size = image.size();
            size.scale(it.rect.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(it.rect.topLeft(), size), image);
            break;
        }
    }
}

}  // namespace

QString expandTokens(const QString& text, const PageContext& ctx) {
    if (!text.contains(QLatin1Char('%'))) return text;
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch != QLatin1Char('%') || i + 1 >= text.size()) {
            out += ch;
            continue;
        }
        const QChar t = text[i + 1];
        QString r;
        bool token = true;
        switch (t.unicode()) {
            case 'p':
                r = QString::number(ctx.page);
                break;
            case 'P':
                r = QString::number(ctx.pageCount);
                break;
            case 'd':
                r = formatted(ctx.printed, "m/d/yyyy");
                break;
            case 'D':
                r = formatted(ctx.printed, "mmmm d, yyyy");
                break;
            case 't':
                r = formatted(ctx.printed, "h:nn AM/PM");
                break;
            case 'T':
                r = formatted(ctx.printed, "h:nn:ss AM/PM");
                break;
            case 'i':
                r = ctx.title;
                break;
            case '%':
                r = QStringLiteral("%");
                break;
            default:
                token = false;
                break;
        }
        if (token) {
            out += r;
            ++i;
        } else {
            out += ch;
        }
    }
    return out;
}

namespace {

bool bound(const PageItem& it) {
    return it.control.Kind() == ControlKind::TextBox && !it.control.DataField().isEmpty();
}

// The heading of the column a bound value at `cell` stands in: the nearest label above it
// across its middle, or nullptr.
const PageItem* headingOf(const Page& page, const QRectF& cell, const PageContext& context) {
    const double middle = cell.center().x();
    const PageItem* heading = nullptr;
    for (const PageItem& it : page.items) {
        if (it.control.Kind() != ControlKind::Label || it.rect.bottom() > cell.top() ||
            middle < it.rect.left() || middle > it.rect.right())
            continue;
        if (shownText(it, context).simplified().isEmpty() ||
            (heading && it.rect.bottom() <= heading->rect.bottom()))
            continue;
        heading = &it;
    }
    return heading;
}

// A value that shows an entry's mask with nothing typed in it ("__/__/____", a date not given).
bool emptyMask(const QString& text) {
    static const QRegularExpression mask(QStringLiteral("^[_/:.\\- ]*_[_/:.\\- ]*$"));
    return mask.match(text).hasMatch();
}

QString blankUnder(const PageItem* heading, const PageContext& context) {
    const QString caption = heading ? shownText(*heading, context).simplified() : QString();
    return caption.isEmpty() ? QStringLiteral("blank") : caption + QStringLiteral(" blank");
}

}  // namespace

std::vector<ReadLine> readingOrder(const Page& page, const PageContext& context) {
    struct Piece {
        QString text;
        QRectF rect;
        bool bound = false;
    };
    std::vector<Piece> pieces;
    // The headings of the page's columns of figures (each heads a bound value).
    std::vector<const PageItem*> headings;
    for (const PageItem& it : page.items) {
        QString text = shownText(it, context).simplified();
        if (bound(it)) {
            const PageItem* heading = headingOf(page, it.rect, context);
            if (heading && std::find(headings.begin(), headings.end(), heading) == headings.end())
                headings.push_back(heading);
            // A bound value that came out empty is read as "blank" after its column's heading, so
            // that a row read with one figure is not taken for a row with another. A date not
            // given shows its box's mask: the entry of its own line, read "blank" alone (the
            // label above it may be another line's answer, "No").
            if (emptyMask(text))
                text = QStringLiteral("blank");
            else if (text.isEmpty())
                text = blankUnder(heading, context);
        }
        if (!text.isEmpty()) pieces.push_back({text, it.rect, bound(it)});
    }
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.rect.top() < b.rect.top(); });
    // A line of text and the pieces it is read from; `reach` the height of the line itself, which
    // a piece that grows below it (a caption wrapped over three lines) does not widen.
    struct Band {
        ReadLine line;
        QRectF reach;
        std::vector<const Piece*> pieces;
    };
    std::vector<Band> bands;
    for (const Piece& p : pieces) {
        const double middle = p.rect.center().y();
        // A piece joins the line that holds its middle, or the one its top begins in.
        const bool within = !bands.empty() && middle <= bands.back().reach.bottom();
        const bool grows = !bands.empty() && p.rect.top() < bands.back().reach.center().y();
        if (!within && !grows) bands.push_back({{QString(), p.rect}, p.rect, {}});
        if (within) bands.back().reach |= p.rect;
        bands.back().line.rect |= p.rect;
        bands.back().pieces.push_back(&p);
    }
    // A line of figures that has none in a column of the page where the page prints no cell at
    // all (a cell the screen keeps closed): that column is read as blank too, where it stands.
    std::deque<Piece> blanks;
    for (Band& band : bands) {
        const bool figures = std::any_of(band.pieces.begin(), band.pieces.end(),
                                         [](const Piece* p) { return p->bound; });
        if (!figures) continue;
        for (const PageItem* heading : headings) {
            const QRectF column(heading->rect.left(), band.line.rect.top(), heading->rect.width(),
                                band.line.rect.height());
            // The column's nearest heading above the line is this one.
            if (heading->rect.bottom() > band.line.rect.top() ||
                headingOf(page, column, context) != heading)
                continue;
            const bool filled =
                std::any_of(band.pieces.begin(), band.pieces.end(), [&](const Piece* p) {
                    return p->rect.right() > column.left() && p->rect.left() < column.right();
                });
            if (filled) continue;
            blanks.push_back({blankUnder(heading, context), column, false});
            band.pieces.push_back(&blanks.back());
        }
    }
    std::vector<ReadLine> lines;
    lines.reserve(bands.size());
    for (Band& band : bands) {
        std::stable_sort(
            band.pieces.begin(), band.pieces.end(),
            [](const Piece* a, const Piece* b) { return a->rect.left() < b->rect.left(); });
        QStringList texts;
        for (const Piece* p : band.pieces) texts << p->text;
        band.line.text = texts.join(QLatin1Char('\t'));
        lines.push_back(std::move(band.line));
    }
    return lines;
}

void paintPage(QPainter& painter, const Page& page, const PageContext& context) {
    painter.save();
    for (const PageItem& it : page.items) paintItem(painter, it, context);
    painter.restore();
}

}  // namespace report::detail
