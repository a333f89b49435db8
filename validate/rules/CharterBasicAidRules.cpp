// Edit checks of the basic aid supplement charter rows (CS_BA: one row per district of residence,
// lines, checked row by row and in their sums against the school's block grant
// attendance in ATT_CS_BG_U) and of the charter revenue limit K-12 row (CharterRevenueLimitK12).

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "validate/front/GeneralRoutines.h"
#include "validate/front/RuleSets.h"
#include "validate/front/RuleTable.h"
#include "vb/Conversion.h"
#include "vb/Err.h"
#include "vb/Strings.h"

namespace validate {

namespace {

// The logon district for which the basic aid supplement is not checked.
constexpr int32_t kUncheckedDistrict = 67041;

// Lines of a row.
constexpr std::array<const char*, 6> kLines = {"ADA_TOT",      "ClassADA", "SpEdRegADA",
                                               "ClassADASpEd", "ExtyrADA", "ClassADAExtYr"};

// The block grant columns behind the aliases: A1 to A40 are these ten with the digits 1 to 4
// behind them, B1 to B10 the special-education columns.
constexpr const char* kGradeSpans[] = {"Kinder", "ClassKinder", "G1to3", "ClassG1to3",
                                       "G4to6",  "ClassG4to6",  "G7to8", "ClassG7to8",
                                       "G9to12", "ClassG9to12"};
constexpr const char* kSpecialEducation[] = {
    "RES_ELEM_SP_ED_KINDER",      "ClassB2Elem", "RES_ELEM_SP_ED_56836_1TO3", "ClassB4Elem",
    "RES_ELEM_SP_ED_56836_4TO6",  "ClassB6Elem", "RES_ELEM_SP_ED_56836_7TO8", "ClassB8Elem",
    "RES_HIGH_SP_ED_56836_9TO12", "ClassB10High"};

// The columns in alias order: A1 .. A40, then B1 .. B10.
std::vector<std::string> blockGrantColumns() {
    std::vector<std::string> columns;
    for (int digit = 1; digit <= 4; ++digit) {
        for (const char* span : kGradeSpans) columns.push_back(span + std::to_string(digit));
    }
    for (const char* column : kSpecialEducation) columns.emplace_back(column);
    return columns;
}

constexpr int kB = 40;  // index of alias B1

// A sum rule: the aliases of a block grant total (by index; the first decides alone when it is
// Null) against the sum of one entry line over all rows.
struct SumRule {
    int Entry;  // index into kLines; the finding's line is Entry + 1
    std::vector<int> Aliases;
    const char* Caption;
    const char* Message;
};

std::vector<int> aliases(int first, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(first + 2 * i);
    return out;
}

const std::vector<SumRule>& sumRules() {
    static const std::vector<SumRule> rules = {
        {0, aliases(0, 5), "Regular ADA Total",
         "Sum of Regular ADA totals must be less than or equal to Charter School Block Grant ADA "
         "totals (A-1 + A-3 + A-5 + A-7 + A-9)"},
        {1, aliases(1, 5), "Classroom-based ADA reported in line A-1",
         "Sum of Classroom ADA totals must be less than or equal to Charter School Block Grant "
         "Classroom-based ADA totals (A-2 + A-4 + A-6 + A-8 + A-10)"},
        {2, aliases(kB, 5),
         "Special Ed-NonPublic Nonsectarian Schools/Licensed childrens Institutions ADA per E.C. "
         "56836.16 reported in Regular ADA Total",
         "Sum of Special Ed ADA totals must be less than or equal to Charter School Block Grant "
         "ADA totals (B-1 + B-3 + B-5 + B-7 + B-9)"},
        {3, aliases(kB + 1, 5), "Classroom-based ADA reported in line A-3",
         "Sum of Classroom ADA totals must be less than or equal to Charter School Block Grant "
         "Classroom-based ADA totals (B-2 + B-4 + B-6 + B-8 + B-10)"},
        {4, aliases(10, 15), "Extended year ADA Total",
         "Sum of Extended year ADA totals must be less than or equal to Charter School Block Grant "
         "ADA totals (A-11 + A-13 + A-15 + A-17 + A-19 + A-21 + A-23 + A-25 + A-27 + A-29 + A-31 "
         "+ A-33 + A-35 + A-37 + A-39)"},
        {5, aliases(11, 15), "Classroom-based ADA reported in line A-5",
         "Sum of Classroom ADA totals must be less than or equal to Charter School Block Grant "
         "Classroom-based ADA totals (A-12 + A-14 + A-16 + A-18 + A-20 + A-22 + A-24 + A-26 + "
         "A-28 + A-30 + A-32 + A-34 + A-36 + A-38 + A-40)"},
    };
    return rules;
}

// The fifty block grant sums of the school's records of one type, as SUM gives them: Null where
// no record holds a value.
std::vector<Amount> blockGrantSums(RuleSetContext& ctx, int32_t type) {
    static const std::vector<std::string> columns = blockGrantColumns();
    std::string select;
    for (const std::string& column : columns) select += (select.empty() ? "" : ", ") + column;
    vb::VariantArray keys = ctx.KeyValues();
    keys.push_back(vb::Variant::Long(type));
    const auto records = ctx.Query("SELECT " + select +
                                       "\r FROM ATT_CS_BG_U \rWHERE Fiscal_Year=? AND Period_ID=? "
                                       "AND County_ID=?\rAND School_District_ID=? AND School_ID=? "
                                       "AND Type=?",
                                   keys);
    std::vector<Amount> sums(columns.size());
    if (IsEmpty(*records)) return sums;
    for (records->MoveFirst(); !records->IsEOF(); records->MoveNext()) {
        for (size_t i = 0; i < columns.size(); ++i)
            AddToTotal(sums[i], AmountOf(records->Fields().Item(static_cast<int>(i)).Value()));
    }
    return sums;
}

}  // namespace

std::shared_ptr<ado::Recordset> ValidateCS_BA(const std::shared_ptr<ado::Recordset>& CurrentValues,
                                              const ParamCollectionPtr& Params) {
    return RunRuleSet({"CS_BA"}, CurrentValues, Params, [](RuleSetContext& ctx) {
        // The lines of one row; the findings name the line of the total.
        static const RuleTable perRow({
            {"A-1", "A", "E", "ClassADA > ADA_TOT", "ClassADA",
             "Classroom-based ADA included in line A-1",
             "Line A-2 must be less than or equal to line A-1"},
            {"A-3", "A", "E", "ClassADASpEd > SpEdRegADA", "ClassADASpEd",
             "Classroom-based ADA included in line A-3",
             "Line A-4 must be less than or equal to line A-3"},
            {"A-5", "A", "E", "ClassADAExtYr > ExtyrADA", "ClassADAExtYr",
             "Classroom-based ADA included in line A-5",
             "Line A-6 must be less than or equal to line A-5"},
        });

        ado::Recordset& rows = ctx.CurrentValues();
        RowPosition position(rows);
        if (!ctx.Params()) throw vb::Err(vb::errnum::ObjectNotSet);
        const bool unified = vb::UCase(vb::CStr(ctx.Params()->Item("DistrictType"))) == "UNIFIED";
        if (vb::CLng(ctx.Params()->Item("LogonDistrictID")) == kUncheckedDistrict) return;

        const RuleTable::Bound bound(perRow, rows);
        RuleTable::Options options;
        options.AfterFinding = [&] {
            ctx.Errors().setValue("Res_County_ID", rows.Value("Res_County_ID"));
            ctx.Errors().setValue("Res_School_District_ID", rows.Value("Res_School_District_ID"));
        };
        std::array<Amount, kLines.size()> entered;
        entered.fill(vb::Decimal());
        ctx.ForEachRow([&] {
            bound.Apply(ctx, options);
            for (size_t i = 0; i < kLines.size(); ++i) AddAmount(entered[i], rows.Value(kLines[i]));
        });

        // A unified district's school is compared with its non-resident records. An aggregate
        // over no records still gives its one row, all Null, so missing block grant data shows
        // as the sum findings below (their first alias is Null).
        rows.MoveFirst();
        const std::vector<Amount> sums = blockGrantSums(ctx, unified ? 11 : 1);
        const std::string ending = unified ? " for Non Resident" : " for Resident";
        for (const SumRule& rule : sumRules()) {
            Amount total = vb::Decimal();
            for (int alias : rule.Aliases) {
                const Amount& sum = sums[static_cast<size_t>(alias)];
                total = total && sum ? std::optional(*total + *sum) : std::nullopt;
            }
            const Amount& entry = entered[static_cast<size_t>(rule.Entry)];
            const bool missing = !sums[static_cast<size_t>(rule.Aliases.front())];
            if (missing || (total && entry && *total < *entry)) {
                ctx.Report({"A-" + std::to_string(rule.Entry + 1), "A", kError,
                            kLines[static_cast<size_t>(rule.Entry)], rule.Caption, rule.Message},
                           KeyFields::Copy, ending);
            }
        }
        position.Restore();
    });
}

std::shared_ptr<ado::Recordset> ValidateCHARTERREVENUELIMITK12(
    const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr& Params) {
    // The row the recordset stands on only; the column is spelled "Classromm".
    static const RuleTable rules(
        {{"A-2", "A", "E", "NonResidentClassrommBasedADA > TotalNonResidentADA",
          "NonResidentClassrommBasedADA", "Non-Resident classroom based ADA",
          "Line A-2 must be less than or equal to line A-1"}});
    return RunRuleSet({"CharterRevenueLimitK12"}, CurrentValues, Params,
                      [](RuleSetContext& ctx) { rules.Apply(ctx); });
}

}  // namespace validate
