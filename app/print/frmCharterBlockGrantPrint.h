#pragma once
// frmCharterBlockGrantPrint ("Reports"): the choice between the two reports of a screen that has
// two. Report type 0 (the county office charter block grant screen): "Block Grant COE" (1) and
// "ADA Allocation" (2); report type 1 (the district revenue limit form): "District Revenue Limit
// Adjustments" (0) and "Certified District Revenue Limit Data Collection Fields" (3). "&Print"
// takes the option chosen; "&Close" and the close box print nothing.

#include <cstdint>

#include "forms/Form.h"

namespace forms {
class CommandButton;
class Frame;
class OptionButton;
}  // namespace forms

namespace app {

class frmCharterBlockGrantPrint : public forms::Form {
  public:
    // reportType 0 or 1 (vb::Err 380 for another).
    explicit frmCharterBlockGrantPrint(int reportType, QWidget* parent = nullptr);

    forms::Frame* fraReports = nullptr;
    forms::OptionButton* optReportOne = nullptr;
    forms::OptionButton* optReportTwo = nullptr;
    forms::CommandButton* cmdPrint = nullptr;
    forms::CommandButton* cmdClose = nullptr;

    int ReportType() const { return reportType_; }
    // The report to print once the dialog has closed: the option's value after "&Print", else
    // 999.
    int16_t Choice() const { return printed_ ? choice_ : int16_t(999); }

    void cmdPrint_Click();
    void cmdClose_Click();

  private:
    int reportType_;
    int16_t choice_ = 999;
    bool printed_ = false;
};

}  // namespace app
