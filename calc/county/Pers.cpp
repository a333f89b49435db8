// The county PERS worksheet (CTYPERSSFTY): form O salaries less the exclusions, times the change
// of the PERS rate and the restoration factor. Both inputs are read once with the first row's
// keys; every step reads back what the row holds.

#include <string>

#include "ado/Recordset.h"
#include "calc/county/County.h"
#include "calc/county/CountyConstants.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Conversion.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::RoundValue;
using vb::Variant;

// The rate column of the county: "LA" and "SanDiego" carry their own.
std::string rateColumn(const char* plain, int32_t county) {
    if (county == county::kLosAngeles) return std::string(plain) + "LA";
    if (county == county::kSanDiego) return std::string(plain) + "SanDiego";
    return plain;
}

void calculateRow(ado::Recordset& rs, ado::Recordset& param, ado::Recordset& formO) {
    // Without a form O row the salaries are 0; with one they are as stored, Null included.
    const bool hasFormO = !formO.IsEOF();
    auto salary = [&](const char* column) { return hasFormO ? DecOf(formO, column) : Zero(); };
    const Variant total = Put(rs, "PersTotSal", salary("TotalSalary"));
    const Variant federal = Put(rs, "PersFedFund", salary("PositionsSupportedFederalFund"));
    const Variant childNutrition =
        Put(rs, "PersChildNut", salary("PositionsSupportedFundReceived"));
    const Variant excluded =
        Put(rs, "PersTotSalExcl", salary("PositionsSupportedExtentOfEmployer"));
    const Variant exclusion = Put(rs, "PersExclusion", federal + childNutrition + excluded);
    const Variant adjustable = Put(rs, "PersTotAdj", total - exclusion);

    const int32_t county = vb::CLng(rs.Value("County_ID"));
    const Variant rate = Put(rs, "PersRate", DecOf(param, rateColumn("PersRate", county)));
    const Variant current =
        Put(rs, "PersCurrentRate", DecOf(param, rateColumn("PersCurrentRate", county)));
    const Variant change = Put(rs, "PersChange", rate - current);
    const Variant adjustment = Put(rs, "PersAdj", adjustable * change);
    const Variant factor = Put(rs, "RestorationFactor", DecOf(param, "RestorationFactor"));
    Put(rs, "EstimatedRestoration", RoundValue(factor * adjustment, 0));
    Put(rs, "PersTotPersAdj", RoundValue(adjustment * factor, 0));
}

}  // namespace

bool CalcCTYPERSSFTY(const std::shared_ptr<ado::Recordset>& CurrentValues,
                     const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        auto db = std::make_shared<WorksheetConnection>();
        auto param = db->query(ParamOfYear(rs));
        auto formO = db->query("SELECT * FROM CountyRevenueLimitFormO" + BuildWhereFyPeriodLea(rs));
        return [&rs, db, param, formO] { calculateRow(rs, *param, *formO); };
    });
}

}  // namespace calc
