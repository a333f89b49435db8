#include "vb/Rounding.h"

#include <algorithm>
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

namespace {

// 10 to the power of `places` as a double (exact up to 22).
double powerOfTen(int places) {
    static const double p10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return places <= 22 ? p10[places] : std::pow(10.0, places);
}

}  // namespace

Variant RoundValue(const Variant& value, int16_t places) {
    if (places < 0) throw Err(errnum::InvalidProcedureCall);
    if (value.isNull()) return value;
    // The double nearest to 1e-11 (bits 3DA5FD7FE1796495), added to the value's double whatever
    // kind the value has: from 131072 upwards it is lost, and an exact half goes to the even
    // neighbour there for a Decimal or a Currency just as for a Double.
    const double sum = CDbl(value) + 0.00000000001;
    const double scale = powerOfTen(places);
    const double scaled = sum * scale;
    // Beyond 2^52 the scaled double holds no fraction: there is nothing to drop at that place.
    const bool rounds = std::isfinite(scaled) && std::fabs(scaled) < 4503599627370496.0;
    const double whole = rounds ? std::nearbyint(scaled) : scaled;  // ties to even
    double result = rounds ? whole / scale : sum;
    if (result == 0) result = 0.0;  // no negative zero
    // The result keeps the kind that VB's sum of the value and a Double has: an exact Decimal or
    // Currency stays one (later sums and comparisons of the figure stay exact), a Date a Date;
    // every other kind gives a Double.
    switch (value.type()) {
        case VarType::Decimal:
            if (!rounds || places > 28)
                return Variant(value.asDecimal().round(std::min<int>(places, 28)));
            return Variant(Decimal::fromScaled(static_cast<int64_t>(whole), places));
        case VarType::Currency: {
            if (places >= 4) return value;
            if (!rounds) return Round(value, places);
            int64_t scaled4 = 0;
            if (__builtin_mul_overflow(static_cast<int64_t>(whole),
                                       static_cast<int64_t>(powerOfTen(4 - places)), &scaled4))
                throw Err(errnum::Overflow);
            return Variant(Currency{scaled4});
        }
        case VarType::Date:
            return Variant(Date{result});
        default:
            return Variant(result);
    }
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
