#pragma once
// The block grant worksheets of charter schools: days-of-operation factors, ADA and block grant
// by track (four tables each, one per kind of charter school, chosen from the rows' Source).
// Reached through the dispatch; each fills the rows of one school and period in place, answers
// False when an error stopped it (what was written until then stays) and leaves the recordset on
// the row it stood on.

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "calc/front/Calculation.h"
#include "vb/Variant.h"

namespace calc {

class WorksheetConnection;

namespace charter {

// The kinds of charter school a four-table family serves, in the order the Source is tested.
enum BlockGrantVariant : size_t { kEhs = 0, kBgu = 1, kBgcoe = 2, kRl = 3 };

// The constants of the block grant worksheets.
constexpr int kNormalDays = 175;  // a full year of operation
constexpr int kEhsForm = 43;      // ATT_CS_BG_U form of elementary/high-school charter schools
constexpr int kBguForm = 45;      // ... of unified ones
constexpr int kDaysRowType = 2;   // the record type that holds the days and track figures
constexpr int kResidentType = 1;
constexpr int kNonResidentType = 11;
// The charter type whose county office school counts only the districts of residence whose tax
// covers the block grant of their ADA.
constexpr int kPartialInLieuCharterType = 7;
// Districts whose property tax per ADA is that of another district of the same county.
constexpr std::array<std::pair<int, int>, 4> kTaxDistrictSubstitutes = {
    {{75622, 61259}, {75630, 73742}, {75671, 64634}, {75648, 68478}}};

// Track A has no column suffix, tracks B to E "1" to "4"; entry tables put the letter in front.
constexpr std::array<const char*, 5> kTrackLetters = {"A", "B", "C", "D", "E"};
constexpr std::array<const char*, 5> kTrackSuffixes = {"", "1", "2", "3", "4"};

// The days-of-operation factor tables, in variant order.
constexpr std::array<const char*, 4> kFactorTables = {
    "ADAPenaltyFactorEHS", "ADAPenaltyFactorBGU", "ADAPenaltyFactorBGCOE", "ADAPenaltyFactorRL"};

// The inline condition on the current row's school and period that follows "Fiscal_Year=":
// the year, then " AND Period_ID= ", county, district and school.
std::string inlineSchoolKeys(ado::Recordset& rs);
// The statement of the school's days-of-operation factor row of the variant.
std::string factorRowQuery(size_t variant, ado::Recordset& rs);

// The property tax per ADA of the district of the current row (its school-0 Preload row in the
// row's county, or that of the district four districts take it from) in the year of `fyWhere`
// (a BuildWhereFy text): the look-up names no period, so the row's own period comes first. 0
// without a row; a Null TaxPerADA stays Null.
vb::Variant districtTaxPerAda(WorksheetConnection& db, const std::string& fyWhere,
                              ado::Recordset& rs);

}  // namespace charter

bool CalcADAPENALTYFACTOR(const std::shared_ptr<ado::Recordset>& CurrentValues,
                          const ParamCollectionPtr& Params);
bool CalcADATRACK(const std::shared_ptr<ado::Recordset>& CurrentValues,
                  const ParamCollectionPtr& Params);
bool CalcBLOCKGRANTTRACK(const std::shared_ptr<ado::Recordset>& CurrentValues,
                         const ParamCollectionPtr& Params);
// The block grant funding summaries of unified (WSCSBG) and elementary/high-school (BLKFUNDEHS)
// charter schools.
bool CalcWSCSBG(const std::shared_ptr<ado::Recordset>& CurrentValues,
                const ParamCollectionPtr& Params);
bool CalcBLKFUNDEHS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                    const ParamCollectionPtr& Params);
// ... of county office charter schools (BLKFUND).
bool CalcBLKFUND(const std::shared_ptr<ado::Recordset>& CurrentValues,
                 const ParamCollectionPtr& Params);
bool CalcCATBLKFUNDTRACK(const std::shared_ptr<ado::Recordset>& CurrentValues,
                         const ParamCollectionPtr& Params);
// The categorical block grant funding of unified, county office and elementary/high-school
// charter schools.
bool CalcCATBLKFUND(const std::shared_ptr<ado::Recordset>& CurrentValues,
                    const ParamCollectionPtr& Params);
bool CalcCATBLKFUNDCOE(const std::shared_ptr<ado::Recordset>& CurrentValues,
                       const ParamCollectionPtr& Params);
bool CalcCATBLKFUNDEHS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                       const ParamCollectionPtr& Params);
// The local revenue by district of residence of a county office charter school (one table).
bool CalcINLIEUPROPTAX(const std::shared_ptr<ado::Recordset>& CurrentValues,
                       const ParamCollectionPtr& Params);

}  // namespace calc
