#pragma once
// Values between SQLite and Variants, by the ADO type of their column (internal).
//
// Stored forms: integers and YESNO (-1/0) as INTEGER, SINGLE/DOUBLE/CURRENCY as REAL (a Currency
// reads back rounded to 4 decimals, exactly), DECIMAL as SQLite's NUMERIC affinity keeps it
// (INTEGER or REAL, exact to 15 significant digits, read back as a Decimal rounded to the
// declared scale), DATETIME as the text "yyyy-mm-dd hh:mm:ss", texts as TEXT.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <sqlite3.h>

#include "ado/Enums.h"
#include "ado/detail/RowStore.h"
#include "ado/detail/TypeSpec.h"
#include "vb/Variant.h"

namespace ado::detail {

// A value in the form SQLite keeps it: its storage class and that class's payload (an INTEGER
// also as a double, as sqlite3_value_double gives it; the bytes of a TEXT or BLOB, not owned).
struct Stored {
    int storage = SQLITE_NULL;
    int64_t i = 0;
    double d = 0;
    std::string_view text;
};
Stored storedOf(sqlite3_value* value);

// The Variant of a stored value read for a column of type `type` (scale for DECIMAL). A value
// that the type cannot hold (text in a number column) comes back as it is stored.
vb::Variant readValue(sqlite3_value* value, int type, int scale);
vb::Variant readStored(const Stored& value, int type, int scale);

// The optimistic check of an update: a column of type `type` that holds `now` still holds the
// value that was read as (and is bound as) `original`. The same stored form is the same value;
// another form is the same when both read as the same value of the column (a Single by its 7
// digits).
bool sameStored(const Stored& now, const Stored& original, int type, int scale);

// Reads the rows of a query into cells: the common stored forms of a column's type go into the
// cell directly, anything else through readValue, so that each value ends up as readValue gives
// it. `typeKnown` false reads the column untyped (type 0).
class RowReader {
  public:
    explicit RowReader(const std::vector<ColumnInfo>& columns);
    void read(sqlite3_stmt* stmt, Row& row) const;

  private:
    enum class Kind : uint8_t { Double, Long, Integer, Boolean, Text, Other };
    struct Column {
        Kind kind;
        int type;
        int scale;
    };
    std::vector<Column> columns_;
};

// Binds a Variant by its kind: Booleans as -1/0, Currency as REAL, Decimal as its exact text,
// Dates in the stored form, Empty and Null as NULL. Err 13 for objects and arrays. storedForm is
// the value as it is bound (the text of a Decimal or Date made in `buffer`).
void bindValue(sqlite3_stmt* stmt, int index, const vb::Variant& v);
Stored storedForm(const vb::Variant& v, std::string& buffer);
Stored storedForm(const Row& row, size_t column, std::string& buffer);
// The same for a row's value, without making a Variant of a number or a text.
void bindCell(sqlite3_stmt* stmt, int index, const Row& row, size_t column);
// The same into a function result.
void resultValue(sqlite3_context* ctx, const vb::Variant& v);

// A value assigned to a field of type `t` (named `field` in messages), converted as Jet converts
// it: numbers round half to even into integer types, texts are read as numbers or dates, and a
// value that does not fit raises vb::Err (13 type mismatch, 6 overflow, or a field-too-small
// error for a text longer than `t.size` when `checkWidth`). Empty becomes Null.
vb::Variant coerceValue(const TypeSpec& t, bool checkWidth, std::string_view field,
                        const vb::Variant& v);
// Whether coerceValue gives a value of kind `k` back as it is: the field's own kind (a Double for
// a DOUBLE field, a Long for a LONG one, ...). Inline: every field write asks it.
inline bool takenAsIs(const TypeSpec& t, vb::VarType k) {
    switch (t.type) {
        case adSmallInt:
        case adTinyInt:
            return k == vb::VarType::Integer;
        case adInteger:
        case adUnsignedSmallInt:
        case adUnsignedInt:
            return k == vb::VarType::Long;
        case adUnsignedTinyInt:
            return k == vb::VarType::Byte;
        case adSingle:
            return k == vb::VarType::Single;
        case adDouble:
        case adBigInt:
        case adUnsignedBigInt:
            return k == vb::VarType::Double;
        case adCurrency:
            return k == vb::VarType::Currency;
        case adDate:
        case adDBDate:
        case adDBTime:
        case adDBTimeStamp:
            return k == vb::VarType::Date;
        case adBoolean:
            return k == vb::VarType::Boolean;
        default:
            return false;
    }
}

}  // namespace ado::detail
