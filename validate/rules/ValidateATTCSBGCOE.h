#pragma once
// The edit check of the county office charter block grant record (AttCsBgCoe, one row per
// charter school and period): section A against the ADA allocated to the districts of residence
// (AttCsBgCoeAda), the days of operation and each track's lines of section C against the stored
// P-2 and Annual rows, and every classroom-based line against its total.

#include "validate/front/RuleSets.h"

namespace validate {

// Params must hold "SingleTrack" (True: the school reports one track); without it there is no
// recordset. Findings carry no key values: the allocation rows' findings carry their residence
// ids. A Null line or allocation value counts as 0. A failure (a missing column, a stored Annual
// row that is missing) ends the check with the unexpected-error row after the findings made so
// far.
RecordsetPtr ValidateATTCSBGCOE(const RecordsetPtr& CurrentValues,
                                const ParamCollectionPtr& Params);

}  // namespace validate
