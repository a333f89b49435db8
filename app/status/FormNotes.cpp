/*
 * Opens the note dialog on the caller's own record and deletes a screen's stored notes with a
 * keyed DELETE.
 */
#include "app/status/FormNotes.h"

#include "app/data/RecordKey.h"
#include "app/status/StatusDb.h"
#include "app/status/frmFormNote.h"
#include "forms/Form.h"
#include "vb/Procedure.h"

namespace app {

void ShowFormNote(clsGlobalParam& gp) {
    vb::Procedure proc("modMain", "ShowFormNote");
    proc.step([&] {
        // Can live on the stack because a modal Show returns only once the dialog is closed.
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
        // The form condition follows the key's conditions, hence its leading "and", and its value
        // is bound after theirs.
        statusdb::execute(RecordKey()
                              .year(fiscalYear)
                              .period(period)
                              .county(countyId)
                              .district(districtId)
                              .school(schoolId)
                              .where("DELETE FROM VEMO_FORM_NOTES")
                              .append(" and FOrm_Name = ?", {vb::Variant(formCode)}));
    });
}

}  // namespace app
