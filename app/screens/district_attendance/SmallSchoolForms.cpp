#include "app/screens/district_attendance/SmallSchoolForms.h"

#include "app/data/AppState.h"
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

struct SmallSchoolTable {
    const char* table;
    const char* adaColumn;
    int32_t formNo;
};

const SmallSchoolTable kElementary{"BRL_SD_NSES_ADA", "ELEM_ADA_GRADEK8", 111};
const SmallSchoolTable kHigh{"BRL_SD_NSHS_ADA", "HIGH_ADA_GRADE9TO12", 112};

std::string leaWhere(const clsGlobalParam& gp) {
    return " where fiscal_year = " + num(gp.ReportYear) +
           " and period_id = " + num(gp.ReportPeriod) + " and county_id = " + num(gp.CountyID) +
           " and school_district_id = " + num(gp.DistrictID);
}

// Zeroes the district's rows of one table, stamps their keys and gives the form's status row
// the new certificate number. False when the database refused the rows (already reported).
bool zeroTable(const SmallSchoolTable& t, const std::string& where) {
    ado::ConnectionPtr conn = adoUtils().Conn();
    auto rs = clsDataAccess().GetRecordset(
        std::string("select * from ") + t.table + where + " order by SCHOOL_ID", "", conn);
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
    const int32_t certificate = genFormCertKey(rs);
    const vb::Variant now(vb::Now());
    // A form without a status row has no certificate to renew.
    statusdb::execute(
        "update LEA_FORMS_STATUS set CERTIFICATE_NUMBER = ?, LAST_MODIFIED_DATE = ?, "
        "LAST_EDIT_CHECK_DATE = ?" +
            where + " and school_id = 0 and FORM_NO = " + num(t.formNo),
        {vb::Variant::Long(certificate), now, now});
    return true;
}

}  // namespace

SmallSchoolAnswer UpdateSmallSchoolForms(const clsGlobalParam& gp, const std::string& question,
                                         int32_t scope) {
    vb::Procedure proc("modATT", "UpdateSmallSchoolForms");
    const std::string where = leaWhere(gp);
    bool certified = false;
    if (!proc.step([&] {
            auto rs =
                statusdb::read("select * from LEA_FORMS_STATUS" + where +
                               " and FORM_NO in (111, 112) and CERTIFICATE_NUMBER is not null");
            if (!rs) throw vb::Err(vb::errnum::ObjectNotSet);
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
        if ((scope == 0 || scope == 2) && !zeroTable(kElementary, where)) return;
        if ((scope == 1 || scope == 2) && !zeroTable(kHigh, where)) return;
        tx.commit();
        done = true;
    });
    return done ? SmallSchoolAnswer::Proceed : SmallSchoolAnswer::Failed;
}

}  // namespace app
