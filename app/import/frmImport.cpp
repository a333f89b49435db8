/*
 * Takes one export file from the user's choice to a finished import and hands the result back to
 * the main window. The menu command disables the main window, gives the modal window its LEA
 * record and two callbacks, and redraws the main view once the window has gone. Inside, the select
 * button runs file dialog, file test, import and report in one pass, and may run again for another
 * file while the window stays open. The window is disabled during a pass, so each way out of it
 * has to enable the window again.
 */
#include "app/import/frmImport.h"

#include <filesystem>

#include "app/data/AppState.h"
#include "app/data/WindowUtilities.h"
#include "app/data/clsGlobalParam.h"
#include "app/exchange/Seal.h"
#include "app/export/ExportName.h"
#include "app/import/ImportRun.h"
#include "app/import/frmReconciliation.h"
#include "app/shell/Main.h"
#include "app/shell/frmMain.h"
#include "app/shell/frmMessageBox.h"
#include "app/shell/frmStatus.h"
#include "forms/Buttons.h"
#include "forms/CommonDialog.h"
#include "forms/DataGrid.h"
#include "forms/Label.h"
#include "forms/Menu.h"
#include "forms/Presenter.h"
#include "forms/TextBox.h"
#include "forms/Twips.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Procedure.h"

namespace app {

namespace {

constexpr char kModule[] = "frmImport";
constexpr char kCrLf[] = "\r\n";

// The detail goes to the message box as a separate text, so a check's own finding can go with the
// general message without being mixed into it.
void tell(const std::string& message, const std::string& detail = {}) {
    forms::MsgBox(QString::fromStdString(message), forms::vbOKOnly | forms::vbInformation,
                  QString::fromLatin1(kAppTitle), QString::fromStdString(detail));
}

}  // namespace

frmImport::frmImport(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frmImport"));
    setCaption(QStringLiteral("Importing Certified Data"));
    // Sizes and positions are in twips, 1440 to the inch; at 96 dots per inch 15 twips make a
    // pixel, so 8880 by 1110 is 592 by 74 pixels. The buttons end at 7560 + 1215 = 8775, just
    // inside the right edge.
    setFixedSize(forms::twipsToPixels(8880), forms::twipsToPixels(1110));

    Label1 = new forms::Label(this);
    Label1->setName(QStringLiteral("Label1"));
    Label1->setCaption(QStringLiteral("Import File"));
    Label1->Move(240, 120, 1095, 255);

    txtFileName = new forms::TextBox(this);
    txtFileName->setName(QStringLiteral("txtFileName"));
    txtFileName->Move(1440, 120, 6015, 315);
    // The box only shows the chosen path. It can't be typed in, so the import's file name comes
    // from the dialog alone.
    txtFileName->setEnabled(false);

    cmdfile = new forms::CommandButton(this);
    cmdfile->setName(QStringLiteral("cmdfile"));
    cmdfile->setCaption(QStringLiteral("&Select File"));
    cmdfile->Move(7560, 120, 1215, 375);
    connect(cmdfile, &forms::CommandButton::Click, this, [this] { cmdfile_Click(); });

    cmdClose = new forms::CommandButton(this);
    cmdClose->setName(QStringLiteral("cmdClose"));
    cmdClose->setCaption(QStringLiteral("&Close"));
    cmdClose->Move(7560, 600, 1215, 375);
    connect(cmdClose, &forms::CommandButton::Click, this, [this] { cmdClose_Click(); });
}

void frmImport::cmdfile_Click() {
    vb::Procedure proc(kModule, "cmdfile_Click");
    setEnabled(false);
    // Taken once, before the dialog opens, and used for both the run and the status text, so the
    // two carry the same moment however long the user takes to choose.
    const vb::Date runTime = vb::Now();
    txtFileName->setText(QString());

    forms::CommonDialog cdlgImport;
    cdlgImport.DialogTitle = QStringLiteral("Import Data File");
    // The dialog opens listing the export files by their prefixes: the first filter lists them,
    // and the name box stays empty (a pattern there would be taken for a file's name).
    cdlgImport.Filter = exporting::ExportFileFilter();
    cdlgImport.Flags = forms::cdlOFNHideReadOnly;
    cdlgImport.InitDir =
        QString::fromStdString((std::filesystem::path(globalParam().BasePath) / "Import").string());
    if (!cdlgImport.ShowOpen() || cdlgImport.FileName.isEmpty()) {
        txtFileName->setText(QString());
        setEnabled(true);
        return;
    }
    const std::string chosen = cdlgImport.FileName.toStdString();
    txtFileName->setText(cdlgImport.FileName);
    // With an error code the test returns false instead of throwing, so a missing file, a folder
    // and a path that can't be examined all end in the same message.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(chosen, ec)) {
        tell("Import file is not available");
        setEnabled(true);
        return;
    }

