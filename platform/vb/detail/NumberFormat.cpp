#include "vb/detail/NumberFormat.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace vb::detail {
namespace {

constexpr int kDoubleDigits = 15;
constexpr int kSingleDigits = 7;

// Powers of ten that a double holds exactly.
constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
constexpr int kMaxDecimals = 8;

// The value d.ddd x 10^exponent (n significant digits, no trailing zeros) in "%G" form with
// `precision` digits: fixed from 1E-04 up to below 1E+<precision>, else E notation.
char* layout(char* out, bool negative, const char* digits, int n, int exponent, int precision) {
    if (negative) *out++ = '-';
    if (exponent < -4 || exponent >= precision) {
        *out++ = digits[0];
        if (n > 1) {
            *out++ = '.';
            std::memcpy(out, digits + 1, static_cast<size_t>(n - 1));
            out += n - 1;
        }
        *out++ = 'E';
        *out++ = exponent < 0 ? '-' : '+';
        const int e = exponent < 0 ? -exponent : exponent;
        if (e < 10) *out++ = '0';
        return std::to_chars(out, out + 4, e).ptr;
    }
    if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        for (int i = -1; i > exponent; --i) *out++ = '0';
        std::memcpy(out, digits, static_cast<size_t>(n));
        return out + n;
    }
    const int whole = exponent + 1;
    if (n <= whole) {
        std::memcpy(out, digits, static_cast<size_t>(n));
        out += n;
        for (int i = n; i < whole; ++i) *out++ = '0';
        return out;
    }
    std::memcpy(out, digits, static_cast<size_t>(whole));
    out += whole;
    *out++ = '.';
    std::memcpy(out, digits + whole, static_cast<size_t>(n - whole));
    return out + (n - whole);
}

// The exact conversion: the C library's "%.*G" rules, which to_chars with a precision follows
// to the byte (in lower case).
char* writePrecise(char* out, double value, int precision) {
    char* end = std::to_chars(out, out + kNumberTextMax, value, std::chars_format::general,
                              precision)
                    .ptr;
    for (char* p = out; p != end; ++p)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
    return end;
}

// "00" to "99", two digits at a time.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The eight decimal digits of v (below 10^8, with leading zeros) as eight characters in memory
// order, all lanes at once: v split into two 4-digit halves, each into two 2-digit quarters,
// each into two digits, by multiplications that divide exactly in their range (x * 10486 >> 20
// is x / 100 below 10,000; x * 103 >> 10 is x / 10 below 100).
[[gnu::always_inline]] inline uint64_t eightDigits(uint64_t v) {
    const uint64_t halves = v / 10000 | (v % 10000) << 32;
    const uint64_t hundreds = (halves * 10486 >> 20) & 0x0000007F0000007Full;
    const uint64_t quarters = (halves - hundreds * 100) << 16 | hundreds;
    const uint64_t tens = (quarters * 103 >> 10) & 0x000F000F000F000Full;
    return (quarters - tens * 10) << 8 | tens;
}

// The decimal digits of v at out (which has room for 20 more bytes); the end. Below 10^8 without
// a branch on the number of digits: the eight digits are written at once, shifted past their
// leading zeros.
char* writeUnsigned(char* out, uint64_t v) {
    if (std::endian::native == std::endian::little && v < 100000000) {
        const uint64_t digits = eightDigits(v);
        const int zeros = std::min(std::countr_zero(digits) / 8, 7);  // 0 keeps one digit
        const uint64_t text = (digits | 0x3030303030303030ull) >> (8 * zeros);
        std::memcpy(out, &text, 8);
        return out + 8 - zeros;
    }
    char digits[20];
    char* const end = digits + sizeof digits;
    char* p = end;
    while (v >= 100) {
        const uint64_t q = v / 100;
        p -= 2;
        std::memcpy(p, kPairs + 2 * (v - q * 100), 2);
        v = q;
    }
    if (v >= 10) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * v, 2);
    } else {
        *--p = static_cast<char>('0' + v);
    }
    const auto n = static_cast<size_t>(end - p);
    std::memcpy(out, p, n);
    return out + n;
}

// The digits of every whole number below 10,000, each in four bytes from the first (unused bytes
// zero): most amounts' whole part is one look-up.
struct SmallNumbers {
    uint32_t text[10000];
};

