#pragma once
// The county office screens with one row per district of residence, both of the one multi-row
// entry flow:
//  - frmAttCoeCcSe (AttCoeCcSe, form 88): county community school and special-education ADA.
//    It has no edit check: Check/Save is disabled and every Save records the check as passed;
//    each save and delete resets form 88's edit-check results. A row's columns are closed by
//    the grades of its residence.
//  - frmAttCoeCHCcSe (AttCoeCHCcSe, form 47): the same for a county-operated charter school,
//    with each line's classroom-based part; Check/Save runs its edit check.
//  - frmAttCoeBgADA ("ADA Allocation", AttCsBgCoeAda): the dialog of the county office charter
//    block grant screen (form 49) that spreads a charter school's ADA over the districts of
//    residence. It calculates and checks nothing; each save and delete puts the certificate
//    number of the block grant and allocation rows together, their count and the time into
//    form 49's status row, and changes nothing else there.

#include "app/screens/common/MultiRowScreen.h"

namespace app {

class ctlAttCoeCcSe_1;
class ctlAttCoeCHCcSe_1;
class ctlAttCoeBgADA_1;

class frmAttCoeCcSe : public MultiRowScreen {
  public:
    explicit frmAttCoeCcSe(ScreenContext context, QWidget* parent = nullptr);
    static EntryScreenSpec Spec();
    ctlAttCoeCcSe_1* ctlAttCoeCcSe_11() const;

  protected:
    void ResidenceShown(long county, long district) override;
};

class frmAttCoeCHCcSe : public MultiRowScreen {
  public:
    explicit frmAttCoeCHCcSe(ScreenContext context, QWidget* parent = nullptr);
    static EntryScreenSpec Spec();
    ctlAttCoeCHCcSe_1* ctlAttCoeCHCcSe_11() const;
};

class frmAttCoeBgADA : public MultiRowScreen {
  public:
    explicit frmAttCoeBgADA(ScreenContext context, QWidget* parent = nullptr);
    static EntryScreenSpec Spec();
    ctlAttCoeBgADA_1* ctlAttCoeBgADA_11() const;
};

// The block grant row whose ADA the allocation dialog spreads: its charter school and period.
struct AllocationOwnerRow {
    int32_t FiscalYear = 0;
    int32_t PeriodId = 0;
    int32_t CountyId = 0;
    int32_t SchoolDistrictId = 0;
    int32_t SchoolId = 0;
};

// The block grant screen's context (its record, with its status values) made the dialog's:
// the row's keys, form 49 and its form code.
ScreenContext allocationContext(ScreenContext context, const AllocationOwnerRow& row);

// The grade span of a district of residence in the report year's directory: lowest and highest
// grade, a Null lowest as 0 and a Null highest as 12; (0, 0) for a district it does not hold.
std::pair<int, int> residenceGradeSpan(int32_t reportYear, long county, long district);

void OpenAttCoeCcSe(ScreenContext context, QWidget* owner);
void OpenAttCoeCHCcSe(ScreenContext context, QWidget* owner);
// Shows the ADA allocation dialog modally over the block grant screen (`owner`); the dialog
// changes nothing of the context it was given.
void OpenAttCoeBgADA(ScreenContext context, const AllocationOwnerRow& row, QWidget* owner);

}  // namespace app
