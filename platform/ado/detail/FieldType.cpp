/*
 * Moves values between the program's Variants, the cells of a Row and SQLite's storage classes, in
 * both directions. Reading, binding and comparing meet in Stored, which pairs a storage class with
 * its number or with a view of its text. On reading, the column's type picks the Variant, and a
 * value that does not fit the type comes back as it is stored instead of failing. On binding, the
 * Variant's own type picks the storage; fitting a value to its field is a separate step,
 * coerceValue, which the binding functions do not call. The views own no memory, so whatever they
 * point into has to outlive them.
 */
#include "ado/detail/FieldType.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ado/Enums.h"
#include "ado/detail/Names.h"
#include "ado/detail/RowStore.h"
#include "vb/Conversion.h"
#include "vb/Err.h"

namespace ado::detail {

namespace {

using vb::Variant;

// Picks the narrowest kind the column type allows and widens when the number does not fit, so no
// digits are cut off. For adUnsignedTinyInt, 200 gives a Byte, 300 an Integer and 40000 a Long. An
// adInteger column skips the Integer step, so its 5 is a Long.
Variant integerVariant(int64_t v, int type) {
    if (type == adUnsignedTinyInt && v >= 0 && v <= 255)
        return Variant::Byte(static_cast<uint8_t>(v));
    if (type != adInteger && v >= INT16_MIN && v <= INT16_MAX)
        return Variant::Integer(static_cast<int16_t>(v));
    if (v >= INT32_MIN && v <= INT32_MAX) return Variant::Long(static_cast<int32_t>(v));
    // Beyond 32 bits the number becomes a Double, such as 3000000000; above 2^53 a Double no
    // longer holds every whole number exactly.
    return Variant(static_cast<double>(v));
}

// The reading without a column type, and the fallback when the type does not fit. Integers go
// through as adInteger, so they come out as Long or Double, never Byte or Integer. TEXT and BLOB
// both end as a String of the same bytes.
Variant storedVariant(const Stored& value) {
    switch (value.storage) {
        case SQLITE_INTEGER:
            return integerVariant(value.i, adInteger);
        case SQLITE_FLOAT:
            return Variant(value.d);
        case SQLITE_NULL:
            return Variant::Null();
        default:
            return Variant(std::string(value.text));
    }
}

bool isNumberStorage(int st) {
    return st == SQLITE_INTEGER || st == SQLITE_FLOAT;
}

// Only takes decimals away, never adds them: at scale 2, 1.239 is rounded and 1.5 stays as it is.
// A negative scale means no limit.
vb::Decimal toScale(vb::Decimal d, int scale) {
    if (scale >= 0 && d.scale() > scale) return d.round(scale);
    return d;
}

}  // namespace

// The text is a view into SQLite's own memory, valid only until the value is converted or released
// or its statement steps on; copy it to keep it longer. The storage class is read first, because
// asking for text can convert the value.
Stored storedOf(sqlite3_value* value) {
    Stored s;
    s.storage = sqlite3_value_type(value);
    switch (s.storage) {
        case SQLITE_INTEGER:
            s.i = sqlite3_value_int64(value);
            // Filled for integers too, so that readStored can take d for either number storage.
            s.d = static_cast<double>(s.i);
            break;
        case SQLITE_FLOAT:
            s.d = sqlite3_value_double(value);
            break;
        case SQLITE_TEXT: {
            const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            // The length is asked for after the pointer: fetching the text may convert its
            // encoding, which changes the byte count.
            s.text =
                std::string_view(text ? text : "", static_cast<size_t>(sqlite3_value_bytes(value)));
            break;
        }
        case SQLITE_BLOB: {
            const char* bytes = static_cast<const char*>(sqlite3_value_blob(value));
            s.text = std::string_view(bytes ? bytes : "",
                                      static_cast<size_t>(sqlite3_value_bytes(value)));
            break;
        }
        default:
            break;
    }
    return s;
}

vb::Variant readValue(sqlite3_value* value, int type, int scale) {
    return readStored(storedOf(value), type, scale);
}

// Reads by column type first. A case that cannot use the storage class breaks out of the switch,
// and a conversion that raises lands in the catch; both end at storedVariant. So a text such as
// 'abc' in an adInteger column is returned as the String 'abc', not as an error.
vb::Variant readStored(const Stored& value, int type, int scale) {
    const int st = value.storage;
    if (st == SQLITE_NULL) return Variant::Null();
    try {
        switch (type) {
            case adSmallInt:
            case adInteger:
            case adUnsignedTinyInt:
            case adTinyInt:
            case adUnsignedSmallInt:
            case adUnsignedInt:
            case adBigInt:
                if (st == SQLITE_INTEGER) return integerVariant(value.i, type);
                if (st == SQLITE_FLOAT) {
                    double d = value.d;
                    // 9.0e15 lies just below 2^53, under which a double holds every whole number
                    // exactly, so the cast loses nothing. 5.0 reads as the integer 5, while 5.5
                    // and 1e16 stay Doubles.
                    if (d == std::floor(d) && std::fabs(d) < 9.0e15)
                        return integerVariant(static_cast<int64_t>(d), type);
                    return Variant(d);
                }
                break;
            case adSingle:
                if (isNumberStorage(st)) return Variant(static_cast<float>(value.d));
                break;
            case adDouble:
                if (isNumberStorage(st)) return Variant(value.d);
                break;
            case adCurrency:
                if (st == SQLITE_INTEGER) return Variant(vb::Currency::fromInt(value.i));
                if (st == SQLITE_FLOAT) return Variant(vb::Currency::fromDouble(value.d));
                break;
            case adNumeric:
            case adDecimal:
                if (st == SQLITE_INTEGER) return Variant(vb::Decimal::fromInt(value.i));
                if (st == SQLITE_FLOAT)
                    return Variant(toScale(vb::Decimal::fromDouble(value.d), scale));
                // storedForm writes a Decimal as text, so this is the way back for such values.
                // Text that does not parse falls through and is returned as a String.
                if (st == SQLITE_TEXT) {
                    vb::Decimal d;
                    if (vb::Decimal::parse(std::string(value.text), d))
                        return Variant(toScale(d, scale));
                }
                break;
            case adDate:
            case adDBDate:
            case adDBTime:
            case adDBTimeStamp:
                if (st == SQLITE_TEXT) {
                    std::string text(value.text);
                    vb::Date d;
                    // The ISO form, which storedForm writes, is tried first. Other text goes
                    // through the general date conversion if IsDate accepts it, and comes back as
                    // the String it is if not.
                    if (vb::Date::fromIso(text, d)) return Variant(d);
                    Variant v(text);
                    if (vb::IsDate(v)) return Variant(vb::CDate(v));
                    return v;
                }
                if (isNumberStorage(st)) return Variant(vb::Date::fromSerial(value.d));
                break;
            case adBoolean:
                if (isNumberStorage(st)) return Variant(value.d != 0.0);
                if (st == SQLITE_TEXT) {
                    std::string_view text = value.text;
                    if (iequals(text, "true")) return Variant(true);
                    if (iequals(text, "false")) return Variant(false);
                }
                break;
            default:
                // SQLite lets a number sit in a text column; it is turned into its text here, so
                // 123 reads as '123'.
                if (isTextType(type) && isNumberStorage(st))
                    return Variant(vb::CStr(storedVariant(value)));
                break;
        }
    } catch (const vb::Err&) {
        // A stored number outside the type's range: keep it as it is stored.
    }
    return storedVariant(value);
}

// Works out each column's kind once, so that read does not look at the type again for every row. A
// column of unknown type gets type 0, which has no case of its own in readStored.
RowReader::RowReader(const std::vector<ColumnInfo>& columns) {
    columns_.reserve(columns.size());
    for (const ColumnInfo& c : columns) {
        const int type = c.typeKnown ? c.spec.type : 0;
        Kind kind = isTextType(type) ? Kind::Text : Kind::Other;
        if (type == adDouble) kind = Kind::Double;
        if (type == adInteger) kind = Kind::Long;
        if (type == adSmallInt) kind = Kind::Integer;
        if (type == adBoolean) kind = Kind::Boolean;
        columns_.push_back({kind, type, c.spec.scale});
    }
}

// Expects stmt to stand on a row whose result columns are in the order given to the constructor.
// The usual pairs of kind and storage go straight into the cell; the rest break out to readValue
// below. Both ways must give the same value, so a change to one of these cases in readStored
// belongs here too.
void RowReader::read(sqlite3_stmt* stmt, Row& row) const {
    for (size_t i = 0; i < columns_.size(); ++i) {
        const Column& c = columns_[i];
        sqlite3_value* value = sqlite3_column_value(stmt, static_cast<int>(i));
        const int st = sqlite3_value_type(value);
        if (st == SQLITE_NULL) {
            row.setNull(i);
            continue;
        }
        switch (c.kind) {
            case Kind::Double:
                if (isNumberStorage(st)) {
                    row.setDouble(i, sqlite3_value_double(value));
                    continue;
                }
                break;
            case Kind::Long:
                if (st == SQLITE_INTEGER) {
                    const int64_t v = sqlite3_value_int64(value);
                    // A larger integer takes the slow way and becomes a Double there instead of
                    // being cut to 32 bits.
                    if (v >= INT32_MIN && v <= INT32_MAX) {
                        row.setLong(i, static_cast<int32_t>(v));
                        continue;
                    }
                }
                break;
            case Kind::Integer:
                if (st == SQLITE_INTEGER) {
                    const int64_t v = sqlite3_value_int64(value);
                    if (v >= INT16_MIN && v <= INT16_MAX) {
                        row.setInteger(i, static_cast<int16_t>(v));
                        continue;
                    }
                }
                break;
            case Kind::Boolean:
                if (isNumberStorage(st)) {
                    row.setBoolean(i, sqlite3_value_double(value) != 0);
                    continue;
                }
                break;
            case Kind::Text:
                if (st == SQLITE_TEXT) {
                    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
                    row.setText(i, text ? text : "",
                                static_cast<size_t>(sqlite3_value_bytes(value)));
                    continue;
                }
                break;
            case Kind::Other:
                break;
        }
        row.set(i, readValue(value, c.type, c.scale));
    }
}

// Decimal and Date texts are written to buffer and the result only views them, so buffer must
// outlive the result and not be reused meanwhile. A String does not go through buffer, so v has to
// stay alive and unchanged as well.
Stored storedForm(const vb::Variant& v, std::string& buffer) {
    Stored s;
    auto integer = [&](int64_t i) {
        s.storage = SQLITE_INTEGER;
        s.i = i;
        s.d = static_cast<double>(i);
    };
    auto real = [&](double d) {
        s.storage = SQLITE_FLOAT;
        s.d = d;
    };
    auto text = [&](std::string_view t) {
        s.storage = SQLITE_TEXT;
        s.text = t;
    };
    switch (v.type()) {
        case vb::VarType::Empty:
        case vb::VarType::Null:
            break;
        case vb::VarType::Boolean:
            // True is stored as -1, VB's own True; reading takes any nonzero number as True.
            integer(v.asBoolean() ? -1 : 0);
            break;
        case vb::VarType::Byte:
            integer(v.asByte());
            break;
        case vb::VarType::Integer:
            integer(v.asInteger());
            break;
        case vb::VarType::Long:
            integer(v.asLong());
            break;
        case vb::VarType::Single: {
            // The Single's own digits, so that the stored REAL reads as 0.1 and not 0.100000001.
            char buf[32];
            // Seven significant digits take 13 characters at the longest, as in -1.234567e-38, so
            // the buffer holds them.
            std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v.asSingle()));
            real(std::strtod(buf, nullptr));
            break;
        }
        case vb::VarType::Double:
            real(v.asDouble());
            break;
        case vb::VarType::Currency:
            real(v.asCurrency().toDouble());
            break;
        case vb::VarType::Decimal:
            buffer = v.asDecimal().toString();
            text(buffer);
            break;
        case vb::VarType::Date:
            buffer = v.asDate().toIso();
            text(buffer);
            break;
        case vb::VarType::String:
            text(v.asString());
            break;
        default:
            throw vb::Err(vb::errnum::TypeMismatch,
                          "Type mismatch: an object or array cannot go into a statement", "ado");
    }
    return s;
}

