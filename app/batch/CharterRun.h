#pragma once
// The charter run as data: the query of the open charter schools in the logon scope and the 33
// worksheet steps of each school, with captions, conditions and progress.

#include <string>
#include <vector>

#include "app/batch/BatchRun.h"

namespace app::batch {

// All open charter schools of the county for a county office (group 2), those of the district
// for a school district (3), the logon school itself for a charter school (4).
std::string charterLeaQuery(const RunOptions& options, int32_t district, int32_t school);

const std::vector<StepSpec>& charterSteps();

// The charter run's LEA rows, pass end and closing block.
RunFrame charterFrame();

}  // namespace app::batch
