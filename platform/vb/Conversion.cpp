#include "vb/Conversion.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "vb/Err.h"
#include "vb/detail/DateText.h"
#include "vb/detail/NumberFormat.h"
#include "vb/detail/NumberText.h"
#include "vb/detail/Text.h"

namespace vb {
namespace {

[[noreturn]] void raise(long n) {
    throw Err(n);
}

void requireValue(const Variant& v) {
    if (v.isNull()) raise(errnum::InvalidUseOfNull);
    if (v.isObject() || v.isArray() || v.type() == VarType::Error) raise(errnum::TypeMismatch);
}

detail::NumberText numberText(const Variant& v) {
    detail::NumberText nt;
    if (!detail::parseNumberText(v.asString(), nt)) raise(errnum::TypeMismatch);
    return nt;
}

// A text as a Decimal (exact), for the integer and Currency conversions.
Decimal textDecimal(const Variant& v) {
    detail::NumberText nt = numberText(v);
    if (nt.radix) return Decimal::fromInt(nt.radixValue);
    Decimal d;
    if (!Decimal::parse(nt.plain, d)) raise(errnum::TypeMismatch);
    return d;
}

// A value rounded half to even to a whole number within [lo, hi], else Err 6.
int64_t roundedInteger(const Variant& v, int64_t lo, int64_t hi) {
    requireValue(v);
    switch (v.type()) {
        case VarType::Empty:
            return 0;
        case VarType::Boolean:
            return v.asBoolean() ? -1 : 0;
        case VarType::Currency:
        case VarType::Decimal:
        case VarType::String: {
            // exact: "2.5" and a Currency 2.5 are halves, not a double's neighbours of one
            Decimal r = CDec(v).round(0);
            if (compare(r, Decimal::fromInt(lo)) < 0 || compare(r, Decimal::fromInt(hi)) > 0)
                raise(errnum::Overflow);
            return r.toScaled(0);
        }
        default:
            break;
    }
    double d = CDbl(v);
    if (!std::isfinite(d)) raise(errnum::Overflow);
    double r = std::nearbyint(d);
    if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) raise(errnum::Overflow);
    return static_cast<int64_t>(r);
}

}  // namespace

bool CBool(const Variant& v) {
    requireValue(v);
    switch (v.type()) {
        case VarType::Empty:
            return false;
        case VarType::Boolean:
            return v.asBoolean();
        case VarType::String: {
            std::string s = detail::lower(v.asString());
            size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
            std::string t = a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
            if (t == "true") return true;
            if (t == "false") return false;
            return CDbl(v) != 0;
        }
        case VarType::Decimal:
            return !v.asDecimal().isZero();
        case VarType::Currency:
            return v.asCurrency().scaled != 0;
        default:
            return CDbl(v) != 0;
    }
}

uint8_t CByte(const Variant& v) {
    return static_cast<uint8_t>(roundedInteger(v, 0, 255));
}
int16_t CInt(const Variant& v) {
    return static_cast<int16_t>(roundedInteger(v, INT16_MIN, INT16_MAX));
}
int32_t CLng(const Variant& v) {
    return static_cast<int32_t>(roundedInteger(v, INT32_MIN, INT32_MAX));
}

float CSng(const Variant& v) {
    if (v.type() == VarType::Single) return v.asSingle();
    double d = CDbl(v);
    if (std::fabs(d) > FLT_MAX) raise(errnum::Overflow);
    return static_cast<float>(d);
}

