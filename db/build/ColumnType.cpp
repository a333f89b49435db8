/*
 * Turns a declared column type into a kind with its size and scale, and turns a value's text into
 * what a column of that type stores. ColumnType::parse normalises the declaration, tries the names
 * without arguments and then the sized ones, and gives nothing for an unknown name. toStoredValue
 * takes such a type and passes the text to the helper for its kind. Text that does not fit is
 * refused with std::invalid_argument, not cut or clamped. The functions share no changing state.
 */
#include "build/ColumnType.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace rwdb {

namespace {

// Upper case, blanks removed (declared type names may be written "TEXT (50)").
std::string typeName(std::string_view s) {
    std::string result;
    for (char c : s) {
        // The casts are needed because isspace and toupper are undefined for negative char values,
        // which bytes above 127 can be.
        if (!std::isspace(static_cast<unsigned char>(c)))
            result += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// "NAME(a)" or "NAME(a,b)": the numbers inside the parentheses, or nothing.
bool parseArguments(const std::string& name, const std::string& declared, int& a, int* b) {
    // At least one character must stand between the parentheses: "TEXT(5)" has 4 + 3 characters,
    // while "TEXT()" is too short.
    if (declared.size() < name.size() + 3 || declared.compare(0, name.size(), name) != 0 ||
        declared[name.size()] != '(' || declared.back() != ')')
        return false;
    // For "DECIMAL(10,2)" this is 13 - 7 - 2 = 4 characters, "10,2". The view points into the
    // declared string and is used only while that lives.
    std::string_view inner(declared.data() + name.size() + 1, declared.size() - name.size() - 2);
    auto comma = inner.find(',');
    // A comma must be present exactly when a scale is asked for, so "TEXT(5,2)" and "DECIMAL(10)"
    // are both refused.
    if ((comma != std::string_view::npos) != (b != nullptr)) return false;
    auto number = [](std::string_view s, int& out) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // The whole piece must be digits: in "10,2,1" the second piece is "2,1", which stops at
        // the comma and fails.
        return ec == std::errc() && end == s.data() + s.size() && out >= 0;
    };
    if (!b) return number(inner, a) && a > 0;
    // The size counts all digits, so the scale may equal it but not exceed it: (2,2) passes, (2,3)
    // does not.
    return number(inner.substr(0, comma), a) && number(inner.substr(comma + 1), *b) && a > 0 &&
           *b <= a;
}

// Marked noreturn, so callers need no return after it and a switch case may end with it.
[[noreturn]] void refuse(const std::string& text, const std::string& why) {
    throw std::invalid_argument("value '" + text + "' " + why);
}

// The text without a leading "+", which from_chars does not take; "+-1" stays refused.
std::string_view withoutPlus(const std::string& text) {
    std::string_view s(text);
    if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
    return s;
}

std::int64_t wholeNumber(const std::string& text, std::int64_t low, std::int64_t high,
                         const char* what) {
    std::string_view s = withoutPlus(text);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // On overflow from_chars still moves past all the digits, so a number too long for 64 bits
    // passes this test and gets the range message below, not the one about form.
    if (s.empty() || end != s.data() + s.size() || ec == std::errc::invalid_argument)
        refuse(text, std::string("is not a whole number (") + what + ")");
    if (ec == std::errc::result_out_of_range || value < low || value > high)
        refuse(text, std::string("is out of range for ") + what);
    return value;
}

double realNumber(const std::string& text, const char* what) {
    std::string_view s = withoutPlus(text);
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars accepts "inf" and "nan", which the isfinite test turns away. A number too large
    // for a double is refused here as well.
    if (s.empty() || end != s.data() + s.size() || ec != std::errc() || !std::isfinite(value))
        refuse(text, std::string("is not a number (") + what + ")");
    return value;
}

// A plain decimal "[-]digits[.digits]": the digits before and after the point.
bool splitDecimal(const std::string& text, bool& negative, std::string& whole, std::string& frac) {
    std::string_view s(text);
    negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    auto point = s.find('.');
    whole = std::string(s.substr(0, point));
    frac = point == std::string_view::npos ? std::string() : std::string(s.substr(point + 1));
    // One side may be missing, as in "5." or ".5", but not both.
    if (whole.empty() && frac.empty()) return false;
    // This also refuses exponents and a second point: "1.2.3" leaves "2.3" as the fraction.
    for (char c : whole + frac)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Number of characters of UTF-8 text; throws when the text is not valid UTF-8.
std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow. The value 4 marks a byte that cannot start a
        // character, such as a stray continuation byte.
        std::size_t extra = c < 0x80             ? 0
                            : (c & 0xE0) == 0xC0 ? 1
                            : (c & 0xF0) == 0xE0 ? 2
                            : (c & 0xF8) == 0xF0 ? 3
                                                 : 4;
        // Makes sure the following bytes exist before the loop reads them, so text cut off inside
        // a character is refused.
        bool ok = extra < 4 && text.size() - i > extra;
        for (std::size_t k = 1; ok && k <= extra; ++k)
            ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!ok) throw std::invalid_argument("value is not valid UTF-8 text");
        i += extra + 1;
    }
    return count;
}

