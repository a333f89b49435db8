#pragma once
// The calculations of the library front: the row totals of the attendance screens and the ROC/P
// worksheets. Reached through the dispatch (DispatchCalculation).

#include <memory>

#include "calc/front/Calculation.h"

namespace calc {

// Row totals: every total is the plain sum of a fixed list of columns of the same row; a Null
// input makes only that total Null. No connection, no rounding.
bool CalcATT_SD(const std::shared_ptr<ado::Recordset>& CurrentValues,
                const ParamCollectionPtr& Params);
bool CalcATT_SD_BS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                   const ParamCollectionPtr& Params);
bool CalcATT_SD_SUPP(const std::shared_ptr<ado::Recordset>& CurrentValues,
                     const ParamCollectionPtr& Params);
bool CalcSE_SDCOE_ROCPH(const std::shared_ptr<ado::Recordset>& CurrentValues,
                        const ParamCollectionPtr& Params);
bool CalcGATE_ALL(const std::shared_ptr<ado::Recordset>& CurrentValues,
                  const ParamCollectionPtr& Params);
// The infant funding record's operated special day class units and its operated total.
bool CalcINFANTFUNDING(const std::shared_ptr<ado::Recordset>& CurrentValues,
                       const ParamCollectionPtr& Params);
bool CalcSCICS(const std::shared_ptr<ado::Recordset>& CurrentValues,
               const ParamCollectionPtr& Params);
bool CalcATT_CS_RL(const std::shared_ptr<ado::Recordset>& CurrentValues,
                   const ParamCollectionPtr& Params);
bool CalcATT_CS_BG_U(const std::shared_ptr<ado::Recordset>& CurrentValues,
                     const ParamCollectionPtr& Params);
bool CalcATTCSBGCOE(const std::shared_ptr<ado::Recordset>& CurrentValues,
                    const ParamCollectionPtr& Params);
bool CalcATTCOECCSE(const std::shared_ptr<ado::Recordset>& CurrentValues,
                    const ParamCollectionPtr& Params);
bool CalcATTCOECHCCSE(const std::shared_ptr<ado::Recordset>& CurrentValues,
                      const ParamCollectionPtr& Params);
// The Total of every row of a county's property tax (Tax) and miscellaneous tax (TaxMisc) records.
bool CalcTAX(const std::shared_ptr<ado::Recordset>& CurrentValues,
             const ParamCollectionPtr& Params);
bool CalcTAXMISC(const std::shared_ptr<ado::Recordset>& CurrentValues,
                 const ParamCollectionPtr& Params);

// ROC/P worksheets: each opens a connection of its own on the stored connection string.
bool CalcROCPALL(const std::shared_ptr<ado::Recordset>& CurrentValues,
                 const ParamCollectionPtr& Params);
bool CalcSCHA(const std::shared_ptr<ado::Recordset>& CurrentValues,
              const ParamCollectionPtr& Params);
bool CalcROCPALLSMALLSCHL(const std::shared_ptr<ado::Recordset>& CurrentValues,
                          const ParamCollectionPtr& Params);
bool CalcROCPALLSMALL(const std::shared_ptr<ado::Recordset>& CurrentValues,
                      const ParamCollectionPtr& Params);

}  // namespace calc
