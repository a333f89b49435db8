/*
 * Turns five menu clicks into print runs. Each handler does its work inside a vb::Procedure step;
 * the three certification handlers first check the marks on the main window and leave with a
 * message when something needed is missing. The print functions get the window's own GParam and
 * run while a Busy object is alive. The letters and the blank forms return a log, which is shown
 * only after that object is gone.
 */
#include "app/certify/CertificationCommands.h"

#include "app/certify/CertificationExceptions.h"
#include "app/certify/CertificationPrints.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/frmWait.h"
#include "app/print/PrintState.h"
#include "app/shell/frmMain.h"
#include "forms/Menu.h"
#include "forms/Presenter.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Procedure.h"

namespace app {

namespace {

constexpr const char* kModule = "frmMain";

// Returns nothing, so a handler can write `return tell(...)` to show the message and leave its
// step in one statement.
void tell(const char* message) {
    forms::MsgBox(message, forms::vbOKOnly | forms::vbInformation, "Rollwerk");
}

// The window stays disabled while a run works, and is enabled again on every way out.
struct Busy {
    // Keeps a reference to the window, so it may only live inside a handler's own scope.
    explicit Busy(frmMain& m) : main(m) { main.EnableMouse(false); }
    ~Busy() {
        ShowWaitMsg("");
        main.EnableMouse(true);
    }
    frmMain& main;
};

}  // namespace

void mnuNew_Certification_Click(frmMain& main) {
    vb::Procedure proc(kModule, "mnuNew_Certification_Click");
    proc.step([&] {
        // Taken before anything is checked or printed, so the log is headed with the time of the
        // click and not with the end of the run.
        const vb::Date stamp = vb::Now();
        const SelectionList leas = main.GetExportSelected();
        if (leas.empty()) return tell("Select one or more LEA(s) and try again");
        const SelectionList screens = main.GetSelectedProgram();
        if (screens.empty()) return tell("Select one or more program(s) and try again");
        std::string log;
        {
            // The inner block ends Busy before the log is shown, so the main window is enabled
            // again by the time the status window opens.
            Busy busy(main);
            ShowWaitMsg("Printing Certificate...");
            log = PrintCertificationLetters(main.GParam, leas, screens, stamp);
        }
        // After the run's wait: raised on its own, the keys struck meanwhile dropped.
        ShowRunStatus(log);
    });
}

void mnunew_BlankCert_Click(frmMain& main) {
    vb::Procedure proc(kModule, "mnunew_BlankCert_Click");
    proc.step([&] {
        const vb::Date stamp = vb::Now();
        SelectionList leas = main.GetExportSelected();
        const SelectionList screens = main.GetSelectedProgram();
        // Marked LEAs are optional here. Only when programs are missing as well does the message
        // ask for LEAs; with programs alone the run goes on and prints forms without an LEA.
        if (leas.empty() && screens.empty()) return tell("Select one or more LEA(s) and try again");
        if (screens.empty()) return tell("Select one or more program(s) and try again");
        const bool withoutLea = leas.empty();
        if (withoutLea) {
            const clsGlobalParam& g = globalParam();
            // One entry stands in for the missing LEAs so that the print loop runs once. Its
            // district id selects the wording, its school id is "0" except for logon group 4, and
            // the names stay empty. PrintBlankCertification reads no further than these four
            // places.
            leas.push_back({std::to_string(g.DistrictID),
                            g.LogonUserGroup == 4 ? std::to_string(g.SchoolId) : "0", "", ""});
        }
        std::string log;
        {
            Busy busy(main);
            ShowWaitMsg("Printing Blank Certification");
            log = PrintBlankCertification(main.GParam, leas, screens, withoutLea, stamp);
        }
        // After the run's wait: raised on its own, the keys struck meanwhile dropped.
        ShowRunStatus(log);
    });
}

void mnu_Coe_Certification_Click(frmMain& main) {
    vb::Procedure proc(kModule, "mnu_Coe_Certification_Click");
    proc.step([&] {
        if (main.GetSelectedProgram().empty())
            return tell("Select one or more program(s) and try again");
        Busy busy(main);
        ShowWaitMsg("Printing COE Certification");
        PrintCoeCertification(1);
    });
}

void mnuCertCounty_Click(frmMain& main) {
    vb::Procedure proc(kModule, "mnuCertCounty_Click");
    proc.step([&] {
        // The preview is modal and opens inside this call, so the main window stays disabled until
        // the user closes it.
        Busy busy(main);
        PrintCertificationExceptions(main.GParam, ExceptionReport::County);
    });
}

void mnuCertDistrict_Click(frmMain& main) {
    vb::Procedure proc(kModule, "mnuCertDistrict_Click");
    proc.step([&] {
        Busy busy(main);
        PrintCertificationExceptions(main.GParam, ExceptionReport::District);
    });
}

void ConnectCertificationCommands(frmMain& main) {
    const std::pair<const char*, void (*)(frmMain&)> commands[] = {
        {"mnuNew_Certification", &mnuNew_Certification_Click},
        {"mnunew_BlankCert", &mnunew_BlankCert_Click},
        {"mnu_Coe_Certification", &mnu_Coe_Certification_Click},
        {"mnuCertCounty", &mnuCertCounty_Click},
        {"mnuCertDistrict", &mnuCertDistrict_Click},
    };
    // The handler is copied into the lambda because the table is gone once this function returns.
    // With `main` as the context object, Qt drops the connections when the window is destroyed. A
    // second call would connect everything twice and run each command twice per click.
    for (const auto& [item, handler] : commands) {
        QObject::connect(&main.mnu(item), &forms::MenuItem::Click, &main,
                         [&main, handler = handler] { handler(main); });
    }
}

}  // namespace app