double CDbl(const Variant& v) {
    requireValue(v);
    switch (v.type()) {
        case VarType::Empty:
            return 0;
        case VarType::Boolean:
            return v.asBoolean() ? -1 : 0;
        case VarType::Byte:
            return v.asByte();
        case VarType::Integer:
            return v.asInteger();
        case VarType::Long:
            return v.asLong();
        case VarType::Single:
            return v.asSingle();
        case VarType::Double:
            return v.asDouble();
        case VarType::Currency:
            return v.asCurrency().toDouble();
        case VarType::Decimal:
            return v.asDecimal().toDouble();
        case VarType::Date:
            return v.asDate().serial;
        case VarType::String: {
            detail::NumberText nt = numberText(v);
            if (nt.radix) return static_cast<double>(nt.radixValue);
            double d = std::strtod(nt.plain.c_str(), nullptr);
            if (!std::isfinite(d)) raise(errnum::Overflow);
            return d;
        }
        default:
            raise(errnum::TypeMismatch);
    }
}

Currency CCur(const Variant& v) {
    requireValue(v);
    switch (v.type()) {
        case VarType::Currency:
            return v.asCurrency();
        case VarType::Empty:
            return Currency{};
        case VarType::Boolean:
            return Currency{v.asBoolean() ? -10000 : 0};
        case VarType::Byte:
        case VarType::Integer:
        case VarType::Long:
            return Currency{CLng(v) * int64_t{10000}};
        case VarType::Decimal:
            return Currency{v.asDecimal().toScaled(4)};
        case VarType::String:
            return Currency{textDecimal(v).toScaled(4)};
        default:
            return Currency::fromDouble(CDbl(v));
    }
}

Decimal CDec(const Variant& v) {
    requireValue(v);
    switch (v.type()) {
        case VarType::Decimal:
            return v.asDecimal();
        case VarType::Empty:
            return Decimal();
        case VarType::Boolean:
            return Decimal::fromInt(v.asBoolean() ? -1 : 0);
        case VarType::Byte:
        case VarType::Integer:
        case VarType::Long:
            return Decimal::fromInt(CLng(v));
        case VarType::Currency:
            return Decimal::fromScaled(v.asCurrency().scaled, 4);
        case VarType::Single:
            return Decimal::fromFloat(v.asSingle());
        case VarType::String:
            return textDecimal(v);
        default:
            return Decimal::fromDouble(CDbl(v));
    }
}

Date CDate(const Variant& v) {
    requireValue(v);
    switch (v.type()) {
        case VarType::Date:
            return v.asDate();
        case VarType::String: {
            Date d;
            if (!detail::parseDateText(v.asString(), d)) raise(errnum::TypeMismatch);
            return d;
        }
        default: {
            double s = CDbl(v);
            if (s < -657434.0 || s >= 2958466.0) raise(errnum::Overflow);
            return Date{s};
        }
    }
}

std::string CStr(const Variant& v) {
    if (v.type() == VarType::String) return v.asString();
    std::string text;
    appendCStr(text, v);
    return text;
}

static_assert(kCStrOfMax >= detail::kNumberTextMax, "room for every number's text");

char* writeCStrOf(char* out, bool v) {
    const char* text = v ? "True" : "False";
    const size_t n = v ? 4 : 5;
    std::memcpy(out, text, n);
    return out + n;
}

char* writeCStrOf(char* out, int64_t v) {
    return detail::writeInteger(out, v);
}

char* writeCStrOf(char* out, float v) {
    return detail::writeSingle(out, v);
}

char* writeCStrOf(char* out, double v) {
    return detail::writeDouble(out, v);
}

char* writeCStrOfEach(char* out, const double* values, size_t n) {
    return detail::writeDoubles(out, values, n);
}

char* writeCStrOf(char* out, Currency v) {
    return detail::writeCurrency(out, v.scaled);
}

char* writeCStrOf(char* out, Date v) {
    return detail::writeDateText(out, v);
}

