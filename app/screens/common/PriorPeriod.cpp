// The P-2 precondition of the Annual check and its withdrawal (PriorPeriod.h).
#include "app/screens/common/PriorPeriod.h"

#include "app/data/ParamQuery.h"
#include "app/data/frmWait.h"
#include "app/status/FormsStatus.h"
#include "forms/Presenter.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"

namespace app {

namespace {

// The values stand in the order of the question marks in both statements below: year, county,
// form, district, school. Changing the order in one place alone would read or clear another
// report's row.
vb::VariantArray schoolOf(const clsGlobalParam& gp, int32_t formNo) {
    return {vb::Variant::Long(gp.ReportYear), vb::Variant::Long(gp.CountyID),
            vb::Variant::Long(formNo), vb::Variant::Long(gp.DistrictID),
            vb::Variant::Long(gp.SchoolId)};
}

}  // namespace

// Judges the status row alone: no row passes, a null num_record gives WithoutRecords, and
// otherwise the check result decides.
PriorPeriod priorPeriodCheck(const clsGlobalParam& gp, int32_t formNo) {
    const ado::RecordsetPtr status = paramquery::readDetached(
        "select last_edit_check_date,num_error,num_record,LAST_MODIFIED_DATE from "
        "lea_forms_status where fiscal_year = ? and period_id = 2 and county_id = ? and "
        "form_no = ? and school_district_id = ? and School_ID = ? order by fiscal_year",
        schoolOf(gp, formNo));
    if (!paramquery::hasRows(status)) return PriorPeriod::Passed;
    if (status->Value("num_record").isNull()) return PriorPeriod::WithoutRecords;
    const vb::Variant checked = status->Value("last_edit_check_date");
    const vb::Variant errors = status->Value("num_error");
    const vb::Variant modified = status->Value("LAST_MODIFIED_DATE");
    // The null tests come first so that CDbl and CDate do not meet a null. Equal times pass:
    // checked at 10:00 and changed at 10:00 gives Passed, changed at 10:05 gives NotPassed.
    // Without a change date the error count decides.
    const bool passed = !checked.isNull() && !errors.isNull() && vb::CDbl(errors) <= 0 &&
                        (modified.isNull() || vb::CDate(checked) >= vb::CDate(modified));
    return passed ? PriorPeriod::Passed : PriorPeriod::NotPassed;
}

void refusePriorPeriodNotPassed(clsGlobalParam& gp) {
    ShowWaitMsg("");
    // Zeroed before the status update, which is handed gp and would otherwise see the count of an
    // earlier check.
    gp.NumError = 0;
    UpdateCOEFormsStatus(gp, false);
    forms::MsgBox(QStringLiteral("Prior period has not passed the edit check process.\r\n"
                                 "Cannot process edit check(s) now."),
                  forms::vbInformation);
}

void withdrawAnnualCheck(const clsGlobalParam& gp, int32_t formNo) {
    // Period 2 is P-2 and 3 is Annual, so a save in another period leaves the Annual row alone.
    if (gp.ReportPeriod != 2) return;
    paramquery::execute(
        "update lea_forms_status set num_error = 0,num_warning = 0,last_edit_check_date = null "
        "where fiscal_year = ? and period_id = 3 and county_id = ? and form_no = ? and "
        "school_district_id = ? and school_id = ? and num_record is not null",
        schoolOf(gp, formNo));
}

}  // namespace app
