#pragma once
// frmATT_CS_RL: the charter revenue-limit attendance screen (table ATT_CS_RL, form 41) of a
// charter school funded through the revenue limit, on the one entry-screen flow: one row per
// school and period on three pages (RevenueLimitPages.h).
//
// Its own rules: the answer to the ceased-operation question (AppState::DaysOfOperationRequired,
// forced Yes at Annual) opens the days of operation before Annual; the save's refusals (no track
// choice, no days); the days page's track binding (TrackBinding.h: a multi-track row shows its
// first track; a pick over figures typed on the track shown offers to save them first, and a
// refused save leaves the page as it was); Check/Save's P-2 gate at
// Annual; and a P-2 save withdraws the Annual check of the form.

#include <QString>

#include "app/screens/common/EntryScreen.h"

namespace forms::entry {
class TrackPage;
}

namespace app {

namespace revenuelimit {
class ctlATT_CS_RL_1;
}
class TrackEdits;

class frmATT_CS_RL : public EntryScreen {
  public:
    explicit frmATT_CS_RL(ScreenContext context, QWidget* parent = nullptr);
    ~frmATT_CS_RL() override;

    static EntryScreenSpec Spec();

    revenuelimit::ctlATT_CS_RL_1* ctlATT_CS_RL_11() const;
    forms::entry::EntryPage* ctlATT_CS_RL_22() const;
    forms::entry::TrackPage* ctlATT_CS_RL_33() const;

  protected:
    bool SaveAllowed() override;
    void ResetDependentChecks(bool deleting) override;
    bool CheckPrerequisite() override;
    ParamCollectionPtr CheckParameters() override;
    void PageFromRow(forms::entry::EntryPage& page, RowFill why) override;
    void PageToRow(forms::entry::EntryPage& page) override;
    forms::entry::LeaFacts PageFacts(const forms::entry::EntryPage& page) const override;
    void RowShown() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

  private:
    void showAnswer(RowFill why);
    void answered(const QString& button);
    void trackPicked();
    void loadShownTrack();
    bool saveShownTrack(const QString& picked);
    void refuse(const char* message);

    // While the screen fills its pages by code: the pages' events are its own.
    bool filling_ = false;
    // The track the days page shows as the row holds it ("" for none).
    QString shownTrack_;
    // What was typed on the days page since its track was shown.
    TrackEdits* trackEdits_ = nullptr;
};

void OpenATT_CS_RL(ScreenContext context, QWidget* owner);

}  // namespace app
