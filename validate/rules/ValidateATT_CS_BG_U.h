#pragma once
// The edit check of the charter block grant attendance screen (ATT_CS_BG_U). The screen hands
// all rows of one school and period: resident (TYPE 1), non-resident (TYPE 11, one per district
// of residence) and supplemental hours (TYPE 2). Its save is committed before the check runs, so
// the stored rows the check reads (the school's second period, and at Annual its Annual rows) are
// those the clerk sees.
//
// Every finding is an error ("E") without key values: Where_Clause holds its report group, the
// where clause of the check stays in Where_Clause_Description. Comparisons are exact decimals of
// the stored values; a Null operand gives no finding.

#include <cstdint>
#include <string>

#include "validate/front/RuleSetFrame.h"
#include "validate/front/RuleSets.h"

namespace validate {

// Days of operation of both sides (and at Annual against the stored second period), then each
// resident and non-resident row through ValidateAttCsBgUTracks. A failure ends the check with the
// unexpected-error row "ATT_CS_BG_U" after the findings so far. CurrentValues comes back without
// a filter, on the row it stood on.
RecordsetPtr ValidateATT_CS_BG_U(const RecordsetPtr& CurrentValues,
                                 const ParamCollectionPtr& Params);

// The checks of the row ctx.CurrentValues() stands on (RecordType 1 or 11). At Annual, or after
// the school ceased operation: a single-track school's days; a multi-track school's track sums
// (at Annual against the stored rows, otherwise within the row) and each track's lines and days.
// Then, in every period, the classroom-based lines of sections A and B, the cumulative enrollment
// and section B within section A. The row is read only; a failure is thrown.
void ValidateAttCsBgUTracks(RuleSetContext& ctx, int32_t RecordType, bool CeasedOperation,
                            bool SingleTrack);

// The report group of a finding on a row of RecordType; RecordType 1 reads the row's Form_No
// (43: the elementary and high school form).
std::string GetDaysOfOperationCaption(ado::Recordset& CurrentValues, int32_t RecordType);

}  // namespace validate
