#pragma once
// The row binding of a track page (forms::entry::TrackPage), for the screens whose rows keep days
// of operation by track. The page shows one track at a time in boxes named after the track bases
// ("txtKADA"), which have no column of their own name: the row keeps every track in the columns
// letter + base (TrackColumns). Its two waiver check boxes are named like their columns. These
// routines move the shown track, the choice between single and multi track and the waivers
// between the page and the screen's current row; a screen calls them from its PageFromRow and
// PageToRow (EntryScreen.h) for its track page. A Null column reads as 0 throughout.
//
// Filling raises the page's track events as a click does (MultiTrackCheck, SingleTrackCheck and,
// when the shown track changes, MultiTrackClicked); the values shown are the binding's own, so a
// screen's handlers need not reload them while it fills.

#include <QObject>
#include <QString>
#include <functional>

#include "ado/Recordset.h"
#include "forms/entry/TrackPage.h"

namespace app {

// The column's number; 0 when it is Null.
double numberOr0(const ado::Recordset& rs, const QString& column);

// Whether the row is a multi-track row: some track's days (the page's trackDays setting, else its first
// base) above 0.
bool multiTrackRow(const forms::entry::TrackPage& page, const ado::Recordset& rs);

// The columns of the track `letter` into the page's base boxes (writes by code).
void showTrack(forms::entry::TrackPage& page, const ado::Recordset& rs, const QString& letter);

// Fills the page from the current row:
//  - a multi-track row: Multi Track chosen, the track named by `track` shown ("Track C"; the
//    first track when it names none), its values, and the state board waiver from its column;
//  - any other row: every track box 0 and no track shown, the single-track days from the row,
//    Single Track chosen when they are above 0 and neither choice otherwise, the state board
//    waiver clear;
//  - both: the emergency waiver from its column.
// `clear` (the recordset may then be empty or null): every box 0, no track shown, neither choice,
// both waivers clear.
void fillTrackPage(forms::entry::TrackPage& page, const ado::RecordsetPtr& rs, bool clear,
                   const QString& track = {});

// What a save writes of the page into the current row.
struct TrackStore {
    // The row keeps days of operation at all; off (a row of another kind), every track column and
    // the waivers are left to the screen, the tracks set to 0 and the single-track days written.
    bool rowHasTracks = true;
    // Days of operation are reported: the shown track's boxes go into its columns and the other
    // tracks keep theirs (a Null as 0). Not reported: every track column 0 and the state board
    // waiver 0.
    bool daysReported = false;
};

// Writes the page into the current row. Single-track days above 0 are written and make every
// track column 0; otherwise the single-track days are 0 and the tracks follow `how`. The
// emergency waiver is written as the page shows it.
void storeTrackPage(const forms::entry::TrackPage& page, ado::Recordset& rs, const TrackStore& how);

// Watches a track page for what the user changed on it since its track was shown (figures, the
// waiver; a track pick or a track choice is none), and asks before a pick drops it. A pick that
// shows another track leaves the screen's change mark as it stood before the pick (showing a
// track's stored figures changes nothing of the row); a track choice (Single or Multi Track)
// marks the screen changed as a typed value does.
class TrackEdits : public QObject {
  public:
    // The screen's change mark (EntryScreen's Changed and setChanged).
    struct ChangeMark {
        std::function<bool()> get;
        std::function<void(bool)> set;
    };
    // Made after the screen's own watch of the page's PropChanged (in the screen's constructor),
    // so that the page's change signal reaches the screen first and then this.
    TrackEdits(forms::entry::TrackPage& page, ChangeMark mark);

    bool typed() const { return typed_; }
    // A track was shown (loaded, saved or emptied): nothing typed on it yet.
    void reset() { typed_ = false; }
    // From the page's MultiTrackClicked: whether the pick may go on. Without figures typed on a
    // track shown before the pick it may (the first pick never asks); with them the user is
    // asked, and a No refuses it: the page keeps the track it shows, with the figures, and
    // AppState::TrackSwitchFlag is set. Without `saveFirst` the question offers to show the other
    // track without the figures; with it, the question is the save question and a Yes runs
    // `saveFirst`, whose refusal refuses the pick the same way.
    bool allowPick(const std::function<bool()>& saveFirst = {});

  private:
    forms::entry::TrackPage& page_;
    ChangeMark mark_;
    bool typed_ = false;
    // The change signal that a user's choice or pick raises after itself is coming.
    bool choiceChange_ = false;
    bool pickChange_ = false;
    // The screen's change mark before the pick in hand.
    bool changedBeforePick_ = false;
};

}  // namespace app
