#pragma once
// ctlEDS_CS_1: the page of the charter additional-funding screen, "Additional Funding": line A-1
// the pupils eligible for free and reduced-price meals, A-2 the English language learners. The
// same for every charter school, year and period.

#include "forms/entry/EntryPage.h"

namespace app {

class ctlEDS_CS_1 : public forms::entry::EntryPage {
  public:
    explicit ctlEDS_CS_1(QWidget* parent = nullptr);

    static forms::entry::PageSpec Spec();
};

}  // namespace app
