// The data operations of an entry screen: Save, Check/Save and Delete, and the two steps behind
// them (bSaveRecord and RunCalculation).
#include <QApplication>
#include <optional>

#include "ado/Connection.h"
#include "ado/Enums.h"
#include "ado/Transaction.h"
#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/data/WideRowWriter.h"
#include "app/data/clsDataAccess.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/data/modValidationCalculation.h"
#include "app/screens/common/EntryScreen.h"
#include "app/screens/common/RefusedSave.h"
#include "app/status/CertKeys.h"
#include "app/status/CertificateNumber.h"
#include "app/status/FormNotes.h"
#include "app/status/FormsStatus.h"
#include "app/status/PageBinding.h"
#include "app/status/StatusFlags.h"
#include "forms/Notice.h"
#include "forms/Presenter.h"
#include "vb/DateTime.h"
#include "vb/Procedure.h"

namespace app {

namespace {

constexpr const char* kCannotCreateCalculation = "Cannot create calculation object";

// Puts the recordset back on the row it stood on (1-based), when there is one.
void restorePosition(ado::Recordset& rs, long position) {
    if (position >= 1 && position <= rs.RecordCount()) rs.setAbsolutePosition(position);
}

}  // namespace

void EntryScreen::SetNewRowKeys(ado::Recordset& rs) {
    const clsGlobalParam& gp = GParam();
    rs.setValue("County_id", vb::Variant::Long(gp.CountyID));
    rs.setValue("School_District_id", vb::Variant::Long(gp.DistrictID));
    rs.setValue("Fiscal_Year", vb::Variant::Long(gp.ReportYear));
    rs.setValue("period_id", vb::Variant::Long(gp.ReportPeriod));
    // The row is found again by the load query, which asks for the record's school.
    rs.setValue("SCHOOL_ID", vb::Variant::Long(gp.SchoolId));
}

void EntryScreen::clearEditCheckStatus(const std::vector<int32_t>& forms) {
    // The district's status rows of the forms (school 0). A refused clearing raises, so that
    // the save or delete around it is undone whole.
    RecordKey row = RecordKey::of(GParam(), key::Record).school(0);
    for (int32_t form : forms) {
        paramquery::execute(
            row.form(form).where("update lea_forms_status set num_error = null,"
                                 "num_warning = null,last_edit_check_date = null"));
    }
}

void EntryScreen::resetEditCheckResults() {
    // The county office's rows of the forms for the year and period, whatever their school.
    const RecordKey row = RecordKey::of(GParam(), key::Year | key::Period | key::County | key::District);
    for (int32_t form : spec_.checkResetOnSaveAndDelete) {
        RecordKey formRow = row;
        formRow.form(form);
        paramquery::execute(formRow.where(
            "update lea_forms_status set num_error = 0,num_warning = 0,last_edit_check_date = "
            "null").append(" and num_record > 0", {}));
        paramquery::execute(formRow.where(
            "update lea_forms_status set num_error = null,num_warning = null,"
            "last_edit_check_date = null").append(" and (num_record =0 or num_record is null)", {}));
    }
}

bool EntryScreen::writeRows() {
    if (spec_.wideRowKeys.empty()) return submit();
    ado::Recordset& rs = *rs_;
    if (rs.EditMode() != ado::adEditNone) rs.Update();
    const long position = rs.AbsolutePosition();
    const ado::ConnectionPtr& conn = adoUtils().Conn();
    // Nested in the save's transaction: a refusal takes the inserted keys with it.
    ado::Transaction tx(conn);
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        if (!(rs.Status() & ado::adRecNew)) continue;
        std::string columns, marks;
        vb::VariantArray values;
        for (const std::string& key : spec_.wideRowKeys) {
            columns += (columns.empty() ? "" : ", ") + key;
            marks += marks.empty() ? "?" : ", ?";
            values.push_back(rs.Value(key));
        }
        paramquery::execute(conn, "INSERT INTO " + spec_.table + " (" + columns + ") VALUES (" +
                                      marks + ")",
                            values);
    }
    restorePosition(rs, position);
    const WideRowWrite write = writeWideRows(conn, spec_.table, rs, spec_.wideRowKeys);
    restorePosition(rs, position);
    if (!write.written) {
        // The rows stay pending, as after a refused batch; the save's step tells the refusal.
        pendingWrite_ = true;
        throw vb::Err(ado::adErrProvider, write.failure, "WideRowWriter");
    }
    tx.commit();
    // What the recordset holds is now what the table holds.
    rs.acceptAll();
    pendingWrite_ = false;
    return true;
}

