#pragma once
// The add-on worksheets of a school district's revenue limit: meals for needy pupils, PERS and
// school safety personnel, beginning teacher salary, unemployment insurance. Each fills the
// result columns of the caller's rows in the worksheet frame (calc/front/Calculation.h:
// walkRows) with the inputs looked up once with the first row's keys, in Decimal (Worksheet.h),
// and answers false when a read or a step fails (a missing Param or Preload row among them); the
// columns set before the failure keep their values. A copied input that is empty stays empty.

#include <memory>

#include "calc/front/Calculation.h"

namespace calc {

// DISTMEALS: the prior-year amount per pupil times the year's factor, times the participating
// pupils (0 without a DistrictLimitK12 row); district 6448 gets at most 160000.
bool CalcDISTMEALS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                   const ParamCollectionPtr& Params);
// PERSSFTY: the PERS salaries less exclusions at the state rate less the current rate, and the
// school safety salaries at the district's rate less the state rate, positive when the district's
// rate is above the state's (then without the restoration factor).
bool CalcPERSSFTY(const std::shared_ptr<ado::Recordset>& CurrentValues,
                  const ParamCollectionPtr& Params);
// DISTBTS: part one (directory flag BTS) on the prior-year ADA, part two (BTSOp1 or BTSOp2) on
// the current ADA of the district, its basic aid choice and supplemental pupils and its charter
// schools; at the annual period every ADA is period 2's. An empty directory flag fails.
bool CalcDISTBTS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                 const ParamCollectionPtr& Params);
// REVUNEMPLOYMENT: the unemployment insurance less the 1975-76 expense, never below 0.
bool CalcREVUNEMPLOYMENT(const std::shared_ptr<ado::Recordset>& CurrentValues,
                         const ParamCollectionPtr& Params);

}  // namespace calc