constexpr SmallNumbers makeSmallNumbers() {
    SmallNumbers t{};
    for (uint32_t n = 0; n < 10000; ++n) {
        char d[4] = {};
        int k = 0;
        if (n >= 1000) d[k++] = static_cast<char>('0' + n / 1000);
        if (n >= 100) d[k++] = static_cast<char>('0' + n / 100 % 10);
        if (n >= 10) d[k++] = static_cast<char>('0' + n / 10 % 10);
        d[k] = static_cast<char>('0' + n % 10);
        t.text[n] = static_cast<uint32_t>(static_cast<unsigned char>(d[0])) |
                    static_cast<uint32_t>(static_cast<unsigned char>(d[1])) << 8 |
                    static_cast<uint32_t>(static_cast<unsigned char>(d[2])) << 16 |
                    static_cast<uint32_t>(static_cast<unsigned char>(d[3])) << 24;
    }
    return t;
}

constexpr SmallNumbers kSmallNumbers = makeSmallNumbers();

// The point and the digits of every number of cents as far as they are needed (nothing for
// none, one digit for whole tenths), and their lengths.
struct CentsTexts {
    uint32_t text[100];
    uint8_t length[100];
};

constexpr CentsTexts makeCentsTexts() {
    CentsTexts t{};
    for (uint32_t c = 0; c < 100; ++c) {
        t.text[c] = '.' | (c / 10 + '0') << 8 | (c % 10 + '0') << 16;
        t.length[c] = static_cast<uint8_t>(c == 0 ? 0 : c % 10 == 0 ? 2 : 3);
    }
    return t;
}

constexpr CentsTexts kCentsTexts = makeCentsTexts();

// Stored amounts mostly have at most two decimals. Such a value a = r / 100 (below 1E+13, so r
// has at most 15 digits) is r / 100 read back exactly when the division rounds to a, and then
// its 15-digit form is that text (see shortDecimal). Only the whole number nearest a * 100 can
// pass (the amounts lie 0.01 apart, far more than a's spacing), so r is taken as it rounds
// there, half to even, by adding and taking away 1.5 * 2^52: lanes of values can take it at
// once. Gives r as a double, and whether a is such an amount.
[[gnu::always_inline]] inline bool centsOf(double a, double& r) {
    constexpr double kRound = 6755399441055744.0;  // 1.5 * 2^52: its spacing is 1
    r = (a * 100 + kRound) - kRound;
    return a < 1e13 && a >= 0.005 && r / 100 == a;  // also false for NaN and infinity
}

// The text of whole + cents / 100 (whole below 10,000): its digits and then the point and the
// cents as far as they are needed, from the tables without a branch on the digits.
[[gnu::always_inline]] inline char* writeSmallAmount(char* out, uint32_t whole, uint32_t cents) {
    const uint32_t text = kSmallNumbers.text[whole];
    std::memcpy(out, &text, 4);
    out += (std::bit_width(text | 1u) + 7) / 8;  // the digits: the bytes not zero
    std::memcpy(out, &kCentsTexts.text[cents], 4);
    return out + kCentsTexts.length[cents];
}

// The text of r / 100 (r from centsOf): the whole part, and the cents without a trailing zero.
[[gnu::always_inline]] inline char* writeCentsText(char* out, uint64_t r) {
    const auto cents = static_cast<uint32_t>(r % 100);
    if (std::endian::native == std::endian::little && r < 1000000)
        return writeSmallAmount(out, static_cast<uint32_t>(r / 100), cents);
    char* p;
    if (std::endian::native == std::endian::little && r < 100000000) {
        // All eight digits at once: up to six whole ones, past their leading zeros (one kept
        // before the point).
        const uint64_t digits = eightDigits(r);
        const int zeros = std::countr_zero(digits | uint64_t{1} << 40) / 8;
        const uint64_t whole =
            ((digits | 0x3030303030303030ull) & 0x0000FFFFFFFFFFFFull) >> (8 * zeros);
        std::memcpy(out, &whole, 8);
        p = out + 6 - zeros;
    } else {
        p = writeUnsigned(out, r / 100);
    }
    std::memcpy(p, &kCentsTexts.text[cents], 4);
    return p + kCentsTexts.length[cents];
}

