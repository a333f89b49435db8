#pragma once
// The county run as data: the query of the county's open county offices and their twenty
// worksheet steps, the progress in 22 equal parts of the bar.

#include <string>
#include <vector>

#include "app/batch/BatchRun.h"

namespace app::batch {

std::string countyLeaQuery(const RunOptions& options);

const std::vector<StepSpec>& countySteps();

RunFrame countyFrame();

}  // namespace app::batch
