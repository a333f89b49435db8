/*
 * Shows a content panel through a smaller window and moves it by two scroll bars, the wheel or the
 * focus. The position is held twice, as the panel's Left and Top and, with opposite sign, as the
 * bars' values, so code that moves one has to move the other. ResizeIt gathers measurements, hands
 * them to layoutViewport and applies the result; focus moves go through scrollIntoView and
 * pageInto. The child widgets belong to this one through Qt parenthood.
 */
#include "forms/entry/Viewport.h"

#include <QCoreApplication>
#include <QWheelEvent>

#include "forms/Twips.h"
#include "forms/entry/ViewportMath.h"
#include "vb/Procedure.h"

namespace forms::entry {

namespace {

// The bar value is the content position with its sign turned: -300 gives 300, while -40000 gives
// 40000, which is past 32767 and raises Overflow.
int barValue(int contentPos) {
    const auto n = barNumber(-static_cast<double>(contentPos));
    if (!n) throw vb::Err(vb::errnum::Overflow, "Overflow");
    return *n;
}

}  // namespace

Viewport::Viewport(UserControl* page, const FrameSettings& settings, const QString& moduleName,
                   int contentWidth, int contentHeight)
    : PictureBox(page), page_(page), settings_(settings), module_(moduleName) {
    setName(QStringLiteral("picParent"));
    setTag(QString::fromUtf8(settings.frameTag));
    // Painted, so that the end boxes beneath it stay out of sight.
    setBackColor(syscolor::ButtonFace);
    Move(0, settings.viewportTop, 12015, 9810);

    // The content lies below the bars and the corner box.
    picChild_ = new PictureBox(this);
    picChild_->setName(QStringLiteral("picChild"));
    picChild_->setTag(QString::fromUtf8(settings.frameTag));
    picChild_->setBorderStyle(0);
    hBar_ = new HScrollBar(this);
    hBar_->setName(QStringLiteral("HScroll1"));
    hBar_->Move(240, 3960, 4935, 255);
    vBar_ = new VScrollBar(this);
    vBar_->setName(QStringLiteral("VScroll1"));
    vBar_->Move(5520, 120, 255, 4215);
    picDummy_ = new PictureBox(this);
    picDummy_->setName(QStringLiteral("picDummy"));
    picDummy_->setTag(QString::fromUtf8(settings.frameTag));
    picDummy_->setBorderStyle(0);
    // Painted, so that the content does not show in the corner between the bars.
    picDummy_->setBackColor(syscolor::ButtonFace);
    picDummy_->Move(0, 0, 100, 50);
    for (QWidget* w : {static_cast<QWidget*>(hBar_), static_cast<QWidget*>(vBar_),
                       static_cast<QWidget*>(picDummy_)}) {
        // A click on a bar must not take the focus from the box in use.
        w->setFocusPolicy(Qt::NoFocus);
    }

    connect(hBar_, &ScrollBar::Scroll, this, [this] {
        vb::Procedure proc(module(), "HScroll1_Scroll");
        proc.step([&] { picChild_->setLeft(-hBar_->Value()); });
    });
    connect(vBar_, &ScrollBar::Scroll, this, [this] {
        vb::Procedure proc(module(), "VScroll1_Scroll");
        proc.step([&] { picChild_->setTop(-vBar_->Value()); });
    });
    connect(hBar_, &ScrollBar::Change, this, [this] {
        vb::Procedure proc(module(), "HScroll1_Change");
        proc.step([&] { picChild_->setLeft(-hBar_->Value()); });
        proc.step([&] { placeBars(); });
    });
    connect(vBar_, &ScrollBar::Change, this, [this] {
        vb::Procedure proc(module(), "VScroll1_Change");
        proc.step([&] { picChild_->setTop(-vBar_->Value()); });
        proc.step([&] { placeBars(); });
    });
    // Sized before Resize is connected, so this first sizing does not run ResizeIt.
    picChild_->Move(settings.contentDesignLeft, settings.contentDesignTop, contentWidth,
                    contentHeight);
    connect(picChild_, &PictureBox::Resize, this, [this] {
        vb::Procedure proc(module(), "picChild_Resize");
        proc.step([&] { ResizeIt(); });
    });
}

void Viewport::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    ScrollBar* bar = std::abs(delta.x()) > std::abs(delta.y()) ? static_cast<ScrollBar*>(hBar_)
                                                               : static_cast<ScrollBar*>(vBar_);
    // An ignored event goes on to the parent widget, so an outer area can scroll when this bar
    // cannot.
    if (!bar->isVisible() || !bar->isEnabled()) {
        event->ignore();
        return;
    }
    QCoreApplication::sendEvent(bar, event);
}

void Viewport::placeBars() {
    hBar_->Move(0, ScaleHeight() - hBar_->Height());
    vBar_->Move(ScaleWidth() - vBar_->Width(), 0);
}

