#pragma once
// The funded-ADA line engine of the charter ADA adjustment worksheets: lines A to G per stem.
//
//   A reported ADA            B classroom-based ADA included in A
//   C = A - B                 D = B / A when A > 0, else 0 (not rounded)
//   E the school's factor     F = RoundValue(C x E, 2)
//   G = B + F
//
// Every member worksheet (ADABGUR, ADABGUNR, ADAEHS, ADACOE, ADABGCOEALLOCATION, ADASCICS,
// ADARLR, ADARLNR, ADAATTCOECHCSSE, and the RL/BGU/EHS/BGCOE ADA-by-track worksheets) is an
// input adapter: it reads its entry rows, hands the engine lines A and B per stem and the school
// totals T and TC, and the engine writes the lines in order (every line for all stems before the
// next line; later lines read earlier ones back from the row, so they see what the column stores).
//
// Line E is one value per row (fundingFactor): 0 when T is 0 or Null; 1 when TC / T is at least
// 0.8 (exact, in Decimal); else the SBE factor / 100 for an approved school (rounded to 2
// decimals, unless the member's setting says otherwise); else 1 at P-1; else 0. Null propagates
// through every line; a comparison with Null does not hold.

#include <string>
#include <vector>

#include "vb/Variant.h"

namespace ado {
class Recordset;
}

namespace calc {
class WorksheetConnection;
}

namespace calc::charter {

// Periods as PERIOD_ID holds them.
constexpr int kFirstPeriod = 1;
constexpr int kSecondPeriod = 2;
constexpr int kAnnual = 3;

// The classroom-based share from which non-classroom-based ADA is funded in full (Decimal 0.8).
vb::Variant fullFundingShare();

// What decides line E beside the totals: the school's approval and its funding-determination
// percentage (70 for 70 %), for the whole run.
struct SchoolFunding {
    bool approved = false;
    vb::Variant sbeFact;       // Decimal; 0 without a Preload row or with a Null SBEFact
    bool roundFactor = true;   // E = RoundValue(SBEFact / 100, 2); false: the quotient as it is
};

// The approval (an open charter school of the first row's year, county and school with
// SBEApproved -1) and SBEFact of its Preload row (lea_type 4, ROP 0; the row of the first row's
// period first).
SchoolFunding readSchoolFunding(WorksheetConnection& db, ado::Recordset& rs);

// Line E of a row of the period.
vb::Variant fundingFactor(const vb::Variant& total, const vb::Variant& classroomTotal,
                          const vb::Variant& period, const SchoolFunding& funding);

// The seven result columns of one stem, lines A to G.
struct LineColumns {
    std::string line[7];
};
// Columns named by the line letter followed by the stem ("KinderADA" -> AKinderADA ... GKinderADA).
std::vector<LineColumns> stemColumns(const std::vector<std::string>& stems);

// Lines A and B of every stem, as the row holds them after writing (Decimal, Null kept).
struct ReportedLines {
    std::vector<vb::Variant> reported;
    std::vector<vb::Variant> classroom;
};

// Writes line A of every stem, then line B; answers them read back.
ReportedLines putReportedLines(ado::Recordset& rs, const std::vector<LineColumns>& columns,
                               const ReportedLines& values);
// Lines A and B that the row already holds (a member whose base rows carry them).
ReportedLines readReportedLines(ado::Recordset& rs, const std::vector<LineColumns>& columns);
// Writes lines C, D, E (the one factor), F and G of every stem from lines A and B.
void putFundedLines(ado::Recordset& rs, const std::vector<LineColumns>& columns,
                    const ReportedLines& lines, const vb::Variant& factor);
// A row without its period's entry row: 0 in every G column, the other lines left as they are.
void putNoAttendance(ado::Recordset& rs, const std::vector<LineColumns>& columns);

// The Null-propagating Decimal sum of the values (0 for none).
vb::Variant total(const std::vector<vb::Variant>& values);

// The school totals from the county office charter tables (SciCs, AttCoeCHCcSe, AttCsBgCoe):
// reported and classroom-based ADA of the school of the first row's fiscal year and county, in
// every period or, with `periodCondition`, in the first row's period. A sum over no rows adds 0.
struct SchoolTotals {
    vb::Variant reported;
    vb::Variant classroom;
};
SchoolTotals countyOfficeSchoolTotals(WorksheetConnection& db, ado::Recordset& rs,
                                      bool periodCondition);

}  // namespace calc::charter
