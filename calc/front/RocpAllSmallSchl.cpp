// The small school service allocation (ROCPALLSMALLSCHL): a fixed allocation chosen by the
// school's grades 9 to 12 ADA, prorated by the share of the required full-time-equivalent
// certified ROC/P employees that the ROC/P has at the school. The ADA bands are compared in
// Decimal (Worksheet.h), so that 50.99 and 51 fall where they are typed.

#include <array>
#include <exception>
#include <string>

#include "ado/Recordset.h"
#include "calc/front/FrontCalculations.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Conversion.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::RoundValue;
using vb::Variant;

struct Band {
    int32_t from;  // x >= from
    int32_t to;    // x < to (the allocation's last band: x <= to)
    const char* employees;
    int32_t allocation;
};

constexpr std::array<Band, 7> kBands = {{
    {0, 51, "0.5", 30022},
    {51, 101, "0.83", 49837},
    {101, 151, "1.0", 60044},
    {151, 201, "1.17", 70251},
    {201, 251, "1.33", 79859},
    {251, 301, "1.5", 90066},
    {301, 351, "1.67", 100273},
}};

// Whether x lies in the band: from <= x < to, or x <= to where the band's end is included.
bool inBand(const vb::Decimal& x, const Band& band, bool endIncluded) {
    if (compare(x, vb::Decimal::fromInt(band.from)) < 0) return false;
    const int end = compare(x, vb::Decimal::fromInt(band.to));
    return end < 0 || (end == 0 && endIncluded);
}

// Employees required for full funding; 0 outside the bands.
Variant requiredEmployees(const vb::Decimal& x) {
    for (const Band& band : kBands) {
        if (inBand(x, band, false)) return DecimalOf(band.employees);
    }
    return Zero();
}

// The service allocation; 0 outside the bands, whose last one includes its end (351).
Variant serviceAllocation(const vb::Decimal& x) {
    for (size_t i = 0; i < kBands.size(); ++i) {
        if (inBand(x, kBands[i], i + 1 == kBands.size()))
            return Variant(vb::Decimal::fromInt(kBands[i].allocation));
    }
    return Zero();
}

void calculateRow(ado::Recordset& rs, ado::Recordset& local) {
    Put(rs, "ConcurrentlyEnrolledAnnualROPADAInTheSmallSchool",
        DecOf(local, "PriorYearConcurrentlyEnrolledAnnualROCP"));
    Put(rs, "ActualEstimatedADAGrades9to12InTheSchool",
        DecOf(local, "TotalGrades9to12ADASmallHighSchool"));
    Put(rs, "EstimatedAnnualConcurrentlyEnrolledROPADAInTheSchool",
        DecOf(local, "ConcurrentlyEnrolledAnnualROCPADASmallHighSchool"));
    const Variant atSchool = Put(rs, "FullTimeEquivalentCertifiedROPEmployeesAtSchool",
                                 DecOf(local, "NumberROCPCertifiedEmployeesSmallHighSchool"));
    // An empty ADA is no number: Err 94.
    const vb::Decimal x = vb::CDec(rs.Value("ActualEstimatedADAGrades9to12InTheSchool"));
    const Variant required =
        Put(rs, "FullTimeEquivalentCertifiedROPEmployeesRequiredForFullFund", requiredEmployees(x));
    const Variant proration =
        Put(rs, "EmployeeProration",
            holds(Variant::Ge(atSchool, required)) ? Variant(vb::Decimal::fromInt(1))
                                                   : RoundValue(atSchool / required, 4));
    const Variant allocation = Put(rs, "SmallSchoolROPServiceAllocation", serviceAllocation(x));
    Put(rs, "ProratedSmallROPServiceAllocation", RoundValue(allocation * proration, 0));
}

}  // namespace

bool CalcROCPALLSMALLSCHL(const std::shared_ptr<ado::Recordset>& CurrentValues,
                          const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        // Of the school's rows (one per ROC/P and district), the one of the first row's ROC/P.
        const std::string sql = "SELECT * FROM RocpSchoolRevLocal" + BuildWhereFyPeriodLea(rs) +
                                " ORDER BY " + rowsWithFirst("ROP", KeyText(rs.Value("ROP"))) +
                                ", ROP, ROP_DISTRICT";
        auto db = std::make_shared<WorksheetConnection>();
        auto local = db->query(sql);
        return [&rs, db, local] { calculateRow(rs, *local); };
    });
}

}  // namespace calc
