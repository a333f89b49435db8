#pragma once
// ctlATT_SD_3: the third page of the school district attendance screen, "Supplemental
// Instruction": section C, the supplemental instructional hours of lines C-1 to C-7 and their
// totals (C-8), each with an elementary and a high school box. The grade span alone decides which
// boxes open; the totals are the row-total calculation's.

#include "forms/entry/EntryPage.h"

namespace app {

class ctlATT_SD_3 : public forms::entry::EntryPage {
  public:
    explicit ctlATT_SD_3(QWidget* parent = nullptr);

    // The page as data.
    static forms::entry::PageSpec Spec();
};

}  // namespace app
