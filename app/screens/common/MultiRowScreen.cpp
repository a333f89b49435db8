#include "app/screens/common/MultiRowScreen.h"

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

Statement MultiRowScreen::LoadQuery() const {
    Statement s = EntryScreen::LoadQuery();
    // Rows in key order, so that positions stay the same from one reading to the next.
    s.sql += " order by RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID";
    return s;
}

void MultiRowScreen::showResidence(const QString& county, const QString& district) {
    for (forms::entry::EntryPage* p : pages()) {
        for (ResidenceHeader* h : residenceHeaders(*p)) {
            h->setRES_COUNTY_ID(county);
            h->setRES_SCHOOL_DISTRICT_ID(district);
        }
    }
    ResidenceShown(county.toLong(), district.toLong());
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

void MultiRowScreen::ShowRowChoice(bool fromRow) {
    if (!fromRow) {
        showResidence({}, {});
        return;
    }
    const ado::RecordsetPtr& rs = recordset();
    showResidence(idText(rs->Value("RES_COUNTY_ID")), idText(rs->Value("RES_SCHOOL_DISTRICT_ID")));
}

void MultiRowScreen::RowShown() {
    if (hasRow()) {
        ShowRowChoice(true);
        enablePages(true);
    } else {
        ShowRowChoice(false);
        enablePages(false);
        openAddNew_ = true;
    }
    ShowRecordPosition();
}

void MultiRowScreen::Edited() {
    navigator_->Edited();
}

void MultiRowScreen::Cancelled() {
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
    nav.RevalidateReminderShown = true;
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
    proc.step([&] { fillPages(); });
    setChanged(false);
}

void MultiRowScreen::cmdAddNew_Click() {
    vb::Procedure proc(module(), "cmdAddNew_Click");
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
        enablePages(true);
        for (forms::entry::EntryPage* p : pages()) SetValuesFromRs(nullptr, p->Controls(), true);
        const long count = hasRow() ? recordset()->RecordCount() : 0;
        navigator_->ShowNewRow(count);
        // A new row begins on the first page.
        if (!pages().empty() && pages().front()->isHidden()) ctlTabCombo1->NextControl();
        if (!pages().empty()) pages().front()->SetFocus();
    });
    setChanged(true);
}

bool MultiRowScreen::ChooseNewRow() {
    const NewRecordResult chosen =
        addRecordDialog(NewRecordRequest{GParam(), spec().table, 0, 0, {}});
    if (!(chosen.Added && chosen.ResCountyId > 0 && chosen.ResDistrictId > 0)) return false;
    newCounty_ = chosen.ResCountyId;
    newDistrict_ = chosen.ResDistrictId;
    showResidence(QString::number(newCounty_), QString::number(newDistrict_));
    return true;
}

void MultiRowScreen::SetNewRowKeys(ado::Recordset& rs) {
    EntryScreen::SetNewRowKeys(rs);
    SetNewRowChoice(rs);
    // The row is in the recordset now: a refused write is tried again on it, or cancelled.
    newRecord_ = false;
}

void MultiRowScreen::SetNewRowChoice(ado::Recordset& rs) {
    rs.setValue("RES_COUNTY_ID", vb::Variant::Long(newCounty_));
    rs.setValue("RES_SCHOOL_DISTRICT_ID", vb::Variant::Long(newDistrict_));
    const auto names = residenceNames(GParam().ReportYear, newCounty_, newDistrict_);
    if (!names.second.isEmpty()) {
        rs.setValue(spec().residenceCountyNameColumn, vb::Variant(names.first.toStdString()));
        rs.setValue(spec().residenceDistrictNameColumn, vb::Variant(names.second.toStdString()));
    }
}

void MultiRowScreen::Form_QueryUnload(int& Cancel, int UnloadMode) {
    EntryScreen::Form_QueryUnload(Cancel, UnloadMode);
    if (Cancel) return;
    navigationState().RevalidateReminderShown = false;
    newCounty_ = newDistrict_ = 0;
}

}  // namespace app
