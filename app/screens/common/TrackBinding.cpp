// The row binding of a track page (TrackBinding.h).
#include "app/screens/common/TrackBinding.h"

#include "app/data/AppState.h"
#include "forms/Presenter.h"
#include "vb/Conversion.h"

namespace app {

namespace {

using forms::entry::TrackColumns;
using forms::entry::TrackPage;

// The returned function keeps a reference to the row, so it must not outlive the recordset; the
// callers here use it at once. The same holds for writer below.
TrackColumns::Read reader(const ado::Recordset& rs) {
    return [&rs](const QString& column) { return numberOr0(rs, column); };
}

TrackColumns::Write writer(ado::Recordset& rs) {
    return [&rs](const QString& column, double value) {
        rs.setValue(column.toStdString(), vb::Variant(value));
    };
}

// The list entry of a track letter; the first track for a letter the page does not have.
QString trackName(const TrackPage& page, const QString& track) {
    const QStringList& names = page.trackSpec().trackNames;
    const QStringList& letters = page.tracks().letters;
    // Names and letters are matched by position, so both lists must be in the same order. An
    // unknown letter gives -1 and falls through to the first name.
    const int index = letters.indexOf(forms::entry::trackLetter(track));
    if (index >= 0 && index < names.size()) return names[index];
    return names.isEmpty() ? QString() : names.front();
}

void setFlag(ado::Recordset& rs, const QString& column, int value) {
    // A page without the widget has no column for it either.
    if (column.isEmpty()) return;
    rs.setValue(column.toStdString(), vb::Variant::Integer(static_cast<int16_t>(value)));
}

// Reduces a stored value to 0 or 1: anything above 0 is 1, while Null, 0, negatives and a column
// the page lacks give 0.
int flagOf(const ado::Recordset& rs, const QString& column) {
    if (column.isEmpty()) return 0;
    return numberOr0(rs, column) > 0 ? 1 : 0;
}

void noTrackShown(TrackPage& page) {
    page.tracks().zero(page);
    page.setSelectedTrack(QString());
}

}  // namespace

double numberOr0(const ado::Recordset& rs, const QString& column) {
    const vb::Variant v = rs.Value(column.toStdString());
    return v.isNull() ? 0.0 : vb::CDbl(v);
}

// A row counts as multi-track when at least one track has a figure above 0 in the deciding column:
// the page's track days if it names them, otherwise the first base column.
bool multiTrackRow(const TrackPage& page, const ado::Recordset& rs) {
    const TrackColumns& tracks = page.tracks();
    if (tracks.bases.isEmpty()) return false;
    const QString& days = page.trackSpec().trackDays;
    return tracks.anyAbove0(days.isEmpty() ? tracks.bases.front() : days, reader(rs));
}

void showTrack(TrackPage& page, const ado::Recordset& rs, const QString& letter) {
    page.tracks().load(page, letter, reader(rs));
}

void fillTrackPage(TrackPage& page, const ado::RecordsetPtr& rs, bool clear,
                   const QString& track) {
    const forms::entry::TrackPageSpec& t = page.trackSpec();
    // Clearing resets both options, the track figures, the single days and both waiver flags, so
    // nothing of the previous row stays on the page.
    if (clear || !rs) {
        page.setSingleTrack(false);
        page.setMultiTrack(false);
        noTrackShown(page);
        page.setColumnValue(t.singleDays, 0);
        page.setSBEAppWa(0);
        page.setJ13(0);
        return;
    }
    const ado::Recordset& row = *rs;
    if (multiTrackRow(page, row)) {
        page.setMultiTrack(true);
        page.setSingleTrack(false);
        // The letter loaded below is taken from this name and not from the track argument, so the
        // picked entry and the figures agree even when the argument was unknown and the first
        // track is used.
        const QString name = trackName(page, track);
        page.setSelectedTrack(name);
        showTrack(page, row, forms::entry::trackLetter(name));
        page.setSBEAppWa(flagOf(row, t.waiver));
    } else {
        // Without track figures, days above 0 select single track; with 0 or Null days neither
        // option is chosen.
        const double days = numberOr0(row, t.singleDays);
        page.setMultiTrack(false);
        if (days > 0) {
            page.setSingleTrack(true);
        } else {
            page.setSingleTrack(false);
        }
        noTrackShown(page);
        page.setColumnValue(t.singleDays, days);
        page.setSBEAppWa(0);
    }
    if (!t.emergencyWaiver.isEmpty()) page.setJ13(flagOf(row, t.emergencyWaiver));
}

// Sets the row's fields from the page and leaves writing them to the database to the caller.
// Single-track days and per-track figures exclude each other: with 175 single days the row gets
// 175 and its track columns are cleared.
void storeTrackPage(const TrackPage& page, ado::Recordset& rs, const TrackStore& how) {
    const forms::entry::TrackPageSpec& t = page.trackSpec();
    const TrackColumns& tracks = page.tracks();
    const TrackColumns::Write write = writer(rs);
    const double single = page.ColumnValue(t.singleDays);
    rs.setValue(t.singleDays.toStdString(), vb::Variant(single > 0 ? single : 0.0));
    // Leaving here keeps both waiver flags of the row as they were.
    if (!how.rowHasTracks) {
        tracks.clear(write);
        return;
    }
    if (!t.emergencyWaiver.isEmpty()) setFlag(rs, t.emergencyWaiver, page.J13() == 1 ? 1 : 0);
    // The emergency waiver is already set by now, so it is kept without reported days, while the
    // other waiver and the tracks are reset.
    if (!how.daysReported) {
        setFlag(rs, t.waiver, 0);
        tracks.clear(write);
        return;
    }
    setFlag(rs, t.waiver, page.SBEAppWa() == 1 ? 1 : 0);
    if (single > 0) {
        tracks.clear(write);
        return;
    }
    // An empty letter matches no track, so without the multi-track option the loop takes nothing
    // from the page.
    const QString shown = page.MultiTrack() ? page.SelectedLetter() : QString();
    for (const QString& letter : tracks.letters) {
        if (letter == shown) {
            tracks.store(page, letter, write);
            continue;
        }
        // Tracks not on the page keep their figures, but each column is written back through
        // numberOr0, so a Null becomes 0. With track B shown, B comes from the page and A's stored
        // 90 stays 90.
        for (const QString& base : tracks.bases) {
            const QString column = tracks.column(letter, base);
            write(column, numberOr0(rs, column));
        }
    }
}

// The page is the QObject parent, so this object is deleted with it. The spec is copied into the
// first lambda.
TrackEdits::TrackEdits(TrackPage& page, ChangeMark mark)
    : QObject(&page), page_(page), mark_(std::move(mark)) {
    const forms::entry::TrackPageSpec& t = page.trackSpec();
    connect(&page, &forms::entry::EntryPage::OptionChosen, this, [this, t](const QString& name) {
        if (name.compare(t.singleOption, Qt::CaseInsensitive) == 0 ||
            name.compare(t.multiOption, Qt::CaseInsensitive) == 0) {
            // Choosing an option also changes the page; the flag lets the next PropChanged pass
            // without counting as typing. Changes made while the page suppresses its flag are not
            // user choices.
            choiceChange_ = !page_.suppressFlag();
        }
    });
    connect(&page, &forms::entry::EntryPage::PropChanged, this, [this] {
        // Each flag excuses one PropChanged and is then reset, so the next change counts as typed
        // again. This needs allowPick to run before the pick's own PropChanged.
        if (pickChange_) {
            pickChange_ = false;
            // The screen marked itself changed for the pick a moment ago; the pick is no edit.
            mark_.set(changedBeforePick_);
            return;
        }
        if (choiceChange_) {
            choiceChange_ = false;
            return;
        }
        typed_ = true;
    });
}

// Decides whether the page may switch tracks. A refusal is reported by the result and by
// TrackSwitchFlag, which is lowered at the start so that an earlier refusal does not linger.
bool TrackEdits::allowPick(const std::function<bool()>& saveFirst) {
    // A user's pick marks the page changed after itself; that is nothing typed.
    pickChange_ = !page_.suppressFlag();
    changedBeforePick_ = mark_.get();
    appState().TrackSwitchFlag = false;
    // Nothing typed, or no track shown before, means no figures can be lost, so no question is
    // asked.
    if (!typed_ || page_.PreviousTrack().isEmpty()) return true;
    bool allowed = false;
    if (saveFirst) {
        // saveFirst runs only after Yes. Both No and a failed save refuse the switch, which keeps
        // the typed figures on the page.
        allowed = forms::MsgBox(QStringLiteral("Do you want to save the data?"),
                                forms::vbQuestion | forms::vbYesNo,
                                QStringLiteral("Save Data?")) == forms::vbYes &&
                  saveFirst();
        // A save just now leaves nothing unsaved.
        if (allowed) changedBeforePick_ = mark_.get();
    } else {
        allowed = forms::MsgBox(
                      QStringLiteral("The figures entered for the track shown have not been "
                                     "saved.\r\nDo you want to show the other track without them?"),
                      forms::vbQuestion | forms::vbYesNo) == forms::vbYes;
    }
    if (allowed) return true;
    appState().TrackSwitchFlag = true;
    page_.KeepPreviousTrack();
    return false;
}

}  // namespace app
