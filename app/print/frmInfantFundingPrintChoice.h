#pragma once
// frmInfantFundingPrintChoice ("Infant Funding Report selection"): the infant funding screen's
// choice among its three reports, "Allocation", "Transfer" and "Justification". "&View" previews
// the chosen one for the LEA the screen hands over and leaves the dialog open for another;
// "&Cancel" (or Esc) closes it. The fourth option, "Infant Entitlement", has no report and is
// never shown.

#include "app/print/modMain.h"
#include "forms/Form.h"

namespace forms {
class CommandButton;
class Frame;
class OptionButton;
}  // namespace forms

namespace app {

class frmInfantFundingPrintChoice : public forms::Form {
  public:
    // The LEA, year and period of the reports (printIt and blankForm are ignored: a preview).
    explicit frmInfantFundingPrintChoice(ScreenReportArgs lea, QWidget* parent = nullptr);

    forms::Frame* Frame1 = nullptr;
    forms::OptionButton* optAllocationData = nullptr;
    forms::OptionButton* optTransfer = nullptr;
    forms::OptionButton* optJustification = nullptr;
    forms::OptionButton* optAllocation = nullptr;
    forms::CommandButton* cmdView = nullptr;
    forms::CommandButton* cmdClose = nullptr;

    void cmdView_Click();
    void cmdClose_Click();

  private:
    ScreenReportArgs lea_;
};

// Shows the dialog modally for the LEA.
void ShowInfantFundingPrintChoice(const ScreenReportArgs& lea, QWidget* owner);

}  // namespace app
