// Edit checks of the extraordinary cost pool claims of a SELPA (SeCostPool: two warnings per
// claim) and of two county office allocations that add up over all rows (SPEDTAXALLOC,
// SELPAADAALLOC). The allocations have no handler: a failure ends the whole check.

#include <optional>
#include <string>

#include "ado/Recordset.h"
#include "validate/front/GeneralRoutines.h"
#include "validate/front/RuleSets.h"
#include "validate/front/RuleTable.h"
#include "vb/Conversion.h"

namespace validate {

namespace {

constexpr RuleSetFrame kNoHandler{};

}  // namespace

std::shared_ptr<ado::Recordset> ValidateSECOSTPOOL(
    const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr& Params) {
    return RunRuleSet({"SeCostPool"}, CurrentValues, Params, [](RuleSetContext& ctx) {
        // The message asks for a cost above zero, so a negative cost is warned about as well.
        static const RuleTable cost(
            {{"A-10", "A", "W", "TotalNonPubSinglePlace <= 0", "TotalNonPubSinglePlace",
              "Total Nonpublic School Costs for this Student", "Must be greater than Zero"}});
        static const vb::Date cutOff = vb::CDate(vb::Variant(std::string("07/01/1998")));

        ado::Recordset& rows = ctx.CurrentValues();
        // A finding names its claim: license number, two blanks, name.
        const auto nameClaim = [&] {
            ctx.Errors().setValue("Where_Clause",
                                  vb::Variant(vb::TextOf(rows.Value("LicenseNumber")) + "  " +
                                              vb::TextOf(rows.Value("Name"))));
        };
        RuleTable::Options options;
        options.AfterFinding = nameClaim;
        ctx.ForEachRow([&] {
            cost.Apply(ctx, options);
            // An empty placement date is no date: the check ends in its handler row.
            if (vb::CDate(rows.Value("StudentPlacementDate")) < cutOff) {
                ctx.Report({"A-8", "A", kWarning, "StudentPlacementDate", "Student Placement Date",
                            "Student placement date ineligible for Extraordinary Cost Pool"});
                nameClaim();
            }
        });
    });
}

std::shared_ptr<ado::Recordset> ValidateSPEDTAXALLOC(
    const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr& Params) {
    return RunRuleSet(kNoHandler, CurrentValues, Params, [](RuleSetContext& ctx) {
        ado::Recordset& rows = ctx.CurrentValues();
        if (rows.RecordCount() <= 0) return;
        std::optional<vb::Decimal> total = vb::Decimal();
        ctx.ForEachRow([&] { AddAmount(total, rows.Value("TaxPer")); });
        // The finding carries the keys of the row the recordset came on.
        if (total && !(*total == vb::Decimal::fromInt(100))) {
            ctx.Report({"A-1", "A", kError, "TaxPer", "Percentage of Tax Allocation",
                        "Sum of all Percentages must equal 100"});
        }
    });
}

std::shared_ptr<ado::Recordset> ValidateSELPAADAALLOC(
    const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr& Params) {
    return RunRuleSet(kNoHandler, CurrentValues, Params, [](RuleSetContext& ctx) {
        ado::Recordset& rows = ctx.CurrentValues();
        if (rows.RecordCount() <= 0) return;
        // The totals to allocate are those of the first row; an empty one cannot be compared and
        // ends the check.
        rows.MoveFirst();
        const vb::Decimal coe = vb::CDec(rows.Value("AttCoe"));
        const vb::Decimal countyOperated = vb::CDec(rows.Value("AttCOEOP"));
        std::optional<vb::Decimal> shares = vb::Decimal();
        std::optional<vb::Decimal> adjustments = vb::Decimal();
        ctx.ForEachRow([&] {
            AddAmount(shares, rows.Value("DistADA"));
            AddAmount(adjustments, rows.Value("ADAAdjust"));
        });
        rows.MoveFirst();
        if (shares && !(*shares == coe)) {
            ctx.Report({"A-3", "A", kError, "DistADA", "Attendance COE allocated to this SELPA",
                        "Sum of all A-3 must equal A-1"});
        }
        if (adjustments && !(*adjustments == countyOperated)) {
            ctx.Report({"A-4", "A", kError, "ADAAdjust",
                        "Attendance County Operated COE allocated to this SELPA",
                        "Sum of all A-4 must equal A-2"});
        }
    });
}

}  // namespace validate
