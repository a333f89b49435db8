// The charter county-program attendance screen (frmSciCs.h).
#include "app/screens/charter_county_program/frmSciCs.h"

#include <QScopedValueRollback>

#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/data/WindowUtilities.h"
#include "app/data/clsDataAccess.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/print/SmallSchoolPrints.h"
#include "app/screens/charter_block_grant/frmATT_CS_BG_U.h"
#include "app/screens/charter_county_program/ScicsPages.h"
#include "app/screens/common/MaskedDate.h"
#include "app/screens/common/TrackBinding.h"
#include "app/shell/Utilities.h"
#include "app/status/CertKeys.h"
#include "app/status/CertificateNumber.h"
#include "forms/Presenter.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"

namespace app {

namespace {

using forms::entry::EntryPage;
using forms::entry::TrackPage;
using scics::ctlSciCs_1;

// The mask with no digit typed. setAnswersFromRow puts it in the date box when the screen has no
// row.
constexpr const char* kEmptyDate = "__/__/____";
constexpr const char* kSelectTrack = "Please select a track";
constexpr const char* kDaysRequired = "Days of Operation must be reported";
constexpr const char* kFirstYearQuestion =
    "Please respond to the question  Is this Charter School in its First Year of Operation?";
constexpr const char* kDaysMustBeReported = "If you select Yes, days of operation must be reported.";

// The pages in tab order.
enum Page : size_t { Lines = 0, Rocp = 1, Hours = 2, Days = 3 };

// One name serves twice: as the box on the days page and as the ScicsTrack column, so values pass
// between them without a mapping.
const QString kSingleDays = QStringLiteral("NumberOfSchDayST");
const QString kMultiDays = QStringLiteral("NumberOfSchDayMT");

// Sets a flag for the length of a scope.
using Guard = QScopedValueRollback<bool>;

// "Track A" ... "Track E" are the track numbers 1 to 5; anything else is none (0).
int trackNumberOf(const QString& text, const TrackPage& page) {
    // indexOf gives -1 for a name not in the list, including an empty selection. The third name
    // has index 2 and so becomes track 3, which makes the order of trackNames part of the stored
    // numbering.
    const int index = static_cast<int>(page.trackSpec().trackNames.indexOf(text));
    return index < 0 ? 0 : index + 1;
}

// The inverse of trackNumberOf. Number 0, the single-track row, and numbers past the list give an
// empty string, which showTrackRow tests before it touches the list.
QString trackNameOf(int number, const TrackPage& page) {
    const QStringList& names = page.trackSpec().trackNames;
    return number >= 1 && number <= names.size() ? names[number - 1] : QString();
}

int trackNumberAt(const ado::Recordset& rs) {
    return static_cast<int>(numberOr0(rs, QStringLiteral("TrackNumber")));
}

// Leaves the cursor on the row found, and callers read or write that row straight after. When the
// track is missing the cursor has run past the last row, so a caller has to move it or add a row
// before using a field.
bool moveToTrack(ado::Recordset& rs, int number) {
    // An empty recordset is at both ends at once, and ADO raises an error on MoveFirst there.
    if (rs.IsBOF() && rs.IsEOF()) return false;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        if (trackNumberAt(rs) == number) return true;
    }
    return false;
}

// The date as the mask shows it, month and day with their leading zeros.
const std::vector<std::string>& rowKeys() {
    static const std::vector<std::string> keys = {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID",
                                                  "SCHOOL_DISTRICT_ID", "SCHOOL_ID"};
    return keys;
}

Statement trackQuery(const clsGlobalParam& gp) {
    Statement s = RecordKey::of(gp, key::Record).where("Select * from ScicsTrack");
    // The order matters: with the rows ascending, MoveFirst lands on row 0 when the school is
    // stored as a single track. multiTrackChosen and showTrackRow(-1) both count on this.
    s.append(" order by TrackNumber");
    return s;
}

}  // namespace

