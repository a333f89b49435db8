/*
 * Turns report sections and a data tree into pages of positioned items, and wraps text by one
 * routine for both measuring and painting. A run walks the tree from its root and prints sections
 * as bands, whose items stand relative to the band's top until they are put on the page at the
 * cursor. A band's values, text heights and shifts are settled first, so its height is final
 * before it is placed, moved or cut. The page header and footer are built before the walk, because
 * their heights set the body the cursor moves in.
 */
#include "report/Paginator.h"

#include <functional>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <functional>

#include "report/DataTree.h"
#include "vb/Format.h"

namespace report::detail {
namespace {

// Slack for comparing edges, so that rounding in measured heights neither opens a page nor counts
// touching controls as overlapping.
constexpr double kEpsilon = 0.5;  // half a twip

// The other kinds keep an empty text and their designed height.
bool isText(ControlKind k) {
    return k == ControlKind::Label || k == ControlKind::TextBox || k == ControlKind::Function;
}

QString normalizeBreaks(QString text) {
    // The pair goes first: were the lone \r replaced before it, "a\r\nb" would end up with two
    // line breaks instead of one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

double textHeight(const Control& c, const QString& text) {
    if (text.isEmpty()) return 0;
    return wrappedHeight(c.Font().toQFont(), std::max(1, c.Width()), c.Alignment(), text);
}

// Lays the text out line by line, a paragraph per line break; `line` gets each line and its top.
template <class Each>
double layOutLines(const QFont& font, double width, int alignment, const QString& text, Each line) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(alignment == rptJustifyRight    ? Qt::AlignRight
                        : alignment == rptJustifyCenter ? Qt::AlignHCenter
                                                        : Qt::AlignLeft);
    // QTextLine::height leaves the leading out by default, so it is added per line below; a font
    // with negative leading adds nothing.
    const double leading = QFontMetricsF(font).leading();
    double top = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(width);
            l.setPosition(QPointF(0, top));
            top += l.height() + std::max(0.0, leading);
        }
        layout.endLayout();
        // The callback gets a whole paragraph, its lines already placed at their offsets from the
        // text's top, so the layouts can all be drawn at one origin.
        line(layout);
    }
    return top;
}

// One section printed for one node of the data: its items relative to the band's top.
struct Band {
    std::vector<PageItem> items;
    double height = 0;
    bool keepTogether = true;
};

