/*
 * Lays a banded report out over its data source and hands the pages to a preview window, the
 * printer or a PDF file. layOut reads the data through a DataTree, paginates it and stores the
 * result in laid_, from which page count, painting and export work. A preview keeps its pages; a
 * print or export keeps only the tree and the count, and paginates a second time while painting.
 * Showing, printing and exporting call ready() first, so that the derived class's Initialize event
 * has run, and failed output ends in raiseError.
 */
#include "report/DataReport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "ado/Reader.h"
#include "ado/Recordset.h"
#include "forms/Presenter.h"
#include "report/DataTree.h"
#include "report/FolderSetting.h"
#include "report/PagePainter.h"
#include "report/Paginator.h"
#include "report/PreviewWindow.h"
#include "report/Printing.h"
#include "vb/DateTime.h"
#include "win/Printers.h"

Q_LOGGING_CATEGORY(lcReport, "rollwerk.report")

namespace report {
namespace {

// A function-local static, made on first use, so that both accessors below share one setting
// whatever the order of static initialization.
detail::FolderSetting& printoutFolder() {
    static detail::FolderSetting folder("Printouts");
    return folder;
}

// 1440 twips to the inch at 96 pixels to the inch: a window height of 9000 twips is 600 pixels.
// The integer division drops any remainder.
constexpr int kTwipsPerPixel = 15;

// The levels of the data: one per group header, outermost first, then the detail.
std::vector<detail::Level> levelsOf(const Definition& def) {
    std::vector<detail::Level> levels;
    for (const auto& s : def.sections) {
        if (s->Kind() != SectionKind::GroupHeader && s->Kind() != SectionKind::Detail) continue;
        detail::Level level;
        // A section without a data member lends the level its own name, while dataMember stays
        // empty.
        level.name = s->DataMember().isEmpty() ? s->Name() : s->DataMember();
        level.dataMember = s->DataMember();
        level.groupBy = s->GroupBy();
        levels.push_back(level);
    }
    return levels;
}

// The fields a report reads: its controls' data fields and its groups' columns (chapter fields
// are kept whatever their name).
QStringList usedFields(const Definition& def) {
    QStringList used;
    for (const auto& s : def.sections) {
        used << s->GroupBy();
        if (!s->DataMember().isEmpty()) used << s->DataMember();
        const ItemList<Control> controls = s->Controls();
        for (int i = 1; i <= controls.Count(); ++i) {
            const QString field = controls.Item(i).DataField();
            if (!field.isEmpty()) used << field;
        }
    }
    return used;
}

// The functions of the report's own bands: worked out as the rows pass.
std::vector<detail::ReportFunction> reportFunctions(const Definition& def) {
    std::vector<detail::ReportFunction> out;
    for (const auto& s : def.sections) {
        const SectionKind k = s->Kind();
        // Functions in group sections are left out here; only the four bands that belong to no
        // group count.
        if (k != SectionKind::ReportHeader && k != SectionKind::PageHeader &&
            k != SectionKind::PageFooter && k != SectionKind::ReportFooter)
            continue;
        for (const Control& c : s->Controls())
            if (c.Kind() == ControlKind::Function)
                out.push_back({c.FunctionType(), c.DataMember(), c.DataField()});
    }
    // unique drops only neighbouring duplicates, so the sort has to come first. The same Sum of
    // one field in the page footer and the report footer is then worked out once.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace

QString PrintoutFolder() {
    return printoutFolder().get();
}

void setPrintoutFolder(const QString& folder) {
    printoutFolder().set(folder);
}

// The report laid out over its data: every page kept (for the preview), or for a print only
// the data and the number of pages, the pages laid out again one at a time as they are painted.
// The data is read once for each laying out, forward, a top-level group at a time.
struct DataReport::Layout {
    // Filled only when kept is true; a print leaves it empty and uses pageCount.
    std::vector<detail::Page> pages;
    int pageCount = 0;
    bool kept = true;
    // The feed given to the tree points at this list, so it is declared before the tree and
    // destroyed after it.
    QStringList used;
    std::unique_ptr<detail::DataTree> tree;
    // Stored so that the second pagination of a print uses the same paper as the one that counted
    // the pages.
    PageSetup setup;
    QSizeF paper;
    int orientation = rptOrientPortrait;
    vb::Date laidOut;
};

DataReport::DataReport(const QString& name) : DataReport(loadLayout(name)) {}

DataReport::DataReport(Definition definition) : def_(std::move(definition)) {
    caption_ = def_.caption;
    orientation_ = def_.orientation;
    // Without a size in the layout the window is 1200 twips wider than the paper: 12240 twips of
    // paper give 13440, or 896 pixels.
    width_ = def_.windowWidth > 0 ? def_.windowWidth : def_.page.paperWidth + 1200;
    height_ = def_.windowHeight > 0 ? def_.windowHeight : 9000;
}

DataReport::~DataReport() {
    // The window refers to this report, so it must not outlive it. The QPointer is null when the
    // window is already gone, and deleting null does nothing.
    delete window_.data();
}

void DataReport::initialize() {
    if (initialized_) return;
    // Set before the event runs: its handler calls setters that call ready(), which would
    // otherwise enter the event again without end. The constructor cannot raise the event, because
    // a virtual call there does not reach the derived class.
    initialized_ = true;
    DataReport_Initialize();
}

PreviewWindow* DataReport::previewWindow() const {
    // Null until Show has made a window, and again once that window is destroyed.
    return window_.data();
}

QString DataReport::Caption() {
    ready();
    return caption_;
}

void DataReport::setCaption(const QString& caption) {
    // Initialize runs before the assignment, so the caller's caption wins over one set by the
    // event.
    ready();
    caption_ = caption;
    if (window_) window_->setCaption(caption);
}

QString DataReport::JobName() {
    ready();
    return jobName_.isEmpty() ? caption_ : jobName_;
}

void DataReport::setJobName(const QString& name) {
    ready();
    jobName_ = name;
}

int DataReport::Width() {
    ready();
    return width_;
}

void DataReport::setWidth(int twips) {
    ready();
    width_ = twips;
    if (window_) window_->resize(width_ / kTwipsPerPixel, window_->height());
}

int DataReport::Height() {
    ready();
    return height_;
}

void DataReport::setHeight(int twips) {
    ready();
    height_ = twips;
    if (window_) window_->resize(window_->width(), height_ / kTwipsPerPixel);
}

int DataReport::Orientation() {
    ready();
    return orientation_;
}

void DataReport::setOrientation(int orientation) {
    ready();
    // Checked before the assignment, so a refused value leaves the old one. Pages already laid out
    // keep their orientation until the next layOut.
    if (orientation != rptOrientDefault && orientation != rptOrientPortrait &&
        orientation != rptOrientLandscape)
        throw vb::Err(vb::errnum::InvalidPropertyValue);
    orientation_ = orientation;
}

std::shared_ptr<ado::Recordset> DataReport::DataSource() {
    ready();
    return source_;
}

void DataReport::setDataSource(std::shared_ptr<ado::Recordset> recordset) {
    ready();
    source_ = std::move(recordset);
    // A report has one source at a time; layOut would prefer source_ if both were set. Nothing is
    // read here, and pages already laid out stay until the next layOut.
    forward_.reset();
}

void DataReport::setDataSource(ForwardSource source) {
    ready();
    source_.reset();
    if (!ado::Reader::readsForward(source.command)) {
        // Read whole, as the command's recordset gives its rows.
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        rs->Open(source.command, source.connection);
        source_ = std::move(rs);
        forward_.reset();
        return;
    }
    forward_ = std::move(source);
}

ItemList<Section> DataReport::Sections() {
    ready();
    return ItemList<Section>(def_.sections, "Section", QStringLiteral("report ") + def_.name);
}

int DataReport::effectiveOrientation() const {
    // The default follows the program's printer setting at the time of each call, so it can change
    // between two layouts.
    if (orientation_ != rptOrientDefault) return orientation_;
    return win::PrinterOrientation() == win::vbPRORLandscape ? rptOrientLandscape
                                                             : rptOrientPortrait;
}

PageSetup DataReport::paper() const {
    PageSetup p = def_.page;
    // The layout's paper is taken as upright and swapped in a copy: 12240 by 15840 twips becomes
    // 15840 by 12240.
    if (effectiveOrientation() == rptOrientLandscape) std::swap(p.paperWidth, p.paperHeight);
    return p;
}

void DataReport::layOut(bool keepPages) {
    // Built aside and moved into laid_ as the last step, so an exception on the way leaves the
    // previous layout in place.
    auto laid = std::make_unique<Layout>();
    laid->used = usedFields(def_);
    // The address stays good when laid moves into laid_, because only the unique_ptr moves and not
    // the Layout it owns.
    const QStringList* used = &laid->used;
    detail::FeedSource feed;
    if (source_) {
        feed = [rs = source_, used] { return detail::recordsetFeed(*rs, used); };
    } else if (forward_) {
        feed = [source = *forward_, used] {
            // Each call of the feed opens a new reader and so starts at the first row again, which
            // the second pagination of a print needs. The row function shares ownership of its
            // reader.
            auto reader = std::make_shared<ado::Reader>(source.connection, source.command);
            return detail::rowByRowFeed(
                [reader]() -> std::shared_ptr<ado::Recordset> {
                    return reader->next() ? reader->row() : nullptr;
                },
                used);
        };
    }
    laid->setup = paper();
    laid->kept = keepPages;
    try {
        laid->tree =
            std::make_unique<detail::DataTree>(feed, levelsOf(def_), reportFunctions(def_));
        if (keepPages) {
            laid->pages = detail::paginate(def_.sections, *laid->tree, laid->setup);
            laid->pageCount = int(laid->pages.size());
            laid->tree.reset();
        } else {
            // This pass only counts: each page is dropped as it comes. The tree stays for the pass
            // that paints.
            laid->pageCount =
                detail::paginate(def_.sections, *laid->tree, laid->setup, [](detail::Page&&) {});
        }
    } catch (const vb::Err& e) {
        // Rows of a group that come apart cannot be read forward: the command is read whole.
        if (!forward_ || e.Description != ado::Reader::GroupsApart) throw;
        ForwardSource whole = std::move(*forward_);
        // Cleared before the retry, so that a second failure is rethrown above instead of
        // recursing again. Later layouts go on using the recordset.
        forward_.reset();
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        rs->Open(whole.command, whole.connection);
        source_ = std::move(rs);
        layOut(keepPages);
        return;
    }
    laid->paper = QSizeF(laid->setup.paperWidth, laid->setup.paperHeight);
    laid->orientation = effectiveOrientation();
    laid->laidOut = vb::Now();
    laid_ = std::move(laid);
}

void DataReport::Refresh() {
    ready();
    layOut();
    if (window_) window_->refreshPages();
}

int DataReport::PageCount() {
    ready();
    // A print's layout will do here, since the count is known without the pages.
    if (!laid_) layOut();
    return laid_->pageCount;
}

QSizeF DataReport::pageSize() {
    ready();
    if (!laid_) layOut();
    return laid_->paper;
}

const detail::Page* DataReport::laidPage(int index, detail::PageContext& ctx) {
    ready();
    // After a print laid_ holds no pages, so the data is read and laid out anew. The pointer
    // returned is good only until the next layOut.
    if (!laid_ || !laid_->kept) layOut();
    if (index < 0 || index >= int(laid_->pages.size())) return nullptr;
    ctx.page = index + 1;
    ctx.pageCount = int(laid_->pages.size());
    ctx.title = caption_;
    ctx.printed = laid_->laidOut;
    ctx.pictureFolder = def_.folder;
    return &laid_->pages[size_t(index)];
}

void DataReport::paintPage(QPainter& painter, int index) {
    detail::PageContext ctx;
    if (const detail::Page* page = laidPage(index, ctx)) detail::paintPage(painter, *page, ctx);
}

std::vector<detail::ReadLine> DataReport::readingOrder(int index) {
    detail::PageContext ctx;
    const detail::Page* page = laidPage(index, ctx);
    return page ? detail::readingOrder(*page, ctx) : std::vector<detail::ReadLine>{};
}

void DataReport::paintPages(QPainter& painter, QPagedPaintDevice& device, int from, int to,
                            const vb::Date& printed, bool reverse) {
    // Device pixels per twip: at 600 dpi, 600 / 1440 is about 0.417.
    const double sx = device.logicalDpiX() / 1440.0;
    const double sy = device.logicalDpiY() / 1440.0;
    detail::PageContext ctx;
    // Known from the counting pass, so the first page can already print the total.
    ctx.pageCount = laid_->pageCount;
    ctx.title = caption_;
    ctx.printed = printed;
    ctx.pictureFolder = def_.folder;
    auto paint = [&](const detail::Page& page, int i, bool first) {
        // The device starts on an open page, so a new one is begun only before the second page
        // painted and those after it.
        if (!first) device.newPage();
        ctx.page = i + 1;
        // Without save and restore the scale would multiply from page to page.
        painter.save();
        painter.scale(sx, sy);
        detail::paintPage(painter, page, ctx);
        painter.restore();
    };
    if (!laid_->kept && !reverse) {
        // Each page painted as it is laid out again and let go: a print holds one page at a time.
        int i = 0;
        detail::paginate(def_.sections, *laid_->tree, laid_->setup, [&](detail::Page&& page) {
            // Pages outside the range are still laid out, to reach the right breaks. With from 2
            // and to 4, pages 0 and 1 pass unpainted and page 2 goes on the page already open.
            if (i >= from && i <= to) paint(page, i, i == from);
            ++i;
        });
        return;
    }
    if (!laid_->kept) {
        // Last page first needs them all.
        const vb::Date laidOut = laid_->laidOut;
        layOut();
        laid_->laidOut = laidOut;
    }
    for (int n = 0; n <= to - from; ++n) {
        // For from 2 and to 4 the order is 2, 3, 4, or 4, 3, 2 in reverse.
        const int i = reverse ? to - n : from + n;
        paint(laid_->pages[size_t(i)], i, n == 0);
    }
}

report::Document DataReport::document(int from, int to) {
    Document doc;
    doc.name = def_.name;
    doc.title = jobName_.isEmpty() ? caption_ : jobName_;
    doc.paper = laid_->paper;
    doc.landscape = laid_->orientation == rptOrientLandscape;
    // Needs laid_ from an earlier layOut and captures this, so the report must outlive the
    // document. The time printed is that of painting, not of laying out.
    doc.paint = [this, from, to](QPdfWriter& writer, bool reverse) {
        QPainter painter;
        if (!painter.begin(&writer)) return false;
        paintPages(painter, writer, from, to, vb::Now(), reverse);
        return painter.end();
    };
    return doc;
}

long DataReport::PrintReport(bool ShowDialog, int Range, int PageFrom, int PageTo) {
    ready();
    layOut(false);
    const long cookie = ++lastCookie_;
    lastPrint_ = PrintOutcome();
    lastPrint_.result = PrintOutcome::Result::Cancelled;
    const int count = laid_->pageCount;
    int from = 0, to = count - 1;
    if (Range == rptRangeFromTo) {
        // Page numbers from the caller are 1-based and clamped. Of 10 pages, 3 to 5 gives indexes
        // 2 to 4, and a PageTo of 0 means the last page. A PageFrom of 12 gives 11 against 9:
        // nothing is printed, and LastPrint() says Cancelled.
        from = std::max(1, PageFrom) - 1;
        to = std::min(count, PageTo > 0 ? PageTo : count) - 1;
        if (from > to) return cookie;
    }

    // Counts down on each way out, exceptions included. It lives to the end of the function, so an
    // Error handler called below still sees the job counted.
    struct Running {
        int& n;
        explicit Running(int& count) : n(count) { ++n; }
        ~Running() { --n; }
    } running(asyncCount_);

    lastPrint_ = printDocument(document(from, to), ShowDialog);
    if (lastPrint_.result == PrintOutcome::Result::Cancelled) return 0;
    if (lastPrint_.result == PrintOutcome::Result::Failed) {
        raiseError(rptAsyncPrint, cookie,
                   vb::Err(lastPrint_.err, failedText(lastPrint_).toStdString()),
                   !quietPrintFailures_);
    }
    return cookie;
}

bool DataReport::ExportPdf(const QString& fileName) {
    ready();
    layOut(false);
    const long cookie = ++lastCookie_;
    const QString why = writePdfFile(document(0, laid_->pageCount - 1), fileName);
    if (!why.isEmpty()) {
        // A local outcome that only serves to word the message; LastPrint() keeps telling of the
        // last print.
        PrintOutcome o;
        o.err = errFileAccess;
        o.reason = why;
        o.file = fileName;
        raiseError(rptAsyncExport, cookie, vb::Err(errFileAccess, failedText(o).toStdString()));
        return false;
    }
    return true;
}

void DataReport::printInteractive() {
    ready();
    PrintReport(true);
    // A failure has had the runtime's message.
    if (lastPrint_.result == PrintOutcome::Result::Failed) return;
    const QString notice = printNotice(lastPrint_, QStringLiteral("report"));
    if (!notice.isEmpty()) forms::MsgBox(notice, forms::vbInformation);
}

void DataReport::raiseError(int jobType, long cookie, const vb::Err& err, bool show) {
    qCWarning(lcReport).noquote() << "Report" << def_.name << ":"
                                  << QString::fromStdString(err.Description);
    bool showError = true;
    try {
        DataReport_Error(jobType, cookie, err, showError);
    } catch (const std::exception& e) {
        // A handler that fails leaves the failure to the runtime's own message.
        qCWarning(lcReport).noquote() << "Error handler of" << def_.name << "failed:" << e.what();
    }
    // The message needs both consents: the handler's through ShowError and the caller's through
    // show.
    if (showError && show)
        forms::MsgBox(QString::fromStdString(err.Description), forms::vbExclamation);
}

void DataReport::Show(int modal) {
    ready();
    // Laid out before the window is made, so a binding fault is thrown without leaving an empty
    // window.
    layOut();
    if (!window_) window_ = new PreviewWindow(*this);
    window_->setCaption(caption_);
    window_->resize(std::max(1, width_ / kTwipsPerPixel), std::max(1, height_ / kTwipsPerPixel));
    window_->refreshPages();
    window_->Show(modal);
}

void DataReport::Hide() {
    ready();
    if (window_) window_->Hide();
}

void DataReport::Unload() {
    ready();
    if (window_) window_->Unload();
}

}  // namespace report
