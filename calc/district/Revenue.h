#pragma once
// The district revenue limit worksheets (modCalculationsRevenue), reached through the dispatch.
// Each fills the result columns of the caller's rows in the worksheet frame (walkRows,
// WorksheetConnection) from Param, Preload, the district's entry and imported tables and the
// stored rows of earlier worksheets; the batch run saves them, so a later worksheet sees what an
// earlier one stored. All arithmetic is Decimal (calc/front/Worksheet.h).

#include <memory>

#include "calc/front/Calculation.h"

namespace calc {

// Base revenue limit per ADA, the district's total over its revenue-limit ADA and the revenue
// limit per ADA after the deficit factors.
bool CalcREVCALC(const std::shared_ptr<ado::Recordset>& CurrentValues,
                 const ParamCollectionPtr& Params);
// The district revenue limit: the other worksheets gathered, deficits, add-ons and deductions,
// and the state's portion.
bool CalcDISTREVLT(const std::shared_ptr<ado::Recordset>& CurrentValues,
                   const ParamCollectionPtr& Params);
// The ADA on which the district's revenue limit is paid.
bool CalcBRLSDRLADA(const std::shared_ptr<ado::Recordset>& CurrentValues,
                    const ParamCollectionPtr& Params);
// The allowance of a necessary small high (Type 1) or elementary (Type 2) school.
bool CalcBRLSDNSHS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                   const ParamCollectionPtr& Params);
// The revenue of a new necessary small continuation high school.
bool CalcBRLSDNSCHS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                    const ParamCollectionPtr& Params);
// The district's local revenue. Params must hold "LocalPropertyTax" and "MiscFund": they are
// read before the frame, so without them the error reaches the caller and no row is touched.
bool CalcDISTLOREV(const std::shared_ptr<ado::Recordset>& CurrentValues,
                   const ParamCollectionPtr& Params);
// The district's revenue limit adjustments, with the cases of three named districts.
bool CalcREVLTADJ(const std::shared_ptr<ado::Recordset>& CurrentValues,
                  const ParamCollectionPtr& Params);

}  // namespace calc