// Must give the same form as the Variant overload, since a value may be bound by either way. The
// common tags avoid building a Variant.
Stored storedForm(const Row& row, size_t column, std::string& buffer) {
    Stored s;
    const Cell& c = row.cell(column);
    switch (row.tag(column)) {
        case Tag::Empty:
        case Tag::Null:
            return s;
        case Tag::Byte:
        case Tag::Integer:
        case Tag::Long:
            s.storage = SQLITE_INTEGER;
            s.i = c.i;
            s.d = static_cast<double>(c.i);
            return s;
        case Tag::Double:
            s.storage = SQLITE_FLOAT;
            s.d = c.d;
            return s;
        // A String needs its own case: its view points into the row. Sent through the default
        // below, it would view the Variant that get returns, which may be gone by the time the
        // caller reads it.
        case Tag::String:
            s.storage = SQLITE_TEXT;
            s.text = row.text(column);
            return s;
        default:
            return storedForm(row.get(column), buffer);
    }
}

namespace {

// The index counts from 1, as SQLite's parameters do. Both callers pass what storedForm gives,
// which is never a BLOB, so the default case stands for Null.
void bindStored(sqlite3_stmt* stmt, int index, const Stored& s) {
    switch (s.storage) {
        case SQLITE_INTEGER:
            sqlite3_bind_int64(stmt, index, s.i);
            return;
        case SQLITE_FLOAT:
            sqlite3_bind_double(stmt, index, s.d);
            return;
        case SQLITE_TEXT:  // an empty text is a text, never Null: no null pointer for it
            // SQLITE_TRANSIENT makes SQLite copy the text during the call; the callers' buffer is
            // destroyed right after it.
            sqlite3_bind_text(stmt, index, s.text.empty() ? "" : s.text.data(),
                              static_cast<int>(s.text.size()), SQLITE_TRANSIENT);
            return;
        default:
            sqlite3_bind_null(stmt, index);
            return;
    }
}

}  // namespace

