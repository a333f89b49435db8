#include "report/PreviewWindow.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

#include "forms/Buttons.h"
#include "forms/Presenter.h"
#include "report/DataReport.h"

namespace report {
namespace {

constexpr int kGap = 12;  // pixels around and between the pages
constexpr double kTwipsPerPixel = 15.0;

// The pages one below the other; only the pages in view are painted.
class PageView : public QWidget {
  public:
    PageView(DataReport& report, const double& zoom, QWidget* parent)
        : QWidget(parent), report_(report), zoom_(zoom) {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(pal);
    }

    void relayout() {
        const QSizeF paper = report_.pageSize();
        page_ = QSize(int(std::lround(paper.width() * scale())),
                      int(std::lround(paper.height() * scale())));
        count_ = report_.PageCount();
        setFixedSize(page_.width() + 2 * kGap, count_ * (page_.height() + kGap) + kGap);
        update();
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        for (int i = 0; i < count_; ++i) {
            const QRect r(kGap, kGap + i * (page_.height() + kGap), page_.width(), page_.height());
            if (!r.intersects(event->rect())) continue;
            p.fillRect(r.translated(3, 3), QColor(64, 64, 64));
            p.fillRect(r, Qt::white);
            p.save();
            p.setClipRect(r);
            p.translate(r.topLeft());
            p.scale(scale(), scale());
            report_.paintPage(p, i);
            p.restore();
        }
    }

  private:
    double scale() const { return zoom_ / kTwipsPerPixel; }

    DataReport& report_;
    const double& zoom_;
    QSize page_;
    int count_ = 0;
};

}  // namespace

PreviewWindow::PreviewWindow(DataReport& report) : report_(report) {
    setName(report.Name());
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    auto* bar = new QToolBar(this);
    // Buttons with access keys that take the focus, so that the window is worked by keyboard:
    // Tab reaches each, Esc closes, Ctrl+P prints.
    auto button = [&](const char* name, const QString& caption, const QString& tip) {
        auto* b = new forms::CommandButton(bar);
        b->setName(QString::fromLatin1(name));
        b->setCaption(caption);
        b->setToolTipText(tip);
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    forms::CommandButton* print =
        button("cmdPrint", QStringLiteral("&Print..."), QStringLiteral("Print (Ctrl+P)"));
    connect(print, &forms::CommandButton::Click, this, &PreviewWindow::Print);
    auto* printKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+P")), this);
    connect(printKey, &QShortcut::activated, this, &PreviewWindow::Print);
    forms::CommandButton* exportPdf =
        button("cmdExport", QStringLiteral("&Export..."), QStringLiteral("Export as PDF"));
    connect(exportPdf, &forms::CommandButton::Click, this, &PreviewWindow::Export);
    bar->addSeparator();
    zoomBox_ = new QComboBox(bar);
    zoomBox_->setObjectName(QStringLiteral("cboZoom"));
    zoomBox_->addItem(QStringLiteral("Page Width"), 0.0);
    for (int percent : {50, 75, 100, 150, 200})
        zoomBox_->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    zoomBox_->setCurrentIndex(0);
    connect(zoomBox_, &QComboBox::activated, this, [this](int i) {
        const double zoom = zoomBox_->itemData(i).toDouble();
        if (zoom > 0)
            setZoom(zoom);
        else
            fitPageWidth();
    });
    bar->addWidget(zoomBox_);
    bar->addSeparator();
    pages_ = new QLabel(bar);
    pages_->setObjectName(QStringLiteral("lblPages"));
    bar->addWidget(pages_);
    bar->addSeparator();
    forms::CommandButton* close =
        button("cmdClose", QStringLiteral("&Close"), QStringLiteral("Close (Esc)"));
    close->setCancel(true);
    connect(close, &forms::CommandButton::Click, this, [this] { Unload(); });

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter);
    view_ = new PageView(report_, zoom_, scroll_);
    scroll_->setWidget(view_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(scroll_);
}

void PreviewWindow::refreshPages() {
    if (fitWidth_) zoom_ = pageWidthZoom();
    static_cast<PageView*>(view_)->relayout();
    const int n = report_.PageCount();
    pages_->setText(n == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(n));
}

void PreviewWindow::setZoom(double zoom) {
    if (zoom <= 0) return;
    fitWidth_ = false;
    const int index = zoomBox_->findData(zoom);
    if (index >= 0) zoomBox_->setCurrentIndex(index);
    applyZoom(zoom);
}

void PreviewWindow::fitPageWidth() {
    fitWidth_ = true;
    zoomBox_->setCurrentIndex(0);
    applyZoom(pageWidthZoom());
}

void PreviewWindow::Form_Resize() {
    if (fitWidth_) applyZoom(pageWidthZoom());
}

void PreviewWindow::applyZoom(double zoom) {
    if (zoom == zoom_) return;
    zoom_ = zoom;
    static_cast<PageView*>(view_)->relayout();
}

// The scroll area fills the window's width; its vertical scroll bar is counted as shown, so
// that a zoom which brings it in does not push the page's right edge out of view.
double PreviewWindow::pageWidthZoom() const {
    const double pagePixels = report_.pageSize().width() / kTwipsPerPixel;
    const int bar = scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                  scroll_->verticalScrollBar());
    const int room = width() - 2 * scroll_->frameWidth() - bar - 2 * kGap;
    if (pagePixels <= 0 || room <= 0) return zoom_;
    return room / pagePixels;
}

void PreviewWindow::Print() {
    report_.printInteractive();
}

void PreviewWindow::Export() {
    forms::FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("Export");
    request.filter = QStringLiteral("PDF Files (*.pdf)|*.pdf");
    request.defaultExt = QStringLiteral("pdf");
    request.fileName = report_.Name() + QStringLiteral(".pdf");
    request.flags =
        forms::cdlOFNOverwritePrompt | forms::cdlOFNPathMustExist | forms::cdlOFNHideReadOnly;
    const forms::FileDialogResult chosen = forms::presenter().fileDialog(request);
    if (!chosen.accepted || chosen.fileName.isEmpty()) return;
    report_.ExportPdf(chosen.fileName);
}

}  // namespace report
