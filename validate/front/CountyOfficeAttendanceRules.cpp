// Edit checks of the county office's own attendance record (ATTCOE) and of its adult education
// allocations (AECOE, whose total must equal line B-4 of the record). Neither has a handler: a
// failure ends the whole check.

#include <optional>
#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "validate/front/GeneralRoutines.h"
#include "validate/front/RuleSets.h"
#include "validate/front/RuleTable.h"
#include "vb/Conversion.h"

namespace validate {

namespace {

// Both entry points below pass this empty frame, in line with the empty error label the dispatch
// lists for each of them.
constexpr RuleSetFrame kNoHandler{};

// The text is appended directly to a table name, so its leading blank is needed. The five
// placeholders are bound by position and must keep the order and number of the values from
// KeyValues().
constexpr const char* kKeyCondition =
    " WHERE Fiscal_Year = ? AND Period_ID=? AND County_ID=? AND School_District_ID=? AND "
    "School_ID=?";

// These labels are shared by several findings. kAdults, for instance, names line B-4 both in the
// rule table and in the allocation check of ValidateATTCOE, so a change of wording here reaches
// both.
const char* const kAdults = "Adults [E.C. 52616.21]";
const char* const kFifth = "5th hour ADA";
const char* const kSixth = "6th hour ADA";
const char* const kEighth = "Pupil Hours for 8th hour";
const char* const kSeventh = "Pupil Hours for 7th hour";
const char* const kIncludedRocp = "ROC/P ADA included in line B-1";
const char* const kIncludedAdults = "Adults ADA included in line B-4";
const char* const kIndStudy =
    "ADA for Students on Full-Time Independent Study included in section A";

// In each row column A goes with the Elementary fields and column B with the High fields. Some
// rules on one line can fire together and then differ in the field name: with 0 on line A-17 and 5
// on line A-18, both 5 > 0 and the "8th without 7th" rule hold, reported as
// Th8hourADAElementary(1) and Th8hourADAElementary. Keep the suffixes when adding or merging
// rules. Because a Null makes a sum Null, one Null among the ten terms of a C-6 rule keeps that
// rule from firing.
const RuleTable& attCoeRules() {
    static const RuleTable table({
        {"A-13", "A", "E", "Th5hourADAElementary1 > MandatoryExpelledPupilsElementary",
         "Th5hourADAElementary1", kFifth, "Line A-13 must be less than or equal to line A-11"},
        {"A-13", "B", "E", "Th5hourADAHigh1 > MandatoryExpelledPupilsHigh", "Th5hourADAHigh1",
         kFifth, "Line A-13 must be less than or equal to line A-11"},
        {"A-15", "A", "E", "Th5hourADAElementary2 > AllOtherPupilsElementary",
         "Th5hourADAElementary2", kFifth, "Line A-15 must be less than or equal to line A-12"},
        {"A-15", "B", "E", "Th5hourADAHigh2 > AllOtherPupilsHigh", "Th5hourADAHigh2", kFifth,
         "Line A-15 must be less than or equal to line A-12"},
        {"A-14", "A", "E", "Th6hourADAElementary1 > Th5hourADAElementary1", "Th6hourADAElementary1",
         kSixth, "Line A-14 must be less than or equal to line A-13"},
        {"A-14", "B", "E", "Th6hourADAHigh1 > Th5hourADAHigh1", "Th6hourADAHigh1", kSixth,
         "Line A-14 must be less than or equal to line A-13"},
        {"A-16", "A", "E", "Th6hourADAElementary2 > Th5hourADAElementary2", "Th6hourADAElementary2",
         kSixth, "Line A-16 must be less than or equal to line A-15"},
        {"A-16", "B", "E", "Th6hourADAHigh2 > Th5hourADAHigh2", "Th6hourADAHigh2", kSixth,
         "Line A-16 must be less than or equal to line A-15"},
        {"A-18", "A", "E", "Th8hourADAElementary > Th7hourADAElementary", "Th8hourADAElementary(1)",
         kEighth, "Line A-18 must be less than or equal to line A-17"},
        {"A-17", "A", "E",
         "Th7hourADAElementary > 0 AND Th6hourADAElementary1 + Th6hourADAElementary2 = 0",
         "Th7hourADAElementary(2)", kSeventh,
         "6th Hour Elementary ADA must be reported on line A-14 or A-16 to report 7th Hour Pupil "
         "Hours on line A-17"},
        {"A-18", "B", "E", "Th8hourADAHigh > Th7hourADAHigh", "Th8hourADAHigh(1)", kEighth,
         "Line A-18 must be less than or equal to line A-17"},
        {"A-17", "B", "E", "Th7hourADAHigh > 0 AND Th6hourADAHigh1 + Th6hourADAHigh2 = 0",
         "Th7hourADAHigh(2)", kSeventh,
         "6th Hour High ADA must be reported on line A-14 or A-16 to report 7th Hour Pupil Hours "
         "on line A-17"},
        {"A-18", "A", "E", "Th8hourADAElementary > 0 AND Th7hourADAElementary = 0",
         "Th8hourADAElementary", kEighth,
         "Elementary 7th Hour Pupil Hours must be reported on line A-17 to report 8th Hour Pupil "
         "Hours on line A-18"},
        {"A-18", "B", "E", "Th8hourADAHigh > 0 AND Th7hourADAHigh = 0", "Th8hourADAHigh", kEighth,
         "High 7th Hour Pupil Hours must be reported on line A-17 to report 8th Hour Pupil Hours "
         "on line A-18"},
        {"B-1", "B", "E", "ROCPHigh = 0 AND ADAIncludedROCPHigh > 0", "ROCPHigh",
         "Regional Occupational Centers/Programs (Use divisors 85/135/175)",
         "You must have ROC/P ADA on line B-1 to enter ROC/P ADA on line B-5"},
        {"B-5", "B", "E", "ROCPHigh < ADAIncludedROCPHigh", "ADAIncludedROCPHigh(1)", kIncludedRocp,
         "Line B-5 must be less than or equal to line B-1"},
        {"B-5", "B", "W", "ROCPHigh > 0 AND ADAIncludedROCPHigh = 0", "ADAIncludedROCPHigh(2)",
         kIncludedRocp, "If you have ROC/P ADA included in line B-1 to report, do so on line B-5"},
        {"B-4", "B", "E", "AdultsHigh = 0 AND ADAIncludedAdultsHigh > 0", "AdultsHigh", kAdults,
         "You must have ADA reported on line B-4 to enter ADA on line B-6.  Use the Adult Ed. "
         "Allocation button to enter Adult Education ADA into line B-4"},
        {"B-6", "B", "E", "AdultsHigh < ADAIncludedAdultsHigh", "ADAIncludedAdultsHigh(1)",
         kIncludedAdults, "Line B-6 must be less than or equal to line B-4"},
        {"B-6", "B", "W", "AdultsHigh > 0 AND ADAIncludedAdultsHigh = 0",
         "ADAIncludedAdultsHigh(2)", kIncludedAdults,
         "If you have Adults ADA included in line B-4 to report, do so on line B-6"},
        {"C-6", "A", "E",
         "ADAStudentsonFulltimeIndependentStudyElementary > CountySchoolTuitionFundElementary + "
         "JuvenileHallsHomesCampsElementary + CountyGroupHomeInstitutionPupilsElementary + "
         "CommunitySchoolsPupilsElementary1 + CommunitySchoolsPupilsElementary2 + "
         "CommunitySchoolsPupilsElementary3 + OpportunitySchoolsElementary + "
         "SpecializedSchoolsElementary + TechAGNationalResourceElementary + "
         "ADAStudentsOrvSafeElementary",
         "ADAStudentsonFulltimeIndependentStudyElementary", kIndStudy,
         "Line C-6 Elementary Independent Study ADA cannot exceed the sum of ADA reported on lines "
         "A-1 to A-10"},
        {"C-6", "B", "E",
         "ADAStudentsonFulltimeIndependentStudyHigh > CountySchoolTuitionFundHigh + "
         "JuvenileHallsHomesCampsHigh + CountyGroupHomeInstitutionPupilsHigh + "
         "CommunitySchoolsPupilsHigh1 + CommunitySchoolsPupilsHigh2 + "
         "CommunitySchoolsPupilsHigh3 + OpportunitySchoolsHigh + SpecializedSchoolsHigh + "
         "TechAGNationalResourceHigh + ADAStudentsOrvSafeHigh",
         "ADAStudentsonFulltimeIndependentStudyHigh", kIndStudy,
         "Line C-6 High School Independent Study ADA cannot exceed the sum of ADA reported on "
         "lines A-1 to A-10"},
    });
    // The table is a function-local static, built on the first call and shared by later ones, so
    // the returned reference stays valid for the callers.
    return table;
}

// Whether the adult education allocations disagree with line B-4.
bool allocationsDisagree(const std::shared_ptr<ado::Recordset>& allocations,
                         const vb::Variant& adultsHigh) {
    // A Null on line B-4 cannot be compared, so this check stays silent; ValidateAECOE reports
    // that case with a message of its own.
    const auto adults = AmountOf(adultsHigh);
    if (!adults) return false;
    // The total as SUM gives it: Null without a non-Null allocation.
    Amount total;
    // Item(0) is ADA, the single column the query selects. Null allocations are skipped: 10.5,
    // Null and 4.5 total 15, which agrees with a B-4 of 15.
    for (; !allocations->IsEOF(); allocations->MoveNext())
        AddToTotal(total, AmountOf(allocations->Fields().Item(0).Value()));
    // The total is empty when there are no allocations or only Null ones. That disagrees with a
    // B-4 of 3 but not with a B-4 of 0, so an office without adult education gets no finding.
    if (!total) return adults->sign() > 0;
    return !(*total == *adults);
}

}  // namespace

// Compares the stored allocations with the attendance record being checked, then applies the rule
// table. The allocation finding therefore comes before those of the table, and a failure while
// reading the allocations leaves the table unapplied.
std::shared_ptr<ado::Recordset> ValidateATTCOE(const std::shared_ptr<ado::Recordset>& CurrentValues,
                                               const ParamCollectionPtr& Params) {
    return RunRuleSet(kNoHandler, CurrentValues, Params, [](RuleSetContext& ctx) {
        ado::Recordset& record = ctx.CurrentValues();
        // The allocations are added here as exact decimals rather than by the database.
        const auto allocations =
            ctx.Query(std::string("SELECT ADA FROM AeCoe") + kKeyCondition, ctx.KeyValues());
        if (allocationsDisagree(allocations, record.Value("AdultsHigh"))) {
            // The field name is ADA, while the B-4 rule in the table uses AdultsHigh, so the two
            // findings on this line remain distinct.
            ctx.Report({"B-4", "B", kError, "ADA", kAdults,
                        "The sum of Adult Education allocations must equal line B-4"});
        }
        attCoeRules().Apply(ctx);
    });
}

// The reverse of ValidateATTCOE: here the allocations are the rows being checked and line B-4 is
// read from the stored record.
std::shared_ptr<ado::Recordset> ValidateAECOE(const std::shared_ptr<ado::Recordset>& CurrentValues,
                                              const ParamCollectionPtr& Params) {
    return RunRuleSet(kNoHandler, CurrentValues, Params, [](RuleSetContext& ctx) {
        ado::Recordset& rows = ctx.CurrentValues();
        // Remembers where the caller's recordset stands, since the loop below moves it to the end.
        RowPosition position(rows);
        const auto record = ctx.Query(std::string("SELECT AdultsHigh FROM ATTCOE") + kKeyCondition,
                                      ctx.KeyValues());
        // A Null allocation makes the total Null from then on.
        Amount total = vb::Decimal();
        // The sum starts at zero because an empty one could never take a value. Unlike the check
        // in ValidateATTCOE, rows of 2, Null and 3 give Null here, not 5, and the mismatch test is
        // then skipped.
        for (; !rows.IsEOF(); rows.MoveNext()) AddAmount(total, rows.Value("Ada"));
        // The position is put back before anything is reported, so Report runs with the recordset
        // on its original row.
        position.Restore();

        // At most one message is chosen, and the order of the tests matters: AdultsHigh may be
        // read only once a row is known to exist, and adults may be dereferenced only once it is
        // known not to be Null. With a total of 12 and a B-4 of 12.5 the last branch applies; a
        // null pointer at the end means no finding.
        const char* message = nullptr;
        if (IsEmpty(*record)) {
            message = "Attendance COE must be saved prior to validating Adult Education COE";
        } else if (const auto adults = AmountOf(record->Value("AdultsHigh")); !adults) {
            message = "There must be valid adult attendance in Attendance COE line B-4";
        } else if (total && !(*total == *adults)) {
            message = "The sum of Adult Education Allocations must equal Attendance COE line B-4";
        }
        if (message) ctx.Report({"A-1", "A", kError, "ADA", "Adult Education ADA", message});
    });
}

}  // namespace validate