void bindValue(sqlite3_stmt* stmt, int index, const vb::Variant& v) {
    std::string buffer;
    bindStored(stmt, index, storedForm(v, buffer));
}

void bindCell(sqlite3_stmt* stmt, int index, const Row& row, size_t column) {
    switch (
        row.tag(column)) {  // the most common kinds straight from the cell, as storedForm has them
        case Tag::Double:
            sqlite3_bind_double(stmt, index, row.cell(column).d);
            return;
        case Tag::Long:
        case Tag::Integer:
            sqlite3_bind_int64(stmt, index, row.cell(column).i);
            return;
        default: {
            std::string buffer;
            bindStored(stmt, index, storedForm(row, column, buffer));
        }
    }
}

// Tells whether two stored values are the same to a reader of the column. Equal storage and
// content settle it quickly; a difference there is not yet an answer, so the values are then read
// by the column's type and compared again. In an adInteger column, INTEGER 5 and REAL 5.0 both
// read as Long 5 and count as the same.
bool sameStored(const Stored& now, const Stored& original, int type, int scale) {
    if (now.storage == original.storage) {
        switch (now.storage) {
            case SQLITE_NULL:
                return true;
            case SQLITE_INTEGER:
                if (now.i == original.i) return true;
                break;
            case SQLITE_FLOAT:
                // The sign bit is compared because 0.0 == -0.0 holds although the two are stored
                // differently.
                if (now.d == original.d && std::signbit(now.d) == std::signbit(original.d))
                    return true;
                break;
            default:
                if (now.text == original.text) return true;
                break;
        }
    }
    // Another stored form of the same value (a REAL 5.0 for the INTEGER 5, a Currency stored with
    // more decimals than it keeps): the same when both read as the same value of the column.
    const Variant a = readStored(now, type, scale);
    const Variant b = readStored(original, type, scale);
    if (a.identical(b)) return true;
    // 0.1 and 0.10000000149 may differ as stored yet show the same digits as a Single. Nulls are
    // kept out, since they have no text to compare.
    if (type == adSingle && !a.isNull() && !b.isNull()) {
        try {  // a Single is its 7 digits
            return vb::CStr(a) == vb::CStr(b);
        } catch (const vb::Err&) {
        }
    }
    return false;
}