// Runs when picChild_ changes size, so it may only move that panel: sizing it here would start the
// routine again.
void Viewport::ResizeIt() {
    vb::Procedure proc(module(), "ResizeIt", vb::Procedure::ResumeNext);
    ViewportInput in;
    // One step for all measurements: if a read fails, the fields after it keep their ViewportInput
    // defaults and the layout still goes on.
    proc.step([&] {
        in.pageInnerWidth = page_->ScaleWidth();
        in.pageInnerHeight = page_->ScaleHeight();
        in.viewportBorderWidth = pixelsToTwips(width() - contentsRect().width());
        in.viewportBorderHeight = pixelsToTwips(height() - contentsRect().height());
        in.contentWidth = picChild_->Width();
        in.contentHeight = picChild_->Height();
        in.hBarHeight = hBar_->Height();
        in.vBarWidth = vBar_->Width();
        in.hValue = hBar_->Value();
        in.vValue = vBar_->Value();
    });
    // For content 10000 high in a viewport 6000 high with a 255 bar, vMax is 10000 - 6000 + 255 =
    // 4255; the large change 425.5 rounds to 426 and the small one 212.75 to 213.
    const ViewportLayout l = layoutViewport(in, settings_);
    proc.step([&] { picChild_->setLeft(l.contentLeft); });
    proc.step([&] { picChild_->setTop(l.contentTop); });
    proc.step([&] { setLeft(l.viewportLeft); });
    proc.step([&] { setWidth(l.viewportWidth); });
    proc.step([&] { setHeight(l.viewportHeight); });
    proc.step([&] { vBar_->setVisible(l.vBarVisible); });
    proc.step([&] { hBar_->setVisible(l.hBarVisible); });
    proc.step([&] { hBar_->setWidth(l.hBarWidth); });
    proc.step([&] { vBar_->setHeight(l.vBarHeight); });
    proc.step([&] { hBar_->Move(l.hBarLeft, l.hBarTop); });
    proc.step([&] { vBar_->Move(l.vBarLeft, l.vBarTop); });
    // An empty setting is one the bar would refuse: it keeps the one it had.
    auto set = [&](const std::optional<int>& v, auto apply) {
        proc.step([&] {
            // Raising inside the step skips just this setting. With vMax at exactly 0, both
            // vertical changes come out as 0 and are skipped, while the maximum itself is set.
            if (!v) throw vb::Err(vb::errnum::Overflow, "Overflow");
            apply(*v);
        });
    };
    set(l.vMax, [&](int v) { vBar_->setMax(v); });
    set(l.hMaxForChanges, [&](int v) { hBar_->setMax(v); });
    set(l.vLargeChange, [&](int v) { vBar_->setLargeChange(v); });
    set(l.vSmallChange, [&](int v) { vBar_->setSmallChange(v); });
    set(l.hLargeChange, [&](int v) { hBar_->setLargeChange(v); });
    set(l.hSmallChange, [&](int v) { hBar_->setSmallChange(v); });
    set(l.hMax, [&](int v) { hBar_->setMax(v); });
    proc.step([&] { hBar_->setMin(0); });
    // Each layout takes the horizontal bar back to the left edge; the vertical one has no such
    // reset.
    proc.step([&] { hBar_->setValue(0); });
    proc.step([&] { picDummy_->Move(l.cornerLeft, l.cornerTop, l.cornerWidth, l.cornerHeight); });
}

void Viewport::scrollIntoView(const Control& box) {
    const int top = picChild_->Top();
    const int left = picChild_->Left();
    const bool whole = settings_.wholeBoxIntoView;
    // The band is in content coordinates: with Top at -300 and a height of 6000 it runs from 300
    // to 6300. A box at 7000 in content 20000 high then pages to -6300. A size of 0 turns off the
    // test for cut boxes.
    Vertical_Scroll(-top, Height() - top, box.Top(), whole ? box.Height() : 0);
    Horizontal_Scroll(-left, Width() - left, box.Left(), whole ? box.Width() : 0);
}

void Viewport::Vertical_Scroll(int nearEdge, int farEdge, int position, int boxSize) {
    vb::Procedure proc(module(), "Vertical_Scroll");
    proc.step([&] {
        // What the viewport shows of the content: its inside above the horizontal bar.
        const int shown = ScaleHeight() - (hBar_->Visible() ? hBar_->Height() : 0);
        // In long content at 0, with a height of 6000 and 5700 shown, a box at 5500 that is 400
        // high ends at 5900 and is cut. A full page to -6000 would hide its top, so the result
        // stops at -5500.
        const auto to = pageInto(nearEdge, farEdge, position, picChild_->Top(), Height(),
                                 picChild_->Height(), settings_.pageUpAtTopEdge, boxSize, shown);
        if (!to) return;
        picChild_->setTop(*to);
        vBar_->setValue(barValue(*to));
    });
}

void Viewport::Horizontal_Scroll(int nearEdge, int farEdge, int position, int boxSize) {
    vb::Procedure proc(module(), "Horizontal_Scroll");
    proc.step([&] {
        const int shown = ScaleWidth() - (vBar_->Visible() ? vBar_->Width() : 0);
        // Paging back from -4000 with width 3000 and 2745 shown, a box at 3500 that is 800 wide
        // would give -1000. The limit 2745 - 3500 - 800 = -1555 applies instead, which puts its
        // right edge at the end of the shown part.
        const auto to = pageInto(nearEdge, farEdge, position, picChild_->Left(), Width(),
                                 picChild_->Width(), settings_.pageLeftAtLeftEdge, boxSize, shown);
        if (!to) return;
        picChild_->setLeft(*to);
        hBar_->setValue(barValue(*to));
    });
}

}  // namespace forms::entry
