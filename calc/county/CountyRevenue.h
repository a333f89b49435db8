#pragma once
// The county office revenue worksheet (CTYREVLMT) in two files: CountyRevenue.cpp reads the
// inputs, forms the charter ADA totals and computes the revenue limit and state aid of each row;
// CountyRevenueTransfers.cpp adds the transfers by district of residence, the adjustments and the
// totals. This header is what the two share.

#include <memory>
#include <string>

#include "vb/Variant.h"

namespace ado {
class Recordset;
}

namespace calc {

class WorksheetConnection;

namespace county {

// The inputs, read once with the keys of the row current at entry.
struct RevenueInputs {
    std::shared_ptr<ado::Recordset> lines;  // ScicsADA line totals
    std::shared_ptr<ado::Recordset> param, preload;
    std::shared_ptr<ado::Recordset> spClass, pers, locRev, cds, bts;  // stored county worksheets
    std::shared_ptr<ado::Recordset> attCoe, formO;
    std::shared_ptr<ado::Recordset> attSdSums, attSdSuppSums, attCoeCcSeSums;
    std::shared_ptr<ado::Recordset> residence;       // ATTCOECCSE rows of the period
    std::shared_ptr<ado::Recordset> charters;        // ADAAttCoeCHCsSe rows of the county
    std::shared_ptr<ado::Recordset> residenceP2;     // ATTCOECCSE rows at P-2
    std::shared_ptr<ado::Recordset> chartersP2;      // ADAAttCoeCHCsSe rows of the county at P-2
    vb::Variant adaRl, adaBgu, adaCoe, adaAttCoeCh;  // charter ADA totals
    std::string periodClause;                        // fiscal year and period
};

// The transfers by district of residence, the NPS/LCI amounts, the adjustments and the totals of
// the current row (after the revenue limit and state aid).
void CalculateTransfers(ado::Recordset& rs, WorksheetConnection& db, const RevenueInputs& in);

}  // namespace county
}  // namespace calc