bool EntryScreen::submit() {
    const bool written = clsDataAccess().SubmitRecordset(rs_, "", adoUtils().Conn());
    // A refused batch has been reported; its changes stay pending for another try.
    pendingWrite_ = !written;
    return written;
}

bool EntryScreen::bSaveRecord() {
    vb::Procedure proc(module(), "bSaveRecord");
    bool added = false;
    bool allowed = false;
    if (!proc.step([&] { allowed = SaveAllowed(); }) || !allowed) return false;
    if (!proc.step([&] {
            if (!rs_) throw vb::Err(vb::errnum::ObjectNotSet);
            if (AddsRow()) {
                added = true;
                rs_->AddNew();
                SetNewRowKeys(*rs_);
            }
        })) {
        return false;
    }
    // From here until the commit the recordset holds changes the database does not have.
    pendingWrite_ = true;
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (!isRecordPage(i)) continue;
        if (!proc.step([&] { PageToRow(*pages_[i]); })) return false;
    }
    bool calculated = false;
    if (!proc.step([&] { calculated = RunCalculation(); }) || !calculated) return false;

    const long position = rs_->AbsolutePosition();
    bool committed = false;
    bool batchWritten = false;
    // A write the database refuses says so in words; Retry writes everything again.
    std::optional<RefusedSaveMessages> refusals(std::in_place);
    proc.step([&] {
        ado::Transaction tx(adoUtils().Conn());
        if (!spec_.statusRow) {
            if (!submit()) return;
            batchWritten = true;
            tx.commit();
            committed = true;
            return;
        }
        clearEditCheckStatus(spec_.clearedOnSave);
        const int period = GParam().ReportPeriod;
        if (period == 1 || period == 2) clearEditCheckStatus(spec_.clearedOnSaveBeforeAnnual);
        resetEditCheckResults();
        ResetDependentChecks(false);
        if (spec_.laterPeriodsCheckCleared) clearLaterPeriods();
        if (!WriteOwnRows()) return;
        if (spec_.saveRecordsCheck) {
            clsGlobalParam& gp = GParam();
            gp.EditCheckDate = gp.LastModifiedDate;
            gp.NumError = 0;
            gp.NumWarning = 0;
        }
        if (!writeSavedStatus()) return;
        // The row goes last: a refused batch keeps its pending changes, and the rollback takes
        // the status row and the cleared edit checks with it.
        if (!writeRows()) return;
        batchWritten = true;
        tx.commit();
        committed = true;
    });
    refusals.reset();
    // The screen's own rows, written or rolled back, are read again either way.
    proc.step([&] { ReadOwnRows(); });
    if (!committed) {
        if (batchWritten) {
            // The batch was accepted into the recordset, but the commit failed: what the
            // database has is the row as it was, and the pages still show what was typed.
            proc.step([&] {
                rs_ = readRows();
                restorePosition(*rs_, position);
                pendingWrite_ = false;
            });
        }
        return false;
    }
    // An added row stands last until the rows are read again.
    if (added) {
        rs_->MoveLast();
    } else {
        restorePosition(*rs_, position);
    }
    fillPages(RowFill::Saved);
    changed_ = false;
    // A save in correction mode records the correction when the screen closes.
    if (context_.correctionMode && spec_.correctionOnClose && !spec_.ownerFormDialog)
        statusFlags().PYCorrectionPending = true;
    return true;
}