EntryScreenSpec frmSciCs::Spec() {
    EntryScreenSpec spec;
    spec.module = "frmSciCs";
    spec.table = "SciCs";
    spec.formNo = 55;
    spec.captionWithSchool = true;
    spec.hiddenAsciiEntries = false;
    spec.residenceRows = false;
    spec.residenceCountyNameColumn.clear();
    spec.residenceDistrictNameColumn.clear();
    // The row goes in one statement, its keys found by name.
    spec.wideRowKeys = rowKeys();
    spec.groupCertKey = [](clsGlobalParam& gp, const ado::RecordsetPtr& rows) {
        return getSciCsGroupCertKey(gp, rows);
    };
    // The order of this list must match the Page enum. The accessors below index pages() by that
    // enum and cast without a check, so swapping two entries would cast a page to the wrong class.
    spec.pages = {
        {"Elementary and High School", "ctlSciCs_11", 190,
         [](QWidget* parent) { return new ctlSciCs_1(parent); }},
        {"ROC/P, Adults and OrvWORKS", "ctlSciCs_22", 191,
         [](QWidget* parent) { return new EntryPage(scics::rocpPageSpec(), parent); }},
        {"Supplemental Instructional Hours and Other", "ctlSciCs_33", 192,
         [](QWidget* parent) { return new EntryPage(scics::hoursPageSpec(), parent); }},
        {"Days of Operation", "ctlSciCs_44", 501,
         [](QWidget* parent) { return new TrackPage(scics::daysPageSpec(), parent); }},
    };
    return spec;
}

frmSciCs::frmSciCs(ScreenContext context, QWidget* parent)
    : EntryScreen(Spec(), std::move(context), parent) {
    // The answer buttons share one signal and are told apart by name. Opt1 and Opt2 also arrive
    // here but need nothing from the screen, as the page itself opens and closes the date box.
    QObject::connect(ctlSciCs_11(), &EntryPage::OptionChosen, this, [this](const QString& name) {
        if (name == QLatin1String("OpDayYes")) ceasedYes();
        if (name == QLatin1String("OpDayNo")) ceasedNo();
    });
    TrackPage* days = ctlSciCs_44();
    QObject::connect(days, &TrackPage::SingleTrackCheck, this, [this] { singleTrackChosen(); });
    QObject::connect(days, &TrackPage::MultiTrackCheck, this, [this] { multiTrackChosen(); });
    QObject::connect(days, &TrackPage::MultiTrackClicked, this, [this] { trackPicked(); });
}

frmSciCs::~frmSciCs() = default;

ctlSciCs_1* frmSciCs::ctlSciCs_11() const {
    return static_cast<ctlSciCs_1*>(pages()[Lines]);
}

EntryPage* frmSciCs::ctlSciCs_22() const {
    return pages()[Rocp];
}

EntryPage* frmSciCs::ctlSciCs_33() const {
    return pages()[Hours];
}

TrackPage* frmSciCs::ctlSciCs_44() const {
    return static_cast<TrackPage*>(pages()[Days]);
}

void frmSciCs::SetNewRowKeys(ado::Recordset& rs) {
    EntryScreen::SetNewRowKeys(rs);
    // A new row starts with no waiver. PageToRow writes this column only for a multi-track school
    // with days entered, so in other cases this 0 is what gets stored.
    rs.setValue("CHECKSBEAppWa", vb::Variant::Integer(0));
}

// ---- Track rows ---------------------------------------------------------------------------

void frmSciCs::ReadOwnRows() {
    // A detached copy: ceasedNo can put figures into it without touching the database. Saving does
    // not use it, since WriteOwnRows reads its own.
    tracks_ = paramquery::readDetached(trackQuery(GParam()));
}

// Const for the screen's members, yet it moves the cursor of the shared tracks_ recordset. Callers
// use that: after a true result, *tracks_ stands on the wanted row.
bool frmSciCs::findTrack(int number) const {
    return paramquery::hasRows(tracks_) && moveToTrack(*tracks_, number);
}

// Gives the track number the save is to write: 0 for a single track, 1 or more for the listed
// track, and -1 when no option is chosen or Multi Track has no track listed. SaveAllowed uses the
// -1 to refuse, WriteOwnRows to write no row.
int frmSciCs::trackToWrite() const {
    const TrackPage* days = ctlSciCs_44();
    if (days->SingleTrack()) return 0;
    if (!days->MultiTrack()) return -1;
    const int number = trackNumberOf(days->SelectedTrack(), *days);
    return number == 0 ? -1 : number;
}

