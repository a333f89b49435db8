#pragma once
// frmSE_SDCOE_ROCPH: the ROC/P special education screen (table SE_SDCOE_ROCPH, form 130) of a
// school district or county office that is not an elementary district: one row for the LEA and
// period, the ADA and expenditures of handicapped persons served through its ROC/P. Save
// calculates the two totals; Check/Save runs the screen's edit check.

#include "app/screens/common/EntryScreen.h"

namespace app {

class ctlSE_SDCOE_ROCPH_1;

class frmSE_SDCOE_ROCPH : public EntryScreen {
  public:
    explicit frmSE_SDCOE_ROCPH(ScreenContext context, QWidget* parent = nullptr);

    static EntryScreenSpec Spec();
    ctlSE_SDCOE_ROCPH_1* ctlSE_SDCOE_ROCPH_11() const;
};

void OpenSE_SDCOE_ROCPH(ScreenContext context, QWidget* owner);

}  // namespace app
