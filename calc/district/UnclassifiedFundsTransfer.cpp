// The county office funds transfer worksheet (FUNDSTR). Both inputs are read once with the first
// row's keys; the steps are the worksheet's lines, each read back from the row.

#include <string>

#include "ado/Recordset.h"
#include "calc/district/Unclassified.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::RoundValue;
using vb::Variant;

void calculateRow(ado::Recordset& rs, ado::Recordset& revcalc, ado::Recordset& revLtAda) {
    // The rates: an empty one reads as 0, a negative one is no number and fails.
    const bool hasRates = !revcalc.IsEOF();
    const Variant rate = Put(
        rs, "RevLtPerADA", hasRates ? ZeroPrefixedNumber(revcalc.Value("AdjRevLtPerADA")) : Zero());
    const Variant countyRate =
        Put(rs, "BaseRevLt",
            hasRates ? ZeroPrefixedNumber(revcalc.Value("AdjCtyRevLtPerADA")) : Zero());
    // The ADA as stored, an empty value included.
    const bool hasAda = !revLtAda.IsEOF();
    auto ada = [&](const char* column) { return hasAda ? DecOf(revLtAda, column) : Zero(); };
    const Variant specialP2 = Put(rs, "SdcAdaP2", ada("P2CtySpEdADA"));
    const Variant specialClass = Put(rs, "SdcAdaAn", ada("CountyOfficeSplClass"));
    const Variant nps = Put(rs, "NpsAda", ada("SpEdNpNs56366"));
    const Variant npsExtended = Put(rs, "NpsAdaExY", ada("ExtSpEdNpNs56366"));
    const Variant npsLci = Put(rs, "NpsLciAda", ada("AnnCtyNpsLci"));
    const Variant npsLciExtended = Put(rs, "NpsLciAdaExYr", ada("AnnCtyNpsLciExt"));

    const Variant special = Put(rs, "SdcAdaTotal", specialP2 + specialClass);
    const Variant specialTransfer = Put(rs, "TotSpEdTrans", RoundValue(special * rate, 0));
    const Variant npsTotal = Put(rs, "NpsAdaTotal", nps + npsExtended);
    const Variant npsTransfer = Put(rs, "TotNpsLciTrans1", RoundValue(npsTotal * rate, 0));
    const Variant npsLciTotal = Put(rs, "NpsLciAdaTotal", npsLci + npsLciExtended);
    const Variant npsLciTransfer = Put(rs, "TotNpsLciTrans2", RoundValue(npsLciTotal * rate, 0));
    const Variant community = Put(rs, "CommSchlAda", ada("P2CtyCommADA"));
    const Variant communityTransfer =
        Put(rs, "TotCommSchlTrans", RoundValue(community * countyRate + DecimalOf("0.000001"), 0));
    Put(rs, "TotCoeTrans",
        RoundValue(specialTransfer + communityTransfer + npsTransfer + npsLciTransfer, 0));
}

}  // namespace

bool CalcFUNDSTR(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        auto db = std::make_shared<WorksheetConnection>();
        const std::string lea = BuildWhereFyPeriodLea(rs);
        auto revLtAda = db->query("SELECT * FROM BrlSdRlAda" + lea);
        auto revcalc = db->query("SELECT * FROM RevCalc" + lea);
        return [&rs, db, revLtAda, revcalc] { calculateRow(rs, *revcalc, *revLtAda); };
    });
}

}  // namespace calc
