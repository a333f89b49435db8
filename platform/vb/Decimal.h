#pragma once
#include <cstdint>
#include <string>

namespace vb {

// VB's Decimal: a 96-bit unsigned integer, a sign and a scale of 0 to 28 (value = m / 10^scale).
// Exact for the decimal amounts that clerks type: 8.28 / 10.35 is exactly 0.8.
class Decimal {
public:
    Decimal() = default;  // 0
    static Decimal fromInt(int64_t v);
    static Decimal fromDouble(double d);                // as CDec: the double's 15 significant digits
    static bool parse(const std::string& text, Decimal& out);  // "12.345", "-0.5", "1e3"
    double toDouble() const;
    std::string toString() const;  // as CStr: no trailing zeros beyond the scale kept, "-1.5"

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal operator/(const Decimal& a, const Decimal& b);  // Err 11 on zero divisor
    Decimal operator-() const;
    friend bool operator==(const Decimal& a, const Decimal& b);
    friend int compare(const Decimal& a, const Decimal& b);  // -1, 0, 1
    friend bool operator<(const Decimal& a, const Decimal& b) { return compare(a, b) < 0; }

    // Round to `places` decimals, half to even (VB's Round on a Decimal).
    Decimal round(int places) const;
    bool isZero() const;
    bool isNegative() const { return negative_ && !isZero(); }
    int scale() const { return scale_; }

private:
    uint32_t lo_ = 0, mid_ = 0, hi_ = 0;
    uint8_t scale_ = 0;
    bool negative_ = false;
};

}  // namespace vb
