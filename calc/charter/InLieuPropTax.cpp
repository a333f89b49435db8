// Local revenue by district of residence (InLieuPropTax) of a county office charter school: per
// district of residence its allocated ADA, the classroom-based part in full and the rest by the
// school's funding factor, priced at the district's tax per ADA (whole dollars) and at the block
// grant rates; the lesser is the district's in-lieu tax for the school.

#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "calc/charter/AdaLines.h"
#include "calc/charter/BlockGrant.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using namespace charter;
using vb::Variant;

// The counted ADA columns and the allocation lines (total, classroom-based) they come from.
struct CountedSpan {
    // Both allocation fields name aliases given in the AttCsBgCoeAda query below, not table
    // columns, so a change to either place must be matched in the other.
    const char *column, *total, *classroom;
};
// The order matters: the pricing further down addresses the spans by position, 0 and 1 at the K to
// 3 rate, then 2, 3 and 4 at one rate apiece.
constexpr std::array<CountedSpan, 5> kCounted = {{
    {"KinderADA", "A1", "A2"},
    {"G1to3ADA", "A3", "A4"},
    {"G4to6ADA", "A5", "A6"},
    {"G7to8ADA", "A7", "A8"},
    {"G9to12ADA", "A9", "A10"},
}};
// The columns set to zero for a row without an allocation. They are the same nine the full
// calculation writes, so a column added there belongs here too, or such rows would keep its old
// value.
constexpr std::array<const char*, 9> kResults = {"KinderADA", "G1to3ADA",    "G4to6ADA",
                                                 "G7to8ADA",  "G9to12ADA",   "TaxPerADA",
                                                 "TaxRate",   "SuppTaxRate", "DistTotal"};

}  // namespace

bool CalcINLIEUPROPTAX(const std::shared_ptr<ado::Recordset>& CurrentValues,
                       const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        const std::string fyWhere = BuildWhereFy(rs);
        const std::string countyPeriodWhere = BuildWhereFyCountyPeriod(rs);
        // Shared ownership, because the returned step still queries through this connection after
        // the set-up lambda has ended.
        auto db = std::make_shared<WorksheetConnection>();
        auto param = db->query(ParamOfYear(rs));
        const SchoolFunding funding = readSchoolFunding(*db, rs);
        return [&rs, db, param, funding, fyWhere, countyPeriodWhere] {
            auto allocation = db->query(
                "SELECT res_county_id,res_school_district_id ,KindergartenElementary as "
                "A1,KClassRoomADAElem as A2, Grades1to3Elementary as A3, G1to3ClassRoomADAElem "
                "as A4, Grades4to6Elementary as A5, G4to6ClassRoomADAElem as A6,"
                "Grades7to8Elementary as A7,G7to8ClassRoomADAElem as A8,Grades9to12High as "
                "A9,G9to12ClassRoomADAHigh as A10 FROM AttCsBgCoeAda " +
                countyPeriodWhere + " and School_ID = " + KeyText(rs.Value("SCHOOL_ID")) +
                " and res_county_id = " + KeyText(rs.Value("RES_COUNTY_ID")) +
                " and res_school_district_id = " + KeyText(rs.Value("RES_SCHOOL_DISTRICT_ID")) +
                " order by res_county_id,res_school_district_id asc");
            if (hasNoRows(*allocation)) {
                db->close(allocation);
                for (const char* column : kResults) Put(rs, column, Zero());
                return;
            }
            Variant total = Zero(), classroom = Zero();
            for (const CountedSpan& span : kCounted) {
                total = total + DecOf(*allocation, span.total);
                classroom = classroom + DecOf(*allocation, span.classroom);
            }
            // The factor is weighed on this district's allocation alone, summed over the five
            // spans, whereas CalcADABGCOEALLOCATION weighs the totals of the whole school.
            const Variant factor = fundingFactor(total, classroom, rs.Value("PERIOD_ID"), funding);
            std::array<Variant, 5> counted;
            for (size_t s = 0; s < kCounted.size(); ++s) {
                const Variant inClass = DecOf(*allocation, kCounted[s].classroom);
                const Variant outside = DecOf(*allocation, kCounted[s].total) - inClass;
                // Only the part outside the classroom is reduced and rounded. With a total of
                // 12.50, 10.25 of it classroom-based, and a factor of 0.85, 2.25 * 0.85 = 1.9125
                // rounds to 1.91 and the span counts 12.16.
                counted[s] =
                    Put(rs, kCounted[s].column, inClass + Dec(vb::RoundValue(factor * outside, 2)));
            }
            db->close(allocation);
            // The tax comes from the district of residence, not from the charter school's own
            // keys. The period is only a sort key and not a condition, so a row of another period
            // in the year can supply the figure.
            const Variant taxPerAda = db->lookUp(
                "SELECT * FROM Preload " + fyWhere +
                    " and county_id = " + KeyText(rs.Value("RES_COUNTY_ID")) +
                    " and school_district_id = " + KeyText(rs.Value("RES_SCHOOL_DISTRICT_ID")) +
                    " and school_id = 0 and lea_type = 3 ORDER BY " +
                    rowsWithFirst("Period_ID", KeyText(rs.Value("PERIOD_ID"))) + ", Period_ID",
                [](ado::Recordset& preload) { return FirstOr(preload, "TaxPerADA", Zero()); });
            const Variant tax = Put(rs, "TaxPerADA", taxPerAda);
            // The qualified name is needed because the local variable total hides the function.
            // The product is rounded once, after the spans are added: 12.16 ADA at 1000.55 gives
            // 12166.688, stored as 12167.
            const Variant taxRate =
                Put(rs, "TaxRate",
                    Dec(vb::RoundValue(
                        charter::total(std::vector<Variant>(counted.begin(), counted.end())) * tax,
                        0)));
            // Unlike TaxRate this amount is not rounded, so the comparison below sets whole
            // dollars against a figure that may carry cents.
            const Variant atRates = Put(rs, "SuppTaxRate",
                                        (counted[0] + counted[1]) * DecOf(*param, "BGPADAKTO3") +
                                            counted[2] * DecOf(*param, "BGPADAG4TO6") +
                                            counted[3] * DecOf(*param, "BGPADA7TO8") +
                                            counted[4] * DecOf(*param, "BGPADA9TO12"));
            // A district with a tax per ADA of zero gets zero here as long as the amount at the
            // grant rates is not negative.
            Put(rs, "DistTotal", holds(Variant::Lt(taxRate, atRates)) ? taxRate : atRates);
        };
    });
}

}  // namespace calc
