/*
 * Narrows Qt's scroll bar to 16-bit properties that raise an error where Qt would clamp or accept
 * the number, and splits its one valueChanged signal into Scroll and Change.
 */
#include "forms/ScrollBar.h"

#include "vb/Err.h"

namespace forms {

namespace {

void check16(int v) {
    if (v < -32768 || v > 32767) throw vb::Err(380, "Invalid property value");
}

}  // namespace

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent) : Ctl<QScrollBar>(parent) {
    setOrientation(orientation);
    setRange(0, 32767);
    setSingleStep(1);
    setPageStep(1);
    setTracking(true);
    // While the thumb is held, Change waits for the release: a drag from 10 to 40 raises it once,
    // a drag out and back to 10 not at all.
    connect(this, &QAbstractSlider::valueChanged, this, [this] {
        if (isSliderDown()) {
            emit Scroll();
        } else {
            emit Change();
        }
    });
    connect(this, &QAbstractSlider::sliderPressed, this, [this] { pressValue_ = value(); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        if (value() != pressValue_) emit Change();
    });
}

void ScrollBar::setValue(int value) {
    check16(value);
    if (value < minimum() || value > maximum()) throw vb::Err(380, "Invalid property value");
    QScrollBar::setValue(value);
}

void ScrollBar::setMin(int min) {
    check16(min);
    // Qt pulls a value below the new minimum up to it, which can raise Change.
    setMinimum(min);
}

void ScrollBar::setMax(int max) {
    check16(max);
    setMaximum(max);
}

void ScrollBar::setSmallChange(int step) {
    check16(step);
    if (step < 1) throw vb::Err(380, "Invalid property value");
    setSingleStep(step);
}

void ScrollBar::setLargeChange(int step) {
    check16(step);
    if (step < 1) throw vb::Err(380, "Invalid property value");
    setPageStep(step);
}

}  // namespace forms
