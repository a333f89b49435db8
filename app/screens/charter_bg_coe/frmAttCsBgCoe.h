#pragma once
// frmAttCsBgCoe: the county office charter block grant screen (table AttCsBgCoe, form 49), on which
// a county office reports the block grant attendance of one of its charter schools for one
// period: one row on three pages (CoeBlockGrantPages.h), on the one entry flow without a record
// list.
//
// Its own rules:
//  - the ceased-operation answer (always Yes at Annual, else the row's OptionDay, 1 for Yes) is
//    the program's AppState::DaysOfOperationRequired; it opens the days page before Annual and
//    is stored as OptionDay;
//  - the first-year answer reads Yes when the row's date instruction commenced is a date (the
//    one masked-date reader, MaskedDate.h); a date is stored as "MM/DD/YYYY";
//  - the save's refusals (the first-year answer, a track choice and the days of operation while
//    days are reported or at Annual, the date of a first year), each with nothing written;
//  - the days page is a track page bound by TrackBinding.h: a multi-track row shows track A, a
//    pick loads its track, and a pick over typed figures asks first;
//  - Check/Save at Annual needs the school's P-2 report passed (and P-2 records when tracks are
//    reported); every P-2 save withdraws the Annual check (PriorPeriod.h), in the save's
//    transaction;
//  - the certificate number folds the row and its ADA allocation rows; Delete removes both with
//    the status and the notes in one transaction;
//  - "&ADA Allocation" opens the allocation dialog for the stored row with the screen's context,
//    and then takes the certificate number, record count and change date the dialog wrote into
//    form 49's status row.

#include <QString>
#include <functional>

#include "app/screens/coe_residence/ResidenceScreens.h"
#include "app/screens/common/EntryScreen.h"

namespace forms::entry {
class TrackPage;
}

namespace app {

namespace coeblockgrant {
class ctlAttCsBgCoe_1;
}
class TrackEdits;

class frmAttCsBgCoe : public EntryScreen {
  public:
    explicit frmAttCsBgCoe(ScreenContext context, QWidget* parent = nullptr);
    ~frmAttCsBgCoe() override;

    static EntryScreenSpec Spec();

    coeblockgrant::ctlAttCsBgCoe_1* ctlAttCsBgCoe_11() const;
    forms::entry::EntryPage* ctlAttCsBgCoe_22() const;
    forms::entry::TrackPage* ctlAttCsBgCoe_33() const;

    void cmdADA_Click();

    forms::CommandButton* cmdADA = nullptr;
    // Shows the allocation dialog (the dialog's own opener unless a test puts another).
    std::function<void(ScreenContext context, const AllocationOwnerRow& row, QWidget* owner)>
        allocationDialog = &OpenAttCoeBgADA;

  protected:
    void RowShown() override;
    bool SaveAllowed() override;
    void ResetDependentChecks(bool deleting) override;
    bool CheckPrerequisite() override;
    ParamCollectionPtr CheckParameters() override;
    bool ConfirmDelete() override;
    void DeleteDependents() override;
    void Deleted(bool rowsLeft) override;
    void PageFromRow(forms::entry::EntryPage& page, RowFill why) override;
    void PageToRow(forms::entry::EntryPage& page) override;
    forms::entry::LeaFacts PageFacts(const forms::entry::EntryPage& page) const override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

  private:
    bool ceased() const;
    void setCeased(bool on);
    void refuse(const QString& message);
    void ceasedAnswered(bool yes);
    void multiTrackChosen();
    void trackPicked();
    void showStoredTrack();
    int allocationRows() const;

    TrackEdits* trackEdits_ = nullptr;
    // While the screen fills its pages by code: the pages' answer and track events are its own.
    bool filling_ = false;
    // Why the pages were last filled.
    RowFill lastFill_ = RowFill::Show;
};

void OpenAttCsBgCoe(ScreenContext context, QWidget* owner);

}  // namespace app
