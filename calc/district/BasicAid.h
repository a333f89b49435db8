#pragma once
// The basic aid worksheets of a school district (modCalculationsBasicAid), reached through the
// dispatch. Each fills the result columns of the caller's rows in the worksheet frame
// (calc/front/Calculation.h: walkRows) from its own connection, in Decimal (Worksheet.h), and
// answers false when a read or a step fails; the columns set before the failure keep their
// values and the caller does not save the rows.
//
// Look-ups of a district of residence (its Preload and directory rows) take the row's fiscal
// year and the residence county RES_COUNTY_ID, which may differ from the reporting district's.

#include <memory>

#include "calc/front/Calculation.h"

namespace calc {

// BAIDGADJ: the basic aid guarantee (ADA times the basic aid per ADA, never less than the
// minimum per district) and the shortfall of the state aid portion below it. A district without
// a BRLSDRLADA row has an ADA of 0, without a DISTREVLT row a state aid portion of 0.
bool CalcBAIDGADJ(const std::shared_ptr<ado::Recordset>& CurrentValues,
                  const ParamCollectionPtr& Params);

// BASICAIDCHOICECALCULATION, one row per district of residence: 70 percent of the residence
// district's prior-year base revenue limit per ADA plus the inflation increase of its type, after
// both deficit factors, times the ADA reported for it (ATT_SD_BS). An unknown or empty district
// type adds no increase; a residence district without a Preload row has a base of 0.
bool CalcBASICAIDCHOICECALCULATION(const std::shared_ptr<ado::Recordset>& CurrentValues,
                                   const ParamCollectionPtr& Params);

// BASICAIDSUPPLEMENTCALCULATION, one row per district of residence: the funded ADA of the
// district's charter schools (ADACSBA) plus that of every district whose open charter school of
// type 2 names this district as its DeniedLEA, at 70 percent of the residence district's
// prior-year base revenue limit per ADA times both deficit factors.
bool CalcBASICAIDSUPPLEMENTCALCULATION(const std::shared_ptr<ado::Recordset>& CurrentValues,
                                       const ParamCollectionPtr& Params);

// BASICAIDSUPPLEMENTFUNDING: for a district whose local revenue covers its revenue limit but
// not once the in-lieu tax of its charter schools counts, its charter schools' basic aid amount
// times the share of the in-lieu tax that its surplus covers. A missing DISTLOREV row fails.
bool CalcBASICAIDSUPPLEMENTFUNDING(const std::shared_ptr<ado::Recordset>& CurrentValues,
                                   const ParamCollectionPtr& Params);

}  // namespace calc
