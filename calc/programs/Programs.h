#pragma once
// The program funding worksheets: supplemental instruction, special education, adult education,
// GATE, apprenticeship, high-risk youth and the apportionment summary, reached through the
// dispatch. Each fills the result columns of the caller's rows in the worksheet frame
// (calc/front/Calculation.h: walkRows) from its own connection, in Decimal (Worksheet.h), and
// answers false when a read or a step fails; the columns set before the failure keep their values
// and the caller does not save the rows.

#include <memory>

#include "calc/front/Calculation.h"

namespace calc {

// SUPPINS: the supplemental instruction of a school district (SCHOOL_ID 0) and of a directly
// funded charter school. Each category's hours are capped by the prior-year enrolment times the
// state factors and paid at the hourly rate (a district below the enrolment threshold in three
// tiers), then prorated. Every source is read once with the first row's keys; a missing Param or
// Preload row fails.
bool CalcSUPPINS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                 const ParamCollectionPtr& Params);

// CTYSUPPINS: the supplemental instruction of a county office (SCHOOL_ID 0; any other first row
// fails): core, LaCourt core, intensive reading and remedial instruction hours, the first two
// capped at no less than 1500 hours and tiered below the enrolment threshold, then prorated.
// Every source is read once with the first row's keys; a missing Param or Preload row fails.
bool CalcCTYSUPPINS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                    const ParamCollectionPtr& Params);

// COUNTYPPR: the pupil promotion and retention funding of a county office from the hours of its
// charter schools that are not funded directly: retained pupils without a cap, at-risk and
// low-score pupils up to the cap from the grades 2-6 enrolment, each prorated; nothing rounded.
// Every source is read once with the first row's keys; a missing Param or Preload row fails.
bool CalcCOUNTYPPR(const std::shared_ptr<ado::Recordset>& CurrentValues,
                   const ParamCollectionPtr& Params);

// INFANTFUNDINGBP: the infant funding of one member district of a SELPA's administrative unit,
// on the row current on entry alone (an empty recordset fails): averaged P-1 and P-2 units, the
// lesser of allocated and operated at the current-year rates, plus support services. A missing
// Param, allocation or SELPA parameter row, or a DIS rate of 0, fails.
bool CalcINFANTFUNDINGBP(const std::shared_ptr<ado::Recordset>& CurrentValues,
                         const ParamCollectionPtr& Params);

// AB602: the AB 602 apportionment of a SELPA, lines A2 to A85 in the form's order from the input
// lines the rows carry, the SELPA parameters, Param, the necessary small SELPA flag and the
// out-of-home care entitlement, all read once with the first row's keys.
bool CalcAB602(const std::shared_ptr<ado::Recordset>& CurrentValues,
               const ParamCollectionPtr& Params);

// SELPAMENTALHEALTH: each row's prior-year SELPA total ADA times the mental health rate of the
// fiscal year of the row current on entry. A recordset at BOF or at EOF is left untouched. It
// handles no error: a missing Param or SELPA parameter row is thrown (vb::Err) to the caller,
// the recordset left on the row it stopped at.
bool CalcSELPAMENTALHEALTH(const std::shared_ptr<ado::Recordset>& CurrentValues,
                           const ParamCollectionPtr& Params);

// HANDICAPPEDROCPPROCESS: the ROC/P funding of visually handicapped, deaf and orthopedically
// handicapped persons (ADA at the state rate, at the Annual period no more than the expenditures),
// prorated. Sources are read with the keys of the row current on entry; no SE_SDCOE_ROCPH row
// counts as 0.
bool CalcHANDICAPPEDROCPPROCESS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                                const ParamCollectionPtr& Params);

// AESD: the adult education entitlement of a school district: the funded adult ADA (the lesser
// of the cap with growth and the actual ADA) at the current-year adult base revenue limit,
// prorated, plus the welfare-to-work ADA funded above the cap. Sources are read with the keys of
// the row current on entry; a missing Param or Preload row, or an empty statutory cap the choice
// needs, fails.
bool CalcAESD(const std::shared_ptr<ado::Recordset>& CurrentValues,
              const ParamCollectionPtr& Params);

// COUNTYADULTED: the adult education funding of a county office: the funded adult ADA (the lesser
// of the prior-year fundable ADA with growth and its reported ADA) at the state rate, prorated,
// and at Annual the welfare-to-work ADA funded above the cap. Sources are read with the first
// row's keys; a missing Param or Preload row fails.
bool CalcCOUNTYADULTED(const std::shared_ptr<ado::Recordset>& CurrentValues,
                       const ParamCollectionPtr& Params);

// APPRENTICEPGM: the apprentice hours of a school district or county office up to the cap of its
// revenue-limit data, funded at 4.86 an hour, and the hours above the cap; sources read with the
// first row's keys, a missing cap or hours record counting as 0 hours.
bool CalcAPPRENTICEPGM(const std::shared_ptr<ado::Recordset>& CurrentValues,
                       const ParamCollectionPtr& Params);

// GATEPROCESS: the GATE allowance of a school district or county office from its prior-year
// P-2 ADA, for an LEA below 1500 ADA at least its minimum guarantee and 1998-99 allowance, after
// the deficit factor. Param and Preload are read with the keys of the row current on entry.
bool CalcGATEPROCESS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                     const ParamCollectionPtr& Params);

// HIGHRISKYOUTHBP: the high-risk youth funding of a school district or county office for
// first-time offenders and transitioning youth: the least of the hours at the state's rates, the
// student years at the cap per year and the grant award cap. "UserGroup" "SchoolDistrict" in
// Params reads the district's Preload row, anything else the county office's. A row without its
// HighRiskYouth record, or no Param row, fails.
bool CalcHIGHRISKYOUTHBP(const std::shared_ptr<ado::Recordset>& CurrentValues,
                         const ParamCollectionPtr& Params);

// APPSUMMARY: the apportionment summary of a district, a county office (county-wide) or a
// charter school from the stored program worksheets, and its total. Sources are read once for
// the kind of the row current on entry; a missing source row counts as 0, except a district's
// DistRevLt row, whose absence fails.
bool CalcAPPSUMMARY(const std::shared_ptr<ado::Recordset>& CurrentValues,
                    const ParamCollectionPtr& Params);

}  // namespace calc
