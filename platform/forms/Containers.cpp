/*
 * Gives Qt's group box, frame and plain widget the shared control properties. The picture box adds
 * its own picture, drawn over the frame's painting, and raises its signals after the base class
 * has handled the event.
 */
#include "forms/Containers.h"

#include <QMouseEvent>
#include <QPainter>

namespace forms {

Frame::Frame(QWidget* parent) : Ctl<QGroupBox>(parent) {}

PictureBox::PictureBox(QWidget* parent) : Ctl<QFrame>(parent) {
    setBorderStyle(1);
}

void PictureBox::setBorderStyle(int style) {
    setFrameShape(style == 0 ? QFrame::NoFrame : QFrame::Box);
    setFrameShadow(QFrame::Plain);
}

void PictureBox::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (picture_.isNull()) return;
    QPainter p(this);
    // Drawn at its own size from the top left inside the border; it is not scaled to the box.
    p.drawPixmap(contentsRect().topLeft(), picture_);
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    emit Resize();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) emit Click();
}

UserControl::UserControl(QWidget* parent) : Ctl<QWidget>(parent) {}

}  // namespace forms
