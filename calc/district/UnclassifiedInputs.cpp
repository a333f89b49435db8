// Inputs that the class size penalty and community day school worksheets share.

#include <string>

#include "ado/Recordset.h"
#include "calc/district/Unclassified.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Conversion.h"

namespace calc {

vb::Variant ZeroPrefixedNumber(const vb::Variant& value) {
    return vb::Variant(vb::CDec(vb::Variant("0" + vb::TextOf(value))));
}

}  // namespace calc
