// The Period menu of the main window: the reporting period the whole program works in, and the
// prior-year correction of P-2 or Annual. Correction mode is no flag of its own: it is on while
// an item of Period > Corrected carries the check mark, that is while gstrPeriod begins "PY".

#include <string>

#include "app/data/AppState.h"
#include "app/data/frmWait.h"
#include "app/data/modValidationCalculation.h"
#include "app/shell/Main.h"
#include "app/shell/Settings.h"
#include "app/shell/Utilities.h"
#include "app/shell/frmMain.h"
#include "forms/Menu.h"
#include "forms/Presenter.h"
#include "vb/Procedure.h"

namespace app {

struct frmMain::PeriodCommand {
    const char* procedure;
    const char* item;          // the item that receives the check mark
    const char* storedPeriod;  // gstrPeriod and the stored setting
    int32_t reportPeriod;
    const char* periodText;
    bool correction;         // hourglass pointer, refused under SELPA/Taxes (P-2 only)
    bool refreshUnderTaxes;  // rebuilds the entry-screen list even while Taxes is chosen
    bool setPeriodFirst;     // gstrPeriod before the check marks
};

bool frmMain::priorYearCorrection() const {
    return mnu("mnu_PY_P2").Checked() || mnu("mnu_PY_Annual").Checked();
}

void frmMain::runPeriodCommand(const PeriodCommand& c) {
    AppState& st = appState();
    if (std::string(c.item) == "mnu_PY_P2" &&
        (mnu("mnuSELPA").Checked() || mnu("mnuTAX_SD").Checked())) {
        forms::MsgBox("Corrections not applicable for this Period", forms::vbInformation,
                      QString::fromLatin1(kAppTitle));
        return;
    }
    vb::Procedure proc("frmMain", c.procedure);
    auto pointer = [&](bool normal) {
        if (c.correction) ScreenMouseEnabled(normal);
    };
    proc.step([&] {
        setEnabled(false);
        ShowWaitMsg("Please wait...");
    });
    proc.step([&] { pointer(false); });
    auto marks = [&] {
        for (const char* item :
             {"mnuPeriod_P1", "mnuPeriod_P2", "mnuPeriod_Annual", "mnu_PY_Annual", "mnu_PY_P2"}) {
            mnu(item).setChecked(std::string(item) == c.item);
        }
    };
    if (c.setPeriodFirst) {
        proc.step([&] { st.gstrPeriod = c.storedPeriod; });
        proc.step(marks);
    } else {
        proc.step(marks);
        proc.step([&] { st.gstrPeriod = c.storedPeriod; });
    }
    proc.step([&] {
        clsGlobalParam& g = globalParam();
        g.ReportPeriod = c.reportPeriod;
        g.PeriodText = c.periodText;
        GParam.ReportPeriod = g.ReportPeriod;
        GParam.PeriodText = g.PeriodText;
    });
    proc.step([&] {
        pointer(false);
        if (c.refreshUnderTaxes || !mnu("mnuTAX_SD").Checked()) Refresh_Forms_By_Category();
        pointer(false);
    });
    proc.step([&] {
        pointer(false);
        RefreshTitle();
        pointer(false);
    });
    proc.step([&] {
        // The LEA row to come back to once the grids are read again.
        long position = 0;
        if (rsDist && rsDist->State() == ado::adStateOpen) position = rsDist->AbsolutePosition();
        st.gintLeaGridPosition = static_cast<int16_t>(position);
    });
    proc.step([&] { RefreshTopandBottomGrid(false); });
    proc.step([&] { SaveSettings(); });
    if (!c.correction) {
        proc.step([&] {
            const clsGlobalParam& g = globalParam();
            if (g.LogonUserGroup == 2) {
                mnu("mnuECPrep").setVisible(g.ReportPeriod == 3);
                mnu("mnuECPCalc").setVisible(g.ReportPeriod == 3);
            }
        });
    }
    proc.step([&] {
        ShowWaitMsg("");
        pointer(true);
        setEnabled(true);
        SetFocus();
    });
    proc.step([&] {
        const clsGlobalParam& g = globalParam();
        // The new period stands whether or not its components were found.
        ComponentStatus(g.ReportYear, g.ReportPeriod);
    });
    proc.step([&] {
        for (const char* item :
             {"mnuSelpaReports", "mnuCertSELPA", "mnuSELPACalc", "mnuBatchProcess"}) {
            mnu(item).setVisible(false);
        }
    });
}

void frmMain::mnuPeriod_P1_Click() {
    runPeriodCommand({"mnuPeriod_P1_Click", "mnuPeriod_P1", "1", 1, "P-1", false, false, true});
}

void frmMain::mnuPeriod_P2_Click() {
    runPeriodCommand({"mnuPeriod_P2_Click", "mnuPeriod_P2", "2", 2, "P-2", false, false, true});
}

void frmMain::mnuPeriod_Annual_Click() {
    runPeriodCommand(
        {"mnuPeriod_Annual_Click", "mnuPeriod_Annual", "3", 3, "Annual", false, true, true});
}

void frmMain::mnu_PY_P2_Click() {
    runPeriodCommand({"mnu_PY_P2_Click", "mnu_PY_P2", "PY_P2", 2, "P-2", true, true, false});
}

void frmMain::mnu_PY_Annual_Click() {
    runPeriodCommand(
        {"mnu_PY_Annual_Click", "mnu_PY_Annual", "PY_ANNUAL", 3, "Annual", true, false, true});
}

}  // namespace app
