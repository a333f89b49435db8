/*
 * Runs one tab of an entry screen as a record list of its own: it loads the rows of the screen's
 * record, shows the current one on the page, and adds, saves, deletes or cancels. The navigator's
 * buttons call these methods. Add New only marks a new row and empties the page; the row enters
 * the recordset in save. Save and delete both go through write, which sends the rows and updates
 * the form's status in one transaction. pending_ marks changes that are in the recordset but not
 * yet sent, so that a cancel can drop them.
 */
#include "app/screens/common/RecordTab.h"

#include <optional>

#include "ado/Transaction.h"
#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/data/clsDataAccess.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/screens/common/EntryScreen.h"
#include "app/screens/common/RefusedSave.h"
#include "app/status/CertKeys.h"
#include "app/status/FormsStatus.h"
#include "app/status/PageBinding.h"
#include "app/status/StatusFlags.h"
#include "app/status/ctlTabCombo.h"
#include "forms/Presenter.h"
#include "forms/entry/EntryPage.h"
#include "vb/DateTime.h"
#include "vb/Procedure.h"

namespace app {

namespace {

constexpr const char* kClickAddNew = "Click Add New to add a new record";

}  // namespace

// The callbacks hold this, so the tab must outlive the clicks on its row. The row starts hidden
// and is handed to the screen at the end, when its buttons exist.
RecordTab::RecordTab(EntryScreen& screen, forms::entry::EntryPage& page, RecordTabSpec spec)
    : screen_(screen), page_(page), spec_(std::move(spec)) {
    row_ = new forms::PictureBox(screen.client());
    row_->setName(QStringLiteral("picFormheader") + spec_.suffix);
    row_->setBorderStyle(0);
    row_->Move(0, 0, 9375, 495);
    row_->setVisible(false);
    navigator_ = std::make_unique<RecordNavigator>(screen, row_, spec_.suffix);
    navigator_->onMove = [this](RecordNavigator::Move m) { move(m); };
    navigator_->onAddNew = [this] { addNew(); };
    // save names its own procedure for errors, so the click adds the button's name here; the other
    // commands do that inside their methods.
    navigator_->onSave = [this] {
        vb::Procedure proc(screen_.spec().module, "cmdRecalculate" + spec_.suffix.toStdString() +
                                                      "_Click");
        proc.step([&] { save(); });
    };
    navigator_->onCheck = [this] { saveAndCheck(); };
    navigator_->onCancel = [this] { cancel(); };
    navigator_->onDelete = [this] { remove(); };
    screen.addButtonRow(row_);
}

RecordTab::~RecordTab() = default;

// True only with a current row. Code that reads the position or deletes relies on this test, as a
// recordset can hold rows and still stand before the first or after the last.
bool RecordTab::hasRow() const {
    return rows_ && rows_->RecordCount() >= 1 && !rows_->IsEOF() && !rows_->IsBOF();
}

void RecordTab::load() {
    Statement s = RecordKey::of(screen_.GParam(), key::Record).where("Select * from " + spec_.table);
    if (!spec_.orderBy.empty()) s.sql += " order by " + spec_.orderBy;
    // The batch lock keeps edits in the recordset until SubmitRecordset sends them, which is what
    // lets CancelBatch drop them.
    rows_ = clsDataAccess().GetRecordset(s, adoUtils().Conn(), false, ado::adUseClient,
                                         ado::adOpenStatic, ado::adLockBatchOptimistic);
    pending_ = false;
    // A fresh recordset has no filter, so the kept one is set again after each load.
    if (!filter_.empty()) rows_->setFilter(vb::Variant(filter_));
}

// May be called before load, which then applies the filter. The page is not refreshed here.
void RecordTab::setFilter(const std::string& filter) {
    filter_ = filter;
    if (rows_) rows_->setFilter(vb::Variant(filter_));
}

// A null recordset tells showHeader that there is no row. The flag true empties the controls,
// where show passes false to fill them.
void RecordTab::emptyPage() {
    if (showHeader) showHeader(nullptr);
    SetValuesFromRs(rows_, page_.Controls(), true);
    page_.Disable();
}

void RecordTab::show() {
    if (hasRow()) {
        if (showHeader) showHeader(rows_.get());
        page_.Enable();
        SetValuesFromRs(rows_, page_.Controls(), false);
    } else {
        emptyPage();
    }
    ShowRecordPosition();
}

void RecordTab::showNothing() {
    emptyPage();
    // Must come before the next two lines: for 0 rows it writes a counter and may open Add New,
    // and they take both back.
    navigator_->ShowRecordPosition(0, 0);
    navigator_->Text2->setText(QString());
    navigator_->cmdAddNew->setEnabled(false);
}

void RecordTab::ShowRecordPosition() {
    if (!hasRow()) {
        navigator_->ShowRecordPosition(0, 0);
        return;
    }
    navigator_->ShowRecordPosition(rows_->RecordCount(), rows_->AbsolutePosition());
}

// The recordset moves first and show then reads the new current row. The state table closes the
// moves that would leave the list at either end.
void RecordTab::move(RecordNavigator::Move m) {
    EntryScreen::Busy busy(screen_);
    vb::Procedure proc(screen_.spec().module, "cmdMove" + spec_.suffix.toStdString() + "_Click");
    proc.step([&] {
        switch (m) {
            case RecordNavigator::Move::First: rows_->MoveFirst(); break;
            case RecordNavigator::Move::Previous: rows_->MovePrevious(); break;
            case RecordNavigator::Move::Next: rows_->MoveNext(); break;
            case RecordNavigator::Move::Last: rows_->MoveLast(); break;
        }
    });
    proc.step([&] { show(); });
    screen_.markChanged(false);
    screen_.ctlTabCombo1->cboCTL_Enable();
}

void RecordTab::addNew() {
    vb::Procedure proc(screen_.spec().module, "cmdAddNew" + spec_.suffix.toStdString() + "_Click");
    bool chosen = false;
    // An unset choose counts as no choice. Nothing has been changed yet, so a refusal leaves the
    // shown row as it was.
    proc.step([&] { chosen = choose && choose(); });
    if (!chosen) return;
    newRow_ = true;
    proc.step([&] {
        screen_.ctlTabCombo1->cboCTL_Disable();
        page_.Enable();
        SetValuesFromRs(rows_, page_.Controls(), true);
        // rows_ is null until the first load, and the new row then counts as the first.
        navigator_->ShowNewRow(rows_ ? (rows_->RecordCount()) : 0);
        page_.SetFocus();
    });
    screen_.markChanged(true);
}

// Returns true only when the rows, the later steps and the status row were all committed. An early
// return inside the step skips the commit and leaves committed false.
bool RecordTab::write(const std::function<void()>& change, bool clearsLater) {
    const long position = hasRow() ? rows_->AbsolutePosition() : 0;
    bool batchWritten = false;
    bool committed = false;
    vb::Procedure proc(screen_.spec().module, "bSaveRecord" + spec_.suffix.toStdString());
    // A write the database refuses says so in words; Retry writes everything again.
    std::optional<RefusedSaveMessages> refusals(std::in_place);
    proc.step([&] {
        ado::Transaction tx(adoUtils().Conn());
        change();
        // Set before the submit: if that is refused, the changes are still in the recordset and
        // cancel or remove must drop them.
        pending_ = true;
        if (!clsDataAccess().SubmitRecordset(rows_, "", adoUtils().Conn())) return;
        pending_ = false;
        batchWritten = true;
        if (clearsLater) screen_.clearLaterPeriods();
        if (certify) certify();
        // The number walks the rows: back to the row that was shown.
        if (position >= 1 && position <= rows_->RecordCount()) rows_->setAbsolutePosition(position);
        // Set before the status update, which gets the same GParam.
        screen_.GParam().LastModifiedDate = vb::Now();
        if (!UpdateCOEFormsStatus(screen_.GParam(), false)) return;
        tx.commit();
        committed = true;
    });
    // The refusal messages belong to the write alone, so they end before the rows are read again.
    refusals.reset();
    if (!committed && batchWritten) {
        // The rows took the change but the database did not: read what it holds.
        proc.step([&] {
            load();
            if (position >= 1 && position <= rows_->RecordCount()) {
                rows_->setAbsolutePosition(position);
            }
        });
    }
    return committed;
}

bool RecordTab::save() {
    EntryScreen::Busy busy(screen_);
    bool saved = false;
    vb::Procedure proc(screen_.spec().module, "bSaveRecord" + spec_.suffix.toStdString());
    if (!rows_) return false;
    // Read once here, because the change sets newRow_ to false and the MoveLast after the write
    // still needs the answer.
    const bool adding = newRow_;
    saved = write(
        [&] {
            if (adding) {
                rows_->AddNew();
                const clsGlobalParam& gp = screen_.GParam();
                rows_->setValue("County_id", vb::Variant::Long(gp.CountyID));
                rows_->setValue("School_District_id", vb::Variant::Long(gp.DistrictID));
                rows_->setValue("Fiscal_Year", vb::Variant::Long(gp.ReportYear));
                rows_->setValue("period_id", vb::Variant::Long(gp.ReportPeriod));
                rows_->setValue("SCHOOL_ID", vb::Variant::Long(gp.SchoolId));
                if (setNewRowKeys) setNewRowKeys(*rows_);
                // The row is in the recordset now: a refused write is tried again on it.
                newRow_ = false;
            }
            SetValuesInRs(rows_, page_.Controls());
            SetCertKeysInRs(spec_.certName, rows_, true);
        },
        true);
    if (!saved) return false;
    // write went back to the row shown before Add New; the added row is at the end.
    if (adding) rows_->MoveLast();
    screen_.markChanged(false);
    if (screen_.context().correctionMode) statusFlags().PYCorrectionPending = true;
    proc.step([&] { ShowRecordPosition(); });
    screen_.ctlTabCombo1->cboCTL_Enable();
    return true;
}

// The check runs only on a committed save. save releases its own Busy on return, so a new one
// covers the check.
void RecordTab::saveAndCheck() {
    vb::Procedure proc(screen_.spec().module, "cmdEditCheck" + spec_.suffix.toStdString() +
                                                  "_Click");
    bool saved = false;
    proc.step([&] { saved = save(); });
    if (!saved) return;
    EntryScreen::Busy busy(screen_);
    screen_.runEditCheck();
}

void RecordTab::cancel() {
    EntryScreen::Busy busy(screen_);
    vb::Procedure proc(screen_.spec().module, "cmdCancel" + spec_.suffix.toStdString() + "_Click");
    newRow_ = false;
    proc.step([&] {
        // Needed only after a refused write. A row that Add New merely began is not in the
        // recordset, and resetting newRow_ is enough.
        if (pending_ && rows_) rows_->CancelBatch();
        pending_ = false;
    });
    proc.step([&] {
        show();
        if (!hasRow()) forms::MsgBox(QString::fromLatin1(kClickAddNew), forms::vbInformation);
    });
    screen_.markChanged(false);
    screen_.ctlTabCombo1->cboCTL_Enable();
}

void RecordTab::remove() {
    if (!hasRow()) {
        forms::MsgBox(QStringLiteral("No record(s) to delete"), forms::vbInformation);
        return;
    }
    if (forms::MsgBox(QStringLiteral("Do you really want to delete?"),
                      forms::vbQuestion | forms::vbYesNo,
                      QStringLiteral("Delete?")) != forms::vbYes) {
        return;
    }
    EntryScreen::Busy busy(screen_);
    vb::Procedure proc(screen_.spec().module, "cmdDelete" + spec_.suffix.toStdString() + "_Click");
    // The false leaves out clearLaterPeriods, which a save does run; certify and the status update
    // run for both.
    const bool removed = write([&] { rows_->Delete(ado::adAffectCurrent); }, false);
    if (!removed) {
        proc.step([&] {
            // Brings the deleted row back when the delete was not sent, so that show has it again.
            if (pending_) rows_->CancelBatch();
            pending_ = false;
            show();
        });
        return;
    }
    proc.step([&] {
        // Reads the list anew and starts at its first row; MoveFirst is skipped when the last row
        // is gone.
        load();
        if (hasRow()) rows_->MoveFirst();
        show();
        if (!hasRow()) forms::MsgBox(QString::fromLatin1(kClickAddNew), forms::vbInformation);
    });
    screen_.markChanged(false);
    screen_.ctlTabCombo1->cboCTL_Enable();
}

void RecordTab::edited() {
    navigator_->Edited();
}

}  // namespace app
