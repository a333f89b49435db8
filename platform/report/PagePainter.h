#pragma once
// Paints laid-out pages. The painter works in twips from the paper's top left corner (the
// caller sets the scale for its device), so the preview, the printer and the PDF writer paint
// the same page the same way.

#include <QRectF>
#include <QString>
#include <vector>

#include "report/Paginator.h"
#include "vb/Date.h"

class QPainter;

namespace report::detail {

struct PageContext {
    int page = 1;  // 1-based
    int pageCount = 1;
    QString title;     // the report's caption (%i)
    vb::Date printed;  // one moment for every page of a job (%d %D %t %T)
    QString pictureFolder;
};

// The page tokens of labels: %p page, %P page count, %d date, %D long date, %t time, %T long
// time, %i the report's title, %% a percent sign. Other text stays as it is.
QString expandTokens(const QString& text, const PageContext& context);

void paintPage(QPainter& painter, const Page& page, const PageContext& context);

// One line of a page as a reader reads it: the texts painted on one band of the page, left to
// right with a tab between them, and the band (twips from the paper's top left corner).
struct ReadLine {
    QString text;
    QRectF rect;
};
// The texts a page paints (labels with their page tokens expanded, bound values), in reading
// order: line by line from the top, an item joining the line whose band holds its middle, or the
// one its top begins in where it grows below it (a caption wrapped over several lines). A
// bound value that is empty reads "<its column's heading> blank" ("Elementary blank"), and so does
// a column of figures a line of figures prints no cell in at all; a date not given (its box's mask,
// "__/__/____") reads "blank".
std::vector<ReadLine> readingOrder(const Page& page, const PageContext& context);

}  // namespace report::detail
