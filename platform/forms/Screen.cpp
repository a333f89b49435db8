/*
 * Sizes and places windows by their outer frames, and keeps the one pointer shown over the whole
 * program. fitToScreen and placeOver both take the frame's margins from frameMargins, work out a
 * rectangle and hand its corner to moveFrameTo; fittedToRoom is the arithmetic alone and touches
 * no window. The pointer's state is g_screenPointer, which has to agree with the toolkit's stack
 * of override cursors, so changes to it go through setScreenMousePointer.
 */
#include "forms/Screen.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include "forms/Application.h"

namespace forms {

QRect windowFrame(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    // A frame equal to the inner rectangle passes as well: a window with no frame yet gives
    // margins of zero, which frameMargins takes as the sign to look at another window.
    if (frame.contains(inner)) return frame;
    // The window system's own margins, where it knows them already.
    if (const QWindow* handle = window.windowHandle())
        return inner.marginsAdded(handle->frameMargins());
    return inner;
}

QRect fittedToRoom(QRect window, QMargins margins, QRect room, QSize least) {
    if (room.isEmpty()) return window;
    const QSize most = room.marginsRemoved(margins).size();
    // The least size is applied last and so wins over the room. With 990 pixels left for the
    // inside, a window 1200 wide becomes 990, but stays at 1100 if that is its least width.
    window.setWidth(std::max(least.width(), std::min(window.width(), most.width())));
    window.setHeight(std::max(least.height(), std::min(window.height(), most.height())));
    QRect frame = window.marginsAdded(margins);
    // Right and bottom come first, left and top last: a frame larger than the room then sticks out
    // on the right and below, and its top left corner stays in view.
    frame.moveRight(std::min(frame.right(), room.right()));
    frame.moveBottom(std::min(frame.bottom(), room.bottom()));
    frame.moveLeft(std::max(frame.left(), room.left()));
    frame.moveTop(std::max(frame.top(), room.top()));
    return frame.marginsRemoved(margins);
}

namespace {

// The frame's margins the window manager puts on `window`; a window not mapped yet has the frame
// of one that was (the manager puts the same frame on every window of the program).
QMargins frameMargins(const QWidget& window) {
    auto marginsOf = [](const QWidget& w) {
        const QRect frame = windowFrame(w);
        const QRect inner = w.geometry();
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                        frame.right() - inner.right(), frame.bottom() - inner.bottom());
    };
    QMargins margins = marginsOf(window);
    // Stops at the first window with a frame. If none has one the margins stay zero, and the
    // window is placed as if it had no frame.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (!margins.isNull()) break;
        if (other != &window) margins = marginsOf(*other);
    }
    return margins;
}

// Moves `window` so that its frame's top left corner is at `frame`. A window that has no frame of
// its own yet is put where its inside goes: the window manager puts the frame around it.
void moveFrameTo(QWidget& window, QPoint frame, QMargins margins) {
    // move() sets the frame's corner once there is a frame. Before that, a frame meant for (100,
    // 100) with margins of 8 and 30 needs the inside at (108, 130).
    const bool framed = window.frameGeometry() != window.geometry();
    window.move(framed ? frame : frame + QPoint(margins.left(), margins.top()));
}

}  // namespace

void fitToScreen(QWidget& window) {
    QScreen* screen = window.screen();
    if (!screen) return;
    const QMargins margins = frameMargins(window);
    const QRect inner = window.geometry();
    const QRect fitted = fittedToRoom(inner, margins, screen->availableGeometry(),
                                      window.minimumSize().expandedTo(window.minimumSizeHint()));
    if (fitted.size() != inner.size()) window.resize(fitted.size());
    // `fitted` is the inside's rectangle, while moveFrameTo wants the frame's corner, so the
    // margins come off first.
    if (fitted.topLeft() != inner.topLeft())
        moveFrameTo(window, fitted.topLeft() - QPoint(margins.left(), margins.top()), margins);
}

void placeOver(QWidget& window, const QWidget& owner) {
    const QMargins margins = frameMargins(window);
    // Uses the size the window has now, so any resizing has to come before this call. The result
    // is not held to the screen.
    QRect frame(QPoint(), window.size().grownBy(margins));
    frame.moveCenter(windowFrame(owner).center());
    moveFrameTo(window, frame.topLeft(), margins);
}

namespace {

// vbDefault means that this code has no override cursor on the toolkit's stack.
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
    // The toolkit stacks override cursors, so the old one is taken off before a new one goes on.
    // Without this, going from one pointer to another and then to vbDefault would leave the first
    // one showing.
    if (g_screenPointer != vbDefault) QApplication::restoreOverrideCursor();
    g_screenPointer = pointer;
    if (pointer != vbDefault) QApplication::setOverrideCursor(QCursor(shapeOf(pointer)));
}

void setMousePointer(QWidget* widget, int pointer) {
    if (pointer == vbDefault) {
        // Gives the widget its parent's cursor again, whereas vbArrow sets an arrow of its own.
        widget->unsetCursor();
    } else {
        widget->setCursor(QCursor(shapeOf(pointer)));
    }
}

void DoEvents() {
    waitWithoutInput(0);
}

}  // namespace forms
