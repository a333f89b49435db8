// Edit check of a SELPA's infant funding (InfantFunding): the units its districts operate and are
// allocated (InfantFundingAllocation) add up to the SELPA's totals, corrected by the units
// transferred in and out (InfantFundingTransfer); the DIS staff add up too; a redistribution of
// units is justified. Every sum is added here as an exact decimal from the stored rows, as the
// database's SUM would add them: a row with a Null among its terms adds nothing.

#include <functional>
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

// The record's key as the three tables are read by it: district, school, county, year, period.
constexpr const char* kKeyCondition =
    "\rWHERE school_district_id=?\rAND School_ID=?\rAND County_ID=?\rAND Fiscal_Year=?\rAND "
    "Period_ID=?";

// The six kinds of units of a period's allocation (a "P1" or "P2" in front).
const char* const kUnitKinds[] = {"AllocSDC1Se",  "AllocSDC2Se",  "AllocSDC1NSe",
                                  "AllocSDC2Nse", "AllocResSplt", "AllocDIS"};

std::vector<std::string> unitColumns(const char* period, const char* suffix) {
    std::vector<std::string> columns;
    for (const char* kind : kUnitKinds) columns.push_back(std::string(period) + kind + suffix);
    return columns;
}

// A period pair of totals: when either is Null, both count as 0.
void zeroUnlessBoth(Amount& p1, Amount& p2) {
    if (!p1 || !p2) p1 = p2 = vb::Decimal();
}

vb::Decimal orZero(const Amount& a) {
    return a.value_or(vb::Decimal());
}

// Whether the SELPA operates other units than it was allocated, on the current row of
// `InfantFunding`; a pair with a Null on either side counts as not different.
bool IsUnitsRedistributed(ado::Recordset& InfantFunding) {
    static const std::pair<const char*, const char*> kPairs[] = {
        {"InAllocSDC1", "InOpSDC1"},
        {"InAllocSDC2", "InOpSDC2"},
        {"InAllocRs", "InOpRs"},
        {"InAllocDIS", "InOpDIS"},
    };
    for (const auto& [allocated, operated] : kPairs) {
        const Amount a = AmountOf(InfantFunding.Value(allocated));
        const Amount o = AmountOf(InfantFunding.Value(operated));
        if (a && o && !(*a == *o)) return true;
    }
    return false;
}

constexpr const char* kAllocatedMessage =
    " Allocated Units (B-1 to B-6) of all records of allocation must be equal to Total Allocated "
    "of Infant Funding + (Sum of Transfer In - Sum of Transfer Out) of all records of Transfer";
constexpr const char* kDisStaffMessage =
    "DIS FTE Certificated or Classified of Allocation must be greater than zero";

}  // namespace

std::shared_ptr<ado::Recordset> ValidateINFANTFUNDING(
    const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr& Params) {
    return RunRuleSet({"InfantFunding"}, CurrentValues, Params, [](RuleSetContext& ctx) {
        const vb::VariantArray keys = ctx.KeyValues();
        const vb::VariantArray key = {keys[3], keys[4], keys[2], keys[0], keys[1]};
        const auto allocations =
            ctx.Query(std::string("SELECT * FROM InfantFundingAllocation") + kKeyCondition, key);
        const auto funding =
            ctx.Query(std::string("SELECT * FROM InfantFunding") + kKeyCondition, key);
        // Without the SELPA's row every value of it counts as 0; a Null one cannot be compared
        // and ends the check.
        const auto fundingValue = [&](const char* column) {
            return IsEmpty(*funding) ? vb::Decimal() : vb::CDec(funding->Value(column));
        };
        const auto report = [&](const char* line, const char* field, const char* caption,
                                const std::string& message) {
            ctx.Report({line, "A", kError, field, caption, message});
        };

        // 1
        if (IsEmpty(*allocations))
            report("B-1", "InSeSDC1", "Allocation", "Allocation must have at least one record");

        // 2, 3: both periods' operated units against the one total operated
        Amount operatedP1 = TotalOfRows(*allocations, unitColumns("P1", "Op"));
        Amount operatedP2 = TotalOfRows(*allocations, unitColumns("P2", "Op"));
        zeroUnlessBoth(operatedP1, operatedP2);
        const vb::Decimal operatedTotal = fundingValue("InOpTotal");
        for (const auto& [period, sum] : {std::pair{"P1", operatedP1}, {"P2", operatedP2}}) {
            if (!(*sum == operatedTotal)) {
                report("A-5", "InAllocTotal", "Total",
                       std::string("Sum of ") + period +
                           " Operated Units of all records of Allocation must be equal to Total "
                           "Operated of Infant Funding");
            }
        }

        // 4
        if (!IsEmpty(*funding) && IsUnitsRedistributed(*funding) &&
            vb::Trim(vb::TextOf(funding->Value("Justification"))).empty()) {
            report("D-1", "Justification", "Justification for redistribution of Units",
                   "Justification must be filled");
        }

        // 5, 6: the districts' DIS staff against the SELPA's
        if (!(orZero(TotalOfRows(*allocations, {"InDTSCert"})) == fundingValue("InDTSCert"))) {
            report("A-6", "InDTSCert", "Certificated",
                   "Sum of DIS FTE Certificated Of Allocation must be equal to DIS FTE "
                   "Certificated of Infant Funding");
        }
        if (!(orZero(TotalOfRows(*allocations, {"InDTSClass"})) == fundingValue("InDTSClass"))) {
            report("A-7", "InDTSClass", "Classified",
                   "Sum of DIS FTE Classified of Allocation must be equal to DIS FTE Classified "
                   "of Infant Funding");
        }

        // 7, 8: both periods' allocated units against the total allocated and the transfers
        Amount allocatedP1 = TotalOfRows(*allocations, unitColumns("P1", ""));
        Amount allocatedP2 = TotalOfRows(*allocations, unitColumns("P2", ""));
        zeroUnlessBoth(allocatedP1, allocatedP2);
        const auto transfers =
            ctx.Query(std::string("SELECT * FROM InfantFundingTransfer") + kKeyCondition, key);
        const auto transferred = [&](int32_t type) {
            return orZero(TotalOfRows(*transfers, {"TrSDC1", "TrSDC2", "TrRs", "TrDIS"}, [&] {
                return vb::Variant::Eq(transfers->Value("trtype"), vb::Variant::Long(type))
                    .truthy();
            }));
        };
        const vb::Decimal allocatedTotal =
            fundingValue("InAllocTotal") + (transferred(1) - transferred(2));
        for (const auto& [period, sum] : {std::pair{"P1", allocatedP1}, {"P2", allocatedP2}}) {
            if (!(*sum == allocatedTotal)) {
                report("A-5", "InAllocTotal", "Total",
                       std::string("Sum of ") + period + kAllocatedMessage);
            }
        }

        // 9: districts that operate DIS units report DIS staff
        Amount disOperated = TotalOfRows(*allocations, {"P1AllocDISOp", "P2AllocDISOp"});
        Amount disStaff = TotalOfRows(*allocations, {"InDTSCert", "InDTSClass"});
        if (!disOperated) disOperated = disStaff = vb::Decimal();
        if (!disStaff)
            throw vb::Err(vb::errnum::InvalidUseOfNull, "Invalid use of Null in TotalDisFte");
        if (disOperated->sign() > 0 && disStaff->isZero()) {
            report("B-7", "InDTSCert", "Certificated", kDisStaffMessage);
            report("B-8", "InDTSClass", "Classified", kDisStaffMessage);
        }
    });
}

}  // namespace validate
