/*
 * Reads the correction stored in a status row, opens the modal dialog with it, and afterwards
 * works out the LEA-wide Yes/No again from the status rows. Both ways into the dialog go through
 * storedCorrection, so a missing row throws before a dialog appears. UpdatePYCorrectionStatus
 * applies the LEA rule itself once the dialog has closed, while ShowCorrectionDialog leaves that
 * call to its caller.
 */
#include "app/status/PYCorrection.h"

#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/WindowUtilities.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/status/StatusDb.h"
#include "app/status/StatusFlags.h"
#include "app/status/frmCORRECTION_REASON.h"
#include "forms/Form.h"
#include "vb/Conversion.h"

namespace app {

namespace {

using statusdb::num;

// Stays at an empty note and code 0 unless the row says "Yes", so a note left in an unmarked row
// never reaches the dialog.
struct StoredCorrection {
    std::string note;
    int16_t code = 0;
};

// The stored correction of the key's status row when it is marked corrected. A missing row is
// an error: every listed screen has its status row before it opens.
StoredCorrection storedCorrection(const CorrectionKey& key) {
    auto rs = statusdb::read(statusRowKey(key).where("select * from LEA_FORMS_STATUS"));
    if (statusdb::isEmpty(rs)) throw vb::Err(ado::adErrNoCurrentRecord);
    rs->MoveFirst();
    StoredCorrection stored;
    const vb::Variant corrected = rs->Value("PY_FORMS_CORRECTED");
    if (!corrected.isNull() && vb::CStr(corrected) == "Yes") {
        const vb::Variant note = rs->Value("PY_CORRECTION_NOTE");
        const vb::Variant code = rs->Value("PY_REASON_CODE");
        stored.note = note.isNull() ? std::string() : vb::CStr(note);
        stored.code = code.isNull() ? int16_t{0} : vb::CInt(code);
    }
    return stored;
}

}  // namespace

CorrectionKey correctionKey(int32_t fiscalYear, int32_t period, int32_t county, int32_t district,
                            int32_t school, int16_t formNo) {
    // Form 111 with school 4521 gets school 0 in its key; form 113 keeps 4521.
    return CorrectionKey{
        fiscalYear, period, county, district, statusdb::perDistrictForm(formNo) ? 0 : school,
        formNo};
}

RecordKey statusRowKey(const CorrectionKey& key) {
    // The school is taken as it stands, so a key for forms 110 to 112 must come from correctionKey
    // to have its 0.
    return RecordKey()
        .year(key.FiscalYear)
        .period(key.PeriodId)
        .county(key.CountyId)
        .district(key.DistrictId)
        .school(key.SchoolId)
        .form(key.FormNo);
}

CorrectionKey correctionKeyOf(const clsGlobalParam& gp, int16_t formNo) {
    return correctionKey(gp.ReportYear, gp.ReportPeriod, gp.CountyID, gp.DistrictID, gp.SchoolId,
                         formNo);
}

void SetPYCorrectionFlag() {
    // Only the start of the text counts: "PY2" sets the flag, "py2" and "2PY" clear it. Assigning
    // both ways removes a flag left by an earlier save in another period.
    statusFlags().PYCorrectionPending = appState().gstrPeriod.rfind("PY", 0) == 0;
}

bool UpdatePYCorrectionStatus(int16_t rowCount, int32_t fiscalYear, int32_t period, int32_t county,
                              int32_t district, int32_t school, int16_t formNo, bool run,
                              bool showMousePointer, bool /*unused*/) {
    // Returns before the row is read, so a screen without rows does not run into the missing-row
    // error.
    if (!run || rowCount == 0) return false;
    const CorrectionKey key = correctionKey(fiscalYear, period, county, district, school, formNo);
    const StoredCorrection stored = storedCorrection(key);
    if (showMousePointer) ScreenMouseEnabled(true);
    {
        frmCORRECTION_REASON dialog(key, stored.note, stored.code, true);
        dialog.Show(forms::vbModal);
    }
    ScreenMouseEnabled(false);
    // Must follow the dialog, which can change the very column this rule counts.
    ApplyLeaCorrectionRule(fiscalYear, period, county, district, school);
    return true;
}

void ShowCorrectionDialog(const CorrectionKey& key, bool screenCloseMode) {
    const StoredCorrection stored = storedCorrection(key);
    frmCORRECTION_REASON dialog(key, stored.note, stored.code, screenCloseMode);
    dialog.Show(forms::vbModal);
}

void ApplyLeaCorrectionRule(int32_t fiscalYear, int32_t period, int32_t county, int32_t district,
                            int32_t school) {
    RecordKey lea;
    // The period is left out because the directory row is updated without one. The setters change
    // the object they are called on, so the status query below adds the period to a copy.
    lea.year(fiscalYear).county(county).district(district).school(school);
    Statement corrections{
        "select FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, PY_FORMS_CORRECTED from "
        "LEA_FORMS_STATUS where PY_FORMS_CORRECTED = 'Yes'",
        {}};
    auto rs = paramquery::openShared(RecordKey(lea).period(period).appendAnd(corrections));
    // Counted afresh from the rows each time, so removing the last correction turns the LEA back
    // to "No".
    const bool corrected = rs->RecordCount() > 0;
    rs.reset();
    statusdb::execute(lea.where(std::string("update QVN_LEAS set PY_LEA_CORRECTED = '") +
                                (corrected ? "Yes" : "No") + "'"));
}

}  // namespace app
