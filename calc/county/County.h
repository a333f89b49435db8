#pragma once
// The county office worksheets (subsystem of the county run of the batch revenue-limit run),
// reached through the dispatch. Each fills the result columns of the caller's rows in the
// worksheet frame (calc/front/Calculation.h: walkRows) from its own connection, in Decimal
// (Worksheet.h), with every input read once with the keys of the first row; it answers false when
// a read or a step fails, and the columns set before the failure keep their values. The worksheets
// pass results to each other only through their stored rows. The tax row totals (TAX, TAXMISC)
// are calc/front/RowTotals.cpp.

#include <memory>

#include "calc/front/Calculation.h"

namespace calc {

// CTYPERSSFTY: the form O salaries counted for PERS less the excluded positions, times the change
// between the year's two PERS rates (Los Angeles and San Diego have their own) and the
// restoration factor.
bool CalcCTYPERSSFTY(const std::shared_ptr<ado::Recordset>& CurrentValues,
                     const ParamCollectionPtr& Params);

// CTYBTS: the beginning teacher salary increase: total 1 (flag bts) on the preloaded ADA and
// ROC/P ADA, total 2 (btsOp1: the state's option-one rate; else btsOp2: the office's prior-year
// total) on the reported county-program, community school and ROC/P ADA, both times the COLA.
bool CalcCTYBTS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                const ParamCollectionPtr& Params);

// CTYCDS: community day school funding of the county office: the ADA of the office and of its
// charter county programs at the state rate, the waiver above it, the 5th- and 6th-hour funding
// capped by the ADA the districts leave under their caps, the 7th- and 8th-hour incentive, and the
// split into the mandatorily expelled pupils' part and the prorated rest.
bool CalcCTYCDS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                const ParamCollectionPtr& Params);

// CTYLOCREV: the county office's property tax by kind and miscellaneous funds, the ERAF revenue
// limit from the stored county office revenue worksheet's adjusted revenue limit, and the
// special-education share of the property tax.
bool CalcCTYLOCREV(const std::shared_ptr<ado::Recordset>& CurrentValues,
                   const ParamCollectionPtr& Params);

// CTYSPCLASS: the county special schools and classes: juvenile court, community (with homeless
// pupils), opportunity and vocational schools and, in the jail counties, adults in county jail.
bool CalcCTYSPCLASS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                    const ParamCollectionPtr& Params);

// CTYREVLMT: the county office revenue limit, deficit and state aid from the prior-year rates,
// the ADA and the stored county worksheets, the transfers by district of residence, and the grand
// total. Its keys are the row current at entry.
bool CalcCTYREVLMT(const std::shared_ptr<ado::Recordset>& CurrentValues,
                   const ParamCollectionPtr& Params);

}  // namespace calc
