// The small ROC/P revenue limit (ROCPALLSMALL): the estimated annual ADA split into ADA of pupils
// concurrently enrolled in small high schools, base ADA at the weighted prior-year rate raised by
// the cost of living (never below the state average) and excess ADA at the preloaded rate, plus
// the small high schools' prorated service allocations, the reserve and the excess local income.
// Arithmetic is Decimal (Worksheet.h).

#include <exception>
#include <string>

#include "ado/Recordset.h"
#include "calc/front/FrontCalculations.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Err.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::RoundValue;
using vb::Variant;

struct Inputs {
    ado::Recordset& param;
    ado::Recordset& localSums;
    ado::Recordset& allocations;
    ado::Recordset& estimatedAda;
    ado::Recordset& preload;
};

// The test of a value above 0 that cannot be made on an empty value: Err 94.
bool aboveZeroOrFail(const Variant& v) {
    const Variant above = Variant::Gt(v, Zero());
    if (above.isNull()) throw vb::Err(vb::errnum::InvalidUseOfNull);
    return above.truthy();
}

void calculateRow(ado::Recordset& rs, Inputs& in) {
    auto preload = [&](const char* column) { return DecOf(in.preload, column); };
    auto param = [&](const char* column) { return DecOf(in.param, column); };

    const Variant v1 = Put(rs, "EstAnnADA", DecOf(in.estimatedAda, "EstAnnualROCPADA"));
    const Variant v2 = Put(rs, "CYROCPADASS", DecOf(in.localSums, "A"));
    const Variant v3 = Put(rs, "BaseADA", v1 - v2);
    const Variant v4 = Put(rs, "FundedROCPADA", preload("ROCPSmallFundedROCPADA"));
    Variant v5 = Put(rs, "TotAnnROCPADA", DecOf(in.localSums, "B"));
    Variant v6 = Put(rs, "CYBaseADA", LesserOf(v3, v4 - v5));
    Variant v7 = Put(rs, "ExcessADA", (v1 - v2) - v6);
    if (holds(Variant::Eq(v4, Zero()))) {
        v5 = Put(rs, "TotAnnROCPADA", Zero());
        v6 = Put(rs, "CYBaseADA", Zero());
        v7 = Put(rs, "ExcessADA", Zero());
    }
    const Variant v9 = Put(rs, "PYFundedADA", preload("SmallROCPFundedADA"));
    const Variant v10 = Put(rs, "PYBeforeExcess", v3);
    const Variant v11 = Put(rs, "StateAvgRLADA", param("EstStateRocp"));
    const Variant v12 = Put(rs, "COLA", param("ROCPRevLtFactor"));
    const Variant v13 = Put(rs, "ROCPRL1", preload("SmallROCPRevOrvWORKSRevenueIyrApplicant"));
    const Variant v14 = Put(rs, "ROCPRL2", preload("TotalROCPRevenueReceivedOrvWORKSRevenue"));
    Variant weighted = Zero();
    if (aboveZeroOrFail(v4)) {
        weighted = RoundValue(v13 / v4, 2);
    } else if (aboveZeroOrFail(v9)) {
        weighted = RoundValue(v14 / v9, 2);
    }
    const Variant v15 = Put(rs, "PyWeightedBrl", weighted);
    const Variant v16 = Put(rs, "RlPerAda", v12 + v15);
    const Variant v17 = Put(rs, "RLperBaseADA", GreaterOf(v11, v16));
    Variant forBase = Zero();
    if (holds(Variant::Gt(v4, Zero()))) {
        forBase = RoundValue(v6 * v17, 0);
    } else if (holds(Variant::Gt(v10, Zero()))) {
        forBase = RoundValue(v10 * v17, 0);
    }
    const Variant v18 = Put(rs, "RLforBaseADA", forBase);
    const Variant v19 = Put(rs, "RLperExcessADA", preload("ROCPrevltExcessGrowthADA"));
    const Variant v20 = Put(rs, "RLforExcessADA", RoundValue(v7 * v19, 0));
    const Variant v21 = Put(rs, "ROCPRL", RoundValue(v18 + v20, 0));
    const Variant v22 = Put(rs, "TotSmallHighSchlAll", DecOf(in.allocations, "A"));
    const Variant v23 = Put(rs, "SmallROCPRL", v21 + v22);
    const Variant v24 =
        Put(rs, "GreaterOfSmallROCPOrTotalROCPRevenueLimit", preload("ROCPExcessPYRocpReserve"));
    const Variant v25 = Put(rs, "ExcessLocalIncome", preload("ROCPExcessTaxes"));
    const Variant v26 =
        Put(rs, "EstimatedAmountOfExcessLocalIncomePerADA", preload("ROCPExcessLocalIncomePerADA"));
    const Variant v27 =
        Put(rs, "EntitlementOfExcessLocalIncome",
            holds(Variant::Gt(v6, v10)) ? RoundValue(v6 * v26, 0) : RoundValue(v10 * v26, 0));
    const Variant v28 = Put(rs, "ROCPRevenueLimit", v23 + v24 + v25 + v27);
    Put(rs, "AmountPerADA", holds(Variant::Eq(v1, Zero())) ? Zero() : RoundValue(v28 / v1, 10));
}

}  // namespace

bool CalcROCPALLSMALL(const std::shared_ptr<ado::Recordset>& CurrentValues,
                      const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        const std::string where = BuildWhereFyPeriodDistrict(rs);
        const std::string fy = KeyText(rs.Value("FISCAL_YEAR"));
        const std::string period = KeyText(rs.Value("PERIOD_ID"));
        const std::string rop = KeyText(rs.Value("ROP"));
        auto db = std::make_shared<WorksheetConnection>();
        auto param = db->query("SELECT * FROM Param WHERE Fiscal_Year = " + fy);
        auto sums = db->query(
            "SELECT sum(ConcurrentlyEnrolledAnnualROCPADASmallHighSchool) as "
            "A,sum(PriorYearConcurrentlyEnrolledAnnualROCP) as B FROM RocpSchoolRevLocal" +
            where);
        auto allocations = db->query(
            "SELECT sum(ProratedSmallROPServiceAllocation) as A FROM RocpAllSmallSchl" + where);
        // The LEA's estimated ADA of the first row's ROC/P comes first.
        auto estimated = db->query("SELECT * FROM RocpSchoolRevLocalADA" + where + " ORDER BY " +
                                   rowsWithFirst("ROP", rop) + ", ROP, School_ID");
        // Of the ROC/P's preload rows, the one of the row's period; else the first by key.
        auto preload =
            db->query("SELECT * FROM Preload where Fiscal_Year = " + fy +
                      " and county_id = " + KeyText(rs.Value("COUNTY_ID")) +
                      " and school_id = 0 and rop = " + rop + " ORDER BY " +
                      rowsWithFirst("Period_ID", period) + ", Period_ID, School_District_ID");
        return [&rs, db, param, sums, allocations, estimated, preload] {
            Inputs inputs{*param, *sums, *allocations, *estimated, *preload};
            calculateRow(rs, inputs);
        };
    });
}

}  // namespace calc
