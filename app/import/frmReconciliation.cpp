/*
 * Moves the program between its working database and a reconciled one. The state lies in the
 * global record: ReconciliationMode and ReconFile are settled before ResetMDBFile, and OpenConn
 * comes last. The menu command is a toggle that either leaves the mode directly or shows the
 * window and reads GetCancel afterwards; a change of database ends in a logout. The window makes
 * its checks on the chosen file while the old connection is still open, so a refusal there
 * disturbs nothing, and later failures reopen the working database before the user is told.
 */
#include "app/import/frmReconciliation.h"

#include <QFileInfo>
#include <filesystem>

#include "app/data/AppState.h"
#include "app/data/WindowUtilities.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/data/frmWait.h"
#include "app/import/Reconciliation.h"
#include "app/shell/Main.h"
#include "app/shell/Utilities.h"
#include "app/shell/frmMain.h"
#include "forms/Buttons.h"
#include "forms/CommonDialog.h"
#include "forms/Label.h"
#include "forms/Menu.h"
#include "forms/Presenter.h"
#include "forms/TextBox.h"
#include "forms/Twips.h"
#include "vb/Procedure.h"

namespace app {

namespace {

constexpr char kModule[] = "frmReconciliation";
constexpr char kInvalid[] = "Reconciliation operation Cannot be Processed. Invalid File Selected.";

void tell(const std::string& message) {
    forms::MsgBox(QString::fromStdString(message), forms::vbOKOnly | forms::vbInformation,
                  QString::fromLatin1(kAppTitle));
}

std::string upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 in a path can be where char is signed.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Back on the working database after a failed attempt.
void reopenWorking() {
    clsGlobalParam& gp = globalParam();
    // The mode is cleared before ResetMDBFile, and the connection is opened last. Callers have
    // closed the connection already. The same steps serve after a successful replacement, when the
    // working name holds the reconciled data.
    gp.ReconciliationMode = false;
    adoUtils().ResetMDBFile();
    adoUtils().OpenConn();
}

}  // namespace

frmReconciliation::frmReconciliation(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frmReconciliation"));
    setCaption(QStringLiteral("Reconciliation"));
    // In twips: at 96 dots per inch this is 592 by 100 pixels. The second row of controls ends at
    // 600 + 375 = 975, inside the 1500.
    setFixedSize(forms::twipsToPixels(8880), forms::twipsToPixels(1500));

    Label1 = new forms::Label(this);
    Label1->setName(QStringLiteral("Label1"));
    Label1->setCaption(QStringLiteral("Reconciled File"));
    Label1->Move(240, 120, 1335, 255);

    txtFileName = new forms::TextBox(this);
    txtFileName->setName(QStringLiteral("txtFileName"));
    txtFileName->Move(1680, 120, 5775, 315);
    txtFileName->setEnabled(false);

    cmdfile = new forms::CommandButton(this);
    cmdfile->setName(QStringLiteral("cmdfile"));
    cmdfile->setCaption(QStringLiteral("&Select File"));
    cmdfile->Move(7560, 120, 1215, 375);
    connect(cmdfile, &forms::CommandButton::Click, this, [this] { cmdfile_Click(); });

    chkPerm = new forms::CheckBox(this);
    chkPerm->setName(QStringLiteral("chkPerm"));
    chkPerm->setCaption(QStringLiteral("Make permanent"));
    chkPerm->Move(1680, 600, 2415, 315);

    cmdCancel = new forms::CommandButton(this);
    cmdCancel->setName(QStringLiteral("cmdCancel"));
    cmdCancel->setCaption(QStringLiteral("&Cancel"));
    cmdCancel->Move(7560, 600, 1215, 375);
    connect(cmdCancel, &forms::CommandButton::Click, this, [this] { cmdCancel_Click(); });
}

void frmReconciliation::stop(const std::string& message) {
    // The pointer comes back before the message, so the user can answer it. An empty message means
    // the user backed out and nothing needs saying. The connection isn't touched here, so a caller
    // that has closed it must reopen it first.
    ScreenMouseEnabled(true);
    if (!message.empty()) tell(message);
    setEnabled(true);
}

void frmReconciliation::cmdfile_Click() {
    vb::Procedure proc(kModule, "cmdfile_Click");
    setEnabled(false);
    txtFileName->setText(QString());
    forms::CommonDialog cdlgFile;
    cdlgFile.Filter = QStringLiteral("QVN*.mdb");
    cdlgFile.Flags = forms::cdlOFNHideReadOnly;
    cdlgFile.InitDir = QString::fromStdString(
        (std::filesystem::path(globalParam().BasePath) / "Data").string());
    if (!cdlgFile.ShowOpen() || cdlgFile.FileName.isEmpty()) return stop("");
    const std::string path = cdlgFile.FileName.toStdString();
    txtFileName->setText(cdlgFile.FileName);
    const std::string name = QFileInfo(cdlgFile.FileName).fileName().toStdString();

    // The length test comes first because size() - 3 would wrap round for a shorter path and
    // substr would throw. "x/a.mdb" gives "mdb", then "MDB", and passes.
    if (path.size() < 3 || upper(path.substr(path.size() - 3)) != "MDB") return stop(kInvalid);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return stop("Reconciliation File is Not Available!");
    // The whole file name must match, in upper or lower case, while the folder is free:
    // "raduzu_recon.mdb" passes and "raduzu_recon2.mdb" does not.
    if (upper(name) != "RADUZU_RECON.MDB") return stop(kInvalid);

    clsGlobalParam& gp = globalParam();
    if (chkPerm->Value() == forms::CheckBox::Checked) {
        if (forms::MsgBox(QStringLiteral("You have selected the Reconciled file to be made "
                                         "permanent.\nAre you sure you want to continue?"),
                          forms::vbOKCancel | forms::vbInformation,
                          QString::fromLatin1(kAppTitle)) != forms::vbOK)
            return stop("");
        // From here to the check of the file nothing has been changed, so each stop leaves the
        // program on the database it had open.
        if (IsFileInUse(path))
            return stop(path + " is currently open and locked by another process. Cannot continue.");
        const std::string working = gp.RegMDBFile();
        const std::string previous = importing::previousDatabasePath(working);
        // The lock is tested only where an earlier kept database exists; without one there is
        // nothing that could be held open.
        if (std::filesystem::exists(previous, ec) && IsFileInUse(previous))
            return stop("RADUZUOLD.mdb is already available and currently open and locked by "
                        "another process. Cannot continue.");
        // An empty text means the file may replace the working database. A refusal's text is not
        // shown; the user gets the general message.
        const std::string refusal = importing::checkReconciledFile(path, working);
        if (!refusal.empty()) return stop(kInvalid);

        ScreenMouseEnabled(false);
        // The program's own connection is closed before the working file is tested, so that its
        // own hold on the file can't be what the test finds. From here on each way out has to open
        // a connection again.
        adoUtils().CloseConn();
        const std::string lockedWorking =
            working + " is currently open and locked by another process. Please log out now!";
        if (IsFileInUse(working)) {
            reopenWorking();
            return stop(lockedWorking);
        }
        const importing::Permanence done = importing::makeReconciledPermanent(path, working);
        // The program is back on a connection before the message appears. WorkingLocked names the
        // working database; the other failures name the chosen file.
        if (done.outcome != importing::Permanence::Done) {
            reopenWorking();
            return stop(done.outcome == importing::Permanence::WorkingLocked
                            ? lockedWorking
                            : path + " is currently open and locked by another process. Please "
                                     "log out now");
        }
        // The replacement keeps the working database's name, so the ordinary reopening now reads
        // the reconciled data, with reconciliation mode off.
        reopenWorking();
        mblnCancel = false;
    } else {
        if (IsFileInUse(path))
            return stop(path + " is currently open and locked by another process. Cannot continue.");
        ScreenMouseEnabled(false);
        adoUtils().CloseConn();
        // ResetMDBFile takes no arguments and has only shared state to go by, so the file and the
        // mode are both set before it is called.
        gp.ReconFile = path;
        gp.ReconciliationMode = true;
        adoUtils().ResetMDBFile();
        adoUtils().OpenConn();
        mblnCancel = false;
    }
    ScreenMouseEnabled(true);
    setEnabled(true);
    Unload();
}

void frmReconciliation::cmdCancel_Click() {
    // Set before unloading, because the menu command reads it as soon as the modal window returns.
    mblnCancel = true;
    Unload();
}

void mnuReconciliation_Click(frmMain& main) {
    vb::Procedure proc("frmMain", "mnuReconciliation_Click");
    // A reference to the shared record, so the mode the window sets is seen here after it closes.
    clsGlobalParam& gp = globalParam();
    if (gp.ReconciliationMode) {
        proc.step([&] {
            // Leaving the mode needs no window. The flag and file are cleared before the database
            // is reset and reopened, and the wait message stays up until the new connection is
            // open.
            gp.ReconciliationMode = false;
            gp.ReconFile.clear();
            ShowWaitMsg("Switching to Certification mode. Please wait...");
            adoUtils().CloseConn();
            adoUtils().ResetMDBFile();
            adoUtils().OpenConn();
            main.mnu("mnuReconciliation").setChecked(false);
            ShowWaitMsg("");
            appState().gstrModeCaption.clear();
        });
        proc.step([&] { main.mnuNew_Logout_Click(); });
        return;
    }
    // Starts as true so that, if the window step ends before GetCancel is read, the next step
    // treats it as a cancel and logs nobody out.
    bool cancelled = true;
    proc.step([&] {
        frmReconciliation window;
        window.Show(forms::vbModal);
        cancelled = window.GetCancel();
    });
    proc.step([&] {
        // Working on the chosen file leaves the mode on, so the item is checked and the captions
        // are set. Making it permanent leaves the mode off, so the item stays unchecked, but the
        // logout still follows because the database has changed. A cancel stops after clearing the
        // check mark.
        main.mnu("mnuReconciliation").setChecked(!cancelled && gp.ReconciliationMode);
        if (cancelled) return;
        if (gp.ReconciliationMode) {
            appState().gstrModeCaption = "Reconciliation Mode";
            appState().gstrModeSplash = "Reconciliation Mode";
        }
        main.mnuNew_Logout_Click();
    });
}

}  // namespace app
