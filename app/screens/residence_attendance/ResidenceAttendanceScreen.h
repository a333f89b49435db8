#pragma once
// The attendance screens with one row per county and district of residence of a district's
// pupils, on a "Regular ADA" and a "ROC/P, Adult and Other ADA" page: the basic aid choice
// screen (table ATT_SD_BS, form 22) and the supplemental attendance screen (table ATT_SD_SUPP,
// form 25). Both are the record-list flow with the row totals calculated on saving; what the
// screen adds is the grade span of the row on view: whenever a row (or a begun Add New) is shown,
// the residence goes into the record and the boxes of both pages open by the span in force.

#include "app/screens/common/MultiRowScreen.h"

namespace app {

class ResidencePage;

class ResidenceAttendanceScreen : public MultiRowScreen {
  public:
    ResidenceAttendanceScreen(EntryScreenSpec spec, ScreenContext context,
                              QWidget* parent = nullptr);

    // The two configurations.
    static EntryScreenSpec frmATT_SD_BS();
    static EntryScreenSpec frmATT_SD_SUPP();

    ResidencePage* regularPage() const;  // "Regular ADA"
    ResidencePage* otherPage() const;    // "ROC/P, Adult and Other ADA"

  protected:
    void ResidenceShown(long county, long district) override;
};

void OpenATT_SD_BS(ScreenContext context, QWidget* owner);
void OpenATT_SD_SUPP(ScreenContext context, QWidget* owner);

}  // namespace app
