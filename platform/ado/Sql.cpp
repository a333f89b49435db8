/*
 * Turns a single value into the text that stands for it in a SQL statement, chosen by the value's
 * type; texts and dates share one quoting routine, and numbers are written bare.
 */
#include "ado/Sql.h"

#include <cstdio>

#include "ado/detail/SqlLexer.h"
#include "vb/Err.h"

namespace ado {

std::string sqlQuoted(std::string_view text) {
    return detail::quoteText(text);
}

std::string sqlLiteral(const vb::Variant& v) {
    char buf[40];
    switch (v.type()) {
        case vb::VarType::Empty:
        case vb::VarType::Null:
            return "NULL";
        case vb::VarType::Boolean:
            // True is -1, as VB counts it, so comparisons with stored Booleans agree.
            return v.asBoolean() ? "-1" : "0";
        case vb::VarType::Byte:
            return std::to_string(v.asByte());
        case vb::VarType::Integer:
            return std::to_string(v.asInteger());
        case vb::VarType::Long:
            return std::to_string(v.asLong());
        case vb::VarType::Single:
            // Nine significant digits bring back the same Single, and the 17 below the same
            // Double: 0.1 as a Double is written 0.10000000000000001.
            std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v.asSingle()));
            return buf;
        case vb::VarType::Double:
            std::snprintf(buf, sizeof buf, "%.17g", v.asDouble());
            return buf;
        case vb::VarType::Currency:
            return v.asCurrency().toString();
        case vb::VarType::Decimal:
            return v.asDecimal().toString();
        case vb::VarType::Date:
            return detail::quoteText(v.asDate().toIso());
        case vb::VarType::String:
            return detail::quoteText(v.asString());
        default:
            throw vb::Err(vb::errnum::TypeMismatch,
                          "Type mismatch: an object or array is no SQL value", "ado");
    }
}

}  // namespace ado
