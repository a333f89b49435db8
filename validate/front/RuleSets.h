#pragma once
// The rule sets of the library that are built, as the dispatch calls them (RuleSet.h): each takes
// the rows to check and the optional parameter collection and answers its error recordset.

#include <memory>

#include "validate/front/RuleSet.h"

namespace validate {

using RecordsetPtr = std::shared_ptr<ado::Recordset>;

// School district attendance (ATT_SD).
RecordsetPtr ValidateATT_SD(const RecordsetPtr& CurrentValues, const ParamCollectionPtr& Params);
// Attendance by district of residence: basic aid choice and supplemental.
RecordsetPtr ValidateATT_SD_BS(const RecordsetPtr& CurrentValues, const ParamCollectionPtr& Params);
RecordsetPtr ValidateATT_SD_SUPP(const RecordsetPtr& CurrentValues,
                                 const ParamCollectionPtr& Params);
// The county office's attendance record and its adult education allocations (no handler).
RecordsetPtr ValidateATTCOE(const RecordsetPtr& CurrentValues, const ParamCollectionPtr& Params);
RecordsetPtr ValidateAECOE(const RecordsetPtr& CurrentValues, const ParamCollectionPtr& Params);
// Charter county programs: the record's lines, then its tracks.
RecordsetPtr ValidateSCICS(const RecordsetPtr& CurrentValues, const ParamCollectionPtr& Params);
// High-risk youth and handicapped ROC/P.
RecordsetPtr ValidateHIGHRISKYOUTH(const RecordsetPtr& CurrentValues,
                                   const ParamCollectionPtr& Params);
RecordsetPtr ValidateSE_SDCOE_ROCPH(const RecordsetPtr& CurrentValues,
                                    const ParamCollectionPtr& Params);

}  // namespace validate
