#pragma once
// The status row of a form for one LEA and period in LEA_FORMS_STATUS, as the entry screens keep
// it after every save, edit check and delete. The values come from the screen's record:
// FormNo and the key fields, CertKey, NumRecord, NumError, NumWarning, LastModifiedDate and
// EditCheckDate (the zero date is "not set" and is stored as Null).
//
// Forms 110 to 112 keep the district's row (SCHOOL_ID 0); form 113 keeps one row per district of
// the county with its own COUNTYMODEL count.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

class clsGlobalParam;

// Writes the status row of the record's form and LEA (inserting it when missing), the edit-check
// date only when `editCheck`, and purges every status row without a certificate number. All of it
// is one transaction on the shared connection: true when it was written; false when a step failed
// (reported through the central handler), and then nothing of it is kept.
bool UpdateCOEFormsStatus(const clsGlobalParam& gp, bool editCheck);

// Reset (the LEA's last record of the form was deleted): counts, certificate number, the four
// dates and the correction columns cleared. Otherwise: CERTIFICATE_NUMBER, NUM_RECORD and
// LAST_MODIFIED_DATE from the record. Touches at most the one row of the key; true when the
// statement ran.
bool UpdateSetCOEFormsStatus(const clsGlobalParam& gp, bool reset);

// What a Check/Save that waits on a form (another form of the LEA, or the same form's P-2 report)
// finds of it, for the record's year, county and district, in `period` and, when given, `school`
// (any school otherwise). Judged on the form itself: whether its table holds rows there, and the
// edit check its status row records (checked, without errors, not changed since). A status row
// without rows (what a delete leaves) and no status row at all are both no records, so that the
// purge of rows without a certificate number changes no answer; rows without a status row have
// never been checked.
enum class FormCheck { NoRecords, NotPassed, Passed };
FormCheck formCheckState(const clsGlobalParam& gp, int32_t formNo, const std::string& table,
                         int32_t period, std::optional<int32_t> school);

// FORM_NO of the catalogue row whose FORM_NAME is the form code (without regard to case); 0 after
// an ignored error (no such row).
int32_t getFormDetails(const std::string& formCode);

}  // namespace app
