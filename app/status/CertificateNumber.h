#pragma once
// Certificate numbers of forms: the checksum of the decimal texts of the rows' CERT_KEY values
// taken in primary-key order, and of the two tables' numbers for the two forms whose data lie in
// two tables. The screens put the number into their record's CertKey; the status row stores it.

#include <cstdint>
#include <string>

#include "ado/Recordset.h"

namespace app {

class clsGlobalParam;

// The number of the recordset's rows in the order of `sortOrder` (what GetSortOrder returns).
// 0 for a recordset without rows, which is left untouched. Moves the recordset and leaves it with
// no sort; the caller restores the position.
int32_t GetGroupCertKey(const ado::RecordsetPtr& rs, const std::string& sortOrder);

// The number of the rows in the order the recordset holds them; leaves it past its last row.
int32_t genFormCertKey(const ado::RecordsetPtr& rs);

// " Order by A, B" over the primary-key columns of `table_name` (or of the record's formname when
// it is empty); "" for a table without a primary key.
std::string GetSortOrder(const clsGlobalParam& gp, const std::string& table_name);

// " Where PERIOD_ID = p and FISCAL_YEAR = y and COUNTY_ID = c", with the district for a district
// logon on a district and the district and school in every other non-county case.
std::string GetWhereClause(const clsGlobalParam& gp);
// The key columns (key::Column) that GetWhereClause names, for a RecordKey of the record.
unsigned whereClauseColumns(const clsGlobalParam& gp);

// The county office charter block grant form (AttCsBgCoe and AttCsBgCoeAda). `rs` holds the rows
// of AttCsBgCoe (rsIsAttCsBgCoe) or of AttCsBgCoeAda; the other table's rows are read here.
// Sets gp.NumRecord to the rows of both tables.
int32_t getAttCsBgCoeGroupCertKey(clsGlobalParam& gp, const ado::RecordsetPtr& rs,
                                  bool rsIsAttCsBgCoe);

// The charter county-program form (SciCs and ScicsTrack); `rs` holds the SciCs rows. Sets
// gp.NumRecord to the SciCs rows.
int32_t getSciCsGroupCertKey(clsGlobalParam& gp, const ado::RecordsetPtr& rs);

// The infant funding form (InfantFunding, InfantFundingAllocation, InfantFundingTransfer): the
// checksum of the three tables' numbers, each in primary-key order over the rows the screen holds
// (a table without rows adds nothing). A filter on a recordset is taken off for its number and put
// back, so that the number covers every row whichever rows are shown; the recordsets' positions
// are the caller's to restore.
int32_t getInfantFundingGroupCertKey(clsGlobalParam& gp, const ado::RecordsetPtr& funding,
                                     const ado::RecordsetPtr& allocation,
                                     const ado::RecordsetPtr& transfer);

// The stored InfantFundingAllocation and InfantFundingTransfer rows of the record's LEA and period.
long getAllocationTranferRecCount(const clsGlobalParam& gp);

}  // namespace app