    ScreenMouseEnabled(false);
    // Declared outside the step because the reporting below reads it after the step has ended.
    importing::ImportOutcome outcome;
    proc.step([&] {
        // The opener's record names the selected LEA; without one the global record stands in for
        // it. The logon is built from both, and prior-year mode counts as off when no callback was
        // set, since calling an empty std::function would throw.
        const clsGlobalParam& selected = globeParam_ ? *globeParam_ : globalParam();
        const importing::ImportLogon logon = importing::ImportLogon::from(
            globalParam(), selected, priorYearMode && priorYearMode());
        outcome = importing::ImportSealedFile(
            chosen, exchange::ExportPassword(), logon, runTime,
            [this](const std::string& question) -> int16_t {
                // The import calls this in the middle of its run when it needs an answer. The
                // pointer is given back for the question, then window and pointer are blocked
                // again before the run goes on, so no second import can be started from the button
                // meanwhile.
                ScreenMouseEnabled(true);
                const int16_t answer = MessageBox(vb::Variant(question), vb::Variant("Import"));
                setEnabled(false);
                ScreenMouseEnabled(false);
                return answer;
            });
    });
    // Tested before the admission result, so that a failed working copy gets its own message and
    // isn't reported as a bad file.
    if (!outcome.workFailure.empty()) {
        // The file's copy failed, by no fault of the file's: neither the criteria nor "Invalid
        // file selected" would say what the clerk has to mend.
        ScreenMouseEnabled(true);
        tell("Import process cannot be completed: " + outcome.workFailure +
                 ". Nothing was imported.",
             outcome.refusal);
        setEnabled(true);
        return;
    }
    if (!outcome.admitted) {
        ScreenMouseEnabled(true);
        // The criteria stay the message; what the check found is the detail.
        const std::string criteria =
            std::string(
                "The file selected for import failed due to one or more of the following "
                "import criteria: ") +
            kCrLf + "1. Invalid LEA / Charter / Period has been selected" + kCrLf +
            "2. Insufficient information in the import file" + kCrLf +
            "3. Corrupted Data in the import file" + kCrLf;
        tell(criteria, outcome.refusal);
        setEnabled(true);
        return;
    }
    // Failures in single groups still count as a completed import: the log is shown either way and
    // only the closing sentence differs, sending the reader back to the groups in the log.
    const std::string status =
        "Import Date & Time: " + vb::Format(vb::Variant(runTime), "mmm-dd-yyyy") + "  " +
        vb::Format(vb::Variant(runTime), "hh:mm:ss") + kCrLf + kCrLf +
        "Certified Data FileName: " + chosen + kCrLf + kCrLf + outcome.log + kCrLf +
        (outcome.failures ? "Import Operation Completed with failures: see the groups above."
                          : "Import Operation Completed.");
    // The pointer comes back before the status text is handed over, so the user can work with what
    // is shown.
    ScreenMouseEnabled(true);
    TransferStatus(status);
    setEnabled(true);
}

void frmImport::cmdClose_Click() {
    vb::Procedure proc(kModule, "cmdClose_Click");
    // The window is unloaded before the opener's callback runs, so the main view is refreshed with
    // this window already closed. The callback may be empty and is then skipped.
    proc.step([&] { Unload(); });
    if (afterClose) proc.step(afterClose);
}

void mnuNew_ImportCertified_Click(frmMain& main) {
    vb::Procedure proc("frmMain", "mnuNew_ImportCertified_Click");
    proc.step([&] {
        main.setEnabled(false);
        frmImport window;
        // The window keeps the address of this record, not a copy. It is a local object shown
        // modally, so the record and the captured main window outlast it.
        window.setGlobeParam(main.GParam);
        window.priorYearMode = [&main] { return main.priorYearCorrection(); };
        window.afterClose = [&main] {
            // Clicking the checked view's command again rebuilds that view with the imported data.
            // With neither view checked, the main window is only enabled.
            if (main.mnu("mnuLEA_SD_Attendance").Checked()) {
                main.mnuLEA_SD_Attendance_Click();
            } else if (main.mnu("mnuLEA_Charter_Attendance").Checked()) {
                main.mnuLEA_Charter_Attendance_Click();
            }
            main.setEnabled(true);
            if (main.dgForms) main.dgForms->setEnabled(true);
        };
        window.Show(forms::vbModal);
    });
    // Runs after the modal window has ended, whether or not its Close button ran the callback, so
    // the main window is enabled here in either case.
    proc.step([&] {
        main.setEnabled(false);
        main.RefreshTopandBottomGrid(false);
        main.setEnabled(true);
        // The list stays active for the LEA still current, as its row shows.
        main.AfterDataWindow();
        main.setFocus();
    });
}

void ConnectImportCommands(frmMain& main) {
    // The main window is the context object, so Qt drops these connections when it is destroyed
    // and the captured reference is not used after that. Call this once for a window: a second
    // call would make one click run each command twice.
    QObject::connect(&main.mnu("mnuNew_ImportCertified"), &forms::MenuItem::Click, &main,
                     [&main] { mnuNew_ImportCertified_Click(main); });
    QObject::connect(&main.mnu("mnuReconciliation"), &forms::MenuItem::Click, &main,
                     [&main] { mnuReconciliation_Click(main); });
}

}  // namespace app
