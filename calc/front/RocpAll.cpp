// The ROC/P revenue limit worksheet (ROCPALL): prior-year funded ADA and revenue, the cost of
// living, growth ADA up to an allowance never below the guaranteed minimum, OrvWORKS ADA of the
// annual period at the base rate and the rest of the excess growth at the preloaded rate, the
// reserve, the excess local income and its entitlement. All arithmetic is Decimal (Worksheet.h).

#include <exception>
#include <string>

#include "ado/Recordset.h"
#include "calc/front/FrontCalculations.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::RoundValue;
using vb::Variant;

// Fills the worksheet row by row: CalcROCPALL reads a row's keys, opens the four source queries
// and returns a step, and that step calls calculateRow. Inputs only borrows the recordsets, so it
// is built inside the step that holds them. calculateRow runs top to bottom, storing each figure
// with Put and using the returned value in later formulas, so its lines cannot be reordered
// freely. The sources are only read; results go to the current row of rs.
struct Inputs {
    ado::Recordset& param;
    ado::Recordset& preload;
    ado::Recordset& localSums;
    ado::Recordset& approvedAda;
};

// Guards the four divisions in calculateRow (by v5, v7, v12 and v13): a zero divisor makes the
// quotient column 0 instead of dividing.
bool isZero(const Variant& v) {
    return holds(Variant::Eq(v, Zero()));
}

// Splits the estimated ADA into base, allowed growth and excess, then prices each part. With v7 =
// 100, v13 = 130 and v24 = 20 the split is 100, 20 and 10.
void calculateRow(ado::Recordset& rs, Inputs& in) {
    auto preload = [&](const char* column) { return DecOf(in.preload, column); };
    auto param = [&](const char* column) { return DecOf(in.param, column); };

    const Variant v1 = Put(rs, "PriorYearBaseADA", preload("PriorYearBaseADA"));
    const Variant v2 = Put(rs, "PriorYearGrowthFunding", preload("PriorYearGrowthFunding"));
    const Variant v3 =
        Put(rs, "PriorYearExcessGrowthFunding", preload("PriorYearExcessGrowthFunding"));
    const Variant v4 = Put(rs, "TotalPriorYearGrowthFunding", v2 + v3);
    const Variant v5 =
        Put(rs, "StatewideAverageRevenueLimitGrowth", param("StatewideAverageRevenueLimitGrowth"));
    // Turns last year's growth money back into ADA: 50000 at 2500 per ADA gives 20.00.
    const Variant v6 =
        Put(rs, "PriorYearFundedGrowthADA", isZero(v5) ? Zero() : RoundValue(v4 / v5, 2));
    const Variant v7 = Put(rs, "PriorYearFundedADA", v1 + v6);
    const Variant v8 = Put(rs, "TotalROCPRevenueReceivedOrvWORKSRevenue",
                           preload("TotalROCPRevenueReceivedOrvWORKSRevenue"));
    const Variant v9 = Put(rs, "PriorYearWeightedAverageBaseRevenueLimitPerADA",
                           isZero(v7) ? Zero() : RoundValue(v8 / v7, 2));
    const Variant v10 = Put(rs, "COLAPerADA", param("ROCPRevLtFactor"));
    const Variant v11 = Put(rs, "BaseRevenueLimit1", RoundValue(v9 + v10, 2));
    const Variant v12 =
        Put(rs, "EstimatedStatewideAverageRevenueLimitGrowthPerADA", param("EstStateRocp"));
    const Variant v13 = Put(rs, "EstimatedAnnualADA", ZeroIfMissing(in.localSums, "A"));
    // Base ADA stops at last year's funded ADA, so v15 is 0 unless the estimate is higher.
    const Variant v14 = Put(rs, "BaseRocpAda", LesserOf(v7, v13));
    const Variant v15 = Put(rs, "ROCPGrowthADA", v13 - v14);
    const Variant v16 = Put(rs, "GuaranteedMinimumGrowthADA", param("GMinGrthADARocp"));
    const Variant v17 = Put(rs, "PriorYearP2Grades9to12ServedByROCP",
                            preload("PriorYearP2Grades9to12ServedByROCP"));
    const Variant v18 = Put(rs, "FundedGrowthROCPFactor", param("FundedGrowthROCPFactor"));
    const Variant v19 =
        Put(rs, "TotalPriorYearP2Grades9to12ServedByROCP", RoundValue(v17 * v18, 0));
    const Variant v20 =
        Put(rs, "FundedGrowthAllocation", isZero(v12) ? Zero() : RoundValue(v19 / v12, 2));
    // With v12 at 0 the allocation is 0, and a positive guaranteed minimum v16 then decides the
    // next step.
    const Variant v21 =
        Put(rs, "FundDiff", holds(Variant::Gt(v16, v20)) ? RoundValue(v16, 2) : RoundValue(v20, 2));
    const Variant v22 = Put(rs, "ActualFundedADA", preload("ROCPActFundedADA"));
    // Only a rise over last year's funded ADA counts: 108 against 100 adds 8, while 95 against 100
    // adds 0, not -5.
    Variant gain = v22 - v7;
    if (holds(Variant::Lt(gain, Zero()))) gain = Zero();
    const Variant v23 = Put(rs, "ActualFundedADALessThePriorYearFundedADA", gain);
    const Variant v24 = Put(rs, "TotGrowthADA", v21 + v23);
    const Variant v25 = Put(rs, "AllowedGrowthADA", LesserOf(v15, v24));
    // Cannot fall below 0, because v25 is at most v15.
    const Variant v26 = Put(rs, "ExcessGrowthADA", v15 - v25);
    const Variant v27 = Put(rs, "BaseRevenueLimit2", RoundValue(v11 * v14, 0));
    const Variant v28 = Put(rs, "FundedGrowthRevenueLimit", RoundValue(v12 * v25, 0));
    const Variant v29 = Put(rs, "ProFactor", param("ProFactor"));
    // The factor scales the growth revenue alone; the base revenue v27 enters v31 whole.
    const Variant v30 = Put(rs, "ProRevLt", RoundValue(v28 * v29, 0));
    const Variant v31 = Put(rs, "TotalROCPRevenueLimit1", v27 + v30);

    // OrvWORKS ADA counts in the Annual period only.
    const bool annual = holds(Variant::Eq(rs.Value("PERIOD_ID"), Variant::Long(3)));
    // End of file is tested first, so no column is read when the query found no row.
    const Variant v32 =
        Put(rs, "ApprovedOrvWORKSADA",
            in.approvedAda.IsEOF() || !annual ? Zero() : DecOf(in.approvedAda, "OrvWORKSADA"));
    const Variant v33 = Put(rs, "EstiOrvWorks", ZeroIfMissing(in.localSums, "B"));
    // Stays 0 outside the annual period or when one of the three amounts is Null. Otherwise the
    // smallest wins: excess 10, approved 6 and estimated 7 give 6, which leaves 4 for v36.
    Variant allocation = Zero();
    if (annual && !v26.isNull() && !v32.isNull() && !v33.isNull())
        allocation = LesserOf(LesserOf(v26, v32), v33);
    const Variant v34 = Put(rs, "OrvWORKSAllocation", allocation);
    const Variant v35 = Put(rs, "RevLtOrvWorkADA", RoundValue(v11 * v34, 0));
    const Variant v36 = Put(rs, "EligExcessADA", v26 - v34);
    const Variant v37 = Put(rs, "RevLtperExcessADA", preload("ROCPrevLtExcessGrowthADA"));
    // Not rounded here, unlike the revenue products v27, v28, v30 and v35.
    const Variant v38 = Put(rs, "ExcessGrowthRL", v36 * v37);
    const Variant v39 = Put(rs, "ROCPRevLt", v31 + v35 + v38);
    const Variant v40 =
        Put(rs, "GreaterOfSmallROCPOrTotalROCPRevenueLimit", preload("ROCPExcessPYROCPReserve"));
    const Variant v41 = Put(rs, "ExcessLocalIncome", preload("ROCPExcessTaxes"));
    const Variant v42 =
        Put(rs, "EstimatedAmountOfExcessLocalIncomePerADA", preload("ROCPExcessLocalIncomeperADA"));
    // Covers base and allowed growth ADA; the excess ADA in v26 has no part in it.
    const Variant v43 = Put(rs, "EntitlementOfExcessLocalIncome", (v14 + v25) * v42);
    const Variant v44 = Put(rs, "ROCPRevenueLimit", v39 + v40 + v41 + v43);
    // CalcSCHA works out its own rate from the stored limit and estimated ADA and does not read
    // this column.
    Put(rs, "AmountPerADA", isZero(v13) ? Zero() : RoundValue(v44 / v13, 10));
}

}  // namespace

