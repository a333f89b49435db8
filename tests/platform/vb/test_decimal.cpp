/*
 * Checks the exact number types and the date serial beneath the conversion functions: Decimal
 * parsing, arithmetic and rounding, Currency scaling, and Date to and from parts and ISO text.
 * Inputs and expected results are written as text where a double could not hold them exactly, and
 * dec turns that text into a Decimal. Overflow and division by zero are checked as raised error
 * numbers through errNumber.
 */
#include <gtest/gtest.h>

#include "VbTestUtil.h"
#include "vb/Currency.h"
#include "vb/Date.h"
#include "vb/Decimal.h"

using vb::Decimal;
using vbtest::dec;
using vbtest::errNumber;

// A value prints in its shortest form: trailing zeros go, exponents are written out and -0 loses
// its sign. The largest value is 2^96 - 1, and at most 28 decimals are kept, so 0.5 units of the
// last place ties to 0 and 1.5 units ties to 2.
TEST(Decimal, ParseAndPrint) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"12.345", "12.345"},
        {"-0.5", "-0.5"},
        {"1.50", "1.5"},
        {"  7 ", "7"},
        {"1e3", "1000"},
        {"2.5E-3", "0.0025"},
        {"-0", "0"},
        {"0.000", "0"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
        // beyond 28 decimals: rounded half to even
        {"0.00000000000000000000000000005", "0"},
        {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
        {"1.23456789012345678901234567891", "1.2345678901234567890123456789"},
    };
    for (const Case& c : cases) EXPECT_EQ(dec(c.in).toString(), c.out) << c.in;
    Decimal d;
    // Malformed text makes parse return false without raising. A comma is refused here, although
    // CDbl accepts it as a group separator.
    for (const char* bad : {"", "abc", "1.2.3", "1e", "--1", "1,5"})
        EXPECT_FALSE(Decimal::parse(bad, d)) << bad;
    // Text that is well formed but too large raises overflow from parse itself; a false return
    // would have shown up as the 13 that dec throws.
    EXPECT_EQ(errNumber([] { dec("79228162514264337593543950336"); }), 6);
}

// Quotients carry as many digits as fit: 1000000 / 7 keeps 23 decimals, because with its six whole
// digits a 24th would exceed the largest mantissa.
TEST(Decimal, ExactArithmetic) {
    struct Case {
        const char *a, *op, *b, *result;
    } cases[] = {
        {"10.1", "+", "20.2", "30.3"},
        {"0.1", "+", "0.2", "0.3"},
        {"1", "-", "0.0001", "0.9999"},
        {"-2.5", "-", "-2.5", "0"},
        {"8.28", "/", "10.35", "0.8"},
        {"1", "/", "3", "0.3333333333333333333333333333"},
        {"2", "/", "3", "0.6666666666666666666666666667"},
        {"-1", "/", "8", "-0.125"},
        {"1000000", "/", "7", "142857.14285714285714285714286"},
        {"1.5", "*", "1.5", "2.25"},
        {"0.0000000000001", "*", "0.0000000000001", "0.00000000000000000000000001"},
        // the product needs more than 28 decimals: rounded half to even
        {"0.00000000000001", "*", "0.000000000000015", "0.0000000000000000000000000002"},
        {"79228162514264337593543950335", "-", "1", "79228162514264337593543950334"},
    };
    for (const Case& c : cases) {
        Decimal a = dec(c.a), b = dec(c.b), r;
        // The operator is chosen by its first character, and anything other than +, - or *
        // divides.
        switch (c.op[0]) {
            case '+':
                r = a + b;
                break;
            case '-':
                r = a - b;
                break;
            case '*':
                r = a * b;
                break;
            default:
                r = a / b;
                break;
        }
        EXPECT_EQ(r.toString(), c.result) << c.a << c.op << c.b;
    }
    EXPECT_TRUE(dec("8.28") / dec("10.35") == dec("0.8"));
    EXPECT_TRUE(dec("10.1") + dec("20.2") == dec("30.3"));
    // A default-constructed Decimal is zero, so this is a division by zero.
    EXPECT_EQ(errNumber([] { dec("1") / Decimal(); }), 11);
    EXPECT_EQ(errNumber([] { dec("79228162514264337593543950335") + dec("1"); }), 6);
    EXPECT_EQ(errNumber([] { dec("1e20") * dec("1e20"); }), 6);
}

