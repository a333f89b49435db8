/*
 * Asks which of two reports to print and hands the answer back as a number. ChooseReportType looks
 * up the form's entry, runs the dialog modally and copies its choice into the shared print state
 * as well as returning it. Inside the dialog, an option's click only records a number; the choice
 * counts once the print button has marked it as confirmed. Any other way out leaves it
 * unconfirmed, and Choice then yields 999.
 */
#include "app/print/frmCharterBlockGrantPrint.h"

#include "app/print/EntryReports.h"
#include "app/print/PrintState.h"
#include "app/print/modMain.h"
#include "app/shell/Main.h"
#include "forms/Buttons.h"
#include "forms/Containers.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "vb/Err.h"

namespace app {

frmCharterBlockGrantPrint::frmCharterBlockGrantPrint(int reportType, QWidget* parent)
    : forms::Form(parent), reportType_(reportType) {
    // The code below treats every type other than 0 as type 1, so another value has to be stopped
    // here, before any control is built.
    if (reportType != 0 && reportType != 1) throw vb::Err(vb::errnum::InvalidPropertyValue);
    setName(QStringLiteral("frmCharterBlockGrantPrint"));
    setCaption(QStringLiteral("Reports"));
    // The client area: below the buttons as much room as between them and the options' frame
    // (the design's 2700 counted the title bar and the borders too).
    Move(0, 0, 5400, 2220);

    fraReports = new forms::Frame(client());
    fraReports->setName(QStringLiteral("fraReports"));
    fraReports->Move(120, 60, 5040, 1335);
    optReportOne = new forms::OptionButton(fraReports);
    optReportOne->setName(QStringLiteral("optReportOne"));
    optReportOne->Move(240, 300, 4680, 375);
    optReportTwo = new forms::OptionButton(fraReports);
    optReportTwo->setName(QStringLiteral("optReportTwo"));
    optReportTwo->Move(240, 780, 4680, 375);
    cmdPrint = new forms::CommandButton(client());
    cmdPrint->setName(QStringLiteral("cmdPrint"));
    cmdPrint->setCaption(QStringLiteral("&Print"));
    cmdPrint->Move(1440, 1620, 1095, 375);
    cmdClose = new forms::CommandButton(client());
    cmdClose->setName(QStringLiteral("cmdClose"));
    cmdClose->setCaption(QStringLiteral("&Close"));
    cmdClose->setCancel(true);
    cmdClose->Move(2760, 1620, 1095, 375);

    const bool coe = reportType == 0;
    optReportOne->setCaption(coe ? QStringLiteral("Block Grant COE")
                                 : QStringLiteral("District Revenue Limit Adjustments"));
    optReportTwo->setCaption(
        coe ? QStringLiteral("ADA Allocation")
            : QStringLiteral("Certified District Revenue Limit Data Collection Fields"));
    // The numbers travel on to the caller: with type 1, clicking the second option stores 3, and
    // after the print button ChooseReportType returns 3. The lambdas copy them because these
    // locals end with the constructor.
    const int16_t one = coe ? 1 : 0;
    const int16_t two = coe ? 2 : 3;
    QObject::connect(optReportOne, &forms::OptionButton::Click, this,
                     [this, one] { choice_ = one; });
    QObject::connect(optReportTwo, &forms::OptionButton::Click, this,
                     [this, two] { choice_ = two; });
    QObject::connect(cmdPrint, &forms::CommandButton::Click, this, [this] { cmdPrint_Click(); });
    QObject::connect(cmdClose, &forms::CommandButton::Click, this, [this] { cmdClose_Click(); });
}

void frmCharterBlockGrantPrint::cmdPrint_Click() {
    // 999 lies outside the option values 0 to 3, so it means no option was clicked yet; the dialog
    // stays open for another try.
    if (choice_ == 999) {
        forms::MsgBox(QStringLiteral("Please make a selection"), forms::vbInformation,
                      QString::fromLatin1(kAppTitle));
        return;
    }
    printed_ = true;
    Unload();
}

void frmCharterBlockGrantPrint::cmdClose_Click() {
    // An option may already have been clicked, so choice_ can hold a real number here; the false
    // flag keeps Choice from reporting it.
    printed_ = false;
    Unload();
}

int16_t ChooseReportType(const std::string& formName) {
    PrintEngineState& state = printState();
    // Reset first, so that the early return below or a failure in the dialog can't leave the
    // previous print's answer in the shared state.
    state.ReportTypeChoice = kNoReportChoice;
    const EntryReport* row = entryReport(formName);
    if (!row || !row->choice) {
        forms::MsgBox(QStringLiteral("ReportType Property Must Be Set"), forms::vbCritical,
                      QString::fromLatin1(kAppTitle));
        return state.ReportTypeChoice;
    }
    {
        // The choice is read while the dialog still exists; the block then destroys it before
        // pending events are processed.
        frmCharterBlockGrantPrint dialog(row->choice->dialog);
        dialog.Show(forms::vbModal);
        state.ReportTypeChoice = dialog.Choice();
    }
    forms::DoEvents();
    return state.ReportTypeChoice;
}

}  // namespace app
