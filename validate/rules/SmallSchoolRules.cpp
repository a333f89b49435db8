// Edit checks of a district's necessary small schools: the ADA of all its small schools of one kind
// (elementary BRL_SD_NSES_ADA, high BRL_SD_NSHS_ADA, continuation high BRL_SD_NSCHS_ADA) stays
// within the matching lines of its attendance record (ATT_SD); and its school list
// (DistSchlLimitK12) agrees with the three small-school tables. The district's lines are added
// here as exact decimals rather than by the database.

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

struct SmallSchools {
    const char* Label;         // FieldName of the handler row
    const char* SchoolColumn;  // the school's ADA, summed over the rows
    bool PassesAtAnnual;       // no finding at Annual
    const char* Line;
    std::string_view ErrorType;
    const char* Caption;
};

// The sum of `columns` of the district's attendance row; 0 without a row.
Amount districtTotal(RuleSetContext& ctx, const std::vector<const char*>& columns) {
    std::string select;
    for (const char* column : columns) select += std::string(select.empty() ? "" : ", ") + column;
    const vb::VariantArray keys = ctx.KeyValues();
    const auto district =
        ctx.Query("SELECT " + select +
                      " FROM ATT_SD WHERE Fiscal_Year = ? AND Period_ID= ? AND County_ID=? AND "
                      "School_District_ID=? ORDER BY SCHOOL_ID",
                  {keys[0], keys[1], keys[2], keys[3]});
    Amount total = vb::Decimal();
    if (IsEmpty(*district)) return total;
    for (const char* column : columns) AddAmount(total, district->Value(column));
    return total;
}

std::shared_ptr<ado::Recordset> validateSmallSchools(
    const SmallSchools& kind, const std::shared_ptr<ado::Recordset>& CurrentValues,
    const ParamCollectionPtr& Params,
    const std::function<std::pair<std::vector<const char*>, const char*>(RuleSetContext&)>&
        districtLines) {
    return RunRuleSet({kind.Label}, CurrentValues, Params, [&](RuleSetContext& ctx) {
        ado::Recordset& rows = ctx.CurrentValues();
        const auto [columns, message] = districtLines(ctx);
        const Amount district = districtTotal(ctx, columns);
        Amount schools = vb::Decimal();
        ctx.ForEachRow([&] { AddAmount(schools, rows.Value(kind.SchoolColumn)); });
        if (kind.PassesAtAnnual &&
            vb::Variant::Eq(rows.Value("Period_ID"), vb::Variant::Long(3)).truthy())
            return;
        // Equal totals pass; the finding names the school the recordset stands on.
        if (schools && district && *district < *schools) {
            ctx.Report({kind.Line, "A", kind.ErrorType, kind.SchoolColumn, kind.Caption, message});
        }
    });
}

// The count of rows of `table` under the key condition.
long countOf(RuleSetContext& ctx, const char* table, const std::string& condition,
             const vb::VariantArray& values) {
    const auto rows =
        ctx.Query(std::string("SELECT COUNT(*) AS N FROM ") + table + condition, values);
    return vb::CLng(rows->Fields().Item(0).Value());
}

const char* const kSmallSchoolTables[] = {"BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA", "BRL_SD_NSCHS_ADA"};

}  // namespace

std::shared_ptr<ado::Recordset> ValidateBRL_SD_NSES_ADA(
    const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr& Params) {
    static const SmallSchools kind{"BRL_SD_NSES", "ELEM_ADA_GRADEK8", true,
                                   "A-2",         kWarning,           "Elementary Grades K-8 ADA"};
    return validateSmallSchools(kind, CurrentValues, Params, [](RuleSetContext&) {
        return std::pair<std::vector<const char*>, const char*>{
            {"ELEM_REGSCHL_KINDER", "ELEM_REGSCHL_GRADE1TO3", "ELEM_REGSCHL_GRADE4TO6",
             "ELEM_REGSCHL_GRADE7TO8", "ELEM_REGSCHL_OPP", "ELEM_REGSCHL_HOME",
             "ELEM_SP_EDU_SP_DAY_CLASS", "ELEM_EXT_YEAR_SP_EDU_DAY_CLASS"},
            "Elementary ADA should be less than or equal to the sum of lines A-1 + A-2 + A-3 + "
            "A-4 + A-7 + A-8 + A-9 + A-13 in the Elementary Column of the School District "
            "Attendance Entry Screen"};
    });
}

