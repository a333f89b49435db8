// The apprenticeship worksheet (APPRENTICEPGM) of a school district or county office: the reported
// apprentice hours up to the cap of its revenue-limit data, funded at a fixed rate per hour, and
// the hours above the cap. The cap and the hours are read once with the first row's keys, from
// the county office's or the district's sources.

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

// The state's funding per allowed apprentice hour.
const char* const kRatePerHour = "4.86";

void calculateRow(ado::Recordset& rs, ado::Recordset& capRows, ado::Recordset& hourRows) {
    const Variant whole = Variant::Integer(0);
    Variant cap = capRows.IsEOF() || capRows.IsBOF()
                      ? whole
                      : vb::RoundValue(DecOf(capRows, "CapHr"), 0);
    if (cap.isNull()) cap = whole;
    cap = Put(rs, "PgmCapHr", cap);
    const Variant hours = Put(rs, "PgmActHr", hourRows.IsEOF() || hourRows.IsBOF()
                                                  ? whole
                                                  : vb::RoundValue(DecOf(hourRows, "AppHr"), 0));
    const Variant allowed = Put(rs, "AllowedHr", LesserOf(cap, hours));
    const Variant rate = Put(rs, "FundRatePerHr", DecimalOf(kRatePerHour));
    Put(rs, "Funding", vb::RoundValue(allowed * rate, 0));
    const Variant excess = hours - cap;
    Put(rs, "ExcessHr", holds(Variant::Lt(excess, Zero())) ? whole : excess);
}

}  // namespace

bool CalcAPPRENTICEPGM(const std::shared_ptr<ado::Recordset>& CurrentValues,
                       const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        const std::string lea = BuildWhereFyPeriodLea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        std::shared_ptr<ado::Recordset> cap, hours;
        if (isCountyOffice(rs.Value("SCHOOL_DISTRICT_ID"))) {
            cap = db->query("SELECT AppPgmCapHrs as CapHr FROM CountyRevenueLimitFormO" + lea);
            hours = db->query(
                "SELECT (ApprenticeHoursPursuantElementary+ApprenticeHoursPursuantHigh) as AppHr "
                "FROM AttCoe" +
                lea);
        } else {
            cap = db->query("SELECT AppPgmCapHrs as CapHr FROM DistrictLimitK12" + lea);
            hours = db->query("SELECT HIGH_APPRENTICE_HR as AppHr FROM att_sd" + lea);
        }
        return [&rs, db, cap, hours] { calculateRow(rs, *cap, *hours); };
    });
}

}  // namespace calc
