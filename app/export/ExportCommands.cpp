// The main window's export commands; the contract is in ExportCommands.h.
#include "app/export/ExportCommands.h"

#include "app/export/frmExport.h"
#include "app/shell/frmMain.h"
#include "forms/Menu.h"
#include "vb/Procedure.h"

namespace app::exporting {

// Opens the certified export screen from its menu item. Each click builds a new frmExport from the
// main window's GParam and the two period items' check marks at that moment, then shows it
// modally.
void ConnectExportCommands(frmMain& main) {
    QObject::connect(&main.mnu("mnuNew_ExportCertified"), &forms::MenuItem::Click, &main, [&main] {
        vb::Procedure proc("frmMain", "mnuNew_ExportCertified_Click");
        proc.step([&] {
            frmExport form(main.GParam, main.mnu("mnu_PY_P2").Checked(),
                           main.mnu("mnu_PY_Annual").Checked());
            form.Show(forms::vbModal);
        });
    });
}

}  // namespace app::exporting
