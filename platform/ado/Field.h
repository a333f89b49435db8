#pragma once
// ado::Field and ado::Fields: the columns of a recordset, found by name without regard to case or
// by 0-based index. A Field is a light handle (recordset + column); its Value is the value of the
// recordset's current row. A chapter field (type adChapter) holds a child Recordset object as its
// Value.

#include <string>
#include <string_view>

#include "vb/Variant.h"

namespace ado {

class Recordset;

class Field {
  public:
    Field(Recordset* rs, int index) : rs_(rs), index_(index) {}
    Field(const Field&) = default;
    // Assigning a Variant sets the value; a Field handle is not reassigned.
    Field& operator=(const Field&) = delete;
    Field& operator=(const vb::Variant& v) {
        setValue(v);
        return *this;
    }

    const std::string& Name() const;
    int Type() const;
    long DefinedSize() const;
    // The size of the current value: characters of a text, bytes of a number; 0 for Null.
    long ActualSize() const;
    long Attributes() const;
    int Precision() const;
    int NumericScale() const;
    bool IsAutoIncrement() const;  // a counter (INTEGER PRIMARY KEY)

    // Null for a field never set on a new row. Err 3021 at BOF or EOF.
    vb::Variant Value() const;
    // Converted to the field's type; a value that does not fit raises vb::Err (13, 6, or the
    // field-too-small error for a long text) and leaves the field unchanged.
    void setValue(const vb::Variant& v);
    // The value as last read from the database (Null on a new row).
    vb::Variant OriginalValue() const;
    // The value the database held when the row was read (the recordset is static).
    vb::Variant UnderlyingValue() const;

    int index() const { return index_; }
    Recordset& recordset() const { return *rs_; }

  private:
    Recordset* rs_;
    int index_;
};

class Fields {
  public:
    explicit Fields(Recordset* rs) : rs_(rs) {}
    Fields(const Fields&) = delete;
    Fields& operator=(const Fields&) = delete;

    long Count() const;
    // Err 3265 for an unknown name or an index out of range.
    Field Item(int index) const;
    Field Item(std::string_view name) const;
    Field operator[](int index) const { return Item(index); }
    Field operator[](std::string_view name) const { return Item(name); }
    Field operator[](const char* name) const { return Item(std::string_view(name)); }
    bool Contains(std::string_view name) const;
    int IndexOf(std::string_view name) const;  // -1 when absent

    // A field of a recordset made in memory, before it is opened: name, ADO type, defined size
    // (characters of a text field), attributes (adFldIsNullable, adFldMayBeNull, ...).
    // Err 3367 for a name already there, Err 3705 once the recordset is open.
    void Append(const std::string& name, int type, long definedSize = 0, long attributes = 0);

  private:
    Recordset* rs_;
};

}  // namespace ado