// Brings ScicsTrack in line with the days page. A school is stored either as one row with number 0
// or as rows numbered from 1, not both. With tracks 1 and 3 stored, saving Track C updates row 3
// and leaves row 1 alone; saving as Single Track removes both and writes row 0.
bool frmSciCs::WriteOwnRows() {
    clsGlobalParam& gp = GParam();
    const TrackPage& days = *ctlSciCs_44();
    const int number = appState().DaysOfOperationRequired ? trackToWrite() : -1;
    // With no condition added, when number is -1, this removes the school's track rows for the
    // period altogether. That is the case when days of operation are not reported.
    Statement remove = RecordKey::of(gp, key::Record).where("DELETE FROM ScicsTrack");
    if (number == 0) {
        remove.append(" AND TrackNumber <> 0");
    } else if (number > 0) {
        remove.append(" AND TrackNumber = 0");
    }
    paramquery::execute(remove);
    if (number >= 0) {
        // Read after the delete, so the copy holds just the rows that remain. A track already
        // stored is updated in place; otherwise a row is added with its full key.
        ado::RecordsetPtr rows = paramquery::readDetached(trackQuery(gp));
        ado::Recordset& rs = *rows;
        if (!moveToTrack(rs, number)) {
            rs.AddNew();
            rs.setValue("FISCAL_YEAR", vb::Variant::Long(gp.ReportYear));
            rs.setValue("PERIOD_ID", vb::Variant::Long(gp.ReportPeriod));
            rs.setValue("COUNTY_ID", vb::Variant::Long(gp.CountyID));
            rs.setValue("SCHOOL_DISTRICT_ID", vb::Variant::Long(gp.DistrictID));
            rs.setValue("SCHOOL_ID", vb::Variant::Long(gp.SchoolId));
            rs.setValue("TrackNumber", vb::Variant::Integer(static_cast<int16_t>(number)));
        }
        // A single track has no track figures; a track row no single-track days.
        days.tracks().store(days, QString(), [&](const QString& column, double value) {
            rs.setValue(column.toStdString(), vb::Variant(number == 0 ? 0.0 : value));
        });
        rs.setValue(kSingleDays.toStdString(),
                    vb::Variant(number == 0 ? days.ColumnValue(kSingleDays) : 0.0));
        rs.Update();
        // Set before the submit, so that the certificate keys go to the database along with the
        // figures.
        SetCertKeysInRs("SCICSTRACK", rows, false);
        if (!clsDataAccess().SubmitRecordset(rows, "", adoUtils().Conn())) return false;
    }
    // The certificate number folds the track rows as they now stand in the database.
    gp.CertKey = getSciCsGroupCertKey(gp, recordset());
    return true;
}

bool frmSciCs::DeleteOwnRows() {
    paramquery::execute(RecordKey::of(GParam(), key::Record).where("DELETE FROM ScicsTrack"));
    return true;
}

// ---- The save's refusals ------------------------------------------------------------------

void frmSciCs::refuse(const char* message) {
    ScreenMouseEnabled(true);
    forms::MsgBox(QString::fromLatin1(message), forms::vbInformation);
}

// The checks run in order and stop at the first refusal, which shows its message and in most cases
// moves the focus to the question. The days checks come before the first-year ones. It also has an
// effect when it passes: the first-year date may be rewritten in its box.
bool frmSciCs::SaveAllowed() {
    const bool annual = GParam().ReportPeriod == 3;
    const bool daysReported = appState().DaysOfOperationRequired;
    TrackPage* days = ctlSciCs_44();
    ctlSciCs_1* first = ctlSciCs_11();
    const bool trackChosen = days->SingleTrack() || days->MultiTrack();
    // At Annual a track option is required even if the days flag is off, so this test stands
    // outside the daysReported block.
    if (annual && !trackChosen) {
        refuse(kSelectTrack);
        days->focusQuestion(days->trackSpec().singleOption);
        return false;
    }
    if (daysReported) {
        // Multi Track writes the listed track's row: without one there is nothing to write.
        if (!trackChosen || (days->MultiTrack() && trackToWrite() < 0)) {
            refuse(kSelectTrack);
            days->focusQuestion(days->trackSpec().singleOption);
            return false;
        }
        // Refused only when both boxes are 0. Either one is enough: 0 single-track days with 175
        // multi-track days passes.
        if (days->ColumnValue(kSingleDays) == 0 && days->ColumnValue(kMultiDays) == 0) {
            refuse(kDaysRequired);
            return false;
        }
    }
    if (!first->OptionYes() && !first->OptionNo()) {
        refuse(kFirstYearQuestion);
        first->focusQuestion(QStringLiteral("Opt1"));
        return false;
    }
    if (first->OptionYes()) {
        QString stored;
        const QString refusal = firstYearDateRefusal(first->Dater(), GParam().ReportYear, &stored);
        if (!refusal.isEmpty()) {
            refuse(refusal.toUtf8().constData());
            return false;
        }
        // Written back in one form, so that it loads into the box as the date it was.
        first->setDater(stored);
    }
    return true;
}

