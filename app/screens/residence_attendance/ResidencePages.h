#pragma once
// The pages of the attendance screens by district of residence: one page class, built from one of
// four design tables. The "Regular ADA" page (lines) shows the residence of the row
// in labels at its top; the "ROC/P, Adult and Other ADA" page (lines B-1 to B-7) has no header.
// The basic aid choice and the supplemental attendance screens each take one table of each kind.

#include "app/screens/common/ResidenceHeader.h"
#include "forms/entry/EntryPage.h"

namespace app {

enum class ResidencePageDesign {
    ctlATT_SD_BS_1,    // basic aid choice, "Regular ADA"
    ctlATT_SD_SUPP_1,  // supplemental attendance, "Regular ADA"
    ctlATT_SD_BS_2,    // basic aid choice, "ROC/P, Adult and Other ADA"
    ctlATT_SD_SUPP_2,  // supplemental attendance, "ROC/P, Adult and Other ADA"
};

class ResidencePage : public forms::entry::EntryPage {
  public:
    ResidencePage(ResidencePageDesign design, QWidget* parent = nullptr);

    static forms::entry::PageSpec Spec(ResidencePageDesign design);
    ResidencePageDesign design() const { return design_; }
    // The residence labels; nullptr on a page without them.
    ResidenceHeader* header() const { return header_; }

  private:
    ResidencePageDesign design_;
    ResidenceHeader* header_ = nullptr;
};

}  // namespace app
