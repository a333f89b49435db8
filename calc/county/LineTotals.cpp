#include "calc/county/LineTotals.h"

#include "ado/Recordset.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"

namespace calc::county {

std::string LineTotalsSql(ado::Recordset& rs) {
    // Grouped on the table's own key column: the key is the line's, one per SNO.
    return "SELECT SNO,ADAADJUSTMENTKEY,SUM(TOTALADJUSTADA) AS MyTotal from ScicsADA" +
           BuildWhereFyCountyPeriod(rs) + "  group by Sno,ADAADJUSTMENTKEY ORDER BY Sno";
}

std::array<vb::Variant, kLines + 1> PickLineTotals(ado::Recordset& totals) {
    std::array<vb::Variant, kLines + 1> lines;
    lines.fill(Zero());
    totals.setFilter(vb::Variant(""));
    if (totals.IsEOF() && totals.IsBOF()) return lines;
    for (int n = 1; n <= kLines; ++n) {
        totals.setFilter(vb::Variant("Sno =" + std::to_string(n)));
        lines[n] = Required(DecOf(totals, "MyTotal"));
    }
    return lines;
}

}  // namespace calc::county
