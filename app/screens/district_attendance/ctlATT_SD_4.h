#pragma once
// ctlATT_SD_4: the fourth page of the school district attendance screen, "Other": section D,
// lines D-1 to D-11 (independent study ADA, ORVWORKS ADA within B-1 and within B-3 and B-4,
// apprentice hours, cumulative enrollment, community day school 5th and 6th hour ADA, and
// after-school 7th and 8th hour pupil hours), each with an elementary and a high school box. The
// ROC/P type closes the high school D-2 box, a district without an apprenticeship program the
// D-4 boxes.

#include "forms/entry/EntryPage.h"

namespace app {

class ctlATT_SD_4 : public forms::entry::EntryPage {
  public:
    explicit ctlATT_SD_4(QWidget* parent = nullptr);

    // The page as data.
    static forms::entry::PageSpec Spec();
};

}  // namespace app