// Most amounts are typed with a few decimals. Such a value a = r / 10^k (r below 10^15) is
// found without a general conversion: r / 10^k rounds to a exactly when the text "r with k
// decimals" reads back as a. One test at the most decimals that fit finds every shorter text
// too (its digits followed by zeros), and dropping those zeros gives the shortest. A normal
// double whose shortest text has at most 15 digits rounds to that very text at 15 digits, since
// half its spacing is less than an eighth of a unit in the 15th digit. Gives r and k, false
// when a has no such text.
bool shortDecimal(double a, uint64_t& r, int& k) {
    if (!(a < 1e15)) return false;  // also NaN and infinity
    k = kMaxDecimals;
    while (k > 0 && a * kPow10[k] >= 1e15) --k;
    // The nearest whole number (a half cannot pass the test below either way).
    r = static_cast<uint64_t>(a * kPow10[k] + 0.5);
    if (r == 0 || static_cast<double>(r) / kPow10[k] != a) return false;
    const auto strip = [&](int step, uint64_t unit) {
        if (k >= step && r % unit == 0) {
            r /= unit;
            k -= step;
        }
    };
    strip(8, 100000000);
    strip(4, 10000);
    strip(2, 100);
    strip(1, 10);
    return true;
}

// r / 10^K in fixed form: the whole part, then K decimals.
template <int K>
char* writeFixed(char* out, uint64_t r) {
    constexpr auto unit = static_cast<uint64_t>(kPow10[K]);
    out = std::to_chars(out, out + 20, r / unit).ptr;
    if constexpr (K > 0) {
        *out++ = '.';
        uint64_t decimals = r % unit;
        for (int i = K - 1; i >= 0; --i) {
            out[i] = static_cast<char>('0' + decimals % 10);
            decimals /= 10;
        }
        out += K;
    }
    return out;
}

char* writeFixed(char* out, uint64_t r, int k) {
    switch (k) {
        case 0: return writeFixed<0>(out, r);
        case 1: return writeFixed<1>(out, r);
        case 2: return writeFixed<2>(out, r);
        case 3: return writeFixed<3>(out, r);
        case 4: return writeFixed<4>(out, r);
        case 5: return writeFixed<5>(out, r);
        case 6: return writeFixed<6>(out, r);
        case 7: return writeFixed<7>(out, r);
        default: return writeFixed<8>(out, r);
    }
}

// The digits of a rounded to 15, from its shortest text that reads back (to_chars) for a
// normal double; false when they cannot be told from it. A shortest text of at most 15 digits is
// the answer itself (see above). Of 16 or 17 digits, it is the nearest text of that length
// (to_chars picks the nearest of the shortest), within half a unit of its last digit: unless the
// digits past the 15th are exactly a half, a rounds as they do.
bool shortestDigits(double a, char* digits, int& n, int& exponent) {
    if (!std::isnormal(a)) return false;
    char buf[kNumberTextMax];
    const char* end = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific).ptr;
    const char* p = buf;
    n = 0;
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.') digits[n++] = *p;
    if (p == end) return false;
    ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int e = 0;
    std::from_chars(p, end, e);
    exponent = negative ? -e : e;
    if (n <= kDoubleDigits) return true;

    uint64_t d = 0;
    for (int i = 0; i < n; ++i) d = d * 10 + static_cast<uint64_t>(digits[i] - '0');
    const auto unit = static_cast<uint64_t>(kPow10[n - kDoubleDigits]);  // 10 or 100
    const uint64_t rest = d % unit, half = unit / 2;
    if (rest == half) return false;
    uint64_t rounded = d / unit + (rest > half ? 1 : 0);
    if (rounded == 1'000'000'000'000'000) ++exponent;  // 999...9 up to the next power of ten
    n = static_cast<int>(std::to_chars(digits, digits + 20, rounded).ptr - digits);
    while (digits[n - 1] == '0') --n;
    return true;
}

}  // namespace

