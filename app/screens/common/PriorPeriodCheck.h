#pragma once
// The Annual report of a charter school's form is checked only after the school's P-2 report of
// the same form has passed its own edit check; and a P-2 save withdraws the Annual check that
// relied on it. The form number is the caller's.

#include <cstdint>

namespace app {

class clsGlobalParam;

// The state of the P-2 status row of the record's school for `formNo`.
enum class PriorPeriod {
    NoStatusRow,   // no P-2 status row
    NothingSaved,  // a row without a record count: nothing was saved for P-2
    Passed,        // checked without errors, and not changed since
    NotPassed,
};
PriorPeriod priorPeriodState(const clsGlobalParam& gp, int32_t formNo);

// The refusal of an Annual check whose P-2 report has not passed: the status row is written
// with no errors, and the user is told.
void refusePriorPeriodNotPassed(clsGlobalParam& gp);

// A P-2 save: the school's Annual status row of `formNo`, where it has records, loses its edit
// check result. A refused statement raises.
void withdrawAnnualCheck(const clsGlobalParam& gp, int32_t formNo);

}  // namespace app
