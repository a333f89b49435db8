// The charter revenue-limit attendance screen (frmATT_CS_RL.h).
#include "app/screens/charter_rl/frmATT_CS_RL.h"

#include <QSignalBlocker>

#include "app/data/AppState.h"
#include "app/data/WindowUtilities.h"
#include "app/data/frmWait.h"
#include "app/screens/charter_rl/RevenueLimitPages.h"
#include "app/screens/common/PriorPeriodCheck.h"
#include "app/screens/common/TrackBinding.h"
#include "forms/Presenter.h"
#include "vb/Conversion.h"

namespace app {

namespace {

using forms::entry::EntryPage;
using forms::entry::TrackPage;
using revenuelimit::ctlATT_CS_RL_1;

constexpr const char* kSelectTrack = "Please select a track";
constexpr const char* kDaysRequired = "Days of Operation must be reported";
constexpr const char* kReminder = "If you select Yes, days of operation must be reported.";
constexpr const char* kNoSecondPeriod =
    "Data not available for second period. No data should be reported in the tracks.\r\n"
    "Cannot process edit check(s) now.";
// The same number goes into the screen's spec, the P-2 lookup of Check/Save and the withdrawal of
// the Annual check, so all three speak of one form.
constexpr int32_t kFormNo = 41;

// The pages in tab order.
enum Page : size_t { SectionA = 0, Hours = 1, Days = 2 };

// Sets a flag for the length of a scope.
class Guard {
  public:
    // Remembers the earlier value instead of assuming false, so a guard opened inside another
    // leaves the flag set until the outer one ends.
    explicit Guard(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Guard() { flag_ = was_; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

  private:
    bool& flag_;
    bool was_;
};

// A reference into the application state, not a copy: assigning through it changes the answer for
// everything that reads DaysOfOperationRequired. Loading a row and clicking an answer both write
// it; the save checks, the row store and the page facts read it.
bool& ceased() {
    return appState().DaysOfOperationRequired;
}

}  // namespace

EntryScreenSpec frmATT_CS_RL::Spec() {
    EntryScreenSpec spec;
    spec.module = "frmATT_CS_RL";
    spec.table = "ATT_CS_RL";
    spec.formNo = kFormNo;
    spec.captionWithSchool = true;
    spec.hiddenAsciiEntries = false;
    spec.residenceRows = false;
    spec.residenceCountyNameColumn.clear();
    spec.residenceDistrictNameColumn.clear();
    // Print shows the stored report, whatever is typed and not saved.
    spec.printRefusedWhileChanged = false;
    // The row is a few hundred columns wide: written whole, one statement.
    spec.wideRowKeys = {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID"};
    // The order must match the Page enum, because the page accessors index by it and two of them
    // cast without a check. A page moved here but not there would be cast to the wrong class.
    spec.pages = {
        {"Elementary and High School", "ctlATT_CS_RL_11", 72,
         [](QWidget* parent) { return new ctlATT_CS_RL_1(parent); }},
        {"Supplemental Instructional Hours", "ctlATT_CS_RL_22", 73,
         [](QWidget* parent) { return new EntryPage(revenuelimit::hoursPageSpec(), parent); }},
        {"Days of Operation", "ctlATT_CS_RL_33", 74,
         [](QWidget* parent) { return new TrackPage(revenuelimit::daysPageSpec(), parent); }},
    };
    return spec;
}

frmATT_CS_RL::frmATT_CS_RL(ScreenContext context, QWidget* parent)
    : EntryScreen(Spec(), std::move(context), parent) {
    // The handlers below test filling_ first, so that values set by code while a page is loaded or
    // cleared are not taken for the user's choices.
    QObject::connect(ctlATT_CS_RL_11(), &EntryPage::OptionChosen, this,
                     [this](const QString& name) { answered(name); });
    TrackPage* days = ctlATT_CS_RL_33();
    // Choosing single track clears the figures of the tracks and the pick, since a single-track
    // school reports none by track. The guard keeps these changes from coming back as a new pick.
    QObject::connect(days, &TrackPage::SingleTrackCheck, this, [this, days] {
        if (filling_ || !days->SingleTrack()) return;
        Guard fill(filling_);
        days->tracks().zero(*days);
        days->setSelectedTrack(QString());
        shownTrack_.clear();
    });
    // Going back to multi-track with a track still picked shows that track's stored figures again.
    // With no row yet there is nothing to read, and the page is left alone.
    QObject::connect(days, &TrackPage::MultiTrackCheck, this, [this, days] {
        if (filling_ || !days->MultiTrack() || days->SelectedTrack().isEmpty()) return;
        if (hasRow()) {
            Guard fill(filling_);
            showTrack(*days, *recordset(), days->SelectedLetter());
        }
    });
    QObject::connect(days, &TrackPage::MultiTrackClicked, this, [this] { trackPicked(); });
    trackEdits_ = new TrackEdits(
        *days, {[this] { return Changed(); }, [this](bool on) { setChanged(on); }});
}

frmATT_CS_RL::~frmATT_CS_RL() = default;

ctlATT_CS_RL_1* frmATT_CS_RL::ctlATT_CS_RL_11() const {
    return static_cast<ctlATT_CS_RL_1*>(pages()[SectionA]);
}

EntryPage* frmATT_CS_RL::ctlATT_CS_RL_22() const {
    return pages()[Hours];
}

TrackPage* frmATT_CS_RL::ctlATT_CS_RL_33() const {
    return static_cast<TrackPage*>(pages()[Days]);
}

void frmATT_CS_RL::refuse(const char* message) {
    ScreenMouseEnabled(true);
    forms::MsgBox(QString::fromLatin1(message), forms::vbInformation);
}

// Two refusals in order: first the choice of single or multi-track, needed at Annual or after a
// Yes, then the days themselves. One days box above 0 is enough: 0 single-track days and 175
// multi-track days pass, 0 and 0 are refused.
bool frmATT_CS_RL::SaveAllowed() {
    TrackPage* days = ctlATT_CS_RL_33();
    const bool chosen = days->SingleTrack() || days->MultiTrack();
    if ((GParam().ReportPeriod == 3 || ceased()) && !chosen) {
        refuse(kSelectTrack);
        days->focusQuestion(days->trackSpec().singleOption);
        return false;
    }
    if (ceased() && days->ColumnValue(QStringLiteral("NumberOfSchDayST")) == 0 &&
        days->ColumnValue(QStringLiteral("NumberOfSchDayMT")) == 0) {
        refuse(kDaysRequired);
        return false;
    }
    return true;
}

void frmATT_CS_RL::ResetDependentChecks(bool deleting) {
    // The Annual report is checked against P-2: a P-2 save withdraws its check.
    if (!deleting && GParam().ReportPeriod == 2) withdrawAnnualCheck(GParam(), kFormNo);
}

// Only Annual has a gate. A P-2 report that passed lets the check run and one that did not stops
// it; with no P-2 row saved, the check still runs unless the page is set to multi-track.
bool frmATT_CS_RL::CheckPrerequisite() {
    clsGlobalParam& gp = GParam();
    if (gp.ReportPeriod != 3) return true;
    switch (priorPeriodState(gp, kFormNo, "ATT_CS_RL")) {
        case PriorPeriod::Passed:
            return true;
        case PriorPeriod::NotPassed:
            refusePriorPeriodNotPassed(gp);
            return false;
        case PriorPeriod::NothingSaved:
            // Tracks at Annual are checked against the P-2 tracks.
            if (!ctlATT_CS_RL_33()->MultiTrack()) return true;
            ShowWaitMsg("");
            forms::MsgBox(QString::fromLatin1(kNoSecondPeriod), forms::vbInformation);
            return false;
    }
    return true;
}

ParamCollectionPtr frmATT_CS_RL::CheckParameters() {
    auto params = std::make_shared<ParamCollection>();
    params->Add(vb::Variant(ctlATT_CS_RL_33()->SingleTrack()), "SingleTrack");
    return params;
}

// Annual gives Yes whatever is stored. Before Annual only a stored 1 gives Yes: a null or 0 in
// OptionDay, or a cleared page, gives No. A cleared page is settled without touching the
// recordset.
void frmATT_CS_RL::showAnswer(RowFill why) {
    if (why == RowFill::Saved) return;
    const bool annual = GParam().ReportPeriod == 3;
    bool yes = annual;
    if (why != RowFill::Clear) {
        const vb::Variant stored = recordset()->Value("OptionDay");
        yes = annual || (!stored.isNull() && vb::CInt(stored) == 1);
    }
    // Set here directly because answered() returns at once while PageFromRow holds filling_, so
    // the option set below would not carry the answer over.
    ceased() = yes;
    ctlATT_CS_RL_1* a = ctlATT_CS_RL_11();
    if (yes) {
        a->setOptionDayYes(true);
    } else {
        a->setOptionDayNo(true);
    }
}

void frmATT_CS_RL::PageFromRow(EntryPage& page, RowFill why) {
    Guard fill(filling_);
    TrackPage* days = ctlATT_CS_RL_33();
    if (&page == days) {
        // After a save the page shows what was stored, on the track the user is on.
        if (why == RowFill::Saved) return;
        // Cancel keeps the user on the track picked; any other fill passes no track and leaves the
        // choice to fillTrackPage.
        const QString track = why == RowFill::Cancelled ? days->SelectedTrack() : QString();
        fillTrackPage(*days, recordset(), why == RowFill::Clear, track);
        // Read back from the page, since the track shown may differ from the one asked for.
        // saveShownTrack relies on this to store figures under the right track.
        shownTrack_ = days->SelectedTrack();
        return;
    }
    EntryScreen::PageFromRow(page, why);
    if (&page == ctlATT_CS_RL_11()) showAnswer(why);
}

void frmATT_CS_RL::PageToRow(EntryPage& page) {
    ado::Recordset& rs = *recordset();
    TrackPage* days = ctlATT_CS_RL_33();
    if (&page == days) {
        TrackStore how;
        how.daysReported = GParam().ReportPeriod == 3 || ceased();
        // Must run before the zero below, which would otherwise be overwritten by the days taken
        // from the page.
        storeTrackPage(*days, rs, how);
        // Without days of operation the row reports none at all.
        if (!how.daysReported) rs.setValue("NumberOfSchDayST", vb::Variant(0.0));
        return;
    }
    EntryScreen::PageToRow(page);
    // The stored answer comes from the shared flag, so Annual rows get 1 and showAnswer reads the
    // same value back.
    if (&page == ctlATT_CS_RL_11()) {
        rs.setValue("OptionDay", vb::Variant::Integer(ceased() ? int16_t{1} : int16_t{0}));
    }
}

forms::entry::LeaFacts frmATT_CS_RL::PageFacts(const EntryPage& page) const {
    if (&page == pages()[Days]) {
        return revenuelimit::daysFacts(context().param.ReportPeriod, ceased());
    }
    return EntryScreen::PageFacts(page);
}

void frmATT_CS_RL::RowShown() {
    SetPagesUp();
    // What the days page shows is the row's (or what was just saved).
    trackEdits_->reset();
    appState().TrackSwitchFlag = false;
}

// The shared answer is changed before SetLEAType runs in both branches, because PageFacts reads it
// to decide which controls of the days page open.
void frmATT_CS_RL::answered(const QString& button) {
    if (filling_) return;
    TrackPage* days = ctlATT_CS_RL_33();
    if (button == QLatin1String("OpDayYes")) {
        if (!ctlATT_CS_RL_11()->OptionDayYes()) return;
        ceased() = true;
        // A school that has saved nothing yet is reminded what the answer asks of it.
        if (GParam().ReportPeriod != 3 && !hasRow()) {
            forms::MsgBox(QString::fromLatin1(kReminder), forms::vbInformation);
        }
        days->SetLEAType(PageFacts(*days));
        return;
    }
    if (button != QLatin1String("OpDayNo")) return;
    ceased() = false;
    {
        // No days of operation: the page reports none, the row takes them as 0 when saved.
        Guard fill(filling_);
        days->tracks().zero(*days);
        days->setColumnValue(days->trackSpec().singleDays, 0);
        // Both choices are taken back, so a later Yes makes SaveAllowed ask for a track choice
        // again.
        days->setSingleTrack(false);
        days->setMultiTrack(false);
        days->setSelectedTrack(QString());
        shownTrack_.clear();
    }
    days->SetLEAType(PageFacts(*days));
}

// Brings the picked track's stored figures onto the page and makes it the shown track. Edits are
// forgotten first, so figures loaded by code do not count as typed ones.
void frmATT_CS_RL::loadShownTrack() {
    TrackPage* days = ctlATT_CS_RL_33();
    Guard fill(filling_);
    trackEdits_->reset();
    days->setColumnValue(days->trackSpec().singleDays, 0);
    shownTrack_ = days->SelectedTrack();
    if (!hasRow()) {
        // Nothing stored yet: the track begins empty.
        days->tracks().zero(*days);
        return;
    }
    const ado::Recordset& row = *recordset();
    showTrack(*days, row, days->SelectedLetter());
    // The waiver is shown as a yes or no: a stored number above 0 becomes 1, anything else 0.
    days->setSBEAppWa(numberOr0(row, days->trackSpec().waiver) > 0 ? 1 : 0);
}

// The list already stands on the new track while the boxes still hold the old one's figures. With
// A shown and B picked, the list goes back to A, the row is saved, and only then is B selected
// again. If the save fails the list stays on A, matching the boxes. Signals are blocked so that
// these moves do not start another pick.
bool frmATT_CS_RL::saveShownTrack(const QString& picked) {
    TrackPage* days = ctlATT_CS_RL_33();
    forms::ComboBox* list = days->List(days->trackSpec().list);
    {
        // The figures belong to the track shown before the pick.
        const QSignalBlocker block(list);
        days->setSelectedTrack(shownTrack_);
    }
    bool saved = false;
    {
        Busy busy(*this);
        saved = bSaveRecord();
    }
    if (!saved) return false;
    const QSignalBlocker block(list);
    days->setSelectedTrack(picked);
    return true;
}

// The pick is read before allowPick, because saveShownTrack moves the list back and needs the name
// to restore it.
void frmATT_CS_RL::trackPicked() {
    if (filling_) return;
    TrackPage* days = ctlATT_CS_RL_33();
    if (!days->MultiTrack()) return;
    const QString picked = days->SelectedTrack();
    // Figures typed on the track shown are saved first, or the page stays as it was.
    if (!trackEdits_->allowPick([&] { return saveShownTrack(picked); })) return;
    loadShownTrack();
}

// The flag is cleared only when the unload goes ahead; a cancelled one leaves the screen open with
// its state.
void frmATT_CS_RL::Form_QueryUnload(int& Cancel, int UnloadMode) {
    EntryScreen::Form_QueryUnload(Cancel, UnloadMode);
    if (!Cancel) appState().TrackSwitchFlag = false;
}

// The screen deletes itself when it unloads, so this must be set before the modal Show, which
// returns only after the window has closed. The pointer is not to be used after that.
void OpenATT_CS_RL(ScreenContext context, QWidget* owner) {
    auto* screen = new frmATT_CS_RL(std::move(context), owner);
    screen->setDeleteOnUnload(true);
    screen->Show(forms::vbModal);
}

}  // namespace app
