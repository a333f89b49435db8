#include <gtest/gtest.h>

#include "VbTestUtil.h"
#include "vb/Rounding.h"

using vb::Variant;
using vbtest::dec;
using vbtest::errNumber;
using vbtest::show;

TEST(RoundValue, WorkedExamples) {
    struct Case {
        Variant value;
        int16_t places;
        const char* expected;
    } cases[] = {
        {Variant(0.125), 2, "Double:0.13"},
        {Variant(12.345), 2, "Double:12.35"},
        {Variant(2.5), 0, "Double:3"},
        {Variant(-2.5), 0, "Double:-2"},
        {Variant(-3.5), 0, "Double:-3"},
        {Variant(1000000.5), 0, "Double:1000000"},  // the constant is lost at this size
        {Variant(131072.5), 0, "Double:131072"},
        {Variant(2.675), 2, "Double:2.68"},
        {Variant(-0.125), 2, "Double:-0.12"},
        {Variant(1.005), 2, "Double:1.01"},
        {Variant::Null(), 2, "Null"},
        {Variant(), 0, "Double:0"},
        {Variant("2.5"), 0, "Double:3"},
        {Variant(int16_t{7}), 0, "Double:7"},
        {Variant(2.5f), 0, "Double:3"},
        // Decimals stay exact: the constant is never lost, so the large half goes up.
        {Variant(dec("1000000.5")), 0, "Decimal:1000001"},
        {Variant(dec("2.5")), 0, "Decimal:3"},
        {Variant(dec("-2.5")), 0, "Decimal:-2"},
        {Variant(dec("0.125")), 2, "Decimal:0.13"},
        {Variant(dec("12.345")), 2, "Decimal:12.35"},
        {Variant(dec("8.28")) / Variant(dec("10.35")), 2, "Decimal:0.8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(vb::RoundValue(c.value, c.places)), c.expected)
            << show(c.value) << " to " << c.places;
    EXPECT_EQ(errNumber([] { vb::RoundValue(Variant(1.5), -1); }), 5);
    EXPECT_EQ(errNumber([] { vb::RoundValue(Variant("abc"), 0); }), 13);
}

TEST(RoundValue, DoubleAndDecimalDiffer) {
    // The same amount held as a Double and as a Decimal rounds differently once the Double is
    // too large to carry the added constant.
    Variant asDouble = vb::RoundValue(Variant(1000000.5), 0);
    Variant asDecimal = vb::RoundValue(Variant(dec("1000000.5")), 0);
    EXPECT_EQ(vb::CStr(asDouble), "1000000");
    EXPECT_EQ(vb::CStr(asDecimal), "1000001");
}

TEST(Round, HalfToEvenOnTheExactValue) {
    EXPECT_EQ(vb::roundHalfEven(2.5, 0), 2);
    EXPECT_EQ(vb::roundHalfEven(0.125, 2), 0.12);  // exactly a half in binary
    EXPECT_EQ(vb::roundHalfEven(2.675, 2), 2.67);  // a hair below the half
    EXPECT_EQ(vb::roundHalfEven(-0.5, 0), 0);
    EXPECT_EQ(show(vb::Round(Variant(vb::Currency{25000}), 0)), "Currency:2");
    EXPECT_EQ(show(vb::Round(Variant(int16_t{3}), 2)), "Integer:3");
}

TEST(NullToZero, TypedZeros) {
    struct Case {
        int adoType;
        const char* expected;
    } cases[] = {
        {3, "Integer:0"}, {4, "Single:0"}, {5, "Double:0"}, {14, "Decimal:0"}, {131, "Decimal:0"},
        {2, "Null"},      {6, "Null"},     {202, "Null"},   {7, "Null"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(vb::NullToZero(Variant::Null(), c.adoType)), c.expected) << c.adoType;
    EXPECT_EQ(show(vb::NullToZero(Variant(7), 5)), "Long:7");
}
