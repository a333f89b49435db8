#pragma once
// Screen notes: one free-text note per LEA, period and entry screen in VEMO_FORM_NOTES, written in
// the note dialog frmFormNote.

#include <cstdint>
#include <string>

namespace app {

class clsGlobalParam;

// Shows the note dialog of the screen's record (the very object) modally; returns when it closed.
void ShowFormNote(clsGlobalParam& gp);

// Deletes the notes of one screen (form code, without regard to case) for one LEA and period.
// Note the order: district before county.
void VemoNotesDeletion(int32_t fiscalYear, int32_t districtId, int32_t countyId, int32_t schoolId,
                       const std::string& formCode, int16_t period);

}  // namespace app