TEST(Decimal, RoundCompareConvert) {
    struct Case {
        const char* in;
        int places;
        const char* out;
    } cases[] = {
        {"2.5", 0, "2"},      {"3.5", 0, "4"},      {"-2.5", 0, "-2"}, {"2.51", 0, "3"},
        {"0.125", 2, "0.12"}, {"0.135", 2, "0.14"}, {"1.005", 2, "1"}, {"7", 2, "7"},
    };
    for (const Case& c : cases) EXPECT_EQ(dec(c.in).round(c.places).toString(), c.out) << c.in;
    EXPECT_EQ(compare(dec("1.10"), dec("1.1")), 0);
    EXPECT_EQ(compare(dec("-3"), dec("2")), -1);
    EXPECT_EQ(compare(dec("0.0001"), dec("0")), 1);
    // For negative values fix and floor part ways: fix drops the fraction, floor goes to the next
    // lower whole number.
    EXPECT_EQ(dec("-2.7").fix().toString(), "-2");
    EXPECT_EQ(dec("-2.2").floor().toString(), "-3");
    // Four places means a multiplication by 10000: 123456.7 rounds to 123457.
    EXPECT_EQ(dec("12.34567").toScaled(4), 123457);
    // CDec of a double keeps its 15 significant digits
    EXPECT_EQ(Decimal::fromDouble(0.1).toString(), "0.1");
    EXPECT_EQ(Decimal::fromDouble(2.675).toString(), "2.675");
    EXPECT_EQ(Decimal::fromDouble(1.0 / 3).toString(), "0.333333333333333");
    EXPECT_EQ(Decimal::fromDouble(1e-11).toString(), "0.00000000001");
    EXPECT_EQ(Decimal::fromFloat(0.1f).toString(), "0.1");
    EXPECT_DOUBLE_EQ(dec("-12.5").toDouble(), -12.5);
    EXPECT_EQ(dec("0.1").toDouble(), 0.1);
    EXPECT_EQ(errNumber([] { Decimal::fromDouble(1e30); }), 6);
}

TEST(Currency, FromDoubleAndText) {
    EXPECT_EQ(vb::Currency::fromDouble(1.23456).scaled, 12346);
    // exact halves of the fourth decimal go to the even neighbour
    EXPECT_EQ(vb::Currency::fromDouble(0.03125).scaled, 312);
    // Both 0.03125 and 0.09375 are exact in binary, so 312.5 and 937.5 are true ties and round to
    // 312 and 938.
    EXPECT_EQ(vb::Currency::fromDouble(0.09375).scaled, 938);
    EXPECT_EQ(vb::Currency::fromDouble(-1.5).scaled, -15000);
    // Braces set the scaled value directly, in ten-thousandths: 125000 is 12.5.
    EXPECT_EQ(vb::Currency{125000}.toString(), "12.5");
    EXPECT_EQ(vb::Currency{-1}.toString(), "-0.0001");
    EXPECT_EQ(vb::Currency{30000}.toString(), "3");
    EXPECT_EQ(errNumber([] { vb::Currency::fromDouble(1e16); }), 6);
}

// The serial counts days from 1899-12-30. Before that day the time is still added in magnitude,
// away from zero: 06:00 on December 29 is day -1 with fraction 0.25, stored as -1.25 and not
// -0.75.
TEST(Date, SerialsAndParts) {
    struct Case {
        int y, m, d, h, mi, s;
        double serial;
        const char* iso;
    } cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0, "1899-12-30 00:00:00"},
        {1900, 1, 1, 0, 0, 0, 2.0, "1900-01-01 00:00:00"},
        {2004, 9, 30, 15, 5, 7, 38260 + (15 * 3600 + 5 * 60 + 7) / 86400.0, "2004-09-30 15:05:07"},
        {1899, 12, 29, 6, 0, 0, -1.25, "1899-12-29 06:00:00"},
        {2000, 2, 29, 12, 0, 0, 36585.5, "2000-02-29 12:00:00"},
    };
    for (const Case& c : cases) {
        vb::Date d = vb::Date::fromParts(c.y, c.m, c.d, c.h, c.mi, c.s);
        EXPECT_NEAR(d.serial, c.serial, 1e-9) << c.iso;
        EXPECT_EQ(d.toIso(), c.iso);
        vb::Date back;
        // Stops the test on failure, since the serial of an unparsed date would mean nothing.
        ASSERT_TRUE(vb::Date::fromIso(c.iso, back));
        EXPECT_NEAR(back.serial, c.serial, 1e-9);
    }
    // carry-over of parts, as DateSerial
    EXPECT_EQ(vb::Date::fromParts(2004, 13, 1).toIso(), "2005-01-01 00:00:00");
    // Day 0 is the day before the first, so day 0 of March is the last of February.
    EXPECT_EQ(vb::Date::fromParts(2004, 3, 0).toIso(), "2004-02-29 00:00:00");
    vb::Date d;
    // Reading ISO text is strict where fromParts carries over: month 13, hour 25, a two-digit year
    // and trailing characters are all refused.
    for (const char* bad :
         {"2004-02-30", "2004-13-01", "04-01-01", "2004-01-01x", "", "2004-01-01 25:00"})
        EXPECT_FALSE(vb::Date::fromIso(bad, d)) << bad;
    EXPECT_EQ(vb::Date::fromParts(2004, 9, 30).weekday(), 5);  // a Thursday
}
