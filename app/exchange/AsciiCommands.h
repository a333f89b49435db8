#pragma once
// The main window's transfer and tools commands: File > Export > "&ASCII File" (the ASCII
// export of the one marked program for the marked LEAs), File > Import > "&ASCII File" (the
// import window, for the logon county only), the certified export and import, the upload, the
// small-school funding model (its dialog on the main window's record, the main window disabled
// until a second after it closes, then its lists read again without the wait message),
// reconciliation and the forecasting parameter items.

namespace app {

class frmMain;

// Connects the commands to the main window's menu items (once, when the menus are made).
void ConnectAsciiCommands(frmMain& main);

void mnuNew_ExportASCII_Click(frmMain& main);
void mnuNew_ImportASCII_Click(frmMain& main);
void mnuPreload_Click(frmMain& main);
void mnuSelpaParams_Click(frmMain& main);
void mnuSchoolFundingModel_Click(frmMain& main);

}  // namespace app
