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

// ---- special-education and revenue-limit checks (validate/rules)

// Charter revenue-limit attendance; no recordset when Params lacks "SingleTrack".
RecordsetPtr ValidateATT_CS_RL(const RecordsetPtr& CurrentValues, const ParamCollectionPtr& Params);
// Extraordinary cost pool claims, and two county office allocations without a handler.
RecordsetPtr ValidateSECOSTPOOL(const RecordsetPtr& CurrentValues,
                                const ParamCollectionPtr& Params);
RecordsetPtr ValidateSPEDTAXALLOC(const RecordsetPtr& CurrentValues,
                                  const ParamCollectionPtr& Params);
RecordsetPtr ValidateSELPAADAALLOC(const RecordsetPtr& CurrentValues,
                                   const ParamCollectionPtr& Params);
// A SELPA's infant funding against its allocations and transfers.
RecordsetPtr ValidateINFANTFUNDING(const RecordsetPtr& CurrentValues,
                                   const ParamCollectionPtr& Params);
// Necessary small schools against the district's attendance, and the district's school list.
RecordsetPtr ValidateBRL_SD_NSES_ADA(const RecordsetPtr& CurrentValues,
                                     const ParamCollectionPtr& Params);
RecordsetPtr ValidateBRL_SD_NSHS_ADA(const RecordsetPtr& CurrentValues,
                                     const ParamCollectionPtr& Params);
RecordsetPtr ValidateBRL_SD_NSCHS_ADA(const RecordsetPtr& CurrentValues,
                                      const ParamCollectionPtr& Params);
RecordsetPtr ValidateDISTSCHLLIMITK12(const RecordsetPtr& CurrentValues,
                                      const ParamCollectionPtr& Params);
// The basic aid supplement charter rows against the block grant attendance, and the charter
// revenue limit.
RecordsetPtr ValidateCS_BA(const RecordsetPtr& CurrentValues, const ParamCollectionPtr& Params);
RecordsetPtr ValidateCHARTERREVENUELIMITK12(const RecordsetPtr& CurrentValues,
                                            const ParamCollectionPtr& Params);
// Small high schools of a ROC/P, and the county office revenue limit (form O).
RecordsetPtr ValidateROCPSCHOOL(const RecordsetPtr& CurrentValues,
                                const ParamCollectionPtr& Params);
RecordsetPtr ValidateCOUNTYREVENUELIMITFORMO(const RecordsetPtr& CurrentValues,
                                             const ParamCollectionPtr& Params);

}  // namespace validate
