// CStr's text of numbers, dates and Booleans is digested by the certification keys, so it must
// stay byte for byte what the earlier printf-based routine wrote. That routine is kept here as
// the reference and compared over edge values and over a large seeded table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "VbTestUtil.h"
#include "vb/Conversion.h"

using vb::Variant;
using vb::VarType;
using vbtest::dec;

namespace {

// ---- the reference: CStr as it was written with printf

std::string refFormatG(double d, int digits) {
    if (d == 0) return "0";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*G", digits, d);
    return buf;
}

std::string refCurrency(int64_t scaled) {
    bool neg = scaled < 0;
    uint64_t a = neg ? static_cast<uint64_t>(-(scaled + 1)) + 1 : static_cast<uint64_t>(scaled);
    std::string s = std::to_string(a / 10000);
    unsigned frac = static_cast<unsigned>(a % 10000);
    if (frac) {
        char buf[8];
        int digits = 4;
        while (frac % 10 == 0) {
            frac /= 10;
            --digits;
        }
        std::snprintf(buf, sizeof buf, ".%0*u", digits, frac);
        s += buf;
    }
    return neg ? "-" + s : s;
}

std::string refDate(vb::Date d) {
    int y, mo, day, h, mi, s;
    d.toParts(y, mo, day, h, mi, s);
    bool hasDate = !(y == 1899 && mo == 12 && day == 30);
    bool hasTime = h != 0 || mi != 0 || s != 0 || !hasDate;
    char buf[64];
    std::string out;
    if (hasDate) {
        std::snprintf(buf, sizeof buf, "%d/%d/%d", mo, day, y);
        out = buf;
    }
    if (hasTime) {
        int h12 = h % 12 == 0 ? 12 : h % 12;
        std::snprintf(buf, sizeof buf, "%d:%02d:%02d %s", h12, mi, s, h < 12 ? "AM" : "PM");
        if (!out.empty()) out.push_back(' ');
        out += buf;
    }
    return out;
}

std::string reference(const Variant& v) {
    switch (v.type()) {
        case VarType::Empty:
            return {};
        case VarType::Boolean:
            return v.asBoolean() ? "True" : "False";
        case VarType::Byte:
            return std::to_string(v.asByte());
        case VarType::Integer:
            return std::to_string(v.asInteger());
        case VarType::Long:
            return std::to_string(v.asLong());
        case VarType::Single:
            return refFormatG(v.asSingle(), 7);
        case VarType::Double:
            return refFormatG(v.asDouble(), 15);
        case VarType::Currency:
            return refCurrency(v.asCurrency().scaled);
        case VarType::Decimal:
            return v.asDecimal().toString();
        case VarType::Date:
            return refDate(v.asDate());
        default:
            return v.asString();
    }
}

double bitsToDouble(uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

float bitsToSingle(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// CStr and appendCStr (after a prefix) against the reference; the number of differences.
int differences(const Variant& v) {
    const std::string expected = reference(v);
    std::string appended = "x";
    vb::appendCStr(appended, v);
    const bool same = vb::CStr(v) == expected && appended == "x" + expected;
    EXPECT_TRUE(same) << vb::TypeName(v) << " " << expected << " got " << vb::CStr(v);
    return same ? 0 : 1;
}

// Doubles written as runs (writeCStrOfEach, runs of every length up to 40) against the
// reference of each; the number of runs that differ.
int runDifferences(const std::vector<double>& values) {
    int failed = 0;
    std::vector<char> buf;
    size_t length = 1;
    for (size_t at = 0; at < values.size() && failed < 20; at += length, length = length % 40 + 1) {
        const size_t n = std::min(length, values.size() - at);
        std::string expected;
        for (size_t i = 0; i < n; ++i) expected += reference(Variant(values[at + i]));
        buf.resize(n * vb::kCStrOfMax);
        const char* end = vb::writeCStrOfEach(buf.data(), values.data() + at, n);
        const bool same = std::string(static_cast<const char*>(buf.data()), end) == expected;
        EXPECT_TRUE(same) << "run at " << at << ": " << expected;
        failed += same ? 0 : 1;
    }
    return failed;
}

TEST(NumberText, EdgeValuesReadAsTheyAlwaysDid) {
    const double dmin = std::numeric_limits<double>::denorm_min();
    const float fmin = std::numeric_limits<float>::denorm_min();
    const Variant cases[] = {
        Variant(0.0), Variant(-0.0), Variant(1e15), Variant(-1e15), Variant(1e16),
        Variant(999999999999999.0), Variant(999999999999999.4), Variant(999999999999999.5),
        Variant(999999999999999.9), Variant(0.9999999999999999), Variant(9.999999999999999e22),
        Variant(1.0000000000000002), Variant(123456789012345.67),
        Variant(99999999999999.99), Variant(0.1 + 0.2), Variant(1.0 / 3), Variant(2.0 / 3),
        Variant(0.0001), Variant(0.00009999999999999999), Variant(0.000099999999999999),
        Variant(1.5e-5), Variant(123456789012345.0), Variant(1234567890123455.0),
        Variant(1234567890123445.0), Variant(0.5), Variant(-0.5), Variant(1.5), Variant(-2.5),
        Variant(0.125), Variant(-1234.5), Variant(1e100), Variant(1e-100), Variant(1e300),
        Variant(DBL_MAX), Variant(-DBL_MAX), Variant(DBL_MIN), Variant(dmin), Variant(-dmin),
        Variant(std::nextafter(DBL_MIN, 0.0)), Variant(3 * dmin), Variant(1e-310),
        Variant(std::numeric_limits<double>::infinity()),
        Variant(-std::numeric_limits<double>::infinity()),
        Variant(std::numeric_limits<double>::quiet_NaN()), Variant(9007199254740993.0),
        Variant(0.1f), Variant(1.0f / 3), Variant(16777216.0f), Variant(16777215.0f),
        Variant(12345675.0f), Variant(12345665.0f), Variant(1234567.0f), Variant(-0.0f),
        Variant(0.5f), Variant(-2.5f), Variant(FLT_MAX), Variant(FLT_MIN), Variant(fmin),
        Variant(9.0072e15f), Variant(1e-5f), Variant(1e10f),
        Variant(vb::Currency{INT64_MAX}), Variant(vb::Currency{INT64_MIN}),
        Variant(vb::Currency{0}), Variant(vb::Currency{-5}), Variant(vb::Currency{123400}),
        Variant(vb::Currency{10000}), Variant(vb::Currency{-12345678}),
        Variant(vb::Date::fromParts(2004, 9, 30, 15, 5, 7)),
        Variant(vb::Date::fromParts(2004, 9, 30)), Variant(vb::Date::fromParts(1899, 12, 30)),
        Variant(vb::Date::fromParts(1899, 12, 30, 0, 0, 1)),
        Variant(vb::Date::fromParts(100, 1, 1)), Variant(vb::Date::fromParts(9999, 12, 31, 23, 59, 59)),
        Variant(vb::Date{-1.75}), Variant(vb::Date{36432.999999}),
        Variant(true), Variant(false), Variant(), Variant::Byte(0), Variant::Byte(255),
        Variant(int16_t{-32768}), Variant::Long(INT32_MIN), Variant::Long(INT32_MAX),
        Variant(dec("-79228162514264337593543950335")), Variant(dec("0.0000001")),
        Variant(" text "),
    };
    for (const Variant& v : cases) differences(v);
    EXPECT_EQ(vbtest::errNumber([] {
                  std::string out;
                  vb::appendCStr(out, Variant::Null());
              }),
              94);
}

// Doubles of every kind a clerk or a calculation makes, and random bit patterns of both widths.
TEST(NumberText, LargeRandomTableReadsAsItAlwaysDid) {
    std::mt19937_64 random(20040930);
    auto below = [&](uint64_t n) { return random() % n; };
    int failed = 0;
    std::vector<double> doubles;
    constexpr int kRows = 1'000'000;
    for (int i = 0; i < kRows && failed < 20; ++i) {
        double d = 0;
        switch (i % 8) {
            case 0:  // typed amounts: up to 12 digits with 0 to 8 decimals
                d = static_cast<double>(below(1'000'000'000'000)) /
                    std::pow(10.0, static_cast<double>(below(9)));
                break;
            case 1:  // a share or a rate computed from two amounts
                d = static_cast<double>(below(10'000'000)) / 100.0 /
                    (static_cast<double>(below(100'000)) / 100.0 + 0.01);
                break;
            case 2:  // sums that pick up binary noise
                d = static_cast<double>(below(100'000)) / 100.0 +
                    static_cast<double>(below(100'000)) / 100.0 * 3.0 - 0.1 * below(1000);
                break;
            case 3:  // 16 digits ending in 5: close to halves of the 15th digit
                d = static_cast<double>((below(900'000'000'000'000) + 100'000'000'000'000) * 10 +
                                        5) *
                    std::pow(10.0, static_cast<double>(below(36)) - 25.0);
                break;
            case 4:  // any double, denormals, infinities and NaN included
            case 5:
                d = bitsToDouble(random());
                break;
            case 6:  // Singles: any bit pattern, and typed values
                failed += differences(Variant(bitsToSingle(static_cast<uint32_t>(random()))));
                failed += differences(Variant(static_cast<float>(
                    static_cast<double>(below(10'000'000)) / std::pow(10.0, below(6)))));
                continue;
            case 7:  // Currency and Date values
                failed += differences(Variant(vb::Currency{static_cast<int64_t>(random())}));
                failed += differences(Variant(vb::Date{
                    static_cast<double>(below(2'958'465 + 657'434)) - 657'434.0 +
                    static_cast<double>(below(86400)) / 86400.0}));
                continue;
        }
        if (below(2)) d = -d;
        failed += differences(Variant(d));
        doubles.push_back(d);
    }
    failed += runDifferences(doubles);
    EXPECT_EQ(failed, 0);
}

// Amounts of up to two decimals take a shorter way; it must agree with the reference on them,
// on their neighbouring doubles (which are no such amounts) and around powers of two, where the
// spacing of doubles changes.
TEST(NumberText, AmountsOfTwoDecimalsAndTheirNeighboursReadAsTheyAlwaysDid) {
    std::mt19937_64 random(110);
    std::vector<double> amounts = {0.01, 0.005, 0.015, 0.995, 9.995, 0.05, 0.1, 0.25, 0.5, 1,
                                   2,    1024,  1e12,  9999999999999.99,   1e13, 0,   9999.99,
                                   9999.995, 1e4};
    for (int p = -8; p <= 43; ++p) amounts.push_back(std::ldexp(1.0, p));
    for (int i = 0; i < 100'000; ++i) {
        amounts.push_back(static_cast<double>(random() % 1'000'000'000'000'000) / 100.0);
        amounts.push_back(static_cast<double>(random() % 100'000'000) / 100.0);
        amounts.push_back(static_cast<double>(random() % 1'000'000) / 100.0);
    }
    int failed = 0;
    std::vector<double> doubles;
    for (double a : amounts) {
        for (double d : {a, std::nextafter(a, 0.0), std::nextafter(a, 1e300)}) {
            failed += differences(Variant(d));
            failed += differences(Variant(-d));
            doubles.insert(doubles.end(), {d, -d, 0.0});
        }
        if (failed > 20) break;
    }
    failed += runDifferences(doubles);
    EXPECT_EQ(failed, 0);
}

}  // namespace
