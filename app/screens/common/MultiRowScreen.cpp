/*
 * Runs a screen that shows one row of a multi-row recordset at a time. The navigator's callbacks
 * move the recordset or begin a new row, and the hooks RowShown, Edited, Cancelled and Deleted
 * keep headers, pages and position display in step with it. Adding a row has two phases:
 * cmdAddNew_Click only chooses the keys and clears the pages, and the save later creates the row
 * and calls SetNewRowKeys to fill them in. Between the two, newRecord_ is true and newKeys_ holds
 * the chosen keys.
 */
#include "app/screens/common/MultiRowScreen.h"


#include <algorithm>

#include "app/data/AppState.h"
#include "app/data/RecordKey.h"
#include "app/navigation/NavigationState.h"
#include "app/screens/common/ResidenceHeader.h"
#include "app/status/ctlTabCombo.h"
#include "app/status/PageBinding.h"
#include "forms/Presenter.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"

namespace app {

namespace {

constexpr const char* kClickAddNew = "Click Add New to add a new record";

// A null id becomes an empty text, so the header shows a blank and not 0.
QString idText(const vb::Variant& v) {
    return v.isNull() ? QString() : QString::number(vb::CLng(v));
}

}  // namespace

MultiRowScreen::MultiRowScreen(EntryScreenSpec spec, ScreenContext context, QWidget* parent)
    : EntryScreen(std::move(spec), std::move(context), parent),
      navigator_(std::make_unique<RecordNavigator>(*this)) {
    addRecordDialog = &frmNewRec::AddNewRecord;
    navigator_->onMove = [this](RecordNavigator::Move m) { cmdMove(m); };
    navigator_->onAddNew = [this] { cmdAddNew_Click(); };
    for (forms::entry::EntryPage* p : pages()) {
        for (ResidenceHeader* h : residenceHeaders(*p)) {
            useDirectoryNames(*h, GParam().ReportYear);
        }
    }
}

MultiRowScreen::~MultiRowScreen() = default;

// The order matters: ChosenKeys, the header keys and newKeys_ are matched to these columns by
// index. An empty list means that rows have no key to show or sort by.
std::vector<std::string> MultiRowScreen::RowKeyColumns() const {
    if (!spec().residenceRows) return {};
    return {"RES_COUNTY_ID", "RES_SCHOOL_DISTRICT_ID"};
}

std::vector<int32_t> MultiRowScreen::ChosenKeys(const NewRecordResult& chosen) const {
    return {chosen.ResCountyId, chosen.ResDistrictId};
}

Statement MultiRowScreen::LoadQuery() const {
    Statement s = EntryScreen::LoadQuery();
    // Rows in key order, so that positions stay the same from one reading to the next.
    std::string order = spec().rowOrder;
    // The spec's own order wins. Without one, residence rows get "RES_COUNTY_ID,
    // RES_SCHOOL_DISTRICT_ID"; with neither, the query stays unordered.
    if (order.empty()) {
        for (const std::string& column : RowKeyColumns()) order += (order.empty() ? "" : ", ") + column;
    }
    if (!order.empty()) s.sql += " order by " + order;
    return s;
}

void MultiRowScreen::showResidence(const QString& county, const QString& district) {
    showKeys({county, district});
}

void MultiRowScreen::showKeys(const std::vector<QString>& keys) {
    for (forms::entry::EntryPage* p : pages()) {
        for (ResidenceHeader* h : residenceHeaders(*p)) {
            for (size_t k = 0; k < keys.size(); ++k) h->setKey(k, keys[k]);
        }
    }
    KeysShown(keys);
}

// Empty texts convert to 0, so an empty list reports residence 0, 0.
void MultiRowScreen::KeysShown(const std::vector<QString>& keys) {
    if (keys.size() >= 2) ResidenceShown(keys[0].toLong(), keys[1].toLong());
}

void MultiRowScreen::enablePages(bool on) {
    for (forms::entry::EntryPage* p : pages()) p->setEnabled(on);
    if (spec().switcherOffWithoutRows) {
        if (on) {
            ctlTabCombo1->cboCTL_Enable();
        } else {
            ctlTabCombo1->cboCTL_Disable();
        }
    }
}

void MultiRowScreen::ShowRecordPosition() {
    const ado::RecordsetPtr& rs = recordset();
    if (!hasRow()) {
        navigator_->ShowRecordPosition(0, 0);
        return;
    }
    navigator_->ShowRecordPosition(rs->RecordCount(), rs->AbsolutePosition());
}

void MultiRowScreen::RowShown() {
    if (hasRow()) {
        const ado::RecordsetPtr& rs = recordset();
        std::vector<QString> keys;
        for (const std::string& column : RowKeyColumns()) keys.push_back(idText(rs->Value(column)));
        if (!keys.empty()) showKeys(keys);
        enablePages(true);
    } else {
        // One empty text for each key column blanks the headers, which would otherwise keep the
        // last row's keys.
        if (!RowKeyColumns().empty()) showKeys(std::vector<QString>(RowKeyColumns().size()));
        enablePages(false);
        // Only noted here; ActivationNotice gives the prompt once the screen is activated.
        openAddNew_ = true;
    }
    ShowRecordPosition();
}

void MultiRowScreen::Edited() {
    navigator_->Edited();
}

void MultiRowScreen::Cancelled() {
    // Read before the flag is cleared, since the message below depends on it.
    const bool hadNew = newRecord_;
    newRecord_ = false;
    if (!hasRow() && hadNew) {
        // The dropped row was the only thing shown: back to an empty list.
        forms::MsgBox(QString::fromLatin1(kClickAddNew), forms::vbInformation);
    }
}

void MultiRowScreen::Deleted(bool rowsLeft) {
    if (rowsLeft) return;
    forms::MsgBox(QString::fromLatin1(kClickAddNew), forms::vbInformation);
}

void MultiRowScreen::promptAddNew() {
    forms::MsgBox(QString::fromLatin1(kClickAddNew), forms::vbInformation);
    navigator_->cmdAddNew->SetFocus();
}

void MultiRowScreen::ActivationNotice() {
    NavigationState& nav = navigationState();
    if (!nav.RevalidateReminderShown && !revalidationNotice.isEmpty()) {
        forms::MsgBox(revalidationNotice, forms::vbInformation);
    }
    // Set even when this screen has no notice to show. It stays set until a screen's closing goes
    // through in Form_QueryUnload.
    nav.RevalidateReminderShown = true;
    // Add New clears openAddNew_, so activating the screen again after that click does not repeat
    // the prompt.
    if (openAddNew_ && !hasRow() && !newRecord_) promptAddNew();
}

void MultiRowScreen::cmdMove(RecordNavigator::Move move) {
    vb::Procedure proc(module(), "cmdMove_Click");
    Busy busy(*this);
    proc.step([&] {
        ado::Recordset& rs = *recordset();
        switch (move) {
            case RecordNavigator::Move::First: rs.MoveFirst(); break;
            case RecordNavigator::Move::Previous: rs.MovePrevious(); break;
            case RecordNavigator::Move::Next: rs.MoveNext(); break;
            case RecordNavigator::Move::Last: rs.MoveLast(); break;
        }
    });
    // A step of its own: it runs even when the move failed, and shows the row the recordset then
    // stands on.
    proc.step([&] { fillPages(RowFill::Show); });
    setChanged(false);
}

void MultiRowScreen::cmdAddNew_Click() {
    vb::Procedure proc(module(), "cmdAddNew_Click");
    // Both flags are cleared before the dialog opens, so that a cancelled choice leaves no new row
    // pending.
    newRecord_ = false;
    openAddNew_ = false;
    bool chosen = false;
    proc.step([&] { chosen = ChooseNewRow(); });
    if (!chosen) {
        if (!hasRow()) forms::MsgBox(QString::fromLatin1(kClickAddNew), forms::vbInformation);
        return;
    }
    newRecord_ = true;
    proc.step([&] {
        if (!newKeys_.empty()) {
            std::vector<QString> shown;
            for (int32_t k : newKeys_) shown.push_back(QString::number(k));
            showKeys(shown);
        }
        enablePages(true);
        for (forms::entry::EntryPage* p : pages()) PageFromRow(*p, RowFill::Clear);
        // Counts the rows already in the recordset; the new one joins them only in the save.
        const long count = hasRow() ? recordset()->RecordCount() : 0;
        navigator_->ShowNewRow(count);
    });
    // Runs after the pages are cleared, so that what the hook fills in is not wiped.
    proc.step([&] { NewRowChosen(choice_); });
    proc.step([&] {
        // The strip steps on to the page a new row begins on.
        const size_t first = NewRowPage();
        // A page index past the end leaves the strip where it is.
        if (first >= pages().size()) return;
        forms::entry::EntryPage* start = pages()[first];
        // Bounded by the number of pages, so a start page that never shows cannot keep the loop
        // going.
        for (size_t i = 0; i < pages().size() && start->isHidden(); ++i) ctlTabCombo1->NextControl();
        // The focus into the page's first open control, also where the page kept it while the
        // new row's rules closed and opened its boxes.
        forms::focusFirstInside(start);
    });
    setChanged(true);
}

bool MultiRowScreen::ChooseNewRow() {
    choice_ = NewRecordResult{};
    const NewRecordResult chosen =
        addRecordDialog(NewRecordRequest{GParam(), spec().table, 0, 0, {}});
    const std::vector<int32_t> keys = ChosenKeys(chosen);
    // Each key must be positive: 12 and 0 is refused. With no keys at all the test holds, and
    // Added alone decides.
    const bool complete =
        chosen.Added && std::all_of(keys.begin(), keys.end(), [](int32_t k) { return k > 0; });
    if (!complete) return false;
    choice_ = chosen;
    // Replaced only by a complete choice; an abandoned dialog leaves the earlier keys in place.
    newKeys_ = keys;
    return true;
}

// Called by bSaveRecord right after AddNew and before the pages are written to the row.
void MultiRowScreen::SetNewRowKeys(ado::Recordset& rs) {
    EntryScreen::SetNewRowKeys(rs);
    const std::vector<std::string> columns = RowKeyColumns();
    for (size_t k = 0; k < columns.size() && k < newKeys_.size(); ++k) {
        rs.setValue(columns[k], vb::Variant::Long(newKeys_[k]));
    }
    SetNewRowNames(rs);
    // The row is in the recordset now: a refused write is tried again on it, or cancelled.
    newRecord_ = false;
}

void MultiRowScreen::SetNewRowNames(ado::Recordset& rs) {
    // The size test also guards the two index reads below.
    if (!spec().residenceRows || newKeys_.size() < 2 || spec().residenceCountyNameColumn.empty())
        return;
    const auto names = residenceNames(GParam().ReportYear, newKeys_[0], newKeys_[1]);
    // Both names are written or neither: an empty district name leaves both columns unset.
    if (!names.second.isEmpty()) {
        rs.setValue(spec().residenceCountyNameColumn, vb::Variant(names.first.toStdString()));
        rs.setValue(spec().residenceDistrictNameColumn, vb::Variant(names.second.toStdString()));
    }
}

void MultiRowScreen::Form_QueryUnload(int& Cancel, int UnloadMode) {
    EntryScreen::Form_QueryUnload(Cancel, UnloadMode);
    // A refused close keeps the screen open, so its keys and the reminder flag must stay.
    if (Cancel) return;
    navigationState().RevalidateReminderShown = false;
    newKeys_.clear();
}

}  // namespace app