namespace {

// Any double but the common ones (writeDouble).
char* writeOtherDouble(char* out, double value) {
    const double a = std::fabs(value);
    char digits[24];
    int n = 0, exponent = 0;
    uint64_t r = 0;
    int k = 0;
    if (shortDecimal(a, r, k)) {
        if (a >= 1e-4) {  // the fixed form
            if (value < 0) *out++ = '-';
            return writeFixed(out, r, k);
        }
        n = static_cast<int>(std::to_chars(digits, digits + 20, r).ptr - digits);
        return layout(out, value < 0, digits, n, n - 1 - k, kDoubleDigits);
    }
    if (shortestDigits(a, digits, n, exponent))
        return layout(out, value < 0, digits, n, exponent, kDoubleDigits);
    return writePrecise(out, value, kDoubleDigits);
}

// Zero and amounts of two decimals (cents: centsOf of its magnitude) here, the others out of
// line.
[[gnu::always_inline]] inline char* writeAnyDouble(char* out, double value, bool cents, double r) {
    if (value == 0) {
        *out = '0';
        return out + 1;
    }
    if (cents) {
        if (value < 0) *out++ = '-';
        return writeCentsText(out, static_cast<uint64_t>(r));
    }
    return writeOtherDouble(out, value);
}

// What the checks of a run of Doubles find (writeDoubles).
constexpr size_t kRun = 16;
struct RunChecks {
    double r[kRun];  // centsOf's r of each value
    int32_t whole[kRun], cents[kRun];
    uint32_t amounts = 0;   // bit i: value i is an amount of two decimals
    uint32_t small = 0;     // bit i: value i is such an amount below 1E+04, or zero
    uint32_t negative = 0;  // bit i: value i is below zero
};

// The checks of values `from` to `m` of a run, a lane per value, as centsOf makes them; amounts
// below 1E+04 and zeros get their whole part and cents too (others zeros, not used). Gives how
// far they got: a whole number of lanes.
#if defined(__SSE2__)
size_t checkPairs(const double* v, size_t from, size_t m, RunChecks& c) {
    const __m128d sign = _mm_set1_pd(-0.0), hundred = _mm_set1_pd(100);
    const __m128d round = _mm_set1_pd(6755399441055744.0);
    const __m128d below = _mm_set1_pd(1e13), least = _mm_set1_pd(0.005);
    const __m128d tableEnd = _mm_set1_pd(1e4), zero = _mm_setzero_pd();
    size_t i = from;
    for (; i + 2 <= m; i += 2) {
        const __m128d x = _mm_loadu_pd(v + i);
        const __m128d a = _mm_andnot_pd(sign, x);
        const __m128d rounded = _mm_sub_pd(_mm_add_pd(_mm_mul_pd(a, hundred), round), round);
        _mm_storeu_pd(c.r + i, rounded);
        const __m128d ok = _mm_and_pd(_mm_and_pd(_mm_cmplt_pd(a, below), _mm_cmpge_pd(a, least)),
                                      _mm_cmpeq_pd(_mm_div_pd(rounded, hundred), a));
        const __m128d fits =
            _mm_or_pd(_mm_and_pd(ok, _mm_cmplt_pd(a, tableEnd)), _mm_cmpeq_pd(a, zero));
        c.amounts |= static_cast<uint32_t>(_mm_movemask_pd(ok)) << i;
        c.small |= static_cast<uint32_t>(_mm_movemask_pd(fits)) << i;
        c.negative |= static_cast<uint32_t>(_mm_movemask_pd(_mm_cmplt_pd(x, zero))) << i;
        const __m128i w = _mm_cvttpd_epi32(_mm_and_pd(a, fits));
        const __m128d cents =
            _mm_sub_pd(_mm_and_pd(rounded, fits), _mm_mul_pd(_mm_cvtepi32_pd(w), hundred));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(c.whole + i), w);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(c.cents + i), _mm_cvttpd_epi32(cents));
    }
    return i;
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define RW_CHECK_QUADS 1
// The same four lanes at a time, where the processor has them (checked at run time). The same
// operations: their results are the same to the bit.
__attribute__((target("avx2"))) size_t checkQuads(const double* v, size_t m, RunChecks& c) {
    const __m256d sign = _mm256_set1_pd(-0.0), hundred = _mm256_set1_pd(100);
    const __m256d round = _mm256_set1_pd(6755399441055744.0);
    const __m256d below = _mm256_set1_pd(1e13), least = _mm256_set1_pd(0.005);
    const __m256d tableEnd = _mm256_set1_pd(1e4), zero = _mm256_setzero_pd();
    size_t i = 0;
    for (; i + 4 <= m; i += 4) {
        const __m256d x = _mm256_loadu_pd(v + i);
        const __m256d a = _mm256_andnot_pd(sign, x);
        const __m256d rounded =
            _mm256_sub_pd(_mm256_add_pd(_mm256_mul_pd(a, hundred), round), round);
        _mm256_storeu_pd(c.r + i, rounded);
        const __m256d ok = _mm256_and_pd(
            _mm256_and_pd(_mm256_cmp_pd(a, below, _CMP_LT_OQ), _mm256_cmp_pd(a, least, _CMP_GE_OQ)),
            _mm256_cmp_pd(_mm256_div_pd(rounded, hundred), a, _CMP_EQ_OQ));
        const __m256d fits = _mm256_or_pd(_mm256_and_pd(ok, _mm256_cmp_pd(a, tableEnd, _CMP_LT_OQ)),
                                          _mm256_cmp_pd(a, zero, _CMP_EQ_OQ));
        c.amounts |= static_cast<uint32_t>(_mm256_movemask_pd(ok)) << i;
        c.small |= static_cast<uint32_t>(_mm256_movemask_pd(fits)) << i;
        c.negative |= static_cast<uint32_t>(_mm256_movemask_pd(_mm256_cmp_pd(x, zero, _CMP_LT_OQ)))
                      << i;
        const __m128i w = _mm256_cvttpd_epi32(_mm256_and_pd(a, fits));
        const __m256d cents = _mm256_sub_pd(_mm256_and_pd(rounded, fits),
                                            _mm256_mul_pd(_mm256_cvtepi32_pd(w), hundred));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(c.whole + i), w);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(c.cents + i), _mm256_cvttpd_epi32(cents));
    }
    return i;
}

