#pragma once
// The small procedures that the screens, print runs, imports, exports and the shell share, and
// the single-instance procedures of the program.

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "app/data/WindowUtilities.h"
#include "app/shell/Version.h"
#include "vb/Rounding.h"
#include "vb/Variant.h"

class QWidget;

namespace ado {
class Field;
}

namespace app {

// ---- Single instance --------------------------------------------------------------------

// The program's version (kVersionMajor, kVersionMinor, kVersionRevision, VersionText): in
// app/shell/Version.h, from CMake's project version.

// The instance lock's name: "Rollwerk-<version>_APPLICATION_MUTEX".
std::string InstanceMutexName();
// True when another copy of this title and version holds the instance lock; false when this
// copy is the first (it then holds the lock until EndApp or the end of the process).
bool IsAppInstance();
// Takes the named lock: true when this process is the first to hold it. A lock left by a copy
// that has ended never counts.
bool WeAreAlone(const std::string& mutexName);
// Always false: the program never runs inside a development environment that shares its lock.
bool InDevelopment();
// Gives the instance lock up (the main window's normal exit).
void EndApp();
// A second copy asks the first to bring its window titled "Rollwerk" to the front. True when the
// first took the request as a running copy (a window came forward, or it is busy and will bring
// one); false when it has no window to bring forward (it is ending) or takes no requests.
bool SetFocusToApplication();
// The first visible top-level window of this process whose whole title matches the wildcard
// pattern ("?", "*", "#", "[list]", "[!list]"), with or without regard to letter case; the last
// window found stays remembered when a later search finds none.
QWidget* FindWindowWild(const QString& pattern, bool caseSensitive);
// The search's test of one window: true to go on, false when it matched (and was stored).
bool EnumWinProc(QWidget* window, bool caseSensitive);

// The program's own process id.
int32_t GetProcessID();

// ---- Controls, keys, pointer and waits ------------------------------------------------------
// ScreenMouseEnabled, Time_Process, MySendKey, MySendKeyForm and ShowPrinterSetup: in
// app/data/WindowUtilities.h, which the screens use without the shell.

// Disabled: not enabled, light grey (&H00C0C0C0). Enabled: the window background (&H80000005).
// A widget that is no control of the windows is only disabled or enabled.
void DisableControl(QWidget* control);
void EnableControl(QWidget* control);

// ---- Texts and values -----------------------------------------------------------------------

// True when the text holds at least one character and only A-Z, a-z, 0-9, blanks, backspaces
// and underscores.
bool CharacterAsciiKeyCheck(const std::string& text);
// The certificate number filled with "0" on the left to 8 characters; the argument itself is
// changed too. An empty (or blank) argument comes back unchanged.
std::string GetCertKeyFormatted(std::string& certKey);
// The value, or for Null the substitute (an Integer 0 without one).
vb::Variant Nz(const vb::Variant& value);
vb::Variant Nz(const vb::Variant& value, const vb::Variant& substitute);
// The value as text with every "'" doubled, for a quoted SQL text. Null raises Err 94.
vb::Variant QuoteSql(const vb::Variant& value);
// The text with blanks in front up to `width` characters; a longer text comes back unchanged.
std::string PadLeft(const std::string& text, int32_t width);
// True when one element from `firstIndex` to the end equals the text exactly (letter case
// counts). Err 9 for a first index below 0.
bool IsStringInArray(const std::vector<std::string>& items, const std::string& text,
                     int16_t firstIndex);
// The one rounding routine (vb::RoundValue): the value plus 1e-11, rounded half to even.
using vb::RoundValue;
// True when the text is a date (month/day/year) from July 1 of the report year through June 30
// of the next year.
bool IsDateInFiscalYear(const std::string& text);
// 0 for Null, else the value as a double (Err 13 for a value that is no number).
double GetFieldDouble(const ado::Field& field);

// ---- Printer and files ----------------------------------------------------------------------

// The orientation (1 portrait, 2 landscape) of the program's print jobs from now on; the
// system's printer settings stay as they are. False for another value.
bool SetPrinterOrientation(int32_t orientation);

// True when the file cannot be had for this process alone: it does not exist, cannot be read, is
// no plain file (a pipe is never waited on), or (a database) another connection has it open;
// false otherwise. Never creates the file.
bool IsFileInUse(const std::string& path);

}  // namespace app
