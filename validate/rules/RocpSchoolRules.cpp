// Edit checks of the small high schools of a ROC/P (RocpSchool: each school's lines, then the
// concurrently enrolled ADA of all schools against line B-1 of the county office's or district's
// attendance) and of the county office revenue limit form O (COUNTYREVENUELIMITFORMO: its
// enrollment against the community school ADA of the county office and its charter schools).

#include <optional>
#include <string>

#include "ado/Recordset.h"
#include "validate/front/GeneralRoutines.h"
#include "validate/front/RuleSets.h"
#include "validate/front/RuleTable.h"
#include "vb/Conversion.h"
#include "vb/Err.h"
#include "vb/Strings.h"

namespace validate {

namespace {

constexpr const char* kSmallHighSchoolAda = "Total Grades 9-12 ADA in the small high school";
constexpr const char* kConcurrentlyEnrolled =
    "Concurrently enrolled ROC/P ADA in the small high school";

// The community school lines summed on both attendance records.
constexpr const char* kCommunitySchools[] = {
    "CommunitySchoolsPupilsElementary1", "CommunitySchoolsPupilsHigh1",
    "CommunitySchoolsPupilsElementary2", "CommunitySchoolsPupilsHigh2",
    "CommunitySchoolsPupilsElementary3", "CommunitySchoolsPupilsHigh3"};

// The county office's or a charter program's community school ADA for the key, as SUM of the six
// lines gives it: a record with a Null line adds nothing, and no such record gives Null.
Amount communitySchoolAda(RuleSetContext& ctx, const char* table, const vb::VariantArray& key) {
    std::string select;
    for (const char* column : kCommunitySchools)
        select += std::string(select.empty() ? "" : ", ") + column;
    const auto records = ctx.Query("SELECT " + select + " FROM " + table +
                                       " WHERE county_id = ? and school_district_id = ? and "
                                       "period_id = ? and Fiscal_Year = ?",
                                   key);
    return TotalOfRows(*records, {std::begin(kCommunitySchools), std::end(kCommunitySchools)});
}

}  // namespace

std::shared_ptr<ado::Recordset> ValidateROCPSCHOOL(
    const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr& Params) {
    return RunRuleSet({"RocpSchool"}, CurrentValues, Params, [](RuleSetContext& ctx) {
        static const RuleTable schoolRules({
            {"A-2", "A", "E", "TotalGrades9to12ADASmallHighSchool = 0",
             "TotalGrades9to12ADASmallHighSchool", kSmallHighSchoolAda,
             "Total Grades 9-12 ADA cannot equal zero"},
            {"A-3", "A", "E", "ConcurrentlyEnrolledAnnualROCPADASmallHighSchool = 0",
             "ConcurrentlyEnrolledAnnualROCPADASmallHighSchool", kConcurrentlyEnrolled,
             "Concurrently enrolled ROC/P ADA cannot equal zero"},
            {"A-4", "A", "E", "NumberROCPCertifiedEmployeesSmallHighSchool = 0",
             "NumberROCPCertifiedEmployeesSmallHighSchool",
             "Number of ROC/P Full-time equivalent certificated employees at the small high "
             "school",
             "Number of ROC/P Full-time equivalent certificated employees cannot equal zero"},
            {"A-2", "A", "E", "TotalGrades9to12ADASmallHighSchool > 350",
             "TotalGrades9to12ADASmallHighSchool", kSmallHighSchoolAda,
             "ADA must be less than or equal to 350"},
        });

        ado::Recordset& rows = ctx.CurrentValues();
        rows.MoveFirst();
        if (!ctx.Params()) throw vb::Err(vb::errnum::ObjectNotSet);
        const std::string userGroup = vb::UCase(vb::CStr(ctx.Params()->Item("UserGroup")));

        // Line B-1 of the county office's attendance or of the district's. Any other group has no
        // table to read: the statement fails and the check ends in its handler row.
        std::string lookUp;
        if (userGroup == "COUNTY")
            lookUp = "SELECT ROCPHigh FROM AttCoe";
        else if (userGroup == "SCHOOL DISTRICT")
            lookUp = "SELECT HIGH_REG_OCCU_ADA FROM ATT_SD";
        const vb::VariantArray keys = ctx.KeyValues();
        const auto attendance = ctx.Query(lookUp +
                                              "\rWHERE Fiscal_Year = ?\rAND Period_ID= ?\rAND "
                                              "County_ID=?\rAND School_District_ID=?\rORDER BY "
                                              "School_ID",
                                          {keys[0], keys[1], keys[2], keys[3]});
        const Amount lineB1 = IsEmpty(*attendance) ? Amount(vb::Decimal())
                                                   : AmountOf(attendance->Fields().Item(0).Value());

        // Each finding names its school.
        const RuleTable::Bound bound(schoolRules, rows);
        Amount enrolled = vb::Decimal();
        ctx.ForEachRow([&] {
            bound.Apply(ctx);
            AddAmount(enrolled, rows.Value("ConcurrentlyEnrolledAnnualROCPADASmallHighSchool"));
        });
        rows.MoveFirst();
        if (enrolled && lineB1 && *lineB1 < *enrolled) {
            ctx.Report(
                {"A-3", "A", kError, "ConcurrentlyEnrolledAnnualROCPADASmallHighSchool",
                 kConcurrentlyEnrolled,
                 userGroup == "COUNTY"
                     ? "The sum of concurrently enrolled ROC/P ADA in all small high schools "
                       "must be less than or equal to line B-1 of Attendance COE"
                     : "The sum of concurrently enrolled ROC/P ADA in all small high schools "
                       "must be less than or equal to line B-1 of Attendance School "
                       "District"});
        }
    });
}

std::shared_ptr<ado::Recordset> ValidateCOUNTYREVENUELIMITFORMO(
    const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr& Params) {
    // Its connection comes before its error recordset, and its failure row stands on line C-6.
    static constexpr RuleSetFrame kFrame{
        .HandlerLabel = "COUNTYREVENUELIMITFORMO", .HandlerLine = "C-6", .ConnectionFirst = true};
    return RunRuleSet(kFrame, CurrentValues, Params, [](RuleSetContext& ctx) {
        const vb::VariantArray keys = ctx.KeyValues();
        const vb::VariantArray key = {keys[2], keys[3], keys[1], keys[0]};
        const Amount coe = communitySchoolAda(ctx, "AttCoe", key);
        const Amount charters = communitySchoolAda(ctx, "scics", key);
        vb::Decimal total = coe.value_or(vb::Decimal());
        if (charters) total = total + *charters;

        ado::Recordset& rows = ctx.CurrentValues();
        rows.MoveFirst();
        const Amount enrollment = AmountOf(rows.Value("TRESKCOE"));
        if (enrollment && *enrollment < total) {
            ctx.Report(
                {"A-2", "A", kWarning, "TRESKCOE",
                 "TRESK COE Community School Enrollment, October Prior Year",
                 "Line A-2 must be greater than or equal to the sum of ADA reported on lines "
                 "A-4, A-5 and A-6 of Attendance COE and A-7, A-9 and A-11 of Attendance "
                 "COE Charter School - Revenue Limit"});
        }
    });
}

}  // namespace validate
