#pragma once
// The checks of the county-operated charter community school and special-education ADA screen
// (AttCoeCHCcSe, one row per district of residence), and the classroom-based ADA checks of one
// allocation row of the county office charter block grant screen (AttCsBgCoeAda), which that
// screen's rule set runs on each allocation row it reads.

#include <memory>

#include "validate/front/RuleSetFrame.h"
#include "validate/front/RuleSets.h"

namespace validate {

// No handler: a failure ends the check. Findings carry the row's key and residence ids.
RecordsetPtr ValidateATTCOECHCCSE(const RecordsetPtr& CurrentValues,
                                  const ParamCollectionPtr& Params);

// Adds a finding to ctx.Errors() for every classroom-based line of `allocation`'s current row
// that exceeds its line (a Null side passes). The findings carry the row's residence ids and no
// key values. A missing column fails at its pair; the findings before it stay. The recordset is
// not moved.
void ValidateAttCsBgCoeClassroomAda(RuleSetContext& ctx, ado::Recordset& allocation);

}  // namespace validate
