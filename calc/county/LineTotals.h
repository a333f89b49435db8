#pragma once
// The county-wide totals of the ADA adjustment lines of the charter schools in county programs
// (ScicsADA, lines 1 to 44), which the county office revenue and the special schools and classes
// worksheets add to the county office's own attendance.

#include <array>
#include <string>

#include "vb/Variant.h"

namespace ado {
class Recordset;
}

namespace calc::county {

inline constexpr int kLines = 44;

// The statement of the totals of the county, fiscal year and period of `rs`'s current row: SNO,
// ADAADJUSTMENTKEY and MyTotal, grouped by line and key.
std::string LineTotalsSql(ado::Recordset& rs);

// The exact total of every line, [1] to [44]: all 0 without rows. With rows, a line without a
// row, or whose total is Null, fails. Filters `totals` on each line in turn.
std::array<vb::Variant, kLines + 1> PickLineTotals(ado::Recordset& totals);

}  // namespace calc::county
