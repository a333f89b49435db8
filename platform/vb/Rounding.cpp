#include "vb/Rounding.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "vb/Conversion.h"
#include "vb/Err.h"

namespace vb {

double roundHalfEven(double value, int places) {
    if (places < 0) throw Err(errnum::InvalidProcedureCall);
    if (!std::isfinite(value)) return value;
    if (places == 0) return std::nearbyint(value);  // ties to even in the default mode
    // Beyond 2^52 a double holds no fraction; beyond 340 places it holds no more digits.
    if (std::fabs(value) >= 4503599627370496.0 || places > 340) return value;
    // printf rounds the exact binary value to the nearest, ties to even.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", places, value);
    double r = std::strtod(buf, nullptr);
    return r == 0 ? 0.0 : r;
}

Variant Round(const Variant& value, int places) {
    if (places < 0) throw Err(errnum::InvalidProcedureCall);
    switch (value.type()) {
        case VarType::Null:
            return Variant::Null();
        case VarType::Empty:
            return Variant(int16_t{0});
        case VarType::Boolean:
            return Variant(static_cast<int16_t>(value.asBoolean() ? -1 : 0));
        case VarType::Byte:
        case VarType::Integer:
        case VarType::Long:
            return value;
        case VarType::Single:
            return Variant(static_cast<float>(roundHalfEven(value.asSingle(), places)));
        case VarType::Double:
            return Variant(roundHalfEven(value.asDouble(), places));
        case VarType::Date:
            return Variant(Date{roundHalfEven(value.asDate().serial, places)});
        case VarType::Currency: {
            if (places >= 4) return value;
            Decimal d = Decimal::fromScaled(value.asCurrency().scaled, 4).round(places);
            return Variant(Currency{d.toScaled(4)});
        }
        case VarType::Decimal:
            return Variant(value.asDecimal().round(places));
        case VarType::String:
            return Variant(roundHalfEven(CDbl(value), places));
        default:
            throw Err(errnum::TypeMismatch);
    }
}

Variant RoundValue(const Variant& value, int16_t places) {
    if (places < 0) throw Err(errnum::InvalidProcedureCall);
    // The IEEE double nearest to 1e-11 (bits 3DA5FD7FE1796495).
    static const Variant kNudge(0.00000000001);
    return Round(value + kNudge, places);
}

Variant NullToZero(const Variant& value, int adoType) {
    if (!value.isNull()) return value;
    switch (adoType) {
        case 3:
            return Variant(int16_t{0});
        case 4:
            return Variant(0.0f);
        case 5:
            return Variant(0.0);
        case 14:
        case 131:
            return Variant(Decimal());
        default:
            return value;
    }
}

}  // namespace vb
