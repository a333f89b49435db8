#pragma once
#include <QScrollBar>

#include "forms/Control.h"

namespace forms {

// A scroll bar. Values are 16-bit as in the designs: Min, Max, Value, SmallChange and LargeChange
// outside -32768..32767 raise vb::Err 380, and so do a Value outside Min..Max and a step below 1.
// A Max below Min is not kept reversed: the range collapses to the new bound (Qt's rule). Scroll is
// raised while the thumb is dragged; Change when the value has changed by a click, a key, the end
// of a drag or code.
class ScrollBar : public Ctl<QScrollBar> {
    Q_OBJECT
  public:
    explicit ScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    int Value() const { return value(); }
    void setValue(int value);
    int Min() const { return minimum(); }
    void setMin(int min);
    int Max() const { return maximum(); }
    void setMax(int max);
    int SmallChange() const { return singleStep(); }
    void setSmallChange(int step);
    int LargeChange() const { return pageStep(); }
    void setLargeChange(int step);

  signals:
    void Change();
    void Scroll();

  private:
    int pressValue_ = 0;
};

class HScrollBar : public ScrollBar {
    Q_OBJECT
  public:
    explicit HScrollBar(QWidget* parent = nullptr) : ScrollBar(Qt::Horizontal, parent) {}
};

class VScrollBar : public ScrollBar {
    Q_OBJECT
  public:
    explicit VScrollBar(QWidget* parent = nullptr) : ScrollBar(Qt::Vertical, parent) {}
};

}  // namespace forms
