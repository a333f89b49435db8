#include "vb/Currency.h"

#include <cmath>

#include "vb/Err.h"
#include "vb/detail/NumberFormat.h"

namespace vb {

Currency Currency::fromInt(int64_t v) {
    int64_t s;
    if (__builtin_mul_overflow(v, int64_t{10000}, &s)) throw Err(errnum::Overflow);
    return Currency{s};
}

Currency Currency::fromDouble(double d) {
    // The product in extended precision, rounded to the nearest integer with ties to even, as
    // the FPU does it for VB.
    long double x = static_cast<long double>(d) * 10000.0L;
    if (!std::isfinite(x) || x >= 9223372036854775808.0L || x < -9223372036854775808.0L)
        throw Err(errnum::Overflow);
    long double r = std::nearbyintl(x);
    if (r >= 9223372036854775808.0L) throw Err(errnum::Overflow);
    return Currency{static_cast<int64_t>(r)};
}

std::string Currency::toString() const {
    char buf[detail::kNumberTextMax];
    return std::string(buf, detail::writeCurrency(buf, scaled));
}

}  // namespace vb