// No handler of its own: an error reaches the save that called it.
bool EntryScreen::RunCalculation() {
    std::string note;
    // The calculation walks the rows and puts back the position it found; a row being added has
    // none yet and stands last once the walk has taken it in.
    const bool adding = rs_->AbsolutePosition() == ado::adPosUnknown;
    if (spec_.calculate && !CalculateTable(spec_.table, rs_, nullptr, &note)) {
        // The component that could not be created has said so itself.
        if (ado::lockWaitGivenUp(note)) {
            forms::MsgBox(QString::fromLatin1(kGivenUpSave), forms::vbExclamation, QString(),
                          QString::fromStdString(note));
        } else if (note != kCannotCreateCalculation) {
            QString text = QStringLiteral("The calculation of %1 failed.")
                               .arg(QString::fromStdString(spec_.table));
            if (!note.empty()) text += "\r\n" + QString::fromStdString(note);
            forms::MsgBox(text, forms::vbExclamation);
        }
        return false;
    }
    if (adding && (rs_->IsEOF() || rs_->IsBOF()) && rs_->RecordCount() > 0) rs_->MoveLast();
    Calculated();
    if (!spec_.statusRow) return true;
    ado::Recordset& rs = *rs_;
    const long position = rs.AbsolutePosition();
    SetCertKeysInRs(spec_.table, rs_, false);
    restorePosition(rs, position);
    Certify();
    restorePosition(rs, position);
    GParam().LastModifiedDate = vb::Now();
    return true;
}

void EntryScreen::Certify() {
    clsGlobalParam& gp = GParam();
    gp.CertKey = groupCertKey(StatusRows(rs_));
}

void EntryScreen::clearLaterPeriods() {
    // A later period's check no longer holds once an earlier one changed; a period without
    // records keeps its empty counts.
    const clsGlobalParam& gp = GParam();
    const int period = gp.ReportPeriod;
    if (period != 1 && period != 2) return;
    const RecordKey row = RecordKey::of(gp, key::Year | key::County | key::District | key::School);
    Statement s = row.where("update lea_forms_status set num_error = 0, num_warning = 0, "
                            "last_edit_check_date = null");
    s.append(" and form_no = ? and num_record is not null and period_id in (?, 3)",
             {vb::Variant::Long(gp.FormNo), vb::Variant::Long(period == 1 ? 2 : 3)});
    paramquery::execute(s);
}

QString EntryScreen::DeleteQuestion() const {
    return QStringLiteral("Do you really want to delete?");
}

int32_t EntryScreen::groupCertKey(const ado::RecordsetPtr& rows) {
    clsGlobalParam& gp = GParam();
    if (spec_.groupCertKey) return spec_.groupCertKey(gp, rows);
    const int32_t number = GetGroupCertKey(rows, GetSortOrder(gp, spec_.table));
    gp.NumRecord = static_cast<int16_t>(paramquery::hasRows(rows) ? rows->RecordCount() : 0);
    return number;
}

bool EntryScreen::writeSavedStatus() {
    const clsGlobalParam& gp = GParam();
    if (!spec_.ownerFormDialog) return UpdateCOEFormsStatus(gp, spec_.saveRecordsCheck);
    // The owner form's counts and check date stay as its own edit check left them.
    auto status = paramquery::openShared(
        RecordKey::of(gp, key::Record | key::Form).where("select * from lea_forms_status"));
    const bool exists = paramquery::hasRows(status);
    status.reset();
    return exists ? UpdateSetCOEFormsStatus(gp, false) : UpdateCOEFormsStatus(gp, false);
}

void EntryScreen::cmdRecalculate_Click() {
    vb::Procedure proc(module(), "cmdRecalculate_Click");
    bool saved = false;
    {
        Busy busy(*this);
        proc.step([&] { saved = bSaveRecord(); });
    }
    // The saved row's figures are shown again; a clerk who cannot see them hears it.
    if (saved) {
        QWidget* focus = QApplication::focusWidget();
        forms::sayNotice(focus && focus->window() == this ? focus : this, QStringLiteral("Saved"));
    }
}

