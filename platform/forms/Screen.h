#pragma once
// Program-wide services of the windows: the mouse pointer over every window, where a window is on
// the screen, and processing the pending events in the middle of a long operation.

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace forms {

// Mouse pointer constants.
constexpr int vbDefault = 0;
constexpr int vbArrow = 1;
constexpr int vbCrosshair = 2;
constexpr int vbIbeam = 3;
constexpr int vbSizeAll = 5;
constexpr int vbSizeNESW = 6;
constexpr int vbSizeNS = 7;
constexpr int vbSizeNWSE = 8;
constexpr int vbSizeWE = 9;
constexpr int vbUpArrow = 10;
constexpr int vbHourglass = 11;
constexpr int vbNoDrop = 12;
constexpr int vbArrowHourglass = 13;
constexpr int vbArrowQuestion = 14;

// The pointer over every window of the program (0 gives each window its own again).
int screenMousePointer();
void setScreenMousePointer(int pointer);

// The pointer of one window and its controls.
void setMousePointer(QWidget* widget, int pointer);

// A window's outer frame on the screen. The toolkit reads the frame from the window manager and
// may read it while the manager is still putting its frame on (a frame of a pixel, not yet around
// the window); the window system's margins around the window's own rectangle stand for such a
// frame until a true one is read. The program's one reading of a frame: help, in a layer below
// this one's reach, is placed by it through the window level (win/Dialogs.h).
QRect windowFrame(const QWidget& window);

// A window's rectangle (inside its frame, `margins` the frame's) made to fit `room`, the part of
// the screen windows may take: no wider or taller than the room leaves for it, yet no smaller than
// its least size `least`, and moved into the room where it sticks out. A window designed for a
// screen of 96 dpi takes half as many pixels again on one of 144 dpi, where the toolkit scales
// every window: one larger than the screen is shown at the size that fits, and its pages scroll.
QRect fittedToRoom(QRect window, QMargins margins, QRect room, QSize least);

// fittedToRoom for a window about to be shown on its screen: its frame's margins as the window
// manager puts them on (those of a window shown before it, while it has none yet; such a window
// is placed by its inside, and the window manager puts the frame around it).
void fitToScreen(QWidget& window);

// A window about to be shown over the middle of `owner`: its frame's middle on the owner's
// frame's, its frame's margins as for fitToScreen (the toolkit's own placement counts the frame's
// height twice, and a window as large as its owner sticks out above it).
void placeOver(QWidget& window, const QWidget& owner);

// Processes the pending events (paint, timers, the window system's) and returns. The clerk's keys
// and clicks wait: given while a command runs (a busy spell, its "Please Wait"), keys are the
// toolkit's to handle once the program waits for input again, on what the windows show then,
// never on the state from before the command's last steps (keys held for a window wait too,
// InputHeldOff); a click struck before the wait's notice went is dropped then, with one beep
// (focus/TypeAhead.h: clicked), never acting seconds late.
void DoEvents();

}  // namespace forms
