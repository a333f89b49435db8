// The categories of the main window's LEA menu: each command makes its kind of LEA the working
// group, checks its own item alone and has both grids read again for it.

#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/frmWait.h"
#include "app/shell/Main.h"
#include "app/shell/frmMain.h"
#include "forms/Buttons.h"
#include "forms/DataGrid.h"
#include "forms/Menu.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "vb/Procedure.h"

namespace app {

// One row of settings per menu command: the name given to the error handler, the menu item to
// check, the working group to set, and two exceptions to the common sequence.
struct frmMain::CategoryCommand {
    const char* procedure;
    const char* item;
    int32_t group;
    bool refusedInPriorYearP2;
    bool hidesSelpaMenus;
};

// The common sequence of the category commands. The working group and the checked item together
// select what the grids list, so both must be in place before RefreshTopandBottomGrid runs.
void frmMain::runCategoryCommand(const CategoryCommand& c) {
    vb::Procedure proc("frmMain", c.procedure);
    // Tested before anything is changed, so a refused command leaves the group, the check marks
    // and the grids as they were.
    if (c.refusedInPriorYearP2 && mnu("mnu_PY_P2").Checked()) {
        forms::MsgBox("Corrections not applicable for this Period", forms::vbInformation,
                      QString::fromLatin1(kAppTitle));
        return;
    }
    proc.step([&] { ShowWaitMsg("Please wait..."); });
    proc.step([&] {
        forms::DoEvents();
        forms::DoEvents();
    });
    proc.step([&] { globalParam().UserGroup = c.group; });
    proc.step([&] { SwitchEntryCategory(); });
    // Must come after SwitchEntryCategory, which unchecks the category items, and before the
    // refresh, which reads the mark. For group 3, this mark is what separates attendance ("A")
    // from revenue ("R").
    proc.step([&] { mnu(c.item).setChecked(true); });
    proc.step([&] { RefreshTopandBottomGrid(false); });
    // Undoes the EnableMouse(false) of SwitchEntryCategory, which disabled the whole window and
    // not just the pointer.
    proc.step([&] { EnableMouse(true); });
    proc.step([&] { ShowWaitMsg(""); });
    proc.step([&] { SetFocus(); });
    proc.step([&] {
        if (rsDist && rsDist->State() == ado::adStateOpen && rsDist->RecordCount() > 0) {
            dgLEA->setRow(0);
        }
    });
    proc.step([&] {
        if (rsDist && rsDist->State() == ado::adStateOpen && rsDist->RecordCount() > 0 && rsForm &&
            rsForm->State() == ado::adStateOpen && rsForm->RecordCount() > 0) {
            // The grid is enabled just for the move to the first entry screen and then locked
            // again. It stays locked until setEntryListEnabled unlocks it, for instance after a
            // press in the record-selector strip of the LEA grid.
            dgForms->setEnabled(true);
            rsForm->setAbsolutePosition(1);
            dgForms->setEnabled(false);
        }
    });
    // SwitchEntryCategory already called this for the previous list; the menus must now follow the
    // row count of the new one.
    proc.step([&] { EnableDisableMenu(); });
    proc.step([&] { RefreshTitle(); });
    if (c.hidesSelpaMenus) {
        proc.step([&] {
            for (const char* item :
                 {"mnuSelpaReports", "mnuCertSELPA", "mnuSELPACalc", "mnuBatchProcess"}) {
                mnu(item).setVisible(false);
            }
        });
    }
}

void frmMain::SwitchEntryCategory() {
    // No handler of its own: a failure ends it and reaches the command's.
    setEntryListEnabled(false);
    ShowWaitMsg("Please wait...");
    EnableMouse(false);
    RefreshTitle();
    MenuUnCheck();
    EnableDisableMenu();
}

// Clears the same seven items that Refresh_Forms_By_Category looks through. A new category has to
// be added in both places, or its old mark would survive a switch and could pick the wrong list.
void frmMain::MenuUnCheck() {
    vb::Procedure proc("frmMain", "MenuUnCheck");
    proc.step([&] {
        for (const char* item :
             {"mnuLEA_Charter_Attendance", "mnuLEA_SD_Revenue", "mnuLEA_SD_Attendance",
              "mnuLEA_COE_Revenue", "mnuLEA_COE_Attendance", "mnuTAX_SD", "mnuSELPA"}) {
            mnu(item).setChecked(false);
        }
    });
}

// Shares group 2 with the revenue command below; the checked item alone tells the two apart.
void frmMain::mnuLEA_COE_Attendance_Click() {
    runCategoryCommand({"mnuLEA_COE_Attendance_Click", "mnuLEA_COE_Attendance", 2, false, false});
}

void frmMain::mnuLEA_COE_Revenue_Click() {
    runCategoryCommand({"mnuLEA_COE_Revenue_Click", "mnuLEA_COE_Revenue", 2, false, false});
}

void frmMain::mnuLEA_SD_Attendance_Click() {
    runCategoryCommand({"mnuLEA_SD_Attendance_Click", "mnuLEA_SD_Attendance", 3, false, true});
}

void frmMain::mnuLEA_SD_Revenue_Click() {
    runCategoryCommand({"mnuLEA_SD_Revenue_Click", "mnuLEA_SD_Revenue", 3, false, false});
}

void frmMain::mnuLEA_Charter_Attendance_Click() {
    runCategoryCommand(
        {"mnuLEA_Charter_Attendance_Click", "mnuLEA_Charter_Attendance", 4, false, true});
}

void frmMain::mnuTAX_SD_Click() {
    runCategoryCommand({"mnuTAX_SD_Click", "mnuTAX_SD", 7, true, false});
}

void frmMain::mnuSelpa_Click() {
    runCategoryCommand({"mnuSelpa_Click", "mnuSELPA", 5, true, false});
}

}  // namespace app
