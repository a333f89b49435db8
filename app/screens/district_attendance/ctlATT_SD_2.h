#pragma once
// ctlATT_SD_2: the second page of the school district attendance screen, "ROC/P and Adult ADA":
// section B, the ROC/P ADA (B-1), the ADA of classes for adults (B-2 to B-5) and the ADA totals
// (B-6), each with an elementary and a high school box. Only high school B-1 to B-5 can be
// entered; the ROC/P type closes B-1 and the county office's adult education closes B-2 to B-4.

#include "forms/entry/EntryPage.h"

namespace app {

class ctlATT_SD_2 : public forms::entry::EntryPage {
  public:
    explicit ctlATT_SD_2(QWidget* parent = nullptr);

    // The page as data.
    static forms::entry::PageSpec Spec();
};

}  // namespace app
