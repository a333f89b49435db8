/*
 * Lets one entry page switch between single-track and multi-track entry, driven by a table of
 * control names and settings. The base page's option, list and check signals are matched by name
 * and routed to step routines that open and close controls, then signal the screen. applyAccess
 * runs as a page rule and leaves its decision in access_, which the end-of-page test reads later.
 * previous_ carries the last accepted track from pick to pick, so that a refused one can be
 * undone.
 */
#include "forms/entry/TrackPage.h"

#include "forms/entry/BoxLook.h"
#include "vb/Procedure.h"

namespace forms::entry {

// Runs while the base class is being constructed, before tspec_ and access_ exist. It therefore
// copies from spec without moving, and its lambdas take the page as an argument and must not be
// called until those members exist.
PageSpec TrackPage::pageOf(TrackPageSpec& spec) {
    PageSpec page = spec.page;
    page.leaRules = {[](EntryPage& p, const LeaFacts& facts) {
        static_cast<TrackPage&>(p).applyAccess(facts);
    }};
    // With rules given, applyAccess is not installed: access_ keeps its defaults, so reachEnd
    // stays true and only reachEndNeedsChoice and the two options decide the end-of-page test.
    if (!spec.rules.empty()) page.leaRules = spec.rules;
    page.frame.raisesReachEnd = [](const EntryPage& p) {
        const auto& t = static_cast<const TrackPage&>(p);
        return t.access_.reachEnd &&
               (!t.tspec_.reachEndNeedsChoice || t.SingleTrack() || t.MultiTrack());
    };
    return page;
}

TrackPage::TrackPage(TrackPageSpec spec, QWidget* parent)
    : EntryPage(pageOf(spec), parent), tspec_(std::move(spec)) {
    tspec_.page = {};
    connect(this, &EntryPage::OptionChosen, this, [this](const QString& name) {
        if (name.compare(tspec_.singleOption, Qt::CaseInsensitive) == 0) singleTrackSteps();
        if (name.compare(tspec_.multiOption, Qt::CaseInsensitive) == 0) multiTrackSteps();
    });
    connect(this, &EntryPage::ListPicked, this, [this](const QString& name) {
        if (name.compare(tspec_.list, Qt::CaseInsensitive) == 0) trackPicked();
    });
    connect(this, &EntryPage::CheckClicked, this, [this](const QString& name) {
        if (name.compare(tspec_.waiver, Qt::CaseInsensitive) == 0) emit SBEChecked();
    });
}

bool TrackPage::tagHas(const Control& c, QChar letter) {
    return c.Tag().contains(letter);
}

void TrackPage::applyAccess(const LeaFacts& facts) {
    access_ = tspec_.enabling ? tspec_.enabling(facts) : TrackAccess{};
    const ControlCollection controls = Controls();
    if (access_.boxes != TrackAccess::Boxes::Untouched) {
        const bool open = access_.boxes == TrackAccess::Boxes::Open;
        for (Control* c : controls) {
            const QString name = c->Name();
            // The end boxes are no boxes of the page.
            if (!name.contains(QLatin1String("txt")) || name.startsWith(QLatin1String("txtDUMMY")))
                continue;
            if (open) {
                EnableControl(*c);
            } else {
                DisableControl(*c);
            }
        }
    }
    if (access_.sectionOpen) {
        NumBox* single = Box(tspec_.singleDays);
        // Days above 0 mark the row as single-track: a count of 5 opens the S controls and sets
        // the option, while 0 closes the days box instead.
        if (single && single->number() > 0) {
            for (Control* c : controls) {
                if (tagHas(*c, QLatin1Char('S'))) c->setEnabled(true);
            }
            setSingleTrack(true);
        } else if (single) {
            single->setEnabled(false);
        }
        // Comes after the boxes were opened above, so that with no track shown the M controls end
        // up closed even under Boxes::Open.
        if (SelectedTrack().isEmpty()) {
            for (Control* c : controls) {
                if (tagHas(*c, QLatin1Char('M'))) c->setEnabled(false);
            }
        }
    }
    // All are closed first and reopened selectively, so nothing stays open from an earlier call;
    // choicesOpen without sectionOpen leaves them closed.
    for (const QString& name : {tspec_.singleOption, tspec_.multiOption}) {
        if (OptionButton* b = Option(name)) b->setEnabled(false);
    }
    for (const QString& name : {tspec_.waiver, tspec_.emergencyWaiver}) {
        if (CheckBox* b = Check(name)) b->setEnabled(false);
    }
    if (ComboBox* l = List(tspec_.list)) l->setEnabled(false);
    if (!(access_.choicesOpen && access_.sectionOpen)) return;
    for (const QString& name : {tspec_.singleOption, tspec_.multiOption}) {
        if (OptionButton* b = Option(name)) b->setEnabled(true);
    }
    if (CheckBox* b = Check(tspec_.emergencyWaiver)) b->setEnabled(true);
    if (access_.waiverWithChoices) {
        if (CheckBox* b = Check(tspec_.waiver)) b->setEnabled(true);
    }
    if (!SelectedTrack().isEmpty()) {
        if (ComboBox* l = List(tspec_.list)) l->setEnabled(true);
        if (CheckBox* b = Check(tspec_.waiver)) b->setEnabled(true);
    }
}

void TrackPage::refillList() {
    ComboBox* l = List(tspec_.list);
    if (!l) return;
    writeByCode([&] {
        l->Clear();
        for (const QString& t : tspec_.trackNames) l->AddItem(t);
    });
}

void TrackPage::setBaseBoxesEnabled(bool on) {
    for (const QString& base : tspec_.tracks.bases) {
        if (NumBox* b = Box(base)) b->setEnabled(on);
    }
}

void TrackPage::singleTrackSteps() {
    vb::Procedure proc(spec().module.toStdString(), tspec_.singleOption.toStdString() + "_Click");
    proc.step([&] {
        refillList();
        // The refilled list shows no track, so a later refusal must find none to go back to.
        previous_.clear();
    });
    proc.step([&] {
        setSBEAppWa(0);
        if (CheckBox* b = Check(tspec_.waiver)) b->setEnabled(false);
        if (ComboBox* l = List(tspec_.list)) l->setEnabled(false);
    });
    proc.step([&] { setBaseBoxesEnabled(false); });
    proc.step([&] {
        if (NumBox* b = Box(tspec_.singleDays)) b->setEnabled(true);
    });
    proc.step([&] { emit SingleTrackCheck(); });
}

void TrackPage::multiTrackSteps() {
    vb::Procedure proc(spec().module.toStdString(), tspec_.multiOption.toStdString() + "_Click");
    proc.step([&] {
        if (CheckBox* b = Check(tspec_.waiver)) b->setEnabled(true);
        if (ComboBox* l = List(tspec_.list)) l->setEnabled(true);
    });
    proc.step([&] { setBaseBoxesEnabled(!SelectedTrack().isEmpty()); });
    proc.step([&] {
        // A count left above 0 would make the next applyAccess with an open section choose single
        // track again.
        if (Box(tspec_.singleDays)) setColumnValue(tspec_.singleDays, 0);
    });
    proc.step([&] {
        if (NumBox* b = Box(tspec_.singleDays)) b->setEnabled(false);
    });
    proc.step([&] { emit MultiTrackCheck(); });
}

void TrackPage::trackPicked() {
    // Putting the old track back may report a pick of its own, which must not run these steps
    // again.
    if (restoring_) return;
    vb::Procedure proc(spec().module.toStdString(), tspec_.list.toStdString() + "_Click");
    proc.step([&] {
        if (!SelectedTrack().isEmpty() && MultiTrack()) {
            keepPrevious_ = false;
            // The handler has to run during this emit, as with a direct connection, because
            // keepPrevious_ is read right after it. previous_ still holds the earlier track here.
            emit MultiTrackClicked();
            if (keepPrevious_) {
                // A refused pick: the track shown before, or none with the track boxes closed.
                keepPrevious_ = false;
                restoring_ = true;
                setSelectedTrack(previous_);
                restoring_ = false;
                if (previous_.isEmpty()) setBaseBoxesEnabled(false);
                // Leaves this step only. With "Track A" shown and "Track B" refused, the next step
                // stores the restored "Track A".
                return;
            }
            keepPrevious_ = false;
            setTrackFields(true);
        } else {
            setTrackFields(false);
        }
    });
    proc.step([&] { previous_ = SelectedTrack(); });
}

void TrackPage::setTrackFields(bool multi) {
    for (Control* c : Controls()) {
        // The test for S comes first, so a control tagged with both letters, such as "SM", follows
        // the single-track side.
        if (tagHas(*c, QLatin1Char('S'))) {
            c->setEnabled(!multi);
        } else if (tagHas(*c, QLatin1Char('M'))) {
            c->setEnabled(multi);
        }
    }
    // The boxes of the shown track, whatever their tags say.
    setBaseBoxesEnabled(multi);
}

}  // namespace forms::entry
