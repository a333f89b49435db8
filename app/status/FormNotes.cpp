#include "app/status/FormNotes.h"

#include "app/status/StatusDb.h"
#include "app/status/frmFormNote.h"
#include "forms/Form.h"
#include "vb/Procedure.h"

namespace app {

void ShowFormNote(clsGlobalParam& gp) {
    vb::Procedure proc("modMain", "ShowFormNote");
    proc.step([&] {
        frmFormNote dialog;
        dialog.GParam = &gp;
        dialog.RefreshData();
        dialog.rememberText();
        dialog.Show(forms::vbModal);
    });
}

void VemoNotesDeletion(int32_t fiscalYear, int32_t districtId, int32_t countyId, int32_t schoolId,
                       const std::string& formCode, int16_t period) {
    vb::Procedure proc("modCOE", "VemoNotesDeletion");
    proc.step([&] {
        statusdb::execute(
            "DELETE FROM VEMO_FORM_NOTES WHERE Fiscal_Year = " + statusdb::num(fiscalYear) +
                " And Period_ID = " + statusdb::num(period) + " And County_ID = " +
                statusdb::num(countyId) + " And School_District_ID = " + statusdb::num(districtId) +
                " And SCHOOL_ID = " + statusdb::num(schoolId) + " and FOrm_Name = ?",
            {vb::Variant(formCode)});
    });
}

}  // namespace app
