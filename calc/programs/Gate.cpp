// The GATE worksheet (GATEPROCESS): the allowance of a school district or county office from its
// prior-year P-2 ADA at the 1999-2000 and the statewide per-ADA amounts; an LEA below 1500 ADA
// gets at least the minimum guarantee and its 1998-99 allowance. Param and the LEA's Preload row
// are read once with the keys of the row current on entry. Steps are the worksheet's
// lines, each read back from the row.

#include <string>

#include "ado/Recordset.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "calc/programs/ProgramCommon.h"
#include "calc/programs/Programs.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::Variant;

// The ADA from which an LEA no longer gets the guarantee or the 1998-99 floor.
constexpr int kSmallLeaAda = 1500;

bool gt(const Variant& a, const Variant& b) {
    return holds(Variant::Gt(a, b));
}

// The greatest of the three when one exceeds the other two or, none being Null, the value two
// or three share at the top; with a Null and no strict greatest, the row's earlier value.
Variant greatestOfThree(const Variant& a7, const Variant& a5, const Variant& a9,
                        const Variant& before) {
    if (gt(a7, a5) && gt(a7, a9)) return a7;
    if (gt(a5, a7) && gt(a5, a9)) return a5;
    if (gt(a9, a5) && gt(a9, a7)) return a9;
    if (a5.isNull() || a7.isNull() || a9.isNull()) return before;
    return GreaterOf(GreaterOf(a7, a5), a9);
}

void calculateRow(ado::Recordset& rs, ado::Recordset& param, ado::Recordset& preload) {
    const Variant a1 = Put(rs, "PerADAAmt1999_00", DecOf(preload, "GATE1999_00PerADA"));
    const Variant a2 = Put(rs, "PYP2ADA_District", DecOf(preload, "GATE_PYP2ADA_District"));
    const Variant a3 = Put(rs, "PYP2ADA_Charter", DecOf(preload, "GATE_PYP2ADA_Charter"));
    const Variant a4 = Put(rs, "TotalPYP2ADA", a2 + a3);
    const Variant a5 = Put(rs, "PerADAAmt1999_00_times_TotalPYP2ADA", vb::RoundValue(a1 * a4, 0));
    const Variant a6 = Put(rs, "StateWidePerADAAmt", DecOf(param, "GATEStateWidePerADAAmt"));
    const Variant a7 =
        Put(rs, "TotalPYP2ADA_times_StateWidePerADAAmt", vb::RoundValue(a4 * a6, 0));
    const Variant a9 = Put(rs, "MinFundGuarantee", DecOf(param, "GATEMinFundGuarantee"));
    const Variant a10 = Put(rs, "GATEDeficitFactor", DecOf(param, "GATEDeficitFactor"));
    const Variant a8 = Put(rs, "Allow1998_99", DecOf(preload, "Allow1998_99"));
    Variant a11;
    if (holds(Variant::Lt(a4, Variant::Long(kSmallLeaAda)))) {
        a11 = Put(rs, "DistFunding", greatestOfThree(a7, a5, a9, DecOf(rs, "DistFunding")));
        if (holds(Variant::Lt(a11, a8))) a11 = Put(rs, "DistFunding", a8);
    } else {
        a11 = Put(rs, "DistFunding", GreaterOf(a7, a5));
    }
    Put(rs, "AdjustDistFunding", holds(Variant::Eq(a4, Zero())) ? Variant::Integer(0)
                                                                 : vb::RoundValue(a11 * a10, 0));
}

}  // namespace

bool CalcGATEPROCESS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                     const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::CurrentRow, [&]() -> RowStep {
        auto db = std::make_shared<WorksheetConnection>();
        auto param = db->query(ParamOfYear(rs));
        const int leaType =
            isCountyOffice(rs.Value("SCHOOL_DISTRICT_ID")) ? kCountyOfficeLea : kDistrictLea;
        auto preload = db->query(PreloadOfLea(rs, leaType));
        return [&rs, db, param, preload] { calculateRow(rs, *param, *preload); };
    });
}

}  // namespace calc
