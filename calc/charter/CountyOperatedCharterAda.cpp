// The ADA adjustment worksheet of a county-operated charter school's community school and
// special-education programs (ADAATTCOECHCSSE): lines A to G of its fourteen program lines, one
// row per district of residence, from the sums of its AttCoeCHCcSe rows of that residence. The
// funding factor weighs the school's ADA on the three county office charter tables over the whole
// fiscal year. At Annual the community school and special day class lines (the first four
// stems) keep their period-2 figures.

#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "calc/charter/AdaLines.h"
#include "calc/charter/CharterAda.h"
#include "calc/charter/CharterColumns.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"

namespace calc {

namespace {

using namespace charter;
using vb::Variant;

// The stems carry the grade-span names of the table layout; each holds the program line of
// attCoeChcCsePairs() in the same place.
const std::vector<std::string>& countyProgramStems() {
    static const std::vector<std::string> stems = {
        "KinderADAE", "KinderADAH",  "G1to3ADAE",   "G1to3ADAH",  "G4to6ADAE",
        "G4to6ADAH",  "G7to8ADAE",   "G7to8ADAH",   "G9to12ADAE", "G9to12ADAH",
        "G7to8ADAE1", "G7to8ADAH1",  "G9to12ADAE1", "G9to12ADAH1"};
    return stems;
}

// The program lines whose Annual figures are those of period 2.
constexpr size_t kSecondPeriodLines = 4;

// "SELECT sum(A1), ... sum(A101), sum(B1), ... FROM AttCoeCHCcSe": the reported sums, then the
// classroom-based ones, in stem order.
std::string residenceSumsSelect() {
    std::string reported, classroom;
    for (const auto& pair : attCoeChcCsePairs()) {
        reported += (reported.empty() ? "sum(" : ", sum(") + pair.reported + ")";
        classroom += ", sum(" + pair.classroom + ")";
    }
    return "SELECT " + reported + classroom + " FROM AttCoeCHCcSe";
}

// The sums of the row's district of residence: `select` ends in the LEA and period condition;
// an empty sum reads 0.
ReportedLines residenceSums(WorksheetConnection& db, ado::Recordset& rs,
                            const std::string& select) {
    auto sums = db.query(select + " and res_county_id = " + KeyText(rs.Value("RES_COUNTY_ID")) +
                         " and res_school_district_id = " +
                         KeyText(rs.Value("RES_SCHOOL_DISTRICT_ID")));
    const int n = static_cast<int>(attCoeChcCsePairs().size());
    ReportedLines lines;
    for (int i = 0; i < n; ++i) lines.reported.push_back(ZeroIfMissing(*sums, i));
    for (int i = 0; i < n; ++i) lines.classroom.push_back(ZeroIfMissing(*sums, n + i));
    db.close(sums);
    return lines;
}

}  // namespace

bool CalcADAATTCOECHCSSE(const std::shared_ptr<ado::Recordset>& CurrentValues,
                         const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        // The two per-row look-ups differ only in the residence: their text is built once.
        const std::string select = residenceSumsSelect();
        std::string period = select + BuildWhereFyPeriodLea(rs);
        std::string p2 = select + BuildWhereFyP2Lea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        const SchoolFunding funding = readSchoolFunding(*db, rs);
        const SchoolTotals totals = countyOfficeSchoolTotals(*db, rs, false);
        const auto columns = stemColumns(countyProgramStems());
        return [&rs, db, period = std::move(period), p2 = std::move(p2), funding, totals,
                columns] {
            ReportedLines lines = residenceSums(*db, rs, period);
            const ReportedLines second = residenceSums(*db, rs, p2);
            const Variant periodId = rs.Value("PERIOD_ID");
            if (holds(Variant::Eq(periodId, Variant::Long(kAnnual)))) {
                for (size_t i = 0; i < kSecondPeriodLines; ++i) {
                    lines.reported[i] = second.reported[i];
                    lines.classroom[i] = second.classroom[i];
                }
            }
            putFundedLines(rs, columns, putReportedLines(rs, columns, lines),
                           fundingFactor(totals.reported, totals.classroom, periodId, funding));
        };
    });
}

}  // namespace calc
