/*
 * Forwards column properties and values to the recordset, addressed by column index. A Field
 * stores no value, so the same handle reads another value once the current row changes, and it
 * must not be used after its recordset is gone.
 */
#include "ado/Field.h"

#include <algorithm>

#include "ado/Enums.h"
#include "ado/Recordset.h"
#include "ado/detail/Names.h"
#include "ado/detail/RowStore.h"
#include "ado/detail/TypeSpec.h"
#include "vb/Conversion.h"

namespace ado {

const std::string& Field::Name() const {
    return rs_->column(index_).name;
}
int Field::Type() const {
    return rs_->column(index_).spec.type;
}
long Field::DefinedSize() const {
    return detail::definedSizeOf(rs_->column(index_).spec);
}
long Field::Attributes() const {
    return rs_->column(index_).attributes;
}
int Field::Precision() const {
    return detail::precisionOf(rs_->column(index_).spec);
}
int Field::NumericScale() const {
    // A negative scale is reported as 0.
    return std::max(0, rs_->column(index_).spec.scale);
}
bool Field::IsAutoIncrement() const {
    return rs_->column(index_).autoIncrement;
}

// Text is counted in characters, not bytes. A non-string value in a text column is measured by its
// CStr form, so 2004 counts as 4; other values report the column's defined size.
long Field::ActualSize() const {
    vb::Variant v = Value();
    if (v.isNull()) return 0;
    if (v.isString()) return static_cast<long>(detail::charCount(v.asString()));
    if (detail::isTextType(Type())) return static_cast<long>(detail::charCount(vb::CStr(v)));
    return DefinedSize();
}

vb::Variant Field::Value() const {
    return rs_->fieldValue(index_);
}
void Field::setValue(const vb::Variant& v) {
    rs_->setFieldValue(index_, v);
}
vb::Variant Field::OriginalValue() const {
    return rs_->originalValue(index_);
}
vb::Variant Field::UnderlyingValue() const {
    return rs_->originalValue(index_);
}

long Fields::Count() const {
    return rs_->fieldCount();
}

Field Fields::Item(int index) const {
    // Called only for its range check, so a bad index fails here rather than at the Field's first
    // use.
    rs_->column(index);  // Err 3265 when out of range
    return Field(rs_, index);
}

bool Fields::Contains(std::string_view name) const {
    return IndexOf(name) >= 0;
}

// Linear search; the first of equal names wins.
int Fields::IndexOf(std::string_view name) const {
    for (long i = 0; i < rs_->fieldCount(); ++i)
        if (detail::iequals(rs_->column(static_cast<int>(i)).name, name))
            return static_cast<int>(i);
    return -1;
}

void Fields::Append(const std::string& name, int type, long definedSize, long attributes) {
    rs_->appendField(name, type, definedSize, attributes);
}

}  // namespace ado
