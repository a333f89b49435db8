// The charter school revenue limit adjustment of a district (CHARTERREVENUEADJ): the funded
// non-resident ADA of the district's revenue-limit charter schools (their stored ADARLNR rows of
// the period) above the district's base-year figure, priced at the excess of the district's base
// revenue limit per ADA over the statewide average. Every row gets the same twelve values, from
// the keys of the row current on entry; nothing is rounded.

#include <string>

#include "ado/Recordset.h"
#include "calc/charter/CharterAda.h"
#include "calc/charter/CharterColumns.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"

namespace calc {

namespace {

using vb::Variant;

// The inputs of the twelve columns 1 to 7, read before any row is written.
struct AdjustmentInputs {
    Variant fundApprove, statewideAverage, baseYearResident, baseYearNonResident;
    Variant funded, classroom, baseRevenueLimit;
};

// The G (funded) and B (classroom-based) columns of every row added as stored: one Null makes
// the sum Null.
void sumNonResidentAda(ado::Recordset& worksheets, Variant& funded, Variant& classroom) {
    funded = Zero();
    classroom = Zero();
    if (hasNoRows(worksheets)) return;
    for (worksheets.MoveFirst(); !worksheets.IsEOF(); worksheets.MoveNext()) {
        for (const auto& stem : charter::revenueLimitStems()) {
            funded = funded + DecOf(worksheets, "G" + stem);
            classroom = classroom + DecOf(worksheets, "B" + stem);
        }
    }
}

void putAdjustment(ado::Recordset& rs, const AdjustmentInputs& in) {
    const Variant factor = Put(rs, "FundApproveByState", in.fundApprove);
    const Variant average = Put(rs, "EstStAvg", in.statewideAverage);
    Put(rs, "BaseYrRes", in.baseYearResident);
    const Variant baseYear = Put(rs, "BaseYrNRes", in.baseYearNonResident);
    const Variant funded = Put(rs, "TotalNonResidentADA", in.funded);
    const Variant classroom = Put(rs, "NonResidentClassrommBasedADA", in.classroom);
    const Variant baseRevenueLimit = Put(rs, "BaseRevLt", in.baseRevenueLimit);
    const Variant nonClassroom = Put(rs, "TotNResADA", funded - classroom);
    const Variant adjusted = Put(rs, "TotAdjAda", nonClassroom * factor);
    const Variant total = Put(rs, "TotADA", classroom + adjusted);
    Variant growth = Put(rs, "TotAdjADA1", total - baseYear);
    if (holds(Variant::Lt(growth, Zero()))) growth = Put(rs, "TotAdjADA1", Zero());
    const Variant excess = baseRevenueLimit - average;
    Put(rs, "TotrevLtAdj", holds(Variant::Lt(excess, Zero())) ? Zero() : excess * growth);
}

}  // namespace

bool CalcCHARTERREVENUEADJ(const std::shared_ptr<ado::Recordset>& CurrentValues,
                           const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::CurrentRow, [&]() -> RowStep {
        const std::string leaPeriod = BuildWhereFyPeriodLea(rs);
        const std::string districtPeriod = BuildWhereFyPeriodDistrict(rs);
        WorksheetConnection db;
        auto param = db.query(ParamOfYear(rs));
        auto preload = db.query(PreloadOfLea(rs, 3));
        auto worksheets = db.query("SELECT * FROM ADARlNR" + districtPeriod);
        AdjustmentInputs in;
        sumNonResidentAda(*worksheets, in.funded, in.classroom);
        auto revCalc = db.query("SELECT * FROM RevCalc" + leaPeriod);
        // Without the year's Param row this fails, before any row is written.
        in.fundApprove = DecOf(*param, "FundApproState");
        in.statewideAverage = DecOf(*param, "StatewideAverageRevenueLimitGrowth");
        in.baseYearResident = ZeroIfMissing(*preload, "ADAResCHD");
        in.baseYearNonResident = ZeroIfMissing(*preload, "ADANResCHD");
        in.baseRevenueLimit = ZeroIfMissing(*revCalc, "TotBaseRevLt");
        return [&rs, in] { putAdjustment(rs, in); };
    });
}

}  // namespace calc
