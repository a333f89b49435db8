// The county adult education worksheet (COUNTYADULTED) of a county office. Param, the office's
// Preload row, its reported adult education ADA (AeCoe), its form O and its AttCoe attendance are
// read once with the first row's keys. The funded adult ADA is the lesser of the prior-year
// fundable ADA with growth and the reported ADA; at Annual the welfare-to-work ADA above it is
// funded too, at the same rate, and nothing is clamped at 0.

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

constexpr int kAnnualPeriod = 3;

bool lt(const Variant& a, const Variant& b) {
    return holds(Variant::Lt(a, b));
}

struct Sources {
    std::shared_ptr<ado::Recordset> param, preload, adultEd, formO, attendance;
};

void calculateRow(ado::Recordset& rs, const Sources& s) {
    ado::Recordset& param = *s.param;
    ado::Recordset& preload = *s.preload;
    Put(rs, "AdaAdultCap", DecOf(preload, "AdaStatutoryAdultCapAda"));
    const Variant rate = Put(rs, "AdultEdRate", DecOf(param, "AdultEdRate"));
    const Variant prior = Put(rs, "FundedAdltAdaPY", DecOf(preload, "AdaFundableAdultCapAdaPy"));
    const Variant factor = Put(rs, "GrowthFactor", DecOf(param, "CountyAdultEdGrowthFactor"));
    const Variant growth = Put(rs, "AdaGrowthAllowed", vb::RoundValue(prior * factor, 2));
    const Variant approved = Put(rs, "AdaGrowthApproved", Zero());
    const Variant cap = Put(rs, "AdaTotalCap", prior + growth + approved);
    const Variant reported = Put(rs, "AdultEdADA", ZeroIfMissing(*s.adultEd, "AdultEDBlk"));
    const Variant funded = Put(rs, "FundedAdltAda", LesserOf(cap, reported));
    const Variant revenue = Put(rs, "AdultEdRev", vb::RoundValue(rate * funded, 0));
    const Variant proration =
        Put(rs, "ProrationFactor", DecOf(param, "CountyAdultEdProrationFactor"));
    const Variant adjusted =
        Put(rs, "AdultEdRevAdjusted", vb::RoundValue(revenue * proration, 2));
    for (const char* column : {"AdaOrvworksApproved", "AdaOrvworksActual", "AdaOrvworksMax",
                               "AdaOrvworksFunded", "RevenueOrvworks"})
        Put(rs, column, Zero());
    if (holds(Variant::Eq(rs.Value("PERIOD_ID"), Variant::Long(kAnnualPeriod)))) {
        if (!s.formO->IsEOF())
            Put(rs, "AdaOrvworksApproved", ZeroIfMissing(*s.formO, "AdaAdultEdOrvWorksApproved"));
        if (!s.attendance->IsEOF())
            Put(rs, "AdaOrvworksActual", ZeroIfMissing(*s.attendance, "ADAIncludedAdultsHigh"));
        const Variant above = Put(rs, "AdaOrvworksMax", reported - funded);
        const Variant a = DecOf(rs, "AdaOrvworksApproved");
        const Variant b = DecOf(rs, "AdaOrvworksActual");
        Variant least = lt(a, b) ? a : b;
        if (lt(above, least)) least = above;
        Put(rs, "AdaOrvworksFunded", least);
        Put(rs, "RevenueOrvworks",
            vb::RoundValue(DecOf(rs, "AdaOrvworksFunded") * rate, 2));
    }
    Put(rs, "AdultEdEntitlementTotal", DecOf(rs, "RevenueOrvworks") + adjusted);
}

}  // namespace

bool CalcCOUNTYADULTED(const std::shared_ptr<ado::Recordset>& CurrentValues,
                       const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        const std::string lea = BuildWhereFyPeriodLea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto s = std::make_shared<Sources>();
        s->param = db->query(ParamOfYear(rs));
        s->preload = db->query(PreloadOfLea(rs, kCountyOfficeLea));
        s->adultEd = db->query("SELECT sum(ADA) as AdultEDBlk FROM AeCoe" + lea);
        s->formO = db->query("SELECT * FROM CountyRevenueLimitFormO" + lea);
        s->attendance = db->query("SELECT * FROM AttCoe" + lea);
        return [&rs, db, s] { calculateRow(rs, *s); };
    });
}

}  // namespace calc
