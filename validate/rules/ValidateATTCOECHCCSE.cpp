// Edit checks of the county-operated charter community school and special-education ADA screen:
// on every district-of-residence row, each classroom-based line (column A elementary, B high
// school) is at most the line it is part of. The totals are not compared.

#include "validate/rules/ValidateATTCOECHCCSE.h"

#include "ado/Recordset.h"
#include "validate/front/RuleTable.h"

namespace validate {

namespace {

// "Elemantary" is the columns' own spelling.
const RuleTable& classroomRules() {
    // Each condition states the failure, not the requirement, so equal values pass: 12.50
    // classroom-based against a total of 12.00 is a finding, 12.00 against 12.00 is none. An even
    // line is held against the odd line just before it, once in column A and once in column B. The
    // names can't be built by putting "Class" in front of the total's column, because line A-14
    // shortens its classroom columns to "ClassNPSLCI...", so every pair is spelled out. The table
    // is static, built on the first call and shared by later ones.
    static const RuleTable rules({
        {"A-2", "A", "E",
         "ClassCountyCommunitySchoolsElemantary > CountyCommunitySchoolsElemantary",
         "ClassCountyCommunitySchoolsElemantary", "Classroom-based ADA included in line A-1",
         "Line A-2 must be less than or equal to line A-1"},
        {"A-2", "B", "E", "ClassCountyCommunitySchoolsHigh > CountyCommunitySchoolsHigh",
         "ClassCountyCommunitySchoolsHigh", "Classroom-based ADA included in line A-1",
         "Line A-2 must be less than or equal to line A-1"},
        {"A-4", "A", "E", "ClassSpecialDayClassElementary > SpecialDayClassElementary",
         "ClassSpecialDayClassElementary", "Classroom-based ADA included in line A-3",
         "Line A-4 must be less than or equal to line A-3"},
        {"A-4", "B", "E", "ClassSpecialDayClassHigh > SpecialDayClassHigh",
         "ClassSpecialDayClassHigh", "Classroom-based ADA included in line A-3",
         "Line A-4 must be less than or equal to line A-3"},
        {"A-6", "A", "E",
         "ClassSpecialDayClassExtendedYearElementary > SpecialDayClassExtendedYearElementary",
         "ClassSpecialDayClassExtendedYearElementary", "Classroom-based ADA included in line A-5",
         "Line A-6 must be less than or equal to line A-5"},
        {"A-6", "B", "E", "ClassSpecialDayClassExtendedYearHigh > SpecialDayClassExtendedYearHigh",
         "ClassSpecialDayClassExtendedYearHigh", "Classroom-based ADA included in line A-5",
         "Line A-6 must be less than or equal to line A-5"},
        {"A-8", "A", "E", "ClassSpEdNpNs56366Elem > SpEdNpNs56366Elem", "ClassSpEdNpNs56366Elem",
         "Classroom-based ADA included in line A-7",
         "Line A-8 must be less than or equal to line A-7"},
        {"A-8", "B", "E", "ClassSpEdNpNs56366High > SpEdNpNs56366High", "ClassSpEdNpNs56366High",
         "Classroom-based ADA included in line A-7",
         "Line A-8 must be less than or equal to line A-7"},
        {"A-10", "A", "E", "ClassSpEdExtYr56366Elem > SpEdExtYr56366Elem",
         "ClassSpEdExtYr56366Elem", "Classroom-based ADA included in line A-9",
         "Line A-10 must be less than or equal to line A-9"},
        {"A-10", "B", "E", "ClassSpEdExtYr56366High > SpEdExtYr56366High",
         "ClassSpEdExtYr56366High", "Classroom-based ADA included in line A-9",
         "Line A-10 must be less than or equal to line A-9"},
        {"A-12", "A", "E",
         "ClassNonPublicSchoolsLicensedChildrenInstitutionElementary > "
         "NonPublicSchoolsLicensedChildrenInstitutionElementary",
         "ClassNonPublicSchoolsLicensedChildrenInstitutionElementary",
         "Classroom-based ADA included in line A-11",
         "Line A-12 must be less than or equal to line A-11"},
        {"A-12", "B", "E",
         "ClassNonPublicSchoolsLicensedChildrenInstitutionHigh > "
         "NonPublicSchoolsLicensedChildrenInstitutionHigh",
         "ClassNonPublicSchoolsLicensedChildrenInstitutionHigh",
         "Classroom-based ADA included in line A-11",
         "Line A-12 must be less than or equal to line A-11"},
        {"A-14", "A", "E",
         "ClassNPSLCIElementaryExtended > "
         "NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended",
         "ClassNPSLCIElementaryExtended", "Classroom-based ADA included in line A-13",
         "Line A-14 must be less than or equal to line A-13"},
        {"A-14", "B", "E",
         "ClassNPSLCIHighExtended > NonPublicSchoolsLicensedChildrenInstitutionHighExtended",
         "ClassNPSLCIHighExtended", "Classroom-based ADA included in line A-13",
         "Line A-14 must be less than or equal to line A-13"},
    });
    return rules;
}

}  // namespace

// The result is what RunRuleSet returns; the lambda only adds findings through ctx. It works row
// by row and keeps no running sums, unlike the allocation check of the block grant record.
RecordsetPtr ValidateATTCOECHCCSE(const RecordsetPtr& CurrentValues,
                                  const ParamCollectionPtr& Params) {
    return RunRuleSet({}, CurrentValues, Params, [](RuleSetContext& ctx) {
        ado::Recordset& rows = ctx.CurrentValues();
        // Bound once, ahead of the loop, and the same binding is applied on every row.
        const RuleTable::Bound bound(classroomRules(), rows);
        // Only the field objects are taken here. Their values are read when a finding is made, as
        // an ADO field follows the recordset's current row; copying the values at this point would
        // give all findings the residence of one row.
        const ado::Field resCounty = rows["RES_COUNTY_ID"];
        const ado::Field resDistrict = rows["RES_SCHOOL_DISTRICT_ID"];
        // Keys stays at its default, where the block grant check sets KeyFields::None to leave the
        // key values out.
        RuleTable::Options options;
        // Runs after a finding is added, while the error recordset still stands on it. Rows differ
        // by district of residence, so without these two ids the same line failing for two
        // residences could not be told apart.
        options.AfterFinding = [&] {
            ctx.Errors().setValue("Res_County_ID", resCounty.Value());
            ctx.Errors().setValue("Res_School_District_ID", resDistrict.Value());
        };
        // One row cannot make up for another: with 5 against 4 on one row and 3 against 10 on the
        // next, the first is still a finding, although the sums, 8 against 14, would pass.
        ctx.ForEachRow([&] { bound.Apply(ctx, options); });
    });
}

}  // namespace validate
