#pragma once
// The scrolling viewport of an entry page: the clipping panel picParent (this widget) holding the
// content panel picChild, the two scroll bars and the corner box. Its layout and paging follow
// ViewportMath in twips; the bars move the content, and a box that takes the focus outside the
// visible band pages the content by one viewport. The mouse wheel anywhere over the content
// moves the bar of its direction as the wheel over that bar does.

#include <QString>

#include "forms/Containers.h"
#include "forms/ScrollBar.h"
#include "forms/entry/PageSpec.h"

namespace forms::entry {

class Viewport : public PictureBox {
    Q_OBJECT
  public:
    // A viewport on `page`; `module` names the page in error reports.
    Viewport(UserControl* page, const FrameSettings& settings, const QString& moduleName,
             int contentWidth, int contentHeight);

    PictureBox* picChild() const { return picChild_; }
    HScrollBar* HScroll1() const { return hBar_; }
    VScrollBar* VScroll1() const { return vBar_; }
    PictureBox* picDummy() const { return picDummy_; }

    // Lays the viewport out for the page's present size; a step that fails is skipped.
    void ResizeIt();
    // What a box's GotFocus does first: the visible band against the box's top and left edge (and,
    // with wholeBoxIntoView, its bottom and right edge against what the viewport shows).
    void scrollIntoView(const Control& box);
    // `boxSize`: the box's height (width) when the whole box is to be brought into view.
    void Vertical_Scroll(int nearEdge, int farEdge, int position, int boxSize = 0);
    void Horizontal_Scroll(int nearEdge, int farEdge, int position, int boxSize = 0);

  protected:
    void wheelEvent(QWheelEvent* event) override;

  private:
    void placeBars();
    std::string module() const { return module_.toStdString(); }

    UserControl* page_;
    FrameSettings settings_;
    QString module_;
    PictureBox* picChild_;
    HScrollBar* hBar_;
    VScrollBar* vBar_;
    PictureBox* picDummy_;
};

}  // namespace forms::entry
