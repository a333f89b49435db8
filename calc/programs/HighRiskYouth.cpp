// The high-risk youth worksheet (HIGHRISKYOUTHBP) of a school district or county office. For
// first-time offenders (FT, lines) and transitioning youth (TY, B-1 to B-13): the
// reported hours at the state's rates, the days of enrolment as student years at the cap per
// student year, the grant award cap, and the least of the three. Param is read once for the row
// current on entry; the row's HighRiskYouth record and the LEA's Preload row for every row, the
// Preload row of the kind of run the Params name.

#include <array>
#include <string>

#include "ado/Recordset.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "calc/programs/ProgramCommon.h"
#include "calc/programs/Programs.h"
#include "interfaces/UserGroups.h"
#include "vb/Conversion.h"
#include "vb/Rounding.h"
#include "vb/Strings.h"

namespace calc {

namespace {

using vb::Variant;

const char* const kDaysPerYear = "365.0";

// A school district run when the Params say so; any other value, or none, is a county run.
bool districtRun(const ParamCollectionPtr& params) {
    if (!params || !params->Contains(usergroups::kKey)) return false;
    const Variant& group = params->Item(usergroups::kKey);
    if (group.isNull()) return false;
    return vb::UCase(vb::CStr(group)) == vb::UCase(usergroups::kSchoolDistrict);
}

bool le(const Variant& a, const Variant& b) {
    return holds(Variant::Le(a, b));
}

// The lines of one group; every column ends in the group's suffix.
void calculateGroup(ado::Recordset& rs, ado::Recordset& param, ado::Recordset& youth,
                    const std::string& g, const Variant& grantCap) {
    const auto col = [&](const char* name) { return std::string(name) + g; };
    const auto copy = [&](const char* name) { return Put(rs, col(name), DecOf(youth, col(name))); };
    copy("NumberOfSchDays");
    const Variant academic = copy("SuppAcademicHours");
    Put(rs, col("FundingSuppAcademicHours"), academic * DecOf(param, col("HRiskAcaPerHr")));
    const Variant onDays = copy("NonAcademicHoursInsDays");
    const Variant offDays = copy("NonAcademicHoursNonInsDays");
    Put(rs, col("TotNonAcademicSuppHours"), onDays + offDays);
    Put(rs, col("FundingNonAcademicSuppHours"),
        DecOf(rs, col("TotNonAcademicSuppHours")) * DecOf(param, col("HRiskNonAcaPerHr")));
    const Variant hours = Put(rs, col("TotalFundingonHours"),
                              DecOf(rs, col("FundingSuppAcademicHours")) +
                                  DecOf(rs, col("FundingNonAcademicSuppHours")));
    const Variant days = copy("DaysOfEnrollment");
    const Variant grant = Put(rs, col("GrantAwardCap"), grantCap);
    const Variant years =
        Put(rs, col("StudentYears"), vb::RoundValue(days / DecimalOf(kDaysPerYear), 2));
    const Variant enrolment = Put(rs, col("ProgramCap"), years * DecOf(param, col("HRiskEnrCap")));
    // Ties go to the hours-based funding, then to the enrolment cap.
    Variant least;
    if (le(hours, enrolment) && le(hours, grant)) {
        least = hours;
    } else if (le(enrolment, grant)) {
        least = enrolment;
    } else {
        least = grant;
    }
    Put(rs, col("TotalFunding"), least);
}

// The grant award cap of a group: the Preload value as a whole number, 0 when empty or missing.
Variant grantCap(ado::Recordset& preload, const std::string& column) {
    if (preload.IsEOF()) return Variant::Long(0);
    const Variant v = preload.Value(column);
    return Variant::Long(v.isNull() ? 0 : vb::CLng(v));
}

}  // namespace

bool CalcHIGHRISKYOUTHBP(const std::shared_ptr<ado::Recordset>& CurrentValues,
                         const ParamCollectionPtr& Params) {
    const int leaType = districtRun(Params) ? kDistrictLea : kCountyOfficeLea;
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::CurrentRow, [&]() -> RowStep {
        auto db = std::make_shared<WorksheetConnection>();
        auto param = db->query(ParamOfYear(rs));
        return [&rs, db, param, leaType] {
            auto youth = db->query("SELECT * FROM HighRiskYouth" + BuildWhereFyPeriodLea(rs));
            auto preload = db->query(PreloadOfLea(rs, leaType));
            const Variant ft = grantCap(*preload, "GrantAwardCapFT");
            const Variant ty = grantCap(*preload, "GrantAwardCapTY");
            db->close(preload);
            calculateGroup(rs, *param, *youth, "FT", ft);
            calculateGroup(rs, *param, *youth, "TY", ty);
            db->close(youth);
        };
    });
}

}  // namespace calc