bool canCheckQuads() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
#endif

}  // namespace

char* writeDouble(char* out, double value) {
    double r = 0;
    const bool cents = centsOf(std::fabs(value), r);
    return writeAnyDouble(out, value, cents, r);
}

char* writeDoubles(char* out, const double* values, size_t n) {
    // The checks of a run first, apart from the writing: their divisions do not wait on one
    // another, and they are taken a few lanes at a time. Amounts below 1E+04 (and zeros) get
    // their whole part and cents there too, and are then written from the tables with no branch
    // on their digits.
    RunChecks c;
    for (size_t done = 0; done < n; done += kRun) {
        const size_t m = std::min(kRun, n - done);
        const double* v = values + done;
        c.amounts = c.small = c.negative = 0;
        size_t i = 0;
#ifdef RW_CHECK_QUADS
        if (canCheckQuads()) i = checkQuads(v, m, c);
#endif
#if defined(__SSE2__)
        i = checkPairs(v, i, m, c);
#endif
        for (; i < m; ++i) {
            const double a = std::fabs(v[i]);
            const bool ok = centsOf(a, c.r[i]);
            const bool fits = (ok && a < 1e4) || a == 0;
            c.amounts |= static_cast<uint32_t>(ok) << i;
            c.small |= static_cast<uint32_t>(fits) << i;
            c.negative |= static_cast<uint32_t>(v[i] < 0) << i;
            c.whole[i] = fits ? static_cast<int32_t>(a) : 0;
            c.cents[i] = fits ? static_cast<int32_t>(c.r[i] - c.whole[i] * 100.0) : 0;
        }
        const auto write = [&](size_t k) {
            out = writeSmallAmount(out, static_cast<uint32_t>(c.whole[k]),
                                   static_cast<uint32_t>(c.cents[k]));
        };
        if (c.small == (1u << m) - 1 && c.negative == 0) {  // the common run: nothing to tell apart
            for (i = 0; i < m; ++i) write(i);
            continue;
        }
        for (i = 0; i < m; ++i) {
            if ((c.small >> i & 1u) != 0) {
                *out = '-';
                out += c.negative >> i & 1u;
                write(i);
            } else {
                out = writeAnyDouble(out, v[i], (c.amounts >> i & 1u) != 0, c.r[i]);
            }
        }
    }
    return out;
}

char* writeSingle(char* out, float value) {
    if (value == 0) {
        *out = '0';
        return out + 1;
    }
    // A Single's shortest text may be shorter than its value rounded to 7 digits (1E-45 against
    // 1.401298E-45), so Singles, which are rare, always take the exact conversion.
    return writePrecise(out, static_cast<double>(value), kSingleDigits);
}

char* writeCurrency(char* out, int64_t scaled) {
    const bool negative = scaled < 0;
    const uint64_t a = negative ? static_cast<uint64_t>(-(scaled + 1)) + 1
                                : static_cast<uint64_t>(scaled);
    if (negative) *out++ = '-';
    out = std::to_chars(out, out + 24, a / 10000).ptr;
    auto frac = static_cast<unsigned>(a % 10000);
    if (frac) {
        int places = 4;
        while (frac % 10 == 0) {
            frac /= 10;
            --places;
        }
        *out++ = '.';
        for (int i = places - 1; i >= 0; --i) {
            out[i] = static_cast<char>('0' + frac % 10);
            frac /= 10;
        }
        out += places;
    }
    return out;
}

char* writeInteger(char* out, int64_t value) {
    if (value >= 0) return writeUnsigned(out, static_cast<uint64_t>(value));
    *out++ = '-';
    return writeUnsigned(out, 0 - static_cast<uint64_t>(value));
}

}  // namespace vb::detail
