/*
 * Computes with decimal numbers held as a 96-bit whole number, a scale of 0 to 28 and a sign. An
 * operation widens its operands into Big and works there exactly or with a known remainder. It
 * then goes through reduce, which rounds once, half to even, until the result fits again.
 * DecimalAccess carries values between the stored fields and Big, and its make clears the sign of
 * a zero. Doubles enter by way of decimal text and parse, so they keep the digits a reader would
 * see.
 */
#include "vb/Decimal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "vb/Err.h"

namespace vb {

using u128 = unsigned __int128;

namespace {

constexpr int kMaxScale = 28;

// An unsigned integer wide enough for every intermediate of the Decimal operations (a 96-bit
// mantissa scaled by up to 10^56, or the 192-bit product of two mantissas).
struct Big {
    // 512 bits. The largest value built, 60 parsed digits times 10^29, needs about 296, so there
    // is ample room.
    static constexpr int N = 16;
    uint32_t w[N] = {};
    // The top limb in use must not be zero, because isZero, fits96 and cmp judge by n. Operations
    // that can shrink a value therefore end with trim.
    int n = 0;  // limbs in use: w[n..] are zero

    static Big of(u128 v) {
        Big b;
        while (v) {
            b.w[b.n++] = static_cast<uint32_t>(v);
            v >>= 32;
        }
        return b;
    }
    bool isZero() const { return n == 0; }
    bool fits96() const { return n <= 3; }
    // Gives the low 128 bits only and drops higher limbs silently, so the size must be checked
    // first.
    u128 low() const {
        u128 v = 0;
        for (int i = std::min(n, 4) - 1; i >= 0; --i) v = (v << 32) | w[i];
        return v;
    }
    void trim() {
        while (n > 0 && w[n - 1] == 0) --n;
    }
    void mulSmall(uint32_t m) {
        uint64_t carry = 0;
        for (int i = 0; i < n; ++i) {
            uint64_t t = static_cast<uint64_t>(w[i]) * m + carry;
            w[i] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        if (carry) {
            if (n == N) throw Err(errnum::Overflow);
            w[n++] = static_cast<uint32_t>(carry);
        }
    }
    void mulPow10(int k) {
        // 10^9 is the largest power of ten that fits a limb; after these steps k is at most 8.
        for (; k >= 9; k -= 9) mulSmall(1000000000u);
        static const uint32_t p[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        if (k > 0) mulSmall(p[k]);
    }
    void addSmall(uint32_t a) {
        uint64_t carry = a;
        for (int i = 0; carry && i < N; ++i) {
            uint64_t t = static_cast<uint64_t>(w[i]) + carry;
            w[i] = static_cast<uint32_t>(t);
            carry = t >> 32;
            // A carry past the top opens a new limb: 2^32 - 1 plus 1 leaves w[0] = 0, w[1] = 1 and
            // n = 2.
            if (i >= n) n = i + 1;
        }
    }
    // Long division from the top limb down. The value becomes the quotient and the remainder is
    // returned, which for d = 10 is the last decimal digit.
    uint32_t divSmall(uint32_t d) {
        uint64_t rem = 0;
        for (int i = n - 1; i >= 0; --i) {
            uint64_t cur = (rem << 32) | w[i];
            w[i] = static_cast<uint32_t>(cur / d);
            rem = cur % d;
        }
        trim();
        return static_cast<uint32_t>(rem);
    }
    // Divides by d (d < 2^96) and returns the remainder.
    u128 divWide(u128 d) {
        u128 rem = 0;
        for (int i = n - 1; i >= 0; --i) {
            // rem is below d and so below 2^96, which lets the shift fit 128 bits and keeps each
            // quotient limb below 2^32.
            u128 cur = (rem << 32) | w[i];
            u128 q = cur / d;
            w[i] = static_cast<uint32_t>(q);
            rem = cur - q * d;
        }
        trim();
        return rem;
    }
    static int cmp(const Big& a, const Big& b) {
        if (a.n != b.n) return a.n < b.n ? -1 : 1;
        for (int i = a.n - 1; i >= 0; --i)
            if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
        return 0;
    }
    static Big add(const Big& a, const Big& b) {
        Big r;
        uint64_t carry = 0;
        int m = std::max(a.n, b.n);
        for (int i = 0; i < m; ++i) {
            // The shorter number can be read up to m because its unused limbs are zero.
            uint64_t t = static_cast<uint64_t>(a.w[i]) + b.w[i] + carry;
            r.w[i] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        r.n = m;
        if (carry) {
            if (m == N) throw Err(errnum::Overflow);
            r.w[r.n++] = 1;
        }
        return r;
    }
    static Big sub(const Big& a, const Big& b) {  // a >= b
        Big r;
        int64_t borrow = 0;
        for (int i = 0; i < a.n; ++i) {
            int64_t t = static_cast<int64_t>(a.w[i]) - b.w[i] - borrow;
            // A negative difference borrows 2^32 from the next limb: 0 - 1 stores 4294967295 and
            // passes on a borrow of 1.
            borrow = t < 0;
            r.w[i] = static_cast<uint32_t>(t + (borrow ? (int64_t{1} << 32) : 0));
        }
        r.n = a.n;
        r.trim();
        return r;
    }
    static Big mul(const Big& a, const Big& b) {
        Big r;
        if (a.n + b.n > N) throw Err(errnum::Overflow);
        for (int i = 0; i < a.n; ++i) {
            uint64_t carry = 0;
            for (int j = 0; j < b.n; ++j) {
                // Even with all inputs at their largest, this sum is exactly 2^64 - 1, so it
                // cannot overflow.
                uint64_t t = static_cast<uint64_t>(a.w[i]) * b.w[j] + r.w[i + j] + carry;
                r.w[i + j] = static_cast<uint32_t>(t);
                carry = t >> 32;
            }
            // No earlier row has reached this limb, so the carry is stored, not added.
            r.w[i + b.n] = static_cast<uint32_t>(carry);
        }
        r.n = a.n + b.n;
        r.trim();
        return r;
    }
};

// Drops decimal digits of m until its scale is at most maxScale and it fits 96 bits, rounding
// half to even; `sticky` says whether nonzero digits were already cut off below m.
void reduce(Big& m, int& scale, int maxScale, bool sticky) {
    // All digits are cut before rounding, since rounding at each digit would turn 1.349 into 1.35
    // and then 1.4 instead of 1.3. Usually one pass is enough; a second follows only when rounding
    // up overflows 96 bits.
    for (;;) {
        bool dropped = false;
        uint32_t last = 0;
        while (scale > maxScale || !m.fits96()) {
            // With no decimals left to give up, the whole part itself is too large.
            if (scale == 0) throw Err(errnum::Overflow);
            // The digit cut before this one only matters as being zero or not. For 2.3451 to two
            // places, the 1 makes the following 5 more than a half, giving 2.35.
            if (dropped) sticky = sticky || last != 0;
            last = m.divSmall(10);
            dropped = true;
            --scale;
        }
        if (!dropped) return;
        // An exact half goes to the even neighbour: 2.345 becomes 2.34 and 2.355 becomes 2.36.
        if (last > 5 || (last == 5 && (sticky || (m.w[0] & 1)))) m.addSmall(1);
        if (m.fits96()) return;
        sticky = true;  // m is now 2^96: cut one more digit
    }
}

}  // namespace

// Access to the representation for the operations below.
struct DecimalAccess {
    static u128 mant(const Decimal& d) {
        return (static_cast<u128>(d.hi_) << 64) | (static_cast<u128>(d.mid_) << 32) | d.lo_;
    }
    static Big big(const Decimal& d) { return Big::of(mant(d)); }
    // Bits of m above 96 are lost, so callers must have reduced it. A zero never keeps a minus
    // sign.
    static Decimal make(u128 m, int scale, bool negative) {
        Decimal d;
        d.lo_ = static_cast<uint32_t>(m);
        d.mid_ = static_cast<uint32_t>(m >> 32);
        d.hi_ = static_cast<uint32_t>(m >> 64);
        d.scale_ = static_cast<uint8_t>(scale);
        d.negative_ = negative && m != 0;
        return d;
    }
    // Any big value with any scale (negative scale allowed) to a Decimal.
    static Decimal normalize(Big m, int scale, bool negative, bool sticky = false) {
        if (scale < 0) {
            if (!m.isZero()) {
                // A nonzero value times 10^30 cannot fit 96 bits, so huge exponents stop here
                // before any multiplying.
                if (scale < -29) throw Err(errnum::Overflow);
                m.mulPow10(-scale);
            }
            scale = 0;
        }
        reduce(m, scale, kMaxScale, sticky);
        return make(m.low(), scale, negative);
    }
    // Both mantissas brought to the larger scale.
    static int align(const Decimal& a, const Decimal& b, Big& ma, Big& mb) {
        // 1.5 and 0.25 become 150 and 25 at scale 2. The scaled values may exceed 96 bits, so the
        // result has to pass through normalize.
        int s = std::max(a.scale_, b.scale_);
        ma = big(a);
        mb = big(b);
        ma.mulPow10(s - a.scale_);
        mb.mulPow10(s - b.scale_);
        return s;
    }
    static Decimal addSigned(const Decimal& a, const Decimal& b, bool negateB) {
        Big ma, mb;
        int s = align(a, b, ma, mb);
        bool na = a.isNegative();
        // Subtraction is addition with the sign of b turned; a zero b counts as positive either
        // way.
        bool nb = b.isNegative() != negateB && !b.isZero();
        if (na == nb) return normalize(Big::add(ma, mb), s, na);
        int c = Big::cmp(ma, mb);
        if (c == 0) return Decimal();
        // With different signs the smaller magnitude is taken from the larger, as Big::sub
        // requires, and the larger one gives the sign.
        if (c > 0) return normalize(Big::sub(ma, mb), s, na);
        return normalize(Big::sub(mb, ma), s, nb);
    }
    // Division always produces 28 decimals where they fit, so 1 / 4 arrives with 26 trailing zeros
    // and leaves as 25 at scale 2.
    static Decimal stripZeros(Decimal d) {
        u128 m = mant(d);
        int s = d.scale_;
        while (s > 0 && m % 10 == 0) {
            m /= 10;
            --s;
        }
        return make(m, s, d.negative_);
    }
    static Decimal div(const Decimal& a, const Decimal& b) {
        if (b.isZero()) throw Err(errnum::DivisionByZero);
        if (a.isZero()) return Decimal();
        bool neg = a.isNegative() != b.isNegative();
        u128 d = mant(b);
        Big q = big(a);
        // Scales the dividend so that the whole quotient has 28 decimals. The exponent is never
        // negative, as a.scale_ is at most 28.
        q.mulPow10(kMaxScale - a.scale_ + b.scale_);
        u128 rem = q.divWide(d);
        int scale = kMaxScale;
        if (q.fits96()) {
            u128 twice = rem * 2;
            // Rounds by comparing the remainder with half the divisor; a tie goes to the even
            // quotient. The reduce after it acts only if this step reached 2^96.
            if (twice > d || (twice == d && (q.w[0] & 1))) q.addSmall(1);
            reduce(q, scale, kMaxScale, true);
        } else {
            // Digits must still be cut here, so the remainder is not rounded on its own but only
            // tells reduce whether an apparent half is exact.
            reduce(q, scale, kMaxScale, rem != 0);
        }
        return stripZeros(make(q.low(), scale, neg));
    }
    static Decimal roundTo(const Decimal& a, int places) {
        if (places < 0) throw Err(errnum::InvalidProcedureCall);
        // Asking for more places than there are changes nothing; no zeros are added.
        if (places >= a.scale_) return a;
        Big m = big(a);
        int s = a.scale_;
        reduce(m, s, places, false);
        return make(m.low(), s, a.negative_);
    }
    static Decimal cut(const Decimal& a, bool towardsMinus) {
        if (a.scale_ == 0) return a;
        u128 m = mant(a);
        u128 p = 1;
        for (int i = 0; i < a.scale_; ++i) p *= 10;
        u128 q = m / p;
        // Floor moves a negative value with a fraction one further from zero: -2.5 gives q = 2,
        // then 3, so -3. Fix leaves it at -2.
        if (towardsMinus && a.isNegative() && q * p != m) ++q;
        return make(q, 0, a.negative_);
    }
};

Decimal Decimal::fromInt(int64_t v) {
    // Adding 1 before negating avoids overflow for the smallest int64_t, whose magnitude has no
    // positive counterpart in that type.
    u128 m = v < 0 ? static_cast<u128>(-(v + 1)) + 1 : static_cast<u128>(v);
    return DecimalAccess::make(m, 0, v < 0);
}

// The mantissa is taken as it is, with trailing zeros kept: 12345 at scale 2 is 123.45.
Decimal Decimal::fromScaled(int64_t mantissa, int scale) {
    if (scale < 0 || scale > kMaxScale) throw Err(errnum::InvalidProcedureCall);
    Decimal d = fromInt(mantissa);
    d.scale_ = static_cast<uint8_t>(scale);
    return d;
}

namespace {
Decimal fromDigits(double d, int digits) {
    if (!std::isfinite(d)) throw Err(errnum::Overflow);
    // As a double this limit is 2^96, the first value too large for the mantissa.
    if (std::fabs(d) >= 7.9228162514264337593543950335e28) throw Err(errnum::Overflow);
    char buf[64];
    // The %e form puts one digit before the point, hence digits - 1. Going through text makes 0.1
    // exactly 0.1 instead of its long binary expansion.
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, d);
    Decimal out;
    Decimal::parse(buf, out);
    return out;
}
}  // namespace

Decimal Decimal::fromDouble(double d) {
    return fromDigits(d, 15);
}
Decimal Decimal::fromFloat(float f) {
    // Seven digits hide the noise of widening: 0.1f gives 0.1, while 15 digits would give
    // 0.100000001490116.
    return fromDigits(f, 7);
}

// Accepts blanks, a sign, digits with one point, an exponent and blanks. A malformed text gives
// false and leaves `out` alone, but a well-formed number that is too large raises Err 6.
bool Decimal::parse(const std::string& text, Decimal& out) {
    size_t i = 0, n = text.size();
    auto blank = [&](size_t k) { return std::isspace(static_cast<unsigned char>(text[k])) != 0; };
    while (i < n && blank(i)) ++i;
    bool neg = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
    Big m;
    int digits = 0, significant = 0, scale = 0;
    bool sticky = false, point = false;
    for (; i < n; ++i) {
        char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        ++digits;
        // Leading zeros do not use up significant digits, yet after the point they still move the
        // scale: "0.05" is 5 at scale 2.
        if (significant == 0 && c == '0') {
            if (point) ++scale;
            continue;
        }
        if (significant < 60) {
            m.mulSmall(10);
            m.addSmall(static_cast<uint32_t>(c - '0'));
            ++significant;
            if (point) ++scale;
        } else {
            // Digits far beyond a Decimal's precision only decide the rounding.
            sticky = sticky || c != '0';
            // A dropped digit before the point still counts as a factor of ten.
            if (!point) --scale;
        }
    }
    // "5." and ".5" pass, while a lone point or sign does not.
    if (digits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool eneg = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) eneg = text[i++] == '-';
        if (i >= n || text[i] < '0' || text[i] > '9') return false;
        long e = 0;
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
            e = std::min(e * 10 + (text[i] - '0'), 100000L);
        // "1.5e3" has scale 1 - 3 = -2, which normalize turns into 1500. The exponent was capped
        // at 100000, so the cast is in range.
        scale += static_cast<int>(eneg ? e : -e);
    }
    while (i < n && blank(i)) ++i;
    if (i != n) return false;
    if (m.isZero()) {
        out = Decimal();
        return true;
    }
    // A scale far below the smallest Decimal rounds to zero without walking every digit.
    if (scale > kMaxScale + 60) {
        out = Decimal();
        return true;
    }
    out = DecimalAccess::normalize(m, scale, neg, sticky);
    return true;
}

double Decimal::toDouble() const {
    static const double p10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    u128 m = DecimalAccess::mant(*this);
    // Both the mantissa and the power of ten are exact doubles here, so the single division is
    // rounded only once. Larger values go through strtod.
    if (m < (static_cast<u128>(1) << 53) && scale_ <= 22) {
        double v = static_cast<double>(static_cast<uint64_t>(m)) / p10[scale_];
        return negative_ ? -v : v;
    }
    return std::strtod(toString().c_str(), nullptr);
}

std::string Decimal::toString() const {
    u128 m = DecimalAccess::mant(*this);
    if (m == 0) return "0";
    std::string digits;
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m);
    int s = scale_;
    size_t lead = 0;
    // The digits are stored last one first, so trailing zeros of the fraction stand at the front:
    // 150 at scale 2 becomes 15 at scale 1, printed as "1.5".
    while (s > 0 && lead < digits.size() && digits[lead] == '0') {
        ++lead;
        --s;
    }
    digits.erase(0, lead);
    while (static_cast<int>(digits.size()) <= s) digits.push_back('0');
    // The zeros appended above guarantee a digit before the point: 5 at scale 2 is "500", reversed
    // "005", then "0.05".
    std::reverse(digits.begin(), digits.end());
    if (s > 0) digits.insert(digits.size() - s, 1, '.');
    if (isNegative()) digits.insert(0, 1, '-');
    return digits;
}

int64_t Decimal::toScaled(int places) const {
    Decimal r = round(places);
    Big m = DecimalAccess::big(r);
    // Rounding may leave fewer decimals than asked for, so the rest is filled here: 12.5 with 4
    // places is 125 * 1000 = 125000.
    m.mulPow10(places - r.scale_);
    // Checked before low(), which would otherwise cut a wider value without notice.
    if (m.n > 4) throw Err(errnum::Overflow);
    u128 v = m.low();
    if (isNegative()) {
        if (v > (static_cast<u128>(1) << 63)) throw Err(errnum::Overflow);
        // Negated in 128 bits because a magnitude of 2^63 is valid here but does not fit a
        // positive int64_t.
        return static_cast<int64_t>(-static_cast<__int128>(v));
    }
    if (v >= (static_cast<u128>(1) << 63)) throw Err(errnum::Overflow);
    return static_cast<int64_t>(v);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    return DecimalAccess::addSigned(a, b, false);
}
Decimal operator-(const Decimal& a, const Decimal& b) {
    return DecimalAccess::addSigned(a, b, true);
}
Decimal operator*(const Decimal& a, const Decimal& b) {
    // The product is exact, up to 192 bits and 56 decimals, and is rounded once in normalize.
    Big p = Big::mul(DecimalAccess::big(a), DecimalAccess::big(b));
    return DecimalAccess::normalize(p, a.scale_ + b.scale_, a.isNegative() != b.isNegative());
}
Decimal operator/(const Decimal& a, const Decimal& b) {
    return DecimalAccess::div(a, b);
}

Decimal Decimal::operator-() const {
    Decimal d = *this;
    d.negative_ = !negative_ && !isZero();
    return d;
}

bool operator==(const Decimal& a, const Decimal& b) {
    return compare(a, b) == 0;
}

int compare(const Decimal& a, const Decimal& b) {
    int sa = a.sign(), sb = b.sign();
    if (sa != sb) return sa < sb ? -1 : 1;
    if (sa == 0) return 0;
    Big ma, mb;
    // Equal signs need a common scale before magnitudes can be compared, so 1.5 and 1.50 are
    // equal. For negatives the larger magnitude is the smaller number.
    DecimalAccess::align(a, b, ma, mb);
    int c = Big::cmp(ma, mb);
    return sa < 0 ? -c : c;
}

Decimal Decimal::round(int places) const {
    return DecimalAccess::roundTo(*this, places);
}
Decimal Decimal::fix() const {
    return DecimalAccess::cut(*this, false);
}
Decimal Decimal::floor() const {
    return DecimalAccess::cut(*this, true);
}
Decimal Decimal::abs() const {
    Decimal d = *this;
    d.negative_ = false;
    return d;
}
bool Decimal::isZero() const {
    // The scale plays no part, so a zero with decimals is still zero.
    return lo_ == 0 && mid_ == 0 && hi_ == 0;
}

}  // namespace vb