std::shared_ptr<ado::Recordset> ValidateBRL_SD_NSHS_ADA(
    const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr& Params) {
    static const SmallSchools kind{"BRL_SD_NSHS", "HIGH_ADA_GRADE9TO12",        true, "A-2",
                                   kWarning,      "High School Grades 9-12 ADA"};
    return validateSmallSchools(kind, CurrentValues, Params, [](RuleSetContext& ctx) {
        // Grades 7 and 8 count for a district whose grades begin there; a district without its
        // open directory row ends the check.
        const vb::VariantArray keys = ctx.KeyValues();
        const auto lea = ctx.Query(
            "Select * from QVN_LEAS WHERE lea_type = 3 and stat_type = 'OPEN' and Fiscal_Year = ? "
            "AND County_ID=? AND School_District_ID=? ORDER BY SCHOOL_ID",
            {keys[0], keys[2], keys[3]});
        const vb::Variant lowest = lea->Value("lowest_grade");
        const vb::Variant highest = lea->Value("highest_grade");
        const bool withGrades7and8 = (vb::Variant::Eq(lowest, vb::Variant::Long(7)).truthy() ||
                                      vb::Variant::Eq(lowest, vb::Variant::Long(8)).truthy()) &&
                                     vb::Variant::Le(highest, vb::Variant::Long(12)).truthy();
        std::vector<const char*> columns = {"HIGH_REGSCHL_GRADE9TO12", "HIGH_REGSCHL_OPP",
                                            "HIGH_REGSCHL_HOME", "HIGH_SP_EDU_SP_DAY_CLASS",
                                            "HIGH_EXT_YEAR_SP_EDU_DAY_CLASS"};
        if (!withGrades7and8) {
            return std::pair{columns,
                             "High School ADA should be less than or equal to the sum of lines "
                             "A-5 + A-7 + A-8 + A-9 + A-13 in the High Column of the School "
                             "District Attendance entry screen"};
        }
        columns.insert(columns.begin(), "ELEM_REGSCHL_GRADE7TO8");
        return std::pair{columns,
                         "High School ADA should be less than or equal to the sum of lines A-4 "
                         "of Elementary Column + A-5 + A-7 + A-8 + A-9 + A-13 in the High Column "
                         "of the School District Attendance entry screen (applicable when 7th "
                         "and/or 8th Grade ADA is included)"};
    });
}

std::shared_ptr<ado::Recordset> ValidateBRL_SD_NSCHS_ADA(
    const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr& Params) {
    // Compared in every period, and an error.
    static const SmallSchools kind{
        "BRL_SD_NSCHS", "HIGH_ADA", false, "A-3", kError, "High School Continuation Education ADA"};
    return validateSmallSchools(kind, CurrentValues, Params, [](RuleSetContext&) {
        return std::pair<std::vector<const char*>, const char*>{
            {"HIGH_REGSCHL_CONT"},
            "Continuation High School ADA must be less than or equal to the line A6 in the High "
            "Column of the School District Attendance entry screen"};
    });
}

std::shared_ptr<ado::Recordset> ValidateDISTSCHLLIMITK12(
    const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr& Params) {
    return RunRuleSet({"DistSchlLimitK12"}, CurrentValues, Params, [](RuleSetContext& ctx) {
        const vb::VariantArray keys = ctx.KeyValues();
        const std::string school =
            " WHERE Fiscal_Year = ? AND Period_ID = ? AND County_ID = ? AND School_District_ID = ? "
            "AND School_ID = ?";
        // The school of the current row is on the list exactly when a small-school table has it.
        const bool listed = countOf(ctx, "DistSchlLimitK12", school, keys) > 0;
        bool inSmallSchools = false;
        for (const char* table : kSmallSchoolTables)
            inSmallSchools = inSmallSchools || countOf(ctx, table, school, keys) > 0;
        if (listed != inSmallSchools) {
            ctx.Report({"A-1", "A", kError, "Type", "Type", "School list should not be different"});
        }
        // The count covers all the district's schools.
        const std::string district =
            " WHERE Fiscal_Year = ? AND Period_ID = ? AND County_ID = ? AND School_District_ID = ?";
        const vb::VariantArray districtKeys(keys.begin(), keys.begin() + 4);
        long schools = 0;
        for (const char* table : kSmallSchoolTables)
            schools += countOf(ctx, table, district, districtKeys);
        if (schools != ctx.CurrentValues().RecordCount()) {
            ctx.Report({"A-1", "A", kError, "Type", "Type",
                        "Same number of schools should be added again"});
        }
    });
}

}  // namespace validate
