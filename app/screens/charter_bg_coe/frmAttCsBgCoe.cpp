// The county office charter block grant screen (frmAttCsBgCoe.h).
#include "app/screens/charter_bg_coe/frmAttCsBgCoe.h"

#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/data/WindowUtilities.h"
#include "app/data/frmWait.h"
#include "app/screens/charter_bg_coe/CoeBlockGrantPages.h"
#include "app/screens/common/MaskedDate.h"
#include "app/screens/common/PriorPeriodCheck.h"
#include "app/screens/common/TrackBinding.h"
#include "app/status/CertificateNumber.h"
#include "forms/Presenter.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"

namespace app {

namespace {

using coeblockgrant::ctlAttCsBgCoe_1;
using forms::entry::EntryPage;
using forms::entry::TrackPage;

// The spec, the prior-period check and the withdrawal of the Annual check all take the form number
// from here, so they cannot drift apart.
constexpr int32_t kFormNo = 49;
constexpr const char* kFirstYearQuestion =
    "Please respond to the question  Is this Charter School in its First Year of Operation?";
constexpr const char* kSelectTrack = "Please select a track";
constexpr const char* kDaysRequired = "Days of Operation must be reported";
constexpr const char* kNoSecondPeriod =
    "Data not available for second period. No data should be reported in the tracks.\r\n"
    "Cannot process edit check(s) now.";
constexpr const char* kCeasedNotice = "If you select Yes, days of operation must be reported.";
constexpr const char* kSaveBeforeAllocation =
    "Attendance Charter School Block Grant COE data must be saved before access to ADA "
    "allocation is allowed.";

// Indexes into pages(), so the values must follow the order of spec.pages in Spec(). The page
// accessors cast by these positions.
enum Page : size_t { Ada = 0, Hours = 1, Days = 2 };

// Sets a flag for the length of a scope.
class Guard {
  public:
    // Remembers the value it found rather than assuming false, so guards can nest. trackPicked
    // holds one while showStoredTrack takes another: the inner one puts back true, and only the
    // outer one puts back false.
    explicit Guard(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Guard() { flag_ = was_; }
    // A copy would restore the flag a second time, possibly while the first guard still needs it
    // set.
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

  private:
    bool& flag_;
    bool was_;
};

// The school's stored answer to the ceased-operation question (OptionDay 1), read before the
// screen lays its pages out.
bool storedCeased(const clsGlobalParam& gp) {
    // With no stored row the answer is false, and any value other than 1 also counts as not
    // ceased.
    const ado::RecordsetPtr row = paramquery::readDetached(
        RecordKey::of(gp, key::Record).where("select OptionDay from AttCsBgCoe"));
    return paramquery::hasRows(row) && numberOr0(*row, QStringLiteral("OptionDay")) == 1;
}

}  // namespace

// Static because the constructor hands its result to the base class before any member of this
// screen exists.
EntryScreenSpec frmAttCsBgCoe::Spec() {
    EntryScreenSpec spec;
    spec.module = "frmAttCsBgCoe";
    spec.table = "AttCsBgCoe";
    spec.formNo = kFormNo;
    spec.captionWithSchool = true;
    spec.hiddenAsciiEntries = false;
    spec.residenceRows = false;
    spec.residenceCountyNameColumn.clear();
    spec.residenceDistrictNameColumn.clear();
    spec.wideRowKeys = {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID",
                        "SCHOOL_ID"};
    // Form 49's number folds the row and the school's allocation rows together.
    spec.groupCertKey = [](clsGlobalParam& gp, const ado::RecordsetPtr& rows) {
        return getAttCsBgCoeGroupCertKey(gp, rows, true);
    };
    // The order must match the Page enum, and the first and third factories must go on making the
    // types that ctlAttCsBgCoe_11 and ctlAttCsBgCoe_33 cast to.
    spec.pages = {
        {"Elementary and High School", "ctlAttCsBgCoe_11", 39,
         [](QWidget* parent) { return new ctlAttCsBgCoe_1(parent); }},
        {"Supplemental Instructional Hours", "ctlAttCsBgCoe_22", 41,
         [](QWidget* parent) { return new EntryPage(coeblockgrant::hoursPageSpec(), parent); }},
        {"Days of Operation", "ctlAttCsBgCoe_33", 36,
         [](QWidget* parent) { return new TrackPage(coeblockgrant::daysPageSpec(), parent); }},
    };
    return spec;
}

frmAttCsBgCoe::frmAttCsBgCoe(ScreenContext context, QWidget* parent)
    : EntryScreen(Spec(), std::move(context), parent) {
    // Days of operation are reported at Annual, and before it when the school ceased operation:
    // known before the first layout sets the days page up.
    {
        const clsGlobalParam& gp = GParam();
        // Starts false so that setCeased below has a defined value even if the step ends before
        // assigning one. At Annual the query is not run at all, since the period alone decides.
        bool ceasedBefore = false;
        vb::Procedure proc(module(), "Form_Load");
        proc.step([&] { ceasedBefore = gp.ReportPeriod == 3 || storedCeased(gp); });
        setCeased(ceasedBefore);
    }
    cmdADA = new forms::CommandButton(picControl);
    cmdADA->setName("cmdADA");
    cmdADA->setCaption(QStringLiteral("&ADA Allocation"));
    cmdADA->Move(1200, 60, 1152, 312);
    QObject::connect(cmdADA, &forms::CommandButton::Click, this, [this] { cmdADA_Click(); });

    ctlAttCsBgCoe_1* first = ctlAttCsBgCoe_11();
    QObject::connect(first, &EntryPage::OptionChosen, this, [this](const QString& name) {
        // While the code itself fills the pages, a changed answer is not the user's. Without this
        // test a load could raise the notice or zero the days page.
        if (filling_) return;
        // Only the two ceased-operation buttons matter here. The first-year buttons arrive through
        // the same signal and fall through, as the page has already dealt with its date box.
        if (name == QLatin1String("OpDayYes")) ceasedAnswered(true);
        if (name == QLatin1String("OpDayNo")) ceasedAnswered(false);
    });
    TrackPage* days = ctlAttCsBgCoe_33();
    // Receives two callbacks to read and set this screen's changed flag. It must exist before a
    // track can be picked or a row shown, because both handlers use it without a null test.
    trackEdits_ = new TrackEdits(
        *days, {[this] { return Changed(); }, [this](bool on) { setChanged(on); }});
    QObject::connect(days, &TrackPage::SingleTrackCheck, this, [days] {
        // The signal also comes when the option is turned off, and then the track figures must
        // stay. When it is on, the per-track figures and the picked letter are cleared.
        if (!days->SingleTrack()) return;
        days->tracks().zero(*days);
        days->setSelectedTrack(QString());
    });
    QObject::connect(days, &TrackPage::MultiTrackCheck, this, [this] { multiTrackChosen(); });
    QObject::connect(days, &TrackPage::MultiTrackClicked, this, [this] { trackPicked(); });
}

frmAttCsBgCoe::~frmAttCsBgCoe() = default;

ctlAttCsBgCoe_1* frmAttCsBgCoe::ctlAttCsBgCoe_11() const {
    // The cast is unchecked and relies on Spec() building this type at position Ada.
    return static_cast<ctlAttCsBgCoe_1*>(pages()[Ada]);
}

EntryPage* frmAttCsBgCoe::ctlAttCsBgCoe_22() const {
    return pages()[Hours];
}

TrackPage* frmAttCsBgCoe::ctlAttCsBgCoe_33() const {
    return static_cast<TrackPage*>(pages()[Days]);
}

bool frmAttCsBgCoe::ceased() const {
    // The answer lives in the shared application state, not in this screen. It is also true at
    // Annual, so read it as "days must be reported" rather than strictly "the school ceased
    // operation".
    return appState().DaysOfOperationRequired;
}

void frmAttCsBgCoe::setCeased(bool on) {
    appState().DaysOfOperationRequired = on;
}

void frmAttCsBgCoe::refuse(const QString& message) {
    // The mouse is turned back on before the box opens, so a refused save leaves the screen
    // usable. Callers still have to return false themselves.
    ScreenMouseEnabled(true);
    forms::MsgBox(message, forms::vbInformation);
}

// ---- answers and tracks ---------------------------------------------------------------------

void frmAttCsBgCoe::ceasedAnswered(bool yes) {
    ctlAttCsBgCoe_1* first = ctlAttCsBgCoe_11();
    TrackPage* days = ctlAttCsBgCoe_33();
    if (yes) {
        // Acts only if the button still stands at Yes when the signal is handled.
        if (!first->OptionDayYes()) return;
        setCeased(true);
        // At Annual days are reported whatever the answer, so the notice would tell the user
        // nothing.
        if (GParam().ReportPeriod != 3) {
            forms::MsgBox(QString::fromLatin1(kCeasedNotice), forms::vbInformation);
        }
        // Must come after setCeased, because PageFacts reads that flag to decide whether the days
        // page opens.
        days->SetLEAType(PageFacts(*days));
        return;
    }
    setCeased(false);
    // No days are reported: the page shows none and no track choice. The row keeps what it
    // holds until a save writes the page (Cancel shows it again).
    const forms::entry::TrackPageSpec& t = days->trackSpec();
    for (const QString& base :
         {QStringLiteral("G1to3ADA"), QStringLiteral("G1to3ClassADA"), QStringLiteral("G4to6ADA"),
          QStringLiteral("G4to6ClassADA"), QStringLiteral("G7to8ADA"),
          QStringLiteral("G7to8ClassADA"), QStringLiteral("G9to12ADA"),
          QStringLiteral("G9to12ClassADA"), QStringLiteral("KADA"), QStringLiteral("KClassADA"),
          t.trackDays, t.singleDays}) {
        days->setColumnValue(base, 0);
    }
    // The picked letter is not cleared, which is what lets multiTrackChosen find the track again
    // and reload its stored figures.
    days->setSingleTrack(false);
    days->setMultiTrack(false);
    days->SetLEAType(PageFacts(*days));
}

void frmAttCsBgCoe::showStoredTrack() {
    TrackPage* days = ctlAttCsBgCoe_33();
    Guard fill(filling_);
    // Needs a current row: the recordset is dereferenced without a test, so each caller checks
    // hasRow() first.
    const ado::Recordset& row = *recordset();
    showTrack(*days, row, days->SelectedLetter());
    // The stored waiver is reduced to a tick: 1 or 2 gives 1, while 0 or -1 gives 0.
    days->setSBEAppWa(numberOr0(row, days->trackSpec().waiver) > 0 ? 1 : 0);
    trackEdits_->reset();
}

void frmAttCsBgCoe::multiTrackChosen() {
    if (filling_) return;
    TrackPage* days = ctlAttCsBgCoe_33();
    // Turning the option off also lands here and needs no reload.
    if (!days->MultiTrack()) return;
    // A track still named in the list (after the ceased answer went to No) shows its stored
    // figures again.
    if (!hasRow() || days->SelectedLetter().isEmpty()) return;
    showStoredTrack();
}

void frmAttCsBgCoe::trackPicked() {
    if (filling_) return;
    TrackPage* days = ctlAttCsBgCoe_33();
    if (!days->MultiTrack()) return;
    // Asked before anything on the page is overwritten; a refusal leaves the figures as they are.
    if (!trackEdits_->allowPick()) return;
    Guard fill(filling_);
    // Under multi track the days are counted for each track, so a single-track count left behind
    // would be taken for reported days by SaveAllowed.
    days->setColumnValue(days->trackSpec().singleDays, 0);
    if (!hasRow()) {
        // Nothing stored yet: the picked track begins empty.
        days->tracks().zero(*days);
        trackEdits_->reset();
        return;
    }
    showStoredTrack();
}

// ---- filling and writing the pages ----------------------------------------------------------

void frmAttCsBgCoe::PageFromRow(EntryPage& page, RowFill why) {
    // RowShown is not told why the pages were filled, so the reason is kept here for it. It is set
    // before the early returns, so it is recorded for every page and reason.
    lastFill_ = why;
    Guard fill(filling_);
    TrackPage* days = ctlAttCsBgCoe_33();
    if (&page != days) return EntryScreen::PageFromRow(page, why);
    // After a save the page shows what was stored, on the track the user is on.
    if (why == RowFill::Saved) return;
    // Cancel stays on the track shown; a load shows the first.
    const QString track = why == RowFill::Cancelled ? days->SelectedTrack() : QString();
    fillTrackPage(*days, recordset(), why == RowFill::Clear, track);
}

void frmAttCsBgCoe::RowShown() {
    EntryScreen::RowShown();
    Guard fill(filling_);
    ctlAttCsBgCoe_1* first = ctlAttCsBgCoe_11();
    const bool annual = GParam().ReportPeriod == 3;
    const bool row = hasRow();
    // After a save the answers on screen are the ones just stored, so only the edit tracking and
    // the switch flag start afresh.
    if (lastFill_ == RowFill::Saved) {
        trackEdits_->reset();
        appState().TrackSwitchFlag = false;
        return;
    }
    if (row) {
        // The first-year answer is Yes exactly when the row holds a date.
        if (maskedDate(first->Dater())) {
            first->setOptionYes(true);
        } else {
            first->setOptionNo(true);
        }
    } else if (lastFill_ == RowFill::Cancelled) {
        first->setOptionNo(true);
        first->setDater(QString::fromLatin1(kEmptyDateMask));
    }
    if (lastFill_ != RowFill::Cancelled) {
        // Cancel leaves the ceased answer as the user set it.
        setCeased(annual || (row && numberOr0(*recordset(), QStringLiteral("OptionDay")) == 1));
        if (ceased()) {
            first->setOptionDayYes(true);
        } else {
            first->setOptionDayNo(true);
        }
    }
    // Comes after setCeased, since the layout of the days page depends on the flag.
    SetPagesUp();
    trackEdits_->reset();
    appState().TrackSwitchFlag = false;
}

void frmAttCsBgCoe::PageToRow(EntryPage& page) {
    ado::Recordset& rs = *recordset();
    TrackPage* days = ctlAttCsBgCoe_33();
    if (&page == days) {
        TrackStore how;
        how.rowHasTracks = true;
        // Tells the store whether days count at all, from the same flag that opens the page, so
        // what is written agrees with what the user could enter.
        how.daysReported = ceased();
        storeTrackPage(*days, rs, how);
        return;
    }
    // The base writes the page's plain values first; the date and the ceased answer below then
    // overwrite or add to them. Reversed, the base could put the unnormalised date back.
    EntryScreen::PageToRow(page);
    if (&page != ctlAttCsBgCoe_11()) return;
    // A date is kept in one form, so that it reads back as the date it was.
    if (const std::optional<QDate> date = maskedDate(ctlAttCsBgCoe_11()->Dater())) {
        rs.setValue("Dater", vb::Variant(storedDateText(*date).toStdString()));
    }
    // Written from the flag, not from the button, so an Annual save stores 1 as long as the flag
    // is on.
    rs.setValue("OptionDay", vb::Variant::Integer(ceased() ? int16_t{1} : int16_t{0}));
}

forms::entry::LeaFacts frmAttCsBgCoe::PageFacts(const EntryPage& /*page*/) const {
    // The facts are the same for all three pages, so the page argument is not used.
    return coeblockgrant::pageFacts(context().param.ReportPeriod, ceased());
}

// ---- save, check and delete -----------------------------------------------------------------

bool frmAttCsBgCoe::SaveAllowed() {
    const clsGlobalParam& gp = GParam();
    ctlAttCsBgCoe_1* first = ctlAttCsBgCoe_11();
    TrackPage* days = ctlAttCsBgCoe_33();
    // The checks below run in order and stop at the first refusal, so the user sees one message at
    // a time.
    const bool trackChosen = days->SingleTrack() || days->MultiTrack();
    if (!first->OptionYes() && !first->OptionNo()) {
        refuse(QString::fromLatin1(kFirstYearQuestion));
        first->focusQuestion(QStringLiteral("Opt1"));
        return false;
    }
    // Since the flag is on at Annual too, a track and its days are normally demanded there as well
    // as from a ceased school.
    if (ceased()) {
        if (!trackChosen) {
            refuse(QString::fromLatin1(kSelectTrack));
            days->focusQuestion(days->trackSpec().singleOption);
            return false;
        }
        const double single = days->ColumnValue(days->trackSpec().singleDays);
        // One positive count is enough: 0 and 175 pass, 0 and 0 are refused, and -5 with 180 is
        // refused. The track count is the one for the track now shown.
        const double track = days->ColumnValue(days->trackSpec().trackDays);
        // Days below 0 are no days of operation either.
        if ((single == 0 && track == 0) || single < 0 || track < 0) {
            refuse(QString::fromLatin1(kDaysRequired));
            return false;
        }
    }
    // The date is checked only for a Yes; with No the box is closed and its content does not
    // matter.
    if (first->OptionYes()) {
        const QString refusal = firstYearDateRefusal(first->Dater(), gp.ReportYear);
        if (!refusal.isEmpty()) {
            refuse(refusal);
            return false;
        }
    }
    // Rests on the period alone, so the rule holds at Annual even if the ceased flag is off.
    if (gp.ReportPeriod == 3 && !trackChosen) {
        refuse(QString::fromLatin1(kSelectTrack));
        days->focusQuestion(days->trackSpec().singleOption);
        return false;
    }
    return true;
}

void frmAttCsBgCoe::ResetDependentChecks(bool deleting) {
    // A P-2 save withdraws the Annual check that relied on the P-2 figures.
    if (!deleting && GParam().ReportPeriod == 2) withdrawAnnualCheck(GParam(), kFormNo);
}

bool frmAttCsBgCoe::CheckPrerequisite() {
    clsGlobalParam& gp = GParam();
    // Only the Annual check leans on an earlier period, so other periods go straight on.
    if (gp.ReportPeriod != 3) return true;
    switch (priorPeriodState(gp, kFormNo, "AttCsBgCoe")) {
        case PriorPeriod::Passed:
            return true;
        case PriorPeriod::NothingSaved:
            // With no second-period data a single-track school can still be checked, but a
            // multi-track one is stopped with a message.
            if (!ctlAttCsBgCoe_33()->MultiTrack()) return true;
            ShowWaitMsg("");
            forms::MsgBox(QString::fromLatin1(kNoSecondPeriod), forms::vbInformation);
            return false;
        case PriorPeriod::NotPassed:
            refusePriorPeriodNotPassed(gp);
            return false;
    }
    // Reached only by a state outside the three cases, and then the check does not run.
    return false;
}

ParamCollectionPtr frmAttCsBgCoe::CheckParameters() {
    auto params = std::make_shared<ParamCollection>();
    params->Add(vb::Variant(ctlAttCsBgCoe_33()->SingleTrack()), "SingleTrack");
    return params;
}

int frmAttCsBgCoe::allocationRows() const {
    // Counts with the same key that DeleteDependents deletes by, so the warning in ConfirmDelete
    // matches what would be removed.
    const ado::RecordsetPtr rows = paramquery::readDetached(RecordKey::of(context().param, key::Record)
                                                                .where("select count(*) as n from AttCsBgCoeAda"));
    return paramquery::hasRows(rows) ? static_cast<int>(numberOr0(*rows, QStringLiteral("n"))) : 0;
}

bool frmAttCsBgCoe::ConfirmDelete() {
    // Without allocation rows the ordinary question is enough; otherwise the user is told that the
    // allocation goes too.
    if (allocationRows() == 0) return EntryScreen::ConfirmDelete();
    return forms::MsgBox(QStringLiteral("This will delete the ADA allocation.\r\n"
                                        "Do you really want to delete?"),
                         forms::vbQuestion | forms::vbYesNo,
                         QStringLiteral("Delete?")) == forms::vbYes;
}

void frmAttCsBgCoe::DeleteDependents() {
    paramquery::execute(RecordKey::of(GParam(), key::Record).where("delete from AttCsBgCoeAda"));
}

void frmAttCsBgCoe::Deleted(bool /*rowsLeft*/) {
    Guard fill(filling_);
    ctlAttCsBgCoe_1* first = ctlAttCsBgCoe_11();
    first->setOptionNo(true);
    first->setDater(QString::fromLatin1(kEmptyDateMask));
    // With the row gone there is no stored answer, so only the period decides. The guard above
    // keeps the button changes below from being handled as user answers.
    setCeased(GParam().ReportPeriod == 3);
    if (ceased()) {
        first->setOptionDayYes(true);
    } else {
        first->setOptionDayNo(true);
    }
    SetPagesUp();
    appState().TrackSwitchFlag = false;
}

// ---- allocation and closing -----------------------------------------------------------------

void frmAttCsBgCoe::cmdADA_Click() {
    // Allocation rows share the record's key, so the record has to be stored first.
    if (!hasRow()) {
        forms::MsgBox(QString::fromLatin1(kSaveBeforeAllocation), forms::vbInformation);
        return;
    }
    vb::Procedure proc(module(), "AdoNav1_OnAddNew");
    proc.step([&] {
        const clsGlobalParam& gp = GParam();
        allocationDialog(context(),
                         {gp.ReportYear, gp.ReportPeriod, gp.CountyID, gp.DistrictID, gp.SchoolId},
                         this);
    });
    // The dialog has written form 49's status row: the record keeps its certificate number,
    // count and change date, so that a later status write does not bring back the old ones.
    proc.step([&] {
        clsGlobalParam& gp = GParam();
        const ado::RecordsetPtr status = paramquery::readDetached(
            RecordKey::of(gp, key::Record | key::Form)
                .where("select CERTIFICATE_NUMBER, NUM_RECORD, LAST_MODIFIED_DATE from "
                       "lea_forms_status"));
        // If there is no status row, the values in memory stay. Below, a null column likewise
        // leaves its own value alone and does not affect the other two.
        if (!paramquery::hasRows(status)) return;
        const vb::Variant number = status->Value("CERTIFICATE_NUMBER");
        const vb::Variant count = status->Value("NUM_RECORD");
        const vb::Variant modified = status->Value("LAST_MODIFIED_DATE");
        if (!number.isNull()) gp.CertKey = vb::CLng(number);
        if (!count.isNull()) gp.NumRecord = static_cast<int16_t>(vb::CInt(count));
        if (!modified.isNull()) gp.LastModifiedDate = vb::CDate(modified);
    });
}

void frmAttCsBgCoe::Form_QueryUnload(int& Cancel, int UnloadMode) {
    // The base decides first, because it may cancel the close; the switch flag is then kept for
    // the screen that stays open.
    EntryScreen::Form_QueryUnload(Cancel, UnloadMode);
    if (!Cancel) appState().TrackSwitchFlag = false;
}

void OpenAttCsBgCoe(ScreenContext context, QWidget* owner) {
    auto* screen = new frmAttCsBgCoe(std::move(context), owner);
    // Has to be set before Show, which holds this function until the modal screen closes. The
    // screen then deletes itself, so the pointer must not be used after Show.
    screen->setDeleteOnUnload(true);
    screen->Show(forms::vbModal);
}

}  // namespace app
