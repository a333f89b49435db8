#pragma once
// The district's necessary small schools brought back to zero when the district reports, at the
// Annual period, no extended-year special day class and skilled nursing facility ADA: the rows of
// BRL_SD_NSES_ADA (form 111) and BRL_SD_NSHS_ADA (form 112) of the LEA and period, and the
// certificate numbers of their status rows. The district attendance screen's Check/Save asks
// this before it saves.

#include <cstdint>
#include <string>

namespace app {

class clsGlobalParam;

enum class SmallSchoolAnswer {
    Proceed,   // nothing to ask, or the rows were zeroed: the Check/Save goes on
    Declined,  // the user answered No: the screen cancels its edits
    Failed,    // the zeroing failed and was undone; the user has been told, the edits stay
};

// Scope 0: elementary (form 111), 1: high school (form 112), 2: both. Asks `question` (Yes/No)
// only when form 111 or 112 of the LEA and period has a certificate number. The rows and the
// status rows are rewritten in one transaction.
SmallSchoolAnswer UpdateSmallSchoolForms(const clsGlobalParam& gp, const std::string& question,
                                         int32_t scope);

}  // namespace app
