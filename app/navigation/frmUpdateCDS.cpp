/*
 * Builds the import window and runs one Get Latest import at a time from the Select File button. A
 * click goes from cmdAction_Click to selectFile, which asks for a file, locks the window through
 * setBusy and hands the path to ImportGetLatestFile. The import calls back with its progress, and
 * the callback updates the label and lets pending events run. busy_ ties the parts together: it
 * disables the buttons and makes Form_QueryUnload refuse to close until the import is over.
 */
#include "app/navigation/frmUpdateCDS.h"

#include "app/navigation/GetLatest.h"
#include "app/shell/Main.h"
#include "app/shell/Utilities.h"
#include "app/shell/frmStatus.h"
#include "forms/Buttons.h"
#include "forms/DataGrid.h"
#include "forms/Label.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "forms/TextBox.h"

namespace app {

namespace {

void notice(const char* text) {
    forms::MsgBox(QString::fromLatin1(text), forms::vbInformation, QString::fromLatin1(kAppTitle));
}

}  // namespace

frmUpdateCDS::frmUpdateCDS(QWidget* parent) : forms::Form(parent) {
    setName("frmUpdateCDS");
    Move(0, 0, 7200, 4500);
    QWidget* area = client();
    txtFile = new forms::TextBox(area);
    txtFile->setName("txtFile");
    txtFile->Move(240, 240, 6600, 315);
    // The position of a caption is also the button's index and the case number in cmdAction_Click,
    // so reordering this list without the switch would give the buttons each other's work.
    static const char* const kCaptions[] = {"&Select File", "&Save", "&Close"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new forms::CommandButton(area);
        b->setName("cmdAction");
        b->setIndex(i);
        b->setCaption(QString::fromLatin1(kCaptions[i]));
        b->Move(1560 + i * 1440, 3480, 1335, 375);
        b->setTabIndex(i + 1);
        connect(b, &forms::CommandButton::Click, this, [this, i] { cmdAction_Click(i); });
        cmdAction[i] = b;
    }
    // The cancel button of a form answers the Esc key, so Esc does the same as Close.
    cmdAction[2]->setCancel(true);
    dbgdFileData = new forms::DataGrid(area);
    dbgdFileData->setName("dbgdFileData");
    dbgdFileData->Move(240, 720, 6600, 2280);
    progressLabel = new forms::Label(area);
    progressLabel->setName("progressLabel");
    progressLabel->Move(240, 3090, 6600, 255);
}

void frmUpdateCDS::Form_Load() {
    setCaption("Importing data for Get Latest");
}

void frmUpdateCDS::Form_QueryUnload(int& Cancel, int UnloadMode) {
    (void)UnloadMode;
    if (busy_) Cancel = 1;  // the import runs on; it ends with its own log
}

void frmUpdateCDS::setBusy(bool busy) {
    busy_ = busy;
    for (forms::CommandButton* b : cmdAction) b->setEnabled(!busy);
    if (!busy) progressLabel->setCaption({});
}

void frmUpdateCDS::cmdAction_Click(int Index) {
    switch (Index) {
        case 0:
            selectFile();
            break;
        case 1:
            setMousePointer(forms::vbDefault);
            break;
        case 2:
            Unload();
            break;
        default:
            break;
    }
}

void frmUpdateCDS::selectFile() {
    // A failure of the dialog or of the check ends the click quietly.
    try {
        dlgFileOpen.Filter = "Text (*.txt)|*.txt|*.csv";
        dlgFileOpen.FileName.clear();
        // Cancelling the file dialog returns before anything is locked, so there is nothing to
        // undo.
        if (!dlgFileOpen.ShowOpen()) return;
        txtFile->setText(dlgFileOpen.FileName);
        ScreenMouseEnabled(false);
        // The lock must be set before the import starts, because the callback below lets clicks
        // through while it runs.
        setBusy(true);
        const GetLatestRun run = ImportGetLatestFile(
            dlgFileOpen.FileName.toStdString(), [this](const GetLatestProgress& p) {
                progressLabel->setCaption(QStringLiteral("Importing %1: line %2 of %3")
                                              .arg(QString::fromStdString(p.table))
                                              .arg(p.line)
                                              .arg(p.lines));
                // Without this the label would not repaint until the import returned.
                forms::DoEvents();
            });
        setBusy(false);
        ScreenMouseEnabled(true);
        // The first two outcomes show a message alone; the other two also pass the run's log to
        // the status window.
        switch (run.outcome) {
            case GetLatestOutcome::NoFile:
                notice("Import file is not available");
                return;
            case GetLatestOutcome::InvalidFile:
                notice("Import process cannot be completed. Invalid file selected.");
                return;
            case GetLatestOutcome::FormatFailure:
            case GetLatestOutcome::MissingTable:
                notice("Import process failed. Click OK to see the status report.");
                TransferStatus(run.log);
                return;
            case GetLatestOutcome::Imported:
                notice("Import process completed. Click OK to see the Status Report.");
                TransferStatus(run.log);
                setMousePointer(forms::vbDefault);
                return;
        }
    } catch (const std::exception&) {
        // An exception from the import skips the two unlocking lines above, so they are repeated
        // here; otherwise busy_ would stay true and the window could not be closed.
        setBusy(false);
        ScreenMouseEnabled(true);
    }
}

}  // namespace app
