#pragma once
// A tab of the class size window as one page of the focus policy (forms/focus/PageFocus.h). The
// tab's controls lie in two widgets side by side, neither inside the other: its body over the tab
// strip (the boxes and lists) and its button panel below the strip. Both are a TabFocusPage; the
// panel answers with its body's stops and ends, so that Tab from a control of either walks the
// one stop order of the tab, and the page found from a control of either (pageOf) is the same
// page to the policy.
//
// - Tab and Shift+Tab go among the tab's open stops in its stop order.
// - Tab off the last stop and Shift+Tab off the first call the page's way out (setWayOut); when
//   that leaves the focus where it was, the focus goes round to the first (last) stop.
// - A control of a tab being hidden hands the focus on as the toolkit does.

#include <QPointer>
#include <functional>
#include <vector>

#include "forms/Containers.h"
#include "forms/focus/PageFocus.h"

namespace app {

class TabFocusPage : public forms::PictureBox, public forms::focus::FocusPage {
  public:
    // A tab's body.
    explicit TabFocusPage(QWidget* parent);
    // The button panel of the tab whose body is `body`.
    TabFocusPage(QWidget* parent, TabFocusPage& body);

    // On the body: every control of the tab in its stop order, open or not.
    void setStops(const std::vector<QWidget*>& stops);
    // On the body: moves the focus off the tab at either end, when it can.
    void setWayOut(std::function<void()> wayOut);

    QWidget* pageWidget() override { return body_; }
    std::vector<QWidget*> stopOrder() const override;
    void entered() override {}
    void endReached() override;
    void firstPassed() override;

  protected:
    bool focusNextPrevChild(bool next) override;

  private:
    TabFocusPage* body_;
    std::vector<QPointer<QWidget>> stops_;  // kept on the body
    std::function<void()> wayOut_;          // kept on the body
};

}  // namespace app
