#pragma once
// frmHighRiskYouth: the high-risk youth screen (table HighRiskYouth, form 132): one row for the
// LEA and period, its first-time offenders on the first page and its transitioning youth on the
// second. Save runs no calculation and records no edit check; Check/Save saves, then runs the
// high-risk youth rule set on the saved row and records its counts and date.

#include "app/screens/common/EntryScreen.h"

namespace app {

class ctlHighRisk_1;
class ctlHighRisk_2;

class frmHighRiskYouth : public EntryScreen {
  public:
    explicit frmHighRiskYouth(ScreenContext context, QWidget* parent = nullptr);

    static EntryScreenSpec Spec();
    ctlHighRisk_1* ctlHighRisk_11() const;
    ctlHighRisk_2* ctlHighRisk_22() const;
};

void OpenHighRiskYouth(ScreenContext context, QWidget* owner);

}  // namespace app
