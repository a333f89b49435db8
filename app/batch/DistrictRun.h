#pragma once
// The district run as data: the query of the open school districts in the logon scope and the
// district's worksheet steps in their order, with captions, conditions and progress.

#include <string>
#include <vector>

#include "app/batch/BatchRun.h"

namespace app::batch {

// All open districts of the county for a county office (group 2); the selected district alone
// for any other group.
std::string districtLeaQuery(const RunOptions& options, int32_t selectedDistrict);

// The steps of one district's pass, ROC/P steps included.
const std::vector<StepSpec>& districtSteps();

// The four ROC/P steps, as the district and the county runs take them.
void addRocpSteps(std::vector<StepSpec>& steps);

// One call when the LEA has rows of `table` in the period.
std::function<std::vector<StepArgs>(const LeaContext&, const StepArgs&)> whenPeriodRows(
    const char* table);

inline constexpr const char* kDistrictTitle =
    "District Revenue Limits - Batch Process.. Date & Time:  ";

}  // namespace app::batch
