#pragma once
// The small window procedures that the entry screens, the status dialogs and the shell share:
// the hourglass, the short wait, key sending and the printer dialog. They belong to the
// utilities module (errors report under its name) but live here, below every window that uses
// them; app/shell/Utilities.h offers them with the rest of the module.

#include <cstdint>

namespace app {

// True: the default pointer over every window; false: the hourglass.
void ScreenMouseEnabled(bool enabled);

// Waits a little more than one second while the program's events run (timers and painting go
// on; nothing spins).
void Time_Process();

// Enter (13) moves the focus on at once, as a Tab would; the key itself is left to the box. Other
// keys do nothing. No key is posted: what is typed next lands where the focus went.
void MySendKey(int16_t KeyAscii);
// Moves the focus on at once, as a Tab would.
void MySendKeyForm();

// The printer dialog for the program's print jobs; a cancelled dialog is no error.
void ShowPrinterSetup();

}  // namespace app
