// Edit check of the charter revenue-limit attendance record (ATT_CS_RL), on the row the dispatch
// stands on. Section C (days of operation and the ADA of each track) is checked at Annual, and in
// any period for a school that ceased operation: a single track by its days, multiple tracks by
// their sums against section A and by each track's own lines. Section A's classroom-based lines
// and cumulative enrollment are checked in every period.

#include <array>
#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "validate/front/GeneralRoutines.h"
#include "validate/front/RuleSets.h"
#include "validate/front/RuleTable.h"
#include "vb/Conversion.h"

namespace validate {

namespace {

constexpr std::array<const char*, 5> kTracks = {"A", "B", "C", "D", "E"};

constexpr const char* kSchoolDays = "Number of school days from July 1 through June 30";
constexpr const char* kSchoolDaysMessage =
    "Number of school days cannot equal zero nor exceed the number of days in a year";

// ---- track sums: the five track columns of a C line against the section A lines it stands for

struct TrackSum {
    const char* Line;  // within section C
    const char* Base;  // the track columns are a track letter followed by it
    std::vector<const char*> SectionA;
    const char* Lines;  // the section A lines as the message names them
    const char* FieldName;
    const char* Caption;
};

class TrackSumRule {
  public:
    explicit TrackSumRule(const TrackSum& sum) : sum_(sum), when_(conditionOf(sum)) {}

    // The track columns are read from `tracks`, the section A columns from `sectionA`.
    void Apply(RuleSetContext& ctx, ado::Recordset& tracks, ado::Recordset& sectionA,
               const std::string& suffix) const {
        const std::vector<std::string>& columns = when_.Columns();
        std::vector<vb::Variant> values;
        values.reserve(columns.size());
        // The condition names the five track columns first.
        for (size_t i = 0; i < columns.size(); ++i)
            values.push_back((i < kTracks.size() ? tracks : sectionA).Value(columns[i]));
        if (when_.Evaluate(values) != Tri::True) return;
        const std::string line = std::string("C-") + sum_.Line;
        const std::string message = "The sum of ADA reported on line " + line +
                                    " for all Tracks must equal the the ADA on " + sum_.Lines;
        ctx.Report({line, "A", kError, sum_.FieldName, sum_.Caption, message}, KeyFields::Copy,
                   suffix);
    }

  private:
    static std::string conditionOf(const TrackSum& sum) {
        std::string text;
        for (const char* track : kTracks) {
            if (!text.empty()) text += " + ";
            text += std::string(track) + sum.Base;
        }
        text += " <>";
        for (size_t i = 0; i < sum.SectionA.size(); ++i)
            text += std::string(i ? " + " : " ") + sum.SectionA[i];
        return text;
    }