// ---- Binding ------------------------------------------------------------------------------

void frmSciCs::PageFromRow(EntryPage& page, RowFill why) {
    // RowShown is not told why the rows changed, so the reason is kept from the first page and
    // picks the branch there.
    if (&page == pages()[Lines]) lastFill_ = why;
    // The days page follows the track rows (RowShown), after the answers are set.
    if (&page == ctlSciCs_44()) return;
    // While filling_ is set, the track and answer handlers do not take a change for the user's.
    // The guard puts back the earlier value, not false, so guarded calls can nest.
    Guard fill(filling_, true);
    EntryScreen::PageFromRow(page, why);
}

void frmSciCs::PageToRow(EntryPage& page) {
    TrackPage* days = ctlSciCs_44();
    ado::Recordset& rs = *recordset();
    // Of the days page only the waiver belongs to the SciCs row. The day figures go to ScicsTrack
    // through WriteOwnRows.
    if (&page == days) {
        // The waiver belongs to a multi-track school; otherwise the row keeps what it holds.
        if (days->MultiTrack() && days->ColumnValue(kMultiDays) > 0) {
            rs.setValue("CHECKSBEAppWa", vb::Variant::Integer(days->SBEAppWa() == 1 ? 1 : 0));
        }
        return;
    }
    EntryScreen::PageToRow(page);
    if (&page == pages()[Lines]) {
        // Taken from the shared flag and not from the buttons. setAnswersFromRow reads it back as
        // the cease-operation answer.
        rs.setValue("OptionDay", vb::Variant::Integer(appState().DaysOfOperationRequired ? 1 : 0));
    }
}

forms::entry::LeaFacts frmSciCs::PageFacts(const EntryPage& /*page*/) const {
    // The facts are worked out from the flag at the moment of the call. After
    // DaysOfOperationRequired changes, SetLEAType has to be called again or a page keeps the old
    // open and closed controls.
    return scics::pageFacts(context().param.ReportPeriod, appState().DaysOfOperationRequired);
}

// Empties figures and the remembered track but leaves the Single and Multi Track options as they
// are; callers that want neither chosen clear them separately.
void frmSciCs::clearDaysPage() {
    TrackPage* days = ctlSciCs_44();
    days->setColumnValue(kSingleDays, 0);
    days->tracks().zero(*days);
    currentTrack_.clear();
}

// Shows the stored row of the given track, or the first row when number is negative or not stored.
// With tracks 2 and 4 stored, 4 shows track 4, while -1 and 3 both show track 2.
void frmSciCs::showTrackRow(int number) {
    Guard fill(filling_, true);
    TrackPage* days = ctlSciCs_44();
    if (!paramquery::hasRows(tracks_)) {
        clearDaysPage();
        return;
    }
    ado::Recordset& rs = *tracks_;
    if (number < 0 || !moveToTrack(rs, number)) rs.MoveFirst();
    const int shown = trackNumberAt(rs);
    // Row 0 means a single track: its days go to the single-track box and the per-track figures
    // are emptied.
    if (shown == 0) {
        days->setColumnValue(kSingleDays, numberOr0(rs, kSingleDays));
        days->tracks().zero(*days);
        days->setSingleTrack(true);
        days->setMultiTrack(false);
        return;
    }
    const QString name = trackNameOf(shown, *days);
    if (!name.isEmpty()) days->setSelectedTrack(name);
    days->tracks().load(*days, QString(),
                        [&](const QString& column) { return numberOr0(rs, column); });
    if (!name.isEmpty()) currentTrack_ = name;
    days->setMultiTrack(true);
    days->setSingleTrack(false);
    // The waiver is one value for the school, held in the SciCs row, so it is the same whichever
    // track is shown.
    const bool waiver = hasRow() && numberOr0(*recordset(), QStringLiteral("CHECKSBEAppWa")) > 0;
    days->setSBEAppWa(waiver ? 1 : 0);
}

