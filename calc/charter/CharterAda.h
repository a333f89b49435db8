#pragma once
// The charter ADA adjustment worksheets of the calculation library: funded ADA by grade span
// (ADABGUR, ADABGUNR, ADAEHS, ADACOE, ADABGCOEALLOCATION), by county-program line (ADASCICS) and
// by district of residence for the basic aid supplement (ADACSBA) and for county-operated charter
// schools (ADAATTCOECHCSSE), and of revenue-limit charter schools (ADARLR, ADARLNR); and the
// charter school revenue limit adjustment of a district (CHARTERREVENUEADJ). Reached through the
// dispatch. Each fills the rows of one school and period in place from the first row's inputs, answers
// False when an error stopped it (the lines written until then stay) and leaves the recordset on
// the row it stood on.

#include <memory>

#include "calc/front/Calculation.h"

namespace calc {

bool CalcADABGUR(const std::shared_ptr<ado::Recordset>& CurrentValues,
                 const ParamCollectionPtr& Params);
bool CalcADABGUNR(const std::shared_ptr<ado::Recordset>& CurrentValues,
                  const ParamCollectionPtr& Params);
bool CalcADAEHS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                const ParamCollectionPtr& Params);
bool CalcADACOE(const std::shared_ptr<ado::Recordset>& CurrentValues,
                const ParamCollectionPtr& Params);
bool CalcADABGCOEALLOCATION(const std::shared_ptr<ado::Recordset>& CurrentValues,
                            const ParamCollectionPtr& Params);
bool CalcADASCICS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                  const ParamCollectionPtr& Params);
bool CalcADACSBA(const std::shared_ptr<ado::Recordset>& CurrentValues,
                 const ParamCollectionPtr& Params);

bool CalcADARLR(const std::shared_ptr<ado::Recordset>& CurrentValues,
                const ParamCollectionPtr& Params);
bool CalcADARLNR(const std::shared_ptr<ado::Recordset>& CurrentValues,
                 const ParamCollectionPtr& Params);
bool CalcADAATTCOECHCSSE(const std::shared_ptr<ado::Recordset>& CurrentValues,
                         const ParamCollectionPtr& Params);
// Fills every row with the adjustment of the district of the row current on entry.
bool CalcCHARTERREVENUEADJ(const std::shared_ptr<ado::Recordset>& CurrentValues,
                           const ParamCollectionPtr& Params);

}  // namespace calc