    const TrackSum& sum_;
    Condition when_;
};

constexpr const char* kClassroomBased = "Classroom-based";
constexpr const char* kSpecialDayClass = "Special Day Class";
constexpr const char* kGradesKto12 = "Grades K - 12";
constexpr const char* kNonpublic = "Special Education Nonpublic Nonsectarian Schools ADA";
constexpr const char* kClassroomAda = "Classroom-based ADA";
constexpr const char* kExtendedYear = "Extended Year Special Education ADA";

// The lines reported at P-2: at P-2 and Annual their section A sums come from the stored P-2 row.
const std::vector<TrackSum> kSecondPeriodSums = {
    {"3",
     "AdaKto12Res",
     {"Elem_RegSchl_kinder", "ELEM_REGSCHL_GRADE1TO3", "ELEM_REGSCHL_GRADE4TO6",
      "ELEM_REGSCHL_GRADE7TO8", "HIGH_REGSCHL_GRADE9TO12"},
     "lines A-1 + A-3 + A-5 + A-7 + A-9",
     "AAdaKto12Res(1)",
     kGradesKto12},
    {"4",
     "ClassAdaKto12Res",
     {"AdaClassEK", "AdaClassE1to3", "AdaClassE4to6", "AdaClassE7to8", "AdaClassH9to12"},
     "lines A-2 + A-4 + A-6 + A-8 + A-10",
     "AClassAdaKto12Res(1)",
     kClassroomBased},
    {"5",
     "AdaSdcRes",
     {"ELEM_SP_ED_SP_DAY_CLASS", "HIGH_SP_ED_SP_DAY_CLASS"},
     "line A-11",
     "AAdaSdcRes(1)",
     kSpecialDayClass},
    {"6",
     "ClassAdaSdcRes",
     {"AdaSpEdDayClassE", "AdaSpEdDayClassH"},
     "line A-12",
     "AClassAdaSdcRes(1)",
     kClassroomBased},
    {"11",
     "AdaKto12NRes",
     {"NRES_ELEM_KINDER", "NRES_ELEM_GRADE1TO3", "NRES_ELEM_GRADE4TO6", "NRES_ELEM_GRADE7TO8",
      "NRES_HIGH_GRADE9TO12"},
     "lines A-26 + A-28 + A-30 + A-32 + A-34",
     "AAdaKto12NRes(1)",
     kGradesKto12},
    {"12",
     "ClassAdaKto12NRes",
     {"AdaNonResClassEK", "AdaNonResClassE1to3", "AdaNonResClassE4to6", "AdaNonResClassE7to8",
      "AdaNonResClassH9to12"},
     "lines A-27 + A-29 + A-31 + A-33 + A-35",
     "AClassAdaKto12NRes(1)",
     kClassroomBased},
    {"13",
     "AdaSdcNRes",
     {"TotSpEdSDCElem", "TotSpEdSDCHigh"},
     "line A-36",
     "AAdaSdcNRes(1)",
     kSpecialDayClass},
    {"14",
     "ClassAdaSdcNRes",
     {"ClassTotSpEdSDCElem", "ClassTotSpEdSDCHigh"},
     "line A-37",
     "AClassAdaSdcNRes(1)",
     kClassroomBased},
};

// The lines reported at Annual, compared within the row. C-10 and C-18 lose the "A" of "Ada" in
// their field names.
const std::vector<TrackSum> kAnnualSums = {
    {"7",
     "AdaNpsRes",
     {"ELEM_SP_ED_NONPUB_56366", "HIGH_SP_ED_NONPUB_56366", "ELEM_SP_ED_NONPUB_56836",
      "HIGH_SP_ED_NONPUB_56836"},
     "lines A-13 + A-15",
     "AAdaNpsRes(1)",
     kNonpublic},
    {"8",
     "ClassAdaNpsRes",
     {"AdaSpEdNps56366E", "AdaSpEdNps56366H", "AdaSpEdNps56836E", "AdaSpEdNps56836H"},
     "lines A-14 + A-16",
     "AClassAdaNpsRes(1)",
     kClassroomAda},
    {"9",
     "AdaExYrRes",
     {"SpDayElem", "SpDayHigh", "ExtYrNpNSElem", "ExtYrNpNSHigh", "ExtYrNpNS1Elem",
      "ExtYrNpNS1High"},
     "lines A-17 + A-19 + A-21",
     "AAdaExYrRes(1)",
     kExtendedYear},
    {"10",
     "ClassAdaExYrRes",
     {"ClassSpDayElem", "ClassSpDayHigh", "ClassExtYrNpNSElem", "ClassExtYrNpNSHigh",
      "ClassExtYrNpNS1Elem", "ClassExtYrNpNS1High"},
     "lines A-18 + A-20 + A-22",
     "AClassdaExYrRes(1)",
     kClassroomAda},
    {"15",
     "AdaNpsNRes",
     {"TotSpEdNPNS56366Elem", "TotSpEdNPNS56366High", "TotSpEdNPNS56836Elem",
      "TotSpEdNPNS56836High"},
     "lines A-38 + A-40",
     "AAdaNpsNRes(1)",
     kNonpublic},
    {"16",
     "ClassAdaNpsNRes",
     {"ClassTotSpEdNPNS56366Elem", "ClassTotSpEdNPNS56366High", "ClassTotSpEdNPNS56836Elem",
      "ClassTotSpEdNPNS56836High"},
     "lines A-39 + A-41",
     "AClassAdaNpsNRes(1)",
     kClassroomAda},
    {"17",
     "AdaExYrNRes",
     {"SpDayNRElem", "SpDayNRHigh", "ExtYrNpNSNRElem", "ExtYrNpNSNRHigh", "ExtYrNpNS1NRElem",
      "ExtYrNpNS1NRHigh"},
     "lines A-42 + A-44 + A-46",
     "AAdaExYrNRes(1)",
     kExtendedYear},
    {"18",
     "ClassAdaExYrNRes",
     {"ClassSpDayNRElem", "ClassSpDayNRHigh", "ClassExtYrNpNSNRElem", "ClassExtYrNpNSNRHigh",
      "ClassExtYrNpNS1NRElem", "ClassExtYrNpNS1NRHigh"},
     "lines A-43 + A-45 + A-47",
     "AClassdaExYrNRes(1)",
     kClassroomAda},
};

std::vector<TrackSumRule> rulesOf(const std::vector<TrackSum>& sums) {
    std::vector<TrackSumRule> rules;
    rules.reserve(sums.size());
    for (const TrackSum& sum : sums) rules.emplace_back(sum);
    return rules;
}

// ---- each track's classroom-based lines against their totals

struct TrackPair {
    const char* Line;
    const char* ClassBase;
    const char* TotalBase;
};

constexpr TrackPair kTrackPairs[] = {
    {"4", "ClassAdaKto12Res", "AdaKto12Res"},    {"6", "ClassAdaSdcRes", "AdaSdcRes"},
    {"8", "ClassAdaNpsRes", "AdaNpsRes"},        {"10", "ClassAdaExYrRes", "AdaExYrRes"},
    {"12", "ClassAdaKto12NRes", "AdaKto12NRes"}, {"14", "ClassAdaSdcNRes", "AdaSdcNRes"},
    {"16", "ClassAdaNpsNRes", "AdaNpsNRes"},     {"18", "ClassAdaExYrNRes", "AdaExYrNRes"},
};

// Track A's eight rules first, then track B's, ...
std::vector<Rule> perTrackRules() {
    std::vector<Rule> rules;
    for (const char* track : kTracks) {
        for (const TrackPair& p : kTrackPairs) {
            const std::string line = std::string("C-") + p.Line;
            const std::string total = "C-" + std::to_string(std::stoi(p.Line) - 1);
            const std::string classColumn = std::string(track) + p.ClassBase;
            rules.push_back({line, "A", "E", classColumn + " > " + track + p.TotalBase, classColumn,
                             "Classroom-based ADA included in line " + total,
                             "Line " + line + " must be less than or equal to line " + total +
                                 " for Track " + track});
        }
    }
    return rules;
}

// ---- section A

struct ClassroomLine {
    int Line;
    const char* Column;
    const char* ClassColumn;
    const char* TotalColumn;
};

// Where a line has both, the elementary member comes first.
constexpr ClassroomLine kClassroomLines[] = {
    {2, "A", "AdaClassEK", "ELEM_REGSCHL_kinder"},
    {4, "A", "AdaClassE1to3", "ELEM_REGSCHL_GRADE1TO3"},
    {6, "A", "AdaClassE4to6", "ELEM_REGSCHL_GRADE4TO6"},
    {8, "A", "AdaClassE7to8", "ELEM_REGSCHL_GRADE7TO8"},
    {10, "B", "AdaClassH9to12", "HIGH_REGSCHL_GRADE9TO12"},
    {12, "A", "AdaSpEdDayClassE", "ELEM_SP_ED_SP_DAY_CLASS"},
    {12, "B", "AdaSpEdDayClassH", "HIGH_SP_ED_SP_DAY_CLASS"},
    {14, "A", "AdaSpEdNps56366E", "ELEM_SP_ED_NONPUB_56366"},
    {14, "B", "AdaSpEdNps56366H", "HIGH_SP_ED_NONPUB_56366"},
    {16, "A", "AdaSpEdNps56836E", "ELEM_SP_ED_NONPUB_56836"},
    {16, "B", "AdaSpEdNps56836H", "HIGH_SP_ED_NONPUB_56836"},
    {18, "A", "ClassSpDayElem", "SpDayElem"},
    {18, "B", "ClassSpDayHigh", "SpDayHigh"},
    {20, "A", "ClassExtYrNpNSElem", "ExtYrNpNSElem"},
    {20, "B", "ClassExtYrNpNSHigh", "ExtYrNpNSHigh"},
    {22, "A", "ClassExtYrNpNS1Elem", "ExtYrNpNS1Elem"},
    {22, "B", "ClassExtYrNpNS1High", "ExtYrNpNS1High"},
    {27, "A", "AdaNonResClassEK", "NRES_ELEM_kinder"},
    {29, "A", "AdaNonResClassE1to3", "NRES_ELEM_GRADE1TO3"},
    {31, "A", "AdaNonResClassE4to6", "NRES_ELEM_GRADE4TO6"},
    {33, "A", "AdaNonResClassE7to8", "NRES_ELEM_GRADE7TO8"},
    {35, "B", "AdaNonResClassH9to12", "NRES_HIGH_GRADE9TO12"},
    {37, "A", "ClassTotSpEdSDCElem", "TotSpEdSDCElem"},
    {37, "B", "ClassTotSpEdSDCHigh", "TotSpEdSDCHigh"},
    {39, "A", "ClassTotSpEdNPNS56366Elem", "TotSpEdNPNS56366Elem"},
    {39, "B", "ClassTotSpEdNPNS56366High", "TotSpEdNPNS56366High"},
    {41, "A", "ClassTotSpEdNPNS56836Elem", "TotSpEdNPNS56836Elem"},
    {41, "B", "ClassTotSpEdNPNS56836High", "TotSpEdNPNS56836High"},
    {43, "A", "ClassSpDayNRElem", "SpDayNRElem"},
    {43, "B", "ClassSpDayNRHigh", "SpDayNRHigh"},
    {45, "A", "ClassExtYrNpNSNRElem", "ExtYrNpNSNRElem"},
    {45, "B", "ClassExtYrNpNSNRHigh", "ExtYrNpNSNRHigh"},
    {47, "A", "ClassExtYrNpNS1NRElem", "ExtYrNpNS1NRElem"},
    {47, "B", "ClassExtYrNpNS1NRHigh", "ExtYrNpNS1NRHigh"},
};

constexpr const char* kEnrollment =
    "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in section A";
constexpr const char* kNonResidentEnrollment =
    "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in section A (Non-Resident)";

// The classroom-based lines, then the cumulative enrollment (kindergarten counts in no sum).
std::vector<Rule> sectionARules() {
    std::vector<Rule> rules;
    for (const ClassroomLine& l : kClassroomLines) {
        const std::string line = "A-" + std::to_string(l.Line);
        const std::string total = "A-" + std::to_string(l.Line - 1);
        // Lines carry "(2)" in their field names.
        const std::string field = std::string(l.ClassColumn) + (l.Line <= 10 ? "(2)" : "");
        rules.push_back({line, l.Column, "E", std::string(l.ClassColumn) + " > " + l.TotalColumn,
                         field, "Classroom-based ADA included in line " + total,
                         "Line " + line + " must be less than or equal to line " + total});
    }
    const std::vector<Rule> enrollment = {
        {"A-25", "A", "E",
         "ELEM_GRADE1TO12_CUM_ENROLL < ELEM_REGSCHL_GRADE1TO3 + ELEM_REGSCHL_GRADE4TO6 + "
         "ELEM_REGSCHL_GRADE7TO8 + ELEM_SP_ED_SP_DAY_CLASS + ELEM_SP_ED_NONPUB_56366 + "
         "ELEM_SP_ED_NONPUB_56836",
         "ELEM_GRADE1TO12_CUM_ENROLL", kEnrollment,
         "Elementary cumulative enrollment on line A-25 must be greater than or equal to the sum "
         "of the Elementary ADA on lines A-3 + A-5 + A-7 + A-11 + A-13 + A-15"},
        {"A-25", "B", "E",
         "HIGH_GRADE1TO12_CUM_ENROLL < HIGH_REGSCHL_GRADE9TO12 + HIGH_SP_ED_SP_DAY_CLASS + "
         "HIGH_SP_ED_NONPUB_56366 + HIGH_SP_ED_NONPUB_56836",
         "HIGH_GRADE1TO12_CUM_ENROLL", kEnrollment,
         "High cumulative enrollment on line A-25 must be greater than or equal to line A-9 + "
         "A-11 + A-13 + A-15"},
        {"A-50", "A", "E",
         "NRES_ELEM_GRADE1TO12_ENROLL < NRES_ELEM_GRADE1TO3 + NRES_ELEM_GRADE4TO6 + "
         "NRES_ELEM_GRADE7TO8 + TotSpEdSDCElem + TotSpEdNPNS56366Elem + TotSpEdNPNS56836Elem",
         "NRES_ELEM_GRADE1TO12_ENROLL", kNonResidentEnrollment,
         "Elementary cumulative enrollment on line A-50 must be greater than or equal to the sum "
         "of the Elementary ADA on lines A-28 + A-30 + A-32 + A-36 + A-38 + A-40"},
        {"A-50", "B", "E",
         "NRES_HIGH_GRADE1TO12_ENROLL < NRES_HIGH_GRADE9TO12 + TotSpEdSDCHigh + "
         "TotSpEdNPNS56366High + TotSpEdNPNS56836High",
         "NRES_HIGH_GRADE1TO12_ENROLL", kNonResidentEnrollment,
         "High cumulative enrollment on line A-50 must be greater than or equal to line A-34 + "
         "A-36 + A-38 + A-40"},
    };
    rules.insert(rules.end(), enrollment.begin(), enrollment.end());
    return rules;
}

// ---- days of operation of a multi-track school (line C-2)

// A track counts when any of its lines reported at P-2 is above 0 in `secondPeriod` (none: no
// track counts); a counting track needs 1 to 365 days. No track has fewer than 0 or more than
// 365 days, whether it counts or not. One finding for all failing tracks.
void applyTrackDays(RuleSetContext& ctx, ado::Recordset* secondPeriod, bool ceased) {
    const vb::Decimal first = vb::Decimal::fromInt(1);
    const vb::Decimal last = vb::Decimal::fromInt(365);
    bool fails = false;
    for (const char* track : kTracks) {
        const auto days =
            AmountOf(ctx.CurrentValues().Value(std::string(track) + "NumberOfSchDayMT"));
        if (days && (days->sign() < 0 || last < *days)) fails = true;
        if (!secondPeriod) continue;
        bool counts = false;
        for (const TrackSum& sum : kSecondPeriodSums) {
            const auto ada = AmountOf(secondPeriod->Value(std::string(track) + sum.Base));
            if (ada && ada->sign() > 0) counts = true;
        }
        if (counts && days && *days < first) fails = true;
    }
    if (!fails) return;
    ctx.Report({"C-2", "A", kError, "NumberOfSchDayMt", kSchoolDays,
                ceased
                    ? kSchoolDaysMessage
                    : "Number of school days cannot equal zero nor exceed the number of days in "
                      "a year (For each individual Track if any ADA Reported at P-2 > 0), Can be "
                      "Zero if no P-2 ADA Reported"});
}

bool isPeriod(const vb::Variant& period, int32_t value) {
    return vb::Variant::Eq(period, vb::Variant::Long(value)).truthy();
}

// Whether the school ceased operation: an OptionDay above 0. A missing column or a value that
// cannot be compared leaves it clear.
bool ceasedOperation(const std::shared_ptr<ado::Recordset>& CurrentValues) {
    try {
        return CurrentValues &&
               vb::Variant::Gt(CurrentValues->Value("OptionDay"), vb::Variant::Long(0)).truthy();
    } catch (...) {
        return false;
    }
}

void applyMultiTrack(RuleSetContext& ctx, bool annual, bool ceased) {
    static const std::vector<TrackSumRule> secondPeriodRules = rulesOf(kSecondPeriodSums);
    static const std::vector<TrackSumRule> annualRules = rulesOf(kAnnualSums);
    static const RuleTable trackRules(perTrackRules());

    ado::Recordset& row = ctx.CurrentValues();
    const std::string suffix = annual ? " reported for the second period" : "";
    std::shared_ptr<ado::Recordset> stored;
    if (annual || isPeriod(row.Value("Period_ID"), 2)) {
        const vb::VariantArray keys = ctx.KeyValues();
        stored = ctx.Query(
            "SELECT * FROM ATT_CS_RL WHERE Fiscal_Year = ? AND Period_ID= 2 AND County_ID=? AND "
            "School_District_ID=? AND School_ID=?",
            {keys[0], keys[2], keys[3], keys[4]});
        if (IsEmpty(*stored)) stored.reset();
        // Without a stored P-2 row these lines are not compared, and nothing says so.
        if (stored) {
            for (const TrackSumRule& rule : secondPeriodRules)
                rule.Apply(ctx, row, *stored, suffix);
        }
    } else {
        for (const TrackSumRule& rule : secondPeriodRules) rule.Apply(ctx, row, row, suffix);
    }
    for (const TrackSumRule& rule : annualRules) rule.Apply(ctx, row, row, suffix);
    // At Annual the P-2 figures are those of the stored P-2 row; otherwise the row's own.
    applyTrackDays(ctx, annual ? stored.get() : &row, ceased);
    trackRules.Apply(ctx);
}

}  // namespace

std::shared_ptr<ado::Recordset> ValidateATT_CS_RL(
    const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr& Params) {
    const bool ceased = ceasedOperation(CurrentValues);
    // The track choice is read before the error recordset exists: without it there is none.
    if (!Params || !Params->Contains("SingleTrack")) return nullptr;
    const vb::Variant singleTrack = Params->Item("SingleTrack");
    return RunRuleSet({"ATT_CS_RL"}, CurrentValues, Params, [&](RuleSetContext& ctx) {
        static const RuleTable schoolDays(
            {{"C-1", "A", "E", "NumberOfSchDayST < 1 OR NumberOfSchDayST > 365", "NumberOfSchDaySt",
              kSchoolDays, kSchoolDaysMessage}});
        static const RuleTable sectionA(sectionARules());

        const bool annual = isPeriod(ctx.CurrentValues().Value("Period_ID"), 3);
        if (annual || ceased) {
            if (vb::CBool(singleTrack))
                schoolDays.Apply(ctx);
            else
                applyMultiTrack(ctx, annual, ceased);
        }
        sectionA.Apply(ctx);
    });
}

}  // namespace validate
