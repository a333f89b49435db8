#pragma once
// Prior-year corrections. While the period setting begins with "PY" a saved entry screen asks for
// a correction reason and note when it closes; the status row keeps PY_FORMS_CORRECTED,
// PY_CORRECTION_NOTE and PY_REASON_CODE (the code of PY_CORRECTION_REASON), and PY_LEA_CORRECTED
// of the LEA's QVN_LEAS row says whether any of its forms is corrected in the period last worked
// on.

#include <cstdint>

#include "app/data/RecordKey.h"

namespace app {

class clsGlobalParam;

// The status row the correction dialog edits. Forms 110 to 112 keep the district's row, so
// their school is 0 as in the status routines.
struct CorrectionKey {
    int32_t FiscalYear = 0;
    int32_t PeriodId = 0;
    int32_t CountyId = 0;
    int32_t DistrictId = 0;
    int32_t SchoolId = 0;
    int16_t FormNo = 0;
};
CorrectionKey correctionKey(int32_t fiscalYear, int32_t period, int32_t county, int32_t district,
                            int32_t school, int16_t formNo);
// The key of a form for the LEA and period of a record (the main window passes the program-wide
// record).
CorrectionKey correctionKeyOf(const clsGlobalParam& gp, int16_t formNo);
// The key's status row, as a statement condition.
RecordKey statusRowKey(const CorrectionKey& key);

// Sets the correction-pending flag (StatusFlags) when the period setting begins with "PY" (upper
// case), clears it otherwise. The screens call it last in each successful save.
void SetPYCorrectionFlag();

// The closing screen's correction step: unless `run` is false or the screen has no rows, shows
// the correction dialog in screen-close mode for the screen's status row (which must exist) and
// then applies the LEA correction rule. True when it ran. Errors reach the caller.
bool UpdatePYCorrectionStatus(int16_t rowCount, int32_t fiscalYear, int32_t period, int32_t county,
                              int32_t district, int32_t school, int16_t formNo, bool run,
                              bool showMousePointer, bool unused);

// Shows the correction dialog modally for one status row with the stored correction when the row
// is marked corrected; returns when it closed. The main window opens it with screenCloseMode
// false and applies the LEA correction rule afterwards.
void ShowCorrectionDialog(const CorrectionKey& key, bool screenCloseMode);

// PY_LEA_CORRECTED of the LEA's directory row: "Yes" when a status row of the LEA in the period
// is corrected, else "No".
void ApplyLeaCorrectionRule(int32_t fiscalYear, int32_t period, int32_t county, int32_t district,
                            int32_t school);

}  // namespace app
