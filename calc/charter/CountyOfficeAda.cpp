// The county office charter ADA adjustment worksheets: the school's own funded ADA by grade span
// (ADACOE, from AttCsBgCoe), its allocation to the districts of residence (ADABGCOEALLOCATION,
// from AttCsBgCoeAda) and its county-program lines (ADASCICS, whose base rows carry lines A and
// B). The funding factor weighs the school's ADA on the three county office charter tables:
// the whole fiscal year for ADACOE and ADASCICS, the first row's period for the allocation.

#include <string>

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

bool isAnnual(ado::Recordset& rs) {
    return holds(Variant::Eq(rs.Value("PERIOD_ID"), Variant::Long(kAnnual)));
}

// ADACOE lines A and B: per span the four kinds of the period's row; at Annual the regular kind
// from the period-2 row, nothing without one.
ReportedLines coeLines(ado::Recordset& period, ado::Recordset& p2, bool annual) {
    ReportedLines lines;
    for (const auto& span : attCsBgCoeSpans()) {
        Variant reported = Zero(), classroom = Zero();
        for (size_t k = 0; k < span.size(); ++k) {
            if (k == 0 && annual) {
                if (hasNoRows(p2)) continue;
                reported = reported + DecOf(p2, span[k].reported);
                classroom = classroom + DecOf(p2, span[k].classroom);
            } else {
                reported = reported + DecOf(period, span[k].reported);
                classroom = classroom + DecOf(period, span[k].classroom);
            }
        }
        lines.reported.push_back(reported);
        lines.classroom.push_back(classroom);
    }
    return lines;
}

std::string sumOf(const std::vector<ColumnPair>& kinds, bool classroom) {
    std::string text;
    for (const auto& kind : kinds) {
        if (!text.empty()) text += " + ";
        text += classroom ? kind.classroom : kind.reported;
    }
    return "sum(" + text + ")";
}

// The allocation of the row's district of residence in a period: per span the reported and the
// classroom-based sum (A1 to A10); a sum over no rows is Null.
ReportedLines allocationLines(WorksheetConnection& db, ado::Recordset& rs, const std::string& period) {
    std::string select;
    for (const auto& span : attCsBgCoeAdaSpans()) {
        select += (select.empty() ? "" : ", ") + sumOf(span, false) + ", " + sumOf(span, true);
    }
    auto sums = db.query("SELECT " + select + " FROM AttCsBgCoeAda WHERE Fiscal_Year=" +
                         KeyText(rs.Value("FISCAL_YEAR")) +
                         " AND County_ID=" + KeyText(rs.Value("COUNTY_ID")) +
                         " and res_county_id = " + KeyText(rs.Value("RES_COUNTY_ID")) +
                         " and res_school_district_id = " +
                         KeyText(rs.Value("RES_SCHOOL_DISTRICT_ID")) +
                         " and School_ID = " + KeyText(rs.Value("SCHOOL_ID")) +
                         " and period_id = " + period);
    ReportedLines lines;
    const int spans = static_cast<int>(attCsBgCoeAdaSpans().size());
    for (int s = 0; s < spans; ++s) {
        lines.reported.push_back(Dec(sums->Fields().Item(2 * s).Value()));
        lines.classroom.push_back(Dec(sums->Fields().Item(2 * s + 1).Value()));
    }
    db.close(sums);
    return lines;
}

}  // namespace

bool CalcADACOE(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        const std::string w = BuildWhereFyPeriodLea(rs);
        const std::string w2 = BuildWhereFyP2Lea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto period = db->query("SELECT * FROM ATTCSBGCOE" + w);
        auto p2 = db->query("SELECT * FROM ATTCSBGCOE" + w2);
        const SchoolFunding funding = readSchoolFunding(*db, rs);
        const SchoolTotals totals = countyOfficeSchoolTotals(*db, rs, false);
        const auto columns = stemColumns(gradeSpanStems());
        return [&rs, db, period, p2, funding, totals, columns] {
            if (hasNoRows(*period)) {
                putNoAttendance(rs, columns);
                return;
            }
            const ReportedLines lines =
                putReportedLines(rs, columns, coeLines(*period, *p2, isAnnual(rs)));
            putFundedLines(rs, columns, lines,
                           fundingFactor(totals.reported, totals.classroom, rs.Value("PERIOD_ID"),
                                         funding));
        };
    });
}

bool CalcADABGCOEALLOCATION(const std::shared_ptr<ado::Recordset>& CurrentValues,
                            const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        auto db = std::make_shared<WorksheetConnection>();
        const SchoolFunding funding = readSchoolFunding(*db, rs);
        const SchoolTotals totals = countyOfficeSchoolTotals(*db, rs, true);
        const auto columns = stemColumns(gradeSpanStems());
        return [&rs, db, funding, totals, columns] {
            // At Annual each district keeps its period-2 allocation.
            const std::string period =
                isAnnual(rs) ? std::to_string(kSecondPeriod) : KeyText(rs.Value("PERIOD_ID"));
            const ReportedLines lines =
                putReportedLines(rs, columns, allocationLines(*db, rs, period));
            putFundedLines(rs, columns, lines,
                           fundingFactor(totals.reported, totals.classroom, rs.Value("PERIOD_ID"),
                                         funding));
        };
    });
}

bool CalcADASCICS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                  const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        auto db = std::make_shared<WorksheetConnection>();
        const SchoolTotals totals = countyOfficeSchoolTotals(*db, rs, false);
        const SchoolFunding funding = readSchoolFunding(*db, rs);
        const std::vector<LineColumns> columns = {
            {{"TotalReportedADA", "ClassTotalReportedADA", "NonClassTotalReportedADA",
              "NonClassADAAdjust", "NonClassADAAdjustFactor", "TotalAdjustedClassADA",
              "TotalAdjustADA"}}};
        return [&rs, db, funding, totals, columns] {
            putFundedLines(rs, columns, readReportedLines(rs, columns),
                           fundingFactor(totals.reported, totals.classroom, rs.Value("PERIOD_ID"),
                                         funding));
        };
    });
}

}  // namespace calc
