// Edit checks of the attendance tables reported by district of residence (ATT_SD_BS and
// ATT_SD_SUPP): on every residence row, the cumulative enrollment of line B-7 covers the grade ADA
// of section A. The twins differ only in the full stop of one message and their handler label.

#include "ado/Recordset.h"
#include "validate/front/GeneralRoutines.h"
#include "validate/front/RuleSets.h"
#include "validate/front/RuleTable.h"

namespace validate {

namespace {

constexpr const char* kCumulative =
    "Grades 1 - 12 Cumulative Enrollment Related to the ADA Reported in section A";

RuleTable residenceRules(const char* highMessage) {
    return RuleTable({
        {"B-7", "A", "E",
         "ELEM_GRADE1TO12_CUM_ADA < ELEM_REGSCHL_GRADE1TO3 + ELEM_REGSCHL_GRADE4TO6 + "
         "ELEM_REGSCHL_GRADE7TO8",
         "ELEM_GRADE1TO12_CUM_ADA", kCumulative,
         "Elementary cumulative enrollment on line B-7 must be greater than or equal to the sum of "
         "the Elementary ADA on lines A-2 + A-3 + A-4"},
        {"B-7", "B", "E", "HIGH_GRADE1TO12_CUM_ADA < HIGH_REGSCHL_GRADE9TO12",
         "HIGH_GRADE1TO12_CUM_ADA", kCumulative, highMessage},
    });
}

std::shared_ptr<ado::Recordset> validateResidenceRows(
    const char* label, const RuleTable& rules, const std::shared_ptr<ado::Recordset>& CurrentValues,
    const ParamCollectionPtr& Params) {
    return RunRuleSet({label}, CurrentValues, Params, [&rules](RuleSetContext& ctx) {
        ado::Recordset& rows = ctx.CurrentValues();
        // The fields are looked up once, not per row.
        const RuleTable::Bound bound(rules, rows);
        const ado::Field resCounty = rows["RES_COUNTY_ID"];
        const ado::Field resDistrict = rows["RES_SCHOOL_DISTRICT_ID"];
        RuleTable::Options options;
        options.AfterFinding = [&] {
            // The residence ids tell the findings of the rows apart.
            ctx.Errors().setValue("Res_County_ID", resCounty.Value());
            ctx.Errors().setValue("Res_School_District_ID", resDistrict.Value());
        };
        ctx.ForEachRow([&] { bound.Apply(ctx, options); });
    });
}

}  // namespace

std::shared_ptr<ado::Recordset> ValidateATT_SD_BS(
    const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr& Params) {
    static const RuleTable rules = residenceRules(
        "High cumulative enrollment on line B-7 must be greater than or equal to line A-5.");
    return validateResidenceRows("ATT_SD_BS", rules, CurrentValues, Params);
}

std::shared_ptr<ado::Recordset> ValidateATT_SD_SUPP(
    const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr& Params) {
    static const RuleTable rules = residenceRules(
        "High cumulative enrollment on line B-7 must be greater than or equal to line A-5");
    return validateResidenceRows("ATT_SD_SUPP", rules, CurrentValues, Params);
}

}  // namespace validate
