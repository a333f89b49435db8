#pragma once
// Program-wide services of the windows: the mouse pointer over every window, and processing the
// pending events in the middle of a long operation.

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

// Processes the pending events (paint, input, timers) and returns.
void DoEvents();

}  // namespace forms
