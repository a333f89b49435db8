#pragma once
// Containers: frame, picture box, and the user control (an entry page, a composite control), which
// owns its controls.

#include <QFrame>
#include <QGroupBox>
#include <QPixmap>

#include "forms/Control.h"
#include "forms/ControlCollection.h"

namespace forms {

class Frame : public Ctl<QGroupBox> {
    Q_OBJECT
  public:
    explicit Frame(QWidget* parent = nullptr);
    QString Caption() const { return title(); }
    void setCaption(const QString& caption) { setTitle(caption); }

  protected:
    OleColor defaultBackColor() const override { return syscolor::ButtonFace; }
    OleColor defaultForeColor() const override { return syscolor::ButtonText; }
};

// A picture box: a plain container (the scrolling panels of the entry pages) that can show a
// picture. BorderStyle 0 none, 1 fixed single.
class PictureBox : public Ctl<QFrame> {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent = nullptr);
    int BorderStyle() const { return frameShape() == QFrame::NoFrame ? 0 : 1; }
    void setBorderStyle(int style);
    QPixmap Picture() const { return picture_; }
    void setPicture(const QPixmap& picture);

  signals:
    void Click();
    void Resize();

  protected:
    OleColor defaultBackColor() const override { return syscolor::ButtonFace; }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QPixmap picture_;
};

// A user control: a page or composite control with its own Controls collection and tab order.
class UserControl : public Ctl<QWidget>, public ControlOwner {
    Q_OBJECT
  public:
    explicit UserControl(QWidget* parent = nullptr);
    ControlCollection Controls() const { return ControlCollection(this); }

  protected:
    OleColor defaultBackColor() const override { return syscolor::ButtonFace; }
};

}  // namespace forms
