#pragma once
// The Annual report of a charter school's form is checked only after the school's P-2 report of
// the same form has passed its own edit check; and a P-2 save withdraws the Annual check that
// relied on it. The form number is the caller's.

#include <cstdint>
#include <string>

namespace app {

class clsGlobalParam;

// The state of the school's P-2 report of `formNo`, judged on its rows in `table` and the edit
// check of its status row (formCheckState, FormsStatus.h).
enum class PriorPeriod {
    NothingSaved,  // no P-2 rows: nothing was saved for P-2, or it was deleted
    Passed,        // checked without errors, and not changed since
    NotPassed,
};
PriorPeriod priorPeriodState(const clsGlobalParam& gp, int32_t formNo, const std::string& table);

// The refusal of an Annual check whose P-2 report has not passed: the status row is written
// with no errors, and the user is told.
void refusePriorPeriodNotPassed(clsGlobalParam& gp);

// A P-2 save: the school's Annual status row of `formNo`, where it has records, loses its edit
// check result. A refused statement raises.
void withdrawAnnualCheck(const clsGlobalParam& gp, int32_t formNo);

}  // namespace app