void EntryScreen::cmdEditCheck_Click() {
    if (!spec_.checkSave) return;
    vb::Procedure proc(module(), "cmdEditCheck_Click");
    bool goOn = false;
    proc.step([&] { goOn = BeforeCheckSave(); });
    if (!goOn) return;
    Busy busy(*this);
    bool saved = false;
    proc.step([&] { saved = bSaveRecord(); });
    if (!saved) return;
    // The check reads the committed row through the component's own connection; its counts go
    // into the status row the save wrote.
    bool goOnToCheck = false;
    proc.step([&] { goOnToCheck = CheckPrerequisite(); });
    if (!goOnToCheck) return;
    runEditCheck();
}

void EntryScreen::runEditCheck() {
    vb::Procedure proc(module(), "cmdEditCheck_Click");
    proc.step([&] { Validate(spec_.table, rs_, GParam(), false, CheckParameters()); });
    proc.step([&] { UpdateCOEFormsStatus(GParam(), true); });
}

bool EntryScreen::ConfirmDelete() {
    return forms::MsgBox(DeleteQuestion(), forms::vbQuestion | forms::vbYesNo,
                         QStringLiteral("Delete?")) == forms::vbYes;
}

void EntryScreen::cmdDelete_Click() {
    if (!spec_.deletesRows) return;
    vb::Procedure proc(module(), "cmdDelete_Click");
    if (!hasRow()) {
        forms::MsgBox(QStringLiteral("No record(s) to delete"), forms::vbInformation);
        proc.step([&] { NothingToDelete(); });
        return;
    }
    bool confirmed = false;
    if (!proc.step([&] { confirmed = ConfirmDelete(); }) || !confirmed) return;
    Busy busy(*this);
    // The row, and with the last row its status, the dependent forms' edit checks and the
    // notes, go in one transaction.
    const long position = rs_->AbsolutePosition();
    bool batchWritten = false;
    bool committed = false;
    proc.step([&] {
        ado::Transaction tx(adoUtils().Conn());
        DeleteDependents();
        rs_->Delete(ado::adAffectCurrent);
        if (!submit()) return;
        batchWritten = true;
        if (!DeleteOwnRows()) return;
        ado::RecordsetPtr rows = readRows();
        const ado::RecordsetPtr formRows = StatusRows(rows);
        if (!paramquery::hasRows(formRows) && !spec_.ownerFormDialog) {
            const clsGlobalParam& gp = GParam();
            if (!UpdateSetCOEFormsStatus(gp, true)) return;
            clearEditCheckStatus(spec_.clearedOnDelete);
            if (spec_.deleteNotesWithLastRow) {
                VemoNotesDeletion(gp.ReportYear, gp.DistrictID, gp.CountyID, gp.SchoolId,
                                  spec_.table, static_cast<int16_t>(gp.ReportPeriod));
            }
        } else {
            // Rows are left (or the status row is the owner form's): it takes their
            // certificate number and count.
            clsGlobalParam& gp = GParam();
            gp.CertKey = groupCertKey(formRows);
            if (paramquery::hasRows(rows)) rows->MoveFirst();
            gp.LastModifiedDate = vb::Now();
            if (!UpdateSetCOEFormsStatus(gp, false)) return;
        }
        resetEditCheckResults();
        ResetDependentChecks(true);
        tx.commit();
        committed = true;
        rs_ = rows;
    });
    proc.step([&] { ReadOwnRows(); });
    if (!committed) {
        // The row stays, in the database and on the screen.
        proc.step([&] {
            if (batchWritten) {
                rs_ = readRows();
                restorePosition(*rs_, position);
            } else {
                rs_->CancelBatch();
            }
            pendingWrite_ = false;
        });
        return;
    }
    const bool rowsLeft = hasRow();
    proc.step([&] { fillPages(); });
    changed_ = false;
    proc.step([&] { Deleted(rowsLeft); });
}

bool EntryScreen::saveOnClose() {
    Busy busy(*this);
    bool saved = false;
    vb::Procedure proc(module(), "Form_QueryUnload");
    proc.step([&] { saved = SaveForClose(); });
    if (!saved) return false;
    proc.step([&] {
        if (statusFlags().PYCorrectionPending && !spec_.ownerFormDialog) {
            recordCorrection();
            statusFlags().PYCorrectionPending = false;
        }
    });
    return true;
}

}  // namespace app
