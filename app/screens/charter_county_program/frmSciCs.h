#pragma once
// frmSciCs: the charter county-program attendance screen (table SciCs, form 55) of a charter
// school. One SciCs row per school and period on the one entry flow, and the school's ScicsTrack
// rows beside it (TrackNumber 0 a single track, 1 to 5 tracks A to E), which the screen reads,
// writes and deletes in the flow's transactions. Four pages (ScicsPages.h).
//
// Its own rules:
//  - the answers: the first-year answer follows the stored date, the cease-operation answer the
//    stored OptionDay (Yes at Annual whatever is stored); they decide whether days of operation
//    are reported (AppState::DaysOfOperationRequired);
//  - the save's refusals (track choice, days, the first-year question, the date) and the track
//    outcome decided by the chosen option: Single Track keeps only row 0, Multi Track writes the
//    listed track's row and removes row 0, keeping the other tracks; days not reported remove
//    every track row;
//  - the days page's track events: a pick while the screen holds unsaved changes is refused
//    (AppState::TrackSwitchFlag), otherwise the picked track's row is shown (zeros without one);
//  - a Delete with nothing to delete clears the days page's track choice and shown track.

#include <QString>

#include "app/screens/common/EntryScreen.h"

namespace forms::entry {
class TrackPage;
}

namespace app {

namespace scics {
class ctlSciCs_1;
}

class frmSciCs : public EntryScreen {
  public:
    explicit frmSciCs(ScreenContext context, QWidget* parent = nullptr);
    ~frmSciCs() override;

    static EntryScreenSpec Spec();

    scics::ctlSciCs_1* ctlSciCs_11() const;
    forms::entry::EntryPage* ctlSciCs_22() const;
    forms::entry::EntryPage* ctlSciCs_33() const;
    forms::entry::TrackPage* ctlSciCs_44() const;

    // The school's track rows as last read, in TrackNumber order.
    const ado::RecordsetPtr& trackRows() const { return tracks_; }
    // The track the days page shows ("Track A" ... or empty).
    const QString& CurrentTrack() const { return currentTrack_; }
    // A save has succeeded since the window opened.
    bool Saved() const { return saved_; }

  protected:
    void SetNewRowKeys(ado::Recordset& rs) override;
    bool SaveAllowed() override;
    void ReadOwnRows() override;
    bool WriteOwnRows() override;
    bool DeleteOwnRows() override;
    void PageFromRow(forms::entry::EntryPage& page, RowFill why) override;
    void PageToRow(forms::entry::EntryPage& page) override;
    forms::entry::LeaFacts PageFacts(const forms::entry::EntryPage& page) const override;
    void RowShown() override;
    void Deleted(bool rowsLeft) override;
    void NothingToDelete() override;
    // Print previews the county-program report of the screen's school.
    void PrintReport(bool flag) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

  private:
    void refuse(const char* message);
    void setAnswersFromRow();
    // The days page from the track row `number` (or the first row when negative); zeros when
    // there is none.
    void showTrackRow(int number);
    void clearDaysPage();
    // Moves the track rows to the row of `number`; false when there is none.
    bool findTrack(int number) const;
    void ceasedYes();
    void ceasedNo();
    void singleTrackChosen();
    void multiTrackChosen();
    void trackPicked();
    // The track the save writes: 0 for Single Track, 1 to 5 for the listed track, -1 for none.
    int trackToWrite() const;

    ado::RecordsetPtr tracks_;
    QString currentTrack_;
    bool saved_ = false;
    // The answers have been set from the row once (the window's opening).
    bool opened_ = false;
    // While the screen fills its pages by code: the page events are its own.
    bool filling_ = false;
    RowFill lastFill_ = RowFill::Show;
};

void OpenSciCs(ScreenContext context, QWidget* owner);

}  // namespace app