// Hands a Variant to SQLite as the result of an SQL function. It differs from storedForm in two
// kinds: a Decimal goes out as REAL, losing digits past a double's precision, and a Single is
// widened without the rounding to 7 digits.
void resultValue(sqlite3_context* ctx, const vb::Variant& v) {
    switch (v.type()) {
        case vb::VarType::Empty:
        case vb::VarType::Null:
            sqlite3_result_null(ctx);
            return;
        case vb::VarType::Boolean:
            sqlite3_result_int(ctx, v.asBoolean() ? -1 : 0);
            return;
        case vb::VarType::Byte:
            sqlite3_result_int(ctx, v.asByte());
            return;
        case vb::VarType::Integer:
            sqlite3_result_int(ctx, v.asInteger());
            return;
        case vb::VarType::Long:
            sqlite3_result_int(ctx, v.asLong());
            return;
        case vb::VarType::Single:
            sqlite3_result_double(ctx, static_cast<double>(v.asSingle()));
            return;
        case vb::VarType::Double:
            sqlite3_result_double(ctx, v.asDouble());
            return;
        case vb::VarType::Currency:
            sqlite3_result_double(ctx, v.asCurrency().toDouble());
            return;
        case vb::VarType::Decimal:
            sqlite3_result_double(ctx, v.asDecimal().toDouble());
            return;
        case vb::VarType::Date: {
            std::string text = v.asDate().toIso();
            sqlite3_result_text(ctx, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            return;
        }
        case vb::VarType::String: {
            const std::string& text = v.asString();
            sqlite3_result_text(ctx, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            return;
        }
        default:
            // Reported through the context, so the statement fails with this message; no exception
            // has to pass through SQLite's C code.
            sqlite3_result_error(ctx, "Type mismatch", -1);
    }
}

// Converts v to the kind its field holds, or raises an error that names the field. Empty becomes
// Null.
vb::Variant coerceValue(const TypeSpec& t, bool checkWidth, std::string_view field,
                        const vb::Variant& v) {
    // A value accepted here skips everything below, the width check included, so accepting more in
    // takenAsIs also exempts more from those checks.
    if (takenAsIs(t, v.type())) return v;
    if (v.isNull() || v.isEmpty()) return Variant::Null();
    if (t.type == adChapter || t.type == adVariant || t.type == 0) return v;
    std::string text;
    try {
        switch (t.type) {
            case adSmallInt:
            case adTinyInt:
                return Variant(vb::CInt(v));
            case adInteger:
            case adUnsignedSmallInt:
            case adUnsignedInt:
                return Variant(vb::CLng(v));
            case adUnsignedTinyInt:
                return Variant::Byte(vb::CByte(v));
            case adSingle:
                return Variant(vb::CSng(v));
            case adDouble:
            case adBigInt:
            case adUnsignedBigInt:
                return Variant(vb::CDbl(v));
            case adCurrency:
                return Variant(vb::CCur(v));
            case adNumeric:
            case adDecimal: {
                // Rounding comes before counting digits, since it can add one: with precision 5
                // and scale 2, 999.996 becomes 1000.00, whose 4 whole digits exceed the 3 allowed.
                vb::Decimal d = toScale(vb::CDec(v), t.scale);
                if (t.precision > 0) {
                    std::string digits = d.fix().abs().toString();
                    // A lone 0 before the point takes no digit, so precision 4 with scale 4
                    // accepts 0.1234.
                    int intDigits = digits == "0" ? 0 : static_cast<int>(digits.size());
                    if (intDigits > t.precision - t.scale) throw vb::Err(vb::errnum::Overflow);
                }
                return Variant(d);
            }
            case adDate:
            case adDBDate:
            case adDBTime:
            case adDBTimeStamp:
                return Variant(vb::CDate(v));
            case adBoolean:
                return Variant(vb::CBool(v));
            default:
                break;
        }
        // Raised inside the try on purpose, like the Overflow above: the catch adds the field's
        // name and type.
        if (v.isObject() || v.isArray()) throw vb::Err(vb::errnum::TypeMismatch);
        text = v.isString() ? v.asString() : vb::CStr(v);
    } catch (const vb::Err& e) {
        std::string shown = v.isString() ? "'" + v.asString() + "'" : std::string{};
        // The error number stays that of the failed conversion, so code testing for it still
        // works. Only a String value is quoted in the message.
        throw vb::Err(e.Number,
                      e.Description + ": the " + typeLabel(t.type) + " field '" +
                          std::string(field) + "' cannot take the value" +
                          (shown.empty() ? std::string{} : " " + shown),
                      "ado");
    }
    // Long text types and fields without a size have no limit. With size 10, ten characters pass
    // and eleven raise the error; the text is never cut to fit.
    if (checkWidth && isTextType(t.type) && !isLongType(t.type) && t.size > 0 &&
        charCount(text) > static_cast<size_t>(t.size)) {
        throw vb::Err(adErrFieldTooSmall,
                      "The field '" + std::string(field) +
                          "' is too small for the text: " + std::to_string(charCount(text)) +
                          " characters, at most " + std::to_string(t.size),
                      "ado");
    }
    return Variant(std::move(text));
}

}  // namespace ado::detail
