#pragma once
// Lays a report's sections out over its data, page by page. The one layout that the preview,
// the printer and the PDF writer all paint.
//
// Every page carries the page header at its top margin and the page footer above its bottom
// margin; the report header and footer print once. A section that does not fit below the last
// one moves to the next page (KeepTogether); one taller than the page, or one that may break,
// breaks between its controls. A control that can grow pushes the controls below it down.

#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "report/Control.h"
#include "report/Layout.h"
#include "report/Section.h"

class QPainter;
class QFont;

namespace report::detail {

class DataTree;

struct PageItem {
    Control control;  // as it was when laid out
    QRectF rect;      // twips from the paper's top left corner
    QString text;     // labels: the caption (page tokens still in it); bound controls: the value
    bool clip = true;
};

struct Page {
    std::vector<PageItem> items;
};

// A control's text laid out in its box: top-aligned, wrapped at words, and inside a word only
// where the word alone is wider than the box, so that nothing runs past the box's edge. The
// paginator measures with wrappedHeight what drawWrapped paints.
double wrappedHeight(const QFont& font, double width, int alignment, const QString& text);
void drawWrapped(QPainter& painter, const QRectF& box, const QFont& font, int alignment,
                 const QString& text);

// `paper`: the paper as it is printed (orientation applied) and its margins. At least one page.
// Raises what the data binding raises (vb::Err 3265 for a missing field).
std::vector<Page> paginate(const std::vector<std::unique_ptr<Section>>& sections,
                           const DataTree& data, const PageSetup& paper);
// The same pages handed to `each` one at a time, in order, as each is laid out (none is kept);
// answers their number.
int paginate(const std::vector<std::unique_ptr<Section>>& sections, const DataTree& data,
             const PageSetup& paper, const std::function<void(Page&&)>& each);

}  // namespace report::detail
