// Inputs that the class size penalty and community day school worksheets share.

#include <string>

#include "ado/Recordset.h"
#include "calc/district/Unclassified.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Conversion.h"

namespace calc {

std::string DistrictPreloadQuery(ado::Recordset& rs) {
    return "SELECT * FROM Preload" + BuildWhereByLeaType(rs, 3).asString() + " AND ROP=0" +
           " ORDER BY " + rowsWithFirst("PERIOD_ID", KeyText(rs.Value("PERIOD_ID"))) +
           ", PERIOD_ID";
}

vb::Variant BaseRevenueLimitOf(ado::Recordset& revcalc) {
    if (revcalc.IsEOF()) return Zero();
    const vb::Variant base = DecOf(revcalc, "TotBaseRevLt");
    return base.isNull() ? Zero() : base;
}

vb::Variant ZeroPrefixedNumber(const vb::Variant& value) {
    return vb::Variant(vb::CDec(vb::Variant("0" + vb::TextOf(value))));
}

}  // namespace calc
