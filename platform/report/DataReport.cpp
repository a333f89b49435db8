#include "report/DataReport.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "ado/Recordset.h"
#include "forms/Presenter.h"
#include "report/DataTree.h"
#include "report/FolderSetting.h"
#include "report/PagePainter.h"
#include "report/Paginator.h"
#include "report/PreviewWindow.h"
#include "vb/DateTime.h"
#include "win/Printers.h"

Q_LOGGING_CATEGORY(lcReport, "rollwerk.report")

namespace report {
namespace {

detail::FolderSetting& printoutFolder() {
    static detail::FolderSetting folder("Printouts");
    return folder;
}

constexpr long errPathNotFound = 76;
constexpr long errFileAccess = 75;
constexpr int kTwipsPerPixel = 15;

// A new file name in the folder: "<report>-<date>-<time>.pdf", numbered when taken.
QString newPrintoutPath(const QString& folder, const QString& reportName) {
    QString base = reportName;
    for (QChar& c : base)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    if (base.isEmpty()) base = QStringLiteral("Report");
    base += QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-HHmmss"));
    const QDir dir(folder);
    QString path = dir.filePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1-%2.pdf").arg(base).arg(n));
    return path;
}

// The levels of the data: one per group header, outermost first, then the detail.
std::vector<detail::Level> levelsOf(const Definition& def) {
    std::vector<detail::Level> levels;
    for (const auto& s : def.sections) {
        if (s->Kind() != SectionKind::GroupHeader && s->Kind() != SectionKind::Detail) continue;
        detail::Level level;
        level.name = s->DataMember().isEmpty() ? s->Name() : s->DataMember();
        level.dataMember = s->DataMember();
        level.groupBy = s->GroupBy();
        levels.push_back(level);
    }
    return levels;
}

}  // namespace

QString PrintoutFolder() {
    return printoutFolder().get();
}

void setPrintoutFolder(const QString& folder) {
    printoutFolder().set(folder);
}

struct DataReport::Layout {
    std::vector<detail::Page> pages;
    QSizeF paper;
    int orientation = rptOrientPortrait;
    vb::Date laidOut;
};

DataReport::DataReport(const QString& name) : DataReport(loadLayout(name)) {}

DataReport::DataReport(Definition definition) : def_(std::move(definition)) {
    caption_ = def_.caption;
    orientation_ = def_.orientation;
    width_ = def_.windowWidth > 0 ? def_.windowWidth : def_.page.paperWidth + 1200;
    height_ = def_.windowHeight > 0 ? def_.windowHeight : 9000;
}

DataReport::~DataReport() {
    delete window_.data();
}

void DataReport::initialize() {
    if (initialized_) return;
    initialized_ = true;
    DataReport_Initialize();
}

PreviewWindow* DataReport::previewWindow() const {
    return window_.data();
}

QString DataReport::Caption() {
    ready();
    return caption_;
}

void DataReport::setCaption(const QString& caption) {
    ready();
    caption_ = caption;
    if (window_) window_->setCaption(caption);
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
}

ItemList<Section> DataReport::Sections() {
    ready();
    return ItemList<Section>(def_.sections, "Section", QStringLiteral("report ") + def_.name);
}

int DataReport::effectiveOrientation() const {
    if (orientation_ != rptOrientDefault) return orientation_;
    return win::PrinterOrientation() == win::vbPRORLandscape ? rptOrientLandscape
                                                             : rptOrientPortrait;
}

PageSetup DataReport::paper() const {
    PageSetup p = def_.page;
    if (effectiveOrientation() == rptOrientLandscape) std::swap(p.paperWidth, p.paperHeight);
    return p;
}

void DataReport::layOut() {
    std::shared_ptr<const detail::Table> table;
    if (source_) table = detail::snapshot(*source_);
    const detail::DataTree tree(table, levelsOf(def_));
    const PageSetup p = paper();
    auto laid = std::make_unique<Layout>();
    laid->pages = detail::paginate(def_.sections, tree, p);
    laid->paper = QSizeF(p.paperWidth, p.paperHeight);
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
    if (!laid_) layOut();
    return int(laid_->pages.size());
}

QSizeF DataReport::pageSize() {
    ready();
    if (!laid_) layOut();
    return laid_->paper;
}

void DataReport::paintPage(QPainter& painter, int index) {
    ready();
    if (!laid_) layOut();
    if (index < 0 || index >= int(laid_->pages.size())) return;
    detail::PageContext ctx;
    ctx.page = index + 1;
    ctx.pageCount = int(laid_->pages.size());
    ctx.title = caption_;
    ctx.printed = laid_->laidOut;
    ctx.pictureFolder = def_.folder;
    detail::paintPage(painter, laid_->pages[size_t(index)], ctx);
}

void DataReport::paintPages(QPainter& painter, QPagedPaintDevice& device, int from, int to,
                            const vb::Date& printed) {
    const double sx = device.logicalDpiX() / 1440.0;
    const double sy = device.logicalDpiY() / 1440.0;
    detail::PageContext ctx;
    ctx.pageCount = int(laid_->pages.size());
    ctx.title = caption_;
    ctx.printed = printed;
    ctx.pictureFolder = def_.folder;
    for (int i = from; i <= to; ++i) {
        if (i > from) device.newPage();
        ctx.page = i + 1;
        painter.save();
        painter.scale(sx, sy);
        detail::paintPage(painter, laid_->pages[size_t(i)], ctx);
        painter.restore();
    }
}

namespace {

QPageLayout pageLayoutOf(const QSizeF& paper, int orientation) {
    // The paper in portrait, as the page size wants it; the orientation turns it.
    QSizeF portrait = paper;
    if (orientation == rptOrientLandscape) portrait.transpose();
    const QPageSize size(portrait / 20.0, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(
        size, orientation == rptOrientLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(0, 0, 0, 0));
}

}  // namespace

bool DataReport::writePdf(const QString& fileName, int from, int to) {
    QPdfWriter writer(fileName);
    writer.setResolution(1200);
    writer.setTitle(caption_);
    writer.setCreator(QStringLiteral("Rollwerk"));
    writer.setPageLayout(pageLayoutOf(laid_->paper, laid_->orientation));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    paintPages(painter, writer, from, to, vb::Now());
    return painter.end();
}

long DataReport::PrintReport(bool ShowDialog, int Range, int PageFrom, int PageTo) {
    ready();
    layOut();
    const long cookie = ++lastCookie_;
    lastPrintFile_.clear();
    const int count = int(laid_->pages.size());
    int from = 0, to = count - 1;
    if (Range == rptRangeFromTo) {
        from = std::max(1, PageFrom) - 1;
        to = std::min(count, PageTo > 0 ? PageTo : count) - 1;
        if (from > to) return cookie;
    }

    struct Running {
        int& n;
        explicit Running(int& count) : n(count) { ++n; }
        ~Running() { --n; }
    } running(asyncCount_);

    QString printer = win::CurrentPrinterName();
    const bool installed = win::PrinterCount() > 0 && !printer.isEmpty();
    if (!installed) {
        // No printer: the pages go into a PDF file the user can find.
        const QString folder = PrintoutFolder();
        if (!QDir().mkpath(folder)) {
            raiseError(
                rptAsyncPrint, cookie,
                vb::Err(errPathNotFound,
                        ("Path not found: " + QDir::toNativeSeparators(folder)).toStdString()));
            return cookie;
        }
        const QString path = newPrintoutPath(folder, def_.name);
        if (!writePdf(path, from, to)) {
            raiseError(
                rptAsyncPrint, cookie,
                vb::Err(
                    errFileAccess,
                    ("Path/File access error: " + QDir::toNativeSeparators(path)).toStdString()));
            return cookie;
        }
        lastPrintFile_ = path;
        qCInfo(lcReport).noquote() << "No printer installed: report" << def_.name << "written to"
                                   << QDir::toNativeSeparators(path);
        return cookie;
    }
    if (ShowDialog) {
        const std::optional<QString> chosen = forms::presenter().printerDialog(printer);
        if (!chosen) return 0;
        printer = *chosen;
    }

    QPrinter device(QPrinter::HighResolution);
    win::ConfigurePrinter(device);
    device.setPrinterName(printer);
    device.setDocName(caption_);
    device.setFullPage(true);
    device.setPageLayout(pageLayoutOf(laid_->paper, laid_->orientation));
    QPainter painter;
    if (!painter.begin(&device)) {
        raiseError(rptAsyncPrint, cookie,
                   vb::Err(errPrinter, ("Printer error: " + printer).toStdString()));
        return cookie;
    }
    paintPages(painter, device, from, to, vb::Now());
    if (!painter.end() || device.printerState() == QPrinter::Error) {
        raiseError(rptAsyncPrint, cookie,
                   vb::Err(errPrinter, ("Printer error: " + printer).toStdString()));
    }
    return cookie;
}

bool DataReport::ExportPdf(const QString& fileName) {
    ready();
    layOut();
    const long cookie = ++lastCookie_;
    if (!writePdf(fileName, 0, int(laid_->pages.size()) - 1)) {
        raiseError(
            rptAsyncExport, cookie,
            vb::Err(
                errFileAccess,
                ("Path/File access error: " + QDir::toNativeSeparators(fileName)).toStdString()));
        return false;
    }
    return true;
}

void DataReport::printInteractive() {
    ready();
    if (win::PrinterCount() > 0 && !win::CurrentPrinterName().isEmpty()) {
        PrintReport(true);
        return;
    }
    PrintReport(false);
    if (!lastPrintFile_.isEmpty()) {
        forms::MsgBox(QStringLiteral("No printer is installed. The report was saved as\r\n") +
                          QDir::toNativeSeparators(lastPrintFile_),
                      forms::vbInformation);
    }
}

void DataReport::raiseError(int jobType, long cookie, const vb::Err& err) {
    qCWarning(lcReport).noquote() << "Report" << def_.name << ":"
                                  << QString::fromStdString(err.Description);
    bool showError = true;
    try {
        DataReport_Error(jobType, cookie, err, showError);
    } catch (const std::exception& e) {
        // A handler that fails leaves the failure to the runtime's own message.
        qCWarning(lcReport).noquote() << "Error handler of" << def_.name << "failed:" << e.what();
    }
    if (showError) forms::MsgBox(QString::fromStdString(err.Description), forms::vbExclamation);
}

void DataReport::Show(int modal) {
    ready();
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
