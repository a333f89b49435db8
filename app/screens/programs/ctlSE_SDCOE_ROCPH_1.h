#pragma once
// ctlSE_SDCOE_ROCPH_1: the page of the ROC/P special education screen, "Attendance/
// Expenditures": the ADA and the program expenditures of visually handicapped, deaf and
// orthopedically handicapped persons (lines) and their totals (A-4, filled by the
// save's calculation). Expenditures are reported at the Annual period only: the boxes tagged "A"
// are closed at P-1 and P-2.

#include "forms/entry/EntryPage.h"

namespace app {

class ctlSE_SDCOE_ROCPH_1 : public forms::entry::EntryPage {
  public:
    explicit ctlSE_SDCOE_ROCPH_1(QWidget* parent = nullptr);

    static forms::entry::PageSpec Spec();
};

}  // namespace app
