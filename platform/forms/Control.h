#pragma once
// The properties every control of a window has, under their VB names: Name, Index (an element of
// a control array such as lblFields(3)), Tag, Enabled, Visible, BackColor/ForeColor (OLE colours),
// ToolTipText, TabIndex, TabStop and Left/Top/Width/Height in twips. A control is a Qt widget
// that also derives from Control; Ctl<W> joins the two.

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "forms/OleColor.h"

namespace forms {

// A window or page that owns its controls (a form, a user control): its Controls collection and
// its tab order hold the controls inside it, frames and picture boxes included, but stop at a
// nested owner, which counts as one control of its own.
class ControlOwner {
  public:
    virtual ~ControlOwner() = default;
};

class Control {
  public:
    explicit Control(QWidget* self);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    QWidget* asWidget() const { return self_; }
    // The control behind a widget, or nullptr.
    static Control* of(QObject* object);

    QString Name() const;  // the widget's object name
    void setName(const QString& name);
    int Index() const { return index_; }  // -1: not an element of a control array
    void setIndex(int index) { index_ = index; }
    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // The control's own setting, whatever its container's state is.
    bool Enabled() const;
    void setEnabled(bool enabled);
    bool Visible() const;
    void setVisible(bool visible);

    // The value last set (system colours stay system colours), or the control's default.
    OleColor BackColor() const;
    void setBackColor(OleColor color);
    OleColor ForeColor() const;
    void setForeColor(OleColor color);

    QString ToolTipText() const;
    void setToolTipText(const QString& text);

    // Place in the owner's tab order, 0-based. Setting an index moves the control there and shifts
    // the others; an index past the last moves it to the end.
    int TabIndex() const;
    void setTabIndex(int index);
    bool TabStop() const;
    void setTabStop(bool stop);

    // Twips in the container's coordinates. A value reads back as written while the widget stays
    // where it was put; otherwise the pixel position times 15.
    int Left() const;
    void setLeft(int twips);
    int Top() const;
    void setTop(int twips);
    int Width() const;
    void setWidth(int twips);
    int Height() const;
    void setHeight(int twips);
    void Move(int left, int top, int width, int height);
    void Move(int left, int top);
    // Inner size (twips) for containers: the area the children are placed in.
    virtual int ScaleWidth() const;
    virtual int ScaleHeight() const;

    // A window gives the focus to one of its controls (Form).
    virtual void SetFocus();

    // The form or page whose Controls collection and tab order hold this control.
    QWidget* ownerWidget() const;

  protected:
    virtual OleColor defaultBackColor() const { return syscolor::WindowBackground; }
    virtual OleColor defaultForeColor() const { return syscolor::WindowText; }

  private:
    struct Axis {
        int twips = 0;
        int pixels = 0;
        bool set = false;
    };
    int read(const Axis& axis, int pixels) const;
    QRect outer() const;
    void setOuter(const QRect& r);

    QWidget* self_;
    int index_ = -1;
    QString tag_;
    std::optional<OleColor> back_;
    std::optional<OleColor> fore_;
    Axis left_, top_, width_, height_;
};

// A Qt widget W that is a control. Enabled and Visible set through either base do the same.
template <class W>
class Ctl : public W, public Control {
  public:
    explicit Ctl(QWidget* parent = nullptr) : W(parent), Control(this) {}
    using Control::setEnabled;
    using Control::setVisible;
};

// Puts `order`, controls of one owner, first in that owner's tab order, in this order, and the
// owner's other controls after them in their order: what setting TabIndex 0, 1, 2, ... of each
// in turn does, in one pass.
void setTabOrder(const std::vector<Control*>& order);

// The tab order of the owners whose TabIndex changed is put into Qt's focus chain once the
// current event has been handled; this does it now (before a Tab sent at once, in tests).
void applyPendingTabOrder();

// The focus to the first control inside `container`, in the tab order, that is open, shown and
// takes Tab; to the container itself when it takes the focus of its own. Nothing when none does.
void focusFirstInside(QWidget* container);

}  // namespace forms
