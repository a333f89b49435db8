#pragma once
// frmEDS_CS: the charter additional-funding screen (table EDS_CS, form 48): one row for the
// charter school and period with its two counts. It has no calculation and no edit check: every
// save records the check as passed, with no errors and no warnings.

#include "app/screens/common/EntryScreen.h"

namespace app {

class ctlEDS_CS_1;

class frmEDS_CS : public EntryScreen {
  public:
    explicit frmEDS_CS(ScreenContext context, QWidget* parent = nullptr);

    static EntryScreenSpec Spec();
    ctlEDS_CS_1* ctlEDS_CS_11() const;
};

void OpenEDS_CS(ScreenContext context, QWidget* owner);

}  // namespace app