void frmSciCs::setAnswersFromRow() {
    Guard fill(filling_, true);
    ctlSciCs_1* first = ctlSciCs_11();
    const bool annual = GParam().ReportPeriod == 3;
    bool ceased = false;
    if (hasRow()) {
        QString date = first->Dater();
        // The first-year answer is derived from the date. An untouched mask "__/__/____" becomes
        // "//", which is no date, so the answer is No; "08/15/2005" is a date and gives Yes. With
        // no row, neither option is set here and the question stays open for SaveAllowed.
        date.remove(QLatin1Char('_'));
        if (vb::IsDate(vb::Variant(date.toStdString()))) {
            first->setOptionYes(true);
        } else {
            first->setOptionNo(true);
        }
        ceased = numberOr0(*recordset(), QStringLiteral("OptionDay")) == 1;
    } else {
        first->setDater(QString::fromLatin1(kEmptyDate));
    }
    // Set before the buttons, because PageFacts reads this flag when the pages' controls are set.
    // Annual counts as reported whatever the row holds.
    appState().DaysOfOperationRequired = ceased || annual;
    if (ceased || annual) {
        first->setOptionDayYes(true);
    } else {
        first->setOptionDayNo(true);
    }
}

void frmSciCs::RowShown() {
    // The first call opens the screen and ignores the fill reason. The answers go first: ceasedNo
    // clears the days page, so a track row shown earlier could be lost.
    if (!opened_) {
        opened_ = true;
        setAnswersFromRow();
        showTrackRow(-1);
        SetPagesUp();
        appState().TrackSwitchFlag = false;
        return;
    }
    TrackPage* days = ctlSciCs_44();
    switch (lastFill_) {
        case RowFill::Saved:
            // Nothing is redrawn after a save. The flag makes a later Yes answer bring the
            // reminder in ceasedYes, which a stored row not yet saved here does not.
            saved_ = true;
            break;
        case RowFill::Cancelled: {
            // The track shown before, as last read; the first row when it has none stored.
            const int number = days->SingleTrack() ? 0 : trackNumberOf(days->SelectedTrack(), *days);
            showTrackRow(findTrack(number) ? number : -1);
            SetPagesUp();
            break;
        }
        case RowFill::Clear:
            clearDaysPage();
            break;
        case RowFill::Show:
            showTrackRow(-1);
            SetPagesUp();
            break;
    }
}

void frmSciCs::Deleted(bool /*rowsLeft*/) {
    appState().DaysOfOperationRequired = false;
    ctlSciCs_11()->setOptionDayNo(true);
    TrackPage* days = ctlSciCs_44();
    {
        Guard fill(filling_, true);
        // Choosing Single Track and letting it go runs singleTrackChosen, which empties the track
        // list; clearDaysPage alone does not do that.
        days->setSingleTrack(true);
        days->setSingleTrack(false);
        clearDaysPage();
        days->setMultiTrack(false);
    }
    SetPagesUp();
    // Comes last, so that the resetting above does not leave the screen marked as changed.
    setChanged(false);
}

void frmSciCs::NothingToDelete() {
    // The choice goes back to neither option: Single Track, chosen and let go, clears the track
    // figures, the list and the track remembered.
    TrackPage* days = ctlSciCs_44();
    {
        Guard fill(filling_, true);
        days->setSingleTrack(true);
        days->setSingleTrack(false);
        currentTrack_.clear();
    }
    // Choosing Single Track opened its days box: the page's controls follow the facts again.
    days->SetLEAType(PageFacts(*days));
}

void frmSciCs::Form_QueryUnload(int& Cancel, int UnloadMode) {
    EntryScreen::Form_QueryUnload(Cancel, UnloadMode);
    // The flag is dropped only when the close goes ahead; a cancelled close leaves the screen open
    // with its state intact.
    if (!Cancel) appState().TrackSwitchFlag = false;
}

// ---- Answer and track events --------------------------------------------------------------

void frmSciCs::ceasedYes() {
    if (!ctlSciCs_11()->OptionDayYes()) return;
    appState().DaysOfOperationRequired = true;
    // The reminder is for a user's answer only, hence the filling_ test. Annual is left out
    // because days are reported there in any case.
    if (!filling_ && GParam().ReportPeriod != 3 && (saved_ || !hasRow())) {
        forms::MsgBox(QString::fromLatin1(kDaysMustBeReported), forms::vbInformation);
    }
    TrackPage* days = ctlSciCs_44();
    days->SetLEAType(PageFacts(*days));
}