// Gives one form for both accepted lengths: "2024-01-05" becomes "2024-01-05 00:00:00".
std::string dateTime(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    int n = 0;
    if (text.size() == 10) {
        // The extra %c catches anything left over: it would raise the count to 4, so exactly 3
        // means the text ended after the day.
        n = std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &mo, &d, &tail);
        if (n != 3) n = -1;
    } else if (text.size() == 19) {
        n = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
        if (n != 6) n = -1;
    } else {
        n = -1;
    }
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The order protects the table lookup: days[mo - 1] is read only once the month is known to be
    // 1 to 12. With the leap rule 2000-02-29 passes and 1900-02-29 does not.
    bool ok = n > 0 && y >= 100 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 &&
              d <= days[mo - 1] + (mo == 2 && leap ? 1 : 0) && h >= 0 && h <= 23 && mi >= 0 &&
              mi <= 59 && s >= 0 && s <= 59;
    // sscanf also takes blanks and signs inside a number, so "2024- 1- 5" would get through
    // without this check for digits.
    for (std::size_t i = 0; ok && i < text.size(); ++i) {
        bool separator = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
        if (!separator && !std::isdigit(static_cast<unsigned char>(text[i]))) ok = false;
    }
    if (!ok) refuse(text, "is not a date (yyyy-mm-dd or yyyy-mm-dd hh:mm:ss)");
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
    return buffer;
}

}  // namespace

std::optional<ColumnType> ColumnType::parse(std::string_view declared) {
    const std::string d = typeName(declared);
    ColumnType t;
    using K = Kind;
    // INTEGER stands for a counter here, not for another name of LONG, so its values start at 1.
    static const std::pair<const char*, K> plain[] = {
        {"LONG", K::Long},         {"SHORT", K::Short},       {"BYTE", K::Byte},
        {"SINGLE", K::Single},     {"DOUBLE", K::Double},     {"CURRENCY", K::Currency},
        {"LONGTEXT", K::LongText}, {"DATETIME", K::DateTime}, {"YESNO", K::YesNo},
        {"INTEGER", K::Counter},
    };
    for (auto& [name, kind] : plain) {
        // The whole name must match, so LONGTEXT is not taken for LONG.
        if (d == name) {
            t.kind = kind;
            return t;
        }
    }
    if (parseArguments("TEXT", d, t.size, nullptr)) {
        t.kind = K::Text;
        return t;
    }
    if (parseArguments("CHAR", d, t.size, nullptr)) {
        t.kind = K::Char;
        return t;
    }
    if (parseArguments("DECIMAL", d, t.size, &t.scale)) {
        t.kind = K::Decimal;
        return t;
    }
    return std::nullopt;
}

