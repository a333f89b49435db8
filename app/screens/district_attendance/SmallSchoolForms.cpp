/*
 * Looks for a certificate number on either form, asks the user, and then zeroes the tables that
 * the scope picks. Each table goes through zeroTable inside the caller's transaction: its rows are
 * submitted first, and the certificate number is then taken from the same recordset and written to
 * the form's status row. Any way out before the commit ends in Failed.
 */
#include "app/screens/district_attendance/SmallSchoolForms.h"

#include "app/data/AppState.h"
#include "app/data/RecordKey.h"
#include "app/data/clsDataAccess.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/status/CertKeys.h"
#include "app/status/CertificateNumber.h"
#include "app/status/StatusDb.h"
#include "forms/Presenter.h"
#include "vb/DateTime.h"
#include "vb/Procedure.h"

namespace app {

namespace {

using statusdb::num;

// The three values belong together: formNo selects the status row that receives the certificate
// number made from this table's rows.
struct SmallSchoolTable {
    const char* table;
    const char* adaColumn;
    int32_t formNo;
};

const SmallSchoolTable kElementary{"BRL_SD_NSES_ADA", "ELEM_ADA_GRADEK8", 111};
const SmallSchoolTable kHigh{"BRL_SD_NSHS_ADA", "HIGH_ADA_GRADE9TO12", 112};

// The district's rows of every school in the period.
RecordKey districtRows(const clsGlobalParam& gp) {
    // School is left out of the key so that it spans all schools; zeroTable adds school 0 for the
    // status row.
    return RecordKey::of(gp, key::Year | key::Period | key::County | key::District);
}

// Zeroes the district's rows of one table, stamps their keys and gives the form's status row
// the new certificate number. False when the database refused the rows (already reported).
bool zeroTable(const SmallSchoolTable& t, const RecordKey& rows) {
    ado::ConnectionPtr conn = adoUtils().Conn();
    auto rs = clsDataAccess().GetRecordset(
        rows.where(std::string("select * from ") + t.table).append(" order by SCHOOL_ID"), conn);
    // Thrown to the step in UpdateSmallSchoolForms, whereas a refused submit returns false.
    if (!rs) throw vb::Err(vb::errnum::ObjectNotSet);
    if (rs->IsBOF() && rs->IsEOF()) return true;  // no school: the status row stays
    const vb::Variant zero = vb::Variant::Integer(0);
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
        rs->setValue(t.adaColumn, zero);
        rs->setValue("NumberOfTeacher", zero);
        rs->setValue("FundingModel", zero);
        SetCertKeysInRs(t.table, rs, true);
    }
    if (!clsDataAccess().SubmitRecordset(rs, "", conn)) return false;
    // Taken only after the loop, when the recordset holds the zeroes and the stamped keys.
    const int32_t certificate = genFormCertKey(rs);
    const vb::Variant now(vb::Now());
    // A form without a status row has no certificate to renew.
    Statement update{
        "update LEA_FORMS_STATUS set CERTIFICATE_NUMBER = ?, LAST_MODIFIED_DATE = ?, "
        "LAST_EDIT_CHECK_DATE = ?",
        {vb::Variant::Long(certificate), now, now}};
    // Narrows a copy, because the caller uses the same key again for the second table.
    statusdb::execute(RecordKey(rows).school(0).form(t.formNo).appendWhere(update));
    return true;
}

}  // namespace

SmallSchoolAnswer UpdateSmallSchoolForms(const clsGlobalParam& gp, const std::string& question,
                                         int32_t scope) {
    vb::Procedure proc("modATT", "UpdateSmallSchoolForms");
    const RecordKey rows = districtRows(gp);
    bool certified = false;
    if (!proc.step([&] {
            auto rs = statusdb::read(rows.where("select * from LEA_FORMS_STATUS")
                                         .append(" and FORM_NO in (111, 112) and "
                                                 "CERTIFICATE_NUMBER is not null"));
            if (!rs) throw vb::Err(vb::errnum::ObjectNotSet);
            // Either form counts, whatever the scope: with scope 0, a certificate on form 112
            // alone still brings the question.
            certified = !statusdb::isEmpty(rs);
        })) {
        return SmallSchoolAnswer::Failed;
    }
    if (!certified) return SmallSchoolAnswer::Proceed;
    if (forms::MsgBox(QString::fromStdString(question), forms::vbExclamation | forms::vbYesNo) !=
        forms::vbYes) {
        return SmallSchoolAnswer::Declined;
    }
    bool done = false;
    proc.step([&] {
        statusdb::Transaction tx;
        if ((scope == 0 || scope == 2) && !zeroTable(kElementary, rows)) return;
        // With scope 2, a refusal here returns before the commit, so the elementary zeroes written
        // just before are not kept either.
        if ((scope == 1 || scope == 2) && !zeroTable(kHigh, rows)) return;
        tx.commit();
        // Set after the commit, so an error raised by the commit itself also gives Failed.
        done = true;
    });
    return done ? SmallSchoolAnswer::Proceed : SmallSchoolAnswer::Failed;
}

}  // namespace app
