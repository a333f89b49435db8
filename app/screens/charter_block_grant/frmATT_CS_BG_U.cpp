// The charter block grant attendance screen (frmATT_CS_BG_U.h).
#include "app/screens/charter_block_grant/frmATT_CS_BG_U.h"

#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/WindowUtilities.h"
#include "app/data/frmWait.h"
#include "app/screens/charter_block_grant/BlockGrantPages.h"
#include "app/screens/common/MaskedDate.h"
#include "app/screens/common/PriorPeriodCheck.h"
#include "app/screens/common/TrackBinding.h"
#include "app/shell/Utilities.h"
#include "app/status/FormsStatus.h"
#include "app/status/ctlTabCombo.h"
#include "forms/Label.h"
#include "forms/Presenter.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Strings.h"

namespace app {

namespace {

using blockgrant::ctlATT_CS_BG_U_2;
using forms::entry::EntryPage;
using forms::entry::TrackPage;

// How far the record type's header stands in from the window's edges (twips), as the menu bar's
// first item does, rather than on the window's frame.
constexpr int kHeaderMargin = 120;
// The untouched mask of the date box. Once showAnswers removes the underscores only the slashes
// are left, which is no date, so a box holding this text leads to the answer "No".
constexpr const char* kEmptyDate = "__/__/____";
constexpr const char* kSelectTrack = "Please select a track";
constexpr const char* kDaysRequired = "Days of Operation must be reported";
constexpr const char* kFirstYearQuestion =
    "Please respond to the question  Is this Charter School in its First Year of Operation?";
constexpr const char* kCeasedQuestion =
    "Please answer the question  Did the charter school cease operation during the fiscal year?";
constexpr const char* kNoSecondPeriod =
    "Data not available for second period. No data should be reported in the tracks.\r\n"
    "Cannot Save Record(s) now.";

// The pages in tab order.
enum Page : size_t { Ada = 0, NpsLci = 1, Days = 2, Hours = 3 };

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. Spec copies the list into wideRowKeys.
const std::vector<std::string>& rowKeys() {
    static const std::vector<std::string> keys = {
        "FISCAL_YEAR", "PERIOD_ID",     "COUNTY_ID",
        "SCHOOL_DISTRICT_ID", "SCHOOL_ID", "RES_COUNTY_ID", "RES_SCHOOL_DISTRICT_ID",
        "TYPE",        "FORM_NO"};
    return keys;
}

// Null is tested before the conversion, so an unset column reads as 0: a row without a TYPE
// matches no record type, and a null OptionDay counts as "No".
int intOr0(const vb::Variant& v) {
    return v.isNull() ? 0 : vb::CInt(v);
}

// Values for the "?" marks of a statement, bound by position: the order in the braces must follow
// the order of the marks in the SQL text.
vb::VariantArray longs(std::initializer_list<int32_t> values) {
    vb::VariantArray out;
    for (int32_t v : values) out.push_back(vb::Variant::Long(v));
    return out;
}

// Sets a flag for the length of a scope.
class Guard {
  public:
    // Remembers the value it found instead of assuming false. When RowShown or trackPicked holds a
    // guard and a nested call takes another, the end of the inner one leaves the flag set for the
    // outer one.
    explicit Guard(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Guard() { flag_ = was_; }
    // A copy would restore the flag a second time, at the end of its own scope.
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

  private:
    bool& flag_;
    bool was_;
};

}  // namespace

// The record type picks the text and the district type the prefix: type 2 in a "HIGH" district
// gives "Block Grant Elementary/High    -    Supplemental Instructional Hours". Type 1 is the one
// case that needs a known district type for its text; in an unknown district it keeps `previous`,
// and no prefix is added.
QString recordTypeCaption(int recordType, const std::string& districtType,
                          const QString& previous) {
    const bool unified = districtType == "UNIFIED";
    const bool elementaryOrHigh = districtType == "ELEMENTARY" || districtType == "HIGH";
    QString caption = previous;
    switch (recordType) {
        case 1:
            if (unified) {
                caption = QStringLiteral("Average Daily Attendance and Days of Operation - Resident");
            } else if (elementaryOrHigh) {
                caption = QStringLiteral("Average Daily Attendance and Days of Operation");
            }
            break;
        case 11:
            caption = QStringLiteral("Average Daily Attendance and Days of Operation - Non Resident");
            break;
        case 2:
            caption = QStringLiteral("Supplemental Instructional Hours");
            break;
        default:
            break;
    }
    if (unified) return QStringLiteral("Block Grant Unified    -    ") + caption;
    if (elementaryOrHigh) return QStringLiteral("Block Grant Elementary/High    -    ") + caption;
    return caption;
}

// The app:: qualifier matters: the bare name would find this member again and recurse without end.
bool frmATT_CS_BG_U::CheckDateBox(const QString& text) {
    return app::CheckDateBox(text);
}

EntryScreenSpec frmATT_CS_BG_U::Spec() {
    EntryScreenSpec spec;
    spec.module = "frmATT_CS_BG_U";
    spec.table = "ATT_CS_BG_U";
    // The status queries of this screen use form number 45 in each district, while SetNewRowKeys
    // stores 43 in the rows of a district that is not unified.
    spec.formNo = 45;
    spec.captionWithSchool = true;
    spec.switcherOffWithoutRows = true;
    spec.stripTop = 200;
    // The table holds no residence names.
    spec.residenceCountyNameColumn.clear();
    spec.residenceDistrictNameColumn.clear();
    spec.rowOrder = "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TYPE, FORM_NO";
    spec.wideRowKeys = rowKeys();
    // Print shows the stored report, whatever is typed and not saved.
    spec.printRefusedWhileChanged = false;
    // The order must match the enum Page. The accessors index pages() with it, and two of them
    // cast the result to the class created here.
    spec.pages = {
        {"Elementary and High School", "ctlATT_CS_BG_U_11", 51,
         [](QWidget* parent) { return new EntryPage(blockgrant::adaPageSpec(), parent); }, {}, 260},
        {"NPS/LCI ADA", "ctlAttCsBgU4", 52,
         [](QWidget* parent) { return new EntryPage(blockgrant::npsLciPageSpec(), parent); }, {},
         160},
        {"Days of Operation", "ctlATT_CS_BG_U_33", 42,
         [](QWidget* parent) { return new TrackPage(blockgrant::daysPageSpec(), parent); }, {},
         180},
        // The page ends where the button bar begins: the strip stands 200 below the top.
        {"Supplemental Instructional Hours", "ctlATT_CS_BG_U_22", 62,
         [](QWidget* parent) { return new ctlATT_CS_BG_U_2(parent); }, {}, 200},
    };
    return spec;
}

// The base constructor receives the page specs, and the body below already reaches the pages
// through their accessors to connect their signals.
frmATT_CS_BG_U::frmATT_CS_BG_U(ScreenContext context, QWidget* parent)
    : MultiRowScreen(Spec(), std::move(context), parent) {
    Label1 = new forms::Label(client());
    Label1->setName("Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->Move(kHeaderMargin, 0, 11100 - 2 * kHeaderMargin, 200);

    ctlATT_CS_BG_U_2* hours = ctlATT_CS_BG_U_22();
    QObject::connect(hours, &EntryPage::OptionChosen, this, [this](const QString& name) {
        // Answers set by code while a row is shown must not replace the flag that RowShown or
        // NewRowChosen has just worked out.
        if (filling_) return;
        // The answer to the cease question decides whether days of operation are reported.
        if (name == QLatin1String("OpDayYes")) appState().DaysOfOperationRequired = true;
        if (name == QLatin1String("OpDayNo")) appState().DaysOfOperationRequired = false;
    });
    TrackPage* days = ctlATT_CS_BG_U_33();
    // Single track and lettered tracks exclude each other: choosing single track zeroes the track
    // figures on the page and drops the picked track.
    QObject::connect(days, &TrackPage::SingleTrackCheck, this, [days] {
        if (!days->SingleTrack()) return;
        days->tracks().zero(*days);
        days->setSelectedTrack(QString());
    });
    QObject::connect(days, &TrackPage::MultiTrackClicked, this, [this] { trackPicked(); });
    // The two functions let TrackEdits read and set the screen's own changed mark without knowing
    // the screen's class.
    trackEdits_ = new TrackEdits(
        *days, {[this] { return Changed(); }, [this](bool on) { setChanged(on); }});
}

frmATT_CS_BG_U::~frmATT_CS_BG_U() = default;

EntryPage* frmATT_CS_BG_U::ctlATT_CS_BG_U_11() const {
    return pages()[Ada];
}

EntryPage* frmATT_CS_BG_U::ctlAttCsBgU4() const {
    return pages()[NpsLci];
}

// The cast is unchecked. It holds because Spec creates a TrackPage at index Days; moving that
// entry without the enum makes this undefined behaviour.
TrackPage* frmATT_CS_BG_U::ctlATT_CS_BG_U_33() const {
    return static_cast<TrackPage*>(pages()[Days]);
}

ctlATT_CS_BG_U_2* frmATT_CS_BG_U::ctlATT_CS_BG_U_22() const {
    return static_cast<ctlATT_CS_BG_U_2*>(pages()[Hours]);
}

// Annual settles the question without reading rows. Otherwise the rows are scanned for the first
// of TYPE 2, whose OptionDay must be 1; no such row means false. The scan moves the cursor of the
// recordset the screen itself shows, so the position is kept and put back.
bool frmATT_CS_BG_U::storedDaysRequired() const {
    if (context().param.ReportPeriod == 3) return true;
    const ado::RecordsetPtr& rs = recordset();
    // Tested before the recordset is dereferenced and moved.
    if (!hasRow()) return false;
    // The first hours row in key order holds the school's answer.
    ado::Recordset& rows = *rs;
    const long position = rows.AbsolutePosition();
    bool ceased = false;
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
        if (intOr0(rows.Value("TYPE")) != 2) continue;
        ceased = intOr0(rows.Value("OptionDay")) == 1;
        break;
    }
    // The scan may have stopped anywhere or run to the end. Going to the first row makes the
    // cursor valid again, and a further move is needed just for positions above 1.
    rows.MoveFirst();
    if (position > 1) rows.setAbsolutePosition(position);
    return ceased;
}

// Works from state that must be set before the call: the date in the hours page, recordType_ and
// DaysOfOperationRequired. The first-year answer is derived from the date, while the cease answer
// comes from OptionDay or from the flag.
void frmATT_CS_BG_U::showAnswers() {
    ctlATT_CS_BG_U_2* h = ctlATT_CS_BG_U_22();
    const bool annual = GParam().ReportPeriod == 3;
    if (!hasRow()) {
        h->setOptionNo(true);
        h->setDater(QString::fromLatin1(kEmptyDate));
        if (annual) {
            h->setOptionDayYes(true);
        } else {
            h->setOptionDayNo(true);
        }
        return;
    }
    QString date = h->Dater();
    // Prompt characters would keep a date from being recognised. A full "09/05/2023" passes
    // unchanged and gives "Yes"; an empty mask shrinks to "//" and gives "No".
    date.remove(QLatin1Char('_'));
    if (vb::IsDate(vb::Variant(date.toStdString()))) {
        h->setOptionYes(true);
    } else {
        h->setOptionNo(true);
    }
    if (recordType_ == 2) {
        if (intOr0(recordset()->Value("OptionDay")) == 1) {
            h->setOptionDayYes(true);
        } else {
            h->setOptionDayNo(true);
        }
    } else if (appState().DaysOfOperationRequired) {
        // An attendance row does not hold the cease answer itself, so with days reported both
        // buttons stay off. SaveAllowed asks this question for hours rows only, so the blank pair
        // does not stop a save.
        h->setOptionDayYes(false);
        h->setOptionDayNo(false);
    } else {
        h->setOptionDayNo(true);
    }
}

// The order counts: recordType_ comes first because the caption, showAnswers and PageFacts depend
// on it, then the days flag, which showAnswers and PageFacts read. The edits are reset last, so
// that the fill is not taken for typing.
void frmATT_CS_BG_U::RowShown() {
    MultiRowScreen::RowShown();
    Guard fill(filling_);
    // Without a row the last record type stays, while the header is emptied.
    if (hasRow()) recordType_ = intOr0(recordset()->Value("TYPE"));
    appState().DaysOfOperationRequired = storedDaysRequired();
    Label1->setCaption(hasRow() ? recordTypeCaption(recordType_, GParam().DistrictType,
                                                    Label1->Caption())
                                : QString());
    showAnswers();
    SetPagesUp();
    appState().TrackSwitchFlag = false;
    trackEdits_->reset();
}

void frmATT_CS_BG_U::NewRowChosen(const NewRecordResult& chosen) {
    Guard fill(filling_);
    // The dialog's type holds for the row it adds; a cancelled dialog leaves the row's own.
    recordType_ = chosen.BlockGrantRecordType;
    // A new hours row starts with the flag off, even at Annual. A new attendance row takes it from
    // the stored rows: at P-2 with an hours row holding OptionDay 1 it is on.
    appState().DaysOfOperationRequired = recordType_ != 2 && storedDaysRequired();
    Label1->setCaption(recordTypeCaption(recordType_, GParam().DistrictType, Label1->Caption()));
    ctlATT_CS_BG_U_2* h = ctlATT_CS_BG_U_22();
    // All four buttons are cleared, so that a new hours row starts unanswered and SaveAllowed can
    // insist on an answer.
    h->setOptionYes(false);
    h->setOptionNo(false);
    h->setOptionDayYes(false);
    h->setOptionDayNo(false);
    if (recordType_ != 2 && GParam().ReportPeriod == 3) h->setOptionDayYes(true);
    SetPagesUp();
    appState().TrackSwitchFlag = false;
    trackEdits_->reset();
}

// An hours row opens on the one page it can be typed in, as TabsIntoPage has it.
size_t frmATT_CS_BG_U::NewRowPage() const {
    return recordType_ == 2 ? Hours : Ada;
}

void frmATT_CS_BG_U::SetNewRowKeys(ado::Recordset& rs) {
    MultiRowScreen::SetNewRowKeys(rs);
    rs.setValue("TYPE", vb::Variant::Integer(static_cast<int16_t>(recordType_)));
    rs.setValue("FORM_NO",
                vb::Variant::Integer(GParam().DistrictType == "UNIFIED" ? int16_t{45} : int16_t{43}));
}

// Tells the user only. It does not stop the save; each caller has to return false itself.
void frmATT_CS_BG_U::refuse(const QString& message) {
    ScreenMouseEnabled(true);
    forms::MsgBox(message, forms::vbInformation);
}

// The checks run in order and the first failure ends the save with one message. Attendance rows
// are checked for track and days, hours rows for their two questions; the date and the P-2 test
// apply to either kind.
bool frmATT_CS_BG_U::SaveAllowed() {
    const clsGlobalParam& gp = GParam();
    const bool annual = gp.ReportPeriod == 3;
    const bool daysReported = appState().DaysOfOperationRequired;
    TrackPage* days = ctlATT_CS_BG_U_33();
    ctlATT_CS_BG_U_2* h = ctlATT_CS_BG_U_22();
    const bool trackChosen = days->SingleTrack() || days->MultiTrack();
    if (recordType_ != 2) {
        // Before Annual a track is demanded only when days of operation are reported, as the days
        // page is otherwise not required.
        if ((annual || daysReported) && !trackChosen) {
            refuse(QString::fromLatin1(kSelectTrack));
            days->focusQuestion(days->trackSpec().singleOption);
            return false;
        }
        // One figure is enough: 0 single-track days with 175 multi-track days passes, 0 in both is
        // refused.
        if (daysReported && days->ColumnValue(QStringLiteral("NumberOfSchDayST")) == 0 &&
            days->ColumnValue(QStringLiteral("NumberOfSchDayMT")) == 0) {
            refuse(QString::fromLatin1(kDaysRequired));
            return false;
        }
    }
    if (h->OptionYes()) {
        // The date as typed, its prompt characters aside, by the one reader of the date boxes.
        QString stored;
        // An empty refusal means that the date was accepted and `stored` holds its normal form.
        const QString refusal = firstYearDateRefusal(h->Dater(), gp.ReportYear, &stored);
        if (!refusal.isEmpty()) {
            refuse(refusal);
            return false;
        }
        // Written back in one form, so that it loads into the box as the date it was.
        h->setDater(stored);
    }
    if (recordType_ == 2) {
        if (!h->OptionNo() && !h->OptionYes()) {
            refuse(QString::fromLatin1(kFirstYearQuestion));
            h->focusQuestion(QStringLiteral("Opt1"));
            return false;
        }
        // Not asked at Annual, where optionDayToStore supplies the value instead of the buttons.
        if (!annual && !h->OptionDayNo() && !h->OptionDayYes()) {
            refuse(QString::fromLatin1(kCeasedQuestion));
            return false;
        }
    }
    if (annual && days->MultiTrack()) {
        // Tracks at Annual need the school's P-2 report with records.
        const ado::RecordsetPtr status = paramquery::readDetached(
            "select num_record from lea_forms_status where fiscal_year = ? and period_id = 2 "
            "and county_id = ? and form_no = 45 and school_district_id = ? and School_ID = ? "
            "order by fiscal_year",
            longs({gp.ReportYear, gp.CountyID, gp.DistrictID, gp.SchoolId}));
        // A missing status row and a null num_record both refuse the save; a stored number, even
        // 0, passes.
        if (!paramquery::hasRows(status) || status->Value("num_record").isNull()) {
            ShowWaitMsg("");
            forms::MsgBox(QString::fromLatin1(kNoSecondPeriod), forms::vbInformation);
            return false;
        }
    }
    return true;
}

void frmATT_CS_BG_U::ResetDependentChecks(bool /*deleting*/) {
    const clsGlobalParam& gp = GParam();
    // The basic aid supplement of the school sums these rows: its edit check no longer holds.
    paramquery::execute(
        "UPDATE LEA_FORMS_STATUS SET Last_Edit_Check_Date = NULL WHERE Fiscal_Year = ? AND "
        "Period_ID = ? AND County_ID = ? AND School_District_ID = ? AND School_ID = ? AND "
        "Form_No = 50",
        longs({gp.ReportYear, gp.ReportPeriod, gp.CountyID, gp.DistrictID, gp.SchoolId}));
    // The Annual report is checked against P-2: a P-2 change withdraws its passed check.
    if (gp.ReportPeriod == 2) withdrawAnnualCheck(gp, 45);
}

// Applies at Annual only. There just the state NotPassed refuses; every other state of the prior
// period lets the check go on.
bool frmATT_CS_BG_U::CheckPrerequisite() {
    clsGlobalParam& gp = GParam();
    if (gp.ReportPeriod != 3) return true;
    if (priorPeriodState(gp, 45, "ATT_CS_BG_U") != PriorPeriod::NotPassed) return true;
    refusePriorPeriodNotPassed(gp);
    return false;
}

ParamCollectionPtr frmATT_CS_BG_U::CheckParameters() {
    auto params = std::make_shared<ParamCollection>();
    params->Add(vb::Variant(ctlATT_CS_BG_U_33()->SingleTrack()), "SingleTrack");
    return params;
}

void frmATT_CS_BG_U::PageFromRow(EntryPage& page, RowFill why) {
    Guard fill(filling_);
    TrackPage* days = ctlATT_CS_BG_U_33();
    if (&page != days) return MultiRowScreen::PageFromRow(page, why);
    // After a save the page shows what was stored, on the track the user is on.
    if (why == RowFill::Saved) return;
    // Cancel brings the stored figures back on the track in view; the other fills start with no
    // track named.
    const QString track = why == RowFill::Cancelled ? days->SelectedTrack() : QString();
    fillTrackPage(*days, recordset(), why == RowFill::Clear, track);
}

// Gives 0 for an attendance row and the button's answer before Annual. At Annual the sources are
// tried in turn: the row's own value, then the P-2 hours row, then 0.
int16_t frmATT_CS_BG_U::optionDayToStore() const {
    if (recordType_ != 2) return 0;
    const clsGlobalParam& gp = context().param;
    if (gp.ReportPeriod != 3) return ctlATT_CS_BG_U_22()->OptionDayYes() ? 1 : 0;
    // At Annual the question is closed: the row keeps its answer, a new row takes P-2's.
    const vb::Variant held = recordset()->Value("OptionDay");
    // Only null counts as unanswered. A held 0 is an answer and is not replaced by a 1 from P-2.
    if (!held.isNull()) return static_cast<int16_t>(vb::CInt(held));
    const ado::RecordsetPtr p2 = paramquery::readDetached(
        "select OptionDay from ATT_CS_BG_U where fiscal_year = ? and period_id = 2 and "
        "county_id = ? and school_district_id = ? and school_id = ? and type = 2 "
        "order by RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TYPE, FORM_NO",
        longs({gp.ReportYear, gp.CountyID, gp.DistrictID, gp.SchoolId}));
    if (!paramquery::hasRows(p2)) return 0;
    return static_cast<int16_t>(intOr0(p2->Value("OptionDay")));
}

// The days page is stored by the track binding, the other pages by the base. OptionDay is set here
// because its value depends on record type and period, not just on the buttons.
void frmATT_CS_BG_U::PageToRow(EntryPage& page) {
    TrackPage* days = ctlATT_CS_BG_U_33();
    if (&page == days) {
        TrackStore how;
        how.rowHasTracks = recordType_ != 2;
        how.daysReported = appState().DaysOfOperationRequired;
        storeTrackPage(*days, *recordset(), how);
        return;
    }
    MultiRowScreen::PageToRow(page);
    if (&page == ctlATT_CS_BG_U_22()) {
        recordset()->setValue("OptionDay", vb::Variant::Integer(optionDayToStore()));
    }
}

// The third fact is the days flag, not the bare cease answer, so it is also true for an attendance
// row at Annual.
forms::entry::LeaFacts frmATT_CS_BG_U::PageFacts(const EntryPage& /*page*/) const {
    return blockgrant::pageFacts(recordType_, context().param.ReportPeriod,
                                 appState().DaysOfOperationRequired);
}

// Attendance rows (1 and 11) tab through the first three pages and type 2 through the hours page
// alone. Type 0, before any row, enters none.
bool frmATT_CS_BG_U::TabsIntoPage(const EntryPage& /*page*/, size_t index) {
    return index == Hours ? recordType_ == 2 : attendanceRow();
}

void frmATT_CS_BG_U::PageEndReached(EntryPage& /*page*/, size_t index) {
    if (index == Hours) {
        // The hours page keeps the focus: back to its first box.
        if (recordType_ == 2) ctlATT_CS_BG_U_22()->MoveToFirstTextBox();
        return;
    }
    // The days page raises its end only for the attendance rows.
    if (index == Days || attendanceRow()) nextPage();
}

// Nothing on the page is touched until allowPick agrees, so a refused pick leaves the typed
// figures as they were. After that the single-track days go to 0 and the picked letter's figures
// come from the stored row.
void frmATT_CS_BG_U::trackPicked() {
    if (filling_) return;
    TrackPage* days = ctlATT_CS_BG_U_33();
    if (!days->MultiTrack()) return;
    if (!trackEdits_->allowPick()) return;
    Guard fill(filling_);
    days->setColumnValue(days->trackSpec().singleDays, 0);
    trackEdits_->reset();
    // A row begun by Add New has no stored figures yet.
    if (NewRecord() || !hasRow()) {
        days->tracks().zero(*days);
        return;
    }
    const ado::Recordset& row = *recordset();
    showTrack(*days, row, days->SelectedLetter());
    // Any stored number above 0 ticks the box; the check shows that there is a waiver, not its
    // size.
    days->setSBEAppWa(numberOr0(row, days->trackSpec().waiver) > 0 ? 1 : 0);
    days->setJ13(numberOr0(row, days->trackSpec().emergencyWaiver) > 0 ? 1 : 0);
}

void frmATT_CS_BG_U::Form_Resize() {
    MultiRowScreen::Form_Resize();
    // The header spans the client area within its margins; the window's outer width would run
    // past it.
    if (Label1) Label1->setWidth(ScaleWidth() - 2 * kHeaderMargin);
}

// The base decides first whether the window may close. A cancelled close keeps the track switch
// flag, since the user goes on with the same page.
void frmATT_CS_BG_U::Form_QueryUnload(int& Cancel, int UnloadMode) {
    MultiRowScreen::Form_QueryUnload(Cancel, UnloadMode);
    if (!Cancel) appState().TrackSwitchFlag = false;
}

// Deletion is arranged before the modal Show, which returns once the window has closed. The
// pointer must not be used after that call.
void OpenATT_CS_BG_U(ScreenContext context, QWidget* owner) {
    auto* screen = new frmATT_CS_BG_U(std::move(context), owner);
    screen->setDeleteOnUnload(true);
    screen->Show(forms::vbModal);
}

}  // namespace app