// The result holds a whole number, a double or a string, depending on the kind. Empty text is
// accepted for the text kinds and refused for the others.
StoredValue toStoredValue(const ColumnType& type, const std::string& text) {
    using K = ColumnType::Kind;
    switch (type.kind) {
        case K::Long:
            return wholeNumber(text, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max(), "LONG");
        case K::Short:
            return wholeNumber(text, -32768, 32767, "SHORT");
        case K::Byte:
            return wholeNumber(text, 0, 255, "BYTE");
        case K::Counter:
            return wholeNumber(text, 1, std::numeric_limits<std::int32_t>::max(), "counter");
        case K::Single: {
            double v = realNumber(text, "SINGLE");
            // Tested before the cast, because converting a double beyond the float range is
            // undefined.
            if (std::fabs(v) > FLT_MAX) refuse(text, "is out of range for SINGLE");
            // Going through float keeps only single precision: 0.1 is stored as about 0.100000001.
            return static_cast<double>(static_cast<float>(v));
        }
        case K::Double:
            return realNumber(text, "DOUBLE");
        case K::Currency: {
            bool negative = false;
            std::string whole, frac;
            if (!splitDecimal(text, negative, whole, frac) || frac.size() > 4)
                refuse(text, "is not a CURRENCY amount (at most 4 decimals)");
            // Padding to four decimals makes the digits a count of ten-thousandths: "12.5" becomes
            // "125000", and dividing by 10000 gives 12.5 again.
            frac.resize(4, '0');
            std::string digits = whole + frac;
            std::int64_t scaled = 0;
            // The digits are read without their sign, so the largest amount is
            // 922337203685477.5807 and negating the result cannot overflow.
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), scaled);
            if (ec != std::errc() || end != digits.data() + digits.size())
                refuse(text, "is out of range for CURRENCY");
            // Stored as REAL, as the data layer writes and reads money: exact to 4 decimals
            // within the 15 significant digits a double holds.
            return static_cast<double>(negative ? -scaled : scaled) / 10000.0;
        }
        case K::Decimal: {
            bool negative = false;
            std::string whole, frac;
            if (!splitDecimal(text, negative, whole, frac)) refuse(text, "is not a decimal number");
            auto first = whole.find_first_not_of('0');
            // Leading zeros do not count: in DECIMAL(5,2) "0123.45" has three whole digits and
            // fits, while "1234.5" has four and is refused. Zeros at the end of the fraction do
            // count.
            std::size_t wholeDigits = first == std::string::npos ? 0 : whole.size() - first;
            if (frac.size() > static_cast<std::size_t>(type.scale) ||
                wholeDigits > static_cast<std::size_t>(type.size - type.scale))
                refuse(text, "does not fit DECIMAL(" + std::to_string(type.size) + "," +
                                 std::to_string(type.scale) + ")");
            // Kept as text in the form it was given, which avoids the rounding of a double.
            return text;
        }
        case K::Text:
        case K::Char: {
            // The width counts characters, not bytes, so an accented letter of two bytes uses one
            // place.
            std::size_t n = characterCount(text);
            if (n > static_cast<std::size_t>(type.size))
                throw std::invalid_argument("text of " + std::to_string(n) +
                                            " characters is longer than the width " +
                                            std::to_string(type.size));
            return text;
        }
        case K::LongText:
            // Called only for its exception on invalid UTF-8; there is no width to compare the
            // count with.
            characterCount(text);
            return text;
        case K::DateTime:
            return dateTime(text);
        case K::YesNo: {
            // True is stored as -1, and "1" is not accepted for it.
            if (text == "-1" || equalsIgnoringCase(text, "True")) return std::int64_t{-1};
            if (text == "0" || equalsIgnoringCase(text, "False")) return std::int64_t{0};
            refuse(text, "is not a YESNO value (-1, 0, True, False)");
        }
    }
    // Reached only when the kind holds none of the values listed above.
    throw std::invalid_argument("unknown column type");
}

}  // namespace rwdb