void appendCStr(std::string& out, const Variant& v) {
    char buf[kCStrOfMax];
    char* end = buf;
    switch (v.type()) {
        case VarType::Empty:
            return;
        case VarType::Boolean:
            end = writeCStrOf(buf, v.asBoolean());
            break;
        case VarType::Byte:
            end = writeCStrOf(buf, int64_t{v.asByte()});
            break;
        case VarType::Integer:
            end = writeCStrOf(buf, int64_t{v.asInteger()});
            break;
        case VarType::Long:
            end = writeCStrOf(buf, int64_t{v.asLong()});
            break;
        case VarType::Single:
            end = writeCStrOf(buf, v.asSingle());
            break;
        case VarType::Double:
            end = writeCStrOf(buf, v.asDouble());
            break;
        case VarType::Currency:
            end = writeCStrOf(buf, v.asCurrency());
            break;
        case VarType::Decimal:
            out += v.asDecimal().toString();
            return;
        case VarType::Date:
            end = writeCStrOf(buf, v.asDate());
            break;
        case VarType::String:
            out += v.asString();
            return;
        case VarType::Null:
            raise(errnum::InvalidUseOfNull);
        default:
            raise(errnum::TypeMismatch);
    }
    out.append(buf, end);
}

double Val(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s.push_back(c);
    size_t i = 0, n = s.size();
    if (n >= 2 && s[0] == '&') {
        int base = (s[1] == 'H' || s[1] == 'h') ? 16 : (s[1] == 'O' || s[1] == 'o') ? 8 : 0;
        if (!base) return 0;
        size_t j = 2;
        auto isDigit = [&](char c) {
            if (base == 8) return c >= '0' && c <= '7';
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        };
        while (j < n && isDigit(s[j])) ++j;
        int64_t value = 0;
        if (!detail::radixValue(std::string_view(s).substr(2, j - 2), base, value))
            raise(errnum::Overflow);
        return static_cast<double>(value);
    }
    std::string num;
    if (i < n && (s[i] == '+' || s[i] == '-')) num.push_back(s[i++]);
    bool point = false;
    size_t digits = 0;
    for (; i < n; ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            num.push_back(s[i]);
            ++digits;
        } else if (s[i] == '.' && !point) {
            point = true;
            num.push_back('.');
        } else {
            break;
        }
    }
    if (digits == 0) return 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < n && (s[j] == '+' || s[j] == '-')) exp.push_back(s[j++]);
        if (j < n && s[j] >= '0' && s[j] <= '9') {
            while (j < n && s[j] >= '0' && s[j] <= '9') exp.push_back(s[j++]);
            num += exp;
        }
    }
    double d = std::strtod(num.c_str(), nullptr);
    if (!std::isfinite(d)) raise(errnum::Overflow);
    return d;
}

double Val(const Variant& v) {
    if (v.isNull()) raise(errnum::InvalidUseOfNull);
    if (v.isString()) return Val(std::string_view(v.asString()));
    if (v.isEmpty() || v.type() == VarType::Boolean) return 0;
    if (v.type() == VarType::Date) return Val(std::string_view(CStr(v)));
    return CDbl(v);
}

bool IsNumeric(const Variant& v) {
    if (v.isString()) {
        detail::NumberText nt;
        return detail::parseNumberText(v.asString(), nt);
    }
    return v.isNumeric() || v.isEmpty() || v.type() == VarType::Boolean;
}

bool IsNull(const Variant& v) {
    return v.isNull();
}
bool IsEmpty(const Variant& v) {
    return v.isEmpty();
}
bool IsObject(const Variant& v) {
    return v.isObject();
}
bool IsArray(const Variant& v) {
    return v.isArray();
}

bool IsDate(const Variant& v) {
    if (v.type() == VarType::Date) return true;
    if (!v.isString()) return false;
    Date d;
    return detail::parseDateText(v.asString(), d);
}

