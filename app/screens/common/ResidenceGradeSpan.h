#pragma once
// The grade span in force for a row by district of residence: a unified reporting district
// ("UNIFIED" or "UNIF", as stored) takes the span of the row's district of residence, any other
// district its own. The span is that of the district's open row of the report year; Null grades
// count as 0 and 12, and without such a row the span stays as it was.

#include "app/data/clsGlobalParam.h"

namespace app {

void applyResidenceGradeSpan(clsGlobalParam& gp, long resCounty, long resDistrict);

}  // namespace app
