#include "report/PreviewWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "forms/Buttons.h"
#include "forms/ComboBase.h"
#include "forms/EditReader.h"
#include "forms/Presenter.h"
#include "forms/ReaderEvents.h"
#include "forms/ReadingKeys.h"
#include "report/DataReport.h"
#include "report/PagePainter.h"

namespace report {
namespace {

constexpr int kGap = 12;  // pixels around and between the pages
constexpr double kTwipsPerPixel = 15.0;

// The pages one below the other; only the pages in view are painted. It takes the focus: a
// reader reads what the pages paint in reading order through its text (PageReader below), and
// the keys of a text shown for reading (forms/ReadingKeys.h) move the caret through it and bring
// its line into view, framed; a screen's height is the scroll area's. With Shift they select,
// each line the selection takes shaded, and Ctrl+C copies what is selected.
class PageView : public QWidget, public forms::ReadingLines {
  public:
    PageView(DataReport& report, const double& zoom, QScrollArea* scroll)
        : QWidget(scroll), report_(report), zoom_(zoom), scroll_(scroll) {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(pal);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(QStringLiteral("Pages"));
    }

    // The pages laid out at the zoom. Their reading text is read again only when the pages are
    // new: its line bands are in twips, which no zoom changes.
    void relayout(bool newPages) {
        const QSizeF paper = report_.pageSize();
        page_ = QSize(int(std::lround(paper.width() * scale())),
                      int(std::lround(paper.height() * scale())));
        count_ = report_.PageCount();
        setFixedSize(page_.width() + 2 * kGap, count_ * (page_.height() + kGap) + kGap);
        if (newPages) stale_ = true;
        update();
    }

    // Every page's lines, a line end after each.
    const QString& readText() const {
        refreshText();
        return text_;
    }
    int caret() const { return caret_; }
    // The selection, from its start to its end (empty: none).
    int selectionStart() const { return std::min(anchor_, caret_); }
    int selectionEnd() const { return std::max(anchor_, caret_); }
    // The caret to `offset`, the selection's anchor there too unless `keepAnchor`.
    void setCaret(int offset, bool keepAnchor = false) {
        refreshText();
        const int start = selectionStart(), end = selectionEnd();
        caret_ = std::clamp(offset, 0, int(text_.size()));
        if (!keepAnchor) anchor_ = caret_;
        // The caret's move told alone, and the selection after it where there is one or was one,
        // as a line edit tells them (forms/ReadingKeys.h).
        QAccessibleTextCursorEvent moved(this, caret_);
        QAccessible::updateAccessibility(&moved);
        if ((start < end || selectionStart() < selectionEnd()) &&
            (selectionStart() != start || selectionEnd() != end)) {
            QAccessibleTextSelectionEvent selected(this, selectionStart(), selectionEnd());
            QAccessible::updateAccessibility(&selected);
        }
        if (const Line* l = lineHolding(caret_)) {
            const QRect r = onScreen(*l);
            const forms::KeptOffTheBus down(scroll_->verticalScrollBar());
            const forms::KeptOffTheBus across(scroll_->horizontalScrollBar());
            scroll_->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + kGap,
                                   r.height() / 2 + kGap);
        }
        update();
    }
    // The line's band on the view (nullptr past the last line).
    QRect lineRect(int offset) const {
        refreshText();
        const Line* l = lineHolding(offset);
        return l ? onScreen(*l) : QRect();
    }
    int offsetAt(const QPoint& at) const {
        refreshText();
        for (const Line& l : lines_) {
            if (onScreen(l).contains(at)) return l.start;
        }
        return -1;
    }

