// The basic aid guarantee adjustment worksheet (BAIDGADJ). Param, DISTREVLT and BRLSDRLADA are
// read once with the first row's keys; steps 1 to 8 are the worksheet's lines, each read back
// from the row.

#include <iterator>
#include <string>

#include "ado/Recordset.h"
#include "calc/district/BasicAid.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::RoundValue;
using vb::Variant;

// The county-program and nonpublic-school ADA that the guarantee counts beside the district's
// own ADA and its charter schools'.
constexpr const char* kCountyAndNonpublicAda[] = {
    "AnnNonPubADA", "ExtAnnNonPubADA", "AnnCommADA",      "P2CtySpEdADA",  "CountyOfficeSplClass",
    "P2CtyCommADA", "AnnCtyNpsLci",    "AnnCtyNpsLciExt", "SpEdNpNs56366", "ExtSpEdNpNs56366",
};

void calculateRow(ado::Recordset& rs, ado::Recordset& param, ado::Recordset& revenueLimit,
                  ado::Recordset& revLtAda) {
    const Variant stateAid =
        Put(rs, "TotStAidPort", revenueLimit.IsEOF() ? Zero() : DecOf(revenueLimit, "StPortRevLt"));
    // Without a revenue-limit ADA row the district has no ADA (never an earlier run's).
    Variant ada = Zero();
    if (!revLtAda.IsEOF()) {
        Variant others = DecOf(revLtAda, kCountyAndNonpublicAda[0]);
        for (size_t i = 1; i < std::size(kCountyAndNonpublicAda); ++i)
            others = others + DecOf(revLtAda, kCountyAndNonpublicAda[i]);
        ada = DecOf(revLtAda, "ElemAda1") + DecOf(revLtAda, "HighAda1") +
              DecOf(revLtAda, "RegChartADA") + others;
    }
    const Variant totalAda = Put(rs, "TotalADA", ada);
    const Variant perAda = Put(rs, "BasicAidFactor", DecOf(param, "BasicAidFactor"));
    const Variant guarantee = Put(rs, "BaAidGuarantee", RoundValue(totalAda * perAda, 0));
    const Variant minimum = Put(rs, "BAMinGuarantee", DecOf(param, "StAidBfAdjFactor"));
    const Variant allowed = Put(rs, "AllowAdjust", GreaterOf(guarantee, minimum));
    const Variant adjust =
        Put(rs, "BAdj", holds(Variant::Gt(stateAid, allowed)) ? Zero() : allowed);
    Put(rs, "TotBAGAdj", holds(Variant::Gt(adjust, Zero())) ? allowed - stateAid : Zero());
}

}  // namespace

bool CalcBAIDGADJ(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        const std::string lea = BuildWhereFyPeriodLea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto param = db->query(ParamOfYear(rs));
        auto revenueLimit = db->query("SELECT * FROM DistRevLt" + lea);
        auto revLtAda = db->query("SELECT * FROM BrlSdRlada" + lea);
        return [&rs, db, param, revenueLimit, revLtAda] {
            calculateRow(rs, *param, *revenueLimit, *revLtAda);
        };
    });
}

}  // namespace calc
