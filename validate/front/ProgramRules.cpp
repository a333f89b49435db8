// Edit checks of two program records, on every row: high-risk youth (HighRiskYouth: a section in
// use states its instructional days) and handicapped ROC/P (SE_SDCOE_ROCPH: in the Annual period,
// ADA and expenditures of a line go together).

#include "validate/front/GeneralRoutines.h"
#include "validate/front/RuleSets.h"
#include "validate/front/RuleTable.h"

namespace validate {

namespace {

std::shared_ptr<ado::Recordset> validateEveryRow(
    const char* label, const RuleTable& rules, const std::shared_ptr<ado::Recordset>& CurrentValues,
    const ParamCollectionPtr& Params) {
    return RunRuleSet({label}, CurrentValues, Params,
                      [&rules](RuleSetContext& ctx) { ctx.ForEachRow([&] { rules.Apply(ctx); }); });
}

}  // namespace

std::shared_ptr<ado::Recordset> ValidateHIGHRISKYOUTH(
    const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr& Params) {
    // A section is in use unless its five values are 0; a Null among zeros leaves it unused.
    static const RuleTable rules({
        {"A-1", "A", "E",
         "(NumberOfSchDaysFT <> 0 OR SuppAcademicHoursFT <> 0 OR NonAcademicHoursInsDaysFT <> 0 "
         "OR NonAcademicHoursNonInsDaysFT <> 0 OR DaysOfEnrollmentFT <> 0) AND "
         "(NumberOfSchDaysFT < 1 OR NumberOfSchDaysFT > 365)",
         "NumberOfSchDaysFT", "Maximum number of Instructional days/year",
         "Maximum number of instructional days/year on line A-1 must be greater than 0 and less "
         "than or equal to 365"},
        {"B-1", "A", "E",
         "(NumberOfSchDaysTY <> 0 OR SuppAcademicHoursTY <> 0 OR NonAcademicHoursInsDaysTY <> 0 "
         "OR NonAcademicHoursNonInsDaysTY <> 0 OR DaysOfEnrollmentTY <> 0) AND "
         "(NumberOfSchDaysTY < 1 OR NumberOfSchDaysTY > 365)",
         "NumberOfSchDaysTY", "Maximum number of Instructional days/year",
         "Maximum number of instructional days/year on line B-1 must be greater than 0 and less "
         "than or equal to 365"},
    });
    return validateEveryRow("HighRiskYouth", rules, CurrentValues, Params);
}

std::shared_ptr<ado::Recordset> ValidateSE_SDCOE_ROCPH(
    const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr& Params) {
    // Annual rows only (Period_ID 3). The expenditure findings carry the line's ADA column as
    // their field name.
    static const RuleTable rules({
        {"A-1", "A", "W",
         "Period_ID = 3 AND ADA_HADICAPPED_PERSONS = 0 AND EXP_HADICAPPED_PERSONS <> 0",
         "ADA_HADICAPPED_PERSONS", "Visually Handicapped Persons",
         "Line A-1 ADA should be greater than 0 if line A-1 Expenditures are greater than 0 "},
        {"A-2", "A", "W", "Period_ID = 3 AND ADA_DEAF_PERSONS = 0 AND EXP_DEAF_PERSONS <> 0",
         "ADA_DEAF_PERSONS", "Deaf Persons",
         "Line A-2 ADA should be greater than 0 if line A-2 Expenditures are greater than 0 "},
        {"A-3", "A", "W", "Period_ID = 3 AND ADA_ORTHO_HANDICAP = 0 AND EXP_ORTHO_HANDICAP <> 0",
         "ADA_ORTHO_HANDICAP", "Orthopedically Handicapped Persons",
         "Line A-3 ADA should be greater than 0 if line A-3 Expenditures are greater than 0 "},
        {"A-1", "B", "W",
         "Period_ID = 3 AND ADA_HADICAPPED_PERSONS <> 0 AND EXP_HADICAPPED_PERSONS = 0",
         "ADA_HADICAPPED_PERSONS", "Visually Handicapped Persons",
         "Line A-1 Expenditures should be greater than 0 if line A-1 ADA is greater than 0 "},
        {"A-2", "B", "W", "Period_ID = 3 AND ADA_DEAF_PERSONS <> 0 AND EXP_DEAF_PERSONS = 0",
         "ADA_DEAF_PERSONS", "Deaf Persons",
         "Line A-2 Expenditures should be greater than 0 if line A-2 ADA is greater than 0 "},
        {"A-3", "B", "W", "Period_ID = 3 AND ADA_ORTHO_HANDICAP <> 0 AND EXP_ORTHO_HANDICAP = 0",
         "ADA_ORTHO_HANDICAP", "Orthopedically Handicapped Persons",
         "Line A-3 Expenditures should be greater than 0 if line A-3 ADA is greater than 0 "},
    });
    return validateEveryRow("SeSdCoeRocpH", rules, CurrentValues, Params);
}

}  // namespace validate
