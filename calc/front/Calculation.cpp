#include "calc/front/Calculation.h"

#include "ado/Recordset.h"
#include "vb/Err.h"

namespace calc {

ado::Recordset& requireRecordset(const std::shared_ptr<ado::Recordset>& CurrentValues) {
    if (!CurrentValues) throw vb::Err(vb::errnum::ObjectNotSet);
    return *CurrentValues;
}

bool hasNoRows(ado::Recordset& rs) {
    const bool eof = rs.IsEOF();
    return rs.IsBOF() && eof;
}

void moveToNotedRow(ado::Recordset& rs, long position) {
    rs.Move(position - 1, vb::Variant::Long(ado::adBookmarkFirst));
}

}  // namespace calc
