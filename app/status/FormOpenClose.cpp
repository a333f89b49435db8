/*
 * Moves status data between LEA_FORMS_STATUS and the clsGlobalParam record as windows open and
 * close. OnFormOpen loads the row into the record; OnFormClose reads the form's rows, derives
 * certificate number and count from them and hands the record to UpdateFormStatus, or to
 * UpdateFormStatusImportASCII during an import. ValidateDeleteFormStatus is a separate path that
 * blanks or replaces the row. The flags in statusFlags() and the window behind mainWindowLink()
 * are shared state, and the code allows for there being no main window.
 */
#include "app/status/FormOpenClose.h"

#include <memory>

#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/status/CertKeys.h"
#include "app/status/CertificateNumber.h"
#include "app/status/MainWindowLink.h"
#include "app/status/PYCorrection.h"
#include "app/status/StatusDb.h"
#include "app/status/StatusFlags.h"
#include "forms/ComboBox.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Procedure.h"

namespace app {

namespace {

using statusdb::num;
using statusdb::perDistrictForm;

constexpr const char* kModule = "modMain";

using paramquery::openShared;

// The key of the status row as UpdateFormStatus finds it (no school for forms 110 to 112).
RecordKey statusKeyOf(const clsGlobalParam& gp) {
    // Without the school, the key can match several rows of one district, so UpdateFormStatus
    // sorts by SCHOOL_ID before it takes the first.
    RecordKey k = RecordKey::of(gp, key::Record | key::Form);
    if (perDistrictForm(gp.FormNo)) k.without(key::School);
    return k;
}

// Columns of a row that was blanked or never filled are Null; they count as 0 here.
int16_t countOrZero(const vb::Variant& v) {
    return v.isNull() ? 0 : vb::CInt(v);
}
// Null becomes the zero date, which UpdateFormStatus skips when it writes, so a Null loaded here
// is not stored back as a date.
vb::Date dateOrZero(const vb::Variant& v) {
    return v.isNull() ? vb::Date{} : vb::CDate(v);
}

}  // namespace

void OnFormOpen(clsGlobalParam& gp, forms::ComboBox* cboUserGroup) {
    vb::Procedure proc(kModule, "OnFormOpen");
    ado::RecordsetPtr rs;
    proc.step([&] {
        rs = openShared(
            RecordKey::of(gp, key::Record | key::Form).where("select * from lea_forms_status"));
    });
    proc.step([&] {
        if (!statusdb::isEmpty(rs)) {
            rs->MoveFirst();
            gp.NumRecord = countOrZero(rs->Value("num_record"));
            gp.NumError = countOrZero(rs->Value("num_error"));
            gp.NumWarning = countOrZero(rs->Value("num_warning"));
            gp.LastModifiedDate = dateOrZero(rs->Value("last_modified_date"));
            gp.EditCheckDate = dateOrZero(rs->Value("last_edit_check_date"));
        } else {
            // Without a status row the record is cleared, so that figures left in it from another
            // form do not pass for this one's.
            gp.NumRecord = gp.NumError = gp.NumWarning = 0;
            gp.LastModifiedDate = vb::Date{};
            gp.EditCheckDate = vb::Date{};
        }
        rs.reset();
    });
    const std::string window = appState().CurrentFormCaption;
    MainWindowLink* main = mainWindowLink();
    proc.step([&] {
        // Update User also gets past the two returns below and so disables the main window; New
        // User does not.
        if ((window == "New User" || window == "Update User") && cboUserGroup) {
            cboUserGroup->AddItem("School District");
            cboUserGroup->AddItem("Charter School");
        }
        if (window == "frmMain") {
            // A return inside a step leaves only that step's lambda; here the step is the last
            // one, so the method ends too.
            if (!main) return;
            main->setMenuVisible("mnuLEA_SD_Revenue", false);
            main->setMenuVisible("mnuLEA_COE_Auditor", false);
            main->setMenuVisible("mnuLEA_COE", false);
            main->setSelectionButtonVisible(2, false);
            main->setSelectionButtonVisible(3, false);
            main->setFormsGridEnabled(false);
            // Covers buttons 0 to 3, including 2 and 3, which were hidden just above.
            for (int i = 0; i < 4; ++i) main->setSelectionButtonEnabled(i, false);
            main->setWindowEnabled(true);
            return;
        }
        if (window == "New User") return;
        if (main) main->setWindowEnabled(false);
    });
}

void OnFormClose(clsGlobalParam& gp) {
    vb::Procedure proc(kModule, "OnFormClose");
    Statement select;
    ado::RecordsetPtr rs;
    proc.step([&] {
        unsigned columns = whereClauseColumns(gp);
        // Widens the key for these two logon groups. The bits are or-ed in, so a column that
        // whereClauseColumns already named stays as it is. Example: logon group 2 on user group 4
        // always ends with district and school in the key, on user group 3 at least with the
        // district.
        if (gp.LogonUserGroup == 2 || gp.LogonUserGroup == 7) {
            if (gp.UserGroup == 3) {
                columns |= key::District;
            } else if (gp.UserGroup == 4 || gp.UserGroup == 6) {
                columns |= key::District | key::School;
            }
        }
        select = RecordKey::of(gp, columns).where(" select * from " + gp.formname);
        // The order matters for the result: genFormCertKey takes the rows as the recordset holds
        // them, so the same rows in another order could give another number. The empty name stands
        // for the table in gp.formname.
        select.append(GetSortOrder(gp, ""));
    });
    proc.step([&] { rs = openShared(select); });
    if (!statusFlags().ASCIIImport) {
        // Must come before genFormCertKey, which builds the form's number from the CERT_KEY values
        // stamped on the rows here.
        proc.step([&] { genRecCertKey(gp, rs, ""); });
        proc.step([&] { gp.CertKey = genFormCertKey(rs); });
        proc.step(
            [&] { gp.NumRecord = vb::CInt(vb::Variant(static_cast<double>(rs->RecordCount()))); });
        proc.step([&] { UpdateFormStatus(gp); });
    } else {
        // An import does not stamp the rows again; the number is built from the CERT_KEY values
        // they already carry.
        proc.step([&] { gp.CertKey = genFormCertKey(rs); });
        proc.step(
            [&] { gp.NumRecord = vb::CInt(vb::Variant(static_cast<double>(rs->RecordCount()))); });
        // Only the import branch sets the date here; the other one passes on the date already in
        // the record.
        proc.step([&] { gp.LastModifiedDate = vb::Now(); });
        // The form's rows are released before the status row is written; certificate number and
        // count have been taken from them by now.
        proc.step([&] {
            rs->Close();
            rs.reset();
        });
        proc.step([&] { UpdateFormStatusImportASCII(gp); });
    }
    MainWindowLink* main = mainWindowLink();
    proc.step([&] {
        if (main) main->setWindowEnabled(true);
    });
    // By now the status is written and the main window enabled, so the flag suppresses only the
    // re-reading of the list of screens.
    if (statusFlags().SkipRefresh) return;
    proc.step([&] {
        // Stays "A" for a form that has no row in OSB_VEMO_FORMS.
        std::string category = "A";
        auto cat =
            openShared(RecordKey().form(gp.FormNo).where(" select CATEGORY from OSB_VEMO_FORMS"));
        if (!statusdb::isEmpty(cat)) {
            cat->MoveFirst();
            category = vb::CStr(cat->Value("CATEGORY"));
        }
        if (!main) return;
        // Forms 29, 30 and 31 are refreshed by their number; the category read above plays no part
        // for them.
        if (gp.FormNo >= 29 && gp.FormNo <= 31) {
            main->refreshFormsByNumber(gp.FormNo);
        } else {
            main->refreshForms(category);
        }
    });
}

// Finds the row or adds one, fills the status columns and sends the batch. A failed step before
// the batch returns false at once, so nothing half filled is sent.
bool UpdateFormStatus(const clsGlobalParam& gp) {
    vb::Procedure proc(kModule, "UpdateFormStatus");
    ado::RecordsetPtr rs;
    bool written = false;
    if (!proc.step([&] {
            rs = std::make_shared<ado::Recordset>();
            rs->setCursorLocation(ado::adUseClient);
            // With forms 110 to 112 the rows of several schools can match. The sort puts the
            // lowest SCHOOL_ID first: with rows at schools 0 and 57, the one at 0 is updated.
            const Statement s = statusKeyOf(gp)
                                    .where(" select * from LEA_FORMS_STATUS")
                                    .append(" order by SCHOOL_ID");
            // With a batch lock the edits stay in the client-side recordset until UpdateBatch.
            rs->Open(paramquery::command(statusdb::conn(), s.sql, s.values), ado::adOpenStatic,
                     ado::adLockBatchOptimistic);
        })) {
        return false;
    }
    if (!proc.step([&] {
            if (!statusdb::isEmpty(rs)) {
                rs->MoveFirst();
                return;
            }
            rs->AddNew();
            rs->setValue("FORM_NO", vb::Variant::Long(gp.FormNo));
            rs->setValue("COUNTY_ID", vb::Variant::Long(gp.CountyID));
            rs->setValue("SCHOOL_DISTRICT_ID", vb::Variant::Long(gp.DistrictID));
            // The district's row of forms 110 to 112 is the one at school 0.
            rs->setValue("SCHOOL_ID",
                         vb::Variant::Long(perDistrictForm(gp.FormNo) ? 0 : gp.SchoolId));
            rs->setValue("PERIOD_ID", vb::Variant::Long(gp.ReportPeriod));
            rs->setValue("FISCAL_YEAR", vb::Variant::Long(gp.ReportYear));
        })) {
        return false;
    }
    if (!proc.step([&] {
            rs->setValue("NUM_RECORD", vb::Variant::Integer(gp.NumRecord));
            rs->setValue("NUM_ERROR", vb::Variant::Integer(gp.NumError));
            rs->setValue("NUM_WARNING", vb::Variant::Integer(gp.NumWarning));
            rs->setValue("CERTIFICATE_NUMBER", vb::Variant::Long(gp.CertKey));
            // A zero date means that the record holds none, so a stored date survives, and a new
            // row's column is simply not set.
            if (!statusdb::isZeroDate(gp.EditCheckDate))
                rs->setValue("LAST_EDIT_CHECK_DATE", vb::Variant(gp.EditCheckDate));
            if (!statusdb::isZeroDate(gp.LastModifiedDate))
                rs->setValue("LAST_MODIFIED_DATE", vb::Variant(gp.LastModifiedDate));
            rs->Update();
        })) {
        return false;
    }
    // This result is what the caller gets; how the Close after it ends does not change it.
    written = proc.step([&] { rs->UpdateBatch(); });
    proc.step([&] { rs->Close(); });
    return written;
}

// Unlike UpdateFormStatus it does not insert: without a row nothing is written, and the
// import-update flag stays set for a later call.
void UpdateFormStatusImportASCII(clsGlobalParam& gp) {
    vb::Procedure proc(kModule, "UpdateFormStatusImportASCII");
    ado::RecordsetPtr rs;
    const RecordKey statusKey = statusKeyOf(gp);
    proc.step([&] { rs = openShared(statusKey.where(" select * from LEA_FORMS_STATUS")); });
    proc.step([&] {
        if (statusdb::isEmpty(rs) || !statusFlags().ImportUpdate) return;
        const int f = gp.FormNo;
        // For these forms an import leaves the check date empty. The others get the modification
        // date as check date too, so formCheckState, given an error count of 0, sees the check as
        // no older than the data. Example: form 21 gets null, form 30 the same time in both
        // columns.
        const bool noCheck = f == 21 || f == 22 || f == 25 || f == 41 || f == 43 || f == 45;
        vb::VariantArray values{statusdb::dateValue(gp.LastModifiedDate)};
        std::string sql = "UPDATE LEA_FORMS_STATUS SET LAST_MODIFIED_DATE = ?";
        if (noCheck) {
            sql += ", last_edit_check_date = null";
        } else {
            sql += ", last_edit_check_date = ?";
            // Pushed only along with its question mark, because the values are bound by position;
            // the key's values follow.
            values.push_back(statusdb::dateValue(gp.LastModifiedDate));
        }
        sql += ", num_record = " + num(gp.NumRecord) + ", num_error = " + num(gp.NumError) +
               ", num_warning = " + num(gp.NumWarning) +
               ", certificate_number = " + num(gp.CertKey) + " ";
        Statement update{sql, values};
        statusdb::execute(statusKey.appendWhere(update));
        // Cleared only after the update has run; further calls do nothing until the flag is set
        // again.
        statusFlags().ImportUpdate = false;
    });
    proc.step([&] { rs.reset(); });
}

void ValidateDeleteFormStatus(const clsGlobalParam& gp) {
    vb::Procedure proc(kModule, "ValidateDeleteFormStatus");
    // The form's own table is addressed by the record's key alone, the status table by that key
    // plus the form number.
    const RecordKey rowKey = RecordKey::of(gp, key::Record);
    const RecordKey statusKey = RecordKey::of(gp, key::Record | key::Form);
    bool found = false;
    bool saved = false;
    proc.step([&] {
        auto rs = openShared(statusKey.where("select * from LEA_FORMS_STATUS"));
        if (statusdb::isEmpty(rs)) return;
        rs->MoveFirst();
        found = true;
        // A modification date is what marks a row as saved; certificate number and counts are not
        // looked at.
        saved = !rs->Value("LAST_MODIFIED_DATE").isNull();
    });
    if (found) {
        proc.step([&] {
            // Keeps the pair of statements together: the commit is reached only after both have
            // run.
            statusdb::Transaction tx;
            if (!saved) {
                if (gp.FormNo != 24)
                    statusdb::execute(rowKey.where("delete * from " + gp.formname));
                statusdb::execute(
                    statusKey.where("update LEA_FORMS_STATUS set CERTIFICATE_NUMBER = null, "
                                    "NUM_RECORD = null, NUM_ERROR = null, NUM_WARNING = null"));
            } else {
                // The row is deleted and inserted anew, so every column not named in the insert
                // loses its old value, the dates and the certificate number among them.
                statusdb::execute(statusKey.where("delete * from LEA_FORMS_STATUS"));
                // The key's values in the order of the columns named.
                statusdb::execute(
                    "insert into LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                    "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, PY_REASON_CODE, PY_CORRECTION_NOTE, "
                    "PY_FORMS_CORRECTED) values (?, ?, ?, ?, ?, ?, 0, null, 'No')",
                    statusKey.values());
            }
            tx.commit();
        });
    }
    MainWindowLink* main = mainWindowLink();
    // From here on the program's own record decides, not gp, and this part runs even when no
    // status row was found.
    const clsGlobalParam& program = globalParam();
    proc.step([&] {
        const int32_t school = main ? vb::CLng(main->leaGridSchoolId()) : program.SchoolId;
        // Comes after the status rows were changed, because the LEA's corrected flag is to reflect
        // their new state.
        ApplyLeaCorrectionRule(program.ReportYear, program.ReportPeriod, program.CountyID,
                               program.DistrictID, school);
    });
    if (!main) return;
    proc.step([&] { main->RefreshLEAs(); });
    proc.step([&] {
        switch (program.UserGroup) {
            case 2:
                // Both menus are tested independently; if both are checked, the list is refreshed
                // twice and "CA" comes last.
                if (main->menuChecked("mnuLEA_COE_Attendance")) main->refreshForms("A");
                if (main->menuChecked("mnuLEA_Charter_Attendance")) main->refreshForms("CA");
                break;
            case 3:
                main->refreshForms("A");
                break;
            case 4:
                main->refreshForms("CA");
                break;
            default:
                break;
        }
    });
    proc.step([&] { main->refresh_dgForms(); });
    // Kept last, since the lists have been re-read by then and the grid row can be restored in the
    // refreshed grid.
    proc.step([&] {
        const int32_t logon = program.LogonUserGroup, group = program.UserGroup;
        if ((logon == 3 && group == 4) || (logon == 2 && group == 4) || (logon == 2 && group == 3))
            main->restoreLeaGridRow();
    });
}

}  // namespace app
