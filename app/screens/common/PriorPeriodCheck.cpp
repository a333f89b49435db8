/*
 * Tells whether a charter school's P-2 report lets its Annual check run, ends the check when it
 * does not, and clears the Annual result after a P-2 save. The state comes from formCheckState,
 * asked for period 2. Nothing is kept between calls, as the school and year come from the
 * clsGlobalParam passed in.
 */
#include "app/screens/common/PriorPeriodCheck.h"

#include "app/data/ParamQuery.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/frmWait.h"
#include "app/status/FormsStatus.h"
#include "forms/Presenter.h"

namespace app {

namespace {

vb::VariantArray longs(std::initializer_list<int32_t> values) {
    vb::VariantArray out;
    for (int32_t v : values) out.push_back(vb::Variant::Long(v));
    return out;
}

}  // namespace

PriorPeriod priorPeriodState(const clsGlobalParam& gp, int32_t formNo, const std::string& table) {
    switch (formCheckState(gp, formNo, table, 2, gp.SchoolId)) {
        case FormCheck::NoRecords:
            return PriorPeriod::NothingSaved;
        case FormCheck::NotPassed:
            return PriorPeriod::NotPassed;
        case FormCheck::Passed:
            break;
    }
    return PriorPeriod::Passed;
}

void refusePriorPeriodNotPassed(clsGlobalParam& gp) {
    ShowWaitMsg("");
    // Must precede the status update, which is handed gp with this count.
    gp.NumError = 0;
    UpdateCOEFormsStatus(gp, false);
    forms::MsgBox(QStringLiteral("Prior period has not passed the edit check process.\r\n"
                                 "Cannot process edit check(s) now."),
                  forms::vbInformation);
}

// Does not look at gp.ReportPeriod, so the caller must call it for a P-2 save only. The values
// follow the question marks, with the school before the district.
void withdrawAnnualCheck(const clsGlobalParam& gp, int32_t formNo) {
    paramquery::execute(
        "update lea_forms_status set num_error = 0,num_warning = 0,last_edit_check_date = null "
        "where fiscal_year = ? and period_id = 3 and county_id = ? and form_no = ? and "
        "school_id = ? and school_district_id = ? and num_record is not null",
        longs({gp.ReportYear, gp.CountyID, formNo, gp.SchoolId, gp.DistrictID}));
}

}  // namespace app
