#pragma once
// How a charter school's Annual report hangs on its P-2 report of the same form:
//  - Check/Save at Annual first asks whether the P-2 report passed its edit check (its status
//    row checked, without errors, and not changed since);
//  - every save at P-2 withdraws the result of an Annual check of the form that the Annual
//    report's status row holds, so that the Annual check must run again on the new P-2 figures.

#include <cstdint>

#include "app/data/clsGlobalParam.h"

namespace app {

enum class PriorPeriod {
    Passed,          // no P-2 status row, or one whose check passed
    WithoutRecords,  // a P-2 status row that holds no record count
    NotPassed,       // never checked, with errors, or changed after its check
};

// The school's P-2 report of `formNo` (the record's year, county, district and school).
PriorPeriod priorPeriodCheck(const clsGlobalParam& gp, int32_t formNo);

// Ends an Annual Check/Save whose P-2 report has not passed: the status row keeps the save with
// no errors counted (and its old check date), and the user is told "Prior period has not passed
// the edit check process." and "Cannot process edit check(s) now.".
void refusePriorPeriodNotPassed(clsGlobalParam& gp);

// At P-2: the school's Annual status row of `formNo`, when it holds a record count, loses its
// edit-check result (errors and warnings 0, no check date). A refused statement raises, so that
// the save around it is undone whole.
void withdrawAnnualCheck(const clsGlobalParam& gp, int32_t formNo);

}  // namespace app