    // ---- Its lines, for the keys
    QString readingText() const override { return readText(); }
    int lineCount() const override {
        refreshText();
        return std::max(1, int(lines_.size()));
    }
    int lineAt(int offset) const override {
        refreshText();
        const Line* l = lineHolding(offset);
        return l ? int(l - lines_.data()) : 0;
    }
    int lineStart(int line) const override {
        refreshText();
        return line < int(lines_.size()) ? lines_[size_t(line)].start : 0;
    }
    int lineLength(int line) const override {
        refreshText();
        if (line >= int(lines_.size())) return 0;
        return nextStart(size_t(line)) - 1 - lines_[size_t(line)].start;
    }
    // The first line at least a screen's height below the caret's line (the last when none is),
    // or the last at least a screen's height above it (the first).
    int screenMoved(int caret, int step) const override {
        refreshText();
        if (lines_.empty()) return 0;
        const int from = lineAt(caret);
        const int height = scroll_->viewport()->height();
        const int target = onScreen(lines_[size_t(from)]).top() + step * height;
        int to = step > 0 ? int(lines_.size()) - 1 : 0;
        for (int i = from + step; i >= 0 && i < int(lines_.size()); i += step) {
            const int top = onScreen(lines_[size_t(i)]).top();
            if (step > 0 ? top >= target : top <= target) {
                to = i;
                break;
            }
        }
        return lines_[size_t(to)].start;
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        for (int i = 0; i < count_; ++i) {
            const QRect r = pageRect(i);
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
        // The lines the selection takes, shaded.
        if (selectionStart() < selectionEnd()) {
            QColor shade = palette().color(QPalette::Highlight);
            shade.setAlpha(64);
            for (size_t i = 0; i < lines_.size(); ++i) {
                if (lines_[i].start < selectionEnd() && nextStart(i) > selectionStart())
                    p.fillRect(onScreen(lines_[i]), shade);
            }
        }
        // The line the caret is on, framed while the pages have the focus.
        if (hasFocus()) {
            const QRect line = lineRect(caret_);
            if (!line.isNull()) {
                p.setRenderHint(QPainter::Antialiasing, false);
                p.setPen(QPen(palette().color(QPalette::Highlight), 2));
                p.setBrush(Qt::NoBrush);
                p.drawRect(line.adjusted(-2, -2, 2, 2));
            }
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            if (selectionStart() < selectionEnd())
                QApplication::clipboard()->setText(
                    text_.mid(selectionStart(), selectionEnd() - selectionStart()));
            event->accept();
            return;
        }
        if (const std::optional<forms::ReadingMove> move =
                forms::readingMove(event, *this, caret_)) {
            setCaret(move->offset, move->select);
            event->accept();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }

  private:
    struct Line {
        int page;
        QRectF rect;  // twips on its page
        int start;    // offset in the text
    };

    double scale() const { return zoom_ / kTwipsPerPixel; }
    QRect pageRect(int i) const {
        return QRect(kGap, kGap + i * (page_.height() + kGap), page_.width(), page_.height());
    }
    QRect onScreen(const Line& l) const {
        const QRectF r(l.rect.left() * scale(), l.rect.top() * scale(), l.rect.width() * scale(),
                       l.rect.height() * scale());
        return r.toAlignedRect().translated(pageRect(l.page).topLeft());
    }
    // Where the line after line `i` starts (the text's end after the last).
    int nextStart(size_t i) const {
        return i + 1 < lines_.size() ? lines_[i + 1].start : int(text_.size());
    }
    // The line holding `offset` (nullptr before the first: there is none).
    const Line* lineHolding(int offset) const {
        const Line* found = nullptr;
        for (const Line& l : lines_) {
            if (l.start > offset) break;
            found = &l;
        }
        return found;
    }
    void refreshText() const {
        if (!stale_) return;
        stale_ = false;
        text_.clear();
        lines_.clear();
        for (int i = 0; i < count_; ++i) {
            for (const detail::ReadLine& l : report_.readingOrder(i)) {
                lines_.push_back({i, l.rect, int(text_.size())});
                text_ += l.text + QLatin1Char('\n');
            }
        }
        caret_ = std::clamp(caret_, 0, int(text_.size()));
        anchor_ = caret_;
    }

    DataReport& report_;
    const double& zoom_;
    QScrollArea* scroll_;
    QSize page_;
    int count_ = 0;
    mutable bool stale_ = true;
    mutable QString text_;
    mutable std::vector<Line> lines_;
    mutable int caret_ = 0;
    mutable int anchor_ = 0;  // where the selection began; the caret's offset without one
};

// What a screen reader finds of the pages: a document whose text is what they paint, read
// through the reader of shown text.
class PageReader : public forms::ShownTextReader {
  public:
    explicit PageReader(PageView* view) : ShownTextReader(view, QAccessible::Document) {}

    QString shownText() const override { return view()->readText(); }
    int caret() const override { return view()->caret(); }
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || selectionCount() == 0) return;
        *start = view()->selectionStart();
        *end = view()->selectionEnd();
    }
    int selectionCount() const override {
        return view()->selectionStart() < view()->selectionEnd() ? 1 : 0;
    }
    void setCursorPosition(int position) override { view()->setCaret(position); }
    QRect characterRect(int offset) const override {
        const QRect r = view()->lineRect(offset);
        return r.isNull() ? QRect() : QRect(view()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return view()->offsetAt(view()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override { view()->setCaret(start); }

  private:
    PageView* view() const { return static_cast<PageView*>(widget()); }
};

QAccessibleInterface* pageReaderFactory(const QString&, QObject* object) {
    if (auto* view = dynamic_cast<PageView*>(object)) return new PageReader(view);
    return nullptr;
}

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
    // The zoom box's caption, which names it for a reader as well: a reader reads a list by its
    // caption where it has one and else by its choice, and says no choice of a list beside its
    // caption, so the caption is read with the choice.
    auto* zoomCaption = new QLabel(QStringLiteral("Zoom"), bar);
    zoomCaption->setObjectName(QStringLiteral("lblZoom"));
    zoomCaption->setContentsMargins(4, 0, 4, 0);
    bar->addWidget(zoomCaption);
    // A list only, whose choice made with the list closed a screen reader hears (ComboBase.h).
    auto* zoom = new forms::ComboBase(bar);
    zoomCaption->setBuddy(zoom);
    connect(zoom, &QComboBox::currentTextChanged, zoomCaption, [zoomCaption](const QString& text) {
        zoomCaption->setAccessibleName(QStringLiteral("Zoom ") + text);
    });
    zoom->setStyle(forms::ComboBase::DropdownList);
    zoomBox_ = zoom;
    zoomBox_->setObjectName(QStringLiteral("cboZoom"));
    zoomBox_->setAccessibleName(QStringLiteral("Zoom"));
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
    // The pages take the focus in the scroll area's place: Tab reaches them as before.
    scroll_->setFocusPolicy(Qt::NoFocus);
    static const bool readable = (QAccessible::installFactory(pageReaderFactory), true);
    (void)readable;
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
    static_cast<PageView*>(view_)->relayout(true);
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
    static_cast<PageView*>(view_)->relayout(false);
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
