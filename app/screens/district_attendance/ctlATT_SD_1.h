#pragma once
// ctlATT_SD_1: the first page of the school district attendance screen, "Regular Elementary and
// High School ADA": section A, lines A-1 to A-17, each with an elementary and a high school box.
// The page is its table of lines on the entry-page frame; it has no rule of its own beyond the
// grade span.

#include "forms/entry/EntryPage.h"

namespace app {

class ctlATT_SD_1 : public forms::entry::EntryPage {
  public:
    explicit ctlATT_SD_1(QWidget* parent = nullptr);

    // The page as data.
    static forms::entry::PageSpec Spec();
};

}  // namespace app