void frmSciCs::ceasedNo() {
    appState().DaysOfOperationRequired = false;
    ctlSciCs_1* first = ctlSciCs_11();
    // The flag is already false here, so the page gets its closed state from the new facts.
    first->SetLEAType(PageFacts(*first));
    TrackPage* days = ctlSciCs_44();
    if (!filling_) {
        // The figures shown stay with the screen's track row (Cancel shows them again); the page
        // itself is cleared.
        const int shown = days->SingleTrack() ? 0 : trackNumberOf(days->SelectedTrack(), *days);
        // shown is 0 both for a single track and for no track listed. The first test tells them
        // apart, so that row 0 is not overwritten when no option was chosen.
        if ((days->SingleTrack() || shown > 0) && findTrack(shown)) {
            ado::Recordset& rs = *tracks_;
            days->tracks().store(*days, QString(), [&](const QString& column, double value) {
                rs.setValue(column.toStdString(), vb::Variant(value));
            });
            rs.setValue(kSingleDays.toStdString(), vb::Variant(days->ColumnValue(kSingleDays)));
        }
    }
    {
        Guard fill(filling_, true);
        // Must follow the copy into tracks_ above, which reads its figures from the page.
        clearDaysPage();
        days->setSingleTrack(false);
        days->setMultiTrack(false);
    }
    days->SetLEAType(PageFacts(*days));
}

// Unlike the other track handlers this one does not test filling_: Deleted and NothingToDelete
// choose Single Track under a guard and need it to run. The option test makes it ignore the event
// when Single Track is let go.
void frmSciCs::singleTrackChosen() {
    TrackPage* days = ctlSciCs_44();
    if (!days->SingleTrack()) return;
    days->tracks().zero(*days);
    days->setSelectedTrack(QString());
    currentTrack_.clear();
}

void frmSciCs::multiTrackChosen() {
    if (filling_) return;
    TrackPage* days = ctlSciCs_44();
    if (!days->MultiTrack()) return;
    // Done before the early returns, so single-track days do not survive the switch even when
    // there is no track to show.
    days->setColumnValue(kSingleDays, 0);
    // Stored as a single track, or no track listed: nothing to show yet.
    if (!paramquery::hasRows(tracks_)) return;
    tracks_->MoveFirst();
    if (trackNumberAt(*tracks_) < 1) return;
    const int number = trackNumberOf(days->SelectedTrack(), *days);
    if (number == 0) return;
    Guard fill(filling_, true);
    currentTrack_ = days->SelectedTrack();
    if (findTrack(number)) {
        ado::Recordset& rs = *tracks_;
        days->tracks().load(*days, QString(),
                            [&](const QString& column) { return numberOr0(rs, column); });
    } else {
        // A listed track with no stored row starts from zeros, so figures of another track are not
        // taken over.
        days->tracks().zero(*days);
    }
}

// Shows the picked track, unless unsaved changes would be lost. With Track A shown and a figure
// edited, picking Track B goes back to Track A and raises TrackSwitchFlag; after a save the same
// pick loads Track B.
void frmSciCs::trackPicked() {
    if (filling_) return;
    TrackPage* days = ctlSciCs_44();
    // Unsaved changes keep the track shown. With no track shown there are no track figures to
    // lose: the pick is taken.
    if (Changed() && !currentTrack_.isEmpty()) {
        appState().TrackSwitchFlag = true;
        days->KeepPreviousTrack();
        return;
    }
    appState().TrackSwitchFlag = false;
    if (!days->MultiTrack()) return;
    Guard fill(filling_, true);
    days->setColumnValue(kSingleDays, 0);
    const int number = trackNumberOf(days->SelectedTrack(), *days);
    if (number == 0) return;
    // Remembered even when the track has no row yet, so that once figures are typed for it, the
    // next pick is held back too.
    currentTrack_ = days->SelectedTrack();
    if (findTrack(number)) {
        ado::Recordset& rs = *tracks_;
        days->tracks().load(*days, QString(),
                            [&](const QString& column) { return numberOr0(rs, column); });
    } else {
        days->tracks().zero(*days);
    }
}

// ---- Print --------------------------------------------------------------------------------

void frmSciCs::PrintReport(bool /*flag*/) {
    // The screen's own report: the county-program print of the school, previewed.
    PrintSciCsReport(GParam().DistrictID, "FORM");
}

void OpenSciCs(ScreenContext context, QWidget* owner) {
    auto* screen = new frmSciCs(std::move(context), owner);
    // The screen frees itself when it unloads, so the pointer must not be used after Show.
    screen->setDeleteOnUnload(true);
    screen->Show(forms::vbModal);
}

}  // namespace app
