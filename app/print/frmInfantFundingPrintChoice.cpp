/*
 * Lets the user preview infant funding reports one after another for a single LEA. The constructor
 * fixes the print flags in the dialog's own copy of the arguments, and each view click passes that
 * copy to the report whose option is set at that moment. Viewing doesn't unload the dialog, so the
 * modal call in ShowInfantFundingPrintChoice normally returns only after it is closed.
 */
#include "app/print/frmInfantFundingPrintChoice.h"

#include "app/shell/Main.h"
#include "forms/Buttons.h"
#include "forms/Containers.h"
#include "forms/Presenter.h"

namespace app {

namespace {

// Name and caption are read as Latin-1, so other characters would come out wrong. The position is
// relative to the frame.
forms::OptionButton* option(forms::Frame* frame, const char* name, const char* caption, int top) {
    auto* o = new forms::OptionButton(frame);
    o->setName(QString::fromLatin1(name));
    o->setCaption(QString::fromLatin1(caption));
    o->Move(240, top, 3000, 315);
    return o;
}

}  // namespace

frmInfantFundingPrintChoice::frmInfantFundingPrintChoice(ScreenReportArgs lea, QWidget* parent)
    : forms::Form(parent), lea_(std::move(lea)) {
    // Whatever the screen passed in these three fields is replaced; the argument came by value, so
    // the caller's record keeps its own settings.
    lea_.printIt = false;
    lea_.blankForm = false;
    lea_.blankWithLea = 1;
    setName(QStringLiteral("frmInfantFundingPrintChoice"));
    setCaption(QStringLiteral("Infant Funding Report selection"));
    Move(0, 0, 4800, 3300);
    Frame1 = new forms::Frame(client());
    Frame1->setName(QStringLiteral("Frame1"));
    Frame1->setCaption(QStringLiteral("Select report type"));
    Frame1->Move(120, 60, 4440, 1800);
    optAllocationData = option(Frame1, "optAllocationData", "Allocation", 300);
    optTransfer = option(Frame1, "optTransfer", "Transfer", 660);
    optJustification = option(Frame1, "optJustification", "Justification", 1020);
    optAllocation = option(Frame1, "optAllocation", "Infant Entitlement", 1380);
    // The option is hidden but still exists, so cmdView_Click can read its value without a null
    // check.
    optAllocation->setVisible(false);
    cmdView = new forms::CommandButton(client());
    cmdView->setName(QStringLiteral("cmdView"));
    cmdView->setCaption(QStringLiteral("&View"));
    cmdView->setDefault(true);
    cmdView->Move(1080, 2040, 1095, 375);
    cmdClose = new forms::CommandButton(client());
    cmdClose->setName(QStringLiteral("cmdClose"));
    cmdClose->setCaption(QStringLiteral("&Cancel"));
    cmdClose->setCancel(true);
    cmdClose->Move(2400, 2040, 1095, 375);
    QObject::connect(cmdView, &forms::CommandButton::Click, this, [this] { cmdView_Click(); });
    QObject::connect(cmdClose, &forms::CommandButton::Click, this, [this] { cmdClose_Click(); });
}

void frmInfantFundingPrintChoice::cmdView_Click() {
    // The options are tested in order and the first one set ends the method, so the message below
    // appears only when none of the four is set.
    if (optAllocationData->Value()) return PrintInfantFundingAllocationData(lea_);
    if (optTransfer->Value()) return PrintInfantFundingTransfer(lea_);
    if (optJustification->Value()) return PrintInfantFundingJustification(lea_);
    // The hidden entitlement option has no report.
    if (optAllocation->Value()) return;
    forms::MsgBox(QStringLiteral("Please select report type"), forms::vbInformation,
                  QString::fromLatin1(kAppTitle));
    optAllocationData->SetFocus();
}

void frmInfantFundingPrintChoice::cmdClose_Click() {
    Unload();
}

void ShowInfantFundingPrintChoice(const ScreenReportArgs& lea, QWidget* owner) {
    // A local dialog is enough because Show is modal; it is destroyed on return, before its owner.
    frmInfantFundingPrintChoice dialog(lea, owner);
    dialog.Show(forms::vbModal);
}

}  // namespace app
