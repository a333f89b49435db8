#pragma once
// A days-of-operation page with tracks: the choice between a single-track and a multi-track
// school, the track list ("Track A" ...), the waiver check boxes, the single-track days box and
// the boxes of the one track shown. The boxes and their layout are a table of the page's
// settings; which controls SetLEAType opens is a strategy over the screen's facts (record type,
// period, whether days must be reported); the row's track columns are its TrackColumns.
//
// Tags: "S" marks the single-track box(es), "M" the multi-track ones (the track boxes, the list
// and the state board waiver box); a tag test looks for the letter anywhere in the tag.
//
// Choosing Single Track refills the list with no track shown, unchecks and closes the waiver box,
// closes the track boxes and opens the single-track days, then raises SingleTrackCheck. Choosing
// Multi Track opens the waiver box and the list (the track boxes when a track is shown), sets the
// single-track days to 0 and closes them, then raises MultiTrackCheck. A track picked while Multi
// Track is on raises MultiTrackClicked (the screen loads that track, or refuses the pick through
// KeepPreviousTrack) and then opens the multi-track controls. All of these, done by code, are
// writes in the page's write scope.

#include <QStringList>
#include <functional>

#include "forms/entry/EntryPage.h"
#include "forms/entry/TrackColumns.h"

namespace forms::entry {

// What SetLEAType opens, decided by the page's strategy.
struct TrackAccess {
    enum class Boxes { Untouched, Open, Closed };
    // Every box of the page (its look too): opened, closed, or left as it is.
    Boxes boxes = Boxes::Untouched;
    // The day and track rules apply (the section takes entries at all).
    bool sectionOpen = false;
    // The two track choices and the emergency waiver box open; with a track shown, the list and
    // the state board waiver box too.
    bool choicesOpen = false;
    // Tab past the last stop raises OnReachEnd (when a track choice is set, too).
    bool reachEnd = true;
    // The state board waiver box opens with the track choices, a track shown or not.
    bool waiverWithChoices = false;
};
using TrackEnabling = std::function<TrackAccess(const LeaFacts& facts)>;

struct TrackPageSpec {
    // The boxes (single-track days, multi-track days and the track boxes named after the
    // bases), labels and widgets. The page adds its own SetLEAType rule and end-marker setting.
    PageSpec page;
    TrackColumns tracks;
    TrackEnabling enabling;
    // SetLEAType's rules for a page whose enabling the access strategy does not express; given,
    // they replace the strategy (access() then stays as constructed).
    std::vector<LeaRule> rules;
    QString singleDays = QStringLiteral("NumberOfSchDayST");
    // The base of a track's days: a row is a multi-track row when some track's days are above 0.
    // Empty: the first base.
    QString trackDays;
    QString singleOption = QStringLiteral("Option1");
    QString multiOption = QStringLiteral("Option2");
    QString list = QStringLiteral("cboTrack");
    QString waiver = QStringLiteral("CHECKSBEAppWa");
    // Empty for a page without the emergency waiver (the row has no column for it either).
    QString emergencyWaiver = QStringLiteral("chkJ13");
    // Whether Tab past the last stop raises OnReachEnd only while a track choice is set
    // (TrackAccess reachEnd decides either way).
    bool reachEndNeedsChoice = true;
    QStringList trackNames{QStringLiteral("Track A"), QStringLiteral("Track B"),
                           QStringLiteral("Track C"), QStringLiteral("Track D"),
                           QStringLiteral("Track E")};
};

class TrackPage : public EntryPage {
    Q_OBJECT
  public:
    explicit TrackPage(TrackPageSpec spec, QWidget* parent = nullptr);

    const TrackPageSpec& trackSpec() const { return tspec_; }
    const TrackColumns& tracks() const { return tspec_.tracks; }
    // What the last SetLEAType decided.
    const TrackAccess& access() const { return access_; }

    bool SingleTrack() const { return OptionValue(tspec_.singleOption); }
    void setSingleTrack(bool on) { setOptionValue(tspec_.singleOption, on); }
    bool MultiTrack() const { return OptionValue(tspec_.multiOption); }
    void setMultiTrack(bool on) { setOptionValue(tspec_.multiOption, on); }
    QString SelectedTrack() const { return ListText(tspec_.list); }
    void setSelectedTrack(const QString& text) { setListText(tspec_.list, text); }
    // The letter of the shown track ("" for none).
    QString SelectedLetter() const { return trackLetter(SelectedTrack()); }
    int SBEAppWa() const { return CheckValue(tspec_.waiver); }
    void setSBEAppWa(int value) { setCheckValue(tspec_.waiver, value); }
    int J13() const { return CheckValue(tspec_.emergencyWaiver); }
    void setJ13(int value) { setCheckValue(tspec_.emergencyWaiver, value); }
    // From a MultiTrackClicked handler: the pick is refused and the list shows the track shown
    // before it again; when there was none, no track and the track boxes closed.
    void KeepPreviousTrack() { keepPrevious_ = true; }
    // The track shown before the pick a MultiTrackClicked reports ("" for none).
    QString PreviousTrack() const { return previous_; }

  signals:
    void SingleTrackCheck();
    void MultiTrackCheck();
    void MultiTrackClicked();
    void SBEChecked();

  private:
    static PageSpec pageOf(TrackPageSpec& spec);
    void applyAccess(const LeaFacts& facts);
    void singleTrackSteps();
    void multiTrackSteps();
    void trackPicked();
    void setTrackFields(bool multi);
    void setBaseBoxesEnabled(bool on);
    void refillList();
    static bool tagHas(const Control& c, QChar letter);

    TrackPageSpec tspec_;
    TrackAccess access_;
    QString previous_;
    bool keepPrevious_ = false;
    bool restoring_ = false;
};

}  // namespace forms::entry
