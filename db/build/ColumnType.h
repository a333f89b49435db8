#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace rwdb {

// One of the declared column types of the schema (the Jet names the data layer maps to field
// types).
struct ColumnType {
    enum class Kind {
        Long,      // LONG: 32-bit integer
        Short,     // SHORT: 16-bit integer
        Byte,      // BYTE: 0..255
        Single,    // SINGLE: stored as the double of the nearest float
        Double,    // DOUBLE
        Currency,  // CURRENCY: stored as an integer scaled by 10,000
        Decimal,   // DECIMAL(p,s)
        Text,      // TEXT(n): at most n characters
        Char,      // CHAR(n): fixed width n, at most n characters
        LongText,  // LONGTEXT: memo
        DateTime,  // DATETIME: stored as text "yyyy-mm-dd hh:mm:ss"
        YesNo,     // YESNO: stored as -1 or 0
        Counter,   // INTEGER PRIMARY KEY AUTOINCREMENT
    };

    Kind kind = Kind::Long;
    int size = 0;   // width of TEXT and CHAR, precision of DECIMAL
    int scale = 0;  // scale of DECIMAL

    bool isText() const {
        return kind == Kind::Text || kind == Kind::Char || kind == Kind::LongText;
    }

    // The type of a declared type name, or nothing when the name is outside the vocabulary.
    static std::optional<ColumnType> parse(std::string_view declared);
};

// A value as it is bound into an INSERT: NULL, integer, real or text.
using StoredValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// The stored form of a seed text for a column of the given type. Throws std::invalid_argument
// with the reason when the text does not fit the type or its width.
StoredValue toStoredValue(const ColumnType& type, const std::string& text);

}  // namespace rwdb