namespace {
Variant cut(const Variant& v, bool floor) {
    switch (v.type()) {
        case VarType::Null:
            return Variant::Null();
        case VarType::Empty:
            return Variant(int16_t{0});
        case VarType::Boolean:
            return Variant(static_cast<int16_t>(v.asBoolean() ? -1 : 0));
        case VarType::Byte:
        case VarType::Integer:
        case VarType::Long:
            return v;
        case VarType::Single: {
            float f = v.asSingle();
            return Variant(floor ? std::floor(f) : std::trunc(f));
        }
        case VarType::Double: {
            double d = v.asDouble();
            return Variant(floor ? std::floor(d) : std::trunc(d));
        }
        case VarType::Date: {
            double d = v.asDate().serial;
            return Variant(Date{floor ? std::floor(d) : std::trunc(d)});
        }
        case VarType::Currency: {
            int64_t s = v.asCurrency().scaled;
            int64_t q = s / 10000;
            if (floor && s < 0 && q * 10000 != s) --q;
            return Variant(Currency{q * 10000});
        }
        case VarType::Decimal:
            return Variant(floor ? v.asDecimal().floor() : v.asDecimal().fix());
        case VarType::String: {
            double d = CDbl(v);
            return Variant(floor ? std::floor(d) : std::trunc(d));
        }
        default:
            raise(errnum::TypeMismatch);
    }
}
}  // namespace

Variant Int(const Variant& v) {
    return cut(v, true);
}
Variant Fix(const Variant& v) {
    return cut(v, false);
}

Variant Abs(const Variant& v) {
    switch (v.type()) {
        case VarType::Null:
            return Variant::Null();
        case VarType::Empty:
            return Variant(int16_t{0});
        case VarType::Boolean:
            return Variant(static_cast<int16_t>(v.asBoolean() ? 1 : 0));
        case VarType::Byte:
            return v;
        case VarType::Integer: {
            int16_t i = v.asInteger();
            if (i == INT16_MIN) return Variant(int32_t{32768});
            return Variant(static_cast<int16_t>(i < 0 ? -i : i));
        }
        case VarType::Long: {
            int32_t i = v.asLong();
            if (i == INT32_MIN) return Variant(2147483648.0);
            return Variant(i < 0 ? -i : i);
        }
        case VarType::Single:
            return Variant(std::fabs(v.asSingle()));
        case VarType::Double:
            return Variant(std::fabs(v.asDouble()));
        case VarType::Date:
            return Variant(Date{std::fabs(v.asDate().serial)});
        case VarType::Currency: {
            int64_t s = v.asCurrency().scaled;
            if (s == INT64_MIN) raise(errnum::Overflow);
            return Variant(Currency{s < 0 ? -s : s});
        }
        case VarType::Decimal:
            return Variant(v.asDecimal().abs());
        case VarType::String:
            return Variant(std::fabs(CDbl(v)));
        default:
            raise(errnum::TypeMismatch);
    }
}

int16_t Sgn(const Variant& v) {
    requireValue(v);
    switch (v.type()) {
        case VarType::Decimal:
            return static_cast<int16_t>(v.asDecimal().sign());
        case VarType::Currency: {
            int64_t s = v.asCurrency().scaled;
            return static_cast<int16_t>(s < 0 ? -1 : s > 0 ? 1 : 0);
        }
        default: {
            double d = CDbl(v);
            return static_cast<int16_t>(d < 0 ? -1 : d > 0 ? 1 : 0);
        }
    }
}

std::string TypeName(const Variant& v) {
    switch (v.type()) {
        case VarType::Empty:
            return "Empty";
        case VarType::Null:
            return "Null";
        case VarType::Integer:
            return "Integer";
        case VarType::Long:
            return "Long";
        case VarType::Single:
            return "Single";
        case VarType::Double:
            return "Double";
        case VarType::Currency:
            return "Currency";
        case VarType::Date:
            return "Date";
        case VarType::String:
            return "String";
        case VarType::Object:
            return "Object";
        case VarType::Error:
            return "Error";
        case VarType::Boolean:
            return "Boolean";
        case VarType::Decimal:
            return "Decimal";
        case VarType::Byte:
            return "Byte";
        case VarType::Array:
            return "Variant()";
    }
    return "Unknown";
}

std::string TextOf(const Variant& v) {
    return v.isNull() ? std::string() : CStr(v);
}

}  // namespace vb
