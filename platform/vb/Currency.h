#pragma once
#include <cstdint>
#include <string>

namespace vb {

// VB's Currency: a 64-bit integer scaled by 10,000 (four exact decimals).
struct Currency {
    int64_t scaled = 0;  // value * 10000

    static Currency fromScaled(int64_t s) { return Currency{s}; }
    static Currency fromInt(int64_t v);  // Err 6 when v * 10000 does not fit
    // Rounds half to even at the fourth decimal; Err 6 on overflow.
    static Currency fromDouble(double d);
    double toDouble() const { return static_cast<double>(scaled) / 10000.0; }
    std::string toString() const;  // as CStr: "12.5", "-0.0001", "3"
    friend bool operator==(Currency a, Currency b) { return a.scaled == b.scaled; }
    friend auto operator<=>(Currency a, Currency b) { return a.scaled <=> b.scaled; }
};

}  // namespace vb