bool CalcROCPALL(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::CurrentRow, [&]() -> RowStep {
        auto db = std::make_shared<WorksheetConnection>();
        // A Null or non-numeric key raises its error here, before the first query is sent.
        const std::string fy = KeyText(rs.Value("FISCAL_YEAR"));
        const std::string period = KeyText(rs.Value("PERIOD_ID"));
        const std::string county = KeyText(rs.Value("COUNTY_ID"));
        const std::string district = KeyText(rs.Value("SCHOOL_DISTRICT_ID"));
        const std::string rop = KeyText(rs.Value("ROP"));
        auto param = db->query("SELECT * FROM Param WHERE Fiscal_Year = " + fy);
        // Of the ROC/P's preload rows, the one of the row's period; else the first by key.
        auto preload = db->query(
            "SELECT * FROM Preload where Fiscal_Year = " + fy + " and county_id = " + county +
            " and school_id = 0 and rop = " + rop + " ORDER BY " +
            rowsWithFirst("Period_ID", period) + ", Period_ID, School_District_ID");
        // Names no rop, so the sums take in all rocplocal rows of the district, and in the
        // approved ADA query the sort alone decides which ROC/P's row is read.
        const std::string local = " where period_id = " + period + " and Fiscal_Year = " + fy +
                                  " and county_id = " + county +
                                  " and school_id = 0 and school_district_id = " + district;
        auto sums = db->query(
            "SELECT sum(EstAnnADA) as A,sum(OrvWorksADAActual) as B FROM rocplocal" + local);
        // The LEA's approved OrvWORKS ADA of the row's ROC/P comes first.
        auto approved = db->query("SELECT  * FROM rocplocalada" + local + " ORDER BY " +
                                  rowsWithFirst("ROP", rop) + ", ROP");
        // Copies the shared pointers, so the connection and its recordsets live as long as the
        // step does; rs is only referenced and belongs to the caller.
        return [&rs, db, param, preload, sums, approved] {
            Inputs inputs{*param, *preload, *sums, *approved};
            calculateRow(rs, inputs);
        };
    });
}

}  // namespace calc
