// The basic aid supplemental funding worksheet (BASICAIDSUPPLEMENTFUNDING). DISTREVLT, DISTLOREV
// and the district's basic aid supplement amount are read once with the keys of the row current
// at entry; steps 1 to 8 are the worksheet's lines, each read back from the row.

#include <string>

#include "ado/Recordset.h"
#include "calc/district/BasicAid.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Conversion.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::RoundValue;
using vb::Variant;

void calculateRow(ado::Recordset& rs, ado::Recordset& revenueLimit, ado::Recordset& localRevenue,
                  ado::Recordset& supplement) {
    const bool hasLimit = !revenueLimit.IsEOF();
    const Variant revenue =
        Put(rs, "TotalRev",
            hasLimit ? DecOf(revenueLimit, "TotRevLt") - DecOf(revenueLimit, "TotChartBGFund")
                     : Zero());
    // A district without a DISTLOREV row fails here (or at the in-lieu tax below).
    const Variant localTax =
        Put(rs, "LocTax", hasLimit ? DecOf(localRevenue, "LoPropTax") : Zero());
    const Variant without = Put(rs, "StateAidwithoutCharter", revenue - localTax);
    const Variant inLieu = Put(rs, "InLieuTax", DecOf(localRevenue, "Total"));
    const Variant with = Put(rs, "StateAidwithCharter", without + inLieu);
    Variant ratio = Zero();
    if (holds(Variant::Ne(without, Zero())) && !IsZero(inLieu))
        ratio = RoundValue(vb::Abs(without / inLieu), 4);
    const Variant share = Put(rs, "Ratio", ratio);
    Variant amount = supplement.IsEOF() ? Variant::Null() : DecOf(supplement, "MyBasicAidAmount");
    amount = Put(rs, "BasicAidCalcAmt", amount.isNull() ? Zero() : amount);
    const bool adjusts = !holds(Variant::Le(with, Zero())) && !holds(Variant::Gt(without, Zero()));
    Put(rs, "AdjCalc", adjusts ? RoundValue(amount * share, 0) : Zero());
}

}  // namespace

bool CalcBASICAIDSUPPLEMENTFUNDING(const std::shared_ptr<ado::Recordset>& CurrentValues,
                                   const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::CurrentRow, [&]() -> RowStep {
        const std::string lea = BuildWhereFyPeriodLea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto revenueLimit = db->query("SELECT * FROM DistRevLt" + lea);
        auto localRevenue = db->query("SELECT * FROM DistLoRev" + lea);
        auto supplement = db->query(
            "SELECT sum(BasicAidChoiceRevenue) as MyBasicAidAmount FROM "
            "BasicAidSupplementCalculation" +
            lea);
        return [&rs, db, revenueLimit, localRevenue, supplement] {
            calculateRow(rs, *revenueLimit, *localRevenue, *supplement);
        };
    });
}

}  // namespace calc
