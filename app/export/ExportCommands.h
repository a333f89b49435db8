#pragma once
// The main window's certified export and upload commands.

namespace app {
class frmMain;
}

namespace app::exporting {

// File > Export > "&Certified Data" opens a new export screen modally over the main window's own
// record; Tools > "&Upload Certified Data" a new upload screen.
void ConnectExportCommands(frmMain& main);

}  // namespace app::exporting