Band makeBand(const Section& section, const Node& node, const DataTree& data, double left) {
    Band band;
    band.keepTogether = section.KeepTogether();
    struct Placed {
        PageItem item;
        double top, bottom, growth;
    };
    std::vector<Placed> placed;
    for (const Control& c : section.Controls()) {
        // A hidden control takes no part in the layout: it neither grows nor pushes others down.
        if (!c.Visible()) continue;
        PageItem item{c, QRectF(left + c.Left(), c.Top(), c.Width(), c.Height()), QString(), true};
        double growth = 0;
        if (isText(c.Kind())) {
            vb::Variant v;
            switch (c.Kind()) {
                case ControlKind::Label:
                    item.text = normalizeBreaks(c.Caption());
                    break;
                case ControlKind::TextBox:
                    v = data.value(node, c.DataMember(), c.DataField());
                    break;
                default:
                    v = data.aggregate(node, c.FunctionType(), c.DataMember(), c.DataField());
                    break;
            }
            if (c.Kind() != ControlKind::Label)
                item.text = normalizeBreaks(
                    QString::fromStdString(vb::Format(v, c.DataFormat().toStdString())));
            if (c.CanGrow()) {
                // Only growth is counted: text shorter than the control leaves the height as
                // designed. A 300 twip box with 500 twips of text grows by 200.
                growth = std::max(0.0, textHeight(c, item.text) - c.Height());
                item.clip = false;
            }
        }
        const double top = c.Top();
        const double bottom = top + std::max(0, c.Height());
        placed.push_back({std::move(item), top, bottom, growth});
    }

    // A grown control pushes down what starts at or below its bottom, by its own shift and growth.
    std::vector<size_t> order(placed.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorting indexes leaves the items themselves in the section's order. Going from the top down
    // means that the shift of a control above is final before the ones below build on it.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return placed[a].top < placed[b].top; });
    std::vector<double> shift(placed.size(), 0);
    bool anyGrowth = false;
    for (const Placed& p : placed) anyGrowth = anyGrowth || p.growth > 0;
    double origBottom = section.Height(), newBottom = section.Height();
    for (size_t oi = 0; oi < order.size(); ++oi) {
        Placed& p = placed[order[oi]];
        if (anyGrowth) {
            for (size_t oj = 0; oj < oi; ++oj) {
                const Placed& q = placed[order[oj]];
                // The largest push wins, not the sum. If A (0 to 300) grows by 200 and B (300 to
                // 600) by 100, B shifts by 200 and C, starting at 600, by 200 + 100 = 300. Two
                // controls side by side that grow by 200 and 500 push what is below them by 500.
                if (q.bottom <= p.top + kEpsilon)
                    shift[order[oi]] = std::max(shift[order[oi]], shift[order[oj]] + q.growth);
            }
        }
        const double s = shift[order[oi]];
        p.item.rect.translate(0, s);
        p.item.rect.setHeight(p.item.rect.height() + p.growth);
        origBottom = std::max(origBottom, p.bottom);
        newBottom = std::max(newBottom, p.bottom + s + p.growth);
    }
    // Blank space under the controls absorbs growth first: in a section 1000 high whose lowest
    // control ends at 900 and moves to 1200, the band becomes 1200, not 1300. Controls that
    // overhang the section's height as designed do not lengthen it, since both bottoms include
    // them.
    band.height = section.Height() + std::max(0.0, newBottom - origBottom);
    for (Placed& p : placed) band.items.push_back(std::move(p.item));
    return band;
}

// The lowest place at or above `limit` that cuts through no control.
double bestCut(const Band& band, double limit) {
    std::vector<double> candidates{limit};
    for (const PageItem& it : band.items) {
        candidates.push_back(it.rect.top());
        candidates.push_back(it.rect.bottom());
    }
    std::sort(candidates.begin(), candidates.end(), std::greater<>());
    for (double y : candidates) {
        if (y > limit + kEpsilon || y <= kEpsilon) continue;
        bool clear = true;
        for (const PageItem& it : band.items) {
            if (it.rect.top() < y - kEpsilon && it.rect.bottom() > y + kEpsilon) {
                clear = false;
                break;
            }
        }
        if (clear) return y;
    }
    return 0;
}

// Holds the state of a single run. It points into the caller's sections and data, which must
// outlive it; of several sections of a kind that prints once, the last is kept.
class Paginator {
  public:
    Paginator(const std::vector<std::unique_ptr<Section>>& sections, const DataTree& data,
              const PageSetup& g)
        : data_(data), g_(g) {
        for (const auto& s : sections) {
            switch (s->Kind()) {
                case SectionKind::ReportHeader:
                    reportHeader_ = s.get();
                    break;
                case SectionKind::PageHeader:
                    pageHeader_ = s.get();
                    break;
                case SectionKind::GroupHeader:
                    groupHeaders_.push_back(s.get());
                    break;
                case SectionKind::Detail:
                    detail_ = s.get();
                    break;
                case SectionKind::GroupFooter:
                    groupFooters_.push_back(s.get());
                    break;
                case SectionKind::PageFooter:
                    pageFooter_ = s.get();
                    break;
                case SectionKind::ReportFooter:
                    reportFooter_ = s.get();
                    break;
            }
        }
        // Footers stand innermost first; index them by level like the headers.
        std::reverse(groupFooters_.begin(), groupFooters_.end());
    }

    // Hands each page to `done` once it is full, footer and all; answers the number of pages.
    int run(const std::function<void(Page&&)>& done) {
        done_ = &done;
        const Node& root = data_.root();
        if (pageHeader_ && pageHeader_->Visible())
            header_ = makeBand(*pageHeader_, root, data_, g_.leftMargin);
        if (pageFooter_ && pageFooter_->Visible())
            footer_ = makeBand(*pageFooter_, root, data_, g_.leftMargin);
        bodyTop_ = g_.topMargin + header_.height;
        // The body is at least one twip high even if header, footer and margins fill the paper;
        // otherwise a forced cut would take nothing off a band and place would open pages without
        // end.
        bodyBottom_ = std::max(bodyTop_ + 1, g_.paperHeight - g_.bottomMargin - footer_.height);
        // Opened before any data is read, so a report that prints nothing still yields one page.
        newPage();
        walk(root);
        finishPage();
        return count_;
    }

  private:
    // Depth 0 is the root, and group levels run from 1 up to the detail depth. With details at
    // depth 3, nodes at depths 1 and 2 use the group sections at indexes 0 and 1, so each group
    // level needs both its header and its footer in the lists.
    void walk(const Node& node) {
        const int depth = node.depth;
        if (depth == 0) {
            place(reportHeader_, node);
            data_.walk([&](const Node& top) { walk(top); });
            place(reportFooter_, node);
        } else if (depth < data_.detailDepth()) {
            place(groupHeaders_[size_t(depth - 1)], node);
            for (const auto& child : node.children) walk(*child);
            place(groupFooters_[size_t(depth - 1)], node);
        } else {
            place(detail_, node);
        }
    }

    // The page in the making gets its footer and goes; only one page is held at a time.
    void finishPage() {
        if (!open_) return;
        const double footerTop = g_.paperHeight - g_.bottomMargin - footer_.height;
        for (const PageItem& it : footer_.items) put(it, footerTop);
        open_ = false;
        ++count_;
        (*done_)(std::move(page_));
        // The page was moved out, so a fresh one takes its place before anything is put on it.
        page_ = Page();
    }

    void newPage() {
        finishPage();
        open_ = true;
        for (const PageItem& it : header_.items) put(it, g_.topMargin);
        cursor_ = bodyTop_;
    }

    // Copies the item, so the header and footer bands can be put on every page. Only the vertical
    // offset is added; the left margin is already in the rectangle.
    void put(const PageItem& it, double dy) {
        page_.items.push_back(it);
        page_.items.back().rect.translate(0, dy);
    }

    void place(const Section* section, const Node& node) {
        if (!section || !section->Visible()) return;
        Band band = makeBand(*section, node, data_, g_.leftMargin);
        if (band.items.empty() && band.height <= kEpsilon) return;
        // A break asked for by an earlier section waits until another section has something to
        // print, so a break after the last one leaves no blank page.
        if (breakPending_) {
            breakPending_ = false;
            newPage();
        }
        breakPending_ = section->PageBreakAfter();
        const double bodyHeight = bodyBottom_ - bodyTop_;
        while (true) {
            const double room = bodyBottom_ - cursor_;
            if (band.height <= room + kEpsilon) {
                for (const PageItem& it : band.items) put(it, cursor_);
                cursor_ += band.height;
                return;
            }
            const bool atTop = cursor_ <= bodyTop_ + kEpsilon;
            // Moves the band whole if an empty page can hold it: with 800 left in a body of 10000,
            // a band of 1200 moves on. A taller one is broken from here instead, using the room
            // left.
            if (!atTop && band.keepTogether && band.height <= bodyHeight + kEpsilon) {
                newPage();
                continue;
            }
            double cut = bestCut(band, room);
            if (cut <= 0) {
                // Nothing can be split off in this room, so a full page is tried before a control
                // is cut.
                if (!atTop) {
                    newPage();
                    continue;
                }
                cut = room;  // a control taller than the page: it is cut off at the bottom
            }
            std::vector<PageItem> rest;
            for (PageItem& it : band.items) {
                if (it.rect.top() < cut - kEpsilon) {
                    // Only the forced cut meets a control that straddles it. The part below the
                    // cut is not carried over, and clipping is turned on even for a control that
                    // can grow.
                    if (it.rect.bottom() > cut + kEpsilon) {
                        it.rect.setBottom(cut);
                        it.clip = true;
                    }
                    put(it, cursor_);
                } else {
                    // What remains is measured from the cut: after a cut at 500, a control at 700
                    // stands at 200 on the next page.
                    it.rect.translate(0, -cut);
                    rest.push_back(std::move(it));
                }
            }
            band.items = std::move(rest);
            band.height -= cut;
            // What is left of a broken section is blank space only: it starts no page of its own.
            if (band.items.empty()) {
                // Marks the page as full, so the next section with any height starts a new one.
                cursor_ = bodyBottom_;
                return;
            }
            newPage();
        }
    }

    const DataTree& data_;
    PageSetup g_;
    const Section* reportHeader_ = nullptr;
    const Section* pageHeader_ = nullptr;
    std::vector<const Section*> groupHeaders_;
    const Section* detail_ = nullptr;
    std::vector<const Section*> groupFooters_;
    const Section* pageFooter_ = nullptr;
    const Section* reportFooter_ = nullptr;
    Band header_, footer_;
    // Twips from the paper's top; the cursor is where the next band goes.
    double bodyTop_ = 0, bodyBottom_ = 0, cursor_ = 0;
    bool breakPending_ = false;
    // Borrowed from the caller of run and used only while it runs.
    const std::function<void(Page&&)>* done_ = nullptr;
    Page page_;
    bool open_ = false;
    int count_ = 0;
};

}  // namespace

double wrappedHeight(const QFont& font, double width, int alignment, const QString& text) {
    return layOutLines(font, width, alignment, text, [](QTextLayout&) {});
}

void drawWrapped(QPainter& painter, const QRectF& box, const QFont& font, int alignment,
                 const QString& text) {
    painter.setFont(font);
    // Only the box's width and top left corner count here; text taller than the box runs on below
    // it unless the painter is clipped.
    layOutLines(font, box.width(), alignment, text,
                [&](QTextLayout& layout) { layout.draw(&painter, box.topLeft()); });
}

std::vector<Page> paginate(const std::vector<std::unique_ptr<Section>>& sections,
                           const DataTree& data, const PageSetup& paper) {
    std::vector<Page> pages;
    // Keeps every page in memory; the overload below holds only the one being laid out.
    Paginator(sections, data, paper).run([&](Page&& page) { pages.push_back(std::move(page)); });
    return pages;
}

int paginate(const std::vector<std::unique_ptr<Section>>& sections, const DataTree& data,
             const PageSetup& paper, const std::function<void(Page&&)>& each) {
    return Paginator(sections, data, paper).run(each);
}

}  // namespace report::detail
