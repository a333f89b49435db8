// The ASCII import window and its run (frmImportAscii.h).

#include "app/exchange/frmImportAscii.h"

#include <QDir>
#include <filesystem>

#include "app/data/AppState.h"
#include "app/data/ProgramFolder.h"
#include "app/data/WindowUtilities.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/exchange/AsciiCheck.h"
#include "app/exchange/AsciiCodec.h"
#include "app/exchange/AsciiStore.h"
#include "forms/Scoped.h"
#include "app/shell/Main.h"
#include "app/shell/frmMessageBox.h"
#include "app/shell/frmStatus.h"
#include "forms/Buttons.h"
#include "forms/ErrorDialog.h"
#include "forms/Label.h"
#include "forms/Presenter.h"
#include "forms/TextBox.h"
#include "forms/Twips.h"
#include "vb/DateTime.h"
#include "vb/Err.h"
#include "vb/Format.h"
#include "vb/Procedure.h"

namespace app {

namespace {
// Builds the ASCII import window and runs an import from its button. cmdAction_Click takes the
// chosen file through two stages: the check fills a CheckedFile, and only an accepted one goes on
// to the store. Each stage has its own failure box and return, and the log is put together only
// after a successful store. The mouse is switched off for the check and the store, so every way
// out has to switch it on again.
constexpr const char* kModule = "frmImportAscii";
}

void ShowImportRejected(const std::string& detail) {
    forms::MsgBox(QStringLiteral("The file selected for import failed due to one or more of the "
                                 "following import criteria: \r\n"
                                 "1. Invalid LEA / Charter / Period has been selected\r\n"
                                 "2. Insufficient information in the import file\r\n"
                                 "3. Corrupted Data in the import file\r\n"),
                  forms::vbInformation, QString::fromLatin1(kAppTitle),
                  QString::fromStdString(detail));
}

frmImportAscii::frmImportAscii(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frmImportAscii"));
    setCaption(QStringLiteral("Import ASCII"));
    // The size is given in twips, 1440 to the inch, and converted here. The Move calls below use
    // the same scale: the text box ends at 1200 + 5200 = 6400, inside the width of 6600.
    setFixedSize(forms::twipsToPixels(6600), forms::twipsToPixels(1800));
    Label1 = new forms::Label(this);
    Label1->setName(QStringLiteral("Label1"));
    Label1->setCaption(QStringLiteral("Import File"));
    Label1->Move(120, 240, 1000, 285);
    txtFile = new forms::TextBox(this);
    txtFile->setName(QStringLiteral("txtFile"));
    txtFile->Move(1200, 200, 5200, 315);
    cmdAction = new forms::CommandButton(this);
    cmdAction->setName(QStringLiteral("cmdAction"));
    cmdAction->setCaption(QStringLiteral("&Select File"));
    cmdAction->Move(3000, 960, 1575, 420);
    cmdClose = new forms::CommandButton(this);
    cmdClose->setName(QStringLiteral("cmdClose"));
    cmdClose->setCaption(QStringLiteral("Clos&e"));
    cmdClose->Move(4800, 960, 1575, 420);
    // With this window as the context object, Qt drops the connection when the window is
    // destroyed, so the lambda cannot run on a dead window.
    connect(cmdAction, &forms::CommandButton::Click, this, [this] { cmdAction_Click(); });
    connect(cmdClose, &forms::CommandButton::Click, this, [this] { cmdClose_Click(); });
}

void frmImportAscii::Form_Load() {
    mstrDelimiter = ascii::kDelimiter;
    // Replaces the caption set in the constructor once the form loads.
    setCaption(QStringLiteral("Importing ASCII Data"));
}

void frmImportAscii::cmdClose_Click() {
    Unload();
}

void frmImportAscii::cmdAction_Click() {
    vb::Procedure proc(kModule, "cmdAction_Click");
    // Taken before the file dialog opens, so the log shows when the button was clicked, not when
    // the data was stored.
    const vb::Date started = vb::Now();
    // Cleared first, so that a cancelled, rejected or failed run does not leave the log of an
    // earlier one standing.
    mstrImportLog.clear();
    // The hourglass once a file is chosen.
    forms::BusySpell busy(*this, forms::BusySpell::KeepPointer);

    forms::FileDialogRequest request;
    request.filter = QStringLiteral("Text (*.txt)|*.txt");
    request.initDir = QDir(ProgramFolder()).filePath(QStringLiteral("Import"));
    const forms::FileDialogResult chosen = forms::presenter().fileDialog(request);
    // Cancelling leaves the file box and lastRejection as they were.
    if (!chosen.accepted) return;
    txtFile->setText(chosen.fileName);
    if (chosen.fileName.isEmpty()) return;
    const std::filesystem::path path = chosen.fileName.toStdString();
    // The name in the dialog's result may belong to a folder or to nothing at all; neither reaches
    // the reader.
    if (!std::filesystem::is_regular_file(path)) {
        forms::MsgBox(QStringLiteral("Import file is not available"), forms::vbInformation,
                      QString::fromLatin1(kAppTitle));
        return;
    }
    // From here on, each return below must first switch the mouse on again.
    ScreenMouseEnabled(false);

    const clsGlobalParam& g = globalParam();
    // The year, period, LEA and user group are copied from the global parameters before the check,
    // which judges the file against them.
    const ascii::CheckScope scope{g.ReportYear, g.ReportPeriod, g.CountyID,
                                  g.LogonUserGroup, g.DistrictID, g.SchoolId};
    // Declared outside the try block because the handler writes its reason into it and the code
    // after it reads the result.
    ascii::CheckedFile file;
    try {
        ascii::LineReader lines(path);
        file = ascii::checkAsciiFile(adoUtils().Conn(), lines, scope);
    } catch (const vb::Err& e) {
        // An error thrown while reading or checking becomes the rejection's rule, so it ends in
        // the same box as a broken import rule.
        file.rule = e.Description;
    }
    if (!file.accepted) {
        lastRejection = file.rule + (file.line ? " (line " + std::to_string(file.line) + ")" : "");
        ScreenMouseEnabled(true);
        ShowImportRejected(lastRejection);
        return;
    }
    lastRejection.clear();
    const ascii::StoreResult stored = ascii::storeAsciiFile(
        adoUtils().Conn(), file, [](const std::string& text, const std::string& title) {
            // The store can ask a question midway. The mouse is switched on for the answer and off
            // again before the store continues.
            ScreenMouseEnabled(true);
            const int16_t answer = MessageBox(vb::Variant(text), vb::Variant(title));
            ScreenMouseEnabled(false);
            return answer;
        });
    ScreenMouseEnabled(true);
    if (!stored.stored) {
        // The user sees the reason as a sentence, while the technical text goes into the box's
        // detail.
        const forms::FailureText why = forms::describeFailure(stored.failure);
        forms::MsgBox(
            QStringLiteral("The import failed; no data was changed.\r\n") + why.sentence(),
            forms::vbCritical, QString::fromLatin1(kAppTitle), why.detail);
        return;
    }
    mstrImportSummary = stored.summary;
    mstrImportLog = "Import Date & Time: " + vb::Format(vb::Variant(started), "mmm-dd-yyyy") +
                    "  " + vb::Format(vb::Variant(started), "hh:mm:ss") + "\r\n\r\n" +
                    "ASCII Data FileName: " + chosen.fileName.toStdString() +
                    "\r\n\r\n\r\n\r\n\r\n" + mstrImportSummary + "\r\nImport Operation Completed.";
    TransferStatus(mstrImportLog);
}

}  // namespace app
