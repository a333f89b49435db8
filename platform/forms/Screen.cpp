#include "forms/Screen.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QWidget>

namespace forms {

QRect windowFrame(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return frame.contains(inner) ? frame : inner;
}

namespace {

int g_screenPointer = vbDefault;

Qt::CursorShape shapeOf(int pointer) {
    switch (pointer) {
        case vbCrosshair:
            return Qt::CrossCursor;
        case vbIbeam:
            return Qt::IBeamCursor;
        case vbSizeAll:
            return Qt::SizeAllCursor;
        case vbSizeNESW:
            return Qt::SizeBDiagCursor;
        case vbSizeNS:
            return Qt::SizeVerCursor;
        case vbSizeNWSE:
            return Qt::SizeFDiagCursor;
        case vbSizeWE:
            return Qt::SizeHorCursor;
        case vbUpArrow:
            return Qt::UpArrowCursor;
        case vbHourglass:
            return Qt::WaitCursor;
        case vbNoDrop:
            return Qt::ForbiddenCursor;
        case vbArrowHourglass:
            return Qt::BusyCursor;
        case vbArrowQuestion:
            return Qt::WhatsThisCursor;
        default:
            return Qt::ArrowCursor;
    }
}

}  // namespace

int screenMousePointer() {
    return g_screenPointer;
}

void setScreenMousePointer(int pointer) {
    if (g_screenPointer != vbDefault) QApplication::restoreOverrideCursor();
    g_screenPointer = pointer;
    if (pointer != vbDefault) QApplication::setOverrideCursor(QCursor(shapeOf(pointer)));
}

void setMousePointer(QWidget* widget, int pointer) {
    if (pointer == vbDefault) {
        widget->unsetCursor();
    } else {
        widget->setCursor(QCursor(shapeOf(pointer)));
    }
}

void DoEvents() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace forms
