#pragma once
#include <cstdint>
#include <string>

namespace vb {

// VB's Decimal: a 96-bit unsigned integer, a sign and a scale of 0 to 28 (value = m / 10^scale).
// Exact for the decimal amounts that clerks type: 8.28 / 10.35 is exactly 0.8. Results that need
// more than 29 digits are rounded half to even, as VB's own Decimal arithmetic does; a result
// whose integer part does not fit raises Err 6.
class Decimal {
  public:
    Decimal() = default;  // 0
    static Decimal fromInt(int64_t v);
    static Decimal fromDouble(double d);  // as CDec: the double's 15 significant digits; Err 6
    static Decimal fromFloat(float f);    // as CDec of a Single: its 7 significant digits
    // mantissa / 10^scale, scale 0..28 (a Currency is fromScaled(c.scaled, 4)).
    static Decimal fromScaled(int64_t mantissa, int scale);
    // "12.345", "-0.5", "1e3", blanks around; false when the text is no plain decimal number.
    // A number too large for a Decimal raises Err 6.
    static bool parse(const std::string& text, Decimal& out);
    double toDouble() const;
    std::string toString() const;  // as CStr: "-1.5", "0.8", "3" (no trailing zeros)
    // The value rounded half to even to `places` decimals, times 10^places; Err 6 when it does
    // not fit 64 bits. toScaled(4) is the Currency of the value.
    int64_t toScaled(int places) const;

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal operator/(const Decimal& a, const Decimal& b);  // Err 11 on zero divisor
    Decimal operator-() const;
    friend bool operator==(const Decimal& a, const Decimal& b);
    friend int compare(const Decimal& a, const Decimal& b);  // -1, 0, 1
    friend bool operator<(const Decimal& a, const Decimal& b) { return compare(a, b) < 0; }

    // Round to `places` decimals, half to even (VB's Round on a Decimal); Err 5 when negative.
    Decimal round(int places) const;
    Decimal fix() const;    // towards zero
    Decimal floor() const;  // towards minus infinity (VB's Int)
    Decimal abs() const;
    bool isZero() const;
    bool isNegative() const { return negative_ && !isZero(); }
    int sign() const { return isZero() ? 0 : (negative_ ? -1 : 1); }
    int scale() const { return scale_; }

  private:
    friend struct DecimalAccess;
    uint32_t lo_ = 0, mid_ = 0, hi_ = 0;
    uint8_t scale_ = 0;
    bool negative_ = false;
};

}  // namespace vb
