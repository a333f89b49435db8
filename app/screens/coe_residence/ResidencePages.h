#pragma once
// The pages of the county office screens by district of residence: ctlAttCoeCcSe_1 (county
// community school and special-education ADA, lines) and ctlAttCoeCHCcSe_1 (the same
// for a county-operated charter school, with each line's classroom-based part, A-1 to A-16).
// Both have the residence header and an elementary and a high-school column; the totals are
// closed. The county community school page closes a column the residence has no grades for.
// ctlAttCoeBgADA_1 is the page of the ADA allocation dialog: sixty lines in six
// sections of five grade spans, each a total and its classroom-based part, all open.

#include "forms/entry/EntryPage.h"

namespace app {

class ResidenceHeader;

class ctlAttCoeCcSe_1 : public forms::entry::EntryPage {
  public:
    explicit ctlAttCoeCcSe_1(QWidget* parent = nullptr);
    static forms::entry::PageSpec Spec();

    // The grade span of the residence shown; SetLEAType closes the elementary column when its
    // lowest grade is above 8 and the high-school column when its highest is below 9.
    void setResidenceGrades(int lowest, int highest);
    bool ElementaryBlocked() const { return lowest_ > 8; }
    bool HighSchoolBlocked() const { return highest_ < 9; }

  private:
    ResidenceHeader* header_;
    int lowest_ = 0;
    int highest_ = 12;
};

class ctlAttCoeCHCcSe_1 : public forms::entry::EntryPage {
  public:
    explicit ctlAttCoeCHCcSe_1(QWidget* parent = nullptr);
    static forms::entry::PageSpec Spec();

  private:
    ResidenceHeader* header_;
};

class ctlAttCoeBgADA_1 : public forms::entry::EntryPage {
  public:
    explicit ctlAttCoeBgADA_1(QWidget* parent = nullptr);
    static forms::entry::PageSpec Spec();
    ResidenceHeader& header() const { return *header_; }

  private:
    ResidenceHeader* header_;
};

}  // namespace app
