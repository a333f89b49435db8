#pragma once
// The main window's transfer and tools commands: File > Export > "&ASCII File" (the ASCII
// export of the one marked program for the marked LEAs), File > Import > "&ASCII File" (the
// import window, for the logon county only), the certified export and import, the upload, the
// small-school funding model, reconciliation and the forecasting parameter items. A command whose
// window is not built yet shows its " currently under process!" notice.

namespace app {

class frmMain;

// Connects the commands to the main window's menu items (once, when the menus are made).
void ConnectAsciiCommands(frmMain& main);

void mnuNew_ExportASCII_Click(frmMain& main);
void mnuNew_ImportASCII_Click(frmMain& main);
void mnuPreload_Click(frmMain& main);
void mnuSelpaParams_Click(frmMain& main);

}  // namespace app
