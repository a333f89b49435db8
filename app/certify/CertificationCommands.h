#pragma once
// The main window's certification print commands: "&Certification", "Blan&k Certification",
// "COE C&ertification" and the County and District entries of "Certification E&xception".
// Each checks the marked LEAs and programs it needs, keeps the main window disabled while it
// works, and shows its log in a status window.

namespace app {

class frmMain;

// Connects the commands to the main window's menu items (once, when the menus are made).
void ConnectCertificationCommands(frmMain& main);

void mnuNew_Certification_Click(frmMain& main);
void mnunew_BlankCert_Click(frmMain& main);
void mnu_Coe_Certification_Click(frmMain& main);
void mnuCertCounty_Click(frmMain& main);
void mnuCertDistrict_Click(frmMain& main);

}  // namespace app
