#pragma once
// ctlCS_BA_1: the page of the basic aid supplement charter school screen, "ADA": the district of
// residence (ids and names, read-only) and lines. At the Annual period the regular
// ADA lines are closed; nothing else of the LEA changes the page.

#include "forms/entry/EntryPage.h"

namespace app {

class ResidenceHeader;

class ctlCS_BA_1 : public forms::entry::EntryPage {
  public:
    explicit ctlCS_BA_1(QWidget* parent = nullptr);

    static forms::entry::PageSpec Spec();
    ResidenceHeader& header() const { return *header_; }

  private:
    ResidenceHeader* header_;
};

}  // namespace app
