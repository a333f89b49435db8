#pragma once
// The class size penalty, community day school and county office funds transfer worksheets of a
// school district (modCalculationsUnclassified), reached through the dispatch. Each fills the
// result columns of the caller's rows in the worksheet frame (calc/front/Calculation.h:
// walkRows) from its own connection, in Decimal (Worksheet.h), and answers false when a read or
// a step fails; the columns set before the failure keep their values and the caller does not save
// the rows. Every row gets the figures looked up with the keys of one row: the row current at
// entry for the penalties, the first row for CDSSD and FUNDSTR.

#include <memory>
#include <string>

#include "calc/front/Calculation.h"
#include "vb/Variant.h"

namespace calc {

// G48CLSPENALTY: the grades four to eight pupils per teacher above the greater of the district's
// 1964 figure and 29.9, times the teachers, when at least the statewide figure: in classes, ADA,
// the state-district ratio and the base revenue limit per ADA. Never below 0.
bool CalcG48CLSPENALTY(const std::shared_ptr<ado::Recordset>& CurrentValues,
                       const ParamCollectionPtr& Params);
// GKCLSPENALTYO31: the average kindergarten class above 31 times the classes above 33, in ADA at
// the base revenue limit per ADA; GKPENALTY: the kindergarten pupils above 33 per class, priced
// the same way. Never below 0.
bool CalcGKCLSPENALTYO31(const std::shared_ptr<ado::Recordset>& CurrentValues,
                         const ParamCollectionPtr& Params);
bool CalcGKPENALTY(const std::shared_ptr<ado::Recordset>& CurrentValues,
                   const ParamCollectionPtr& Params);
// G13PENALTY: the grades one to three pupils above 30 per class in ADA, times the state-district
// ratio and the base revenue limit per ADA, when the average class is above 30 or one line's is
// above 32. Never below 0.
bool CalcG13PENALTY(const std::shared_ptr<ado::Recordset>& CurrentValues,
                    const ParamCollectionPtr& Params);

// CDSSD: community day school funding: the expelled pupils' fifth- and sixth-hour ADA in full,
// the other pupils' up to a cap on the prior-year ADA, the seventh- and eighth-hour incentive and
// the waiver less the revenue limit the community day school ADA earns; the part beyond the
// expelled pupils' is prorated, and at the Annual period part of the ADA above the cap is added.
bool CalcCDSSD(const std::shared_ptr<ado::Recordset>& CurrentValues,
               const ParamCollectionPtr& Params);
// FUNDSTR: what the district transfers to its county office for the county-served special
// education, nonpublic school and community school ADA, at its revenue limit rates per ADA.
bool CalcFUNDSTR(const std::shared_ptr<ado::Recordset>& CurrentValues,
                 const ParamCollectionPtr& Params);

// Inputs these worksheets share.
// The number that "0" followed by the value's text reads as, as a Decimal: Null gives 0, a
// negative value is no number and raises Err 13.
vb::Variant ZeroPrefixedNumber(const vb::Variant& value);

}  // namespace calc
